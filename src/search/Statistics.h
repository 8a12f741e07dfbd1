// Counts the files of a folder tree per type and size.
#pragma once

#include <wx/arrstr.h>
#include <wx/font.h>
#include <wx/string.h>

class wxSQLite3Database;

class StatisticsDTX {
public:
    wxFont Font;
    int LanguageId = 0; // the toolkit's language number: decides the plural of "second"
    wxString MasterFolder;
    wxSQLite3Database* Database = nullptr;
    wxArrayString* Years = nullptr; // handed on to the folder selector

    void CopyFrom(const StatisticsDTX& other) { *this = other; }
};
