// Pictures turned by quarter and half turns, fast enough for 24-megapixel pictures.
#pragma once

#include <wx/string.h>

class wxImage;

// The image turned: 90 a quarter turn clockwise, 180 a half turn, any other angle a quarter
// turn counter-clockwise. The pixels are those of the toolkit's own turns.
wxImage RotatedImage(const wxImage& image, int angle);

// The picture file loaded (any image type the toolkit knows) and turned as RotatedImage turns
// it; an empty image when it cannot be loaded. A JPEG is turned while it is decoded.
wxImage LoadTurnedPicture(const wxString& path, int angle);
