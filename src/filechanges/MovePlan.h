// Planning of the renames that reorder a folder's pictures: moves of a contiguous selection
// and renumberings. Pure functions over the list's entries (picture names without extension,
// in list order), and the reading of the files such a plan renames.
#pragma once

#include "filechanges/FileRenameBatch.h"
#include "filechanges/PlannedRenames.h"

#include <wx/string.h>

#include <map>
#include <vector>

// Directions of a move: towards the end of the list, or towards its start.
constexpr int MoveDown = 1;
constexpr int MoveUp = 0;

struct NameChange {
    int index = 0;        // list index before the plan
    wxString oldName;
    wxString newName;
    wxString temporaryName;
};

struct ListRenamePlan {
    bool ok = false;
    // Why the plan was refused (an untranslated message text) when not ok.
    wxString problem;
    // The list after the plan, in its new order.
    std::vector<wxString> finalNames;
    // The entries whose names change; every one goes through its temporary name.
    std::vector<NameChange> changes;
};

// A number zero-padded to `width` digits.
wxString FormatNumber(long number, int width);
// Decimal digits of a non-negative number (1 for 0).
int DecimalDigits(long number);

// Moves the `count` entries from `first` on. Up: the selection lands at position `target`
// (the entries from `target` to `first` - 1 close up behind it). Down: the selection lands
// in front of the entry now at `target` (the entries from the selection's end to
// `target` - 1 close up in front of it). Targets beyond the list are held to it. The entries
// the move passes and the selection take the numbers their new positions had, the names'
// separators and captions stay, and the others keep their names: a gap in the numbers stays
// where it is. The number width is that of entry 0.
ListRenamePlan PlanMove(const std::vector<wxString>& entries, int first, int count, int direction,
                        int target);

// Puts a moved list back: `entries` are the list now, `formerNames` the name each of them bore
// before, in the same order, and `formerList` the list as it was. The entries take their
// former names and places back.
ListRenamePlan PlanRestore(const std::vector<wxString>& entries,
                           const std::vector<wxString>& formerNames,
                           const std::vector<wxString>& formerList);

// The former names (as PlanRestore takes them) after `plan` ran on `entries`, whose former
// names were `formerNames`: in the plan's final order.
std::vector<wxString> FormerNamesAfter(const ListRenamePlan& plan,
                                       const std::vector<wxString>& entries,
                                       const std::vector<wxString>& formerNames);

// The target of a move that puts the selection just after the picture numbered `number`:
// the index of the first entry with a higher number, or the list's size.
int TargetAfterNumber(const std::vector<wxString>& entries, long number);

// New numbers for the whole list from `start` on, `digits` wide, in list order. Refused
// when `digits` cannot hold the highest new number or lies outside 2 to 6.
ListRenamePlan PlanRenumber(const std::vector<wxString>& entries, long start, int digits);

// New numbers for `count` entries from `firstIndex` on, stepping by +1 (`direction`
// MoveDown) or -1, numbered from `firstNumber` with the same step, `width` digits wide.
ListRenamePlan PlanRunRenumber(const std::vector<wxString>& entries, int firstIndex,
                               long firstNumber, int count, int direction, int width);

// The plan's renames of files in `folder` (ending with a separator) with `extension`
// (".JPG"), each through its temporary name, with the Files rows of the old names (ids by
// file name, as ReadFolderRowIds gives them) following.
std::vector<FileWithRows> FilesOfPlan(const ListRenamePlan& plan, const wxString& folder,
                                      const wxString& extension,
                                      const std::map<wxString, std::vector<wxString>>& rowIds);

// The same renames planned with the folder's rows (`folderIndex`), each picture followed by its
// companions, kept original and e-mail copy, which must move with it. May throw
// wxSQLite3Exception.
PlannedRenames PlanWithFollowers(wxSQLite3Database& db, const ListRenamePlan& plan,
                                 const wxString& masterFolder, const wxString& folder,
                                 const wxString& extension, int folderIndex);
