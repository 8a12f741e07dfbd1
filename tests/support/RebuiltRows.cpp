#include "support/RebuiltRows.h"

#include "base/DatabaseRebuild.h"
#include "base/PictureDatabase.h"
#include "platform/Paths.h"
#include "support/TempDir.h"

#include <wx/wxsqlite3.h>

std::ostream& operator<<(std::ostream& out, const DiskRow& row)
{
    return out << "{" << row.year.utf8_string() << ", " << row.type.utf8_string() << ", "
               << row.date.utf8_string() << "}";
}

std::map<wxString, DiskRow> RecordedFileRows(wxSQLite3Database& db, const wxString& master)
{
    const wxString below = EnsureTrailingSeparator(master);
    std::map<wxString, DiskRow> rows;
    wxSQLite3ResultSet r = db.ExecuteQuery(
        "SELECT d.FolderName, f.FileName, f.FileYear, f.FileType, f.PictureDate "
        "FROM Files f JOIN Folders d ON d.FolderIndex = f.FolderIndex");
    while (r.NextRow()) {
        wxString folder = EnsureTrailingSeparator(r.GetAsString(0));
        if (folder.StartsWith(below))
            folder = folder.Mid(below.length());
        rows[folder + r.GetAsString(1)] = {r.GetAsString(2), r.GetAsString(3), r.GetAsString(4)};
    }
    return rows;
}

std::map<wxString, DiskRow> RebuiltFileRows(const wxString& master)
{
    TempDir elsewhere;
    wxSQLite3Database db;
    const wxString path = elsewhere / "rebuilt.db";
    OpenPictureDatabase(db, path);
    bool moved = false;
    CheckDatabaseTables(db, moved);
    wxArrayString types, years;
    RebuildDatabase(db, master, path, types, years);
    std::map<wxString, DiskRow> rows = RecordedFileRows(db, master);
    db.Close();
    return rows;
}
