// What must hold after the reader walked any bytes at all: every position and pointer it
// reports lies inside the input or inside a section it keeps.
#pragma once

#include "base/ExifReader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Returns nullptr when all holds, else what failed.
inline const char* CheckReaderInvariants(const ExifReader& reader, size_t inputSize)
{
    // The checks go from the section list to the positions and then the texts, and the first one
    // that fails decides the message.
    const PictureExifInfo& info = *reader.Info;
    const auto size = static_cast<int64_t>(inputSize);
    // The sign is tested first because a negative count would turn into a huge one in the cast.
    // The loops below index Sections by this count, so this check has to come before them.
    if (reader.SectionCount < 0 || size_t(reader.SectionCount) != reader.Sections.size())
        return "section count out of range";
    for (int i = 0; i < reader.SectionCount; ++i)
        if (!reader.Sections[i].Data || reader.Sections[i].Size < 2)
            return "kept section without data";
    // No thumbnail is a valid result. One that is present must lie whole within a single section.
    if (info.Thumbnail) {
        bool inside = false;
        for (int i = 0; i < reader.SectionCount; ++i) {
            const unsigned char* begin = reader.Sections[i].Data.get();
            const unsigned char* end = begin + reader.Sections[i].Size;
            // The size is compared with the bytes left, so no pointer past the section is formed.
            // In a section of 100 bytes a thumbnail at offset 60 may have 40 bytes, but not 41.
            if (info.Thumbnail >= begin && info.ThumbnailSize > 0 &&
                info.ThumbnailSize <= end - info.Thumbnail)
                inside = true;
        }
        if (!inside)
            return "thumbnail outside the kept sections";
    }
    // Zero passes as not set. Any other position needs room for the 8-byte TIFF header: in 20
    // bytes of input 12 passes and 13 fails.
    if (info.TiffHeaderPosition < 0 ||
        (info.TiffHeaderPosition != 0 && info.TiffHeaderPosition + 8 > size))
        return "TIFF header position outside the input";
    if (info.DateTimeOriginalPosition != 0 &&
        (info.DateTimeOriginalPosition < info.TiffHeaderPosition ||
         info.DateTimeOriginalPosition + static_cast<int64_t>(std::strlen(info.DateTimeOriginal)) >
             size))
        return "date position outside the input";
    // The orientation is a two-byte value, so both bytes must lie within the input.
    if (info.OrientationPosition != 0 &&
        (info.OrientationPosition < info.TiffHeaderPosition || info.OrientationPosition + 2 > size))
        return "orientation position outside the input";
    // EXIF defines 1 to 8; 0 is accepted as well.
    if (info.Orientation < 0 || info.Orientation > 8)
        return "orientation out of range";
    // The search is bounded by the array's width, so a missing terminator is found without reading
    // past the field.
    const auto terminated = [](const char* text, size_t width) {
        return std::memchr(text, 0, width) != nullptr;
    };
    if (!terminated(info.Make, sizeof info.Make) || !terminated(info.Model, sizeof info.Model) ||
        !terminated(info.DateTime, sizeof info.DateTime) ||
        !terminated(info.DateTimeOriginal, sizeof info.DateTimeOriginal) ||
        !terminated(info.DateTimeDigitized, sizeof info.DateTimeDigitized) ||
        !terminated(info.ExifVersion, sizeof info.ExifVersion) ||
        !terminated(info.Comment, sizeof info.Comment))
        return "text not terminated";
    return nullptr;
}
