#include "filechanges/FolderMoves.h"

#include "base/FolderRecords.h"
#include "base/PictureNames.h"
#include "filechanges/PlannedRenames.h"
#include "platform/Paths.h"

#include <wx/wxsqlite3.h>

BatchOutcome MoveFilesWithRows(wxSQLite3Database& db, const std::vector<FolderMove>& moves,
                               const wxString& fileYear, std::vector<bool>& moved,
                               wxString* databaseError)
{
    moved.assign(moves.size(), false);
    // Each file's rows are known by their ids before anything moves.
    std::vector<std::vector<long long>> rowIds(moves.size());
    try {
        for (size_t i = 0; i < moves.size(); ++i) {
            if (moves[i].fromFolder < 0)
                continue;
            wxSQLite3Statement query =
                db.PrepareStatement("SELECT id FROM Files WHERE FolderIndex = ? AND FileName = ?");
            query.Bind(1, moves[i].fromFolder);
            query.Bind(2, PathLeaf(moves[i].from));
            wxSQLite3ResultSet rows = query.ExecuteQuery();
            while (rows.NextRow())
                rowIds[i].push_back(rows.GetInt64(0).GetValue());
            rows.Finalize();
        }
    } catch (const wxSQLite3Exception& e) {
        if (databaseError)
            *databaseError = e.GetMessage();
        return BatchOutcome::DatabaseFailed;
    }

    // The files go without their followers: those stay with the folder they belong to.
    PlannedRenames planned(db, wxString());
    std::vector<size_t> slots(moves.size());
    for (size_t i = 0; i < moves.size(); ++i) {
        const FolderMove& m = moves[i];
        JournalRows rows;
        if (!rowIds[i].empty()) {
            rows.table = JournalRows::Table::FileFolder;
            rows.ids = rowIds[i];
            rows.oldValue = wxString::Format("%d", m.fromFolder);
            rows.newValue = wxString::Format("%d", m.toFolder);
        } else {
            rows.table = JournalRows::Table::FolderFiles;
            rows.ids = {m.toFolder};
            rows.newValue = PathLeaf(m.to);
        }
        slots[i] = planned.AddFile({m.from, m.to, wxString(), true}, std::move(rows));
    }
    // A file already where it should go is not moved: its rows are its own.
    const auto made = [&](size_t i) { return planned.Reached(slots[i]) && moves[i].from != moves[i].to; };
    FileRenameBatch batch;
    const BatchOutcome outcome = planned.Run(
        batch, databaseError,
        [&] {
            wxSQLite3Statement stale =
                db.PrepareStatement("DELETE FROM Files WHERE FolderIndex = ? AND FileName = ?");
            wxSQLite3Statement move =
                db.PrepareStatement("UPDATE Files SET FolderIndex = ? WHERE id = ?");
            for (size_t i = 0; i < moves.size(); ++i) {
                if (!made(i))
                    continue;
                const FolderMove& m = moves[i];
                const wxString name = PathLeaf(m.to);
                stale.Bind(1, m.toFolder);
                stale.Bind(2, name);
                stale.ExecuteUpdate();
                stale.Reset();
                if (rowIds[i].empty()) {
                    if (!InsertFileRecord(db, fileYear, name, FileExtension(name),
                                          GetPictureDateText(m.to), m.toFolder))
                        return false;
                    continue;
                }
                for (long long id : rowIds[i]) {
                    move.Bind(1, m.toFolder);
                    move.Bind(2, wxLongLong(id));
                    const int changed = move.ExecuteUpdate();
                    move.Reset();
                    if (changed != 1)
                        return false;
                }
            }
            return true;
        });
    if (outcome == BatchOutcome::Done)
        for (size_t i = 0; i < moves.size(); ++i)
            moved[i] = made(i);
    return outcome;
}
