/*
 * Checks how a picture folder is read: its files get consecutive number prefixes, their database
 * rows follow the new names, and a failure leaves both as they were. A few tests call the naming
 * and planning functions directly with plain values. The others lay out files and rows in a
 * NumberingFolder, run the read, and compare the disk, the rows and the texts meant for the user
 * with what the layout should lead to. The disk is listed through std::filesystem, so a mistake in
 * the tested listing cannot hide itself. Failures come from SQLite triggers, directories in the
 * way, fault hooks and a killed child process, and these are set up after the layout and before
 * the read.
 */
#include "filechanges/FolderNumbering.h"

#include "base/FolderRecords.h"

#include "mainpanel/MasterFolderFixture.h"
#include "filechanges/ChangeJournal.h"
#include "filechanges/NamedLeftovers.h"
#include "platform/FaultPoint.h"
#include "platform/Paths.h"
#include "support/ShownChange.h"
#include "support/KillChild.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// Paths go to std::filesystem as UTF-8 and FilesOnDisk turns names back with FromUTF8. The two
// conversions must stay a pair, or accented names such as those of the wildcard test would not
// compare equal.
fs::path Native(const wxString& path)
{
    return fs::path(path.ToStdString(wxConvUTF8));
}

// The folder's regular files as the disk has them, sorted, independent of the code under test.
std::vector<wxString> FilesOnDisk(const wxString& folder)
{
    // Hidden files are included, since the entry's type alone decides; directories are left out,
    // so a directory that a test puts in the way of a rename does not show up in the result. A
    // folder that cannot be opened throws, which fails the test instead of looking like an empty
    // folder.
    std::vector<wxString> names;
    for (const auto& entry : fs::directory_iterator(Native(folder)))
        if (entry.is_regular_file())
            names.push_back(wxString::FromUTF8(entry.path().filename().string()));
    // The iterator gives no fixed order, so the names are sorted by character code. Expected lists
    // must be written in that order: capitals come before small letters, and "02
    // Beach.set-aside-2.JPG" comes before "02  Beach.set-aside.JPG" because '-' precedes '.'.
    std::sort(names.begin(), names.end());
    return names;
}

// The row that a check needs: a missing row fails the test instead of skipping the check.
template <class Match>
::testing::AssertionResult RowOf(const std::vector<FileRowText>& rows, Match match, FileRowText& found)
{
    // The first match wins and is copied into found. On failure found keeps what it held before,
    // perhaps the row of an earlier check, so callers wrap the call in ASSERT_TRUE and stop there.
    const auto it = std::find_if(rows.begin(), rows.end(), match);
    if (it == rows.end())
        return ::testing::AssertionFailure() << "no such row";
    found = *it;
    return ::testing::AssertionSuccess();
}

// Works on a copy, so the caller's list keeps its order. It is for row names, whose order need not
// be that of the disk, and for expected lists in which one name depends on the case being run.
std::vector<wxString> Sorted(std::vector<wxString> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// Puts two snapshots of the table in the same order, so that position i means the same row before
// and after a read even if the names changed.
std::vector<FileRowText> ById(std::vector<FileRowText> rows)
{
    std::sort(rows.begin(), rows.end(),
              [](const FileRowText& a, const FileRowText& b) { return a.id < b.id; });
    return rows;
}

// The opening sentence of the failure text; the tests append a blank line and the cause. The
// folder is quoted as given, with its closing slash.
wxString NotNumberedText(const wxString& folder)
{
    return "The pictures in '" + folder + "' were not numbered; their names are as they were.";
}

// A plain object rather than a gtest fixture class, so a test can make a fresh one for each pass
// of a loop, with its own folder and database, and nothing is carried from one case to the next.
// The folder path ends in a slash, so file names are appended to it directly. A test may point it
// at another folder before the first read.
struct NumberingFolder : MasterFolderFixture {
    wxString folder = EventFolder("2015 07 14 Trip");

    // Without fill the read gets a null filter and lists nothing. The result passes through Shown,
    // after which a MessageRecorder has the texts; tests that check what the read hands back by
    // itself call ReadAndNumberFolder directly and look at told.texts.
    FolderReadResult Read(bool fill = true, const wxString& shownType = "JPG")
    {
        FolderListFilter filter{shownType, "Original"};
        return Shown(ReadAndNumberFolder(db, Master(), folder, fill ? &filter : nullptr));
    }
    // Looks the index up by the exact path, for tests in which the read itself or the layout made
    // the folder's row and the test holds no index.
    int Index()
    {
        return db.ExecuteScalar("SELECT FolderIndex FROM Folders WHERE FolderName = '" +
                                EscapeQuotes(folder) + "'");
    }
    // Pictures 01 and 03 (02 deleted with the file manager), and files of "Original" with
    // their rows, each holding "original " and its name. Returns the index of "Original".
    int LayOutStrayOriginals(const std::vector<const char*>& originalNames)
    {
        // The folder and its "Original" get separate rows, 1 and 2, so rows of equal file names in
        // the two can be told apart by their folder index.
        const int index = AddFolderRow(1, folder, 2015);
        const int originals = AddFolderRow(2, folder + "Original/", 2015);
        // The gap at 02 makes the next read rename "03  Beach.JPG" to "02  Beach.JPG". That is the
        // very name a kept original of the deleted picture still bears.
        for (const char* name : {"01  Beach.JPG", "03  Beach.JPG"}) {
            Put(folder + name, name);
            AddFileRow(index, name, "2015:07:14 10:00:00");
        }
        MakeFolders(folder + "Original");
        for (const char* name : originalNames) {
            // The content records the name the file started with, so after the renames a test can
            // tell which file ended up under which name.
            Put(folder + "Original/" + name, std::string("original ") + name);
            AddFileRow(originals, name, "2015:07:14 10:00:00");
        }
        return originals;
    }
    // Doubles single quotes for use inside an SQL string literal: "l'an" becomes "l''an". Without
    // it a path with an apostrophe would end the literal early.
    static wxString EscapeQuotes(wxString text)
    {
        text.Replace("'", "''");
        return text;
    }
};

} // namespace

// The number is padded to the width but not cut, so 12345 at width 4 stays 12345. Leading digits
// count as an old number when "--" or two spaces follow, and that separator is kept: "05
// Birthday.jpg" at position 1 gives "01  Birthday.JPG". "123.jpg" has no separator, so its digits
// belong to the name and give "01--123.JPG". Dots inside the name are dropped, the extension
// becomes upper case, and JPEG becomes JPG.
TEST(FolderNumbering, NewNamesFollowThePictureNameScheme)
{
    struct Case {
        int position, width;
        const char* oldName;
        const char* expected;
    } cases[] = {
        {1, 2, "IMG_0001.jpeg", "01--IMG_0001.JPG"},
        {1, 2, "DSC.0042.jpg", "01--DSC0042.JPG"},
        {3, 2, "12--Holiday.JPG", "03--Holiday.JPG"},
        {1, 2, "05  Birthday.jpg", "01  Birthday.JPG"},
        {1, 2, "123.jpg", "01--123.JPG"},
        {1, 2, "01--a.jpg", "01--a.JPG"},
        {1, 2, "01--a.JPG", "01--a.JPG"},
        {100, 3, "99--x.JPG", "100--x.JPG"},
        {1, 3, "01--x.JPG", "001--x.JPG"},
        {7, 4, "0007  Sea.JPG", "0007  Sea.JPG"},
        {12345, 4, "x.jpg", "12345--x.JPG"},
        {2, 2, "clip.MoV", "02--clip.MOV"},
        {2, 2, "raw.Jpeg", "02--raw.JPG"},
        {1, 2, "notes.txt", "01--notes.TXT"},
        {1, 2, "..jpg", "01--.JPG"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberedFileName(c.position, c.width, wxString::FromUTF8(c.oldName)),
                  wxString::FromUTF8(c.expected))
            << c.oldName;
    // Accents, percent signs, underscores and apostrophes must come through unchanged. They have a
    // meaning in format strings, LIKE patterns or SQL literals, so a careless way of building the
    // name would damage them.
    EXPECT_EQ(NumberedFileName(4, 2, wxString::FromUTF8("été 50%_l'an.jpeg")),
              wxString::FromUTF8("04--été 50%_l'an.JPG"));
}

// The width is at least 2 and at most 4: 99 files need two digits, the hundredth brings three, and
// 20000 still gives 4. Larger positions then run past the width, as 12345 does in the test of the
// names.
TEST(FolderNumbering, WidthFollowsTheNumberOfFiles)
{
    const std::pair<int, int> cases[] = {{1, 2}, {99, 2}, {100, 3}, {999, 3}, {1000, 4}, {20000, 4}};
    for (auto [count, width] : cases)
        EXPECT_EQ(NumberWidthFor(count), width) << count;
}

// The first name already has the right number and stays. The second must become "02--Holiday.JPG",
// which the third still bears, so a direct rename would meet an existing file; hence two passes,
// through temporary names.
TEST(FolderNumbering, CollidingNamesGoThroughTemporaryNamesThatAvoidTheFolder)
{
    const std::vector<wxString> names = {"01--Holiday (2).JPG", "01--Holiday.JPG", "02--Holiday.JPG"};
    // The name with the tilde is taken without being one of those to number. A temporary name
    // therefore has to be checked against everything in the folder, not just against the list in
    // hand.
    const std::vector<wxString> taken = {"01--Holiday (2).JPG", "01--Holiday.JPG",
                                         "02--Holiday.JPG", "~02--Holiday.JPG"};
    const auto isTaken = [&taken](const wxString& name) {
        return std::find(taken.begin(), taken.end(), name) != taken.end();
    };
    const NumberingPlan plan = PlanNumbering(names, isTaken);
    ASSERT_EQ(plan.steps.size(), 3u);
    EXPECT_TRUE(plan.twoPasses);
    EXPECT_EQ(plan.steps[0].newName, "01--Holiday (2).JPG");
    // A step whose name is already right gets no temporary name, so that file is not renamed at
    // all.
    EXPECT_TRUE(plan.steps[0].temporaryName.empty());
    EXPECT_EQ(plan.steps[1].newName, "02--Holiday.JPG");
    EXPECT_EQ(plan.steps[2].newName, "03--Holiday.JPG");
    EXPECT_EQ(std::count(taken.begin(), taken.end(), plan.steps[1].temporaryName), 0);
    EXPECT_FALSE(plan.steps[1].temporaryName.empty());
    // Two files moved aside under the same temporary name would end as one, so the temporary names
    // must differ from each other as well as from the names taken.
    EXPECT_NE(plan.steps[1].temporaryName, plan.steps[2].temporaryName);

    // Names that only move away from each other need no temporary names.
    const NumberingPlan simple = PlanNumbering({"a.jpg", "b.jpg"}, isTaken);
    // "a.jpg" becomes "01--a.JPG" and "b.jpg" becomes "02--b.JPG". Neither new name is one that a
    // file of the list or of the folder bears, so one pass is enough.
    EXPECT_FALSE(simple.twoPasses);
}

// The order decides the numbers, so it is pinned down here. '-' comes before '0' in character
// code, which puts "10--y.JPG" ahead of "100--x.JPG", and capitals put "B.JPG" ahead of "a.JPG".
TEST(FolderNumbering, ListingIsInCharacterCodeOrderWithoutFoldersOrHiddenFiles)
{
    TempDir dir;
    for (const char* name : {"a.JPG", "B.JPG", "11--z.JPG", "100--x.JPG", "10--y.JPG", ".x.jpg"})
        WriteTextFile(dir / name, "x");
    MakeFolders(dir / "sub");
    WriteTextFile(dir / "empty.jpg", "");
    std::vector<wxString> files, others;
    std::vector<long long> sizes;
    ASSERT_TRUE(ListFolderFiles(dir.Path(), files, &sizes, &others));
    const std::vector<wxString> expected = {"10--y.JPG", "100--x.JPG", "11--z.JPG", "B.JPG",
                                            "a.JPG", "empty.jpg"};
    EXPECT_EQ(files, expected);
    // The sizes run parallel to the names. The empty file is listed with size 0 rather than
    // dropped: it still takes a number, though the list of a read leaves it out.
    const std::vector<long long> expectedSizes = {1, 1, 1, 1, 1, 0};
    EXPECT_EQ(sizes, expectedSizes);
    // Hidden files and directories are handed back separately. They take no number, yet their
    // names are occupied.
    const std::vector<wxString> expectedOthers = {".x.jpg", "sub"};
    EXPECT_EQ(others, expectedOthers);
    // A folder that cannot be read is a failure, not an empty list; otherwise a caller could not
    // tell it from a folder without files.
    EXPECT_FALSE(ListFolderFiles(dir / "missing/", files));
}

// Crosses the boundary from two digits to three. The files hold their own number as text, so a
// picture that ended under a neighbour's number would be noticed.
TEST(FolderNumbering, HundredthPictureRenumbersEveryFileWithThreeDigits)
{
    NumberingFolder f;
    MessageRecorder messages;
    for (int i = 1; i <= 99; ++i)
        f.Put(f.folder + wxString::Format("%02d--p.JPG", i), std::to_string(i));
    // The 99 names are right already, so this read renames nothing. It does add the missing rows,
    // and the listed names come without their extension.
    FolderReadResult first = f.Read();
    EXPECT_EQ(first.fileCount, 99);
    EXPECT_EQ(first.numberWidth, 2);
    EXPECT_EQ(first.listed.front(), "01--p");
    EXPECT_EQ(FilesOnDisk(f.folder).size(), 99u);
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM Files"), 99);

    // "zz.jpg" sorts after the digits and so becomes number 100. The width grows to 3 and
    // "01--p.JPG" becomes "001--p.JPG", as do the other 98 in the same way, although their numbers
    // do not change.
    f.Put(f.folder + "zz.jpg", "100");
    FolderReadResult second = f.Read();
    EXPECT_EQ(second.fileCount, 100);
    EXPECT_EQ(second.numberWidth, 3);
    const std::vector<wxString> disk = FilesOnDisk(f.folder);
    ASSERT_EQ(disk.size(), 100u);
    EXPECT_EQ(disk.front(), "001--p.JPG");
    EXPECT_EQ(disk.back(), "100--zz.JPG");
    for (int i = 1; i <= 99; ++i)
        EXPECT_EQ(ReadWholeFile(f.folder + wxString::Format("%03d--p.JPG", i)), std::to_string(i));
    // The rows must have followed the wider names; rows still holding "01--p.JPG" would point at
    // no file.
    EXPECT_EQ(Sorted(f.RowNames(second.folderIndex)), disk);
    EXPECT_TRUE(messages.Messages().empty());
}

// A thousand is the first count with four digits. Positions start at 1 while the names start at 0,
// so IMG_0000 gets 0001 and IMG_0999 gets 1000.
TEST(FolderNumbering, ThousandFilesGetFourDigits)
{
    NumberingFolder f;
    for (int i = 0; i < 1000; ++i)
        f.Put(f.folder + wxString::Format("IMG_%04d.JPG", i));
    const FolderReadResult result = f.Read(false);
    EXPECT_EQ(result.numberWidth, 4);
    EXPECT_EQ(FilesOnDisk(f.folder).front(), "0001--IMG_0000.JPG");
    EXPECT_EQ(FilesOnDisk(f.folder).back(), "1000--IMG_0999.JPG");
}

// The same three names as in the planning test, now with real files and rows. The contents show
// that no file was overwritten on the way, which a count of three names alone would not prove.
TEST(FolderNumbering, CollisionExampleKeepsAllThreeFiles)
{
    NumberingFolder f;
    MessageRecorder messages;
    f.Put(f.folder + "01--Holiday (2).JPG", "first");
    f.Put(f.folder + "01--Holiday.JPG", "second");
    f.Put(f.folder + "02--Holiday.JPG", "third");
    const int index = f.AddFolderRow(1, f.folder, 2015);
    f.AddFileRow(index, "01--Holiday (2).JPG", "2015:07:14 10:00:01");
    // The ids are kept so that the rows can be found again whatever name they bear after the read.
    const long long second = f.AddFileRow(index, "01--Holiday.JPG", "2015:07:14 10:00:02");
    const long long third = f.AddFileRow(index, "02--Holiday.JPG", "2015:07:14 10:00:03");

    const FolderReadResult result = f.Read();
    EXPECT_EQ(result.fileCount, 3);
    const std::vector<wxString> expected = {"01--Holiday (2).JPG", "02--Holiday.JPG", "03--Holiday.JPG"};
    EXPECT_EQ(FilesOnDisk(f.folder), expected);
    EXPECT_EQ(ReadWholeFile(f.folder + "01--Holiday (2).JPG"), "first");
    EXPECT_EQ(ReadWholeFile(f.folder + "02--Holiday.JPG"), "second");
    EXPECT_EQ(ReadWholeFile(f.folder + "03--Holiday.JPG"), "third");
    // Each row followed its own file.
    const std::vector<FileRowText> rows = f.Rows();
    FileRowText row;
    // Found by id and not by name, so the check fails if rows were deleted and added anew or if
    // two rows swapped files. A row keeps its id while its name changes from "01--Holiday.JPG" to
    // "02--Holiday.JPG".
    ASSERT_TRUE(RowOf(rows, [second](const FileRowText& r) { return r.id == second; }, row));
    EXPECT_EQ(row.name, "02--Holiday.JPG");
    ASSERT_TRUE(RowOf(rows, [third](const FileRowText& r) { return r.id == third; }, row));
    EXPECT_EQ(row.name, "03--Holiday.JPG");
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM Files"), 3);
    EXPECT_TRUE(messages.Messages().empty());
}

// One name is right and the other differs from its new name in the case of the extension alone. On
// a disk that ignores case the two spellings are the same file, so such a rename must not be
// mistaken for one onto another file.
TEST(FolderNumbering, RightNamesAreLeftAloneAndOnlyChangedNamesTouchRows)
{
    NumberingFolder f;
    const int index = f.AddFolderRow(4, f.folder, 2015);
    f.Put(f.folder + "01--kept.JPG");
    f.Put(f.folder + "02--a.jpg");
    f.AddFileRow(index, "01--kept.JPG", "2015:01:01 00:00:00");
    f.AddFileRow(index, "02--a.jpg", "2015:01:01 00:00:00");
    // Any change of the right name's row fails the read.
    f.db.ExecuteUpdate("CREATE TRIGGER Guard BEFORE UPDATE ON Files WHEN OLD.FileName = "
                       "'01--kept.JPG' BEGIN SELECT RAISE(ABORT, 'touched'); END");
    MessageRecorder messages;
    const FolderReadResult result = f.Read();
    EXPECT_FALSE(result.databaseFailed);
    const std::vector<wxString> expected = {"01--kept.JPG", "02--a.JPG"};
    EXPECT_EQ(FilesOnDisk(f.folder), expected);
    EXPECT_EQ(Sorted(f.RowNames(index)), expected);
    // The index given in the layout comes back, which shows that the recorded folder row was found
    // and used and no second one was added.
    EXPECT_EQ(result.folderIndex, 4);
    EXPECT_TRUE(messages.Messages().empty());
}

// Names with a leading dot, the thumbnail store and the database files take no number, so "a.jpg"
// and "b.jpg" get 01 and 02 as if they were alone.
TEST(FolderNumbering, SpecialFilesAreNeitherNumberedNorCounted)
{
    NumberingFolder f;
    for (const char* name : {".DS_Store", "._.DS_Store", "Thumbs.db", "Vardelo5.db",
                             "Vardelo5.db-journal", "b.jpg", "a.jpg"})
        f.Put(f.folder + name);
    const FolderReadResult result = f.Read();
    EXPECT_EQ(result.fileCount, 2);
    const std::vector<wxString> expected = {"01--a.JPG", "02--b.JPG", "Thumbs.db", "Vardelo5.db",
                                            "Vardelo5.db-journal"};
    // Seven files were put and seven must be left. The count also covers the hidden file that the
    // checks below do not name.
    EXPECT_EQ(FilesOnDisk(f.folder).size(), 7u);
    for (const wxString& name : expected)
        EXPECT_TRUE(wxFileName::FileExists(f.folder + name)) << name;
    EXPECT_TRUE(wxFileName::FileExists(f.folder + ".DS_Store"));
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM Files"), 2);
}

// In listing order "b" stands between the two pictures. "a.jpg" is renamed and recorded before the
// read meets "b"; "c.jpg" comes after it and is untouched. This end keeps the work done so far,
// unlike a failed rename, which takes everything back.
TEST(FolderNumbering, FileWithoutExtensionStopsTheReadAfterTheFilesBeforeIt)
{
    NumberingFolder f;
    MessageRecorder messages;
    f.Put(f.folder + "a.jpg");
    f.Put(f.folder + "b");
    f.Put(f.folder + "c.jpg");
    const FolderReadResult result = f.Read();
    EXPECT_EQ(result.fileCount, 0);
    EXPECT_TRUE(result.listed.empty());
    const std::vector<wxString> expected = {"01--a.JPG", "b", "c.jpg"};
    EXPECT_EQ(FilesOnDisk(f.folder), expected);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], "File 'b' has no extension\n\nPlease investigate");
    // Autocommit is off while a transaction is open, so this shows that stopping early did not
    // leave one behind. An open transaction would hold locks and swallow later changes.
    EXPECT_TRUE(f.db.GetAutoCommit());
    // One row alone: the read recorded the file it had dealt with, and neither "b" nor "c.jpg".
    const std::vector<wxString> rows = {"01--a.JPG"};
    EXPECT_EQ(f.RowNames(f.Index()), rows);
}

// Numbers are given over the whole folder, whatever the type shown: of four files "d.mov" becomes
// 04, though it is the only movie. The filter decides what is listed, not what is counted.
TEST(FolderNumbering, ListShowsNonEmptyFilesOfTheShownTypeAndDatesThem)
{
    NumberingFolder f;
    const int index = f.AddFolderRow(2, f.folder, 2015);
    f.Put(f.folder + "a.jpg");
    f.Put(f.folder + "b.jpg", "");
    f.Put(f.folder + "c.txt");
    f.Put(f.folder + "d.mov");
    // The two rows are added without a date. The read takes it from the folder's name, so "2015 07
    // 14 Trip" gives "2015:07:14", and it leaves the row of the empty file undated.
    f.AddFileRow(index, "a.jpg");
    f.AddFileRow(index, "b.jpg");
    const FolderReadResult result = f.Read();
    EXPECT_EQ(result.fileCount, 4);
    const std::vector<wxString> listed = {"01--a"};
    EXPECT_EQ(result.listed, listed);
    const std::vector<FileRowText> rows = f.Rows();
    FileRowText row;
    ASSERT_TRUE(RowOf(rows, [](const FileRowText& r) { return r.name == "01--a.JPG"; }, row));
    EXPECT_EQ(row.date, "2015:07:14");
    ASSERT_TRUE(RowOf(rows, [](const FileRowText& r) { return r.name == "02--b.JPG"; }, row));
    EXPECT_EQ(row.date, "") << "an empty picture is not dated";

    const FolderReadResult movies = f.Read(true, "MOV");
    EXPECT_EQ(movies.listed, std::vector<wxString>{"04--d"});
    // "Original" as the shown type equals the filter's second value and lists files of all types.
    // "02--b" is still missing, because it is empty.
    const FolderReadResult original = f.Read(true, "Original");
    const std::vector<wxString> all = {"01--a", "03--c", "04--d"};
    EXPECT_EQ(original.listed, all);
}

// The missing filter suppresses the list alone. Renaming and counting go on as usual, and the
// count of 1 must not be taken for the length of the list.
TEST(FolderNumbering, WithoutFillTheFolderIsNumberedAndNothingListed)
{
    NumberingFolder f;
    f.Put(f.folder + "x.jpg");
    const FolderReadResult result = f.Read(false);
    EXPECT_EQ(result.fileCount, 1);
    EXPECT_TRUE(result.listed.empty());
    EXPECT_EQ(FilesOnDisk(f.folder), std::vector<wxString>{"01--x.JPG"});
}

// The hidden file does not count, so the folder is empty for the read. No folder row is written
// and the index -1 says that there is none.
TEST(FolderNumbering, EmptyFolderRecordsNothing)
{
    NumberingFolder f;
    f.Put(f.folder + ".hidden.jpg");
    const FolderReadResult result = f.Read();
    EXPECT_EQ(result.fileCount, 0);
    EXPECT_EQ(result.folderIndex, -1);
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM Folders"), 0);
}

// Capitals sort first, so "IMG_0001.jpeg" gets 01 and "clip.mov" gets 02. The type comes from the
// new name, JPG and not JPEG, and the year and date come from the folder's name.
TEST(FolderNumbering, MissingRowsAreAddedWithYearTypeAndDate)
{
    NumberingFolder f;
    f.Put(f.folder + "IMG_0001.jpeg");
    f.Put(f.folder + "clip.mov");
    const FolderReadResult result = f.Read(false);
    ASSERT_NE(result.folderIndex, -1);
    const std::vector<FileRowText> rows = f.Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "01--IMG_0001.JPG");
    EXPECT_EQ(rows[0].type, "JPG");
    EXPECT_EQ(rows[0].year, "2015");
    EXPECT_EQ(rows[0].date, "2015:07:14");
    EXPECT_EQ(rows[1].name, "02--clip.MOV");
    EXPECT_EQ(rows[1].type, "MOV");
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM Folders WHERE FolderYear = 2015"), 1);
}

// A ".jpeg" renamed ".JPG" is of type "JPG", and rows that an earlier rebuild gave "JPEG" or
// another spelling of their name's type come right; a type that is not the name's stays.
TEST(FolderNumbering, TheTypeFollowsTheNameOfARenamedPicture)
{
    // A recorded type is put right when it is the name's own type in another spelling: "nef"
    // becomes NEF, and JPEG or "jpeg" on a JPG becomes JPG. RAW on a NEF and JPEG on a MOV are
    // different types and stay.
    NumberingFolder f;
    const int index = f.AddFolderRow(1, f.folder, 2015);
    const struct {
        const char* name;
        const char* type;
        const char* newName;
        const char* newType;
    } cases[] = {
        {"01--A.JPG", "JPEG", "01--A.JPG", "JPG"},
        {"IMG_2.jpeg", "JPEG", "02--IMG_2.JPG", "JPG"},
        {"IMG_3.JPEG", "jpeg", "03--IMG_3.JPG", "JPG"},
        {"IMG_4.nef", "nef", "04--IMG_4.NEF", "NEF"},
        {"IMG_5.NEF", "RAW", "05--IMG_5.NEF", "RAW"},
        {"IMG_6.mov", "JPEG", "06--IMG_6.MOV", "JPEG"},
    };
    // The cases stand in listing order, so case i gets number i + 1 and its row can be compared by
    // position further down. A new case has to keep to that order.
    for (const auto& c : cases) {
        f.Put(f.folder + c.name);
        f.AddFileRow(index, c.name, "2015:07:14 00:00:00", c.type);
    }
    const FolderReadResult result = f.Read();
    ASSERT_FALSE(result.databaseFailed);
    EXPECT_TRUE(result.databaseChanged);
    const std::vector<FileRowText> rows = f.Rows();
    ASSERT_EQ(rows.size(), std::size(cases));
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].name, cases[i].newName);
        EXPECT_EQ(rows[i].type, cases[i].newType) << cases[i].newName;
    }
    EXPECT_EQ(GetFolderFileType(f.db, f.folder), "JPG");
    // The rows now hold JPG three times and NEF, RAW and JPEG once. The list names each type once,
    // with JPG first and the others in alphabetical order.
    wxArrayString types;
    LoadFileTypesAndYears(f.db, &types, nullptr);
    EXPECT_EQ(std::vector<wxString>(types.begin(), types.end()),
              (std::vector<wxString>{"JPG", "JPEG", "NEF", "RAW"}));
}

// The listing gives 01 and 02 to the Holiday files, which are right already, 03 to "a.jpg" and 04
// to "b.jpg". Each trigger therefore strikes a different step: changing the row of "a.jpg", adding
// the row "b.jpg" lacks, or filling in the date the row of "a.jpg" lacks.
TEST(FolderNumbering, DatabaseFailureMidwayPutsTheFilesBack)
{
    struct Case {
        const char* name;
        const char* trigger;
    } cases[] = {
        {"rename", "CREATE TRIGGER Fail BEFORE UPDATE ON Files WHEN NEW.FileName LIKE '03%' "
                   "BEGIN SELECT RAISE(ABORT, 'injected'); END"},
        {"insert", "CREATE TRIGGER Fail BEFORE INSERT ON Files WHEN NEW.FileName LIKE '04%' "
                   "BEGIN SELECT RAISE(ABORT, 'injected'); END"},
        {"date", "CREATE TRIGGER Fail BEFORE UPDATE OF PictureDate ON Files "
                 "BEGIN SELECT RAISE(ABORT, 'injected'); END"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NumberingFolder f;
        const int index = f.AddFolderRow(1, f.folder, 2015);
        const std::vector<wxString> before = {"01--Holiday.JPG", "02--Holiday.JPG", "a.jpg", "b.jpg"};
        // Each file holds its own former name, so the check after the read shows that the right
        // file came back to it. "b.jpg" gets no row here on purpose; without that the insert case
        // would have nothing to insert.
        for (const char* name : {"01--Holiday.JPG", "a.jpg", "b.jpg", "02--Holiday.JPG"})
            f.Put(f.folder + name, name);
        f.AddFileRow(index, "01--Holiday.JPG", "2015:07:14 10:00:00");
        f.AddFileRow(index, "02--Holiday.JPG", "2015:07:14 10:00:00");
        f.AddFileRow(index, "a.jpg");
        f.db.ExecuteUpdate(c.trigger);
        MessageRecorder messages;
        const FolderReadResult result = f.Read();
        EXPECT_TRUE(result.databaseFailed);
        // The count is still that of the files found, although the numbering was undone. It must
        // not be read as a sign of success; databaseFailed tells that.
        EXPECT_EQ(result.fileCount, 4);
        EXPECT_EQ(FilesOnDisk(f.folder), before);
        for (const wxString& name : before)
            EXPECT_EQ(ReadWholeFile(f.folder + name), name.ToStdString());
        // The rows are as before the read: "a.jpg" has its old name again and "b.jpg" still has no
        // row, so files and rows agree whichever statement failed.
        const std::vector<wxString> rows = {"01--Holiday.JPG", "02--Holiday.JPG", "a.jpg"};
        EXPECT_EQ(f.RowNames(index), rows);
        EXPECT_TRUE(f.db.GetAutoCommit());
        ASSERT_EQ(messages.Texts().size(), 1u);
        EXPECT_EQ(messages.Texts()[0], NotNumberedText(f.folder) + "\n\nDatabase error: injected");
    }
}

// Another program writes in the database while a folder is read: the read says so, in place of
// the database's raw words, and every name stays.
TEST(FolderNumbering, ADatabaseHeldByAnotherProgramIsNamedAsTheCause)
{
    // A second connection to the same file plays the other program. SQLite locks work between
    // connections, so no second process is needed.
    NumberingFolder f;
    f.Put(f.folder + "a.jpg", "a");
    f.Put(f.folder + "b.jpg", "b");
    const wxString path = f.db.GetDatabaseFilename("main");
    wxSQLite3Database other;
    other.Open(path);
    // BEGIN IMMEDIATE takes the write lock at once instead of at the first change, so the lock is
    // held for certain when the read begins.
    other.ExecuteUpdate("BEGIN IMMEDIATE");
    other.ExecuteUpdate("UPDATE Folders SET FolderYear = FolderYear");
    // With no busy timeout the read fails at once. With one it would wait for a lock that this
    // same thread releases only after the read has returned.
    f.db.SetBusyTimeout(0);
    const FolderReadResult read = ReadAndNumberFolder(f.db, f.Master(), f.folder, nullptr);
    // The lock is given up before the checks, so a failed expectation cannot leave it in place for
    // what follows.
    other.ExecuteUpdate("COMMIT");
    other.Close();
    EXPECT_TRUE(read.databaseFailed);
    // The names are the old ones, since a read that cannot record the new names must not keep them
    // on the disk either.
    EXPECT_EQ(FilesOnDisk(f.folder), (std::vector<wxString>{"a.jpg", "b.jpg"}));
    EXPECT_EQ(Joined(read.told.texts),
              Joined({NotNumberedText(f.folder) + "\n\nAnother program holds the database '" +
                      path + "' and keeps it from being changed.\n\nClose that program and "
                      "open the folder again."}));
}

namespace {

// Called from a trigger: puts someone else's file at a name, as another program might while
// the read runs, so that putting a renamed file back cannot work.
class OccupyName : public wxSQLite3ScalarFunction {
public:
    explicit OccupyName(const wxString& path) : path_(path) {}
    void Execute(wxSQLite3FunctionContext& context) override
    {
        // Writes only when the name is free. By the time the trigger calls it, "a.jpg" has been
        // renamed to "01--a.JPG" and its former name stands empty; a further call leaves the file
        // as it is.
        if (!wxFileName::FileExists(path_))
            WriteTextFile(path_, "someone else's file");
        // An SQL function has to yield a value for the SELECT that calls it; the trigger makes no
        // use of it.
        context.SetResult(0);
    }

private:
    // The full path of the former name that is to be blocked.
    wxString path_;
};

} // namespace

// Adding the row of number 02 fails, and just before that the trigger puts another file at
// "a.jpg". When the renames are taken back, "b.jpg" gets its name again but "01--a.JPG" cannot,
// because that would replace the newcomer.
TEST(FolderNumbering, FilesThatCannotGetTheirNamesBackAreNamed)
{
    NumberingFolder f;
    f.Put(f.folder + "a.jpg", "a");
    f.Put(f.folder + "b.jpg", "b");
    OccupyName occupy(f.folder + "a.jpg");
    ASSERT_TRUE(f.db.CreateFunction("occupy", 0, occupy));
    f.db.ExecuteUpdate("CREATE TRIGGER Fail BEFORE INSERT ON Files WHEN NEW.FileName LIKE '02%' "
                       "BEGIN SELECT occupy(); SELECT RAISE(ABORT, 'injected'); END");
    MessageRecorder messages;
    const FolderReadResult result = f.Read();
    EXPECT_TRUE(result.databaseFailed);
    // Three files: the picture stuck under its new name, the newcomer under the old one, and the
    // picture that could go back. Keeping all of them matters more than restoring the name.
    EXPECT_EQ(FilesOnDisk(f.folder), (std::vector<wxString>{"01--a.JPG", "a.jpg", "b.jpg"}));
    EXPECT_EQ(ReadWholeFile(f.folder + "01--a.JPG"), "a");
    // Two texts in this order: first why the folder was not numbered, then which files still bear
    // new names. The user needs the second to find the files by hand.
    ASSERT_EQ(messages.Texts().size(), 2u);
    EXPECT_EQ(messages.Texts()[0], NotNumberedText(f.folder) + "\n\nDatabase error: injected");
    EXPECT_EQ(messages.Texts()[1], "These files could not get their former names back and keep "
                                   "the names they have now:\n" + f.folder + "01--a.JPG");
}

// A rename that would replace something stops the read: the files already renamed get their
// names back and the rows are rolled back, so no folder is left partly numbered.
TEST(FolderNumbering, RenameThatWouldReplaceSomethingPutsEveryFileBack)
{
    // "a.jpg" becomes "01--a.JPG" first. The next step wants "02--b.JPG", where a directory
    // stands, so the first rename has to be taken back.
    NumberingFolder f;
    f.Put(f.folder + "a.jpg", "a");
    f.Put(f.folder + "b.jpg", "b");
    MakeFolders(f.folder + "02--b.JPG");
    MessageRecorder messages;
    const FolderReadResult result = f.Read(false);
    EXPECT_EQ(result.fileCount, 2);
    EXPECT_TRUE(result.renameFailed);
    const std::vector<wxString> expected = {"a.jpg", "b.jpg"};
    EXPECT_EQ(FilesOnDisk(f.folder), expected);
    EXPECT_EQ(ReadWholeFile(f.folder + "a.jpg"), "a");
    EXPECT_EQ(ReadWholeFile(f.folder + "b.jpg"), "b");
    // The folder had no row before the read, so the rollback must take away the folder row as well
    // as the file rows. A folder row without files would be a trace of a read that did not happen.
    EXPECT_EQ(f.db.ExecuteScalar("SELECT COUNT(*) FROM Files"), 0);
    EXPECT_EQ(f.db.ExecuteScalar("SELECT COUNT(*) FROM Folders"), 0);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Error in renaming file '" + f.folder + "b.jpg'");
}

// As in the test before, but with recorded rows and the obstacle in the middle: the first picture
// has been renamed, the second fails and the third has not had its turn. The rows must go back
// together with the first file.
TEST(FolderNumbering, ADirectoryInTheWayOfOneRenameRollsTheRecordedFolderBack)
{
    NumberingFolder f;
    const int index = f.AddFolderRow(1, f.folder, 2015);
    for (const char* name : {"IMG_1.JPG", "IMG_2.JPG", "IMG_3.JPG"}) {
        f.Put(f.folder + name, name);
        f.AddFileRow(index, name, "2015:07:14 10:00:00");
    }
    MakeFolders(f.folder + "02--IMG_2.JPG");
    MessageRecorder messages;
    const FolderReadResult result = f.Read();
    EXPECT_TRUE(result.databaseFailed);
    // Listed as it stands, never shown empty.
    EXPECT_EQ(result.listed, (std::vector<wxString>{"IMG_1", "IMG_2", "IMG_3"}));
    // The contents are compared too, because three right names could still hide two exchanged
    // pictures.
    const std::vector<wxString> before = {"IMG_1.JPG", "IMG_2.JPG", "IMG_3.JPG"};
    EXPECT_EQ(FilesOnDisk(f.folder), before);
    for (const wxString& name : before)
        EXPECT_EQ(ReadWholeFile(f.folder + name), name.ToStdString());
    EXPECT_EQ(f.RowNames(index), before);
    EXPECT_TRUE(f.db.GetAutoCommit());
    // The journal is removed once the renames have been taken back. One left behind would be taken
    // by the next read for a change that was cut short.
    EXPECT_FALSE(wxFileName::Exists(ChangeJournalPath(f.db)));
    EXPECT_EQ(messages.Texts(), std::vector<wxString>{"Error in renaming file '" + f.folder + "IMG_2.JPG'"});
}

// A change cut short before the read (a file renamed, its row not yet) is put right first:
// its journal is neither overwritten nor left to stop the numbering.
TEST(FolderNumbering, AJournalLeftByAnInterruptedChangeIsPutRightBeforeTheRead)
{
    NumberingFolder f;
    const int index = f.AddFolderRow(1, f.folder, 2015);
    f.Put(f.folder + "b.jpg", "b");
    f.Put(f.folder + "c.jpg", "c");
    const long long b = f.AddFileRow(index, "b.jpg", "2015:07:14 10:00:00");
    f.AddFileRow(index, "c.jpg", "2015:07:14 10:00:00");
    const wxString journalPath = ChangeJournalPath(f.db);
    ChangeJournal journal(journalPath);
    // The entry holds the old and the new path along with the row to change: the table, the row's
    // id and both names. That is enough to finish the change or to take it back.
    journal.Add({f.folder + "b.jpg", f.folder + "z.jpg", wxString(),
                 {JournalRows::Table::Files, {b}, "b.jpg", "z.jpg"}});
    // Written before the rename below, as in a real change: a journal that came after the rename
    // could be lost together with the only record of the old name.
    ASSERT_TRUE(journal.Write());
    // The file is renamed by hand and its row left alone, which is the state an interruption
    // leaves. Unrepaired, the listing would be "c.jpg" and "z.jpg", giving "01--c.JPG" and
    // "02--z.JPG" with the row of "b.jpg" pointing at nothing.
    fs::rename(Native(f.folder + "b.jpg"), Native(f.folder + "z.jpg"));
    MessageRecorder messages;
    const FolderReadResult result = f.Read(false);
    EXPECT_FALSE(result.databaseFailed);
    const std::vector<wxString> numbered = {"01--b.JPG", "02--c.JPG"};
    EXPECT_EQ(FilesOnDisk(f.folder), numbered);
    EXPECT_EQ(ReadWholeFile(f.folder + "01--b.JPG"), "b");
    EXPECT_EQ(ReadWholeFile(f.folder + "02--c.JPG"), "c");
    EXPECT_EQ(f.RowNames(index), numbered);
    // With the no-follow flag a link at the path also counts as existing, even one that leads
    // nowhere, so the check demands that the name itself is gone.
    EXPECT_FALSE(wxFileName::Exists(journalPath, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW));
    EXPECT_EQ(messages.Texts(),
              std::vector<wxString>{"A change of names was cut short and has been put right: 0 new "
                                    "names completed, 1 former names given back."});
}

// The files of a type folder, "Original" and "Email" bear their pictures' names: viewing the
// folder records and lists them as they are.
TEST(FolderNumbering, FilesOfASubFolderKeepTheirNames)
{
    // Gaps in the numbers, a small-letter extension and a name without a number would all be
    // changed in an event folder. Here they tie the files to their pictures, so changing them
    // would break the link.
    for (const char* sub : {"Original", "Email", "NEF"}) {
        SCOPED_TRACE(sub);
        NumberingFolder f;
        const wxString folder = f.folder + sub + "/";
        MakeFolders(folder);
        const std::vector<wxString> names = {"05  Beach.JPG", "12--Walk.jpg", "IMG_7.NEF"};
        for (const wxString& name : names)
            f.Put(folder + name, name.ToStdString());
        // With both values the same the list takes all types, so the three names are expected
        // whatever their extension.
        FolderListFilter filter{"Original", "Original"};
        MessageRecorder messages;
        const FolderReadResult result = Shown(ReadAndNumberFolder(f.db, f.Master(), folder, &filter));
        EXPECT_EQ(result.fileCount, 3);
        EXPECT_EQ(FilesOnDisk(folder), names);
        // The sub-folder had no row, so the read must have added one. The index is checked before
        // it is used to fetch the names.
        ASSERT_GE(result.folderIndex, 0);
        EXPECT_EQ(f.RowNames(result.folderIndex), names);
        EXPECT_EQ(result.listed, (std::vector<wxString>{"05  Beach", "12--Walk", "IMG_7"}));
        EXPECT_TRUE(messages.Texts().empty());
    }
}

// A picture the read renumbers takes its kept original, companions and e-mail copy along.
TEST(FolderNumbering, ARenumberedPictureTakesTheFilesThatFollowIt)
{
    // The gap at 03 moves picture 04 to 03, while 01 and 02 stay. The followers of 04 must move
    // along, and the e-mail copy of 02 must not.
    NumberingFolder f;
    const int index = f.AddFolderRow(1, f.folder, 2015);
    const int originals = f.AddFolderRow(2, f.folder + "Original/", 2015);
    for (const char* name : {"01  Beach.JPG", "02  Beach.JPG", "04  Beach.JPG"}) {
        f.Put(f.folder + name, name);
        f.AddFileRow(index, name, "2015:07:14 10:00:00");
    }
    MakeFolders(f.folder + "Original");
    MakeFolders(f.folder + "NEF");
    MakeFolders(f.folder + "Email");
    // This follower has a row of its own, so file and row must both change. The NEF and Email
    // copies have no rows and show that followers are found on the disk.
    f.Put(f.folder + "Original/04  Beach.JPG", "original of 4");
    f.AddFileRow(originals, "04  Beach.JPG", "2015:07:14 10:00:00");
    f.Put(f.folder + "NEF/04  Beach.NEF", "raw of 4");
    f.Put(f.folder + "Email/02  Beach.JPG", "mail of 2");
    MessageRecorder messages;
    const FolderReadResult result = f.Read();
    EXPECT_FALSE(result.databaseFailed);
    EXPECT_EQ(FilesOnDisk(f.folder), (std::vector<wxString>{"01  Beach.JPG", "02  Beach.JPG", "03  Beach.JPG"}));
    EXPECT_EQ(ReadWholeFile(f.folder + "03  Beach.JPG"), "04  Beach.JPG");
    EXPECT_EQ(FilesOnDisk(f.folder + "Original/"), std::vector<wxString>{"03  Beach.JPG"});
    EXPECT_EQ(ReadWholeFile(f.folder + "Original/03  Beach.JPG"), "original of 4");
    EXPECT_EQ(f.RowNames(originals), std::vector<wxString>{"03  Beach.JPG"});
    // The companion takes over the number and keeps its own extension. Followers are matched by
    // the name before the extension, so "04  Beach.NEF" belongs to "04  Beach.JPG".
    EXPECT_EQ(FilesOnDisk(f.folder + "NEF/"), std::vector<wxString>{"03  Beach.NEF"});
    EXPECT_EQ(FilesOnDisk(f.folder + "Email/"), std::vector<wxString>{"02  Beach.JPG"});
    EXPECT_TRUE(messages.Texts().empty());
}

// Only an event folder's pictures have followers: the pictures of a year's or a decade's
// folder renumbered by the read leave the same-named files of the event folders below alone.
TEST(FolderNumbering, PicturesAboveTheEventFoldersTakeNoFilesOfThemAlong)
{
    // The folder above stands one or two levels over the event folders. Treating those as type
    // folders would let the rename of "02  Sea.JPG" to "01  Sea.JPG" reach the trip's picture of
    // the same name.
    for (const bool decade : {false, true}) {
        SCOPED_TRACE(decade ? "a decade's folder" : "a year's folder");
        NumberingFolder f;
        const wxString trip = f.folder;
        const wxString lake = f.EventFolder("2015 08 01 Lake");
        const wxString above = decade ? f.Master() + "2010s/" : f.Master() + "2010s/2015/";
        const int tripIndex = f.AddFolderRow(1, trip, 2015);
        const int lakeIndex = f.AddFolderRow(2, lake, 2015);
        const int originals = f.AddFolderRow(3, lake + "Original/", 2015);
        for (const char* name : {"01  Sea.JPG", "02  Sea.JPG"}) {
            f.Put(trip + name, name);
            f.AddFileRow(tripIndex, name, "2015:07:14 10:00:00");
        }
        f.Put(lake + "05  Walk.JPG", "lake 5");
        f.AddFileRow(lakeIndex, "05  Walk.JPG", "2015:08:01 10:00:00");
        MakeFolders(lake + "Original");
        f.Put(lake + "Original/05  Walk.JPG", "original of lake 5");
        f.AddFileRow(originals, "05  Walk.JPG", "2015:08:01 10:00:00");
        // Renumbered to "01  Sea.JPG" and "02  Walk.JPG".
        f.Put(above + "02  Sea.JPG", "above 2");
        f.Put(above + "05  Walk.JPG", "above 5");
        // Taken before the read and after the rows of both event folders are in place. The files
        // above have no rows yet, so whatever the read adds belongs to the folder above.
        const std::vector<FileRowText> rowsBefore = ById(f.Rows());

        MessageRecorder messages;
        const FolderReadResult result = Shown(ReadAndNumberFolder(f.db, f.Master(), above, nullptr));
        EXPECT_FALSE(result.databaseFailed);
        EXPECT_TRUE(messages.Texts().empty());
        EXPECT_EQ(FilesOnDisk(above), (std::vector<wxString>{"01  Sea.JPG", "02  Walk.JPG"}));
        EXPECT_EQ(ReadWholeFile(above + "01  Sea.JPG"), "above 2");
        EXPECT_EQ(FilesOnDisk(trip), (std::vector<wxString>{"01  Sea.JPG", "02  Sea.JPG"}));
        EXPECT_EQ(ReadWholeFile(trip + "02  Sea.JPG"), "02  Sea.JPG");
        EXPECT_EQ(FilesOnDisk(lake), std::vector<wxString>{"05  Walk.JPG"});
        EXPECT_EQ(FilesOnDisk(lake + "Original/"), std::vector<wxString>{"05  Walk.JPG"});
        // Leaves out the rows the read added for the folder above. What remains should be the
        // earlier rows, unchanged in id, folder and name.
        const std::vector<FileRowText> rowsAfter =
            ById(f.Rows(wxString::Format("FolderIndex <> %d", result.folderIndex)));
        ASSERT_EQ(rowsAfter.size(), rowsBefore.size());
        for (size_t i = 0; i < rowsBefore.size(); ++i) {
            EXPECT_EQ(rowsAfter[i].id, rowsBefore[i].id);
            EXPECT_EQ(rowsAfter[i].folderIndex, rowsBefore[i].folderIndex);
            EXPECT_EQ(rowsAfter[i].name, rowsBefore[i].name);
        }
        ASSERT_GE(result.folderIndex, 0);
        EXPECT_EQ(f.RowNames(result.folderIndex), (std::vector<wxString>{"01  Sea.JPG", "02  Walk.JPG"}));
    }
}

// A numbering the user gave the folder holds while its files are the same; once one is added
// the folder is numbered from 1 again and the numbering is forgotten.
TEST(FolderNumbering, AUserNumberingLastsUntilTheFilesChange)
{
    // The pictures are numbered from 101, where a read would otherwise start at 01. KeepNumbering
    // records the first number, the digits and the number of files, here 101, 3 and 5.
    NumberingFolder f;
    const int index = f.AddFolderRow(1, f.folder, 2015);
    std::vector<wxString> numbered;
    for (int number = 101; number <= 105; ++number) {
        numbered.push_back(wxString::Format("%d  Beach.JPG", number));
        f.Put(f.folder + numbered.back(), numbered.back().ToStdString());
        f.AddFileRow(index, numbered.back(), "2015:07:14 10:00:00");
    }
    ASSERT_TRUE(KeepNumbering(f.db, index, {101, 3, 5}));
    // Read twice, because the first read must not only respect the numbering but also leave its
    // record in place for the second.
    for (int read = 0; read < 2; ++read) {
        const FolderReadResult result = f.Read();
        EXPECT_EQ(FilesOnDisk(f.folder), numbered);
        EXPECT_EQ(f.RowNames(index), numbered);
        // Five files would need just two digits; the width reported is that of the kept numbering.
        EXPECT_EQ(result.numberWidth, 3);
    }

    // A numbering that no longer fits its folder is not kept either: a gap, or another count.
    const struct {
        const char* name;
        KeptNumbering kept;
    } stale[] = {{"starts elsewhere", {100, 3, 5}}, {"other count", {101, 3, 6}}, {"other digits", {101, 4, 5}}};
    for (const auto& c : stale) {
        SCOPED_TRACE(c.name);
        NumberingFolder g;
        const int other = g.AddFolderRow(1, g.folder, 2015);
        for (const wxString& name : numbered)
            g.Put(g.folder + name);
        ASSERT_TRUE(KeepNumbering(g.db, other, c.kept));
        g.Read();
        EXPECT_EQ(FilesOnDisk(g.folder), (std::vector<wxString>{"01  Beach.JPG", "02  Beach.JPG", "03  Beach.JPG",
                                                                "04  Beach.JPG", "05  Beach.JPG"}));
    }

    // "IMG_9.jpg" sorts after the numbered files and becomes 06, joined with "--" because it had
    // no number. The others keep their two spaces. The count is now six, not five, and this ends
    // the kept numbering.
    f.Put(f.folder + "IMG_9.jpg");
    f.Read();
    EXPECT_EQ(FilesOnDisk(f.folder), (std::vector<wxString>{"01  Beach.JPG", "02  Beach.JPG", "03  Beach.JPG",
                                                            "04  Beach.JPG", "05  Beach.JPG", "06--IMG_9.JPG"}));
    // The record is deleted, not just passed over. If it stayed, it could apply again once the
    // folder happened to fit it.
    EXPECT_EQ(f.db.ExecuteScalar("SELECT COUNT(*) FROM FolderNumbering"), 0);
}

// The pictures renumbered are the folder's files of their type: other files beside them (notes,
// clips) neither end the numbering nor are numbered into it, and a new picture still does.
TEST(FolderNumbering, AUserNumberingOfPicturesLastsBesideFilesOfOtherTypes)
{
    // The fourth value of the record limits it to JPG files. Three pictures from 101 fit it,
    // whatever stands beside them.
    NumberingFolder f;
    const int index = f.AddFolderRow(1, f.folder, 2015);
    const std::vector<wxString> pictures = {"101  Beach.JPG", "102  Beach.JPG", "103  Beach.JPG"};
    for (const wxString& name : pictures) {
        f.Put(f.folder + name, name.ToStdString());
        f.AddFileRow(index, name, "2015:07:14 10:00:00");
    }
    ASSERT_TRUE(KeepNumbering(f.db, index, {101, 3, 3, "JPG"}));
    // Both other files keep their names to the letter: the clip's 04 is not corrected and ".txt"
    // is not turned into capitals. The clip comes first because '0' sorts before '1'.
    const std::vector<wxString> withOthers = {"04--clip.MOV", "101  Beach.JPG", "102  Beach.JPG",
                                              "103  Beach.JPG", "notes.txt"};
    f.Put(f.folder + "notes.txt", "notes");
    f.Put(f.folder + "04--clip.MOV", "clip");
    for (int read = 0; read < 2; ++read) {
        SCOPED_TRACE(read);
        const FolderReadResult result = f.Read();
        EXPECT_FALSE(result.databaseFailed);
        EXPECT_EQ(FilesOnDisk(f.folder), withOthers);
        EXPECT_EQ(result.numberWidth, 3);
        EXPECT_EQ(result.listed, (std::vector<wxString>{"101  Beach", "102  Beach", "103  Beach"}));
    }
    EXPECT_EQ(ReadWholeFile(f.folder + "102  Beach.JPG"), "102  Beach.JPG");
    EXPECT_EQ(f.db.ExecuteScalar("SELECT COUNT(*) FROM FolderNumbering"), 1);

    // Another file of the type is a change of the pictures: all are numbered from 1 again.
    f.Put(f.folder + "IMG_9.jpg");
    // Now there are four JPG files and the record says three. The numbering covers the whole
    // folder again: the clip is first in the listing and gets 01, the pictures 02 to 04,
    // "IMG_9.jpg" 05 and the notes 06.
    f.Read();
    EXPECT_EQ(FilesOnDisk(f.folder), (std::vector<wxString>{"01--clip.MOV", "02  Beach.JPG", "03  Beach.JPG",
                                                            "04  Beach.JPG", "05--IMG_9.JPG", "06--notes.TXT"}));
    EXPECT_EQ(f.db.ExecuteScalar("SELECT COUNT(*) FROM FolderNumbering"), 0);
}

// A numbering recorded before types were, in a table without their column, still counts every
// file; recording a new one gives the table the column.
TEST(FolderNumbering, NumberingsRecordedWithoutTypeCountEveryFile)
{
    // The table is made by hand in the form without the type column, so the read has to manage
    // without that column and take the count of 2 as all files of the folder.
    NumberingFolder f;
    const int index = f.AddFolderRow(1, f.folder, 2015);
    f.db.ExecuteUpdate("CREATE TABLE FolderNumbering (FolderIndex INTEGER PRIMARY KEY, FirstNumber "
                       "INTEGER, Digits INTEGER, FileCount INTEGER)");
    f.db.ExecuteUpdate(wxString::Format("INSERT INTO FolderNumbering VALUES (%d, 101, 3, 2)", index));
    for (const char* name : {"101  Beach.JPG", "102  Beach.JPG"})
        f.Put(f.folder + name);
    f.Read();
    EXPECT_EQ(FilesOnDisk(f.folder), (std::vector<wxString>{"101  Beach.JPG", "102  Beach.JPG"}));

    // Recording into the old table must add the column first. That the type was really stored
    // shows in the next read: the notes would make three files and end a numbering that counts
    // them all.
    ASSERT_TRUE(KeepNumbering(f.db, index, {101, 3, 2, "JPG"}));
    f.Put(f.folder + "notes.txt");
    f.Read();
    EXPECT_EQ(FilesOnDisk(f.folder), (std::vector<wxString>{"101  Beach.JPG", "102  Beach.JPG", "notes.txt"}));
}

// Paths and names must be compared as exact text. A LIKE pattern, an unescaped quote or a
// comparison that folds case would each go wrong on one of these names.
TEST(FolderNumbering, NamesWithWildcardsQuotesCaseAndAccentsAreExact)
{
    NumberingFolder f;
    const wxString name = wxString::FromUTF8("2015 07 14 50%_l'été");
    const wxString folder = f.EventFolder(name);
    // A folder that a LIKE pattern of the path would take for it.
    const wxString lookalike = f.EventFolder(wxString::FromUTF8("2015 07 14 50abcDl'été"));
    const int other = f.AddFolderRow(1, lookalike, 2015);
    // The lookalike holds a row of the same file name as the folder being read. A wrong match
    // would rename this row instead of adding one to the right folder.
    f.AddFileRow(other, wxString::FromUTF8("Ça va.jpg"));
    f.Put(folder + wxString::FromUTF8("Ça va.jpg"));
    f.Put(folder + wxString::FromUTF8("ça \"va\".JPG"));

    FolderListFilter filter{"JPG", "Original"};
    const FolderReadResult result = Shown(ReadAndNumberFolder(f.db, f.Master(), folder, &filter));
    // An ASSERT, because the checks below would make no sense with the other folder's index.
    ASSERT_NE(result.folderIndex, other);
    const std::vector<wxString> expected = {wxString::FromUTF8("01--Ça va.JPG"),
                                            wxString::FromUTF8("02--ça \"va\".JPG")};
    EXPECT_EQ(FilesOnDisk(folder), expected);
    EXPECT_EQ(Sorted(f.RowNames(result.folderIndex)), expected);
    EXPECT_EQ(f.RowNames(other), std::vector<wxString>{wxString::FromUTF8("Ça va.jpg")});
    // The folder read had no row, so it gets one beside the lookalike's, which makes two.
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM Folders"), 2);
}

// A picture deleted with the file manager leaves its kept original under the name the next
// picture is renumbered to: the read sets that file aside, under a name no picture takes and
// none of the folder's files bears, and renames the next picture's own original into its
// place. The folder is read and listed whole.
TEST(FolderNumbering, AStrayInTheWayOfAFollowerIsSetAsideAndTheReadGoesOn)
{
    NumberingFolder f;
    // The third file already bears the plain set-aside name, so the read has to look for another
    // and comes to "02  Beach.set-aside-2.JPG".
    const int originals = f.LayOutStrayOriginals({"02  Beach.JPG", "03  Beach.JPG", "02  Beach.set-aside.JPG"});
    MessageRecorder messages;
    const FolderReadResult result = f.Read();
    EXPECT_FALSE(result.databaseFailed);
    EXPECT_EQ(messages.Texts(),
              std::vector<wxString>{"These files had no picture of their name; they were set aside under new "
                                    "names, so that the pictures given their names do not take them:\n" +
                                    f.folder + "Original/02  Beach.JPG  ->  02  Beach.set-aside-2.JPG"});
    EXPECT_EQ(result.listed, (std::vector<wxString>{"01  Beach", "02  Beach"}));
    EXPECT_EQ(FilesOnDisk(f.folder), (std::vector<wxString>{"01  Beach.JPG", "02  Beach.JPG"}));
    const std::vector<wxString> kept = {"02  Beach.JPG", "02  Beach.set-aside-2.JPG",
                                        "02  Beach.set-aside.JPG"};
    // The stray has to move away before the original of 03 can take its place. The contents below
    // tell the two apart, since one of them now bears the other's old name.
    EXPECT_EQ(FilesOnDisk(f.folder + "Original/"), kept);
    EXPECT_EQ(ReadWholeFile(f.folder + "Original/02  Beach.JPG"), "original 03  Beach.JPG");
    EXPECT_EQ(ReadWholeFile(f.folder + "Original/02  Beach.set-aside-2.JPG"), "original 02  Beach.JPG");
    EXPECT_EQ(ReadWholeFile(f.folder + "Original/02  Beach.set-aside.JPG"),
              "original 02  Beach.set-aside.JPG");
    // The rows of "Original" follow both renames, the stray's included, so its row still finds it.
    EXPECT_EQ(f.RowNames(originals), kept);
    // The pairs hold full paths, old and then new, whereas the text for the user gives the new
    // name without its folder.
    EXPECT_EQ(result.setAside,
              (std::vector<std::pair<wxString, wxString>>{
                  {f.folder + "Original/02  Beach.JPG", f.folder + "Original/02  Beach.set-aside-2.JPG"}}));
    EXPECT_FALSE(wxFileName::Exists(ChangeJournalPath(f.db)));
}

// A kept original, a RAW companion or an e-mail copy whose picture is gone is set aside once,
// kept with its rows, when the picture renumbered to its old name would take it; a later read
// leaves it as it is, and files not named like pictures are no one's and stay. The user is
// told once.
TEST(FolderNumbering, AFollowerWithoutItsPictureIsSetAsideAndTakenByNoOne)
{
    struct Case {
        const char* sub;
        const char* stray;
        const char* setAside;
    } cases[] = {
        {"Original", "02  Beach.JPG", "02  Beach.set-aside.JPG"},
        {"NEF", "02  Beach.NEF", "02  Beach.set-aside.NEF"},
        {"Email", "02  Beach.JPG", "02  Beach.set-aside.JPG"},
    };
    // The three kinds of follower behave alike. The stray belongs to the missing picture 02, and
    // its name is the one picture 03 is about to get.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sub);
        NumberingFolder f;
        const int index = f.AddFolderRow(1, f.folder, 2015);
        const int sub = f.AddFolderRow(2, f.folder + c.sub + "/", 2015);
        for (const char* name : {"01  Beach.JPG", "03  Beach.JPG"}) {
            f.Put(f.folder + name, name);
            f.AddFileRow(index, name, "2015:07:14 10:00:00");
        }
        const wxString folder = f.folder + c.sub + "/";
        MakeFolders(folder);
        f.Put(folder + c.stray, "stray");
        f.AddFileRow(sub, c.stray, "2015:07:14 10:00:00");
        // A name without a picture number ties the file to no picture, so it is neither moved nor
        // set aside.
        f.Put(folder + "notes.txt", "notes");
        f.Put(folder + "01  Beach.JPG", "follower of 1");
        // A folder of the user's own holds what the user put; one inside the sub-folder is
        // part of it.
        MakeFolders(f.folder + "Trip");
        f.Put(f.folder + "Trip/02  Hill.JPG", "trip");
        MakeFolders(folder + "old");
        // A second stray, one level deeper and without a row. It is set aside too, which makes two
        // entries in the result although just one of them has a row to change.
        f.Put(folder + "old/02  Beach.JPG", "old");

        // Lives through the three reads of this case, so the single text expected at the end
        // proves that the later reads told nothing more.
        MessageRecorder messages;
        const FolderReadResult result = f.Read();
        EXPECT_FALSE(result.databaseFailed);
        EXPECT_EQ(FilesOnDisk(f.folder), (std::vector<wxString>{"01  Beach.JPG", "02  Beach.JPG"}));
        const std::vector<wxString> expected = Sorted({"01  Beach.JPG", c.setAside, "notes.txt"});
        EXPECT_EQ(FilesOnDisk(folder), expected);
        EXPECT_EQ(ReadWholeFile(folder + c.setAside), "stray");
        EXPECT_EQ(f.RowNames(sub), std::vector<wxString>{c.setAside});
        EXPECT_EQ(FilesOnDisk(f.folder + "Trip/"), std::vector<wxString>{"02  Hill.JPG"});
        EXPECT_EQ(FilesOnDisk(folder + "old/"), std::vector<wxString>{"02  Beach.set-aside.JPG"});
        ASSERT_EQ(result.setAside.size(), 2u);
        EXPECT_EQ(result.setAside[0].first, folder + c.stray);
        EXPECT_EQ(result.setAside[0].second, folder + c.setAside);
        EXPECT_EQ(result.setAside[1].first, folder + "old/02  Beach.JPG");
        EXPECT_TRUE(result.databaseChanged);

        // Read again, then renumbered with a picture put before the others: the set-aside
        // file keeps its name while a follower takes the name it had.
        EXPECT_TRUE(f.Read().setAside.empty());
        // "00  Sea.JPG" sorts first and becomes 01, so the Beach pictures move to 02 and 03. The
        // follower of 01 takes "02  Beach.JPG", the name the stray once had.
        f.Put(f.folder + "00  Sea.JPG", "sea");
        const FolderReadResult again = f.Read();
        EXPECT_FALSE(again.databaseFailed);
        EXPECT_TRUE(again.setAside.empty());
        EXPECT_EQ(FilesOnDisk(f.folder),
                  (std::vector<wxString>{"01  Sea.JPG", "02  Beach.JPG", "03  Beach.JPG"}));
        EXPECT_EQ(FilesOnDisk(folder), Sorted({"02  Beach.JPG", c.setAside, "notes.txt"}));
        EXPECT_EQ(ReadWholeFile(folder + "02  Beach.JPG"), "follower of 1");
        // Picture 02 became 03 in this read, yet the set-aside file did not go with it. Its
        // changed name matches no picture, and that is what keeps it out of later renumberings.
        EXPECT_EQ(ReadWholeFile(folder + c.setAside), "stray");
        EXPECT_EQ(f.RowNames(sub), std::vector<wxString>{c.setAside});
        EXPECT_EQ(messages.Texts().size(), 1u);
    }
}

// A read killed after each of its renames, the stray's setting aside first: the next start
// puts every file back under the name its rows hold, and the next read sets the stray aside.
TEST(FolderNumbering, AReadKilledWhileSettingAStrayAsideLeavesFilesAndRowsAgreeing)
{
    // The read makes three renames: the stray, the picture 03 and that picture's original. Killing
    // it after the first, second and third covers each state between them, the last with all files
    // renamed and no row committed.
    for (int killedAt = 1; killedAt <= 3; ++killedAt) {
        SCOPED_TRACE(killedAt);
        NumberingFolder f;
        const int originals = f.LayOutStrayOriginals({"02  Beach.JPG", "03  Beach.JPG"});
        // Looked up before the child runs, while the database is known to be at rest.
        const int index = f.Index();
        const ChildEnd end = RunInChild([&] {
            // The child opens its own connection, because a SQLite connection must not be carried
            // over into a child process.
            wxSQLite3Database db;
            OpenPictureDatabase(db, DatabasePathOf(f.Master()));
            KillAtFaultPoint("renames.renamed", killedAt);
            Shown(ReadAndNumberFolder(db, f.Master(), f.folder, nullptr));
        });
        // If the kill did not happen, the fault point was not passed that often and the recovery
        // below would be tested on a finished read. So this must hold before going on.
        ASSERT_TRUE(end.killed);

        MessageRecorder messages;
        // The journal gives the files their former names back, and SQLite drops the uncommitted
        // changes of the dead process. Files and rows then agree without either being adapted to
        // the other.
        RecoverInterruptedChange(f.db);
        EXPECT_EQ(f.RowNames(index), FilesOnDisk(f.folder));
        EXPECT_EQ(f.RowNames(originals), FilesOnDisk(f.folder + "Original/"));

        // An ordinary read after the recovery must reach the same end as one that was not
        // disturbed.
        EXPECT_FALSE(f.Read(false).databaseFailed);
        EXPECT_EQ(FilesOnDisk(f.folder), (std::vector<wxString>{"01  Beach.JPG", "02  Beach.JPG"}));
        const std::vector<wxString> kept = {"02  Beach.JPG", "02  Beach.set-aside.JPG"};
        EXPECT_EQ(FilesOnDisk(f.folder + "Original/"), kept);
        EXPECT_EQ(ReadWholeFile(f.folder + "Original/02  Beach.JPG"), "original 03  Beach.JPG");
        EXPECT_EQ(ReadWholeFile(f.folder + "Original/02  Beach.set-aside.JPG"), "original 02  Beach.JPG");
        EXPECT_EQ(f.RowNames(originals), kept);
    }
}

// What a folder read hands back for each way it can end, with the very texts its window shows,
// in order; it shows nothing itself. A kept leftover is named once for the window's memory.
// A picture that only a "Drop" year folder dates is named to the user, as the windows name
// one they show; the read itself shows nothing.
TEST(FolderNumbering, APictureDatedByADropYearFolderIsToldWithItsPath)
{
    // The folder's path has "Drop" where the year would stand, and neither it nor the folder's own
    // name gives a date. The year in the expected text is therefore that word.
    NumberingFolder f;
    f.folder = f.Master() + "2010s/Drop/Unsorted/";
    MakeFolders(f.folder);
    f.Put(f.folder + "a.jpg", "a");
    MessageRecorder messages;
    const FolderReadResult read = ReadAndNumberFolder(f.db, f.Master(), f.folder, nullptr);
    EXPECT_FALSE(read.databaseFailed);
    ASSERT_EQ(read.told.texts.size(), 1u);
    // The second value of the added entry is the file's name, which together with the folder forms
    // the path in the text. If nothing had been added, at() would throw and fail the test.
    EXPECT_EQ(read.told.texts[0], "Year = Drop " + f.folder + read.added.at(0).second);
    EXPECT_TRUE(messages.Texts().empty());
}

TEST(FolderNumbering, EachEndOfAReadReturnsItsTexts)
{
    // Each value picks one obstacle, set up in the loop below after the two pictures are in place.
    // A new value needs its own setup there and a row in the table of cases.
    enum class Fault { None, JournalBlocked, RenameFails, RowsRefused, NotFlushed, NoExtension, EarlierChange, Leftover };
    struct Case {
        const char* name;
        Fault fault;
        bool failed;
        // A function and not a fixed list, because the texts contain paths that exist only once
        // the case has made its folder.
        std::function<std::vector<wxString>(NumberingFolder&)> texts;
    };
    const Case cases[] = {
        {"numbered", Fault::None, false, [](NumberingFolder&) { return std::vector<wxString>{}; }},
        {"a folder where the journal goes", Fault::JournalBlocked, true,
         [](NumberingFolder& f) {
             return std::vector<wxString>{"The pictures in '" + f.folder +
                                          "' were not numbered: the list of the renames could not "
                                          "be written to '" + ChangeJournalPath(f.db) +
                                          "'. Their names are as they were."};
         }},
        {"a rename fails", Fault::RenameFails, true,
         [](NumberingFolder& f) {
             return std::vector<wxString>{"Error in renaming file '" + f.folder + "a.jpg'"};
         }},
        {"the rows refused", Fault::RowsRefused, true,
         [](NumberingFolder& f) {
             return std::vector<wxString>{NotNumberedText(f.folder) +
                                          "\n\nDatabase error: refused"};
         }},
        {"the renamed files cannot be flushed", Fault::NotFlushed, true,
         [](NumberingFolder& f) {
             return std::vector<wxString>{"The pictures in '" + f.folder + "' were not numbered. "
                                          "The renamed files could not be put on the disk that holds '" +
                                          ParentFolder(ChangeJournalPath(f.db)) +
                                          "'. The system says: Input/output error.\n\nThe renames "
                                          "were undone: every file and row keeps its name."};
         }},
        {"a file without extension", Fault::NoExtension, false,
         [](NumberingFolder&) {
             return std::vector<wxString>{"File 'c' has no extension\n\nPlease investigate"};
         }},
        {"a change cut short before", Fault::EarlierChange, false,
         [](NumberingFolder&) { return std::vector<wxString>{OneNameGivenBackText()}; }},
        {"a temporary whose picture is missing", Fault::Leftover, false,
         [](NumberingFolder& f) {
             return std::vector<wxString>{"An interrupted change left these temporary files, whose "
                                          "pictures are missing; they were kept:\n" + f.folder +
                                          "D07--Lost.JPG"};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NumberingFolder f;
        f.Put(f.folder + "a.jpg", "a");
        f.Put(f.folder + "b.jpg", "b");
        // A directory at the path the journal is written to keeps it from being written. Without
        // the journal no rename may begin, since an interruption could not be repaired.
        if (c.fault == Fault::JournalBlocked)
            MakeFolders(JournalWritingPath(ChangeJournalPath(f.db)));
        // The second rename call is made to fail. As the expected text shows, that is the call for
        // "a.jpg", so no picture has its new name yet.
        if (c.fault == Fault::RenameFails)
            FailPlatformCall("rename", 2, EIO);
        if (c.fault == Fault::RowsRefused)
            f.db.ExecuteUpdate("CREATE TRIGGER Refuse BEFORE INSERT ON Files "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        if (c.fault == Fault::NotFlushed) {
            // Both paths are brought to the same form, so a closing slash on one side does not
            // keep the hook from recognising the folder. The string is captured by value because
            // the hook outlives this block.
            const std::string folder = wxFileName(f.folder, "").GetPath().utf8_string();
            SetPathErrorHook([folder](const char* site, const char* path) {
                // Fails the flush of this one folder and lets the other sites and paths pass with
                // 0, so the journal can still be written. The error number reappears in the text
                // as "Input/output error".
                return std::string(site) == "fsync-folder" &&
                               wxFileName(wxString::FromUTF8(path), "").GetPath().utf8_string() == folder
                           ? EIO
                           : 0;
            });
        }
        // "c" sorts after both pictures, so they are numbered before the read stops. This end has
        // a text but does not count as failed.
        if (c.fault == Fault::NoExtension)
            f.Put(f.folder + "c", "c");
        if (c.fault == Fault::EarlierChange) {
            // The interrupted change lies in another folder and year than the one read. It is put
            // right all the same, because the repair concerns the whole database and not one
            // folder.
            const wxString other = f.EventFolder("2016 01 02 Snow");
            const int index = f.AddFolderRow(7, other, 2016);
            f.Put(other + "01--Snow.JPG", "snow");
            f.AddFileRow(index, "01--Snow.JPG");
            LeaveCutShortRename(f.db, other, index, "01--Snow.JPG", "01--Ice.JPG");
        }
        if (c.fault == Fault::Leftover)
            f.Put(f.folder + "D07--Lost.JPG", "lost");
        NamedLeftovers named;
        MessageRecorder messages;
        // Called without Shown, so the texts stay in the result and the recorder must remain
        // empty.
        const FolderReadResult read = ReadAndNumberFolder(f.db, f.Master(), f.folder, nullptr, &named);
        // The hooks are global. They are cleared straight after the read, before the checks and
        // the further reads, which would otherwise fail as well and so would the next case.
        SetErrorHook({});
        SetPathErrorHook({});
        // The flag is set for failed renames, flushes and journal writes too, not only for errors
        // of the database.
        EXPECT_EQ(read.databaseFailed, c.failed);
        if (c.fault == Fault::NotFlushed) {
            EXPECT_TRUE(wxFileName::FileExists(f.folder + "a.jpg"));
            EXPECT_TRUE(wxFileName::FileExists(f.folder + "b.jpg"));
        }
        EXPECT_EQ(Joined(read.told.texts), Joined(c.texts(f)));
        EXPECT_TRUE(messages.Texts().empty());
        // Read again: the window's memory names a leftover once; without it, every time.
        const std::vector<wxString> again = c.fault == Fault::Leftover ? c.texts(f) : std::vector<wxString>{};
        if (c.fault == Fault::Leftover || c.fault == Fault::None) {
            EXPECT_TRUE(ReadAndNumberFolder(f.db, f.Master(), f.folder, nullptr, &named).told.texts.empty());
            EXPECT_EQ(ReadAndNumberFolder(f.db, f.Master(), f.folder, nullptr).told.texts, again);
        }
    }
}

// A type folder's renumbering numbers its files of their own in list order and leaves the
// followers' names alone; no new name may be a follower's or a picture's.
TEST(FolderNumbering, ATypeFolderRenumbersItsOwnFilesAlone)
{
    // The entries are names without extension. The second and fourth are the folder's own files;
    // the other two follow pictures, and their names are not the folder's to change.
    const std::vector<wxString> entries = {"02  Ski trip", "04  Anna", "07  Ski trip", "10  Jump"};
    const std::vector<bool> own = {false, true, false, true};
    const auto pictures = [](const wxString& name) {
        return name == "02  Ski trip" || name == "07  Ski trip" || name == "08  Ski trip";
    };
    // The numbers start at 20 and go to the own files alone: "04  Anna" gets 20 and "10  Jump"
    // gets 21, without a gap for the follower between them.
    const ListRenamePlan plan = PlanRenumberOwnFiles(entries, own, 20, 2, pictures);
    ASSERT_TRUE(plan.ok) << plan.problem;
    EXPECT_EQ(plan.finalNames,
              (std::vector<wxString>{"02  Ski trip", "20  Anna", "07  Ski trip", "21  Jump"}));
    // Only altered names appear among the changes, and each index is the position in the full list
    // of entries, not among the own files. The final names cover all four.
    ASSERT_EQ(plan.changes.size(), 2u);
    EXPECT_EQ(plan.changes[0].index, 1);
    EXPECT_EQ(plan.changes[0].oldName, "04  Anna");
    EXPECT_EQ(plan.changes[1].index, 3);
    EXPECT_EQ(plan.changes[1].newName, "21  Jump");

    const struct {
        std::vector<wxString> entries;
        std::vector<bool> own;
        long start;
        int digits;
        const char* refusal; // empty: planned
    } cases[] = {
        // An own file would bear a follower's name, or a picture's and become its follower.
        {{"02  Jump", "05  Jump"}, {false, true}, 2, 2, "A file of its own"},
        {{"04  Ski trip"}, {true}, 8, 2, "A file of its own"},
        // The names already right change nothing.
        {{"01  Anna", "02  Ski trip"}, {true, false}, 1, 2, ""},
        {{"05  Anna"}, {true}, 1, 1, "Number of digits is between 2 and 6"},
        {{"05  Anna", "06  Jump"}, {true, true}, 99, 2, "Not enough digits to proceed"},
    };
    // A refused plan is compared by the start of its text, so the rest of the wording may vary.
    // The one case that is planned has its names right already, so its final names must equal the
    // entries.
    for (const auto& c : cases) {
        const ListRenamePlan p = PlanRenumberOwnFiles(c.entries, c.own, c.start, c.digits, pictures);
        EXPECT_EQ(p.ok, wxString(c.refusal).empty()) << c.entries.front();
        EXPECT_TRUE(p.problem.StartsWith(c.refusal)) << p.problem;
        if (p.ok) {
            EXPECT_EQ(p.finalNames, c.entries);
            EXPECT_TRUE(p.changes.empty());
        }
    }
}
