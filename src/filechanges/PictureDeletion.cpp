#include "filechanges/PictureDeletion.h"

#include "base/DatabaseAccess.h"
#include "base/DiskFull.h"
#include "base/FolderRecords.h"
#include "base/PictureDatabase.h"
#include "base/UserMessage.h"
#include "base/UserQuestions.h"
#include "filechanges/ChangeJournal.h"
#include "filechanges/FileRenameBatch.h"
#include "filechanges/FolderRemoval.h"
#include "filechanges/PictureFollowers.h"
#include "platform/FaultPoint.h"
#include "platform/FileSystem.h"
#include "platform/PathStatus.h"
#include "platform/Paths.h"

#include <wx/wxsqlite3.h>

#include <cerrno>

namespace {

wxString StemOf(const wxString& leaf)
{
    const int dot = leaf.Find('.', true);
    return dot <= 0 ? leaf : leaf.Left(dot);
}

wxString NotRemovedText(const wxString& path, int error)
{
    const wxString failed = MessageTokens().Star(path).Apply(
        Translate("File '*' could not be deleted - it is probably used in another application"));
    return FileFailureText(failed, path, error);
}

wxString StaysText()
{
    return Translate("The picture stays, with its rows and its files in the sub-folders.");
}

// A deletion stopped before its commit by the disk: full, or failing in the system's words.
wxString NotWrittenText(const wxString& path, const wxString& failed, const wxString& folder,
                        int error)
{
    const wxString full = DiskFullText(error, folder);
    if (!full.empty())
        return full + "\n\n" + MessageTokens().Star(path).Apply(Translate(
            "The picture '*' was not deleted: it stays, with its rows and its files in the "
            "sub-folders."));
    return failed + "\n\n" +
           MessageTokens().Star(SystemReasonText(error)).Apply(Translate("The system says: *.")) +
           "\n\n" + StaysText();
}

// The same for the database, in its own words.
wxString DatabaseNotChangedText(const wxString& path, const wxSQLite3Exception& failure,
                                const wxString& databaseFile)
{
    const int error = WriteErrorOf(failure);
    if (IsDiskFull(error))
        return NotWrittenText(path, wxString(), ParentFolder(databaseFile), error);
    return MessageTokens().Star(path).X(DatabaseReasonText(failure)).Apply(Translate(
               "The picture '*' was not deleted: the database could not be changed (x?).")) +
           "\n\n" + StaysText();
}

bool IsProtected(const wxString& path)
{
    PathStatus status;
    StatusOf(path, status);
    // 0200: the owner's write bit.
    return status.kind != FileKind::Link &&
           ((status.mode & 0200) == 0 || !IsWritableByUser(path));
}

// Another file of the event folder bearing the same name: the files of the sub-folders are
// then not this picture's alone.
bool StemShared(const std::vector<DirectoryEntry>& listing, const wxString& leaf)
{
    const wxString stem = StemOf(leaf);
    for (const DirectoryEntry& e : listing)
        if (!e.isFolder && e.name != leaf && StemOf(e.name) == stem)
            return true;
    return false;
}

} // namespace

PictureDeletion::PictureDeletion(wxSQLite3Database* db, const wxString& masterFolder,
                                 const wxString& path, int fallbackFolderIndex)
    : db_(db), masterFolder_(masterFolder), path_(path), fallbackFolderIndex_(fallbackFolderIndex)
{
    const wxString folder = ParentFolder(path);
    // Only a picture of an event folder has followers; the files of its sub-folders follow
    // no one but their pictures.
    if (!HasFollowers(folder, masterFolder))
        return;
    PictureFollowers followers;
    if (!followers.Read(folder))
        return;
    eventFolder_ = folder;
    const std::vector<DirectoryEntry> listing = followers.TakeListing();
    if (!StemShared(listing, PathLeaf(path)))
        followers_ = followers.FilesOf(StemOf(PathLeaf(path)));
}

wxString PictureDeletion::Question(const wxString& question) const
{
    if (followers_.empty())
        return question;
    wxString text = question + "\n\n" + Translate("Its files in the sub-folders go with it:");
    for (const wxString& follower : followers_)
        text += "\n" + follower.Mid(eventFolder_.length());
    return text;
}

PictureDeletion::Outcome PictureDeletion::Run(UserQuestions& questions, const wxString& question,
                                              const wxString& caption,
                                              const std::function<bool()>& stillWanted)
{
    if (!question.empty() &&
        !questions.Ask({QuestionKind::BeforeDeleting, Question(question), caption}))
        return {};
    if (stillWanted && !stillWanted())
        return {};
    return Delete(questions);
}

void PictureDeletion::ReadRows(std::vector<FileRows>& rows)
{
    int index = GetFolderIndexInside(*db_, ParentFolder(path_), masterFolder_);
    if (index < 0)
        index = fallbackFolderIndex_;
    rows.push_back({path_, index, {}});
    for (const wxString& follower : followers_)
        rows.push_back({follower, GetFolderIndexInside(*db_, ParentFolder(follower), masterFolder_), {}});
    for (FileRows& file : rows) {
        if (file.folderIndex < 0)
            continue;
        wxSQLite3Statement query =
            db_->PrepareStatement("SELECT id FROM Files WHERE FileName = ? AND FolderIndex = ?");
        query.Bind(1, PathLeaf(file.path));
        query.Bind(2, file.folderIndex);
        wxSQLite3ResultSet result = query.ExecuteQuery();
        while (result.NextRow())
            file.ids.push_back(result.GetInt64(0).GetValue());
    }
}

void PictureDeletion::DeleteRows(wxSQLite3Database& db, const std::vector<FileRows>& rows)
{
    bool any = false;
    for (const FileRows& file : rows) {
        if (file.folderIndex < 0)
            continue;
        wxSQLite3Statement remove =
            db.PrepareStatement("DELETE FROM Files WHERE FileName = ? AND FolderIndex = ?");
        remove.Bind(1, PathLeaf(file.path));
        remove.Bind(2, file.folderIndex);
        remove.ExecuteUpdate();
        any = true;
    }
    if (any)
        db.ExecuteUpdate("UPDATE TableNumbers SET MaxId = (SELECT MAX(id) FROM Files), "
                         "RecordedNumberOfRows = (SELECT COUNT(*) FROM Files)");
}

PictureDeletion::Outcome PictureDeletion::Delete(UserQuestions& questions)
{
    Outcome outcome;
    const FileKind picture = KindOf(path_);
    if (picture == FileKind::Missing || picture == FileKind::Folder) {
        outcome.result = Result::Missing;
        outcome.told.Add(NotRemovedText(path_, picture == FileKind::Missing ? ENOENT : EISDIR));
        return outcome;
    }
    // Gone meanwhile or turned into something else: such a follower is no file to delete.
    std::vector<wxString> followers;
    for (const wxString& follower : followers_) {
        const FileKind kind = KindOf(follower);
        if (kind != FileKind::Missing && kind != FileKind::Folder)
            followers.push_back(follower);
    }
    followers_ = followers;

    std::vector<wxString> files{path_};
    files.insert(files.end(), followers_.begin(), followers_.end());
    std::vector<bool> toLift(files.size(), false);
    for (size_t i = 0; i < files.size(); ++i) {
        if (!IsProtected(files[i]))
            continue;
        const wxString question = MessageTokens().Star(PathLeaf(files[i])).Apply(
            Translate("File '*' is protected against removal.\n\nRemove just the same?"));
        if (!questions.Ask({QuestionKind::BeforeDeleting, question, wxString()}))
            return outcome;
        toLift[i] = true;
    }

    const bool withRows = db_ && db_->IsOpen();
    std::vector<FileRows> rows;
    for (const wxString& file : files)
        rows.push_back({file, -1, {}});
    const wxString databaseFile = withRows ? db_->GetDatabaseFilename("main") : wxString();
    const auto rowsFailed = [this, &outcome](const wxString& text) {
        outcome.result = Result::RowFailed;
        outcome.told.Add(text);
        return outcome;
    };
    if (withRows) {
        // Its journal must not meet one a change cut short left.
        outcome.told.Add(RecoverEarlierChange(*db_));
        try {
            // A database another program holds is asked about before any file moves.
            if (!BeginChangeOrAsk(*db_, questions)) {
                outcome.result = Result::Held;
                return outcome;
            }
            rows.clear();
            ReadRows(rows);
        } catch (const wxSQLite3Exception& e) {
            RollbackIfOpen(*db_);
            return rowsFailed(DatabaseNotChangedText(path_, e, databaseFile));
        }
    }
    // Every file first goes to a hidden name beside it, which can be undone: only when the
    // whole family has left its names are the rows committed and the files removed, so that
    // a file that cannot go keeps the others in place.
    FileRenameBatch hide;
    hide.SetChange({JournalChange::Kind::PictureDeletion});
    for (const FileRows& file : rows)
        hide.Add({file.path, HiddenRemovalPath(file.path), wxString()},
                 {JournalRows::Table::Files, file.ids, PathLeaf(file.path), wxString()});
    ChangeJournal journal{wxString()};
    // Gives every file its name back after the rows were rolled back; a file that cannot get
    // it keeps its journal, so that the next recovery tries again.
    const auto putBack = [&] {
        hide.PutBack();
        journal.SyncFolders();
        outcome.told.Add(FilesLeftRenamedText(hide.NotPutBack()));
        if (hide.NotPutBack().empty())
            journal.Remove();
    };
    if (withRows) {
        // A database without a file has no journal: there is no later start to finish it.
        const wxString journalPath = ChangeJournalPath(*db_);
        journal = hide.Journal(journalPath);
        int journalError = 0;
        if (!journalPath.empty() && !journal.Write(&journalError)) {
            RollbackIfOpen(*db_);
            return rowsFailed(NotWrittenText(
                path_,
                MessageTokens().Star(path_).X(journalPath).Apply(
                    Translate("The picture '*' was not deleted: the list of its files could not "
                              "be written to 'x?'.")),
                ParentFolder(journalPath), journalError));
        }
        try {
            DeleteRows(*db_, rows);
        } catch (const wxSQLite3Exception& e) {
            RollbackIfOpen(*db_);
            journal.Remove();
            return rowsFailed(DatabaseNotChangedText(path_, e, databaseFile));
        }
    }
    if (!hide.Run()) {
        if (withRows)
            RollbackIfOpen(*db_);
        outcome.result = Result::FileFailed;
        outcome.told.Add(NotRemovedText(hide.FailedFrom(), hide.FailedError()) + "\n\n" +
                         Translate("The picture stays, with its rows and its files in the "
                                   "sub-folders."));
        putBack();
        return outcome;
    }
    FaultPoint("deletion.hidden");
    if (withRows) {
        // The rows may only go once the files' hidden names are on the disk.
        int flushError = 0;
        if (!journal.SyncFolders(&flushError)) {
            RollbackIfOpen(*db_);
            rowsFailed(NotWrittenText(
                path_,
                MessageTokens().Star(path_).Apply(Translate(
                    "The picture '*' was not deleted: its files could not be put on the disk.")),
                ParentFolder(path_), flushError));
            putBack();
            return outcome;
        }
        try {
            db_->Commit();
        } catch (const wxSQLite3Exception& e) {
            RollbackIfOpen(*db_);
            rowsFailed(DatabaseNotChangedText(path_, e, databaseFile));
            putBack();
            return outcome;
        }
    }
    FaultPoint("deletion.committed");
    outcome.result = Result::Deleted;
    bool allRemoved = true;
    for (size_t i = 0; i < rows.size(); ++i) {
        const wxString& hidden = hide.At(i).to;
        if (toLift[i])
            MakeOwnerWritable(hidden);
        int error = 0;
        if (RemoveFile(hidden, &error))
            continue;
        allRemoved = false;
        outcome.told.Add(MessageTokens().Star(path_).X(rows[i].path).Y(SystemReasonText(error)).Z(hidden).Apply(
            Translate("The picture '*' was deleted, but its file 'x?' could not be removed from the "
                      "disk (y?): it waits under the hidden name 'z?' and goes at the next start")));
    }
    journal.SyncFolders();
    // What could not be removed is left to the recovery, which the journal calls on.
    if (allRemoved)
        journal.Remove();
    return outcome;
}
