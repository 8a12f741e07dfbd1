/*
 * Composes JPEG and EXIF bytes for tests, both well-formed and deliberately broken. ExifBuilder
 * collects directory entries and overrides; Lay then plans every offset, and Tiff writes the bytes
 * to that plan, so the two must agree on sizes. JpegBuilder appends sections in call order and
 * does not check that the sequence makes a valid file. The free functions join both with picture
 * data from libjpeg or wxImage, or damage a finished file.
 */
#include "support/JpegBuilder.h"

#include "base/JpegCodec.h"
#include "support/LibjpegEncoding.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include <jpeglib.h>

namespace {

constexpr uint16_t TagExifLink = 0x8769;
constexpr uint16_t TagInteropLink = 0xA005;
constexpr uint16_t TagThumbnailOffset = 0x0201;
constexpr uint16_t TagThumbnailLength = 0x0202;

// The enumerators serve as indices into arrays of four. Lay also relies on Ifd0 being 0, because
// its loop over the optional directories starts at 1.
size_t Index(ExifDirectory dir)
{
    return static_cast<size_t>(dir);
}

void Append(Bytes& out, const Bytes& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

void Append(Bytes& out, const std::string& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

} // namespace

// The plan that Lay makes, Tiff writes and the offset queries read. Its offsets count from the
// first byte of the TIFF header, and its entries are copies, so adding links leaves the builder
// unchanged.
struct ExifBuilder::Layout {
    // Entries per directory, automatic links included, in writing order.
    std::vector<Entry> entries[4];
    // True for Ifd0 in every layout, for the others only when they have entries.
    bool present[4] = {};
    // Stays 0 for a directory that is not written.
    uint32_t directoryOffset[4] = {};
    // Per directory and entry: where its value lies in the TIFF data.
    std::vector<uint32_t> valueOffset[4];
    uint32_t thumbnailOffset = 0;
    // Length of the whole TIFF block before any truncation.
    size_t size = 0;
};

ExifBuilder::ExifBuilder(ExifByteOrder order) : order_(order) {}

// Entries keep their call order; nothing is sorted and repeated tags are not merged, so a test can
// write a directory that breaks the ascending tag order of TIFF.
ExifBuilder& ExifBuilder::Add(ExifDirectory dir, Entry entry)
{
    entries_[Index(dir)].push_back(std::move(entry));
    return *this;
}

Bytes ExifBuilder::Encode16(uint32_t value) const
{
    Bytes out(2);
    Put16(out, 0, value);
    return out;
}

Bytes ExifBuilder::Encode32(uint32_t value) const
{
    Bytes out(4);
    Put32(out, 0, value);
    return out;
}

// The buffer must already reach past `at + 1`. Bits above the low 16 are dropped; 0x8769 is
// written as 87 69 for Motorola and as 69 87 otherwise.
void ExifBuilder::Put16(Bytes& out, size_t at, uint32_t value) const
{
    if (order_ == ExifByteOrder::Motorola) {
        out[at] = static_cast<uint8_t>(value >> 8);
        out[at + 1] = static_cast<uint8_t>(value);
    } else {
        out[at] = static_cast<uint8_t>(value);
        out[at + 1] = static_cast<uint8_t>(value >> 8);
    }
}

void ExifBuilder::Put32(Bytes& out, size_t at, uint32_t value) const
{
    for (int i = 0; i < 4; ++i) {
        // Motorola order shifts by 24, 16, 8, 0 and the other order by 0, 8, 16, 24.
        const int shift = order_ == ExifByteOrder::Motorola ? 24 - 8 * i : 8 * i;
        out[at + i] = static_cast<uint8_t>(value >> shift);
    }
}

// The count includes the closing NUL. "TC-24" gives six bytes and is stored outside its entry,
// while a text of up to three characters fits into the entry itself.
ExifBuilder& ExifBuilder::Text(ExifDirectory dir, uint16_t tag, const std::string& text)
{
    Bytes value(text.begin(), text.end());
    value.push_back(0);
    const auto count = static_cast<uint32_t>(value.size());
    return Add(dir, {tag, ExifAscii, count, std::move(value), std::nullopt});
}

ExifBuilder& ExifBuilder::Short(ExifDirectory dir, uint16_t tag, uint16_t value)
{
    return Add(dir, {tag, ExifShort, 1, Encode16(value), std::nullopt});
}

ExifBuilder& ExifBuilder::Long(ExifDirectory dir, uint16_t tag, uint32_t value)
{
    return Add(dir, {tag, ExifLong, 1, Encode32(value), std::nullopt});
}

ExifBuilder& ExifBuilder::Integer(ExifDirectory dir, uint16_t tag, uint16_t format, int64_t value)
{
    // Keeps the low 32 bits, so a negative value retains its two's complement pattern: -1 becomes
    // FF, FFFF or FFFFFFFF depending on the width chosen below. Formats not named there get four
    // bytes.
    const auto bits = static_cast<uint32_t>(value);
    Bytes bytes;
    if (format == ExifByte || format == ExifSByte)
        bytes = {static_cast<uint8_t>(bits)};
    else if (format == ExifShort || format == ExifSShort)
        bytes = Encode16(bits & 0xFFFF);
    else
        bytes = Encode32(bits);
    return Add(dir, {tag, format, 1, bytes, std::nullopt});
}

// Numerator first, then denominator, each in the builder's byte order. The pair counts as one
// value of eight bytes, too large to sit in the entry.
ExifBuilder& ExifBuilder::Rational(ExifDirectory dir, uint16_t tag, uint32_t numerator,
                                   uint32_t denominator)
{
    Bytes value = Encode32(numerator);
    Append(value, Encode32(denominator));
    return Add(dir, {tag, ExifRational, 1, std::move(value), std::nullopt});
}

ExifBuilder& ExifBuilder::SRational(ExifDirectory dir, uint16_t tag, int32_t numerator,
                                    int32_t denominator)
{
    Bytes value = Encode32(static_cast<uint32_t>(numerator));
    Append(value, Encode32(static_cast<uint32_t>(denominator)));
    return Add(dir, {tag, ExifSRational, 1, std::move(value), std::nullopt});
}

// Copies the bit pattern and orders its two halves to match the byte order, since Encode32 only
// arranges bytes within a half. 1.0 is 0x3FF0000000000000: Motorola data starts with 3F F0, the
// other order ends with F0 3F.
ExifBuilder& ExifBuilder::Double(ExifDirectory dir, uint16_t tag, double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const auto high = static_cast<uint32_t>(bits >> 32);
    const auto low = static_cast<uint32_t>(bits);
    Bytes encoded = Encode32(order_ == ExifByteOrder::Motorola ? high : low);
    Append(encoded, Encode32(order_ == ExifByteOrder::Motorola ? low : high));
    return Add(dir, {tag, ExifDouble, 1, std::move(encoded), std::nullopt});
}

// Format, count and bytes are taken as given and not compared, so the count may contradict the
// data.
ExifBuilder& ExifBuilder::Value(ExifDirectory dir, uint16_t tag, uint16_t format, uint32_t count,
                                const Bytes& value)
{
    return Add(dir, {tag, format, count, value, std::nullopt});
}

// The number goes unchanged into the last four bytes of the entry. Lay reserves no room for a
// value and does not patch the field, even under a link tag, so it can point anywhere.
ExifBuilder& ExifBuilder::RawEntry(ExifDirectory dir, uint16_t tag, uint16_t format,
                                   uint32_t count, uint32_t valueField)
{
    return Add(dir, {tag, format, count, {}, valueField});
}

// Affects only the link that Lay adds by itself. Its value is still written as a four-byte offset,
// whatever format is named.
ExifBuilder& ExifBuilder::ExifLinkFormat(uint16_t format)
{
    exifLinkFormat_ = format;
    return *this;
}

ExifBuilder& ExifBuilder::Make(const std::string& text)
{
    return Text(ExifDirectory::Ifd0, 0x010F, text);
}
ExifBuilder& ExifBuilder::Model(const std::string& text)
{
    return Text(ExifDirectory::Ifd0, 0x0110, text);
}
ExifBuilder& ExifBuilder::Orientation(uint16_t value)
{
    return Short(ExifDirectory::Ifd0, 0x0112, value);
}
ExifBuilder& ExifBuilder::DateTime(const std::string& text)
{
    return Text(ExifDirectory::Ifd0, 0x0132, text);
}
ExifBuilder& ExifBuilder::DateTimeOriginal(const std::string& text)
{
    return Text(ExifDirectory::Exif, 0x9003, text);
}
ExifBuilder& ExifBuilder::DateTimeDigitized(const std::string& text)
{
    return Text(ExifDirectory::Exif, 0x9004, text);
}
// No character code is put in front; a test that wants the eight-byte EXIF prefix must include it
// in the bytes.
ExifBuilder& ExifBuilder::UserComment(const Bytes& bytes)
{
    return Value(ExifDirectory::Exif, 0x9286, ExifUndefined, static_cast<uint32_t>(bytes.size()),
                 bytes);
}
// A thumbnail that is not empty makes Lay add the offset and length tags to Ifd1, which creates
// that directory if nothing else does.
ExifBuilder& ExifBuilder::Thumbnail(const Bytes& jpeg)
{
    thumbnail_ = jpeg;
    return *this;
}

// Moves the thumbnail directly behind the header, with the padding between it and the directories,
// instead of at the end of the block.
ExifBuilder& ExifBuilder::DirectoriesAfterThumbnail(size_t padding)
{
    leadingPadding_ = padding;
    return *this;
}

ExifBuilder& ExifBuilder::ByteOrderMark(const std::string& twoBytes)
{
    byteOrderMark_ = twoBytes;
    return *this;
}
ExifBuilder& ExifBuilder::Magic(uint16_t value)
{
    magic_ = value;
    return *this;
}
// Changes only the pointer in the header. The directories stay where Lay put them, so the pointer
// can lead past the data or into the middle of it.
ExifBuilder& ExifBuilder::FirstDirectoryOffset(uint32_t offset)
{
    firstOffset_ = offset;
    return *this;
}
// Takes effect only if that directory is written; it replaces the computed link, zero included.
ExifBuilder& ExifBuilder::NextDirectoryOffset(ExifDirectory dir, uint32_t offset)
{
    nextOffset_[Index(dir)] = offset;
    return *this;
}
ExifBuilder& ExifBuilder::TruncateTo(size_t length)
{
    truncateTo_ = length;
    return *this;
}

// Sees only entries the test has added, not the links that Lay appends to its copies.
bool ExifBuilder::HasTag(ExifDirectory dir, uint16_t tag) const
{
    for (const Entry& e : entries_[Index(dir)])
        if (e.tag == tag)
            return true;
    return false;
}

// Works in passes: complete the entries, place the directories, place the values behind them, then
// fill in the links. Entry counts must be final before the first directory is placed, since each
// entry moves everything after it by 12 bytes.
ExifBuilder::Layout ExifBuilder::Lay() const
{
    Layout layout;
    for (size_t d = 0; d < 4; ++d)
        layout.entries[d] = entries_[d];
    const size_t ifd0 = Index(ExifDirectory::Ifd0);
    const size_t exif = Index(ExifDirectory::Exif);
    const size_t interop = Index(ExifDirectory::Interop);
    const size_t ifd1 = Index(ExifDirectory::Ifd1);

    if (!thumbnail_.empty()) {
        layout.entries[ifd1].push_back({TagThumbnailOffset, ExifLong, 1, Encode32(0), {}});
        layout.entries[ifd1].push_back(
            {TagThumbnailLength, ExifLong, 1,
             Encode32(static_cast<uint32_t>(thumbnail_.size())), {}});
    }
    // Links are placeholders here and get their offsets once the directories are placed.
    const bool needInterop = !layout.entries[interop].empty();
    // The interoperability directory is reached through the EXIF directory, so its entries force
    // an EXIF directory even if that would hold nothing but the link.
    const bool needExif = needInterop || !layout.entries[exif].empty();
    // A link already added under this tag suppresses the automatic one. The interoperability link
    // comes first because it belongs to the EXIF directory, which Ifd0 then has to point to.
    if (needInterop && !HasTag(ExifDirectory::Exif, TagInteropLink))
        layout.entries[exif].push_back({TagInteropLink, ExifLong, 1, Encode32(0), {}});
    if (needExif && !HasTag(ExifDirectory::Ifd0, TagExifLink))
        layout.entries[ifd0].push_back({TagExifLink, exifLinkFormat_, 1, Encode32(0), {}});

    // Written even without entries, because the header needs a first directory to point to.
    layout.present[ifd0] = true;
    for (size_t d = 1; d < 4; ++d)
        layout.present[d] = !layout.entries[d].empty();

    // The TIFF header takes eight bytes: byte order mark, magic number and offset of the first
    // directory.
    size_t at = 8;
    if (leadingPadding_) {
        layout.thumbnailOffset = static_cast<uint32_t>(at);
        at += thumbnail_.size() + *leadingPadding_;
        // Keeps the directories on even offsets: a 101-byte thumbnail without padding ends at 109,
        // so they start at 110.
        at += at & 1;
    }
    for (size_t d = 0; d < 4; ++d) {
        if (!layout.present[d])
            continue;
        layout.directoryOffset[d] = static_cast<uint32_t>(at);
        // A directory is a two-byte count, 12 bytes per entry and a four-byte link to the next.
        // With two entries that is 30 bytes, so one placed at 8 is followed by the next at 38.
        at += 2 + 12 * layout.entries[d].size() + 4;
    }
    for (size_t d = 0; d < 4; ++d) {
        for (size_t e = 0; e < layout.entries[d].size(); ++e) {
            const Entry& entry = layout.entries[d][e];
            // Values above four bytes go behind all directories, padded to even length; smaller
            // and raw ones lie in the entry, eight bytes in. For a lone Ifd0 entry at offset 8,
            // the value is at 18 if it fits and at 26 if not.
            if (!entry.rawField && entry.value.size() > 4) {
                layout.valueOffset[d].push_back(static_cast<uint32_t>(at));
                at += entry.value.size() + (entry.value.size() & 1);
            } else {
                layout.valueOffset[d].push_back(
                    static_cast<uint32_t>(layout.directoryOffset[d] + 2 + 12 * e + 8));
            }
        }
    }
    if (!leadingPadding_) {
        layout.thumbnailOffset = static_cast<uint32_t>(at);
        at += thumbnail_.size();
    }
    layout.size = at;

    // All positions are known now, so the placeholders can be replaced. An offset takes four bytes
    // and fits in its entry, so nothing planned above moves. Raw entries keep the number the test
    // gave them.
    for (size_t d = 0; d < 4; ++d) {
        for (Entry& entry : layout.entries[d]) {
            if (entry.rawField)
                continue;
            if (d == ifd0 && entry.tag == TagExifLink)
                entry.value = Encode32(layout.directoryOffset[exif]);
            else if (d == exif && entry.tag == TagInteropLink)
                entry.value = Encode32(layout.directoryOffset[interop]);
            else if (d == ifd1 && entry.tag == TagThumbnailOffset && !thumbnail_.empty())
                entry.value = Encode32(layout.thumbnailOffset);
        }
    }
    return layout;
}

Bytes ExifBuilder::Tiff() const
{
    const Layout layout = Lay();
    // The zero fill supplies the padding bytes and the unused part of short values, which are not
    // written below.
    Bytes out(layout.size, 0);
    // A replaced mark changes just these two bytes; the numbers still follow order_, so a mark and
    // its data can disagree. A mark shorter than two characters leaves zeros.
    const std::string mark =
        byteOrderMark_ ? *byteOrderMark_ : (order_ == ExifByteOrder::Motorola ? "MM" : "II");
    for (size_t i = 0; i < 2 && i < mark.size(); ++i)
        out[i] = static_cast<uint8_t>(mark[i]);
    Put16(out, 2, magic_ ? *magic_ : 42);
    Put32(out, 4, firstOffset_ ? *firstOffset_ : layout.directoryOffset[Index(ExifDirectory::Ifd0)]);

    for (size_t d = 0; d < 4; ++d) {
        if (!layout.present[d])
            continue;
        size_t at = layout.directoryOffset[d];
        const std::vector<Entry>& entries = layout.entries[d];
        Put16(out, at, static_cast<uint32_t>(entries.size()));
        at += 2;
        // Within an entry the tag is at 0, the format at 2, the count at 4, and the value or its
        // offset at 8.
        for (size_t e = 0; e < entries.size(); ++e, at += 12) {
            const Entry& entry = entries[e];
            Put16(out, at, entry.tag);
            Put16(out, at + 2, entry.format);
            Put32(out, at + 4, entry.count);
            if (entry.rawField) {
                Put32(out, at + 8, *entry.rawField);
            } else if (entry.value.size() > 4) {
                Put32(out, at + 8, layout.valueOffset[d][e]);
                std::memcpy(out.data() + layout.valueOffset[d][e], entry.value.data(),
                            entry.value.size());
            } else {
                // Short values are aligned to the start of the field: a Motorola Short of 6 gives
                // 00 06 00 00.
                std::memcpy(out.data() + at + 8, entry.value.data(), entry.value.size());
            }
        }
        // Only Ifd0 links onward, to Ifd1. The EXIF and interoperability directories are reached
        // through tags, so their chain ends with 0 unless overridden.
        uint32_t next = 0;
        if (d == Index(ExifDirectory::Ifd0) && layout.present[Index(ExifDirectory::Ifd1)])
            next = layout.directoryOffset[Index(ExifDirectory::Ifd1)];
        if (nextOffset_[d])
            next = *nextOffset_[d];
        Put32(out, at, next);
    }
    if (!thumbnail_.empty())
        std::memcpy(out.data() + layout.thumbnailOffset, thumbnail_.data(), thumbnail_.size());
    // Cutting comes last, so the offsets already written still refer to the bytes that are lost. A
    // length beyond the end changes nothing.
    if (truncateTo_ && *truncateTo_ < out.size())
        out.resize(*truncateTo_);
    return out;
}

// The six-byte identifier is not part of the TIFF data, so the offsets inside do not count it.
// Marker and length field are added by JpegBuilder.
Bytes ExifBuilder::Segment() const
{
    Bytes out = {'E', 'x', 'i', 'f', 0, 0};
    Append(out, Tiff());
    return out;
}

// Plans the block anew, so the result holds for the entries added so far and may shift with later
// ones. A directory that is not written gives 0.
uint32_t ExifBuilder::DirectoryOffset(ExifDirectory dir) const
{
    return Lay().directoryOffset[Index(dir)];
}

// Finds the first entry with the tag, automatic links included, and gives the place of its value:
// outside the entry for long values, otherwise its value field. Added to the position reported by
// JpegBuilder::Exif, it locates the value in the file.
uint32_t ExifBuilder::ValueOffset(ExifDirectory dir, uint16_t tag) const
{
    const Layout layout = Lay();
    const std::vector<Entry>& entries = layout.entries[Index(dir)];
    for (size_t e = 0; e < entries.size(); ++e)
        if (entries[e].tag == tag)
            return layout.valueOffset[Index(dir)][e];
    ADD_FAILURE() << "no tag " << tag << " in directory " << Index(dir);
    return 0;
}

JpegBuilder& JpegBuilder::Soi()
{
    return Raw({0xFF, 0xD8});
}

// The length field counts itself but not the marker: three data bytes give 00 05. Being 16 bits
// wide, it has room for at most 65533 bytes of data.
JpegBuilder& JpegBuilder::Section(uint8_t marker, const Bytes& data)
{
    const size_t length = data.size() + 2;
    Raw({0xFF, marker, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)});
    return Raw(data);
}

JpegBuilder& JpegBuilder::Jfif(uint16_t length)
{
    // "JFIF\0", version 1.1, no density unit, density 1:1, no thumbnail.
    Bytes data = {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    // The data follows the requested length: 16 fits the 14 bytes exactly, more appends zeros and
    // less cuts the header short. Below 2 the field is written with no data behind it.
    data.resize(length >= 2 ? length - 2 : 0, 0);
    return Raw({0xFF, 0xE0, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)})
        .Raw(data);
}

// The position is taken before the section is appended. Directly after Soi it is 2 + 10 = 12.
JpegBuilder& JpegBuilder::Exif(const ExifBuilder& exif, size_t* tiffPosition)
{
    // Marker, length field, "Exif" and two NULs precede the TIFF header.
    if (tiffPosition)
        *tiffPosition = Size() + 10;
    return Section(0xE1, exif.Segment());
}

JpegBuilder& JpegBuilder::App1(const Bytes& data)
{
    return Section(0xE1, data);
}

JpegBuilder& JpegBuilder::Xmp(const std::string& packet)
{
    Bytes data;
    Append(data, std::string("http://ns.adobe.com/xap/1.0/"));
    data.push_back(0);
    Append(data, packet);
    return Section(0xE1, data);
}

// The identifier, its NUL and the two chunk numbers take 14 bytes, which leaves 65519 for the
// profile in one section. The payload is a plain byte sequence without an ICC header.
JpegBuilder& JpegBuilder::Icc(size_t profileBytes)
{
    Bytes data;
    Append(data, std::string("ICC_PROFILE"));
    data.push_back(0);
    data.push_back(1); // chunk 1
    data.push_back(1); // of 1
    for (size_t i = 0; i < profileBytes; ++i)
        data.push_back(static_cast<uint8_t>(i));
    return Section(0xE2, data);
}

JpegBuilder& JpegBuilder::IccChunks(const Bytes& profile, size_t chunkBytes)
{
    // Rounds up, so 100000 bytes in chunks of 65519 make two sections; an empty profile makes
    // none. Chunk size must not be zero, and the count has to fit in one byte, so 255 chunks are
    // the limit.
    const size_t count = (profile.size() + chunkBytes - 1) / chunkBytes;
    for (size_t n = 0; n < count; ++n) {
        Bytes data;
        Append(data, std::string("ICC_PROFILE"));
        data.push_back(0);
        data.push_back(static_cast<uint8_t>(n + 1));
        data.push_back(static_cast<uint8_t>(count));
        const size_t from = n * chunkBytes;
        data.insert(data.end(), profile.begin() + long(from),
                    profile.begin() + long(std::min(profile.size(), from + chunkBytes)));
        Section(0xE2, data);
    }
    return *this;
}

JpegBuilder& JpegBuilder::Iptc(const std::string& caption)
{
    // One IPTC dataset: 0x1C, record 2, dataset 120, its length, the text.
    Bytes iptc = {0x1C, 2, 120, static_cast<uint8_t>(caption.size() >> 8),
                  static_cast<uint8_t>(caption.size())};
    Append(iptc, caption);
    // The padding comes before the size is taken, so the size includes it: a four-character
    // caption makes 5 + 4 = 9 bytes, padded to 10.
    if (iptc.size() & 1)
        iptc.push_back(0);
    Bytes data;
    Append(data, std::string("Photoshop 3.0"));
    data.push_back(0);
    Append(data, std::string("8BIM"));
    Append(data, Bytes{0x04, 0x04, 0, 0}); // resource 0x0404, empty name padded to even
    const auto size = static_cast<uint32_t>(iptc.size());
    Append(data, Bytes{static_cast<uint8_t>(size >> 24), static_cast<uint8_t>(size >> 16),
                       static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size)});
    Append(data, iptc);
    return Section(0xED, data);
}

JpegBuilder& JpegBuilder::Comment(const std::string& text)
{
    return Section(0xFE, Bytes(text.begin(), text.end()));
}

// Height precedes width, as the format demands. Components are numbered from 1, each with 1x1
// sampling (0x11) and quantisation table 0. No picture data follows, so the dimensions can claim
// anything.
JpegBuilder& JpegBuilder::FrameHeader(uint16_t width, uint16_t height, uint8_t components,
                                      uint8_t marker)
{
    Bytes data = {8, static_cast<uint8_t>(height >> 8), static_cast<uint8_t>(height),
                  static_cast<uint8_t>(width >> 8), static_cast<uint8_t>(width), components};
    for (uint8_t c = 1; c <= components; ++c) {
        data.push_back(c);
        data.push_back(0x11);
        data.push_back(0);
    }
    return Section(marker, data);
}

// Describes a baseline scan of component 1 alone, with Huffman tables 0 and coefficients 0 to 63.
// It fits a one-component header from FrameHeader.
JpegBuilder& JpegBuilder::StartOfScan()
{
    return Section(0xDA, {1, 1, 0, 0, 63, 0});
}

JpegBuilder& JpegBuilder::Eoi()
{
    return Raw({0xFF, 0xD9});
}

JpegBuilder& JpegBuilder::Raw(const ::Bytes& bytes)
{
    Append(bytes_, bytes);
    return *this;
}

// Needs Soi before it, since the encoded sections come without one, but brings its own end marker.
JpegBuilder& JpegBuilder::Image(int width, int height)
{
    return Raw(EncodeImageSections(width, height));
}

bool JpegBuilder::WriteTo(const wxString& path) const
{
    return WriteBytes(path, bytes_);
}

Bytes EncodeImageSections(int width, int height, int quality)
{
    const Bytes file = EncodeWithLibjpeg(
        width, height, 3, JCS_RGB,
        [quality](jpeg_compress_struct& cinfo) {
            jpeg_set_quality(&cinfo, quality, TRUE);
            // Leaves the application sections to the test, which adds its own with Jfif or Exif.
            cinfo.write_JFIF_header = FALSE;
        },
        [width, height](int y, JSAMPLE* row) {
            for (int x = 0; x < width; ++x) {
                // Red rises from left to right and green from top to bottom, each over the full
                // range. The max avoids a division by zero when a side is one pixel long.
                row[3 * x] = static_cast<JSAMPLE>(255 * x / std::max(1, width - 1));
                row[3 * x + 1] = static_cast<JSAMPLE>(255 * y / std::max(1, height - 1));
                row[3 * x + 2] = static_cast<JSAMPLE>((x + y) & 0xFF);
            }
        });
    // Everything behind the encoder's SOI.
    return Bytes(file.begin() + 2, file.end());
}

// Each separated coefficient, the DC included, costs 11 scans, one for each bit from 10 down to 0,
// and the remaining coefficients share one more. With separatedCoefficients at 2 that is 3 * 11 +
// 1 = 34 scans. The highest usable value is 63, which leaves no rest.
Bytes ManyScanJpeg(int width, int height, int separatedCoefficients)
{
    // libjpeg's limit on the successive approximation bit of an 8-bit picture.
    constexpr int LowestFirstBit = 10;
    std::vector<jpeg_scan_info> scans;
    const auto bitByBit = [&](int coefficient) {
        for (int bit = LowestFirstBit; bit >= 0; --bit) {
            jpeg_scan_info scan{};
            scan.comps_in_scan = 1;
            scan.component_index[0] = 0;
            scan.Ss = scan.Se = coefficient;
            // In a progressive file, a refining scan names the bit sent before it: the scan for
            // bit 9 has Ah 10, while the first scan of a coefficient has Ah 0.
            scan.Ah = bit == LowestFirstBit ? 0 : bit + 1;
            scan.Al = bit;
            scans.push_back(scan);
        }
    };
    for (int coefficient = 0; coefficient <= separatedCoefficients; ++coefficient)
        bitByBit(coefficient);
    if (separatedCoefficients < 63) {
        jpeg_scan_info rest{};
        rest.comps_in_scan = 1;
        rest.Ss = separatedCoefficients + 1;
        rest.Se = 63;
        scans.push_back(rest);
    }

    return EncodeWithLibjpeg(
        width, height, 1, JCS_GRAYSCALE,
        [&scans](jpeg_compress_struct& cinfo) {
            // libjpeg gets a pointer into the vector, not a copy, so the vector must live and stay
            // unchanged until the encoding ends.
            cinfo.scan_info = scans.data();
            cinfo.num_scans = static_cast<int>(scans.size());
        },
        [width](int y, JSAMPLE* row) {
            for (int x = 0; x < width; ++x)
                row[x] = static_cast<JSAMPLE>((x * 7 + y * 13 + (x * y) % 31) & 0xFF);
        });
}

Bytes ManyScanColourJpeg(int width, int height, int scans)
{
    std::vector<jpeg_scan_info> script;
    for (int component = 0; component < 3; ++component) {
        // Its share of the scans: its DC, AC coefficients one at a time, the rest at once.
        const int own = std::clamp(scans / 3 + (component < scans % 3 ? 1 : 0), 2, 64);
        jpeg_scan_info scan{};
        scan.comps_in_scan = 1;
        scan.component_index[0] = component;
        script.push_back(scan);
        for (int coefficient = 1; coefficient < own - 1; ++coefficient) {
            scan.Ss = scan.Se = coefficient;
            script.push_back(scan);
        }
        scan.Ss = own - 1;
        scan.Se = 63;
        script.push_back(scan);
    }
    return EncodeWithLibjpeg(
        width, height, 3, JCS_RGB,
        [&script](jpeg_compress_struct& cinfo) {
            // Without chroma subsampling all three components have the same number of blocks,
            // which the block count in OverTheScanBoundJpeg relies on.
            for (int c = 0; c < 3; ++c)
                cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
            cinfo.scan_info = script.data();
            cinfo.num_scans = static_cast<int>(script.size());
        },
        [width](int y, JSAMPLE* row) {
            for (int x = 0; x < width; ++x) {
                row[3 * x] = static_cast<JSAMPLE>((x + y) / 16);
                row[3 * x + 1] = static_cast<JSAMPLE>(x / 12);
                row[3 * x + 2] = static_cast<JSAMPLE>(y / 12);
            }
        });
}

Bytes OverTheScanBoundJpeg(int scans, uint64_t* blocks)
{
    // Finds the smallest suitable square, in blocks per side, whose three components times the
    // scans exceed the bound. Were the bound 1800 with 6 scans, the root would be 10 and the side
    // 11: 3 * 121 * 6 = 2178. The added 1 also covers an exact root. Scans should lie within 6 to
    // 192, where the script has exactly that many.
    const int along = int(std::sqrt(double(MaxJpegScanBlocks) / (3.0 * scans))) + 1;
    if (blocks)
        *blocks = 3 * uint64_t(along) * uint64_t(along);
    return ManyScanColourJpeg(8 * along, 8 * along, scans);
}

// Overwrites four bytes at a fixed offset, so the result depends on this exact fixture; another
// picture under that name would be damaged elsewhere.
Bytes BadHuffmanCodeJpeg()
{
    std::ifstream in(VARDELO_FIXTURES_DIR "/camera/orientation_landscape_8.jpg", std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr size_t Changed = 115768;
    // A failed expectation does not end the function, so the size is tested again before the copy.
    // An unreadable fixture comes back as empty bytes.
    EXPECT_GT(bytes.size(), Changed + 4);
    if (bytes.size() < Changed + 4)
        return bytes;
    const uint8_t damaged[4] = {0x64, 0xB5, 0x0B, 0x8D};
    std::copy(damaged, damaged + 4, bytes.begin() + Changed);
    return bytes;
}

// Empty strings and orientation 0 leave their tags out. The EXIF section is written regardless,
// with an empty Ifd0 if no tag is set.
Bytes MakeCameraJpeg(const CameraJpeg& picture)
{
    ExifBuilder exif(picture.order);
    if (!picture.make.empty())
        exif.Make(picture.make);
    if (!picture.model.empty())
        exif.Model(picture.model);
    if (picture.orientation != 0)
        exif.Orientation(picture.orientation);
    if (!picture.dateTimeOriginal.empty())
        exif.DateTimeOriginal(picture.dateTimeOriginal);
    JpegBuilder jpeg;
    jpeg.Soi();
    if (picture.jfif)
        jpeg.Jfif();
    return jpeg.Exif(exif).Image(picture.width, picture.height).Data();
}

bool WriteCameraJpeg(const wxString& path, const CameraJpeg& picture)
{
    return WriteBytes(path, MakeCameraJpeg(picture));
}

Bytes IccProfile(size_t size, const std::string& colourSpace)
{
    // No tags: the count at byte 128 stays 0.
    Bytes profile(std::max<size_t>(size, 132));
    // The varying filler makes lost or misplaced bytes show up when a profile is split into chunks
    // and joined again. The minimum of 132 bytes is the 128-byte header plus the tag count.
    for (size_t i = 132; i < profile.size(); ++i)
        profile[i] = static_cast<uint8_t>(i * 7 + 3);
    const auto total = static_cast<uint32_t>(profile.size());
    const Bytes header = {static_cast<uint8_t>(total >> 24), static_cast<uint8_t>(total >> 16),
                          static_cast<uint8_t>(total >> 8), static_cast<uint8_t>(total)};
    std::copy(header.begin(), header.end(), profile.begin());
    profile[8] = 2; // version 2.1
    profile[9] = 0x10;
    std::memcpy(profile.data() + 12, "mntr", 4);
    // ICC signatures have four characters, so a shorter name needs trailing spaces, as in "RGB ";
    // otherwise the remaining bytes stay zero.
    std::memcpy(profile.data() + 16, colourSpace.data(), std::min<size_t>(4, colourSpace.size()));
    std::memcpy(profile.data() + 20, "XYZ ", 4);
    std::memcpy(profile.data() + 36, "acsp", 4);
    return profile;
}

// Replaces an existing file. A file that cannot be opened puts the stream in a failed state, which
// gives false.
bool WriteBytes(const wxString& path, const Bytes& bytes)
{
    std::ofstream out(path.fn_str(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Adds no end marker after the cut; a length beyond the end returns the whole picture.
Bytes TruncatedJpeg(const Bytes& jpeg, size_t keep)
{
    return Bytes(jpeg.begin(), jpeg.begin() + std::min(keep, jpeg.size()));
}

namespace {

// Where the entropy-coded data of the first scan starts.
size_t ScanDataStart(const Bytes& jpeg)
{
    // Starts behind the SOI and expects a length field after each marker, which holds for the
    // sections before a scan. The bound keeps the marker and length bytes within the data.
    for (size_t i = 2; i + 4 <= jpeg.size();) {
        if (jpeg[i] != 0xFF) {
            ADD_FAILURE() << "no marker at " << i;
            return jpeg.size();
        }
        const uint8_t marker = jpeg[i + 1];
        const size_t length = size_t(jpeg[i + 2]) << 8 | jpeg[i + 3];
        if (marker == 0xDA)
            return i + 2 + length;
        i += 2 + length;
    }
    ADD_FAILURE() << "no scan";
    return jpeg.size();
}

} // namespace

// Takes out the middle third of the scan data and leaves the headers and the end marker in place.
// With scan data from 600 to 900, bytes 700 to 799 go. The input must end with its EOI.
Bytes DamagedScanJpeg(const Bytes& jpeg)
{
    const size_t start = ScanDataStart(jpeg);
    const size_t end = jpeg.size() - 2; // the EOI
    EXPECT_GT(end, start + 16) << "too little scan data to damage";
    const size_t cutFrom = start + (end - start) / 3;
    const size_t cutTo = start + 2 * (end - start) / 3;
    Bytes out(jpeg.begin(), jpeg.begin() + cutFrom);
    out.insert(out.end(), jpeg.begin() + cutTo, jpeg.end());
    return out;
}

Bytes OversizedJpeg(uint16_t width, uint16_t height)
{
    // One quantisation table; the decoder brings the standard Huffman tables itself.
    Bytes quantisation = {0x00};
    // The first byte selects table 0 with 8-bit values; the 64 ones after it are the table. The
    // picture data is eight bytes whatever size the frame header claims, so the file stays tiny.
    quantisation.resize(65, 1);
    return JpegBuilder()
        .Soi()
        .Section(0xDB, quantisation)
        .FrameHeader(width, height, 1)
        .StartOfScan()
        .Raw(Bytes(8, 0x00))
        .Eoi()
        .Data();
}

// The same arguments give the same pixels, as the noise comes from a generator started from the
// seed. wxImage must have its JPEG handler registered; if saving fails, the result is empty.
Bytes DetailedCameraJpeg(int width, int height, unsigned seed, int quality)
{
    wxImage image(width, height, false);
    unsigned char* p = image.GetData();
    uint32_t state = seed * 2654435761u + 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            // The top five bits give 0 to 31, shifted to -16 to 15. The high bits are used because
            // the low bits of such a generator repeat after short periods.
            const int noise = int(state >> 27) - 16;
            // Bands in seven steps from 0 to 108, moved by the seed. Sums above 255 wrap around in
            // the masks below, which adds hard edges.
            const int stripes = ((x / 37 + y / 53 + int(seed)) % 7) * 18;
            *p++ = static_cast<unsigned char>((x * 255 / width + stripes + noise) & 0xFF);
            *p++ = static_cast<unsigned char>((y * 255 / height + ((x ^ y) & 63) + noise) & 0xFF);
            *p++ = static_cast<unsigned char>(((x + y) / 24 % 256 + noise / 2) & 0xFF);
        }
    }
    image.SetOption(wxIMAGE_OPTION_QUALITY, quality);
    wxMemoryOutputStream encoded;
    if (!image.SaveFile(encoded, wxBITMAP_TYPE_JPEG))
        return {};
    Bytes jpeg(encoded.GetSize());
    encoded.CopyTo(jpeg.data(), jpeg.size());
    ExifBuilder exif;
    exif.Make("Testcam").Model("TC-24").Orientation(1).DateTimeOriginal("2013:07:14 10:11:12");
    // The encoder's own JFIF section goes; the camera's EXIF section takes its place.
    size_t rest = 2;
    // The section's length excludes its marker, so a usual length of 16 puts the rest at 4 + 16 =
    // 20. Without a JFIF section only the two SOI bytes are skipped, as the builder writes its
    // own.
    if (jpeg.size() > 6 && jpeg[2] == 0xFF && jpeg[3] == 0xE0)
        rest = 4 + ((size_t(jpeg[4]) << 8) | jpeg[5]);
    return JpegBuilder().Soi().Exif(exif).Raw(Bytes(jpeg.begin() + long(rest), jpeg.end())).Data();
}
