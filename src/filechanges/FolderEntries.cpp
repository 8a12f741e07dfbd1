#include "filechanges/FolderEntries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// File systems whose listings carry the inode numbers of the files themselves.
bool ListsTrueInodes(int folder)
{
    struct statfs fs {};
    if (fstatfs(folder, &fs) != 0)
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

FolderEntries::Folder& FolderEntries::Of(const wxString& path, std::string& leaf)
{
    const size_t slash = path.find_last_of('/');
    const wxString folderPath = slash == wxString::npos ? wxString(".") : path.substr(0, slash + 1);
    // The converted bytes live in the string converted: it must outlive them.
    const wxString leafName = path.substr(slash == wxString::npos ? 0 : slash + 1);
    const wxScopedCharBuffer name = leafName.fn_str();
    leaf.assign(name.data(), name.length());
    const auto found = folders_.find(folderPath);
    if (found != folders_.end())
        return found->second;
    Folder& folder = folders_[folderPath];
    const int fd = open(folderPath.fn_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return folder;
    folder.inodesAsListed = ListsTrueInodes(fd);
    DIR* listing = fdopendir(fd);
    if (!listing) {
        close(fd);
        return folder;
    }
    while (const dirent* entry = readdir(listing))
        folder.names.emplace(entry->d_name, static_cast<unsigned long long>(entry->d_ino));
    closedir(listing);
    folder.listed = true;
    return folder;
}

bool FolderEntries::Taken(const wxString& path)
{
    std::string leaf;
    const Folder& folder = Of(path, leaf);
    if (!folder.listed || leaf.empty()) {
        struct stat st {};
        return StatusOf(path, st);
    }
    return folder.names.count(leaf) > 0;
}

unsigned long long FolderEntries::Inode(const wxString& path)
{
    std::string leaf;
    const Folder& folder = Of(path, leaf);
    if (folder.listed && !leaf.empty()) {
        const auto found = folder.names.find(leaf);
        if (found == folder.names.end())
            return 0;
        if (folder.inodesAsListed)
            return found->second;
    }
    struct stat st {};
    return StatusOf(path, st) ? static_cast<unsigned long long>(st.st_ino) : 0;
}
