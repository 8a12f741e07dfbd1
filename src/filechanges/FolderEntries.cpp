#include "filechanges/FolderEntries.h"

#include "filechanges/NameViews.h"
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
    const std::wstring_view folderPath = FolderPart(ViewOf(path));
    if (last_ && *lastPath_ == folderPath)
        return *last_;
    const auto [found, added] = folders_.try_emplace(std::wstring(folderPath));
    lastPath_ = &found->first;
    last_ = &found->second;
    Folder& folder = found->second;
    if (!added)
        return folder;
    const wxString name(found->first);
    std::vector<DirectoryEntry> entries;
    if (!name.empty() && ListDirectoryAsStored(name, entries))
        Fill(folder, name, entries);
    return folder;
}

void FolderEntries::Fill(Folder& folder, const wxString& path, std::vector<DirectoryEntry>& entries)
{
    folder.inodesAsListed = ListsTrueInodes(path);
    folder.listing.reserve(entries.size());
    for (DirectoryEntry& entry : entries)
        folder.listing.push_back(std::move(entry.name));
    folder.names.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        folder.names.emplace(ViewOf(folder.listing[i]), entries[i].inode);
    folder.listed = true;
}

void FolderEntries::Adopt(const wxString& folder, std::vector<DirectoryEntry> entries)
{
    // Keyed as the folder part of the paths in it is.
    const wxString path = EnsureTrailingSeparator(folder);
    if (path.empty())
        return;
    Folder& adopted = folders_[std::wstring(ViewOf(path))];
    adopted = Folder();
    Fill(adopted, path, entries);
    last_ = nullptr;
}

bool FolderEntries::Taken(const wxString& path)
{
    const Folder& folder = FolderOf(path);
    if (!folder.listed) {
        struct stat st {};
        return StatusOf(path, st);
    }
    return folder.names.count(LeafPart(ViewOf(path))) > 0;
}

unsigned long long FolderEntries::Inode(const wxString& path)
{
    const Folder& folder = FolderOf(path);
    if (folder.listed) {
        const auto found = folder.names.find(LeafPart(ViewOf(path)));
        if (found == folder.names.end())
            return 0;
        if (folder.inodesAsListed)
            return found->second;
    }
    struct stat st {};
    return StatusOf(path, st) ? static_cast<unsigned long long>(st.st_ino) : 0;
}
