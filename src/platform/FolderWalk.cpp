#include "platform/FolderWalk.h"

#include "platform/DirectoryListing.h"
#include "platform/Paths.h"

#include <cstring>
#include <deque>
#include <string>
#include <vector>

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
        names.clear();
        starts.clear();
        const bool read = ForEachFolderEntry(folder.fn_str(), [&](const RawEntry& entry) {
            if (entry.type == EntryType::File) {
                starts.push_back(names.size());
                names.append(entry.name, entry.length).push_back('\0');
            } else if (entry.type == EntryType::Folder) {
                bool misencoded = false;
                const wxString name = FileNameFromSystem(entry.name, entry.length, misencoded);
                pending.push_back(folder + name + wxFILE_SEP_PATH);
            }
        });
        if (!read)
            continue;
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
