// Recording a master folder's Folders and Files rows again from what lies on disk.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

class wxSQLite3Database;

struct RebuildOutcome {
    bool Rebuilt = false;
    long Seconds = 0;
    long Files = 0;
    long Folders = 0;
    // What the user is told, in order, translated: a picture dated by a "Drop" year folder
    // (DropYearText), and for a rebuild done the elapsed time and the counts last.
    std::vector<wxString> Texts;
};

// Reopens the connection on the master folder's database file and, in one transaction, replaces
// every Folders and Files row: one Folders row (numbered 1, 2, 3 ... in path order) for each
// folder below the year level that holds recorded files, one Files row per file with its year
// folder, type (FileTypeOf: the upper-case extension, "JPEG" spelt "JPG") and picture date. Ignored names and files of the master, decade
// and year folders get no row; symbolic links are not followed. Then refills the two lists
// ("JPG" first, then the other types, and the years, in ascending order). The rows written are recorded as needing no exchange of caption parts.
// A master folder of its own inside it (MasterFoldersInside) is left to its own database.
//
// Not rebuilt, with the database and the lists as they were, when the rows cannot be written.
// A file that cannot be opened as a database, or lists that cannot be read back after the
// commit, pass to the caller as wxSQLite3Exception.
RebuildOutcome RebuildDatabase(wxSQLite3Database& db, const wxString& masterFolder,
                               wxArrayString& fileTypes, wxArrayString& years);
// The same on another database file of the master folder: the local copy of a remote one.
RebuildOutcome RebuildDatabase(wxSQLite3Database& db, const wxString& masterFolder,
                               const wxString& databasePath, wxArrayString& fileTypes,
                               wxArrayString& years);
