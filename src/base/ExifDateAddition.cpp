#include "base/ExifDateAddition.h"

#include "base/ExifReader.h"
#include "base/JpegSegments.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>

namespace {

constexpr uint16_t TagXResolution = 0x011A;
constexpr uint16_t TagYResolution = 0x011B;
constexpr uint16_t TagResolutionUnit = 0x0128;
constexpr uint16_t TagYCbCrPositioning = 0x0213;
constexpr uint16_t TagExifDirectory = 0x8769;
constexpr uint16_t TagExifVersion = 0x9000;
constexpr uint16_t TagDateTimeOriginal = 0x9003;
constexpr uint16_t TagComponentsConfiguration = 0x9101;
constexpr uint16_t TagFlashpixVersion = 0xA000;
constexpr uint16_t TagColorSpace = 0xA001;
constexpr uint16_t TagPixelXDimension = 0xA002;
constexpr uint16_t TagPixelYDimension = 0xA003;
constexpr uint16_t FormatAscii = 2;
constexpr uint16_t FormatShort = 3;
constexpr uint16_t FormatLong = 4;
constexpr uint16_t FormatRational = 5;
constexpr uint16_t FormatUndefined = 7;
constexpr uint16_t FormatIfd = 13;
constexpr size_t EntrySize = 12;
// The date's 19 characters and their NUL.
constexpr uint32_t DateValueSize = 20;

// The TIFF data of one EXIF segment, read and written in its own byte order.
class Tiff {
public:
    Tiff(const unsigned char* data, size_t size, bool motorola)
        : data_(data), size_(size), motorola_(motorola)
    {}

    size_t Size() const { return size_; }
    uint32_t Get16(size_t at) const
    {
        const unsigned char* p = data_ + at;
        return motorola_ ? (uint32_t{p[0]} << 8) | p[1] : (uint32_t{p[1]} << 8) | p[0];
    }
    uint32_t Get32(size_t at) const
    {
        const unsigned char* p = data_ + at;
        if (motorola_)
            return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
        return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
    }
    void Put16(std::vector<unsigned char>& out, uint32_t value) const
    {
        const unsigned char high = static_cast<unsigned char>(value >> 8);
        const unsigned char low = static_cast<unsigned char>(value);
        out.push_back(motorola_ ? high : low);
        out.push_back(motorola_ ? low : high);
    }
    void Put32(std::vector<unsigned char>& out, uint32_t value) const
    {
        for (int i = 0; i < 4; ++i) {
            const int shift = motorola_ ? 24 - 8 * i : 8 * i;
            out.push_back(static_cast<unsigned char>(value >> shift));
        }
    }
    const unsigned char* At(size_t at) const { return data_ + at; }
    // A directory whose entry list lies inside the data.
    bool IsDirectory(uint64_t offset) const
    {
        return offset >= 8 && offset + 2 <= size_ &&
               offset + 2 + EntrySize * uint64_t{Get16(size_t(offset))} <= size_;
    }
    // The next-directory offset behind a directory; 0 where the data ends before it.
    uint32_t NextOf(size_t offset) const
    {
        const size_t end = offset + 2 + EntrySize * Get16(offset);
        return end + 4 <= size_ ? Get32(end) : 0;
    }

private:
    const unsigned char* data_;
    size_t size_;
    bool motorola_;
};

// The entries of the directory at `offset` that are not of `tag`.
uint32_t EntriesWithout(const Tiff& tiff, size_t offset, uint16_t tag)
{
    uint32_t kept = 0;
    for (uint32_t e = 0; e < tiff.Get16(offset); ++e)
        if (tiff.Get16(offset + 2 + EntrySize * e) != tag)
            ++kept;
    return kept;
}

// A copy of the directory at `offset` at `newOffset`, entries of `tag` left out and `entry`
// placed where the tag order puts it, followed by the next offset the directory had.
void CopyDirectory(const Tiff& tiff, size_t offset, uint16_t tag,
                   const std::vector<unsigned char>& entry, std::vector<unsigned char>& out)
{
    const uint32_t count = tiff.Get16(offset);
    std::vector<unsigned char> entries;
    bool placed = false;
    for (uint32_t e = 0; e < count; ++e) {
        const size_t at = offset + 2 + EntrySize * e;
        const uint32_t entryTag = tiff.Get16(at);
        if (entryTag == tag)
            continue;
        if (!placed && entryTag > tag) {
            entries.insert(entries.end(), entry.begin(), entry.end());
            placed = true;
        }
        entries.insert(entries.end(), tiff.At(at), tiff.At(at) + EntrySize);
    }
    if (!placed)
        entries.insert(entries.end(), entry.begin(), entry.end());
    tiff.Put16(out, uint32_t(entries.size() / EntrySize));
    out.insert(out.end(), entries.begin(), entries.end());
    tiff.Put32(out, tiff.NextOf(offset));
}

std::vector<unsigned char> Entry(const Tiff& tiff, uint16_t tag, uint16_t format, uint32_t count,
                                 uint32_t value)
{
    std::vector<unsigned char> entry;
    tiff.Put16(entry, tag);
    tiff.Put16(entry, format);
    tiff.Put32(entry, count);
    tiff.Put32(entry, value);
    return entry;
}

// An entry whose value is a SHORT, or four bytes as they stand, in its own value field.
std::vector<unsigned char> ShortEntry(const Tiff& tiff, uint16_t tag, uint16_t value)
{
    std::vector<unsigned char> entry;
    tiff.Put16(entry, tag);
    tiff.Put16(entry, FormatShort);
    tiff.Put32(entry, 1);
    tiff.Put16(entry, value);
    tiff.Put16(entry, 0);
    return entry;
}

std::vector<unsigned char> BytesEntry(const Tiff& tiff, uint16_t tag, const char (&value)[5])
{
    std::vector<unsigned char> entry;
    tiff.Put16(entry, tag);
    tiff.Put16(entry, FormatUndefined);
    tiff.Put32(entry, 4);
    entry.insert(entry.end(), value, value + 4);
    return entry;
}

void AppendEntries(std::vector<unsigned char>& out,
                   std::initializer_list<std::vector<unsigned char>> entries)
{
    for (const std::vector<unsigned char>& entry : entries)
        out.insert(out.end(), entry.begin(), entry.end());
}

void AppendDate(std::vector<unsigned char>& out, const std::string& date)
{
    out.insert(out.end(), date.begin(), date.end());
    out.push_back(0);
}

// The bytes of a new Exif directory at TIFF offset `at`: the entries the standard requires
// (with the frame's width and height and the usual defaults), the date, no next directory,
// then the date's value. Returns the date's TIFF offset.
constexpr uint32_t ExifEntries = 7;

uint32_t AppendExifDirectory(const Tiff& tiff, uint32_t at, const std::string& date,
                             const FrameSize& frame, uint16_t colorSpace,
                             std::vector<unsigned char>& out)
{
    const uint32_t dateAt = at + 2 + EntrySize * ExifEntries + 4;
    tiff.Put16(out, ExifEntries);
    AppendEntries(out, {BytesEntry(tiff, TagExifVersion, "0232"),
                        Entry(tiff, TagDateTimeOriginal, FormatAscii, DateValueSize, dateAt),
                        BytesEntry(tiff, TagComponentsConfiguration, "\1\2\3\0"),
                        BytesEntry(tiff, TagFlashpixVersion, "0100"),
                        ShortEntry(tiff, TagColorSpace, colorSpace),
                        Entry(tiff, TagPixelXDimension, FormatLong, 1, frame.Width),
                        Entry(tiff, TagPixelYDimension, FormatLong, 1, frame.Height)});
    tiff.Put32(out, 0);
    AppendDate(out, date);
    return dateAt;
}

uint32_t BigEndian32(const unsigned char* p)
{
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// The picture's ICC profile, put together from its APP2 chunks in their numbers' order; empty
// when it holds none.
std::vector<unsigned char> IccProfileOf(const unsigned char* bytes, size_t size)
{
    static const char Signature[] = "ICC_PROFILE";
    std::vector<std::pair<unsigned, std::vector<unsigned char>>> chunks;
    JpegSegmentWalk walk(bytes, size);
    for (JpegSegment segment; walk.Next(segment);) {
        const unsigned char* data = bytes + segment.DataStart();
        if (segment.Marker != 0xE2 || segment.DataSize() < 14 ||
            std::memcmp(data, Signature, sizeof Signature) != 0)
            continue;
        chunks.emplace_back(data[12], std::vector<unsigned char>(data + 14, bytes + segment.End));
    }
    std::stable_sort(chunks.begin(), chunks.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<unsigned char> profile;
    for (const auto& chunk : chunks)
        profile.insert(profile.end(), chunk.second.begin(), chunk.second.end());
    return profile;
}

// A tag's data in an ICC profile; empty when the profile has no such tag or its data lies
// outside the profile.
struct IccTagData {
    const unsigned char* data = nullptr;
    size_t size = 0;
};

IccTagData IccTag(const std::vector<unsigned char>& profile, const char* signature)
{
    const size_t size = profile.size();
    if (size < 132)
        return {};
    const unsigned char* p = profile.data();
    const uint64_t tags = BigEndian32(p + 128);
    for (uint64_t t = 0; t < tags && 132 + 12 * (t + 1) <= size; ++t) {
        const unsigned char* entry = p + 132 + 12 * t;
        if (std::memcmp(entry, signature, 4) != 0)
            continue;
        const uint64_t at = BigEndian32(entry + 4);
        const uint64_t length = BigEndian32(entry + 8);
        if (length < 12 || at + length > size)
            return {};
        return {p + at, size_t(length)};
    }
    return {};
}

std::string WithoutTrailingBlanks(std::string text)
{
    while (!text.empty() && (text.back() == '\0' || text.back() == ' '))
        text.pop_back();
    return text;
}

// The profile's descriptions ('desc' tag) as ASCII: the text of a version 2 profile's
// textDescriptionType, or each record of a version 4 profile's multiLocalizedUnicode (its
// UTF-16 characters outside ASCII become '?'). None when it does not read.
std::vector<std::string> IccDescriptions(const std::vector<unsigned char>& profile)
{
    const IccTagData desc = IccTag(profile, "desc");
    const unsigned char* tag = desc.data;
    const uint64_t length = desc.size;
    std::vector<std::string> texts;
    if (!tag)
        return texts;
    if (std::memcmp(tag, "desc", 4) == 0) {
        const uint64_t count = BigEndian32(tag + 8);
        if (12 + count <= length)
            texts.push_back(WithoutTrailingBlanks(
                std::string(reinterpret_cast<const char*>(tag + 12), size_t(count))));
    } else if (std::memcmp(tag, "mluc", 4) == 0 && length >= 16) {
        const uint64_t records = BigEndian32(tag + 8);
        const uint64_t recordSize = BigEndian32(tag + 12);
        for (uint64_t r = 0; recordSize >= 12 && r < records && 16 + recordSize * (r + 1) <= length;
             ++r) {
            const unsigned char* record = tag + 16 + recordSize * r;
            const uint64_t chars = BigEndian32(record + 4);
            const uint64_t from = BigEndian32(record + 8);
            if (from + chars > length)
                continue;
            std::string text;
            for (uint64_t c = 0; c + 1 < chars; c += 2)
                text.push_back(tag[from + c] == 0 && tag[from + c + 1] < 0x80
                                   ? char(tag[from + c + 1])
                                   : '?');
            texts.push_back(WithoutTrailingBlanks(text));
        }
    }
    return texts;
}

double S15Fixed16(const unsigned char* p)
{
    return double(int32_t(BigEndian32(p))) / 65536.0;
}

// sRGB's transfer function, from encoded value to light.
double SrgbLight(double value)
{
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// True when the tag is a tone curve ('curv' or 'para') that follows sRGB's to within what a
// table of 16 points or more gives.
bool IsSrgbToneCurve(const IccTagData& curve)
{
    if (!curve.data)
        return false;
    const unsigned char* p = curve.data;
    std::function<double(double)> light;
    if (std::memcmp(p, "curv", 4) == 0) {
        const uint64_t count = BigEndian32(p + 8);
        if (count < 2 || 12 + 2 * count > curve.size)
            return false;
        const auto entry = [p](uint64_t i) {
            return double(p[12 + 2 * i] << 8 | p[13 + 2 * i]) / 65535.0;
        };
        light = [count, entry](double value) {
            const double at = value * double(count - 1);
            const uint64_t i = std::min<uint64_t>(uint64_t(at), count - 2);
            const double part = at - double(i);
            return entry(i) * (1 - part) + entry(i + 1) * part;
        };
    } else if (std::memcmp(p, "para", 4) == 0) {
        const int type = p[8] << 8 | p[9];
        static const int Parameters[] = {1, 3, 4, 5, 7};
        if (type > 4 || 12 + 4 * size_t(Parameters[type]) > curve.size)
            return false;
        double g[7] = {};
        for (int i = 0; i < Parameters[type]; ++i)
            g[i] = S15Fixed16(p + 12 + 4 * i);
        light = [type, g](double x) {
            const auto power = [&](double base) { return base > 0 ? std::pow(base, g[0]) : 0.0; };
            switch (type) {
            case 0: return power(x);
            case 1: return x >= -g[2] / g[1] ? power(g[1] * x + g[2]) : 0.0;
            case 2: return x >= -g[2] / g[1] ? power(g[1] * x + g[2]) + g[3] : g[3];
            case 3: return x >= g[4] ? power(g[1] * x + g[2]) : g[3] * x;
            default: return x >= g[4] ? power(g[1] * x + g[2]) + g[5] : g[3] * x + g[6];
            }
        };
    } else {
        return false;
    }
    for (int i = 0; i <= 256; ++i) {
        const double value = i / 256.0;
        if (!(std::fabs(light(value) - SrgbLight(value)) <= 0.003))
            return false;
    }
    return true;
}

// True when the profile is a matrix and curves profile with sRGB's colorants (as adapted to
// the profile connection space's D50) and sRGB's tone curves. A profile with tables of its own
// is told by them, whatever its matrix says.
bool HasSrgbColorimetry(const std::vector<unsigned char>& profile)
{
    if (profile.size() < 24 || std::memcmp(profile.data() + 20, "XYZ ", 4) != 0)
        return false;
    for (const char* table : {"A2B0", "A2B1", "A2B2"})
        if (IccTag(profile, table).data)
            return false;
    static const struct {
        const char* colorant;
        const char* curve;
        double xyz[3];
    } Primaries[] = {
        {"rXYZ", "rTRC", {0.4361, 0.2225, 0.0139}},
        {"gXYZ", "gTRC", {0.3851, 0.7169, 0.0971}},
        {"bXYZ", "bTRC", {0.1431, 0.0606, 0.7141}},
    };
    for (const auto& primary : Primaries) {
        const IccTagData colorant = IccTag(profile, primary.colorant);
        if (!colorant.data || colorant.size < 20 || std::memcmp(colorant.data, "XYZ ", 4) != 0)
            return false;
        for (int i = 0; i < 3; ++i)
            if (!(std::fabs(S15Fixed16(colorant.data + 8 + 4 * i) - primary.xyz[i]) <= 0.003))
                return false;
        if (!IsSrgbToneCurve(IccTag(profile, primary.curve)))
            return false;
    }
    return true;
}

// The names the sRGB profiles in use give themselves.
bool IsSrgbDescription(const std::string& text)
{
    static const char* const Names[] = {
        "sRGB",
        "sRGB IEC61966-2.1",
        "sRGB IEC61966-2-1 black scaled",
        "sRGB IEC61966-2-1 no black scaling",
        "sRGB v4 ICC preference",
        "sRGB2014",
        "sRGB built-in",
        "GIMP built-in sRGB",
    };
    return std::any_of(std::begin(Names), std::end(Names),
                       [&](const char* name) { return text == name; });
}

} // namespace

uint16_t ExifColorSpaceOf(const unsigned char* bytes, size_t size)
{
    const std::vector<unsigned char> profile = IccProfileOf(bytes, size);
    // Without a profile the colours are sRGB by the standard's own default.
    if (profile.empty())
        return ExifColorSpaceSrgb;
    // A profile is sRGB only when it is an RGB profile that names itself as one of sRGB's own
    // or whose colorants and tone curves are sRGB's. A name that merely holds "sRGB" says
    // nothing (e-sRGB, "sRGB-like"); any other profile (Adobe RGB, Display P3, ProPhoto, grey,
    // CMYK, one that does not read) is told as uncalibrated, as cameras do for Adobe RGB: sRGB
    // said of other colours misleads every reader that trusts it, uncalibrated sends it to the
    // profile.
    if (profile.size() < 20 || std::memcmp(profile.data() + 16, "RGB ", 4) != 0)
        return ExifColorSpaceUncalibrated;
    const std::vector<std::string> descriptions = IccDescriptions(profile);
    if (std::any_of(descriptions.begin(), descriptions.end(), IsSrgbDescription) ||
        HasSrgbColorimetry(profile))
        return ExifColorSpaceSrgb;
    return ExifColorSpaceUncalibrated;
}

namespace {

DateAddition Refused(const char* why)
{
    DateAddition addition;
    addition.Error = why;
    return addition;
}

// The date added to the readable EXIF segment that begins at `segment`.
DateAddition AddToSegment(const unsigned char* bytes, size_t size, size_t segment,
                          const std::string& date, const FrameSize& frame, uint16_t colorSpace)
{
    if (segment + 10 > size || bytes[segment] != 0xFF || bytes[segment + 1] != 0xE1)
        return Refused("The picture's EXIF segment cannot be found");
    const size_t length = (size_t{bytes[segment + 2]} << 8) | bytes[segment + 3];
    const size_t end = segment + 2 + length;
    const size_t tiffStart = segment + 10;
    if (end > size || end < tiffStart + 8)
        return Refused("The picture's EXIF segment cannot be found");
    const Tiff tiff(bytes + tiffStart, end - tiffStart, bytes[tiffStart] == 'M');
    const uint32_t ifd0 = tiff.Get32(4);
    if (!tiff.IsDirectory(ifd0))
        return Refused("The picture's EXIF directory cannot be read");

    // The link to the Exif directory, when IFD0 holds one that leads to a directory.
    size_t link = 0;
    for (uint32_t e = 0; e < tiff.Get16(ifd0); ++e) {
        const size_t at = ifd0 + 2 + EntrySize * e;
        if (tiff.Get16(at) != TagExifDirectory)
            continue;
        const uint32_t format = tiff.Get16(at + 2);
        if ((format == FormatLong || format == FormatIfd) && tiff.Get32(at + 4) == 1 &&
            tiff.IsDirectory(tiff.Get32(at + 8)))
            link = at;
        break;
    }

    DateAddition addition;
    // Directories start on an even offset.
    const size_t start = tiff.Size() + (tiff.Size() & 1);
    std::vector<unsigned char>& out = addition.Inserted;
    if (tiff.Size() & 1)
        out.push_back(0);
    DateAddition::BytePatch relink;
    if (link != 0) {
        const size_t exif = tiff.Get32(link + 8);
        // A directory that held an unusable date field loses that entry in its copy.
        const size_t entries = EntriesWithout(tiff, exif, TagDateTimeOriginal) + 1;
        const auto dateAt = uint32_t(start + 2 + EntrySize * entries + 4);
        CopyDirectory(tiff, exif, TagDateTimeOriginal,
                      Entry(tiff, TagDateTimeOriginal, FormatAscii, DateValueSize, dateAt), out);
        addition.DatePosition = tiffStart + dateAt;
        AppendDate(out, date);
        relink.Position = tiffStart + link + 8;
        tiff.Put32(relink.Bytes, uint32_t(start));
    } else {
        const size_t entries = EntriesWithout(tiff, ifd0, TagExifDirectory) + 1;
        const auto exifAt = uint32_t(start + 2 + EntrySize * entries + 4);
        CopyDirectory(tiff, ifd0, TagExifDirectory,
                      Entry(tiff, TagExifDirectory, FormatLong, 1, exifAt), out);
        addition.DatePosition =
            tiffStart + AppendExifDirectory(tiff, exifAt, date, frame, colorSpace, out);
        relink.Position = tiffStart + 4;
        tiff.Put32(relink.Bytes, uint32_t(start));
    }
    const size_t newLength = length + out.size();
    if (newLength - 2 > MaxSegmentData)
        return Refused("The picture's EXIF segment has no room for a date");
    DateAddition::BytePatch lengthField;
    lengthField.Position = segment + 2;
    lengthField.Bytes = {static_cast<unsigned char>(newLength >> 8),
                         static_cast<unsigned char>(newLength)};
    addition.Patches = {lengthField, relink};
    addition.InsertAt = end;
    addition.Ok = true;
    return addition;
}

} // namespace

std::vector<unsigned char> NewExifSegment(const std::string& date, const FrameSize& frame,
                                          uint16_t colorSpace)
{
    const Tiff tiff(nullptr, 0, false);
    std::vector<unsigned char> out = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0,
                                      'I',  'I',  0x2A, 0, 8, 0, 0, 0};
    // IFD0 at 8, its two resolutions behind it, then the Exif directory.
    constexpr uint32_t Ifd0Entries = 5;
    constexpr uint32_t ResolutionsAt = 8 + 2 + EntrySize * Ifd0Entries + 4;
    constexpr uint32_t ExifAt = ResolutionsAt + 16;
    tiff.Put16(out, Ifd0Entries);
    AppendEntries(out, {Entry(tiff, TagXResolution, FormatRational, 1, ResolutionsAt),
                        Entry(tiff, TagYResolution, FormatRational, 1, ResolutionsAt + 8),
                        // Inches, and chroma samples centred, as JPEG's own sampling has them.
                        ShortEntry(tiff, TagResolutionUnit, 2),
                        ShortEntry(tiff, TagYCbCrPositioning, 1),
                        Entry(tiff, TagExifDirectory, FormatLong, 1, ExifAt)});
    tiff.Put32(out, 0);
    for (int i = 0; i < 2; ++i) {
        tiff.Put32(out, 72);
        tiff.Put32(out, 1);
    }
    AppendExifDirectory(tiff, ExifAt, date, frame, colorSpace, out);
    const size_t length = out.size() - 2;
    out[2] = static_cast<unsigned char>(length >> 8);
    out[3] = static_cast<unsigned char>(length);
    return out;
}

DateAddition PlanDateAddition(const unsigned char* bytes, size_t size, const std::string& date)
{
    ExifReader reader;
    const bool walked = reader.LoadFromMemory(bytes, size);
    return PlanDateAddition(bytes, size, date, reader, walked);
}

DateAddition PlanDateAddition(const unsigned char* bytes, size_t size, const std::string& date,
                              const ExifReader& reader, bool walked)
{
    if (date.size() + 1 != DateValueSize)
        return Refused("The new date is not a date text");
    if (size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return Refused("The picture is no JPEG");
    if (!walked)
        return Refused("The picture's sections cannot be read");
    if (reader.Info->DateTimeOriginal[0] != '\0')
        return Refused("The picture holds a date already");
    const FrameSize frame{uint32_t(std::max(0, reader.Info->Width)),
                          uint32_t(std::max(0, reader.Info->Height))};
    const uint16_t colorSpace = ExifColorSpaceOf(bytes, size);
    if (reader.Info->HasExif)
        return AddToSegment(bytes, size, size_t(reader.ExifSegmentPosition), date, frame,
                            colorSpace);
    // An EXIF segment that cannot be read may still hold what other programs read: it is
    // never replaced or hidden behind a new one.
    if (reader.ExifSegmentsSeen > 0)
        return Refused("The picture's EXIF data cannot be read");

    // Behind the APP0 segments that lead the file: a JFIF extension must follow its JFIF
    // segment directly.
    DateAddition addition;
    addition.InsertAt = 2;
    JpegSegmentWalk walk(bytes, size);
    for (JpegSegment segment; walk.Next(segment) && segment.Marker == 0xE0;)
        addition.InsertAt = segment.End;
    addition.Inserted = NewExifSegment(date, frame, colorSpace);
    addition.DatePosition = addition.InsertAt + NewSegmentDatePosition;
    addition.Ok = true;
    return addition;
}

std::vector<unsigned char> WithDateAdded(const unsigned char* bytes, size_t size,
                                         const DateAddition& addition)
{
    std::vector<unsigned char> out(bytes, bytes + addition.InsertAt);
    for (const DateAddition::BytePatch& patch : addition.Patches)
        std::memcpy(out.data() + patch.Position, patch.Bytes.data(), patch.Bytes.size());
    out.insert(out.end(), addition.Inserted.begin(), addition.Inserted.end());
    out.insert(out.end(), bytes + addition.InsertAt, bytes + size);
    return out;
}
