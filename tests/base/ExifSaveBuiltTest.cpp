// Picture saving on JPEGs built section by section.
#include "base/CompressionThread.h"
#include "base/ExifReader.h"
#include "base/ExifSave.h"
#include "support/JpegBuilder.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/image.h>

namespace {

Bytes ReadBytes(const wxString& path)
{
    const std::string s = ReadWholeFile(path);
    return Bytes(s.begin(), s.end());
}

ExifBuilder SampleExif(ExifByteOrder order, uint16_t orientation)
{
    ExifBuilder exif(order);
    exif.Make("Testcam").Model("TC-1").Orientation(orientation).DateTimeOriginal("2013:07:14 10:11:12");
    return exif;
}

uint16_t Value16(const Bytes& bytes, size_t at, ExifByteOrder order)
{
    return order == ExifByteOrder::Motorola ? uint16_t((bytes[at] << 8) | bytes[at + 1])
                                            : uint16_t((bytes[at + 1] << 8) | bytes[at]);
}

} // namespace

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
        size_t tiff = 0;
        jpeg.Exif(exif, &tiff);
        const size_t headerLength = jpeg.Size();
        jpeg.Image(96, 64);
        const Bytes before = jpeg.Data();
        const size_t orientationAt = tiff + exif.ValueOffset(ExifDirectory::Ifd0, 0x0112);
        const size_t dateAt = tiff + exif.ValueOffset(ExifDirectory::Exif, 0x9003);

        TempDir dir;
        const wxString path = dir / "12  Nile.JPG";
        ASSERT_TRUE(WriteBytes(path, before));
        MessageRecorder recorder;
        ASSERT_EQ(RotatePictureFile(path, 90), ExifSaveDone);
        EXPECT_TRUE(recorder.Messages().empty());
        EXPECT_EQ(SortedFolderEntries(dir.Path()), std::vector<wxString>{"12  Nile.JPG"});

        const Bytes after = ReadBytes(path);
        ASSERT_GT(after.size(), headerLength);
        EXPECT_EQ(Value16(after, orientationAt, c.order), 1);
        Bytes expectedHeader(before.begin(), before.begin() + headerLength);
        Bytes gotHeader(after.begin(), after.begin() + headerLength);
        gotHeader[orientationAt] = expectedHeader[orientationAt];
        gotHeader[orientationAt + 1] = expectedHeader[orientationAt + 1];
        EXPECT_EQ(gotHeader, expectedHeader);

        ExifReader reader;
        reader.Load(path);
        EXPECT_TRUE(reader.Info->HasExif);
        EXPECT_EQ(reader.Info->Orientation, 1);
        EXPECT_STREQ(reader.Info->DateTimeOriginal, "2013:07:14 10:11:12");
        EXPECT_EQ(reader.Info->DateTimeOriginalPosition, int64_t(dateAt));
        EXPECT_EQ(reader.Info->Width, 64);
        EXPECT_EQ(reader.Info->Height, 96);
    }
}

TEST(ExifSaveBuilt, SectionsBehindTheExifDataAreReplaced)
{
    // An XMP packet and an ICC profile behind the EXIF section do not survive the save.
    const ExifBuilder exif = SampleExif(ExifByteOrder::Intel, 3);
    JpegBuilder jpeg;
    jpeg.Soi().Exif(exif);
    const size_t headerLength = jpeg.Size();
    jpeg.Xmp("<x:xmpmeta/>").Icc(200).Comment("kept?").Image(40, 30);
    TempDir dir;
    const wxString path = dir / "01  Nile.JPG";
    ASSERT_TRUE(jpeg.WriteTo(path));
    ASSERT_EQ(RotatePictureFile(path, 180), ExifSaveDone);
    const Bytes after = ReadBytes(path);
    // Right behind the EXIF section the new image's tables begin.
    ASSERT_GT(after.size(), headerLength + 2);
    EXPECT_EQ(after[headerLength], 0xFF);
    EXPECT_EQ(after[headerLength + 1], 0xDB);
    wxImage image;
    ASSERT_TRUE(image.LoadFile(path, wxBITMAP_TYPE_JPEG));
    EXPECT_EQ(image.GetSize(), wxSize(40, 30));
}

TEST(ExifSaveBuilt, FirstSectionsNotAsRequired)
{
    const ExifBuilder exif = SampleExif(ExifByteOrder::Intel, 1);
    const Bytes cases[] = {
        JpegBuilder().Soi().Image(32, 24).Data(),                   // tables right behind SOI
        JpegBuilder().Soi().Jfif().Comment("x").Exif(exif).Image(32, 24).Data(),
        JpegBuilder().Soi().Jfif().Jfif().Exif(exif).Image(32, 24).Data(),
        JpegBuilder().Soi().Raw({0xFF, 0xE1, 0x00, 0x01}).Image(32, 24).Data(), // length 1
    };
    for (const Bytes& bytes : cases) {
        TempDir dir;
        const wxString path = dir / "03  Nile.JPG";
        ASSERT_TRUE(WriteBytes(path, bytes));
        MessageRecorder recorder;
        EXPECT_EQ(RotatePictureFile(path, -90), ExifSaveNotExif);
        EXPECT_EQ(ReadBytes(path), bytes);
        EXPECT_EQ(SortedFolderEntries(dir.Path()), std::vector<wxString>{"03  Nile.JPG"});
        ASSERT_EQ(recorder.Texts().size(), 1u);
        EXPECT_TRUE(recorder.Texts()[0].StartsWith("Picture '03  Nile' not in EXIF format"));
    }
}

TEST(ExifSaveBuilt, EmailCopiesOfBigPictures)
{
    struct Case {
        int width, height, copyWidth, copyHeight;
    } cases[] = {{4000, 3000, 1000, 750}, {3000, 4000, 750, 1000}};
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
        int32_t code = ExifSaveNotExif;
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

TEST(ExifSaveBuilt, EmailFolderMissingWritesNothing)
{
    TempDir dir;
    const wxString path = dir / "05  Nile.JPG";
    ASSERT_TRUE(WriteCameraJpeg(path, CameraJpeg{}));
    const Bytes before = ReadBytes(path);
    wxImage picture;
    ASSERT_TRUE(picture.LoadFile(path, wxBITMAP_TYPE_JPEG));
    ExifSaveResult code = ExifSaveDone;
    ExifSave save(dir.Path(), "05  Nile.JPG", picture, false, &code, true);
    EXPECT_EQ(code, ExifSaveImageFailed);
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(SortedFolderEntries(dir.Path()), std::vector<wxString>{"05  Nile.JPG"});
}
