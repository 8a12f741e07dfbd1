#include "filechanges/FolderMoves.h"

#include "base/DatabaseAccess.h"
#include "base/EventFolder.h"
#include "base/FolderRecords.h"
#include "base/PictureDatabase.h"
#include "base/PictureNames.h"
#include "filechanges/ChangeJournal.h"
#include "filechanges/PictureFollowers.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <wx/wxsqlite3.h>

#include <map>
#include <set>
#include <vector>

namespace {

// One file of the move, a picture or a file that follows it, with its rows known by their ids
// before anything moves.
struct MovingFile {
    FolderMove move;
    std::vector<long long> rowIds;
    size_t slot = 0; // its index in the plan
};

std::vector<long long> IdsOf(const std::vector<wxString>& ids)
{
    std::vector<long long> numbers;
    for (const wxString& id : ids) {
        long long n = 0;
        if (id.ToLongLong(&n))
            numbers.push_back(n);
    }
    return numbers;
}

// The type folders of the event folders that receive followers, each read once for the move.
class ReceivingEventFolders {
public:
    // The place below `toFolder` of a follower that lies in `subFolder` (ending with a
    // separator, as "nef/") below its picture's folder: a type folder of its type that
    // `toFolder` already has, whatever the case of its name, else the same place.
    wxString PlaceOf(const wxString& toFolder, const wxString& subFolder)
    {
        const wxString first = subFolder.BeforeFirst('/');
        if (IsCopiesFolderName(first))
            return subFolder;
        auto known = folders_.find(toFolder);
        if (known == folders_.end()) {
            known = folders_.emplace(toFolder, EventFolder()).first;
            known->second.Read(toFolder);
        }
        return known->second.TypeFolderNameFor(first) + subFolder.Mid(first.length());
    }

private:
    std::map<wxString, EventFolder> folders_;
};

// Why a move stops as a whole: a receiving folder whose row the database refused.
struct RefusedFolder {
    wxString reason;
};

// The followers of the picture of `m`, each with the move that takes it into the same
// sub-folder of the picture's new folder under the picture's new name. False when one of
// them cannot be given a place there: the picture then stays with them.
bool PlanFollowers(wxSQLite3Database& db, const wxString& masterFolder, PlannedRenames& planned,
                   ReceivingEventFolders& receiving, const FolderMove& m,
                   const std::set<wxString>& movedItself, std::vector<MovingFile>& followers,
                   StayedPicture& stay, std::vector<wxString>& madeFolders)
{
    const std::vector<wxString> paths = planned.FollowersOf(m.from);
    if (paths.empty())
        return true;
    const wxString fromFolder = ParentFolder(m.from);
    const wxString toFolder = ParentFolder(m.to);
    const wxString stem = NameWithoutExtension(PathLeaf(m.from));
    const wxString newStem = NameWithoutExtension(PathLeaf(m.to));
    for (const wxString& path : paths) {
        // A follower the user moves for itself goes where its own move says.
        if (movedItself.count(path) > 0)
            continue;
        // The follower's place below the picture's folder, as "NEF/".
        const wxString subFolder =
            receiving.PlaceOf(toFolder, ParentFolder(path).Mid(fromFolder.length()));
        const wxString to = toFolder + subFolder + newStem + PathLeaf(path).Mid(stem.length());
        // Noted before they are made: the next start takes away what a kill leaves empty.
        NoteFoldersToBeMade(db, masterFolder, ParentFolder(to));
        const FolderReceipt receipt =
            ReceiveFolder(db, masterFolder, ParentFolder(to), true, &madeFolders);
        // The row's failure has rolled the move's transaction back: the whole move stops.
        if (receipt.rowRefused)
            throw RefusedFolder{receipt.reason};
        if (!receipt.Received()) {
            stay = {m.from, path, receipt.error};
            return false;
        }
        const int fromIndex = GetFolderIndexInside(db, ParentFolder(path), masterFolder);
        followers.push_back({{path, to, fromIndex, receipt.index},
                             IdsOf(planned.RowIdsOf(fromIndex, PathLeaf(path))), 0});
    }
    return true;
}

// The PictureDate of the row `id`, read whole before the row changes.
wxString DateOfRow(wxSQLite3Database& db, long long id)
{
    wxSQLite3Statement select = db.PrepareStatement("SELECT PictureDate FROM Files WHERE id = ?");
    select.Bind(1, wxLongLong(id));
    wxSQLite3ResultSet row = select.ExecuteQuery();
    return row.NextRow() ? row.GetAsString(0) : wxString();
}

// What the journal is told of a file's rows: they change folder, or the file gets one.
JournalRows RowsTold(const MovingFile& f)
{
    JournalRows rows;
    if (!f.rowIds.empty()) {
        rows.table = JournalRows::Table::FileFolder;
        rows.ids = f.rowIds;
        rows.oldValue = wxString::Format("%d", f.move.fromFolder);
        rows.newValue = wxString::Format("%d", f.move.toFolder);
    } else {
        rows.table = JournalRows::Table::FolderFiles;
        rows.ids = {f.move.toFolder};
        rows.newValue = PathLeaf(f.move.to);
    }
    return rows;
}

} // namespace

BatchOutcome MoveFilesWithRows(wxSQLite3Database& db, UserQuestions& questions,
                               const wxString& masterFolder,
                               const std::vector<FolderMove>& moves,
                               std::vector<bool>& moved, ChangeMessages& told,
                               wxString* databaseError, std::vector<StayedPicture>* stayed)
{
    moved.assign(moves.size(), false);
    told = ChangeMessages();
    if (stayed)
        stayed->clear();
    ChangeMessages recovered;
    recovered.Add(RecoverEarlierChange(db));
    BatchOutcome outcome = BatchOutcome::JournalFailed;
    try {
        // Asked before any folder is made or recorded: given up, nothing changed.
        if (BeginChangeOrAsk(db, questions))
            outcome = MoveFilesWithRowsInTransaction(db, masterFolder, moves, moved, told,
                                                     databaseError, stayed);
    } catch (const wxSQLite3Exception& e) {
        if (databaseError)
            *databaseError = e.GetMessage();
        outcome = BatchOutcome::DatabaseFailed;
    }
    recovered.Add(told);
    told = recovered;
    return outcome;
}

BatchOutcome MoveFilesWithRowsInTransaction(wxSQLite3Database& db, const wxString& masterFolder,
                                            const std::vector<FolderMove>& moves,
                                            std::vector<bool>& moved,
                                            ChangeMessages& told, wxString* databaseError,
                                            std::vector<StayedPicture>* stayed)
{
    moved.assign(moves.size(), false);
    told = ChangeMessages();
    if (stayed)
        stayed->clear();
    if (databaseError)
        databaseError->clear();
    std::vector<StayedPicture> keptHome;
    PlannedRenames planned(db, masterFolder);
    ReceivingEventFolders receiving;
    // The pictures first, one per move, then the files that follow them.
    std::vector<MovingFile> files;
    files.reserve(moves.size());
    std::vector<bool> tried(moves.size(), true);
    std::vector<std::vector<MovingFile>> followers(moves.size());
    std::set<wxString> movedItself;
    for (const FolderMove& m : moves)
        movedItself.insert(m.from);
    // The sub-folders this move made for followers go again when the move fails.
    std::vector<wxString> madeFolders;
    const auto removeEmptyMade = [&madeFolders] {
        for (auto it = madeFolders.rbegin(); it != madeFolders.rend(); ++it)
            RemoveEmptyFolder(*it);
    };
    try {
        for (size_t i = 0; i < moves.size(); ++i) {
            FolderMove m = moves[i];
            if (m.toFolder < 0) {
                NoteFoldersToBeMade(db, masterFolder, ParentFolder(m.to));
                const FolderReceipt receipt =
                    ReceiveFolder(db, masterFolder, ParentFolder(m.to), true, &madeFolders);
                if (receipt.rowRefused)
                    throw RefusedFolder{receipt.reason};
                if (!receipt.Received()) {
                    files.push_back({m, {}, 0});
                    tried[i] = false;
                    keptHome.push_back({m.from, m.from, receipt.error});
                    continue;
                }
                m.toFolder = receipt.index;
            }
            files.push_back({m, IdsOf(planned.RowIdsOf(m.fromFolder, PathLeaf(m.from))), 0});
            if (m.from == m.to || ParentFolder(m.from) == ParentFolder(m.to))
                continue;
            StayedPicture stay;
            if (!PlanFollowers(db, masterFolder, planned, receiving, m, movedItself, followers[i],
                               stay, madeFolders)) {
                tried[i] = false;
                keptHome.push_back(stay);
            }
        }
    } catch (const RefusedFolder& refused) {
        removeEmptyMade();
        told.Add(refused.reason);
        return BatchOutcome::DatabaseFailed;
    } catch (const wxSQLite3Exception& e) {
        RollbackIfOpen(db);
        removeEmptyMade();
        if (databaseError)
            *databaseError = e.GetMessage();
        return BatchOutcome::DatabaseFailed;
    }

    for (size_t i = 0; i < moves.size(); ++i) {
        if (!tried[i])
            continue;
        // A file that cannot move stays with its rows, and a picture with its followers.
        files[i].slot = planned.AddFile({moves[i].from, moves[i].to, wxString(), true}, RowsTold(files[i]));
        planned.SetAsideBefore(files[i].slot);
        for (MovingFile& f : followers[i]) {
            f.slot = planned.AddFile({f.move.from, f.move.to, wxString(), true}, RowsTold(f));
            planned.Together(files[i].slot, f.slot);
            files.push_back(std::move(f));
        }
    }
    const auto inPlan = [&](size_t k) { return k >= moves.size() || tried[k]; };
    // A file already where it should go is not moved: its rows are its own.
    const auto made = [&](size_t k) {
        return inPlan(k) && planned.Reached(files[k].slot) && files[k].move.from != files[k].move.to;
    };
    FileRenameBatch batch;
    bool toldFull = false;
    BatchOutcome outcome = planned.RunInTransaction(
        batch,
        [&] {
            wxSQLite3Statement stale =
                db.PrepareStatement("DELETE FROM Files WHERE FolderIndex = ? AND FileName = ?");
            // A row takes the year of its new year folder, and a date its old folders gave.
            wxSQLite3Statement move = db.PrepareStatement(
                "UPDATE Files SET FolderIndex = ?, FileYear = ?, PictureDate = ? WHERE id = ?");
            for (size_t k = 0; k < files.size(); ++k) {
                if (!made(k))
                    continue;
                const FolderMove& m = files[k].move;
                const wxString name = PathLeaf(m.to);
                const wxString year = YearOfFolderPath(masterFolder, ParentFolder(m.to));
                stale.Bind(1, m.toFolder);
                stale.Bind(2, name);
                stale.ExecuteUpdate();
                stale.Reset();
                if (files[k].rowIds.empty()) {
                    const FileRow row = RowOfFile(masterFolder, m.to);
                    batch.Told().Add(DropYearText(m.to, row.date));
                    if (!InsertFileRecord(db, row.year, row.name, row.type, row.date, m.toFolder))
                        return false;
                    continue;
                }
                for (long long id : files[k].rowIds) {
                    const wxString rowDate = DateOfRow(db, id);
                    const wxString date = DateAfterMove(rowDate, m.to);
                    if (date != rowDate)
                        batch.Told().Add(DropYearText(m.to, date));
                    move.Bind(1, m.toFolder);
                    move.Bind(2, year);
                    move.Bind(3, date);
                    move.Bind(4, wxLongLong(id));
                    const int changed = move.ExecuteUpdate();
                    move.Reset();
                    if (changed != 1)
                        return false;
                }
            }
            return true;
        },
        TellBatchFailure(batch, databaseError, toldFull));
    told = batch.Told();
    if (toldFull)
        outcome = BatchOutcome::JournalFailed;
    if (outcome != BatchOutcome::Done) {
        // Their rows went with the rolled back transaction.
        removeEmptyMade();
        return outcome;
    }
    for (size_t i = 0; i < moves.size(); ++i)
        moved[i] = made(i);
    if (stayed) {
        *stayed = std::move(keptHome);
        stayed->insert(stayed->end(), planned.Stayed().begin(), planned.Stayed().end());
    }
    return outcome;
}
