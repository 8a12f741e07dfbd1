// The dialog that asks for the date of a new event folder.
#pragma once

#include <wx/string.h>

class FolderDateDTX {
public:
    wxString Day;
    bool UseExistingFolder = false; // cleared by OK
    wxString DateText;              // out: "YYYY MM DD", set by OK
    wxString Month;
    wxString Year;

    void CopyFrom(const FolderDateDTX& other) { *this = other; }
};
