/*
 * Answers questions about paths from one remembered listing per folder, read at the first question
 * or handed in through Adopt. Taken and Inode find the folder through FolderOf, then search its
 * names for the path's last part. A listing is not refreshed, so later renames do not show in it.
 */
#include "filechanges/FolderEntries.h"

#include "filechanges/NameViews.h"
#include "platform/PathStatus.h"
#include "platform/Paths.h"

#include <vector>

const FolderEntries::Folder& FolderEntries::FolderOf(const wxString& path)
{
    const std::wstring_view folderPath = FolderPart(ViewOf(path));
    if (last_ && *lastPath_ == folderPath)
        return *last_;
    // Map nodes stay put when the table grows, so the two pointers kept here survive later
    // insertions. A folder that cannot be listed keeps its entry too and is not tried again.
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
    folder.inodesAsListed = ListingGivesTrueInodes(path);
    folder.listing.reserve(entries.size());
    for (DirectoryEntry& entry : entries)
        folder.listing.push_back(std::move(entry.name));
    // Views wait until every name has its final place: moving a short string can move its
    // characters.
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
    // Fill appends, so names of an earlier listing would otherwise still count as taken.
    adopted = Folder();
    Fill(adopted, path, entries);
    last_ = nullptr;
}

bool FolderEntries::Taken(const wxString& path)
{
    const Folder& folder = FolderOf(path);
    if (!folder.listed) {
        return PathExists(path);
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
        // Otherwise the name exists but its number needs the status call below.
        if (folder.inodesAsListed)
            return found->second;
    }
    PathStatus status;
    return StatusOf(path, status) ? status.inode : 0;
}
