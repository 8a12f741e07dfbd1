// What the folders of a many-file change hold, read once per folder: whether a name is taken
// and which file bears it. A change of a thousand files then asks the file system a thousand
// times less often than a status call per name would.
#pragma once

#include <wx/string.h>

#include <string>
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
        std::unordered_map<std::string, unsigned long long> names;
    };
    Folder& Of(const wxString& path, std::string& leaf);

    std::unordered_map<wxString, Folder> folders_;
};
