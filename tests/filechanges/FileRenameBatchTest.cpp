/*
 * Runs batches of renames on real files, first alone through Run, then together with database work
 * through RunBatchWithRows and RenameFilesWithRows, and checks that a batch ends either carried
 * out or put back as far as possible. The tests with rows go the same way: make files and their
 * rows, read the row ids while the old names still stand, pair them with the planned renames, run,
 * and compare outcome, names on disk, rows and texts. The other writer and the failing platform
 * call are started only after that preparation, which needs the same database and disk. The
 * message presenter and the error hook outlive a single case, so a test that sets one puts it back
 * before the next case.
 */
#include "filechanges/FileRenameBatch.h"

#include "base/FolderRecords.h"
#include "base/PictureDatabase.h"
#include "filechanges/ChangeJournal.h"
#include "platform/FaultPoint.h"
#include "support/KillChild.h"
#include "support/MessageRecorder.h"
#include "support/NoQuestions.h"
#include "support/OtherWriter.h"
#include "support/ShownChange.h"
#include "support/PictureFolderFixture.h"
#include "support/QuestionRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>

namespace {

// One folder before and after a batch. Since a file's content is its original name, reading a name
// afterwards tells which file has ended up there.
struct BatchCase {
    const char* name;
    std::vector<std::string> files;                  // present before, content = name
    // from, to, temporary ("" none), "o" optional and/or a digit: the group
    std::vector<std::array<const char*, 4>> renames;
    // What Run must return. It is true as well when only optional renames or whole groups were
    // given up; false goes with a folder that looks as it did before.
    bool succeeds;
    // The complete folder after the run: a file left over that is not listed here, such as one
    // under a temporary name, fails the case too.
    std::vector<std::pair<std::string, std::string>> after; // name -> content
};

} // namespace

TEST(FileRenameBatch, RenamesWithoutReplacingAndPutsBackWhole)
{
    // The order in which renames are listed is not always one in which they can be carried out: in
    // the chain, a -> b is listed first, yet b must become c before its name is free. In the group
    // that takes back its names, fa -> x fails because x exists, so a of the same group must keep
    // its name; b was to take that name and therefore stays b, and Run still succeeds. In the
    // three-file cycle the contents move on by one place, so that a ends up holding "c".
    const std::vector<BatchCase> cases = {
        {"swap through a temporary name that is taken",
         {"a", "b", "t"},
         {{{"a", "b", "t", ""}}, {{"b", "a", "u", ""}}},
         true,
         {{"a", "b"}, {"b", "a"}, {"t", "t"}}},
        {"three in a cycle",
         {"a", "b", "c"},
         {{{"a", "b", "ta", ""}}, {{"b", "c", "tb", ""}}, {{"c", "a", "tc", ""}}},
         true,
         {{"a", "c"}, {"b", "a"}, {"c", "b"}}},
        {"a chain needs no temporary name",
         {"a", "b"},
         {{{"a", "b", "b", ""}}, {{"b", "c", "c", ""}}},
         true,
         {{"b", "a"}, {"c", "b"}}},
        {"a taken target stops everything",
         {"a", "b", "x"},
         {{{"a", "y", "", ""}}, {{"b", "x", "", ""}}},
         false,
         {{"a", "a"}, {"b", "b"}, {"x", "x"}}},
        {"a taken target in an ordered batch stops everything",
         {"a", "b", "c", "x"},
         {{{"a", "b", "ta", ""}}, {{"b", "a", "tb", ""}}, {{"c", "x", "tc", ""}}},
         false,
         {{"a", "a"}, {"b", "b"}, {"c", "c"}, {"x", "x"}}},
        {"an optional rename that fails is skipped",
         {"a", "b", "x"},
         {{{"a", "y", "", ""}}, {{"b", "x", "", "o"}}},
         true,
         {{"y", "a"}, {"b", "b"}, {"x", "x"}}},
        {"a group whose optional rename fails keeps every name of it",
         {"a", "fa", "b", "fb", "x"},
         {{{"a", "y", "", "1"}}, {{"fa", "x", "", "o1"}}, {{"b", "z", "", "2"}}, {{"fb", "w", "", "o2"}}},
         true,
         {{"a", "a"}, {"fa", "fa"}, {"z", "b"}, {"w", "fb"}, {"x", "x"}}},
        {"a group given up takes back the names it left to others",
         {"a", "b", "fa", "x"},
         {{{"a", "n", "", "1"}}, {{"b", "a", "", "o"}}, {{"fa", "x", "", "o1"}}},
         true,
         {{"a", "a"}, {"b", "b"}, {"fa", "fa"}, {"x", "x"}}},
        {"a group in a cycle stays whole while the others go",
         {"a", "b", "c", "fa", "x"},
         {{{"a", "b", "ta", "1"}}, {{"b", "a", "tb", "1"}}, {{"fa", "x", "tf", "o1"}}, {{"c", "d", "tc", ""}}},
         true,
         {{"a", "a"}, {"b", "b"}, {"fa", "fa"}, {"x", "x"}, {"d", "c"}}},
        {"a required rename of a group that fails stops everything",
         {"a", "fa", "x"},
         {{{"a", "x", "", "1"}}, {{"fa", "g", "", "o1"}}},
         false,
         {{"a", "a"}, {"fa", "fa"}, {"x", "x"}}},
        {"a missing file stops everything",
         {"a"},
         {{{"a", "b", "", ""}}, {{"gone", "c", "", ""}}},
         false,
         {{"a", "a"}}},
    };
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        for (const std::string& f : c.files)
            ASSERT_TRUE(WriteTextFile(dir / f, f));
        FileRenameBatch batch;
        for (const auto& r : c.renames) {
            // The fourth string is read in two independent ways: an 'o' anywhere makes the rename
            // optional, and the first digit is its group. "o1" is an optional rename in group 1,
            // "1" a required one in the same group, and "" a required one in no group. Only one
            // digit is read, so a case can use groups 0 to 9.
            const std::string flags = r[3];
            const size_t digit = flags.find_first_of("0123456789");
            batch.Add({dir / r[0], dir / r[1], *r[2] ? dir / r[2] : wxString(),
                       flags.find('o') != std::string::npos,
                       digit == std::string::npos ? PlannedRename::NoRenameGroup
                                                  : static_cast<size_t>(flags[digit] - '0')});
        }
        EXPECT_EQ(batch.Run(), c.succeeds);
        std::vector<wxString> expectedNames;
        for (const auto& [name, content] : c.after) {
            expectedNames.push_back(name);
            EXPECT_EQ(ReadWholeFile(dir / name), content) << name;
        }
        // The cases list their files in the order that reads best, for example y, b, x, while the
        // comparison below is by position and expects sorted names.
        std::sort(expectedNames.begin(), expectedNames.end());
        EXPECT_EQ(PictureFolderFixture::FileNames(dir.Path()), expectedNames);
        EXPECT_TRUE(batch.NotPutBack().empty());
        // Wherever a case gives up an optional rename, its target is the file x that is already
        // there, so a group given up has to report that the name exists. Where no group was given
        // up the loop checks nothing.
        for (const FileRenameBatch::GivenUpGroup& g : batch.GivenUp())
            EXPECT_EQ(g.error, EEXIST);
    }
}

// A batch whose database work fails after another program took a file's old name: the file
// cannot go back, and the user is told which one keeps its new name.
TEST(FileRenameBatch, FilesThatCannotGoBackAreToldByTheNamesTheyKeep)
{
    TempDir dir;
    ASSERT_TRUE(WriteTextFile(dir / "a", "a"));
    ASSERT_TRUE(WriteTextFile(dir / "b", "b"));
    wxSQLite3Database db;
    db.Open(dir / "test.db");
    FileRenameBatch batch;
    batch.Add({dir / "a", dir / "a2", wxString(), false});
    batch.Add({dir / "b", dir / "b2", wxString(), false});
    MessageRecorder messages;
    // The callback stands for the database work and runs once the files have their new names: a is
    // a2 by then, so writing "a" makes a new file and does not overwrite the old one. Returning
    // false makes the batch undo its renames, which works for b2 but not for a2.
    const BatchOutcome outcome = RunBatchWithRows(db, NoQuestions(), batch, [&dir] {
        WriteTextFile(dir / "a", "someone else's file");
        return false;
    });
    Show(batch.Told());
    EXPECT_EQ(outcome, BatchOutcome::DatabaseFailed);
    EXPECT_EQ(ReadWholeFile(dir / "a"), "someone else's file");
    EXPECT_EQ(ReadWholeFile(dir / "a2"), "a");
    EXPECT_EQ(ReadWholeFile(dir / "b"), "b");
    // Only the file still under its new name is listed, and by that new name, because the old one
    // now belongs to another file.
    EXPECT_EQ(batch.NotPutBack(), std::vector<wxString>{dir / "a2"});
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], "These files could not get their former names back and keep "
                                   "the names they have now:\n" + dir / "a2");

    // Everything put back: nothing to tell.
    messages.Clear();
    // This can start from b again only because the first batch gave that file its name back.
    FileRenameBatch clean;
    clean.Add({dir / "b", dir / "b3", wxString(), false});
    EXPECT_EQ(RunBatchWithRows(db, NoQuestions(),
                               clean, [] { return false; }), BatchOutcome::DatabaseFailed);
    Show(clean.Told());
    EXPECT_EQ(ReadWholeFile(dir / "b"), "b");
    EXPECT_TRUE(messages.Texts().empty());
}

namespace {

// The names come back sorted, not in row order, so the lists they are compared with must be in
// ascending order too.
std::vector<wxString> RowNames(wxSQLite3Database& db)
{
    std::vector<wxString> names;
    wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT FileName FROM Files ORDER BY FileName");
    while (rows.NextRow())
        names.push_back(rows.GetAsString(0));
    rows.Finalize();
    return names;
}

} // namespace

// Another program writes in the database: the user is asked at once, before any file moves,
// whether to try again. Giving up changes nothing and says nothing more; trying again once
// the other program is done renames files and rows.
TEST(FileRenameBatch, ADatabaseHeldByAnotherProgramIsAskedAboutBeforeAnyFileMoves)
{
    // The two lists match by position, before[i] becoming after[i], and both are in ascending
    // order, so they serve as input of the batch and as expected result for files and rows alike.
    const std::vector<wxString> before = {"01  Paris.JPG", "02  Paris.JPG"};
    const std::vector<wxString> after = {"01  Lyon.JPG", "02  Lyon.JPG"};
    for (const bool tryAgain : {false, true}) {
        SCOPED_TRACE(tryAgain);
        TempDir dir;
        const wxString master = dir.Path();
        const wxString folder = master + "2010s/2013/2013 07 14 Beach/";
        ASSERT_TRUE(wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL));
        wxSQLite3Database db;
        OpenPictureDatabase(db, DatabasePathOf(master));
        bool moved = false;
        ASSERT_TRUE(CheckDatabaseTables(db, moved));
        const int folderIndex = InsertFolderRecord(db, master, folder);
        for (const wxString& name : before) {
            ASSERT_TRUE(WriteTextFile(folder + name, name.ToStdString()));
            ASSERT_TRUE(InsertFileRecord(db, "2013", name, "JPG", "2013:07:14", folderIndex));
        }
        const auto ids = ReadFolderRowIds(db, folderIndex);
        std::vector<FileWithRows> files;
        for (size_t i = 0; i < before.size(); ++i)
            files.push_back({{folder + before[i], folder + after[i], wxString(), false},
                             ids.at(before[i]), after[i]});

        // Has to come after the rows are inserted: SQLite lets only one connection write at a
        // time, so the preparation above would itself be held up.
        OtherWriter other(DatabasePathOf(master));
        std::vector<wxString> namesWhileAsked;
        std::vector<long> styles;
        // The former presenter is kept and set again right after the run, because this one refers
        // to variables that end with the loop's pass.
        const MessagePresenter previous =
            SetMessagePresenter([&](const wxString& text, const wxString&, long style) {
                styles.push_back(style);
                EXPECT_TRUE(text.StartsWith("Another program holds the database '" +
                                            DatabasePathOf(master) + "'"))
                    << text;
                // Taken while the question is still open; a look after the run could not tell a
                // file that had not moved from one that was moved and put back.
                namesWhileAsked = PictureFolderFixture::FileNames(folder);
                if (!tryAgain)
                    return int(wxNO);
                // The lock must be gone before Yes is returned, or the new attempt would meet the
                // same held database and ask again.
                other.LetGo();
                return int(wxYES);
            });
        FileRenameBatch batch;
        AskInMessageBoxes questions;
        const BatchOutcome outcome = RenameFilesWithRows(db, questions, files, batch);
        SetMessagePresenter(previous);
        other.LetGo();

        // The presenter notes the style of whatever is shown during the run, so a single entry
        // proves both that the question came once and that no further message followed it.
        EXPECT_EQ(styles, std::vector<long>{wxYES_NO});
        EXPECT_EQ(namesWhileAsked, before);
        // SQLite leaves autocommit mode between BEGIN and the end of a transaction, so this shows
        // that neither answer leaves a transaction open.
        EXPECT_TRUE(db.GetAutoCommit());
        if (tryAgain) {
            EXPECT_EQ(outcome, BatchOutcome::Done);
            EXPECT_EQ(PictureFolderFixture::FileNames(folder), after);
            EXPECT_EQ(RowNames(db), after);
        } else {
            EXPECT_EQ(outcome, BatchOutcome::JournalFailed);
            EXPECT_EQ(PictureFolderFixture::FileNames(folder), before);
            EXPECT_EQ(RowNames(db), before);
            EXPECT_FALSE(wxFileName::Exists(ChangeJournalPath(DatabasePathOf(master))));
        }
    }
}

// The question of a held database goes to the answerer the caller hands the batch, never to
// a box, and names the database. Answered No, no file and no row changed and the batch is
// JournalFailed; answered Yes once the other program let go, the batch is Done.
TEST(FileRenameBatch, TheHeldDatabaseIsAskedThroughTheCallersAnswerer)
{
    const struct {
        const char* name;
        bool tryAgain;
        BatchOutcome outcome;
    } cases[] = {
        {"answered No", false, BatchOutcome::JournalFailed},
        {"answered Yes once the other program let go", true, BatchOutcome::Done},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PictureFolderFixture f;
        const std::vector<wxString> before = {"01  Sea.JPG", "02  Sea.JPG"};
        const std::vector<wxString> after = {"01  Bay.JPG", "02  Bay.JPG"};
        for (const wxString& name : before)
            f.AddPicture(name, "2013:07:14 10:00:00");
        const auto ids = ReadFolderRowIds(f.Db(), f.FolderIndex());
        std::vector<FileWithRows> files;
        for (size_t i = 0; i < before.size(); ++i)
            files.push_back({{f.EventFolder() + before[i], f.EventFolder() + after[i], wxString(),
                              false},
                             ids.at(before[i]), after[i]});
        const wxString database = f.Db().GetDatabaseFilename("main");

        // Created after the pictures were added and their ids read, so that only the batch meets
        // the held database.
        OtherWriter other(database);
        std::vector<wxString> namesWhileAsked;
        // The recorder's callback gives the answer. It notes the files' names first and lets the
        // other writer go only when the answer is Yes, so the second attempt finds the database
        // free.
        QuestionRecorder questions([&](const UserQuestion&) {
            namesWhileAsked = PictureFolderFixture::FileNames(f.EventFolder());
            if (c.tryAgain)
                other.LetGo();
            return c.tryAgain;
        });
        MessageRecorder messages;
        FileRenameBatch batch;
        const BatchOutcome outcome = RenameFilesWithRows(f.Db(), questions, files, batch);
        other.LetGo();

        // An assertion that ends the test, since the lines below read the first question and there
        // must be one.
        ASSERT_EQ(questions.Asked().size(), 1u);
        EXPECT_EQ(questions.Asked()[0].Kind, QuestionKind::YesNo);
        EXPECT_EQ(questions.Asked()[0].Text,
                  HeldDatabaseQuestion(database));
        EXPECT_EQ(namesWhileAsked, before);
        // With the question handed to the recorder, a text here would mean that it had reached a
        // message box as well.
        EXPECT_TRUE(messages.Texts().empty());
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(PictureFolderFixture::FileNames(f.EventFolder()), c.tryAgain ? after : before);
        EXPECT_EQ(RowNames(f.Db()), c.tryAgain ? after : before);
        EXPECT_TRUE(batch.Told().texts.empty());
        EXPECT_TRUE(f.Db().GetAutoCommit());
        EXPECT_FALSE(wxFileName::Exists(ChangeJournalPath(f.Db())));
    }
}

// What a batch run with its rows leaves in its Told for each way it can end, with the very
// texts its window shows, in order; it shows nothing itself. A rename or a database that
// fails is the window's to word.
TEST(FileRenameBatch, EachEndOfARunWithRowsLeavesItsTexts)
{
    // What is made to go wrong in a case. CannotGoBack takes effect inside the run's callback; the
    // others are prepared before the run.
    enum class Fault { None, JournalBlocked, RenameFails, RowsRefused, CannotGoBack, EarlierChange };
    struct Case {
        const char* name;
        Fault fault;
        BatchOutcome outcome;
        // A function rather than a list, because some texts contain paths of the fixture, which is
        // made anew for each case.
        std::function<std::vector<wxString>(PictureFolderFixture&)> texts;
    };
    const Case cases[] = {
        {"done", Fault::None, BatchOutcome::Done,
         [](PictureFolderFixture&) { return std::vector<wxString>{}; }},
        {"a folder where the journal goes", Fault::JournalBlocked, BatchOutcome::JournalFailed,
         [](PictureFolderFixture& f) {
             return std::vector<wxString>{"The list of the renames could not be written to '" +
                                          ChangeJournalPath(f.Db()) + "': nothing was changed"};
         }},
        {"a rename fails", Fault::RenameFails, BatchOutcome::RenameFailed,
         [](PictureFolderFixture&) { return std::vector<wxString>{}; }},
        {"the rows refused", Fault::RowsRefused, BatchOutcome::DatabaseFailed,
         [](PictureFolderFixture&) { return std::vector<wxString>{}; }},
        {"a file that cannot go back", Fault::CannotGoBack, BatchOutcome::DatabaseFailed,
         [](PictureFolderFixture& f) {
             return std::vector<wxString>{"These files could not get their former names back and "
                                          "keep the names they have now:\n" + f.EventFolder() +
                                          "01  Bay.JPG"};
         }},
        {"a change cut short before", Fault::EarlierChange, BatchOutcome::Done,
         [](PictureFolderFixture&) { return std::vector<wxString>{OneNameGivenBackText()}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureFolderFixture f;
        for (const char* name : {"01  Sea.JPG", "02  Sea.JPG", "03  Hill.JPG"})
            f.AddPicture(name, "2013:07:14 10:00:00");
        // A folder under the name the journal is written to keeps the file from being created.
        // That name is derived from the journal's own path, while the expected text names the
        // journal itself.
        if (c.fault == Fault::JournalBlocked)
            ASSERT_TRUE(wxFileName::Mkdir(JournalWritingPath(ChangeJournalPath(f.Db()))));
        // Inserts still pass; the trigger aborts the updates of Files, so the batch fails at its
        // rows and not at its files.
        if (c.fault == Fault::RowsRefused)
            f.Db().ExecuteUpdate("CREATE TRIGGER Refuse BEFORE UPDATE ON Files "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        // The unfinished change concerns only the third picture, which this batch does not rename.
        // The batch is therefore still expected to be Done, with the text about the name given
        // back as its only one.
        if (c.fault == Fault::EarlierChange)
            LeaveCutShortRename(f.Db(), f.EventFolder(), f.FolderIndex(), "03  Hill.JPG", "03  Dune.JPG");
        const auto ids = ReadFolderRowIds(f.Db(), f.FolderIndex());
        std::vector<FileWithRows> files;
        for (const wxString& name : {wxString("01  Sea.JPG"), wxString("02  Sea.JPG")}) {
            wxString renamed = name;
            renamed.Replace("Sea", "Bay");
            files.push_back({{f.EventFolder() + name, f.EventFolder() + renamed, wxString(), false},
                             ids.at(name), renamed});
        }
        // Armed last, so that the file work of the preparation does not meet the failure.
        if (c.fault == Fault::RenameFails)
            FailPlatformCall("rename", 2, EIO);
        MessageRecorder messages;
        FileRenameBatch batch;
        // The last argument is a callback that has its say in the database work: true lets the
        // change go on, false makes it fail after the files were renamed.
        const BatchOutcome outcome = RenameFilesWithRows(f.Db(), NoQuestions(),
                                                         files, batch, nullptr, [&] {
            // Another program takes an old name, then the rows fail.
            if (c.fault != Fault::CannotGoBack)
                return true;
            // The first picture is "01  Bay.JPG" by now, so its old name is free to be taken. The
            // second one's old name stays free, which is why the expected text lists the first
            // alone.
            WriteTextFile(f.EventFolder() + "01  Sea.JPG", "someone else's file");
            return false;
        });
        // Removes the failing call before anything else touches files, both the checks below and
        // the next case's fixture.
        SetErrorHook({});
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(Joined(batch.Told().texts), Joined(c.texts(f)));
        // The texts are only left in Told. Nothing may have been shown, even in the cases where
        // Told is not empty.
        EXPECT_TRUE(messages.Texts().empty());
        EXPECT_TRUE(f.Db().GetAutoCommit());
    }
}
