// Bringing a master folder's database in step with its disk, folder by folder: event folders
// and files that reached the disk without the program get their rows the way a folder read
// gives them, and rows whose file or folder has gone from the disk are removed.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <vector>

class wxSQLite3Database;

// A file that reached the disk without the program and got its row from a folder read.
struct FileAddedToBase {
    wxString foundPath; // the file's full path as it was found
    wxString newName;   // its name after the read numbered it
};

struct DiskSyncServices {
    // Reads, numbers and records one folder (path ending with a separator) without showing
    // it, adding to `added` the files it gave a row; returns the number of files read, 0 when
    // it recorded nothing.
    std::function<int(const wxString& folderPath, std::vector<FileAddedToBase>& added)> readFolder;
    // Shown while the tree is walked and folders are read; may be empty.
    std::function<void(bool busy)> setBusy;
};

struct DiskSyncOutcome {
    // Rows may have changed.
    bool Changed = false;
    // What to tell the user, in order, translated.
    std::vector<wxString> Texts;
};

// True when a folder path (as a walk gives it, without trailing separator) can be an event
// folder of `masterFolder`: deeper than a decade and a year level, no "._" in it.
bool IsEventFolderPath(const wxString& folderPath, const wxString& masterFolder);

// The work of Vardelo::SynchronizeDatabase. `masterFolder` ends with a separator. Rebuilds
// the database when it records no folder yet. Otherwise every folder on disk is compared with
// its rows: an event folder that holds a file without a row (hidden and ignored names aside)
// is read; rows of files that are gone, and of recorded folders inside the master folder
// that are gone, are removed in one transaction. A master folder of its own inside it
// (MasterFoldersInside) is left to its own database: nothing there is read, and rows of it
// are removed. File types spelt otherwise than the program spells them are put right
// (RespellFileTypes). The files that the reads added to recorded
// folders are told in one message, with their new names; files of decade and year folders
// are reported, those of the master folder itself left alone.
// Failures of the database while rows are read and removed reach the caller as
// wxSQLite3Exception.
DiskSyncOutcome SynchronizeWithDisk(wxSQLite3Database& db, const wxString& masterFolder,
                                    wxArrayString& fileTypeList, wxArrayString& yearList,
                                    const DiskSyncServices& services);
