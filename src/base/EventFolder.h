// What an event folder holds, answered in one place for every view and every change: which of
// its sub-folders are type folders (by what they hold, not by their names), which files follow
// a picture and which are the user's own, the row a file is recorded with, and the recording of
// a folder that receives files.
//
// An event folder ("2014 08 01 Trip/") holds its pictures itself. Its follower folders are
// "Original" (untouched copies), "Email" (e-mail copies) and its type folders: a sub-folder is
// the type folder of a type when it holds files of the type its name names, in any letter case
// ("NEF", "nef", "HEIC", "M2TS"). Every other sub-folder is the user's: it is no view of a
// type, and nothing in it follows a picture or is renamed with one. A file of a follower folder
// follows the picture of the event folder that bears its name without extension; one without
// such a picture is a file of its own (a video, a RAW shot alone, a file whose picture went).
#pragma once

#include "base/FileType.h"
#include "platform/DirectoryListing.h"

#include <wx/string.h>

#include <map>
#include <set>
#include <vector>

class wxSQLite3Database;

// The sub-folder `name` of an event folder, whose own entries are `entries`, is a type folder:
// it holds a file (not hidden) of the type its name names.
bool IsTypeFolder(const wxString& name, const std::vector<DirectoryEntry>& entries);
// The same for the folder at `folderPath` (with or without its separator), read from disk;
// false when it cannot be read.
bool IsTypeFolderOnDisk(const wxString& folderPath);

// The sub-folder `name` holding `entries` holds followers: "Original", "Email" or a type
// folder.
bool IsFollowerFolder(const wxString& name, const std::vector<DirectoryEntry>& entries);
// The same for the folder at `folderPath`, read from disk.
bool IsFollowerFolderOnDisk(const wxString& folderPath);

// The row of the Files table a file gets, as a rebuild from disk writes it.
struct FileRow {
    wxString year; // the name of its year folder
    wxString name; // its name
    wxString type; // FileTypeOf its name
    wxString date; // GetPictureDateText of its path
};
// The row of the file at `filePath` inside `masterFolder`.
FileRow RowOfFile(const wxString& masterFolder, const wxString& filePath);

// What became of a folder that is to receive files.
struct FolderReceipt {
    int index = -1;     // its FolderIndex; -1 when it could not be had
    int error = 0;      // the errno of a folder that could not be made, or ENOSPC for a full
                        // disk that refused its row
    wxString reason;    // why it could not be had, translated and in plain words, once:
                        // which folder and the system's or the database's own words
    bool rowRefused = false; // the folder stands but the database refused its row: the
                             // caller's transaction has been rolled back
    bool Received() const { return index >= 0; }
};

// Makes `folder` (inside `masterFolder`) when `make` and it is missing, its missing folders
// outermost first going to `made` when given, and records it under a Folders row of its own
// when it has none (GetFolderIndexInside). A row that cannot be written rolls the caller's
// transaction back.
FolderReceipt ReceiveFolder(wxSQLite3Database& db, const wxString& masterFolder,
                            const wxString& folder, bool make = true,
                            std::vector<wxString>* made = nullptr);

// A sub-folder of an event folder with its own entries, as read once.
struct SubFolderListing {
    wxString name;   // as on disk
    wxString folder; // its path, ending with a separator
    std::vector<DirectoryEntry> entries;
};

class EventFolder {
public:
    // What a sub-folder of the event folder is.
    enum class Role { Missing, Type, Original, Email, Users };
    // Whose a file of the event folder or of one of its sub-folders is.
    enum class Owner {
        Picture,  // a file of the event folder itself
        Follower, // a file of a follower folder whose picture is there
        Own,      // a file of a follower folder without a picture of its name
        Users,    // a file of a folder of the user's
        Outside,  // not in this event folder
    };

    // Reads the event folder and its sub-folders (hidden ones and links to folders are not
    // entered). False when the event folder cannot be listed: it then holds nothing.
    bool Read(const wxString& eventFolder);

    // Ending with a separator.
    const wxString& Path() const { return folder_; }
    // The event folder's own entries, sorted by character code.
    const std::vector<DirectoryEntry>& Entries() const { return entries_; }
    // Its sub-folders that hold followers, with their entries, in name order.
    const std::vector<SubFolderListing>& FollowerFolders() const { return followerFolders_; }

    Role RoleOf(const wxString& subFolderName) const;
    // The name on disk of the type folder of `type` ("NEF" may be held by "nef"); empty when
    // there is none.
    wxString TypeFolderOf(const wxString& type) const;
    // The name the type folder of `type` has or is to be given: the one there, else the type.
    wxString TypeFolderNameFor(const wxString& type) const;
    // The names of its type folders as on disk, in name order.
    std::vector<wxString> TypeFolders() const;

    // A file of the event folder itself, not hidden, is named `stem` without its extension.
    bool HasPicture(const wxString& stem) const;
    // Whose the file at `path` is.
    Owner OwnerOf(const wxString& path) const;

private:
    wxString folder_;
    std::vector<DirectoryEntry> entries_;
    std::vector<SubFolderListing> followerFolders_;
    std::map<wxString, Role> roles_;
    std::map<wxString, wxString> typeFolders_; // by type
    std::set<wxString> pictureStems_;
};
