// Asks for the start number and the digits with which selected pictures are renumbered.
#pragma once

#include <wx/string.h>

class RenumberPicturesDTX {
public:
    wxString Start;       // out: as typed
    wxString FirstNumber; // leading digits of the first selected picture's name
    int Count = 0;        // selected pictures
    int FirstPosition = 0;
    wxString Digits; // out: as typed

    void CopyFrom(const RenumberPicturesDTX& other) { *this = other; }
};
