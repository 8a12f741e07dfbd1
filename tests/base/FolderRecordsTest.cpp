/*
 * Runs the functions that look up, insert, rename, move and delete folder and file rows against a
 * SQLite database with the schema freshly created, and checks what they return and what the tables
 * then hold. Rows are put in through Records, changed by the function under test and read back
 * with plain SQL, so a wrong write cannot hide behind a matching wrong read. The connection is the
 * shared state, and its transaction matters as much as its rows: inserts run inside a transaction
 * the caller opened, while deletions expect none to be open. Triggers that raise ABORT stand in
 * for a failing database.
 */
#include "DatabaseTestSupport.h"

#include "base/FolderRecords.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

namespace {

struct Records : TestDatabase {
    Records() { CreateSchema(); }

    // Writes the row directly instead of through InsertFolderRecord, so a test can choose indexes
    // with gaps, paths outside the master folder and the order of rows.
    void AddFolder(int index, const wxString& path, int year = 2013)
    {
        wxSQLite3Statement s = db.PrepareStatement(
            "INSERT INTO Folders (FolderIndex, FolderYear, FolderName) VALUES (?, ?, ?)");
        s.Bind(1, index);
        s.Bind(2, year);
        s.Bind(3, path);
        s.ExecuteUpdate();
    }
    void AddFile(int folder, const wxString& name, const wxString& type = "JPG")
    {
        // A failed ASSERT in a helper leaves only the helper. The test is marked as failed but
        // goes on without the row.
        ASSERT_TRUE(InsertFileRecord(db, "2013", name, type, "2013:07:14 10:00:00", folder));
    }
    std::vector<TextRow> Files()
    {
        // The order by id gives each row a fixed place, so comparing the whole list also shows
        // which row an update touched.
        return QueryRows(db, "SELECT FolderIndex, FileName, FileType FROM Files ORDER BY id");
    }
};

} // namespace

TEST(FolderRecords, FolderIndexIsFoundByExactPathThenByExactEnding)
{
    Records r;
    r.AddFolder(1, "/m/2010s/2013/2013 07 14 Beach/");
    // The underscore and the percent sign are wildcards in an SQL LIKE pattern. Here they must
    // count as plain characters: as wildcards, "2014 aXb/" aside, "1%/" would match the ending of
    // "2014 100%/" and "%" would match every row.
    r.AddFolder(3, "/m/2010s/2014/2014 a_b/");
    r.AddFolder(4, "/m/2010s/2014/2014 100%/");
    // Rows in this order make the ending query find 6 first, so only the exact query gives 5.
    r.AddFolder(6, "/n/a/Trip/");
    r.AddFolder(5, "/a/Trip/");
    // Upper and lower case must differ too, although LIKE ignores ASCII case by default. An ending
    // is a shorter piece of a stored path, never the reverse: "/x/m/2010s/..." is longer than the
    // stored "/m/2010s/..." and finds nothing.
    struct Case {
        const char* path;
        int expected;
    } cases[] = {
        {"/m/2010s/2013/2013 07 14 Beach/", 1},
        {"2013 07 14 Beach/", 1},
        {"/M/2010s/2013/2013 07 14 beach/", -1},
        {"2013 07 14 BEACH/", -1},
        {"2014 a_b/", 3},
        {"2014 aXb/", -1},
        {"2014 100%/", 4},
        {"1%/", -1},
        {"%", -1},
        {"/a/Trip/", 5},
        {"a/Trip/", 6},
        {"/x/m/2010s/2013/2013 07 14 Beach/", -1},
        {"/m/2010s/2015/2015 Gone/", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetFolderIndex(r.db, wxString::FromUTF8(c.path)), c.expected) << c.path;
}

TEST(FolderRecords, RowsOfFoldersOutsideTheMasterFolderAreNotTaken)
{
    Records r;
    // An old copy of the collection elsewhere, recorded first, and this collection's folders.
    r.AddFolder(7, "/old/m/2010s/2013/2013 07 14 Beach/");
    r.AddFolder(8, "/m/2010s/2014/2014 Trip/");
    r.AddFolder(9, "/x/2013 Outside/");
    // An exact path is accepted wherever it lies, so "/x/2013 Outside/" gives 9. A match by ending
    // counts only below the master folder: "2014 Trip/" gives 8, but "2013 Outside/" gives -1, and
    // the Beach path gives -1 although row 7 ends with it.
    struct Case {
        const char* path;
        int expected;
    } cases[] = {
        {"/m/2010s/2013/2013 07 14 Beach/", -1},
        {"2014 Trip/", 8},
        {"/m/2010s/2014/2014 Trip/", 8},
        {"/x/2013 Outside/", 9},
        {"2013 Outside/", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetFolderIndexInside(r.db, wxString::FromUTF8(c.path), "/m/"), c.expected) << c.path;
    // The same path without a master folder does take row 7 by its ending, which shows that the -1
    // above comes from the check of the master folder.
    EXPECT_EQ(GetFolderIndex(r.db, "/m/2010s/2013/2013 07 14 Beach/"), 7);

    // An empty path stands both for a row outside the master folder (7) and for a row that does
    // not exist (42).
    EXPECT_EQ(FolderPathOfRow(r.db, 8, "/m/"), "/m/2010s/2014/2014 Trip/");
    EXPECT_EQ(FolderPathOfRow(r.db, 7, "/m/"), "");
    EXPECT_EQ(FolderPathOfRow(r.db, 42, "/m/"), "");
}

TEST(FolderRecords, NewFolderTakesTheNextIndexAndItsYearFolder)
{
    // The next index is the highest plus one, so 1, 2, 7 gives 8 and the gap at 3 stays unused; an
    // empty table gives 1. The longer master folders and the path ending in "MOV/" show that the
    // year depends neither on the depth of the master folder nor on the last folder of the path.
    struct Case {
        std::vector<int> existing;
        const char* master;
        const char* folder;
        int expectedIndex;
        const char* expectedYear;
    } cases[] = {
        {{}, "/m/", "/m/2010s/2013/2013 07 14 Beach/", 1, "2013"},
        {{1, 2, 7}, "/m/", "/m/2010s/2013/2013 07 14 Beach/", 8, "2013"},
        {{4}, "/home/ann/Pictures/Master/", "/home/ann/Pictures/Master/2010s/2013/2013 Trip/", 5,
         "2013"},
        {{}, "/home/ann/Pictures/Master/", "/home/ann/Pictures/Master/2000s/2009/2009 Trip/MOV/", 1,
         "2009"},
    };
    for (const Case& c : cases) {
        Records r;
        for (int index : c.existing)
            r.AddFolder(index, wxString::Format("/old/%d/", index));
        r.db.ExecuteUpdate("begin transaction");
        EXPECT_EQ(InsertFolderRecord(r.db, c.master, c.folder), c.expectedIndex) << c.folder;
        r.db.ExecuteUpdate("commit transaction");
        // SQLite can store text in a column meant for numbers, so typeof is needed to prove that
        // the year is held as an integer; its printed value would look the same.
        EXPECT_EQ(QueryRows(r.db, wxString::Format("SELECT FolderYear, typeof(FolderYear), NumberOfFiles "
                                                   "FROM Folders WHERE FolderIndex = %d",
                                                   c.expectedIndex)),
                  (std::vector<TextRow>{{c.expectedYear, "integer", ""}}))
            << c.folder;
        EXPECT_EQ(GetFolderIndex(r.db, c.folder), c.expectedIndex);
    }
}

TEST(FolderRecords, FailedInsertLeavesNothingOfTheUnitOfWork)
{
    // The first trigger lets the folder and two files in and refuses the third file. The second
    // refuses the next folder, which would take index 2 because the first one took 1.
    struct Case {
        const char* trigger;
        bool folderFails;
    } cases[] = {
        {"CREATE TRIGGER Refuse BEFORE INSERT ON Files WHEN NEW.FileName = '03  C.JPG' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END",
         false},
        {"CREATE TRIGGER Refuse BEFORE INSERT ON Folders WHEN NEW.FolderIndex = 2 "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END",
         true},
    };
    for (const Case& c : cases) {
        Records r;
        r.db.ExecuteUpdate(c.trigger);
        r.db.ExecuteUpdate("begin transaction");
        const int first = InsertFolderRecord(r.db, "/m/", "/m/2010s/2013/2013 A/");
        ASSERT_EQ(first, 1);
        EXPECT_TRUE(InsertFileRecord(r.db, "2013", "01  A.JPG", "JPG", "", first));
        EXPECT_TRUE(InsertFileRecord(r.db, "2013", "02  B.JPG", "JPG", "", first));
        if (c.folderFails) {
            EXPECT_EQ(InsertFolderRecord(r.db, "/m/", "/m/2010s/2013/2013 B/"), -1);
        } else {
            EXPECT_FALSE(InsertFileRecord(r.db, "2013", "03  C.JPG", "JPG", "", first));
        }
        // RAISE(ABORT) undoes only the failing statement and leaves the transaction open.
        // Autocommit being back on therefore means that the failed insert rolled back the whole
        // unit, including the folder and the two files accepted before it.
        EXPECT_TRUE(r.db.GetAutoCommit()) << c.trigger;
        // The caller's failure path must not fail again on its own rollback.
        EXPECT_TRUE(RollbackIfOpen(r.db));
        EXPECT_TRUE(QueryRows(r.db, "SELECT * FROM Folders").empty()) << c.trigger;
        EXPECT_TRUE(QueryRows(r.db, "SELECT * FROM Files").empty()) << c.trigger;
    }
}

TEST(FolderRecords, UpdatesChangeOnlyTheMatchingRows)
{
    Records r;
    r.AddFile(1, "01--.JPG");
    r.AddFile(1, "02--.JPG");
    r.AddFile(2, "01--.JPG");

    // The result is the number of rows changed. After this move folder 1 has no "01--.JPG", so the
    // same call again gives 0, and the row of that name in folder 2 keeps its name and folder.
    EXPECT_EQ(MoveFileRecord(r.db, "01--.JPG", "05  Sea.JPG", 1, 3), 1);
    EXPECT_EQ(MoveFileRecord(r.db, "01--.JPG", "x.JPG", 1, 1), 0);
    EXPECT_EQ(r.Files(), (std::vector<TextRow>{{"3", "05  Sea.JPG", "JPG"},
                                               {"1", "02--.JPG", "JPG"},
                                               {"2", "01--.JPG", "JPG"}}));

    EXPECT_EQ(RenameFileInFolder(r.db, "01--.JPG", "01  Hill.JPG", 2), 1);
    EXPECT_EQ(RenameFileInFolder(r.db, "02--.JPG", "02  Hill.JPG", 2), 0);
    EXPECT_EQ(RenameFileById(r.db, "2", "02  Town.JPG"), 1);
    EXPECT_EQ(RenameFileById(r.db, "99", "lost.JPG"), 0);
    // Pasted into the SQL text, this id would make the condition true for every row and rename
    // them all. It must match no row.
    EXPECT_EQ(RenameFileById(r.db, "2 OR 1=1", "lost.JPG"), 0);
    EXPECT_EQ(r.Files(), (std::vector<TextRow>{{"3", "05  Sea.JPG", "JPG"},
                                               {"1", "02  Town.JPG", "JPG"},
                                               {"2", "01  Hill.JPG", "JPG"}}));

    // The folder indexes come as text here. "four" and an empty text change nothing, while " 2"
    // and "+2" are read as 2. The type becomes what follows the last dot, in the case it is
    // written: "clip.mov" gives "mov" and "01  Hill.tar.gz" gives "gz".
    EXPECT_EQ(MoveFileRecordWithType(r.db, "02  Town.JPG", "clip.mov", "1", "4"), 1);
    EXPECT_EQ(MoveFileRecordWithType(r.db, "05  Sea.JPG", "x.MOV", "3", "four"), 0);
    EXPECT_EQ(MoveFileRecordWithType(r.db, "05  Sea.JPG", "x.MOV", "", "4"), 0);
    EXPECT_EQ(MoveFileRecordWithType(r.db, "01  Hill.JPG", "01  Hill.tar.gz", " 2", "+2"), 1);
    EXPECT_EQ(r.Files(), (std::vector<TextRow>{{"3", "05  Sea.JPG", "JPG"},
                                               {"4", "clip.mov", "mov"},
                                               {"2", "01  Hill.tar.gz", "gz"}}));
}

TEST(FolderRecords, DeletingAFolderRemovesItsRowsOnly)
{
    Records r;
    r.AddFolder(1, "/m/2010s/2013/2013 A/");
    r.AddFolder(2, "/m/2010s/2013/2013 B/");
    r.AddFile(1, "01--.JPG");
    r.AddFile(2, "01--.JPG");
    r.AddFile(1, "02--.JPG");

    // Having nothing to delete counts as success. The ending "2013 A/", which GetFolderIndex would
    // accept, must delete nothing: deletion goes by the full path only.
    const std::vector<TextRow> before = WholeDatabase(r.db);
    EXPECT_TRUE(DeleteFolderRecords(r.db, "/m/2010s/2013/2013 C/"));
    EXPECT_TRUE(DeleteFolderRecords(r.db, "2013 A/"));
    EXPECT_EQ(WholeDatabase(r.db), before);

    EXPECT_TRUE(DeleteFolderRecords(r.db, "/m/2010s/2013/2013 A/"));
    EXPECT_EQ(r.Files(), (std::vector<TextRow>{{"2", "01--.JPG", "JPG"}}));
    EXPECT_EQ(QueryRows(r.db, "SELECT FolderIndex FROM Folders"), (std::vector<TextRow>{{"2"}}));
    EXPECT_TRUE(r.db.GetAutoCommit());
}

TEST(FolderRecords, FailedDeletionLeavesEveryRow)
{
    // The second trigger stops the update of TableNumbers that belongs to deleting a file, so the
    // file row must come back as well. A row trigger fires only if there is a row to update; the
    // schema provides one, as the 0, 0 read before any deletion in a later test shows.
    struct Case {
        const char* trigger;
        bool folder;
    } cases[] = {
        {"CREATE TRIGGER Refuse BEFORE DELETE ON Folders BEGIN SELECT RAISE(ABORT, 'no'); END", true},
        {"CREATE TRIGGER Refuse BEFORE UPDATE ON TableNumbers BEGIN SELECT RAISE(ABORT, 'no'); END",
         false},
    };
    for (const Case& c : cases) {
        Records r;
        r.AddFolder(1, "/m/2010s/2013/2013 A/");
        r.AddFile(1, "01--.JPG");
        r.AddFile(1, "02--.JPG");
        r.db.ExecuteUpdate(c.trigger);
        const std::vector<TextRow> before = WholeDatabase(r.db);
        if (c.folder)
            EXPECT_FALSE(DeleteFolderRecords(r.db, "/m/2010s/2013/2013 A/"));
        else
            EXPECT_FALSE(DeleteFileRecord(r.db, "01--.JPG", 1));
        EXPECT_TRUE(r.db.GetAutoCommit()) << c.trigger;
        EXPECT_EQ(WholeDatabase(r.db), before) << c.trigger;
    }
}

TEST(FolderRecords, DeletionInsideAnOpenTransactionLeavesItToTheCaller)
{
    Records r;
    r.AddFolder(1, "/m/2010s/2013/2013 A/");
    r.AddFile(1, "01--.JPG");
    r.db.ExecuteUpdate("begin transaction");
    // This row is not committed yet. Finding two rows after the commit proves that the refused
    // deletions neither removed a file nor rolled back the caller's work.
    r.AddFile(1, "02--.JPG");
    EXPECT_FALSE(DeleteFolderRecords(r.db, "/m/2010s/2013/2013 A/"));
    EXPECT_FALSE(DeleteFileRecord(r.db, "01--.JPG", 1));
    // Stops here if the transaction was closed, since the commit below would then fail.
    ASSERT_FALSE(r.db.GetAutoCommit());
    r.db.ExecuteUpdate("commit transaction");
    EXPECT_EQ(r.Files().size(), 2u);
}

TEST(FolderRecords, DeletingAFileRecordsWhatIsLeft)
{
    Records r;
    r.AddFile(1, "01--.JPG");
    r.AddFile(1, "02--.JPG");
    r.AddFile(2, "01--.JPG");
    const auto numbers = [&r] {
        return QueryRows(r.db, "SELECT MaxId, RecordedNumberOfRows FROM TableNumbers");
    };

    // Unlike the deletion of a folder, deleting a file that has no row reports failure. The
    // numbers are still 0 and 0 with three rows present, so inserting does not keep them up to
    // date; a deletion does.
    EXPECT_FALSE(DeleteFileRecord(r.db, "01--.JPG", 3));
    EXPECT_EQ(numbers(), (std::vector<TextRow>{{"0", "0"}}));

    EXPECT_TRUE(DeleteFileRecord(r.db, "01--.JPG", 2));
    EXPECT_EQ(numbers(), (std::vector<TextRow>{{"2", "2"}}));
    EXPECT_TRUE(DeleteFileRecord(r.db, "02--.JPG", 1));
    EXPECT_EQ(numbers(), (std::vector<TextRow>{{"1", "1"}}));
    EXPECT_TRUE(DeleteFileRecord(r.db, "01--.JPG", 1));
    // With the last row gone there is no highest id, and this reads as "NULL" rather than 0, while
    // the count is 0.
    EXPECT_EQ(numbers(), (std::vector<TextRow>{{"NULL", "0"}}));
    EXPECT_TRUE(r.Files().empty());
    EXPECT_TRUE(r.db.GetAutoCommit());
}

TEST(FolderRecords, FolderFileTypeIsItsFirstFilesType)
{
    Records r;
    r.AddFolder(1, "/m/2010s/2013/2013 A/MOV/");
    r.AddFolder(2, "/m/2010s/2013/2013 B/");
    r.AddFile(1, "01--.MOV", "MOV");
    r.AddFile(1, "02--.MTS", "MTS");

    // Told as a window tells it.
    const auto typeOf = [&r](const wxString& folder) {
        // Stays empty unless the lookup has something to tell. The function only hands the text
        // back, and showing it is left to the caller.
        wxString outdated;
        const wxString type = GetFolderFileType(r.db, folder, &outdated);
        if (!outdated.empty())
            ShowTranslatedMessage(outdated);
        return type;
    };
    MessageRecorder recorder;
    EXPECT_EQ(typeOf("/m/2010s/2013/2013 A/MOV/"), "MOV");
    EXPECT_EQ(typeOf("/m/2010s/2013/2013 B/"), "");
    // A folder that is recorded but has no files gives an empty type silently. Only a folder
    // without a row, as "2013 C/" next, brings the message.
    EXPECT_TRUE(recorder.Messages().empty());
    EXPECT_EQ(typeOf("/m/2010s/2013/2013 C/"), "");
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(recorder.Messages()[0].text, "Data base outdated. Regenerate (right-click Settings)");
    EXPECT_EQ(recorder.Messages()[0].caption, "Message");
}

TEST(FolderRecords, TypeAndYearListsAreDistinctWithJpgFirst)
{
    // Types are merged without regard to case and given in capitals. JPG leads even when no file
    // has it, and the others follow in alphabetical order: MTS, AVI, jpg, nef gives JPG, AVI, MTS,
    // NEF. Years ascend without repeats and get no default entry.
    struct Case {
        std::vector<const char*> types;
        std::vector<int> years;
        std::vector<wxString> expectedTypes;
        std::vector<wxString> expectedYears;
    } cases[] = {
        {{"jpg", "JPG", "MOV", "mov"}, {2013}, {"JPG", "MOV"}, {"2013"}},
        {{"MTS", "AVI", "jpg", "nef"}, {2013, 2009, 2013, 1999}, {"JPG", "AVI", "MTS", "NEF"},
         {"1999", "2009", "2013"}},
        {{"MOV"}, {}, {"JPG", "MOV"}, {}},
        {{}, {}, {"JPG"}, {}},
    };
    for (const Case& c : cases) {
        Records r;
        for (size_t i = 0; i < c.types.size(); ++i)
            r.AddFile(1, wxString::Format("%02zu--.x", i), c.types[i]);
        for (size_t i = 0; i < c.years.size(); ++i)
            r.AddFolder(int(i) + 1, wxString::Format("/m/%zu/", i), c.years[i]);
        wxArrayString types, years;
        // Old entries must be gone after loading, as the lists are replaced and not added to.
        types.Add("stale");
        years.Add("stale");
        LoadFileTypesAndYears(r.db, &types, &years);
        EXPECT_EQ(std::vector<wxString>(types.begin(), types.end()), c.expectedTypes);
        EXPECT_EQ(std::vector<wxString>(years.begin(), years.end()), c.expectedYears);
        // Either list may be null when the caller wants just the other.
        LoadFileTypesAndYears(r.db, nullptr, &years);
        LoadFileTypesAndYears(r.db, &types, nullptr);
        EXPECT_EQ(std::vector<wxString>(types.begin(), types.end()), c.expectedTypes);
    }
}

TEST(FolderRecords, QuotesAreDoubled)
{
    // Every quote is doubled, even one that already stands in a pair: two quotes become four.
    // Escaping the same text twice would therefore change it again.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"Beach", "Beach"}, {"O'Brien", "O''Brien"}, {"''", "''''"}, {"'a' b'", "''a'' b''"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(EscapeSqlQuotes(text), expected);
}
