// Moving pictures into other folders of the master folder: the files and their Files rows as
// one unit, through the change journal like every change of several files.
#pragma once

#include "filechanges/FileRenameBatch.h"
#include "filechanges/PlannedRenames.h"

#include <wx/string.h>

#include <vector>

class UserQuestions;
class wxSQLite3Database;

struct FolderMove {
    wxString from;       // the file's path
    wxString to;         // its path in the folder it goes to
    int fromFolder = -1; // FolderIndex of the folder it leaves, -1 when that has no row
    int toFolder = -1;   // FolderIndex of the folder it goes to; -1: the move receives that
                         // folder itself (ReceiveFolder), made and recorded when missing
};

// Moves the files and, in one transaction, their rows: a file's rows in the folder it leaves go
// with it, and a file that had none gets one (its type, the date read from it); every row
// takes the year of its new year folder, and a date its old folders' names gave is read again
// (DateAfterMove). A picture of an event folder of `masterFolder` takes the files that follow it
// (PictureFollowers) into the same sub-folders of the folder it goes to, which are made and
// recorded when missing, under its name there, with their rows; a follower of a type folder
// joins the type folder of its type the receiving folder has, whatever the case of its name. A file that cannot move (its
// name is taken where it goes) stays with its rows while the others go; a picture and its
// followers move together or stay together, and the pictures that stayed because of one of
// them are listed in `stayed`. Rows of the receiving folders that bear the name of a file
// coming in describe no file: they go. `moved[i]` tells whether moves[i] was made. What the
// user is to be told of the change goes to `told`. While another program holds the database
// `questions` is asked, before any folder is made or recorded; given up, nothing changed
// (JournalFailed). A receiving folder that cannot be made keeps its pictures at home
// (`stayed`); one whose row the database refuses stops the whole move (DatabaseFailed), which
// folder and why told once in `told`.
BatchOutcome MoveFilesWithRows(wxSQLite3Database& db, UserQuestions& questions,
                               const wxString& masterFolder,
                               const std::vector<FolderMove>& moves,
                               std::vector<bool>& moved, ChangeMessages& told,
                               wxString* databaseError = nullptr,
                               std::vector<StayedPicture>* stayed = nullptr);

// The same in a write transaction its caller began (and in which it may have recorded the
// receiving folders): committed when the move is Done, rolled back on any failure.
BatchOutcome MoveFilesWithRowsInTransaction(wxSQLite3Database& db, const wxString& masterFolder,
                                            const std::vector<FolderMove>& moves,
                                            std::vector<bool>& moved,
                                            ChangeMessages& told, wxString* databaseError = nullptr,
                                            std::vector<StayedPicture>* stayed = nullptr);
