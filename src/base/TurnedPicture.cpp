#include "base/TurnedPicture.h"

#include "base/AfcpTrailer.h"
#include "base/DiskFull.h"
#include "base/ExifReader.h"
#include "base/JpegCodec.h"
#include "base/JpegSegments.h"
#include "base/JpegTurn.h"
#include "base/PictureRewrite.h"
#include "base/ReadOnlyPicture.h"
#include "base/TurnedXmp.h"
#include "base/UserMessage.h"
#include "platform/FaultPoint.h"
#include "platform/FileAccess.h"
#include "platform/FileDescriptor.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/Paths.h"
#include "platform/TemporaryNames.h"

#include <wx/image.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <thread>
#include <utility>
#include <vector>


namespace {

const int Tile = 32;

// Turns the source rows [firstRow, endRow) a quarter turn into `target`, in square tiles so
// that neither image is walked against its rows for long. Clockwise, source pixel (x, y) goes
// to (height - 1 - y, x).
void TurnRows(const unsigned char* source, unsigned char* target, int width, int height,
              int channels, bool clockwise, int firstRow, int endRow)
{
    const size_t sourceRow = size_t(width) * channels;
    for (int y0 = firstRow; y0 < endRow; y0 += Tile) {
        const int y1 = std::min(y0 + Tile, endRow);
        for (int x0 = 0; x0 < width; x0 += Tile) {
            const int x1 = std::min(x0 + Tile, width);
            for (int x = x0; x < x1; ++x) {
                const int row = clockwise ? x : width - 1 - x;
                unsigned char* out = target + size_t(row) * height * channels;
                const unsigned char* in = source + size_t(y0) * sourceRow + size_t(x) * channels;
                for (int y = y0; y < y1; ++y, in += sourceRow) {
                    unsigned char* pixel = out + size_t(clockwise ? height - 1 - y : y) * channels;
                    for (int c = 0; c < channels; ++c)
                        pixel[c] = in[c];
                }
            }
        }
    }
}

int BandCount(size_t pixels)
{
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    return pixels < (size_t(1) << 20) ? 1 : int(std::min(4u, hardware));
}

wxImage QuarterTurn(const wxImage& image, bool clockwise)
{
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    wxImage turned(height, width, false);
    if (!turned.IsOk())
        return wxImage();
    if (image.HasAlpha())
        turned.SetAlpha();
    const int bands = BandCount(size_t(width) * size_t(height));
    auto turnBand = [&](int band) {
        const int first = int(int64_t(height) * band / bands);
        const int end = int(int64_t(height) * (band + 1) / bands);
        TurnRows(image.GetData(), turned.GetData(), width, height, 3, clockwise, first, end);
        if (image.HasAlpha())
            TurnRows(image.GetAlpha(), turned.GetAlpha(), width, height, 1, clockwise, first, end);
    };
    std::vector<std::thread> helpers;
    for (int band = 1; band < bands; ++band)
        helpers.emplace_back(turnBand, band);
    turnBand(0);
    for (auto& helper : helpers)
        helper.join();
    if (image.HasMask())
        turned.SetMaskColour(image.GetMaskRed(), image.GetMaskGreen(), image.GetMaskBlue());
    return turned;
}

} // namespace

wxImage RotatedImage(const wxImage& image, int angle)
{
    if (!image.IsOk())
        return wxImage();
    if (angle == 180)
        return image.Rotate180();
    return QuarterTurn(image, angle == 90);
}

wxImage OrientedImage(const wxImage& image, int orientation)
{
    if (!image.IsOk())
        return image;
    switch (orientation) {
    case 2:
        return image.Mirror(true);
    case 3:
        return RotatedImage(image, 180);
    case 4:
        return image.Mirror(false);
    case 5:
        return RotatedImage(image, 90).Mirror(true);
    case 6:
        return RotatedImage(image, 90);
    case 7:
        return RotatedImage(image, -90).Mirror(true);
    case 8:
        return RotatedImage(image, -90);
    default:
        return image;
    }
}


namespace {

using Bytes = std::vector<unsigned char>;

bool IsMetadata(uint8_t marker)
{
    return (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE;
}

bool DataBegins(const unsigned char* bytes, const JpegSegment& segment, const char* text,
                size_t length)
{
    return segment.DataSize() >= length &&
           std::memcmp(bytes + segment.DataStart(), text, length) == 0;
}

bool IsMpf(const unsigned char* bytes, const JpegSegment& segment)
{
    return segment.Marker == 0xE2 && DataBegins(bytes, segment, "MPF\0", 4);
}

// The TIFF data of an EXIF or MPF segment, read and changed in its own byte order. Every
// access is checked against its end.
class Tiff {
public:
    Tiff(unsigned char* data, size_t size) : data_(data), size_(size)
    {
        motorola_ = size >= 8 && data[0] == 'M' && data[1] == 'M';
        valid_ = size >= 8 && (motorola_ || (data[0] == 'I' && data[1] == 'I')) &&
                 U16(2) == 42;
    }
    bool Valid() const { return valid_; }
    bool Holds(uint64_t at, uint64_t length) const { return at + length <= size_; }
    uint16_t U16(size_t at) const
    {
        return motorola_ ? uint16_t(data_[at] << 8 | data_[at + 1])
                         : uint16_t(data_[at + 1] << 8 | data_[at]);
    }
    uint32_t U32(size_t at) const
    {
        return motorola_ ? uint32_t(U16(at)) << 16 | U16(at + 2)
                         : uint32_t(U16(at + 2)) << 16 | U16(at);
    }
    void Put16(size_t at, uint32_t value)
    {
        data_[at + (motorola_ ? 0 : 1)] = uint8_t(value >> 8);
        data_[at + (motorola_ ? 1 : 0)] = uint8_t(value);
    }
    void Put32(size_t at, uint32_t value)
    {
        Put16(at + (motorola_ ? 0 : 2), value >> 16);
        Put16(at + (motorola_ ? 2 : 0), value & 0xFFFF);
    }
    unsigned char* Data() const { return data_; }
    size_t Size() const { return size_; }

    struct Entry {
        uint16_t tag;
        uint16_t type;
        uint32_t count;
        // Where the entry's 4-byte value field stands.
        size_t field;
    };
    // The entries of the directory at `offset` that lie inside the data; its link to the
    // next directory (0 when none) in `next`.
    std::vector<Entry> Directory(uint32_t offset, uint32_t* next = nullptr) const
    {
        std::vector<Entry> entries;
        if (next)
            *next = 0;
        if (offset < 8 || !Holds(offset, 2))
            return entries;
        const uint16_t count = U16(offset);
        for (uint32_t i = 0; i < count; ++i) {
            const size_t at = offset + 2 + size_t(i) * 12;
            if (!Holds(at, 12))
                return entries;
            entries.push_back({U16(at), U16(at + 2), U32(at + 4), at + 8});
        }
        const size_t link = offset + 2 + size_t(count) * 12;
        if (next && Holds(link, 4))
            *next = U32(link);
        return entries;
    }
    // A SHORT or LONG value of count 1.
    bool Number(const Entry& entry, uint32_t& value) const
    {
        if (entry.count != 1 || (entry.type != 3 && entry.type != 4))
            return false;
        value = entry.type == 3 ? U16(entry.field) : U32(entry.field);
        return true;
    }
    void SetNumber(const Entry& entry, uint32_t value)
    {
        if (entry.type == 3)
            Put16(entry.field, value);
        else
            Put32(entry.field, value);
    }
    // A value of count 1 of any of TIFF's integer types: BYTE, SHORT, LONG and their signed
    // forms.
    bool Integer(const Entry& entry, int64_t& value) const
    {
        if (entry.count != 1)
            return false;
        switch (entry.type) {
        case 1: value = data_[entry.field]; return true;
        case 3: value = U16(entry.field); return true;
        case 4: value = U32(entry.field); return true;
        case 6: value = int8_t(data_[entry.field]); return true;
        case 8: value = int16_t(U16(entry.field)); return true;
        case 9: value = int32_t(U32(entry.field)); return true;
        default: return false;
        }
    }
    // True when the entry's type can hold the value.
    static bool Fits(const Entry& entry, int64_t value)
    {
        switch (entry.type) {
        case 1: return value >= 0 && value <= 0xFF;
        case 3: return value >= 0 && value <= 0xFFFF;
        case 4: return value >= 0 && value <= 0xFFFFFFFF;
        case 6: return value >= -0x80 && value <= 0x7F;
        case 8: return value >= -0x8000 && value <= 0x7FFF;
        case 9: return value >= -0x80000000LL && value <= 0x7FFFFFFF;
        default: return false;
        }
    }
    void SetInteger(const Entry& entry, int64_t value)
    {
        if (entry.type == 1 || entry.type == 6)
            data_[entry.field] = uint8_t(value);
        else if (entry.type == 3 || entry.type == 8)
            Put16(entry.field, uint32_t(value) & 0xFFFF);
        else
            Put32(entry.field, uint32_t(value));
    }

private:
    unsigned char* data_;
    size_t size_;
    bool motorola_ = false;
    bool valid_ = false;
};

// The JPEG at `image` behind `out`'s SOI and segments: its own segments but for application
// segments and comments (the picture's come from the picture), then its scans.
bool AppendImageSegments(Bytes& out, const Bytes& image)
{
    JpegSegmentWalk walk(image.data(), image.size());
    for (JpegSegment segment; walk.Next(segment);) {
        if (segment.Marker == 0xDA) {
            out.insert(out.end(), image.begin() + long(segment.Start), image.end());
            return true;
        }
        if (!IsMetadata(segment.Marker))
            out.insert(out.end(), image.begin() + long(segment.Start),
                       image.begin() + long(segment.End));
    }
    return false;
}

// A whole JPEG held in memory (an EXIF thumbnail) turned, its own segments kept; empty when
// it cannot be. It is coded under the standard tables of the transform when it fits in `room`
// bytes, otherwise under tables made for its coefficients, which take fewer.
Bytes TurnedThumbnail(const unsigned char* data, size_t size, PictureTurn turn, size_t room)
{
    std::vector<JpegSegment> segments;
    const size_t end = JpegImageEnd(data, size, &segments);
    if (end == 0)
        return {};
    const TurnedJpeg turned = TurnJpegImage(data, end, turn);
    if (!turned.Ok())
        return {};
    Bytes out = {0xFF, 0xD8};
    for (const JpegSegment& segment : segments)
        if (IsMetadata(segment.Marker))
            out.insert(out.end(), data + segment.Start, data + segment.End);
    const size_t segmentsSize = out.size();
    if (!AppendImageSegments(out, turned.Bytes))
        return {};
    if (out.size() <= room)
        return out;
    const Bytes optimised = OptimisedJpegCoding(turned.Bytes.data(), turned.Bytes.size());
    Bytes smaller(out.begin(), out.begin() + long(segmentsSize));
    if (optimised.empty() || !AppendImageSegments(smaller, optimised) ||
        smaller.size() >= out.size())
        return out;
    return smaller;
}

// The bytes of a value of that TIFF type and count; 0 for a type TIFF does not know.
uint64_t ValueBytes(uint16_t type, uint32_t count)
{
    static const uint8_t sizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    return type < sizeof sizes ? uint64_t(sizes[type]) * count : 0;
}

// The JPEGInterchangeFormat and JPEGInterchangeFormatLength entries of IFD1, when it has both.
bool FindThumbnail(const Tiff& tiff, Tiff::Entry& offset, Tiff::Entry& length)
{
    uint32_t ifd1 = 0;
    tiff.Directory(tiff.U32(4), &ifd1);
    bool hasOffset = false, hasLength = false;
    for (const Tiff::Entry& entry : tiff.Directory(ifd1)) {
        if (entry.tag == 0x0201 && !hasOffset) {
            offset = entry;
            hasOffset = true;
        } else if (entry.tag == 0x0202 && !hasLength) {
            length = entry;
            hasLength = true;
        }
    }
    return hasOffset && hasLength;
}

// Makes `grow` bytes of room at `at` of the TIFF data that stands at `tiffAt` of `out`, moving
// what follows and correcting every offset that points there. Only done when every byte behind
// `at` belongs to a directory or to a value that the directories name and whose own content
// holds no offsets: a maker note's offsets are its maker's, and many count from the TIFF
// header. False, with nothing changed, otherwise.
bool MakeRoomInTiff(Bytes& out, size_t tiffAt, uint32_t at, uint32_t grow)
{
    Tiff tiff(out.data() + tiffAt, out.size() - tiffAt);
    struct Range {
        uint64_t begin, end;
    };
    std::vector<Range> parts;
    // The fields that hold offsets into the data.
    std::vector<size_t> links = {4};
    std::vector<uint32_t> pending = {tiff.U32(4)};
    std::vector<uint32_t> seen;
    while (!pending.empty()) {
        const uint32_t directory = pending.back();
        pending.pop_back();
        if (directory == 0 || std::find(seen.begin(), seen.end(), directory) != seen.end())
            continue;
        if (seen.size() >= 16 || !tiff.Holds(directory, 2))
            return false;
        seen.push_back(directory);
        uint32_t next = 0;
        const std::vector<Tiff::Entry> entries = tiff.Directory(directory, &next);
        const uint64_t linkAt = directory + 2 + uint64_t(tiff.U16(directory)) * 12;
        if (entries.size() != tiff.U16(directory) || !tiff.Holds(linkAt, 4))
            return false;
        parts.push_back({directory, linkAt + 4});
        links.push_back(size_t(linkAt));
        pending.push_back(next);
        for (const Tiff::Entry& entry : entries) {
            const uint64_t size = ValueBytes(entry.type, entry.count);
            if (size == 0 && entry.count != 0)
                return false;
            const bool pointer = entry.tag == 0x8769 || entry.tag == 0x8825 || entry.tag == 0xA005;
            if (pointer) {
                if (entry.count != 1 || (entry.type != 4 && entry.type != 13))
                    return false;
                links.push_back(entry.field);
                pending.push_back(tiff.U32(entry.field));
                continue;
            }
            // Values that are offsets themselves, or hold offsets of their own.
            const bool holdsOffsets = entry.tag == 0x0111 || entry.tag == 0x0144 ||
                                      entry.tag == 0x014A || entry.tag == 0x927C;
            if (size <= 4) {
                if (holdsOffsets && entry.tag != 0x927C && tiff.U32(entry.field) >= at)
                    return false;
                if (entry.tag == 0x0201 && (entry.type == 3 ? tiff.U16(entry.field)
                                                            : tiff.U32(entry.field)) >= at)
                    return false;
                continue;
            }
            const uint32_t value = tiff.U32(entry.field);
            if (!tiff.Holds(value, size))
                return false;
            if (value + size > at && (holdsOffsets || value < at))
                return false;
            parts.push_back({value, value + size});
            links.push_back(entry.field);
        }
    }
    // Every byte behind `at` is accounted for; only zeros (padding) may stand between parts.
    std::sort(parts.begin(), parts.end(),
              [](const Range& a, const Range& b) { return a.begin < b.begin; });
    uint64_t covered = at;
    for (const Range& part : parts) {
        if (part.end <= at)
            continue;
        if (part.begin < at)
            return false;
        for (uint64_t i = covered; i < part.begin; ++i)
            if (tiff.Data()[i] != 0)
                return false;
        covered = std::max(covered, part.end);
    }
    for (uint64_t i = covered; i < tiff.Size(); ++i)
        if (tiff.Data()[i] != 0)
            return false;
    for (const size_t link : links) {
        const uint32_t value = tiff.U32(link);
        if (value >= at)
            tiff.Put32(link, value + grow);
    }
    out.insert(out.begin() + long(tiffAt + at), grow, 0);
    return true;
}

// The directory a link entry names: its first value, in the entry or where it points.
uint32_t LinkedDirectory(const Tiff& tiff, const Tiff::Entry& entry)
{
    if (entry.count == 1)
        return tiff.U32(entry.field);
    const uint32_t at = tiff.U32(entry.field);
    return tiff.Holds(at, 4) ? tiff.U32(at) : 0;
}

// Sets to 1 every orientation the EXIF reader reads as the picture's: a value of count 1 of
// any integer type, in IFD0 or in a directory linked from it as the Exif or interoperability
// directory (the thumbnail's directory and those behind it describe the thumbnail).
void ResetOrientations(Tiff& tiff)
{
    const int MaxDepth = 5;
    std::vector<std::pair<uint32_t, int>> pending = {{tiff.U32(4), 0}};
    std::vector<uint32_t> seen;
    while (!pending.empty()) {
        const auto [directory, depth] = pending.back();
        pending.pop_back();
        if (directory == 0 || depth > MaxDepth || seen.size() >= 64 ||
            std::find(seen.begin(), seen.end(), directory) != seen.end())
            continue;
        seen.push_back(directory);
        for (const Tiff::Entry& entry : tiff.Directory(directory)) {
            int64_t value = 0;
            if (entry.tag == 0x0112 && tiff.Integer(entry, value) && value != 1)
                tiff.SetInteger(entry, 1);
            else if ((entry.tag == 0x8769 || entry.tag == 0xA005) && entry.count > 0 &&
                     (entry.type == 4 || entry.type == 13))
                pending.push_back({LinkedDirectory(tiff, entry), depth + 1});
        }
    }
}

// The picture's EXIF segment (whole, from its 0xFF) changed to describe the turned picture:
// orientation 1, pixel sizes swapped where the sides are, the thumbnail turned. A turned
// thumbnail that is longer than the old one gets the room it needs: behind it, with the
// offsets of what follows corrected, where the segment's structure is known; at the
// segment's end otherwise. Only a thumbnail the segment cannot hold stays as it was.
Bytes TurnedExifSegment(const unsigned char* bytes, const JpegSegment& segment, PictureTurn turn)
{
    Bytes out(bytes + segment.Start, bytes + segment.End);
    const size_t tiffAt = 10; // 0xFF, the marker, the length and "Exif\0\0"
    if (out.size() <= tiffAt)
        return out;
    Tiff tiff(out.data() + tiffAt, out.size() - tiffAt);
    if (!tiff.Valid())
        return out;
    uint32_t ifd1 = 0;
    uint32_t exifIfd = 0;
    for (const Tiff::Entry& entry : tiff.Directory(tiff.U32(4), &ifd1)) {
        uint32_t value = 0;
        if (entry.tag == 0x8769 && tiff.Number(entry, value))
            exifIfd = value;
    }
    ResetOrientations(tiff);
    if (SwapsSides(turn) && exifIfd != 0) {
        const std::vector<Tiff::Entry> entries = tiff.Directory(exifIfd);
        const Tiff::Entry* width = nullptr;
        const Tiff::Entry* height = nullptr;
        for (const Tiff::Entry& entry : entries) {
            if (entry.tag == 0xA002)
                width = &entry;
            else if (entry.tag == 0xA003)
                height = &entry;
        }
        int64_t w = 0, h = 0;
        if (width && height && tiff.Integer(*width, w) && tiff.Integer(*height, h) &&
            Tiff::Fits(*width, h) && Tiff::Fits(*height, w)) {
            tiff.SetInteger(*width, h);
            tiff.SetInteger(*height, w);
        }
    }
    if (turn == PictureTurn::None || ifd1 == 0)
        return out;
    Tiff::Entry offsetEntry {}, lengthEntry {};
    uint32_t offset = 0, length = 0;
    if (!FindThumbnail(tiff, offsetEntry, lengthEntry) || !tiff.Number(offsetEntry, offset) ||
        !tiff.Number(lengthEntry, length) || length < 4 || !tiff.Holds(offset, length) ||
        offset < 8)
        return out;
    const Bytes turned = TurnedThumbnail(tiff.Data() + offset, length, turn, length);
    if (turned.empty())
        return out;
    if (turned.size() <= length) {
        std::memcpy(tiff.Data() + offset, turned.data(), turned.size());
        std::memset(tiff.Data() + offset + turned.size(), 0, length - turned.size());
        tiff.SetNumber(lengthEntry, uint32_t(turned.size()));
        return out;
    }
    // What moves behind the thumbnail moves by whole words: TIFF keeps its directories and
    // values at even offsets.
    const uint32_t grow = uint32_t(turned.size() - length + ((turned.size() - length) & 1));
    const uint32_t thumbnailEnd = offset + length;
    if (out.size() - 2 + grow > 0xFFFF)
        return out;
    if (thumbnailEnd == tiff.Size()) {
        tiff.SetNumber(lengthEntry, uint32_t(turned.size()));
        out.resize(tiffAt + offset);
        out.insert(out.end(), turned.begin(), turned.end());
    } else if (MakeRoomInTiff(out, tiffAt, thumbnailEnd, grow)) {
        // Every byte behind the thumbnail moved by the same step, its length entry too where
        // its directory follows it.
        Tiff grown(out.data() + tiffAt, out.size() - tiffAt);
        if (lengthEntry.field >= thumbnailEnd)
            lengthEntry.field += grow;
        std::copy(turned.begin(), turned.end(), out.begin() + long(tiffAt + offset));
        grown.SetNumber(lengthEntry, uint32_t(turned.size()));
    } else {
        // Nothing behind the thumbnail moves: the turned one goes to the end of the segment,
        // at an even offset.
        const size_t pad = tiff.Size() & 1;
        if (out.size() - 2 + pad + turned.size() > 0xFFFF)
            return out;
        std::memset(tiff.Data() + offset, 0, length);
        tiff.SetNumber(offsetEntry, uint32_t(tiff.Size() + pad));
        tiff.SetNumber(lengthEntry, uint32_t(turned.size()));
        out.insert(out.end(), pad, 0);
        out.insert(out.end(), turned.begin(), turned.end());
    }
    out[2] = uint8_t((out.size() - 2) >> 8);
    out[3] = uint8_t(out.size() - 2);
    return out;
}

// Puts right the MP entries of the MPF segment whose TIFF header now stands at `mpfTiff` of
// `head`: the first image's size, and the offsets of the images behind it, which moved with
// the end of the first image from `oldEnd` to the end of `head`.
void CorrectMpfOffsets(Bytes& head, size_t mpfTiff, size_t mpfEnd, size_t oldMpfTiff,
                       size_t oldEnd)
{
    Tiff tiff(head.data() + mpfTiff, mpfEnd - mpfTiff);
    if (!tiff.Valid())
        return;
    const size_t newEnd = head.size();
    for (const Tiff::Entry& entry : tiff.Directory(tiff.U32(4))) {
        if (entry.tag != 0xB002 || entry.type != 7 || entry.count < 16)
            continue;
        const uint32_t at = entry.count <= 4 ? 0 : tiff.U32(entry.field);
        if (at == 0 || !tiff.Holds(at, entry.count))
            continue;
        for (uint32_t image = 0; image + 16 <= entry.count; image += 16) {
            const size_t sizeField = at + image + 4;
            const size_t offsetField = at + image + 8;
            const uint32_t offset = tiff.U32(offsetField);
            if (offset == 0) {
                tiff.Put32(sizeField, uint32_t(newEnd));
                continue;
            }
            const uint64_t old = uint64_t(oldMpfTiff) + offset;
            if (old < oldEnd)
                continue;
            const uint64_t now = old - oldEnd + newEnd;
            if (now >= mpfTiff && now - mpfTiff <= 0xFFFFFFFFu)
                tiff.Put32(offsetField, uint32_t(now - mpfTiff));
        }
    }
}

// The first bytes read of a picture; a picture whose image ends further is read on in growing
// steps, up to MaxPictureFileBytes.
const size_t FirstRead = size_t(1) << 20;

// Reads the picture's bytes up to the end of its image (at least), growing the read until the
// end is found; `end` 0 when it is not within MaxPictureFileBytes or the file. What follows the
// image stays in the file and is copied from there.
bool ReadImage(int fd, const struct stat& st, Bytes& bytes, size_t& end,
               std::vector<JpegSegment>& segments, int& error)
{
    const size_t size = size_t(st.st_size);
    const size_t limit = size_t(std::min<uint64_t>(size, MaxPictureFileBytes));
    size_t wanted = std::min(size, FirstRead);
    size_t have = 0;
    for (;;) {
        try {
            bytes.resize(wanted);
        } catch (const std::bad_alloc&) {
            error = ENOMEM;
            return false;
        }
        if (!ReadFileAt(fd, bytes.data() + have, wanted - have, int64_t(have), &error))
            return false;
        have = wanted;
        if (have < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
            end = 0;
            return true;
        }
        segments.clear();
        end = JpegImageEnd(bytes.data(), have, &segments);
        if (end != 0 || have >= limit)
            return true;
        wanted = std::min(limit, 4 * have);
    }
}

struct Frame {
    int width = 0;
    int height = 0;
};

bool ReadFrame(const unsigned char* data, const std::vector<JpegSegment>& segments, Frame& frame)
{
    for (const JpegSegment& segment : segments) {
        const uint8_t m = segment.Marker;
        if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
            if (segment.DataSize() < 6)
                return false;
            const unsigned char* p = data + segment.DataStart();
            frame.height = p[1] << 8 | p[2];
            frame.width = p[3] << 8 | p[4];
            return true;
        }
    }
    return false;
}

class Turn {
public:
    explicit Turn(const PictureTurnRequest& request)
        : request_(request), temporary_(TemporaryPathFor(request.PicturePath,
                                                         TemporaryKind::PictureSave))
    {
        wxString name = request.PictureName;
        if (name.empty()) {
            name = PathLeaf(request.PicturePath);
            if (name.find('.') != wxString::npos)
                name = name.BeforeLast('.');
        }
        name_ = MessageTokens().Star(name);
    }
    PictureTurnOutcome Run();

private:
    PictureTurnOutcome Fail(PictureTurnResult result, const wxString& text, int error = 0)
    {
        outcome_.Result = result;
        outcome_.Message = text;
        outcome_.SystemError = error;
        return outcome_;
    }
    wxString Named(const char* text) const { return name_.Apply(Translate(text)); }
    PictureTurnOutcome Damaged()
    {
        return Fail(PictureTurnResult::Damaged,
                    Named("Picture '*' could not be decoded: it is damaged or not a picture the "
                          "program can turn. It was left unchanged"));
    }
    PictureTurnOutcome NoMemory()
    {
        return Fail(PictureTurnResult::NoMemory,
                    Named("There is not enough memory to turn picture '*': it was left "
                          "unchanged"));
    }
    bool BuildHead(PictureTurn turn, int64_t exifAt);
    PictureTurnOutcome Write();

    const PictureTurnRequest& request_;
    const wxString temporary_;
    MessageTokens name_;
    Descriptor source_{-1};
    struct stat picture_ {};
    Bytes bytes_;
    size_t imageEnd_ = 0;
    std::vector<JpegSegment> segments_;
    Frame frame_;
    Bytes head_;
    bool reencoded_ = false;
    PictureTurnOutcome outcome_;
};

PictureTurnOutcome Turn::Run()
{
    const wxString& path = request_.PicturePath;
    int error = 0;
    // A link is never written through: its target may lie anywhere.
    source_.Reset(OpenFileToRead(path, picture_, false, &error));
    if (source_.Get() < 0)
        return Fail(PictureTurnResult::Unreadable,
                    FileFailureText(Named("Picture '*' could not be read and was left unchanged"),
                                    path, error),
                    error);
    if (!ReadImage(source_.Get(), picture_, bytes_, imageEnd_, segments_, error))
        return error == ENOMEM ? NoMemory()
                               : Fail(PictureTurnResult::Unreadable,
                                      FileFailureText(Named("Picture '*' could not be read and "
                                                            "was left unchanged"),
                                                      path, error),
                                      error);
    if (!IsJpegData(bytes_.data(), bytes_.size()) &&
        uint64_t(picture_.st_size) <= MaxPictureFileBytes)
        return Fail(PictureTurnResult::NotJpeg,
                    Named("Picture '*' is not a JPEG picture and was left unchanged"));
    if (imageEnd_ == 0) {
        if (uint64_t(picture_.st_size) > MaxPictureFileBytes)
            return Fail(PictureTurnResult::TooLarge,
                        MessageTokens()
                            .Star(PathLeaf(path))
                            .X(long(MaxPictureFileBytes >> 20))
                            .Apply(Translate("The picture '*' is too large to be read: a picture "
                                             "of another type than JPEG may hold x? MB at most, "
                                             "and a JPEG must end within as many.")));
        return Damaged();
    }
    if (IsReadOnlyPicture(path, picture_))
        return Fail(PictureTurnResult::ReadOnly,
                    Named("Picture '*' is read-only and was left unchanged"));
    // Nothing is decoded or transformed that would cost more than a picture may.
    if (!ReadFrame(bytes_.data(), segments_, frame_))
        return Damaged();
    JpegCost cost;
    if (CheckJpegHeaders(bytes_.data(), imageEnd_, &cost) != JpegHeaderCheck::Accepted) {
        if (!cost.TooCostly)
            return Damaged();
        return Fail(PictureTurnResult::TooCostly,
                    MessageTokens(name_).X(JpegCostText(cost)).Apply(
                        Translate("Picture '*' is too large for the program to turn: x?. It "
                                  "was left unchanged")));
    }

    ExifReader reader;
    reader.LoadFromMemory(bytes_.data(), imageEnd_);
    const int orientation = reader.Info->HasExif ? reader.Info->Orientation : 0;
    PictureTurn turn = AngleTurn(request_.Angle);
    if (request_.AsShown)
        turn = ComposeTurns(OrientationTurn(orientation), turn);
    if (turn == PictureTurn::None && orientation <= 1) {
        outcome_.Result = PictureTurnResult::Unchanged;
        return outcome_;
    }
    try {
        if (!BuildHead(turn, reader.Info->HasExif ? reader.ExifSegmentPosition : 0))
            return outcome_.Result == PictureTurnResult::NoMemory ? outcome_ : Damaged();
    } catch (const std::bad_alloc&) {
        return NoMemory();
    }
    // What is written must read as the turned picture: of the turned size, upright, and
    // decoding whole where it was encoded again.
    const bool swap = SwapsSides(turn);
    const int width = swap ? frame_.height : frame_.width;
    const int height = swap ? frame_.width : frame_.height;
    ExifReader turnedReader;
    turnedReader.LoadFromMemory(head_.data(), head_.size());
    bool sound = JpegHeaderParsesAs(head_.data(), head_.size(), width, height) &&
                 turnedReader.Info->HasExif == reader.Info->HasExif &&
                 (!reader.Info->HasExif || turnedReader.Info->Orientation <= 1) &&
                 std::strcmp(turnedReader.Info->DateTimeOriginal,
                             reader.Info->DateTimeOriginal) == 0;
    if (sound && reencoded_) {
        wxImage decoded;
        sound = DecodeJpeg(head_.data(), head_.size(), decoded).Ok() &&
                decoded.GetWidth() == width && decoded.GetHeight() == height;
    }
    if (!sound)
        return Damaged();
    return Write();
}

bool Turn::BuildHead(PictureTurn turn, int64_t exifAt)
{
    const unsigned char* bytes = bytes_.data();
    const auto isExif = [exifAt](const JpegSegment& segment) {
        return exifAt > 0 && segment.Start == size_t(exifAt) && segment.Marker == 0xE1;
    };
    bool xmpSeen = false;
    // The segment as the turned picture has it, or empty when it is kept as it is.
    const auto edited = [&](const JpegSegment& segment) {
        if (isExif(segment))
            return TurnedExifSegment(bytes, segment, turn);
        if (!xmpSeen && IsXmpSegment(bytes + segment.Start, segment.End - segment.Start)) {
            xmpSeen = true;
            return TurnedXmpSegment(bytes + segment.Start, segment.End - segment.Start,
                                    SwapsSides(turn));
        }
        return Bytes();
    };
    // Where the first MPF segment's TIFF header stood and stands, and where it ends now.
    size_t oldMpfTiff = 0, mpfTiff = 0, mpfEnd = 0;
    const auto noteMpf = [&](const JpegSegment& segment, size_t at) {
        if (mpfTiff == 0 && IsMpf(bytes, segment)) {
            oldMpfTiff = segment.DataStart() + 4;
            mpfTiff = at + 8;
            mpfEnd = at + (segment.End - segment.Start);
        }
    };
    if (turn == PictureTurn::None) {
        // The pixels stand as they are to be seen: only what describes them changes.
        head_.reserve(imageEnd_ + (size_t(1) << 16));
        size_t copied = 0;
        for (const JpegSegment& segment : segments_) {
            noteMpf(segment, head_.size() + (segment.Start - copied));
            const Bytes changed = edited(segment);
            if (changed.empty())
                continue;
            head_.insert(head_.end(), bytes + copied, bytes + segment.Start);
            head_.insert(head_.end(), changed.begin(), changed.end());
            copied = segment.End;
        }
        head_.insert(head_.end(), bytes + copied, bytes + imageEnd_);
    } else {
        const TurnedJpeg turned = TurnJpegImage(bytes, imageEnd_, turn);
        if (!turned.Ok()) {
            if (turned.Status == JpegTurnStatus::NoMemory)
                NoMemory();
            return false;
        }
        reencoded_ = turned.Status == JpegTurnStatus::Reencoded;
        head_.reserve(turned.Bytes.size() + (size_t(1) << 16));
        head_.assign({0xFF, 0xD8});
        for (const JpegSegment& segment : segments_) {
            if (!IsMetadata(segment.Marker))
                continue;
            noteMpf(segment, head_.size());
            const Bytes changed = edited(segment);
            if (changed.empty())
                head_.insert(head_.end(), bytes + segment.Start, bytes + segment.End);
            else
                head_.insert(head_.end(), changed.begin(), changed.end());
        }
        if (!AppendImageSegments(head_, turned.Bytes))
            return false;
    }
    if (mpfTiff != 0)
        CorrectMpfOffsets(head_, mpfTiff, mpfEnd, oldMpfTiff, imageEnd_);
    return true;
}

PictureTurnOutcome Turn::Write()
{
    const wxString& path = request_.PicturePath;
    const wxString folder = ParentFolder(path);
    int error = 0;
    wxString kept;
    if (request_.KeepOriginal && !KeepOriginalPicture(path, kept, error))
        return Fail(PictureTurnResult::OriginalNotKept,
                    FileFailureText(Named("Picture '*' could not be kept in \"Original\" and was "
                                          "not turned"),
                                    JoinPath(folder, "Original"), error),
                    error);
    const auto undoKept = [&kept] {
        if (!kept.empty())
            RemoveFile(kept);
    };
    const std::vector<TailPatch> trailer =
        AfcpOffsetPatches(source_.Get(), picture_.st_size, int64_t(imageEnd_),
                          int64_t(head_.size()) - int64_t(imageEnd_));
    switch (WritePictureCopy(temporary_, source_.Get(), picture_, picture_.st_mode & 07777,
                             head_.data(), head_.size(), imageEnd_, error, "save.flushed",
                             trailer)) {
    case CopyWrite::Done:
        break;
    case CopyWrite::Failed: {
        undoKept();
        const wxString full = DiskFullText(error, folder);
        if (!full.empty())
            return Fail(PictureTurnResult::WriteFailed,
                        full + "\n\n" + Named("Picture '*' was left unchanged"), error);
        return Fail(PictureTurnResult::WriteFailed,
                    FileFailureText(Named("The turned picture '*' could not be written beside "
                                          "it; the picture was left unchanged"),
                                    folder, error),
                    error);
    }
    case CopyWrite::ReadsOtherwise:
        undoKept();
        return Fail(PictureTurnResult::ReadBackFailed,
                    Named("The turned picture '*' did not read back as it was written; the "
                          "picture was left unchanged"));
    }
    FaultPoint("save.temporary");
    // Nothing reads the old picture any more: closed now, its blocks go with the rename.
    source_.Reset(-1);
    if (!ReplaceFile(temporary_, path, &error)) {
        const int replaceError = error;
        RemoveFile(temporary_);
        undoKept();
        return Fail(PictureTurnResult::ReplaceFailed,
                    FileFailureText(MessageTokens()
                                        .Star(path)
                                        .Apply(Translate("The turned picture could not take the "
                                                         "place of '*': it was removed again, "
                                                         "and the picture is unchanged")),
                                    path, replaceError),
                    replaceError);
    }
    // The new name lasts before anyone is told the picture is turned.
    FlushFolder(folder);
    outcome_.Result = PictureTurnResult::Turned;
    outcome_.Lossless = !reencoded_;
    outcome_.OriginalPath = kept;
    return outcome_;
}

} // namespace

PictureTurnOutcome TurnPictureFile(const PictureTurnRequest& request)
{
    return Turn(request).Run();
}
