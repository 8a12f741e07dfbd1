// The untouched copy of a picture that a change keeps in "Original" is one unit with the
// change: it lies there with its row (as a rebuild writes it), or the change is not made or is
// undone, and the user is told why in plain words.
#pragma once

#include <wx/string.h>

class wxSQLite3Database;

struct KeptOriginalRecord {
    bool Recorded = false;
    // After a failure: the change is undone or was not made, and nothing is kept. False only
    // when the kept copy could not go back into the picture's place: the picture stays
    // changed, and its copy lies in "Original" without a row.
    bool Undone = false;
    int Error = 0;   // ENOSPC when the disk that holds the database is full
    wxString Reason; // translated: which copy could not be recorded and why, once
};

// Writes the row of the kept copy `kept` in the caller's open transaction. When it cannot be
// written the transaction is rolled back and the change undone: `changedPicture`, when given,
// is the picture the change already made, which gets the kept copy back in its place, byte
// for byte as it was; without it the change is still to be made, and the copy goes.
KeptOriginalRecord RecordKeptOriginal(wxSQLite3Database& db, const wxString& masterFolder,
                                      const wxString& kept,
                                      const wxString& changedPicture = wxString());

// The undoing alone, for a caller whose transaction failed after the row was written (at its
// commit): as RecordKeptOriginal does it. True when nothing is kept and the picture, when
// given, is as it was.
bool UndoKeptOriginal(const wxString& kept, const wxString& changedPicture = wxString());

// What the user is told of the picture `pictureName` whose kept copy could not be recorded,
// translated: the reason, then whether the picture was left as it was.
wxString KeptOriginalFailureText(const KeptOriginalRecord& record, const wxString& pictureName);
