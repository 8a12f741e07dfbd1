// What the program's start puts right in a master folder before it shows anything of it: what
// a change, a writer or a dating cut short by a kill left behind.
#pragma once

#include <wx/string.h>

class wxSQLite3Database;

// Puts right a change cut short (RecoverInterruptedChange), takes away what a cut-short change
// or writer made (ClearMadeLeftovers), dates the rows a dating left without a date
// (DateUndatedRows), and from then on notes the temporaries made inside `masterFolder`
// (NoteTemporariesIn). Returns what the user is to be told (RecoveryText), empty when nothing.
wxString RecoverAtStart(wxSQLite3Database& db, const wxString& masterFolder);

// Gives every Files row without a PictureDate, of a file inside `masterFolder`, the date a
// rebuild gives its file (RowOfFile). A dating empties its picture's rows before it writes the
// file and dates them after: a kill in between leaves them empty. A row whose file is not there
// keeps waiting for the read of its folder. Returns the rows dated, -1 when the database failed.
int DateUndatedRows(wxSQLite3Database& db, const wxString& masterFolder);
