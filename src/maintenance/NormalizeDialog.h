// Moves an event folder to its place under the master folder's decade and year folders.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class NormalizeDialogDTX {
public:
    wxString FolderPath; // the source when shown, the new path after OK
    wxString Year;
    wxArrayString* MovedItems = nullptr; // receives every folder created and file moved
    wxString MasterFolder;
    wxArrayString* Years = nullptr; // a new year is added, sorted

    void CopyFrom(const NormalizeDialogDTX& other) { *this = other; }
};
