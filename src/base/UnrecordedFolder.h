// A folder that is opened without a Folders row gets its rows as a rebuild writes them.
#pragma once

#include <wx/string.h>

#include <vector>

class wxSQLite3Database;

struct FolderRecording {
    int index = -1;     // its FolderIndex; -1 when nothing of it was recorded
    // Why not: the folder's own cause (FolderReceipt::reason) when its row was refused, else
    // the file whose row was refused and the database's words.
    wxString reason;
    wxString refusedFile;
    // What the user is told of single files, translated (DropYearText).
    std::vector<wxString> told;
    bool Recorded() const { return index >= 0; }
};

// Records the folder `folder` (on disk inside `masterFolder`) under a Folders row of its own,
// and each of its files `names` with the row RowOfFile gives it, in a transaction of its own.
// On a failure nothing of the folder is recorded; one of the database passes as
// wxSQLite3Exception.
FolderRecording RecordUnrecordedFolder(wxSQLite3Database& db, const wxString& masterFolder,
                                       const wxString& folder,
                                       const std::vector<wxString>& names);

// What the user is told of a folder that was not recorded and so not opened, translated.
wxString NotOpenedText(const FolderRecording& recording, const wxString& folder);
