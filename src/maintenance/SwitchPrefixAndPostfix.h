// Exchanges a caption's prefix and postfix around the caption separator.
#pragma once

#include <wx/font.h>
#include <wx/string.h>

class wxSQLite3Database;

class SwitchPrefixAndPostfixDTX {
public:
    wxString DatabasePath;
    wxFont Font;
    wxString MasterFolder;
    wxSQLite3Database* Database = nullptr; // shared, not owned
    wxString Separator;                    // " -- "

    void CopyFrom(const SwitchPrefixAndPostfixDTX& other) { *this = other; }
};
