/*
 * Removes a recorded event folder and checks that disk, rows and journal agree afterwards,
 * whatever cuts the removal short. A fixture builds the event folder and a neighbour; most tests
 * take a map of the tree and a set of the rows, run the removal and compare. Faults come from a
 * child process killed on the way, from SQL triggers and from platform calls made to fail. The
 * removal writes a journal, moves the folder to a hidden name beside it, deletes the rows, commits
 * and then clears the hidden folder. So recovery must give the folder back before the commit and
 * finish the removal after it.
 */
#include "filechanges/FolderRemoval.h"

#include "base/FolderRecords.h"
#include "base/PictureDatabase.h"
#include "filechanges/ChangeJournal.h"
#include "filechanges/EmptiedFolder.h"
#include "platform/FaultPoint.h"
#include "platform/Paths.h"
#include "support/KillChild.h"
#include "support/ShownChange.h"
#include "support/MessageRecorder.h"
#include "support/PictureFolderFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <cerrno>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every entry below the master folder but the database's own files, with its content
// ("/" for a folder, "->target" for a link).
std::map<std::string, std::string> Tree(const wxString& master)
{
    // Keys are relative paths, so the trees of two fixtures in different temporary folders can be
    // compared.
    std::map<std::string, std::string> tree;
    const fs::path base(std::string(master.fn_str()));
    std::error_code ec;
    // If the base cannot be opened, this form yields the end iterator and the map stays empty
    // instead of an exception being thrown. Links to folders are not entered.
    for (auto it = fs::recursive_directory_iterator(base, ec); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string relative = fs::relative(it->path(), base).string();
        // rfind from position 0 is a prefix test, so names that go on after the database's name,
        // as SQLite's -journal and -wal files do, are left out too. They come and go with
        // transactions and would spoil a comparison.
        if (relative.rfind("Vardelo5.db", 0) == 0 || relative.rfind(".Vardelo5.db", 0) == 0)
            continue;
        // The link test has to come first: is_directory follows links, and a link to a folder
        // would be recorded as a folder.
        if (it->is_symlink())
            tree[relative] = "->" + fs::read_symlink(it->path()).string();
        else if (it->is_directory())
            tree[relative] = "/";
        else
            tree[relative] = ReadWholeFile(wxString::FromUTF8(it->path().string()));
    }
    return tree;
}

// Every row of Folders and Files, as text, folders below the master folder.
std::multiset<std::string> Rows(wxSQLite3Database& db, const wxString& master)
{
    // A multiset, so that a row recorded twice differs from the same row recorded once.
    std::multiset<std::string> rows;
    wxSQLite3ResultSet folders = db.ExecuteQuery("SELECT FolderIndex, FolderName FROM Folders");
    // Cutting off the master folder leaves '2010s/2013/...', which is the same in different
    // fixtures.
    while (folders.NextRow())
        rows.insert("folder " + std::string(folders.GetAsString(0).utf8_str()) + " "
                    + std::string(folders.GetAsString(1).Mid(master.length()).utf8_str()));
    folders.Finalize();
    wxSQLite3ResultSet files = db.ExecuteQuery("SELECT FolderIndex, FileName FROM Files");
    while (files.NextRow())
        rows.insert("file " + std::string(files.GetAsString(0).utf8_str()) + " "
                    + std::string(files.GetAsString(1).utf8_str()));
    return rows;
}

// An event folder with different kinds of content for the removal to take along: many pictures, a
// hidden file, a recorded sub-folder and nested folders without rows. The neighbour lies in the
// same year folder, so that a removal reaching too far would show.
struct RemovalFixture : PictureFolderFixture {
    RemovalFixture()
    {
        // Fifty files leave room for faults in mid-course, such as a kill at the 30th removed
        // entry or a failure of the 20th unlink.
        for (int i = 1; i <= 50; ++i)
            AddPicture(wxString::Format("%02d  Sea.JPG", i), "2013:07:14 10:00:01");
        AddFile(EventFolder(), ".hidden", "");
        const int nef = AddSubFolder("NEF");
        AddFile(EventFolder() + "NEF/", "01  Sea.NEF", "2013:07:14 10:00:01", nef);
        // With NEF and the event folder itself these two make four folders, which is why a later
        // test can let the fourth rmdir fail.
        MakeFolders(EventFolder() + "empty/deeper");
        // A neighbour that must stay as it is.
        other = Master() + "2010s/2013/2013 08 01 Trip/";
        MakeFolders(other);
        // The index from this insert ties the neighbour's file to its folder. These two rows are
        // the ones that remain when a test counts 1 after a removal.
        Db().Begin();
        const int index = InsertFolderRecord(Db(), Master(), other);
        Db().Commit();
        AddFile(other, "01  Trip.JPG", "2013:08:01 10:00:00", index);
    }
    wxString other;
};

// Runs the removal in a child process that is to be killed on the way, and tells whether it was. A
// null site means a kill at the first delete from Files; count is not used then.
bool RemoveKilled(RemovalFixture& f, const char* site, int count)
{
    const ChildEnd end = RunInChild([&] {
        // The child opens a connection of its own, because SQLite does not allow an open
        // connection to be carried into a forked process.
        wxSQLite3Database db;
        OpenPictureDatabase(db, DatabasePathOf(f.Master()));
        if (site) {
            KillAtFaultPoint(site, count);
        } else {
            // The function must be known to this connection before the trigger calls it. A TEMP
            // trigger belongs to its connection and is not stored in the database file, so the
            // later recovery does not meet it.
            RegisterKillFunction(db);
            db.ExecuteUpdate("CREATE TEMP TRIGGER KillOnDelete BEFORE DELETE ON main.Files "
                             "BEGIN SELECT kill_now(); END");
        }
        Shown(RemoveRecordedFolder(db, f.Master(), f.EventFolder()));
    });
    // False when the child ran to its end, so a fault point that is not reached fails the caller's
    // assertion instead of passing unnoticed.
    return end.killed;
}

bool NoJournal(RemovalFixture& f)
{
    // Whatever lies at the path counts as a journal, even a folder or a dangling link, since links
    // are not followed.
    return !wxFileName::Exists(ChangeJournalPath(DatabasePathOf(f.Master())),
                               wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW);
}

} // namespace

TEST(FolderRemoval, TheFolderGoesWithItsSubFoldersAndRowsAndNothingElseChanges)
{
    RemovalFixture f;
    const auto before = Tree(f.Master());
    const auto rowsBefore = Rows(f.Db(), f.Master());
    EXPECT_EQ(Shown(RemoveRecordedFolder(f.Db(), f.Master(), f.EventFolder())).outcome, FolderRemovalOutcome::Removed);
    // What should remain is the old tree without the paths that begin with the event folder's. The
    // hidden name starts with a dot and is not covered by that prefix, so a leftover of it would
    // fail the comparison.
    auto expected = before;
    for (auto it = expected.begin(); it != expected.end();)
        it = it->first.rfind("2010s/2013/2013 07 14 Beach", 0) == 0 ? expected.erase(it) : std::next(it);
    EXPECT_EQ(Tree(f.Master()), expected);
    EXPECT_EQ(f.Db().ExecuteScalar("SELECT COUNT(*) FROM Files"), 1);
    EXPECT_EQ(f.Db().ExecuteScalar("SELECT COUNT(*) FROM Folders"), 1);
    EXPECT_TRUE(NoJournal(f));
    EXPECT_NE(rowsBefore, Rows(f.Db(), f.Master()));
}

// Killed at any moment of the removal, and the recovery after it killed too: the folder is
// either there whole with its rows or gone with them, and no other folder appears.
TEST(FolderRemoval, AKillAtAnyMomentLeavesTheFolderWholeOrGone)
{
    MessageRecorder messages;
    struct Moment {
        const char* site; // nullptr: the first row deleted
        int count;
        // The state recovery must reach. The commit of the rows is the dividing line: a kill
        // before it gives the folder back, a kill after it finishes the removal.
        bool gone;
    };
    // Listed along the course of the removal. The kill at the 30th removed entry catches the
    // hidden folder partly cleared, when it can no longer be given back whole.
    const std::vector<Moment> moments = {
        {"journal.written-aside", 1, false}, {"removal.journal-written", 1, false},
        {"removal.moved", 1, false},         {nullptr, 1, false},
        {"removal.before-commit", 1, false}, {"removal.committed", 1, true},
        {"removal.entry-removed", 1, true},  {"removal.entry-removed", 30, true},
        {"removal.cleared", 1, true},
    };
    // An undisturbed removal on a fixture of its own supplies the two permitted end states. The
    // killed runs must match one of them exactly, folder indexes included.
    RemovalFixture reference;
    const auto whole = Tree(reference.Master());
    const auto rowsWhole = Rows(reference.Db(), reference.Master());
    Shown(RemoveRecordedFolder(reference.Db(), reference.Master(), reference.EventFolder()));
    const auto gone = Tree(reference.Master());
    const auto rowsGone = Rows(reference.Db(), reference.Master());

    for (const Moment& moment : moments) {
        // The cast gives both elements one type; with a bare nullptr beside a string literal the
        // element type of the list could not be deduced.
        for (const char* recoveryKill : {static_cast<const char*>(nullptr), "recovery.done"}) {
            SCOPED_TRACE(std::string(moment.site ? moment.site : "the first row deleted") + " "
                         + std::to_string(moment.count)
                         + (recoveryKill ? ", recovery killed" : ""));
            RemovalFixture f;
            // The comparison with the reference means something only if a fresh fixture starts out
            // identical to it.
            ASSERT_EQ(Tree(f.Master()), whole);
            ASSERT_TRUE(RemoveKilled(f, moment.site, moment.count));
            if (recoveryKill) {
                // The recovery is killed in a second child, so the one in the parent below has to
                // start from whatever state that leaves.
                const ChildEnd end = RunInChild([&] {
                    wxSQLite3Database db;
                    OpenPictureDatabase(db, DatabasePathOf(f.Master()));
                    KillAtFaultPoint(recoveryKill, 1);
                    RecoverInterruptedChange(db);
                });
                // A kill before the journal was in place leaves nothing to recover.
                EXPECT_EQ(end.killed, std::string(moment.site ? moment.site : "") != "journal.written-aside");
            }
            // outcome.found is not checked here: after an early kill there is no journal, and a
            // killed recovery may have dealt with it already.
            const RecoveryOutcome outcome = RecoverInterruptedChange(f.Db());
            EXPECT_TRUE(outcome.notPutRight.empty());
            EXPECT_FALSE(outcome.databaseFailed);
            EXPECT_FALSE(outcome.damaged);
            EXPECT_EQ(Tree(f.Master()), moment.gone ? gone : whole);
            EXPECT_EQ(Rows(f.Db(), f.Master()), moment.gone ? rowsGone : rowsWhole);
            EXPECT_TRUE(NoJournal(f));
            // A further recovery finds nothing, so the one before has left no work behind.
            EXPECT_FALSE(RecoverInterruptedChange(f.Db()).found);
        }
    }
}

TEST(FolderRemoval, ADatabaseFailureBringsTheFolderBackWhole)
{
    RemovalFixture f;
    const auto before = Tree(f.Master());
    const auto rowsBefore = Rows(f.Db(), f.Master());
    // RAISE(ABORT) undoes the failing statement but leaves the transaction open, so the removal
    // has to roll back itself; the autocommit check below would catch a transaction left behind.
    // By this time the folder has been moved aside and must be moved back too.
    f.Db().ExecuteUpdate("CREATE TRIGGER NoDelete BEFORE DELETE ON Folders "
                         "BEGIN SELECT RAISE(ABORT, 'injected'); END");
    MessageRecorder messages;
    EXPECT_EQ(Shown(RemoveRecordedFolder(f.Db(), f.Master(), f.EventFolder())).outcome, FolderRemovalOutcome::Failed);
    // Told once, with the database's words and what stayed.
    EXPECT_EQ(messages.Texts(), std::vector<wxString>{"Removal of folder failed: the rows of '" +
                                                      StripTrailingSeparator(f.EventFolder()) +
                                                      "' could not be deleted.\n\nDatabase "
                                                      "error: injected"});
    EXPECT_EQ(Tree(f.Master()), before);
    EXPECT_EQ(Rows(f.Db(), f.Master()), rowsBefore);
    EXPECT_TRUE(f.Db().GetAutoCommit());
    EXPECT_TRUE(NoJournal(f));
}

TEST(FolderRemoval, AJournalThatCannotBeWrittenChangesNothing)
{
    RemovalFixture f;
    // A folder in the journal's place cannot be replaced by a file.
    MakeFolders(ChangeJournalPath(DatabasePathOf(f.Master())));
    // Taken after the blocking folder was made, so that the comparison covers the removal alone.
    const auto before = Tree(f.Master());
    MessageRecorder messages;
    EXPECT_EQ(Shown(RemoveRecordedFolder(f.Db(), f.Master(), f.EventFolder())).outcome,
              FolderRemovalOutcome::JournalFailed);
    EXPECT_EQ(Tree(f.Master()), before);
    EXPECT_EQ(messages.Texts().size(), 1u);
}

// A hidden name beside the folder that is taken already is not used: the next one is.
TEST(FolderRemoval, ATakenHiddenNameIsLeftAlone)
{
    RemovalFixture f;
    const wxString hidden = f.Master() + "2010s/2013/.2013 07 14 Beach.removed";
    MakeFolders(hidden);
    WriteTextFile(hidden + "/mine.txt", "not ours");
    // The hidden name is a dot, the folder's name and '.removed'; as that one is taken, '~2' is
    // added.
    EXPECT_EQ(HiddenRemovalPath(StripTrailingSeparator(f.EventFolder())), hidden + "~2");
    EXPECT_EQ(Shown(RemoveRecordedFolder(f.Db(), f.Master(), f.EventFolder())).outcome, FolderRemovalOutcome::Removed);
    EXPECT_EQ(ReadWholeFile(hidden + "/mine.txt"), "not ours");
    EXPECT_FALSE(wxFileName::Exists(hidden + "~2", wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW));
}

// An unlink or rmdir that fails with EIO after the commit: the folder is gone from the
// collection, the user is told what stayed, and the journal lets the next start finish it,
// or name what it still cannot remove.
TEST(FolderRemoval, FilesThatCannotBeRemovedAfterTheCommitAreToldAndFinishedLater)
{
    struct Case {
        const char* site;
        int count;
    };
    // The counts put the failure at different stages: the first file, a file with others before
    // it, the first folder, and the fourth folder, which is the hidden one itself, since a folder
    // can go only after its contents.
    for (const Case c : {Case{"unlink", 1}, Case{"unlink", 20}, Case{"rmdir", 1}, Case{"rmdir", 4}}) {
        SCOPED_TRACE(wxString::Format("%s %d", c.site, c.count).ToStdString());
        RemovalFixture f;
        const wxString hidden = f.Master() + "2010s/2013/.2013 07 14 Beach.removed";
        auto expected = Tree(f.Master());
        for (auto it = expected.begin(); it != expected.end();)
            it = it->first.rfind("2010s/2013/2013 07 14 Beach", 0) == 0 ? expected.erase(it) : std::next(it);
        MessageRecorder messages;
        // Set after the fixture is built and the tree is read, so that their calls do not use up
        // the count.
        FailPlatformCall(c.site, c.count, EIO);
        EXPECT_EQ(Shown(RemoveRecordedFolder(f.Db(), f.Master(), f.EventFolder())).outcome,
                  FolderRemovalOutcome::RemovedWithLeftovers);
        // The hook is cleared before the recovery, which then runs without the injected fault.
        SetErrorHook({});
        // An ASSERT, because the next line reads the first text.
        ASSERT_EQ(messages.Texts().size(), 1u);
        EXPECT_NE(messages.Texts()[0].Find(StripTrailingSeparator(f.EventFolder())), wxNOT_FOUND);
        EXPECT_TRUE(wxFileName::DirExists(hidden));
        // The journal has to stay, as it is what tells the next start about the hidden folder.
        EXPECT_FALSE(NoJournal(f));
        EXPECT_EQ(f.Db().ExecuteScalar("SELECT COUNT(*) FROM Files"), 1);

        // The next start finishes it.
        const RecoveryOutcome outcome = RecoverInterruptedChange(f.Db());
        EXPECT_TRUE(outcome.found);
        EXPECT_TRUE(outcome.leftOver.empty());
        EXPECT_TRUE(NoJournal(f));
        EXPECT_EQ(Tree(f.Master()), expected);
    }
}

TEST(FolderRemoval, AHiddenFolderTheNextStartCannotRemoveEitherIsNamed)
{
    RemovalFixture f;
    const wxString hidden = f.Master() + "2010s/2013/.2013 07 14 Beach.removed";
    MessageRecorder messages;
    FailPlatformCall("unlink", 1, EIO);
    EXPECT_EQ(Shown(RemoveRecordedFolder(f.Db(), f.Master(), f.EventFolder())).outcome,
              FolderRemovalOutcome::RemovedWithLeftovers);
    // The fault is set anew, so that an unlink of the recovery fails as well.
    FailPlatformCall("unlink", 1, EIO);
    const RecoveryOutcome outcome = RecoverInterruptedChange(f.Db());
    SetErrorHook({});
    // The hidden folder is named as a whole, not the file inside it that failed.
    EXPECT_EQ(outcome.leftOver, std::vector<wxString>{hidden});
    EXPECT_NE(RecoveryText(outcome).Find(hidden), wxNOT_FOUND);
    EXPECT_TRUE(wxFileName::DirExists(hidden));
    // Its rows are gone and nothing else waits for it: the journal does not block the folder.
    EXPECT_TRUE(NoJournal(f));
}

// An emptied folder goes with its rows, or stays with them: an rmdir that fails (EIO) takes
// the rows back too.
TEST(EmptiedFolder, TheRowsGoOnlyWithTheFolder)
{
    struct Case {
        const char* name;
        bool holdsFile;
        // An injected failure of the call, while holdsFile lets the disk itself refuse, because
        // rmdir does not remove a folder with content.
        bool failRmdir;
        EmptiedFolderRemoval result;
    } cases[] = {
        {"empty", false, false, EmptiedFolderRemoval::Removed},
        {"rmdir fails", false, true, EmptiedFolderRemoval::FolderNotRemoved},
        {"holds a file", true, false, EmptiedFolderRemoval::FolderNotRemoved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureFolderFixture f;
        const wxString folder = f.Master() + "2010s/2013/2013 09 01 Empty/";
        MakeFolders(folder);
        f.Db().Begin();
        ASSERT_GE(InsertFolderRecord(f.Db(), f.Master(), folder), 0);
        f.Db().Commit();
        // The file gets no row, so the database gives no reason to keep the folder; the disk alone
        // does.
        if (c.holdsFile)
            WriteTextFile(folder + "notes.txt", "mine");
        if (c.failRmdir)
            FailPlatformCall("rmdir", 1, EIO);
        EXPECT_EQ(RemoveEmptiedFolder(f.Db(), folder), c.result);
        SetErrorHook({});
        const bool removed = c.result == EmptiedFolderRemoval::Removed;
        // Folder and row are checked against the same flag, so a case fails if just one of them
        // goes.
        EXPECT_EQ(wxFileName::DirExists(folder), !removed);
        wxSQLite3Statement find = f.Db().PrepareStatement("SELECT COUNT(*) FROM Folders WHERE FolderName = ?");
        find.Bind(1, folder);
        EXPECT_EQ(find.ExecuteScalar(), removed ? 0 : 1);
        EXPECT_TRUE(f.Db().GetAutoCommit());
    }
}

// What the removal hands back for each way it can end, with the very texts its window shows,
// in order; it shows nothing itself.
TEST(FolderRemoval, EachEndReturnsItsOutcomeAndItsTexts)
{
    enum class Fault { None, JournalBlocked, RowsRefused, MoveFails, NotRecorded, Leftover, EarlierChange };
    struct Case {
        const char* name;
        Fault fault;
        FolderRemovalOutcome outcome;
        // A function, because the texts contain paths of the fixture, which is made later, inside
        // the loop.
        std::function<std::vector<wxString>(RemovalFixture&)> texts;
    };
    const Case cases[] = {
        {"removed", Fault::None, FolderRemovalOutcome::Removed,
         [](RemovalFixture&) { return std::vector<wxString>{}; }},
        {"a folder where the journal goes", Fault::JournalBlocked, FolderRemovalOutcome::JournalFailed,
         [](RemovalFixture& f) {
             return std::vector<wxString>{"The list of the renames could not be written to '" +
                                          ChangeJournalPath(f.Db()) + "': nothing was changed"};
         }},
        {"its rows refused", Fault::RowsRefused, FolderRemovalOutcome::Failed,
         [](RemovalFixture& f) {
             return std::vector<wxString>{"Removal of folder failed: the rows of '" +
                                          StripTrailingSeparator(f.EventFolder()) +
                                          "' could not be deleted.\n\nDatabase error: injected"};
         }},
        {"its move away fails", Fault::MoveFails, FolderRemovalOutcome::Failed,
         [](RemovalFixture& f) {
             // strerror supplies the system's own wording of EIO, so the expected text does not
             // depend on one C library.
             return std::vector<wxString>{"Removal of folder failed: '" +
                                          StripTrailingSeparator(f.EventFolder()) +
                                          "' could not be moved away (" +
                                          wxString::FromUTF8(strerror(EIO)) +
                                          "). The folder and its pictures are as they were."};
         }},
        {"not a recorded folder", Fault::NotRecorded, FolderRemovalOutcome::Refused,
         [](RemovalFixture& f) {
             return std::vector<wxString>{"Removal of folder failed: '" + f.EventFolder() +
                                          "empty' is no event folder of the collection. Nothing "
                                          "was changed."};
         }},
        {"a file left on the disk", Fault::Leftover, FolderRemovalOutcome::RemovedWithLeftovers,
         // Which file of the hidden folder goes first is the listing's order: '*' stands for it.
         [](RemovalFixture& f) {
             return std::vector<wxString>{
                 "The folder '" + StripTrailingSeparator(f.EventFolder()) +
                 "' was deleted from the collection, but '" + f.Master() +
                 "2010s/2013/.2013 07 14 Beach.removed/*' could not be removed from the disk (" +
                 wxString::FromUTF8(strerror(EIO)) + "): the next start tries again"};
         }},
        {"a change cut short before", Fault::EarlierChange, FolderRemovalOutcome::Removed,
         [](RemovalFixture&) { return std::vector<wxString>{OneNameGivenBackText()}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemovalFixture f;
        wxString folder = f.EventFolder();
        if (c.fault == Fault::JournalBlocked)
            MakeFolders(ChangeJournalPath(f.Db()));
        if (c.fault == Fault::RowsRefused)
            f.Db().ExecuteUpdate("CREATE TRIGGER NoDelete BEFORE DELETE ON Folders "
                                 "BEGIN SELECT RAISE(ABORT, 'injected'); END");
        if (c.fault == Fault::NotRecorded) {
            // This folder exists on the disk but the fixture gave it no row in Folders, and so it
            // is refused.
            folder = f.EventFolder() + "empty/";
        }
        if (c.fault == Fault::EarlierChange) {
            const int trip = f.Db().ExecuteScalar("SELECT FolderIndex FROM Folders WHERE FolderName = '" +
                                                  f.other + "'");
            // Leaves a rename of the neighbour's picture unfinished. The removal has to settle it
            // first: the picture has its old name at the end, and the text about it is handed back
            // although the removal itself succeeds.
            LeaveCutShortRename(f.Db(), f.other, trip, "01  Trip.JPG", "01  Tour.JPG");
        }
        if (c.fault == Fault::Leftover)
            FailPlatformCall("unlink", 1, EIO);
        // The journal takes its name by the first rename; the folder moves by the second.
        if (c.fault == Fault::MoveFails)
            FailPlatformCall("rename", 2, EIO);
        // Catches what would be shown during the call. It must stay empty, as the texts are to
        // come back in the result.
        MessageRecorder messages;
        const FolderRemovalResult result = RemoveRecordedFolder(f.Db(), f.Master(), folder);
        SetErrorHook({});
        EXPECT_EQ(result.outcome, c.outcome);
        std::vector<wxString> texts = result.told.texts;
        if (c.fault == Fault::Leftover && texts.size() == 1) {
            const wxString inside = f.Master() + "2010s/2013/.2013 07 14 Beach.removed/";
            const int from = texts[0].Find(inside);
            const int to = texts[0].Find("' could not be removed");
            ASSERT_TRUE(from != wxNOT_FOUND && to > from) << texts[0];
            texts[0] = texts[0].Left(from + inside.length()) + "*" + texts[0].Mid(to);
        }
        EXPECT_EQ(Joined(texts), Joined(c.texts(f)));
        EXPECT_TRUE(messages.Texts().empty());
        if (c.fault == Fault::EarlierChange)
            EXPECT_TRUE(wxFileName::FileExists(f.other + "01  Trip.JPG"));
    }
}
