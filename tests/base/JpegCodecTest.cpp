#include "base/JpegCodec.h"
#include "support/JpegBuilder.h"
#include "support/LibjpegEncoding.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"
#include "support/TurnPicture.h"
#include "support/UprightGradient.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/dir.h>
#include <wx/mstream.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

wxImage Pattern(int width, int height)
{
    wxImage image(width, height);
    unsigned char* rgb = image.GetData();
    for (int i = 0; i < width * height * 3; ++i)
        rgb[i] = uint8_t((i * 31) ^ (i >> 7));
    return image;
}

std::string ToolkitBytes(const wxImage& image)
{
    wxMemoryOutputStream out;
    EXPECT_TRUE(image.SaveFile(out, wxBITMAP_TYPE_JPEG));
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

const unsigned char* DataOf(const std::string& s)
{
    return reinterpret_cast<const unsigned char*>(s.data());
}

// Collects the rows a decoder hands over into an image.
class ImageRows : public JpegRowSink {
public:
    bool Begin(int width, int height) override
    {
        image.Create(width, height, false);
        return image.IsOk();
    }
    unsigned char* Row(int row) override
    {
        return image.GetData() + size_t(row) * size_t(image.GetWidth()) * 3;
    }
    void Decoded(int, int) override {}

    wxImage image;
};

// The file's decoding, read block by block, as DecodeJpeg gives the same bytes in memory.
JpegDecoding DecodeFile(const Bytes& bytes, const wxSize& box, wxImage& image,
                        JpegDecodeMode mode = JpegDecodeMode::Strict)
{
    TempDir dir;
    EXPECT_TRUE(WriteBytes(dir / "picture.JPG", bytes));
    ImageRows rows;
    const JpegDecoding decoded = DecodeJpegFileRows(dir / "picture.JPG", box.x, box.y, rows, mode);
    image = decoded.Ok() ? rows.image : wxImage();
    return decoded;
}

} // namespace

// The DCT does the shrinking: the decoder's own output is the smallest eighth that still
// covers the fit, not the whole picture.
TEST(DecodeJpeg, ShrinksInTheDctToTheSizeShown)
{
    const Bytes file = MakeCameraJpeg(CameraJpeg{1600, 1200});
    struct Case {
        wxSize box;
        wxSize decoded;
    } cases[] = {{{200, 200}, {200, 150}}, {{201, 201}, {400, 300}}, {{0, 0}, {1600, 1200}},
                 {{1600, 1200}, {1600, 1200}}, {{3000, 3000}, {1600, 1200}}};
    for (const Case& c : cases) {
        wxImage image;
        const JpegDecoding decoded = DecodeJpeg(file.data(), file.size(), image, c.box.x, c.box.y);
        ASSERT_TRUE(decoded.Ok());
        EXPECT_EQ(image.GetSize(), c.decoded) << c.box.x;
        EXPECT_EQ(decoded.FullWidth, 1600);
        EXPECT_EQ(decoded.FullHeight, 1200);
    }
    wxImage image;
    const Bytes cut(file.begin(), file.begin() + 200);
    EXPECT_FALSE(DecodeJpeg(cut.data(), cut.size(), image, 100, 100).Ok());
    EXPECT_FALSE(image.IsOk());
}

TEST(JpegEncoding, HoldsTheToolkitsOutputAndChecksItDecodes)
{
    // Sizes from one block to many blocks of output.
    for (const wxSize size : {wxSize(1, 1), wxSize(300, 17), wxSize(1200, 900)}) {
        const wxImage image = Pattern(size.x, size.y);
        const std::string expected = ToolkitBytes(image);
        JpegEncoding encoding;
        ASSERT_TRUE(encoding.Encode(image)) << size.x;
        EXPECT_EQ(encoding.Size(), expected.size());
        EXPECT_TRUE(encoding.StartsWith(DataOf(expected), 20));
        EXPECT_TRUE(encoding.Matches(DataOf(expected) + 20, expected.size() - 20, 20));
        std::string changed = expected;
        changed[changed.size() / 2] ^= 1;
        EXPECT_FALSE(encoding.Matches(DataOf(changed) + 20, changed.size() - 20, 20));
        EXPECT_FALSE(encoding.Matches(DataOf(expected) + 21, expected.size() - 21, 20));

        TempDir dir;
        const int fd = open((dir / "out").fn_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        EXPECT_TRUE(encoding.WriteTo(fd, 20));
        close(fd);
        EXPECT_EQ(ReadWholeFile(dir / "out"), expected.substr(20));
        EXPECT_TRUE(JpegHeaderParsesAs(DataOf(expected), expected.size(), size.x, size.y));
        EXPECT_FALSE(JpegHeaderParsesAs(DataOf(expected), expected.size(), size.x + 1, size.y));
    }
    JpegEncoding none;
    EXPECT_FALSE(none.Encode(wxImage()));
}

TEST(JpegEncoding, HeaderCheckRefusesWhatIsNoJpeg)
{
    const std::string expected = ToolkitBytes(Pattern(40, 30));
    const std::string cases[] = {
        "",
        "\x89PNG\r\n\x1a\n",
        expected.substr(0, 100), // cut inside the tables
        expected.substr(0, 2) + expected.substr(22), // SOI, then half a section
    };
    for (const auto& bytes : cases)
        EXPECT_FALSE(JpegHeaderParsesAs(DataOf(bytes), bytes.size(), 40, 30)) << bytes.size();
}

TEST(DecodeJpeg, EveryCameraFixtureDecodesWhole)
{
    wxDir dir(VARDELO_FIXTURES_DIR "/camera");
    ASSERT_TRUE(dir.IsOpened());
    wxString name;
    int count = 0;
    for (bool more = dir.GetFirst(&name, "*.jpg", wxDIR_FILES); more; more = dir.GetNext(&name)) {
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(ReadPictureBytes(wxString(VARDELO_FIXTURES_DIR "/camera/") + name, bytes));
        wxImage image;
        const JpegDecoding decoded = DecodeJpeg(bytes.data(), bytes.size(), image);
        EXPECT_TRUE(decoded.Ok()) << name << " " << int(decoded.Status);
        EXPECT_EQ(image.GetSize(), wxSize(decoded.FullWidth, decoded.FullHeight)) << name;
        ++count;
    }
    EXPECT_GT(count, 20);
}

// What a lenient decoder turns into a grey-padded picture is no picture here.
TEST(DecodeJpeg, DamagedOrShortDataFails)
{
    const Bytes whole = MakeCameraJpeg(CameraJpeg{320, 240});
    wxImage image;
    ASSERT_TRUE(DecodeJpeg(whole.data(), whole.size(), image).Ok());
    struct Case {
        const char* name;
        Bytes bytes;
        JpegDecodeStatus status;
    } cases[] = {
        {"cut in the scan", TruncatedJpeg(whole, whole.size() / 2), JpegDecodeStatus::Damaged},
        {"cut before its end marker", TruncatedJpeg(whole, whole.size() - 2),
         JpegDecodeStatus::Damaged},
        {"scan data missing in the middle", DamagedScanJpeg(whole), JpegDecodeStatus::Damaged},
        {"cut in the header", TruncatedJpeg(whole, 100), JpegDecodeStatus::Damaged},
        {"no SOI", Bytes(whole.begin() + 2, whole.end()), JpegDecodeStatus::NotJpeg},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const wxSize box : {wxSize(0, 0), wxSize(40, 30)}) {
            wxImage decoded = Pattern(2, 2);
            EXPECT_EQ(DecodeJpeg(c.bytes.data(), c.bytes.size(), decoded, box.x, box.y).Status,
                      c.status);
            EXPECT_FALSE(decoded.IsOk());
        }
        // The toolkit's own loader takes the broken ones: nothing may fall back to it.
        TempDir dir;
        ASSERT_TRUE(WriteBytes(dir / "broken.JPG", c.bytes));
        EXPECT_FALSE(LoadPictureFile(dir / "broken.JPG").IsOk());
        wxImage fromFile;
        EXPECT_EQ(DecodeFile(c.bytes, wxSize(40, 30), fromFile).Status, c.status);
        EXPECT_FALSE(fromFile.IsOk());
    }
}

// Read from the file a block at a time, a picture decodes to the very pixels the whole bytes in
// memory give, at every scale; past its first block too.
TEST(DecodeJpegFileRows, AsTheBytesInMemory)
{
    std::vector<unsigned char> file;
    ASSERT_TRUE(ReadPictureBytes(wxString(VARDELO_FIXTURES_DIR) + "/camera/xmp_no_exif.jpg", file));
    ASSERT_GT(file.size(), size_t(64 * 1024));
    int width = 0;
    int height = 0;
    for (const wxSize box : {wxSize(0, 0), wxSize(60, 60), wxSize(61, 61), wxSize(99, 10)}) {
        wxImage inMemory;
        ASSERT_TRUE(DecodeJpeg(file.data(), file.size(), inMemory, box.x, box.y).Ok());
        wxImage fromFile;
        const JpegDecoding decoded = DecodeFile(Bytes(file.begin(), file.end()), box, fromFile);
        ASSERT_TRUE(decoded.Ok()) << box.x;
        if (box.x == 0) {
            width = decoded.FullWidth;
            height = decoded.FullHeight;
        }
        EXPECT_EQ(decoded.FullWidth, width);
        EXPECT_EQ(decoded.FullHeight, height);
        ASSERT_EQ(fromFile.GetSize(), inMemory.GetSize());
        EXPECT_EQ(std::memcmp(fromFile.GetData(), inMemory.GetData(),
                              size_t(inMemory.GetWidth()) * inMemory.GetHeight() * 3),
                  0);
    }
    TempDir dir;
    ImageRows rows;
    EXPECT_EQ(DecodeJpegFileRows(dir / "missing.JPG", 0, 0, rows).Status, JpegDecodeStatus::NotJpeg);
}

TEST(DecodeJpeg, SizesTheBytesCannotHoldAreRefusedBeforeDecoding)
{
    ASSERT_EQ(OversizedJpeg(20000, 20000).size(), 104u);
    struct Case {
        uint16_t width, height;
    } cases[] = {
        {20000, 20000}, // above the pixel limit
        {56303, 2048},  // below it, but not from 104 bytes
        {4000, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        const Bytes bytes = OversizedJpeg(c.width, c.height);
        for (const wxSize box : {wxSize(0, 0), wxSize(160, 160)}) {
            wxImage image;
            const JpegDecoding decoded =
                DecodeJpeg(bytes.data(), bytes.size(), image, box.x, box.y);
            EXPECT_EQ(decoded.Status, JpegDecodeStatus::Refused);
            EXPECT_EQ(decoded.FullWidth, c.width);
            EXPECT_FALSE(image.IsOk());
        }
        TempDir dir;
        ASSERT_TRUE(WriteBytes(dir / "huge.JPG", bytes));
        EXPECT_FALSE(LoadPictureFile(dir / "huge.JPG").IsOk());
        wxImage fromFile;
        EXPECT_EQ(DecodeFile(bytes, wxSize(160, 160), fromFile).Status, JpegDecodeStatus::Refused);
        EXPECT_FALSE(fromFile.IsOk());
    }
    // The same header with data enough for its blocks gets decoded (here: found damaged).
    Bytes small = OversizedJpeg(64, 64);
    wxImage image;
    EXPECT_EQ(DecodeJpeg(small.data(), small.size(), image).Status, JpegDecodeStatus::Damaged);
}

TEST(DecodePicture, OtherTypesDeclaringTooManyPixelsAreRefused)
{
    wxImage png(8, 4);
    wxMemoryOutputStream out;
    ASSERT_TRUE(png.SaveFile(out, wxBITMAP_TYPE_PNG));
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    EXPECT_EQ(DecodePicture(DataOf(bytes), bytes.size()).GetSize(), wxSize(8, 4));
    // 30000 x 30000 in the header.
    const unsigned char huge[8] = {0, 0, 0x75, 0x30, 0, 0, 0x75, 0x30};
    std::memcpy(bytes.data() + 16, huge, 8);
    EXPECT_FALSE(DecodePicture(DataOf(bytes), bytes.size()).IsOk());
}

// Print pictures come as CMYK, Adobe's with inverted inks: they show as the toolkit shows them.
TEST(DecodeJpeg, CmykPicturesGiveTheToolkitsColours)
{
    const int width = 48;
    const int height = 32;
    const Bytes encoded = EncodeWithLibjpeg(
        width, height, 4, JCS_CMYK,
        [](jpeg_compress_struct& cinfo) { jpeg_set_quality(&cinfo, 95, TRUE); },
        [](int y, JSAMPLE* row) {
            for (int x = 0; x < width; ++x) {
                row[4 * x] = JSAMPLE(x < width / 2 ? 40 : 255);
                row[4 * x + 1] = JSAMPLE(y < height / 2 ? 90 : 255);
                row[4 * x + 2] = JSAMPLE(200);
                row[4 * x + 3] = JSAMPLE(x < width / 4 ? 128 : 255);
            }
        });
    const std::string bytes(encoded.begin(), encoded.end());

    wxImage ours;
    ASSERT_TRUE(DecodeJpeg(DataOf(bytes), bytes.size(), ours).Ok());
    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxImage toolkit;
    ASSERT_TRUE(toolkit.LoadFile(in, wxBITMAP_TYPE_JPEG));
    ASSERT_EQ(ours.GetSize(), toolkit.GetSize());
    const size_t n = size_t(width) * height * 3;
    int worst = 0;
    for (size_t i = 0; i < n; ++i)
        worst = std::max(worst, std::abs(int(ours.GetData()[i]) - int(toolkit.GetData()[i])));
    EXPECT_LE(worst, 2);
}

// What only shows a picture shows what decodes of it, grey where data is missing; what cannot
// be decoded at all still fails.
TEST(DecodeJpeg, TolerantDecodingShowsDamagedPictures)
{
    const Bytes whole = MakeCameraJpeg(CameraJpeg{320, 240});
    struct Case {
        const char* name;
        Bytes bytes;
        JpegDecodeStatus status;
    } cases[] = {
        {"cut in the scan", TruncatedJpeg(whole, whole.size() / 2), JpegDecodeStatus::Decoded},
        {"cut before its end marker", TruncatedJpeg(whole, whole.size() - 2),
         JpegDecodeStatus::Decoded},
        {"scan data missing in the middle", DamagedScanJpeg(whole), JpegDecodeStatus::Decoded},
        {"a bad Huffman code", BadHuffmanCodeJpeg(), JpegDecodeStatus::Decoded},
        {"cut in the header", TruncatedJpeg(whole, 100), JpegDecodeStatus::Damaged},
        {"no SOI", Bytes(whole.begin() + 2, whole.end()), JpegDecodeStatus::NotJpeg},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxImage image;
        const JpegDecoding decoded =
            DecodeJpeg(c.bytes.data(), c.bytes.size(), image, 0, 0, JpegDecodeMode::Tolerant);
        EXPECT_EQ(decoded.Status, c.status);
        EXPECT_EQ(image.IsOk(), decoded.Ok());
        if (decoded.Ok()) {
            EXPECT_EQ(image.GetSize(), wxSize(decoded.FullWidth, decoded.FullHeight));
        }
        wxImage fromFile;
        EXPECT_EQ(DecodeFile(c.bytes, wxSize(40, 30), fromFile, JpegDecodeMode::Tolerant).Status,
                  c.status);
        TempDir dir;
        ASSERT_TRUE(WriteBytes(dir / "shown.JPG", c.bytes));
        EXPECT_EQ(LoadPictureToShow(dir / "shown.JPG").Image.IsOk(), decoded.Ok());
    }
}

// libjpeg-turbo's fast Huffman decoder, which a whole file in memory gets, decodes a bad code as
// zero without a warning; the strict decoding must see it as djpeg does.
TEST(DecodeJpeg, ABadHuffmanCodeFailsTheStrictDecoding)
{
    const Bytes bytes = BadHuffmanCodeJpeg();
    for (const wxSize box : {wxSize(0, 0), wxSize(80, 60)}) {
        wxImage image;
        EXPECT_EQ(DecodeJpeg(bytes.data(), bytes.size(), image, box.x, box.y).Status,
                  JpegDecodeStatus::Damaged);
        EXPECT_FALSE(image.IsOk());
        wxImage fromFile;
        EXPECT_EQ(DecodeFile(bytes, box, fromFile).Status, JpegDecodeStatus::Damaged);
    }
    EXPECT_FALSE(DecodePicture(bytes.data(), bytes.size()).IsOk());
    // The undamaged picture decodes strictly, to the pixels the fast decoder gives.
    std::vector<unsigned char> clean;
    ASSERT_TRUE(ReadPictureBytes(
        wxString(VARDELO_FIXTURES_DIR) + "/camera/orientation_landscape_8.jpg", clean));
    wxImage strict;
    wxImage tolerant;
    ASSERT_TRUE(DecodeJpeg(clean.data(), clean.size(), strict).Ok());
    ASSERT_TRUE(DecodeJpeg(clean.data(), clean.size(), tolerant, 0, 0, JpegDecodeMode::Tolerant).Ok());
    ASSERT_EQ(strict.GetSize(), tolerant.GetSize());
    EXPECT_EQ(std::memcmp(strict.GetData(), tolerant.GetData(),
                          size_t(strict.GetWidth()) * strict.GetHeight() * 3),
              0);
}

// Every scan of a progressive picture costs a pass over all its blocks: one of more than
// MaxJpegScans is refused, by every way of decoding, before anything is decoded.
TEST(DecodeJpeg, PicturesOfTooManyScansAreRefused)
{
    const Bytes many = ManyScanJpeg(256, 256, 63);
    ASSERT_EQ(CountJpegScans(many.data(), many.size(), 1000), 704);
    for (const JpegDecodeMode mode : {JpegDecodeMode::Strict, JpegDecodeMode::Tolerant}) {
        wxImage image;
        EXPECT_EQ(DecodeJpeg(many.data(), many.size(), image, 0, 0, mode).Status,
                  JpegDecodeStatus::Refused);
        EXPECT_FALSE(image.IsOk());
        wxImage fromFile;
        EXPECT_EQ(DecodeFile(many, wxSize(64, 64), fromFile, mode).Status,
                  JpegDecodeStatus::Refused);
    }
    TempDir dir;
    ASSERT_TRUE(WriteBytes(dir / "many.JPG", many));
    EXPECT_FALSE(LoadPictureFile(dir / "many.JPG").IsOk());
    EXPECT_FALSE(LoadPictureToShow(dir / "many.JPG").Image.IsOk());

    // Within the limit a picture of many scans decodes.
    const Bytes fewer = ManyScanJpeg(64, 64, 40);
    ASSERT_EQ(CountJpegScans(fewer.data(), fewer.size()), 452);
    wxImage image;
    EXPECT_TRUE(DecodeJpeg(fewer.data(), fewer.size(), image).Ok());
    EXPECT_EQ(image.GetSize(), wxSize(64, 64));
    wxImage fromFile;
    EXPECT_TRUE(DecodeFile(fewer, wxSize(0, 0), fromFile).Ok());
}

namespace {

// A picture of `scans` scans of a grey progressive picture of `side` x `side`: the DC scan,
// the first AC coefficients bit by bit, the rest at once.
Bytes ProgressiveOfScans(int side, int scans)
{
    return ManyScanJpeg(side, side, (scans - 2) / 11);
}

// The headers of a picture with made-up scans: SOI, a frame of `marker` (SOF0, SOF2, SOF9...)
// with components of the given sampling factors, then `scans` scans of `bytesPerScan` bytes
// of data each, and EOI. No decoder can read them; the header check needs no more.
Bytes MadeUpScans(uint8_t marker, int width, int height, const std::vector<uint8_t>& sampling,
                  int scans, size_t bytesPerScan)
{
    Bytes out = {0xFF, 0xD8, 0xFF, marker};
    const size_t length = 8 + 3 * sampling.size();
    out.insert(out.end(), {uint8_t(length >> 8), uint8_t(length), 8, uint8_t(height >> 8),
                           uint8_t(height), uint8_t(width >> 8), uint8_t(width),
                           uint8_t(sampling.size())});
    for (size_t c = 0; c < sampling.size(); ++c)
        out.insert(out.end(), {uint8_t(c + 1), sampling[c], 0});
    for (int scan = 0; scan < scans; ++scan) {
        out.insert(out.end(), {0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 63, 0});
        out.insert(out.end(), bytesPerScan, 0x55);
    }
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

} // namespace

// A progressive picture's cost is its scans times its blocks, and its buffer of coefficients
// grows with its blocks: the header check refuses what would cost more than a baseline
// picture of 100 megapixels, from the frame header and the count of scans alone.
TEST(CheckJpegHeaders, BoundsScansTimesBlocksAndTheBufferedBlocks)
{
    const std::vector<uint8_t> grey = {0x11};
    const std::vector<uint8_t> yuv420 = {0x22, 0x11, 0x11};
    const struct {
        const char* name;
        Bytes bytes;
        JpegHeaderCheck check;
    } cases[] = {
        {"no JPEG", {'P', 'N', 'G'}, JpegHeaderCheck::NotJpeg},
        // A baseline picture is decoded a block row at a time, whatever its size.
        {"baseline, 12800 x 12800 grey", MadeUpScans(0xC0, 12800, 12800, grey, 1, 330000),
         JpegHeaderCheck::Accepted},
        {"progressive, 12800 x 12800 grey, 2 scans",
         MadeUpScans(0xC2, 12800, 12800, grey, 2, 165000), JpegHeaderCheck::Refused},
        {"one scan a component, 12800 x 12800 grey and colour",
         MadeUpScans(0xC0, 12800, 12800, {0x11, 0x11, 0x11}, 3, 330000), JpegHeaderCheck::Refused},
        {"progressive, 8192 x 8192 4:2:0, 10 scans",
         MadeUpScans(0xC2, 8192, 8192, yuv420, 10, 20000), JpegHeaderCheck::Accepted},
        {"progressive, 8192 x 8192 4:2:0, 16 scans",
         MadeUpScans(0xC2, 8192, 8192, yuv420, 16, 20000), JpegHeaderCheck::Refused},
        {"progressive, 64 x 64 grey, 501 scans", MadeUpScans(0xC2, 64, 64, grey, 501, 10),
         JpegHeaderCheck::Refused},
        {"20000 x 20000 in 104 bytes", MadeUpScans(0xC0, 20000, 20000, grey, 1, 104),
         JpegHeaderCheck::Refused},
        // Arithmetic coding has no bound of bytes a block.
        {"16000 x 16000 arithmetic in 104 bytes", MadeUpScans(0xC9, 16000, 16000, grey, 1, 104),
         JpegHeaderCheck::Accepted},
        {"more than MaxPicturePixels", MadeUpScans(0xC9, 65535, 65535, grey, 1, 100),
         JpegHeaderCheck::Refused},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckJpegHeaders(c.bytes.data(), c.bytes.size()), c.check) << c.name;
}

// 496 scans, within MaxJpegScans, of a picture just large enough for its scans times blocks to
// pass the bound: refused by the header check and every decoding before anything is decoded,
// while the picture of the same size in the encoder's usual scans decodes.
TEST(DecodeJpeg, APictureOfManyScansOverItsBlocksIsRefused)
{
    const int scans = 496;
    const auto side = int(8 * (std::sqrt(double(MaxJpegScanBlocks) / scans) + 1));
    const Bytes many = ProgressiveOfScans(side, scans);
    ASSERT_EQ(CountJpegScans(many.data(), many.size()), scans);
    const Bytes sound = EncodeWithLibjpeg(
        side, side, 1, JCS_GRAYSCALE, [](jpeg_compress_struct& info) { jpeg_simple_progression(&info); },
        [side](int y, JSAMPLE* row) {
            for (int x = 0; x < side; ++x)
                row[x] = static_cast<JSAMPLE>((x * 7 + y * 13) & 0xFF);
        });
    ASSERT_GT(CountJpegScans(sound.data(), sound.size()), 1);
    TempDir dir;
    ASSERT_TRUE(WriteBytes(dir / "many.JPG", many));
    ASSERT_TRUE(WriteBytes(dir / "sound.JPG", sound));

    EXPECT_EQ(CheckJpegHeaders(many.data(), many.size()), JpegHeaderCheck::Refused);
    EXPECT_EQ(CheckJpegHeaders(sound.data(), sound.size()), JpegHeaderCheck::Accepted);
    for (const JpegDecodeMode mode : {JpegDecodeMode::Strict, JpegDecodeMode::Tolerant}) {
        wxImage thumbnail;
        EXPECT_EQ(DecodeFile(many, wxSize(160, 120), thumbnail, mode).Status,
                  JpegDecodeStatus::Refused);
        wxImage image;
        EXPECT_EQ(DecodeJpeg(many.data(), many.size(), image, 1920, 1080, mode).Status,
                  JpegDecodeStatus::Refused);
    }
    EXPECT_FALSE(LoadPictureToShow(dir / "many.JPG").Image.IsOk());
    EXPECT_FALSE(LoadPictureFile(dir / "many.JPG").IsOk());
    {
        // Nor is it turned, on its compressed data or otherwise, and it stays as it was.
        MessageRecorder recorder;
        EXPECT_EQ(TurnAsButton(dir / "many.JPG", 90), PictureTurnResult::TooCostly);
        EXPECT_EQ(ReadWholeFile(dir / "many.JPG"), std::string(many.begin(), many.end()));
        EXPECT_EQ(recorder.Texts().size(), 1u);
    }

    wxImage thumbnail;
    ASSERT_TRUE(DecodeFile(sound, wxSize(160, 120), thumbnail).Ok());
    EXPECT_EQ(thumbnail.GetSize(), wxSize((side + 7) / 8, (side + 7) / 8));
    EXPECT_EQ(LoadPictureFile(dir / "sound.JPG").GetSize(), wxSize(side, side));
}

// The scans of an embedded thumbnail, or bytes in other sections that look like a scan's
// marker, are not the picture's.
TEST(CountJpegScans, CountsThePicturesScansOnly)
{
    ExifBuilder exif;
    exif.Make("Cam").Thumbnail(MakeCameraJpeg(CameraJpeg{16, 16}));
    const Bytes withThumbnail = JpegBuilder().Soi().Exif(exif).Image(32, 32).Data();
    EXPECT_EQ(CountJpegScans(withThumbnail.data(), withThumbnail.size()), 1);
    const Bytes marked = JpegBuilder().Soi().Comment("\xFF\xDA\xFF\xDA").Image(32, 32).Data();
    EXPECT_EQ(CountJpegScans(marked.data(), marked.size()), 1);
    const Bytes progressive = ManyScanJpeg(32, 32, 0);
    EXPECT_EQ(CountJpegScans(progressive.data(), progressive.size()), 12);
}

// What follows a picture's end of image is no part of it: scan markers there count for
// nothing, neither in memory nor in a file read a block at a time.
TEST(CountJpegScans, NothingBehindTheEndOfImageCounts)
{
    Bytes picture = MakeCameraJpeg(CameraJpeg{32, 32});
    for (int i = 0; i < 2 * MaxJpegScans; ++i)
        picture.insert(picture.end(), {0xFF, 0xDA, 0x00, 0x08});
    EXPECT_EQ(CountJpegScans(picture.data(), picture.size()), 1);
    wxImage fromFile;
    EXPECT_TRUE(DecodeFile(picture, wxSize(0, 0), fromFile).Ok());
    EXPECT_EQ(fromFile.GetSize(), wxSize(32, 32));
}

// A picture file is read as far as a decoder needs it: a JPEG up to its end of image, a file of
// another type whole, unless either is beyond MaxPictureFileBytes. The long files are sparse
// (nothing of them is written), so that a read of one whole would show in the bytes.
TEST(ReadPictureBytes, ReadsAPictureAsFarAsItGoes)
{
    const Bytes jpeg = MakeCameraJpeg(CameraJpeg{32, 32});
    const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2, 3};
    const Bytes noEnd(jpeg.begin(), jpeg.end() - 2);
    const int64_t Gigabyte = int64_t(1) << 30;
    const int64_t Limit = int64_t(MaxPictureFileBytes);
    struct Case {
        const char* name;
        Bytes start;
        int64_t length; // 0: the start alone
        bool read;
        bool tooLarge;
        Bytes expected;
    } cases[] = {
        {"JPEG", jpeg, 0, true, false, jpeg},
        {"JPEG followed by a gigabyte", jpeg, Gigabyte, true, false, jpeg},
        {"other type", png, 0, true, false, png},
        {"other type beyond the limit", png, Limit + 1, false, true, {}},
        {"a gigabyte of zeros", {}, Gigabyte, false, true, {}},
        {"JPEG without an end within the limit", noEnd, Limit + (int64_t(4) << 20), false, true,
         {}},
        {"empty", {}, 0, true, false, {}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = dir / "picture.JPG";
        ASSERT_TRUE(WriteBytes(path, c.start));
        if (c.length > 0) {
            ASSERT_EQ(truncate(path.fn_str(), c.length), 0);
        }
        std::vector<unsigned char> bytes;
        bool tooLarge = !c.tooLarge;
        EXPECT_EQ(ReadPictureBytes(path, bytes, &tooLarge), c.read);
        EXPECT_EQ(tooLarge, c.tooLarge);
        if (!c.read)
            EXPECT_TRUE(bytes.empty());
        else
            EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), c.expected);
    }
    std::vector<unsigned char> bytes;
    bool tooLarge = true;
    EXPECT_FALSE(ReadPictureBytes(dir / "missing.JPG", bytes, &tooLarge));
    EXPECT_FALSE(tooLarge);
}

// A preview of a file too large to be read tells the user so.
TEST(LoadPictureToShow, AFileTooLargeToBeReadIsTold)
{
    TempDir dir;
    const wxString path = dir / "0012  Lake.JPG";
    ASSERT_TRUE(WriteBytes(path, {}));
    ASSERT_EQ(truncate(path.fn_str(), int64_t(1) << 30), 0);
    MessageRecorder recorder;
    // Told as a window tells it.
    const PictureToShow shown = LoadPictureToShow(path);
    if (!shown.Text.empty())
        ShowTranslatedMessage(shown.Text);
    EXPECT_FALSE(shown.Image.IsOk());
    ASSERT_EQ(recorder.Texts().size(), 1u);
    EXPECT_EQ(recorder.Texts()[0],
              "The picture '0012  Lake.JPG' is too large to be read: a picture of another type "
              "than JPEG may hold 256 MB at most, and a JPEG must end within as many.");
}

// A preview stands as the viewers stand the picture, landscape and portrait alike.
TEST(LoadPictureToShow, TurnsThePictureAsItsOrientationSays)
{
    TempDir dir;
    for (const wxSize stored : {wxSize(64, 48), wxSize(48, 64)})
        for (const uint16_t orientation : {1, 3, 6, 7, 8}) {
            CameraJpeg picture;
            picture.width = stored.x;
            picture.height = stored.y;
            picture.orientation = orientation;
            const wxString path = dir / "shown.JPG";
            ASSERT_TRUE(WriteCameraJpeg(path, picture));
            const PictureToShow shown = LoadPictureToShow(path);
            EXPECT_TRUE(shown.Text.empty());
            EXPECT_TRUE(ShowsGradientUpright(shown.Image, orientation, stored.x > stored.y));
        }
}

// A sound progressive picture refused for what decoding it would cost (100 scans, just over
// the bound of scans times blocks) is told so, with its scans and blocks, by the header check,
// every decoding and the preview; a picture that declares more than its bytes hold is not.
TEST(DecodeJpeg, APictureRefusedForItsCostSaysWhatItWouldCost)
{
    uint64_t blocks = 0;
    const Bytes costly = OverTheScanBoundJpeg(100, &blocks);
    ASSERT_EQ(CountJpegScans(costly.data(), costly.size()), 100);
    ASSERT_GT(100 * blocks, MaxJpegScanBlocks);
    {
        // Sound: libjpeg reads every scan without a warning.
        jpeg_decompress_struct info {};
        jpeg_error_mgr errors {};
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, costly.data(), static_cast<unsigned long>(costly.size()));
        ASSERT_EQ(jpeg_read_header(&info, TRUE), JPEG_HEADER_OK);
        info.scale_num = 1;
        info.scale_denom = 8;
        jpeg_start_decompress(&info);
        std::vector<JSAMPLE> row(size_t(info.output_width) * info.output_components);
        while (info.output_scanline < info.output_height) {
            JSAMPROW rows[1] = {row.data()};
            jpeg_read_scanlines(&info, rows, 1);
        }
        jpeg_finish_decompress(&info);
        EXPECT_EQ(errors.num_warnings, 0);
        jpeg_destroy_decompress(&info);
    }
    const auto expectCost = [blocks](const JpegCost& cost) {
        EXPECT_TRUE(cost.TooCostly);
        EXPECT_FALSE(cost.ForPixels);
        EXPECT_EQ(cost.Scans, 100);
        EXPECT_EQ(cost.Blocks, blocks);
    };
    JpegCost cost;
    EXPECT_EQ(CheckJpegHeaders(costly.data(), costly.size(), &cost), JpegHeaderCheck::Refused);
    expectCost(cost);
    for (const JpegDecodeMode mode : {JpegDecodeMode::Strict, JpegDecodeMode::Tolerant}) {
        wxImage image;
        const JpegDecoding inMemory = DecodeJpeg(costly.data(), costly.size(), image, 0, 0, mode);
        EXPECT_EQ(inMemory.Status, JpegDecodeStatus::Refused);
        expectCost(inMemory.Cost);
        const JpegDecoding fromFile = DecodeFile(costly, wxSize(160, 120), image, mode);
        EXPECT_EQ(fromFile.Status, JpegDecodeStatus::Refused);
        expectCost(fromFile.Cost);
    }
    TempDir dir;
    ASSERT_TRUE(WriteBytes(dir / "07  Lake.JPG", costly));
    expectCost(JpegFileCost(dir / "07  Lake.JPG"));
    const PictureToShow shown = LoadPictureToShow(dir / "07  Lake.JPG");
    EXPECT_FALSE(shown.Image.IsOk());
    EXPECT_EQ(shown.Text, wxString::Format("Picture '07  Lake.JPG' is too large for the program "
                                           "to show: 100 scans of %llu blocks",
                                           static_cast<unsigned long long>(blocks)));

    const Bytes damaged = OversizedJpeg(20000, 20000);
    EXPECT_EQ(CheckJpegHeaders(damaged.data(), damaged.size(), &cost), JpegHeaderCheck::Refused);
    EXPECT_FALSE(cost.TooCostly);
    ASSERT_TRUE(WriteBytes(dir / "08  Dunes.JPG", damaged));
    EXPECT_FALSE(JpegFileCost(dir / "08  Dunes.JPG").TooCostly);
    EXPECT_TRUE(LoadPictureToShow(dir / "08  Dunes.JPG").Text.empty());
    wxImage image;
    EXPECT_FALSE(DecodeJpeg(damaged.data(), damaged.size(), image).Cost.TooCostly);

    // One over the pixels a picture may have is told in megapixels.
    const Bytes huge = {0xFF, 0xD8, 0xFF, 0xC9, 0, 11, 8, 0xFF, 0xFF, 0xFF, 0xFF, 1, 1, 0x11, 0,
                        0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 63, 0, 0x55, 0xFF, 0xD9};
    EXPECT_EQ(CheckJpegHeaders(huge.data(), huge.size(), &cost), JpegHeaderCheck::Refused);
    EXPECT_TRUE(cost.TooCostly);
    EXPECT_TRUE(cost.ForPixels);
    EXPECT_EQ(JpegCostText(cost), "4096 megapixels");
}
