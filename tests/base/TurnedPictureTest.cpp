#include "base/ExifReader.h"
#include "base/JpegCodec.h"
#include "base/JpegSegments.h"
#include "base/JpegTurn.h"
#include "base/TurnedPicture.h"
#include "platform/FaultPoint.h"
#include "platform/TemporaryNames.h"
#include "support/JpegBuilder.h"
#include "support/KillChild.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"
#include "support/TurnPicture.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <turbojpeg.h>
#include <vector>

#include <jpeglib.h>

namespace {

const wxString FixtureFolder = wxString(VARDELO_FIXTURES_DIR) + "/camera/";

wxImage Decode(const Bytes& bytes)
{
    wxImage image;
    DecodeJpeg(bytes.data(), bytes.size(), image);
    return image;
}

Bytes ReadBytes(const wxString& path)
{
    const std::string text = ReadWholeFile(path);
    return Bytes(text.begin(), text.end());
}

// What a viewer shows of the picture: its pixels with its EXIF orientation applied.
wxImage Shown(const Bytes& bytes)
{
    ExifReader reader;
    reader.LoadFromMemory(bytes.data(), bytes.size());
    return TurnedPixels(Decode(bytes), OrientationTurn(reader.Info->HasExif ? reader.Info->Orientation : 0));
}

double MeanDifference(const wxImage& a, const wxImage& b)
{
    const size_t n = size_t(a.GetWidth()) * a.GetHeight() * 3;
    double sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += std::abs(int(a.GetData()[i]) - int(b.GetData()[i]));
    return sum / double(n);
}

int TransformOf(PictureTurn turn)
{
    switch (turn) {
    case PictureTurn::None: return TJXOP_NONE;
    case PictureTurn::FlipHorizontal: return TJXOP_HFLIP;
    case PictureTurn::FlipVertical: return TJXOP_VFLIP;
    case PictureTurn::Transpose: return TJXOP_TRANSPOSE;
    case PictureTurn::Transverse: return TJXOP_TRANSVERSE;
    case PictureTurn::Clockwise: return TJXOP_ROT90;
    case PictureTurn::Half: return TJXOP_ROT180;
    case PictureTurn::CounterClockwise: return TJXOP_ROT270;
    }
    return TJXOP_NONE;
}

// The picture's image turned by libjpeg-turbo's own lossless transform.
Bytes LosslesslyTurned(const Bytes& bytes, PictureTurn turn)
{
    tjhandle handle = tjInitTransform();
    tjtransform transform {};
    transform.op = TransformOf(turn);
    transform.options = TJXOPT_PERFECT;
    unsigned char* out = nullptr;
    unsigned long size = 0;
    Bytes turned;
    if (tjTransform(handle, bytes.data(), bytes.size(), 1, &out, &size, &transform, 0) == 0)
        turned.assign(out, out + size);
    tjFree(out);
    tjDestroy(handle);
    return turned;
}

// The segments (marker and whole bytes) that describe a picture, in file order.
std::vector<Bytes> MetadataSegments(const Bytes& bytes)
{
    std::vector<JpegSegment> segments;
    JpegImageEnd(bytes.data(), bytes.size(), &segments);
    std::vector<Bytes> out;
    for (const JpegSegment& s : segments)
        if ((s.Marker >= 0xE0 && s.Marker <= 0xEF) || s.Marker == 0xFE)
            out.emplace_back(bytes.begin() + long(s.Start), bytes.begin() + long(s.End));
    return out;
}

void Put32(Bytes& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = uint8_t(value >> (24 - 8 * i));
}

// An MPF APP2 segment, big-endian, whose index names the first image and one preview at
// `previewOffset` (from the MPF TIFF header) of `previewSize` bytes.
Bytes MpfData(uint32_t firstSize, uint32_t previewSize, uint32_t previewOffset)
{
    Bytes d = {'M', 'P', 'F', 0, 'M', 'M', 0, 42, 0, 0, 0, 8};
    // The index directory: version, number of images, MP entries.
    const Bytes directory = {0, 3,
                             0xB0, 0x00, 0, 7, 0, 0, 0, 4, '0', '1', '0', '0',
                             0xB0, 0x01, 0, 4, 0, 0, 0, 1, 0, 0, 0, 2,
                             0xB0, 0x02, 0, 7, 0, 0, 0, 32, 0, 0, 0, 50,
                             0, 0, 0, 0};
    d.insert(d.end(), directory.begin(), directory.end());
    Bytes entries(32, 0);
    Put32(entries, 4, firstSize);
    Put32(entries, 16 + 4, previewSize);
    Put32(entries, 16 + 8, previewOffset);
    d.insert(d.end(), entries.begin(), entries.end());
    return d;
}

// The quantisation tables (in natural order) and the sampling factors of each component.
struct Encoding {
    std::vector<std::vector<unsigned>> tables;
    std::vector<std::pair<int, int>> sampling;
};

Encoding EncodingOf(const Bytes& bytes)
{
    jpeg_decompress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    Encoding encoding;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        encoding.sampling.emplace_back(component.h_samp_factor, component.v_samp_factor);
        const JQUANT_TBL* table = info.quant_tbl_ptrs[component.quant_tbl_no];
        encoding.tables.emplace_back(table->quantval, table->quantval + DCTSIZE2);
    }
    jpeg_destroy_decompress(&info);
    return encoding;
}

// The encoding of a picture turned by `turn`: where the sides change places, so do the
// horizontal and vertical frequencies and the sampling factors.
Encoding Turned(Encoding encoding, PictureTurn turn)
{
    if (!SwapsSides(turn))
        return encoding;
    for (auto& table : encoding.tables) {
        std::vector<unsigned> transposed(DCTSIZE2);
        for (int i = 0; i < DCTSIZE2; ++i)
            transposed[(i % DCTSIZE) * DCTSIZE + i / DCTSIZE] = table[i];
        table = transposed;
    }
    for (auto& factors : encoding.sampling)
        std::swap(factors.first, factors.second);
    return encoding;
}

// A picture's bytes after the clockwise button turned them, without a message; empty when it
// was not turned.
Bytes TurnedClockwise(const Bytes& before)
{
    TempDir dir;
    const wxString path = dir / "07  Lake.JPG";
    MessageRecorder recorder;
    if (!WriteBytes(path, before) || TurnAsButton(path, 90) != PictureTurnResult::Turned ||
        !recorder.Texts().empty())
        return {};
    return ReadBytes(path);
}

uint32_t Get32(const Bytes& bytes, size_t at)
{
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
           uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

} // namespace

// Every orientation, every button, on a picture whose blocks turn whole (64 x 48) and on one
// whose edge blocks do not (70 x 45): the viewer shows afterwards what it showed, turned as
// the button says, and the orientation is 1; where the blocks turn whole, the pixels are
// exactly those of the lossless transform.
TEST(TurnPictureFile, TurnsThePictureAsTheViewerShowsIt)
{
    struct Size {
        int width, height;
        bool whole;
    };
    for (const Size size : {Size{64, 48, true}, Size{70, 45, false}})
        for (uint16_t orientation = 1; orientation <= 8; ++orientation)
            for (const int angle : {90, 180, -90}) {
                SCOPED_TRACE(testing::Message() << size.width << "x" << size.height
                                                << " orientation " << orientation << " angle "
                                                << angle);
                CameraJpeg camera;
                camera.width = size.width;
                camera.height = size.height;
                camera.orientation = orientation;
                camera.dateTimeOriginal = "2013:07:14 10:11:12";
                const Bytes before = MakeCameraJpeg(camera);
                TempDir dir;
                const wxString path = dir / "07  Lake.JPG";
                ASSERT_TRUE(WriteBytes(path, before));
                MessageRecorder recorder;
                const PictureTurnResult result = TurnAsButton(path, angle);
                ASSERT_EQ(result, PictureTurnResult::Turned) << recorder.Texts().size();
                const Bytes after = ReadBytes(path);
                ExifReader reader;
                reader.LoadFromMemory(after.data(), after.size());
                EXPECT_EQ(reader.Info->Orientation, 1);
                EXPECT_STREQ(reader.Info->DateTimeOriginal, "2013:07:14 10:11:12");

                const wxImage expected = TurnedPixels(Shown(before), AngleTurn(angle));
                const wxImage shown = Shown(after);
                ASSERT_EQ(shown.GetSize(), expected.GetSize());
                EXPECT_LT(MeanDifference(shown, expected), size.whole ? 1.0 : 4.0);
                // Lossless or not, the picture keeps its own quality.
                const PictureTurn turn =
                    ComposeTurns(OrientationTurn(orientation), AngleTurn(angle));
                const Encoding now = EncodingOf(after);
                const Encoding was = Turned(EncodingOf(before), turn);
                EXPECT_EQ(now.tables, was.tables);
                EXPECT_EQ(now.sampling, was.sampling);
                if (size.whole) {
                    const wxImage lossless = Decode(LosslesslyTurned(before, turn));
                    const wxImage decoded = Decode(after);
                    ASSERT_EQ(decoded.GetSize(), lossless.GetSize());
                    EXPECT_EQ(std::memcmp(decoded.GetData(), lossless.GetData(),
                                          size_t(decoded.GetWidth()) * decoded.GetHeight() * 3),
                              0);
                }
            }
}

// Everything the picture holds stays: every segment in its order, the EXIF data's pixel sizes
// and thumbnail turned with it, and what follows the image, where the MPF index still finds
// the preview.
TEST(TurnPictureFile, KeepsEverySegmentAndTheBytesAfterTheImageWithTheirOffsets)
{
    const Bytes thumbnail = EncodeImageSections(32, 16);
    Bytes thumbnailJpeg = {0xFF, 0xD8};
    thumbnailJpeg.insert(thumbnailJpeg.end(), thumbnail.begin(), thumbnail.end());
    ExifBuilder exif(ExifByteOrder::Motorola);
    exif.Make("Phonecam").Orientation(1).DateTimeOriginal("2021:05:01 08:09:10");
    exif.Long(ExifDirectory::Exif, 0xA002, 64).Long(ExifDirectory::Exif, 0xA003, 48);
    exif.Thumbnail(thumbnailJpeg);
    const Bytes preview = MakeCameraJpeg(CameraJpeg{32, 24});
    const std::string maker = "SEFH maker trailer of 24";

    // The MPF segment's TIFF header stands 8 bytes into it; the preview's offset is fixed
    // once the first image's size is known.
    JpegBuilder jpeg;
    size_t tiff = 0;
    jpeg.Soi().Exif(exif, &tiff).Xmp("<x:xmpmeta xmlns:x='adobe:ns:meta/'/>").Icc(200);
    const size_t mpfAt = jpeg.Size();
    jpeg.Section(0xE2, MpfData(0, 0, 0)).Iptc("Lake at dusk").Comment("kept").Image(64, 48);
    Bytes before = jpeg.Data();
    const size_t imageEnd = before.size();
    const size_t mpfTiff = mpfAt + 8;
    const Bytes mpf = MpfData(uint32_t(imageEnd), uint32_t(preview.size()),
                              uint32_t(imageEnd - mpfTiff));
    std::copy(mpf.begin(), mpf.end(), before.begin() + long(mpfAt) + 4);
    before.insert(before.end(), preview.begin(), preview.end());
    before.insert(before.end(), maker.begin(), maker.end());

    const Bytes after = TurnedClockwise(before);
    ASSERT_FALSE(after.empty());

    // The segments, in their order: all as they were but EXIF and MPF, which describe the
    // turned picture.
    const std::vector<Bytes> old = MetadataSegments(before);
    const std::vector<Bytes> now = MetadataSegments(after);
    ASSERT_EQ(now.size(), old.size());
    for (size_t i = 0; i < old.size(); ++i) {
        EXPECT_EQ(now[i][1], old[i][1]) << i;
        if (i != 0 && i != 3)
            EXPECT_EQ(now[i], old[i]) << i;
    }
    ExifReader reader;
    reader.LoadFromMemory(after.data(), after.size());
    EXPECT_STREQ(reader.Info->Make, "Phonecam");
    // The pixel sizes changed places.
    EXPECT_EQ(Get32(after, tiff + exif.ValueOffset(ExifDirectory::Exif, 0xA002)), 48u);
    EXPECT_EQ(Get32(after, tiff + exif.ValueOffset(ExifDirectory::Exif, 0xA003)), 64u);
    ASSERT_GT(reader.Info->ThumbnailSize, 0);
    Bytes newThumbnail(reader.Info->Thumbnail, reader.Info->Thumbnail + reader.Info->ThumbnailSize);
    const wxImage thumbnailShown = Decode(newThumbnail);
    EXPECT_EQ(thumbnailShown.GetSize(), wxSize(16, 32));
    EXPECT_LT(MeanDifference(thumbnailShown, TurnedPixels(Decode(thumbnailJpeg), PictureTurn::Clockwise)), 1.0);

    // The image ends where the trailer begins, and the trailer is as it was.
    const size_t newEnd = JpegImageEnd(after.data(), after.size());
    ASSERT_GT(newEnd, 0u);
    EXPECT_EQ(Bytes(after.begin() + long(newEnd), after.end()),
              Bytes(before.begin() + long(imageEnd), before.end()));
    EXPECT_EQ(Decode(Bytes(after.begin(), after.begin() + long(newEnd))).GetSize(), wxSize(48, 64));
    // The MPF index: the first image's new size, the preview where it now stands.
    const size_t newMpfTiff = size_t(std::search(after.begin(), after.end(), mpf.begin(),
                                                 mpf.begin() + 4) - after.begin()) + 4;
    const size_t entries = newMpfTiff + 50;
    EXPECT_EQ(Get32(after, entries + 4), newEnd);
    const size_t previewAt = newMpfTiff + Get32(after, entries + 16 + 8);
    ASSERT_LT(previewAt + preview.size(), after.size());
    EXPECT_EQ(Bytes(after.begin() + long(previewAt), after.begin() + long(previewAt + preview.size())),
              preview);
}

// With the originals kept, the untouched picture goes to "Original" first; a picture whose
// original is there already keeps that one, the very first version, and no other is made.
TEST(TurnPictureFile, KeepsTheUntouchedPictureInOriginalOnce)
{
    TempDir dir;
    const wxString path = dir / "07  Lake.JPG";
    CameraJpeg camera;
    camera.orientation = 6;
    const Bytes before = MakeCameraJpeg(camera);
    ASSERT_TRUE(WriteBytes(path, before));
    MessageRecorder recorder;
    PictureTurnRequest request;
    request.PicturePath = path;
    request.Angle = 90;
    request.KeepOriginal = true;
    const PictureTurnOutcome first = TurnPictureFile(request);
    ASSERT_EQ(first.Result, PictureTurnResult::Turned) << first.Message;
    EXPECT_EQ(first.OriginalPath, dir / "Original/07  Lake.JPG");
    const Bytes turnedOnce = ReadBytes(path);
    EXPECT_NE(turnedOnce, before);

    const PictureTurnOutcome second = TurnPictureFile(request);
    ASSERT_EQ(second.Result, PictureTurnResult::Turned) << second.Message;
    EXPECT_TRUE(second.OriginalPath.empty());
    EXPECT_NE(ReadBytes(path), turnedOnce);
    EXPECT_EQ(ReadBytes(dir / "Original/07  Lake.JPG"), before);
    EXPECT_EQ(SortedFolderEntries(dir / "Original"), std::vector<wxString>{"07  Lake.JPG"});
    EXPECT_TRUE(recorder.Texts().empty());
}

// Pictures whose first segment is not EXIF, and pictures without EXIF, are turned; one
// without EXIF stays without.
TEST(TurnPictureFile, TurnsPicturesOfAnyFirstSegmentAndWithoutExif)
{
    struct Case {
        const char* name;
        Bytes bytes;
        bool exif;
    };
    const std::string kodak = ReadWholeFile(FixtureFolder + "exif-org_kodak-dc210.jpg");
    const Case cases[] = {
        {"APP0, COM, APP1 (Kodak DC210)", Bytes(kodak.begin(), kodak.end()), true},
        {"JFIF only", JpegBuilder().Soi().Jfif().Image(64, 48).Data(), false},
        {"tables right behind SOI", JpegBuilder().Soi().Image(64, 48).Data(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const wxString path = dir / "07  Lake.JPG";
        ASSERT_TRUE(WriteBytes(path, c.bytes));
        const wxImage shown = Shown(c.bytes);
        MessageRecorder recorder;
        ASSERT_EQ(TurnAsButton(path, -90), PictureTurnResult::Turned);
        EXPECT_TRUE(recorder.Texts().empty());
        const Bytes after = ReadBytes(path);
        ExifReader reader;
        reader.LoadFromMemory(after.data(), after.size());
        EXPECT_EQ(bool(reader.Info->HasExif), c.exif);
        const wxImage expected = TurnedPixels(shown, PictureTurn::CounterClockwise);
        const wxImage now = Shown(after);
        ASSERT_EQ(now.GetSize(), expected.GetSize());
        EXPECT_LT(MeanDifference(now, expected), 4.0);
        EXPECT_EQ(MetadataSegments(after).size(), MetadataSegments(c.bytes).size());
    }
}

// A turned picture that cannot take the picture's place says so, with the system's reason
// and the picture's path, and that the picture is unchanged; nothing is left beside it.
TEST(TurnPictureFile, AFailedReplacementSaysWhatHappenedToWhichFile)
{
    TempDir dir;
    const wxString path = dir / "07  Lake.JPG";
    CameraJpeg camera;
    const Bytes before = MakeCameraJpeg(camera);
    ASSERT_TRUE(WriteBytes(path, before));
    MessageRecorder recorder;
    FailPlatformCall("replace", 1, EXDEV);
    EXPECT_EQ(TurnAsButton(path, 90), PictureTurnResult::ReplaceFailed);
    SetErrorHook({});
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(SortedFolderEntries(dir.Path()), std::vector<wxString>{"07  Lake.JPG"});
    ASSERT_EQ(recorder.Texts().size(), 1u);
    const wxString text = recorder.Texts()[0];
    EXPECT_NE(text.find(path), wxString::npos) << text;
    EXPECT_NE(text.find("unchanged"), wxString::npos) << text;
    EXPECT_NE(text.find(wxString(std::strerror(EXDEV))), wxString::npos) << text;
}

// A progressive picture stays progressive, turned whole or encoded again.
TEST(TurnPictureFile, AProgressivePictureStaysProgressive)
{
    for (const int side : {64, 70}) {
        SCOPED_TRACE(side);
        const Bytes after = TurnedClockwise(ManyScanJpeg(side, side / 2, 1));
        ASSERT_FALSE(after.empty());
        std::vector<JpegSegment> segments;
        ASSERT_GT(JpegImageEnd(after.data(), after.size(), &segments), 0u);
        EXPECT_TRUE(std::any_of(segments.begin(), segments.end(),
                                [](const JpegSegment& s) { return s.Marker == 0xC2; }));
        EXPECT_EQ(Decode(after).GetSize(), wxSize(side / 2, side));
    }
}
