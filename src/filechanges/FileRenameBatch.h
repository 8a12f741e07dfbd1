// Many file renames done as one unit: planned whole, never replacing a file, and put back
// whole when a rename that must succeed fails or the database work that goes with them fails.
#pragma once

#include "filechanges/ChangeJournal.h"
#include "filechanges/ChangeMessages.h"
#include "filechanges/FolderEntries.h"

#include <wx/string.h>

#include <functional>
#include <map>
#include <vector>

class UserQuestions;
class wxSQLite3Database;

struct PlannedRename {
    wxString from;
    wxString to;
    // When not empty the rename is ordered with the batch's other such renames, and the file
    // goes through this name when it waits on others in a cycle. A temporary name that is
    // taken on disk is varied ("~2", "~3" before the extension) rather than replaced.
    wxString temporary;
    // A rename that may fail on its own: the file keeps its name and the others go on.
    bool optional = false;
    // Renames of one group (a picture and the files that follow it) reach their names together
    // or not at all: when an optional one of them fails, every file of the group keeps its
    // name and the others go on; when a required one fails, the batch fails.
    size_t group = NoRenameGroup;

    static constexpr size_t NoRenameGroup = size_t(-1);
};

class FileRenameBatch {
public:
    // Returns the index of the rename within the batch. `rows` are the rows that follow
    // the file, told to the journal.
    size_t Add(PlannedRename rename, JournalRows rows = {});
    // Room for `count` renames, for a caller that knows how many it adds.
    void Reserve(size_t count);
    // A listing of `folder` read by the caller in the same change, which the batch then need
    // not read again.
    void KnowListing(const wxString& folder, std::vector<DirectoryEntry> entries);
    size_t Size() const { return renames_.size(); }
    const PlannedRename& At(size_t index) const { return renames_[index]; }

    // Gives every rename with a temporary name the one it will use: the name wanted, or a
    // variant of it when that is taken on disk or by the batch. Run does it when not done.
    void ChooseTemporaries();
    // What the batch's journal tells the change is (renames of pictures when not set).
    void SetChange(const JournalChange& change) { change_ = change; }
    const JournalChange& Change() const { return change_; }
    // The journal of the batch, to be written before it runs, with the identity of every file
    // as the folders hold it now.
    ChangeJournal Journal(const wxString& path) const;

    // Renames every file: first the one-step renames in the order added, then the others in
    // an order in which no file meets its new name while another file of the batch still
    // bears it; files that wait on each other in a cycle go through their temporary names.
    // False when a required rename failed; every rename done is then put back. When an
    // optional rename of a group fails, every file goes back and the batch runs again without
    // that group (GivenUp).
    bool Run();
    // Renames every file in the order above, one-step renames included, with the temporary
    // names exactly as given; each rename may fail on its own and nothing is put back. The
    // recovery's way to put files where their rows want them.
    void RunInOrder();
    // The file reached its target (a rename to the same name counts as reached).
    bool Reached(size_t index) const;

    // A group that kept its names while the others went on: the rename that failed in it and
    // its errno.
    struct GivenUpGroup {
        size_t group;
        size_t failed;
        int error;
    };
    // After Run: the groups given up, in the order they failed.
    const std::vector<GivenUpGroup>& GivenUp() const { return givenUp_; }

    // The required rename that stopped the batch: its source, its target and errno.
    const wxString& FailedFrom() const { return failedFrom_; }
    const wxString& FailedTo() const { return failedTo_; }
    int FailedError() const { return failedError_; }

    // Undoes every rename done, latest first. False when a file could not get its name
    // back; those files are listed by the name they keep.
    bool PutBack();
    const std::vector<wxString>& NotPutBack() const { return notPutBack_; }

    // What the runs of the batch with its rows have to tell the user, in order, for the window
    // that started the change to show.
    ChangeMessages& Told() { return told_; }
    const ChangeMessages& Told() const { return told_; }

private:
    enum class Where { Source, Temporary, Target };
    // A rename done, by the names of its file it went between.
    struct Step {
        size_t index;
        Where from;
        Where to;
    };

    // How one pass over the renames ended: Again after a group was given up and every file
    // put back, for a pass without it.
    enum class Pass { Done, Failed, Again };
    Pass RunPass();
    Pass RunOrdered(const std::vector<size_t>& ordered);
    // The optional rename `index` failed with `error` at `from`. A grouped one gives its group
    // up and puts every file back (Again, or Failed when a file cannot get its name back);
    // one of no group fails alone (Done: the pass goes on).
    Pass GiveUp(size_t index, const wxString& from, int error);
    bool IsGivenUp(size_t index) const;
    const wxString& NameOf(size_t index, Where where) const;
    bool Move(size_t index, Where from, Where to, int& error);
    void Fail(const wxString& from, const wxString& to, int error);

    std::vector<PlannedRename> renames_;
    std::vector<JournalRows> rows_;
    std::vector<Where> where_;
    bool temporariesChosen_ = false;
    // The batch's folders as they were before its first rename; read when first asked.
    mutable FolderEntries before_;
    // The folders were asked about for a run: a later one must read them again.
    mutable bool foldersAsked_ = false;
    JournalChange change_;
    // The moment after each rename, at which tests stop the process.
    const char* renamedSite_ = "renames.renamed";
    std::vector<Step> journal_;
    std::vector<wxString> notPutBack_;
    ChangeMessages told_;
    std::vector<GivenUpGroup> givenUp_;
    wxString failedFrom_;
    wxString failedTo_;
    int failedError_ = 0;
};

// JournalFailed: nothing was changed, and the batch's Told says why: the journal could not be
// written, the disk was full, or another program held the database and the user gave up.
enum class BatchOutcome { Done, RenameFailed, DatabaseFailed, JournalFailed };

// Runs the batch and then `updateRows` in one transaction of `db`: the transaction is begun
// here and committed when both succeed; while another program holds the database `questions`
// is asked whether to try again, and given up nothing is changed (JournalFailed). When a
// rename fails nothing is left changed; when `updateRows` returns false or the database
// throws, the transaction is rolled back and the files are put back. No database exception
// leaves this function; its text goes to `databaseError`. A change cut short before, put
// right first, a journal that could not be written, a full disk and the files that could not
// get their names back go to the batch's Told.
// Before the first rename the batch's journal is written beside the database; it is removed
// when the batch has ended, so that only a crash leaves it for the recovery. A switch of the
// captions' mode gives its new mode to the mode keeper after the commit, before the journal
// goes; when the keeper fails the journal stays for the next recovery to try again.
// `rowsWhileRenaming`, when given, runs in the same transaction while the batch runs on a
// thread of its own: it may only write rows that follow files which must reach their names
// (those the batch cannot give up), and must touch nothing the batch uses.
BatchOutcome RunBatchWithRows(wxSQLite3Database& db, UserQuestions& questions,
                              FileRenameBatch& batch, const std::function<bool()>& updateRows,
                              wxString* databaseError = nullptr,
                              const std::function<bool()>& rowsWhileRenaming = {});

// The message that the renamed files of a change could not be flushed to the disk that holds
// the database at `journalPath`, with the system's reason for `error`, translated; it says
// that the renames were undone when `allPutBack` (else the files left renamed are told after).
wxString FilesNotFlushedText(int error, const wxString& journalPath, bool allPutBack);

// The message that the journal of a change could not be written at `journalPath`, translated.
wxString JournalNotWrittenText(const wxString& journalPath);

// Puts right a change cut short before, when its journal stands beside the database: a new
// change must not overwrite that journal. Runs before the new change begins its transaction
// or reads the files it plans with. Returns what the user is to be told of it (RecoveryText),
// empty when nothing.
wxString RecoverEarlierChange(wxSQLite3Database& db);

// Why a batch run by RunBatchInTransaction stopped, for its caller to tell.
struct BatchFailure {
    BatchOutcome outcome = BatchOutcome::Done;
    // JournalFailed: the journal could not be written at `journalPath`; errno in
    // `journalError`. RenameFailed: the batch's FailedFrom, FailedTo and FailedError name the
    // rename. DatabaseFailed: the database's text, and its write error as errno (ENOSPC for a
    // full disk, else 0).
    wxString journalPath;
    int journalError = 0;
    wxString databaseError;
    int databaseWriteError = 0;
    // DatabaseFailed: SQLite's result code, 0 when the failure was none of SQLite's.
    int databaseCode = 0;
    // DatabaseFailed before the commit because the renamed files' folders could not be
    // flushed: the errno (the disk failed, the database did not); 0 otherwise.
    int flushError = 0;
};

// The work of RunBatchWithRows in a transaction of `db` its caller began: the journal, the
// batch with `rowsWhileRenaming`, `updateRows`, the folders flushed, the commit, the journal
// removed. On a failure the transaction is rolled back, the files put back and the journal
// removed; `tell` is then given the cause, to put the caller's words for it in the batch's
// Told before the files that could not get their names back. Returns Done, RenameFailed,
// DatabaseFailed or JournalFailed as the cause.
BatchOutcome RunBatchInTransaction(wxSQLite3Database& db, FileRenameBatch& batch,
                                   const std::function<bool()>& updateRows,
                                   const std::function<void(const BatchFailure&)>& tell,
                                   const std::function<bool()>& rowsWhileRenaming = {});

// The words RunBatchWithRows gives a failure, as the `tell` of RunBatchInTransaction for a
// caller that began the transaction itself: they go to the batch's Told, the database's text
// to `databaseError`. `toldFull` is set when a full or failing disk stopped the change and
// Told says all of it: the caller then counts it as JournalFailed. `batch` and `toldFull`
// must outlive the function returned.
std::function<void(const BatchFailure&)> TellBatchFailure(FileRenameBatch& batch,
                                                         wxString* databaseError, bool& toldFull);

// The ids of a folder's Files rows by file name, read whole before any row changes, so that
// each row is known by its identity while names move.
std::map<wxString, std::vector<wxString>> ReadFolderRowIds(wxSQLite3Database& db,
                                                           int folderIndex);

// A file to rename and the Files rows that follow it.
struct FileWithRows {
    PlannedRename file;
    std::vector<wxString> rowIds;
    wxString rowName; // the rows' new FileName
};

// Adds the files to `batch` and renames them with their rows as one unit: a row follows its
// file only when the file reached its new name; a row that cannot be renamed counts as a
// database failure. `moreRows`, when given, runs after the Files rows in the same transaction
// (other tables that change with the names); false from it counts as a database failure.
// `told`, when given, holds one entry per file: for a file whose rows the caller writes
// itself in `moreRows`, the rows the journal is told of, so that the recovery finds them;
// Table::None for a file whose `rowIds` are written here.
BatchOutcome RenameFilesWithRows(wxSQLite3Database& db, UserQuestions& questions,
                                 const std::vector<FileWithRows>& files, FileRenameBatch& batch,
                                 wxString* databaseError = nullptr,
                                 const std::function<bool()>& moreRows = {},
                                 const std::vector<JournalRows>* told = nullptr);
// The same in a transaction its caller began, run by RunBatchInTransaction with `tell`.
BatchOutcome RenameFilesWithRowsInTransaction(wxSQLite3Database& db,
                                              const std::vector<FileWithRows>& files,
                                              FileRenameBatch& batch,
                                              const std::function<bool()>& moreRows,
                                              const std::function<void(const BatchFailure&)>& tell,
                                              const std::vector<JournalRows>* told = nullptr);
