// The enlarged view of one picture beside the main panel, with zoom and panning.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxImage;

class EnlargedPictureDTX {
public:
    wxSize WindowSize;
    bool IsOpen = false; // cleared by the view when the user closes it
    wxString PicturePath;
    // The main panel fills these too; the view loads the picture from PicturePath.
    wxImage* Image = nullptr;
    int XPosition = 0;
    wxString Title;
    int ScrollSpeed = 0;

    void CopyFrom(const EnlargedPictureDTX& other) { *this = other; }
};
