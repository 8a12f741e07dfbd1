// Shows the first file whose name holds a caption word.
#pragma once

#include <wx/font.h>
#include <wx/string.h>

class wxSQLite3Database;

class OriginOfWordsDTX {
public:
    wxFont Font;
    wxSQLite3Database* Database = nullptr;
    wxString Word;

    void CopyFrom(const OriginOfWordsDTX& other) { *this = other; }
};
