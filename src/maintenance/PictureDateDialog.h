// Writes one typed date into the pictures selected in the main panel.
#pragma once

#include <wx/arrstr.h>
#include <wx/font.h>
#include <wx/string.h>

class wxSQLite3Database;

class PictureDateDialogDTX {
public:
    wxArrayString* Names = nullptr; // entries as the list shows them, in list order
    bool Force = false;             // dates written by a camera may be replaced
    int DateLength = 0;             // 19
    bool KeepOriginals = false;
    wxArrayString* Dates = nullptr; // one per entry of Names: its current date, or empty
    wxString FolderPath;            // ends with a separator
    wxSQLite3Database* Database = nullptr;
    wxFont Font;

    void CopyFrom(const PictureDateDialogDTX& other) { *this = other; }
};
