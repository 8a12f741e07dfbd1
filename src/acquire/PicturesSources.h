// The dialog that asks where new pictures come from when no camera was found.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class PicturesSourcesDTX {
public:
    wxArrayString* KnownTypes = nullptr;
    wxString SourcePath;       // out: the chosen folder, no final separator
    wxString SourceFolderName; // out: its last component
    int Result = 0;            // preset -1; out: 1 a folder, 2 a CD or USB stick, -1 nothing

    void CopyFrom(const PicturesSourcesDTX& other) { *this = other; }
};
