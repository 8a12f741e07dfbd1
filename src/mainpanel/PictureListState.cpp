/*
 * Asks the entry source afresh for each count, name and number, while the selection and the kept
 * paths are copies that callers must keep in step with the control. The kept paths count as the
 * list's while there is exactly one per entry. An entry's path must therefore be forgotten while
 * its row is still in the list, or the counts differ and nothing is removed.
 */
#include "mainpanel/PictureListState.h"

#include "base/PictureNames.h"
#include "filechanges/MovePlan.h"

std::vector<wxString> PictureListState::Entries() const
{
    std::vector<wxString> entries;
    const int count = Count();
    entries.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        entries.push_back(entries_.EntryAt(i));
    return entries;
}

long PictureListState::NumberAt(int index) const
{
    if (!HoldsIndex(index))
        return -1;
    const wxString entry = entries_.EntryAt(index);
    const int width = LeadingDigitCount(entry);
    unsigned long number = 0;
    // Leading zeros carry no weight: "012 Beach" with a width of 3 gives 12. Digits too large for
    // an unsigned long give -1.
    if (width == 0 || !entry.Left(width).ToULong(&number))
        return -1;
    return static_cast<long>(number);
}

int PictureListState::IndexOfNumber(long number) const
{
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        if (NumberAt(i) == number)
            return i;
    }
    return -1;
}

int PictureListState::TargetAfterNumber(long number) const
{
    // The leading :: reaches the free function that this method's name hides.
    return ::TargetAfterNumber(Entries(), number);
}

void PictureListState::FollowSelection(const wxArrayInt& selected)
{
    selected_ = selected;
    selectedCount_ = static_cast<int>(selected.GetCount());
    if (selectedCount_ == 0)
        return;
    // The bounds are the first and last elements as handed over, not the smallest and largest, so
    // the indices should come in ascending order.
    firstSelected_ = currentIndex_ = selected_[0];
    lastSelected_ = selected_.Last();
    // The list's own count: a folder may hold files the list does not show.
    selectAllPressed_ = selectedCount_ == Count() && selectedCount_ >= 2;
}

void PictureListState::SelectAll()
{
    allSelected_ = true;
    selected_.Clear();
    const int count = Count();
    selectedCount_ = count;
    for (int i = 0; i < count; ++i)
        selected_.Add(i);
    firstSelected_ = 0;
    // An empty list gives -1 here.
    lastSelected_ = count - 1;
    selectAllPressed_ = true;
}

// The count and the bounds stay as they were.
void PictureListState::ResetSelection()
{
    selected_.Clear();
    selectAllPressed_ = false;
}

void PictureListState::ClearSelection()
{
    selected_.Clear();
    selectedCount_ = 0;
}

// Indices 4, 2, 3 become 2, 3, 4 and give 3; 2 and 4 give -1. An empty selection gives 0.
int PictureListState::SortContiguous()
{
    SortSelection();
    for (size_t i = 1; i < selected_.GetCount(); ++i) {
        if (selected_[i] != selected_[i - 1] + 1) {
            selected_.Clear();
            return -1;
        }
    }
    return static_cast<int>(selected_.GetCount());
}

void PictureListState::SortSelection()
{
    selected_.Sort([](int* a, int* b) { return *a < *b ? -1 : (*a > *b ? 1 : 0); });
}

void PictureListState::SetSelectionBounds(int first, int last)
{
    firstSelected_ = first;
    lastSelected_ = last;
}

wxString PictureListState::KeptPathAt(int index) const
{
    if (index < 0 || !PathsAreTheList() || index >= static_cast<int>(paths_.GetCount()))
        return wxString();
    return paths_[static_cast<size_t>(index)];
}

void PictureListState::ForgetPathAt(int index)
{
    if (index >= 0 && PathsAreTheList() && index < static_cast<int>(paths_.GetCount()))
        paths_.RemoveAt(static_cast<size_t>(index));
}

void PictureListState::RenamePathAt(int index, const wxString& oldPath, const wxString& newPath)
{
    // The old path must match, so a shifted or foreign entry is left alone.
    if (index >= 0 && index < static_cast<int>(paths_.GetCount()) && paths_[static_cast<size_t>(index)] == oldPath)
        paths_[static_cast<size_t>(index)] = newPath;
}
