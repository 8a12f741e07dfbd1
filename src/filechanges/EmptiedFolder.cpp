/*
 * Deletes the rows inside an open transaction, then removes the folder from the disk, and commits
 * last. A rollback brings rows back at any point before the commit, so a failed commit is the only
 * case where the disk needs undoing, by making the empty folder again.
 */
#include "filechanges/EmptiedFolder.h"

#include "base/PictureDatabase.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/Paths.h"

#include <wx/wxsqlite3.h>

#include <vector>

EmptiedFolderRemoval RemoveEmptiedFolder(wxSQLite3Database& db, const wxString& folder)
{
    const wxString path = StripTrailingSeparator(folder);
    // FolderName is compared exactly, so "/a/b" and "/a/b/" must both look up "/a/b/".
    const wxString recorded = EnsureTrailingSeparator(folder);
    try {
        db.Begin();
        wxSQLite3Statement find =
            db.PrepareStatement("SELECT FolderIndex FROM Folders WHERE FolderName = ?");
        find.Bind(1, recorded);
        wxSQLite3ResultSet rows = find.ExecuteQuery();
        std::vector<int> indices;
        while (rows.NextRow())
            indices.push_back(rows.GetInt(0));
        rows.Finalize();
        wxSQLite3Statement files = db.PrepareStatement("DELETE FROM Files WHERE FolderIndex = ?");
        for (const int index : indices) {
            files.Bind(1, index);
            files.ExecuteUpdate();
            // SQLite refuses new bindings on a statement that has run until it is reset.
            files.Reset();
        }
        wxSQLite3Statement folders = db.PrepareStatement("DELETE FROM Folders WHERE FolderName = ?");
        folders.Bind(1, recorded);
        folders.ExecuteUpdate();
    } catch (const wxSQLite3Exception&) {
        RollbackIfOpen(db);
        return EmptiedFolderRemoval::DatabaseFailed;
    }
    // This call is also the test for emptiness: a folder that still holds something fails here,
    // and its deleted rows come back.
    if (!RemoveEmptyFolder(path)) {
        RollbackIfOpen(db);
        return EmptiedFolderRemoval::FolderNotRemoved;
    }
    try {
        db.Commit();
    } catch (const wxSQLite3Exception&) {
        RollbackIfOpen(db);
        // The rows stay: so does the folder they describe.
        MakeFolder(path);
        return EmptiedFolderRemoval::DatabaseFailed;
    }
    return EmptiedFolderRemoval::Removed;
}
