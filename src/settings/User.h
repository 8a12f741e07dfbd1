// Asks for a name, offering a list of known ones.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class UserDTX {
public:
    wxString Title;
    wxString Prompt;
    wxArrayString* Names = nullptr;
    wxString EnteredText; // in/out

    void CopyFrom(const UserDTX& other) { *this = other; }
};
