/*
 * Checks the state kept beside a picture list: the selection, the number read from an entry's name
 * and the path kept for an entry. The state fetches the entries from a source by index, so a test
 * can change the names under it and the next call goes by the new ones. Places count from 0, and
 * -1 answers for a number that is not there. No window is needed, just the source.
 */
#include "mainpanel/PictureListState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Entries : public PictureListState::EntrySource {
public:
    std::vector<wxString> names;
    int EntryCount() const override { return static_cast<int>(names.size()); }
    // The call at() throws for an index outside the list, so the state must check the range before
    // it asks; NumberAt(5) and NumberAt(-1) below depend on that.
    wxString EntryAt(int index) const override { return names.at(static_cast<size_t>(index)); }
};

wxArrayInt Indices(std::initializer_list<int> list)
{
    wxArrayInt indices;
    for (int i : list)
        indices.Add(i);
    return indices;
}

} // namespace

// In date order and after gaps the place of a picture is not its number: the state reads the
// number from the entry's name.
TEST(PictureListState, NumbersComeFromTheNamesNotThePlaces)
{
    Entries entries;
    entries.names = {"07--Beach", "03--Dune", "12  Harbour", "Notes", "004--Gull"};
    const PictureListState list(entries);
    struct Case {
        int index;
        long number;
    };
    // 07 and 004 lose their leading zeros. Notes has no number, and 5 and -1 lie outside the five
    // entries; those three give -1.
    for (const Case& c : {Case{0, 7}, Case{1, 3}, Case{2, 12}, Case{3, -1}, Case{4, 4},
                          Case{5, -1}, Case{-1, -1}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(list.NumberAt(c.index), c.number);
    }
    EXPECT_EQ(list.IndexOfNumber(3), 1);
    EXPECT_EQ(list.IndexOfNumber(4), 4);
    EXPECT_EQ(list.IndexOfNumber(1), -1);
    // Just after 7: in front of the first entry with a higher number.
    EXPECT_EQ(list.TargetAfterNumber(7), 2);
    // Nothing is above 12, so the target is 5, one past the last entry.
    EXPECT_EQ(list.TargetAfterNumber(12), 5);
    EXPECT_EQ(list.Entries(), entries.names);
}

TEST(PictureListState, ASelectionOfTheWholeListCountsAsSelectAll)
{
    Entries entries;
    entries.names = {"01--a", "02--b", "03--c"};
    PictureListState list(entries);

    list.FollowSelection(Indices({1}));
    EXPECT_EQ(list.SelectedCount(), 1);
    EXPECT_EQ(list.FirstSelected(), 1);
    EXPECT_EQ(list.LastSelected(), 1);
    EXPECT_EQ(list.CurrentIndex(), 1);
    EXPECT_FALSE(list.SelectAllPressed());

    list.FollowSelection(Indices({0, 1, 2}));
    EXPECT_TRUE(list.SelectAllPressed());
    EXPECT_EQ(list.LastSelected(), 2);
    EXPECT_FALSE(list.AllSelected()) << "only the button selects all";

    // Nothing selected: the bounds of the last selection stay.
    list.FollowSelection(wxArrayInt());
    EXPECT_EQ(list.SelectedCount(), 0);
    EXPECT_EQ(list.FirstSelected(), 0);
    EXPECT_EQ(list.LastSelected(), 2);

    // A single entry is never "all".
    entries.names = {"01--a"};
    list.FollowSelection(Indices({0}));
    EXPECT_FALSE(list.SelectAllPressed());
}

TEST(PictureListState, SelectAllAndItsReset)
{
    Entries entries;
    entries.names = {"01--a", "02--b", "03--c", "04--d"};
    PictureListState list(entries);
    list.SelectAll();
    EXPECT_TRUE(list.AllSelected());
    EXPECT_TRUE(list.SelectAllPressed());
    EXPECT_EQ(list.Selected(), Indices({0, 1, 2, 3}));
    EXPECT_EQ(list.SelectedCount(), 4);
    EXPECT_EQ(list.FirstSelected(), 0);
    EXPECT_EQ(list.LastSelected(), 3);

    list.ResetSelection();
    EXPECT_TRUE(list.Selected().IsEmpty());
    EXPECT_FALSE(list.SelectAllPressed());
    list.ClearSelection();
    EXPECT_EQ(list.SelectedCount(), 0);
}

TEST(PictureListState, OnlyAContiguousSelectionMoves)
{
    Entries entries;
    entries.names = {"01--a", "02--b", "03--c", "04--d", "05--e"};
    PictureListState list(entries);
    struct Case {
        wxArrayInt taken;
        int result;
        wxArrayInt kept;
    };
    // The result is the number of entries when they form one run: 3, 1, 2 is sorted to 1, 2, 3 and
    // gives 3. A gap, as between 0 and 2, gives -1 and empties the selection; no selection gives
    // 0.
    for (const Case& c : {Case{Indices({3, 1, 2}), 3, Indices({1, 2, 3})},
                          Case{Indices({4}), 1, Indices({4})},
                          Case{Indices({0, 2}), -1, wxArrayInt()},
                          Case{wxArrayInt(), 0, wxArrayInt()}}) {
        list.TakeSelection(c.taken);
        EXPECT_EQ(list.SortContiguous(), c.result);
        EXPECT_EQ(list.Selected(), c.kept);
    }
}

// The kept paths stand for the entries only while there is one for each of them.
TEST(PictureListState, KeptPathsFollowTheirEntries)
{
    Entries entries;
    entries.names = {"01--a", "02--b", "03--c"};
    PictureListState list(entries);
    list.SetPaths(wxArrayString());
    list.AddPath("/x/01--a.JPG");
    list.AddPath("/y/02--b.JPG");
    EXPECT_EQ(list.KeptPathAt(0), wxString()) << "two paths for three entries";
    // With the paths incomplete no index can be tied to an entry, so nothing is removed and both
    // paths stay.
    list.ForgetPathAt(0);
    EXPECT_EQ(list.Paths().GetCount(), 2u);

    list.AddPath("/z/03--c.JPG");
    EXPECT_EQ(list.KeptPathAt(1), "/y/02--b.JPG");
    EXPECT_EQ(list.KeptPathAt(3), wxString());
    // A rename applies when the old path given is the one kept there; /y/other.JPG is not, so the
    // path stays.
    list.RenamePathAt(1, "/y/other.JPG", "/y/02--B.JPG");
    EXPECT_EQ(list.KeptPathAt(1), "/y/02--b.JPG");
    list.RenamePathAt(1, "/y/02--b.JPG", "/y/02--B.JPG");
    EXPECT_EQ(list.KeptPathAt(1), "/y/02--B.JPG");

    // The entry leaves the list after its path.
    list.ForgetPathAt(1);
    entries.names.erase(entries.names.begin() + 1);
    // Two paths for two entries again, so place 1 answers with the former third.
    EXPECT_EQ(list.KeptPathAt(1), "/z/03--c.JPG");
    list.ClearPaths();
    EXPECT_TRUE(list.Paths().IsEmpty());
}
