// A temporary folder removed with everything in it when the test ends.
#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder's path, ending with a separator.
    const wxString& Path() const { return path_; }
    // Path + relative name.
    wxString operator/(const wxString& relative) const { return path_ + relative; }

private:
    wxString path_;
};

// Small file helpers for tests.
bool WriteTextFile(const wxString& path, const std::string& bytes);
std::string ReadWholeFile(const wxString& path);
bool MakeFolders(const wxString& path);
// The names in a folder (files and folders, hidden ones included), sorted.
std::vector<wxString> SortedFolderEntries(const wxString& folder);
