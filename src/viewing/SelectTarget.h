// The dialog that asks where in the folder the selected pictures are moved.
#pragma once

#include <wx/string.h>

class SelectTargetDTX {
public:
    wxString LastNumber; // number of the list's last picture, as its name begins
    wxString Target;     // out: "0", LastNumber, or the number typed

    void CopyFrom(const SelectTargetDTX& other) { *this = other; }
};
