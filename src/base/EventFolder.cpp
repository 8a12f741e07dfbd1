/*
 * Sorts an event folder's sub-folders by role, tells whose a file is, and gets a folder ready to
 * receive files. Read lists the folder and its visible sub-folders once and keeps roles, type
 * folders and picture stems; RoleOf, TypeFolderOf, HasPicture and OwnerOf answer from these, so
 * they need a Read first and show the disk as it was then. The free functions keep no state: those
 * ending in OnDisk list the folder at each call, and ReceiveFolder deals with the disk before the
 * database.
 */
#include "base/EventFolder.h"

#include "base/DatabaseAccess.h"
#include "base/DiskFull.h"
#include "base/FileType.h"
#include "base/FolderRecords.h"
#include "base/PictureDatabase.h"
#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "platform/Folders.h"
#include "platform/PathStatus.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cerrno>

namespace {

bool IsHidden(const wxString& name)
{
    return name.StartsWith(".");
}

// The name without its extension; a full stop that starts the name starts no extension.
wxString StemOf(const wxString& leaf)
{
    // The last full stop counts: "a.b.jpg" gives "a.b", while "README" (-1) and ".nef" (0) stay
    // whole.
    const int dot = leaf.Find('.', true);
    return dot <= 0 ? leaf : leaf.Left(static_cast<size_t>(dot));
}

} // namespace

bool IsTypeFolder(const wxString& name, const std::vector<DirectoryEntry>& entries)
{
    if (IsCopiesFolderName(name))
        return false;
    // One visible file of the type is enough; an empty folder, or one with only hidden files and
    // sub-folders, is no type folder.
    return std::any_of(entries.begin(), entries.end(), [&name](const DirectoryEntry& e) {
        return !e.isFolder && !IsHidden(e.name) && IsOfFolderType(name, e.name);
    });
}

bool IsTypeFolderOnDisk(const wxString& folderPath)
{
    const wxString folder = EnsureTrailingSeparator(folderPath);
    std::vector<DirectoryEntry> entries;
    return ListDirectoryAsStored(folder, entries) &&
           IsTypeFolder(PathLeaf(StripTrailingSeparator(folder)), entries);
}

bool IsFollowerFolder(const wxString& name, const std::vector<DirectoryEntry>& entries)
{
    return IsCopiesFolderName(name) || IsTypeFolder(name, entries);
}

bool IsFollowerFolderOnDisk(const wxString& folderPath)
{
    const wxString leaf = PathLeaf(StripTrailingSeparator(folderPath));
    // The name settles a copies folder without a disk read, so it counts even when empty or
    // missing.
    return IsCopiesFolderName(leaf) || IsTypeFolderOnDisk(folderPath);
}

FileRow RowOfFile(const wxString& masterFolder, const wxString& filePath)
{
    FileRow row;
    row.year = YearOfFolderPath(masterFolder, ParentFolder(filePath));
    row.name = PathLeaf(filePath);
    row.type = FileTypeOf(filePath);
    row.date = GetPictureDateText(filePath);
    return row;
}

FolderReceipt ReceiveFolder(wxSQLite3Database& db, const wxString& masterFolder,
                            const wxString& folder, bool make, std::vector<wxString>* made)
{
    FolderReceipt receipt;
    const wxString path = EnsureTrailingSeparator(folder);
    if (make && !IsFolderOrLinkToOne(path)) {
        std::vector<wxString> missing;
        // Gathered before anything is made, since afterwards new folders look like old ones. The
        // walk goes upwards and stops at the first level that exists or at the master folder.
        for (wxString level = StripTrailingSeparator(path);
             IsPathInside(level, masterFolder) && !PathExists(level);
             level = StripTrailingSeparator(ParentFolder(level)))
            missing.push_back(level);
        const bool madeAll = MakeFolderPath(path, &receipt.error);
        // Reversed to give outermost first. Each level is tested because making the path can fail
        // halfway: the caller then still learns which folders were left on the disk.
        if (made)
            for (auto it = missing.rbegin(); it != missing.rend(); ++it)
                if (IsFolderOrLinkToOne(*it))
                    made->push_back(*it);
        if (!madeAll) {
            const wxString full = DiskFullText(receipt.error, path);
            receipt.reason = !full.empty()
                                 ? full
                                 : MessageTokens().Star(path).X(SystemReasonText(receipt.error))
                                       .Apply(Translate("The folder '*' could not be created (x?)"));
            return receipt;
        }
    }
    // With `make` false this is reached without a look at the disk. A folder that already has a
    // row keeps it, and nothing is written.
    int index = GetFolderIndexInside(db, path, masterFolder);
    if (index != -1) {
        receipt.index = index;
        return receipt;
    }
    int writeError = 0;
    wxString words;
    index = InsertFolderRecord(db, masterFolder, path, &writeError, &words);
    if (index == -1) {
        receipt.error = writeError;
        // Folders made above stay on the disk when the row is refused; `made` still names them.
        receipt.rowRefused = true;
        const wxString full = DiskFullText(writeError, DatabasePathOf(masterFolder));
        receipt.reason = !full.empty()
                             ? full
                             : MessageTokens().Star(path).X(words).Apply(Translate(
                                   "The folder '*' could not be recorded in the database (x?)"));
        return receipt;
    }
    receipt.index = index;
    return receipt;
}

bool EventFolder::Read(const wxString& eventFolder)
{
    folder_ = EnsureTrailingSeparator(eventFolder);
    // Cleared before the listing, so that a second Read, even a failed one, keeps no roles or
    // stems of the folder before.
    entries_.clear();
    followerFolders_.clear();
    roles_.clear();
    typeFolders_.clear();
    pictureStems_.clear();
    if (!ListDirectory(folder_, entries_))
        return false;
    for (const DirectoryEntry& e : entries_) {
        // Hidden entries stay in entries_ but get no role or stem: RoleOf gives Missing for a
        // hidden sub-folder, and OwnerOf counts its files as the user's.
        if (IsHidden(e.name))
            continue;
        if (!e.isFolder) {
            pictureStems_.insert(StemOf(e.name));
            continue;
        }
        // Tested before the names, so even a link called "Original" is the user's and its files
        // follow nothing.
        if (e.isLink) {
            roles_[e.name] = Role::Users;
            continue;
        }
        SubFolderListing listing{e.name, folder_ + e.name + "/", {}};
        if (!ListDirectory(listing.folder, listing.entries)) {
            roles_[e.name] = Role::Users;
            continue;
        }
        Role role = Role::Users;
        if (e.name == OriginalFolderLeaf)
            role = Role::Original;
        else if (e.name == EmailFolderLeaf)
            role = Role::Email;
        else if (IsTypeFolder(e.name, listing.entries)) {
            role = Role::Type;
            // emplace keeps the first name. A second folder of the type still has Role::Type and
            // appears in TypeFolders, but TypeFolderOf does not return it.
            const wxString type = PictureExtension(e.name);
            // Two folders of one type in two spellings: the first in character-code order
            // ("NEF" before "nef") receives.
            typeFolders_.emplace(type, e.name);
        }
        roles_[e.name] = role;
        if (role != Role::Users)
            followerFolders_.push_back(std::move(listing));
    }
    return true;
}

EventFolder::Role EventFolder::RoleOf(const wxString& subFolderName) const
{
    const auto found = roles_.find(subFolderName);
    return found == roles_.end() ? Role::Missing : found->second;
}

wxString EventFolder::TypeFolderOf(const wxString& type) const
{
    const auto found = typeFolders_.find(PictureExtension(type));
    return found == typeFolders_.end() ? wxString() : found->second;
}

wxString EventFolder::TypeFolderNameFor(const wxString& type) const
{
    const wxString there = TypeFolderOf(type);
    return there.empty() ? PictureExtension(type) : there;
}

std::vector<wxString> EventFolder::TypeFolders() const
{
    std::vector<wxString> names;
    for (const auto& [name, role] : roles_)
        if (role == Role::Type)
            names.push_back(name);
    return names;
}

bool EventFolder::HasPicture(const wxString& stem) const
{
    return pictureStems_.count(stem) > 0;
}

EventFolder::Owner EventFolder::OwnerOf(const wxString& path) const
{
    // folder_ ends with a separator, so a path in "Trip 2/" does not pass for one in "Trip/".
    if (!path.StartsWith(folder_))
        return Owner::Outside;
    const wxString inside = path.Mid(folder_.length());
    const int separator = inside.Find('/');
    if (separator == wxNOT_FOUND)
        return Owner::Picture;
    // Only the first level decides: "NEF/old/a.nef" is judged by the role of "NEF".
    const wxString subFolder = inside.Left(static_cast<size_t>(separator));
    const Role role = RoleOf(subFolder);
    if (role == Role::Missing || role == Role::Users)
        return Owner::Users;
    // With "IMG_1.jpg" in the event folder, "NEF/IMG_1.nef" is a Follower; without it, Own. Stems
    // are compared with their letter case.
    return HasPicture(StemOf(PathLeaf(path))) ? Owner::Follower : Owner::Own;
}
