/*
 * Finds the files in an event folder's sub-folders, indexes them by name without extension and
 * turns index entries into renames with their database row ids. Read comes first: it resets the
 * state and fills the listings and the index that the lookups and both rename builders use.
 * HasPicture and AddSetAside build further sets from those listings on first use, so they must run
 * before the listings are moved out. The functions on folder levels and set-aside names need no
 * such state; they work on the text alone.
 */
#include "filechanges/PictureFollowers.h"

#include "base/FileType.h"
#include "base/FolderRecords.h"
#include "base/UserMessage.h"
#include "platform/Paths.h"

#include <wx/wxsqlite3.h>

#include <algorithm>

namespace {

// The listings of the folders entered go to `listings` when given. At the event folder's level
// (`eventLevel`) only the follower folders are entered; inside one, every folder is part of it.
void CollectFiles(const wxString& folder, const std::vector<DirectoryEntry>& entries, bool eventLevel,
                  std::vector<wxString>& paths, std::vector<ListedFolder>* listings)
{
    for (const DirectoryEntry& e : entries) {
        if (e.name.StartsWith("."))
            continue;
        // Files directly in the event folder are the pictures themselves, so they are passed over
        // here.
        if (!e.isFolder) {
            if (!eventLevel)
                paths.push_back(folder + e.name);
        } else if (!e.isLink) {
            // Links to folders do not get this far, so the recursion cannot circle back through
            // one.
            const wxString inner = folder + e.name + "/";
            // The paths are sorted once they are all collected.
            std::vector<DirectoryEntry> innerEntries;
            // A sub-folder that cannot be listed is skipped without a word, and its files then
            // count for nobody.
            if (!ListDirectoryAsStored(inner, innerEntries))
                continue;
            if (eventLevel && !IsFollowerFolder(e.name, innerEntries))
                continue;
            CollectFiles(inner, innerEntries, false, paths, listings);
            // Moved only after the recursion, which still reads these entries; inner folders
            // therefore stand before outer ones in the listings.
            if (listings)
                listings->push_back({inner, std::move(innerEntries)});
        }
    }
}

std::vector<wxString> FollowersIn(const wxString& eventFolder, const std::vector<DirectoryEntry>& entries,
                                  std::vector<ListedFolder>* listings = nullptr)
{
    std::vector<wxString> paths;
    CollectFiles(eventFolder, entries, true, paths, listings);
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Name without extension and the point with the extension; a point that starts the name
// does not start an extension.
void SplitLeaf(const wxString& leaf, wxString& stem, wxString& extension)
{
    // The last point counts: "a.b.JPG" gives "a.b" and ".JPG". No point gives -1 and ".nef" gives
    // 0, and both leave the whole leaf as the stem.
    const int dot = leaf.Find('.', true);
    if (dot <= 0) {
        stem = leaf;
        extension.clear();
        return;
    }
    stem = leaf.Left(dot);
    extension = leaf.Mid(dot);
}

const wxString SetAsideMark = ".set-aside";

} // namespace

wxString SetAsideText(const std::vector<std::pair<wxString, wxString>>& setAside)
{
    if (setAside.empty())
        return wxString();
    // Each entry starts with a line break, so the list can follow the colon of the text directly.
    // The new name needs no folder, since a file is set aside within its own.
    wxString list;
    for (const auto& [from, to] : setAside)
        list << "\n" << from << "  ->  " << PathLeaf(to);
    return MessageTokens().Star(list).Apply(
        Translate("These files had no picture of their name; they were set aside under new "
                  "names, so that the pictures given their names do not take them:*"));
}

bool IsSetAsideName(const wxString& leaf)
{
    // In "02 Beach.set-aside-2.NEF" the mark is found at 8 and ends at 18, the digits run from 19
    // to 20, and ".NEF" remains. A mark at 0 has no stem before it and is refused.
    const size_t mark = leaf.rfind(SetAsideMark);
    if (mark == wxString::npos || mark == 0)
        return false;
    size_t at = mark + SetAsideMark.length();
    if (at < leaf.length() && leaf[at] == '-') {
        const size_t digits = ++at;
        while (at < leaf.length() && leaf[at] >= '0' && leaf[at] <= '9')
            ++at;
        if (at == digits)
            return false;
    }
    // After the mark and its number comes either nothing or one extension of at least one
    // character: "a.set-aside." and "a.set-aside.b.JPG" both fail.
    return at == leaf.length() ||
           (leaf[at] == '.' && leaf.find('.', at + 1) == wxString::npos && at + 1 < leaf.length());
}

wxString SetAsideName(const wxString& leaf, int variant)
{
    wxString stem, extension;
    SplitLeaf(leaf, stem, extension);
    // The mark goes before the extension, so the file keeps its type while its stem no longer
    // equals the picture's.
    wxString mark = SetAsideMark;
    if (variant > 1)
        mark << "-" << variant;
    return stem + mark + extension;
}

bool IsEventSubFolder(const wxString& folder, const wxString& masterFolder)
{
    const wxString master = EnsureTrailingSeparator(masterFolder);
    const wxString path = EnsureTrailingSeparator(folder);
    if (!path.StartsWith(master))
        return false;
    const wxString inside = path.Mid(master.length());
    // The closing separator is counted too: "2010/2014/Trip/" has 3 and is the event folder
    // itself, "2010/2014/Trip/NEF/" has 4 and lies inside it.
    return inside.Freq('/') > 3;
}

bool HasFollowers(const wxString& folder, const wxString& masterFolder)
{
    // Not a year's or a decade's folder either: its sub-folders are other event folders.
    const wxString master = EnsureTrailingSeparator(masterFolder);
    const wxString path = EnsureTrailingSeparator(folder);
    return !masterFolder.empty() && path.StartsWith(master) && IsPathInside(path, master)
           && path.Mid(master.length()).Freq('/') == 3;
}

wxString EventFolderOf(const wxString& folder, const wxString& masterFolder)
{
    if (!IsEventSubFolder(folder, masterFolder))
        return wxString();
    const wxString path = EnsureTrailingSeparator(folder);
    size_t end = EnsureTrailingSeparator(masterFolder).length();
    // Each pass moves just behind the next separator. With master "/p/" and folder
    // "/p/2010/2014/Trip/NEF/", end goes 3, 8, 13, 18, leaving "/p/2010/2014/Trip/". The check
    // above guarantees at least four separators, so the search cannot fail.
    for (int level = 0; level < 3; ++level)
        end = path.find('/', end) + 1;
    return path.Left(end);
}

// Set-aside files are included here, unlike in the index that Read builds.
std::vector<wxString> PictureFollowers::ListFiles(const wxString& eventFolder)
{
    const wxString folder = EnsureTrailingSeparator(eventFolder);
    std::vector<DirectoryEntry> entries;
    if (!ListDirectoryAsStored(folder, entries))
        return {};
    return FollowersIn(folder, entries);
}

bool PictureFollowers::Read(const wxString& eventFolder)
{
    eventFolder_ = EnsureTrailingSeparator(eventFolder);
    // Emptied before the listing is tried, so a failed read leaves no followers of an earlier
    // folder behind.
    listing_.clear();
    subFolderListings_.clear();
    byStem_.clear();
    taken_.clear();
    setAside_.clear();
    pictureStems_.clear();
    stemsGathered_ = false;
    if (!ListDirectoryAsStored(eventFolder_, listing_))
        return false;
    for (const wxString& path : FollowersIn(eventFolder_, listing_, &subFolderListings_)) {
        if (IsSetAsideName(PathLeaf(path)))
            continue;
        wxString stem, extension;
        SplitLeaf(PathLeaf(path), stem, extension);
        // One stem may have several entries, one for each folder and extension. Folder, stem and
        // extension joined again give the full path, which the other methods rely on.
        byStem_.emplace(stem, std::make_pair(ParentFolder(path), extension));
    }
    return true;
}

bool PictureFollowers::HasPicture(const wxString& stem) const
{
    if (!stemsGathered_) {
        // Set before gathering, so even an empty result is remembered until the next Read.
        stemsGathered_ = true;
        for (const DirectoryEntry& e : listing_) {
            if (e.isFolder || e.name.StartsWith("."))
                continue;
            wxString pictureStem, extension;
            SplitLeaf(e.name, pictureStem, extension);
            pictureStems_.insert(pictureStem);
        }
    }
    return pictureStems_.count(stem) > 0;
}

std::vector<wxString> PictureFollowers::FilesOf(const wxString& stem) const
{
    std::vector<wxString> paths;
    const auto range = byStem_.equal_range(stem);
    for (auto f = range.first; f != range.second; ++f)
        paths.push_back(f->second.first + stem + f->second.second);
    std::sort(paths.begin(), paths.end());
    return paths;
}

size_t PictureFollowers::AddSetAside(wxSQLite3Database& db, const wxString& masterFolder,
                                     const wxString& stem, bool optional,
                                     std::vector<FileWithRows>& files)
{
    const auto range = byStem_.equal_range(stem);
    // The insertion stands last, so a stem is marked only when it has files and no picture; a
    // second call for it then adds nothing.
    if (range.first == range.second || HasPicture(stem) || !setAside_.insert(stem).second)
        return 0;
    // Taken from the raw listings, so hidden files, folders and files set aside earlier block a
    // name as well.
    if (taken_.empty())
        for (const ListedFolder& listed : subFolderListings_)
            for (const DirectoryEntry& e : listed.entries)
                taken_.insert(listed.folder + e.name);
    size_t added = 0;
    for (auto f = range.first; f != range.second; ++f) {
        const wxString& folder = f->second.first;
        const wxString leaf = stem + f->second.second;
        wxString newLeaf = SetAsideName(leaf);
        for (int variant = 2; taken_.count(folder + newLeaf); ++variant)
            newLeaf = SetAsideName(leaf, variant);
        // Reserved at once, because the rename itself has yet to happen and the listings do not
        // show the new name.
        taken_.insert(folder + newLeaf);
        files.push_back({{folder + leaf, folder + newLeaf, wxString(), optional},
                         RowIdsOf(db, masterFolder, folder, leaf),
                         newLeaf});
        ++added;
    }
    return added;
}

std::vector<wxString> PictureFollowers::RowIdsOf(wxSQLite3Database& db, const wxString& masterFolder,
                                                 const wxString& folder, const wxString& leaf)
{
    // A negative index is kept too, so a folder the database does not know is asked about once and
    // gives no ids.
    auto index = folderIndexes_.find(folder);
    if (index == folderIndexes_.end())
        index = folderIndexes_.emplace(folder, GetFolderIndexInside(db, folder, masterFolder)).first;
    if (index->second < 0)
        return {};
    // The rows of a whole folder are read at its first file and serve the later ones from memory.
    auto rows = rowIds_.find(index->second);
    if (rows == rowIds_.end())
        rows = rowIds_.emplace(index->second, ReadFolderRowIds(db, index->second)).first;
    const auto found = rows->second.find(leaf);
    return found == rows->second.end() ? std::vector<wxString>() : found->second;
}

size_t PictureFollowers::Add(wxSQLite3Database& db, const wxString& masterFolder,
                             const wxString& stem, const wxString& newStem,
                             const wxString& temporaryStem, bool optional,
                             std::vector<FileWithRows>& files)
{
    size_t added = 0;
    // The index keeps the names Read found. When one batch swaps "02" and "03", the second call
    // therefore does not pick up files that the first one renames.
    const auto range = byStem_.equal_range(stem);
    for (auto f = range.first; f != range.second; ++f) {
        const wxString& folder = f->second.first;
        const wxString& extension = f->second.second;
        // Looked up under the old name, since the rename is only being prepared here.
        std::vector<wxString> ids = RowIdsOf(db, masterFolder, folder, stem + extension);
        files.push_back({{folder + stem + extension, folder + newStem + extension,
                          temporaryStem.empty() ? wxString() : folder + temporaryStem + extension,
                          optional},
                         std::move(ids),
                         newStem + extension});
        ++added;
    }
    return added;
}
