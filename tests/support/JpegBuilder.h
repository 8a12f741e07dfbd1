// Builds JPEG files for tests, section by section, with EXIF data of the test's choosing.
//
//   ExifBuilder exif(ExifByteOrder::Motorola);
//   exif.Make("Canon").DateTimeOriginal("2013:07:14 10:11:12").Orientation(6);
//   std::vector<uint8_t> file = JpegBuilder().Soi().Jfif().Exif(exif).Image(32, 24).Data();
//
// For a real picture in one call: WriteCameraJpeg(path, CameraJpeg{4000, 3000, "2013:...", 6}).
//
// Nothing is checked: a builder writes whatever it is told, so that tests can make broken files
// (bad lengths, offsets past the end, directories linking to themselves) as easily as good ones.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

enum class ExifByteOrder { Intel, Motorola }; // "II" little-endian, "MM" big-endian

// The four directories of an EXIF segment. The Exif directory is linked from IFD0 (tag 0x8769)
// and the interoperability directory from the Exif directory (0xA005) as soon as they hold an
// entry; IFD1 (the thumbnail's) is IFD0's next directory as soon as it holds one.
enum class ExifDirectory { Ifd0, Exif, Interop, Ifd1 };

// TIFF format codes.
enum ExifFormat : uint16_t {
    ExifByte = 1,
    ExifAscii = 2,
    ExifShort = 3,
    ExifLong = 4,
    ExifRational = 5,
    ExifSByte = 6,
    ExifUndefined = 7,
    ExifSShort = 8,
    ExifSLong = 9,
    ExifSRational = 10,
    ExifFloat = 11,
    ExifDouble = 12,
};

// The TIFF data of an EXIF segment. Entries are written in the order they are added; values of
// more than 4 bytes go into a data area behind the directories.
class ExifBuilder {
public:
    explicit ExifBuilder(ExifByteOrder order = ExifByteOrder::Intel);

    // The usual tags in their usual directories.
    ExifBuilder& Make(const std::string& text);              // IFD0 0x010F
    ExifBuilder& Model(const std::string& text);             // IFD0 0x0110
    ExifBuilder& Orientation(uint16_t value);                // IFD0 0x0112, SHORT
    ExifBuilder& DateTime(const std::string& text);          // IFD0 0x0132
    ExifBuilder& DateTimeOriginal(const std::string& text);  // Exif 0x9003
    ExifBuilder& DateTimeDigitized(const std::string& text); // Exif 0x9004
    // Exif 0x9286, UNDEFINED: the 8-byte character code ("ASCII\0\0\0", "UNICODE\0", ...) is
    // part of `bytes`.
    ExifBuilder& UserComment(const Bytes& bytes);
    // IFD1: JPEGInterchangeFormat (0x0201) and its length (0x0202), with the bytes at the end
    // of the TIFF data.
    ExifBuilder& Thumbnail(const Bytes& jpeg);
    // Lays the thumbnail (and `padding` zero bytes) between the TIFF header and IFD0, whose
    // offset the header then gives, as some cameras do.
    ExifBuilder& DirectoriesAfterThumbnail(size_t padding = 0);

    // Any tag, encoded in the segment's byte order. Text gets its closing NUL.
    ExifBuilder& Text(ExifDirectory dir, uint16_t tag, const std::string& text);
    ExifBuilder& Short(ExifDirectory dir, uint16_t tag, uint16_t value);
    ExifBuilder& Long(ExifDirectory dir, uint16_t tag, uint32_t value);
    // One value of an integer type (BYTE, SHORT, LONG or their signed forms), in its size.
    ExifBuilder& Integer(ExifDirectory dir, uint16_t tag, uint16_t format, int64_t value);
    ExifBuilder& Rational(ExifDirectory dir, uint16_t tag, uint32_t numerator,
                          uint32_t denominator);
    ExifBuilder& SRational(ExifDirectory dir, uint16_t tag, int32_t numerator,
                           int32_t denominator);
    ExifBuilder& Double(ExifDirectory dir, uint16_t tag, double value);
    // `value` as it stands in the file (already in the segment's byte order).
    ExifBuilder& Value(ExifDirectory dir, uint16_t tag, uint16_t format, uint32_t count,
                       const Bytes& value);
    // An entry written verbatim: its 4-byte value field holds `valueField` (an offset or an
    // inline value) whatever the format and count say. A raw 0x8769/0xA005 entry replaces the
    // automatic link.
    ExifBuilder& RawEntry(ExifDirectory dir, uint16_t tag, uint16_t format, uint32_t count,
                          uint32_t valueField);

    // Header and link overrides for broken segments.
    ExifBuilder& ByteOrderMark(const std::string& twoBytes); // instead of "II"/"MM"
    ExifBuilder& Magic(uint16_t value);                      // instead of 42
    ExifBuilder& FirstDirectoryOffset(uint32_t offset);      // IFD0 stays at 8
    ExifBuilder& NextDirectoryOffset(ExifDirectory dir, uint32_t offset);
    // The TIFF type of the automatic link from IFD0 to the Exif directory (LONG unless told:
    // 13 is TIFF's IFD type).
    ExifBuilder& ExifLinkFormat(uint16_t format);
    // Cuts the TIFF data to its first `length` bytes.
    ExifBuilder& TruncateTo(size_t length);

    // The TIFF data, from its "II"/"MM" header on.
    Bytes Tiff() const;
    // The APP1 data: "Exif", two NULs and the TIFF data.
    Bytes Segment() const;

    // Where things landed in the TIFF data (offsets from its first byte).
    uint32_t DirectoryOffset(ExifDirectory dir) const;
    // The offset of the first entry's value with that tag in that directory: in the data area
    // or in the entry's own value field. Fails the calling test when there is none.
    uint32_t ValueOffset(ExifDirectory dir, uint16_t tag) const;

private:
    struct Entry {
        uint16_t tag;
        uint16_t format;
        uint32_t count;
        Bytes value;
        std::optional<uint32_t> rawField;
    };
    struct Layout;

    ExifBuilder& Add(ExifDirectory dir, Entry entry);
    Layout Lay() const;
    void Put16(Bytes& out, size_t at, uint32_t value) const;
    void Put32(Bytes& out, size_t at, uint32_t value) const;
    Bytes Encode16(uint32_t value) const;
    Bytes Encode32(uint32_t value) const;
    bool HasTag(ExifDirectory dir, uint16_t tag) const;

    ExifByteOrder order_;
    std::vector<Entry> entries_[4];
    Bytes thumbnail_;
    std::optional<std::string> byteOrderMark_;
    std::optional<uint16_t> magic_;
    std::optional<uint32_t> firstOffset_;
    std::optional<size_t> leadingPadding_;
    std::optional<uint32_t> nextOffset_[4];
    std::optional<size_t> truncateTo_;
    uint16_t exifLinkFormat_ = ExifLong;
};

// A JPEG file, section by section. Sizes count every byte added so far, so a test can note
// where the next section will start.
class JpegBuilder {
public:
    JpegBuilder& Soi();
    // APP0 "JFIF" of the given length field (16 is what encoders write), zero-padded or cut.
    JpegBuilder& Jfif(uint16_t length = 16);
    // APP1 with the EXIF segment; `tiffPosition`, when given, receives the file position of
    // the TIFF header.
    JpegBuilder& Exif(const ExifBuilder& exif, size_t* tiffPosition = nullptr);
    // APP1 with raw data behind the length field (an "Exif" that is not one, a cut segment).
    JpegBuilder& App1(const Bytes& data);
    // APP1 with an XMP packet.
    JpegBuilder& Xmp(const std::string& packet);
    // APP2 "ICC_PROFILE" with a profile of `profileBytes` filler bytes.
    JpegBuilder& Icc(size_t profileBytes = 128);
    // An ICC profile in APP2 "ICC_PROFILE" chunks of at most `chunkBytes` profile bytes each,
    // numbered from 1.
    JpegBuilder& IccChunks(const Bytes& profile, size_t chunkBytes);
    // APP13 "Photoshop 3.0" with an 8BIM IPTC block holding `caption` as its caption (2:120).
    JpegBuilder& Iptc(const std::string& caption);
    // COM with the bytes of `text` as they are.
    JpegBuilder& Comment(const std::string& text);
    // Any section: 0xFF, the marker, a length field of data + 2 and the data.
    JpegBuilder& Section(uint8_t marker, const Bytes& data);
    // A baseline frame header (SOF0 unless told otherwise).
    JpegBuilder& FrameHeader(uint16_t width, uint16_t height, uint8_t components = 3,
                             uint8_t marker = 0xC0);
    // A start-of-scan header, where a reader stops; no image data follows.
    JpegBuilder& StartOfScan();
    JpegBuilder& Eoi();
    // Bytes as they are: fill bytes, broken lengths, a file cut short.
    JpegBuilder& Raw(const Bytes& bytes);
    // The tables, frame header, scan and EOI of a real encoded image of that size (a colour
    // gradient), so that the file decodes.
    JpegBuilder& Image(int width, int height);

    size_t Size() const { return bytes_.size(); }
    const Bytes& Data() const { return bytes_; }
    bool WriteTo(const wxString& path) const;

private:
    Bytes bytes_;
};

// A real camera-like picture: SOI, optional JFIF APP0, EXIF APP1 and a decodable image.
struct CameraJpeg {
    int width = 64;
    int height = 48;
    std::string dateTimeOriginal;  // empty: no tag
    uint16_t orientation = 0;      // 0: no tag
    std::string make = "Testcam";  // empty: no tag
    std::string model = "TC-1";    // empty: no tag
    ExifByteOrder order = ExifByteOrder::Intel;
    bool jfif = false;
};
Bytes MakeCameraJpeg(const CameraJpeg& picture);
bool WriteCameraJpeg(const wxString& path, const CameraJpeg& picture);

// The image sections (after SOI, without an APP0) of a real encoded gradient of that size.
Bytes EncodeImageSections(int width, int height, int quality = 85);

// A whole camera file of a picture with detail everywhere (shapes, gradients and sensor-like
// noise), so that it compresses as a real photograph does; `seed` varies the picture. Its EXIF
// section names a camera, orientation 1 and a date.
Bytes DetailedCameraJpeg(int width, int height, unsigned seed, int quality);

// Broken pictures that a lenient decoder still turns into an image (grey where data is
// missing). The picture's bytes cut to `keep` bytes: no EOI, the scan ends early.
Bytes TruncatedJpeg(const Bytes& jpeg, size_t keep);
// The picture with a stretch from the middle of its scan data cut out: the file still ends in
// EOI, but the decoder meets it before the last blocks (corrupt data).
Bytes DamagedScanJpeg(const Bytes& jpeg);
// SOI, a quantisation table, a one-component baseline frame header declaring width x height, a
// scan header and eight bytes of data: 104 bytes that claim a picture of any size.
Bytes OversizedJpeg(uint16_t width, uint16_t height);

// A whole grey progressive picture whose DC and first `separatedCoefficients` (0 to 63) AC
// coefficients come a bit at a time, each bit in a scan of its own, and the other coefficients
// in one more scan: 11 * (separatedCoefficients + 1) scans and that one (704 at 63).
Bytes ManyScanJpeg(int width, int height, int separatedCoefficients);

// A whole 4:4:4 colour progressive picture (a gentle gradient, few bytes) in `scans` scans (6
// to 192), each of one component: its DC, then its AC coefficients one at a time, then the
// rest at once.
Bytes ManyScanColourJpeg(int width, int height, int scans);
// The picture of ManyScanColourJpeg of the fewest whole blocks whose `scans` scans times its
// blocks pass the codec's bound (MaxJpegScanBlocks): sound, but refused for its cost. `blocks`
// receives its blocks, all components counted.
Bytes OverTheScanBoundJpeg(int scans, uint64_t* blocks = nullptr);

// The orientation-8 camera picture of the fixtures with four bytes changed inside its scan:
// djpeg stops there with "Corrupt JPEG data: bad Huffman code".
Bytes BadHuffmanCodeJpeg();

// An ICC profile of `size` bytes (at least 132): a display profile header declaring
// `colourSpace` ("RGB ", "CMYK", "GRAY") and the XYZ connection space, no tags, filler behind.
Bytes IccProfile(size_t size, const std::string& colourSpace);

// Writes bytes to a file, replacing it; false on failure.
bool WriteBytes(const wxString& path, const Bytes& bytes);
