// What opening a master folder's database does besides the schema check: the version and
// load-time rows, and the first picture date.
#pragma once

#include <wx/string.h>

class wxSQLite3Database;

struct MasterDatabaseOutcome {
    // False when the file is missing and could not be made.
    bool Ready = true;
    // What to tell the user now, translated; empty: nothing.
    wxString Text;
};

// Creates the master folder's database file with its tables when it is missing, on a
// connection of its own.
MasterDatabaseOutcome EnsureMasterDatabase(const wxString& masterFolder);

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
