// The further master folders kept inside the base master folder.
#pragma once

#include "platform/DirectoryListing.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <vector>

// Appends to `list` the names of the sub-folders of `baseMasterFolder` that are further master
// folders, in name order: not hidden, not a decade folder (first four characters numeric), not
// named *.db, *.dat or ".DS_Store", not holding "Corvane", not "lost+found", and writable by
// the user (`writable` tells, by default the file system's answer). Links are not followed.
void ListFurtherMasterFolders(const wxString& baseMasterFolder, wxArrayString& list,
                              const std::function<bool(const wxString& path)>& writable = {});

// The folders directly inside `masterFolder` that are master folders of their own by the rules
// of ListFurtherMasterFolders, whatever the user may write: their pictures belong to their own
// databases. Paths ending with a separator, in name order.
std::vector<wxString> MasterFoldersInside(const wxString& masterFolder);

// The folder of a further master folder: base + name + separator; empty when the name is no
// single path component.
wxString FurtherMasterFolderPath(const wxString& baseMasterFolder, const wxString& name);
