/*
 * Takes a recorded event folder out of the database and off the disk. RemoveRecordedFolder first
 * settles an earlier change, then reads the row indexes, checks that the folder may go, writes the
 * journal, renames the folder, deletes the rows and clears the renamed tree. The commit of the row
 * deletion is the turning point: a failure between the rename and the commit leads to an attempt
 * to rename the folder back, while a failure after it only leaves files to clear. Messages for the
 * user gather in result.told along the way, and the outcome tells which step ended the work.
 */
#include "filechanges/FolderRemoval.h"

#include "base/DatabaseAccess.h"
#include "base/PictureDatabase.h"
#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "filechanges/ChangeJournal.h"
#include "filechanges/FileRenameBatch.h"
#include "platform/FaultPoint.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <cstring>
#include <vector>

namespace {

// True for a name like "1990s". The length is tested first, so name[4] exists when it is read.
bool IsDecadeName(const wxString& name)
{
    return name.length() == 5 && AllDigits(name.Left(4)) && name[4] == 's';
}

// A year name alone does not bar a removal: RemoveRecordedFolder refuses "1994" directly under
// "1990s", but this rule lets a "1994" under "Trips" through.
bool IsYearName(const wxString& name)
{
    return name.length() == 4 && AllDigits(name);
}

bool PathTaken(const wxString& path)
{
    // Links are not followed, so a link whose target is gone still counts as taken and its name is
    // not handed out.
    return wxFileName::Exists(path, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW);
}

// The recorded folders at `folder` (ending with a separator) and below it.
std::vector<long long> RecordedFoldersAtOrBelow(wxSQLite3Database& db, const wxString& folder)
{
    std::vector<long long> indexes;
    // The prefix is compared here, not with LIKE, where a "%" or "_" in a folder name would act as
    // a wildcard. The final separator in `folder` keeps "/p/Trip/" from also matching "/p/Trip
    // 2/".
    wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT FolderIndex, FolderName FROM Folders");
    while (rows.NextRow())
        if (rows.GetAsString(1).StartsWith(folder))
            indexes.push_back(rows.GetInt64(0).GetValue());
    return indexes;
}

} // namespace

bool RemoveFolderTree(const wxString& path, int* error, wxString* failedAt)
{
    return RemoveTree(path, error, failedAt);
}

wxString HiddenRemovalPath(const wxString& folderPath)
{
    // The name has the same parent as the folder, so the move stays within one directory.
    // "/p/1994/Trip" gives "/p/1994/.Trip.removed".
    const wxString base = ParentFolder(folderPath) + "." + PathLeaf(folderPath) + ".removed";
    wxString candidate = base;
    for (int k = 2; PathTaken(candidate); ++k)
        candidate = wxString::Format("%s~%d", base, k);
    return candidate;
}

FolderRemovalResult RemoveRecordedFolder(wxSQLite3Database& db, const wxString& masterFolder,
                                         const wxString& folder, wxString* databaseError)
{
    FolderRemovalResult result;
    const auto ended = [&result](FolderRemovalOutcome outcome) {
        result.outcome = outcome;
        return result;
    };
    // The folder may come with or without its final separator: the file system calls get the bare
    // form, the search in the Folders table the one with the separator.
    const wxString path = StripTrailingSeparator(folder);
    const wxString withSeparator = EnsureTrailingSeparator(path);
    const wxString leaf = PathLeaf(path);
    const wxString parentLeaf = PathLeaf(ParentFolder(path));

    // A change cut short before is put right first: its journal must not be overwritten.
    result.told.Add(RecoverEarlierChange(db));
    const wxString journalPath = ChangeJournalPath(db);

    std::vector<long long> indexes;
    try {
        // The folder itself must have a row. Without this exact match, an unrecorded folder that
        // merely contains recorded ones would yield indexes and could pass the check below; as it
        // is, `indexes` stays empty and the removal is refused.
        wxSQLite3Statement find = db.PrepareStatement("SELECT COUNT(*) FROM Folders WHERE FolderName = ?");
        find.Bind(1, withSeparator);
        if (find.ExecuteScalar() > 0)
            indexes = RecordedFoldersAtOrBelow(db, withSeparator);
    } catch (const wxSQLite3Exception& e) {
        if (databaseError)
            *databaseError = e.GetMessage();
        return ended(FolderRemovalOutcome::DatabaseFailed);
    }
    // Only a recorded folder strictly inside the master folder, never a decade or year folder
    // and never a link, is removed.
    const bool removable = !indexes.empty() && IsPathInside(path, masterFolder)
                           && StripTrailingSeparator(masterFolder) != path && !IsSymbolicLink(path)
                           && wxFileName::DirExists(path) && !IsDecadeName(leaf)
                           && !(IsYearName(leaf) && IsDecadeName(parentLeaf));
    if (!removable) {
        result.told.Add(MessageTokens().Star(path).Apply(Translate(
            "Removal of folder failed: '*' is no event folder of the collection. Nothing was "
            "changed.")));
        return ended(FolderRemovalOutcome::Refused);
    }

    const wxString hidden = HiddenRemovalPath(path);
    ChangeJournal journal(journalPath);
    journal.SetChange({JournalChange::Kind::FolderRemoval});
    // Both paths and the row indexes are noted before anything moves, so that a run stopped after
    // the rename can still be matched to its folder and its rows.
    journal.Add({path, hidden, wxString(), {JournalRows::Table::RemovedFolders, indexes, {}, {}}});
    if (journalPath.empty() || !journal.Write()) {
        result.told.Add(JournalNotWrittenText(journalPath));
        return ended(FolderRemovalOutcome::JournalFailed);
    }
    FaultPoint("removal.journal-written");
    int moveError = 0;
    const bool moved = RenameNoReplace(path, hidden, &moveError);
    // The rows are touched only when both the move and the sync have succeeded. `moved` tells the
    // two failures apart: only a folder that did move is renamed back, and the message names the
    // matching reason.
    if (!moved || !journal.SyncFolders()) {
        if (moved)
            RenameNoReplace(hidden, path);
        journal.Remove();
        result.told.Add(MessageTokens()
                            .Star(path)
                            .X(moved ? Translate("it could not be written to the disk")
                                     : SystemReasonText(moveError))
                            .Apply(Translate("Removal of folder failed: '*' could not be moved "
                                             "away (x?). The folder and its pictures are as they "
                                             "were.")));
        return ended(FolderRemovalOutcome::Failed);
    }
    FaultPoint("removal.moved");

    try {
        // One transaction covers the folder and the recorded folders below it: if a delete or the
        // commit throws, the rollback also brings back the rows of the folders already handled.
        db.Begin();
        wxSQLite3Statement files = db.PrepareStatement("DELETE FROM Files WHERE FolderIndex = ?");
        wxSQLite3Statement folders = db.PrepareStatement("DELETE FROM Folders WHERE FolderIndex = ?");
        for (const long long index : indexes) {
            files.Bind(1, wxLongLong(index));
            files.ExecuteUpdate();
            // SQLite accepts new values for a statement that has run only after a reset, and the
            // next index reuses the same statement.
            files.Reset();
            folders.Bind(1, wxLongLong(index));
            folders.ExecuteUpdate();
            folders.Reset();
        }
        FaultPoint("removal.before-commit");
        db.Commit();
    } catch (const wxSQLite3Exception& e) {
        // `databaseError` is filled here too, although the outcome is Failed; DatabaseFailed is
        // kept for the read before anything was moved.
        if (databaseError)
            *databaseError = e.GetMessage();
        RollbackIfOpen(db);
        result.told.Add(MessageTokens()
                            .Star(path)
                            .X(IsDatabaseHeld(e)
                                   ? DatabaseFailureText(e, db.GetDatabaseFilename("main"))
                                   : MessageTokens().Star(DatabaseReasonText(e)).Apply(
                                         Translate("Database error: *")))
                            .Apply(Translate("Removal of folder failed: the rows of '*' could not "
                                             "be deleted.\n\nx?")));
        if (!RenameNoReplace(hidden, path)) {
            // The journal stays: the recovery brings the folder back at the next start.
            result.told.Add(FilesLeftRenamedText({hidden}));
            return ended(FolderRemovalOutcome::Failed);
        }
        // The journal holds the hidden name, so it is dropped last, after the folder has its own
        // name back.
        journal.SyncFolders();
        journal.Remove();
        return ended(FolderRemovalOutcome::Failed);
    }
    FaultPoint("removal.committed");
    int error = 0;
    wxString failedAt;
    // The rows are already gone for good at this point, so a failure does not bring the folder
    // back; it is reported with the place and the system's reason.
    if (!RemoveFolderTree(hidden, &error, &failedAt)) {
        // The journal stays, so that the next start (or the next change) tries again.
        result.told.Add(MessageTokens().Star(path).X(failedAt).Y(wxString::FromUTF8(strerror(error))).Apply(
            Translate("The folder '*' was deleted from the collection, but 'x?' could not be "
                      "removed from the disk (y?): the next start tries again")));
        return ended(FolderRemovalOutcome::RemovedWithLeftovers);
    }
    FaultPoint("removal.cleared");
    journal.Remove();
    return ended(FolderRemovalOutcome::Removed);
}
