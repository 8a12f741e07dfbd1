/*
 * Exercises the rules by which numbered pictures in folders become collections with captions and
 * small thumbnails. The caption, size, order, name and scrolling tests pass plain values and
 * compare results, so they need no disk. The listing, deleting and saving tests build real folder
 * trees in temporary folders, some with symbolic links to a second temporary folder, and then read
 * the disk back to see what was touched. A plan from PlanCollectionThumbnails passes its number
 * and caption on to CollectionThumbnailName, which makes the file name.
 */
#include "search/Collections.h"
#include "search/CorvaneGroupName.h"
#include "search/CorvaneNewFolderDTX.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <unistd.h>

namespace {

TEST(Collections, CaptionsThumbnailNamesAndSizes)
{
    // The folder, the number, the blanks and the extension all go; what lies between is the
    // caption.
    EXPECT_EQ(CollectionCaption("/c/Family/03  Anna Smith.JPG"), "Anna Smith");
    // Only the first two blanks split the name.
    EXPECT_EQ(CollectionCaption("12  Jean  Paul"), "Jean  Paul");
    EXPECT_EQ(CollectionCaption("NoNumber.JPG"), "NoNumber");
    // The number is padded to two digits but not cut, so 1 gives "01" and 100 stays "100".
    EXPECT_EQ(CollectionThumbnailName(1, "Adam"), "01  Adam.JPG");
    EXPECT_EQ(CollectionThumbnailName(100, "Zoe"), "100  Zoe.JPG");

    // The longer side becomes 60 and the other follows in proportion: 4000 x 3000 gives 3000 * 60
    // / 4000 = 45. For 6000 x 10 the short side would be 0.1 pixel, so it is raised to 1. The
    // small 100 x 100 picture shows that the result is scaled to 60 as well.
    const struct {
        wxSize picture, thumbnail;
    } sizes[] = {
        {{4000, 3000}, {60, 45}}, {{3000, 4000}, {45, 60}}, {{100, 100}, {60, 60}},
        // A very long strip still gets a visible side.
        {{6000, 10}, {60, 1}},    {{1, 5000}, {1, 60}},
    };
    for (const auto& s : sizes)
        EXPECT_EQ(CollectionThumbnailSize(s.picture), s.thumbnail) << s.picture.x;
}

// Both separators of a picture name end its number: a picture that is only numbered gives its
// name's rest, not its number.
TEST(Collections, TheCaptionFollowsEitherSeparatorOfAPictureName)
{
    // Before two dashes a number of two or six digits is dropped, while one or seven digits leave
    // the name whole. Two blanks split the name even behind a word, as in "Trip  Anna". The first
    // separator decides: later dashes or blanks belong to the caption.
    const std::pair<const char*, const char*> names[] = {
        {"01--Anna.JPG", "Anna"},
        {"/c/Family/000123--Anna.JPG", "Anna"},
        {"07  Anna.JPG", "Anna"},
        {"01--Anna  Smith.JPG", "Anna  Smith"},
        {"12  Jean--Paul.JPG", "Jean--Paul"},
        // Not a picture's number: the name as it stands, or its part behind two blanks.
        {"Jean--Paul.JPG", "Jean--Paul"},
        {"1--Anna.JPG", "1--Anna"},
        {"1234567--Anna.JPG", "1234567--Anna"},
        {"Trip  Anna.JPG", "Anna"},
    };
    for (const auto& [name, caption] : names)
        EXPECT_EQ(CollectionCaption(name), caption) << name;

    // The entries mix both separators and are out of caption order. The new numbers come from the
    // sorted position, not from the entry: Anna goes from 03 to 02 and Zoe from 01 to 03, and the
    // names made use two blanks throughout.
    wxArrayString entries;
    for (const char* e : {"01--Zoe", "02  Adam", "03--Anna"})
        entries.Add(e);
    std::vector<wxString> made;
    for (const CollectionThumbnail& t : PlanCollectionThumbnails(entries))
        made.push_back(CollectionThumbnailName(t.number, t.caption));
    EXPECT_EQ(made, (std::vector<wxString>{"01  Adam.JPG", "02  Anna.JPG", "03  Zoe.JPG"}));
}

// Every entry gets its own thumbnail; two of one caption keep their order in the list.
TEST(Collections, ThumbnailsFollowTheCaptionOrderAndMatchCaptionsExactly)
{
    // Ann is the start of Anna, so a comparison by prefix would confuse the two. Adam appears
    // twice, at positions 1 and 4, and both must survive in that order.
    wxArrayString entries;
    for (const char* e : {"07  Zoe", "12  Adam", "13  Anna", "14  Ann", "15  Adam"})
        entries.Add(e);
    const std::vector<CollectionThumbnail> plan = PlanCollectionThumbnails(entries);
    // Stops here on a wrong size, because the loop below runs over the plan and would read past
    // the five expected rows.
    ASSERT_EQ(plan.size(), 5u);
    const struct {
        const char* caption;
        int entry;
    } expected[] = {{"Adam", 1}, {"Adam", 4}, {"Ann", 3}, {"Anna", 2}, {"Zoe", 0}};
    // Thumbnail numbers count from 1, whereas entryIndex is the zero-based position in the list
    // handed in: the first thumbnail is number 1 and points to entry 1, "12  Adam".
    for (size_t i = 0; i < plan.size(); ++i) {
        EXPECT_EQ(plan[i].number, static_cast<int>(i) + 1);
        EXPECT_EQ(plan[i].caption, expected[i].caption);
        EXPECT_EQ(plan[i].entryIndex, expected[i].entry) << expected[i].caption;
    }
}

TEST(Collections, NamesAreCheckedWhole)
{
    // Accented letters are accepted; the conversion from UTF-8 keeps É intact whatever the locale
    // is.
    for (const char* good : {"Family", "Cousins 2019", "Élodie"})
        EXPECT_TRUE(IsAcceptedCollectionName(wxString::FromUTF8(good))) << good;
    // A separator, colon, star, question mark or dot spoils a name wherever it stands, and so does
    // a leading blank. The empty name is refused too.
    for (const char* bad : {"", ".", "..", "a/b", "a:b", "a.b", "a*b", "end?", " lead"})
        EXPECT_FALSE(IsAcceptedCollectionName(bad)) << bad;
}

// A row scrolls through a longer collection up to its last picture, and no further either way.
TEST(Collections, ARowScrollsToTheLastPictureAndBack)
{
    // The new start is first + steps, held between 0 and count - cells. With 24 pictures in 20
    // cells the last start is 4, so 9 steps from 0 end at 4. Fewer pictures than cells leave only
    // 0. A start of 10 is pulled back to 4 even when no step is made.
    const struct {
        int first, count, cells, steps, expected;
    } cases[] = {
        {0, 24, 20, 1, 1},   {0, 24, 20, 4, 4},   {0, 24, 20, 9, 4},  {3, 24, 20, -1, 2},
        {2, 24, 20, -7, 0},  {0, 12, 20, 3, 0},   {0, 20, 20, 1, 0},  {4, 24, 20, 0, 4},
        {0, 24, 0, 30, 24},  {10, 24, 20, 0, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScrolledCollectionStart(c.first, c.count, c.cells, c.steps), c.expected)
            << c.first << " " << c.count << " " << c.cells << " " << c.steps;
}

TEST(Collections, FoldersAreListedAtAnyDepthWithoutFollowingLinks)
{
    // The link needs a target outside the tree with a folder in it, so that following the link
    // would show up in the list as an extra entry.
    TempDir root, outside;
    ASSERT_TRUE(MakeFolders(root / "Family/Cousins"));
    ASSERT_TRUE(MakeFolders(root / ".hidden"));
    ASSERT_TRUE(MakeFolders(outside / "Elsewhere"));
    ASSERT_EQ(symlink(outside.Path().fn_str(), (root / "Link").fn_str()), 0);
    // Hidden folders count, a parent comes before its sub-folder, and neither the link nor
    // "Elsewhere" behind it appears.
    EXPECT_EQ(ListCollectionFolders(root.Path()),
              (std::vector<wxString>{root / ".hidden", root / "Family", root / "Family/Cousins"}));
    // An empty root gives an empty list instead of a walk from some other place.
    EXPECT_TRUE(ListCollectionFolders(wxString()).empty());
}

TEST(Collections, OnlyJpegFilesDirectlyInTheFolderAreItsPictures)
{
    TempDir root;
    ASSERT_TRUE(MakeFolders(root / "Family/Sub"));
    // Each of the last three names breaks one rule: wrong type, hidden, or in a sub-folder. The
    // two that remain differ in the case of their extension and are written in reverse, so the
    // result also shows the sorting.
    for (const char* name : {"02  Bob.JPG", "01  Ann.jpg", "03  Cy.png", ".04  Hidden.JPG",
                             "Sub/05  Deep.JPG"})
        ASSERT_TRUE(WriteTextFile(root / "Family/" + name, "x"));
    EXPECT_EQ(CollectionPictures(root / "Family"),
              (std::vector<wxString>{root / "Family/01  Ann.jpg", root / "Family/02  Bob.JPG"}));
}

TEST(Collections, DeletingStaysInsideTheRootAndFollowsNoLink)
{
    TempDir root, outside;
    ASSERT_TRUE(WriteTextFile(outside / "keep.JPG", "keep"));
    ASSERT_TRUE(MakeFolders(root / "Family/Sub"));
    ASSERT_TRUE(MakeFolders(root / "Friends"));
    ASSERT_TRUE(WriteTextFile(root / "Family/01  Ann.JPG", "a"));
    ASSERT_TRUE(WriteTextFile(root / "Family/Sub/02  Bob.JPG", "b"));
    ASSERT_TRUE(WriteTextFile(root / "Friends/01  Cy.JPG", "c"));
    // A link inside the collection is the risky case: a recursive delete that went through it
    // would empty the folder outside.
    ASSERT_EQ(symlink(outside.Path().fn_str(), (root / "Family/Link").fn_str()), 0);

    EXPECT_TRUE(DeleteCollection(root.Path(), root / "Family"));
    EXPECT_EQ(ReadWholeFile(outside / "keep.JPG"), "keep");
    // The nested collection goes with it, the link inside it without what it points to.
    EXPECT_EQ(SortedFolderEntries(root.Path()), std::vector<wxString>{"Friends"});
    EXPECT_EQ(SortedFolderEntries(outside.Path()), std::vector<wxString>{"keep.JPG"});
    EXPECT_EQ(ReadWholeFile(root / "Friends/01  Cy.JPG"), "c");
    // Gone: nothing is left to delete, and that is no success.
    EXPECT_FALSE(DeleteCollection(root.Path(), root / "Family"));

    ASSERT_EQ(symlink(outside.Path().fn_str(), (root / "Link").fn_str()), 0);
    // Four refusals: the root itself, a folder elsewhere, a path that climbs out with "..", and a
    // link that lies directly below the root but leads out of it.
    for (const wxString& refused : {root.Path(), outside.Path(), root / "../x", root / "Link"}) {
        EXPECT_FALSE(DeleteCollection(root.Path(), refused)) << refused;
    }
    // A false result alone would not prove that nothing was removed, so the files on both sides
    // are read again.
    EXPECT_EQ(ReadWholeFile(outside / "keep.JPG"), "keep");
    EXPECT_EQ(ReadWholeFile(root / "Friends/01  Cy.JPG"), "c");
}

TEST(Collections, AThumbnailNeverReplacesAFile)
{
    TempDir folder;
    wxImage image(60, 45);
    // The existing file is plain text, so any write by SaveThumbnail would change what is read
    // back.
    ASSERT_TRUE(WriteTextFile(folder / "01  Ann.JPG", "older"));
    EXPECT_FALSE(SaveThumbnail(image, folder / "01  Ann.JPG"));
    EXPECT_EQ(ReadWholeFile(folder / "01  Ann.JPG"), "older");
    ASSERT_TRUE(SaveThumbnail(image, folder / "02  Bob.JPG"));
    // The picture is decoded again, which shows that a real JPEG of the given size was written and
    // not just a file of that name.
    wxImage back;
    ASSERT_TRUE(back.LoadFile(folder / "02  Bob.JPG", wxBITMAP_TYPE_JPEG));
    EXPECT_EQ(back.GetSize(), wxSize(60, 45));
}

TEST(Collections, TheUnusedCollectionClassesAreRegistered)
{
    // wxCreateDynamicObject looks a class up by its name in the run-time class table of wxWidgets
    // and gives null for an unknown one. The caller owns the object; deleting null does nothing,
    // so the loop can go on after a failure.
    for (const char* name : {"CorvaneGroupName", "CorvaneGroupNameDTX", "CorvaneNewFolderDTX"}) {
        wxObject* made = wxCreateDynamicObject(name);
        EXPECT_NE(made, nullptr) << name;
        delete made;
    }
}

} // namespace
