// The list of how-to topics.
#pragma once

#include <wx/font.h>

class HowToDTX {
public:
    wxFont Font;

    void CopyFrom(const HowToDTX& other) { *this = other; }
};
