/*
 * Runs the recovery steps in a fixed order and returns the text for the first one's outcome. The
 * dating works in three passes: it collects the undated rows, gets the date of each file that is
 * there, and only then begins a transaction to write them. That single transaction stores either
 * all of the dates or none.
 */
#include "filechanges/StartRecovery.h"

#include "base/EventFolder.h"
#include "base/PictureDatabase.h"
#include "filechanges/ChangeJournal.h"
#include "platform/PathStatus.h"
#include "platform/Paths.h"

#include <wx/wxsqlite3.h>

#include <vector>

wxString RecoverAtStart(wxSQLite3Database& db, const wxString& masterFolder)
{
    const RecoveryOutcome recovered = RecoverInterruptedChange(db);
    // With heldElsewhere set, nothing is cleared or dated; the temporaries are noted and the
    // outcome is reported either way.
    if (!recovered.heldElsewhere) {
        ClearMadeLeftovers(db, masterFolder);
        DateUndatedRows(db, masterFolder);
    }
    NoteTemporariesIn(db, masterFolder);
    return RecoveryText(recovered);
}

int DateUndatedRows(wxSQLite3Database& db, const wxString& masterFolder)
{
    struct Undated {
        long long id;
        wxString path;
        wxString date;
    };
    std::vector<Undated> rows;
    try {
        // The condition is that of the index FilesUndated, which finds them without a scan.
        wxSQLite3ResultSet found = db.ExecuteQuery(
            "SELECT Files.id, Folders.FolderName, Files.FileName FROM Files "
            "JOIN Folders ON Folders.FolderIndex = Files.FolderIndex "
            "WHERE Files.PictureDate = '' OR Files.PictureDate IS NULL");
        while (found.NextRow()) {
            const wxString folder = found.GetAsString(1);
            if (IsPathInside(folder, masterFolder))
                rows.push_back({found.GetInt64(0).GetValue(),
                                EnsureTrailingSeparator(folder) + found.GetAsString(2), wxString()});
        }
    } catch (const wxSQLite3Exception&) {
        return -1;
    }
    std::vector<Undated> dated;
    for (Undated& row : rows) {
        if (!IsRegularFile(row.path))
            continue;
        row.date = RowOfFile(masterFolder, row.path).date;
        dated.push_back(row);
    }
    if (dated.empty())
        return 0;
    try {
        db.Begin();
        // Only a row still without a date: nothing else wrote it since it was read.
        wxSQLite3Statement update = db.PrepareStatement(
            "UPDATE Files SET PictureDate = ? WHERE id = ? AND "
            "(PictureDate = '' OR PictureDate IS NULL)");
        int count = 0;
        for (const Undated& row : dated) {
            update.Bind(1, row.date);
            update.Bind(2, wxLongLong(row.id));
            // The sum counts rows really changed: one that was dated or removed in the meantime
            // adds 0.
            count += update.ExecuteUpdate();
            // The statement has to be reset before the next row's values can be bound to it.
            update.Reset();
        }
        db.Commit();
        return count;
    } catch (const wxSQLite3Exception&) {
        // Begin itself can throw, so a transaction is not certain to be open here.
        RollbackIfOpen(db);
        return -1;
    }
}
