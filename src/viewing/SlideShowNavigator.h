// The dialog that halts a slide show to jump, step back or change the show's options.
#pragma once

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/font.h>

class SlideShowNavigatorDTX {
public:
    int CurrentIndex = 0;
    int Back = 0; // out: -1 after Back
    bool RealFolder = false;
    int IntervalSeconds = 0;
    bool Thumbnails = false; // out: ended through the thumbnails button
    int MinCaptionSize = 0;
    int Target = 0; // index in a folder show, rank in a search show; -1 none
    wxArrayString* Pictures = nullptr;
    int Step = 0;
    bool ShowDate = false;
    bool ShowFolder = false;
    bool InsertCaption = false;
    bool InsertDate = false;
    wxColour CaptionColour;
    wxFont CaptionFont;
    int CaptionSize = 0;

    void CopyFrom(const SlideShowNavigatorDTX& other) { *this = other; }
};
