// What the folders of a many-file change hold, read once per folder: whether a name is taken
// and which file bears it. A change of a thousand files then asks the file system a thousand
// times less often than a status call per name would.
#pragma once

#include <wx/string.h>

#include <unordered_map>

class FolderEntries {
public:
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
        std::unordered_map<wxString, unsigned long long> names;
    };
    // The folder of `path`, read the first time it is asked for.
    const Folder& FolderOf(const wxString& path);

    std::unordered_map<wxString, Folder> folders_;
};
