// One button per entry; the pressed one is the choice.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class UserSelectionDTX {
public:
    wxString Title;
    wxArrayString* Entries = nullptr;
    int ChosenIndex = 0; // out

    void CopyFrom(const UserSelectionDTX& other) { *this = other; }
};
