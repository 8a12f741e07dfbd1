// The start screen of a slide show: keys, picture count, rows and caption choices.
#pragma once

#include <wx/colour.h>
#include <wx/font.h>

class SlideShowWelcomeDTX {
public:
    int MinCaptionSize = 0;
    int PictureCount = 0;
    int Rows = 0;
    bool InsertCaption = false;
    bool InsertDate = false;
    wxColour CaptionColour;
    wxFont CaptionFont;
    int CaptionSize = 0;

    void CopyFrom(const SlideShowWelcomeDTX& other) { *this = other; }
};
