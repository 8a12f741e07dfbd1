/*
 * Runs ExchangeCaptionParts on temporary databases with real files and checks that picture files,
 * their rows and the Moved flag agree afterwards. ExchangeFixture prepares a database whose flag
 * is still 'false' and a folder below the master folder; a test adds rows and files, runs the
 * exchange and reads all of them back. The flag decides whether a later run does anything. SQLite
 * triggers and a path error hook bring about failures in the middle of the work, to show what is
 * undone and what is reported.
 */
#include "base/DatabaseTestSupport.h"

#include "base/PictureNames.h"
#include "filechanges/CaptionExchange.h"
#include "platform/FaultPoint.h"
#include "support/MessageRecorder.h"
#include "support/NoQuestions.h"
#include "support/ShownChange.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <cerrno>
#include <string>

namespace {

struct ExchangeFixture : TestDatabase {
    wxString folder;

    ExchangeFixture()
    {
        CreateSchema();
        // The database as an earlier version left it.
        db.ExecuteUpdate("UPDATE MovePostFixes SET Moved = 'false'");
        // The folder has to lie below dir.Path(), which the tests pass as the master folder. It
        // ends in a slash because file names are appended to it directly.
        folder = dir.Path() + "2010s/2013/2013 07 14 Trip/";
        MakeFolders(folder);
        AddFolder(1, folder);
    }

    // The caller picks the index, and AddPicture refers to it by its folderIndex. The fixture has
    // already used 1.
    void AddFolder(int index, const wxString& path)
    {
        wxSQLite3Statement s = db.PrepareStatement(
            "INSERT INTO Folders (FolderIndex, FolderYear, FolderName) VALUES (?, 2013, ?)");
        s.Bind(1, index);
        s.Bind(2, path);
        s.ExecuteUpdate();
    }
    // The file's content names the file it was written as, so a test can tell a renamed file from
    // another one under the same name. The file goes into the fixture's own folder whatever
    // folderIndex is; for a row in another folder, pass false for onDisk and write the file
    // separately.
    void AddPicture(const wxString& name, bool onDisk = true, int folderIndex = 1)
    {
        wxSQLite3Statement s = db.PrepareStatement(
            "INSERT INTO Files (FolderIndex, FileYear, FileName, FileType, PictureDate) "
            "VALUES (?, '2013', ?, 'JPG', '')");
        s.Bind(1, folderIndex);
        s.Bind(2, name);
        s.ExecuteUpdate();
        if (onDisk)
            WriteTextFile(folder + name, ("bytes of " + name).ToStdString(wxConvUTF8));
    }
    // Sorted by id, so the names come in the order of insertion even after a rename has changed
    // their alphabetical order.
    std::vector<TextRow> Names() { return QueryRows(db, "SELECT FileName FROM Files ORDER BY id"); }
    std::string Flag() { return QueryRows(db, "SELECT Moved FROM MovePostFixes")[0][0]; }
    bool OnDisk(const wxString& name) { return wxFileName::FileExists(folder + name); }
};

TEST(CaptionExchange, ExchangesFilesAndRowsOnceAndRecordsIt)
{
    ExchangeFixture f;
    f.AddPicture("0012  Anna -- Beach.JPG");
    f.AddPicture("0013  Beach.JPG");
    f.AddPicture("0014--Tom -- Sea.JPG");

    // The second picture has a single caption part, so there is nothing to exchange, and it counts
    // neither as renamed nor as left alone. In the third name the "--" without blanks after the
    // number is not the separator: "0014--Tom -- Sea" becomes "0014--Sea -- Tom".
    const CaptionExchangeResult first = ExchangeCaptionParts(f.db, NoQuestions(),
                                                             f.dir.Path(), CaptionPartSeparator);
    EXPECT_TRUE(first.done);
    EXPECT_FALSE(first.alreadyDone);
    EXPECT_EQ(first.renamed, 2);
    EXPECT_EQ(first.leftAlone, 0);
    EXPECT_EQ(f.Names(), (std::vector<TextRow>{
                             {"0012  Beach -- Anna.JPG"}, {"0013  Beach.JPG"}, {"0014--Sea -- Tom.JPG"}}));
    EXPECT_TRUE(f.OnDisk("0012  Beach -- Anna.JPG"));
    EXPECT_FALSE(f.OnDisk("0012  Anna -- Beach.JPG"));
    // The old content under the new name shows that the file itself was moved.
    EXPECT_EQ(ReadWholeFile(f.folder + "0012  Beach -- Anna.JPG"), "bytes of 0012  Anna -- Beach.JPG");
    EXPECT_TRUE(f.OnDisk("0013  Beach.JPG"));
    EXPECT_EQ(f.Flag(), "true");

    // Opened again, on this connection or a new one: nothing changes any more.
    const auto before = WholeDatabase(f.db);
    // A second exchange would bring the old names back, so the run has to stop at the flag; done
    // is still true, but with alreadyDone and no renames.
    const CaptionExchangeResult second = ExchangeCaptionParts(f.db, NoQuestions(),
                                                              f.dir.Path(), CaptionPartSeparator);
    EXPECT_TRUE(second.done);
    EXPECT_TRUE(second.alreadyDone);
    EXPECT_EQ(second.renamed, 0);
    // A new connection sees just what is stored, so this shows that the flag lives in the database
    // and not in the memory of the first connection.
    wxSQLite3Database other;
    OpenPictureDatabase(other, f.Path());
    EXPECT_TRUE(ExchangeCaptionParts(other, NoQuestions(),
                                     f.dir.Path(), CaptionPartSeparator).alreadyDone);
    EXPECT_EQ(WholeDatabase(f.db), before);
    EXPECT_TRUE(f.OnDisk("0012  Beach -- Anna.JPG"));
}

TEST(CaptionExchange, FilesItCannotRenameKeepTheirRowsAndNothingIsReplaced)
{
    ExchangeFixture f;
    // The exchanged name of the first is taken by another file.
    f.AddPicture("01  Anna -- Beach.JPG");
    // This file has no row. It can be noticed only on disk, and a rename that replaces its target
    // would destroy it.
    WriteTextFile(f.folder + "01  Beach -- Anna.JPG", "a different picture");
    f.AddPicture("02  Gone -- Away.JPG", false);
    // A row whose folder lies outside the master folder.
    TempDir elsewhere;
    WriteTextFile(elsewhere.Path() + "03  Out -- Side.JPG", "outside");
    f.AddFolder(2, elsewhere.Path());
    // No file is written by AddPicture here, since it would land in the fixture's folder; the
    // picture already lies in the other directory.
    f.AddPicture("03  Out -- Side.JPG", false, 2);
    f.AddPicture("04  Ok -- Fine.JPG");

    const CaptionExchangeResult r = ExchangeCaptionParts(f.db, NoQuestions(),
                                                         f.dir.Path(), CaptionPartSeparator);
    // Pictures left behind do not make the run a failure. The three are the one whose name is
    // taken, the one whose file is missing and the one outside the master folder; the fourth is
    // still exchanged.
    EXPECT_TRUE(r.done);
    EXPECT_EQ(r.renamed, 1);
    EXPECT_EQ(r.leftAlone, 3);
    EXPECT_EQ(f.Names(), (std::vector<TextRow>{{"01  Anna -- Beach.JPG"},
                                                {"02  Gone -- Away.JPG"},
                                                {"03  Out -- Side.JPG"},
                                                {"04  Fine -- Ok.JPG"}}));
    EXPECT_EQ(ReadWholeFile(f.folder + "01  Beach -- Anna.JPG"), "a different picture");
    EXPECT_TRUE(f.OnDisk("01  Anna -- Beach.JPG"));
    EXPECT_TRUE(wxFileName::FileExists(elsewhere.Path() + "03  Out -- Side.JPG"));
}

TEST(CaptionExchange, ADatabaseFailurePutsTheFilesBackAndLeavesTheFlag)
{
    ExchangeFixture f;
    f.AddPicture("01  Anna -- Beach.JPG");
    f.AddPicture("02  Tom -- Sea.JPG");
    // The exchanged name also begins with 02, so the trigger refuses the second picture's row and
    // lets the first one's through. ABORT undoes just the refused statement and leaves an open
    // transaction open, so the first row has to be taken back by a rollback.
    f.db.ExecuteUpdate("CREATE TRIGGER refuse BEFORE UPDATE ON Files WHEN NEW.FileName LIKE '02%' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END");

    const CaptionExchangeResult r = ExchangeCaptionParts(f.db, NoQuestions(),
                                                         f.dir.Path(), CaptionPartSeparator);
    EXPECT_TRUE(r.failed);
    EXPECT_FALSE(r.done);
    // Autocommit is on again only when no transaction is left open, so a failed run must have
    // ended its own.
    EXPECT_TRUE(f.db.GetAutoCommit());
    EXPECT_EQ(f.Names(), (std::vector<TextRow>{{"01  Anna -- Beach.JPG"}, {"02  Tom -- Sea.JPG"}}));
    EXPECT_TRUE(f.OnDisk("01  Anna -- Beach.JPG"));
    EXPECT_TRUE(f.OnDisk("02  Tom -- Sea.JPG"));
    EXPECT_FALSE(f.OnDisk("01  Beach -- Anna.JPG"));
    // Had the flag been set, the next run would skip the exchange and the pictures would keep
    // their old order for good.
    EXPECT_EQ(f.Flag(), "false");

    // Once the database works again the exchange is made, once.
    f.db.ExecuteUpdate("DROP TRIGGER refuse");
    // Both pictures are renamed now, the first one too, as its earlier change was fully undone.
    // The run after that finds the flag set and renames nothing.
    EXPECT_EQ(ExchangeCaptionParts(f.db, NoQuestions(),
                                   f.dir.Path(), CaptionPartSeparator).renamed, 2);
    EXPECT_EQ(ExchangeCaptionParts(f.db, NoQuestions(),
                                   f.dir.Path(), CaptionPartSeparator).renamed, 0);
    EXPECT_TRUE(f.OnDisk("02  Sea -- Tom.JPG"));
}

// Called from a trigger: another program takes a renamed file's old name.
class OccupyName : public wxSQLite3ScalarFunction {
public:
    explicit OccupyName(const wxString& path) : path_(path) {}
    void Execute(wxSQLite3FunctionContext& context) override
    {
        // The name is free only after the picture has been renamed on disk. The check keeps the
        // function from overwriting a picture that is still there.
        if (!wxFileName::FileExists(path_))
            WriteTextFile(path_, "someone else's file");
        // The trigger selects the function for its effect on the disk and does not use the value.
        context.SetResult(0);
    }

private:
    wxString path_;
};

TEST(CaptionExchange, FilesThatCannotGoBackAreListed)
{
    ExchangeFixture f;
    f.AddPicture("01  Anna -- Beach.JPG");
    f.AddPicture("02  Tom -- Sea.JPG");
    // The function is registered by reference, so this object has to live as long as a statement
    // may call it.
    OccupyName occupy(f.folder + "01  Anna -- Beach.JPG");
    ASSERT_TRUE(f.db.CreateFunction("occupy", 0, occupy));
    // The name must be occupied before RAISE, which ends the trigger. A rollback does not remove
    // the file that occupy wrote, so the first picture finds its old name taken on its way back.
    f.db.ExecuteUpdate("CREATE TRIGGER refuse BEFORE UPDATE ON Files WHEN NEW.FileName LIKE '02%' "
                       "BEGIN SELECT occupy(); SELECT RAISE(ABORT, 'refused'); END");
    // Has to exist before Shown is called, so that the message is recorded and no box opens.
    MessageRecorder messages;
    const CaptionExchangeResult r =
        Shown(ExchangeCaptionParts(f.db, NoQuestions(), f.dir.Path(), CaptionPartSeparator));
    EXPECT_TRUE(r.failed);
    // The list holds the path where the file is now, under its new name, and not the one it should
    // have returned to. The second picture is not in it, as its old name stayed free.
    EXPECT_EQ(r.notPutBack, std::vector<wxString>{f.folder + "01  Beach -- Anna.JPG"});
    EXPECT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(ReadWholeFile(f.folder + "01  Beach -- Anna.JPG"), "bytes of 01  Anna -- Beach.JPG");
    EXPECT_TRUE(f.OnDisk("02  Tom -- Sea.JPG"));
}

// Both databases hold the same file name, so an answer remembered by name or for the whole program
// would skip the second. Exchanging twice restores the old name, so a repeat in the second round
// would show up as "Anna -- Beach".
TEST(CaptionExchange, EachDatabaseAnswersForItselfAcrossMasterFolders)
{
    ExchangeFixture a;
    ExchangeFixture b;
    a.AddPicture("01  Anna -- Beach.JPG");
    b.AddPicture("01  Anna -- Beach.JPG");
    // The first is exchanged; switching to the second, back and forth, exchanges each once.
    for (int round = 0; round < 2; ++round) {
        ExchangeCaptionParts(a.db, NoQuestions(), a.dir.Path(), CaptionPartSeparator);
        ExchangeCaptionParts(b.db, NoQuestions(), b.dir.Path(), CaptionPartSeparator);
    }
    EXPECT_EQ(a.Names(), (std::vector<TextRow>{{"01  Beach -- Anna.JPG"}}));
    EXPECT_EQ(b.Names(), (std::vector<TextRow>{{"01  Beach -- Anna.JPG"}}));
    EXPECT_TRUE(b.OnDisk("01  Beach -- Anna.JPG"));
}

} // namespace

// The files that follow a picture take its exchanged name, with a row of their own or without,
// and stay with a picture whose new name is taken.
TEST(CaptionExchange, FollowersGoWithTheirPicturesAndStayWithThoseThatStay)
{
    ExchangeFixture f;
    f.AddPicture("0012  Anna -- Beach.JPG");
    f.AddPicture("0013  Tom -- Sea.JPG");
    // Blocks the exchanged name of the second JPG alone. The names its followers would take are
    // free, so they stay because of their picture and not because of a clash.
    WriteTextFile(f.folder + "0013  Sea -- Tom.JPG", "in the way");
    const wxString raws = f.folder + "NEF/";
    MakeFolders(raws);
    f.AddFolder(2, raws);
    // AddPicture does not fit here: it sets the type JPG and writes into the main folder, while
    // these rows belong to folder 2 and their files to the NEF folder.
    const auto addRaw = [&](const wxString& name) {
        wxSQLite3Statement s = f.db.PrepareStatement(
            "INSERT INTO Files (FolderIndex, FileYear, FileName, FileType, PictureDate) VALUES (2, '2013', ?, 'NEF', '')");
        s.Bind(1, name);
        s.ExecuteUpdate();
        WriteTextFile(raws + name, ("raw of " + name).ToStdString(wxConvUTF8));
    };
    addRaw("0012  Anna -- Beach.NEF");
    addRaw("0013  Tom -- Sea.NEF");
    // The files in Original get no rows, unlike the raw files, and have to follow their pictures
    // all the same.
    MakeFolders(f.folder + "Original");
    WriteTextFile(f.folder + "Original/0012  Anna -- Beach.JPG", "original of 12");
    WriteTextFile(f.folder + "Original/0013  Tom -- Sea.JPG", "original of 13");

    const CaptionExchangeResult r = ExchangeCaptionParts(f.db, NoQuestions(),
                                                         f.dir.Path(), CaptionPartSeparator);
    EXPECT_TRUE(r.done);
    // Rows are counted here: the JPG and the NEF of 0012 are renamed, those of 0013 are left
    // alone. The two files in Original have no rows and add nothing to either count.
    EXPECT_EQ(r.renamed, 2);
    EXPECT_EQ(r.leftAlone, 2);
    // The raw rows were inserted last, so they follow both JPG rows.
    EXPECT_EQ(f.Names(), (std::vector<TextRow>{{"0012  Beach -- Anna.JPG"},
                                               {"0013  Tom -- Sea.JPG"},
                                               {"0012  Beach -- Anna.NEF"},
                                               {"0013  Tom -- Sea.NEF"}}));
    EXPECT_EQ(ReadWholeFile(raws + "0012  Beach -- Anna.NEF"), "raw of 0012  Anna -- Beach.NEF");
    EXPECT_EQ(ReadWholeFile(f.folder + "Original/0012  Beach -- Anna.JPG"), "original of 12");
    EXPECT_TRUE(wxFileName::FileExists(raws + "0013  Tom -- Sea.NEF"));
    EXPECT_FALSE(wxFileName::FileExists(raws + "0013  Sea -- Tom.NEF"));
    EXPECT_EQ(ReadWholeFile(f.folder + "Original/0013  Tom -- Sea.JPG"), "original of 13");
    EXPECT_FALSE(wxFileName::FileExists(f.folder + "Original/0013  Sea -- Tom.JPG"));
    EXPECT_EQ(ReadWholeFile(f.folder + "0013  Sea -- Tom.JPG"), "in the way");
}

// A follower whose rename the system refuses keeps its picture at the old name, with the
// picture's other followers and rows; the picture is told with the system's reason.
TEST(CaptionExchange, AFollowerThatCannotBeRenamedKeepsItsPictureAndSaysWhy)
{
    ExchangeFixture f;
    f.AddPicture("02  Anna -- Beach.JPG");
    f.AddPicture("03  Tom -- Sea.JPG");
    const wxString raws = f.folder + "NEF/";
    MakeFolders(raws);
    WriteTextFile(raws + "02  Anna -- Beach.NEF", "raw of 02");
    MakeFolders(f.folder + "Original");
    WriteTextFile(f.folder + "Original/02  Anna -- Beach.JPG", "original of 02");
    WriteTextFile(f.folder + "Original/03  Tom -- Sea.JPG", "original of 03");
    // The hook is asked with the kind of operation and the source path. It returns EIO for the
    // rename of this one raw file and 0, meaning no error, for anything else, so picture 03 goes
    // through normally. It refers to raws, which has to outlive it.
    SetPathErrorHook([&](const char* site, const char* from) {
        return std::string(site) == "rename" && wxString::FromUTF8(from) == raws + "02  Anna -- Beach.NEF"
                   ? EIO
                   : 0;
    });
    const CaptionExchangeResult r = ExchangeCaptionParts(f.db, NoQuestions(),
                                                         f.dir.Path(), CaptionPartSeparator);
    // Takes the hook out before the checks, as a failed ASSERT leaves the test at once and the
    // hook would then act on later tests.
    SetPathErrorHook({});
    EXPECT_TRUE(r.done);
    // Picture 03 is the renamed one and 02 the one left alone; the raw file has no row in this
    // test and is not counted.
    EXPECT_EQ(r.renamed, 1);
    EXPECT_EQ(r.leftAlone, 1);
    EXPECT_EQ(f.Names(), (std::vector<TextRow>{{"02  Anna -- Beach.JPG"}, {"03  Sea -- Tom.JPG"}}));
    EXPECT_TRUE(f.OnDisk("02  Anna -- Beach.JPG"));
    EXPECT_EQ(ReadWholeFile(raws + "02  Anna -- Beach.NEF"), "raw of 02");
    // This follower could have been renamed without trouble, but it must be found next to its
    // picture's old name, so the group stays together.
    EXPECT_EQ(ReadWholeFile(f.folder + "Original/02  Anna -- Beach.JPG"), "original of 02");
    EXPECT_EQ(ReadWholeFile(f.folder + "Original/03  Sea -- Tom.JPG"), "original of 03");
    // Guards the two accesses to the first entry below.
    ASSERT_EQ(r.stayed.size(), 1u);
    // The entry names both the picture that stayed and the follower that held it back, since the
    // reason belongs to the follower's path.
    EXPECT_EQ(r.stayed[0].picture, f.folder + "02  Anna -- Beach.JPG");
    EXPECT_EQ(r.stayed[0].file, raws + "02  Anna -- Beach.NEF");
    EXPECT_NE(StayedPicturesText(r.stayed).Find("Input/output error"), wxNOT_FOUND);
    // A picture that stayed does not keep the exchange open: the flag is set, so a later run will
    // not try it again.
    EXPECT_EQ(f.Flag(), "true");
}
