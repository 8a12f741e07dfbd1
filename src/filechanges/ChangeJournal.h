// The lasting record of a change of several files (renames of pictures, the move of a
// folder, the removal of a folder). It is written whole under a name of its own, flushed and
// put in place beside the database before the first file moves, and removed after the
// commit, so that a change cut short by a crash can be finished or undone later: every file
// then stands again under the name its rows hold.
#pragma once

#include <wx/string.h>

#include <functional>
#include <utility>
#include <vector>

class wxSQLite3Database;

// The rows whose value tells whether the change of one path was committed. FolderFiles: a
// file that had no row gets one in the change; the change was committed when the folder
// `ids[0]` has a Files row of the new name. RemovedFolders: the change deletes the Folders
// rows `ids`; it was committed when none of them is left. FileFolder: the Files rows `ids` go
// to another folder, their FolderIndex changing from `oldValue` to `newValue`.
struct JournalRows {
    enum class Table { None, Files, Folders, FolderFiles, RemovedFolders, FileFolder };
    Table table = Table::None;
    std::vector<long long> ids;  // Files.id, Folders.FolderIndex, or the FolderIndex
    wxString oldValue;           // FileName, FolderName or FolderIndex before the change
    wxString newValue;           // and after it
};

struct JournalEntry {
    wxString from;
    wxString to;
    wxString temporary; // the name it may pass through on the way, empty when none
    JournalRows rows;
    // The file's identity, read when the journal is written: found again at any of its
    // three names, whichever renames were done.
    unsigned long long inode = 0;
};

// What the change is, told to the user when it was cut short, and what the recovery must
// finish besides the names.
struct JournalChange {
    enum class Kind {
        Renames,         // renames of pictures with their rows
        CaptionSwitch,   // the switch of every caption to the other mode
        CaptionExchange, // the one-time exchange of caption parts
        FolderRemoval,   // a folder moved to its hidden name, its rows deleted, then removed
        // A picture (the first entry) and its followers removed, their Files rows (each
        // entry's ids, FileName its old value) deleted; each entry's from and to are its path.
        PictureDeletion,
    };
    Kind kind = Kind::Renames;
    // CaptionSwitch: the mode the switch leads to.
    bool prefixMode = true;
};

// Where the journal of the database file `databaseFile` lives: a hidden file beside it, so
// that it travels with the master folder.
wxString ChangeJournalPath(const wxString& databaseFile);
// The journal path of an open database; empty when the database has no file.
wxString ChangeJournalPath(wxSQLite3Database& db);

// The lock a program holds (FolderLock) for as long as it has the master folder of the
// database file `databaseFile` open: a hidden file beside the database, like the journal.
wxString MasterFolderLockPath(const wxString& databaseFile);

class ChangeJournal {
public:
    explicit ChangeJournal(wxString path) : path_(std::move(path)) {}

    void Add(JournalEntry entry) { entries_.push_back(std::move(entry)); }
    void Reserve(size_t count) { entries_.reserve(count); }
    const std::vector<JournalEntry>& Entries() const { return entries_; }
    void SetChange(const JournalChange& change) { change_ = change; }
    const JournalChange& Change() const { return change_; }

    // Notes each file's identity, then writes the journal under its writing name, flushes
    // it, and puts it in place with its folder flushed. False (errno in `error`) when that
    // fails: nothing may then be changed. A journal that stands there already is never
    // replaced.
    bool Write(int* error = nullptr);
    // Flushes the folders the entries change, so that the renames last before the rows that
    // follow them are committed. False (the first failure's errno in `error`) when one could
    // not be flushed.
    bool SyncFolders(int* error = nullptr) const;
    // Removes the journal written.
    void Remove();

    enum class State {
        None,     // no journal
        Whole,    // read to its end line
        Damaged,  // a file that does not read whole: the entries read are kept
        NotAFile, // a folder, a link or another kind of file stands at its place
    };
    State Read();

private:
    wxString path_;
    std::vector<JournalEntry> entries_;
    JournalChange change_;
    bool written_ = false;
};

// The name a journal is written under before it is put in place; one left there was never
// put in place, so no file of its change was touched.
wxString JournalWritingPath(const wxString& journalPath);

struct RecoveryOutcome {
    bool found = false;                 // a change had been cut short
    int finished = 0;                   // paths moved on to their new names
    int undone = 0;                     // paths given their former names back
    std::vector<wxString> notPutRight;  // paths that could not be put where their rows say
    bool databaseFailed = false;        // the rows could not be read: the journal is kept
    JournalChange change;
    // The journal could not be read whole: nothing was put right, it was kept aside at
    // `keptAs` (its own place when no free name could be had), `where` tells where the files
    // of the entries read stand now and `notPutRight` those found under none of their names.
    bool damaged = false;
    wxString keptAs;
    std::vector<wxString> where;
    // Something that is not a journal stands at the journal's place; it is left alone.
    bool blocked = false;
    // Another program has the master folder open: the journal is its live one, left alone.
    bool heldElsewhere = false;
    // Hidden folders of a committed removal that could not be removed from the disk.
    std::vector<wxString> leftOver;
    // A picture's deletion cut short after its file went, finished: the picture's path.
    wxString deletionFinished;
    // A picture's deletion cut short before it was committed, undone: the picture's path.
    wxString deletionUndone;

    bool Changed() const
    {
        return finished > 0 || undone > 0 || !notPutRight.empty() || !leftOver.empty() ||
               !deletionFinished.empty() || !deletionUndone.empty();
    }
};

// Puts right the change whose journal stands beside the database: every path recorded goes
// to the name its rows hold, and a path without rows to the name the whole change reached
// (the new one when the rows of the others show the change committed, else the former
// one). A committed folder removal is finished, and a switch's mode given to the mode
// keeper. The journal is removed afterwards; a kill during this leaves it for the next time.
// A journal that does not read whole is kept aside untouched, its files left where they are.
// Nothing is done while another program holds the master folder's lock: the change may be
// running there now. A removed folder that cannot be removed from the disk is named, and its
// journal goes all the same: its rows are gone, and nothing else waits for it. A picture's
// deletion whose rows were not committed is undone: every file it hid gets its name back;
// one committed is finished: the hidden files are removed (one that cannot be is named).
// A deletion journal of the form that removed files in place is finished when its picture
// went: the followers still there are removed, and the rows of every file gone deleted.
RecoveryOutcome RecoverInterruptedChange(wxSQLite3Database& db);

// The one message that tells what a recovery did; empty when nothing was changed or kept.
wxString RecoveryText(const RecoveryOutcome& outcome);

// Where the prefix/postfix mode is kept (the settings): a switch calls it after its commit
// and the recovery of a cut-short switch with the mode its names are in, both before the
// journal goes; false keeps the journal, so that the next recovery tries again. Without a
// keeper nothing is kept and the journal goes.
void SetCaptionModeKeeper(std::function<bool(bool prefixMode)> keeper);
bool KeepCaptionMode(bool prefixMode);

// What stands in the way of the journal of the database file `databaseFile`, as the message
// that tells the user what to do; empty when a journal can be written there.
wxString JournalPathProblem(const wxString& databaseFile);

// The record beside the database file `databaseFile` of what the program is about to make in
// its master folder: the folders a change makes for the files it brings, and the temporaries
// its writers make (TemporaryPathFor). Each is noted before it is made, so that the next start
// after a kill takes away exactly what was the program's and nothing of the user's. A record
// of its own rather than the journal's: copies, turns and transfers make temporaries without
// a journal, on threads of their own, beside a change that writes one.
wxString MadeRecordPath(const wxString& databaseFile);

// Notes the levels of `folder` inside `masterFolder` that are missing, outermost first, before
// they are made; flushed, since a change follows. False when they could not be noted.
bool NoteFoldersToBeMade(wxSQLite3Database& db, const wxString& masterFolder,
                         const wxString& folder);

// From now on every temporary handed out inside `masterFolder` is noted in the record of the
// database of `db` (not flushed: it guards against a kill, and a copy is flushed with its
// temporary). Replaces what an earlier master folder had set.
void NoteTemporariesIn(wxSQLite3Database& db, const wxString& masterFolder);

struct MadeLeftovers {
    std::vector<wxString> removed; // the temporaries and folders taken away
    bool databaseFailed = false;   // a folder's rows could not be removed: it stays, noted
};

// Once the journal's change is put right at the start: every temporary noted that still
// stands goes as ClearLeftoverTemporaries lets it (a picture's only copy stays), then every
// folder noted that is empty, deepest first, with its rows (RemoveEmptiedFolder); a folder
// that holds anything stays. Only what lies inside `masterFolder` is touched. The record goes
// afterwards; it stays while a journal is left, whose files may still need those folders, and
// nothing is done while another program holds the master folder.
MadeLeftovers ClearMadeLeftovers(wxSQLite3Database& db, const wxString& masterFolder);
