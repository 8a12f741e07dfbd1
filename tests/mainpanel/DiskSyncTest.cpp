/*
 * Runs SynchronizeWithDisk on a test master folder and its database, then checks rows, file names,
 * types, years and the texts to be told. SyncFolder supplies the callbacks: its folder read notes
 * each folder it is given and then numbers it for real, does nothing, or throws. A test records
 * some folders and files, makes disk and database disagree, and calls Sync or Run. Sync shows the
 * returned texts, so a MessageRecorder has to exist before it is called, whereas Run only returns
 * them.
 */
#include "base/DiskSync.h"
#include "base/FolderRecords.h"

#include "MasterFolderFixture.h"
#include "filechanges/FolderNumbering.h"
#include "support/ShownChange.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// Joins the master folder and database of its base with the callbacks of a synchronisation and a
// record of their calls. The state lasts over several runs, so a test that runs twice clears read
// in between.
struct SyncFolder : MasterFolderFixture {
    // Handed to every run, which replaces their contents and does not append to them.
    wxArrayString types, years;
    std::vector<wxString> read;      // folders handed to the folder read, in order
    bool realRead = true;            // number and record them as the panel does
    // Counts the calls of setBusy whatever their argument, so switching busy on and off again
    // makes 2.
    int busyChanges = 0;

    bool failRead = false;           // the folder read throws as a refused row does

    DiskSyncOutcome Run(const wxString& master)
    {
        DiskSyncServices services;
        services.readFolder = [this](const wxString& folder, std::vector<FileAddedToBase>& added) {
            // Noted before the switches below, so a read that throws or does nothing still shows
            // up in the list.
            read.push_back(folder);
            if (failRead)
                throw wxSQLite3Exception(WXSQLITE_ERROR, "refused");
            // Without the real read no file is renamed and no row is written, so tests that turn
            // it off can only check which folders were asked for.
            if (!realRead)
                return 0;
            const FolderReadResult result = Shown(ReadAndNumberFolder(db, Master(), folder, nullptr));
            // The found name gets its folder in front while the new name stays bare. For
            // "copied.jpg" this leads to the text "<folder>copied.jpg, now named
            // '02--copied.JPG'".
            for (const auto& [found, newName] : result.added)
                added.push_back({folder + found, newName});
            return result.fileCount;
        };
        services.setBusy = [this](bool) { ++busyChanges; };
        return SynchronizeWithDisk(db, master, types, years, services);
    }

    void Sync()
    {
        // Told as the panel tells it.
        for (const wxString& text : Run(Master()).Texts)
            ShowTranslatedMessage(text);
    }

    // A recorded event folder with its files recorded too.
    int Recorded(int index, const wxString& name, const std::vector<wxString>& files)
    {
        const wxString folder = EventFolder(name);
        // The year is taken from the first four characters of the name, so "2015 07 14 Trip" gives
        // 2015. Names passed to Recorded have to begin with a year.
        AddFolderRow(index, folder, wxAtoi(name.Left(4)));
        for (const wxString& file : files) {
            Put(folder + file);
            // Every row gets the type JPG and the same date, whatever the file's extension. Tests
            // that need other types call AddFileRow themselves.
            AddFileRow(index, file, "2015:01:01 00:00:00", "JPG", name.Left(4));
        }
        return index;
    }
};

std::vector<wxString> Texts(const wxArrayString& list)
{
    return std::vector<wxString>(list.begin(), list.end());
}

} // namespace

TEST(DiskSync, EventFolderRuleCountsCharactersBelowTheYearLevel)
{
    const wxString master = "/p/Photos/"; // ten characters: event folders need 22 or more
    // With ten characters for the master folder, "123456789012" makes 22 and counts as an event
    // folder, while "12345678901" makes 21 and does not. "2010s/2015" ends at 20, which keeps year
    // folders out. "._2015 Trip" is long enough but is refused for its "._" beginning, and
    // sub-folders such as RAW and Email count like their parents.
    struct Case {
        const char* path;
        bool event;
    } cases[] = {
        {"/p/Photos/2010s/2015", false},
        {"/p/Photos/2010s/2015/2015 07 14 Trip", true},
        {"/p/Photos/123456789012", true},
        {"/p/Photos/12345678901", false},
        {"/p/Photos/2010s/2015/._2015 Trip", false},
        {"/p/Photos/2010s/2015/2015 Trip/RAW", true},
        {"/p/Photos/2010s/2015/2015 Trip/Email", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsEventFolderPath(c.path, master), c.event) << c.path;
}

TEST(DiskSync, EmptyFoldersTableWithSubFoldersRebuilds)
{
    SyncFolder s;
    // The files already carry numbers, but no row is recorded. The empty Folders table is what
    // selects the rebuild.
    const wxString folder = s.EventFolder("2015 07 14 Trip");
    s.Put(folder + "01--a.JPG");
    s.Put(folder + "02--b.JPG");
    MessageRecorder messages;
    s.Sync();
    // The rebuild records the files without calling the folder read, so nothing is noted here.
    EXPECT_TRUE(s.read.empty()) << "a rebuild and nothing else";
    EXPECT_EQ(s.Count("SELECT COUNT(*) FROM Folders"), 1);
    EXPECT_EQ(s.Count("SELECT COUNT(*) FROM Files"), 2);
    // The elapsed time is the one text of a rebuild; the files it records are not listed as added.
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_TRUE(messages.Texts()[0].StartsWith("Elapsed time:"));
    EXPECT_EQ(Texts(s.types), std::vector<wxString>{"JPG"});
    EXPECT_EQ(Texts(s.years), std::vector<wxString>{"2015"});
}

TEST(DiskSync, EmptyMasterFolderAddsNothing)
{
    SyncFolder s;
    // Old values are put in first, so the test can tell lists that were emptied from lists that
    // were left alone.
    s.types.Add("JPG");
    s.years.Add("1999");
    MessageRecorder messages;
    s.Sync();
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_TRUE(s.types.empty());
    EXPECT_TRUE(s.years.empty());
}

TEST(DiskSync, MissingMasterFolderIsReported)
{
    SyncFolder s;
    MessageRecorder messages;
    DiskSyncServices services;
    services.readFolder = [](const wxString&, std::vector<FileAddedToBase>&) { return 0; };
    for (const wxString& text :
         SynchronizeWithDisk(s.db, s.Master() + "gone/", s.types, s.years, services).Texts)
        ShowTranslatedMessage(text);
    EXPECT_EQ(messages.Texts(), std::vector<wxString>{"Error in opening master folder"});
}

TEST(DiskSync, OnlyUnrecordedEventFoldersAreRead)
{
    SyncFolder s;
    // The read only notes its folder here, so the files below keep their names and the list of
    // folders is the whole result.
    s.realRead = false;
    s.Recorded(1, "2015 01 01 Known", {"01--a.JPG"});
    const wxString trip = s.EventFolder("2015 07 14 Trip");
    s.Put(trip + "x.jpg");
    MakeFolders(s.Master() + "2010s/2015/2015 Only folders/sub");
    s.Put(s.Master() + "2010s/2015/2015 Only folders/sub/y.jpg");
    MakeFolders(s.Master() + "2010s/2015/._2015 Mac");
    s.Put(s.Master() + "2010s/2015/._2015 Mac/z.jpg");
    // Twelve characters below the master folder are enough for an event folder and eleven are not,
    // so the folder of w.jpg is read and the folder of v.jpg is not.
    MakeFolders(s.Master() + "123456789012");
    s.Put(s.Master() + "123456789012/w.jpg");
    MakeFolders(s.Master() + "12345678901");
    s.Put(s.Master() + "12345678901/v.jpg");
    // A picture lying directly in a year folder does not cause that folder to be read.
    s.Put(s.Master() + "2010s/2015/in-year.jpg");
    MessageRecorder messages;
    s.Sync();
    // "Only folders" holds no file of its own, but its sub-folder does.
    const std::vector<wxString> expected = {s.Master() + "123456789012/",
                                            s.Master() + "2010s/2015/2015 07 14 Trip/",
                                            s.Master() + "2010s/2015/2015 Only folders/sub/"};
    EXPECT_EQ(s.read, expected);
    // Busy is switched twice for the whole run, not for each of the three folders read.
    EXPECT_EQ(s.busyChanges, 2);
}

TEST(DiskSync, NewFoldersAreNumberedAndEveryPictureGetsItsRow)
{
    SyncFolder s;
    s.Recorded(1, "2014 05 01 Known", {"01--a.JPG"});
    const wxString trip = s.EventFolder("2015 07 14 Trip");
    // The percent sign would do harm if the path were used as a format string, and the accented
    // letter if its encoding were lost on the way to disk or database.
    const wxString party = s.EventFolder(wxString::FromUTF8("2016 Fête 100%"));
    for (const char* name : {"IMG_1.jpg", "IMG_2.jpg", "clip.mov"})
        s.Put(trip + name);
    // The dot inside the name is dropped and the extension put in capitals, so "DSC.1.JPG" becomes
    // "01--DSC1.JPG".
    s.Put(party + "DSC.1.JPG");
    MessageRecorder messages;
    s.Sync();
    // Files of a folder that is new to the database are not announced, although all four were
    // renamed.
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(s.Count("SELECT COUNT(*) FROM Folders"), 3);
    // The run chose the index of the new folder, so it is looked up by path.
    const int tripIndex = GetFolderIndex(s.db, trip);
    // One numbering runs through all types: the film takes 03 after the two pictures.
    const std::vector<wxString> tripRows = {"01--IMG_1.JPG", "02--IMG_2.JPG", "03--clip.MOV"};
    EXPECT_EQ(s.RowNames(tripIndex), tripRows);
    EXPECT_EQ(s.RowNames(GetFolderIndex(s.db, party)),
              std::vector<wxString>{"01--DSC1.JPG"});
    EXPECT_TRUE(wxFileExists(trip + "03--clip.MOV"));
    const std::vector<wxString> types = {"JPG", "MOV"};
    EXPECT_EQ(Texts(s.types), types);
    const std::vector<wxString> years = {"2014", "2015", "2016"};
    EXPECT_EQ(Texts(s.years), years);
}

TEST(DiskSync, PictureCopiedByHandIsNumberedWithItsFolderAndStrayFilesAreReported)
{
    SyncFolder s;
    s.Recorded(1, "2015 07 14 Trip", {"01--a.JPG"});
    const wxString trip = s.Master() + "2010s/2015/2015 07 14 Trip/";
    // The folder is already recorded and 01 is taken, so the copy becomes "02--copied.JPG". Unlike
    // files in a new folder, it is announced.
    s.Put(trip + "copied.jpg");
    // A year folder has no row in Folders, so the file cannot be given a folder index and is
    // reported as a failure.
    s.Put(s.Master() + "2010s/2015/stray.JPG");
    MessageRecorder messages;
    s.Sync();
    EXPECT_EQ(s.read, std::vector<wxString>{trip});
    // The order is part of the check: added files are told first, failures after them.
    const std::vector<wxString> expected = {
        "Files added to base:\n" + trip + "copied.jpg, now named '02--copied.JPG'",
        "Adding file 'stray.JPG' to base failed:\nFolder '" + s.Master() + "2010s/2015/' not found in base"};
    EXPECT_EQ(messages.Texts(), expected);
    EXPECT_TRUE(wxFileExists(trip + "02--copied.JPG"));
    const std::vector<FileRowText> rows = s.Rows("FileName = '02--copied.JPG'");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].folderIndex, "1");
    EXPECT_EQ(rows[0].type, "JPG");
    EXPECT_EQ(s.RowNames(1), (std::vector<wxString>{"01--a.JPG", "02--copied.JPG"}));
}
TEST(DiskSync, IgnoredNamesAreNeverCountedOrAdded)
{
    SyncFolder s;
    s.Recorded(1, "2015 07 14 Trip", {"01--a.JPG"});
    const wxString trip = s.Master() + "2010s/2015/2015 07 14 Trip/";
    for (const char* name : {"Thumbs.db", "._01--a.JPG", ".DS_Store"})
        s.Put(trip + name);
    // This one lies outside every event folder, the kind of place where stray.JPG in the test
    // above earns a message.
    s.Put(s.Master() + "Thumbs.db");
    MessageRecorder messages;
    s.Sync();
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(s.Count("SELECT COUNT(*) FROM Files"), 1);
}

// Folder by folder: a row in another folder stands for no file of this one.
TEST(DiskSync, AFileNamedLikeARowOfAnotherFolderGetsItsOwnRow)
{
    SyncFolder s;
    s.Recorded(1, "2015 07 14 Trip", {"01--a.JPG"});
    s.Recorded(2, "2016 01 01 Other", {});
    const wxString other = s.Master() + "2010s/2016/2016 01 01 Other/";
    // Folder 1 has a row of the same name. A lookup by name over the whole table would take this
    // file as recorded and skip it.
    s.Put(other + "01--a.JPG");
    // Both names already carry their right numbers, so the message lists them without a "now
    // named" part.
    s.Put(other + "02--b.JPG");
    MessageRecorder messages;
    s.Sync();
    // Copied into a recorded folder, they are told.
    EXPECT_EQ(messages.Texts(), std::vector<wxString>{"Files added to base:\n" + other +
                                                      "01--a.JPG\n" + other + "02--b.JPG"});
    EXPECT_EQ(s.read, std::vector<wxString>{other});
    EXPECT_EQ(s.RowNames(1), std::vector<wxString>{"01--a.JPG"});
    EXPECT_EQ(s.RowNames(2), (std::vector<wxString>{"01--a.JPG", "02--b.JPG"}));
}

// The totals agree, the names do not: files renamed on disk while their rows kept the old
// names (a change killed before its commit), and a folder whose rows outlived it.
TEST(DiskSync, EqualTotalsStillPutEveryFolderRight)
{
    SyncFolder s;
    const std::vector<wxString> lyon = {"01--Lyon.JPG", "02--Lyon.JPG", "03--Lyon.JPG"};
    s.Recorded(1, "2015 07 14 Trip", {"01--Paris.JPG", "02--Paris.JPG", "03--Paris.JPG"});
    const wxString trip = s.EventFolder("2015 07 14 Trip");
    // The files move from Paris to Lyon on disk only. For i = 0, "01--Paris.JPG" becomes
    // "01--Lyon.JPG" while its row keeps the old name.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(wxRenameFile(trip + wxString::Format("%02d--Paris.JPG", i + 1), trip + lyon[i]));
    // Rows without a folder on disk: folder and file row both have to go.
    s.AddFolderRow(2, s.Master() + "2010s/2015/2015 Gone/", 2015);
    s.AddFileRow(2, "01--x.JPG", "", "JPG", "2015");
    s.Put(s.EventFolder("2015 New") + "x.JPG");
    // A second row of one file would be counted twice by the statistics.
    s.Recorded(4, "2015 Twice", {"01--t.JPG"});
    s.AddFileRow(4, "01--t.JPG", "", "JPG", "2015");
    // A folder emptied by hand keeps its row, not its pictures' rows.
    s.Recorded(5, "2015 Emptied", {"01--e.JPG"});
    wxRemoveFile(s.EventFolder("2015 Emptied") + "01--e.JPG");
    // Seven file rows: three of Trip, one of Gone, two of Twice and one of Emptied. The four
    // folder rows face four event folders on disk, since New has no row yet and Gone has no
    // folder, so counting folders shows no difference.
    ASSERT_EQ(s.Count("SELECT COUNT(*) FROM Files"), 7);
    ASSERT_EQ(s.Count("SELECT COUNT(*) FROM Folders"), 4);

    MessageRecorder messages;
    s.Sync();
    // The renamed files are found without rows in their recorded folder; the new folder's
    // file is no news.
    EXPECT_EQ(messages.Texts(),
              std::vector<wxString>{"Files added to base:\n" + trip + lyon[0] + "\n" + trip +
                                    lyon[1] + "\n" + trip + lyon[2]});
    EXPECT_EQ(s.RowNames(1), lyon);
    EXPECT_EQ(s.Count("SELECT COUNT(*) FROM Folders WHERE FolderIndex = 2"), 0);
    EXPECT_EQ(s.RowNames(GetFolderIndex(s.db, s.EventFolder("2015 New"))),
              std::vector<wxString>{"01--x.JPG"});
    EXPECT_EQ(s.RowNames(4), std::vector<wxString>{"01--t.JPG"});
    // Folder 5 still exists on disk and keeps its row though it is empty, while folder 2 is gone
    // from disk and from the table.
    EXPECT_EQ(s.Count("SELECT COUNT(*) FROM Folders WHERE FolderIndex = 5"), 1);
    EXPECT_TRUE(s.RowNames(5).empty());
    // Five rows for the five files on disk: three of Trip, one of New and one of Twice.
    EXPECT_EQ(s.Count("SELECT COUNT(*) FROM Files"), 5);

    // Now in step: nothing more is read or changed.
    s.read.clear();
    s.Sync();
    EXPECT_TRUE(s.read.empty());
    EXPECT_EQ(s.Count("SELECT COUNT(*) FROM Files"), 5);
}

// Hidden files, writers' temporaries and ignored names neither make a folder be read nor lose
// a row that names them.
TEST(DiskSync, HiddenAndTemporaryFilesNeverMakeAFolderRead)
{
    SyncFolder s;
    // ".kept.JPG" is hidden but has both a file and a row. The row must stay, although a hidden
    // file without a row is not added.
    s.Recorded(1, "2015 07 14 Trip", {"01--a.JPG", ".kept.JPG"});
    const wxString trip = s.EventFolder("2015 07 14 Trip");
    // None of these four has a row, so a scan that counted them would read the folder and number
    // them.
    for (const wxString& name : {wxString(".D~01--a.JPG"), wxString("C01--a.JPG"),
                                 wxString(".K~02--b.JPG"), wxString(".hidden.JPG")})
        s.Put(trip + name);
    MessageRecorder messages;
    s.Sync();
    EXPECT_TRUE(s.read.empty());
    EXPECT_TRUE(messages.Texts().empty());
    // The rows come back ordered by name, not in the order they were recorded; the dot sorts
    // before the digits.
    EXPECT_EQ(s.RowNames(1), (std::vector<wxString>{".kept.JPG", "01--a.JPG"}));
}
TEST(DiskSync, ReplacedFoldersWithEqualCountsAreReadAndTheGoneOnesLoseTheirRows)
{
    SyncFolder s;
    // The new folders are only noted and get no rows, so the counts at the end show the removals
    // alone.
    s.realRead = false;
    s.AddFolderRow(1, s.Master() + "2010s/2015/2015 Gone one/", 2015);
    s.AddFolderRow(2, s.Master() + "2010s/2015/2015 Gone two/", 2015);
    s.AddFileRow(1, "01--a.JPG", "", "JPG", "2015");
    // Rows of folders outside the master folder are no business of this one.
    s.AddFolderRow(3, "/elsewhere/2015 Far/", 2015);
    s.AddFileRow(3, "01--f.JPG", "", "JPG", "2015");
    // Two new folders stand against two gone ones, so the number of folders is the same on both
    // sides and only their names differ.
    s.Put(s.EventFolder("2015 New one") + "a.JPG");
    s.Put(s.EventFolder("2015 New two") + "b.JPG");
    MessageRecorder messages;
    s.Sync();
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(s.read, (std::vector<wxString>{s.EventFolder("2015 New one"),
                                             s.EventFolder("2015 New two")}));
    // What remains is folder 3, which lies outside the master folder and is left alone.
    EXPECT_EQ(s.Count("SELECT COUNT(*) FROM Folders"), 1);
    EXPECT_EQ(s.RowNames(3), std::vector<wxString>{"01--f.JPG"});
    EXPECT_EQ(s.Count("SELECT COUNT(*) FROM Files"), 1);
}
TEST(DiskSync, TypesAreSortedWithJpgFirstAndYearsAscending)
{
    SyncFolder s;
    s.Recorded(1, "2016 Late", {});
    s.Recorded(2, "2009 Early", {});
    s.Recorded(3, "2012 Middle", {});
    int number = 0;
    for (const char* type : {"MOV", "AVI", "JPG", "PNG", "JPG"}) {
        // The running number keeps the names apart, from "01--x.MOV" to "05--x.JPG", so the two
        // JPG files are separate rows.
        const wxString name = wxString::Format("%02d--x.%s", ++number, type);
        s.Put(s.EventFolder("2016 Late") + name);
        s.AddFileRow(1, name, "", type);
    }
    s.Sync();
    // The second JPG adds no second entry. After JPG the other types follow in alphabetical order.
    const std::vector<wxString> types = {"JPG", "AVI", "MOV", "PNG"};
    EXPECT_EQ(Texts(s.types), types);
    const std::vector<wxString> years = {"2009", "2012", "2016"};
    EXPECT_EQ(Texts(s.years), years);
}

// Rows whose type is their name's type spelt otherwise ("JPEG" of an earlier rebuild) take the
// program's spelling; a type that is not the name's is left as it is.
TEST(DiskSync, TypesSpeltOtherwiseFollowTheirNames)
{
    SyncFolder s;
    s.Recorded(1, "2015 07 Trip", {});
    const wxString trip = s.EventFolder("2015 07 Trip");
    // Each row gives the file name, the recorded type and the type expected after the run.
    // "03--C.jpeg" with JPEG becomes JPG because both are spellings of one type. "06--F.NEF" with
    // RAW and "07--G.MOV" with JPEG stay, since their names give another type.
    const struct {
        const char* name;
        const char* type;
        const char* synchronised;
    } rows[] = {
        {"01--A.JPG", "JPEG", "JPG"}, {"02--B.JPG", "jpg", "JPG"},  {"03--C.jpeg", "JPEG", "JPG"},
        {"04--D.NEF", "nef", "NEF"},  {"05--E.JPG", "JPG", "JPG"},  {"06--F.NEF", "RAW", "RAW"},
        {"07--G.MOV", "JPEG", "JPEG"},
    };
    for (const auto& row : rows) {
        s.Put(trip + row.name);
        s.AddFileRow(1, row.name, "2015:07:14 00:00:00", row.type);
    }
    s.Sync();
    // Spelling a type anew changes rows only and does not make the folder be read.
    EXPECT_TRUE(s.read.empty());
    const std::vector<FileRowText> recorded = s.Rows();
    // The loop below pairs the two lists by position. The running numbers in the names keep them
    // in the same order.
    ASSERT_EQ(recorded.size(), std::size(rows));
    for (size_t i = 0; i < recorded.size(); ++i) {
        EXPECT_EQ(recorded[i].name, rows[i].name);
        EXPECT_EQ(recorded[i].type, rows[i].synchronised) << rows[i].name;
    }
    // JPEG is still listed because "07--G.MOV" keeps it; the other JPEG rows have turned into JPG.
    EXPECT_EQ(Texts(s.types), (std::vector<wxString>{"JPG", "JPEG", "NEF", "RAW"}));
}

// A further master folder inside the one synchronised has its own database: nothing in it is
// read (so nothing there is renamed), rows an earlier walk made of it go, and with them its
// year "/201".
TEST(DiskSync, AMasterFolderInsideIsLeftToItsOwnDatabase)
{
    MessageRecorder messages;
    SyncFolder s;
    s.Recorded(1, "2015 07 Trip", {"01--A.JPG"});
    const wxString ski = s.Master() + "Family/2010s/2015/2015 01 Ski/";
    const wxString party = s.Master() + "Family/2010s/2016/2016 Party/";
    ASSERT_TRUE(MakeFolders(ski));
    ASSERT_TRUE(MakeFolders(party));
    s.Put(ski + "01--B.JPG");
    s.Put(ski + "IMG_7.JPG");
    s.Put(party + "IMG_1.JPG");
    // Written as SQL because AddFolderRow is given the year as a number, which "/201" is not.
    s.db.ExecuteUpdate("INSERT INTO Folders (FolderIndex, FolderYear, FolderName) VALUES (2, '/201', '" +
                       ski + "')");
    s.AddFileRow(2, "01--B.JPG", "", "JPG", "/201");
    // An ordinary new folder beside the inner master folder shows that the run still reads what
    // belongs to it.
    const wxString fresh = s.EventFolder("2016 New");
    s.Put(fresh + "IMG_9.JPG");
    s.Sync();
    EXPECT_EQ(s.read, std::vector<wxString>{fresh});
    // The names without a number prove that the inner folders were not read, as a read would have
    // renamed these files.
    EXPECT_TRUE(wxFileExists(ski + "IMG_7.JPG"));
    EXPECT_TRUE(wxFileExists(party + "IMG_1.JPG"));
    EXPECT_EQ(s.Count("SELECT COUNT(*) FROM Files WHERE FileName = '01--B.JPG'"), 0);
    EXPECT_EQ(s.Count("SELECT COUNT(*) FROM Folders WHERE instr(FolderName, 'Family') > 0"), 0);
    EXPECT_EQ(Texts(s.years), (std::vector<wxString>{"2015", "2016"}));
    EXPECT_TRUE(messages.Texts().empty());
}

TEST(DiskSync, DatabaseFailureWhileRemovingRowsReachesTheCallerAndChangesNothing)
{
    SyncFolder s;
    s.Recorded(1, "2015 07 14 Trip", {"01--a.JPG", "02--b.JPG"});
    // With its file gone, the row of "02--b.JPG" has to be deleted, which sets off the trigger
    // below.
    wxRemoveFile(s.EventFolder("2015 07 14 Trip") + "02--b.JPG");
    // Makes every deletion from Files fail, which stands for a database error in the middle of the
    // run.
    s.db.ExecuteUpdate("CREATE TRIGGER Fail BEFORE DELETE ON Files BEGIN SELECT RAISE(ABORT, 'injected'); END");
    MessageRecorder messages;
    // An error while rows are removed goes through to the caller. A folder read that throws is
    // handled otherwise: it ends as a text in the outcome, as the last test shows.
    EXPECT_THROW(s.Sync(), wxSQLite3Exception);
    EXPECT_TRUE(messages.Texts().empty());
    // Autocommit is on again only when no transaction is left open, so the failed change has been
    // rolled back and the connection can be used further.
    EXPECT_TRUE(s.db.GetAutoCommit());
    EXPECT_EQ(s.RowNames(1), (std::vector<wxString>{"01--a.JPG", "02--b.JPG"}));
}
TEST(DiskSync, FilesRenamedByTheFolderReadsAreLookedUpByTheirNewNames)
{
    SyncFolder s;
    s.Recorded(1, "2014 05 01 Known", {"01--a.JPG"});
    const wxString trip = s.EventFolder("2015 07 14 Trip");
    // The folder read renames this file during the run. A check that used names listed before the
    // reads would look for a row of "b.jpg", find none and report it.
    s.Put(trip + "b.jpg");
    s.Put(s.Master() + "2010s/2015/stray.JPG");
    MessageRecorder messages;
    s.Sync();
    // Only the stray file is reported: "b.jpg" is now "01--b.JPG" with its row.
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_TRUE(messages.Texts()[0].StartsWith("Adding file 'stray.JPG' to base failed"));
    EXPECT_EQ(s.RowNames(GetFolderIndex(s.db, trip)), std::vector<wxString>{"01--b.JPG"});
}

// The rebuild, the synchronisation and the folder read see a name that is not UTF-8 alike.
TEST(DiskSync, ANameThatIsNotUtf8KeepsItsRowOverAnyNumberOfRuns)
{
    SyncFolder s;
    const wxString rebuilt = s.EventFolder("2015 07 14 Trip");
    s.Put(rebuilt + "01--a.JPG");
    // The byte E9 is "é" in Latin-1, but followed by a dot it is no valid UTF-8. The dot is no hex
    // digit, so it also ends the escape.
    const std::string latin1 = "02--Caf\xE9.JPG";
    // Opens the file with the C library and the plain bytes, because a name held in a wxString
    // would be converted on its way to disk.
    const auto putRaw = [](const wxString& folder, const std::string& name) {
        FILE* file = std::fopen((std::string(folder.fn_str()) + name).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("picture", file);
        std::fclose(file);
    };
    putRaw(rebuilt, latin1);
    MessageRecorder messages;
    s.Sync(); // the rebuild
    ASSERT_EQ(s.Count("SELECT COUNT(*) FROM Files"), 2);
    const int rebuiltIndex = GetFolderIndex(s.db, rebuilt);
    // The names as the rebuild wrote them serve as the reference. The test does not fix their
    // spelling, only that later runs leave them alone.
    const std::vector<wxString> rebuiltRows = s.RowNames(rebuiltIndex);

    const wxString later = s.EventFolder("2016 01 02 Snow");
    s.Recorded(2, "2016 01 02 Snow", {"01--b.JPG"});
    putRaw(later, latin1);
    // Run 1 reads the later folder for its file without a row and gives that file a name in UTF-8.
    // Runs 2 and 3 then find nothing to read and nothing to tell.
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        messages.Clear();
        s.read.clear();
        s.Sync();
        EXPECT_EQ(s.RowNames(rebuiltIndex), rebuiltRows);
        // Read once: numbered under its Latin-1 reading, and never again.
        EXPECT_EQ(s.RowNames(2), (std::vector<wxString>{"01--b.JPG", wxString::FromUTF8("02--Café.JPG")}));
        EXPECT_TRUE(wxFileExists(later + wxString::FromUTF8("02--Café.JPG")));
        // One folder in run 1 means that the rebuilt folder was not read, although it still holds
        // a name that is not UTF-8.
        EXPECT_EQ(s.read.size(), run == 1 ? 1u : 0u);
        EXPECT_EQ(messages.Texts().size(), run == 1 ? 1u : 0u);
    }
    // Two rows in each folder: repeated runs have added no further row for the odd names.
    EXPECT_EQ(s.Count("SELECT COUNT(*) FROM Files"), 4);
}

// What a synchronisation returns for the panel to tell, for each thing it meets.
TEST(DiskSync, TheOutcomeCarriesWhatIsToldInOrder)
{
    // Each value stands for one way of arranging disk and database before the run, so the table
    // below can pair it with the texts it must give.
    enum class Layout { InStep, NoMasterFolder, NothingRecorded, CopiedByHand, Stray, ReadFails };
    struct Case {
        const char* name;
        Layout layout;
        bool changed;
        std::vector<wxString> texts; // "{m}" the master folder, "{t}" the event folder;
                                     // "{elapsed}" a text that starts so
    } cases[] = {
        {"in step", Layout::InStep, false, {}},
        {"no master folder", Layout::NoMasterFolder, false, {"Error in opening master folder"}},
        {"nothing recorded yet", Layout::NothingRecorded, true, {"{elapsed}"}},
        {"a picture copied by hand", Layout::CopiedByHand, true,
         {"Files added to base:\n{t}copied.jpg, now named '02--copied.JPG'"}},
        {"a file in a year folder", Layout::Stray, false,
         {"Adding file 'stray.JPG' to base failed:\nFolder '{m}2010s/2015/' not found in base"}},
        {"the folder read refused", Layout::ReadFails, true, {"{t}"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own folder and database, so no rows or files pass from one to the
        // next.
        SyncFolder s;
        const wxString trip = s.Master() + "2010s/2015/2015 07 14 Trip/";
        // Here the file exists without any row, which leads to the rebuild; the other cases start
        // with folder 1 recorded.
        if (c.layout == Layout::NothingRecorded) {
            s.EventFolder("2015 07 14 Trip");
            s.Put(trip + "01--a.JPG");
        } else {
            s.Recorded(1, "2015 07 14 Trip", {"01--a.JPG"});
        }
        if (c.layout == Layout::CopiedByHand || c.layout == Layout::ReadFails)
            s.Put(trip + "copied.jpg");
        if (c.layout == Layout::Stray)
            s.Put(s.Master() + "2010s/2015/stray.JPG");
        // The read throws once the copied file makes the folder be read. The exception does not
        // leave Run: the outcome counts as changed and its text is the folder's path.
        s.failRead = c.layout == Layout::ReadFails;
        MessageRecorder messages;
        // Run is used and not Sync, so the texts are returned without being shown. An empty
        // recorder then proves that the synchronisation shows nothing itself.
        const DiskSyncOutcome outcome =
            s.Run(c.layout == Layout::NoMasterFolder ? s.Master() + "gone/" : s.Master());
        EXPECT_TRUE(messages.Texts().empty());
        EXPECT_EQ(outcome.Changed, c.changed);
        // Stops here if the numbers differ, because the loop below uses one index for both lists.
        ASSERT_EQ(outcome.Texts.size(), c.texts.size());
        for (size_t i = 0; i < c.texts.size(); ++i) {
            // The time differs from run to run, so only the beginning and the closing counts of
            // one file and one folder are compared.
            if (c.texts[i] == "{elapsed}") {
                EXPECT_TRUE(outcome.Texts[i].StartsWith("Elapsed time: ")) << outcome.Texts[i];
                EXPECT_TRUE(outcome.Texts[i].EndsWith("s\nFiles: 1\nFolders: 1")) << outcome.Texts[i];
                continue;
            }
            // The paths exist only once SyncFolder has been built, so the table holds placeholders
            // that are filled in here on a copy.
            wxString expected = c.texts[i];
            expected.Replace("{m}", s.Master());
            expected.Replace("{t}", trip);
            EXPECT_EQ(outcome.Texts[i], expected);
        }
    }
}
