// Gives an event folder a new date and caption, on disk and in the database.
#pragma once

#include <wx/string.h>

class wxSQLite3Database;

class RenameFolderDTX {
public:
    wxString FolderPath; // in: ends with a separator; out after OK: the new path without one
    wxString MasterFolder;
    wxSQLite3Database* Database = nullptr;

    void CopyFrom(const RenameFolderDTX& other) { *this = other; }
};
