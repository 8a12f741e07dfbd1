// Reading folders without a status call per entry: the kind of each entry comes from the
// directory itself where the file system gives it.
#pragma once

#include <wx/dir.h>
#include <wx/string.h>

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

struct DirectoryEntry {
    wxString name;          // without folder
    bool isFolder = false;  // a folder, or a symbolic link to one
    bool isLink = false;    // a symbolic link (never descended into)
    bool misencoded = false; // not valid UTF-8: each stray byte held as the file-name
                             // conversion holds it, so the name still opens the file
    long long size = -1;    // bytes of a file, when asked for and known
    unsigned long long inode = 0; // the number the listing gives, which some file systems
                                  // give otherwise than a status call
};

// What an entry of a folder is; a link is never followed.
enum class EntryType { File, Folder, Link, Other };

// One entry as the folder gives it: the name's bytes as the system holds them.
struct RawEntry {
    const char* name;
    size_t length;
    EntryType type;
    unsigned long long inode;
    int folderHandle; // the open folder, for a look at the entry by its name
};

using RawEntryVisitor = void (*)(void* context, const RawEntry& entry);

// The one reading of a folder that every listing of the program is made of: each entry except
// "." and ".." in the order the folder holds them, its type from the directory itself where
// the file system gives it, else from one status call. False when the folder cannot be
// opened: `error` (when given) then holds the errno value.
bool VisitFolderEntries(const char* nativeFolder, RawEntryVisitor visit, void* context,
                        int* error = nullptr);

template <class Visit>
bool ForEachFolderEntry(const char* nativeFolder, Visit&& visit, int* error = nullptr)
{
    using Callable = std::remove_reference_t<Visit>;
    return VisitFolderEntries(
        nativeFolder,
        [](void* context, const RawEntry& entry) { (*static_cast<Callable*>(context))(entry); },
        &visit, error);
}

// The entries of `folder` except "." and "..", hidden ones included, sorted by name in
// character-code order, with the size of each file (links followed) when `withSizes`. False
// when the folder cannot be opened: `error` (when given) then holds the errno value.
bool ListDirectory(const wxString& folder, std::vector<DirectoryEntry>& entries,
                   bool withSizes = false, int* error = nullptr);
// The same entries in the order the folder holds them, for a caller that needs no order.
bool ListDirectoryAsStored(const wxString& folder, std::vector<DirectoryEntry>& entries,
                           bool withSizes = false, int* error = nullptr);

// True when the folder holds a folder (a link to one does not count).
bool HasSubFolders(const wxString& folder);

// The one reading of a name (or path) as the system gives its bytes, for every listing of the
// program: UTF-8 when it is valid UTF-8, otherwise each stray byte held as the file-name
// conversion holds it, so that the name still opens the file and reads the same in every
// listing. `misencoded` tells the second case.
wxString FileNameFromSystem(const char* raw, size_t length, bool& misencoded);
wxString FileNameFromSystem(const std::string& raw);

// True when a name read by FileNameFromSystem was not valid UTF-8.
bool HoldsStrayBytes(const wxString& name);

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
