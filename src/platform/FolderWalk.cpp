#include "platform/FolderWalk.h"

#include "platform/DirectoryListing.h"
#include "platform/Paths.h"

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <utility>

namespace {

enum class EntryKind { File, Folder, Other };

EntryKind KindOf(DIR* dir, const dirent* entry)
{
    switch (entry->d_type) {
    case DT_REG:
        return EntryKind::File;
    case DT_DIR:
        return EntryKind::Folder;
    case DT_UNKNOWN:
        break;
    default:
        return EntryKind::Other;
    }
    struct stat st {};
    if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return EntryKind::Other;
    if (S_ISREG(st.st_mode))
        return EntryKind::File;
    if (S_ISDIR(st.st_mode))
        return EntryKind::Folder;
    return EntryKind::Other;
}

} // namespace

std::vector<FolderListing> ListFolderTree(const wxString& root)
{
    std::vector<FolderListing> listings;
    std::vector<wxString> pending{EnsureTrailingSeparator(root)};
    while (!pending.empty()) {
        FolderListing listing;
        listing.folder = pending.back();
        pending.pop_back();
        DIR* dir = opendir(listing.folder.fn_str());
        if (!dir)
            continue;
        while (const dirent* entry = readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            const EntryKind kind = KindOf(dir, entry);
            if (kind == EntryKind::Other)
                continue;
            bool misencoded = false;
            wxString name = FileNameFromSystem(entry->d_name, std::strlen(entry->d_name), misencoded);
            if (kind == EntryKind::File)
                listing.fileNames.push_back(std::move(name));
            else
                pending.push_back(listing.folder + name + wxFILE_SEP_PATH);
        }
        closedir(dir);
        listings.push_back(std::move(listing));
    }
    return listings;
}
