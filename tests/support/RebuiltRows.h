// The reference for every row a change writes: the row a rebuild from the disk writes for the
// same file.
#pragma once

#include <wx/string.h>

#include <map>
#include <ostream>

class wxSQLite3Database;

struct DiskRow {
    wxString year;
    wxString type;
    wxString date;
    bool operator==(const DiskRow&) const = default;
};
std::ostream& operator<<(std::ostream& out, const DiskRow& row);

// Every Files row of the database, by its file's path below the master folder (the folder's
// Folders name and the file name).
std::map<wxString, DiskRow> RecordedFileRows(wxSQLite3Database& db, const wxString& master);

// The rows a rebuild writes from what lies below the master folder now, in a database of its
// own outside it; the master folder and its database are left as they are.
std::map<wxString, DiskRow> RebuiltFileRows(const wxString& master);
