/*
 * Reads a JPEG's header segments up to the start of scan and fills one PictureExifInfo from the
 * frame header, the first comment and the first readable EXIF segment. Both ways of loading reset
 * the reader's state and then run Walk, which copies each segment into Sections and drops the
 * copies it has no use for. An EXIF segment goes through ReadExifSegment and ParseExifSegment to
 * ParseDirectory, which calls itself for linked directories. MotorolaOrder must be set from the
 * TIFF header before any number is read. Info's thumbnail points into a block owned by Sections,
 * so it lasts only as long as that block.
 */
#include "base/ExifReader.h"

#include "base/JpegSegments.h"
#include "platform/SequentialFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <new>

namespace {

// IFD0, its Exif directory and that one's interoperability directory need three levels, IFD1
// a second one behind IFD0; the rest is headroom for unusual but sound layouts.
constexpr int MaxDirectoryDepth = 5;
// Distinct directories read in one segment; real files use four or five.
constexpr size_t MaxDirectories = 64;

enum Marker : int32_t {
    MarkerSos = 0xDA,
    MarkerApp0 = 0xE0,
    MarkerApp1 = 0xE1,
    MarkerCom = 0xFE,
};

// Tags of the different directories share this one list, because ParseDirectory does not check
// which directory an entry came from, apart from the thumbnail's.
enum Tag : uint32_t {
    TagMake = 0x010F,
    TagModel = 0x0110,
    TagOrientation = 0x0112,
    TagXResolution = 0x011A,
    TagYResolution = 0x011B,
    TagResolutionUnit = 0x0128,
    TagDateTime = 0x0132,
    TagThumbnailOffset = 0x0201,
    TagThumbnailLength = 0x0202,
    TagExposureTime = 0x829A,
    TagFNumber = 0x829D,
    TagExifDirectory = 0x8769,
    TagExposureProgram = 0x8822,
    TagIsoSpeed = 0x8827,
    TagExifVersion = 0x9000,
    TagDateTimeOriginal = 0x9003,
    TagDateTimeDigitized = 0x9004,
    TagCompressedBitsPerPixel = 0x9102,
    TagBrightness = 0x9203,
    TagExposureBias = 0x9204,
    TagSubjectDistance = 0x9206,
    TagMeteringMode = 0x9207,
    TagLightSource = 0x9208,
    TagFlash = 0x9209,
    TagFocalLength = 0x920A,
    TagUserComment = 0x9286,
    TagPixelXDimension = 0xA002,
    TagPixelYDimension = 0xA003,
    TagInteropDirectory = 0xA005,
    TagFocalPlaneXResolution = 0xA20E,
    TagFocalPlaneYResolution = 0xA20F,
    TagFocalPlaneUnit = 0xA210,
};

// Codes 2 (text) and 7 (undefined bytes) have no name here: ValueAsDouble gives 0 for them, and
// text fields are copied by tag whatever their format says.
enum Format : int {
    FormatByte = 1,
    FormatShort = 3,
    FormatLong = 4,
    FormatRational = 5,
    FormatSByte = 6,
    FormatSShort = 8,
    FormatSLong = 9,
    FormatSRational = 10,
    FormatFloat = 11,
    FormatDouble = 12,
    // TIFF's own type for a link to a directory: a 32-bit offset.
    FormatIfd = 13,
};

bool IsIntegerFormat(uint32_t format)
{
    return format == FormatByte || format == FormatShort || format == FormatLong ||
           format == FormatSByte || format == FormatSShort || format == FormatSLong;
}

// Bytes per component of each format code 0 to 13.
constexpr uint32_t FormatSizes[14] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};

bool IsDirectoryLink(uint32_t tag)
{
    return tag == TagExifDirectory || tag == TagInteropDirectory;
}

// "YYYY:MM:DD HH:MM:SS": a value of any other shape (a link that points at the TIFF header
// reads "MM" or "II*") is no date. The separators may be other signs, as some cameras write
// them: the program mends those.
bool IsDateShaped(const char* text)
{
    static const char Shape[] = "9999:99:99 99:99:99";
    // Runs over 19 characters. A NUL fails both tests, so a shorter text ends the loop there and
    // nothing behind it is read. "2024-05-01T10:00:00" passes, and so does "2024:99:99 99:99:99",
    // since only the shape is tested.
    for (size_t i = 0; i + 1 < sizeof Shape; ++i) {
        const char c = text[i];
        const bool digit = c >= '0' && c <= '9';
        if (Shape[i] == '9' ? !digit : digit || static_cast<unsigned char>(c) < 0x20)
            return false;
    }
    return true;
}

// Keeps a date field only when it holds a date; true when it does or is empty.
bool KeepDate(char* field)
{
    if (field[0] == '\0' || IsDateShaped(field))
        return true;
    field[0] = '\0';
    return false;
}

bool IsFrameHeader(int32_t marker)
{
    // C4, C8 and CC lie in the range of the frame headers but mark Huffman tables, a reserved
    // extension and arithmetic coding conditions; their bytes must not be taken for a picture
    // size.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
           marker != 0xCC;
}

// Truncates toward zero; values outside the 32-bit range saturate, NaN gives 0.
int32_t TruncateToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    // The limits are tested before the cast because casting a double that int32_t cannot hold is
    // undefined. A LONG of 4000000000 gives 2147483647, and -5.9 gives -5.
    if (value >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// Inches per unit of ResolutionUnit and FocalPlaneResolutionUnit; other values leave `field`.
void StoreUnit(float& field, double value)
{
    switch (TruncateToInt32(value)) {
    case 1:
    case 2:
        field = 1.0f;
        break;
    case 3:
        field = 1.0f / 2.54f;
        break;
    case 4:
        field = 1.0f / 25.4f;
        break;
    case 5:
        field = 1.0f / 25400.0f;
        break;
    default:
        break;
    }
}

// Copies at most `width - 1` characters, stopping at a NUL and at the end of the value.
void CopyText(char* field, size_t width, const unsigned char* value, uint32_t bytes)
{
    size_t n = 0;
    // Leaves room for a NUL: a 20-byte field takes 19 characters. The rest is zeroed, so nothing
    // of an older, longer text stays behind the new one, and an empty value empties the field.
    // `width` must be at least 1.
    while (n + 1 < width && n < bytes && value[n] != 0) {
        field[n] = static_cast<char>(value[n]);
        ++n;
    }
    std::memset(field + n, 0, width - n);
}

} // namespace

// What one segment's directory walk has seen, so that no directory is read twice.
struct ExifReader::DirectoryWalk {
    int64_t tiffFilePosition = 0;
    std::array<uint32_t, MaxDirectories> visited{};
    size_t visitedCount = 0;

    // False means "do not read": either the offset was seen before, which breaks link cycles, or
    // the table is full. Offsets count from the same TIFF header, so equal offsets mean the same
    // directory.
    bool Visit(uint32_t offset)
    {
        for (size_t i = 0; i < visitedCount; ++i)
            if (visited[i] == offset)
                return false;
        if (visitedCount == visited.size())
            return false;
        visited[visitedCount++] = offset;
        return true;
    }
};

ExifReader::ExifReader() : Info(new PictureExifInfo{}) {}

// With OwnsInfo cleared, Info outlives the reader and someone else has to delete it. Its Thumbnail
// does not outlive the reader, because that memory belongs to Sections.
ExifReader::~ExifReader()
{
    if (OwnsInfo)
        delete Info;
}

// Takes the pointer by reference to null it, so a second call with the same variable deletes
// nothing.
void DeleteExifReader(ExifReader*& reader)
{
    delete reader;
    reader = nullptr;
}

// Must run before each Walk. A HasExif left from the previous picture would make Walk drop the new
// picture's EXIF segment. Info is overwritten in place, so pointers to it stay valid.
void ExifReader::StartClean()
{
    Sections.clear();
    SectionCount = 0;
    *Info = PictureExifInfo{};
    LastError.clear();
    ExifImageWidth = 0;
    MotorolaOrder = 0;
    SamplePrecision = 0;
    ComponentCount = 0;
    ExifSegmentsSeen = 0;
    ExifSegmentPosition = 0;
}

// Keeps SectionCount equal to the size of Sections, which must not be empty here. It frees the
// block, so references and pointers to the last section are dead afterwards.
void ExifReader::DropLastSection()
{
    Sections.pop_back();
    --SectionCount;
}

bool ExifReader::Load(const wxString& path)
{
    // AT_FDCWD makes a relative path count from the current directory.
    return LoadIn(AT_FDCWD, path);
}

bool ExifReader::LoadIn(int folder, const wxString& name)
{
    StartClean();
    SequentialFile file;
    if (!file.OpenUncheckedIn(folder, name)) {
        LastError = "Cannot open file";
        return false;
    }
    // A local buffer is enough: Walk copies the segments out of it, and nothing in Info points to
    // it after the return.
    std::vector<unsigned char> bytes;
    ReadJpegHeader([&file](unsigned char* out, size_t size) { return file.ReadSome(out, size); },
                   bytes,
                   MaxJpegHeaderBytes);
    file.Close();
    return Walk(bytes.data(), bytes.size());
}

// The caller may release `data` after the return, as the results refer only to the reader's own
// copies.
bool ExifReader::LoadFromMemory(const unsigned char* data, size_t size)
{
    StartClean();
    return Walk(data, size);
}

bool ExifReader::Walk(const unsigned char* bytes, size_t size)
{
    if (size < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
        LastError = "Not a JPEG file";
        return false;
    }
    JpegSegmentWalk walk(bytes, size);
    JpegSegment segment;
    while (walk.Next(segment)) {
        const int32_t marker = segment.Marker;
        const auto length = static_cast<int32_t>(segment.Length);
        // The nothrow form turns a failed allocation into a null pointer, which is reported
        // through LastError like the other failures.
        std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[length]);
        if (!block) {
            LastError = "Could not allocate memory";
            return false;
        }
        // Skips the two marker bytes, so the copy starts with the length field, which `length`
        // counts too: data[0] and data[1] are the length, and the content starts at data[2].
        std::memcpy(block.get(), bytes + segment.Start + 2, segment.Length);
        Sections.push_back(JpegSection{std::move(block), marker, length});
        ++SectionCount;
        JpegSection& section = Sections.back();
        const unsigned char* data = section.Data.get();
        const auto dataPosition = static_cast<int64_t>(segment.DataStart());

        if (IsFrameHeader(marker)) {
            // Eight bytes are the length (2), precision (1), height (2), width (2) and component
            // count (1). These numbers are big-endian whatever MotorolaOrder says: 0x0B 0xB8 is
            // 3000. A shorter header leaves the fields as they were.
            if (length >= 8) {
                SamplePrecision = data[2];
                Info->Height = (data[3] << 8) | data[4];
                Info->Width = (data[5] << 8) | data[6];
                ComponentCount = data[7];
                Info->IsColor = ComponentCount == 3 ? 1 : 0;
                Info->Process = marker;
            }
        } else if (marker == MarkerSos) {
            // The start of scan is the one successful end of the walk; compressed image data
            // follows it.
            return true;
        } else if (marker == MarkerApp0) {
            DropLastSection();
        } else if (marker == MarkerApp1) {
            // Other APP1 contents, such as XMP, fail this test and are dropped below. The length
            // is tested first so that the four compared bytes exist.
            const bool exif = length >= 6 && std::memcmp(data + 2, "Exif", 4) == 0;
            if (exif)
                ++ExifSegmentsSeen;
            // Once one segment has been read, later ones are still counted but no longer parsed. A
            // failed one can be dropped because ReadExifSegment has restored Info, so no thumbnail
            // pointer into the freed block remains.
            if (exif && !Info->HasExif && ReadExifSegment(section, dataPosition))
                Info->HasExif = true;
            else
                DropLastSection();
        } else if (marker == MarkerCom) {
            // The section just added is left out of the search, or it would find itself. Later
            // comments are dropped, so Sections holds at most one.
            const bool firstComment =
                std::none_of(Sections.begin(), Sections.end() - 1,
                             [](const JpegSection& s) { return s.Marker == MarkerCom; });
            if (firstComment)
                StoreComment(section);
            else
                DropLastSection();
        }
    }
    // Reached only when the segments ended without a start of scan. Info keeps what was read up to
    // there, so HasExif can be set although the result is false.
    switch (walk.End()) {
    case JpegWalkEnd::EndOfImage:
        LastError = "End of image before start of scan";
        break;
    case JpegWalkEnd::BadLength:
        LastError = "invalid marker";
        break;
    default:
        LastError = "Premature end of file?";
        break;
    }
    return false;
}

bool ExifReader::ReadExifSegment(JpegSection& section, int64_t dataPosition)
{
    // The first readable EXIF segment is the picture's: a later one (an editor's copy, a
    // broken leftover) changes nothing, and a broken one ahead of it hides nothing. What a
    // broken one left behind is undone.
    const PictureExifInfo before = *Info;
    const int32_t widthBefore = ExifImageWidth;
    const int32_t orderBefore = MotorolaOrder;
    // The pointer skips the length field while Size still counts it; ParseExifSegment subtracts
    // those two bytes itself.
    if (ParseExifSegment(section.Data.get() + 2, section.Size, dataPosition)) {
        // Steps back over the length field and the marker. For a segment right behind SOI the data
        // starts at byte 6, so the segment is at 2 and its TIFF header at 12.
        ExifSegmentPosition = dataPosition - 4;
        return true;
    }
    *Info = before;
    // The byte order and width live outside Info and need their own undoing. LastError is not
    // restored, so the reason for the failure stays readable.
    ExifImageWidth = widthBefore;
    MotorolaOrder = orderBefore;
    return false;
}

void ExifReader::StoreComment(const JpegSection& section)
{
    const unsigned char* data = section.Data.get();
    // Reading starts at byte 2 and writing at 0, so at most sizeof Comment - 2 characters are
    // written and the final memset always has room to end the text.
    const int32_t end = std::min<int32_t>(section.Size, sizeof Info->Comment);
    size_t out = 0;
    for (int32_t i = 2; i < end; ++i) {
        const unsigned char c = data[i];
        if (c == 0)
            break;
        // CR LF becomes a single LF; a CR on its own falls through and becomes '?'. Bytes from
        // 0x80 up are kept, since `c` is unsigned.
        if (c == '\r' && i + 1 < end && data[i + 1] == '\n')
            continue;
        const bool kept = c == '\t' || c == '\n' || c >= 0x20;
        Info->Comment[out++] = kept ? static_cast<char>(c) : '?';
    }
    std::memset(Info->Comment + out, 0, sizeof Info->Comment - out);
}

uint32_t ExifReader::Get16u(const unsigned char* p) const
{
    // Reads byte by byte, so `p` needs no alignment. The bytes 01 12 give 0x0112 in Motorola order
    // and 0x1201 otherwise.
    return MotorolaOrder ? (uint32_t{p[0]} << 8) | p[1] : (uint32_t{p[1]} << 8) | p[0];
}

uint32_t ExifReader::Get32u(const unsigned char* p) const
{
    // The bytes are widened to uint32_t before the shift; as an int, a first byte of 0x80 or more
    // would be shifted into the sign bit.
    if (MotorolaOrder)
        return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
    return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

// Reads the first component only; the caller must have checked that a whole one lies in the data.
// A rational 10/1250 gives 0.008, and one with a zero denominator gives 0 instead of dividing.
double ExifReader::ValueAsDouble(const unsigned char* value, int format) const
{
    switch (format) {
    case FormatByte:
        return value[0];
    case FormatSByte:
        return static_cast<int8_t>(value[0]);
    case FormatShort:
        return Get16u(value);
    case FormatSShort:
        return static_cast<int16_t>(Get16u(value));
    case FormatLong:
        return Get32u(value);
    case FormatSLong:
        return static_cast<int32_t>(Get32u(value));
    case FormatRational: {
        const uint32_t denominator = Get32u(value + 4);
        return denominator == 0 ? 0.0 : double(Get32u(value)) / denominator;
    }
    case FormatSRational: {
        const auto numerator = static_cast<int32_t>(Get32u(value));
        const auto denominator = static_cast<int32_t>(Get32u(value + 4));
        return denominator == 0 ? 0.0 : double(numerator) / denominator;
    }
    case FormatFloat: {
        const uint32_t bits = Get32u(value);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    case FormatDouble: {
        // Motorola order stores the high half first, the other order stores it last; Get32u
        // already orders the bytes within each half.
        const uint64_t high = Get32u(MotorolaOrder ? value : value + 4);
        const uint64_t low = Get32u(MotorolaOrder ? value + 4 : value);
        const uint64_t bits = (high << 32) | low;
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    default:
        return 0.0;
    }
}

bool ExifReader::ParseExifSegment(unsigned char* exifData, int32_t sectionLength,
                                  int64_t filePosition)
{
    PictureExifInfo* info = Info;
    // Clears what an earlier source may have left, such as a comment segment's text. The frame
    // header's size is not touched, as it may have been read already.
    info->DateTime[0] = '\0';
    info->DateTimeOriginal[0] = '\0';
    info->DateTimeDigitized[0] = '\0';
    info->Make[0] = '\0';
    info->Comment[0] = '\0';
    info->Flash = 0;
    info->TiffHeaderPosition = 0;
    info->DateTimeOriginalPosition = 0;
    info->OrientationPosition = 0;
    ExifImageWidth = 0;

    // The section's data after its length bytes: "Exif", two bytes, then the TIFF data.
    const int64_t dataLength = int64_t{sectionLength} - 2;
    if (dataLength < 4 || std::memcmp(exifData, "Exif", 4) != 0) {
        LastError = "Incorrect Exif header";
        return false;
    }
    // Eight bytes are the six of the Exif header and the two byte order letters. The test also
    // keeps the subtraction of 6 below from wrapping around.
    if (dataLength < 8) {
        LastError = "Invalid Exif alignment marker.";
        return false;
    }
    unsigned char* tiff = exifData + 6;
    const auto tiffLength = static_cast<uint32_t>(dataLength - 6);
    if (tiff[0] == 'I' && tiff[1] == 'I') {
        MotorolaOrder = 0;
    } else if (tiff[0] == 'M' && tiff[1] == 'M') {
        MotorolaOrder = 1;
    } else {
        LastError = "Invalid Exif alignment marker.";
        return false;
    }
    if (tiffLength < 8 || Get16u(tiff + 2) != 0x2A) {
        LastError = "Invalid Exif start (1)";
        return false;
    }
    // Most cameras put IFD0 right behind the header, but some (Nikon) put it behind the
    // thumbnail and maker data: anywhere inside the segment will do.
    const uint32_t firstOffset = Get32u(tiff + 4);
    // An offset below 8 would put the directory inside the TIFF header. The sum includes the
    // directory's two count bytes and is made in 64 bits, so an offset of 0xFFFFFFFF cannot wrap
    // to a small number.
    if (firstOffset < 8 || uint64_t{firstOffset} + 2 > tiffLength) {
        LastError = "Suspicious offset of first IFD value";
        return false;
    }
    info->TiffHeaderPosition = filePosition + 6;

    DirectoryWalk walk;
    walk.tiffFilePosition = info->TiffHeaderPosition;
    // IFD0 is marked as seen by hand because it is not reached through `follow`; a link back to it
    // is then ignored.
    walk.Visit(firstOffset);
    if (!ParseDirectory(firstOffset, tiff, tiffLength, info, walk, 0, false))
        return false;

    // Waits for the whole walk, since width, unit and resolution may come in any order. The result
    // is in inches: 4000 pixels at 2000 per centimetre are 2 cm, or about 0.787.
    if (info->FocalPlaneXResolution != 0.0f)
        info->CcdWidth = static_cast<float>(ExifImageWidth) * info->FocalPlaneUnit /
                         info->FocalPlaneXResolution;
    return true;
}

bool ExifReader::ParseDirectory(uint32_t directoryOffset, unsigned char* tiff,
                                uint32_t tiffLength, PictureExifInfo* info, DirectoryWalk& walk,
                                int depth, bool describesThumbnail)
{
    // All bounds in 64 bits: offsets and counts come from the file.
    if (uint64_t{directoryOffset} + 2 > tiffLength) {
        LastError = "Illegally sized directory";
        return false;
    }
    const unsigned char* directory = tiff + directoryOffset;
    const uint32_t entryCount = Get16u(directory);
    // Two count bytes and 12 bytes per entry: 10 entries at offset 8 end at 130. A directory whose
    // entries run past the data is refused as a whole.
    const uint64_t directoryEnd = uint64_t{directoryOffset} + 2 + 12 * uint64_t{entryCount};
    if (directoryEnd > tiffLength) {
        LastError = "Illegally sized directory";
        return false;
    }

    // A sub-directory link is followed only while the walk stays bounded.
    auto follow = [&](uint32_t offset, bool thumbnail) {
        // IFD0 has depth 0, so directories down to depth 5 are read. The depth is tested first, so
        // a directory that is too deep takes no place in the table. The nested result is ignored:
        // a broken sub-directory does not fail its parent.
        if (depth + 1 > MaxDirectoryDepth || !walk.Visit(offset))
            return;
        ParseDirectory(offset, tiff, tiffLength, info, walk, depth + 1, thumbnail);
    };

    uint64_t thumbnailOffset = 0;
    uint64_t thumbnailLength = 0;
    for (uint32_t e = 0; e < entryCount; ++e) {
        const unsigned char* entry = directory + 2 + 12 * e;
        const uint32_t tag = Get16u(entry);
        const uint32_t format = Get16u(entry + 2);
        const uint32_t components = Get32u(entry + 4);
        // An entry that cannot be read is skipped and the directory read on, as other readers
        // do: one bad entry must not hide the camera's date behind it.
        if (format > FormatDouble && !(format == FormatIfd && IsDirectoryLink(tag))) {
            LastError = "Illegal format code in EXIF dir";
            continue;
        }
        // The format test above also keeps this index within the table. The product needs 64 bits:
        // 0x80000000 components of 8 bytes would wrap to 0 in 32 and pass as a tiny value.
        const uint64_t bytes = uint64_t{components} * FormatSizes[format];
        unsigned char* value = const_cast<unsigned char*>(entry + 8);
        // A value of up to 4 bytes stands in the entry itself, a longer one at the offset stored
        // there. An orientation SHORT is thus at entry + 8, a 20-byte date elsewhere. Either way
        // valueOffset counts from the TIFF header, so file positions are computed alike.
        uint32_t valueOffset = static_cast<uint32_t>(entry + 8 - tiff);
        if (bytes > 4) {
            valueOffset = Get32u(entry + 8);
            if (uint64_t{valueOffset} + bytes > tiffLength) {
                LastError = "Illegal pointer offset value in EXIF.";
                continue;
            }
            value = tiff + valueOffset;
        }
        // The thumbnail's directory describes the thumbnail: its orientation, resolution or
        // dates are not the picture's.
        if (describesThumbnail && tag != TagThumbnailOffset && tag != TagThumbnailLength &&
            tag != TagExifDirectory && tag != TagInteropDirectory)
            continue;
        if (bytes > 4 && tag == TagUserComment)
            info->UserCommentOffset = static_cast<int32_t>(valueOffset + 12);
        // Fits in 32 bits: it lies inside the TIFF data or the 4-byte value field.
        const auto valueBytes = static_cast<uint32_t>(bytes);
        // A number needs one whole component; a count of 0 leaves the field alone.
        const bool hasNumber = components > 0 && format != 0;
        const double number = hasNumber ? ValueAsDouble(value, static_cast<int>(format)) : 0.0;

        switch (tag) {
        case TagMake:
            CopyText(info->Make, sizeof info->Make, value, valueBytes);
            break;
        case TagModel:
            CopyText(info->Model, sizeof info->Model, value, valueBytes);
            break;
        case TagDateTime:
            CopyText(info->DateTime, sizeof info->DateTime, value, valueBytes);
            KeepDate(info->DateTime);
            break;
        case TagDateTimeOriginal:
            CopyText(info->DateTimeOriginal, sizeof info->DateTimeOriginal, value, valueBytes);
            // An empty field of full length is where a date goes; anything else that is no
            // date does not count as one, nor as its place.
            if (!KeepDate(info->DateTimeOriginal)) {
                info->DateTimeOriginalOffset = 0;
                info->DateTimeOriginalPosition = 0;
            } else if (bytes > 4) {
                // When the EXIF segment directly follows SOI, the TIFF header stands at byte 12
                // and both fields agree: offset 200 gives 212. The position is built from the
                // segment's actual place instead of that fixed distance.
                info->DateTimeOriginalOffset = static_cast<int32_t>(valueOffset + 12);
                info->DateTimeOriginalPosition = walk.tiffFilePosition + valueOffset;
            }
            break;
        case TagDateTimeDigitized:
            CopyText(info->DateTimeDigitized, sizeof info->DateTimeDigitized, value,
                     valueBytes);
            KeepDate(info->DateTimeDigitized);
            break;
        case TagExifVersion:
            // The version is usually four characters without a NUL, filling the entry's value
            // field; CopyText adds the end.
            CopyText(info->ExifVersion, sizeof info->ExifVersion, value, valueBytes);
            break;
        case TagUserComment:
            StoreUserComment(value, valueBytes, info);
            break;
        case TagExifDirectory:
        case TagInteropDirectory: {
            // A link is a LONG or an IFD, as in TIFF; other types are no link.
            if ((format != FormatLong && format != FormatIfd) || components == 0) {
                LastError = "Illegal subdirectory link";
                break;
            }
            const uint32_t offset = Get32u(value);
            if (offset >= tiffLength) {
                LastError = "Illegal subdirectory link";
                break;
            }
            // Passes the thumbnail flag on, so a directory linked from the thumbnail's does not
            // overwrite the picture's fields either.
            follow(offset, describesThumbnail);
            break;
        }
        default:
            // The tags below all take a number, so an entry without a whole component must not
            // overwrite a field with the placeholder 0.
            if (!hasNumber)
                break;
            switch (tag) {
            case TagOrientation:
                // One value of an integer type, as the turn sets it back to 1: a viewer and a
                // turn never disagree on what the picture's orientation is.
                info->Orientation = components == 1 && IsIntegerFormat(format)
                                        ? TruncateToInt32(number)
                                        : 0;
                if (info->Orientation < 1 || info->Orientation > 8) {
                    info->Orientation = 0;
                    LastError = "Undefined rotation value";
                }
                // Only a SHORT gets a position, so whoever uses it can count on a two-byte value
                // there. It is set even when the value was out of range.
                info->OrientationPosition =
                    format == FormatShort ? walk.tiffFilePosition + valueOffset : 0;
                break;
            case TagXResolution:
                info->XResolution = static_cast<float>(number);
                break;
            case TagYResolution:
                info->YResolution = static_cast<float>(number);
                break;
            case TagResolutionUnit:
                StoreUnit(info->ResolutionUnit, number);
                break;
            case TagThumbnailOffset:
                thumbnailOffset = number > 0 ? static_cast<uint64_t>(TruncateToInt32(number)) : 0;
                break;
            case TagThumbnailLength:
                thumbnailLength = number > 0 ? static_cast<uint64_t>(TruncateToInt32(number)) : 0;
                break;
            case TagExposureTime:
                info->ExposureTime = static_cast<float>(number);
                break;
            case TagFNumber:
                info->FNumber = static_cast<float>(number);
                break;
            case TagExposureProgram:
                info->ExposureProgram = TruncateToInt32(number);
                break;
            case TagIsoSpeed: {
                const int32_t iso = TruncateToInt32(number);
                // Values below 50 are multiplied by 200: 2 becomes 400, while 50 stays 50. The
                // product is made in double because a large negative number would overflow
                // int32_t.
                info->IsoSpeed = iso < 50 ? TruncateToInt32(double(iso) * 200) : iso;
                break;
            }
            case TagCompressedBitsPerPixel:
                info->CompressedBitsPerPixel = TruncateToInt32(number);
                break;
            case TagBrightness:
                info->Brightness = static_cast<float>(number);
                break;
            case TagExposureBias:
                info->ExposureBias = static_cast<float>(number);
                break;
            case TagSubjectDistance:
                info->SubjectDistance = static_cast<float>(number);
                break;
            case TagMeteringMode:
                info->MeteringMode = TruncateToInt32(number);
                break;
            case TagLightSource:
                info->LightSource = TruncateToInt32(number);
                break;
            case TagFlash:
                // Only the three lowest bits count: 0x19 gives 1, while 0x10, flash switched off,
                // gives 0.
                info->Flash = (TruncateToInt32(number) & 7) != 0 ? 1 : 0;
                break;
            case TagFocalLength:
                info->FocalLength = static_cast<float>(number);
                break;
            case TagPixelXDimension:
            case TagPixelYDimension:
                // Keeps the larger of both dimensions, in whichever order they come: 3000 and 4000
                // give 4000. CcdWidth is computed from this longer side.
                ExifImageWidth = std::max(ExifImageWidth, TruncateToInt32(number));
                break;
            case TagFocalPlaneXResolution:
                info->FocalPlaneXResolution = static_cast<float>(number);
                break;
            case TagFocalPlaneYResolution:
                info->FocalPlaneYResolution = static_cast<float>(number);
                break;
            case TagFocalPlaneUnit:
                StoreUnit(info->FocalPlaneUnit, number);
                break;
            default:
                break;
            }
        }
    }

    // The next directory's offset follows the last entry; missing bytes count as 0.
    uint32_t nextOffset = 0;
    // Some directories end with the segment and lack these four bytes, which is no error. With
    // entries ending at 130, the link is read only if the data has at least 134 bytes.
    if (directoryEnd + 4 <= tiffLength)
        nextOffset = Get32u(tiff + directoryEnd);
    if (nextOffset != 0) {
        if (nextOffset >= tiffLength)
            LastError = "Illegal subdirectory link";
        else
            follow(nextOffset, true);
    }

    // Offset and length are separate entries in either order, so they can be checked only after
    // the loop. Both are 64-bit, so their sum cannot wrap.
    if (thumbnailOffset != 0 && thumbnailLength != 0 &&
        thumbnailOffset + thumbnailLength <= tiffLength) {
        // No copy is made: this points into the section's block, which Walk keeps in Sections for
        // that reason. It runs after the links were followed, so this directory's thumbnail
        // replaces one found deeper.
        info->Thumbnail = tiff + thumbnailOffset;
        info->ThumbnailSize = static_cast<int32_t>(thumbnailLength);
    }
    // Skipped entries do not make the read fail, so LastError can hold a text although the result
    // is true.
    return true;
}

void ExifReader::StoreUserComment(unsigned char* value, uint32_t bytes, PictureExifInfo* info)
{
    // Trims padding spaces in the reader's own copy of the segment, not in the caller's bytes.
    // Counting one above the index lets the unsigned loop stop at 0.
    for (uint32_t i = bytes; i > 0 && value[i - 1] == ' '; --i)
        value[i - 1] = 0;

    constexpr uint32_t MaxCommentCharacters = 199;
    uint32_t start = 0;
    if (bytes >= 5 && std::memcmp(value, "ASCII", 5) == 0) {
        start = bytes;
        // Looks for the first character that is neither NUL nor space behind the character code.
        // "ASCII", three NULs and "Hello" give a start of 8. If the value ends within these bytes
        // without one, the comment is left as it is.
        for (uint32_t i = 5; i <= 9 && i < bytes; ++i)
            if (value[i] != 0 && value[i] != ' ') {
                start = i;
                break;
            }
        if (start == bytes)
            return;
    }
    // Without the ASCII code the copy starts at the first byte, so a value beginning with NUL
    // gives an empty comment. Comment must hold at least 200 bytes, 199 characters and the NUL.
    CopyText(info->Comment, MaxCommentCharacters + 1, value + start, bytes - start);
}
