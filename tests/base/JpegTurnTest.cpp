#include "base/JpegCodec.h"
#include "base/JpegTurn.h"
#include "support/LibjpegEncoding.h"
#include "support/TurboTurned.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <cstring>
#include <utility>
#include <vector>

#include <jpeglib.h>

namespace {

using Bytes = std::vector<unsigned char>;

// A colour picture whose luminance is sampled `h` x `v` times as often as its colours, with
// detail in every block, so that a re-encoding would not come out with the same pixels.
Bytes SampledPicture(int width, int height, int h, int v)
{
    return EncodeWithLibjpeg(
        width, height, 3, JCS_RGB,
        [&](jpeg_compress_struct& info) {
            jpeg_set_quality(&info, 90, TRUE);
            info.comp_info[0].h_samp_factor = h;
            info.comp_info[0].v_samp_factor = v;
            for (int c = 1; c < 3; ++c)
                info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
        },
        [&](int y, JSAMPLE* row) {
            for (int x = 0; x < width; ++x) {
                row[3 * x] = JSAMPLE((x * 7 + y * 3) & 0xFF);
                row[3 * x + 1] = JSAMPLE((x * x + y * 5) & 0xFF);
                row[3 * x + 2] = JSAMPLE(((x ^ y) * 11) & 0xFF);
            }
        });
}

std::pair<int, int> SamplingOfLuminance(const Bytes& bytes)
{
    jpeg_decompress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    const std::pair<int, int> sampling(info.comp_info[0].h_samp_factor,
                                       info.comp_info[0].v_samp_factor);
    jpeg_destroy_decompress(&info);
    return sampling;
}

} // namespace

// Whatever the sampling, a picture whose blocks turn whole is turned on its compressed data by
// every turn, to exactly the pixels of libjpeg-turbo's own transform; a quarter turn swaps the
// sampling with the sides (a 4:1:1 picture becomes one sampled 1x4, which TurboJPEG cannot name).
TEST(TurnJpegImage, EverySamplingTurnsLosslesslyToTheTransformsPixels)
{
    const struct {
        const char* name;
        int h, v;
    } samplings[] = {{"4:1:1", 4, 1}, {"4:4:0", 1, 2}, {"4:2:2", 2, 1}};
    const PictureTurn turns[] = {
        PictureTurn::FlipHorizontal, PictureTurn::FlipVertical, PictureTurn::Transpose,
        PictureTurn::Transverse,     PictureTurn::Clockwise,    PictureTurn::Half,
        PictureTurn::CounterClockwise,
    };
    const int width = 64, height = 48;
    for (const auto& sampling : samplings) {
        const Bytes picture = SampledPicture(width, height, sampling.h, sampling.v);
        ASSERT_EQ(SamplingOfLuminance(picture), std::make_pair(sampling.h, sampling.v));
        for (const PictureTurn turn : turns) {
            SCOPED_TRACE(testing::Message() << sampling.name << " turn " << int(turn));
            const TurnedJpeg turned = TurnJpegImage(picture.data(), picture.size(), turn);
            ASSERT_EQ(turned.Status, JpegTurnStatus::Lossless);
            const bool swap = SwapsSides(turn);
            EXPECT_EQ(turned.Width, swap ? height : width);
            EXPECT_EQ(turned.Height, swap ? width : height);
            EXPECT_EQ(SamplingOfLuminance(turned.Bytes),
                      swap ? std::make_pair(sampling.v, sampling.h)
                           : std::make_pair(sampling.h, sampling.v));

            const Bytes reference = TurboTurned(picture, turn);
            ASSERT_FALSE(reference.empty());
            wxImage expected, decoded;
            ASSERT_TRUE(DecodeJpeg(reference.data(), reference.size(), expected).Ok());
            ASSERT_TRUE(DecodeJpeg(turned.Bytes.data(), turned.Bytes.size(), decoded).Ok());
            ASSERT_EQ(decoded.GetSize(), expected.GetSize());
            EXPECT_EQ(std::memcmp(decoded.GetData(), expected.GetData(),
                                  size_t(width) * height * 3),
                      0);
        }
    }
}
