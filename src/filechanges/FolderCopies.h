// Copying pictures into other folders of the master folder: each copy with its Files row as
// one unit, through the change journal like every change of files.
#pragma once

#include "filechanges/ChangeMessages.h"
#include "filechanges/FileRenameBatch.h"

#include <wx/string.h>

#include <vector>

class UserQuestions;
class wxSQLite3Database;

struct FolderCopy {
    wxString from; // the file's path
    wxString to;   // the copy's path, in a folder of the master folder
};

struct CopiesOutcome {
    // Done when the copies were tried, each with its own result in `copied`; JournalFailed
    // when the user gave up at the question of a held database before the first, and
    // DatabaseFailed when the database could not begin it: nothing changed then.
    BatchOutcome outcome = BatchOutcome::Done;
    // One per copy: it stands under its name with its row committed.
    std::vector<bool> copied;
    // What the user is to be told, in order.
    ChangeMessages told;
};

// Copies the files in the order given, never over a file, each in a unit of its own: its
// receiving folder is made and recorded when missing, the copy is written whole under a hidden
// name there, and one journaled batch then sets aside the files of the receiving event
// folder's follower folders that bear the copy's name without a picture of it (so that the
// copy does not take them for its own), puts the copy under its name and writes its row as a
// rebuild writes it, committed together. A unit that fails leaves nothing of itself: its copy
// goes again and the user is told why once, in plain words; the copies after it are tried,
// except after a full disk, a journal that cannot be written or a receiving folder that cannot
// be had. A change cut short before is put right first; while another program holds the
// database `questions` is asked, and given up, the copies not yet made are not tried. The files
// set aside are told once, after the copies.
CopiesOutcome CopyFilesWithRows(wxSQLite3Database& db, UserQuestions& questions,
                                const wxString& masterFolder,
                                const std::vector<FolderCopy>& copies);
