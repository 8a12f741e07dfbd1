// A check list of file types.
#pragma once

#include <wx/arrstr.h>

class FileTypesDTX {
public:
    wxArrayString* Types = nullptr; // in: all types; out: the chosen ones
    wxArrayString* Checked = nullptr; // types checked at the start

    void CopyFrom(const FileTypesDTX& other) { *this = other; }
};
