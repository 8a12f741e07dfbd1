// What the folders of a many-file change hold, read once per folder: whether a name is taken
// and which file bears it. A change of a thousand files then asks the file system a thousand
// times less often than a status call per name would.
#pragma once

#include "platform/DirectoryListing.h"

#include <wx/string.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class FolderEntries {
public:
    FolderEntries() = default;
    // The names are looked up where the listing keeps them: a copy would point elsewhere.
    FolderEntries(const FolderEntries&) = delete;
    FolderEntries& operator=(const FolderEntries&) = delete;
    FolderEntries(FolderEntries&&) = default;
    FolderEntries& operator=(FolderEntries&&) = default;

    // Takes a listing of `folder` (ending with a separator) read in the same change, so that
    // the folder is not read twice.
    void Adopt(const wxString& folder, std::vector<DirectoryEntry> entries);
    // Something (a file, a folder, a link) bears the name at `path`.
    bool Taken(const wxString& path);
    // The inode number of what bears the name at `path`, links not followed; 0 when nothing.
    unsigned long long Inode(const wxString& path);

private:
    struct Folder {
        // False when the folder could not be read: every question then goes to the file
        // system itself.
        bool listed = false;
        // The listing's inode numbers are those a status call gives; file systems that
        // number entries otherwise in their listings are asked per name.
        bool inodesAsListed = false;
        std::vector<wxString> listing;
        std::unordered_map<std::wstring_view, unsigned long long> names; // views into `listing`
    };
    // The folder of `path`, read the first time it is asked for.
    const Folder& FolderOf(const wxString& path);
    static void Fill(Folder& folder, const wxString& path, std::vector<DirectoryEntry>& entries);

    std::unordered_map<std::wstring, Folder> folders_;
    // The folder asked for last: a change's paths come folder by folder.
    const std::wstring* lastPath_ = nullptr;
    const Folder* last_ = nullptr;
};
