// Reading an event folder: its files are listed in name order, numbered, renamed with their
// database rows in one transaction, and the dates still missing are recorded. The window that
// shows the result (Vardelo::ReadFolder) only adds the list, labels and cursor.
#pragma once

#include "filechanges/ChangeMessages.h"
#include "filechanges/MovePlan.h"

#include <wx/string.h>

#include <functional>
#include <utility>
#include <vector>

class NamedLeftovers;
class wxSQLite3Database;

// Names a folder read leaves alone: neither numbered, recorded nor listed.
bool IsSkippedByFolderRead(const wxString& fileName);

// Removes what writers killed midway left in the folder (a listing of ListFolderFiles): the
// temporaries whose picture still exists or that were copies, taken out of the lists too. A
// temporary whose picture is missing, and a file named like one whose contents differ from its
// picture, is kept; the messages naming them are returned, each file once for `named` (every
// time without it).
ChangeMessages ClearFolderTemporaries(const wxString& folder, std::vector<wxString>& files,
                                      std::vector<long long>* sizes,
                                      std::vector<wxString>* otherNames,
                                      NamedLeftovers* named = nullptr);

// The folder's own files (no sub-folders, no hidden files) in character-code order of their
// names, with their sizes (-1 when unknown), and the names of the folder's other entries
// (sub-folders, hidden files), which a new name must not meet either. False when the folder
// cannot be read.
bool ListFolderFiles(const wxString& folder, std::vector<wxString>& files,
                     std::vector<long long>* sizes = nullptr,
                     std::vector<wxString>* otherNames = nullptr);

// Digits of the numbers for n files: 2 up to 99, 3 up to 999, 4 from 1000 on.
int NumberWidthFor(int fileCount);

// The name a file gets at `position` (from 1) with `width` digits: the number, "--" when the
// old name (full stops removed) does not start with digits, the old name without its leading
// digits, and the picture extension. The name must have an extension. A name that is not
// UTF-8 is numbered by its Latin-1 reading.
wxString NumberedFileName(int position, int width, const wxString& oldName);

struct NumberingStep {
    wxString oldName;
    wxString newName;       // equal to oldName when the file keeps its name
    wxString temporaryName; // set only when the plan goes through temporary names
};

// A numbering the user gave a folder (its first number and digits, and how many files it had
// then), kept by the folder reads until the folder's files change. With a type, only the files
// of that type (the pictures renumbered) count, and the folder's other files keep their names.
struct KeptNumbering {
    long first = 1;
    int digits = 2;
    int fileCount = 0;
    wxString fileType; // as FileTypeOf gives it; empty: every file of the folder
};

struct NumberingPlan {
    int width = 2;
    // The files keep the numbering given by the user instead of numbers from 1.
    bool numberingKept = false;
    // The files numbered, in order. When a file without extension stops the numbering, the
    // files before it only.
    std::vector<NumberingStep> steps;
    // The first file without an extension, empty when every file has one.
    wxString stoppedAt;
    // Some new name is the present name of another file of the plan: every renamed file
    // first moves to its temporary name, then to its new one.
    bool twoPasses = false;
};

// Plans the numbering of `sortedNames` (the folder's files in listing order, special names
// already left out). `isTaken` tells a name present in the folder; temporary names avoid them.
// With `kept`, files that still bear that numbering (as many files of its type, each numbered
// with its digits, from its first number on without a gap) keep their numbers, and files of
// other types their names; otherwise every file is numbered from 1.
NumberingPlan PlanNumbering(const std::vector<wxString>& sortedNames,
                            const std::function<bool(const wxString&)>& isTaken,
                            const KeptNumbering* kept = nullptr);

// Records the numbering the user gave the folder `folderIndex`, for the folder reads to keep;
// in the caller's transaction. False when it could not be written.
bool KeepNumbering(wxSQLite3Database& db, int folderIndex, const KeptNumbering& numbering);
// The folder's files of `fileType` (as FileTypeOf gives it; empty: every file) that a folder
// read numbers are `listedNames`, in any order: a numbering given to those is kept by the next
// read. False when they differ or the folder cannot be read.
bool FolderHoldsListed(const wxString& folder, const wxString& fileType,
                       std::vector<wxString> listedNames);

// The renumbering of a type folder's list `entries` (names without extension, in list order)
// that numbers the files of their own (`own`, by list index) from `start` on, `digits` wide,
// in list order, and leaves the names of the files that follow their pictures alone.
// `isPictureName` tells a name a picture of the event folder bears: a file of its own never
// takes it, since that picture would then take the file. Refused, as PlanRenumber refuses, or
// when a new name is another listed file's or a picture's.
ListRenamePlan PlanRenumberOwnFiles(const std::vector<wxString>& entries,
                                    const std::vector<bool>& own, long start, int digits,
                                    const std::function<bool(const wxString&)>& isPictureName);

// What the list shows of a read folder; no filter means the folder is only numbered.
struct FolderListFilter {
    wxString shownFileType;      // empty: every type
    wxString originalFolderName; // the type that stands for an "Original" folder: every file
};

struct FolderReadResult {
    int fileCount = 0;     // files numbered (special names not counted); 0 after a stop
    int folderIndex = -1;  // the folder's FolderIndex, -1 when nothing was recorded
    int numberWidth = 0;   // the width the numbering used
    std::vector<wxString> fileNames; // every file's name at the end, in order
    std::vector<wxString> listed;    // list entries (names without extension), filter only
    // Files that had no row and got one: the name found and the name at the end.
    std::vector<std::pair<wxString, wxString>> added;
    // Files of the follower folders that bore a renamed picture's new name without a picture
    // of their own, set aside (the texts told name them): full paths before and after.
    std::vector<std::pair<wxString, wxString>> setAside;
    bool stopped = false;            // a file without extension ended the numbering
    bool databaseFailed = false;     // rolled back; the files carry their old names again
    bool renameFailed = false;       // a rename failed: the same, after its message
    bool databaseChanged = false;    // a row was added or changed and committed
    // What the window tells, in order: a change cut short before that was put right first,
    // the leftovers of interrupted writes kept in the folder, why the numbering failed, the
    // files that could not get their names back, the file without extension that stopped it.
    ChangeMessages told;
};

// Reads, numbers and records one folder (path ending with a separator) of the master folder.
// The files of a folder inside an event folder keep their names: they bear their pictures'.
// Each renamed picture of an event folder takes the files that follow it along; a file of its
// follower folders that bears the picture's new name without a picture of its own is first
// set aside (SetAsideName), so that the picture does not take it. Renames never replace a file.
// The leftovers of interrupted writes go from the event folder and its follower folders. A file without
// extension stops the numbering (the files before it keep their new names and rows); a rename
// or database failure rolls the transaction back and renames the files back, and a recorded
// folder is then listed by the names its files keep.
// A change cut short before, whose journal stands beside the database, is put right first.
// A kept leftover is named once for `named` (the window's memory), every time without it.
FolderReadResult ReadAndNumberFolder(wxSQLite3Database& db, const wxString& masterFolder,
                                     const wxString& folderPath,
                                     const FolderListFilter* filter,
                                     NamedLeftovers* named = nullptr);
