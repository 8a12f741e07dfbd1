#include "base/DateWriter.h"

#include "base/ExifReader.h"
#include "base/JpegCodec.h"
#include "base/TurnedPicture.h"
#include "support/JpegBuilder.h"
#include "support/TempDir.h"

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace {

const char NewDate[] = "2021:05:03 08:09:00";

Bytes ReadBytes(const wxString& path)
{
    const std::string text = ReadWholeFile(path);
    return Bytes(text.begin(), text.end());
}

wxString FixturePath(const char* name)
{
    return wxString(VARDELO_FIXTURES_DIR) + "/camera/" + name;
}

DateWriteResult Write(const wxString& path, const wxString& oldDate, bool keepOriginal = false)
{
    DateWriteRequest request;
    request.PicturePath = path;
    request.NewDate = NewDate;
    request.OldDate = oldDate;
    request.KeepOriginal = keepOriginal;
    return WritePictureDate(request);
}

PictureExifInfo ReadExif(const wxString& path)
{
    ExifReader reader;
    reader.Load(path);
    return *reader.Info;
}

// The indexes of the bytes that differ between two files of the same size.
std::vector<size_t> Differences(const Bytes& a, const Bytes& b)
{
    std::vector<size_t> at;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            at.push_back(i);
    return at;
}

// A picture whose four quarters have four colours, so that a turn or a mirror shows.
wxImage QuarterImage(int width, int height)
{
    wxImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2;
            const bool bottom = y >= height / 2;
            image.SetRGB(x, y, right ? 255 : 0, bottom ? 255 : 0, right && bottom ? 0 : 128);
        }
    return image;
}

// The encoder's bytes of an image, without their SOI and JFIF segment.
Bytes EncodedSections(const wxImage& image)
{
    JpegEncoding encoded;
    EXPECT_TRUE(encoded.Encode(image));
    TempDir dir;
    const wxString path = dir / "e.bin";
    {
        wxFile file(path, wxFile::write);
        encoded.WriteTo(file.fd(), 20);
    }
    return ReadBytes(path);
}

struct Colour {
    int r, g, b;
};

Colour At(const wxImage& image, int x, int y)
{
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

bool Near(Colour a, Colour b)
{
    return std::abs(a.r - b.r) < 40 && std::abs(a.g - b.g) < 40 && std::abs(a.b - b.b) < 40;
}

} // namespace

TEST(MinimalExifHeaderTest, IsTheSpecifiedBlockWithTheDateInPlace)
{
    const unsigned char expected[MinimalExifHeaderSize] = {
        0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x36, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 0x2A, 0, 8, 0, 0, 0,
        1, 0, 0x03, 0x90, 2, 0, 0x14, 0, 0, 0, 0x16, 0, 0, 0,
        '2', '0', '2', '1', ':', '0', '5', ':', '0', '3', ' ', '0', '8', ':', '0', '9', ':', '0', '0',
        0, 0, 0, 0, 0};
    const auto header = MinimalExifHeader(NewDate);
    EXPECT_EQ(0, std::memcmp(header.data(), expected, MinimalExifHeaderSize));
    // A short text leaves the template's remaining characters.
    const auto shorter = MinimalExifHeader("2019");
    EXPECT_EQ("2019:99:99 99:99:00", std::string(shorter.begin() + 34, shorter.begin() + 53));
}

TEST(DateWriterTest, PatchChangesExactlyTheNineteenDateBytesOfACameraPicture)
{
    TempDir dir;
    const wxString path = dir / "01  Canon.JPG";
    ASSERT_TRUE(wxCopyFile(FixturePath("Canon_40D.jpg"), path));
    ASSERT_EQ(0, chmod(path.fn_str(), 0640));
    const Bytes before = ReadBytes(path);
    const PictureExifInfo info = ReadExif(path);
    ASSERT_STREQ("2008:05:30 15:56:01", info.DateTimeOriginal);

    const DateWriteResult result = Write(path, "2008:05:30 15:56:01");

    EXPECT_EQ(DateWriteOutcome::Patched, result.Outcome) << result.Error;
    const Bytes after = ReadBytes(path);
    ASSERT_EQ(before.size(), after.size());
    const std::vector<size_t> changed = Differences(before, after);
    ASSERT_FALSE(changed.empty());
    const size_t position = size_t(info.DateTimeOriginalPosition);
    EXPECT_GE(changed.front(), position);
    EXPECT_LT(changed.back(), position + ExifDateLength);
    EXPECT_EQ(0, std::memcmp(after.data() + position, NewDate, ExifDateLength));
    const PictureExifInfo again = ReadExif(path);
    EXPECT_STREQ(NewDate, again.DateTimeOriginal);
    EXPECT_STREQ("Canon", again.Make);
    struct stat st {};
    ASSERT_EQ(0, stat(path.fn_str(), &st));
    EXPECT_EQ(0640u, st.st_mode & 07777);
    EXPECT_FALSE(wxFileExists(DateWriteTemporaryPath(path)));
}

TEST(DateWriterTest, PatchFindsTheDateBehindSegmentsBeforeTheExifSegment)
{
    // An APP0 and an ICC profile push the EXIF segment away from the start of the file.
    ExifBuilder exif(ExifByteOrder::Motorola);
    exif.Make("Testcam").DateTimeOriginal("2013:07:14 10:11:12");
    const Bytes file = JpegBuilder().Soi().Jfif().Icc(300).Exif(exif).Image(32, 24).Data();
    TempDir dir;
    const wxString path = dir / "02  Shifted.JPG";
    ASSERT_TRUE(WriteBytes(path, file));
    const int64_t position = ReadExif(path).DateTimeOriginalPosition;
    ASSERT_GT(position, 300);

    EXPECT_EQ(DateWriteOutcome::Patched, Write(path, "2013:07:14 10:11:12").Outcome);

    const Bytes after = ReadBytes(path);
    const std::vector<size_t> changed = Differences(file, after);
    ASSERT_EQ(file.size(), after.size());
    for (size_t at : changed) {
        EXPECT_GE(at, size_t(position));
        EXPECT_LT(at, size_t(position) + ExifDateLength);
    }
    EXPECT_STREQ(NewDate, ReadExif(path).DateTimeOriginal);
}

TEST(DateWriterTest, PicturesWhoseDateCannotBePlacedStayIdentical)
{
    struct Case {
        const char* what;
        std::string held;     // the date in the file
        std::string expected; // the date the caller saw
    };
    const Case cases[] = {
        {"the picture's date changed since it was read", "2013:07:14 10:11:12", "2013:07:14 10:11:13"},
        {"a short date field", "2013:07:14", "2013:07:14"},
        {"a date where none was expected", "2013:07:14 10:11:12", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExifBuilder exif;
        exif.Make("Testcam").DateTimeOriginal(c.held);
        const Bytes file = JpegBuilder().Soi().Exif(exif).Image(16, 16).Data();
        TempDir dir;
        const wxString path = dir / "03  Kept.JPG";
        ASSERT_TRUE(WriteBytes(path, file));
        EXPECT_EQ(DateWriteOutcome::Failed, Write(path, c.expected).Outcome);
        EXPECT_EQ(file, ReadBytes(path));
        EXPECT_EQ(std::vector<wxString>{"03  Kept.JPG"}, SortedFolderEntries(dir.Path()));
    }
}

TEST(DateWriterTest, TheInPlacePatchOfABufferChangesOnlyTheDateBytes)
{
    struct Case {
        const char* what;
        bool withDate;
        std::string held;
        const char* expected;
        const char* newDate;
        DateWriteOutcome outcome;
    };
    const Case cases[] = {
        {"a camera date", true, "2013:07:14 10:11:12", "2013:07:14 10:11:12", "2014:01:02 03:04:05",
         DateWriteOutcome::Patched},
        {"an unset clock", true, std::string(19, '\0'), "", "2014:01:02 03:04:05",
         DateWriteOutcome::Patched},
        {"the same date", true, "2013:07:14 10:11:12", "2013:07:14 10:11:12",
         "2013:07:14 10:11:12", DateWriteOutcome::Unchanged},
        {"another date than expected", true, "2013:07:14 10:11:12", "2013:07:14 10:11:13",
         "2014:01:02 03:04:05", DateWriteOutcome::Failed},
        {"a short field", true, "2013:07:14", "2013:07:14", "2014:01:02 03:04:05",
         DateWriteOutcome::Failed},
        {"no new date", true, "2013:07:14 10:11:12", "2013:07:14 10:11:12", "2014:01:02",
         DateWriteOutcome::Failed},
        {"no date field", false, "", "", "2014:01:02 03:04:05", DateWriteOutcome::Reencoded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExifBuilder exif;
        exif.Make("Testcam").Orientation(6);
        if (c.withDate)
            exif.DateTimeOriginal(c.held);
        const Bytes file = JpegBuilder().Soi().Exif(exif).Image(16, 16).Data();
        Bytes bytes = file;
        const DatePatch patch = PatchDateInMemory(bytes.data(), bytes.size(), c.expected, c.newDate);
        EXPECT_EQ(patch.Outcome, c.outcome) << patch.Error;
        if (c.outcome != DateWriteOutcome::Patched) {
            EXPECT_EQ(bytes, file);
            if (c.outcome == DateWriteOutcome::Reencoded)
                EXPECT_EQ(patch.Orientation, 6);
            continue;
        }
        EXPECT_EQ(std::string(bytes.begin() + patch.Position, bytes.begin() + patch.Position + 19),
                  c.newDate);
        std::copy(file.begin() + patch.Position, file.begin() + patch.Position + 19,
                  bytes.begin() + patch.Position);
        EXPECT_EQ(bytes, file);
    }
}

TEST(DateWriterTest, ABlankDateFieldShorterThanADateIsNotPatched)
{
    // A 12-byte blank field followed by the blank digitized date: 19 zero bytes stand where the
    // original date begins, but 7 of them belong to the next value.
    ExifBuilder exif;
    exif.DateTimeOriginal(std::string(11, '\0')).DateTimeDigitized(std::string(19, '\0'));
    const Bytes file = JpegBuilder().Soi().Exif(exif).Image(16, 16).Data();
    ExifReader reader;
    reader.LoadFromMemory(file.data(), file.size());
    const int64_t position = reader.Info->DateTimeOriginalPosition;
    ASSERT_GT(position, 0);
    ASSERT_EQ(std::count(file.begin() + position, file.begin() + position + 19, 0), 19);

    Bytes bytes = file;
    const DatePatch patch = PatchDateInMemory(bytes.data(), bytes.size(), "", "2014:01:02 03:04:05");
    EXPECT_EQ(patch.Outcome, DateWriteOutcome::Failed);
    EXPECT_EQ(bytes, file);
}

TEST(DateWriterTest, PictureWithoutDateGetsTheMinimalHeaderAndStaysUpright)
{
    // Stored on its side: orientation 6 shows it turned a quarter clockwise.
    const wxImage stored = QuarterImage(64, 32);
    ExifBuilder exif;
    exif.Make("Phone").Orientation(6);
    Bytes file = JpegBuilder().Soi().Exif(exif).Data();
    const Bytes sections = EncodedSections(stored);
    file.insert(file.end(), sections.begin(), sections.end());
    TempDir dir;
    const wxString path = dir / "05  Phone.JPG";
    ASSERT_TRUE(WriteBytes(path, file));
    ASSERT_EQ(0, chmod(path.fn_str(), 0604));

    const DateWriteResult result = Write(path, "");

    ASSERT_EQ(DateWriteOutcome::Reencoded, result.Outcome) << result.Error;
    const Bytes after = ReadBytes(path);
    const auto header = MinimalExifHeader(NewDate);
    ASSERT_GT(after.size(), header.size());
    EXPECT_EQ(0, std::memcmp(after.data(), header.data(), header.size()));
    const PictureExifInfo info = ReadExif(path);
    EXPECT_STREQ(NewDate, info.DateTimeOriginal);
    EXPECT_EQ(0, info.Orientation);

    wxMemoryInputStream stream(after.data(), after.size());
    wxImage upright;
    ASSERT_TRUE(upright.LoadFile(stream, wxBITMAP_TYPE_JPEG));
    ASSERT_EQ(32, upright.GetWidth());
    ASSERT_EQ(64, upright.GetHeight());
    // Turned clockwise, the stored bottom-left quarter comes to the top left.
    EXPECT_TRUE(Near(At(stored, 8, 24), At(upright, 8, 8)));
    EXPECT_TRUE(Near(At(stored, 8, 8), At(upright, 24, 8)));
    EXPECT_TRUE(Near(At(stored, 56, 24), At(upright, 8, 56)));
    // What follows the header is the encoder's output for the turned pixels, behind its own
    // 20-byte start.
    const wxString copy = dir / "copy.JPG";
    ASSERT_TRUE(WriteBytes(copy, file));
    JpegEncoding encoded;
    ASSERT_TRUE(encoded.Encode(LoadTurnedPicture(copy, 90)));
    EXPECT_TRUE(encoded.Matches(after.data() + header.size(), after.size() - header.size(), 20));
    struct stat st {};
    ASSERT_EQ(0, stat(path.fn_str(), &st));
    EXPECT_EQ(0604u, st.st_mode & 07777);
}

TEST(DateWriterTest, MirroredOrientationsComeOutUpright)
{
    const wxImage upright = QuarterImage(48, 32);
    struct Case {
        int orientation;
        wxImage stored;
    };
    // Each stored form is what a camera writes for the orientation value.
    const Case cases[] = {
        {2, upright.Mirror(true)},
        {4, upright.Mirror(false)},
        {5, upright.Rotate90(false).Mirror(false)},
        {7, upright.Rotate90(true).Mirror(false)},
        {8, upright.Rotate90(true)},
        {3, upright.Rotate180()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        ExifBuilder exif;
        exif.Orientation(uint16_t(c.orientation));
        Bytes file = JpegBuilder().Soi().Exif(exif).Data();
        const Bytes sections = EncodedSections(c.stored);
        file.insert(file.end(), sections.begin(), sections.end());
        TempDir dir;
        const wxString path = dir / "06  Turned.JPG";
        ASSERT_TRUE(WriteBytes(path, file));
        ASSERT_EQ(DateWriteOutcome::Reencoded, Write(path, "").Outcome);
        wxImage shown;
        ASSERT_TRUE(shown.LoadFile(path, wxBITMAP_TYPE_JPEG));
        ASSERT_EQ(48, shown.GetWidth());
        ASSERT_EQ(32, shown.GetHeight());
        for (const wxPoint& p : {wxPoint(8, 8), wxPoint(40, 8), wxPoint(8, 24), wxPoint(40, 24)})
            EXPECT_TRUE(Near(At(upright, p.x, p.y), At(shown, p.x, p.y))) << p.x << "," << p.y;
    }
}

TEST(DateWriterTest, ADirectoryWhereTheTemporaryCopyGoesLeavesThePictureUnchanged)
{
    TempDir dir;
    for (const std::string& date : {std::string("2013:07:14 10:11:12"), std::string()}) {
        SCOPED_TRACE(date.empty() ? "re-encoding" : "patching");
        const wxString path = dir / "07  Blocked.JPG";
        CameraJpeg picture;
        picture.dateTimeOriginal = date;
        ASSERT_TRUE(WriteCameraJpeg(path, picture));
        const Bytes before = ReadBytes(path);
        ASSERT_TRUE(MakeFolders(DateWriteTemporaryPath(path)));
        EXPECT_EQ(DateWriteOutcome::Failed, Write(path, date).Outcome);
        EXPECT_EQ(before, ReadBytes(path));
        EXPECT_TRUE(wxDirExists(DateWriteTemporaryPath(path)));
        ASSERT_TRUE(wxRmdir(DateWriteTemporaryPath(path)));
    }
}

TEST(DateWriterTest, OriginalKeepsTheFirstVersionAndIsNeverReplaced)
{
    TempDir dir;
    const wxString path = dir / "08  Scan.JPG";
    CameraJpeg picture;
    picture.make.clear();
    ASSERT_TRUE(WriteCameraJpeg(path, picture));
    const Bytes first = ReadBytes(path);

    const DateWriteResult once = Write(path, "", true);
    EXPECT_EQ(DateWriteOutcome::Reencoded, once.Outcome);
    EXPECT_TRUE(once.OriginalKept);
    EXPECT_EQ(first, ReadBytes(dir / "Original/08  Scan.JPG"));

    // Dated now: the second date is patched in place and "Original" stays as it was.
    DateWriteRequest again;
    again.PicturePath = path;
    again.NewDate = "2022:01:01 00:00:00";
    again.OldDate = NewDate;
    again.KeepOriginal = true;
    const DateWriteResult twice = WritePictureDate(again);
    EXPECT_EQ(DateWriteOutcome::Patched, twice.Outcome);
    EXPECT_FALSE(twice.OriginalKept);
    EXPECT_EQ(first, ReadBytes(dir / "Original/08  Scan.JPG"));
}

TEST(DateWriterTest, AFileInTheWayOfTheOriginalFolderStopsTheRewrite)
{
    TempDir dir;
    const wxString path = dir / "09  Scan.JPG";
    CameraJpeg picture;
    picture.make.clear();
    ASSERT_TRUE(WriteCameraJpeg(path, picture));
    ASSERT_TRUE(WriteTextFile(dir / "Original", "not a folder"));
    const Bytes before = ReadBytes(path);
    EXPECT_EQ(DateWriteOutcome::Failed, Write(path, "", true).Outcome);
    EXPECT_EQ(before, ReadBytes(path));
    EXPECT_EQ((std::vector<wxString>{"09  Scan.JPG", "Original"}), SortedFolderEntries(dir.Path()));
}

TEST(DateWriterTest, APictureThatDoesNotLoadIsNeverReplaced)
{
    TempDir dir;
    const wxString path = dir / "10  Broken.JPG";
    Bytes broken = JpegBuilder().Soi().Jfif().FrameHeader(64, 48).StartOfScan().Data();
    broken.resize(broken.size() + 40, 0x11);
    ASSERT_TRUE(WriteBytes(path, broken));
    EXPECT_EQ(DateWriteOutcome::Failed, Write(path, "").Outcome);
    EXPECT_EQ(broken, ReadBytes(path));
    EXPECT_EQ(std::vector<wxString>{"10  Broken.JPG"}, SortedFolderEntries(dir.Path()));
}

TEST(DateWriterTest, AnUnsetCameraClockIsPatchedAndTheSameDateWritesNothing)
{
    TempDir dir;
    const wxString path = dir / "11  Zero.JPG";
    CameraJpeg picture;
    picture.dateTimeOriginal = "0000:00:00 00:00:00";
    ASSERT_TRUE(WriteCameraJpeg(path, picture));
    EXPECT_EQ(DateWriteOutcome::Patched, Write(path, "0000:00:00 00:00:00").Outcome);
    const Bytes dated = ReadBytes(path);
    EXPECT_EQ(DateWriteOutcome::Unchanged, Write(path, NewDate).Outcome);
    EXPECT_EQ(dated, ReadBytes(path));
}

// Buffers are kept from one picture to the next: a small picture after a large one must come out
// exactly as long as it was, with nothing of the large one in it.
TEST(DateWriterTest, PicturesDatedOneAfterAnotherKeepTheirOwnBytes)
{
    TempDir dir;
    const wxString large = dir / "01  Large.JPG";
    const wxString small = dir / "02  Small.JPG";
    ASSERT_TRUE(WriteCameraJpeg(large, CameraJpeg{800, 600, "2013:07:14 10:00:01"}));
    ASSERT_TRUE(WriteCameraJpeg(small, CameraJpeg{32, 24, "2013:07:14 10:00:02"}));
    for (const wxString& path : {large, small}) {
        const Bytes before = ReadBytes(path);
        const PictureExifInfo info = ReadExif(path);
        EXPECT_EQ(DateWriteOutcome::Patched, Write(path, info.DateTimeOriginal).Outcome) << path;
        const Bytes after = ReadBytes(path);
        ASSERT_EQ(before.size(), after.size()) << path;
        const std::vector<size_t> changed = Differences(before, after);
        ASSERT_FALSE(changed.empty());
        EXPECT_GE(changed.front(), size_t(info.DateTimeOriginalPosition));
        EXPECT_LT(changed.back(), size_t(info.DateTimeOriginalPosition) + ExifDateLength);
    }
}

TEST(DateWriterTest, ALinkToAPictureIsNeverWrittenThrough)
{
    TempDir dir;
    const wxString target = dir / "01  Real.JPG";
    const wxString link = dir / "02  Link.JPG";
    ASSERT_TRUE(WriteCameraJpeg(target, CameraJpeg{64, 48, "2013:07:14 10:00:01"}));
    ASSERT_EQ(0, symlink(target.fn_str(), link.fn_str()));
    const Bytes before = ReadBytes(target);

    const DateWriteResult result = Write(link, "2013:07:14 10:00:01");

    EXPECT_EQ(DateWriteOutcome::Failed, result.Outcome);
    EXPECT_EQ(before, ReadBytes(target));
    struct stat st {};
    ASSERT_EQ(0, lstat(link.fn_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_FALSE(wxFileExists(DateWriteTemporaryPath(link)));
}

// Pictures that decode only with errors, or declare a size their bytes cannot hold, are never
// re-encoded: each stays byte for byte as it was, and no copy is left beside it.
TEST(DateWriterTest, PicturesThatDoNotDecodeCleanlyStayIdentical)
{
    CameraJpeg undated;
    undated.width = 640;
    undated.height = 480;
    undated.make.clear();
    const Bytes whole = MakeCameraJpeg(undated);
    undated.orientation = 6;
    const Bytes turned = MakeCameraJpeg(undated);
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"truncated", TruncatedJpeg(whole, whole.size() / 2)},
        {"truncated, orientation 6", TruncatedJpeg(turned, turned.size() * 2 / 5)},
        {"damaged scan", DamagedScanJpeg(whole)},
        {"damaged scan, orientation 6", DamagedScanJpeg(turned)},
        {"104 bytes declaring 20000 x 20000", OversizedJpeg(20000, 20000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool keep : {false, true}) {
            TempDir dir;
            const wxString path = dir / "12  Cut.JPG";
            ASSERT_TRUE(WriteBytes(path, c.bytes));
            const DateWriteResult result = Write(path, "", keep);
            EXPECT_EQ(DateWriteOutcome::Failed, result.Outcome);
            EXPECT_FALSE(result.OriginalKept);
            EXPECT_EQ(c.bytes, ReadBytes(path));
            EXPECT_EQ(std::vector<wxString>{"12  Cut.JPG"}, SortedFolderEntries(dir.Path()));
        }
    }
}

TEST(DateWriterTest, AReadOnlyPictureIsLeftAlone)
{
    struct Case {
        const char* name;
        CameraJpeg picture;
        const char* oldDate;
    } cases[] = {
        {"patched in place", CameraJpeg{64, 48, "2013:07:14 10:00:01"}, "2013:07:14 10:00:01"},
        {"re-encoded", CameraJpeg{64, 48, "", 0, ""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const wxString path = dir / "13  Kept.JPG";
        ASSERT_TRUE(WriteCameraJpeg(path, c.picture));
        ASSERT_EQ(0, chmod(path.fn_str(), 0444));
        const Bytes before = ReadBytes(path);
        const DateWriteResult result = Write(path, c.oldDate, true);
        EXPECT_EQ(DateWriteOutcome::ReadOnly, result.Outcome);
        EXPECT_EQ(before, ReadBytes(path));
        struct stat st {};
        ASSERT_EQ(0, stat(path.fn_str(), &st));
        EXPECT_EQ(0444u, st.st_mode & 07777);
        EXPECT_EQ(std::vector<wxString>{"13  Kept.JPG"}, SortedFolderEntries(dir.Path()));
    }
}

// Originals are not renamed with their pictures: "Original/<name>" may be another picture's.
TEST(DateWriterTest, ATakenOriginalNameKeepsTheOriginalUnderAFreeOne)
{
    TempDir dir;
    const wxString path = dir / "14  Beach.JPG";
    CameraJpeg picture;
    picture.make.clear();
    ASSERT_TRUE(WriteCameraJpeg(path, picture));
    const Bytes untouched = ReadBytes(path);
    ASSERT_TRUE(wxMkdir(dir / "Original"));
    const Bytes other = MakeCameraJpeg(CameraJpeg{32, 24, "2011:01:01 00:00:00"});
    ASSERT_TRUE(WriteBytes(dir / "Original/14  Beach.JPG", other));
    ASSERT_TRUE(WriteBytes(dir / "Original/14  Beach (2).JPG", other));

    const DateWriteResult result = Write(path, "", true);

    EXPECT_EQ(DateWriteOutcome::Reencoded, result.Outcome);
    EXPECT_TRUE(result.OriginalKept);
    EXPECT_EQ(result.OriginalPath, dir / "Original/14  Beach (3).JPG");
    EXPECT_EQ(untouched, ReadBytes(dir / "Original/14  Beach (3).JPG"));
    EXPECT_EQ(other, ReadBytes(dir / "Original/14  Beach.JPG"));
    EXPECT_EQ(other, ReadBytes(dir / "Original/14  Beach (2).JPG"));
    EXPECT_STREQ(NewDate, ReadExif(path).DateTimeOriginal);
}

TEST(DateWriterTest, AnOriginalThatIsAlreadyThePictureIsEnough)
{
    TempDir dir;
    const wxString path = dir / "15  Scan.JPG";
    CameraJpeg picture;
    picture.make.clear();
    ASSERT_TRUE(WriteCameraJpeg(path, picture));
    const Bytes untouched = ReadBytes(path);
    ASSERT_TRUE(wxMkdir(dir / "Original"));
    ASSERT_TRUE(WriteBytes(dir / "Original/15  Scan.JPG", untouched));

    const DateWriteResult result = Write(path, "", true);

    EXPECT_EQ(DateWriteOutcome::Reencoded, result.Outcome);
    EXPECT_FALSE(result.OriginalKept);
    EXPECT_EQ(std::vector<wxString>{"15  Scan.JPG"}, SortedFolderEntries(dir / "Original"));
}

TEST(DateWriterTest, NoFreeOriginalNameRefusesTheReencoding)
{
    TempDir dir;
    const wxString path = dir / "16  Full.JPG";
    CameraJpeg picture;
    picture.make.clear();
    ASSERT_TRUE(WriteCameraJpeg(path, picture));
    const Bytes untouched = ReadBytes(path);
    // A folder in the way of every name: none can take the copy.
    ASSERT_TRUE(wxMkdir(dir / "Original"));
    ASSERT_TRUE(wxMkdir(dir / "Original/16  Full.JPG"));
    for (int n = 2; n <= 999; ++n)
        ASSERT_TRUE(wxMkdir(dir / wxString::Format("Original/16  Full (%d).JPG", n)));

    EXPECT_EQ(DateWriteOutcome::Failed, Write(path, "", true).Outcome);
    EXPECT_EQ(untouched, ReadBytes(path));
    EXPECT_EQ(std::vector<wxString>({"16  Full.JPG", "Original"}), SortedFolderEntries(dir.Path()));
}
