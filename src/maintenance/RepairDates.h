// Finds pictures whose date disagrees with their folder's year and corrects them.
#pragma once

#include <wx/string.h>

class wxSQLite3Database;

class RepairDatesDTX {
public:
    wxSQLite3Database* Database = nullptr;
    wxString Folder; // whose JPEG files are examined

    void CopyFrom(const RepairDatesDTX& other) { *this = other; }
};
