/*
 * Tests what is done with the master database at startup: creating it when it is missing,
 * recording the program version, keeping the seconds a load takes, and finding the earliest
 * picture date. The row tests work on a TestDatabase with a fresh schema and read the tables back
 * with QueryRows. The creation tests run EnsureMasterDatabase on temporary folders, some with a
 * folder in the way, and check the outcome it returns.
 */
#include "DatabaseTestSupport.h"

#include "base/MasterDatabase.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

namespace {

TEST(StartupRows, RecordedVersionOnlyGrows)
{
    struct Case {
        const char* before; // nullptr: no row
        const char* after;
    } cases[] = {
        {nullptr, "5.0101"}, {"", "5.0101"}, {"5.0057", "5.0101"}, {"5.0101", "5.0101"},
        {"5.0200", "5.0200"},
    };
    for (const Case& c : cases) {
        TestDatabase t;
        t.CreateSchema();
        // No row and a row with an empty version are different starts, and both must end as one
        // row with the new version.
        if (c.before) {
            wxSQLite3Statement s = t.db.PrepareStatement("INSERT INTO Version VALUES (?)");
            s.Bind(1, c.before);
            s.ExecuteUpdate();
        }
        // The returned version is the one now in the table, not always the one passed: with
        // "5.0200" recorded, "5.0101" changes nothing.
        EXPECT_EQ(RecordProgramVersion(t.db, "5.0101"), c.after);
        EXPECT_EQ(QueryRows(t.db, "SELECT RecordedVersion FROM Version"),
                  (std::vector<TextRow>{{c.after}}))
            << (c.before ? c.before : "no row");
    }
}

TEST(StartupRows, SecondsToLoadAndTheEarliestDate)
{
    TestDatabase t;
    t.CreateSchema();
    EXPECT_EQ(ReadSecondsToLoad(t.db), 0);
    WriteSecondsToLoad(t.db, 75);
    EXPECT_EQ(ReadSecondsToLoad(t.db), 75);
    t.db.ExecuteUpdate("UPDATE TableNumbers SET SecondsToLoad = NULL");
    EXPECT_EQ(ReadSecondsToLoad(t.db), 0);
    // With the row gone, writing has to insert one; an update alone would store nothing.
    t.db.ExecuteUpdate("DELETE FROM TableNumbers");
    WriteSecondsToLoad(t.db, 3);
    EXPECT_EQ(QueryRows(t.db, "SELECT SecondsToLoad FROM TableNumbers"), (std::vector<TextRow>{{"3"}}));

    EXPECT_EQ(EarliestPictureDate(t.db), "");
    t.db.ExecuteUpdate("INSERT INTO Files (FolderIndex, FileYear, FileName, FileType, PictureDate) "
                       "VALUES (1, '2013', 'a', 'JPG', '2013:07:14 10:00:00'), "
                       "(1, '2011', 'b', 'JPG', '2011:01:02 03:04:05')");
    EXPECT_EQ(EarliestPictureDate(t.db), "2011:01:02 03:04:05");
}

TEST(StartupRows, PatienceIsAnnouncedInWholeMinutesAboveOneMinute)
{
    // Up to 60 seconds gives 0, meaning no announcement. Above that it is the whole minutes plus
    // one: 61 / 60 + 1 = 2, 119 / 60 + 1 = 2 and 120 / 60 + 1 = 3.
    struct Case {
        long seconds, minutes;
    } cases[] = {{0, 0}, {60, 0}, {61, 2}, {119, 2}, {120, 3}, {600, 11}};
    for (const Case& c : cases)
        EXPECT_EQ(PatienceMinutes(c.seconds), c.minutes) << c.seconds;
}

TEST(StartupRows, AMissingDatabaseIsCreatedWithItsTablesAndAnExistingOneLeftAlone)
{
    TempDir master;
    EXPECT_TRUE(EnsureMasterDatabase(master.Path()).Ready);
    wxSQLite3Database db;
    OpenPictureDatabase(db, DatabasePathOf(master.Path()));
    EXPECT_TRUE(db.TableExists("Files"));
    EXPECT_TRUE(db.TableExists("MovePostFixes"));
    // This row marks the existing database; if the second call made the file or its tables anew,
    // it would be lost.
    db.ExecuteUpdate("INSERT INTO Version VALUES ('5.0200')");
    EXPECT_TRUE(EnsureMasterDatabase(master.Path()).Ready);
    EXPECT_EQ(QueryRows(db, "SELECT RecordedVersion FROM Version"), (std::vector<TextRow>{{"5.0200"}}));

    // A folder in the way of the file: it cannot be made.
    MessageRecorder messages;
    TempDir blocked;
    MakeFolders(DatabasePathOf(blocked.Path()));
    EXPECT_FALSE(EnsureMasterDatabase(blocked.Path()).Ready);
}

// What making a missing database returns for the window to tell.
TEST(StartupRows, MakingAMissingDatabaseReturnsWhatIsTold)
{
    struct Case {
        const char* name;
        const char* inTheWay; // a folder made at the database's path with this ending
        bool ready;
        const char* text;
    } cases[] = {
        {"made", nullptr, true, ""},
        {"a folder in the way of the file", "", false, ""},
        {"a folder in the way of its journal", "-journal", false, "CheckDatabaseTables failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir master;
        // An empty ending still makes a folder, at the database's own path; only nullptr leaves
        // the place free.
        if (c.inTheWay) {
            ASSERT_TRUE(MakeFolders(DatabasePathOf(master.Path()) + c.inTheWay));
        }
        MessageRecorder messages;
        const MasterDatabaseOutcome outcome = EnsureMasterDatabase(master.Path());
        EXPECT_EQ(outcome.Ready, c.ready);
        EXPECT_EQ(outcome.Text, c.text);
        // The failure text comes back in the outcome alone; the recorder, set up before the call,
        // must have caught no message.
        EXPECT_TRUE(messages.Texts().empty());
    }
}

} // namespace
