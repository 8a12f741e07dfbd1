#include "filechanges/ChangeJournal.h"

#include "platform/DirectoryListing.h"

#include "base/PictureNames.h"
#include "filechanges/CaptionExchange.h"
#include "base/FolderRecords.h"
#include "base/PictureDatabase.h"
#include "filechanges/FileRenameBatch.h"
#include "filechanges/FolderMoves.h"
#include "filechanges/MovePlan.h"
#include "filechanges/FolderNumbering.h"
#include "maintenance/CaptionRenames.h"
#include "maintenance/RenameFolder.h"
#include "platform/DirectoryListing.h"
#include "platform/FolderLock.h"
#include "support/KillChild.h"
#include "support/ShownChange.h"
#include "support/MessageRecorder.h"
#include "support/NoQuestions.h"
#include "support/PictureFolderFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

wxString JournalName()
{
    return ChangeJournalPath(wxString("Vardelo5.db"));
}

// Every file below the master folder but the database's own and the journal (looked for on
// its own), by path below the master folder, with its content: the pictures' names and which
// picture each holds.
using Tree = std::map<wxString, std::string>;

void Collect(const wxString& root, const wxString& below, Tree& tree)
{
    wxDir dir(root + below);
    wxString name;
    for (bool more = dir.IsOpened() && dir.GetFirst(&name, wxString(), wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
         more; more = dir.GetNext(&name)) {
        const wxString path = below + name;
        if (wxDirExists(root + path)) {
            Collect(root, path + "/", tree);
            continue;
        }
        if (below.empty() && (name.StartsWith("Vardelo5.db") || name.StartsWith(JournalName())
                              || name == MasterFolderLockPath(wxString("Vardelo5.db"))))
            continue;
        tree[path] = ReadWholeFile(root + path);
    }
}

Tree FilesBelow(const wxString& master)
{
    Tree tree;
    Collect(master, wxString(), tree);
    return tree;
}

// The files the Files rows name, by path below the master folder, each as often as rows
// name it.
std::multiset<wxString> RowPaths(wxSQLite3Database& db, const wxString& master)
{
    std::multiset<wxString> paths;
    wxSQLite3ResultSet rows = db.ExecuteQuery(
        "SELECT Folders.FolderName, Files.FileName FROM Files JOIN Folders "
        "ON Files.FolderIndex = Folders.FolderIndex");
    while (rows.NextRow())
        paths.insert(rows.GetAsString(0).Mid(master.length()) + rows.GetAsString(1));
    return paths;
}

std::multiset<wxString> PathsOf(const Tree& tree)
{
    std::multiset<wxString> paths;
    for (const auto& [path, content] : tree)
        paths.insert(path);
    return paths;
}

// The recorded event folder that pictures are moved into.
wxString ReceivingFolder(PictureFolderFixture& f)
{
    return f.Master() + "2010s/2013/2013 08 01 Hills/";
}

// One kind of change of several files, run on a connection of its own.
struct Change {
    const char* name;
    std::function<void(PictureFolderFixture&)> setUp;
    std::function<void(wxSQLite3Database&, PictureFolderFixture&)> run;
    int renames; // files the change renames, temporary steps included
    bool passesTemporary; // a kill can leave a file under a temporary name
};

std::vector<Change> Changes()
{
    return {
        {"comma-pair correction",
         [](PictureFolderFixture& f) {
             f.AddJpegPicture("0001  Paris, Anna.JPG", "2013:07:14 10:00:01");
             f.AddJpegPicture("0002  Paris, Paul.JPG", "2013:07:14 10:00:02");
             f.AddJpegPicture("0003  Paris.JPG", "2013:07:14 10:00:03");
         },
         [](wxSQLite3Database& db, PictureFolderFixture& f) {
             Shown(RenameCaptionFiles(db, NoQuestions(), f.Master(),
                                      PlanCaptionReplacement(ReadFileNameRows(db), "Paris", "Lyon")));
         },
         3, false},
        {"prefix and postfix switch through its temporary name",
         [](PictureFolderFixture& f) {
             f.AddJpegPicture("0001  Anna -- Beach.JPG", "2013:07:14 10:00:01");
             f.AddJpegPicture("0001  Beach -- Anna.JPG", "2013:07:14 10:00:02");
             f.AddJpegPicture("0002  Sun -- Sea.JPG", "2013:07:14 10:00:03");
         },
         [](wxSQLite3Database& db, PictureFolderFixture& f) {
             Show(SwitchAllCaptions(db, NoQuestions(),
                                    f.Master(), CaptionPartSeparator).renames.told);
         },
         4, true},
        {"move in the list",
         [](PictureFolderFixture& f) {
             // Names that go round: each picture takes the name of another.
             for (const char* name : {"01--Sea.JPG", "02--Sea.JPG", "03--Sea.JPG"})
                 f.AddJpegPicture(name, "2013:07:14 10:00:00");
         },
         [](wxSQLite3Database& db, PictureFolderFixture& f) {
             const ListRenamePlan plan = PlanMove({"01--Sea", "02--Sea", "03--Sea"}, 0, 1, MoveDown, 3);
             FileRenameBatch batch;
             RenameFilesWithRows(db, NoQuestions(),
                                 FilesOfPlan(plan, f.EventFolder(), ".JPG",
                                             ReadFolderRowIds(db, f.FolderIndex())),
                                 batch);
             Show(batch.Told());
         },
         4, true},
        {"renumbering",
         [](PictureFolderFixture& f) {
             f.AddJpegPicture("01--Sea.JPG", "2013:07:14 10:00:02");
             f.AddJpegPicture("02--Sea.JPG", "2013:07:14 10:00:01");
         },
         [](wxSQLite3Database& db, PictureFolderFixture& f) {
             // Listed by date: the second picture comes first and takes number 01.
             const ListRenamePlan plan = PlanRenumber({"02--Sea", "01--Sea"}, 1, 2);
             FileRenameBatch batch;
             RenameFilesWithRows(db, NoQuestions(),
                                 FilesOfPlan(plan, f.EventFolder(), ".JPG",
                                             ReadFolderRowIds(db, f.FolderIndex())),
                                 batch);
             Show(batch.Told());
         },
         3, true},
        {"numbering at the folder read",
         [](PictureFolderFixture& f) {
             // The second file's number is the first's: the first leaves that name before the
             // second takes it, so no temporary name is needed.
             f.AddJpegPicture("02--A.JPG", "2013:07:14 10:00:01");
             f.AddJpegPicture("A.JPG", "2013:07:14 10:00:02");
             f.AddJpegPicture("B.JPG", "2013:07:14 10:00:03");
         },
         [](wxSQLite3Database& db, PictureFolderFixture& f) {
             Shown(ReadAndNumberFolder(db, f.Master(), f.EventFolder(), nullptr));
         },
         3, false},
        {"exchange of the caption parts",
         [](PictureFolderFixture& f) {
             // The database as an earlier version left it.
             f.Db().ExecuteUpdate("UPDATE MovePostFixes SET Moved = 'false'");
             f.AddJpegPicture("01  Anna -- Beach.JPG", "2013:07:14 10:00:01");
             f.AddJpegPicture("02  Tom -- Sea.JPG", "2013:07:14 10:00:02");
             f.AddJpegPicture("03  Hill.JPG", "2013:07:14 10:00:03");
         },
         [](wxSQLite3Database& db, PictureFolderFixture& f) {
             Shown(ExchangeCaptionParts(db, NoQuestions(), f.Master(), CaptionPartSeparator));
         },
         2, false},
        {"folder renaming",
         [](PictureFolderFixture& f) {
             f.AddJpegPicture("01  Sea.JPG", "2013:07:14 10:00:01");
             const int mov = f.AddSubFolder("MOV");
             f.AddFile(f.EventFolder() + "MOV/", "01  Sea.MOV", "2013", mov);
         },
         [](wxSQLite3Database& db, PictureFolderFixture& f) {
             wxString newPath;
             ChangeMessages told;
             MoveEventFolder(db, NoQuestions(),
                             f.Master(), f.EventFolder(), "2014 08 15", "Trip", newPath, told);
             Show(told);
         },
         1, false},
        {"move to another folder",
         [](PictureFolderFixture& f) {
             for (const char* name : {"01--Sea.JPG", "02--Sun.JPG", "03--Sand.JPG", "04--Dune.JPG"})
                 f.AddJpegPicture(name, "2013:07:14 10:00:00");
             wxMkdir(ReceivingFolder(f));
             InsertFolderRecord(f.Db(), f.Master(), ReceivingFolder(f));
         },
         [](wxSQLite3Database& db, PictureFolderFixture& f) {
             const int to = GetFolderIndexInside(db, ReceivingFolder(f), f.Master());
             std::vector<FolderMove> moves;
             for (const char* name : {"01--Sea.JPG", "02--Sun.JPG", "03--Sand.JPG", "04--Dune.JPG"})
                 moves.push_back({f.EventFolder() + name, ReceivingFolder(f) + name,
                                  f.FolderIndex(), to});
             std::vector<bool> moved;
             MoveShown(db, NoQuestions(), f.Master(), moves, moved);
         },
         4, false},
    };
}

// How the child is stopped: at the `count`-th pass of a fault point, or by a trigger at the
// first row the change writes.
struct Moment {
    const char* site; // nullptr: the trigger
    int count;
    bool committed;
};

// Runs the change in a child that is killed at the moment.
bool RunKilled(PictureFolderFixture& f, const Change& change, const Moment& moment)
{
    const ChildEnd end = RunInChild([&] {
        wxSQLite3Database db;
        OpenPictureDatabase(db, DatabasePathOf(f.Master()));
        if (moment.site) {
            KillAtFaultPoint(moment.site, moment.count);
        } else {
            RegisterKillFunction(db);
            db.ExecuteUpdate("CREATE TEMP TRIGGER KillOnFiles BEFORE UPDATE ON main.Files "
                             "BEGIN SELECT kill_now(); END");
            db.ExecuteUpdate("CREATE TEMP TRIGGER KillOnFolders BEFORE UPDATE ON main.Folders "
                             "BEGIN SELECT kill_now(); END");
        }
        change.run(db, f);
    });
    return end.killed;
}

// The recovery in a child of its own, killed at its own moment.
bool RecoverKilled(PictureFolderFixture& f, const char* site)
{
    const ChildEnd end = RunInChild([&] {
        wxSQLite3Database db;
        OpenPictureDatabase(db, DatabasePathOf(f.Master()));
        KillAtFaultPoint(site, 1);
        RecoverInterruptedChange(db);
    });
    return end.killed;
}

// What the change makes of the pictures when nothing stops it.
Tree FinishedTree(const Change& change)
{
    PictureFolderFixture f;
    change.setUp(f);
    change.run(f.Db(), f);
    return FilesBelow(f.Master());
}

void ExpectPutRight(PictureFolderFixture& f, const Tree& expected)
{
    EXPECT_EQ(FilesBelow(f.Master()), expected);
    EXPECT_EQ(RowPaths(f.Db(), f.Master()), PathsOf(expected));
    EXPECT_FALSE(wxFileName::Exists(ChangeJournalPath(DatabasePathOf(f.Master())),
                                    wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW));
}

} // namespace

// Killed at every moment of every kind of change: the recovery leaves each picture once under
// its former names (cut before the commit) or its new ones (after it), the rows naming exactly
// the files, and neither a temporary name nor the journal.
TEST(ChangeJournal, AChangeKilledAtAnyMomentIsFinishedOrUndoneByTheRecovery)
{
    MessageRecorder messages;
    const std::vector<Moment> moments = {
        {"renames.journal-written", 1, false},
        {"renames.renamed", 1, false},
        {"renames.renamed", 2, false},
        {"renames.renamed", 3, false},
        {nullptr, 1, false},
        {"renames.before-commit", 1, false},
        {"renames.committed", 1, true},
    };
    for (const Change& change : Changes()) {
        const Tree finished = FinishedTree(change);
        bool leftTemporary = false;
        for (const Moment& moment : moments) {
            if (moment.site && std::string(moment.site) == "renames.renamed"
                && moment.count > change.renames)
                continue;
            SCOPED_TRACE(wxString::Format("%s, killed at %s %d", change.name,
                                          moment.site ? moment.site : "the first row written",
                                          moment.count).ToStdString());
            PictureFolderFixture f;
            change.setUp(f);
            const Tree before = FilesBelow(f.Master());
            ASSERT_NE(before, finished);
            ASSERT_TRUE(RunKilled(f, change, moment));
            // A name neither before nor after the change is a temporary one.
            for (const auto& [path, content] : FilesBelow(f.Master()))
                leftTemporary = leftTemporary || (before.count(path) == 0 && finished.count(path) == 0);

            const RecoveryOutcome outcome = RecoverInterruptedChange(f.Db());
            EXPECT_TRUE(outcome.found);
            EXPECT_TRUE(outcome.notPutRight.empty());
            ExpectPutRight(f, moment.committed ? finished : before);
            // Once put right, nothing is left to do.
            EXPECT_FALSE(RecoverInterruptedChange(f.Db()).found);
        }
        EXPECT_EQ(leftTemporary, change.passesTemporary) << change.name;
    }
}

// The recovery itself killed after its first rename, or after all of them before the
// journal went: the next recovery still finds every file by its identity.
TEST(ChangeJournal, ARecoveryKilledHalfwayIsCompletedByTheNext)
{
    MessageRecorder messages;
    for (const Change& change : Changes()) {
        for (const char* site : {"recovery.renamed", "recovery.done"}) {
            SCOPED_TRACE(wxString::Format("%s, recovery killed at %s", change.name, site).ToStdString());
            PictureFolderFixture f;
            change.setUp(f);
            const Tree before = FilesBelow(f.Master());
            ASSERT_TRUE(RunKilled(f, change, {"renames.renamed", change.renames > 1 ? 2 : 1, false}));
            ASSERT_TRUE(RecoverKilled(f, site));

            RecoverInterruptedChange(f.Db());
            ExpectPutRight(f, before);
        }
    }
}

// Two programs on one master folder: the journal of a change the other one is making stays
// its own while it runs, and is put right only once it has ended.
TEST(ChangeJournal, AJournalIsRecoveredOnlyWhenNoRunningProgramHoldsTheMasterFolder)
{
    MessageRecorder messages;
    const Change change = Changes()[0];
    ASSERT_GT(change.renames, 1);
    PictureFolderFixture f;
    change.setUp(f);
    const Tree before = FilesBelow(f.Master());
    // Halfway through its renames, as the other program stands while it works.
    ASSERT_TRUE(RunKilled(f, change, {"renames.renamed", 2, false}));
    const Tree midway = FilesBelow(f.Master());
    ASSERT_NE(midway, before);
    const wxString journal = ChangeJournalPath(DatabasePathOf(f.Master()));
    RunningChild other([&] {
        static FolderLock held;
        if (held.Take(MasterFolderLockPath(DatabasePathOf(f.Master()))) != FolderLock::Result::Taken)
            throw 1;
    });
    ASSERT_TRUE(other.Started());

    const RecoveryOutcome left = RecoverInterruptedChange(f.Db());
    EXPECT_TRUE(left.heldElsewhere);
    EXPECT_FALSE(left.found);
    EXPECT_TRUE(RecoveryText(left).empty());
    EXPECT_EQ(FilesBelow(f.Master()), midway);
    EXPECT_TRUE(wxFileName::FileExists(journal));

    other.Kill();
    const RecoveryOutcome recovered = RecoverInterruptedChange(f.Db());
    EXPECT_FALSE(recovered.heldElsewhere);
    EXPECT_TRUE(recovered.found);
    ExpectPutRight(f, before);
}

// The user hears once what was put right.
TEST(ChangeJournal, TheRecoveryTellsInOneMessage)
{
    const Change change = Changes()[0];
    PictureFolderFixture f;
    change.setUp(f);
    ASSERT_TRUE(RunKilled(f, change, {"renames.renamed", 2, false}));
    MessageRecorder messages;
    const RecoveryOutcome outcome = RecoverAndShow(f.Db());
    EXPECT_EQ(outcome.undone, 2);
    EXPECT_EQ(outcome.finished, 0);
    EXPECT_EQ(messages.Texts(), std::vector<wxString>{
                                    "A change of names was cut short and has been put right: 0 new "
                                    "names completed, 2 former names given back."});

    // A change killed after its commit but before its journal went needs nothing.
    messages.Clear();
    ASSERT_TRUE(RunKilled(f, change, {"renames.committed", 1, true}));
    EXPECT_TRUE(RecoverAndShow(f.Db()).found);
    EXPECT_TRUE(messages.Texts().empty());
}

// A file that another program put at the former name cannot go back: it is named in the
// message and the other file is left alone.
TEST(ChangeJournal, AFileThatCannotBePutRightIsTold)
{
    const Change change = Changes()[0];
    PictureFolderFixture f;
    change.setUp(f);
    ASSERT_TRUE(RunKilled(f, change, {"renames.renamed", 1, false}));
    const wxString former = f.EventFolder() + "0001  Paris, Anna.JPG";
    ASSERT_FALSE(wxFileExists(former));
    ASSERT_TRUE(WriteTextFile(former, "another file"));
    MessageRecorder messages;
    const RecoveryOutcome outcome = RecoverAndShow(f.Db());
    EXPECT_EQ(outcome.notPutRight, std::vector<wxString>{f.EventFolder() + "0001  Lyon, Anna.JPG"});
    EXPECT_EQ(ReadWholeFile(former), "another file");
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_TRUE(messages.Texts()[0].EndsWith(
        "These could not be put right and keep the names they have now:\n" + f.EventFolder()
        + "0001  Lyon, Anna.JPG"));
}

// A journal that cannot be written (a folder stands at its name) stops every kind of change
// before any file moves, with one message.
TEST(ChangeJournal, AJournalThatCannotBeWrittenStopsTheChangeBeforeAnyFile)
{
    for (const Change& change : Changes()) {
        SCOPED_TRACE(change.name);
        PictureFolderFixture f;
        change.setUp(f);
        const wxString journal = ChangeJournalPath(DatabasePathOf(f.Master()));
        ASSERT_TRUE(MakeFolders(journal));
        const Tree before = FilesBelow(f.Master());
        const auto rowsBefore = RowPaths(f.Db(), f.Master());
        MessageRecorder messages;
        change.run(f.Db(), f);
        EXPECT_EQ(FilesBelow(f.Master()), before);
        EXPECT_EQ(RowPaths(f.Db(), f.Master()), rowsBefore);
        EXPECT_TRUE(f.Db().GetAutoCommit());
        // The folder read says what it gave up, for pictures that may just have been moved
        // there, and only that.
        const bool folderRead = std::string(change.name) == "numbering at the folder read";
        const wxString expected =
            folderRead ? "The pictures in '" + f.EventFolder() + "' were not numbered: the list of "
                         "the renames could not be written to '" + journal + "'. Their names "
                         "are as they were."
                       : "The list of the renames could not be written to '" + journal +
                             "': nothing was changed";
        EXPECT_EQ(messages.Texts(), std::vector<wxString>{expected});
    }
}

// A journal is written under a name of its own and put in place whole: one left under that
// name by a kill belongs to a change that touched no file, and is dropped.
TEST(ChangeJournal, AJournalKilledWhileWrittenIsDroppedAndNothingMoved)
{
    MessageRecorder messages;
    for (const Change& change : Changes()) {
        SCOPED_TRACE(change.name);
        PictureFolderFixture f;
        change.setUp(f);
        const Tree before = FilesBelow(f.Master());
        const wxString journal = ChangeJournalPath(DatabasePathOf(f.Master()));
        ASSERT_TRUE(RunKilled(f, change, {"journal.written-aside", 1, false}));
        EXPECT_TRUE(wxFileExists(JournalWritingPath(journal)));
        EXPECT_FALSE(RecoverAndShow(f.Db()).found);
        EXPECT_FALSE(wxFileExists(JournalWritingPath(journal)));
        EXPECT_TRUE(messages.Texts().empty());
        ExpectPutRight(f, before);
    }
}

// A 50-file rename killed after 25 files, then its journal damaged: nothing is guessed. The
// journal is kept aside under a free name, the files stay where the kill left them, and the
// user is told which change was cut short, where the journal lies and where the files stand.
// A folder or a link at the journal's place is not a journal and is left alone.
TEST(ChangeJournal, ADamagedJournalIsKeptAsideAndTold)
{
    struct Damage {
        const char* name;
        std::function<void(const wxString& journal, const std::string& whole)> apply;
        bool regular;
    };
    const std::vector<Damage> damages = {
        {"cut before its end line",
         [](const wxString& j, const std::string& w) { WriteTextFile(j, w.substr(0, w.size() - 30)); },
         true},
        {"halved", [](const wxString& j, const std::string& w) { WriteTextFile(j, w.substr(0, w.size() / 2)); },
         true},
        {"a bad escape",
         [](const wxString& j, const std::string& w) {
             std::string bad = w;
             bad.insert(bad.find('\n', bad.find('\n') + 1) + 1, "\\q");
             WriteTextFile(j, bad);
         },
         true},
        {"emptied", [](const wxString& j, const std::string&) { WriteTextFile(j, ""); }, true},
        {"a folder",
         [](const wxString& j, const std::string&) {
             wxRemoveFile(j);
             MakeFolders(j);
         },
         false},
        {"a link",
         [](const wxString& j, const std::string&) {
             wxRemoveFile(j);
             ASSERT_EQ(symlink("elsewhere", j.fn_str()), 0);
         },
         false},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        PictureFolderFixture f;
        for (int i = 1; i <= 50; ++i)
            f.AddPicture(wxString::Format("%02d  Paris.JPG", i), "2013:07:14 10:00:01");
        const Change change{
            "caption rename", nullptr,
            [](wxSQLite3Database& db, PictureFolderFixture& fixture) {
                RenameCaptionFiles(db, NoQuestions(), fixture.Master(),
                                   PlanCaptionReplacement(ReadFileNameRows(db), "Paris", "Lyon"));
            },
            50, false};
        ASSERT_TRUE(RunKilled(f, change, {"renames.renamed", 25, false}));
        const wxString journal = ChangeJournalPath(DatabasePathOf(f.Master()));
        const std::string whole = ReadWholeFile(journal);
        damage.apply(journal, whole);
        const std::string damaged = damage.regular ? ReadWholeFile(journal) : std::string();
        const Tree killed = FilesBelow(f.Master());
        int renamed = 0;
        for (const auto& [path, content] : killed)
            renamed += path.Contains("Lyon") ? 1 : 0;
        ASSERT_EQ(renamed, 25);

        MessageRecorder messages;
        const RecoveryOutcome outcome = RecoverAndShow(f.Db());
        EXPECT_EQ(FilesBelow(f.Master()), killed);
        if (!damage.regular) {
            EXPECT_TRUE(outcome.blocked);
            EXPECT_FALSE(outcome.found);
            EXPECT_TRUE(messages.Texts().empty());
            EXPECT_TRUE(wxFileName::Exists(journal, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW));
            EXPECT_FALSE(JournalPathProblem(DatabasePathOf(f.Master())).empty());
            continue;
        }
        EXPECT_TRUE(outcome.found);
        EXPECT_TRUE(outcome.damaged);
        EXPECT_EQ(outcome.keptAs, journal + "-damaged");
        EXPECT_EQ(ReadWholeFile(journal + "-damaged"), damaged);
        EXPECT_FALSE(wxFileName::Exists(journal, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW));
        ASSERT_EQ(messages.Texts().size(), 1u);
        const wxString text = messages.Texts()[0];
        EXPECT_TRUE(text.StartsWith("A change of names was cut short and its journal cannot be "
                                    "read whole: no file was moved.\nThe journal lies at '"
                                    + journal + "-damaged'."))
            << text;
        // Every entry read names the file where it stands: renamed or not.
        for (const wxString& at : outcome.where) {
            EXPECT_TRUE(text.Contains("\n" + at));
            EXPECT_TRUE(killed.count(at.Mid(f.Master().length())) == 1) << at;
        }
        if (std::string(damage.name) == "cut before its end line") {
            EXPECT_EQ(outcome.where.size(), 49u);
            EXPECT_TRUE(text.Contains("\n" + f.EventFolder() + "01  Lyon.JPG"));
            EXPECT_TRUE(text.Contains("\n" + f.EventFolder() + "26  Paris.JPG"));
        }
        // The next start finds nothing more to do, and a second damaged journal takes the
        // next free name.
        messages.Clear();
        EXPECT_FALSE(RecoverAndShow(f.Db()).found);
        EXPECT_TRUE(messages.Texts().empty());
        WriteTextFile(journal, "Vardelo change");
        EXPECT_EQ(RecoverInterruptedChange(f.Db()).keptAs, journal + "-damaged2");
    }
}

// The switch of the captions' mode killed at any moment, the settings kept by a keeper in a
// file: after the recovery the mode written says the mode the names are in.
TEST(ChangeJournal, ASwitchKilledAtAnyMomentLeavesNamesAndModeAgreeing)
{
    MessageRecorder messages;
    const Change change = Changes()[1];
    struct Kill {
        const char* site; // nullptr: in the keeper, once it has written the mode
        int count;
    };
    const std::vector<Kill> kills = {{"renames.journal-written", 1}, {"renames.renamed", 2},
                                     {"renames.renamed", 4},         {"renames.before-commit", 1},
                                     {"renames.committed", 1},       {nullptr, 1}};
    for (const Kill& kill : kills) {
        SCOPED_TRACE(kill.site ? kill.site : "the keeper");
        PictureFolderFixture f;
        change.setUp(f);
        const Tree before = FilesBelow(f.Master());
        TempDir settingsFolder;
        const wxString settings = settingsFolder / "Vardelo5.ini";
        ASSERT_TRUE(WriteTextFile(settings, "Prefix"));
        const auto keepIn = [settings](bool prefixMode) {
            return WriteTextFile(settings, prefixMode ? "Prefix" : "Postfix");
        };
        const ChildEnd end = RunInChild([&] {
            wxSQLite3Database db;
            OpenPictureDatabase(db, DatabasePathOf(f.Master()));
            if (kill.site) {
                KillAtFaultPoint(kill.site, kill.count);
                SetCaptionModeKeeper(keepIn);
            } else {
                SetCaptionModeKeeper([keepIn](bool mode) {
                    keepIn(mode);
                    raise(SIGKILL);
                    return true;
                });
            }
            SwitchAllCaptions(db, NoQuestions(), f.Master(), CaptionPartSeparator, false);
        });
        ASSERT_TRUE(end.killed);
        SetCaptionModeKeeper(keepIn);
        RecoverInterruptedChange(f.Db());
        SetCaptionModeKeeper({});
        const bool switched = FilesBelow(f.Master()) != before;
        EXPECT_EQ(ReadWholeFile(settings), switched ? "Postfix" : "Prefix");
        EXPECT_EQ(RowPaths(f.Db(), f.Master()), PathsOf(FilesBelow(f.Master())));
        EXPECT_FALSE(wxFileName::Exists(ChangeJournalPath(DatabasePathOf(f.Master())),
                                        wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW));
    }
}

// The one-time exchange killed after 10 of 30 renames gives every name back and leaves the
// flag unset, so that the next opening exchanges all 30; killed after its commit, all 30
// stay exchanged with the flag set.
TEST(ChangeJournal, TheCaptionExchangeIsAllOrNothing)
{
    MessageRecorder messages;
    for (const char* site : {"renames.renamed", "renames.committed"}) {
        SCOPED_TRACE(site);
        PictureFolderFixture f;
        // The database as an earlier version left it.
        f.Db().ExecuteUpdate("UPDATE MovePostFixes SET Moved = 'false'");
        for (int i = 1; i <= 30; ++i)
            f.AddPicture(wxString::Format("%02d  Anna -- Beach%d.JPG", i, i), "2013:07:14 10:00:01");
        const Tree before = FilesBelow(f.Master());
        const bool committed = std::string(site) == "renames.committed";
        const ChildEnd end = RunInChild([&] {
            wxSQLite3Database db;
            OpenPictureDatabase(db, DatabasePathOf(f.Master()));
            KillAtFaultPoint(site, committed ? 1 : 10);
            ExchangeCaptionParts(db, NoQuestions(), f.Master(), CaptionPartSeparator);
        });
        ASSERT_TRUE(end.killed);
        RecoverAndShow(f.Db());
        const Tree after = FilesBelow(f.Master());
        EXPECT_EQ(RowPaths(f.Db(), f.Master()), PathsOf(after));
        wxString flag;
        {
            wxSQLite3ResultSet row = f.Db().ExecuteQuery("SELECT Moved FROM MovePostFixes");
            if (row.NextRow())
                flag = row.GetAsString(0);
        }
        if (committed) {
            EXPECT_EQ(flag, "true");
            EXPECT_EQ(after.count("2010s/2013/2013 07 14 Beach/07  Beach7 -- Anna.JPG"), 1u);
        } else {
            EXPECT_EQ(after, before);
            EXPECT_EQ(flag, "false");
            const CaptionExchangeResult again =
                ExchangeCaptionParts(f.Db(), NoQuestions(), f.Master(), CaptionPartSeparator);
            EXPECT_EQ(again.renamed, 30);
        }
    }
}

// Names of every script, and one whose bytes are not UTF-8, come back from the journal as
// they went in.
TEST(ChangeJournal, NamesOfAnyCharactersComeBackFromTheJournal)
{
    bool misencoded = false;
    const wxString latin1 = FileNameFromSystem("04  Caf\xe9.JPG", 12, misencoded);
    ASSERT_TRUE(misencoded);
    const wxString names[] = {
        "01  Beach.JPG",
        L"02  Caf\u00e9 \u00fc\u00df.JPG",
        L"03  \u65e5\u672c \u20ac.JPG",
        L"04  \U0001F600 \U0001F1E9\U0001F1EA.JPG",
        latin1,
        "05  tab\tand\\back\nslash.JPG",
    };
    for (const wxString& name : names) {
        SCOPED_TRACE(name.utf8_string());
        TempDir dir;
        ASSERT_TRUE(WriteTextFile(dir / name, "x"));
        ChangeJournal written(dir / ".journal");
        written.Add({dir / name, dir / ("new " + name), wxString(),
                     {JournalRows::Table::Files, {1}, name, "new " + name}});
        ASSERT_TRUE(written.Write());
        ChangeJournal read(dir / ".journal");
        ASSERT_EQ(read.Read(), ChangeJournal::State::Whole);
        ASSERT_EQ(read.Entries().size(), 1u);
        const JournalEntry& e = read.Entries()[0];
        EXPECT_EQ(e.from, dir / name);
        EXPECT_EQ(e.to, dir / ("new " + name));
        EXPECT_EQ(e.rows.oldValue, name);
        EXPECT_EQ(e.rows.newValue, "new " + name);
        EXPECT_NE(e.inode, 0u);
        written.Remove();
    }
}

// Names holding tabs, line ends and backslashes come back from the journal as they went in.
TEST(ChangeJournal, NamesComeBackFromTheJournalAsWritten)
{
    TempDir dir;
    const wxString odd = dir / "a\tb\\n\nc\r.JPG";
    ASSERT_TRUE(WriteTextFile(odd, "x"));
    ChangeJournal written(dir / ".journal");
    written.Add({odd, dir / "new", dir / "~tmp", {JournalRows::Table::Files, {4, 17}, "a\tb", "new"}});
    ASSERT_TRUE(written.Write());
    ChangeJournal read(dir / ".journal");
    ASSERT_EQ(read.Read(), ChangeJournal::State::Whole);
    ASSERT_EQ(read.Entries().size(), 1u);
    const JournalEntry& e = read.Entries()[0];
    EXPECT_EQ(e.from, odd);
    EXPECT_EQ(e.to, dir / "new");
    EXPECT_EQ(e.temporary, dir / "~tmp");
    EXPECT_NE(e.inode, 0u);
    EXPECT_EQ(e.rows.table, JournalRows::Table::Files);
    EXPECT_EQ(e.rows.ids, (std::vector<long long>{4, 17}));
    EXPECT_EQ(e.rows.oldValue, "a\tb");
    EXPECT_EQ(e.rows.newValue, "new");
    // A journal in place is never replaced by another.
    ChangeJournal second(dir / ".journal");
    int error = 0;
    EXPECT_FALSE(second.Write(&error));
    EXPECT_EQ(error, EEXIST);
    written.Remove();
    EXPECT_FALSE(wxFileExists(dir / ".journal"));
}
