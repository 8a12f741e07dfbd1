/*
 * Runs the caption changes (a word replaced in many names, the two halves of a caption exchanged)
 * against a real picture folder and its database, then compares the disk with the Files rows.
 * Pictures are told apart after a rename by their content, which is the name they were added
 * under, and rows by their id. Failures are made on purpose: triggers that refuse row updates, a
 * hook that returns system errors for chosen calls, and folders standing where a file should go.
 * After such a failure the tests expect every file and row under its old name. A derived fixture
 * adds the files that go with a picture, such as RAW and e-mail copies, and checks that they move
 * or stay together with it.
 */
#include "base/PictureNames.h"
#include "maintenance/CaptionRenames.h"
#include "maintenance/SwitchPrefixAndPostfix.h"

#include "base/PictureDatabase.h"
#include "filechanges/ChangeJournal.h"
#include "platform/FaultPoint.h"
#include "platform/Paths.h"

#include "support/MessageRecorder.h"
#include "support/NoQuestions.h"
#include "support/PictureFolderFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/wxsqlite3.h>

namespace {

// Holds one event folder with its database, and the recorder that collects the messages the code
// under test would show. Both are made anew for each test, so counts, ids and messages start
// fresh.
class CaptionRenamesTest : public ::testing::Test {
protected:
    // The name is appended with no separator between, so the event folder's path has to end in
    // one. For the same reason a subfolder is passed as "Email/", with its slash, when files are
    // added to it.
    wxString Path(const wxString& name) const { return folder.EventFolder() + name; }
    // True for files only: a folder standing at the name does not count as the picture being
    // there.
    bool Exists(const wxString& name) const { return wxFileExists(Path(name)); }
    // Content shows which file now bears a name: a picture added without a text of its own holds
    // its first name, so a renamed or exchanged file can still be recognised.
    std::string Content(const wxString& name) const { return ReadWholeFile(Path(name)); }

    // The Files rows of the event folder by name, with their ids.
    std::map<wxString, long long> RowIds()
    {
        // Keyed by name, so two rows of the same name would show up as one entry; the tests that
        // check the size count different names.
        std::map<wxString, long long> ids;
        wxSQLite3Statement q =
            folder.Db().PrepareStatement("SELECT FileName, id FROM Files WHERE FolderIndex = ?");
        // Statement parameters are numbered from 1, while the columns of the result below are
        // numbered from 0.
        q.Bind(1, folder.FolderIndex());
        wxSQLite3ResultSet r = q.ExecuteQuery();
        while (r.NextRow())
            ids[r.GetAsString(0)] = r.GetInt64(1).GetValue();
        return ids;
    }

    // Makes the n-th update of a Files row from now on fail.
    void FailUpdateNumber(int n)
    {
        // The count is kept in a table because a trigger has no variables. For n = 3 the first two
        // updates bring it to 1 and 2 and pass; the third makes it 3, and 3 >= 3 aborts the
        // statement. The abort takes back that statement's own increment too, so the count returns
        // to 2 and a further update would fail as well. The table is made here, so this can be
        // called once per database.
        wxSQLite3Database& db = folder.Db();
        db.ExecuteUpdate("CREATE TABLE Hits (n INTEGER)");
        db.ExecuteUpdate("INSERT INTO Hits VALUES (0)");
        db.ExecuteUpdate(wxString::Format(
            "CREATE TRIGGER FailNth BEFORE UPDATE ON Files BEGIN "
            "UPDATE Hits SET n = n + 1; "
            "SELECT RAISE(ABORT, 'injected') WHERE (SELECT n FROM Hits) >= %d; END",
            n));
    }

    // Plans over the rows of the whole database, not just the event folder, and reads them anew at
    // each call, so a second replacement starts from the names the first one left.
    CaptionRenameOutcome Replace(const wxString& find, const wxString& replacement)
    {
        return RenameCaptionFiles(
            folder.Db(), NoQuestions(), folder.Master(),
            PlanCaptionReplacement(ReadFileNameRows(folder.Db()), find, replacement));
    }

    // The event folder cannot be flushed (the journal's folder, the master folder, can).
    void FailFlushOfTheEventFolder()
    {
        // Takes trailing slashes off, so that a folder compares equal whether or not its path was
        // given with one; a lone "/" is kept.
        const auto bare = [](std::string path) {
            while (path.size() > 1 && path.back() == '/')
                path.pop_back();
            return path;
        };
        const std::string event = bare(folder.EventFolder().utf8_string());
        // The lambda holds copies of the path and of the helper because it is called after this
        // method has returned. It stays in force until SetPathErrorHook({}) takes it away, which
        // the calling test has to do. Only a flush of this one folder gets EIO; every other call
        // gets 0, no error.
        SetPathErrorHook([event, bare](const char* site, const char* path) {
            return std::string(site) == "fsync-folder" && bare(path) == event ? EIO : 0;
        });
    }

    PictureFolderFixture folder;
    MessageRecorder messages;
};

} // namespace

// The four names cover the matching rule: "Pari" is replaced as a whole word in any case, so
// "pari, Louvre" changes too, while "Paris" merely begins with it and stays. That makes three
// renames out of four pictures.
TEST_F(CaptionRenamesTest, ReplacesWholeWordsInFilesAndRowsTogether)
{
    folder.AddPicture("0001  Pari.JPG", "2013:07:14 10:00:01");
    folder.AddPicture("0002  Paris.JPG", "2013:07:14 10:00:02");
    folder.AddPicture("0003  Pari -- JPG.JPG", "2013:07:14 10:00:03");
    folder.AddPicture("0004  pari, Louvre.JPG", "2013:07:14 10:00:04");
    const auto before = RowIds();

    const CaptionRenameOutcome outcome = Replace("Pari", "Paris");
    EXPECT_EQ(outcome.outcome, BatchOutcome::Done);
    EXPECT_EQ(outcome.renamed, 3);
    // The picture that did not match is not counted as left alone: it never was part of the
    // change.
    EXPECT_EQ(outcome.LeftAlone(), 0);
    EXPECT_EQ(PictureFolderFixture::FileNames(folder.EventFolder()),
              (std::vector<wxString>{"0001  Paris.JPG", "0002  Paris.JPG",
                                     "0003  Paris -- JPG.JPG", "0004  Paris, Louvre.JPG"}));
    // The new name holds the old file's content, and the picture that already was "0002
    // Paris.JPG" still has its own.
    EXPECT_EQ(Content("0001  Paris.JPG"), "0001  Pari.JPG");
    EXPECT_EQ(Content("0002  Paris.JPG"), "0002  Paris.JPG");
    const auto after = RowIds();
    // The same id under the new name shows that the row was updated in place, not deleted and
    // written again, so whatever refers to the id still finds the picture.
    EXPECT_EQ(after.at("0001  Paris.JPG"), before.at("0001  Pari.JPG"));
    EXPECT_EQ(after.at("0003  Paris -- JPG.JPG"), before.at("0003  Pari -- JPG.JPG"));
    EXPECT_EQ(after.size(), 4u);

    // A word equal to the extension changes in the caption only.
    EXPECT_EQ(Replace("JPG", "Jpeg").renamed, 1);
    // Of the four pictures only the third has the word in its caption. Its extension stays,
    // although it is the same word.
    EXPECT_TRUE(Exists("0003  Paris -- Jpeg.JPG"));
    EXPECT_TRUE(RowIds().count("0003  Paris -- Jpeg.JPG"));
}

// One picture can be renamed and three cannot, each for its own reason: a lost file, a file in the
// way and a folder in the way. None of these stops the batch.
TEST_F(CaptionRenamesTest, MissingFilesAndTakenNamesAreCountedAndLeftAlone)
{
    folder.AddPicture("0001  Pari.JPG", "2013:07:14 10:00:01");
    folder.AddPicture("0002  Pari.JPG", "2013:07:14 10:00:02");
    // Only the file goes; its row stays, which is what makes the picture count as missing.
    ASSERT_TRUE(wxRemoveFile(Path("0002  Pari.JPG")));
    folder.AddPicture("0003  Pari.JPG", "2013:07:14 10:00:03");
    // The empty date leaves the file without a row, so the clash can be found on the disk only,
    // not in the database.
    folder.AddFile(folder.EventFolder(), "0003  Paris.JPG", wxString()); // not recorded
    // A folder standing where a new name goes.
    folder.AddPicture("0004  Pari.JPG", "2013:07:14 10:00:04");
    ASSERT_TRUE(MakeFolders(Path("0004  Paris.JPG")));

    const CaptionRenameOutcome outcome = Replace("Pari", "Paris");
    // Pictures left alone are no failure: the outcome is Done, and the counts tell what stayed,
    // one missing (0002) and two taken (0003 and 0004).
    EXPECT_EQ(outcome.outcome, BatchOutcome::Done);
    EXPECT_EQ(outcome.renamed, 1);
    EXPECT_EQ(outcome.missing, 1);
    EXPECT_EQ(outcome.taken, 2);
    EXPECT_TRUE(Exists("0001  Paris.JPG"));
    // Both files keep their own content: the rename did not write over the file that had the name
    // already.
    EXPECT_EQ(Content("0003  Pari.JPG"), "0003  Pari.JPG");
    EXPECT_EQ(Content("0003  Paris.JPG"), "0003  Paris.JPG");
    EXPECT_TRUE(Exists("0004  Pari.JPG"));
    const auto rows = RowIds();
    EXPECT_TRUE(rows.count("0002  Pari.JPG"));
    EXPECT_TRUE(rows.count("0003  Pari.JPG"));
    EXPECT_TRUE(rows.count("0004  Pari.JPG"));
    EXPECT_TRUE(rows.count("0001  Paris.JPG"));
    EXPECT_FALSE(LeftAloneText(outcome).empty());
}

// With five pictures the failure comes in the middle: two rows have been updated when the third
// update is refused, so there is work to undo in the database and on the disk.
TEST_F(CaptionRenamesTest, AFailingThirdUpdatePutsEveryFileAndRowBack)
{
    for (int i = 1; i <= 5; ++i)
        folder.AddPicture(wxString::Format("000%d  Anne, Paul.JPG", i),
                          wxString::Format("2013:07:14 10:00:0%d", i));
    const auto before = RowIds();
    FailUpdateNumber(3);

    const CaptionRenameOutcome outcome = Replace("Anne, Paul", "Anne-Paul");
    EXPECT_EQ(outcome.outcome, BatchOutcome::DatabaseFailed);
    EXPECT_EQ(outcome.renamed, 0);
    // Equal maps mean the same names with the same ids, the two rows updated before the failure
    // included.
    EXPECT_EQ(RowIds(), before);
    std::vector<wxString> names;
    for (int i = 1; i <= 5; ++i)
        names.push_back(wxString::Format("000%d  Anne, Paul.JPG", i));
    EXPECT_EQ(PictureFolderFixture::FileNames(folder.EventFolder()), names);
    // SQLite is in autocommit mode only when no transaction is open, so this shows that the failed
    // batch was rolled back and did not leave its transaction behind.
    EXPECT_TRUE(folder.Db().GetAutoCommit());
}

// A picture renamed by hand since its row was written keeps its e-mail copy, RAW copy and row
// where they are: a follower never takes a new name without its picture.
TEST_F(CaptionRenamesTest, TheFollowersOfAPictureNotFoundStayWithIt)
{
    // Picture 05 will be lost and 06 is found, so the same kind of e-mail copy is seen both
    // staying and going along.
    folder.AddPicture("05  Anne, Paul.JPG", "2013:07:14 10:00:05");
    folder.AddPicture("06  Anne, Paul.JPG", "2013:07:14 10:00:06");
    const int email = folder.AddSubFolder("Email");
    const int raws = folder.AddSubFolder("NEF");
    folder.AddFile(Path("Email/"), "05  Anne, Paul.JPG", "2013:07:14 10:00:05", email, "mail of 5");
    folder.AddFile(Path("NEF/"), "05  Anne, Paul.NEF", "2013:07:14 10:00:05", raws, "raw of 5");
    folder.AddFile(Path("Email/"), "06  Anne, Paul.JPG", "2013:07:14 10:00:06", email, "mail of 6");
    // A copy in the user's own folder follows no one.
    const int own = folder.AddSubFolder("Fav");
    folder.AddFile(Path("Fav/"), "05  Anne, Paul.JPG", "2013:07:14 10:00:05", own, "favourite");
    // Only the file gets the new name, with the space after the comma gone; the row still says "05
    // Anne, Paul.JPG", so the change looks for a file that is no longer there.
    ASSERT_TRUE(wxRenameFile(Path("05  Anne, Paul.JPG"), Path("05  Anne,Paul.JPG")));

    const CaptionRenameOutcome outcome = Replace("Anne, Paul", "Anne-Paul");
    EXPECT_EQ(outcome.outcome, BatchOutcome::Done);
    // The three are picture 06, its e-mail copy and the copy in "Fav". The one missing is picture
    // 05, and the two without a picture are its e-mail copy and its RAW copy, whose files do
    // exist.
    EXPECT_EQ(outcome.renamed, 3);
    EXPECT_EQ(outcome.missing, 1);
    EXPECT_EQ(outcome.withoutPicture, 2);
    EXPECT_EQ(PictureFolderFixture::FileNames(Path("Email/")),
              (std::vector<wxString>{"05  Anne, Paul.JPG", "06  Anne-Paul.JPG"}));
    EXPECT_EQ(Content("Email/05  Anne, Paul.JPG"), "mail of 5");
    EXPECT_EQ(Content("NEF/05  Anne, Paul.NEF"), "raw of 5");
    // This copy has the same name as the lost picture, yet it is renamed by its own row, because
    // "Fav" is not a folder of followers.
    EXPECT_EQ(Content("Fav/05  Anne-Paul.JPG"), "favourite");
    EXPECT_EQ(folder.Rows(email).count("05  Anne, Paul.JPG"), 1u);
    EXPECT_EQ(folder.Rows(raws).count("05  Anne, Paul.NEF"), 1u);
    EXPECT_EQ(folder.Rows().count("05  Anne, Paul.JPG"), 1u);
    EXPECT_EQ(LeftAloneText(outcome), "Files not found, left as they were: 1\n"
                                      "Files that go with a picture not found, left as they were: 2");
}

// The row leads to a file that does exist, but under a folder outside the master folder. It is
// counted as missing and the file is not touched.
TEST_F(CaptionRenamesTest, FoldersOutsideTheMasterFolderAreLeftAlone)
{
    TempDir outside;
    WriteTextFile(outside / "0001  Pari.JPG", "outside");
    // The folder's name is an absolute path here, which is what takes it out of the master folder.
    folder.Db().ExecuteUpdate("INSERT INTO Folders (FolderIndex, FolderYear, FolderName) "
                              "VALUES (77, 2013, '" + outside.Path() + "')");
    folder.Db().ExecuteUpdate("INSERT INTO Files (FolderIndex, FileYear, FileName, FileType) "
                              "VALUES (77, '2013', '0001  Pari.JPG', 'JPG')");
    const CaptionRenameOutcome outcome = Replace("Pari", "Paris");
    EXPECT_EQ(outcome.missing, 1);
    EXPECT_TRUE(wxFileExists(outside / "0001  Pari.JPG"));
    EXPECT_FALSE(wxFileExists(outside / "0001  Paris.JPG"));
}

// Each of the first two pictures needs the name the other one has, so neither can be renamed
// straight to its new name, and a plain check for taken names would refuse both. The third is an
// ordinary switch.
TEST_F(CaptionRenamesTest, SwitchingAllCaptionsExchangesNamesThatHoldEachOther)
{
    folder.AddPicture("0001  Anna -- Beach.JPG", "2013:07:14 10:00:01");
    folder.AddPicture("0001  Beach -- Anna.JPG", "2013:07:14 10:00:02");
    folder.AddPicture("0002  Sun -- Sea.JPG", "2013:07:14 10:00:03");
    folder.AddPicture("Odd -- Name.JPG", "2013:07:14 10:00:04");
    const auto before = RowIds();

    const CaptionSwitchOutcome outcome = SwitchAllCaptions(folder.Db(), NoQuestions(),
                                                           folder.Master(), CaptionPartSeparator);
    EXPECT_EQ(outcome.renames.outcome, BatchOutcome::Done);
    EXPECT_EQ(outcome.renames.renamed, 3);
    // "Odd -- Name.JPG" has the separator but, unlike the others, no number in front; it is
    // counted here and keeps its name.
    EXPECT_EQ(outcome.notSwitchable, 1);
    // Each name now holds the other picture's content, so the files really changed places.
    EXPECT_EQ(Content("0001  Anna -- Beach.JPG"), "0001  Beach -- Anna.JPG");
    EXPECT_EQ(Content("0001  Beach -- Anna.JPG"), "0001  Anna -- Beach.JPG");
    EXPECT_TRUE(Exists("0002  Sea -- Sun.JPG"));
    EXPECT_TRUE(Exists("Odd -- Name.JPG"));
    const auto after = RowIds();
    // The rows cross over with the files: the id that belonged to "Beach -- Anna" is now found
    // under "Anna -- Beach", as its file is.
    EXPECT_EQ(after.at("0001  Anna -- Beach.JPG"), before.at("0001  Beach -- Anna.JPG"));
    EXPECT_EQ(after.at("0002  Sea -- Sun.JPG"), before.at("0002  Sun -- Sea.JPG"));
    // Still four files: no name used on the way was left behind.
    EXPECT_EQ(PictureFolderFixture::FileNames(folder.EventFolder()).size(), 4u);
}

// The switcher is used on its own, with just the master folder set in its data. The cases share
// one recorder, so the messages checked at the end are those of the whole test in order.
TEST_F(CaptionRenamesTest, SwitchFileNameWithoutWindow)
{
    folder.AddPicture("0012  Paris -- Louvre.JPG", "2013:07:14 10:00:01");
    folder.AddPicture("0013  Paris -- Louvre.JPG", "2013:07:14 10:00:02");
    folder.AddFile(folder.EventFolder(), "0013  Louvre -- Paris.JPG", wxString());
    folder.AddPicture("0014  Paris.JPG", "2013:07:14 10:00:03");
    SwitchPrefixAndPostfix switcher;
    switcher.Data.MasterFolder = folder.Master();
    // The folder index is handed over as text.
    const wxString index = wxString::Format("%d", folder.FolderIndex());

    EXPECT_TRUE(switcher.SwitchFileName(&folder.Db(), -1, "0012  Paris -- Louvre.JPG", index, " -- "));
    EXPECT_TRUE(Exists("0012  Louvre -- Paris.JPG"));
    EXPECT_TRUE(RowIds().count("0012  Louvre -- Paris.JPG"));
    // A switch that succeeds says nothing.
    EXPECT_TRUE(messages.Texts().empty());
    // And back.
    EXPECT_TRUE(switcher.SwitchFileName(&folder.Db(), -1, "0012  Louvre -- Paris.JPG", index, " -- "));
    EXPECT_TRUE(Exists("0012  Paris -- Louvre.JPG"));

    // The new name is taken: both files stay as they were.
    EXPECT_FALSE(switcher.SwitchFileName(&folder.Db(), -1, "0013  Paris -- Louvre.JPG", index, " -- "));
    // Content and not mere existence is checked, since both names would also exist if the two
    // files had been exchanged.
    EXPECT_EQ(Content("0013  Paris -- Louvre.JPG"), "0013  Paris -- Louvre.JPG");
    EXPECT_EQ(Content("0013  Louvre -- Paris.JPG"), "0013  Louvre -- Paris.JPG");
    EXPECT_TRUE(RowIds().count("0013  Paris -- Louvre.JPG"));

    // Not a name with a prefix and a postfix.
    EXPECT_FALSE(switcher.SwitchFileName(&folder.Db(), -1, "0014  Paris.JPG", index, " -- "));
    EXPECT_TRUE(Exists("0014  Paris.JPG"));
    // Two messages for four calls: the two successful switches add none, and each refused one adds
    // exactly one with its own reason.
    EXPECT_EQ(messages.Texts(),
              (std::vector<wxString>{"Switch failed\n\nNew names already taken, files left as they were: 1",
                                     "Switch failed\n\n'0014  Paris.JPG' has no caption before and after "
                                     "' -- ' to exchange: it keeps its name."}));
}

// A switch whose journal cannot be written (a folder stands at its name) renames nothing and
// says so once.
TEST_F(CaptionRenamesTest, SwitchFileNameWithoutAJournalChangesNothingAndTellsOnce)
{
    folder.AddPicture("0012  Paris -- Louvre.JPG", "2013:07:14 10:00:01");
    // The journal's path is derived from the database's, so the test can block it before the
    // switch begins.
    const wxString journal = ChangeJournalPath(DatabasePathOf(folder.Master()));
    // A folder of that name cannot be opened for writing as a file, so the journal fails before
    // any picture is renamed.
    ASSERT_TRUE(MakeFolders(journal));
    SwitchPrefixAndPostfix switcher;
    switcher.Data.MasterFolder = folder.Master();
    EXPECT_FALSE(switcher.SwitchFileName(&folder.Db(), -1, "0012  Paris -- Louvre.JPG",
                                         wxString::Format("%d", folder.FolderIndex()), " -- "));
    EXPECT_TRUE(Exists("0012  Paris -- Louvre.JPG"));
    EXPECT_FALSE(Exists("0012  Louvre -- Paris.JPG"));
    EXPECT_TRUE(RowIds().count("0012  Paris -- Louvre.JPG"));
    // Comparing the whole list checks that this message comes alone, with no general "Switch
    // failed" after it.
    EXPECT_EQ(messages.Texts(), std::vector<wxString>{"The list of the renames could not be written "
                                                      "to '" + journal + "': nothing was changed"});
}

TEST_F(CaptionRenamesTest, SwitchFileNameTellsADatabaseFailureAndPutsTheFileBack)
{
    folder.AddPicture("0012  Paris -- Louvre.JPG", "2013:07:14 10:00:01");
    // The text is part of the new name only, so it is the update to "0012  Louvre -- Paris.JPG"
    // that fails.
    folder.FailUpdatesContaining("Louvre -- Paris");
    SwitchPrefixAndPostfix switcher;
    switcher.Data.MasterFolder = folder.Master();
    EXPECT_FALSE(switcher.SwitchFileName(&folder.Db(), -1, "0012  Paris -- Louvre.JPG",
                                         wxString::Format("%d", folder.FolderIndex()), " -- "));
    EXPECT_TRUE(Exists("0012  Paris -- Louvre.JPG"));
    EXPECT_FALSE(Exists("0012  Louvre -- Paris.JPG"));
    EXPECT_TRUE(RowIds().count("0012  Paris -- Louvre.JPG"));
    // The message carries the database's own words, here those of the injected failure, and tells
    // that nothing was changed.
    EXPECT_EQ(messages.Texts(), (std::vector<wxString>{"Switch failed\n\nThe database could not be "
                                                       "changed: injected failure. Every file and row "
                                                       "keeps its name."}));
}

// The renamed files' folders cannot be flushed before the commit: the disk is blamed in the
// system's words, never the database, and every file and row keeps its name.
TEST_F(CaptionRenamesTest, AFolderThatCannotBeFlushedIsToldAsTheDisksFailure)
{
    folder.AddPicture("0012  Paris -- Louvre.JPG", "2013:07:14 10:00:01");
    FailFlushOfTheEventFolder();
    SwitchPrefixAndPostfix switcher;
    switcher.Data.MasterFolder = folder.Master();
    EXPECT_FALSE(switcher.SwitchFileName(&folder.Db(), -1, "0012  Paris -- Louvre.JPG",
                                         wxString::Format("%d", folder.FolderIndex()), " -- "));
    // The hook is taken away before the checks, so that neither they nor the tests after this one
    // meet the injected error.
    SetPathErrorHook({});
    EXPECT_EQ(PictureFolderFixture::FileNames(folder.EventFolder()),
              std::vector<wxString>{"0012  Paris -- Louvre.JPG"});
    EXPECT_EQ(Content("0012  Paris -- Louvre.JPG"), "0012  Paris -- Louvre.JPG");
    EXPECT_EQ(RowIds().size(), 1u);
    EXPECT_TRUE(RowIds().count("0012  Paris -- Louvre.JPG"));
    // The rows' transaction is closed as well, so the replacement below can open its own.
    EXPECT_TRUE(folder.Db().GetAutoCommit());
    EXPECT_EQ(messages.Texts(),
              std::vector<wxString>{"The renamed files could not be put on the disk that holds '" +
                                    ParentFolder(DatabasePathOf(folder.Master())) +
                                    "'. The system says: Input/output error.\n\nThe renames were "
                                    "undone: every file and row keeps its name."});

    // A replacement over several pictures says the same once, in the outcome the window shows.
    folder.AddPicture("0013  Paris -- Orsay.JPG", "2013:07:14 10:00:02");
    // Set again because it was cleared above; the second picture had to be added first, without
    // the error in force.
    FailFlushOfTheEventFolder();
    const CaptionRenameOutcome outcome = Replace("Paris", "Lyon");
    SetPathErrorHook({});
    EXPECT_NE(outcome.outcome, BatchOutcome::Done);
    EXPECT_EQ(outcome.renamed, 0);
    // Empty because the outcome already carries its message in `told`; a text here as well would
    // tell the same failure twice.
    EXPECT_EQ(CaptionRenameFailureText("Replace failed", outcome), wxString());
    ASSERT_EQ(outcome.told.texts.size(), 1u);
    // The first recorded message is the one from the switch above, so both ways of renaming are
    // held to the same wording.
    EXPECT_EQ(outcome.told.texts[0], messages.Texts()[0]);
    EXPECT_EQ(PictureFolderFixture::FileNames(folder.EventFolder()),
              (std::vector<wxString>{"0012  Paris -- Louvre.JPG", "0013  Paris -- Orsay.JPG"}));
    EXPECT_EQ(RowIds().size(), 2u);
    EXPECT_TRUE(RowIds().count("0013  Paris -- Orsay.JPG"));
}

// A rename the system refuses names the file and the system's words; nothing is switched.
TEST_F(CaptionRenamesTest, SwitchFileNameTellsARefusedRenameAndChangesNothing)
{
    folder.AddPicture("0012  Paris -- Louvre.JPG", "2013:07:14 10:00:01");
    const wxString picture = Path("0012  Paris -- Louvre.JPG");
    // Matches on the old path, so only the rename that starts from this picture is refused;
    // renames of other files go through.
    SetPathErrorHook([picture](const char* site, const char* from) {
        return std::string(site) == "rename" && wxString::FromUTF8(from) == picture ? EIO : 0;
    });
    SwitchPrefixAndPostfix switcher;
    switcher.Data.MasterFolder = folder.Master();
    EXPECT_FALSE(switcher.SwitchFileName(&folder.Db(), -1, "0012  Paris -- Louvre.JPG",
                                         wxString::Format("%d", folder.FolderIndex()), " -- "));
    SetPathErrorHook({});
    EXPECT_TRUE(Exists("0012  Paris -- Louvre.JPG"));
    EXPECT_EQ(PictureFolderFixture::FileNames(folder.EventFolder()),
              std::vector<wxString>{"0012  Paris -- Louvre.JPG"});
    EXPECT_TRUE(RowIds().count("0012  Paris -- Louvre.JPG"));
    // The message gives the full path of the refused file, and EIO appears in it as the system's
    // text "Input/output error".
    EXPECT_EQ(messages.Texts(), (std::vector<wxString>{"Switch failed\n\n'" + picture + "' could not be "
                                                       "renamed. The system says: Input/output error. "
                                                       "Every file and row keeps its name."}));
}

namespace {

// Three pictures of the event folder; the third cannot take its new name. Their followers: a
// RAW copy with a row of its own, a kept original and a film without one (the film's folder was
// never read), and an e-mail copy whose new name a folder holds (a file there without its
// picture would be set aside).
class CaptionFollowersTest : public CaptionRenamesTest {
protected:
    // Each picture stands for one case: the first can move with all its followers, the second is
    // held back by its e-mail copy, the third by a file that has its new name. Followers added
    // with an empty date and index -1 get no row.
    void SetUp() override
    {
        for (int i = 1; i <= 3; ++i)
            folder.AddPicture(wxString::Format("000%d  Pari.JPG", i), wxString::Format("2013:07:14 10:00:0%d", i));
        folder.AddFile(folder.EventFolder(), "0003  Paris.JPG", wxString(), -1, "in the way");
        raws = folder.AddSubFolder("NEF");
        folder.AddFile(Path("NEF/"), "0001  Pari.NEF", "2013:07:14 10:00:01", raws, "raw of 1");
        folder.AddFile(Path("NEF/"), "0003  Pari.NEF", "2013:07:14 10:00:03", raws, "raw of 3");
        // The folder is made on the disk only, unlike "NEF", which gets a folder index in the
        // database.
        MakeFolders(Path("Original"));
        folder.AddFile(Path("Original/"), "0001  Pari.JPG", wxString(), -1, "original of 1");
        folder.AddFile(Path("Original/"), "0003  Pari.JPG", wxString(), -1, "original of 3");
        MakeFolders(Path("MOV"));
        folder.AddFile(Path("MOV/"), "0001  Pari.MOV", wxString(), -1, "film of 1");
        MakeFolders(Path("Email"));
        folder.AddFile(Path("Email/"), "0002  Pari.JPG", wxString(), -1, "mail of 2");
        // A folder, not a file, blocks the e-mail copy's new name.
        MakeFolders(Path("Email/0002  Paris.JPG"));
    }

    // "Pari" becomes "Paris" in the rows of `rows`.
    CaptionRenameOutcome ReplaceIn(const std::vector<FileNameRow>& rows)
    {
        // The rows are chosen by the caller, so a test can change the pictures without the RAW
        // copies, or one folder at a time. They are used as given, even when read before an
        // earlier rename.
        return RenameCaptionFiles(folder.Db(), NoQuestions(),
                                  folder.Master(), PlanCaptionReplacement(rows, "Pari", "Paris"));
    }
    std::vector<FileNameRow> RowsOf(int folderIndex)
    {
        std::vector<FileNameRow> rows;
        for (const FileNameRow& row : ReadFileNameRows(folder.Db()))
            if (row.folderIndex == folderIndex)
                rows.push_back(row);
        return rows;
    }
    // Gives -1 when there is no such row. Taken before and after a rename, the id shows whether
    // the RAW copy kept its row.
    long long RawRowId(const wxString& name)
    {
        wxSQLite3Statement q = folder.Db().PrepareStatement("SELECT id FROM Files WHERE FolderIndex = ? AND FileName = ?");
        q.Bind(1, raws);
        q.Bind(2, name);
        wxSQLite3ResultSet r = q.ExecuteQuery();
        return r.NextRow() ? r.GetInt64(0).GetValue() : -1;
    }
    // What every follower holds after a change of "Pari" into "Paris".
    void ExpectFollowersWithTheirPictures()
    {
        // The full lists are compared, so a file left under its old name beside the new one would
        // be noticed too. All the ways of doing the change below have to end in this same state.
        EXPECT_EQ(PictureFolderFixture::FileNames(folder.EventFolder()),
                  (std::vector<wxString>{"0001  Paris.JPG", "0002  Pari.JPG", "0003  Pari.JPG",
                                         "0003  Paris.JPG"}));
        EXPECT_EQ(Content("0003  Paris.JPG"), "in the way");
        EXPECT_EQ(Content("NEF/0001  Paris.NEF"), "raw of 1");
        EXPECT_EQ(Content("Original/0001  Paris.JPG"), "original of 1");
        EXPECT_EQ(Content("MOV/0001  Paris.MOV"), "film of 1");
        // The e-mail copy whose new name is taken keeps its own, and so does its picture.
        EXPECT_EQ(Content("Email/0002  Pari.JPG"), "mail of 2");
        EXPECT_TRUE(wxDirExists(Path("Email/0002  Paris.JPG")));
        // The picture that stays keeps its followers.
        EXPECT_EQ(Content("NEF/0003  Pari.NEF"), "raw of 3");
        EXPECT_EQ(Content("Original/0003  Pari.JPG"), "original of 3");
        EXPECT_EQ(PictureFolderFixture::FileNames(Path("NEF/")),
                  (std::vector<wxString>{"0001  Paris.NEF", "0003  Pari.NEF"}));
        EXPECT_EQ(PictureFolderFixture::FileNames(Path("Original/")),
                  (std::vector<wxString>{"0001  Paris.JPG", "0003  Pari.JPG"}));
        // The date stays with each row, so the first RAW copy's row has a new name but its old
        // date.
        EXPECT_EQ(folder.Rows(raws), (std::map<wxString, wxString>{{"0001  Paris.NEF", "2013:07:14 10:00:01"},
                                                                   {"0003  Pari.NEF", "2013:07:14 10:00:03"}}));
        EXPECT_EQ(folder.Rows(), (std::map<wxString, wxString>{{"0001  Paris.JPG", "2013:07:14 10:00:01"},
                                                               {"0002  Pari.JPG", "2013:07:14 10:00:02"},
                                                               {"0003  Pari.JPG", "2013:07:14 10:00:03"}}));
    }

    // Both lists are read before the first change, so the second part works with rows that may be
    // out of date: with the pictures first, it still asks for "0001  Pari.NEF", which has already
    // gone along as "0001  Paris.NEF".
    void ExpectInParts(bool picturesFirst)
    {
        const std::vector<FileNameRow> rawRows = RowsOf(raws);
        const std::vector<FileNameRow> pictureRows = RowsOf(folder.FolderIndex());
        const CaptionRenameOutcome first = ReplaceIn(picturesFirst ? pictureRows : rawRows);
        const CaptionRenameOutcome second = ReplaceIn(picturesFirst ? rawRows : pictureRows);
        EXPECT_EQ(first.outcome, BatchOutcome::Done);
        EXPECT_EQ(second.outcome, BatchOutcome::Done);
        // The counts are added up because the order decides which part does the work. In either
        // order there is one rename (0001), one picture held back by a follower (0002), one name
        // taken (0003) and nothing missing.
        EXPECT_EQ(first.renamed + second.renamed, 1);
        EXPECT_EQ(first.stayed.size() + second.stayed.size(), 1u);
        EXPECT_EQ(first.taken + second.taken, 1);
        EXPECT_EQ(first.missing + second.missing, 0);
        ExpectFollowersWithTheirPictures();
    }

    int raws = -1;
};

} // namespace

// The change names the event folder's rows only: the followers go along, with their rows or
// without; a picture one of whose followers finds its new name taken stays with all of them,
// and so do the followers of a picture whose own new name is taken.
TEST_F(CaptionFollowersTest, FollowersTakeTheirPicturesNewNameWithOrWithoutRows)
{
    const long long rawId = RawRowId("0001  Pari.NEF");
    const CaptionRenameOutcome outcome = ReplaceIn(RowsOf(folder.FolderIndex()));
    EXPECT_EQ(outcome.outcome, BatchOutcome::Done);
    // Only the picture is counted, although its RAW copy, original and film are renamed with it,
    // since they are not among the rows of the change.
    EXPECT_EQ(outcome.renamed, 1);
    EXPECT_EQ(outcome.taken, 1);
    ASSERT_EQ(outcome.stayed.size(), 1u);
    // The outcome names both the picture that stayed and the follower that held it back, so the
    // user can be told which file to look at.
    EXPECT_EQ(outcome.stayed[0].picture, Path("0002  Pari.JPG"));
    EXPECT_EQ(outcome.stayed[0].file, Path("Email/0002  Pari.JPG"));
    EXPECT_EQ(outcome.missing, 0);
    ExpectFollowersWithTheirPictures();
    EXPECT_EQ(RawRowId("0001  Paris.NEF"), rawId);
}

// The change names every row, the RAW copies' too: a follower with a row of its own in the
// change is renamed once, and stays when its picture stays.
TEST_F(CaptionFollowersTest, AFollowerInTheChangeIsRenamedOnceAndStaysWithItsPicture)
{
    const long long rawId = RawRowId("0001  Pari.NEF");
    const CaptionRenameOutcome outcome = ReplaceIn(ReadFileNameRows(folder.Db()));
    EXPECT_EQ(outcome.outcome, BatchOutcome::Done);
    // Two now, the first picture and its RAW copy, as both have rows in the change.
    EXPECT_EQ(outcome.renamed, 2);
    // The third picture's name is taken, and its RAW copy is counted with it although nothing
    // stands at "0003  Paris.NEF".
    EXPECT_EQ(outcome.taken, 2);
    EXPECT_EQ(outcome.stayed.size(), 1u);
    EXPECT_EQ(outcome.missing, 0);
    ExpectFollowersWithTheirPictures();
    EXPECT_EQ(RawRowId("0001  Paris.NEF"), rawId);
}

// A change done in parts, one folder after the other: a RAW copy's own row whose file went
// with its picture in an earlier part is neither renamed again nor told as missing, a RAW copy
// whose picture is not in the part waits for it, and the RAW copy of the picture that stays
// stays with it.
TEST_F(CaptionFollowersTest, AFollowerGoesWithItsPictureWhenThePicturesComeFirst)
{
    ExpectInParts(true);
}

// The same change from the other side: the RAW rows come while their pictures still have the old
// names, and the end state and totals must not differ.
TEST_F(CaptionFollowersTest, AFollowerGoesWithItsPictureWhenTheFollowersComeFirst)
{
    ExpectInParts(false);
}

// A failure of the rows puts the followers back with their pictures.
TEST_F(CaptionFollowersTest, ADatabaseFailurePutsTheFollowersBackToo)
{
    // This refuses the picture's row but not that of "0001  Paris.NEF", so the failure of one row
    // has to bring back files that have other rows or none.
    folder.FailUpdatesContaining("0001  Paris.JPG");
    const CaptionRenameOutcome outcome = ReplaceIn(ReadFileNameRows(folder.Db()));
    EXPECT_EQ(outcome.outcome, BatchOutcome::DatabaseFailed);
    EXPECT_EQ(Content("NEF/0001  Pari.NEF"), "raw of 1");
    EXPECT_EQ(Content("Original/0001  Pari.JPG"), "original of 1");
    EXPECT_EQ(Content("MOV/0001  Pari.MOV"), "film of 1");
    EXPECT_EQ(Content("0001  Pari.JPG"), "0001  Pari.JPG");
    EXPECT_EQ(folder.Rows(raws).count("0001  Pari.NEF"), 1u);
}

// Needs no folder or database: the check works on the text alone and returns its message, which is
// empty when the caption is accepted.
TEST(RefusedCaptionText, NamesTheFirstRefusedCharacterAndTellsNothing)
{
    MessageRecorder messages;
    // "a:b*c" holds two refused characters, and the message names the ":" because it comes first.
    const struct {
        const char* text;
        const char* told;
    } cases[] = {
        {"Anna -- Dunes", ""},
        {"Anna/Dunes", "Character '/' is not accepted in captions"},
        {"a:b*c", "Character ':' is not accepted in captions"},
        {"Dunes?", "Character '?' is not accepted in captions"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RefusedCaptionText(wxString::FromUTF8(c.text)), wxString::FromUTF8(c.told))
            << c.text;
    // Put together from pieces because a zero character would end a C string literal, which keeps
    // it out of the table above. The message shows it as a backslash and a 0.
    EXPECT_EQ(RefusedCaptionText(wxString("a") + wxUniChar(0) + "b"),
              "Character '\\0' is not accepted in captions");
    // The recorder stays empty: showing the text is left to the caller.
    EXPECT_TRUE(messages.Messages().empty());
}
