#include "base/DateWriter.h"
#include "base/ExifReader.h"
#include "base/JpegCodec.h"
#include "base/JpegSegments.h"
#include "base/JpegTurn.h"
#include "base/TurnedPicture.h"
#include "platform/FaultPoint.h"
#include "platform/TemporaryNames.h"
#include "support/JpegBuilder.h"
#include "support/KillChild.h"
#include "support/LibjpegEncoding.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"
#include "support/TiffOrder.h"
#include "support/TurboTurned.h"
#include "support/TurnPicture.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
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

uint32_t Get32(const Bytes& bytes, size_t at)
{
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
           uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}


// A 160 x 120 thumbnail with detail everywhere, coded as a camera codes it: under Huffman tables
// made for it, or arithmetically (fewer bytes than any Huffman coding takes).
Bytes CameraThumbnail(bool arithmetic)
{
    return EncodeWithLibjpeg(
        160, 120, 3, JCS_RGB,
        [arithmetic](jpeg_compress_struct& info) {
            jpeg_set_quality(&info, 90, TRUE);
            // 4:2:2, as cameras sample: its blocks turn whole at 160 x 120.
            info.comp_info[0].h_samp_factor = 2;
            info.comp_info[0].v_samp_factor = 1;
            info.optimize_coding = arithmetic ? FALSE : TRUE;
            info.arith_code = arithmetic ? TRUE : FALSE;
            info.write_JFIF_header = FALSE;
        },
        [](int y, JSAMPLE* row) {
            unsigned noise = 2654435761u * unsigned(y + 1);
            for (int x = 0; x < 160; ++x) {
                noise = noise * 1103515245u + 12345u;
                row[3 * x] = JSAMPLE(x + ((noise >> 16) & 31));
                row[3 * x + 1] = JSAMPLE(2 * y + ((noise >> 21) & 15));
                row[3 * x + 2] = JSAMPLE((x * y) / 64 + ((noise >> 26) & 31));
            }
        });
}

// The thumbnail the picture's EXIF data holds.
Bytes ThumbnailOf(const Bytes& picture)
{
    ExifReader reader;
    reader.LoadFromMemory(picture.data(), picture.size());
    if (reader.Info->ThumbnailSize <= 0)
        return {};
    return Bytes(reader.Info->Thumbnail, reader.Info->Thumbnail + reader.Info->ThumbnailSize);
}

bool SamePixels(const wxImage& a, const wxImage& b)
{
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
           std::memcmp(a.GetData(), b.GetData(), size_t(a.GetWidth()) * a.GetHeight() * 3) == 0;
}

// The length of the picture's first segment behind SOI.
size_t FirstSegmentLength(const Bytes& picture)
{
    return size_t(picture[4]) << 8 | picture[5];
}

// A picture's bytes after a rotate button turned them, without a message; empty when it was
// not turned.
Bytes TurnedBy(const Bytes& before, int angle)
{
    TempDir dir;
    const wxString path = dir / "07  Lake.JPG";
    MessageRecorder recorder;
    if (!WriteBytes(path, before) || TurnAsButton(path, angle) != PictureTurnResult::Turned ||
        !recorder.Texts().empty())
        return {};
    return ReadBytes(path);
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
                    const wxImage lossless = Decode(TurboTurned(before, turn));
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

    const Bytes after = TurnedBy(before, 90);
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
        const Bytes after = TurnedBy(ManyScanJpeg(side, side / 2, 1), 90);
        ASSERT_FALSE(after.empty());
        std::vector<JpegSegment> segments;
        ASSERT_GT(JpegImageEnd(after.data(), after.size(), &segments), 0u);
        EXPECT_TRUE(std::any_of(segments.begin(), segments.end(),
                                [](const JpegSegment& s) { return s.Marker == 0xC2; }));
        EXPECT_EQ(Decode(after).GetSize(), wxSize(side / 2, side));
    }
}

// A camera's thumbnail between the TIFF header and the directories, coded under tables the
// camera made for it, comes out longer under the transform's standard tables: whatever the
// turn, it is turned all the same, pixel for pixel as libjpeg-turbo turns it, and under tables
// made for it again, so that the segment grows by less than the standard coding would need
// (and not at all where the turn keeps its coefficients' statistics).
TEST(TurnPictureFile, TurnsAThumbnailWhoseStandardCodingIsLonger)
{
    const Bytes thumbnail = CameraThumbnail(false);
    for (uint16_t orientation = 1; orientation <= 8; ++orientation)
        for (const int angle : {90, 180, -90}) {
            SCOPED_TRACE(testing::Message() << "orientation " << orientation << " angle " << angle);
            const PictureTurn turn = ComposeTurns(OrientationTurn(orientation), AngleTurn(angle));
            const Bytes standard = TurboTurned(thumbnail, turn);
            ASSERT_GT(standard.size(), thumbnail.size());
            ExifBuilder exif(ExifByteOrder::Motorola);
            exif.Make("Pocketcam").Orientation(orientation).DateTimeOriginal("2004:02:03 04:05:06");
            exif.Thumbnail(thumbnail).DirectoriesAfterThumbnail();
            const Bytes before = JpegBuilder().Soi().Exif(exif).Image(64, 48).Data();

            const Bytes after = TurnedBy(before, angle);
            ASSERT_FALSE(after.empty());
            const size_t grown = FirstSegmentLength(after) - FirstSegmentLength(before);
            EXPECT_LT(grown, standard.size() - thumbnail.size());
            if (!SwapsSides(turn))
                EXPECT_EQ(grown, 0u);
            ExifReader reader;
            reader.LoadFromMemory(after.data(), after.size());
            EXPECT_EQ(reader.Info->Orientation, 1);
            EXPECT_STREQ(reader.Info->Make, "Pocketcam");
            EXPECT_STREQ(reader.Info->DateTimeOriginal, "2004:02:03 04:05:06");
            EXPECT_TRUE(SamePixels(Decode(ThumbnailOf(after)), Decode(standard)));
        }
}

// A thumbnail that no Huffman coding fits in its old place gets the room it needs: behind it,
// the directories and values it is followed by moved and every offset to them corrected; or,
// where a maker note follows it (whose offsets are its maker's), at the segment's end, with
// everything else where it stood.
TEST(TurnPictureFile, GivesAThumbnailThatGrowsTheRoomItNeeds)
{
    const Bytes thumbnail = CameraThumbnail(true);
    const Bytes maker = {'N', 'i', 'k', 'o', 'n', 0, 2, 0, 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8,
                         0, 1, 0, 1, 0, 3, 0, 0, 0, 1, 0, 7, 0, 0, 0, 0, 0, 0};
    enum class Layout { Last, Before, BeforeMakerNote };
    for (const Layout layout : {Layout::Last, Layout::Before, Layout::BeforeMakerNote})
        for (const int angle : {90, 180, -90}) {
            SCOPED_TRACE(testing::Message() << "layout " << int(layout) << " angle " << angle);
            ExifBuilder exif(ExifByteOrder::Intel);
            exif.Make("Pocketcam").Model("PC-7").Orientation(1);
            exif.DateTimeOriginal("2004:02:03 04:05:06").Long(ExifDirectory::Exif, 0xA002, 64);
            exif.Long(ExifDirectory::Exif, 0xA003, 48);
            exif.Text(ExifDirectory::Interop, 0x0001, "R98");
            exif.Rational(ExifDirectory::Ifd1, 0x011A, 72, 1);
            if (layout == Layout::BeforeMakerNote)
                exif.Value(ExifDirectory::Exif, 0x927C, ExifUndefined, uint32_t(maker.size()),
                           maker);
            exif.Thumbnail(thumbnail);
            if (layout != Layout::Last)
                exif.DirectoriesAfterThumbnail();
            size_t tiff = 0;
            const Bytes before = JpegBuilder().Soi().Exif(exif, &tiff).Image(64, 48).Data();

            const Bytes after = TurnedBy(before, angle);
            ASSERT_FALSE(after.empty());
            const Bytes turned = ThumbnailOf(after);
            ASSERT_GT(turned.size(), thumbnail.size());
            EXPECT_TRUE(SamePixels(Decode(turned),
                                   Decode(TurboTurned(thumbnail, AngleTurn(angle)))));
            ExifReader reader;
            reader.LoadFromMemory(after.data(), after.size());
            EXPECT_STREQ(reader.Info->Make, "Pocketcam");
            EXPECT_STREQ(reader.Info->Model, "PC-7");
            EXPECT_STREQ(reader.Info->DateTimeOriginal, "2004:02:03 04:05:06");
            EXPECT_EQ(reader.Info->Orientation, 1);
            const size_t newTiff = tiff;
            const size_t grown = FirstSegmentLength(after) - FirstSegmentLength(before);
            if (layout == Layout::BeforeMakerNote) {
                // Nothing moved but the thumbnail, which now ends the segment.
                const size_t makerAt = tiff + exif.ValueOffset(ExifDirectory::Exif, 0x927C);
                EXPECT_EQ(Bytes(after.begin() + long(makerAt),
                                after.begin() + long(makerAt + maker.size())),
                          maker);
                EXPECT_EQ(grown, turned.size());
                const long segmentEnd = long(4 + FirstSegmentLength(after));
                EXPECT_EQ(Bytes(after.begin() + segmentEnd - long(turned.size()),
                                after.begin() + segmentEnd),
                          turned);
            } else {
                // What follows moves by whole words, so that it stays at even offsets.
                const size_t needed = turned.size() - thumbnail.size();
                EXPECT_EQ(grown, layout == Layout::Before ? needed + needed % 2 : needed);
            }
            // The pixel sizes changed places where the sides did, wherever they now stand.
            const bool swap = angle != 180;
            const size_t shift = layout == Layout::Before ? grown : 0;
            const size_t widthAt = newTiff + shift + exif.ValueOffset(ExifDirectory::Exif, 0xA002);
            EXPECT_EQ(after[widthAt], swap ? 48 : 64);
            const size_t interopAt =
                newTiff + shift + exif.ValueOffset(ExifDirectory::Interop, 0x0001);
            EXPECT_EQ(std::string(after.begin() + long(interopAt),
                                  after.begin() + long(interopAt + 3)),
                      "R98");
        }
}

// Pixel sizes of every integer type TIFF allows change places, each in its own type.
TEST(TurnPictureFile, SwapsPixelSizesOfEveryIntegerType)
{
    struct Case {
        uint16_t widthType, heightType;
    };
    const Case cases[] = {{ExifShort, ExifShort}, {ExifLong, ExifLong}, {ExifSLong, ExifSLong},
                          {ExifSShort, ExifSShort}, {ExifShort, ExifSLong}, {ExifSLong, ExifLong}};
    for (const ExifByteOrder order : {ExifByteOrder::Intel, ExifByteOrder::Motorola})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.widthType << "/" << c.heightType << " "
                                            << (order == ExifByteOrder::Motorola ? "MM" : "II"));
            ExifBuilder exif(order);
            // The value field: the value in the type's own size and the order's byte order,
            // zeros behind it.
            const auto field = [order](uint16_t type, uint32_t value) {
                const size_t size = type == ExifShort || type == ExifSShort ? 2 : 4;
                Bytes bytes(4, 0);
                for (size_t i = 0; i < size; ++i)
                    bytes[order == ExifByteOrder::Motorola ? size - 1 - i : i] =
                        uint8_t(value >> (8 * i));
                return bytes;
            };
            const auto value = [&field](uint16_t type, uint32_t number) {
                Bytes bytes = field(type, number);
                bytes.resize(type == ExifShort || type == ExifSShort ? 2 : 4);
                return bytes;
            };
            exif.Make("Testcam").Orientation(1);
            exif.Value(ExifDirectory::Exif, 0xA002, c.widthType, 1, value(c.widthType, 320));
            exif.Value(ExifDirectory::Exif, 0xA003, c.heightType, 1, value(c.heightType, 213));
            size_t tiff = 0;
            const Bytes before = JpegBuilder().Soi().Exif(exif, &tiff).Image(64, 48).Data();
            const Bytes after = TurnedBy(before, 90);
            ASSERT_FALSE(after.empty());
            const size_t widthAt = tiff + exif.ValueOffset(ExifDirectory::Exif, 0xA002);
            const size_t heightAt = tiff + exif.ValueOffset(ExifDirectory::Exif, 0xA003);
            EXPECT_EQ(Bytes(after.begin() + long(widthAt), after.begin() + long(widthAt + 4)),
                      field(c.widthType, 213));
            EXPECT_EQ(Bytes(after.begin() + long(heightAt), after.begin() + long(heightAt + 4)),
                      field(c.heightType, 320));
        }
}

// An orientation stored as any integer type TIFF allows, in either byte order, is the one the
// viewers show and the one the turn resets: the rotate buttons and the transfer's turn to
// upright turn the picture, and it then stands as it was shown, turned as asked.
TEST(TurnPictureFile, TurnsAPictureWhoseOrientationIsOfAnyIntegerType)
{
    const uint16_t types[] = {ExifLong, ExifSShort, ExifSLong, ExifByte, ExifSByte};
    for (const ExifByteOrder order : {ExifByteOrder::Intel, ExifByteOrder::Motorola})
        for (const uint16_t type : types)
            for (const bool asShown : {true, false}) {
                // A rotate button turns the picture as shown; the transfer turns its stored
                // pixels by the orientation, a quarter turn clockwise for 6.
                SCOPED_TRACE(testing::Message()
                             << "type " << type << (order == ExifByteOrder::Motorola ? " MM" : " II")
                             << (asShown ? " button" : " transfer"));
                ExifBuilder exif(order);
                exif.Make("Testcam").Integer(ExifDirectory::Ifd0, 0x0112, type, 6);
                exif.DateTimeOriginal("2013:07:14 10:11:12");
                size_t tiff = 0;
                const Bytes before = JpegBuilder().Soi().Exif(exif, &tiff).Image(64, 48).Data();
                ExifReader shownBefore;
                shownBefore.LoadFromMemory(before.data(), before.size());
                ASSERT_EQ(shownBefore.Info->Orientation, 6);

                TempDir dir;
                const wxString path = dir / "07  Lake.JPG";
                ASSERT_TRUE(WriteBytes(path, before));
                MessageRecorder recorder;
                PictureTurnRequest request;
                request.PicturePath = path;
                request.Angle = 90;
                request.AsShown = asShown;
                const PictureTurnOutcome outcome = TurnPictureFile(request);
                ASSERT_EQ(outcome.Result, PictureTurnResult::Turned) << outcome.Message;
                const Bytes after = ReadBytes(path);
                ExifReader reader;
                reader.LoadFromMemory(after.data(), after.size());
                EXPECT_EQ(reader.Info->Orientation, 1);
                EXPECT_STREQ(reader.Info->DateTimeOriginal, "2013:07:14 10:11:12");
                // The value is 1 in its own type, where it stood.
                ExifBuilder one(order);
                one.Integer(ExifDirectory::Ifd0, 0x0112, type, 1);
                const Bytes field = one.Tiff();
                const size_t at = one.ValueOffset(ExifDirectory::Ifd0, 0x0112);
                const size_t fieldAt = tiff + exif.ValueOffset(ExifDirectory::Ifd0, 0x0112);
                EXPECT_EQ(Bytes(after.begin() + long(fieldAt), after.begin() + long(fieldAt + 4)),
                          Bytes(field.begin() + long(at), field.begin() + long(at + 4)));
                const wxImage expected =
                    asShown ? TurnedPixels(Shown(before), PictureTurn::Clockwise) : Shown(before);
                const wxImage shown = Shown(after);
                ASSERT_EQ(shown.GetSize(), expected.GetSize());
                EXPECT_LT(MeanDifference(shown, expected), 1.0);
            }
}

// What the viewers take for the orientation is what the turn resets: one in the Exif directory
// as well as one in IFD0; one that is no single integer (a rational, two values) is no
// orientation to either, and the picture is turned as stored.
TEST(TurnPictureFile, TheViewersAndTheTurnAgreeOnTheOrientation)
{
    struct Case {
        const char* name;
        ExifBuilder exif;
        int shown;
    };
    ExifBuilder inExif;
    inExif.Make("Testcam").Orientation(1).Short(ExifDirectory::Exif, 0x0112, 8);
    ExifBuilder rational;
    rational.Make("Testcam").Rational(ExifDirectory::Ifd0, 0x0112, 6, 1);
    ExifBuilder pair(ExifByteOrder::Motorola);
    pair.Make("Testcam").Value(ExifDirectory::Ifd0, 0x0112, ExifShort, 2, {0, 6, 0, 6});
    const Case cases[] = {
        {"in the Exif directory", inExif, 8},
        {"a rational", rational, 0},
        {"two values", pair, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes before = JpegBuilder().Soi().Exif(c.exif).Image(64, 48).Data();
        ExifReader reader;
        reader.LoadFromMemory(before.data(), before.size());
        ASSERT_EQ(reader.Info->Orientation, c.shown);
        const Bytes after = TurnedBy(before, 180);
        ASSERT_FALSE(after.empty());
        reader.LoadFromMemory(after.data(), after.size());
        EXPECT_LE(reader.Info->Orientation, 1);
        EXPECT_LT(MeanDifference(Shown(after), TurnedPixels(Shown(before), PictureTurn::Half)), 1.0);
    }
}

namespace {

// The offsets of every directory, of every value of more than 4 bytes and of the thumbnail in
// the TIFF data at file position `tiff`.
std::vector<uint32_t> TiffOffsets(const Bytes& bytes, size_t tiff)
{
    static const uint8_t sizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    const TiffOrder order(bytes, tiff);
    std::vector<uint32_t> offsets;
    std::vector<uint32_t> pending = {order.Get32(tiff + 4)};
    std::vector<uint32_t> seen;
    while (!pending.empty()) {
        const uint32_t directory = pending.back();
        pending.pop_back();
        if (directory == 0 || std::find(seen.begin(), seen.end(), directory) != seen.end())
            continue;
        seen.push_back(directory);
        offsets.push_back(directory);
        const int count = order.Get16(tiff + directory);
        for (int e = 0; e < count; ++e) {
            const size_t at = tiff + directory + 2 + 12 * size_t(e);
            const int tag = order.Get16(at);
            const int type = order.Get16(at + 2);
            const uint32_t values = order.Get32(at + 4);
            const uint32_t field = order.Get32(at + 8);
            if (tag == 0x8769 || tag == 0xA005 || tag == 0x8825)
                pending.push_back(field);
            else if (tag == 0x0201 || (type < 14 && uint64_t(sizes[type]) * values > 4))
                offsets.push_back(field);
        }
        pending.push_back(order.Get32(tiff + directory + 2 + 12 * size_t(count)));
    }
    return offsets;
}

} // namespace

// A thumbnail whose turn grows by an odd count of bytes moves what follows it by a whole word:
// every directory and value stays at an even offset, as TIFF wants them, and reads as before.
// Where a maker note keeps everything in place, the thumbnail goes to the segment's end at an
// even offset, however long the segment was.
TEST(TurnPictureFile, WhatMovesBehindAGrownThumbnailStaysWordAligned)
{
    const Bytes camera = CameraThumbnail(true);
    const Bytes maker = {'N', 'i', 'k', 'o', 'n', 0, 2, 0, 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8};
    bool oddSeen = false;
    for (const bool makerNote : {false, true})
        for (const size_t trailing : {0, 1})
            for (const int angle : {90, 180, -90}) {
                SCOPED_TRACE(testing::Message() << "maker note " << makerNote << " trailing "
                                                << trailing << " angle " << angle);
                Bytes thumbnail = camera;
                thumbnail.insert(thumbnail.end(), trailing, 0);
                ExifBuilder exif(ExifByteOrder::Motorola);
                exif.Make("Pocketcam").Orientation(1).DateTimeOriginal("2004:02:03 04:05:06");
                exif.Rational(ExifDirectory::Exif, 0x829A, 1, 250);
                exif.Text(ExifDirectory::Interop, 0x0001, "R98");
                if (makerNote) {
                    exif.Value(ExifDirectory::Exif, 0x927C, ExifUndefined, uint32_t(maker.size()),
                               maker);
                    // The last value of an odd length, its padding cut: the segment ends at
                    // an odd offset.
                    exif.Text(ExifDirectory::Ifd1, 0x0131, "Pocket");
                }
                exif.Thumbnail(thumbnail).DirectoriesAfterThumbnail();
                if (makerNote)
                    exif.TruncateTo(exif.Tiff().size() - 1);
                const size_t tiff = 12;
                const Bytes before = JpegBuilder().Soi().Exif(exif).Image(64, 48).Data();
                for (const uint32_t offset : TiffOffsets(before, tiff))
                    ASSERT_EQ(offset % 2, 0u) << offset;
                if (makerNote)
                    ASSERT_EQ((FirstSegmentLength(before) - 8) % 2, 1u);

                const Bytes after = TurnedBy(before, angle);
                ASSERT_FALSE(after.empty());
                const Bytes turned = ThumbnailOf(after);
                ASSERT_GT(turned.size(), thumbnail.size());
                if (makerNote) {
                    const long segmentEnd = long(4 + FirstSegmentLength(after));
                    EXPECT_EQ(Bytes(after.begin() + segmentEnd - long(turned.size()),
                                    after.begin() + segmentEnd),
                              turned);
                }
                oddSeen = oddSeen || (turned.size() - thumbnail.size()) % 2 == 1;
                EXPECT_TRUE(
                    SamePixels(Decode(turned), Decode(TurboTurned(camera, AngleTurn(angle)))));
                const std::vector<uint32_t> offsets = TiffOffsets(after, tiff);
                EXPECT_EQ(offsets.size(), TiffOffsets(before, tiff).size());
                for (const uint32_t offset : offsets)
                    EXPECT_EQ(offset % 2, 0u) << offset;
                ExifReader reader;
                reader.LoadFromMemory(after.data(), after.size());
                EXPECT_STREQ(reader.Info->Make, "Pocketcam");
                EXPECT_STREQ(reader.Info->DateTimeOriginal, "2004:02:03 04:05:06");
                EXPECT_FLOAT_EQ(reader.Info->ExposureTime, 1.0f / 250);
            }
    EXPECT_TRUE(oddSeen);
}

// The XMP packet says what the EXIF data says once the picture is turned: orientation 1, and
// the pixel sizes of the stored pixels, every other byte of the packet as it was; the
// picture's other segments are kept whole.
TEST(TurnPictureFile, TheXmpPacketDescribesTheTurnedPicture)
{
    const auto packet = [](const char* orientation, const char* width, const char* height) {
        return std::string("<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
                           "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://"
                           "www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description rdf:about=''"
                           " xmlns:tiff='http://ns.adobe.com/tiff/1.0/' xmlns:exif='http://"
                           "ns.adobe.com/exif/1.0/' tiff:Orientation='") +
               orientation + "'><tiff:ImageWidth>" + width +
               "</tiff:ImageWidth><tiff:ImageLength>" + height +
               "</tiff:ImageLength><exif:PixelXDimension>" + width +
               "</exif:PixelXDimension><exif:PixelYDimension>" + height +
               "</exif:PixelYDimension></rdf:Description></rdf:RDF></x:xmpmeta>\n" +
               std::string(60, ' ') + "\n<?xpacket end='w'?>";
    };
    struct Case {
        uint16_t orientation;
        int angle;
        bool swapped;
    };
    for (const Case c : {Case{6, -90, false}, Case{6, 90, false}, Case{6, 180, true},
                         Case{1, 90, true}, Case{8, 180, true}}) {
        SCOPED_TRACE(testing::Message() << "orientation " << c.orientation << " angle " << c.angle);
        const std::string number = std::to_string(c.orientation);
        ExifBuilder exif;
        exif.Make("Testcam").Orientation(c.orientation);
        JpegBuilder jpeg;
        jpeg.Soi().Exif(exif).Xmp(packet(number.c_str(), "64", "48")).Comment("kept");
        const Bytes before = jpeg.Image(64, 48).Data();
        const Bytes after = TurnedBy(before, c.angle);
        ASSERT_FALSE(after.empty());
        const std::vector<Bytes> old = MetadataSegments(before);
        const std::vector<Bytes> now = MetadataSegments(after);
        ASSERT_EQ(now.size(), 3u);
        const Bytes expected =
            JpegBuilder().Xmp(packet("1", c.swapped ? "48" : "64", c.swapped ? "64" : "48")).Data();
        EXPECT_EQ(now[1], expected);
        EXPECT_EQ(now[2], old[2]);
    }
}

namespace {

struct AfcpEntry {
    std::string tag;
    Bytes data;
};

// An AFCP trailer that begins at file position `at`: its header, its entries with the absolute
// offsets of their data, the data, and the closing record that leads back to the header.
Bytes AfcpTrailer(size_t at, bool bigEndian, const std::vector<AfcpEntry>& entries)
{
    const auto put = [bigEndian](Bytes& out, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(uint8_t(value >> (bigEndian ? 8 * (bytes - 1 - i) : 8 * i)));
    };
    const std::string signature = bigEndian ? "AXS!" : "AXS*";
    Bytes out(signature.begin(), signature.end());
    put(out, 1, 2);
    put(out, uint32_t(entries.size()), 2);
    put(out, 0, 4);
    size_t data = at + 12 + 12 * entries.size();
    for (const AfcpEntry& entry : entries) {
        out.insert(out.end(), entry.tag.begin(), entry.tag.end());
        put(out, uint32_t(entry.data.size()), 4);
        put(out, uint32_t(data), 4);
        data += entry.data.size();
    }
    for (const AfcpEntry& entry : entries)
        out.insert(out.end(), entry.data.begin(), entry.data.end());
    out.insert(out.end(), signature.begin(), signature.end());
    put(out, uint32_t(at), 4);
    put(out, 0, 4);
    return out;
}

// Whether the file ends in an AFCP trailer whose closing record leads to its header and whose
// entries lead to these data.
testing::AssertionResult AfcpLeadsToItsData(const Bytes& file, bool bigEndian,
                                            const std::vector<AfcpEntry>& entries)
{
    const auto get = [&file, bigEndian](size_t at) {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= uint32_t(file[at + size_t(i)]) << (bigEndian ? 24 - 8 * i : 8 * i);
        return value;
    };
    const size_t header = get(file.size() - 8);
    if (header + 12 > file.size() ||
        std::memcmp(&file[header], bigEndian ? "AXS!" : "AXS*", 4) != 0)
        return testing::AssertionFailure() << "the closing record leads to " << header;
    for (size_t e = 0; e < entries.size(); ++e) {
        const size_t offset = get(header + 12 + 12 * e + 8);
        const Bytes& data = entries[e].data;
        if (offset + data.size() > file.size() ||
            !std::equal(data.begin(), data.end(), file.begin() + long(offset)))
            return testing::AssertionFailure() << "entry " << e << " leads to " << offset;
    }
    return testing::AssertionSuccess();
}

} // namespace

// An AFCP trailer's absolute offsets follow the bytes before it, after a turn and after an
// added date; in either byte order, and for a trailer whose first fields are read with a
// date's head and whose last ones are not.
TEST(TurnPictureFile, AnAfcpTrailerFollowsTheBytesBeforeIt)
{
    Bytes large(300 << 10);
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = uint8_t(i * 7);
    const std::vector<AfcpEntry> small = {{"IPTC", Bytes{0x1C, 2, 120, 0, 4, 'L', 'a', 'k', 'e'}},
                                          {"TEXT", Bytes{'d', 'u', 's', 'k'}}};
    const std::vector<AfcpEntry> withLarge = {{"PrVw", large}, {"TEXT", Bytes{'d', 'u', 's', 'k'}}};
    for (const bool bigEndian : {true, false})
        for (const auto* entries : {&small, &withLarge}) {
            SCOPED_TRACE(testing::Message() << (bigEndian ? "AXS!" : "AXS*") << " "
                                            << entries->size() << " " << entries->front().tag);
            CameraJpeg camera;
            camera.orientation = 6;
            Bytes picture = MakeCameraJpeg(camera);
            const Bytes trailer = AfcpTrailer(picture.size(), bigEndian, *entries);
            picture.insert(picture.end(), trailer.begin(), trailer.end());
            ASSERT_TRUE(AfcpLeadsToItsData(picture, bigEndian, *entries));

            TempDir dir;
            const wxString path = dir / "07  Lake.JPG";
            ASSERT_TRUE(WriteBytes(path, picture));
            MessageRecorder recorder;
            ASSERT_EQ(TurnAsButton(path, 90), PictureTurnResult::Turned);
            const Bytes turned = ReadBytes(path);
            EXPECT_NE(turned.size(), picture.size());
            EXPECT_TRUE(AfcpLeadsToItsData(turned, bigEndian, *entries));

            DateWriteRequest request;
            request.PicturePath = path;
            request.NewDate = "2013:07:14 10:11:12";
            ASSERT_EQ(WritePictureDate(request).Outcome, DateWriteOutcome::Added);
            const Bytes dated = ReadBytes(path);
            EXPECT_GT(dated.size(), turned.size());
            EXPECT_TRUE(AfcpLeadsToItsData(dated, bigEndian, *entries));
        }
}

// Coding a picture's coefficients again under tables made for them keeps every block, so the
// pixels stay exactly as they were, in fewer bytes than the standard tables take, baseline or
// progressive; damaged data gives nothing.
TEST(OptimisedJpegCoding, KeepsEveryBlockInFewerBytes)
{
    for (const bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        const Bytes standard = EncodeWithLibjpeg(
            96, 64, 3, JCS_RGB,
            [progressive](jpeg_compress_struct& info) {
                jpeg_set_quality(&info, 90, TRUE);
                if (progressive)
                    jpeg_simple_progression(&info);
            },
            [](int y, JSAMPLE* row) {
                for (int x = 0; x < 96; ++x) {
                    row[3 * x] = JSAMPLE((x * 37 + y * 11) % 256);
                    row[3 * x + 1] = JSAMPLE(x * y % 256);
                    row[3 * x + 2] = JSAMPLE(4 * y);
                }
            });
        const Bytes optimised = OptimisedJpegCoding(standard.data(), standard.size());
        ASSERT_FALSE(optimised.empty());
        EXPECT_TRUE(SamePixels(Decode(optimised), Decode(standard)));
        if (!progressive)
            EXPECT_LT(optimised.size(), standard.size());
        const Bytes cut = TruncatedJpeg(standard, standard.size() / 2);
        EXPECT_TRUE(OptimisedJpegCoding(cut.data(), cut.size()).empty());
    }
}
