#include "filechanges/FolderEntries.h"

#include "platform/DirectoryListing.h"
#include "platform/Paths.h"

#include <sys/stat.h>
#include <sys/vfs.h>

#include <vector>

namespace {

// File systems whose listings carry the inode numbers of the files themselves.
bool ListsTrueInodes(const wxString& folder)
{
    struct statfs fs {};
    if (statfs(folder.fn_str(), &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53UL:     // ext2, ext3, ext4
    case 0x9123683EUL: // btrfs
    case 0x58465342UL: // xfs
    case 0x01021994UL: // tmpfs
    case 0xF2F52010UL: // f2fs
        return true;
    default:
        return false;
    }
}

bool StatusOf(const wxString& path, struct stat& st)
{
    return lstat(path.fn_str(), &st) == 0;
}

} // namespace

const FolderEntries::Folder& FolderEntries::FolderOf(const wxString& path)
{
    const wxString folderPath = ParentFolder(path);
    const auto found = folders_.find(folderPath);
    if (found != folders_.end())
        return found->second;
    Folder& folder = folders_[folderPath];
    std::vector<DirectoryEntry> entries;
    if (folderPath.empty() || !ListDirectory(folderPath, entries))
        return folder;
    folder.inodesAsListed = ListsTrueInodes(folderPath);
    folder.names.reserve(entries.size());
    for (DirectoryEntry& entry : entries)
        folder.names.emplace(std::move(entry.name), entry.inode);
    folder.listed = true;
    return folder;
}

bool FolderEntries::Taken(const wxString& path)
{
    const Folder& folder = FolderOf(path);
    if (!folder.listed) {
        struct stat st {};
        return StatusOf(path, st);
    }
    return folder.names.count(PathLeaf(path)) > 0;
}

unsigned long long FolderEntries::Inode(const wxString& path)
{
    const Folder& folder = FolderOf(path);
    if (folder.listed) {
        const auto found = folder.names.find(PathLeaf(path));
        if (found == folder.names.end())
            return 0;
        if (folder.inodesAsListed)
            return found->second;
    }
    struct stat st {};
    return StatusOf(path, st) ? static_cast<unsigned long long>(st.st_ino) : 0;
}
