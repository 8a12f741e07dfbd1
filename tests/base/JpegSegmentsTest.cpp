/*
 * Builds JPEG files byte by byte and checks two layers that read them: JpegSegmentWalk, which
 * steps from marker to marker, and ExifReader, which takes camera, dates and picture size from
 * such files. A walk is driven by calling Next until it returns false and then asking End why it
 * stopped. The ExifReader tests put damage between segments, in the type of a link or in a date's
 * value, and check which values still come out. ExpectReads loads the same bytes from a file and
 * from memory, since both ways must agree.
 */
#include "base/ExifReader.h"
#include "base/JpegSegments.h"
#include "support/JpegBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Walked {
    std::vector<JpegSegment> segments;
    JpegWalkEnd end = JpegWalkEnd::None;
};

// Next is called until it gives no more, and End is read only after that, when the reason for
// stopping is settled.
Walked WalkAll(const Bytes& bytes)
{
    Walked walked;
    JpegSegmentWalk walk(bytes.data(), bytes.size());
    for (JpegSegment segment; walk.Next(segment);)
        walked.segments.push_back(segment);
    walked.end = walk.End();
    return walked;
}

ExifBuilder CameraExif()
{
    ExifBuilder exif;
    exif.Make("Cam").Model("M-1").DateTimeOriginal("2013:07:14 10:11:12");
    return exif;
}

// Reads the bytes from a file (as every user of the reader does) and checks the values.
void ExpectReads(const Bytes& bytes, const char* make, const char* date, int width, int height)
{
    TempDir temp;
    const wxString path = temp / "picture.JPG";
    ASSERT_TRUE(WriteBytes(path, bytes));
    ExifReader reader;
    EXPECT_TRUE(reader.Load(path)) << reader.LastError;
    EXPECT_STREQ(reader.Info->Make, make);
    EXPECT_STREQ(reader.Info->DateTimeOriginal, date);
    EXPECT_EQ(reader.Info->Width, width);
    EXPECT_EQ(reader.Info->Height, height);
    // The second reader gets the same bytes without a file; the date and its position must equal
    // those of the first.
    ExifReader memory;
    EXPECT_TRUE(memory.LoadFromMemory(bytes.data(), bytes.size()));
    EXPECT_STREQ(memory.Info->DateTimeOriginal, date);
    EXPECT_EQ(memory.Info->DateTimeOriginalPosition, reader.Info->DateTimeOriginalPosition);
}

} // namespace

TEST(JpegSegmentWalk, GivesEachSegmentWhereItStands)
{
    JpegBuilder jpeg;
    jpeg.Soi().Jfif();
    const size_t exifAt = jpeg.Size();
    jpeg.Exif(CameraExif());
    const size_t exifEnd = jpeg.Size();
    jpeg.Raw({0xFF, 0xFF, 0xFF}); // fill bytes: the segment starts at the last 0xFF
    const size_t frameAt = jpeg.Size() - 1;
    // The length 0x11 is 17: its own two bytes, six for precision, height 48, width 64 and
    // component count, and three for each of three components. The leading 0xFF is the last of the
    // fill bytes above.
    jpeg.Raw({0xC0, 0x00, 0x11, 8, 0, 48, 0, 64, 3, 1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0});
    jpeg.StartOfScan().Raw({0x12, 0x34, 0xFF, 0xD9});
    const Walked walked = WalkAll(jpeg.Data());
    // JFIF, EXIF, frame header and start of scan; SOI is not counted, and the bytes behind the
    // scan header are not walked.
    ASSERT_EQ(walked.segments.size(), 4u);
    EXPECT_EQ(walked.end, JpegWalkEnd::StartOfScan);
    EXPECT_EQ(walked.segments[0].Marker, 0xE0);
    EXPECT_EQ(walked.segments[0].Start, 2u);
    EXPECT_EQ(walked.segments[0].End, exifAt);
    EXPECT_EQ(walked.segments[1].Marker, 0xE1);
    EXPECT_EQ(walked.segments[1].Start, exifAt);
    EXPECT_EQ(walked.segments[1].End, exifEnd);
    // Two bytes of marker and two of length stand before the data.
    EXPECT_EQ(walked.segments[1].DataStart(), exifAt + 4);
    EXPECT_EQ(walked.segments[2].Marker, 0xC0);
    EXPECT_EQ(walked.segments[2].Start, frameAt);
    EXPECT_EQ(walked.segments[2].Length, 0x11u);
    EXPECT_EQ(walked.segments[3].Marker, 0xDA);
}

// A walk fed a few bytes at a time, as a file is read, finds what a walk over all finds.
TEST(JpegSegmentWalk, GoesOnWhenGivenMoreOfTheFile)
{
    // The raw bytes put a stray zero, a stuffed 0xFF 0x00 and two fill bytes between segments, so
    // that small steps also run out of bytes in the middle of skipping them.
    const Bytes bytes = JpegBuilder()
                            .Soi()
                            .Exif(CameraExif())
                            .Raw({0x00, 0xFF, 0x00, 0xFF, 0xFF})
                            .Icc(300)
                            .FrameHeader(64, 48)
                            .StartOfScan()
                            .Data();
    const Walked whole = WalkAll(bytes);
    ASSERT_EQ(whole.end, JpegWalkEnd::StartOfScan);
    for (size_t step : {1u, 3u, 64u}) {
        SCOPED_TRACE(step);
        // The walk starts with no bytes at all; Extend then passes the same pointer with a growing
        // count, not just the new part.
        JpegSegmentWalk walk(bytes.data(), 0);
        std::vector<JpegSegment> found;
        for (size_t given = 0; given < bytes.size();) {
            given = std::min(bytes.size(), given + step);
            walk.Extend(bytes.data(), given);
            for (JpegSegment segment; walk.Next(segment);)
                found.push_back(segment);
            if (given < bytes.size()) {
                // The scan header is the last thing in the file, so until all bytes are given the
                // walk can only report that it ran out, which here means it may go on.
                EXPECT_EQ(walk.End(), JpegWalkEnd::OutOfBytes);
            }
        }
        EXPECT_EQ(walk.End(), JpegWalkEnd::StartOfScan);
        ASSERT_EQ(found.size(), whole.segments.size());
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].Start, whole.segments[i].Start);
            EXPECT_EQ(found[i].End, whole.segments[i].End);
        }
    }
}

TEST(JpegSegmentWalk, EndsAsTheBytesSay)
{
    // The count is of segments given before the walk ended. EOI ends it after the comment, so the
    // scan behind is not reached. A length counts its own two bytes, so 1 is impossible. In the
    // last case the markers without a length are passed over and just the scan is counted.
    struct Case {
        const char* name;
        Bytes bytes;
        JpegWalkEnd end;
        size_t segments;
    } cases[] = {
        {"no SOI", {0x89, 'P', 'N', 'G'}, JpegWalkEnd::NotJpeg, 0},
        {"EOI before the scan", JpegBuilder().Soi().Comment("c").Eoi().StartOfScan().Data(),
         JpegWalkEnd::EndOfImage, 1},
        {"length 1", JpegBuilder().Soi().Raw({0xFF, 0xE2, 0x00, 0x01}).StartOfScan().Data(),
         JpegWalkEnd::BadLength, 0},
        {"cut inside a segment", JpegBuilder().Soi().Raw({0xFF, 0xE2, 0x01, 0x00, 1}).Data(),
         JpegWalkEnd::OutOfBytes, 0},
        {"no marker behind SOI", {0xFF, 0xD8, 0x00, 0x10, 'g', 'a', 'r', 'b'},
         JpegWalkEnd::OutOfBytes, 0},
        {"restart markers and TEM stand alone",
         JpegBuilder().Soi().Raw({0xFF, 0xD0, 0xFF, 0x01, 0xFF, 0xD7}).StartOfScan().Data(),
         JpegWalkEnd::StartOfScan, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Walked walked = WalkAll(c.bytes);
        EXPECT_EQ(walked.end, c.end);
        EXPECT_EQ(walked.segments.size(), c.segments);
    }
}

// Damaged layouts, read as exiftool and exiv2 read them: both give Cam, the date and 64 x 48
// for each of these.
TEST(ExifReaderDamaged, StepsToTheNextMarkerOverStrayBytes)
{
    const ExifBuilder exif = CameraExif();
    const auto picture = [&](const Bytes& stray) {
        return JpegBuilder().Soi().Exif(exif).Raw(stray).FrameHeader(64, 48).StartOfScan().Data();
    };
    // The stray bytes stand between the EXIF segment and the frame header, so the size comes out
    // right only if the walk finds the next real marker. Taken for a frame header, the second case
    // would have length 0x0011, precision 8 and height 0x0100, that is 256 instead of 48.
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"a stray byte before the frame header", picture({0x00})},
        {"stray bytes beginning 0xC2 before the frame header",
         picture({0xC2, 0x00, 0x11, 0x08, 0x01, 0x00})},
        {"a stuffed zero behind 0xFF before the frame header", picture({0xFF, 0x00, 0x12})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectReads(c.bytes, "Cam", "2013:07:14 10:11:12", 64, 48);
    }
}

// exiftool and exiv2 read the EXIF, date and frame behind any number of segments.
TEST(ExifReaderDamaged, NoCountOfSegmentsEndsTheWalk)
{
    for (int before : {25, 300}) {
        SCOPED_TRACE(before);
        JpegBuilder jpeg;
        jpeg.Soi();
        // What matters is the number of segments before the EXIF, not their content: the one data
        // byte wraps to 0 again at i = 256.
        for (int i = 0; i < before; ++i)
            jpeg.Section(0xE3, {static_cast<uint8_t>(i)});
        jpeg.Exif(CameraExif()).FrameHeader(64, 48).StartOfScan();
        ExpectReads(jpeg.Data(), "Cam", "2013:07:14 10:11:12", 64, 48);
    }
}

// exiftool and exiv2 follow a link typed LONG or IFD (13) and refuse one typed FLOAT or
// RATIONAL: the date behind a refused link is not the picture's.
TEST(ExifReaderLinks, FollowsLinksTypedLongOrIfd)
{
    struct Case {
        uint16_t format;
        const char* date;
    } cases[] = {
        {ExifLong, "2013:07:14 10:11:12"},
        {13, "2013:07:14 10:11:12"},
        {ExifFloat, ""},
        {ExifRational, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        for (ExifByteOrder order : {ExifByteOrder::Intel, ExifByteOrder::Motorola}) {
            ExifBuilder exif(order);
            // Make is read whatever the link's type, so a refused link costs the date behind it
            // but not the other values.
            exif.Make("Cam").DateTimeOriginal("2013:07:14 10:11:12").ExifLinkFormat(c.format);
            const Bytes bytes = JpegBuilder().Soi().Exif(exif).FrameHeader(64, 48).StartOfScan().Data();
            ExpectReads(bytes, "Cam", c.date, 64, 48);
        }
    }
}

// A date entry pointing at the TIFF header reads "II*" or "MM": exiftool calls its offset
// suspicious and gives no date; exiv2 gives none either.
TEST(ExifReaderDates, OnlyAValueOfADatesShapeIsADate)
{
    for (ExifByteOrder order : {ExifByteOrder::Intel, ExifByteOrder::Motorola}) {
        ExifBuilder exif(order);
        // Twenty characters at offset 0, and offsets count from the TIFF header, so the entry has
        // a date's type and length but points at the header's own bytes.
        exif.Make("Cam").RawEntry(ExifDirectory::Exif, 0x9003, ExifAscii, 20, 0);
        exif.RawEntry(ExifDirectory::Ifd0, 0x0132, ExifAscii, 20, 0);
        const Bytes bytes = JpegBuilder().Soi().Exif(exif).FrameHeader(64, 48).StartOfScan().Data();
        ExifReader reader;
        ASSERT_TRUE(reader.LoadFromMemory(bytes.data(), bytes.size()));
        EXPECT_TRUE(reader.Info->HasExif);
        EXPECT_STREQ(reader.Info->DateTimeOriginal, "");
        EXPECT_STREQ(reader.Info->DateTime, "");
        EXPECT_EQ(reader.Info->DateTimeOriginalPosition, 0);
        EXPECT_EQ(reader.Info->DateTimeOriginalOffset, 0);
    }
    // An empty date means the value is refused. All zeros pass because they are digits in the
    // right places, while blanks between the colons do not. A missing time, a missing separator or
    // a line break between date and time also refuses the value.
    struct Case {
        std::string value;
        const char* date;
    } cases[] = {
        {"2013:07:14 10:11:12", "2013:07:14 10:11:12"},
        {"0000:00:00 00:00:00", "0000:00:00 00:00:00"},
        {"2013:07:14", ""},
        // Other separators are a date still, which the separator repair mends.
        {"2013-07-14 10:11:12", "2013-07-14 10:11:12"},
        {"2013:07:14T10:11:12", "2013:07:14T10:11:12"},
        {"2013:07:14\n10:11:12", ""},
        {"2013:07:1410:11:12", ""},
        {"    :  :     :  :  ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ExifBuilder exif;
        exif.DateTimeOriginal(c.value).DateTimeDigitized(c.value);
        const Bytes bytes = JpegBuilder().Soi().Exif(exif).StartOfScan().Data();
        ExifReader reader;
        ASSERT_TRUE(reader.LoadFromMemory(bytes.data(), bytes.size()));
        EXPECT_STREQ(reader.Info->DateTimeOriginal, c.date);
        EXPECT_STREQ(reader.Info->DateTimeDigitized, c.date);
        // The position is above 0 exactly when a date was accepted, so 0 can be read as "no date
        // here".
        EXPECT_EQ(reader.Info->DateTimeOriginalPosition > 0, c.date[0] != '\0');
    }
}
