// Removing an event folder whose pictures are all gone, with its rows: the one way every
// window (file operations, thumbnail matrix, slide show, folder choice) does it.
#pragma once

#include <wx/string.h>

class wxSQLite3Database;

enum class EmptiedFolderRemoval {
    Removed,          // the folder and its rows are gone
    FolderNotRemoved, // it still holds something or cannot be removed: nothing changed
    DatabaseFailed,   // its rows could not be removed: the folder stays too
};

// Removes the empty folder (ending with a separator or not) and, in the same transaction, its
// Folders row and any Files row left under it; the rows go only when the folder goes, so disk
// and rows never disagree about it. A folder without rows is simply removed.
EmptiedFolderRemoval RemoveEmptiedFolder(wxSQLite3Database& db, const wxString& folder);
