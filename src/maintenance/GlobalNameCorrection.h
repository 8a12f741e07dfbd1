// Turns a comma-separated pair of names into a hyphenated one in every file name.
#pragma once

#include <wx/font.h>
#include <wx/string.h>

class wxSQLite3Database;

class GlobalNameCorrectionDTX {
public:
    wxFont Font;
    wxString TextToConvert; // a caption without its number and separator
    wxSQLite3Database* Database = nullptr;

    void CopyFrom(const GlobalNameCorrectionDTX& other) { *this = other; }
};
