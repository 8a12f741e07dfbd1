// Export of pictures into a folder the user chose, without touching the database: where each
// copy goes, and the copying itself, which never replaces a file and never leaves the
// destination.
#pragma once

#include <wx/string.h>

#include <set>
#include <vector>

enum class ExportLayout {
    FolderOfItsOwn, // the pictures of one event folder, into a folder named like it
    TreeStructure,  // search results, one sub-folder per event folder
    NoStructure,    // search results, all side by side, named "event folder--picture"
};

// One copy to make: the picture, the folder below the destination that receives it (empty:
// the destination itself; a sub-folder's folder such as "2013 07 14 Beach/Email" makes two
// levels) and the copy's name.
struct ExportItem {
    wxString Source;
    wxString SubFolder;
    wxString FileName;
};

// The event folder that holds a picture of the master folder (decade/year/event/...): its
// name, also for a picture of a type, "Original" or "Email" sub-folder. Outside the master
// folder, the name of the folder that holds the picture.
wxString EventFolderOfPicture(const wxString& picturePath, const wxString& masterFolder);

// Where the copy of `source` goes. `folderName` is the name of the shown event folder (used
// by FolderOfItsOwn only).
ExportItem PlanExportItem(const wxString& source, ExportLayout layout,
                          const wxString& folderName, const wxString& masterFolder);

enum class ExportResult {
    Copied,
    MissingSource,
    Failed, // the copy could not be made: a name taken, a folder in the way, a disk error
};

// The folders one export copied into so far.
struct ExportRun {
    std::set<wxString> folders;
};

// Copies one picture below `destination` (an existing folder, which may be reached through a
// symbolic link). Each level of the sub-folder is made when missing; an existing one is used
// only when it is a real folder, not a symbolic link. No existing file is replaced, and nothing
// is written outside `destination`. The copies reach the disk together at FinishExport. When a
// folder or the copy could not be made, `error` (when given) holds the system's errno value.
// Before the first copy of `run` into a folder, the hidden copies that an export cut short
// left there are removed.
ExportResult ExportPicture(const ExportItem& item, const wxString& destination,
                           int* error = nullptr, ExportRun* run = nullptr);

// Flushes the copies of an export to the disk; false when that failed.
bool FinishExport(const wxString& destination);

// What the user is told at the end of an export, translated: how many pictures were exported
// and, when some were not, how many.
wxString ExportSummary(long exported, long failed);
