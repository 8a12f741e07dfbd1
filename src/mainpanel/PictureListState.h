// What the panel's picture list stands for beyond the texts its control shows: which entries
// are selected, the order they are listed in, the full paths kept beside search results, and
// which picture number stands at which place. The list control keeps the entries; this reads
// them through EntrySource, so that moves, renumbering and previews ask one place for the
// number at an index instead of taking the index for the number.
#pragma once

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

#include <vector>

class PictureListState {
public:
    // The entries as the list shows them, in order.
    class EntrySource {
    public:
        virtual ~EntrySource() = default;
        virtual int EntryCount() const = 0;
        virtual wxString EntryAt(int index) const = 0;
    };
    explicit PictureListState(const EntrySource& entries) : entries_(entries) {}

    int Count() const { return entries_.EntryCount(); }
    std::vector<wxString> Entries() const;

    // The picture number the entry at `index` starts with; -1 when there is no such entry or
    // its name starts with no number.
    long NumberAt(int index) const;
    // The index of the first entry numbered `number`; -1 when none is.
    int IndexOfNumber(long number) const;
    // Where a move puts the selection to land just after the picture numbered `number`.
    int TargetAfterNumber(long number) const;

    // ---- Selection
    // The indices the control showed selected when they were last taken.
    const wxArrayInt& Selected() const { return selected_; }
    // Takes the indices the control shows selected, leaving the rest as it was.
    void TakeSelection(const wxArrayInt& selected) { selected_ = selected; }
    // Takes a new selection of the user's: its count and bounds follow, and a selection of the
    // whole list (of two entries at least) counts as "Select all" pressed. An empty selection
    // keeps the bounds of the last one.
    void FollowSelection(const wxArrayInt& selected);
    // Every entry selected by "Select all".
    void SelectAll();
    // No index kept, and "Select all" not pressed.
    void ResetSelection();
    // No index kept and none counted.
    void ClearSelection();
    // The kept indices in ascending order; -1 and none kept when they leave a hole.
    int SortContiguous();
    void SortSelection();
    void RemoveSelected(int index) { selected_.Remove(index); }

    int SelectedCount() const { return selectedCount_; }
    void SetSelectedCount(int count) { selectedCount_ = count; }
    int FirstSelected() const { return firstSelected_; }
    int LastSelected() const { return lastSelected_; }
    void SetSelectionBounds(int first, int last);
    // The selection came from "Select all" and nothing has changed it since.
    bool AllSelected() const { return allSelected_; }
    void SetAllSelected(bool all) { allSelected_ = all; }
    // The select button offers "Unselect all".
    bool SelectAllPressed() const { return selectAllPressed_; }
    void SetSelectAllPressed(bool pressed) { selectAllPressed_ = pressed; }

    // The entry the viewers show and the list's first visible entry, put back after them.
    int CurrentIndex() const { return currentIndex_; }
    void SetCurrentIndex(int index) { currentIndex_ = index; }
    int TopItem() const { return topItem_; }
    void SetTopItem(int index) { topItem_ = index; }
    // `index` and `top` are entries of the list.
    bool HoldsIndex(int index) const { return index >= 0 && index < Count(); }

    // ---- Order
    // The list is in name order (the sort button then offers the date order).
    bool InNameOrder() const { return inNameOrder_; }
    void SetInNameOrder(bool inNameOrder) { inNameOrder_ = inNameOrder; }

    // ---- Paths kept beside search results, one per entry
    const wxArrayString& Paths() const { return paths_; }
    void SetPaths(const wxArrayString& paths) { paths_ = paths; }
    void ClearPaths() { paths_.Clear(); }
    void AddPath(const wxString& path) { paths_.Add(path); }
    // The path kept for the entry at `index`; empty when the kept paths are not the list's.
    wxString KeptPathAt(int index) const;
    // The entry at `index` leaves the list: its kept path goes with it.
    void ForgetPathAt(int index);
    // The entry at `index` was renamed from `oldPath` to `newPath`.
    void RenamePathAt(int index, const wxString& oldPath, const wxString& newPath);

private:
    bool PathsAreTheList() const { return static_cast<int>(paths_.GetCount()) == Count(); }

    const EntrySource& entries_;
    wxArrayInt selected_;
    int selectedCount_ = 0;
    int firstSelected_ = 0;
    int lastSelected_ = 0;
    bool allSelected_ = false;
    bool selectAllPressed_ = false;
    int currentIndex_ = 0;
    int topItem_ = 0;
    bool inNameOrder_ = false;
    wxArrayString paths_;
};
