// Pictures turned by quarter and half turns, fast enough for 24-megapixel pictures.
#pragma once

#include "base/JpegCodec.h"

#include <wx/string.h>

#include <cstddef>

class wxImage;

// The image turned: 90 a quarter turn clockwise, 180 a half turn, any other angle a quarter
// turn counter-clockwise. The pixels are those of the toolkit's own turns.
wxImage RotatedImage(const wxImage& image, int angle);

// A JPEG held in memory, decoded as the program's one decoder decodes it (see JpegCodec.h) and
// turned as RotatedImage turns it while it is decoded; 0 leaves it as it is stored. `turned`
// is empty unless it decoded.
JpegDecoding DecodeTurnedJpeg(const unsigned char* data, size_t size, int angle, wxImage& turned);

// What a picture file turned out to be when it was loaded.
struct PictureFileKind {
    // It begins with SOI.
    bool Jpeg = false;
    // It is too large to be read (see ReadPictureBytes).
    bool TooLarge = false;
};

// The picture file read as ReadPictureBytes reads it (once), decoded as LoadPictureFile decodes
// it and turned as DecodeTurnedJpeg turns it; an empty image when it cannot be read, is damaged
// or is refused.
wxImage LoadTurnedPicture(const wxString& path, int angle, PictureFileKind* kind = nullptr);
