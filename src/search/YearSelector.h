// The dialog of one button per recorded year.
#pragma once

#include <wx/arrstr.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class YearSelectorDTX {
public:
    wxPoint Anchor; // the dialog's upper-left corner
    wxString ChosenYear; // out
    wxArrayString Years;

    void CopyFrom(const YearSelectorDTX& other) { *this = other; }
};
