// The lasting record of a change of several files (renames of pictures, the move of a
// folder). It is written and flushed beside the database before the first file moves and
// removed after the commit, so that a change cut short by a crash can be finished or undone
// later: every file then stands again under the name its rows hold.
#pragma once

#include <wx/string.h>

#include <utility>
#include <vector>

class wxSQLite3Database;

// The rows whose value tells whether the change of one path was committed. FolderFiles: a
// file that had no row gets one in the change; the change was committed when the folder
// `ids[0]` has a Files row of the new name. FileFolder: the Files rows `ids` go to another
// folder, their FolderIndex changing from `oldValue` to `newValue`.
struct JournalRows {
    enum class Table { None, Files, Folders, FolderFiles, FileFolder };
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

// Where the journal of the database file `databaseFile` lives: a hidden file beside it, so
// that it travels with the master folder.
wxString ChangeJournalPath(const wxString& databaseFile);
// The journal path of an open database; empty when the database has no file.
wxString ChangeJournalPath(wxSQLite3Database& db);

class ChangeJournal {
public:
    explicit ChangeJournal(wxString path) : path_(std::move(path)) {}

    void Add(JournalEntry entry) { entries_.push_back(std::move(entry)); }
    const std::vector<JournalEntry>& Entries() const { return entries_; }

    // Notes each file's identity, then writes the journal and flushes it and its folder.
    // False (errno in `error`) when that fails: nothing may then be changed. A journal that
    // stands there already is never replaced.
    bool Write(int* error = nullptr);
    // Flushes the folders the entries change, so that the renames last before the rows that
    // follow them are committed.
    bool SyncFolders() const;
    // Removes the journal written.
    void Remove();

    // Reads a journal; false when there is none or it was cut short while being written (no
    // file was touched then).
    bool Read();

private:
    wxString path_;
    std::vector<JournalEntry> entries_;
    bool written_ = false;
};

struct RecoveryOutcome {
    bool found = false;                 // a change had been cut short
    int finished = 0;                   // paths moved on to their new names
    int undone = 0;                     // paths given their former names back
    std::vector<wxString> notPutRight;  // paths that could not be put where their rows say
    bool databaseFailed = false;        // the rows could not be read: the journal is kept

    bool Changed() const { return finished > 0 || undone > 0 || !notPutRight.empty(); }
};

// Puts right the change whose journal stands beside the database: every path recorded goes
// to the name its rows hold, and a path without rows to the name the whole change reached
// (the new one when the rows of the others show the change committed, else the former
// one). The journal is removed afterwards; a kill during this leaves it for the next time.
RecoveryOutcome RecoverInterruptedChange(wxSQLite3Database& db);

// The same, telling the user in one message what was put right.
RecoveryOutcome RecoverInterruptedChangeAndTell(wxSQLite3Database& db);

// The one message that tells what a recovery did; empty when nothing was changed.
wxString RecoveryText(const RecoveryOutcome& outcome);
