// Picture saving on JPEGs built section by section.
#include "base/CompressionThread.h"
#include "base/ExifReader.h"
#include "base/ExifSave.h"
#include "base/JpegSegments.h"
#include "support/JpegBuilder.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"
#include "support/TurnPicture.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/image.h>

namespace {

// Copies the text of ReadWholeFile into unsigned bytes, so that a marker byte compares as 0xFF and
// not as a negative char.
Bytes ReadBytes(const wxString& path)
{
    const std::string s = ReadWholeFile(path);
    return Bytes(s.begin(), s.end());
}

// Make, model and date are fixed, because the checks further down expect these very strings back;
// callers vary the byte order and the orientation. The chained setters change `exif` itself, so it
// can be returned as it stands.
ExifBuilder SampleExif(ExifByteOrder order, uint16_t orientation)
{
    ExifBuilder exif(order);
    exif.Make("Testcam").Model("TC-1").Orientation(orientation).DateTimeOriginal("2013:07:14 10:11:12");
    return exif;
}

// Joins two bytes by the file's byte order: 00 06 reads as 6 for Motorola, 06 00 reads as 6 for
// Intel. The caller sees to it that `at` and `at + 1` lie within `bytes`.
uint16_t Value16(const Bytes& bytes, size_t at, ExifByteOrder order)
{
    return order == ExifByteOrder::Motorola ? uint16_t((bytes[at] << 8) | bytes[at + 1])
                                            : uint16_t((bytes[at + 1] << 8) | bytes[at]);
}

// The segments of a file before its scan, by marker and data.
struct Segment {
    // The second byte of the marker, such as 0xE1 for APP1; the 0xFF before it is not kept.
    uint8_t marker;
    // Starts behind the two length bytes, so a signature such as "ICC_PROFILE" stands at index 0.
    Bytes data;
};

std::vector<Segment> SegmentsOf(const Bytes& bytes)
{
    std::vector<Segment> out;
    JpegSegmentWalk walk(bytes.data(), bytes.size());
    // Next fills `s` and ends the loop by returning false. The data is copied out, so the segments
    // stay usable when the file's bytes are gone.
    for (JpegSegment s; walk.Next(s);)
        out.push_back({s.Marker, Bytes(bytes.begin() + long(s.DataStart()),
                                       bytes.begin() + long(s.End))});
    return out;
}

bool Begins(const Bytes& data, const std::string& text)
{
    // The size is compared first: std::equal walks the whole of `text` and would run past the end
    // of shorter data.
    return data.size() >= text.size() && std::equal(text.begin(), text.end(), data.begin());
}

// The ICC profile put together from its chunks, in their numbers' order.
Bytes ProfileOf(const Bytes& bytes)
{
    // One slot for each chunk, filled by the number the chunk carries and not by its place in the
    // file. A chunk that got lost leaves its slot empty, and the profile then comes out too short
    // to equal the original.
    std::vector<Bytes> chunks;
    for (const Segment& s : SegmentsOf(bytes)) {
        // The length 12 is given because the signature ends in a zero byte, at which a plain
        // literal would stop after 11. Behind it stand the chunk's number and the count of chunks,
        // which makes 14 bytes before the profile's own data.
        if (s.marker != 0xE2 || !Begins(s.data, std::string("ICC_PROFILE\0", 12)) ||
            s.data.size() < 14)
            continue;
        const size_t number = s.data[12];
        // Chunk numbers start at 1, so chunk n goes to slot n - 1. If chunk 3 came first, three
        // slots would be made, with the first two empty until their chunks turn up.
        if (chunks.size() < number)
            chunks.resize(number);
        chunks[number - 1] = Bytes(s.data.begin() + 14, s.data.end());
    }
    Bytes profile;
    for (const Bytes& chunk : chunks)
        profile.insert(profile.end(), chunk.begin(), chunk.end());
    return profile;
}

// Tells apart segments that share a marker by how their data begins: EXIF and XMP both use 0xE1,
// for instance. The condition adds 1 for a match and 0 otherwise.
size_t CountSegments(const Bytes& bytes, uint8_t marker, const std::string& begins)
{
    size_t n = 0;
    for (const Segment& s : SegmentsOf(bytes))
        n += s.marker == marker && Begins(s.data, begins);
    return n;
}

// Reduces "05  Nile.JPG" of `dir` as the panel does; the code it ended with.
int32_t Reduce(const TempDir& dir)
{
    // The copy goes to the "Email" folder inside `dir`, which the caller makes beforehand. A
    // picture that does not load, a thread that does not start and a `done` left false all come
    // back as -1.
    wxImage picture;
    if (!picture.LoadFile(dir / "05  Nile.JPG", wxBITMAP_TYPE_JPEG))
        return -1;
    int32_t code = -1;
    bool done = false;
    CompressionThread thread(&picture, dir.Path(), "05  Nile", ".JPG", &code, &done);
    if (thread.Create() != wxTHREAD_NO_ERROR || thread.Run() != wxTHREAD_NO_ERROR)
        return -1;
    // The worker was handed pointers to `picture`, `code` and `done`, which live in this function.
    // Waiting for its end comes before reading the results and before those variables go away.
    thread.Wait();
    return done ? code : -1;
}

} // namespace

// The file is built with known offsets, turned once, and then compared with itself: up to the end
// of the EXIF section the two orientation bytes alone may differ. The cases move that section
// about and switch its byte order, so an offset taken for granted would hit the wrong bytes.
TEST(ExifSaveBuilt, OrientationIsResetWhereverTheExifSectionStands)
{
    struct Case {
        const char* name;
        ExifByteOrder order;
        int jfifLength; // 0: no APP0
        bool iccFirst;
    } cases[] = {
        {"EXIF behind SOI, II", ExifByteOrder::Intel, 0, false},
        {"EXIF behind SOI, MM", ExifByteOrder::Motorola, 0, false},
        {"JFIF of 16, MM", ExifByteOrder::Motorola, 16, false},
        {"JFIF of 30, II", ExifByteOrder::Intel, 30, false},
        {"JFIF, ICC, then EXIF", ExifByteOrder::Motorola, 16, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ExifBuilder exif = SampleExif(c.order, 6);
        JpegBuilder jpeg;
        jpeg.Soi();
        if (c.jfifLength)
            jpeg.Jfif(uint16_t(c.jfifLength));
        if (c.iccFirst)
            jpeg.Icc(300);
        // Receives where the TIFF header stands in the file. EXIF offsets count from that header,
        // so adding `tiff` to a ValueOffset below gives a position in the whole file.
        size_t tiff = 0;
        jpeg.Exif(exif, &tiff);
        // Taken before the image is added, so it covers everything from SOI to the end of the EXIF
        // section.
        const size_t headerLength = jpeg.Size();
        jpeg.Image(96, 64);
        const Bytes before = jpeg.Data();
        const size_t orientationAt = tiff + exif.ValueOffset(ExifDirectory::Ifd0, 0x0112);
        const size_t dateAt = tiff + exif.ValueOffset(ExifDirectory::Exif, 0x9003);

        TempDir dir;
        const wxString path = dir / "12  Nile.JPG";
        ASSERT_TRUE(WriteBytes(path, before));
        MessageRecorder recorder;
        ASSERT_EQ(TurnAsButton(path, 90), PictureTurnResult::Turned);
        EXPECT_TRUE(recorder.Messages().empty());
        // A single entry shows that no temporary file was left beside the picture.
        EXPECT_EQ(SortedFolderEntries(dir.Path()), std::vector<wxString>{"12  Nile.JPG"});

        const Bytes after = ReadBytes(path);
        ASSERT_GT(after.size(), headerLength);
        // The value has to be 1 because the pixels now stand upright themselves; keeping 6 would
        // make a viewer turn the picture once more.
        EXPECT_EQ(Value16(after, orientationAt, c.order), 1);
        Bytes expectedHeader(before.begin(), before.begin() + headerLength);
        Bytes gotHeader(after.begin(), after.begin() + headerLength);
        // These two bytes were checked just above and are meant to differ. Taking them over from
        // the original lets one comparison cover the rest of the header.
        gotHeader[orientationAt] = expectedHeader[orientationAt];
        gotHeader[orientationAt + 1] = expectedHeader[orientationAt + 1];
        EXPECT_EQ(gotHeader, expectedHeader);

        ExifReader reader;
        reader.Load(path);
        EXPECT_TRUE(reader.Info->HasExif);
        EXPECT_EQ(reader.Info->Orientation, 1);
        EXPECT_STREQ(reader.Info->DateTimeOriginal, "2013:07:14 10:11:12");
        // The date is found at the offset computed from the built file, so the section was neither
        // moved nor laid out anew.
        EXPECT_EQ(reader.Info->DateTimeOriginalPosition, int64_t(dateAt));
        // Shown upright as 64 x 96 (orientation 6), turned clockwise as the user sees it: the
        // stored picture took a half turn.
        EXPECT_EQ(reader.Info->Width, 96);
        EXPECT_EQ(reader.Info->Height, 64);
    }
}

// A turned picture keeps what describes it, as it was: its colour profile (a wide-gamut one
// changes the colours when lost), XMP, IPTC and comments. exiftool reads from the turned file
// as from the original the caption "Nile at dusk" and the comment "kept", and the orientation
// as "Horizontal (normal)"; the profile is compared byte for byte.
TEST(ExifSaveBuilt, ATurnedPictureKeepsItsProfileXmpAndIptc)
{
    const ExifBuilder exif = SampleExif(ExifByteOrder::Intel, 3);
    // Cut into pieces of 600 bytes, the 1500 bytes make chunks of 600, 600 and 300, which is why
    // three ICC segments are expected after the turn.
    const Bytes profile = IccProfile(1500, "RGB ");
    const std::string xmp = "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>";
    JpegBuilder jpeg;
    jpeg.Soi().Exif(exif).Xmp(xmp).IccChunks(profile, 600).Iptc("Nile at dusk").Comment("kept");
    // Measured before the Adobe segment is added, since that one belongs to the image and not to
    // the data describing the picture.
    const size_t headerLength = jpeg.Size();
    // The last byte is Adobe's transform flag; 1 says that the components are stored as YCbCr. A
    // decoder that lost it might read the colours differently.
    jpeg.Section(0xEE, {'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0, 1}).Image(40, 30);
    const Bytes before = jpeg.Data();
    TempDir dir;
    const wxString path = dir / "01  Nile.JPG";
    ASSERT_TRUE(jpeg.WriteTo(path));
    ASSERT_EQ(TurnAsButton(path, 180), PictureTurnResult::Turned);
    const Bytes after = ReadBytes(path);

    EXPECT_EQ(ProfileOf(after), profile);
    EXPECT_EQ(CountSegments(after, 0xE2, "ICC_PROFILE"), 3u);
    // Everything up to the Adobe segment stands as it stood, the orientation aside.
    ASSERT_GT(after.size(), headerLength + 2);
    Bytes expected(before.begin(), before.begin() + long(headerLength));
    Bytes got(after.begin(), after.begin() + long(headerLength));
    ExifReader reader;
    reader.Load(path);
    // The position is used as an index below, so the test stops here if the reader found no
    // orientation.
    ASSERT_GT(reader.Info->OrientationPosition, 0);
    EXPECT_EQ(reader.Info->Orientation, 1);
    const size_t o = size_t(reader.Info->OrientationPosition);
    got[o] = expected[o];
    got[o + 1] = expected[o + 1];
    EXPECT_EQ(got, expected);
    // The image keeps its own colours, and with them Adobe's colour transform, right behind
    // what describes the picture.
    EXPECT_EQ(CountSegments(after, 0xEE, "Adobe"), 1u);
    EXPECT_EQ(after[headerLength], 0xFF);
    EXPECT_EQ(after[headerLength + 1], 0xEE);
    EXPECT_STREQ(reader.Info->Comment, "kept");
    EXPECT_STREQ(reader.Info->DateTimeOriginal, "2013:07:14 10:11:12");
    wxImage image;
    ASSERT_TRUE(image.LoadFile(path, wxBITMAP_TYPE_JPEG));
    // Orientation 3 is a half turn and the button adds another: 180 + 180 makes a full turn, so
    // width and height stay as stored.
    EXPECT_EQ(image.GetSize(), wxSize(40, 30));
}

// A turn keeps the picture's own colours, so it keeps its profile whatever the profile says.
TEST(ExifSaveBuilt, ATurnKeepsAProfileOfAnotherColourModel)
{
    for (const char* space : {"CMYK", "GRAY"}) {
        SCOPED_TRACE(space);
        TempDir dir;
        const wxString path = dir / "01  Nile.JPG";
        // The 400 bytes of profile fit into one chunk of at most 1000, hence the single ICC
        // segment expected below.
        ASSERT_TRUE(JpegBuilder()
                        .Soi()
                        .Exif(SampleExif(ExifByteOrder::Intel, 6))
                        .IccChunks(IccProfile(400, space), 1000)
                        .Image(40, 30)
                        .WriteTo(path));
        ASSERT_EQ(TurnAsButton(path, 90), PictureTurnResult::Turned);
        const Bytes after = ReadBytes(path);
        EXPECT_EQ(CountSegments(after, 0xE2, "ICC_PROFILE"), 1u);
        ExifReader reader;
        reader.Load(path);
        EXPECT_STREQ(reader.Info->Make, "Testcam");
    }
}

// The e-mail copy keeps the picture's colours: its profile goes with the EXIF data, the rest
// stays behind.
TEST(ExifSaveBuilt, AnEmailCopyKeepsItsColourProfile)
{
    // A segment holds at most 65533 bytes of data, and 14 of them go to the ICC header, which
    // leaves 65519. The 70000 bytes thus need two chunks, 65519 and 4481, and the copy has to
    // carry both.
    const Bytes profile = IccProfile(70000, "RGB ");
    TempDir dir;
    ASSERT_TRUE(JpegBuilder()
                    .Soi()
                    .Jfif()
                    .Exif(SampleExif(ExifByteOrder::Motorola, 8))
                    .Xmp("<x:xmpmeta/>")
                    .IccChunks(profile, 65519)
                    .Iptc("caption")
                    .Image(1200, 900)
                    .WriteTo(dir / "05  Nile.JPG"));
    ASSERT_TRUE(MakeFolders(dir / "Email"));
    ASSERT_EQ(Reduce(dir), ExifSaveDone);
    const Bytes copy = ReadBytes(dir / "Email/05  Nile.JPG");
    EXPECT_EQ(ProfileOf(copy), profile);
    EXPECT_EQ(CountSegments(copy, 0xE2, "ICC_PROFILE"), 2u);
    // XMP shares the marker 0xE1 with EXIF, so it is looked for by its own signature; the IPTC
    // data sits in 0xED under Photoshop's.
    EXPECT_EQ(CountSegments(copy, 0xE1, "http://ns.adobe.com/xap/1.0/"), 0u);
    EXPECT_EQ(CountSegments(copy, 0xED, "Photoshop 3.0"), 0u);
    ExifReader reader;
    reader.Load(dir / "Email/05  Nile.JPG");
    // The copy's pixels are made smaller but not turned, so the orientation has to stay 8 for the
    // copy to be shown upright.
    EXPECT_EQ(reader.Info->Orientation, 8);
    EXPECT_STREQ(reader.Info->DateTimeOriginal, "2013:07:14 10:11:12");
    // The longer side goes from 1200 to 1000, and 900 shrinks by the same factor: 900 * 1000 /
    // 1200 = 750.
    EXPECT_EQ(reader.Info->Width, 1000);
    EXPECT_EQ(reader.Info->Height, 750);
}

// The picture's EXIF segment is the first one that reads, wherever it stands: a broken one in
// front of it and any number of segments between hide nothing (exiftool reads Goodcam, GC-2 and
// the date from such a file, before and after the turn).
TEST(ExifSaveBuilt, TheReadableExifSegmentIsKeptBehindManySegments)
{
    // A TIFF header carries the number 42; with 7 in its place the segment looks like EXIF by its
    // signature but does not read.
    ExifBuilder broken;
    broken.Make("Broken").Magic(7);
    ExifBuilder good;
    good.Make("Goodcam").Model("GC-2").Orientation(6).DateTimeOriginal("2013:07:14 10:11:12");
    for (int between : {0, 25, 60}) {
        SCOPED_TRACE(between);
        JpegBuilder jpeg;
        jpeg.Soi().Exif(broken);
        // The markers run from 0xE3 to 0xEA and start over, so i = 8 gives 0xE3 again. None of
        // them is the marker of EXIF, ICC or Adobe data, so these segments are plain filling.
        for (int i = 0; i < between; ++i)
            jpeg.Section(uint8_t(0xE3 + i % 8), {uint8_t(i)});
        jpeg.Exif(good).Image(64, 48);
        TempDir dir;
        const wxString path = dir / "07  Lake.JPG";
        ASSERT_TRUE(jpeg.WriteTo(path));
        MessageRecorder recorder;
        ASSERT_EQ(TurnAsButton(path, 90), PictureTurnResult::Turned);
        ExifReader reader;
        reader.Load(path);
        EXPECT_STREQ(reader.Info->Make, "Goodcam");
        EXPECT_STREQ(reader.Info->Model, "GC-2");
        EXPECT_STREQ(reader.Info->DateTimeOriginal, "2013:07:14 10:11:12");
        EXPECT_EQ(reader.Info->Orientation, 1);
        // Orientation 6 turned clockwise as shown: a half turn of the stored picture.
        EXPECT_EQ(reader.Info->Width, 64);
        EXPECT_EQ(reader.Info->Height, 48);
    }
}

// Whatever segments a picture begins with, it is turned and mailed when it decodes: its EXIF
// data goes along wherever it stands, and one without EXIF data gets none.
TEST(ExifSaveBuilt, PicturesWhoseFirstSegmentIsNoExifAreTurnedAndMailed)
{
    // With orientation 1 the stored picture is already upright, so a quarter turn must swap its
    // sides: 32 x 24 becomes 24 x 32.
    const ExifBuilder exif = SampleExif(ExifByteOrder::Intel, 1);
    const struct Case {
        const char* name;
        Bytes bytes;
        bool hasExif;
    } cases[] = {
        {"tables right behind SOI", JpegBuilder().Soi().Image(32, 24).Data(), false},
        {"JFIF APP0, then tables", JpegBuilder().Soi().Jfif().Image(32, 24).Data(), false},
        {"APP0, COM, APP1 as a Kodak DC210 writes",
         JpegBuilder().Soi().Jfif().Comment("KODAK DC210").Exif(exif).Image(32, 24).Data(), true},
        {"two APP0, then APP1",
         JpegBuilder().Soi().Jfif().Jfif().Exif(exif).Image(32, 24).Data(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const wxString path = dir / "05  Nile.JPG";
        ASSERT_TRUE(WriteBytes(path, c.bytes));
        ASSERT_TRUE(MakeFolders(dir / "Email"));
        MessageRecorder recorder;
        ASSERT_EQ(Reduce(dir), ExifSaveDone);
        // Making the copy must not touch the picture. This also means that the turn below starts
        // from the bytes of the case.
        EXPECT_EQ(ReadBytes(path), c.bytes);
        ExifReader copy;
        copy.Load(dir / "Email/05  Nile.JPG");
        EXPECT_EQ(copy.Info->HasExif, c.hasExif);
        // Without EXIF data the reader's date is an empty string, not a null pointer, so both
        // kinds of case can be compared as text.
        EXPECT_STREQ(copy.Info->DateTimeOriginal, c.hasExif ? "2013:07:14 10:11:12" : "");
        wxImage mailed;
        ASSERT_TRUE(mailed.LoadFile(dir / "Email/05  Nile.JPG", wxBITMAP_TYPE_JPEG));
        EXPECT_EQ(mailed.GetSize(), wxSize(32, 24));

        ASSERT_EQ(TurnAsButton(path, -90), PictureTurnResult::Turned);
        wxImage turned;
        ASSERT_TRUE(turned.LoadFile(path, wxBITMAP_TYPE_JPEG));
        EXPECT_EQ(turned.GetSize(), wxSize(24, 32));
        ExifReader reader;
        reader.Load(path);
        EXPECT_EQ(reader.Info->HasExif, c.hasExif);
        // The recorder has been listening since before the copy was made, so this covers the copy
        // and the turn.
        EXPECT_TRUE(recorder.Texts().empty());
    }
    // A segment's length counts its own two bytes, so 1 is less than any segment can have, and the
    // place of the next marker cannot be worked out.
    const Bytes broken = JpegBuilder().Soi().Raw({0xFF, 0xE1, 0x00, 0x01}).Image(32, 24).Data();
    TempDir dir;
    const wxString path = dir / "03  Nile.JPG";
    ASSERT_TRUE(WriteBytes(path, broken));
    MessageRecorder recorder;
    EXPECT_EQ(TurnAsButton(path, -90), PictureTurnResult::Damaged);
    EXPECT_EQ(ReadBytes(path), broken);
    EXPECT_EQ(SortedFolderEntries(dir.Path()), std::vector<wxString>{"03  Nile.JPG"});
    ASSERT_EQ(recorder.Texts().size(), 1u);
    EXPECT_TRUE(recorder.Texts()[0].StartsWith("Picture '03  Nile' could not be decoded"));
}

TEST(ExifSaveBuilt, EmailCopiesOfBigPictures)
{
    struct Case {
        int width, height, copyWidth, copyHeight;
    } cases[] = {{4000, 3000, 1000, 750}, {3000, 4000, 750, 1000}};
    // The thread is driven step by step here, not through Reduce, which folds several failures
    // into -1. `done` and `code` can so be checked apart.
    for (const auto& c : cases) {
        TempDir dir;
        const wxString path = dir / "05  Nile.JPG";
        CameraJpeg camera;
        camera.width = c.width;
        camera.height = c.height;
        camera.orientation = 8;
        camera.dateTimeOriginal = "2014:01:02 03:04:05";
        camera.jfif = true;
        ASSERT_TRUE(WriteCameraJpeg(path, camera));
        ASSERT_TRUE(MakeFolders(dir / "Email"));
        wxImage picture;
        ASSERT_TRUE(picture.LoadFile(path, wxBITMAP_TYPE_JPEG));
        int32_t code = -1;
        bool done = false;
        CompressionThread thread(&picture, dir.Path(), "05  Nile", ".JPG", &code, &done);
        ASSERT_EQ(thread.Create(), wxTHREAD_NO_ERROR);
        ASSERT_EQ(thread.Run(), wxTHREAD_NO_ERROR);
        thread.Wait();
        EXPECT_TRUE(done);
        EXPECT_EQ(code, ExifSaveDone);
        EXPECT_EQ(SortedFolderEntries(dir / "Email"), std::vector<wxString>{"05  Nile.JPG"});
        wxImage copy;
        ASSERT_TRUE(copy.LoadFile(dir / "Email/05  Nile.JPG", wxBITMAP_TYPE_JPEG));
        EXPECT_EQ(copy.GetSize(), wxSize(c.copyWidth, c.copyHeight));
        ExifReader reader;
        reader.Load(dir / "Email/05  Nile.JPG");
        EXPECT_EQ(reader.Info->Orientation, 8);
        EXPECT_STREQ(reader.Info->DateTimeOriginal, "2014:01:02 03:04:05");
        EXPECT_STREQ(reader.Info->Make, "Testcam");
    }
}

// ExifSave does its work in the constructor, so the result can be read as soon as `save` exists.
TEST(ExifSaveBuilt, EmailFolderMissingWritesNothing)
{
    TempDir dir;
    const wxString path = dir / "05  Nile.JPG";
    ASSERT_TRUE(WriteCameraJpeg(path, CameraJpeg{}));
    const Bytes before = ReadBytes(path);
    wxImage picture;
    ASSERT_TRUE(picture.LoadFile(path, wxBITMAP_TYPE_JPEG));
    // Starts as success, so the failure expected below must have been written by ExifSave.
    ExifSaveResult code = ExifSaveDone;
    ExifSave save(dir.Path(), "05  Nile.JPG", picture, false, &code, true);
    EXPECT_EQ(code, ExifSaveImageFailed);
    EXPECT_EQ(ReadBytes(path), before);
    // The missing "Email" folder is not created along the way either.
    EXPECT_EQ(SortedFolderEntries(dir.Path()), std::vector<wxString>{"05  Nile.JPG"});
}
