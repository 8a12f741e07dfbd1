// What the toolkit draws for one control, read back as pixels: the look of a control (its
// colours, dimmed or not) is checked on what the user would see.
#pragma once

#include <wx/colour.h>
#include <wx/image.h>

#include <string>

class wxWindow;

// The control drawn by the toolkit into an image of its allocated size, over white; an
// invalid image when the control is not realised or the toolkit's functions are missing.
wxImage DrawnImage(wxWindow* control);

// The darkest pixel of `image`, by the sum of its channels.
wxColour DarkestPixel(const wxImage& image);

// The largest difference between a pixel's channels anywhere in `image`: 0 for greys, large
// for strong colours.
int StrongestSaturation(const wxImage& image);

// The largest difference between the two colours' channels.
int ColourDistance(const wxColour& a, const wxColour& b);

// A JPEG picture of one strong red, as a camera would write it.
std::string RedJpeg();
