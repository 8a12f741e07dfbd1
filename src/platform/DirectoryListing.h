// Reading folders without a status call per entry: the kind of each entry comes from the
// directory itself where the file system gives it.
#pragma once

#include <wx/dir.h>
#include <wx/string.h>

#include <vector>

struct DirectoryEntry {
    wxString name;          // without folder
    bool isFolder = false;  // a folder, or a symbolic link to one
    bool isLink = false;    // a symbolic link (never descended into)
    bool misencoded = false; // not valid UTF-8: each stray byte held as the file-name
                             // conversion holds it, so the name still opens the file
    long long size = -1;    // bytes of a file, when asked for and known
};

// The entries of `folder` except "." and "..", hidden ones included, sorted by name in
// character-code order, with the size of each file (links followed) when `withSizes`. False
// when the folder cannot be opened.
bool ListDirectory(const wxString& folder, std::vector<DirectoryEntry>& entries,
                   bool withSizes = false);

// The name a person reads for a file name: the name itself, or for a misencoded one its bytes
// read as Latin-1 (one character per byte, so nothing of it is lost).
wxString ReadableFileName(const wxString& name);

// Code-point order of two names, the order every folder listing of the program uses.
bool NameLess(const wxString& a, const wxString& b);

// Walks the tree below `root` for a wxDirTraverser, as wxDir::Traverse does with files,
// folders and hidden entries: each folder's sub-folders first (OnDir, then its contents when
// the answer is wxDIR_CONTINUE), then its files (OnFile), both in name order; wxDIR_STOP ends
// the whole walk. Paths are full, folders without a trailing separator. Links to folders are
// left out, so a link loop cannot make the walk endless. A sub-folder that cannot be opened
// goes to OnOpenError (a few retries at most); the root itself is simply not walked. Returns
// the number of entries reported.
size_t TraverseFolder(const wxString& root, wxDirTraverser& sink);
