// What opening a master folder's database does besides the schema check: the one-time exchange
// of caption prefix and postfix in picture names, the version and load-time rows, and the first
// picture date.
#pragma once

#include <wx/string.h>

#include <vector>

class wxSQLite3Database;

// The picture name with its caption parts exchanged around `separator` (" -- "): number,
// number separator and extension stay, "0012  Anna -- Beach.JPG" becomes
// "0012  Beach -- Anna.JPG". Empty when the name cannot be split: no separator, no number in
// front of it, or nothing changes.
wxString ExchangedCaptionName(const wxString& name, const wxString& separator = " -- ");

struct CaptionExchangeResult {
    // The database records the exchange as done (now or in an earlier run).
    bool done = false;
    // It was done before this call; nothing was looked at.
    bool alreadyDone = false;
    // The database failed: every file renamed by this call was put back, nothing recorded.
    bool failed = false;
    // The change's journal could not be written; the user was told, nothing was changed.
    bool journalFailed = false;
    int renamed = 0;
    // Names that split but whose file could not be renamed (missing, a file of the new name in
    // the way, a folder outside the master folder): file and row keep the old name.
    int leftAlone = 0;
    // After a failure: the files that could not get their names back, by the names they keep
    // (already told to the user).
    std::vector<wxString> notPutBack;
};

// Exchanges the caption parts of every picture of the database once in its life. Reads the
// database's own flag (MovePostFixes), reads every row to change before any change, renames
// each file without replacing and its row by id as one journaled change, and sets the flag in
// the same transaction, so that a kill leaves every name exchanged with the flag set or none.
// Files are looked for only inside `masterFolder`. Must run while no transaction is open.
CaptionExchangeResult ExchangeCaptionParts(wxSQLite3Database& db, const wxString& masterFolder,
                                           const wxString& separator = " -- ");

// Creates the master folder's database file with its tables when it is missing, on a
// connection of its own. False when the file is missing and could not be made.
bool EnsureMasterDatabase(const wxString& masterFolder);

// The earliest picture date of Files; empty when there is none.
wxString EarliestPictureDate(wxSQLite3Database& db);

// The seconds the last start-up took to load; 0 when not recorded.
long ReadSecondsToLoad(wxSQLite3Database& db);
void WriteSecondsToLoad(wxSQLite3Database& db, long seconds);

// The whole minutes the "Patience" notice announces for a load that took `seconds` last time;
// 0 when no notice is due (one minute or less).
long PatienceMinutes(long seconds);

// Records `programVersion` in Version unless the database was last used by a newer version;
// returns the version the database records afterwards.
wxString RecordProgramVersion(wxSQLite3Database& db, const wxString& programVersion);
