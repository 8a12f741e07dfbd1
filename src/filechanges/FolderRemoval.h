// Removing a whole event folder with its files, its sub-folders and their rows as one unit:
// the folder leaves the collection by one rename to a hidden name beside it, its rows are
// deleted in one transaction, and only then is the hidden folder removed. The change's
// journal lets the recovery finish or undo it after a kill at any moment, so that the folder
// is either there whole with its rows or gone with them.
#pragma once

#include "filechanges/ChangeMessages.h"

#include <wx/string.h>

class wxSQLite3Database;

enum class FolderRemovalOutcome {
    Removed,
    RemovedWithLeftovers, // folder and rows are gone from the collection, but files of it
                          // could not be deleted: they stay in the hidden folder (told), and
                          // the next recovery tries again
    Refused,        // not a recorded folder strictly inside the master folder, a decade or
                    // year folder, a link or no folder: nothing changed
    Failed,         // the rename or the rows failed: folder and rows are as they were
    DatabaseFailed, // the rows could not be read: nothing changed
    JournalFailed,  // the journal could not be written (told): nothing changed
};

struct FolderRemovalResult {
    FolderRemovalOutcome outcome = FolderRemovalOutcome::Removed;
    // A change cut short before that was put right first, then what the removal has to say.
    ChangeMessages told;
};

FolderRemovalResult RemoveRecordedFolder(wxSQLite3Database& db, const wxString& masterFolder,
                                         const wxString& folder, wxString* databaseError = nullptr);

// The hidden name beside `folderPath` (a folder without a trailing separator, or a file) that
// a removal moves it to: ".<name>.removed", or with "~2", "~3" when that is taken.
wxString HiddenRemovalPath(const wxString& folderPath);

// Removes the tree at `path` entry by entry, deepest first, never following a link. False
// when something is left (see RemoveTree).
bool RemoveFolderTree(const wxString& path, int* error = nullptr, wxString* failedAt = nullptr);
