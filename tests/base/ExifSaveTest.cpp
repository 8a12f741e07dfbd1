/*
 * Checks the two ways a changed picture gets saved: turned in place, and written as a reduced copy
 * into the "Email" folder by a worker thread. A typical test puts a camera fixture or a built JPEG
 * into a temporary folder, runs the operation, then compares file bytes, pixels, EXIF values,
 * folder entries and the messages shown. Failures are provoked with damaged bytes, occupied names,
 * a full disk or failing system calls, and must leave the picture as it was. A MessageRecorder has
 * to exist before the step whose messages it should collect. Pixel turning, the orientation reset,
 * the size rule and the error texts are also tested by direct calls.
 */
#include "base/CompressionThread.h"
#include "base/ExifReader.h"
#include "base/ExifSave.h"
#include "base/JpegCodec.h"
#include "base/JpegTurn.h"
#include "base/TurnedPicture.h"
#include "support/JpegBuilder.h"
#include "platform/FaultPoint.h"
#include "platform/Paths.h"
#include "platform/TemporaryNames.h"
#include "support/KillChild.h"
#include "support/MessageRecorder.h"
#include "support/SmallFileSystem.h"
#include "support/TempDir.h"
#include "support/TurnPicture.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Ends in a slash because fixture names are appended to it directly.
const wxString FixtureFolder = wxString(VARDELO_FIXTURES_DIR) + "/camera/";

// Tests change or spoil their pictures, so they work on a copy and leave the fixture alone. A
// failed copy is reported with EXPECT because ASSERT cannot be used in a function that returns a
// value.
wxString CopyFixture(const TempDir& dir, const wxString& fixture, const wxString& name)
{
    const wxString path = dir / name;
    EXPECT_TRUE(WriteTextFile(path, ReadWholeFile(FixtureFolder + fixture))) << fixture;
    return path;
}

// Length of SOI, an APP0 right behind it, and the APP1 or APP2 section after that; when that
// is not the EXIF section, up to the end of the EXIF section among the application sections
// that follow.
size_t LeadingLength(const std::string& bytes)
{
    // The casts to uint8_t matter: a char may be signed, and 0xE1 would then compare as a negative
    // number.
    auto marker = [&](size_t at) { return uint8_t(bytes[at + 1]); };
    // The big-endian length behind the marker counts its own two bytes but not the marker's. An
    // APP0 at 2 with length 00 10 ends at 2 + 2 + 16 = 20.
    auto end = [&](size_t at) {
        return at + 2 + ((size_t(uint8_t(bytes[at + 2])) << 8) | uint8_t(bytes[at + 3]));
    };
    // XMP uses the marker 0xE1 as well, so the signature behind marker and length decides.
    auto isExif = [&](size_t at) { return marker(at) == 0xE1 && bytes.compare(at + 4, 4, "Exif") == 0; };
    // Skips the two bytes of SOI.
    size_t position = 2;
    if (marker(position) == 0xE0)
        position = end(position);
    if (isExif(position))
        return end(position);
    // Walks on from section to section until EXIF is found, a marker outside 0xE0 to 0xEF comes
    // up, or fewer than four bytes are left for marker and length.
    for (size_t at = end(position); at + 4 <= bytes.size() && marker(at) >= 0xE0 && marker(at) <= 0xEF;
         at = end(at))
        if (isExif(at))
            return end(at);
    // No EXIF section among them: the length then ends behind the first section after APP0.
    return end(position);
}

// A file that does not decode gives an image whose IsOk is false, which callers can test.
wxImage Decode(const wxString& path)
{
    wxImage image;
    image.LoadFile(path, wxBITMAP_TYPE_JPEG);
    return image;
}

// Mean absolute difference of two images of the same size, per channel.
double MeanDifference(const wxImage& a, const wxImage& b)
{
    // Three bytes for each pixel. Both images must have the same size, as the count comes from `a`
    // and is used to read `b` too. The result runs from 0 for equal pixels to 255.
    const size_t n = size_t(a.GetWidth()) * a.GetHeight() * 3;
    double sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += std::abs(int(a.GetData()[i]) - int(b.GetData()[i]));
    return sum / double(n);
}

// A picture as the toolkit writes it: SOI, JFIF APP0, then the tables.
std::string AsText(const Bytes& bytes)
{
    // Built from the byte range and not from a C string, so zero bytes inside the picture are
    // kept.
    return std::string(bytes.begin(), bytes.end());
}

std::string EncodedByToolkit(int width, int height)
{
    wxImage image(width, height);
    // The three channels change at different rates and wrap at 256, which gives the encoder a
    // picture with detail in both directions.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetRGB(x, y, (x * 7) & 255, (y * 5) & 255, ((x + y) * 3) & 255);
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_JPEG);
    // The string gets its full length first, because CopyTo writes into memory that must already
    // be there.
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// Both positions count from the start of the file. The TIFF header starts with "MM" or "II", so
// its first letter tells the byte order: the high byte comes first after 'M' and second after 'I'.
uint16_t OrientationAt(const std::string& bytes, int64_t tiff, int64_t at)
{
    const bool motorola = bytes[tiff] == 'M';
    const auto hi = uint8_t(bytes[at + (motorola ? 0 : 1)]);
    const auto lo = uint8_t(bytes[at + (motorola ? 1 : 0)]);
    return uint16_t((hi << 8) | lo);
}

// Reduces "07  Lake.JPG" of `dir` on the worker as the panel does; the code it ended with, -1
// when it did not run or did not say it was done.
int32_t RunCompression(const wxImage& picture, const TempDir& dir)
{
    int32_t code = -1;
    bool done = false;
    CompressionThread thread(&picture, dir.Path(), "07  Lake", ".JPG", &code, &done);
    if (thread.Create() != wxTHREAD_NO_ERROR || thread.Run() != wxTHREAD_NO_ERROR)
        return -1;
    // The results are written by the worker, and `picture` is used by pointer, so nothing may be
    // read or released before the thread has ended.
    thread.Wait();
    return done ? code : -1;
}

} // namespace

// The expected picture is worked out from the original's pixels and orientation, apart from the
// code that writes the file. The cases cover both byte orders, EXIF with and without a JFIF
// section in front, and turns either way.
TEST(RotatePictureFile, KeepsTheExifSectionButForTheOrientation)
{
    struct Case {
        const char* fixture;
        int angle;
    } cases[] = {
        {"orientation_landscape_6.jpg", 90},     // JFIF APP0, then EXIF, orientation 6
        {"orientation_portrait_8.jpg", -90},     // the same, orientation 8
        {"exif-org_fujifilm-finepix40i.jpg", 90}, // EXIF right behind SOI, big-endian
        {"exif-org_canon-ixus.jpg", 270},         // EXIF right behind SOI, little-endian
        {"Canon_40D.jpg", 180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        TempDir dir;
        const wxString path = CopyFixture(dir, c.fixture, "07  Lake.JPG");
        // A new file usually gets 0644, so 0640 shows whether the turned file took over the
        // picture's own permissions.
        ASSERT_EQ(chmod(path.fn_str(), 0640), 0);
        const std::string before = ReadWholeFile(path);
        const wxImage original = Decode(path);
        ExifReader reader;
        reader.Load(path);
        // A copy and not a reference: the same reader loads the turned file later, and the old
        // values are still needed then.
        const PictureExifInfo old = *reader.Info;
        ASSERT_TRUE(old.HasExif);
        // The position serves as an index into the turned file below, so it must have been found.
        ASSERT_GT(old.OrientationPosition, 0);

        MessageRecorder recorder;
        EXPECT_EQ(TurnAsButton(path, c.angle), PictureTurnResult::Turned);
        EXPECT_TRUE(recorder.Messages().empty());
        EXPECT_EQ(SortedFolderEntries(dir.Path()), std::vector<wxString>{"07  Lake.JPG"});
        struct stat st {};
        ASSERT_EQ(stat(path.fn_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u);

        // The picture as it was shown (its orientation applied), turned by the button.
        const PictureTurn turn =
            ComposeTurns(OrientationTurn(old.Orientation), AngleTurn(c.angle));
        const wxImage turned = Decode(path);
        ASSERT_TRUE(turned.IsOk());
        const wxImage expected = TurnedPixels(original, turn);
        ASSERT_EQ(turned.GetSize(), expected.GetSize());
        // JPEG is lossy, so the decoded pixels need not match exactly. A small mean difference
        // still rules out a wrong turn, which would put quite different pixels on top of each
        // other.
        EXPECT_LT(MeanDifference(turned, expected), 6.0);

        const std::string after = ReadWholeFile(path);
        // Read at the position found before the turn, so this also fails if the EXIF section has
        // moved.
        EXPECT_EQ(OrientationAt(after, old.TiffHeaderPosition, old.OrientationPosition), 1);

        reader.Load(path);
        EXPECT_EQ(reader.Info->Orientation, 1);
        EXPECT_STREQ(reader.Info->DateTimeOriginal, old.DateTimeOriginal);
        EXPECT_STREQ(reader.Info->Make, old.Make);
        EXPECT_STREQ(reader.Info->Model, old.Model);
        EXPECT_EQ(reader.Info->DateTimeOriginalPosition, old.DateTimeOriginalPosition);
        EXPECT_EQ(reader.Info->DateTimeOriginalOffset, old.DateTimeOriginalOffset);
    }
}

// A broken EXIF segment ahead of the picture's hides nothing: the turned picture keeps both.
TEST(RotatePictureFile, KeepsTheReadableExifSegmentBehindABrokenOne)
{
    ExifBuilder broken;
    // A TIFF header should carry 42 here, so this segment has the EXIF signature but cannot be
    // read.
    broken.Make("Broken").Magic(7);
    ExifBuilder good;
    good.Make("Goodcam").Orientation(6).DateTimeOriginal("2013:07:14 10:11:12");
    const Bytes file = JpegBuilder().Soi().Exif(broken).Exif(good).Image(64, 48).Data();
    TempDir dir;
    const wxString path = dir / "07  Lake.JPG";
    ASSERT_TRUE(WriteBytes(path, file));
    MessageRecorder recorder;
    EXPECT_EQ(TurnAsButton(path, 90), PictureTurnResult::Turned);
    ExifReader reader;
    reader.Load(path);
    EXPECT_STREQ(reader.Info->Make, "Goodcam");
    EXPECT_STREQ(reader.Info->DateTimeOriginal, "2013:07:14 10:11:12");
    EXPECT_EQ(reader.Info->Orientation, 1);
    // Orientation 6 turned clockwise as shown: a half turn of the stored picture.
    EXPECT_EQ(reader.Info->Width, 64);
}

// In memory a turn just moves pixels, so results must match byte for byte. On files the picture
// goes through JPEG, and the comparison allows for some loss.
TEST(RotatePictureFile, HalfTurnIsTwoQuarterTurns)
{
    const wxImage image = Decode(FixtureFolder + "orientation_landscape_1.jpg");
    ASSERT_TRUE(image.IsOk());
    const wxImage half = RotatedImage(image, 180);
    const wxImage twice = RotatedImage(RotatedImage(image, 90), 90);
    // Equal sizes are asserted before memcmp, which would otherwise read past the end of the
    // smaller image.
    ASSERT_EQ(half.GetSize(), twice.GetSize());
    EXPECT_EQ(0, memcmp(half.GetData(), twice.GetData(), size_t(half.GetWidth()) * half.GetHeight() * 3));
    // Left and then right has to give back the image it started from, which catches a mix-up of
    // the two directions.
    const wxImage back = RotatedImage(RotatedImage(image, -90), 90);
    EXPECT_EQ(0, memcmp(back.GetData(), image.GetData(), size_t(image.GetWidth()) * image.GetHeight() * 3));

    // On files: a half turn and two quarter turns give the same picture, up to re-encoding.
    TempDir dir;
    const wxString a = CopyFixture(dir, "orientation_landscape_1.jpg", "a.JPG");
    const wxString b = CopyFixture(dir, "orientation_landscape_1.jpg", "b.JPG");
    ASSERT_EQ(TurnAsButton(a, 180), PictureTurnResult::Turned);
    ASSERT_EQ(TurnAsButton(b, 90), PictureTurnResult::Turned);
    ASSERT_EQ(TurnAsButton(b, 90), PictureTurnResult::Turned);
    // The file `b` was saved twice and `a` once, so they may differ by more than a single save
    // would cause.
    EXPECT_LT(MeanDifference(Decode(a), Decode(b)), 8.0);
}

TEST(RotatedImage, SamePixelsAsTheToolkitsQuarterTurn)
{
    // Small and odd sizes, and one big enough to be turned in several bands.
    const wxSize sizes[] = {{1, 1}, {37, 5}, {5, 37}, {64, 64}, {1500, 901}};
    for (const wxSize& size : sizes) {
        wxImage image(size);
        // Allocates the alpha channel; its values are filled in by the loop below.
        image.SetAlpha();
        unsigned char* rgb = image.GetData();
        unsigned char* alpha = image.GetAlpha();
        // Spreads the pixel's number over the three channels: pixel 70000 gets 112, 17 and 1, as 1
        // * 65536 + 17 * 256 + 112 = 70000. The largest size has 1351500 pixels, fewer than 2^24,
        // so no two pixels share a colour and a misplaced one is noticed.
        for (int i = 0; i < size.x * size.y; ++i) {
            rgb[3 * i] = uint8_t(i);
            rgb[3 * i + 1] = uint8_t(i >> 8);
            rgb[3 * i + 2] = uint8_t(i >> 16);
            alpha[i] = uint8_t(i * 7);
        }
        for (const bool clockwise : {true, false}) {
            // The toolkit's own quarter turn is the reference; counterclockwise corresponds to an
            // angle of -90.
            const wxImage expected = image.Rotate90(clockwise);
            const wxImage turned = RotatedImage(image, clockwise ? 90 : -90);
            ASSERT_EQ(turned.GetSize(), expected.GetSize());
            // A quarter turn swaps the sides but not the number of pixels, so the same count
            // serves both images.
            const size_t n = size_t(size.x) * size.y;
            EXPECT_EQ(0, memcmp(turned.GetData(), expected.GetData(), n * 3)) << size.x << "x" << size.y;
            ASSERT_TRUE(turned.HasAlpha());
            EXPECT_EQ(0, memcmp(turned.GetAlpha(), expected.GetAlpha(), n)) << size.x << "x" << size.y;
        }
    }
    // An image without data gives back an image without data.
    EXPECT_FALSE(RotatedImage(wxImage(), 90).IsOk());
}

// Each case writes its bytes, tries the turn, and expects the named result, the exact message, the
// same bytes and no further file in the folder.
TEST(RotatePictureFile, FilesThatCannotBeRotatedStayByteIdentical)
{
    const std::string camera = ReadWholeFile(FixtureFolder + "exif-org_canon-ixus.jpg");
    // Nothing ran out of memory: the picture would not decode.
    const std::string cannotLoad =
        "Picture '07  Lake' could not be decoded: it is damaged or not a picture the program can "
        "turn. It was left unchanged";
    CameraJpeg turned;
    turned.width = 640;
    turned.height = 480;
    turned.orientation = 6;
    const Bytes orientation6 = MakeCameraJpeg(turned);
    const Bytes huge = OversizedJpeg(20000, 20000);
    // Drops the two bytes of SOI, since the cases put these pictures behind an SOI and an EXIF
    // section of their own.
    const Bytes hugeImage(huge.begin() + 2, huge.end());
    // 256 x 256 pixels make 32 x 32 = 1024 blocks of 8 x 8, the number that the message about too
    // many scans names.
    const Bytes progressive = ManyScanJpeg(256, 256, 63);
    const Bytes manyScans(progressive.begin() + 2, progressive.end());
    const std::string notJpegMessage = "Picture '07  Lake' is not a JPEG picture and was left unchanged";
    struct Case {
        const char* name;
        std::string bytes;
        PictureTurnResult result;
        std::string message;
        // Orientation 6 needs a quarter turn, and 90 more makes 180, so the stored pixels really
        // have to be turned. With orientation 8 the same button would give 270 + 90 = 360 and
        // leave them as they are, which is why that case asks for 180.
        int angle = 90;
    } cases[] = {
        // Only a JPEG is turned; a rotation that did nothing says so.
        {"PNG", "\x89PNG\r\n\x1a\n rest of a picture", PictureTurnResult::NotJpeg, notJpegMessage},
        {"empty file", "", PictureTurnResult::NotJpeg, notJpegMessage},
        {"no marker behind SOI", "\xFF\xD8\x00\x10 garbage", PictureTurnResult::Damaged, cannotLoad},
        {"EXIF section cut off", camera.substr(0, 300), PictureTurnResult::Damaged, cannotLoad},
        {"EXIF section, no image", camera.substr(0, LeadingLength(camera)),
         PictureTurnResult::Damaged, cannotLoad},
        // What decodes only with errors, or claims a size its bytes cannot hold, is not turned.
        {"truncated", AsText(TruncatedJpeg(orientation6, orientation6.size() * 2 / 5)),
         PictureTurnResult::Damaged, cannotLoad},
        {"damaged scan", AsText(DamagedScanJpeg(orientation6)), PictureTurnResult::Damaged, cannotLoad},
        // Orientation 8: a half turn as shown turns its stored pixels.
        {"a bad Huffman code", AsText(BadHuffmanCodeJpeg()), PictureTurnResult::Damaged, cannotLoad,
         180},

        // A sound picture that would cost too much says so.
        {"704 scans",
         AsText(JpegBuilder().Soi().Exif(ExifBuilder().Orientation(6)).Raw(manyScans).Data()),
         PictureTurnResult::TooCostly,
         "Picture '07  Lake' is too large for the program to turn: 704 scans of 1024 blocks. It "
         "was left unchanged"},
        {"104-byte image declaring 20000 x 20000",
         AsText(JpegBuilder().Soi().Exif(ExifBuilder().Orientation(6)).Raw(hugeImage).Data()),
         PictureTurnResult::Damaged, cannotLoad},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const wxString path = dir / "07  Lake.JPG";
        ASSERT_TRUE(WriteTextFile(path, c.bytes));
        MessageRecorder recorder;
        EXPECT_EQ(TurnAsButton(path, c.angle), c.result);
        EXPECT_EQ(ReadWholeFile(path), c.bytes);
        EXPECT_EQ(SortedFolderEntries(dir.Path()), std::vector<wxString>{"07  Lake.JPG"});
        if (c.message.empty()) {
            EXPECT_TRUE(recorder.Messages().empty());
        } else {
            EXPECT_EQ(recorder.Texts(), std::vector<wxString>{wxString::FromUTF8(c.message)});
        }
    }
}

// Files of a gigabyte named like pictures, sparse so that none is written: one of zeros is too
// large to be read at all and is told so; a picture followed by a gigabyte of other data is read
// up to its end of image and turned.
TEST(RotatePictureFile, AGigabyteFileIsReadOnlyAsFarAsItsPictureGoes)
{
    const int64_t Gigabyte = int64_t(1) << 30;
    TempDir dir;
    const wxString zeros = dir / "07  Lake.JPG";
    ASSERT_TRUE(WriteTextFile(zeros, ""));
    // Growing a file with truncate leaves a hole that reads as zeros and takes up no disk space.
    ASSERT_EQ(truncate(zeros.fn_str(), Gigabyte), 0);
    {
        // This recorder ends with the block, so the second picture starts with an empty list of
        // messages.
        MessageRecorder recorder;
        EXPECT_EQ(TurnAsButton(zeros, 90), PictureTurnResult::TooLarge);
        ASSERT_EQ(recorder.Texts().size(), 1u);
        EXPECT_TRUE(recorder.Texts()[0].StartsWith("The picture '07  Lake.JPG' is too large"))
            << recorder.Texts()[0];
    }
    struct stat st {};
    ASSERT_EQ(stat(zeros.fn_str(), &st), 0);
    EXPECT_EQ(st.st_size, Gigabyte);
    EXPECT_EQ(SortedFolderEntries(dir.Path()), std::vector<wxString>{"07  Lake.JPG"});

    const wxString tailed = dir / "08  Hill.JPG";
    const std::string picture = ReadWholeFile(FixtureFolder + "exif-org_canon-ixus.jpg");
    ASSERT_TRUE(WriteTextFile(tailed, picture));
    // The picture keeps its place at the start, and the gigabyte is filled up with zeros behind
    // its end.
    ASSERT_EQ(truncate(tailed.fn_str(), Gigabyte), 0);
    const wxSize before = Decode(FixtureFolder + "exif-org_canon-ixus.jpg").GetSize();
    MessageRecorder recorder;
    EXPECT_EQ(TurnAsButton(tailed, 90), PictureTurnResult::Turned);
    EXPECT_TRUE(recorder.Messages().empty());
    // Width and height change places after the quarter turn, which shows that the picture itself
    // was turned and not just copied.
    EXPECT_EQ(Decode(tailed).GetSize(), wxSize(before.y, before.x));
    // What followed the image stays behind the turned one, every byte of it.
    ASSERT_EQ(stat(tailed.fn_str(), &st), 0);
    // What follows the image is about a gigabyte less the old picture's size, and the turned
    // picture comes in front of it. The limits leave room for that picture to differ in size from
    // the old one, but losing the tail would miss the lower limit by far.
    EXPECT_GT(st.st_size, Gigabyte - int64_t(picture.size()) * 2);
    EXPECT_LT(st.st_size, Gigabyte + int64_t(picture.size()) * 2);
    ExifReader reader;
    ASSERT_TRUE(reader.Load(tailed));
    EXPECT_STREQ(reader.Info->Make, "Canon");
}

// Moving a new file over the picture needs write access to the folder, not to the file, so the
// file's mode alone would not stop a turn. The refusal has to come from looking at it.
TEST(RotatePictureFile, AReadOnlyPictureIsLeftAloneAndTheUserTold)
{
    TempDir dir;
    const wxString path = CopyFixture(dir, "exif-org_canon-ixus.jpg", "07  Lake.JPG");
    ASSERT_EQ(chmod(path.fn_str(), 0444), 0);
    const std::string before = ReadWholeFile(path);
    MessageRecorder recorder;
    EXPECT_EQ(TurnAsButton(path, 90), PictureTurnResult::ReadOnly);
    EXPECT_EQ(ReadWholeFile(path), before);
    struct stat st {};
    ASSERT_EQ(stat(path.fn_str(), &st), 0);
    // The mask takes in the special bits as well as the permissions, so no part of the mode may
    // have changed.
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(SortedFolderEntries(dir.Path()), std::vector<wxString>{"07  Lake.JPG"});
    EXPECT_EQ(recorder.Texts(),
              std::vector<wxString>{"Picture '07  Lake' is read-only and was left unchanged"});
}

// A picture that is gone is told with the text for a lost file, and no new file may appear under
// its name.
TEST(RotatePictureFile, MissingPictureIsAFailure)
{
    TempDir dir;
    MessageRecorder recorder;
    EXPECT_EQ(TurnAsButton(dir / "07  Lake.JPG", 90), PictureTurnResult::Unreadable);
    EXPECT_EQ(recorder.Texts(), std::vector<wxString>{FileGoneText(dir / "07  Lake.JPG")});
    EXPECT_TRUE(SortedFolderEntries(dir.Path()).empty());
}

// The event folder replaced by a file, and a disk without room for the turned picture: each
// says what happened, and the picture stays as it was with nothing left beside it.
TEST(RotatePictureFile, AFolderReplacedOrAFullDiskIsToldAsSuch)
{
    {
        TempDir dir;
        ASSERT_TRUE(WriteTextFile(dir / "2012 Lake", "a file where the event folder was"));
        // The path leads through a plain file, so the system reports that a part of it is not a
        // folder, and not that the picture is missing. The user is told the same in both cases.
        const wxString path = dir / "2012 Lake" + "/07  Lake.JPG";
        MessageRecorder recorder;
        EXPECT_EQ(TurnAsButton(path, 90), PictureTurnResult::Unreadable);
        EXPECT_EQ(recorder.Texts(), std::vector<wxString>{FileGoneText(path)});
        EXPECT_EQ(ReadWholeFile(dir / "2012 Lake"), "a file where the event folder was");
    }
    // One mebibyte, enough for the picture itself. If the disk cannot be mounted, the rest is
    // skipped, but the check above has already run.
    SmallFileSystem disk(1 << 20);
    if (!disk.Mounted())
        GTEST_SKIP() << "a small file system cannot be mounted here";
    const wxString path = disk.Path() + "07  Lake.JPG";
    const std::string before = ReadWholeFile(FixtureFolder + "exif-org_canon-ixus.jpg");
    ASSERT_TRUE(WriteTextFile(path, before));
    // Done after the picture is written, so that the space runs out for the turned file and not
    // for the original.
    disk.FillLeaving(0);
    MessageRecorder recorder;
    EXPECT_EQ(TurnAsButton(path, 90), PictureTurnResult::WriteFailed);
    EXPECT_EQ(ReadWholeFile(path), before);
    std::vector<wxString> left;
    // The files that fill the disk lie in the same folder and are left out of the list; what
    // remains must be the picture alone.
    for (const wxString& name : SortedFolderEntries(disk.Path()))
        if (!name.StartsWith(".filler"))
            left.push_back(name);
    EXPECT_EQ(left, std::vector<wxString>{"07  Lake.JPG"});
    EXPECT_EQ(recorder.Texts(),
              std::vector<wxString>{"The disk that holds '" + disk.Path() + "' is full: make room "
                                    "on it and try again.\n\nPicture '07  Lake' was left "
                                    "unchanged"});
}

TEST(RotatePictureFile, NameOfTheNewFileTakenLeavesEverythingAsItWas)
{
    TempDir dir;
    const wxString path = CopyFixture(dir, "exif-org_canon-ixus.jpg", "07  Lake.JPG");
    const std::string before = ReadWholeFile(path);
    // A leftover file under the name is taken over; a folder there is not.
    const wxString taken = TemporaryPathFor(path, TemporaryKind::PictureSave);
    // The folder is given content, so it cannot simply be removed as an empty one to make way for
    // the new file.
    ASSERT_TRUE(MakeFolders(taken + "/kept"));
    MessageRecorder recorder;
    EXPECT_EQ(TurnAsButton(path, 90), PictureTurnResult::WriteFailed);
    EXPECT_EQ(ReadWholeFile(path), before);
    EXPECT_TRUE(wxDirExists(taken + "/kept"));
    EXPECT_EQ(recorder.Texts(),
              std::vector<wxString>{"The turned picture '07  Lake' could not be written beside "
                                    "it; the picture was left unchanged\n\nThe system says: File "
                                    "exists."});
    // The folder under the temporary name is still there and sorts ahead of the picture.
    EXPECT_EQ(SortedFolderEntries(dir.Path()),
              (std::vector<wxString>{TemporaryNameFor("07  Lake.JPG", TemporaryKind::PictureSave),
                                     "07  Lake.JPG"}));
}

TEST(RotatePictureFile, AFailedFlushOrReplacementIsToldWithItsCauseAndChangesNothing)
{
    struct Case {
        const char* site;
        int error;
        PictureTurnResult result;
    };
    // The first case fails when the new file is created, the second when its data is flushed to
    // disk. In both the original must not have been replaced yet.
    const Case cases[] = {{"create", EACCES, PictureTurnResult::WriteFailed},
                          {"fsync", EIO, PictureTurnResult::WriteFailed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site);
        TempDir dir;
        const wxString path = CopyFixture(dir, "exif-org_canon-ixus.jpg", "07  Lake.JPG");
        const std::string before = ReadWholeFile(path);
        MessageRecorder recorder;
        FailPlatformCall(c.site, 1, c.error);
        EXPECT_EQ(TurnAsButton(path, 90), c.result);
        // Takes the failure away again before the checks read the file and before the next case
        // starts.
        SetErrorHook({});
        EXPECT_EQ(ReadWholeFile(path), before);
        EXPECT_EQ(SortedFolderEntries(dir.Path()), std::vector<wxString>{"07  Lake.JPG"});
        // Stops here if no message came, as the next line takes the first one.
        ASSERT_EQ(recorder.Texts().size(), 1u);
        const wxString text = recorder.Texts()[0];
        EXPECT_TRUE(text.StartsWith("The turned picture '07  Lake' could not be written beside "
                                    "it; the picture was left unchanged"))
            << text;
        // The system's own wording for the error must be part of the message, so that the user
        // learns the cause.
        EXPECT_NE(text.find(wxString(std::strerror(c.error))), wxString::npos) << text;
    }
}

TEST(ResetExifOrientation, WorksWhereverTheReaderFindsTheValue)
{
    // EXIF right behind SOI, behind a JFIF APP0 of 16 bytes, and behind a longer APP0.
    const std::string direct = ReadWholeFile(FixtureFolder + "exif-org_fujifilm-finepix40i.jpg");
    const std::string jfif = ReadWholeFile(FixtureFolder + "orientation_landscape_6.jpg");
    // The length 0x1E is 30: two bytes for itself, four for "JFXX" and 24 of filling. From the
    // JFIF file the first 20 bytes are cut off, SOI and an APP0 of 2 + 16. The literal's length is
    // given because it contains a zero byte.
    const std::string longApp0 = std::string("\xFF\xD8\xFF\xE0\x00\x1E", 6) + "JFXX" +
                                 std::string(24, '\x01') + jfif.substr(20);
    for (const std::string* file : {&direct, &jfif, &longApp0}) {
        // The header alone is handed over, so the reset has to work without any image data behind
        // it.
        std::string header = file->substr(0, LeadingLength(*file));
        ExifReader reader;
        reader.LoadFromMemory(reinterpret_cast<const unsigned char*>(header.data()), header.size());
        const int64_t tiff = reader.Info->TiffHeaderPosition;
        const int64_t at = reader.Info->OrientationPosition;
        ASSERT_GT(at, tiff);
        // Give the picture orientation 3 so that the reset has something to do.
        const bool motorola = header[tiff] == 'M';
        // The value 3 is written as 00 03 for Motorola and as 03 00 for Intel; the expected 1
        // below follows the same order.
        header[at] = motorola ? 0 : 3;
        header[at + 1] = motorola ? 3 : 0;
        std::string expected = header;
        expected[at] = motorola ? 0 : 1;
        expected[at + 1] = motorola ? 1 : 0;
        ResetExifOrientation(reinterpret_cast<unsigned char*>(header.data()), header.size());
        // The whole header is compared, so a reset that wrote anywhere else would be noticed.
        EXPECT_EQ(header, expected);
    }
    // No EXIF data: nothing changes.
    std::string plain = EncodedByToolkit(16, 16).substr(0, 20);
    const std::string copy = plain;
    ResetExifOrientation(reinterpret_cast<unsigned char*>(plain.data()), plain.size());
    EXPECT_EQ(plain, copy);
}

// The shorter side shrinks by the same factor as the longer: 1000 * 1000 / 1001 gives 999. For
// 5000 x 1 it would come to 0.2, and it is held at 1 because an image needs at least one row.
// Sizes up to 1000 stay as they are.
TEST(CompressionThread, ReducedSizeHasALongerSideOf1000AndNeverEnlarges)
{
    struct Case {
        int w, h, expectW, expectH;
    } cases[] = {
        {4000, 3000, 1000, 750}, {3000, 4000, 750, 1000}, {2000, 2000, 1000, 1000},
        {1001, 1000, 1000, 999}, {1000, 1001, 999, 1000}, {5000, 1, 1000, 1},
        {640, 480, 640, 480},    {480, 640, 480, 640},    {1000, 3, 1000, 3},
        {1000, 1000, 1000, 1000}, {1, 1, 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompressionThread::ReducedSize(c.w, c.h), wxSize(c.expectW, c.expectH))
            << c.w << "x" << c.h;
}

TEST(CompressionThread, EmailCopyKeepsTheExifHeader)
{
    TempDir dir;
    const wxString path = CopyFixture(dir, "orientation_portrait_6.jpg", "07  Lake.JPG");
    ASSERT_TRUE(MakeFolders(dir / "Email"));
    const std::string before = ReadWholeFile(path);
    const wxImage picture = Decode(path);
    const int32_t code = RunCompression(picture, dir);
    EXPECT_EQ(code, ExifSaveDone);
    EXPECT_EQ(ReadWholeFile(path), before);
    EXPECT_EQ(SortedFolderEntries(dir / "Email"), std::vector<wxString>{"07  Lake.JPG"});

    const wxString copy = dir / "Email/07  Lake.JPG";
    const wxImage reduced = Decode(copy);
    EXPECT_EQ(reduced.GetSize(), CompressionThread::ReducedSize(picture.GetWidth(), picture.GetHeight()));
    const std::string copied = ReadWholeFile(copy);
    // Covers SOI, the JFIF section and the EXIF section, which the copy has to repeat byte for
    // byte.
    const size_t header = LeadingLength(before);
    EXPECT_EQ(copied.substr(0, header), before.substr(0, header));
    ExifReader reader;
    reader.Load(copy);
    // The copy is not turned, so it needs the old orientation to be shown the right way up.
    EXPECT_EQ(reader.Info->Orientation, 6);

}

// The copy of each size, made as the panel makes it, decoded again; its header as the picture's.
TEST(CompressionThread, APictureWithinTheSizeKeepsItsOwnSizeAndALargerOneIsReduced)
{
    // The second case lies exactly on the limit of 1000 and must not be changed; the third is
    // halved.
    struct Case {
        int w, h, expectW, expectH;
    } cases[] = {{640, 480, 640, 480}, {1000, 750, 1000, 750}, {2000, 1500, 1000, 750}};
    for (const Case& c : cases) {
        TempDir dir;
        const wxString path = dir / "07  Lake.JPG";
        ASSERT_TRUE(WriteCameraJpeg(path, CameraJpeg{c.w, c.h, "2013:07:14 10:11:12", 6}));
        ASSERT_TRUE(MakeFolders(dir / "Email"));
        const std::string before = ReadWholeFile(path);
        const wxImage picture = Decode(path);
        // Makes sure that the built picture has the size the case asks for, since the reduction is
        // worked out from it.
        ASSERT_EQ(picture.GetSize(), wxSize(c.w, c.h));
        const int32_t code = RunCompression(picture, dir);
        EXPECT_EQ(code, ExifSaveDone) << c.w << "x" << c.h;
        const wxString copy = dir / "Email/07  Lake.JPG";
        EXPECT_EQ(Decode(copy).GetSize(), wxSize(c.expectW, c.expectH)) << c.w << "x" << c.h;
        const size_t header = LeadingLength(before);
        EXPECT_EQ(ReadWholeFile(copy).substr(0, header), before.substr(0, header));
        ExifReader reader;
        reader.Load(copy);
        EXPECT_EQ(reader.Info->Orientation, 6);
        EXPECT_EQ(ReadWholeFile(path), before);
    }
}

TEST(CompressionThread, AnEmailCopyIsNeverReplaced)
{
    TempDir dir;
    CopyFixture(dir, "orientation_portrait_6.jpg", "07  Lake.JPG");
    ASSERT_TRUE(MakeFolders(dir / "Email"));
    // An earlier copy, of other bytes than the one this run would make.
    const wxString copy = dir / "Email/07  Lake.JPG";
    ASSERT_TRUE(WriteTextFile(copy, "an earlier e-mail copy"));
    const wxImage picture = Decode(dir / "07  Lake.JPG");
    const int32_t code = RunCompression(picture, dir);
    // The copy is written under a temporary name and gets its own name at the end, so it is that
    // last step which fails on the earlier copy.
    EXPECT_EQ(code, ExifSaveRenameFailed);
    EXPECT_EQ(ReadWholeFile(copy), "an earlier e-mail copy");
    // The temporary file of the failed attempt must be gone too.
    EXPECT_EQ(SortedFolderEntries(dir / "Email"), std::vector<wxString>{"07  Lake.JPG"});
}

// The file on disk is sound here, but the image handed to the worker is empty, as after a failed
// load. The worker has to report that and write nothing.
TEST(CompressionThread, PictureThatDidNotLoadGivesAFailure)
{
    TempDir dir;
    const wxString path = CopyFixture(dir, "exif-org_canon-ixus.jpg", "07  Lake.JPG");
    ASSERT_TRUE(MakeFolders(dir / "Email"));
    const wxImage none;
    const int32_t code = RunCompression(none, dir);
    EXPECT_EQ(code, ExifSaveImageFailed);
    EXPECT_TRUE(SortedFolderEntries(dir / "Email").empty());
}

namespace {

// Reduces "07  Lake.JPG" of `folder` as the panel does and tells what failed as it does; the
// messages shown.
std::vector<wxString> CompressAndReport(const wxImage& picture, const wxString& folder)
{
    int32_t code = -1;
    bool done = false;
    CompressionThread thread(&picture, folder, "07  Lake", ".JPG", &code, &done);
    EXPECT_EQ(thread.Create(), wxTHREAD_NO_ERROR);
    EXPECT_EQ(thread.Run(), wxTHREAD_NO_ERROR);
    thread.Wait();
    EXPECT_TRUE(done);
    // Created after the worker has ended, so it collects the text shown here and nothing from the
    // thread's run.
    MessageRecorder recorder;
    // The code alone does not tell the whole cause, so the text is also made from what the thread
    // noted in Failure and CopyPath, which can be read once Wait has returned.
    const wxString text = CompressionErrorText("07  Lake", static_cast<ExifSaveResult>(code),
                                               thread.Failure, folder + "07  Lake.JPG",
                                               thread.CopyPath);
    if (!text.empty())
        ShowTranslatedMessage(text);
    return recorder.Texts();
}

} // namespace

// Each failure of an e-mail copy says what failed, never that memory ran out.
TEST(CompressionThread, AFailedCopySaysWhatFailed)
{
    struct Case {
        const char* name;
        // Spoils the folder holding the picture and its "Email" sub-folder; true when the
        // picture is then loaded for the copy.
        bool (*spoil)(const TempDir& dir);
        const char* text; // with {picture} for the picture's path, {copy} for the copy's
    } cases[] = {
        {"the picture is gone",
         [](const TempDir& dir) { return !wxRemoveFile(dir / "07  Lake.JPG"); },
         "'{picture}' is not there any more: another program renamed, moved or deleted it.\n\nNothing "
         "was changed. Open the folder again to see what it holds now."},
        {"the picture does not decode",
         [](const TempDir& dir) {
             const std::string bytes = ReadWholeFile(dir / "07  Lake.JPG");
             // Half of the bytes are kept, so the file still begins like a JPEG but its image
             // breaks off.
             return !WriteTextFile(dir / "07  Lake.JPG", bytes.substr(0, bytes.size() / 2));
         },
         "Picture '07  Lake' could not be decoded: it is damaged or not a picture the program "
         "can reduce. No e-mail copy was made"},
        {"a folder where the copy is written",
         [](const TempDir& dir) {
             // The copy is first written under this temporary name, and a folder standing there
             // cannot be opened as a file.
             return MakeFolders(TemporaryPathFor(dir / "Email/07  Lake.JPG", TemporaryKind::Copy));
         },
         "The e-mail copy of picture '07  Lake' could not be written\n\nThe system says: File "
         "exists."},
        {"a copy there already",
         [](const TempDir& dir) { return WriteTextFile(dir / "Email/07  Lake.JPG", "earlier"); },
         "Picture '07  Lake' has an e-mail copy already, '{copy}': it was left as it is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        CopyFixture(dir, "exif-org_canon-ixus.jpg", "07  Lake.JPG");
        ASSERT_TRUE(MakeFolders(dir / "Email"));
        // The first two cases negate the success of their step, so spoiling the picture as planned
        // gives false and the worker gets an empty image. The last two leave the picture intact,
        // and it is decoded as usual.
        const bool loaded = c.spoil(dir);
        const wxImage picture = loaded ? Decode(dir / "07  Lake.JPG") : wxImage();
        // The expected texts hold placeholders because the temporary folder's path is not known
        // until the test runs.
        wxString text = c.text;
        text.Replace("{picture}", dir / "07  Lake.JPG");
        text.Replace("{copy}", dir / "Email/07  Lake.JPG");
        EXPECT_EQ(CompressAndReport(picture, dir.Path()), std::vector<wxString>{text});
    }
    SmallFileSystem disk(1 << 20);
    if (!disk.Mounted())
        GTEST_SKIP() << "a small file system cannot be mounted here";
    ASSERT_TRUE(WriteTextFile(disk.Path() + "07  Lake.JPG",
                              ReadWholeFile(FixtureFolder + "exif-org_canon-ixus.jpg")));
    ASSERT_TRUE(MakeFolders(disk.Path() + "Email"));
    const wxImage picture = Decode(disk.Path() + "07  Lake.JPG");
    // The folder is made and the picture decoded before the disk is filled, so that writing the
    // copy is the step that runs out of room.
    disk.FillLeaving(0);
    EXPECT_EQ(CompressAndReport(picture, disk.Path()),
              std::vector<wxString>{"The disk that holds '" + disk.Path() + "Email/' is full: "
                                    "make room on it and try again.\n\nNo e-mail copy of "
                                    "picture '07  Lake' was made"});
}

TEST(ExifSaveErrorText, EveryCodeWithAText)
{
    // A null text means that the code stands for no failure and nothing may be shown.
    struct Case {
        ExifSaveResult code;
        const char* text;
    } cases[] = {
        {ExifSaveDone, nullptr},
        {ExifSaveHeaderMemory, "ExifSave - Rotation/Reduction: memory allocation (1) failed. Abandoned"},
        {ExifSaveImageFailed, "ExifSave - Rotation/Reduction: memory allocation (2) failed. Abandoned"},
        {ExifSaveThreadFailed, "Create Thread error"},
        {ExifSaveRenameFailed, "Rename Thread error"},
        {ExifSaveReadOnly, "Picture 'a*b' is read-only and was left unchanged"},
    };
    for (const auto& c : cases) {
        MessageRecorder recorder;
        // Shown as a window shows it.
        const wxString text = ExifSaveErrorText("a*b", c.code);
        if (!text.empty())
            ShowTranslatedMessage(text);
        if (!c.text) {
            EXPECT_TRUE(recorder.Messages().empty());
            continue;
        }
        // One message has to be there before its text, caption and style are looked at.
        ASSERT_EQ(recorder.Messages().size(), 1u) << c.code;
        EXPECT_EQ(recorder.Messages()[0].text, c.text);
        EXPECT_EQ(recorder.Messages()[0].caption, "Message");
        EXPECT_EQ(recorder.Messages()[0].style, wxOK);
    }
}

// A sound picture of 100 scans whose scans times blocks pass the bound is too large for the
// program, not damaged: the rotate button and the transfer's turn to upright say so with its
// scans and blocks, and so does the e-mail copy, made as the panel makes it; the picture stays
// as it was and no copy is made. A damaged picture is still told damaged.
TEST(TooCostlyPicture, TheTurnAndTheEmailCopySayItIsTooLargeNotDamaged)
{
    // Filled in by the builder of the picture, so the expected message names the real number of
    // blocks and not one written down here.
    uint64_t blocks = 0;
    const Bytes costly = OverTheScanBoundJpeg(100, &blocks);
    // The costly picture's own SOI is dropped, because the builder has already written one in
    // front of the EXIF section.
    const Bytes withExif = JpegBuilder()
                               .Soi()
                               .Exif(ExifBuilder().Orientation(6))
                               .Raw(Bytes(costly.begin() + 2, costly.end()))
                               .Data();
    const wxString cost = wxString::Format("100 scans of %llu blocks",
                                           static_cast<unsigned long long>(blocks));
    TempDir dir;
    const wxString path = dir / "07  Lake.JPG";
    ASSERT_TRUE(WriteBytes(path, withExif));
    const std::string before = ReadWholeFile(path);
    // The angle 90 stands for the rotate button, 0 for the turn to upright. Even with 0 the
    // orientation 6 asks for a quarter turn, so the pixels would have to be worked on in both
    // cases.
    for (const int angle : {90, 0}) {
        SCOPED_TRACE(angle);
        PictureTurnRequest request;
        request.PicturePath = path;
        request.Angle = angle;
        const PictureTurnOutcome outcome = TurnPictureFile(request);
        EXPECT_EQ(outcome.Result, PictureTurnResult::TooCostly);
        EXPECT_EQ(outcome.Message, "Picture '07  Lake' is too large for the program to turn: " +
                                       cost + ". It was left unchanged");
        // The second pass needs the picture unchanged by the first, so this is checked for each
        // angle.
        EXPECT_EQ(ReadWholeFile(path), before);
        EXPECT_EQ(SortedFolderEntries(dir.Path()), std::vector<wxString>{"07  Lake.JPG"});
    }

    // Loads the picture at the size of a copy, as the panel does, and expects that to fail. The
    // empty image and the size found go to the worker, which must make no copy; the text for the
    // user is returned.
    const auto emailCopyText = [&dir](const wxString& picture) {
        bool tooLarge = false;
        wxSize size;
        const wxSize box = CompressionThread::CopyBox();
        const wxImage loaded = LoadPictureFileToFit(picture, box.x, box.y, size, &tooLarge);
        EXPECT_FALSE(loaded.IsOk());
        // This flag must stay false: the file itself was not too big to be read, and the refusal
        // has another reason.
        EXPECT_FALSE(tooLarge);
        // With the full-path flag an existing folder is no error, which matters because this
        // function runs twice in the same place.
        EXPECT_TRUE(wxFileName::Mkdir(dir / "Email", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        int32_t code = -1;
        bool done = false;
        // The leaf name is passed whole, so the extension is empty; other tests pass "07  Lake"
        // and ".JPG" apart.
        CompressionThread thread(&loaded, dir.Path(), PathLeaf(picture), wxString(), &code,
                                 &done, size);
        EXPECT_EQ(thread.Create(), wxTHREAD_NO_ERROR);
        EXPECT_EQ(thread.Run(), wxTHREAD_NO_ERROR);
        thread.Wait();
        EXPECT_TRUE(done);
        EXPECT_NE(code, ExifSaveDone);
        EXPECT_TRUE(SortedFolderEntries(dir / "Email").empty());
        return CompressionErrorText("07  Lake", static_cast<ExifSaveResult>(code), thread.Failure,
                                    picture, thread.CopyPath);
    };
    EXPECT_EQ(emailCopyText(path), "Picture '07  Lake' is too large for the program to reduce: " +
                                       cost + ". No e-mail copy was made");
    EXPECT_EQ(ReadWholeFile(path), before);

    // Takes the place of the costly picture under the same name. It claims 20000 x 20000 pixels
    // that its bytes cannot hold, so it must be told as damaged and not as too large.
    ASSERT_TRUE(WriteBytes(path, OversizedJpeg(20000, 20000)));
    EXPECT_EQ(emailCopyText(path), "Picture '07  Lake' could not be decoded: it is damaged or not "
                                   "a picture the program can reduce. No e-mail copy was made");
}
