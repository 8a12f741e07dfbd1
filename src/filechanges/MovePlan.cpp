/*
 * Works out which picture names change when a folder's list is reordered or renumbered, without
 * touching a file. The planning functions each build four parallel pieces, the new order, the
 * final names, the flags for renamed places and the temporary names, and hand them to Finish,
 * which checks them for clashes and turns them into a ListRenamePlan. A refused plan has ok false
 * and a problem text, so callers look at ok before using the names. FilesOfPlan and
 * PlanWithFollowers then turn an accepted plan's changes into full paths tied to database rows,
 * and FormerNamesAfter carries the earlier names along so that PlanRestore can undo moves.
 */
#include "filechanges/MovePlan.h"

#include "base/PictureNames.h"
#include "filechanges/NameViews.h"

#include <algorithm>

namespace {

// Also the answer when names would clash in Finish or when a name is too short in PlanRunRenumber,
// not only when the number widths differ.
const char* const NotNumberedAlike =
    "The pictures of this folder are not numbered alike - open the folder again";

// The first `width` characters must all be digits; TargetAfterNumber gets the width from
// LeadingDigitCount of the same entry.
long NumberOf(const wxString& entry, int width)
{
    unsigned long value = 0;
    entry.Left(width).ToULong(&value);
    return static_cast<long>(value);
}

// Every entry starts with a number of `width` digits followed by something else.
bool NumberedAlike(const std::vector<wxString>& entries, int width)
{
    // The callers take the width from the first entry of a list. Without this test a list in which
    // no name has a number would count as numbered alike, with width 0.
    if (width <= 0)
        return false;
    return std::all_of(entries.begin(), entries.end(), [width](const wxString& e) {
        return LeadingDigitCount(e) == width;
    });
}

// Fills the changes from the final names, refusing a plan in which a temporary name equals
// a name the folder keeps or gets.
ListRenamePlan Finish(const std::vector<wxString>& entries, const std::vector<int>& order,
                      std::vector<wxString> finalNames, const std::vector<bool>& renamed,
                      const std::vector<wxString>& temporaries)
{
    // `order[pos]` is the old index of the entry that ends up at `pos`; finalNames, renamed and
    // temporaries are indexed by the new position, `entries` by the old one.
    ListRenamePlan plan;
    std::vector<std::wstring_view> names;
    names.reserve(finalNames.size());
    // The views point into the strings of finalNames, so that vector must stay unchanged until the
    // last search below; it is moved into the plan only after the loop.
    for (const wxString& name : finalNames)
        names.push_back(ViewOf(name));
    // One sort serves two checks: equal names become neighbours for adjacent_find, and the
    // temporary names can be looked up by binary search. Two equal final names would send two
    // files to one path, so such a plan is refused.
    std::sort(names.begin(), names.end());
    if (std::adjacent_find(names.begin(), names.end()) != names.end()) {
        plan.problem = NotNumberedAlike;
        return plan;
    }
    for (size_t pos = 0; pos < order.size(); ++pos) {
        const int index = order[pos];
        // A flagged entry whose name comes out the same is dropped here, so a plan can be ok and
        // have no changes. Places that are not renamed may have an empty temporary name, which is
        // never looked at.
        if (!renamed[pos] || finalNames[pos] == entries[index])
            continue;
        if (std::binary_search(names.begin(), names.end(), ViewOf(temporaries[pos]))) {
            // A fresh plan is returned because `plan` may already hold changes from earlier
            // positions.
            ListRenamePlan refused;
            refused.problem = NotNumberedAlike;
            return refused;
        }
        plan.changes.push_back({index, entries[index], finalNames[pos], temporaries[pos]});
    }
    plan.finalNames = std::move(finalNames);
    plan.ok = true;
    return plan;
}

} // namespace

wxString FormatNumber(long number, int width)
{
    // The digit loop below works only for a number and a width that are not negative; other values
    // go through the general formatting.
    if (number < 0 || width < 0)
        return wxString::Format("%0*ld", width, number);
    // Every name of a renumbered folder is made here: no format parsing per name.
    wchar_t digits[32];
    wchar_t* end = digits + 32;
    wchar_t* at = end;
    // The digits are written from the end of the buffer backwards, and the loop runs at least once
    // so that 0 gives "0". The width is a minimum: 7 at width 3 gives "007", while 1234 at width 3
    // stays "1234".
    do {
        *--at = static_cast<wchar_t>(L'0' + number % 10);
        number /= 10;
    } while (number > 0);
    wxString text;
    const int length = static_cast<int>(end - at);
    if (width > length)
        text.append(static_cast<size_t>(width - length), '0');
    text.append(at, static_cast<size_t>(length));
    return text;
}

int DecimalDigits(long number)
{
    int digits = 1;
    while (number >= 10) {
        number /= 10;
        ++digits;
    }
    return digits;
}

ListRenamePlan PlanMove(const std::vector<wxString>& entries, int first, int count, int direction,
                        int target)
{
    ListRenamePlan refused;
    const int n = static_cast<int>(entries.size());
    // This also rules out an empty list, so entries[0] can be read below, and it keeps the bounds
    // of both clamps in order.
    if (count <= 0 || first < 0 || first + count > n) {
        refused.problem = "Nothing to move";
        return refused;
    }
    const int width = LeadingDigitCount(entries[0]);
    if (!NumberedAlike(entries, width)) {
        refused.problem = NotNumberedAlike;
        return refused;
    }
    const int last = first + count - 1;
    std::vector<int> order;
    order.reserve(n);
    // Does nothing when `to` is below `from`, so the blocks before, between and after the
    // selection may be empty.
    const auto append = [&order](int from, int to) {
        for (int i = from; i <= to; ++i)
            order.push_back(i);
    };
    // The positions from the target to the selection's far end are renamed; each takes the
    // number its place had, so a gap a deletion left stays where it is and the others keep
    // their names.
    int renamedFrom = 0;
    int renamedTo = 0;
    if (direction == MoveUp) {
        // Example: "001-a", "002-b", "004-c", "005-d" with first 2, count 1 and target 1 gives the
        // order 0, 2, 1, 3 and renames positions 1 to 2. The result is "002-c" and "004-b", and
        // number 3 stays unused.
        const int t = std::clamp(target, 0, first);
        append(0, t - 1);
        append(first, last);
        append(t, first - 1);
        append(last + 1, n - 1);
        renamedFrom = t;
        renamedTo = last;
    } else {
        // `target` is an index in the old list, so the selection ends at position t - 1. Moving
        // entry 0 down to target 2 gives the order 1, 0, 2 and so on. A target of last + 1 leaves
        // the order as it is and ends in an ok plan without changes.
        const int t = std::clamp(target, last + 1, n);
        append(0, first - 1);
        append(last + 1, t - 1);
        append(first, last);
        append(t, n - 1);
        renamedFrom = first;
        renamedTo = t - 1;
    }
    std::vector<wxString> finalNames(n);
    std::vector<wxString> temporaries(n);
    std::vector<bool> renamed(n);
    for (int pos = 0; pos < n; ++pos) {
        const wxString& old = entries[order[pos]];
        renamed[pos] = pos >= renamedFrom && pos <= renamedTo;
        if (!renamed[pos]) {
            finalNames[pos] = old;
            continue;
        }
        // The number comes from the entry that stood at this position, the rest from the entry
        // that moves in.
        finalNames[pos] = entries[pos].Left(width) + old.Mid(width);
        temporaries[pos] = finalNames[pos];
        // The separator is overwritten, so "002-c" goes through "002zc". Each temporary name keeps
        // its final number, which keeps them apart from one another.
        temporaries[pos][width] = 'z';
    }
    return Finish(entries, order, std::move(finalNames), renamed, temporaries);
}

ListRenamePlan PlanRestore(const std::vector<wxString>& entries,
                           const std::vector<wxString>& formerNames,
                           const std::vector<wxString>& formerList)
{
    ListRenamePlan refused;
    // Set in advance, as both the size check and a failed lookup return with this text.
    refused.problem = "Nothing to move";
    const size_t n = entries.size();
    if (n == 0 || formerNames.size() != n || formerList.size() != n)
        return refused;
    const int width = LeadingDigitCount(formerList[0]);
    if (!NumberedAlike(formerList, width) || !NumberedAlike(entries, width)) {
        refused.problem = NotNumberedAlike;
        return refused;
    }
    // Maps each former name to the present index of the entry that bore it. With "001-b", "002-a"
    // now and the former names "002-b", "001-a", the former list "001-a", "002-b" gives the order
    // 1, 0.
    std::map<wxString, int> now;
    for (size_t i = 0; i < n; ++i)
        now[formerNames[i]] = static_cast<int>(i);
    std::vector<int> order(n);
    std::vector<bool> renamed(n);
    std::vector<wxString> temporaries(n);
    for (size_t pos = 0; pos < n; ++pos) {
        // As the sizes match, each lookup must succeed and Finish refuses equal names in
        // formerList, an accepted order uses every entry exactly once.
        const auto found = now.find(formerList[pos]);
        if (found == now.end())
            return refused;
        order[pos] = found->second;
        renamed[pos] = entries[found->second] != formerList[pos];
        temporaries[pos] = formerList[pos];
        temporaries[pos][width] = 'z';
    }
    return Finish(entries, order, formerList, renamed, temporaries);
}

std::vector<wxString> FormerNamesAfter(const ListRenamePlan& plan,
                                       const std::vector<wxString>& entries,
                                       const std::vector<wxString>& formerNames)
{
    std::map<wxString, wxString> former;
    for (size_t i = 0; i < entries.size() && i < formerNames.size(); ++i)
        former[entries[i]] = formerNames[i];
    // New names need a map of their own, because one entry's new name can be another's old name:
    // when "001-x" and "002-x" swap places, each takes over the other's name. The lookup below
    // therefore tries `renamed` first and falls back to `former` for names that were kept.
    std::map<wxString, wxString> renamed;
    for (const NameChange& change : plan.changes)
        renamed[change.newName] = former[change.oldName];
    std::vector<wxString> after;
    after.reserve(plan.finalNames.size());
    for (const wxString& name : plan.finalNames) {
        const auto moved = renamed.find(name);
        after.push_back(moved != renamed.end() ? moved->second : former[name]);
    }
    return after;
}

int TargetAfterNumber(const std::vector<wxString>& entries, long number)
{
    for (size_t i = 0; i < entries.size(); ++i) {
        // The width is read per entry, so the list need not be numbered alike; entries without a
        // number are passed over. With the numbers 1, 2, 4, both 2 and 3 give index 2, and 9 gives
        // the size 3.
        const int width = LeadingDigitCount(entries[i]);
        if (width > 0 && NumberOf(entries[i], width) > number)
            return static_cast<int>(i);
    }
    return static_cast<int>(entries.size());
}

ListRenamePlan PlanRenumber(const std::vector<wxString>& entries, long start, int digits)
{
    ListRenamePlan refused;
    const long n = static_cast<long>(entries.size());
    if (start < 0) {
        refused.problem = "Number should not be negative";
        return refused;
    }
    if (digits < 2 || digits > 6) {
        refused.problem = "Number of digits is between 2 and 6";
        return refused;
    }
    // Only the highest number needs the check: three entries from 98 on end at 100 and do not fit
    // into 2 digits. An empty list skips it and gets an ok plan without changes.
    if (n > 0 && DecimalDigits(start + n - 1) > digits) {
        refused.problem = "Not enough digits to proceed";
        return refused;
    }
    std::vector<int> order(n);
    std::vector<wxString> finalNames(n);
    std::vector<wxString> temporaries(n);
    std::vector<bool> renamed(n, true);
    for (long i = 0; i < n; ++i) {
        order[i] = static_cast<int>(i);
        const wxString& old = entries[i];
        const int w = LeadingDigitCount(old);
        // Only the digits are cut off, so the separator stays with the caption; a name without a
        // number gets DoubleDash in front instead.
        const wxString rest = w > 0 ? old.Mid(w) : DoubleDash + old;
        const wxString number = FormatNumber(start + i, digits);
        finalNames[i] = number + rest;
        // The letter is inserted here, not written over the separator: "12-a" renumbered to 5 with
        // 3 digits becomes "005-a" by way of "005Y-a".
        temporaries[i] = number + "Y" + rest;
    }
    return Finish(entries, order, std::move(finalNames), renamed, temporaries);
}

ListRenamePlan PlanRunRenumber(const std::vector<wxString>& entries, int firstIndex,
                               long firstNumber, int count, int direction, int width)
{
    ListRenamePlan refused;
    const int n = static_cast<int>(entries.size());
    // Any direction other than MoveDown counts backwards, in the list and in the numbers alike:
    // from index 5 with count 3 the entries 5, 4, 3 get firstNumber, then one less, then two less.
    // That is why the range check takes the lower and the higher end.
    const int step = direction == MoveDown ? 1 : -1;
    const int lastIndex = firstIndex + step * (count - 1);
    if (count < 0 || width <= 0 || (count > 0 && (std::min(firstIndex, lastIndex) < 0
                                                  || std::max(firstIndex, lastIndex) >= n))) {
        refused.problem = "Nothing to move";
        return refused;
    }
    std::vector<int> order(n);
    // Starts as a copy of the entries, so names outside the run stay and Finish checks the new
    // names against them.
    std::vector<wxString> finalNames(entries);
    std::vector<wxString> temporaries(n);
    std::vector<bool> renamed(n, false);
    for (int i = 0; i < n; ++i)
        order[i] = i;
    for (int k = 0; k < count; ++k) {
        const int index = firstIndex + step * k;
        wxString name = entries[index];
        // The name needs a separator and at least one character after it, since name[width + 1]
        // may be read below.
        if (static_cast<int>(name.length()) <= width + 1) {
            refused.problem = NotNumberedAlike;
            return refused;
        }
        // A "*" in the separator's place stands for the character after it.
        if (name[width] == '*')
            name[width] = name[width + 1];
        renamed[index] = true;
        // The first `width` characters are replaced, so `width` must be that of the present
        // numbers. At width 3, "012*-a" first becomes "012--a"; with number 13 it ends as "013--a"
        // by way of "013Z-a".
        finalNames[index] = FormatNumber(firstNumber + step * k, width) + name.Mid(width);
        temporaries[index] = finalNames[index];
        temporaries[index][width] = 'Z';
    }
    return Finish(entries, order, std::move(finalNames), renamed, temporaries);
}

std::vector<FileWithRows> FilesOfPlan(const ListRenamePlan& plan, const wxString& folder,
                                      const wxString& extension,
                                      const std::map<wxString, std::vector<wxString>>& rowIds)
{
    std::vector<FileWithRows> files;
    files.reserve(plan.changes.size());
    for (const NameChange& c : plan.changes) {
        // The map is keyed by the old file name with its extension. A picture without an entry is
        // still renamed, with an empty list of row ids.
        const auto ids = rowIds.find(c.oldName + extension);
        files.push_back({{folder + c.oldName + extension, folder + c.newName + extension,
                          folder + c.temporaryName + extension, false},
                         ids == rowIds.end() ? std::vector<wxString>() : ids->second,
                         c.newName + extension});
    }
    return files;
}

PlannedRenames PlanWithFollowers(wxSQLite3Database& db, const ListRenamePlan& plan,
                                 const wxString& masterFolder, const wxString& folder,
                                 const wxString& extension, int folderIndex)
{
    // The row ids are asked of `planned` for each old file name within the folder, where
    // FilesOfPlan gets them ready in a map. Entries that keep their names are not in plan.changes
    // and so are not added.
    PlannedRenames planned(db, masterFolder);
    for (const NameChange& c : plan.changes)
        planned.AddPicture({folder + c.oldName + extension, folder + c.newName + extension,
                            folder + c.temporaryName + extension, false},
                           planned.RowIdsOf(folderIndex, c.oldName + extension), c.newName + extension,
                           false);
    return planned;
}
