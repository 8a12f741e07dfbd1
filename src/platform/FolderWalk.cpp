#include "platform/FolderWalk.h"

#include "platform/DirectoryListing.h"
#include "platform/Paths.h"

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <deque>
#include <string>
#include <vector>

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
    // A text object cannot be moved, only copied: the listings are filled where they stay and
    // handed over by swapping, so that a name is made once and never copied.
    std::deque<FolderListing> walked;
    std::vector<wxString> pending{EnsureTrailingSeparator(root)};
    std::string names; // the current folder's file names, each ended by a NUL
    std::vector<size_t> starts;
    while (!pending.empty()) {
        const wxString folder = pending.back();
        pending.pop_back();
        DIR* dir = opendir(folder.fn_str());
        if (!dir)
            continue;
        names.clear();
        starts.clear();
        while (const dirent* entry = readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            const EntryKind kind = KindOf(dir, entry);
            if (kind == EntryKind::File) {
                starts.push_back(names.size());
                names.append(entry->d_name).push_back('\0');
            } else if (kind == EntryKind::Folder) {
                bool misencoded = false;
                const wxString name =
                    FileNameFromSystem(entry->d_name, std::strlen(entry->d_name), misencoded);
                pending.push_back(folder + name + wxFILE_SEP_PATH);
            }
        }
        closedir(dir);
        FolderListing& listing = walked.emplace_back();
        listing.folder = folder;
        listing.fileNames.resize(starts.size());
        for (size_t i = 0; i < starts.size(); ++i) {
            const char* raw = names.data() + starts[i];
            bool misencoded = false;
            wxString name = FileNameFromSystem(raw, std::strlen(raw), misencoded);
            listing.fileNames[i].swap(name);
        }
    }
    std::vector<FolderListing> listings(walked.size());
    for (size_t i = 0; i < walked.size(); ++i) {
        listings[i].folder.swap(walked[i].folder);
        listings[i].fileNames.swap(walked[i].fileNames);
    }
    return listings;
}
