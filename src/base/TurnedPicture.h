// Pictures turned by quarter and half turns, fast enough for 24-megapixel pictures.
#pragma once

#include <wx/string.h>

#include <cstddef>

class wxImage;

// The image turned: 90 a quarter turn clockwise, 180 a half turn, any other angle a quarter
// turn counter-clockwise. The pixels are those of the toolkit's own turns.
wxImage RotatedImage(const wxImage& image, int angle);

// The picture file loaded (any image type the toolkit knows) and turned as RotatedImage turns
// it; an empty image when it cannot be loaded. A JPEG is turned while it is decoded.
wxImage LoadTurnedPicture(const wxString& path, int angle);

// A JPEG held in memory, decoded with the DCT scaled down by the largest of its steps (eighths)
// that still leaves the picture as large as its fit into the box; a box without area decodes the
// full size. The stored picture's own size goes to fullWidth and fullHeight. False when the bytes
// are not a JPEG the decoder reads whole; the orientation tag is not applied.
bool DecodeJpegScaled(const unsigned char* data, size_t size, int boxWidth, int boxHeight,
                      wxImage& image, int& fullWidth, int& fullHeight);
