// The dialog that asks a slide show for the picture to jump to.
#pragma once

#include <wx/string.h>

class JumpToPictureDTX {
public:
    int Step = 0;
    wxString TargetText; // out: as typed

    void CopyFrom(const JumpToPictureDTX& other) { *this = other; }
};
