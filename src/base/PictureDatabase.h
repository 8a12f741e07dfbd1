// The index database of a master folder: its file, its connection and its schema.
#pragma once

#include <wx/string.h>

class wxSQLite3Database;

// The database file directly in every master folder.
wxString DatabaseFileName();
// The master folder's database file: master path + "Vardelo5.db".
wxString DatabasePathOf(const wxString& masterFolder);

// How long a statement waits for another process that holds the file: long enough for a
// write of the program's own workers, short enough that the window does not hang for long
// before the user is told.
constexpr int DatabaseBusyTimeoutMs = 10000;

// Closes the connection when it is open and opens it on `path` (created when missing), with the
// busy time-out, which SQLite keeps per connection and so must be set after every open.
// Throws wxSQLite3Exception when the file cannot be opened.
void OpenPictureDatabase(wxSQLite3Database& db, const wxString& path);

// Rolls back the transaction that is open, if any, so that a failure path never fails again on
// a rollback that finds no transaction. False only when the rollback itself failed.
bool RollbackIfOpen(wxSQLite3Database& db);

// Brings a new or older database file up to the current schema in one transaction. Must run
// while no transaction is open. `postfixesMoved` receives the flag of MovePostfixes (true only
// for the exact text "true"). A file that holds nothing yet is made with the flag set: only a database
// of an earlier version gets it unset. On a failure the upgrade is rolled back whole,
// `postfixesMoved` keeps the value it had (or the flag's, when it was read before the failure)
// and the result is false: the caller tells DatabaseTablesFailedText.
bool CheckDatabaseTables(wxSQLite3Database& db, bool& postfixesMoved);
// What the user is told of a failed CheckDatabaseTables, translated.
wxString DatabaseTablesFailedText();

// True when `table` has a column named exactly `column` (letter case counts).
bool TableHasColumn(wxSQLite3Database& db, const wxString& table, const wxString& column);
