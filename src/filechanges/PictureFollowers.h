// The files that follow a picture wherever its name goes: its companions in the type folders
// ("NEF", "MOV"), its kept original in "Original" and its e-mail copy in "Email". They are the
// files of those sub-folders of the event folder whose name without extension is the
// picture's, and every rename of a picture (caption, numbering, move, renumbering) takes them
// along, so that a kept original never ends up under the name of another picture. A file
// there without a picture of its name (a video, a RAW shot alone, a file whose picture the
// user removed) keeps its name, until a picture is about to take that name: it is then set
// aside first. The user's own sub-folders ("Fav") hold no followers.
#pragma once

#include "base/EventFolder.h"
#include "filechanges/FileRenameBatch.h"
#include "platform/DirectoryListing.h"

#include <wx/string.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

class wxSQLite3Database;

// A folder inside an event folder (a type folder, "Original", "Email"): more than three levels
// (decade, year, event) below the master folder. Its files bear their pictures' names and are
// never numbered on their own.
bool IsEventSubFolder(const wxString& folder, const wxString& masterFolder);
// The pictures of `folder` have followers: it is an event folder, three levels (decade, year,
// event) below `masterFolder` (not empty).
bool HasFollowers(const wxString& folder, const wxString& masterFolder);
// The event folder (ending with a separator) that holds `folder`, a folder inside an event
// folder of `masterFolder`; empty for any other.
wxString EventFolderOf(const wxString& folder, const wxString& masterFolder);

// A file of an event folder's sub-folders that was set aside because no picture of its name
// was left: "02  Beach.set-aside.JPG", "02  Beach.set-aside-2.NEF". A picture's name never
// holds a full stop before its extension, so such a name is no picture's follower, and no
// numbering or caption gives it to one.
bool IsSetAsideName(const wxString& leaf);
// The name under which the file `leaf` is set aside, the `variant`-th (from 1) when earlier
// ones are taken.
wxString SetAsideName(const wxString& leaf, int variant = 1);

// The text that tells which files were set aside (full paths before, and after), translated;
// empty for none.
wxString SetAsideText(const std::vector<std::pair<wxString, wxString>>& setAside);

// A folder's listing, read once in a change for whoever else needs it.
struct ListedFolder {
    wxString folder; // ending with a separator
    std::vector<DirectoryEntry> entries;
};

class PictureFollowers {
public:
    // Every file that is not hidden in the follower folders (IsFollowerFolder) of
    // `eventFolder` at any depth (hidden folders are not entered, links to folders not
    // followed), as full paths sorted by character code.
    static std::vector<wxString> ListFiles(const wxString& eventFolder);

    // Reads the followers of the pictures of `eventFolder` (set-aside files are none). False
    // when the folder cannot be listed; its pictures then have no followers.
    bool Read(const wxString& eventFolder);
    // No picture of the event folder has a follower.
    bool Empty() const { return byStem_.empty(); }
    // The full paths of the followers of the picture named `stem` (without extension), in
    // character-code order.
    std::vector<wxString> FilesOf(const wxString& stem) const;
    // A file of the event folder itself, not hidden, is named `stem` without its extension.
    // Asked before TakeListing.
    bool HasPicture(const wxString& stem) const;
    // Appends the renames that set aside the files named `stem` (without extension) of the
    // follower folders when no picture of the event folder bears that name, each under the
    // first set-aside name free in its folder, with the Files rows of its folder (inside
    // `masterFolder`): a picture is about to take the name, and none of them is its own.
    // `optional`: a file that cannot be set aside keeps its name. Each file is set aside once;
    // returns how many were added. Asked before TakeListing and TakeSubFolderListings.
    size_t AddSetAside(wxSQLite3Database& db, const wxString& masterFolder, const wxString& stem,
                       bool optional, std::vector<FileWithRows>& files);
    // The event folder's own listing that Read took, for a batch that would read it again.
    std::vector<DirectoryEntry> TakeListing() { return std::move(listing_); }
    // The listings of the sub-folders that Read took.
    std::vector<ListedFolder> TakeSubFolderListings() { return std::move(subFolderListings_); }
    const wxString& EventFolder() const { return eventFolder_; }

    // Appends the renames of the followers of the picture named `stem` (without extension)
    // to `newStem`, each through `temporaryStem` when it is not empty, with the Files rows of
    // each follower's own folder (folders inside `masterFolder`). `optional`: a follower that
    // cannot be renamed keeps its name. Returns how many were added.
    size_t Add(wxSQLite3Database& db, const wxString& masterFolder, const wxString& stem,
               const wxString& newStem, const wxString& temporaryStem, bool optional,
               std::vector<FileWithRows>& files);

private:
    std::vector<wxString> RowIdsOf(wxSQLite3Database& db, const wxString& masterFolder,
                                   const wxString& folder, const wxString& leaf);

    wxString eventFolder_;
    std::vector<DirectoryEntry> listing_;
    std::vector<ListedFolder> subFolderListings_;
    // The stems of the event folder's own files, gathered when first asked for.
    mutable std::set<wxString> pictureStems_;
    mutable bool stemsGathered_ = false;
    // By name without extension: the follower's folder and its point and extension.
    std::multimap<wxString, std::pair<wxString, wxString>> byStem_;
    std::map<wxString, int> folderIndexes_;
    std::map<int, std::map<wxString, std::vector<wxString>>> rowIds_;
    // The names the sub-folders hold or their files are set aside to, filled when first asked.
    std::set<wxString> taken_;
    // The stems whose files were set aside.
    std::set<wxString> setAside_;
};
