// Adding a DateTimeOriginal to a JPEG that has none, without moving a byte that is already there
// (maker notes hold absolute offsets) and without touching the image data.
//
// A picture with a readable EXIF segment gets, at the end of that segment's TIFF data, a copy of
// its Exif directory holding the new date (or, when IFD0 links none, a copy of IFD0 linking a new
// Exif directory), and the one link to the old directory points to the copy. A picture without
// any EXIF segment gets a new, well-formed one after SOI (and after the APP0 segments there).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ExifReader;

// The most data an APP1 segment can hold behind its length field.
inline constexpr size_t MaxSegmentData = 65533;

struct DateAddition {
    struct BytePatch {
        size_t Position = 0;
        std::vector<unsigned char> Bytes;
    };

    bool Ok = false;
    // Why the date cannot be added; the picture is to be left as it is.
    std::string Error;
    // Written over the picture's bytes first: a link and a length field, all before InsertAt.
    std::vector<BytePatch> Patches;
    // Then `Inserted` goes in at this position.
    size_t InsertAt = 0;
    std::vector<unsigned char> Inserted;
    // Where the date's 19 characters stand in the new file.
    size_t DatePosition = 0;
};

// Plans the addition of `date` (19 characters) to the picture's bytes; nothing is changed.
DateAddition PlanDateAddition(const unsigned char* bytes, size_t size, const std::string& date);
// The same for bytes that `reader` has walked already (`walked`: what its walk returned).
DateAddition PlanDateAddition(const unsigned char* bytes, size_t size, const std::string& date,
                              const ExifReader& reader, bool walked);

// The picture with the planned addition made.
std::vector<unsigned char> WithDateAdded(const unsigned char* bytes, size_t size,
                                         const DateAddition& addition);

// The picture's size as its frame header gives it.
struct FrameSize {
    uint32_t Width = 0;
    uint32_t Height = 0;
};

// The values of the Exif directory's ColorSpace.
inline constexpr uint16_t ExifColorSpaceSrgb = 1;
inline constexpr uint16_t ExifColorSpaceUncalibrated = 0xFFFF;

// The ColorSpace an Exif directory added to the picture declares: sRGB for a picture without a
// colour profile or with an sRGB one, uncalibrated for any other.
uint16_t ExifColorSpaceOf(const unsigned char* bytes, size_t size);

// A new APP1 segment, marker included, whose little-endian TIFF data holds an IFD0 that links
// an Exif directory holding `date` as DateTimeOriginal, each with the entries the standard
// requires (resolutions of 72 per inch, centred chroma, version 2.32, `colorSpace`, the
// frame's size); every directory ends with a next offset of 0.
std::vector<unsigned char> NewExifSegment(const std::string& date, const FrameSize& frame,
                                          uint16_t colorSpace = ExifColorSpaceSrgb);
// Where the date's first character stands in that segment.
inline constexpr size_t NewSegmentDatePosition = 10 + 180;
