/*
 * Dates JPEG files with WritePictureDate, then checks the outcome it reports, the bytes of the
 * picture and what is left in its folder. A test usually builds a picture or takes a camera
 * fixture, has Write put NewDate into a file in a temporary folder, and reads the file back
 * through ExifReader, the exiv2 program or a byte comparison. The expected outcome follows from
 * the old date handed in: an empty one asks for a date to be added, any other must match the file.
 * Later helpers build colour profiles tag by tag for the colour space checks. The last tests
 * install hooks that make file calls fail or spoil the temporary copy, and clear them right after
 * the write.
 */
#include "base/DateWriter.h"

#include "base/ExifReader.h"
#include "base/ExifDateAddition.h"
#include "base/JpegCodec.h"
#include "base/PictureDateRow.h"
#include "platform/FaultPoint.h"
#include "support/JpegBuilder.h"
#include "support/KillChild.h"
#include "support/PictureFolderFixture.h"
#include "support/TempDir.h"
#include "support/TiffOrder.h"

#include <wx/filefn.h>
#include <wx/image.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <sstream>

namespace {

// The date that Write asks for. It differs from the dates the pictures start with, so reading it
// back proves that a write took place. It has nineteen characters, the length a date field must
// offer besides its closing zero.
const char NewDate[] = "2021:05:03 08:09:00";

// Copies by length, not up to the first zero, because JPEG data is full of zero bytes.
Bytes ReadBytes(const wxString& path)
{
    const std::string text = ReadWholeFile(path);
    return Bytes(text.begin(), text.end());
}

// Fixtures are only read from here. A test that writes works on a copy in its own temporary
// folder, so the camera files stay as they are for the next one.
wxString FixturePath(const char* name)
{
    return wxString(VARDELO_FIXTURES_DIR) + "/camera/" + name;
}

// `oldDate` is the date the caller believes the file to hold, empty for none. The writer compares
// it with the file and fails on a difference, so a test that wants a write must pass the real one.
// `keepOriginal` asks for a copy of the undated picture in the folder "Original" beside it.
DateWriteResult Write(const wxString& path, const wxString& oldDate, bool keepOriginal = false)
{
    DateWriteRequest request;
    request.PicturePath = path;
    request.NewDate = NewDate;
    request.OldDate = oldDate;
    request.KeepOriginal = keepOriginal;
    return WritePictureDate(request);
}

// Returns the values as a copy, since the reader that owns them ends with this call. The result of
// Load is not looked at: a test learns from the fields themselves whether something was read.
PictureExifInfo ReadExif(const wxString& path)
{
    ExifReader reader;
    reader.Load(path);
    return *reader.Info;
}

// The indexes of the bytes that differ between two files of the same size.
std::vector<size_t> Differences(const Bytes& a, const Bytes& b)
{
    // The indexes come out in ascending order, so front() and back() bound the whole changed
    // range. Bytes beyond the shorter buffer are not reported: {1, 2, 3} against {1, 9, 3, 4}
    // gives only index 1. Callers therefore compare the sizes themselves.
    std::vector<size_t> at;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            at.push_back(i);
    return at;
}

// What exiv2 prints for a file, standard error included; its own EXIF reading serves as the
// reference for every tag kept.
std::string Exiv2Listing(const wxString& path)
{
    int out[2];
    if (pipe(out) != 0)
        return "no pipe";
    // Made before the fork, so that the child has nothing left to do but plain system calls until
    // exiv2 takes its place.
    const std::string file = path.utf8_string();
    const pid_t child = fork();
    if (child == 0) {
        // Output and errors share one pipe, so a warning by exiv2 becomes part of the listing and
        // makes a comparison of two listings fail.
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        close(out[1]);
        execlp("exiv2", "exiv2", "-pa", file.c_str(), static_cast<char*>(nullptr));
        // Reached only when exiv2 could not be started. _exit leaves without running the exit
        // handlers and flushing the output buffers that the child inherited from the test program.
        _exit(127);
    }
    // The parent has to give up its own writing end before it reads: read reports the end of the
    // data only once every writing end is closed, and the loop below would otherwise wait forever.
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    // Waits only after the pipe is drained. A child with more output than the pipe holds would
    // block in its write while the parent blocked here. The status is not used: without exiv2 the
    // listing is simply empty.
    waitpid(child, &status, 0);
    return text;
}

// The listing without the lines that adding a date changes: the date itself and the link to
// the Exif directory, which points to its copy.
std::string WithoutDateLines(const std::string& listing)
{
    std::istringstream lines(listing);
    std::string kept;
    // Each kept line gets a newline, also a last one that had none. Both listings of a comparison
    // pass through here, so they are treated alike.
    for (std::string line; std::getline(lines, line);)
        if (line.find("DateTimeOriginal") == std::string::npos &&
            line.find("Exif.Image.ExifTag") == std::string::npos)
            kept += line + "\n";
    return kept;
}

// The listing `after` without the entries the standard requires that a new EXIF segment or
// Exif directory is given where `before` had none.
std::string WithoutAddedRequiredEntries(const std::string& before, const std::string& after)
{
    // The tags that may appear without having been there before. Any other new tag stays in the
    // result and makes the comparison with the former listing fail.
    static const char* const Required[] = {
        "Exif.Image.XResolution", "Exif.Image.YResolution", "Exif.Image.ResolutionUnit",
        "Exif.Image.YCbCrPositioning", "Exif.Photo.ExifVersion", "Exif.Photo.ComponentsConfiguration",
        "Exif.Photo.FlashpixVersion", "Exif.Photo.ColorSpace", "Exif.Photo.PixelXDimension",
        "Exif.Photo.PixelYDimension"};
    std::istringstream lines(after);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        // The tag name is the first column. For a line without a space, find gives npos and the
        // whole line counts as the name.
        const std::string tag = line.substr(0, line.find(' '));
        // The space after the name keeps a longer name that begins with the same letters from
        // passing for this one. A required tag that the picture already had is kept, so a change
        // of its value still shows.
        const bool added = before.find(tag + " ") == std::string::npos &&
                           std::find(std::begin(Required), std::end(Required), tag) !=
                               std::end(Required);
        if (!added)
            kept += line + "\n";
    }
    return kept;
}

// The lines of the listing `after` that name a tag `before` does not list.
std::string LinesGained(const std::string& before, const std::string& after)
{
    // Compares by the first word of a line alone. A tag that was listed before and now has another
    // value is not a gain, while a new warning line is one if its first word is new.
    std::set<std::string> tags;
    std::istringstream lines(before);
    for (std::string line; std::getline(lines, line);)
        tags.insert(line.substr(0, line.find(' ')));
    std::istringstream gained(after);
    std::string out;
    for (std::string line; std::getline(gained, line);)
        if (!tags.count(line.substr(0, line.find(' '))))
            out += line + "\n";
    return out;
}

// The picture's pixels as the program's decoder gives them; empty when it does not decode.
Bytes Pixels(const Bytes& jpeg)
{
    wxImage image;
    if (!DecodeJpeg(jpeg.data(), jpeg.size(), image).Ok())
        return {};
    // wxImage holds three bytes per pixel, row after row, so an 8 x 8 picture gives 192 bytes.
    // Converting the width first makes the whole product a size_t.
    return Bytes(image.GetData(), image.GetData() + size_t(image.GetWidth()) * image.GetHeight() * 3);
}

// A camera file of the fixtures whose DateTimeOriginal entry is renamed to an unknown tag, as
// in pictures whose camera wrote no date: its maker notes and thumbnail stay where they are.
Bytes WithoutDateTag(const Bytes& file)
{
    ExifReader reader;
    reader.LoadFromMemory(file.data(), file.size());
    Bytes bytes = file;
    // Offsets inside EXIF data count from this TIFF header and not from the start of the file, so
    // it is added to each offset read below.
    const size_t tiff = size_t(reader.Info->TiffHeaderPosition);
    const TiffOrder order(bytes, tiff);
    const bool motorola = order.Motorola();
    const auto get16 = [&](size_t at) { return order.Get16(at); };
    const auto get32 = [&](size_t at) { return order.Get32(at); };
    // A std::function rather than a plain lambda, because it calls itself to follow the link from
    // the first directory to the Exif directory. It returns true as soon as one date tag is
    // renamed.
    std::function<bool(size_t)> rename = [&](size_t directory) {
        for (int e = 0; e < get16(directory); ++e) {
            // A TIFF directory is a 2-byte count followed by entries of 12 bytes, so entry 2
            // begins 26 bytes into it.
            const size_t entry = directory + 2 + 12 * e;
            if (get16(entry) == 0x9003) {
                // Changes only the low byte of the tag number, which comes second in Motorola
                // order and first in Intel order: 0x9003 becomes 0x9011. The entry's length and
                // its value stay, so no offset in the file moves.
                bytes[entry + (motorola ? 1 : 0)] = 0x11;
                return true;
            }
            // 0x8769 is the link to the Exif directory. Its value, 8 bytes into the entry, is that
            // directory's offset from the TIFF header.
            if (get16(entry) == 0x8769 && rename(tiff + get32(entry + 8)))
                return true;
        }
        return false;
    };
    // Bytes 4 to 7 of the TIFF header hold the offset of the first directory. The expectation
    // catches a fixture without a date tag, which would otherwise come back unchanged and test
    // nothing.
    EXPECT_TRUE(rename(tiff + get32(tiff + 4)));
    return bytes;
}

Bytes FixtureBytes(const char* name)
{
    return ReadBytes(FixturePath(name));
}

} // namespace

TEST(DateWriterTest, PatchChangesExactlyTheNineteenDateBytesOfACameraPicture)
{
    TempDir dir;
    const wxString path = dir / "01  Canon.JPG";
    ASSERT_TRUE(wxCopyFile(FixturePath("Canon_40D.jpg"), path));
    // Sets permissions that a newly created file would seldom get by itself, so that the check at
    // the end shows whether the writer carried them over.
    ASSERT_EQ(0, chmod(path.fn_str(), 0640));
    const Bytes before = ReadBytes(path);
    const PictureExifInfo info = ReadExif(path);
    // Fixes the date of the fixture, because the write below names it as the old date and would
    // fail on any other.
    ASSERT_STREQ("2008:05:30 15:56:01", info.DateTimeOriginal);

    const DateWriteResult result = Write(path, "2008:05:30 15:56:01");

    EXPECT_EQ(DateWriteOutcome::Patched, result.Outcome) << result.Error;
    const Bytes after = ReadBytes(path);
    ASSERT_EQ(before.size(), after.size());
    const std::vector<size_t> changed = Differences(before, after);
    ASSERT_FALSE(changed.empty());
    const size_t position = size_t(info.DateTimeOriginalPosition);
    // With ascending indexes, the first and the last bound all changes. From 2008:05:30 15:56:01
    // to 2021:05:03 08:09:00 only nine of the nineteen characters differ, so the range is checked
    // and not the number of changes.
    EXPECT_GE(changed.front(), position);
    EXPECT_LT(changed.back(), position + ExifDateLength);
    EXPECT_EQ(0, std::memcmp(after.data() + position, NewDate, ExifDateLength));
    const PictureExifInfo again = ReadExif(path);
    EXPECT_STREQ(NewDate, again.DateTimeOriginal);
    EXPECT_STREQ("Canon", again.Make);
    struct stat st {};
    ASSERT_EQ(0, stat(path.fn_str(), &st));
    // The mask drops the file type bits and leaves the permissions together with the set-id and
    // sticky bits.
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
    // Read before the write, since the changes must lie where the date stood in the untouched
    // file.
    const int64_t position = ReadExif(path).DateTimeOriginalPosition;
    // Shows that the date really lies behind the profile. A date near the start of the file would
    // not test the search.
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
    // The first case differs by one second only. In the second the expected date agrees with the
    // file, so the refusal can come only from the field: ten characters and a zero leave no room
    // for nineteen. In the third an empty expectation must not be taken as leave to overwrite.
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
        // The listing of the folder also rules out a temporary copy or an "Original" folder left
        // behind by the refusal.
        EXPECT_EQ(std::vector<wxString>{"03  Kept.JPG"}, SortedFolderEntries(dir.Path()));
    }
}

TEST(DateWriterTest, TheInPlacePatchOfABufferChangesOnlyTheDateBytes)
{
    // `held` is what the field contains and `expected` what the caller claims it contains. They
    // differ for the unset clock, where nineteen zero bytes count as no date and are matched by an
    // empty string.
    struct Case {
        const char* what;
        bool withDate;
        std::string held;
        const char* expected;
        const char* newDate;
        DateWriteOutcome outcome;
    };
    // The zero bytes are made by length, because a string literal would end at the first one. The
    // last case gives Added although nothing is written: the outcome says that there is no field
    // to patch, and a buffer of fixed size cannot take in a new one.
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
        {"no date field", false, "", "", "2014:01:02 03:04:05", DateWriteOutcome::Added},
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
        // Every outcome but Patched must leave the buffer as it was, Added and Unchanged included.
        // These cases have no position to check either.
        if (c.outcome != DateWriteOutcome::Patched) {
            EXPECT_EQ(bytes, file);
            continue;
        }
        EXPECT_EQ(std::string(bytes.begin() + patch.Position, bytes.begin() + patch.Position + 19),
                  c.newDate);
        // Putting the nineteen former bytes back must give the original buffer again, which proves
        // that no byte outside the date was touched.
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
    // Makes sure that the picture is the case meant. Going by the zero bytes alone it looks like
    // an unset clock, so the refusal has to come from the declared length of the field.
    ASSERT_EQ(std::count(file.begin() + position, file.begin() + position + 19, 0), 19);

    Bytes bytes = file;
    const DatePatch patch = PatchDateInMemory(bytes.data(), bytes.size(), "", "2014:01:02 03:04:05");
    EXPECT_EQ(patch.Outcome, DateWriteOutcome::Failed);
    EXPECT_EQ(bytes, file);
}

TEST(DateWriterTest, ADirectoryWhereTheTemporaryCopyGoesLeavesThePictureUnchanged)
{
    TempDir dir;
    // The filled date takes the path that patches and the empty one the path that adds. Both must
    // stop when the temporary copy cannot be created.
    for (const std::string& date : {std::string("2013:07:14 10:11:12"), std::string()}) {
        SCOPED_TRACE(date.empty() ? "adding" : "patching");
        const wxString path = dir / "07  Blocked.JPG";
        CameraJpeg picture;
        picture.dateTimeOriginal = date;
        ASSERT_TRUE(WriteCameraJpeg(path, picture));
        const Bytes before = ReadBytes(path);
        // A folder cannot be opened as a file for writing, so it blocks the name for any user,
        // whatever the permissions.
        ASSERT_TRUE(MakeFolders(DateWriteTemporaryPath(path)));
        EXPECT_EQ(DateWriteOutcome::Failed, Write(path, date).Outcome);
        EXPECT_EQ(before, ReadBytes(path));
        // The writer must not clear away something under its temporary name that it did not
        // create.
        EXPECT_TRUE(wxDirExists(DateWriteTemporaryPath(path)));
        // Frees the name for the next round, which uses the same folder. Removing a folder works
        // only while it is empty, so this also shows that nothing was put into it.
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

    // CameraJpeg starts without a date, so the empty old date is right and the date has to be
    // added, the case in which an original is kept.
    const DateWriteResult once = Write(path, "", true);
    EXPECT_EQ(DateWriteOutcome::Added, once.Outcome);
    EXPECT_TRUE(once.OriginalKept);
    EXPECT_EQ(first, ReadBytes(dir / "Original/08  Scan.JPG"));

    // Dated now: the second date is patched in place and "Original" stays as it was.
    DateWriteRequest again;
    again.PicturePath = path;
    again.NewDate = "2022:01:01 00:00:00";
    // The first write put NewDate into the file, so this is now the date the file must be expected
    // to hold.
    again.OldDate = NewDate;
    again.KeepOriginal = true;
    const DateWriteResult twice = WritePictureDate(again);
    EXPECT_EQ(DateWriteOutcome::Patched, twice.Outcome);
    // False although the request asked for a copy: the flag says whether this call stored one and
    // not whether one exists.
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
    // A plain file takes the folder's name, so the folder cannot be made. The picture must not be
    // rewritten when its original cannot be kept first.
    ASSERT_TRUE(WriteTextFile(dir / "Original", "not a folder"));
    const Bytes before = ReadBytes(path);
    EXPECT_EQ(DateWriteOutcome::Failed, Write(path, "", true).Outcome);
    EXPECT_EQ(before, ReadBytes(path));
    EXPECT_EQ((std::vector<wxString>{"09  Scan.JPG", "Original"}), SortedFolderEntries(dir.Path()));
}

TEST(DateWriterTest, APictureWhoseSectionsDoNotReadIsNeverReplaced)
{
    TempDir dir;
    const wxString path = dir / "10  Broken.JPG";
    // The first picture ends before any image data. The second has a segment that declares 0x0100,
    // or 256, bytes but holds two after its length. The third does not begin as a JPEG at all.
    // Each must be refused with no file left beside it.
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"no start of scan", JpegBuilder().Soi().Jfif().FrameHeader(64, 48).Data()},
        {"a section cut short", JpegBuilder().Soi().Raw({0xFF, 0xE2, 0x01, 0x00, 1, 2}).Data()},
        {"no JPEG", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteBytes(path, c.bytes));
        EXPECT_EQ(DateWriteOutcome::Failed, Write(path, "").Outcome);
        EXPECT_EQ(c.bytes, ReadBytes(path));
        EXPECT_EQ(std::vector<wxString>{"10  Broken.JPG"}, SortedFolderEntries(dir.Path()));
    }
}

TEST(DateWriterTest, AnUnsetCameraClockIsPatchedAndTheSameDateWritesNothing)
{
    TempDir dir;
    const wxString path = dir / "11  Zero.JPG";
    CameraJpeg picture;
    // The zeros here are digits, nineteen characters in all, so the field has room for a date and
    // the text itself is the old date to expect.
    picture.dateTimeOriginal = "0000:00:00 00:00:00";
    ASSERT_TRUE(WriteCameraJpeg(path, picture));
    EXPECT_EQ(DateWriteOutcome::Patched, Write(path, "0000:00:00 00:00:00").Outcome);
    const Bytes dated = ReadBytes(path);
    // The file already holds NewDate, which is both the old and the new date here. The outcome
    // must say so, since a caller could not tell from Patched that nothing was written.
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
    // The large picture has to come first, as only then could bytes of it turn up in the small
    // one.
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
    // Opening the link would reach the real picture, and renaming a copy over it would turn the
    // link into a plain file. The checks below rule out both.
    ASSERT_EQ(0, symlink(target.fn_str(), link.fn_str()));
    const Bytes before = ReadBytes(target);

    const DateWriteResult result = Write(link, "2013:07:14 10:00:01");

    EXPECT_EQ(DateWriteOutcome::Failed, result.Outcome);
    EXPECT_EQ(before, ReadBytes(target));
    struct stat st {};
    // lstat looks at the link itself. stat would follow it and report the picture behind it, so a
    // link and a plain file would look the same.
    ASSERT_EQ(0, lstat(link.fn_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_FALSE(wxFileExists(DateWriteTemporaryPath(link)));
}

// Dating decodes nothing: pictures that decode only with errors, or declare a size their bytes
// cannot hold, get their date like any other, every byte of their image data kept.
TEST(DateWriterTest, PicturesThatDoNotDecodeCleanlyKeepTheirImageData)
{
    // One undated picture serves as the source for the first two cases, which damage its image
    // data but leave the front of the file readable.
    CameraJpeg undated;
    undated.width = 640;
    undated.height = 480;
    undated.make.clear();
    const Bytes whole = MakeCameraJpeg(undated);
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"truncated", TruncatedJpeg(whole, whole.size() / 2)},
        {"damaged scan", DamagedScanJpeg(whole)},
        {"104 bytes declaring 20000 x 20000", OversizedJpeg(20000, 20000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const wxString path = dir / "12  Cut.JPG";
        ASSERT_TRUE(WriteBytes(path, c.bytes));
        const DateWriteResult result = Write(path, "");
        ASSERT_EQ(DateWriteOutcome::Added, result.Outcome) << result.Error;
        const Bytes after = ReadBytes(path);
        ASSERT_GT(after.size(), c.bytes.size());
        // The growth of the file is the shift that everything behind the changed segment must
        // show, whatever way the date was added.
        const size_t added = after.size() - c.bytes.size();
        // Everything behind the EXIF segment (or SOI, where a new one went) is the picture's
        // own, shifted by what it gained.
        ExifReader reader;
        reader.LoadFromMemory(c.bytes.data(), c.bytes.size());
        // Bytes before `front` must stay in place and bytes from `end` on must only move. Without
        // EXIF both are 2, right behind the SOI marker, so the rest of the file moves as one
        // block.
        size_t front = 2;
        size_t end = 2;
        if (reader.Info->HasExif) {
            // The 2-byte marker is followed by a big-endian length that counts itself but not the
            // marker. For a segment at 2 with the length 54, `front` is 4 and `end` is 58. The
            // bytes between them, the length and the EXIF data, may change. The positions come
            // from the picture before the write.
            const size_t at = size_t(reader.ExifSegmentPosition);
            front = at + 2;
            end = at + 2 + ((size_t(c.bytes[at + 2]) << 8) | c.bytes[at + 3]);
        }
        // The two comparisons together cover every byte of the old file except those of its EXIF
        // segment.
        EXPECT_TRUE(std::equal(c.bytes.begin(), c.bytes.begin() + front, after.begin()));
        EXPECT_TRUE(std::equal(c.bytes.begin() + end, c.bytes.end(), after.begin() + end + added));
        EXPECT_STREQ(NewDate, ReadExif(path).DateTimeOriginal);
        EXPECT_EQ(std::vector<wxString>{"12  Cut.JPG"}, SortedFolderEntries(dir.Path()));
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
        {"added", CameraJpeg{64, 48, "", 0, ""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const wxString path = dir / "13  Kept.JPG";
        ASSERT_TRUE(WriteCameraJpeg(path, c.picture));
        // Replacing a file by a rename needs write permission on its folder only, so the mode of
        // the picture would not stop the writer by itself. It has to look at the mode and report
        // ReadOnly, an outcome apart from Failed.
        ASSERT_EQ(0, chmod(path.fn_str(), 0444));
        const Bytes before = ReadBytes(path);
        // Asks for an original as well. The listing below then shows that the refusal comes before
        // an "Original" folder is made.
        const DateWriteResult result = Write(path, c.oldDate, true);
        EXPECT_EQ(DateWriteOutcome::ReadOnly, result.Outcome);
        EXPECT_EQ(before, ReadBytes(path));
        struct stat st {};
        ASSERT_EQ(0, stat(path.fn_str(), &st));
        EXPECT_EQ(0444u, st.st_mode & 07777);
        EXPECT_EQ(std::vector<wxString>{"13  Kept.JPG"}, SortedFolderEntries(dir.Path()));
    }
}

// "Original/<name>" is the picture's own untouched version, which went with it: it stays, and
// no second original is kept beside it.
TEST(DateWriterTest, AnOriginalOfThePicturesNameStaysAndNoOtherIsKept)
{
    TempDir dir;
    const wxString path = dir / "14  Beach.JPG";
    CameraJpeg picture;
    picture.make.clear();
    ASSERT_TRUE(WriteCameraJpeg(path, picture));
    ASSERT_TRUE(wxMkdir(dir / "Original"));
    // Another picture than the one being dated, in size and in date, so that overwriting it would
    // show at once.
    const Bytes first = MakeCameraJpeg(CameraJpeg{32, 24, "2011:01:01 00:00:00"});
    ASSERT_TRUE(WriteBytes(dir / "Original/14  Beach.JPG", first));

    const DateWriteResult result = Write(path, "", true);

    EXPECT_EQ(DateWriteOutcome::Added, result.Outcome);
    // An original already in place does not stop the addition. The result reports no copy and no
    // path, so a caller does not take the existing file for one stored by this call.
    EXPECT_FALSE(result.OriginalKept);
    EXPECT_TRUE(result.OriginalPath.empty());
    EXPECT_EQ(first, ReadBytes(dir / "Original/14  Beach.JPG"));
    EXPECT_EQ(std::vector<wxString>{"14  Beach.JPG"}, SortedFolderEntries(dir / "Original"));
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
    // The same bytes as the picture. Even then no second copy may appear under another name, which
    // the listing of the folder checks.
    ASSERT_TRUE(WriteBytes(dir / "Original/15  Scan.JPG", untouched));

    const DateWriteResult result = Write(path, "", true);

    EXPECT_EQ(DateWriteOutcome::Added, result.Outcome);
    EXPECT_FALSE(result.OriginalKept);
    EXPECT_EQ(std::vector<wxString>{"15  Scan.JPG"}, SortedFolderEntries(dir / "Original"));
}

TEST(DateWriterTest, SomethingElseUnderTheOriginalsNameRefusesTheAddition)
{
    TempDir dir;
    const wxString path = dir / "16  Full.JPG";
    CameraJpeg picture;
    picture.make.clear();
    ASSERT_TRUE(WriteCameraJpeg(path, picture));
    const Bytes untouched = ReadBytes(path);
    // A folder in the way: no copy can be kept there, and none is kept elsewhere.
    ASSERT_TRUE(wxMkdir(dir / "Original"));
    ASSERT_TRUE(wxMkdir(dir / "Original/16  Full.JPG"));

    // A plain file under this name lets the addition go on, as the tests before show. A folder
    // there is no original, so the picture would lose its undated version, and the write is
    // refused.
    EXPECT_EQ(DateWriteOutcome::Failed, Write(path, "", true).Outcome);
    EXPECT_EQ(untouched, ReadBytes(path));
    EXPECT_EQ(std::vector<wxString>({"16  Full.JPG", "Original"}), SortedFolderEntries(dir.Path()));
    EXPECT_EQ(std::vector<wxString>{"16  Full.JPG"}, SortedFolderEntries(dir / "Original"));
}

// A month or a day that does not exist is refused before anything is written: the picture
// keeps every byte, no temporary copy stays, and its row keeps the date it had.
TEST(DateWriterTest, ADateThatDoesNotExistIsNeitherWrittenNorRecorded)
{
    PictureFolderFixture folder;
    CameraJpeg camera;
    camera.dateTimeOriginal = "2018:12:31 10:00:00";
    camera.make = "Canon";
    const Bytes content = MakeCameraJpeg(camera);
    // Puts the picture in the folder and its date in the database, so that file and row start out
    // with the same date. The bytes are passed by range, as a C string would end at the first
    // zero.
    folder.AddFile(folder.EventFolder(), "01  A.JPG", "2018:12:31 10:00:00", -1,
                   std::string(content.begin(), content.end()));
    const wxString path = folder.EventFolder() + "01  A.JPG";
    // The trailing x makes the first date one character too long, so it is not the year-only form
    // accepted at the end. The others fail on one part each: month 0, month 13, 29 February in a
    // year that is no leap year, 31 June and hour 25.
    for (const char* date : {"2019:00:00 00:00:00x", "2019:00:14 00:00:00", "2019:13:01 00:00:00",
                             "2019:02:29 00:00:00", "2019:06:31 00:00:00", "2019:07:14 25:00:00"}) {
        SCOPED_TRACE(date);
        // The row is opened before the file is written and closed with the outcome, so that
        // database and file cannot end up with different dates.
        PictureDateRow row(&folder.Db(), folder.FolderIndex(), "01  A.JPG");
        ASSERT_TRUE(row.Begin());
        DateWriteRequest request;
        request.PicturePath = path;
        request.OldDate = "2018:12:31 10:00:00";
        request.NewDate = date;
        const DateWriteResult result = WritePictureDate(request);
        EXPECT_EQ(DateWriteOutcome::Failed, result.Outcome);
        // Not written: the row gets its former date back.
        EXPECT_TRUE(row.End(result.Written(), date));
        EXPECT_EQ(content, ReadBytes(path));
        EXPECT_EQ((std::vector<wxString>{"01  A.JPG"}), SortedFolderEntries(folder.EventFolder()));
        EXPECT_EQ("2018:12:31 10:00:00", folder.Rows()["01  A.JPG"]);
        // Even told that the file took it, the row does not.
        PictureDateRow told(&folder.Db(), folder.FolderIndex(), "01  A.JPG");
        ASSERT_TRUE(told.Begin());
        // Gives false because the row checks the date for itself. Above, End gave true for the
        // same date, as it was told that nothing was written and only had to restore the former
        // one.
        EXPECT_FALSE(told.End(true, date));
        EXPECT_EQ("2018:12:31 10:00:00", folder.Rows()["01  A.JPG"]);
    }
    // A year alone is a date the dating tools write: the picture gets the year's first day.
    DateWriteRequest yearOnly;
    yearOnly.PicturePath = path;
    yearOnly.OldDate = "2018:12:31 10:00:00";
    yearOnly.NewDate = "2019:00:00 00:00:00";
    EXPECT_TRUE(WritePictureDate(yearOnly).Written());
    // Month and day 00 in the request become 01 in the file, so the date written can differ from
    // the date asked for.
    EXPECT_STREQ("2019:01:01 00:00:00", ReadExif(path).DateTimeOriginal);
}

// The new segment holds the entries the standard requires, so that exiftool -validate finds
// nothing to warn about (it warned ten times about a segment holding the date alone): this is
// its listing by exiv2, and what exiftool gives for it.
TEST(NewExifSegmentTest, IsWellFormedTiffThatReadsBack)
{
    const std::vector<unsigned char> segment = NewExifSegment(NewDate, FrameSize{40, 30});
    // The size adds up from 2 bytes of marker, 2 of length, 6 for "Exif" with its two zeros and
    // 200 of TIFF data, 210 in all. The length field leaves out the marker and therefore says 208.
    // The TIFF data begins at byte 10, in Intel order, with its first directory at offset 8.
    ASSERT_EQ(segment.size(), 2 + 2 + 6 + 200u);
    EXPECT_EQ(Bytes(segment.begin(), segment.begin() + 18),
              (Bytes{0xFF, 0xE1, 0, 208, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 0x2A, 0, 8, 0, 0, 0}));
    // Both directories end with a next offset of 0.
    EXPECT_EQ(Bytes(segment.begin() + 10 + 70, segment.begin() + 10 + 74), Bytes(4, 0));
    // The first directory has five entries, so its next offset stands at 8 + 2 + 60 = 70. Two
    // resolutions of 8 bytes follow, and the Exif directory begins at 90. With its seven entries
    // the next offset stands at 90 + 2 + 84 = 176, and the 20 bytes of the date fill the rest from
    // 180 to 200.
    EXPECT_EQ(Bytes(segment.begin() + 10 + 176, segment.begin() + 10 + 180), Bytes(4, 0));
    Bytes picture = {0xFF, 0xD8};
    picture.insert(picture.end(), segment.begin(), segment.end());
    // These sections come without a SOI marker. The picture is put together from the marker, the
    // new segment and them, which is the order the writer produces.
    const Bytes image = EncodeImageSections(40, 30);
    picture.insert(picture.end(), image.begin(), image.end());
    ExifReader reader;
    ASSERT_TRUE(reader.LoadFromMemory(picture.data(), picture.size())) << reader.LastError;
    const PictureExifInfo& info = *reader.Info;
    EXPECT_TRUE(info.HasExif);
    EXPECT_EQ(reader.LastError, "");
    EXPECT_STREQ(info.DateTimeOriginal, NewDate);
    // NewSegmentDatePosition counts from the start of the segment, so the two bytes of the SOI
    // marker are added. By the layout above the date stands at 10 + 180 = 190 in the segment and
    // at 192 in the file.
    EXPECT_EQ(info.DateTimeOriginalPosition, int64_t(2 + NewSegmentDatePosition));
    EXPECT_STREQ(info.ExifVersion, "0232");
    EXPECT_FLOAT_EQ(info.XResolution, 72.0f);
    EXPECT_FLOAT_EQ(info.YResolution, 72.0f);
    // The reader does not hand out the stored code here: TIFF writes inches as 2, which exiv2
    // shows below as "inch".
    EXPECT_FLOAT_EQ(info.ResolutionUnit, 1.0f);
    EXPECT_EQ(reader.ExifImageWidth, 40);
    TempDir dir;
    ASSERT_TRUE(WriteBytes(dir / "new.JPG", picture));
    // Compares the listing as a whole, column widths included. An entry too many, an entry in
    // another place or a warning on standard error fails here.
    EXPECT_EQ(Exiv2Listing(dir / "new.JPG"),
              "Exif.Image.XResolution                       Rational    1  72\n"
              "Exif.Image.YResolution                       Rational    1  72\n"
              "Exif.Image.ResolutionUnit                    Short       1  inch\n"
              "Exif.Image.YCbCrPositioning                  Short       1  Centered\n"
              "Exif.Image.ExifTag                           Long        1  90\n"
              "Exif.Photo.ExifVersion                       Undefined   4  2.32\n"
              "Exif.Photo.DateTimeOriginal                  Ascii      20  2021:05:03 08:09:00\n"
              "Exif.Photo.ComponentsConfiguration           Undefined   4  YCbCr\n"
              "Exif.Photo.FlashpixVersion                   Undefined   4  1.00\n"
              "Exif.Photo.ColorSpace                        Short       1  sRGB\n"
              "Exif.Photo.PixelXDimension                   Long        1  40\n"
              "Exif.Photo.PixelYDimension                   Long        1  30\n");
}

// A picture whose EXIF has no Exif directory gains one that holds what the standard requires,
// with the frame's size (exiftool: ExifVersion 0232, ComponentsConfiguration "Y, Cb, Cr, -",
// FlashpixVersion 0100, ColorSpace sRGB, ExifImageWidth 33, ExifImageHeight 17, and no
// warning), in either byte order.
TEST(DateWriterTest, AnAddedExifDirectoryHoldsTheRequiredEntries)
{
    for (ExifByteOrder order : {ExifByteOrder::Intel, ExifByteOrder::Motorola}) {
        SCOPED_TRACE(int(order));
        ExifBuilder ifd0Only(order);
        // These tags are the resolutions, their unit and YCbCrPositioning, so the first directory
        // needs none of the required entries and the gain is the Exif directory alone. The
        // resolution of 300 differs from the 72 of a new segment, so replacing it would show.
        ifd0Only.Make("Scanner").Rational(ExifDirectory::Ifd0, 0x011A, 300, 1)
            .Rational(ExifDirectory::Ifd0, 0x011B, 300, 1).Short(ExifDirectory::Ifd0, 0x0128, 2)
            .Short(ExifDirectory::Ifd0, 0x0213, 1);
        TempDir dir;
        const wxString path = dir / "20  Scan.JPG";
        ASSERT_TRUE(JpegBuilder().Soi().Exif(ifd0Only).Image(33, 17).WriteTo(path));
        const std::string before = Exiv2Listing(path);
        ASSERT_EQ(Write(path, "").Outcome, DateWriteOutcome::Added);
        const std::string gained = LinesGained(before, Exiv2Listing(path));
        // Searches for the seven lines as one block, so the order and the absence of other entries
        // between them are checked as well. Lines before or after the block do not matter here.
        EXPECT_NE(gained.find("Exif.Photo.ExifVersion                       Undefined   4  2.32\n"
                              "Exif.Photo.DateTimeOriginal                  Ascii      20  2021:05:03 08:09:00\n"
                              "Exif.Photo.ComponentsConfiguration           Undefined   4  YCbCr\n"
                              "Exif.Photo.FlashpixVersion                   Undefined   4  1.00\n"
                              "Exif.Photo.ColorSpace                        Short       1  sRGB\n"
                              "Exif.Photo.PixelXDimension                   Long        1  33\n"
                              "Exif.Photo.PixelYDimension                   Long        1  17\n"),
                  std::string::npos)
            << gained;
        const PictureExifInfo info = ReadExif(path);
        EXPECT_STREQ(info.ExifVersion, "0232");
        EXPECT_STREQ(info.Make, "Scanner");
        EXPECT_FLOAT_EQ(info.XResolution, 300.0f);
        EXPECT_STREQ(info.DateTimeOriginal, NewDate);
    }
}

namespace {

// Writes the highest byte first, as ICC profiles do: 0x01020304 becomes 1, 2, 3, 4. It overwrites
// bytes that exist already, so `out` must reach at least to `at` + 4.
void Put32(Bytes& out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + size_t(i)] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// A profile of `colourSpace` holding `tags` (signature and data), in their order.
Bytes ProfileWithTags(const std::string& colourSpace,
                      const std::vector<std::pair<std::string, Bytes>>& tags)
{
    // A profile begins with a header of 128 bytes and a 4-byte tag count, followed by 12 bytes per
    // tag. With one tag its data begins at 132 + 12 = 144.
    Bytes profile = IccProfile(132 + 12 * tags.size(), colourSpace);
    Put32(profile, 128, uint32_t(tags.size()));
    for (size_t t = 0; t < tags.size(); ++t) {
        const size_t entry = 132 + 12 * t;
        // Copies exactly four bytes, so a signature must have four characters, filled up with
        // spaces where needed as in "XYZ ".
        std::memcpy(profile.data() + entry, tags[t].first.data(), 4);
        // The data is appended right below, so its offset is the size of the profile at this
        // moment. The entry must be written before the data is inserted.
        Put32(profile, entry + 4, uint32_t(profile.size()));
        Put32(profile, entry + 8, uint32_t(tags[t].second.size()));
        profile.insert(profile.end(), tags[t].second.begin(), tags[t].second.end());
        // Rounds up so that the next tag begins at a multiple of four: a size of 93 becomes 96.
        // The size in the entry stays that of the data without the filling.
        profile.resize((profile.size() + 3) / 4 * 4);
    }
    // The total size is known only now that all tags are in, so the first field of the header is
    // written last.
    Put32(profile, 0, uint32_t(profile.size()));
    return profile;
}

// A 'desc' tag saying `description`: a version 2 textDescriptionType, or a version 4
// multiLocalizedUnicode (UTF-16, a German and an English record).
Bytes DescriptionTag(const std::string& description, bool v4)
{
    Bytes tag;
    // Writes each character as two bytes, a zero and the character itself, which is big-endian
    // UTF-16 for plain ASCII text only.
    const auto text = [&](const std::string& s, size_t at) {
        for (size_t i = 0; i < s.size(); ++i) {
            tag[at + 2 * i] = 0;
            tag[at + 2 * i + 1] = static_cast<uint8_t>(s[i]);
        }
    };
    if (v4) {
        // The German text stands in the first record and never names the profile. A decision that
        // looked at the first record alone would not see the description a case is about.
        const std::string german = "Farbprofil";
        // 16 bytes of header and two records of 12 put the first text at 40. "Farbprofil" takes 20
        // bytes there, so the English text begins at 60. Both records store these offsets, counted
        // from the start of the tag.
        tag.assign(16 + 24 + 2 * (german.size() + description.size()), 0);
        std::memcpy(tag.data(), "mluc", 4);
        Put32(tag, 8, 2);
        Put32(tag, 12, 12);
        std::memcpy(tag.data() + 16, "deDE", 4);
        Put32(tag, 20, uint32_t(2 * german.size()));
        Put32(tag, 24, 40);
        std::memcpy(tag.data() + 28, "enUS", 4);
        Put32(tag, 32, uint32_t(2 * description.size()));
        Put32(tag, 36, uint32_t(40 + 2 * german.size()));
        text(german, 40);
        text(description, 40 + 2 * german.size());
    } else {
        tag.assign(12 + description.size() + 1 + 67 + 3, 0);
        std::memcpy(tag.data(), "desc", 4);
        // The count includes the closing zero, so "Monitor" is stored with 8. The bytes behind the
        // text stay zero.
        Put32(tag, 8, uint32_t(description.size() + 1));
        std::memcpy(tag.data() + 12, description.data(), description.size());
    }
    return tag;
}

// A profile of `colourSpace` described as `description`; an empty description gives a
// profile without a 'desc' tag.
Bytes DescribedProfile(const std::string& colourSpace, const std::string& description, bool v4)
{
    if (description.empty())
        return ProfileWithTags(colourSpace, {});
    return ProfileWithTags(colourSpace, {{"desc", DescriptionTag(description, v4)}});
}

// ICC stores numbers as signed 32-bit values in units of 1/65536: 0.436066 becomes 28578.
// Converting through int32_t first keeps the bit pattern of a negative number.
uint32_t S15Fixed16(double value)
{
    return uint32_t(int32_t(std::lround(value * 65536)));
}

// Four bytes of type, four that stay zero and three numbers of four bytes make the 20. The space
// in the type name is part of it.
Bytes XyzTag(const std::array<double, 3>& xyz)
{
    Bytes tag(20, 0);
    std::memcpy(tag.data(), "XYZ ", 4);
    for (int i = 0; i < 3; ++i)
        Put32(tag, 8 + 4 * size_t(i), S15Fixed16(xyz[size_t(i)]));
    return tag;
}

// A 'curv' table of `points` entries of the transfer function `light`.
Bytes CurveTable(int points, double (*light)(double))
{
    Bytes tag(12 + 2 * size_t(points), 0);
    std::memcpy(tag.data(), "curv", 4);
    Put32(tag, 8, uint32_t(points));
    for (int i = 0; i < points; ++i) {
        // Divides by points - 1, so that the first entry stands for 0 and the last for exactly 1,
        // stored as 65535. `points` must be at least 2, since a single entry would divide by zero.
        const long value = std::lround(light(double(i) / (points - 1)) * 65535);
        tag[12 + 2 * size_t(i)] = uint8_t(value >> 8);
        tag[13 + 2 * size_t(i)] = uint8_t(value);
    }
    return tag;
}

// A 'para' curve of function type 3, Y = (aX + b)^g above d and cX below: sRGB's own form.
Bytes ParametricCurve(double g, double a, double b, double c, double d)
{
    Bytes tag(12 + 5 * 4, 0);
    std::memcpy(tag.data(), "para", 4);
    // The function type is a 16-bit number at byte 8, so its low byte is byte 9. The parameters
    // must follow in the order g, a, b, c, d.
    tag[9] = 3;
    const double parameters[] = {g, a, b, c, d};
    for (size_t i = 0; i < 5; ++i)
        Put32(tag, 12 + 4 * i, S15Fixed16(parameters[i]));
    return tag;
}

// Turns an sRGB value between 0 and 1 into linear light: a straight line near black and a power
// curve above it. The value 0.5 gives about 0.214.
double SrgbLight(double value)
{
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// Gives about 0.218 for 0.5, where sRGB's curve gives 0.214. The two lie close together, so a
// profile with this curve shows that the comparison of curves is a narrow one.
double Gamma22Light(double value)
{
    return std::pow(value, 2.2);
}

// sRGB's colorants adapted to D50, as the sRGB profiles hold them, and Adobe RGB's.
const std::array<std::array<double, 3>, 3> SrgbColorants = {
    {{0.436066, 0.222488, 0.013916}, {0.385147, 0.716873, 0.097076},
     {0.143066, 0.060608, 0.714096}}};
// Each inner array is X, Y and Z of one primary, in the order red, green, blue. The three Y values
// add up to that of white, here 0.311111 + 0.625671 + 0.063217 = 0.999999, which is a way to
// notice mistyped or transposed numbers.
const std::array<std::array<double, 3>, 3> AdobeRgbColorants = {
    {{0.609741, 0.311111, 0.019470}, {0.205276, 0.625671, 0.060867},
     {0.149185, 0.063217, 0.744568}}};

// An RGB matrix and curves profile named `description`, of these colorants, the same tone
// curve for each of its three channels, and `more` tags after them.
Bytes MatrixProfile(const std::string& description,
                    const std::array<std::array<double, 3>, 3>& colorants, const Bytes& curve,
                    const std::vector<std::pair<std::string, Bytes>>& more = {})
{
    // The description is always a version 2 one, and each channel gets its own copy of the curve.
    // Giving such a profile a name that says nothing about sRGB leaves the colorants and curves as
    // the only evidence.
    std::vector<std::pair<std::string, Bytes>> tags = {
        {"desc", DescriptionTag(description, false)},
        {"rXYZ", XyzTag(colorants[0])},
        {"gXYZ", XyzTag(colorants[1])},
        {"bXYZ", XyzTag(colorants[2])},
        {"rTRC", curve},
        {"gTRC", curve},
        {"bTRC", curve},
    };
    tags.insert(tags.end(), more.begin(), more.end());
    return ProfileWithTags("RGB ", tags);
}

} // namespace

// The Exif directory a date brings says sRGB only of a picture whose colours are sRGB: one
// without a profile, or with a profile named as one of sRGB's own or holding sRGB's colorants
// and tone curves; a picture with another profile (Adobe RGB, Display P3, e-sRGB, a grey one,
// one without a description, one whose name merely holds "sRGB") is said uncalibrated. Both ways of adding the
// directory, as exiv2 reads them.
TEST(DateWriterTest, AnAddedExifDirectoryDeclaresSrgbOnlyOfSrgbPictures)
{
    // Motorola order here and the Intel order of a new segment let the two ways of adding the
    // directory cover both byte orders as well.
    ExifBuilder ifd0Only(ExifByteOrder::Motorola);
    ifd0Only.Make("Scanner");
    // The cases come in near pairs, so that each condition is tested alone: sRGB's colorants with
    // a wrong curve, sRGB's curve with wrong colorants, and a grey profile with the right name.
    // With an A2B0 tag the colours are defined by its tables and not by the matrix, so a matching
    // matrix proves nothing.
    const struct {
        const char* name;
        Bytes profile;
        const char* colourSpace;
    } cases[] = {
        {"no profile", {}, "sRGB"},
        {"sRGB, version 2", DescribedProfile("RGB ", "sRGB IEC61966-2.1", false), "sRGB"},
        {"sRGB, version 4", DescribedProfile("RGB ", "sRGB v4 ICC preference", true), "sRGB"},
        {"Adobe RGB", DescribedProfile("RGB ", "Adobe RGB (1998)", false), "Uncalibrated"},
        {"Display P3, version 4", DescribedProfile("RGB ", "Display P3", true), "Uncalibrated"},
        {"RGB without a description", DescribedProfile("RGB ", "", false), "Uncalibrated"},
        {"a grey one named sRGB", DescribedProfile("GRAY", "sRGB gray", false), "Uncalibrated"},
        {"sRGB, black scaled", DescribedProfile("RGB ", "sRGB IEC61966-2-1 black scaled", false),
         "sRGB"},
        {"sRGB built-in, version 4", DescribedProfile("RGB ", "sRGB built-in", true), "sRGB"},
        {"e-sRGB", DescribedProfile("RGB ", "Artifex Software esRGB ICCProfile", false),
         "Uncalibrated"},
        {"a name that merely holds sRGB",
         DescribedProfile("RGB ", "Wide gamut, not sRGB", true), "Uncalibrated"},
        {"sRGB's colorants and curve tables under another name",
         MatrixProfile("Monitor", SrgbColorants, CurveTable(1024, SrgbLight)), "sRGB"},
        {"sRGB's colorants and parametric curves under another name",
         MatrixProfile("Monitor", SrgbColorants,
                       ParametricCurve(2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045)),
         "sRGB"},
        {"sRGB's colorants with gamma 2.2",
         MatrixProfile("Monitor", SrgbColorants, CurveTable(1024, Gamma22Light)), "Uncalibrated"},
        {"Adobe RGB's colorants with sRGB's curves",
         MatrixProfile("Monitor", AdobeRgbColorants, CurveTable(1024, SrgbLight)), "Uncalibrated"},
        {"sRGB's matrix behind tables of its own",
         MatrixProfile("Monitor", SrgbColorants, CurveTable(1024, SrgbLight),
                       {{"A2B0", Bytes(32, 0)}}),
         "Uncalibrated"},
    };
    for (const auto& c : cases) {
        // Without EXIF the writer inserts a whole new segment. With only a first directory it adds
        // the Exif directory to the EXIF data that is there.
        for (const bool withExif : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (withExif ? ", IFD0 only" : ", no EXIF"));
            JpegBuilder builder;
            builder.Soi().Jfif();
            if (withExif)
                builder.Exif(ifd0Only);
            // The profile goes behind the EXIF segment, so the writer has to look beyond the
            // segment it changes before it can declare the colour space.
            if (!c.profile.empty())
                builder.IccChunks(c.profile, 100);
            TempDir dir;
            const wxString path = dir / "20  Scan.JPG";
            ASSERT_TRUE(builder.Image(33, 17).WriteTo(path));
            ASSERT_EQ(Write(path, "").Outcome, DateWriteOutcome::Added);
            EXPECT_NE(Exiv2Listing(path).find(
                          std::string("Exif.Photo.ColorSpace                        Short       1  ") +
                          c.colourSpace + "\n"),
                      std::string::npos)
                << Exiv2Listing(path);
        }
    }
}

// exiftool and exiv2 read the date behind a link typed IFD (13): such a picture is dated, and
// one without a date gets one where they read it.
TEST(DateWriterTest, APictureLinkingItsExifDirectoryAsIfdIsDated)
{
    for (const bool dated : {true, false}) {
        SCOPED_TRACE(dated);
        ExifBuilder exif;
        // The digitized date gives the picture an Exif directory in both rounds, so the undated
        // one must gain its date inside that directory and keep the date already there.
        exif.Make("Cam").ExifLinkFormat(13).DateTimeDigitized("2013:07:14 10:11:12");
        if (dated)
            exif.DateTimeOriginal("2013:07:14 10:11:12");
        TempDir dir;
        const wxString path = dir / "22  Link.JPG";
        ASSERT_TRUE(JpegBuilder().Soi().Exif(exif).Image(16, 16).WriteTo(path));
        // Checks that the reader follows such a link. Otherwise the dated picture would seem
        // undated, and a second date would be added.
        EXPECT_STREQ(ReadExif(path).DateTimeOriginal, dated ? "2013:07:14 10:11:12" : "");
        const DateWriteResult result = Write(path, dated ? "2013:07:14 10:11:12" : "");
        EXPECT_EQ(result.Outcome, dated ? DateWriteOutcome::Patched : DateWriteOutcome::Added)
            << result.Error;
        const PictureExifInfo info = ReadExif(path);
        EXPECT_STREQ(info.DateTimeOriginal, NewDate);
        EXPECT_STREQ(info.DateTimeDigitized, "2013:07:14 10:11:12");
        EXPECT_NE(Exiv2Listing(path).find(std::string("Exif.Photo.DateTimeOriginal                  Ascii      20  ") + NewDate),
                  std::string::npos);
    }
}

// Every kind of picture gets its date without losing anything: the date reads back from where
// the reader says it stands, every other tag reads as before (exiv2's listing), no new warning
// appears, and the decoded pixels are those of before.
TEST(DateWriterTest, EachKindOfPictureGetsItsDateAndKeepsEverythingElse)
{
    ExifBuilder withExifDirectory(ExifByteOrder::Intel);
    // The thumbnail is data that the directories point to by offset. It must still be found at its
    // full size after the directory has been changed.
    withExifDirectory.Make("Testcam").Model("TC-1").Orientation(6).DateTime("2013:07:14 10:11:12")
        .DateTimeDigitized("2013:07:14 10:11:12").Thumbnail(EncodeImageSections(8, 8));
    ExifBuilder motorola(ExifByteOrder::Motorola);
    motorola.Make("Bigcam").Orientation(8).DateTimeDigitized("2012:01:02 03:04:05");
    ExifBuilder ifd0Only;
    ifd0Only.Make("Scanner").Orientation(3);
    ExifBuilder badEntryAhead;
    // The entry with format 13 has a lower tag number than the Exif link and so stands ahead of
    // it. Stumbling over it would hide the directory and its digitized date.
    badEntryAhead.Make("Cam").RawEntry(ExifDirectory::Ifd0, 0x011A, 13, 1, 0)
        .DateTimeDigitized("2013:07:14 10:11:12");
    struct Case {
        const char* name;
        Bytes bytes;
        const char* oldDate;
        DateWriteOutcome outcome;
    } cases[] = {
        {"a date field", FixtureBytes("Canon_40D.jpg"), "2008:05:30 15:56:01",
         DateWriteOutcome::Patched},
        {"an Exif directory without a date",
         JpegBuilder().Soi().Exif(withExifDirectory).Image(48, 32).Data(), "",
         DateWriteOutcome::Added},
        {"big-endian EXIF without a date",
         JpegBuilder().Soi().Jfif().Exif(motorola).Image(32, 48).Data(), "",
         DateWriteOutcome::Added},
        {"EXIF without an Exif directory", JpegBuilder().Soi().Exif(ifd0Only).Image(33, 17).Data(),
         "", DateWriteOutcome::Added},
        {"a bad entry ahead of the Exif link",
         JpegBuilder().Soi().Exif(badEntryAhead).Image(16, 16).Data(), "",
         DateWriteOutcome::Added},
        {"no EXIF behind JFIF", JpegBuilder().Soi().Jfif().Image(40, 30).Data(), "",
         DateWriteOutcome::Added},
        {"no EXIF at all", JpegBuilder().Soi().Comment("scan").Image(40, 30).Data(), "",
         DateWriteOutcome::Added},
        {"a camera picture saved by an editor", FixtureBytes("Canon_40D_photoshop_import.jpg"), "",
         DateWriteOutcome::Added},
        {"a camera picture without its date tag", WithoutDateTag(FixtureBytes("gps_DSCN0010.jpg")),
         "", DateWriteOutcome::Added},
        {"a camera picture with maker notes, without its date tag",
         WithoutDateTag(FixtureBytes("Canon_40D.jpg")), "", DateWriteOutcome::Added},
        {"a picture with JFIF, CIFF and JFXX segments and no EXIF",
         FixtureBytes("exif-org_sony-powershota5.jpg"), "", DateWriteOutcome::Added},
        {"an orientation-8 picture without a date field",
         FixtureBytes("orientation_portrait_8.jpg"), "", DateWriteOutcome::Added},
        {"a segment with just room for the date",
         JpegBuilder().Soi().Exif(ExifBuilder().Make("Full").Thumbnail(Bytes(65300, 0x5A)))
             .Image(16, 16).Data(),
         "", DateWriteOutcome::Added},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const wxString path = dir / "20  Kind.JPG";
        ASSERT_TRUE(WriteBytes(path, c.bytes));
        ASSERT_EQ(0, chmod(path.fn_str(), 0640));
        // Listing and values are taken before the write, as the reference for everything that must
        // stay.
        const std::string listing = Exiv2Listing(path);
        const PictureExifInfo before = ReadExif(path);

        const DateWriteResult result = Write(path, c.oldDate);

        ASSERT_EQ(result.Outcome, c.outcome) << result.Error;
        const Bytes after = ReadBytes(path);
        ExifReader reader;
        reader.LoadFromMemory(after.data(), after.size());
        const PictureExifInfo& info = *reader.Info;
        EXPECT_STREQ(info.DateTimeOriginal, NewDate);
        // Stops here when no position was found, because the next check reads the file at this
        // position.
        ASSERT_GT(info.DateTimeOriginalPosition, 0);
        EXPECT_EQ(std::string(after.begin() + info.DateTimeOriginalPosition,
                              after.begin() + info.DateTimeOriginalPosition + 19),
                  NewDate);
        EXPECT_STREQ(info.Make, before.Make);
        EXPECT_EQ(info.Orientation, before.Orientation);
        EXPECT_EQ(info.ThumbnailSize, before.ThumbnailSize);
        const std::string listed = Exiv2Listing(path);
        EXPECT_NE(listed.find(std::string("Exif.Photo.DateTimeOriginal                  Ascii      20  ") +
                              NewDate),
                  std::string::npos)
            << listed;
        // Both sides lose their date lines, and the new listing also the required entries it
        // gained. What remains must be equal line by line, so a lost tag, a changed value or a new
        // warning fails.
        EXPECT_EQ(WithoutDateLines(WithoutAddedRequiredEntries(listing, listed)),
                  WithoutDateLines(listing));
        const Bytes pixels = Pixels(after);
        // Two pictures that both fail to decode would give empty buffers and compare as equal, so
        // the comparison below needs this one first.
        EXPECT_FALSE(pixels.empty());
        EXPECT_TRUE(pixels == Pixels(c.bytes));
        struct stat st {};
        ASSERT_EQ(0, stat(path.fn_str(), &st));
        EXPECT_EQ(0640u, st.st_mode & 07777);
        EXPECT_EQ(std::vector<wxString>{"20  Kind.JPG"}, SortedFolderEntries(dir.Path()));
        // Dated now, the next date is patched in place.
        EXPECT_EQ(PatchDateInMemory(std::vector<unsigned char>(after).data(), after.size(), NewDate,
                                    "2022:02:02 02:02:02")
                      .Outcome,
                  DateWriteOutcome::Patched);
    }
}

// Where a date cannot be added without losing something the picture stays byte for byte.
TEST(DateWriterTest, PicturesThatCannotTakeADateStayIdentical)
{
    ExifBuilder broken;
    broken.Make("Cam").Magic(7);
    // A segment holds at most 65535 bytes by its 16-bit length. A thumbnail of 65400 leaves 135:
    // 16 go to the length, "Exif" and the TIFF header and at least 18 to the first directory, so
    // 101 remain, while an Exif directory with its seven entries and date needs 110. With 65300,
    // as in the test before, it fits.
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"its only EXIF segment is unreadable", JpegBuilder().Soi().Exif(broken).Image(16, 16).Data()},
        {"its EXIF segments are all unreadable",
         JpegBuilder().Soi().Exif(broken).Exif(broken).Image(16, 16).Data()},
        {"its EXIF segment would grow past 64 kB",
         JpegBuilder().Soi().Exif(ExifBuilder().Make("Full").Thumbnail(Bytes(65400, 0x5A)))
             .Image(16, 16).Data()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With and without an original asked for: the refusal has to come before an "Original"
        // folder is created, or the folder would show in the listing below.
        for (const bool keep : {false, true}) {
            TempDir dir;
            const wxString path = dir / "21  Kept.JPG";
            ASSERT_TRUE(WriteBytes(path, c.bytes));
            const DateWriteResult result = Write(path, "", keep);
            EXPECT_EQ(DateWriteOutcome::Failed, result.Outcome);
            EXPECT_FALSE(result.Error.empty());
            EXPECT_FALSE(result.OriginalKept);
            EXPECT_EQ(c.bytes, ReadBytes(path));
            EXPECT_EQ(std::vector<wxString>{"21  Kept.JPG"}, SortedFolderEntries(dir.Path()));
        }
    }
}

// Pictures that an earlier version dated behind its malformed minimal header (the date where
// IFD0's next-directory offset belongs) read with their date, which is patched in place.
TEST(DateWriterTest, PicturesDatedBehindTheOldMalformedHeaderReadAndPatch)
{
    // The length 0x36 makes the segment end at byte 58. The TIFF header stands at 12 and the
    // single entry gives the offset 0x16, or 22, so the date begins at 12 + 22 = 34, right behind
    // the entry.
    Bytes file = {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x36, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 0x2A, 0,
                  8,    0,    0,    0,    1,    0,    0x03, 0x90, 2, 0, 0x14, 0, 0, 0, 0x16, 0, 0, 0};
    const std::string date = "2013:07:14 10:11:12";
    file.insert(file.end(), date.begin(), date.end());
    // The date ends at 34 + 19 = 53. These five zeros close the text and fill the segment up to
    // its declared end at 58.
    file.insert(file.end(), 5, 0);
    const Bytes image = EncodeImageSections(16, 16);
    file.insert(file.end(), image.begin(), image.end());
    TempDir dir;
    const wxString path = dir / "22  Old.JPG";
    ASSERT_TRUE(WriteBytes(path, file));
    const PictureExifInfo info = ReadExif(path);
    EXPECT_TRUE(info.HasExif);
    EXPECT_STREQ(info.DateTimeOriginal, date.c_str());
    EXPECT_EQ(info.DateTimeOriginalPosition, 34);
    EXPECT_EQ(DateWriteOutcome::Patched, Write(path, date).Outcome);
    EXPECT_STREQ(ReadExif(path).DateTimeOriginal, NewDate);
}

// A picture followed by a gigabyte of other data, sparse so that only a few marked bytes of it
// are written: each way of dating gives the picture its date and keeps every byte that follows
// it where it was (behind what was added), and the rewrite writes no more of the gigabyte than
// the source holds.
TEST(DateWriterTest, APictureFollowedByAGigabyteKeepsItsTailAndStaysSparse)
{
    const int64_t Gigabyte = int64_t(1) << 30;
    CameraJpeg dated;
    dated.dateTimeOriginal = "2013:07:14 10:11:12";
    CameraJpeg undated;
    struct Case {
        const char* name;
        Bytes picture;
        const char* oldDate;
        DateWriteOutcome outcome;
    } cases[] = {
        {"camera date patched", MakeCameraJpeg(dated), "2013:07:14 10:11:12",
         DateWriteOutcome::Patched},
        {"date added to the EXIF data", MakeCameraJpeg(undated), "", DateWriteOutcome::Added},
        {"EXIF segment added", JpegBuilder().Soi().Jfif().Image(64, 48).Data(), "",
         DateWriteOutcome::Added},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const wxString path = dir / "0001  Lake.JPG";
        ASSERT_TRUE(WriteBytes(path, c.picture));
        const int64_t end = int64_t(c.picture.size());
        // The marks lie right behind the picture, far inside and near the end, so a tail that is
        // shifted, cut short or left out shows at one of them at least.
        const std::vector<std::pair<int64_t, std::string>> marks = {
            {end, "right behind the picture"}, {300 << 20, "three hundred megabytes in"},
            {Gigabyte - 9, "the last"}};
        {
            const int fd = open(path.fn_str(), O_WRONLY);
            ASSERT_GE(fd, 0);
            // Writing at a position beyond the end leaves a hole, which reads as zeros and takes
            // no room on a file system with sparse files.
            for (const auto& [at, text] : marks)
                ASSERT_EQ(pwrite(fd, text.data(), text.size(), at), ssize_t(text.size()));
            // The last mark has 8 characters and begins 9 bytes before the gigabyte, so this adds
            // a single zero byte to reach the exact size.
            ASSERT_EQ(ftruncate(fd, Gigabyte), 0);
            close(fd);
        }
        const DateWriteResult result = Write(path, c.oldDate);
        ASSERT_EQ(result.Outcome, c.outcome) << result.Error;
        EXPECT_STREQ(ReadExif(path).DateTimeOriginal, NewDate);
        struct stat st {};
        ASSERT_EQ(stat(path.fn_str(), &st), 0);
        // What the file gained is how far the tail must have moved. It is zero for a patch and
        // stays below 4096 for an added date.
        const int64_t added = int64_t(st.st_size) - Gigabyte;
        if (c.outcome == DateWriteOutcome::Patched)
            EXPECT_EQ(added, 0);
        EXPECT_GE(added, 0);
        EXPECT_LT(added, 4096);
        const int fd = open(path.fn_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        for (const auto& [at, text] : marks) {
            std::string read(text.size(), '\0');
            EXPECT_EQ(pread(fd, read.data(), read.size(), at + added), ssize_t(read.size()));
            EXPECT_EQ(read, text);
        }
        // Bytes between the marks are still zeros.
        char zeros[64] = {};
        char between[64];
        EXPECT_EQ(pread(fd, between, sizeof between, (600 << 20) + added), ssize_t(sizeof between));
        EXPECT_EQ(std::memcmp(between, zeros, sizeof between), 0);
        close(fd);
        // st_blocks counts units of 512 bytes. Less than 16 MB may be in use for a file of more
        // than 1024 MB, so a copy that wrote out the holes as zeros would fail here.
        EXPECT_LT(int64_t(st.st_blocks) * 512, int64_t(16) << 20);
        EXPECT_EQ(SortedFolderEntries(dir.Path()), std::vector<wxString>{"0001  Lake.JPG"});
    }
}

namespace {

// The three ways a picture takes a date.
struct DatingWay {
    const char* name;
    Bytes bytes;
    // Empty for the two ways that add a date. The tests below tell an addition from a patch by its
    // first character.
    const char* oldDate;
};

// Builds the pictures anew at each call. The three ways lead the writer through a patch of the
// field, a change of the EXIF data and the insertion of a segment, so a test that loops over them
// covers all three.
std::vector<DatingWay> DatingWays()
{
    CameraJpeg dated;
    dated.dateTimeOriginal = "2013:07:14 10:11:12";
    CameraJpeg undated;
    return {{"patched", MakeCameraJpeg(dated), "2013:07:14 10:11:12"},
            {"added to its EXIF data", MakeCameraJpeg(undated), ""},
            {"in a new EXIF segment", JpegBuilder().Soi().Jfif().Image(40, 30).Data(), ""}};
}

} // namespace

TEST(DateWriterTest, AFailingFileCallLeavesThePictureIdenticalAndNamesItsError)
{
    struct Failure {
        const char* site;
        int count;
        int error;
        bool keepOriginal;
    };
    // The errors differ from call to call, so that the one reported can be traced to the call that
    // failed. The last three cases ask for an original, which brings in the making of its folder
    // and of its copy.
    const Failure failures[] = {
        {"create", 1, ENOSPC, false}, {"fsync", 1, EIO, false},  {"replace", 1, EXDEV, false},
        {"mkdir", 1, EROFS, true},    {"create", 1, EDQUOT, true}, {"fsync", 1, EIO, true},
    };
    for (const DatingWay& way : DatingWays())
        for (const Failure& f : failures) {
            // Only an addition keeps an original.
            if (f.keepOriginal && way.oldDate[0] != '\0')
                continue;
            SCOPED_TRACE(std::string(way.name) + " failing at " + f.site);
            TempDir dir;
            const wxString path = dir / "0001  Lake.JPG";
            ASSERT_TRUE(WriteBytes(path, way.bytes));
            // Armed only after the picture has been written, so that the failure meets the writer
            // and not the preparation.
            FailPlatformCall(f.site, f.count, f.error);
            const DateWriteResult result = Write(path, way.oldDate, f.keepOriginal);
            // Cleared before the checks, so that nothing they or the next round do can fail by it.
            SetErrorHook({});
            EXPECT_EQ(DateWriteOutcome::Failed, result.Outcome);
            // The writer must report the error of the call that failed, not one from the cleaning
            // up that follows it.
            EXPECT_EQ(f.error, result.SystemError) << result.Error;
            EXPECT_FALSE(result.OriginalKept);
            EXPECT_EQ(way.bytes, ReadBytes(path));
            // Neither the temporary copy nor a copy in "Original" is left.
            const std::vector<wxString> entries = SortedFolderEntries(dir.Path());
            EXPECT_EQ(std::count(entries.begin(), entries.end(), wxString("0001  Lake.JPG")), 1);
            // An "Original" folder may stay behind when it was made before the failure, but it has
            // to be empty.
            for (const wxString& entry : entries) {
                if (entry == "Original") {
                    EXPECT_TRUE(SortedFolderEntries(dir / "Original").empty());
                } else {
                    EXPECT_EQ(entry, "0001  Lake.JPG");
                }
            }
        }
}

TEST(DateWriterTest, ADatedPictureKeepsItsOwnerAndModeWhateverTheMask)
{
    struct Case {
        mode_t mode;
        mode_t mask;
        uid_t owner; // (uid_t)-1: the process's
        gid_t group;
    };
    // The second case gives the mask something to take away: a file created with 0664 under the
    // mask 077 would end up as 0600. The writer therefore has to set the mode explicitly and
    // cannot rely on the one given at creation.
    const Case cases[] = {
        {0644, 022, uid_t(-1), gid_t(-1)},
        {0664, 077, uid_t(-1), gid_t(-1)},
        {0600, 022, 1234, 5678},
        {0640, 027, 1234, gid_t(-1)},
    };
    for (const DatingWay& way : DatingWays())
        for (const Case& c : cases) {
            SCOPED_TRACE(wxString::Format("%s, mode %o, mask %o, owner %d", way.name, c.mode, c.mask,
                                          int(c.owner)).ToStdString());
            TempDir dir;
            const wxString path = dir / "0001  Lake.JPG";
            ASSERT_TRUE(WriteBytes(path, way.bytes));
            ASSERT_EQ(0, chmod(path.fn_str(), c.mode));
            const bool changeOwner = c.owner != uid_t(-1) || c.group != gid_t(-1);
            // Only root may give a file to another user, so these cases are passed over for anyone
            // else. This comes before the mask is changed and leaves nothing to restore.
            if (changeOwner && geteuid() != 0)
                continue;
            if (changeOwner) {
                // The value -1 tells chown to leave that part alone, which is why a case may
                // change the owner and not the group.
                ASSERT_EQ(0, chown(path.fn_str(), c.owner, c.group));
            }
            struct stat before {};
            ASSERT_EQ(0, stat(path.fn_str(), &before));
            // The mask belongs to the whole process. It is set around the write alone and put back
            // at once, so that the files made by the next rounds and tests are not affected.
            const mode_t mask = umask(c.mask);
            const DateWriteResult result = Write(path, way.oldDate);
            umask(mask);
            ASSERT_TRUE(result.Written()) << result.Error;
            struct stat after {};
            ASSERT_EQ(0, stat(path.fn_str(), &after));
            // A new inode shows that a copy took the picture's place, also for a patch. "In place"
            // thus refers to the date field inside the data and not to the file, which is why
            // owner and mode have to be carried over in every case.
            EXPECT_NE(before.st_ino, after.st_ino);
            EXPECT_EQ(c.mode, after.st_mode & 07777);
            EXPECT_EQ(before.st_uid, after.st_uid);
            EXPECT_EQ(before.st_gid, after.st_gid);
            EXPECT_STREQ(ReadExif(path).DateTimeOriginal, NewDate);
        }
}

TEST(DateWriterTest, ACopyThatReadsBackOtherwiseThanWrittenNeverReplacesThePicture)
{
    // Something else changes the flushed copy before it is read back.
    struct Spoiling {
        const char* name;
        std::function<void(int fd, off_t size)> spoil;
    };
    // XOR with a value other than zero changes the byte whatever it was, so each call really
    // spoils the copy.
    const auto flipAt = [](int fd, off_t at) {
        unsigned char byte = 0;
        ASSERT_EQ(pread(fd, &byte, 1, at), 1);
        byte ^= 0x5A;
        ASSERT_EQ(pwrite(fd, &byte, 1, at), 1);
    };
    // Byte 3 lies in the marker of the first segment, right behind the SOI. The last two cases
    // keep every byte that was written or all but one and change the length, so comparing contents
    // alone up to the expected size would miss the longer copy.
    const Spoiling spoilings[] = {
        {"a byte of its segments", [&](int fd, off_t) { flipAt(fd, 3); }},
        {"a byte in its middle", [&](int fd, off_t size) { flipAt(fd, size / 2); }},
        {"its last byte", [&](int fd, off_t size) { flipAt(fd, size - 1); }},
        {"cut short", [](int fd, off_t size) { ASSERT_EQ(ftruncate(fd, size - 1), 0); }},
        {"one byte longer", [](int fd, off_t size) { ASSERT_EQ(pwrite(fd, "x", 1, size), 1); }},
    };
    for (const DatingWay& way : DatingWays())
        for (const bool tail : {false, true})
            for (const Spoiling& s : spoilings) {
                SCOPED_TRACE(std::string(way.name) + (tail ? " with a long tail, " : ", ") +
                             s.name);
                Bytes bytes = way.bytes;
                // Beyond the head the writer holds in memory: copied and compared from the file.
                if (tail)
                    for (size_t i = 0; i < (size_t(600) << 10); ++i)
                        bytes.push_back(static_cast<uint8_t>(i * 13 + 7));
                TempDir dir;
                const wxString path = dir / "0001  Lake.JPG";
                ASSERT_TRUE(WriteBytes(path, bytes));
                // Only the additions ask for an original. This also decides further down whether
                // an "Original" folder is expected.
                const bool adds = way.oldDate[0] == '\0';
                int spoiled = 0;
                // The hook refers to variables of this round, so it has to be removed before they
                // go out of scope. It acts at one site only, when the copy is flushed but not yet
                // read back.
                SetFaultHook([&](const char* site) {
                    if (std::strcmp(site, "date.flushed") != 0)
                        return;
                    const int fd = open(DateWriteTemporaryPath(path).fn_str(), O_RDWR);
                    ASSERT_GE(fd, 0);
                    struct stat st {};
                    ASSERT_EQ(fstat(fd, &st), 0);
                    s.spoil(fd, st.st_size);
                    close(fd);
                    ++spoiled;
                });
                const DateWriteResult result = Write(path, way.oldDate, adds);
                SetFaultHook({});
                // Without this count the test could not tell a refusal caused by the spoiled copy
                // from one that came before the hook was reached.
                EXPECT_EQ(spoiled, 1);
                EXPECT_EQ(DateWriteOutcome::Failed, result.Outcome);
                EXPECT_EQ(result.Error, "The temporary copy does not read back");
                // No system call failed, the difference was found by comparing, so there is no
                // error number to report.
                EXPECT_EQ(result.SystemError, 0);
                EXPECT_FALSE(result.OriginalKept);
                EXPECT_EQ(bytes, ReadBytes(path));
                std::vector<wxString> expected = {"0001  Lake.JPG"};
                // The original had been copied before the failure was found. The copy is taken
                // back, but the folder made for it stays.
                if (adds) {
                    expected.push_back("Original");
                    EXPECT_TRUE(SortedFolderEntries(dir / "Original").empty());
                }
                EXPECT_EQ(SortedFolderEntries(dir.Path()), expected);
            }
    // Unspoiled, the same copies replace their pictures.
    for (const DatingWay& way : DatingWays()) {
        // The counterpart to the rounds above: the same pictures without a hook are dated, so the
        // failures there come from the spoiling and not from the pictures.
        TempDir dir;
        const wxString path = dir / "0001  Lake.JPG";
        ASSERT_TRUE(WriteBytes(path, way.bytes));
        EXPECT_TRUE(Write(path, way.oldDate).Written()) << way.name;
        EXPECT_STREQ(ReadExif(path).DateTimeOriginal, NewDate) << way.name;
    }
}
