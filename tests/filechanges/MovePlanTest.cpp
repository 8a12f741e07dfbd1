/*
 * Plans new numbers for a list of pictures and carries the plans out, checking that no file, row
 * or follower ends up under another's name. Planning works on names alone: a move or a renumbering
 * yields the final list and, for the entries renamed, their old, temporary and new names. The disk
 * tests turn a plan into file renames, run them alone or together with the database rows, and read
 * file contents to tell which picture went where. When a name is blocked or a row update fails,
 * files and rows must come back as they were.
 */
#include "filechanges/MovePlan.h"

#include "support/MessageRecorder.h"
#include "support/NoQuestions.h"
#include "support/ShownChange.h"
#include "support/PictureFolderFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <numeric>
#include <random>
#include <set>

namespace {

// Entries 1..n of width w, each with a caption naming its original position.
std::vector<wxString> Numbered(int n, int width = 3)
{
    // Captions count from 0 and numbers from 1: n = 3 gives '001  c0', '002  c1' and '003  c2'. As
    // the captions differ, an entry can be recognised after a move.
    std::vector<wxString> entries;
    for (int i = 0; i < n; ++i)
        entries.push_back(FormatNumber(i + 1, width) + "  c" + wxString::Format("%d", i));
    return entries;
}

// Both ends are included; the result is empty when from is above to.
std::vector<int> Range(int from, int to)
{
    std::vector<int> r;
    for (int i = from; i <= to; ++i)
        r.push_back(i);
    return r;
}

// Joins the parts in order, so that an expected order can be written as blocks: {0, 1}, Range(4,
// 6) and {2, 3} give 0 1 4 5 6 2 3.
std::vector<int> Concat(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The plan's final list must be the entries in `order`, each renumbered by its position.
void ExpectOrder(const ListRenamePlan& plan, const std::vector<wxString>& entries,
                 const std::vector<int>& order)
{
    // An ASSERT leaves this helper but not the calling test. It guards the loop below, which reads
    // finalNames at the positions of order.
    ASSERT_TRUE(plan.ok) << plan.problem;
    ASSERT_EQ(plan.finalNames.size(), order.size());
    // Must agree with the default width of Numbered, since the text after the digits is cut off at
    // this place.
    const int width = 3;
    std::set<int> changed;
    for (size_t pos = 0; pos < order.size(); ++pos) {
        EXPECT_EQ(plan.finalNames[pos],
                  FormatNumber(static_cast<long>(pos) + 1, width) + entries[order[pos]].Mid(width))
            << "position " << pos;
        // Collects the entries that change their place, by original index. The plan must rename
        // exactly these: an entry that stays where it was keeps its file untouched.
        if (order[pos] != static_cast<int>(pos))
            changed.insert(order[pos]);
    }
    std::set<int> planned;
    for (const NameChange& c : plan.changes) {
        planned.insert(c.index);
        EXPECT_EQ(c.oldName, entries[c.index]);
        // The first pass must not take the final name yet, as another file may still hold it. The
        // 'z' stands right after the digits, where a normal entry has its separator.
        EXPECT_NE(c.temporaryName, c.newName);
        EXPECT_EQ(c.temporaryName[width], 'z');
    }
    EXPECT_EQ(planned, changed);
}

// One move and the order it must give. first and selected describe the block that moves, target is
// the index, counted before the move, that the block goes in front of, and order[pos] is the
// original index of the entry that ends up at pos.
struct MoveCase {
    const char* name;
    int count;
    int first;
    int selected;
    int direction;
    int target;
    std::vector<int> order;
};

} // namespace

// Numbers are padded with zeros to the width and never cut; a negative one keeps its sign.
TEST(FormatNumber, PadsToTheWidthAndNeverCuts)
{
    // The sign counts towards the width, so -5 in 3 is '-05'. A number longer than the width is
    // written in full: 1234 in 2 stays '1234'.
    const struct {
        long number;
        int width;
        const char* text;
    } cases[] = {
        {0, 1, "0"},     {0, 4, "0000"},   {7, 3, "007"},           {42, 2, "42"},
        {1234, 2, "1234"}, {999999, 6, "999999"}, {1000000, 6, "1000000"}, {5, 0, "5"},
        {-5, 3, "-05"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.number, c.width), c.text) << c.number << " in " << c.width;
}

TEST(MovePlan, MovesTheSelectionAndClosesUpBehindIt)
{
    // Targets outside the list are brought to its ends: -7 puts the block at the start, 21 in a
    // list of 12 at the end. A target inside the selection, 5 for the entries 3 to 5, changes
    // nothing, and neither does moving the whole list. In 'one down' 5 and 6 go in front of index
    // 8, so 7 comes before them.
    const std::vector<MoveCase> cases = {
        {"one up", 10, 5, 2, MoveUp, 4, Concat({Range(0, 3), {5, 6, 4}, Range(7, 9)})},
        {"one down", 10, 5, 2, MoveDown, 8, Concat({Range(0, 4), {7, 5, 6}, {8, 9}})},
        {"ten down", 30, 3, 2, MoveDown, 15, Concat({{0, 1, 2}, Range(5, 14), {3, 4}, Range(15, 29)})},
        {"ten up", 30, 20, 2, MoveUp, 10, Concat({Range(0, 9), {20, 21}, Range(10, 19), Range(22, 29)})},
        {"ten up past the start", 30, 3, 2, MoveUp, -7, Concat({{3, 4, 0, 1, 2}, Range(5, 29)})},
        {"ten down past the end", 12, 8, 2, MoveDown, 21, Concat({Range(0, 7), {10, 11, 8, 9}})},
        {"to the start", 10, 5, 2, MoveUp, 0, Concat({{5, 6}, Range(0, 4), Range(7, 9)})},
        {"to the end", 10, 2, 2, MoveDown, 10, Concat({{0, 1}, Range(4, 9), {2, 3}})},
        {"single entry up", 5, 4, 1, MoveUp, 3, {0, 1, 2, 4, 3}},
        {"target inside the selection", 10, 3, 3, MoveDown, 5, Range(0, 9)},
        {"whole list", 6, 0, 6, MoveDown, 7, Range(0, 5)},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto entries = Numbered(c.count);
        ExpectOrder(PlanMove(entries, c.first, c.selected, c.direction, c.target), entries, c.order);
    }
}

TEST(MovePlan, SameCaptionsKeepTheirSeparatorsAndOnlyTheMovedChange)
{
    // 001 to 010 all captioned Beach; 006 and 007 one place up.
    std::vector<wxString> entries;
    for (int i = 1; i <= 10; ++i)
        entries.push_back(FormatNumber(i, 3) + "  Beach");
    // Indexes 5 and 6 go in front of index 4. The list of names looks the same afterwards, yet
    // three files change places in a ring: 006 to 005, 007 to 006 and 005 to 007.
    const ListRenamePlan plan = PlanMove(entries, 5, 2, MoveUp, 4);
    ASSERT_TRUE(plan.ok);
    EXPECT_EQ(plan.finalNames, entries);
    ASSERT_EQ(plan.changes.size(), 3u);
    // Looked up by original index, so that the test does not depend on the order of the changes.
    std::map<int, wxString> byIndex;
    for (const NameChange& c : plan.changes)
        byIndex[c.index] = c.newName;
    EXPECT_EQ(byIndex[5], "005  Beach");
    EXPECT_EQ(byIndex[6], "006  Beach");
    EXPECT_EQ(byIndex[4], "007  Beach");
}

TEST(MovePlan, SeparatorsOfOneBlankOrUnderscoreKeepTheirText)
{
    // Four kinds of separator side by side. Just the digits are replaced and the rest stays with
    // its picture: '02_Bob' becomes '03_Bob', and the '--' inside Carl's caption is left alone.
    const std::vector<wxString> entries = {"01 Anna", "02_Bob", "03--", "04  Carl -- Dora"};
    const ListRenamePlan plan = PlanMove(entries, 3, 1, MoveUp, 0);
    ASSERT_TRUE(plan.ok) << plan.problem;
    const std::vector<wxString> expected = {"01  Carl -- Dora", "02 Anna", "03_Bob", "04--"};
    EXPECT_EQ(plan.finalNames, expected);
}

TEST(MovePlan, RefusesWhatItCannotNumber)
{
    struct Refused {
        const char* name;
        std::vector<wxString> entries;
        int first;
        int count;
    };
    // In the first three cases the selected entry '03  c' is sound, so one unfit name elsewhere in
    // the list is enough for a refusal. A 'z' after the digits is the mark of a temporary name.
    // The last case asks for the entries 1 and 2 of a list that ends at index 1.
    const std::vector<Refused> cases = {
        {"widths differ", {"01  a", "002  b", "03  c"}, 2, 1},
        {"entry without number", {"01  a", "b", "03  c"}, 2, 1},
        {"number followed by z", {"01  a", "02zoo", "03  c"}, 2, 1},
        {"empty selection", {"01  a", "02  b"}, 1, 0},
        {"selection beyond the list", {"01  a", "02  b"}, 1, 2},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        const ListRenamePlan plan = PlanMove(c.entries, c.first, c.count, MoveUp, 0);
        EXPECT_FALSE(plan.ok);
        EXPECT_FALSE(plan.problem.empty());
        // A refused plan carries no changes, so a caller that overlooks ok has nothing to rename.
        EXPECT_TRUE(plan.changes.empty());
    }
}

TEST(MovePlan, TargetAfterNumber)
{
    const auto entries = Numbered(20);
    // The result is an index that serves as the target of PlanMove. In a list numbered from 1
    // without gaps the entry after number 12 has index 12; a number past the last one, such as
    // 4000, gives the end of the list.
    EXPECT_EQ(TargetAfterNumber(entries, 12), 12); // in front of 013, just after 012
    EXPECT_EQ(TargetAfterNumber(entries, 0), 0);
    EXPECT_EQ(TargetAfterNumber(entries, 20), 20);
    EXPECT_EQ(TargetAfterNumber(entries, 4000), 20);
    // The selection 003..004 placed after 012 moves down in front of index 12.
    const ListRenamePlan plan = PlanMove(entries, 2, 2, MoveDown, TargetAfterNumber(entries, 12));
    ExpectOrder(plan, entries, Concat({{0, 1}, Range(4, 11), {2, 3}, Range(12, 19)}));
}

TEST(MovePlan, RenumberFromStartWithDigits)
{
    struct Case {
        const char* name;
        std::vector<wxString> entries;
        long start;
        int digits;
        std::vector<wxString> expected;
    };
    std::vector<wxString> hundredTwenty, hundredTwentyExpected;
    // The entries run from 005 to 124 and alternate between a caption and a bare '--'; renumbering
    // from 1 shifts them down by four.
    for (int i = 1; i <= 120; ++i) {
        hundredTwenty.push_back(FormatNumber(i + 4, 3) + (i % 2 ? "  Beach" : "--"));
        hundredTwentyExpected.push_back(FormatNumber(i, 3) + (i % 2 ? "  Beach" : "--"));
    }
    // From 2, the new name '02  x' of the first entry is still held by the second, so old and new
    // names overlap. 'abc' has no number and is given one with '--' in between, where a move
    // refuses such a list.
    const std::vector<Case> cases = {
        {"120 pictures from 1 with 3 digits", hundredTwenty, 1, 3, hundredTwentyExpected},
        {"05 to 07 from 1", {"05  Sea", "06  Sea", "07  Sea"}, 1, 2, {"01  Sea", "02  Sea", "03  Sea"}},
        {"01 to 03 from 2", {"01  x", "02  x", "03  x"}, 2, 2, {"02  x", "03  x", "04  x"}},
        {"wider", {"01  x", "02--"}, 7, 4, {"0007  x", "0008--"}},
        {"unnumbered entry", {"01  x", "abc"}, 1, 2, {"01  x", "02--abc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ListRenamePlan plan = PlanRenumber(c.entries, c.start, c.digits);
        ASSERT_TRUE(plan.ok) << plan.problem;
        EXPECT_EQ(plan.finalNames, c.expected);
        for (const NameChange& ch : plan.changes) {
            // A renumbering marks its temporary names with 'Y' where a move uses 'z'; the mark
            // stands after the new count of digits, not the old one.
            EXPECT_EQ(ch.temporaryName[c.digits], 'Y');
            EXPECT_NE(ch.temporaryName, ch.newName);
        }
    }
}

TEST(MovePlan, RenumberRefusesDigitsThatCannotHoldTheNumbers)
{
    // 99 entries numbered from 1 end at 99 and fit into two digits; numbered from 2 they end at 2
    // + 98 = 100.
    const auto entries = Numbered(99, 2);
    EXPECT_TRUE(PlanRenumber(entries, 1, 2).ok);
    const ListRenamePlan tooFew = PlanRenumber(entries, 2, 2); // 100 needs three digits
    EXPECT_FALSE(tooFew.ok);
    EXPECT_EQ(tooFew.problem, "Not enough digits to proceed");
    // Seven digits are refused although the numbers would fit, so the width has an upper limit
    // too.
    EXPECT_FALSE(PlanRenumber(entries, 1, 7).ok);
    EXPECT_FALSE(PlanRenumber(entries, 1, 1).ok);
    EXPECT_FALSE(PlanRenumber(entries, -1, 3).ok);
}

TEST(MovePlan, RunRenumberStepsBothWays)
{
    const std::vector<wxString> entries = {"01  a", "02  b", "03  c", "04  d"};
    // The given number goes to the entry at the given index, and the run continues in the
    // direction. Down gives 05 and 06 to the indexes 1 and 2; up gives 09 to index 2 and 08 to
    // index 1. Entries outside the run keep their numbers.
    const ListRenamePlan down = PlanRunRenumber(entries, 1, 5, 2, MoveDown, 2);
    ASSERT_TRUE(down.ok) << down.problem;
    EXPECT_EQ(down.finalNames, (std::vector<wxString>{"01  a", "05  b", "06  c", "04  d"}));
    const ListRenamePlan up = PlanRunRenumber(entries, 2, 9, 2, MoveUp, 2);
    ASSERT_TRUE(up.ok) << up.problem;
    EXPECT_EQ(up.finalNames, (std::vector<wxString>{"01  a", "08  b", "09  c", "04  d"}));
    // A run of no entries changes nothing, while a run of two from index 3 would leave the list of
    // four and is refused.
    EXPECT_TRUE(PlanRunRenumber(entries, 0, 1, 0, MoveDown, 2).changes.empty());
    EXPECT_FALSE(PlanRunRenumber(entries, 3, 1, 2, MoveDown, 2).ok);
}

// Random folders moved on disk: afterwards the names are contiguous from 1, unique, every
// file is still there with its own content, and files outside the list are untouched.
TEST(MovePlan, RandomMovesOnDiskLoseNothing)
{
    // The fixed seed lets a failing round be repeated with the same values; the trace names the
    // round.
    std::mt19937 random(20260223);
    const std::vector<wxString> separators = {"  ", "--", " ", "_"};
    // 'Beach' and 'beach' differ in case alone, and 'Anna -- Bob' has a separator inside the
    // caption.
    const std::vector<wxString> captions = {"Beach", "beach", "Anna -- Bob", "x", ""};
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        TempDir dir;
        const int n = std::uniform_int_distribution<int>(1, 40)(random);
        const int width = n > 25 ? 3 : 2;
        // Every third folder has one caption throughout, so that moves rename in cycles.
        const bool uniform = round % 3 == 0;
        std::vector<wxString> entries;
        for (int i = 0; i < n; ++i) {
            const wxString sep = uniform ? wxString("  ") : separators[random() % separators.size()];
            const wxString caption = uniform ? wxString("Beach")
                                     : sep == "--"
                                     ? wxString()
                                     : captions[random() % captions.size()];
            // No caption follows '--'. After another separator an empty caption becomes 'y', so no
            // name ends in a blank or an underscore before its extension.
            entries.push_back(FormatNumber(i + 1, width) + sep + (caption.empty() && sep != "--" ? "y" : caption));
            // The content is the name the file starts out with, which tells after the renames
            // which file it was.
            ASSERT_TRUE(WriteTextFile(dir / (entries.back() + ".JPG"), entries.back().ToStdString()));
        }
        // A file outside the list whose name looks like a temporary name.
        const wxString stray = FormatNumber(random() % n + 1, width) + "z y.JPG";
        // Its number is one of the list's, so it resembles a temporary name the move might use. It
        // must be neither renamed nor overwritten.
        ASSERT_TRUE(WriteTextFile(dir / stray, "stray"));

        // count is drawn before first, and first from what count leaves, so the selection lies
        // inside the list. The target may lie up to 12 places outside it at either end.
        const int count = std::uniform_int_distribution<int>(1, n)(random);
        const int first = std::uniform_int_distribution<int>(0, n - count)(random);
        const int direction = random() % 2 ? MoveDown : MoveUp;
        const int target = std::uniform_int_distribution<int>(-12, n + 12)(random);
        const ListRenamePlan plan = PlanMove(entries, first, count, direction, target);
        ASSERT_TRUE(plan.ok) << plan.problem;

        std::map<wxString, std::string> expectedContent;
        // The renamed files go in first. With one caption throughout, '02  Beach' can be an old
        // name and a new one, and the file that has it now is the one from the changes. The next
        // loop adds just the names that no change has taken.
        for (const NameChange& c : plan.changes)
            expectedContent[c.newName + ".JPG"] = c.oldName.ToStdString();
        for (const wxString& name : plan.finalNames)
            if (!expectedContent.count(name + ".JPG"))
                expectedContent[name + ".JPG"] = name.ToStdString();
        expectedContent[stray] = "stray";

        FileRenameBatch batch;
        // The row ids are left empty because no database takes part here: the files alone are
        // renamed.
        for (const FileWithRows& f : FilesOfPlan(plan, dir.Path(), ".JPG", {}))
            batch.Add(f.file);
        ASSERT_TRUE(batch.Run()) << batch.FailedFrom() << " -> " << batch.FailedTo();

        const std::vector<wxString> names = PictureFolderFixture::FileNames(dir.Path());
        // The n pictures and the stray file: nothing was overwritten and no additional file is
        // left.
        ASSERT_EQ(names.size(), static_cast<size_t>(n) + 1);
        std::set<long> numbers;
        for (const wxString& name : names) {
            ASSERT_TRUE(expectedContent.count(name)) << name;
            EXPECT_EQ(ReadWholeFile(dir / name), expectedContent[name]) << name;
            if (name == stray)
                continue;
            long number = 0;
            ASSERT_TRUE(name.Left(width).ToLong(&number));
            numbers.insert(number);
        }
        // n different numbers with 1 as the smallest and n as the largest leave no room for a gap.
        ASSERT_EQ(numbers.size(), static_cast<size_t>(n));
        EXPECT_EQ(*numbers.begin(), 1);
        EXPECT_EQ(*numbers.rbegin(), n);
    }
}

TEST(MovePlan, RowsFollowTheirFilesByIdentity)
{
    PictureFolderFixture f;
    std::vector<wxString> entries;
    for (int i = 1; i <= 10; ++i) {
        entries.push_back(FormatNumber(i, 3) + "  Beach");
        // The seconds of the date are the picture's first number, so its row can be recognised
        // after the name has changed.
        f.AddPicture(entries.back() + ".JPG", wxString::Format("2013:07:14 10:00:%02d", i));
    }
    const ListRenamePlan plan = PlanMove(entries, 5, 2, MoveUp, 4);
    ASSERT_TRUE(plan.ok);
    FileRenameBatch batch;
    // The row ids are read before the renames. During the change a name is no help in finding a
    // row, since the same ten names are in use before and after it.
    const auto files = FilesOfPlan(plan, f.EventFolder(), ".JPG", ReadFolderRowIds(f.Db(), f.FolderIndex()));
    ASSERT_EQ(RenameFilesWithRows(f.Db(), NoQuestions(), files, batch), BatchOutcome::Done);
    const auto rows = f.Rows();
    ASSERT_EQ(rows.size(), 10u);
    // The old 006 and 007 are now 005 and 006, the old 005 is 007; the rest keep their dates.
    const std::vector<int> dateOf = {1, 2, 3, 4, 6, 7, 5, 8, 9, 10};
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(rows.at(FormatNumber(i, 3) + "  Beach.JPG"),
                  wxString::Format("2013:07:14 10:00:%02d", dateOf[i - 1]));
    // The contents are checked against the same table as the dates, which shows that rows and
    // files moved alike.
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(ReadWholeFile(f.EventFolder() + FormatNumber(i, 3) + "  Beach.JPG"),
                  (FormatNumber(dateOf[i - 1], 3) + "  Beach.JPG").ToStdString());
}

TEST(MovePlan, AFailureOfTheRowsPutsTheFilesBack)
{
    PictureFolderFixture f;
    std::vector<wxString> entries;
    for (int i = 1; i <= 6; ++i) {
        entries.push_back(FormatNumber(i, 2) + "  Sea");
        f.AddPicture(entries.back() + ".JPG", wxString::Format("2013:07:14 10:00:%02d", i));
    }
    const auto filesBefore = PictureFolderFixture::FileNames(f.EventFolder());
    const auto rowsBefore = f.Rows();
    // The plan sends 05 to 02, 06 to 03, and 02, 03 and 04 to 04, 05 and 06, so '03  Sea' is both
    // an old and a new name in it.
    f.FailUpdatesContaining("03  Sea");
    const ListRenamePlan plan = PlanMove(entries, 4, 2, MoveUp, 1);
    ASSERT_TRUE(plan.ok);
    FileRenameBatch batch;
    wxString error;
    EXPECT_EQ(RenameFilesWithRows(f.Db(), NoQuestions(), FilesOfPlan(plan, f.EventFolder(), ".JPG",
                                                      ReadFolderRowIds(f.Db(), f.FolderIndex())),
                                  batch, &error),
              BatchOutcome::DatabaseFailed);
    EXPECT_EQ(PictureFolderFixture::FileNames(f.EventFolder()), filesBefore);
    // All captions are the same, so the names would also match if two pictures had changed places
    // on the way back; the contents rule that out.
    for (const wxString& name : filesBefore)
        EXPECT_EQ(ReadWholeFile(f.EventFolder() + name), name.ToStdString());
    EXPECT_EQ(f.Rows(), rowsBefore);
}

TEST(MovePlan, AFileInTheWayOfASecondPassPutsEverythingBack)
{
    TempDir dir;
    const std::vector<wxString> entries = {"01  a", "02  b", "03  c"};
    for (const wxString& e : entries)
        ASSERT_TRUE(WriteTextFile(dir / (e + ".JPG"), e.ToStdString()));
    // The third entry goes to the front, so the new names are '01  c', '02  a' and '03  b'.
    const ListRenamePlan plan = PlanMove(entries, 2, 1, MoveUp, 0);
    ASSERT_TRUE(plan.ok);
    // A folder holding the final name of the moved picture: its second pass cannot finish.
    ASSERT_TRUE(MakeFolders(dir / "01  c.JPG"));
    FileRenameBatch batch;
    for (const FileWithRows& f : FilesOfPlan(plan, dir.Path(), ".JPG", {}))
        batch.Add(f.file);
    // When the blocked name is reached, files have already left their old names for temporary
    // ones, and the batch has to take those renames back as well.
    EXPECT_FALSE(batch.Run());
    EXPECT_EQ(batch.FailedTo(), dir / "01  c.JPG");
    for (const wxString& e : entries)
        EXPECT_EQ(ReadWholeFile(dir / (e + ".JPG")), e.ToStdString());
    // Three although the blocking folder is there too: FileNames leaves folders out, and no
    // temporary name remains.
    EXPECT_EQ(PictureFolderFixture::FileNames(dir.Path()).size(), 3u);
}

// A folder of 300 whose picture 175 was deleted: a move gives the moved picture the number of
// its new place and shifts only the pictures between the two places, whether it crosses the
// gap or not; the gap stays and every other picture keeps its name.
TEST(MovePlan, AfterADeletionOnlyThePicturesBetweenTheTwoPlacesShift)
{
    // These are 299 entries. A number below 175 has the index number - 1, one above it number - 2,
    // which is why indexOf looks places up by number.
    std::vector<wxString> entries;
    for (int number = 1; number <= 300; ++number)
        if (number != 175)
            entries.push_back(FormatNumber(number, 3) + "  c" + wxString::Format("%d", number));
    const auto indexOf = [&entries](int number) {
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].StartsWith(FormatNumber(number, 3)))
                return static_cast<int>(i);
        return -1;
    };
    const struct {
        const char* name;
        int moved;      // number of the moved picture
        int direction;
        int before;     // it lands just before the picture of this number (0: the end)
        int newNumber;  // the number it takes
        // The moved picture and those it passes. From 181 to 170 it passes 170 to 174 and 176 to
        // 180, ten pictures, so 11 files change. From 170 to 180 it passes 171 to 174 and 176 to
        // 180, nine pictures, so 10 change.
        int renamed;    // how many files change their name
    } cases[] = {
        {"up across the gap", 181, MoveUp, 170, 170, 11},
        {"up beside the gap", 160, MoveUp, 150, 150, 11},
        {"down beside the gap", 150, MoveDown, 161, 160, 11},
        {"down across the gap", 170, MoveDown, 181, 180, 10},
        {"up to the gap's far side", 190, MoveUp, 176, 176, 15},
        {"down to the end", 290, MoveDown, 0, 300, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int first = indexOf(c.moved);
        // The end of the list is the index after the last entry, here 299.
        const int target = c.before == 0 ? static_cast<int>(entries.size()) : indexOf(c.before);
        const ListRenamePlan plan = PlanMove(entries, first, 1, c.direction, target);
        ASSERT_TRUE(plan.ok) << plan.problem;
        ASSERT_EQ(plan.finalNames.size(), entries.size());
        EXPECT_EQ(static_cast<int>(plan.changes.size()), c.renamed);
        // The caption keeps the picture's first number, so the moved one can be found in the final
        // list under its new number.
        const wxString movedCaption = wxString::Format("  c%d", c.moved);
        std::set<long> numbers;
        for (size_t pos = 0; pos < entries.size(); ++pos) {
            const wxString& name = plan.finalNames[pos];
            // Every place keeps its number: no number moves into the gap or out of 1..300.
            EXPECT_EQ(name.Left(3), entries[pos].Left(3)) << pos;
            numbers.insert(std::stol(name.Left(3).ToStdString()));
            if (name.Mid(3) == movedCaption)
                EXPECT_EQ(name.Left(3), FormatNumber(c.newNumber, 3));
        }
        EXPECT_EQ(numbers.size(), entries.size());
        EXPECT_EQ(numbers.count(175), 0u);
        for (const NameChange& change : plan.changes) {
            // The old number of a renamed picture must lie between the two places, both included:
            // from 170 to 181 when 181 moves to 170.
            const long from = std::stol(change.oldName.Left(3).ToStdString());
            EXPECT_GE(from, std::min(c.moved, c.newNumber)) << change.oldName;
            EXPECT_LE(from, std::max(c.moved, c.newNumber)) << change.oldName;
        }
    }
}

namespace {

// Pictures 01 to 05 captioned Beach with rows, the kept original of 05 and the NEF companion of
// 03 in their sub-folders with rows of their own, and an e-mail copy of 02 without a row.
struct FollowersFolder : PictureFolderFixture {
    FollowersFolder()
    {
        for (int i = 1; i <= 5; ++i) {
            entries.push_back(FormatNumber(i, 2) + "  Beach");
            AddPicture(entries.back() + ".JPG", wxString::Format("2013:07:14 10:00:%02d", i));
        }
        // The indexes are kept because the rows of a sub-folder are asked for by its own index.
        originals = AddSubFolder("Original");
        raws = AddSubFolder("NEF");
        MakeFolders(EventFolder() + "Email");
        // The contents of the followers name the picture they belong to, as their file names are
        // going to change.
        AddFile(EventFolder() + "Original/", "05  Beach.JPG", "2013:07:14 10:00:05", originals, "original of 5");
        AddFile(EventFolder() + "NEF/", "03  Beach.NEF", "2013:07:14 10:00:03", raws, "raw of 3");
        AddFile(EventFolder() + "Email/", "02  Beach.JPG", wxString(), -1, "mail of 2");
    }
    // Carries out a plan for the pictures and their followers as one change, then shows what the
    // batch has to tell. The test that expects a failure therefore sets up a MessageRecorder
    // before it calls this.
    BatchOutcome Apply(const ListRenamePlan& plan)
    {
        FileRenameBatch batch;
        const BatchOutcome outcome =
            PlanWithFollowers(Db(), plan, Master(), EventFolder(), ".JPG", FolderIndex())
                .Run(NoQuestions(), batch);
        Show(batch.Told());
        return outcome;
    }
    std::vector<wxString> entries;
    int originals = -1;
    int raws = -1;
};

} // namespace

// A picture's kept original, its companions and its e-mail copy take its new number with it,
// files and rows, in a move and in a renumbering.
TEST(MovePlan, FilesThatFollowAPictureTakeItsNewNumber)
{
    FollowersFolder f;
    // 05 goes to the front and the others make room: 01 to 02, 02 to 03, 03 to 04, 04 to 05. So
    // the kept original becomes 01, the NEF 04 and the e-mail copy 03.
    const ListRenamePlan move = PlanMove(f.entries, 4, 1, MoveUp, 0);
    ASSERT_TRUE(move.ok) << move.problem;
    ASSERT_EQ(f.Apply(move), BatchOutcome::Done);
    EXPECT_EQ(ReadWholeFile(f.EventFolder() + "01  Beach.JPG"), "05  Beach.JPG");
    // The whole listing is compared, so a file left under the old name or a temporary one would
    // fail the test.
    EXPECT_EQ(PictureFolderFixture::FileNames(f.EventFolder() + "Original/"),
              std::vector<wxString>{"01  Beach.JPG"});
    EXPECT_EQ(ReadWholeFile(f.EventFolder() + "Original/01  Beach.JPG"), "original of 5");
    EXPECT_EQ(f.Rows(f.originals), (std::map<wxString, wxString>{{"01  Beach.JPG", "2013:07:14 10:00:05"}}));
    EXPECT_EQ(ReadWholeFile(f.EventFolder() + "NEF/04  Beach.NEF"), "raw of 3");
    EXPECT_EQ(f.Rows(f.raws), (std::map<wxString, wxString>{{"04  Beach.NEF", "2013:07:14 10:00:03"}}));
    EXPECT_EQ(ReadWholeFile(f.EventFolder() + "Email/03  Beach.JPG"), "mail of 2");

    // Starts from the names the move left, since these are on the disk now. The numbers 101 to 105
    // have one digit more, so the followers' names change their width as well.
    const ListRenamePlan renumber = PlanRenumber(move.finalNames, 101, 3);
    ASSERT_TRUE(renumber.ok) << renumber.problem;
    ASSERT_EQ(f.Apply(renumber), BatchOutcome::Done);
    EXPECT_EQ(ReadWholeFile(f.EventFolder() + "101  Beach.JPG"), "05  Beach.JPG");
    EXPECT_EQ(ReadWholeFile(f.EventFolder() + "Original/101  Beach.JPG"), "original of 5");
    EXPECT_EQ(f.Rows(f.originals), (std::map<wxString, wxString>{{"101  Beach.JPG", "2013:07:14 10:00:05"}}));
    EXPECT_EQ(ReadWholeFile(f.EventFolder() + "NEF/104  Beach.NEF"), "raw of 3");
    EXPECT_EQ(ReadWholeFile(f.EventFolder() + "Email/103  Beach.JPG"), "mail of 2");
}

// A follower that cannot take its new name stops the whole change: no picture may pass its
// kept original on to another.
TEST(MovePlan, AFollowerInTheWayPutsEverythingBack)
{
    FollowersFolder f;
    // The move turns 05 into 04, and among the originals a folder already has that name. Nothing
    // blocks the pictures themselves.
    MakeFolders(f.EventFolder() + "Original/04  Beach.JPG");
    const ListRenamePlan move = PlanMove(f.entries, 4, 1, MoveUp, 3);
    ASSERT_TRUE(move.ok) << move.problem;
    MessageRecorder messages;
    EXPECT_EQ(f.Apply(move), BatchOutcome::RenameFailed);
    // The pictures are back under their own names although the obstacle lay in the sub-folder.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(ReadWholeFile(f.EventFolder() + FormatNumber(i, 2) + "  Beach.JPG"),
                  (FormatNumber(i, 2) + "  Beach.JPG").ToStdString());
    EXPECT_EQ(ReadWholeFile(f.EventFolder() + "Original/05  Beach.JPG"), "original of 5");
    // Both rows keep the old name, the picture's and that of its kept original.
    EXPECT_EQ(f.Rows().count("05  Beach.JPG"), 1u);
    EXPECT_EQ(f.Rows(f.originals).count("05  Beach.JPG"), 1u);
}
