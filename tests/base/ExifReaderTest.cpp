/*
 * Checks ExifReader on JPEG streams assembled byte by byte with JpegBuilder and ExifBuilder, and
 * on one real camera file. The usual path is to build the bytes, hand them to LoadBoth, which
 * walks them from a file and again from memory, and then look at the reader's public record,
 * sections, positions and error text. Two outcomes are kept apart: the returned bool says whether
 * the walk reached the start of the scan, while HasExif and LastError tell how the Exif data
 * fared, so a picture with unreadable Exif data can still load. Some tests reuse one reader to
 * show that a load begins with a clean record.
 */
#include "base/ExifReader.h"
#include "support/JpegBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace {

// The tags whose values the tests look up in the built segment; other tags are written as numbers
// where they are used.
constexpr uint16_t TagDateTimeOriginal = 0x9003;
constexpr uint16_t TagUserComment = 0x9286;
constexpr uint16_t TagOrientation = 0x0112;

// Loads the bytes both from a file and from memory; both walks must agree.
bool LoadBoth(ExifReader& reader, const Bytes& bytes)
{
    TempDir temp;
    const wxString path = temp / "picture.JPG";
    EXPECT_TRUE(WriteBytes(path, bytes));
    const bool fromFile = reader.Load(path);
    // The record has to be copied here, because the second load writes its results into the same
    // reader.
    const PictureExifInfo fileInfo = *reader.Info;
    const wxString fileError = reader.LastError;
    const bool fromMemory = reader.LoadFromMemory(bytes.data(), bytes.size());
    EXPECT_EQ(fromFile, fromMemory);
    EXPECT_EQ(fileError, reader.LastError);
    EXPECT_STREQ(fileInfo.DateTimeOriginal, reader.Info->DateTimeOriginal);
    EXPECT_EQ(fileInfo.DateTimeOriginalPosition, reader.Info->DateTimeOriginalPosition);
    EXPECT_EQ(fileInfo.HasExif, reader.Info->HasExif);
    // The reader is left as the memory walk filled it, and that is what the callers inspect. A
    // disagreement between the walks is reported as a failure but does not change the result
    // returned.
    return fromMemory;
}

// The smallest picture around an Exif segment. The frame header supplies the 64 by 48 that some
// tests look for, and the start of scan lets the walk end with true.
Bytes WithExif(const ExifBuilder& exif)
{
    return JpegBuilder().Soi().Exif(exif).FrameHeader(64, 48).StartOfScan().Data();
}

// Adds no closing NUL. Callers that need NULs inside the text pass a std::string with an explicit
// length, since a plain literal would end at the first one.
Bytes Text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// A segment with every tag the reader stores, in the given byte order.
ExifBuilder RichExif(ExifByteOrder order)
{
    ExifBuilder exif(order);
    exif.Make("Canon").Model("Canon EOS 40D").Orientation(6).DateTime("2008:07:31 10:38:11");
    // Resolutions of 72 and 300 with unit 3, the centimetre, which the reader turns into 1 / 2.54
    // of an inch.
    exif.Rational(ExifDirectory::Ifd0, 0x011A, 72, 1)
        .Rational(ExifDirectory::Ifd0, 0x011B, 300, 1)
        .Short(ExifDirectory::Ifd0, 0x0128, 3);
    exif.DateTimeOriginal("2008:05:30 15:56:01").DateTimeDigitized("2008:05:30 15:56:02");
    // The values are picked so that each conversion shows: 1/250 must become 0.004, the ISO value
    // 2 becomes 400, the flash value 0x19 is reduced to 1, and the two signed rationals must keep
    // their minus. One focal plane resolution is stored as a double and the other as a rational,
    // so both formats are read for the same purpose.
    exif.Value(ExifDirectory::Exif, 0x9000, ExifUndefined, 4, Text("0221"))
        .Rational(ExifDirectory::Exif, 0x829A, 1, 250)
        .Rational(ExifDirectory::Exif, 0x829D, 28, 10)
        .Short(ExifDirectory::Exif, 0x8822, 2)
        .Short(ExifDirectory::Exif, 0x8827, 2)
        .Rational(ExifDirectory::Exif, 0x9102, 5, 2)
        .SRational(ExifDirectory::Exif, 0x9203, -3, 2)
        .SRational(ExifDirectory::Exif, 0x9204, -2, 3)
        .Rational(ExifDirectory::Exif, 0x9206, 7, 2)
        .Short(ExifDirectory::Exif, 0x9207, 5)
        .Short(ExifDirectory::Exif, 0x9208, 4)
        .Short(ExifDirectory::Exif, 0x9209, 0x19)
        .Rational(ExifDirectory::Exif, 0x920A, 135, 10)
        .Long(ExifDirectory::Exif, 0xA002, 3888)
        .Short(ExifDirectory::Exif, 0xA003, 2592)
        .Rational(ExifDirectory::Exif, 0xA20E, 3888000, 876)
        .Double(ExifDirectory::Exif, 0xA20F, 2592000.0 / 583)
        .Short(ExifDirectory::Exif, 0xA210, 2);
    // Eight bytes of character code come before the text "Hi", which has no NUL behind it.
    exif.UserComment(Bytes{'A', 'S', 'C', 'I', 'I', 0, 0, 0, 'H', 'i'});
    exif.Text(ExifDirectory::Interop, 0x0001, "R98");
    exif.Thumbnail(Bytes{0xFF, 0xD8, 1, 2, 3, 0xFF, 0xD9});
    return exif;
}

} // namespace

TEST(ExifReader, NonJpegFilesGiveFalseAndAnEmptyRecord)
{
    TempDir temp;
    ExifReader reader;
    // A real picture fills the record first, so the empty fields checked below show that a failed
    // load clears what was there.
    ASSERT_TRUE(reader.Load(wxString(VARDELO_FIXTURES_DIR "/camera/Canon_40D.jpg")));
    ASSERT_TRUE(reader.Info->HasExif);

    // The last case ends after one of the two length bytes, so even the length of the section
    // cannot be read.
    struct Case {
        const char* name;
        Bytes bytes;
    } files[] = {
        {"empty", {}},
        {"one byte", {0xFF}},
        {"png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}},
        {"soi only", {0xFF, 0xD8}},
        {"marker without length", {0xFF, 0xD8, 0xFF, 0xE1, 0x00}},
    };
    for (const auto& f : files) {
        const wxString path = temp / f.name;
        ASSERT_TRUE(WriteBytes(path, f.bytes));
        EXPECT_FALSE(reader.Load(path)) << f.name;
        EXPECT_FALSE(reader.LastError.empty()) << f.name;
        EXPECT_FALSE(reader.Info->HasExif) << f.name;
        EXPECT_STREQ(reader.Info->Make, "") << f.name;
        EXPECT_STREQ(reader.Info->DateTimeOriginal, "") << f.name;
        EXPECT_EQ(reader.Info->Orientation, 0) << f.name;
        EXPECT_EQ(reader.SectionCount, 0) << f.name;
    }
    // A folder and a missing file must fail with an error text, just as unreadable bytes do.
    for (const wxString& path : {temp.Path(), temp / "missing.JPG"}) {
        EXPECT_FALSE(reader.Load(path)) << path;
        EXPECT_FALSE(reader.LastError.empty()) << path;
    }
}

TEST(ExifReader, SectionWalkEndsAsTheFileSays)
{
    const ExifBuilder exif = ExifBuilder().Make("Cam");
    // The 0xFF that opens the next marker belongs to the fill: five raw bytes make the six of the
    // first case, and 39 make forty.
    struct Case {
        const char* name;
        Bytes bytes;
        bool result;
        const char* error; // nullptr: empty
        // What was read before a fault is kept, so a picture without a scan returns false and
        // still has its make. The cases whose walk fails without any Exif segment set this to "".
        const char* make = "Cam";
    } cases[] = {
        {"six fill bytes",
         JpegBuilder().Soi().Raw({0xFF, 0xFF, 0xFF, 0xFF, 0xFF}).Exif(exif).StartOfScan().Data(),
         true, nullptr},
        {"forty fill bytes",
         JpegBuilder().Soi().Raw(Bytes(39, 0xFF)).Exif(exif).StartOfScan().Data(), true,
         nullptr},
        {"restart markers between sections",
         JpegBuilder().Soi().Raw({0xFF, 0xD0, 0xFF, 0xD7}).Exif(exif).StartOfScan().Data(),
         true, nullptr},
        {"TEM and fill bytes behind the EXIF segment",
         JpegBuilder().Soi().Exif(exif).Raw({0xFF, 0xFF, 0x01, 0xFF}).FrameHeader(16, 8)
             .StartOfScan().Data(),
         true, nullptr},
        // A stray byte is no marker: the walk steps to the next 0xFF.
        {"marker code without leading 0xFF",
         JpegBuilder().Soi().Exif(exif).Raw({0xDA, 0x00, 0x02}).Data(), false,
         "Premature end of file?"},
        {"stray bytes before the scan",
         JpegBuilder().Soi().Exif(exif).Raw({0xDA, 0x00, 0x02}).StartOfScan().Data(), true,
         nullptr},
        {"EOI before SOS", JpegBuilder().Soi().Exif(exif).Eoi().StartOfScan().Data(), false,
         "End of image before start of scan"},
        {"length below 2", JpegBuilder().Soi().Raw({0xFF, 0xE2, 0x00, 0x01}).Data(), false,
         "invalid marker", ""},
        {"cut inside a section",
         JpegBuilder().Soi().Raw({0xFF, 0xE2, 0x01, 0x00, 1, 2, 3}).Data(), false,
         "Premature end of file?", ""},
        {"no SOS", JpegBuilder().Soi().Exif(exif).Data(), false, "Premature end of file?"},
        {"real image", JpegBuilder().Soi().Jfif().Exif(exif).Image(16, 8).Data(), true, nullptr},
        // A file is read a block of 64 KiB at a time: sections and markers across its end.
        {"EXIF segment across the first block's end",
         JpegBuilder().Soi().Section(0xE2, Bytes(65000, 7)).Exif(exif).StartOfScan().Data(),
         true, nullptr},
        {"fill bytes across the first block's end",
         JpegBuilder().Soi().Section(0xE2, Bytes(65526, 7)).Raw(Bytes(9, 0xFF)).Exif(exif)
             .Section(0xE3, Bytes(65533, 1)).Section(0xE4, Bytes(65533, 2)).StartOfScan().Data(),
         true, nullptr},
    };
    ExifReader reader;
    // In the last case SOI, the marker, the length and 65526 data bytes end at 65532. The nine
    // fill bytes behind them therefore run across 65536, where the first 64 KiB block ends. The
    // two sections that follow carry 65533 bytes each, the most a length field allows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadBoth(reader, c.bytes), c.result);
        EXPECT_EQ(reader.LastError, c.error ? c.error : "");
        EXPECT_STREQ(reader.Info->Make, c.make);
    }
}

// No count of sections ends the walk: the picture's EXIF may stand behind many.
TEST(ExifReader, AnyNumberOfSectionsPrecedesTheScan)
{
    for (int held : {19, 20, 64}) {
        JpegBuilder jpeg;
        jpeg.Soi();
        for (int i = 0; i < held; ++i)
            jpeg.Section(0xE2, {static_cast<uint8_t>(i)});
        // Dropped sections do not count.
        jpeg.Jfif().Xmp("<x/>").Exif(ExifBuilder().Make("Late")).StartOfScan();
        ExifReader reader;
        EXPECT_TRUE(LoadBoth(reader, jpeg.Data())) << held;
        EXPECT_EQ(reader.LastError, "");
        // The kept sections are the numbered ones, the Exif segment and the scan, so 19 of them
        // give 21. JFIF and XMP are dropped.
        EXPECT_EQ(reader.SectionCount, held + 2);
        EXPECT_STREQ(reader.Info->Make, "Late");
    }
}

TEST(ExifReader, KeepsTheSectionsItNeedsAndDropsTheRest)
{
    const Bytes bytes = JpegBuilder()
                            .Soi()
                            .Jfif()
                            .Exif(ExifBuilder().Make("Cam"))
                            .Xmp("<x:xmpmeta/>")
                            .Icc(40)
                            .Comment("first")
                            .Comment("second")
                            .Image(8, 8)
                            .Data();
    ExifReader reader;
    ASSERT_TRUE(LoadBoth(reader, bytes));
    std::vector<int32_t> markers;
    for (int i = 0; i < reader.SectionCount; ++i)
        markers.push_back(reader.Sections[i].Marker);
    // Stops the test before the fixed indexes below could reach past the end. The exact count is
    // left open because the encoded image brings table sections of its own.
    ASSERT_GE(markers.size(), 4u);
    EXPECT_EQ(markers[0], 0xE1);
    EXPECT_EQ(markers[1], 0xE2);
    EXPECT_EQ(markers[2], 0xFE);
    EXPECT_EQ(markers.back(), 0xDA);
    // The second comment is not kept, which fits the first one being the comment of the record.
    EXPECT_EQ(std::count(markers.begin(), markers.end(), 0xFE), 1);
    EXPECT_EQ(std::count(markers.begin(), markers.end(), 0xE0), 0);
    EXPECT_STREQ(reader.Info->Comment, "first");
    // A kept section is its length field and data as in the file.
    const JpegSection& icc = reader.Sections[1];
    // The size counts the two length bytes, a 14-byte ICC header and the 40 profile bytes, 56 in
    // all, which is also the number in the section's own length field.
    EXPECT_EQ(icc.Size, 2 + 14 + 40);
    EXPECT_EQ(icc.Data[0] << 8 | icc.Data[1], icc.Size);
    EXPECT_EQ(std::memcmp(icc.Data.get() + 2, "ICC_PROFILE", 11), 0);
}

TEST(ExifReader, BothByteOrdersGiveTheSameValues)
{
    ExifReader intel;
    ExifReader motorola;
    ASSERT_TRUE(LoadBoth(intel, WithExif(RichExif(ExifByteOrder::Intel))));
    ASSERT_TRUE(LoadBoth(motorola, WithExif(RichExif(ExifByteOrder::Motorola))));
    EXPECT_EQ(intel.MotorolaOrder, 0);
    EXPECT_EQ(motorola.MotorolaOrder, 1);

    for (const ExifReader* reader : {&intel, &motorola}) {
        const PictureExifInfo& i = *reader->Info;
        SCOPED_TRACE(reader->MotorolaOrder ? "MM" : "II");
        EXPECT_TRUE(i.HasExif);
        EXPECT_STREQ(i.ExifVersion, "0221");
        EXPECT_STREQ(i.Make, "Canon");
        EXPECT_STREQ(i.Model, "Canon EOS 40D");
        EXPECT_STREQ(i.DateTime, "2008:07:31 10:38:11");
        EXPECT_STREQ(i.DateTimeOriginal, "2008:05:30 15:56:01");
        EXPECT_STREQ(i.DateTimeDigitized, "2008:05:30 15:56:02");
        // Width and height are those of the frame header, not the 3888 by 2592 that the Exif
        // directory states.
        EXPECT_EQ(i.Width, 64);
        EXPECT_EQ(i.Height, 48);
        EXPECT_EQ(i.IsColor, 1);
        // The process is the marker code of the frame header, 0xC0 for a baseline picture.
        EXPECT_EQ(i.Process, 0xC0);
        EXPECT_EQ(i.Orientation, 6);
        EXPECT_FLOAT_EQ(i.XResolution, 72.0f);
        EXPECT_FLOAT_EQ(i.YResolution, 300.0f);
        EXPECT_FLOAT_EQ(i.ResolutionUnit, 1.0f / 2.54f);
        EXPECT_FLOAT_EQ(i.ExposureTime, 0.004f);
        EXPECT_FLOAT_EQ(i.FNumber, 2.8f);
        EXPECT_EQ(i.ExposureProgram, 2);
        // The stored 2 lies below 50 and is multiplied by 200.
        EXPECT_EQ(i.IsoSpeed, 400);
        EXPECT_EQ(i.CompressedBitsPerPixel, 2);
        EXPECT_FLOAT_EQ(i.Brightness, -1.5f);
        EXPECT_FLOAT_EQ(i.ExposureBias, -2.0f / 3.0f);
        EXPECT_FLOAT_EQ(i.SubjectDistance, 3.5f);
        EXPECT_EQ(i.MeteringMode, 5);
        EXPECT_EQ(i.LightSource, 4);
        EXPECT_EQ(i.Flash, 1);
        EXPECT_FLOAT_EQ(i.FocalLength, 13.5f);
        EXPECT_FLOAT_EQ(i.FocalPlaneXResolution, 3888000.0f / 876);
        EXPECT_FLOAT_EQ(i.FocalPlaneYResolution, 2592000.0f / 583);
        // Focal plane unit 2 is the inch, and units are kept in inches.
        EXPECT_FLOAT_EQ(i.FocalPlaneUnit, 1.0f);
        // Worked out from the Exif width and not the frame's 64: 3888 pixels at 3888000 / 876
        // pixels per inch give 0.876 inches.
        EXPECT_NEAR(i.CcdWidth, 3888 * 876 / 3888000.0, 1e-5); // inches
        EXPECT_STREQ(i.Comment, "Hi");
        ASSERT_NE(i.Thumbnail, nullptr);
        ASSERT_EQ(i.ThumbnailSize, 7);
        EXPECT_EQ(i.Thumbnail[0], 0xFF);
        EXPECT_EQ(i.Thumbnail[6], 0xD9);
    }
}

TEST(ExifReader, DatePositionsFollowTheSegment)
{
    for (ExifByteOrder order : {ExifByteOrder::Intel, ExifByteOrder::Motorola}) {
        // 0 stands for no JFIF section at all; the other two lengths push the Exif segment back by
        // different amounts.
        for (int jfifLength : {0, 16, 40}) {
            SCOPED_TRACE(::testing::Message() << "order " << int(order) << " jfif " << jfifLength);
            ExifBuilder exif(order);
            exif.Make("Cam").Orientation(3).DateTimeOriginal("2013:07:14 10:11:12");
            exif.UserComment(Text(std::string("ASCII\0\0\0Hello  ", 15)));
            JpegBuilder jpeg;
            jpeg.Soi();
            if (jfifLength)
                jpeg.Jfif(static_cast<uint16_t>(jfifLength));
            // Receives the TIFF header's position in the file: 12 without a JFIF section, and 30
            // behind one of 16 bytes, which takes 18 with its marker.
            size_t tiff = 0;
            const Bytes bytes = jpeg.Exif(exif, &tiff).Image(8, 8).Data();
            ExifReader reader;
            ASSERT_TRUE(LoadBoth(reader, bytes));
            const PictureExifInfo& i = *reader.Info;
            const uint32_t dateOffset = exif.ValueOffset(ExifDirectory::Exif, TagDateTimeOriginal);

            EXPECT_EQ(i.TiffHeaderPosition, static_cast<int64_t>(tiff));
            // This offset is counted as if the Exif segment came right behind SOI: two bytes of
            // SOI and ten of segment header give the 12 added to the builder's offset.
            EXPECT_EQ(i.DateTimeOriginalOffset, static_cast<int32_t>(dateOffset + 12));
            EXPECT_EQ(i.UserCommentOffset,
                      static_cast<int32_t>(exif.ValueOffset(ExifDirectory::Exif, TagUserComment) +
                                           12));
            // The offset is the true position only without APP0; 18 less behind a JFIF of 16.
            EXPECT_EQ(i.DateTimeOriginalOffset + (jfifLength ? jfifLength + 2 : 0),
                      i.DateTimeOriginalPosition);
            // Makes sure that the 19 characters lie inside the data before they are read.
            ASSERT_LE(i.DateTimeOriginalPosition + 19, static_cast<int64_t>(bytes.size()));
            EXPECT_EQ(std::string(bytes.begin() + i.DateTimeOriginalPosition,
                                  bytes.begin() + i.DateTimeOriginalPosition + 19),
                      "2013:07:14 10:11:12");

            ASSERT_GT(i.OrientationPosition, 0);
            // An orientation is short enough to be stored in its directory entry. The position
            // leads to those two bytes, in the byte order of the segment, which is why they are
            // put together differently for each order.
            const uint8_t* o = bytes.data() + i.OrientationPosition;
            EXPECT_EQ(order == ExifByteOrder::Motorola ? (o[0] << 8 | o[1]) : (o[1] << 8 | o[0]),
                      3);
            EXPECT_EQ(i.OrientationPosition,
                      static_cast<int64_t>(tiff + exif.ValueOffset(ExifDirectory::Ifd0,
                                                                   TagOrientation)));
            EXPECT_STREQ(i.Comment, "Hello");
        }
    }
}

// Valid orientations run from 1 to 8, and others are recorded as 0 with an error text while the
// load still succeeds. The position is given only for the SHORT format, even when the value there
// is invalid, as with 9 and 0; other integer formats give the value without it. The long 0x10006
// must not be cut to its low half, which would pass for a 6.
TEST(ExifReader, OrientationValues)
{
    struct Case {
        uint16_t format;
        uint32_t value;
        int32_t orientation;
        bool positionKnown;
    } cases[] = {
        {ExifShort, 1, 1, true}, {ExifShort, 6, 6, true},  {ExifShort, 8, 8, true},
        {ExifShort, 9, 0, true}, {ExifShort, 0, 0, true},  {ExifLong, 6, 6, false},
        {ExifLong, 0x10006, 0, false}, {ExifSShort, 6, 6, false},  {ExifSLong, 8, 8, false},
        {ExifByte, 3, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "format " << c.format << " value " << c.value);
        ExifBuilder exif;
        exif.Integer(ExifDirectory::Ifd0, TagOrientation, c.format, c.value);
        exif.Model("after orientation");
        ExifReader reader;
        EXPECT_TRUE(LoadBoth(reader, WithExif(exif)));
        EXPECT_TRUE(reader.Info->HasExif);
        EXPECT_EQ(reader.Info->Orientation, c.orientation);
        EXPECT_EQ(reader.LastError, c.orientation ? "" : "Undefined rotation value");
        // The model is still read, so an unusable orientation costs no more than its own value.
        EXPECT_STREQ(reader.Info->Model, "after orientation");
        EXPECT_EQ(reader.Info->OrientationPosition > 0, c.positionKnown);
    }
}

// IFD1 describes the thumbnail, so its orientation 8, its 72 and its date must not replace or fill
// in values of the picture. The date shows the second part: IFD0 has none, and the field stays
// empty instead of borrowing the one from 1999. The thumbnail itself is still taken.
TEST(ExifReader, ThumbnailDirectoryDoesNotDescribeThePicture)
{
    ExifBuilder exif;
    exif.Orientation(1).Rational(ExifDirectory::Ifd0, 0x011A, 180, 1);
    exif.Short(ExifDirectory::Ifd1, TagOrientation, 8)
        .Rational(ExifDirectory::Ifd1, 0x011A, 72, 1)
        .Text(ExifDirectory::Ifd1, 0x0132, "1999:01:01 00:00:00");
    exif.Thumbnail(Bytes(100, 0xAB));
    ExifReader reader;
    ASSERT_TRUE(LoadBoth(reader, WithExif(exif)));
    EXPECT_EQ(reader.Info->Orientation, 1);
    EXPECT_FLOAT_EQ(reader.Info->XResolution, 180.0f);
    EXPECT_STREQ(reader.Info->DateTime, "");
    EXPECT_EQ(reader.Info->ThumbnailSize, 100);
}

TEST(ExifReader, NumbersAsTheirFormatsSay)
{
    // Each case stores one value in one format. ISO values below 50 are multiplied by 200, so 49
    // gives 9800 and 50 stays. A zero denominator gives 0 instead of a division, and FE FF in a
    // signed format is -2. Resolution units 4 and 5 are the millimetre and the micrometre, in
    // inches.
    struct Case {
        const char* name;
        uint16_t tag;
        uint16_t format;
        // The bytes go in exactly as listed. ExifBuilder is made without naming an order here, so
        // they have to be in Intel order.
        Bytes intelValue; // little-endian
        float expected;
    } cases[] = {
        {"ISO 100 stays", 0x8827, ExifShort, {100, 0}, 100},
        {"ISO 49 is multiplied", 0x8827, ExifShort, {49, 0}, 9800},
        {"ISO 50 stays", 0x8827, ExifShort, {50, 0}, 50},
        {"FNumber over a zero denominator", 0x829D, ExifRational, {28, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"bias over a zero denominator", 0x9204, ExifSRational,
         {0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}, 0},
        {"signed byte", 0x9208, ExifSByte, {0xFE}, -2},
        {"signed short", 0x9207, ExifSShort, {0xFE, 0xFF}, -2},
        {"signed long", 0x8822, ExifSLong, {0xFE, 0xFF, 0xFF, 0xFF}, -2},
        {"float", 0x920A, ExifFloat, {0x00, 0x00, 0x20, 0x41}, 10},
        {"byte", 0x8822, ExifByte, {7}, 7},
        {"text counts as 0", 0x8822, ExifAscii, {'7', 0}, 0},
        {"flash without the low bits", 0x9209, ExifShort, {0x18, 0}, 0},
        {"flash fired", 0x9209, ExifShort, {0x01, 0}, 1},
        {"huge long saturates", 0x8827, ExifLong, {0xFF, 0xFF, 0xFF, 0xFF}, 2147483647.0f},
        {"resolution unit 4", 0x0128, ExifShort, {4, 0}, 1 / 25.4f},
        {"resolution unit 5", 0x0128, ExifShort, {5, 0}, 1 / 25400.0f},
        {"resolution unit 7 leaves 0", 0x0128, ExifShort, {7, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExifBuilder exif;
        // A text's count is its number of bytes, so "7" with its NUL counts 2; the other cases
        // hold a single value.
        const auto count = static_cast<uint32_t>(c.format == ExifAscii ? c.intelValue.size() : 1);
        exif.Value(ExifDirectory::Exif, c.tag, c.format, count, c.intelValue);
        ExifReader reader;
        ASSERT_TRUE(LoadBoth(reader, WithExif(exif)));
        const PictureExifInfo& i = *reader.Info;
        float actual = 0;
        // Picks the field that the tag fills. A tag without a case here leaves 0, which a row
        // expecting 0 would accept unnoticed, so a new tag in the table needs its own case.
        switch (c.tag) {
        // A float cannot hold 2147483647, but both sides round to the same 2147483648. A value
        // that had wrapped round instead of being capped would be negative.
        case 0x8827: actual = static_cast<float>(i.IsoSpeed); break;
        case 0x829D: actual = i.FNumber; break;
        case 0x9204: actual = i.ExposureBias; break;
        case 0x9208: actual = static_cast<float>(i.LightSource); break;
        case 0x9207: actual = static_cast<float>(i.MeteringMode); break;
        case 0x8822: actual = static_cast<float>(i.ExposureProgram); break;
        case 0x920A: actual = i.FocalLength; break;
        case 0x9209: actual = static_cast<float>(i.Flash); break;
        case 0x0128: actual = i.ResolutionUnit; break;
        }
        EXPECT_FLOAT_EQ(actual, c.expected);
    }
}

TEST(ExifReader, TextsAreCutToTheirFields)
{
    ExifBuilder exif;
    exif.Make(std::string(40, 'M')).Model(std::string(50, 'm'));
    exif.DateTimeOriginal("2013:07:14 10:11:12 and more");
    // Values of up to four bytes stand in the directory entry itself. With no NUL behind them, the
    // reader has to stop at the count instead of running into the next bytes.
    exif.Value(ExifDirectory::Ifd0, 0x0132, ExifAscii, 4, Text("2013")); // no NUL, 4 bytes inline
    exif.Value(ExifDirectory::Exif, 0x9000, ExifUndefined, 4, Text("0230")); // the same
    ExifReader reader;
    ASSERT_TRUE(LoadBoth(reader, WithExif(exif)));
    // One place of the field is kept for the closing NUL: 31 of 40 letters stay in the make and 39
    // of 50 in the model.
    EXPECT_EQ(std::string(reader.Info->Make), std::string(31, 'M'));
    EXPECT_EQ(std::string(reader.Info->Model), std::string(39, 'm'));
    EXPECT_STREQ(reader.Info->DateTimeOriginal, "2013:07:14 10:11:12");
    EXPECT_STREQ(reader.Info->ExifVersion, "0230");
    // A year alone is no date.
    EXPECT_STREQ(reader.Info->DateTime, "");
}

TEST(ExifReader, CommentSectionText)
{
    // A carriage return before a line feed is dropped, and one on its own becomes "?" like other
    // control characters, while tab and line feed stay. Bytes from 0x7F up pass unchanged. A NUL
    // ends the text, and a long comment is cut to 998 characters.
    struct Case {
        std::string text;
        std::string comment;
    } cases[] = {
        {"xy\r\nz\x07", "xy\nz?"},
        {"a\tb\rc", "a\tb?c"},
        {std::string("ab\0cd", 5), "ab"},
        {"\x1F\x7F\xE9", "?\x7F\xE9"},
        {std::string(1200, 'c'), std::string(998, 'c')},
    };
    for (const auto& c : cases) {
        ExifReader reader;
        ASSERT_TRUE(LoadBoth(reader, JpegBuilder().Soi().Comment(c.text).StartOfScan().Data()));
        EXPECT_EQ(std::string(reader.Info->Comment), c.comment) << c.text;
        EXPECT_FALSE(reader.Info->HasExif);
    }
}

TEST(ExifReader, UserCommentText)
{
    // The eight-byte ASCII code is taken off and blanks at both ends are trimmed. A UNICODE code
    // is not decoded: it is read as ordinary text up to its NUL, which leaves the word "UNICODE".
    // A value of four bytes such as "ab  " lies inside its entry and gets no offset. Of 300
    // letters 199 stay.
    struct Case {
        Bytes value;
        std::string comment;
        bool offsetKnown;
    } cases[] = {
        {Text(std::string("ASCII\0\0\0Hello  ", 15)), "Hello", true},
        {Text(std::string("ASCII\0\0\0 Hi", 11)), "Hi", true},
        {Text(std::string("ASCII\0\0\0  ", 10)), "", true},
        {Text(std::string("UNICODE\0H\0i\0", 12)), "UNICODE", true},
        {Text("Plain words"), "Plain words", true},
        {Text("ab  "), "ab", false},
        {Text(std::string("ASCII\0\0\0", 8) + std::string(300, 'w')), std::string(199, 'w'), true},
    };
    for (const auto& c : cases) {
        ExifBuilder exif;
        exif.UserComment(c.value);
        ExifReader reader;
        ASSERT_TRUE(LoadBoth(reader, WithExif(exif)));
        EXPECT_EQ(std::string(reader.Info->Comment), c.comment);
        EXPECT_EQ(reader.Info->UserCommentOffset != 0, c.offsetKnown) << c.comment;
    }
}

// An entry that cannot be read is skipped and its directory read on, as other readers do.
TEST(ExifReader, DirectoryFaultsStopOnlyTheirEntry)
{
    // Adding the 0x20 bytes of the text to this offset gives 0x10 in 32 bits, a small number that
    // would seem to lie inside the segment. The bounds check must therefore not wrap.
    const uint32_t far = 0xFFFFFFF0u;
    // How much is lost depends on where the fault is. A bad TIFF header makes the segment
    // unreadable and HasExif false. A bad entry costs only itself, and a bad link only the
    // directory it leads to, so the make from IFD0 survives while the date may be gone. In each
    // case the picture still loads and LastError names the fault.
    struct Case {
        const char* name;
        std::function<void(ExifBuilder&)> build;
        bool hasExif;
        const char* error;
        const char* make; // read before the fault, or from the intact IFD0
        const char* date; // DateTimeOriginal, in the Exif directory
    } cases[] = {
        {"intact", [](ExifBuilder&) {}, true, "", "Cam", "2013:07:14 10:11:12"},
        {"byte order mark", [](ExifBuilder& e) { e.ByteOrderMark("IM"); }, false,
         "Invalid Exif alignment marker.", "", ""},
        {"magic", [](ExifBuilder& e) { e.Magic(43); }, false, "Invalid Exif start (1)", "", ""},
        {"first offset 7", [](ExifBuilder& e) { e.FirstDirectoryOffset(7); }, false,
         "Suspicious offset of first IFD value", "", ""},
        {"first offset past the segment", [](ExifBuilder& e) { e.FirstDirectoryOffset(5000); },
         false, "Suspicious offset of first IFD value", "", ""},
        {"first offset at the segment's last byte",
         [](ExifBuilder& e) { e.FirstDirectoryOffset(uint32_t(e.Tiff().size()) - 1); }, false,
         "Suspicious offset of first IFD value", "", ""},
        {"format 13 in IFD0",
         [](ExifBuilder& e) { e.RawEntry(ExifDirectory::Ifd0, 0x0110, 13, 1, 0); }, true,
         "Illegal format code in EXIF dir", "Cam", "2013:07:14 10:11:12"},
        {"value past the end in IFD0",
         [](ExifBuilder& e) { e.RawEntry(ExifDirectory::Ifd0, 0x0110, ExifAscii, 20, 4000); },
         true, "Illegal pointer offset value in EXIF.", "Cam", "2013:07:14 10:11:12"},
        {"offset that wraps in 32 bits",
         [=](ExifBuilder& e) { e.RawEntry(ExifDirectory::Ifd0, 0x0110, ExifAscii, 0x20, far); },
         true, "Illegal pointer offset value in EXIF.", "Cam", "2013:07:14 10:11:12"},
        {"count that overflows",
         [](ExifBuilder& e) {
             // 0x80000000 doubles of 8 bytes come to 2^34 bytes, which is 0 when cut to 32 bits. A
             // size worked out in 32 bits would pass as an empty value.
             e.RawEntry(ExifDirectory::Ifd0, 0x0110, ExifDouble, 0x80000000u, 8);
         },
         true, "Illegal pointer offset value in EXIF.", "Cam", "2013:07:14 10:11:12"},
        {"Exif link past the end",
         [](ExifBuilder& e) { e.RawEntry(ExifDirectory::Ifd0, 0x8769, ExifLong, 1, 5000); }, true,
         "Illegal subdirectory link", "Cam", ""},
        {"next directory past the end",
         [](ExifBuilder& e) { e.NextDirectoryOffset(ExifDirectory::Ifd0, 5000); }, true,
         "Illegal subdirectory link", "Cam", "2013:07:14 10:11:12"},
        {"fault in the Exif directory leaves IFD0 going",
         [](ExifBuilder& e) { e.RawEntry(ExifDirectory::Exif, 0x9004, 99, 1, 0); }, true,
         "Illegal format code in EXIF dir", "Cam", "2013:07:14 10:11:12"},
        {"Exif directory larger than the data",
         [](ExifBuilder& e) {
             // From offset 30 of data cut to 60 bytes there is room for the count and two entries
             // of 12, fewer than the count found there asks for. The make survives because "Cam"
             // fits inside its own entry.
             e.RawEntry(ExifDirectory::Ifd0, 0x8769, ExifLong, 1, 30).TruncateTo(60);
         },
         true, "Illegally sized directory", "Cam", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExifBuilder exif;
        exif.Make("Cam").DateTimeOriginal("2013:07:14 10:11:12");
        // The fault goes in after the valid values, so every case starts from the same intact
        // segment.
        c.build(exif);
        ExifReader reader;
        EXPECT_TRUE(LoadBoth(reader, WithExif(exif))) << "the walk goes on to SOS";
        EXPECT_EQ(reader.Info->HasExif, c.hasExif);
        EXPECT_EQ(reader.LastError, c.error);
        EXPECT_STREQ(reader.Info->Make, c.make);
        EXPECT_STREQ(reader.Info->DateTimeOriginal, c.date);
        // The frame header comes after the Exif segment, so its width shows that the walk went on.
        EXPECT_EQ(reader.Info->Width, 64);
    }
}

// Directories that lead back to themselves or to an earlier one must not be followed without end.
// Offset 8 is IFD0, right behind the eight-byte TIFF header. Reaching the checks at all is half of
// the test; the other half is that values read on the way are kept.
TEST(ExifReader, DirectoryLoopsEnd)
{
    struct Case {
        const char* name;
        std::function<void(ExifBuilder&)> build;
    } cases[] = {
        {"IFD0 is its own next directory",
         [](ExifBuilder& e) { e.NextDirectoryOffset(ExifDirectory::Ifd0, 8); }},
        {"IFD0 links to itself as its Exif directory",
         [](ExifBuilder& e) { e.RawEntry(ExifDirectory::Ifd0, 0x8769, ExifLong, 1, 8); }},
        {"the Exif directory links back to IFD0",
         [](ExifBuilder& e) { e.RawEntry(ExifDirectory::Exif, 0xA005, ExifLong, 1, 8); }},
        {"the Exif directory is its own next",
         [](ExifBuilder& e) {
             e.NextDirectoryOffset(ExifDirectory::Exif, e.DirectoryOffset(ExifDirectory::Exif));
         }},
        {"IFD1 links back to IFD0",
         [](ExifBuilder& e) {
             // The entry is there so that IFD1 exists and can carry the link back.
             e.Short(ExifDirectory::Ifd1, 0x0103, 6).NextDirectoryOffset(ExifDirectory::Ifd1, 8);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExifBuilder exif;
        exif.Make("Cam").Orientation(6).DateTimeOriginal("2013:07:14 10:11:12");
        c.build(exif);
        ExifReader reader;
        EXPECT_TRUE(LoadBoth(reader, WithExif(exif)));
        EXPECT_TRUE(reader.Info->HasExif);
        EXPECT_STREQ(reader.Info->Make, "Cam");
        EXPECT_EQ(reader.Info->Orientation, 6);
    }
}

// Tags 0x0201 and 0x0202 give the thumbnail's offset and length. An offset of 0, a length of 0 or
// an end beyond the data each mean no thumbnail, and then the pointer is null and the size 0
// together, so neither can be used without the other.
TEST(ExifReader, ThumbnailMustLieInsideTheData)
{
    struct Case {
        uint32_t offset;
        uint32_t length;
        bool kept;
    } cases[] = {{0, 10, false}, {40, 0, false}, {40, 10, true}, {40, 100000, false}};
    for (const auto& c : cases) {
        ExifBuilder exif;
        exif.Make("Cam");
        exif.Long(ExifDirectory::Ifd1, 0x0201, c.offset).Long(ExifDirectory::Ifd1, 0x0202, c.length);
        ExifReader reader;
        ASSERT_TRUE(LoadBoth(reader, WithExif(exif)));
        EXPECT_EQ(reader.Info->Thumbnail != nullptr, c.kept) << c.offset << "+" << c.length;
        EXPECT_EQ(reader.Info->ThumbnailSize, c.kept ? static_cast<int32_t>(c.length) : 0);
    }
}

// A capture date in IFD0 and a make in the Interop directory are accepted although they usually
// stand elsewhere. The directory that does make a difference is IFD1, whose orientation,
// resolution and date are left out.
TEST(ExifReader, TagsCountInWhicheverDirectoryTheyStand)
{
    ExifBuilder exif;
    exif.Text(ExifDirectory::Ifd0, 0x9003, "2001:01:01 01:01:01");
    exif.Text(ExifDirectory::Interop, 0x010F, "FromInterop");
    ExifReader reader;
    ASSERT_TRUE(LoadBoth(reader, WithExif(exif)));
    EXPECT_STREQ(reader.Info->DateTimeOriginal, "2001:01:01 01:01:01");
    EXPECT_STREQ(reader.Info->Make, "FromInterop");
}

// The first segment that can be read supplies the whole record, and later ones neither replace nor
// add to it. A broken one does not count as the first, so the next gets its turn.
TEST(ExifReader, FirstReadableExifSectionIsThePictures)
{
    ExifBuilder first;
    first.Make("First").Model("Kept model").DateTimeOriginal("2001:01:01 01:01:01");
    ExifBuilder second(ExifByteOrder::Motorola);
    second.Make("Second").DateTimeOriginal("2002:02:02 02:02:02");
    ExifBuilder broken;
    broken.Magic(7);
    struct Case {
        const char* name;
        const ExifBuilder* segments[2];
        bool hasExif;
        const char* make;
        const char* date;
    } cases[] = {
        {"a valid later segment", {&first, &second}, true, "First", "2001:01:01 01:01:01"},
        {"a broken later segment", {&first, &broken}, true, "First", "2001:01:01 01:01:01"},
        {"a broken first segment", {&broken, &second}, true, "Second", "2002:02:02 02:02:02"},
        {"two broken segments", {&broken, &broken}, false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each place receives the position of its segment's TIFF header, so the checks below can
        // tell which of the two was read.
        size_t tiffs[2] = {};
        const Bytes bytes = JpegBuilder()
                                .Soi()
                                .Exif(*c.segments[0], &tiffs[0])
                                .Exif(*c.segments[1], &tiffs[1])
                                .FrameHeader(64, 48)
                                .StartOfScan()
                                .Data();
        ExifReader reader;
        ASSERT_TRUE(LoadBoth(reader, bytes));
        EXPECT_EQ(reader.Info->HasExif, c.hasExif);
        EXPECT_STREQ(reader.Info->Make, c.make);
        EXPECT_STREQ(reader.Info->DateTimeOriginal, c.date);
        // Only the segment read is kept, with the frame header and the scan.
        EXPECT_EQ(reader.SectionCount, c.hasExif ? 3 : 2);
        // Segments are counted whether or not they can be read, and also when an earlier one has
        // already been taken.
        EXPECT_EQ(reader.ExifSegmentsSeen, 2);
        if (!c.hasExif)
            continue;
        // With a broken first segment, the positions must be those of the second one.
        const size_t tiff = tiffs[c.segments[0] == &broken ? 1 : 0];
        EXPECT_EQ(reader.Info->TiffHeaderPosition, static_cast<int64_t>(tiff));
        // The segment begins at its 0xFF, ten bytes ahead of the TIFF header.
        EXPECT_EQ(reader.ExifSegmentPosition, static_cast<int64_t>(tiff) - 10);
        EXPECT_EQ(std::string(bytes.begin() + reader.Info->DateTimeOriginalPosition,
                              bytes.begin() + reader.Info->DateTimeOriginalPosition + 19),
                  c.date);
    }
}

// The directories may stand far behind the header, with the thumbnail in between. A first
// directory offset above 29000 is large but lies inside the segment, so it must not be rejected as
// suspicious.
TEST(ExifReader, FirstDirectoryBehindTheThumbnail)
{
    const Bytes thumbnail = JpegBuilder().Soi().Image(16, 12).Data();
    for (ExifByteOrder order : {ExifByteOrder::Intel, ExifByteOrder::Motorola}) {
        SCOPED_TRACE(int(order));
        ExifBuilder exif(order);
        exif.Make("NIKON CORPORATION").Model("NIKON D70s").Orientation(6);
        exif.DateTimeOriginal("2006:10:07 14:25:33").Thumbnail(thumbnail);
        exif.DirectoriesAfterThumbnail(29000);
        // Checks the builder first: with the directories near the start, the rest would pass
        // without testing this layout.
        ASSERT_GT(exif.DirectoryOffset(ExifDirectory::Ifd0), 29000u);
        size_t tiff = 0;
        const Bytes bytes = JpegBuilder().Soi().Exif(exif, &tiff).Image(32, 24).Data();
        ExifReader reader;
        ASSERT_TRUE(LoadBoth(reader, bytes));
        const PictureExifInfo& i = *reader.Info;
        EXPECT_TRUE(i.HasExif) << reader.LastError;
        EXPECT_STREQ(i.Make, "NIKON CORPORATION");
        EXPECT_STREQ(i.Model, "NIKON D70s");
        EXPECT_EQ(i.Orientation, 6);
        EXPECT_STREQ(i.DateTimeOriginal, "2006:10:07 14:25:33");
        ASSERT_GT(i.DateTimeOriginalPosition, 0);
        EXPECT_EQ(i.DateTimeOriginalPosition,
                  static_cast<int64_t>(tiff + exif.ValueOffset(ExifDirectory::Exif,
                                                               TagDateTimeOriginal)));
        EXPECT_EQ(std::string(bytes.begin() + i.DateTimeOriginalPosition,
                              bytes.begin() + i.DateTimeOriginalPosition + 19),
                  "2006:10:07 14:25:33");
        ASSERT_EQ(i.ThumbnailSize, static_cast<int32_t>(thumbnail.size()));
        // Compares the bytes themselves, since a wrong offset could still give the right size.
        EXPECT_EQ(Bytes(i.Thumbnail, i.Thumbnail + i.ThumbnailSize), thumbnail);
    }
}

TEST(ExifReader, ShortAndForeignApp1Sections)
{
    // The four letters "Exif" are enough for the segment to count as Exif data, even if nothing
    // usable follows; with "Exi" or an XMP address it is some other section and raises no error.
    // In the nine-byte case the order mark II is intact but the magic number is cut after its
    // first byte.
    struct Case {
        const char* name;
        Bytes data;
        bool exif; // an EXIF segment, unreadable
        const char* error;
    } cases[] = {
        {"empty", {}, false, ""},
        {"Exi", Text("Exi"), false, ""},
        {"Exif only", Text("Exif"), true, "Invalid Exif alignment marker."},
        {"Exif and header cut", Text(std::string("Exif\0\0II*", 9)), true,
         "Invalid Exif start (1)"},
        {"XMP", Text("http://ns.adobe.com/xap/1.0/"), false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExifReader reader;
        ASSERT_TRUE(LoadBoth(reader, JpegBuilder().Soi().App1(c.data).StartOfScan().Data()));
        EXPECT_FALSE(reader.Info->HasExif);
        EXPECT_EQ(reader.LastError, c.error);
        // An unreadable segment is not kept: a later one may be the picture's.
        EXPECT_EQ(reader.SectionCount, 1);
        EXPECT_EQ(reader.ExifSegmentsSeen, c.exif ? 1 : 0);
    }
}

// Markers from 0xC0 to 0xCF are frame headers except C4, C8 and CC, which have other uses. Every
// case has an ordinary frame of 1000 by 20 first: a second real frame header replaces its values,
// and one of the exceptions leaves them alone. A frame with one component is not in colour.
TEST(ExifReader, FrameHeaders)
{
    struct Case {
        uint8_t marker;
        uint8_t components;
        bool frame;
    } cases[] = {
        {0xC0, 3, true}, {0xC2, 1, true}, {0xCF, 3, true}, {0xC4, 3, false}, {0xC8, 3, false},
        {0xCC, 3, false},
    };
    for (const auto& c : cases) {
        ExifReader reader;
        ASSERT_TRUE(LoadBoth(reader, JpegBuilder()
                                         .Soi()
                                         .FrameHeader(1000, 20, 3)
                                         .FrameHeader(4000, 3000, c.components, c.marker)
                                         .StartOfScan()
                                         .Data()));
        EXPECT_EQ(reader.Info->Width, c.frame ? 4000 : 1000) << int(c.marker);
        EXPECT_EQ(reader.Info->Height, c.frame ? 3000 : 20) << int(c.marker);
        EXPECT_EQ(reader.Info->Process, c.frame ? c.marker : 0xC0) << int(c.marker);
        EXPECT_EQ(reader.Info->IsColor, c.frame && c.components != 3 ? 0 : 1) << int(c.marker);
    }
    // A frame header too short for its fields is kept and not read.
    ExifReader reader;
    // Three data bytes end before the width, so the width stays 0 and the walk still reaches the
    // scan.
    ASSERT_TRUE(LoadBoth(reader, JpegBuilder().Soi().Section(0xC0, {8, 0, 1}).StartOfScan().Data()));
    EXPECT_EQ(reader.Info->Width, 0);
}

// Pictures with and without Exif data take turns, so each one without follows one that filled the
// record. A date, orientation, comment or offset left over from that file would fail at once.
TEST(ExifReader, OneReaderForManyFiles)
{
    TempDir temp;
    ExifReader reader;
    for (int n = 0; n < 100; ++n) {
        const bool withExif = n % 2 == 0;
        JpegBuilder jpeg;
        jpeg.Soi();
        if (withExif)
            jpeg.Exif(ExifBuilder().Orientation(6).DateTimeOriginal("2013:07:14 10:11:12"));
        for (int s = 0; s < 15; ++s)
            jpeg.Section(0xE3, {static_cast<uint8_t>(s)});
        jpeg.Comment(withExif ? "with" : "without").FrameHeader(10, 10).StartOfScan();
        const wxString path = temp / wxString::Format("%03d.JPG", n);
        ASSERT_TRUE(jpeg.WriteTo(path));
        ASSERT_TRUE(reader.Load(path)) << n << ": " << reader.LastError;
        EXPECT_EQ(reader.Info->HasExif, withExif) << n;
        EXPECT_STREQ(reader.Info->DateTimeOriginal, withExif ? "2013:07:14 10:11:12" : "") << n;
        EXPECT_EQ(reader.Info->Orientation, withExif ? 6 : 0) << n;
        EXPECT_STREQ(reader.Info->Comment, withExif ? "with" : "without") << n;
        EXPECT_EQ(reader.Info->DateTimeOriginalOffset != 0, withExif) << n;
    }
}

// Makes sure that the builder's file is a real JPEG and not just something this reader accepts.
TEST(ExifReader, RealPictureFromTheBuilderDecodes)
{
    TempDir temp;
    const wxString path = temp / "01--.JPG";
    ASSERT_TRUE(WriteCameraJpeg(path, CameraJpeg{320, 200, "2013:07:14 10:11:12", 8, "Cam", "M1",
                                                 ExifByteOrder::Motorola, true}));
    ExifReader reader;
    ASSERT_TRUE(reader.Load(path));
    EXPECT_EQ(reader.Info->Width, 320);
    EXPECT_EQ(reader.Info->Height, 200);
    EXPECT_EQ(reader.Info->Orientation, 8);
    EXPECT_STREQ(reader.Info->DateTimeOriginal, "2013:07:14 10:11:12");
    EXPECT_STREQ(reader.Info->Make, "Cam");

    wxImage image;
    // wxImage can decode the file only if its JPEG handler has been registered beforehand. The
    // size it reports is the stored 320 by 200, the same as the reader's, although the picture
    // carries orientation 8.
    ASSERT_TRUE(image.LoadFile(path, wxBITMAP_TYPE_JPEG));
    EXPECT_EQ(image.GetWidth(), 320);
    EXPECT_EQ(image.GetHeight(), 200);
}

TEST(ExifReader, DeleteClearsTheHolder)
{
    ExifReader* reader = new ExifReader;
    ASSERT_TRUE(reader->Load(wxString(VARDELO_FIXTURES_DIR "/camera/Canon_40D.jpg")));
    // The function clears the caller's own pointer, so calling it again with the null pointer does
    // nothing.
    DeleteExifReader(reader);
    EXPECT_EQ(reader, nullptr);
    DeleteExifReader(reader);
    EXPECT_EQ(reader, nullptr);

    // A record the reader does not own outlives it.
    PictureExifInfo outside{};
    reader = new ExifReader;
    // The order matters: the reader's own record is freed before its pointer is replaced, or
    // nothing would free it any more. OwnsInfo must then be false before the reader is deleted,
    // since `outside` lives on the stack and must not be freed.
    delete reader->Info;
    reader->Info = &outside;
    reader->OwnsInfo = false;
    ASSERT_TRUE(reader->Load(wxString(VARDELO_FIXTURES_DIR "/camera/Canon_40D.jpg")));
    DeleteExifReader(reader);
    // Read after the reader is gone: the values it loaded are still in the outside record.
    EXPECT_STREQ(outside.Make, "Canon");
}
