#include "filechanges/FileRenameBatch.h"

#include "base/DatabaseAccess.h"
#include "base/DiskFull.h"
#include "base/UserMessage.h"
#include "filechanges/NameViews.h"
#include "platform/FaultPoint.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <future>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace {

// A change stopped by a full disk says so instead of the caller's own message.
bool TellDiskFull(ChangeMessages& told, int error, const wxString& where)
{
    const wxString text = DiskFullText(error, ParentFolder(where));
    if (text.empty())
        return false;
    told.Add(text + "\n\n" + Translate("Nothing was changed."));
    return true;
}

} // namespace

size_t FileRenameBatch::Add(PlannedRename rename, JournalRows rows)
{
    renames_.push_back(std::move(rename));
    rows_.push_back(std::move(rows));
    where_.push_back(Where::Source);
    temporariesChosen_ = false;
    // Folders read for an earlier run of the batch may have changed since.
    if (foldersAsked_) {
        before_ = FolderEntries();
        foldersAsked_ = false;
    }
    return renames_.size() - 1;
}

void FileRenameBatch::KnowListing(const wxString& folder, std::vector<DirectoryEntry> entries)
{
    before_.Adopt(folder, std::move(entries));
}

void FileRenameBatch::Reserve(size_t count)
{
    renames_.reserve(count);
    rows_.reserve(count);
    where_.reserve(count);
}

bool FileRenameBatch::Reached(size_t index) const
{
    return index < where_.size() && where_[index] == Where::Target;
}

const wxString& FileRenameBatch::NameOf(size_t index, Where where) const
{
    const PlannedRename& r = renames_[index];
    return where == Where::Source ? r.from : where == Where::Temporary ? r.temporary : r.to;
}

bool FileRenameBatch::Move(size_t index, Where from, Where to, int& error)
{
    error = 0;
    if (!RenameNoReplace(NameOf(index, from), NameOf(index, to), &error))
        return false;
    journal_.push_back({index, from, to});
    FaultPoint(renamedSite_);
    return true;
}

void FileRenameBatch::ChooseTemporaries()
{
    if (temporariesChosen_)
        return;
    temporariesChosen_ = true;
    if (std::none_of(renames_.begin(), renames_.end(), [](const PlannedRename& r) {
            return !r.temporary.empty() && r.from != r.to;
        }))
        return;
    foldersAsked_ = true;
    // Names the batch gives or passes through are not free either.
    std::unordered_set<std::wstring_view> claimed;
    claimed.reserve(2 * renames_.size());
    for (const PlannedRename& r : renames_)
        claimed.insert(ViewOf(r.to));
    const auto used = [this, &claimed](const wxString& p) {
        return claimed.count(ViewOf(p)) > 0 || before_.Taken(p);
    };
    for (PlannedRename& r : renames_) {
        if (r.temporary.empty() || r.from == r.to)
            continue;
        if (used(r.temporary)) {
            const int slash = r.temporary.Find('/', true);
            const int dot = r.temporary.Find('.', true);
            const bool hasExtension = dot != wxNOT_FOUND && dot > slash + 1;
            const wxString stem = hasExtension ? r.temporary.Left(dot) : r.temporary;
            const wxString extension = hasExtension ? r.temporary.Mid(dot) : wxString();
            for (int k = 2;; ++k) {
                const wxString candidate = wxString::Format("%s~%d%s", stem, k, extension);
                if (!used(candidate)) {
                    r.temporary = candidate;
                    break;
                }
            }
        }
        claimed.insert(ViewOf(r.temporary));
    }
}

ChangeJournal FileRenameBatch::Journal(const wxString& path) const
{
    foldersAsked_ = true;
    ChangeJournal journal(path);
    journal.SetChange(change_);
    journal.Reserve(renames_.size());
    for (size_t i = 0; i < renames_.size(); ++i) {
        const PlannedRename& r = renames_[i];
        if (r.from != r.to)
            journal.Add({r.from, r.to, r.temporary, rows_[i], before_.Inode(r.from)});
    }
    return journal;
}

void FileRenameBatch::Fail(const wxString& from, const wxString& to, int error)
{
    failedFrom_ = from;
    failedTo_ = to;
    failedError_ = error;
}

void FileRenameBatch::RunInOrder()
{
    renamedSite_ = "recovery.renamed";
    temporariesChosen_ = true;
    for (PlannedRename& r : renames_) {
        r.optional = true;
        r.group = PlannedRename::NoRenameGroup;
    }
    std::vector<size_t> ordered;
    for (size_t i = 0; i < renames_.size(); ++i) {
        if (renames_[i].from == renames_[i].to)
            where_[i] = Where::Target;
        else
            ordered.push_back(i);
    }
    givenUp_.clear();
    RunOrdered(ordered);
}

bool FileRenameBatch::Run()
{
    ChooseTemporaries();
    journal_.reserve(journal_.size() + renames_.size());
    givenUp_.clear();
    Pass pass = RunPass();
    while (pass == Pass::Again)
        pass = RunPass();
    return pass == Pass::Done;
}

bool FileRenameBatch::IsGivenUp(size_t index) const
{
    const size_t group = renames_[index].group;
    return group != PlannedRename::NoRenameGroup &&
           std::any_of(givenUp_.begin(), givenUp_.end(),
                       [group](const GivenUpGroup& g) { return g.group == group; });
}

FileRenameBatch::Pass FileRenameBatch::GiveUp(size_t index, const wxString& from, int error)
{
    // A rename of no group fails on its own: the pass goes on.
    const size_t group = renames_[index].group;
    if (group == PlannedRename::NoRenameGroup)
        return Pass::Done;
    givenUp_.push_back({group, index, error});
    // Files of the group may have reached their names already, and others may have taken
    // the names they left: the whole batch goes back and runs again without the group.
    if (!PutBack()) {
        Fail(from, renames_[index].to, error);
        return Pass::Failed;
    }
    return Pass::Again;
}

FileRenameBatch::Pass FileRenameBatch::RunPass()
{
    std::vector<size_t> ordered;
    for (size_t i = 0; i < renames_.size(); ++i) {
        const PlannedRename& r = renames_[i];
        if (r.from == r.to) {
            where_[i] = Where::Target;
            continue;
        }
        if (IsGivenUp(i))
            continue;
        if (!r.temporary.empty()) {
            ordered.push_back(i);
            continue;
        }
        int error = 0;
        if (Move(i, Where::Source, Where::Target, error)) {
            where_[i] = Where::Target;
            continue;
        }
        if (r.optional) {
            const Pass given = GiveUp(i, r.from, error);
            if (given != Pass::Done)
                return given;
            continue;
        }
        Fail(r.from, r.to, error);
        PutBack();
        return Pass::Failed;
    }
    return RunOrdered(ordered);
}

// A file is renamed as soon as no other file of the batch still bears its new name; the
// files left waiting on each other form cycles, each broken by moving one of its files to
// its temporary name first.
FileRenameBatch::Pass FileRenameBatch::RunOrdered(const std::vector<size_t>& ordered)
{
    // Keys are views of the renames' own names, which stay put while the batch runs.
    std::unordered_map<std::wstring_view, size_t> holder;  // path -> rename whose file still bears it
    std::unordered_map<std::wstring_view, size_t> waiting; // path -> rename that wants it
    holder.reserve(ordered.size());
    waiting.reserve(ordered.size());
    for (size_t i : ordered) {
        holder[ViewOf(renames_[i].from)] = i;
        waiting[ViewOf(renames_[i].to)] = i;
    }
    std::deque<size_t> ready;
    std::vector<bool> gaveUp(renames_.size(), false); // optional renames that failed
    for (size_t i : ordered)
        if (holder.count(ViewOf(renames_[i].to)) == 0)
            ready.push_back(i);
    // Frees the path a file left: the rename waiting for it may go.
    const auto released = [&](const wxString& path) {
        holder.erase(ViewOf(path));
        const auto w = waiting.find(ViewOf(path));
        if (w != waiting.end())
            ready.push_back(w->second);
    };
    size_t nextBreak = 0;
    for (;;) {
        while (!ready.empty()) {
            const size_t i = ready.front();
            ready.pop_front();
            const PlannedRename& r = renames_[i];
            const bool atTemporary = where_[i] == Where::Temporary;
            const Where at = atTemporary ? Where::Temporary : Where::Source;
            const wxString& from = NameOf(i, at);
            int error = 0;
            if (Move(i, at, Where::Target, error)) {
                where_[i] = Where::Target;
                if (!atTemporary)
                    released(r.from);
                continue;
            }
            if (!r.optional) {
                Fail(from, r.to, error);
                PutBack();
                return Pass::Failed;
            }
            if (const Pass given = GiveUp(i, from, error); given != Pass::Done)
                return given;
            gaveUp[i] = true;
            if (atTemporary && !Move(i, Where::Temporary, Where::Source, error))
                notPutBack_.push_back(from);
            else if (atTemporary)
                where_[i] = Where::Source;
        }
        while (nextBreak < ordered.size() && (where_[ordered[nextBreak]] != Where::Source
                                              || gaveUp[ordered[nextBreak]]))
            ++nextBreak;
        if (nextBreak == ordered.size())
            break;
        const size_t i = ordered[nextBreak];
        const PlannedRename& r = renames_[i];
        int error = 0;
        if (!r.temporary.empty() && Move(i, Where::Source, Where::Temporary, error)) {
            where_[i] = Where::Temporary;
            released(r.from);
            continue;
        }
        if (!r.optional) {
            Fail(r.from, r.temporary, error);
            PutBack();
            return Pass::Failed;
        }
        if (const Pass given = GiveUp(i, r.from, error); given != Pass::Done)
            return given;
        gaveUp[i] = true;
    }
    // Files still waiting: their new names are held by files that could not move.
    for (size_t i : ordered) {
        if (where_[i] == Where::Target || gaveUp[i])
            continue;
        const PlannedRename& r = renames_[i];
        const Where at = where_[i] == Where::Temporary ? Where::Temporary : Where::Source;
        const wxString& from = NameOf(i, at);
        int error = 0;
        if (Move(i, at, Where::Target, error)) {
            where_[i] = Where::Target;
            continue;
        }
        if (!r.optional) {
            Fail(from, r.to, error);
            PutBack();
            return Pass::Failed;
        }
        if (const Pass given = GiveUp(i, from, error); given != Pass::Done)
            return given;
        if (Move(i, at, Where::Source, error))
            where_[i] = Where::Source;
        else
            notPutBack_.push_back(from);
    }
    return Pass::Done;
}

bool FileRenameBatch::PutBack()
{
    bool all = true;
    for (auto step = journal_.rbegin(); step != journal_.rend(); ++step) {
        const wxString& to = NameOf(step->index, step->to);
        if (!RenameNoReplace(to, NameOf(step->index, step->from))) {
            notPutBack_.push_back(to);
            all = false;
        }
    }
    journal_.clear();
    std::fill(where_.begin(), where_.end(), Where::Source);
    return all;
}

namespace {

// Runs the batch here while `meanwhile` runs on a thread of its own; the batch's answer, and
// in `alongside` what `meanwhile` gave (false when it threw, its text in `error`).
bool RunBatchWhile(FileRenameBatch& batch, const std::function<bool()>& meanwhile, bool& alongside,
                   wxString& error, int& writeError)
{
    alongside = true;
    if (!meanwhile)
        return batch.Run();
    std::future<bool> written;
    try {
        written = std::async(std::launch::async, meanwhile);
    } catch (const std::system_error&) {
        // No thread to be had: the rows are written here once the files are renamed.
        written = std::async(std::launch::deferred, meanwhile);
    }
    const bool ran = batch.Run();
    try {
        alongside = written.get();
    } catch (const wxSQLite3Exception& e) {
        alongside = false;
        error = e.GetMessage();
        writeError = WriteErrorOf(e);
    }
    return ran;
}

} // namespace

wxString FilesNotFlushedText(int error, const wxString& journalPath, bool allPutBack)
{
    wxString text = MessageTokens().Star(ParentFolder(journalPath)).Apply(
                        Translate("The renamed files could not be put on the disk that holds '*'.")) +
                    " " + MessageTokens().Star(SystemReasonText(error)).Apply(Translate("The system says: *."));
    if (allPutBack)
        text += "\n\n" + Translate("The renames were undone: every file and row keeps its name.");
    return text;
}

wxString JournalNotWrittenText(const wxString& journalPath)
{
    return MessageTokens().Star(journalPath).Apply(
        Translate("The list of the renames could not be written to '*': nothing was changed"));
}

wxString RecoverEarlierChange(wxSQLite3Database& db)
{
    const wxString journalPath = ChangeJournalPath(db);
    if (journalPath.empty() ||
        !wxFileName::Exists(journalPath, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW))
        return wxString();
    return RecoveryText(RecoverInterruptedChange(db));
}

BatchOutcome RunBatchInTransaction(wxSQLite3Database& db, FileRenameBatch& batch,
                                   const std::function<bool()>& updateRows,
                                   const std::function<void(const BatchFailure&)>& tell,
                                   const std::function<bool()>& rowsWhileRenaming)
{
    BatchFailure failure;
    failure.journalPath = ChangeJournalPath(db);
    batch.ChooseTemporaries();
    ChangeJournal journal = batch.Journal(failure.journalPath);
    // Leaves nothing changed but the files that could not get their names back, then tells.
    const auto stop = [&](BatchOutcome outcome) {
        try {
            if (!db.GetAutoCommit())
                db.Rollback();
        } catch (const wxSQLite3Exception&) {
            // The connection gives the transaction up by itself when a rollback fails.
        }
        // A failed run has put its files back itself.
        if (outcome == BatchOutcome::DatabaseFailed)
            batch.PutBack();
        journal.Remove();
        failure.outcome = outcome;
        if (tell)
            tell(failure);
        batch.Told().Add(FilesLeftRenamedText(batch.NotPutBack()));
        return outcome;
    };
    // A batch that moves no file needs no journal.
    if (!journal.Entries().empty() &&
        (failure.journalPath.empty() || !journal.Write(&failure.journalError))) {
        if (failure.journalPath.empty())
            failure.journalError = ENOENT;
        return stop(BatchOutcome::JournalFailed);
    }
    FaultPoint("renames.journal-written");
    bool rowsWritten = true;
    if (!RunBatchWhile(batch, rowsWhileRenaming, rowsWritten, failure.databaseError,
                       failure.databaseWriteError))
        return stop(BatchOutcome::RenameFailed);
    try {
        if (rowsWritten && updateRows()) {
            // The rows may only be committed once the files' new names are on the disk.
            if (!journal.SyncFolders(&failure.flushError)) {
                if (failure.flushError == 0)
                    failure.flushError = EIO;
                return stop(BatchOutcome::DatabaseFailed);
            }
            FaultPoint("renames.before-commit");
            db.Commit();
            FaultPoint("renames.committed");
            const JournalChange& change = batch.Change();
            if (change.kind != JournalChange::Kind::CaptionSwitch || KeepCaptionMode(change.prefixMode))
                journal.Remove();
            batch.Told().Add(FilesLeftRenamedText(batch.NotPutBack()));
            return BatchOutcome::Done;
        }
    } catch (const wxSQLite3Exception& e) {
        failure.databaseError = e.GetMessage();
        failure.databaseWriteError = WriteErrorOf(e);
        failure.databaseCode = e.GetErrorCode();
    }
    return stop(BatchOutcome::DatabaseFailed);
}

std::function<void(const BatchFailure&)> TellBatchFailure(FileRenameBatch& batch,
                                                         wxString* databaseError, bool& toldFull)
{
    toldFull = false;
    // A failure stopped by a full or failing disk is told as such and counts as nothing changed.
    return [&batch, databaseError, &toldFull](const BatchFailure& failure) {
        switch (failure.outcome) {
        case BatchOutcome::JournalFailed:
            if (!TellDiskFull(batch.Told(), failure.journalError, failure.journalPath))
                batch.Told().Add(JournalNotWrittenText(failure.journalPath));
            break;
        case BatchOutcome::RenameFailed:
            toldFull = batch.NotPutBack().empty() &&
                       TellDiskFull(batch.Told(), batch.FailedError(), batch.FailedTo());
            break;
        case BatchOutcome::DatabaseFailed:
            if (failure.flushError != 0) {
                // The batch's Told carries the whole story, the files not put back with it.
                toldFull = true;
                if (!TellDiskFull(batch.Told(), batch.NotPutBack().empty() ? failure.flushError : 0,
                                  failure.journalPath))
                    batch.Told().Add(FilesNotFlushedText(failure.flushError, failure.journalPath,
                                                         batch.NotPutBack().empty()));
                break;
            }
            if (databaseError)
                *databaseError = failure.databaseError;
            toldFull = batch.NotPutBack().empty() &&
                       TellDiskFull(batch.Told(), failure.databaseWriteError, failure.journalPath);
            break;
        case BatchOutcome::Done:
            break;
        }
    };
}

BatchOutcome RunBatchWithRows(wxSQLite3Database& db, UserQuestions& questions,
                              FileRenameBatch& batch, const std::function<bool()>& updateRows,
                              wxString* databaseError,
                              const std::function<bool()>& rowsWhileRenaming)
{
    if (databaseError)
        databaseError->clear();
    batch.Told().Add(RecoverEarlierChange(db));
    try {
        // A database held by another program is asked about before any file moves; given up,
        // nothing was changed and the user knows why.
        if (!BeginChangeOrAsk(db, questions))
            return BatchOutcome::JournalFailed;
    } catch (const wxSQLite3Exception& e) {
        if (databaseError)
            *databaseError = e.GetMessage();
        return BatchOutcome::DatabaseFailed;
    }
    bool toldFull = false;
    const auto tell = TellBatchFailure(batch, databaseError, toldFull);
    const BatchOutcome outcome = RunBatchInTransaction(db, batch, updateRows, tell, rowsWhileRenaming);
    return toldFull ? BatchOutcome::JournalFailed : outcome;
}

std::map<wxString, std::vector<wxString>> ReadFolderRowIds(wxSQLite3Database& db, int folderIndex)
{
    std::map<wxString, std::vector<wxString>> ids;
    wxSQLite3Statement query =
        db.PrepareStatement("SELECT id, FileName FROM Files WHERE FolderIndex = ?");
    query.Bind(1, folderIndex);
    wxSQLite3ResultSet rows = query.ExecuteQuery();
    // The rows come in the index's name order, so each name goes at the end.
    while (rows.NextRow()) {
        const auto name = ids.emplace_hint(ids.end(), rows.GetAsString(1), std::vector<wxString>());
        name->second.push_back(wxString(std::to_wstring(rows.GetInt64(0).GetValue())));
    }
    rows.Finalize();
    return ids;
}

namespace {

// A rename that reaches its name whenever the batch succeeds.
bool Sure(const PlannedRename& rename)
{
    return !rename.optional && rename.group == PlannedRename::NoRenameGroup;
}

// Runs the batch with `rows` after the renames and `rowsWhileRenaming` (empty when no row
// need be written meanwhile) beside them.
using RowsRunner = std::function<BatchOutcome(const std::function<bool()>& rows,
                                              const std::function<bool()>& rowsWhileRenaming)>;

BatchOutcome RunFilesWithRows(wxSQLite3Database& db, const std::vector<FileWithRows>& files,
                              FileRenameBatch& batch, const std::function<bool()>& moreRows,
                              const std::vector<JournalRows>* told, const RowsRunner& run)
{
    std::vector<size_t> slots;
    slots.reserve(files.size());
    batch.Reserve(batch.Size() + files.size());
    bool requiredRows = false;
    for (size_t i = 0; i < files.size(); ++i) {
        const FileWithRows& f = files[i];
        JournalRows rows;
        if (told && (*told)[i].table != JournalRows::Table::None) {
            rows = (*told)[i];
        } else if (!f.rowIds.empty() && f.file.from != f.file.to) {
            rows.table = JournalRows::Table::Files;
            for (const wxString& id : f.rowIds) {
                long long rowId = 0;
                if (id.ToLongLong(&rowId))
                    rows.ids.push_back(rowId);
            }
            rows.oldValue = f.file.from.AfterLast('/');
            rows.newValue = f.rowName;
        }
        requiredRows = requiredRows || (Sure(f.file) && f.file.from != f.file.to && !f.rowIds.empty());
        slots.push_back(batch.Add(f.file, std::move(rows)));
    }
    // Writes the rows of the files whose renames must succeed (`required`) or of those that
    // may fail on their own, or with their group, and reached their names.
    const auto writeRows = [&db, &files, &batch, &slots](bool required) {
        // One statement for every row: preparing it per row would cost more than the
        // renames themselves.
        wxSQLite3Statement update = db.PrepareStatement("UPDATE Files SET FileName = ? WHERE id = ?");
        for (size_t i = 0; i < files.size(); ++i) {
            const FileWithRows& f = files[i];
            if (Sure(f.file) != required || f.file.from == f.file.to || f.rowIds.empty())
                continue;
            if (!required && !batch.Reached(slots[i]))
                continue;
            for (const wxString& id : f.rowIds) {
                long long rowId = 0;
                if (!id.ToLongLong(&rowId))
                    return false;
                update.Bind(1, f.rowName);
                update.Bind(2, wxLongLong(rowId));
                const int changed = update.ExecuteUpdate();
                update.Reset();
                if (changed != 1)
                    return false;
            }
        }
        return true;
    };
    // A run that succeeds has renamed every required file, and a run that fails leaves
    // nothing renamed and rolls back: their rows are written while the files are renamed.
    return run([&] { return writeRows(false) && (!moreRows || moreRows()); },
               requiredRows ? std::function<bool()>([&] { return writeRows(true); })
                            : std::function<bool()>());
}

} // namespace

BatchOutcome RenameFilesWithRows(wxSQLite3Database& db, UserQuestions& questions,
                                 const std::vector<FileWithRows>& files, FileRenameBatch& batch,
                                 wxString* databaseError,
                                 const std::function<bool()>& moreRows,
                                 const std::vector<JournalRows>* told)
{
    return RunFilesWithRows(db, files, batch, moreRows, told,
                            [&](const std::function<bool()>& rows,
                                const std::function<bool()>& rowsWhileRenaming) {
                                return RunBatchWithRows(db, questions, batch, rows,
                                                        databaseError, rowsWhileRenaming);
                            });
}

BatchOutcome RenameFilesWithRowsInTransaction(wxSQLite3Database& db,
                                              const std::vector<FileWithRows>& files,
                                              FileRenameBatch& batch,
                                              const std::function<bool()>& moreRows,
                                              const std::function<void(const BatchFailure&)>& tell,
                                              const std::vector<JournalRows>* told)
{
    return RunFilesWithRows(db, files, batch, moreRows, told,
                            [&](const std::function<bool()>& rows,
                                const std::function<bool()>& rowsWhileRenaming) {
                                return RunBatchInTransaction(db, batch, rows, tell,
                                                             rowsWhileRenaming);
                            });
}
