// Listing a whole folder tree without following symbolic links.
#pragma once

#include <wx/string.h>

#include <vector>

// The regular files directly in one folder.
struct FolderListing {
    wxString folder; // full path, ending with the separator
    std::vector<wxString> fileNames;
};

// Every folder of the tree below `root` (root included) with its regular files, hidden entries
// included. Symbolic links are neither listed nor entered, so a link loop cannot trap the walk
// and nothing outside the tree is reached. Folders that cannot be opened are left out. Names
// are read as every listing reads them (FileNameFromSystem). The order is unspecified.
std::vector<FolderListing> ListFolderTree(const wxString& root);
