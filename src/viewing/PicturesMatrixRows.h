// The dialog that asks how many thumbnail rows the matrix shows.
#pragma once

#include <wx/string.h>

class PicturesMatrixRowsDTX {
public:
    wxString Title;
    int Rows = 0; // 1 to 6

    void CopyFrom(const PicturesMatrixRowsDTX& other) { *this = other; }
};
