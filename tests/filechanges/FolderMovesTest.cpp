#include "filechanges/FolderMoves.h"

#include "base/FileType.h"
#include "base/FolderRecords.h"
#include "base/PictureDatabase.h"
#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "filechanges/ChangeJournal.h"
#include "filechanges/StartRecovery.h"
#include "platform/FaultPoint.h"
#include "platform/TemporaryNames.h"
#include "support/JpegBuilder.h"
#include "support/KillChild.h"
#include "support/ShownChange.h"
#include "support/MessageRecorder.h"
#include "support/NoQuestions.h"
#include "support/QuestionRecorder.h"
#include "support/PictureFolderFixture.h"
#include "support/RebuiltRows.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

class FolderMovesTest : public ::testing::Test {
protected:
    FolderMovesTest()
    {
        receiving = f.Master() + "2010s/2013/2013 08 01 Hills/";
        wxMkdir(receiving);
        receivingIndex = InsertFolderRecord(f.Db(), f.Master(), receiving);
    }

    std::vector<FolderMove> MovesOf(const std::vector<wxString>& names)
    {
        std::vector<FolderMove> moves;
        for (const wxString& name : names)
            moves.push_back({f.EventFolder() + name, receiving + name, f.FolderIndex(), receivingIndex});
        return moves;
    }

    bool JournalLeft()
    {
        return wxFileName::Exists(ChangeJournalPath(f.Db()), wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW);
    }

    MessageRecorder messages;
    PictureFolderFixture f;
    wxString receiving;
    int receivingIndex = -1;
};

} // namespace

// Rows go with their files, a file without a row gets one, a row that names no file in the
// receiving folder gives way, and a name taken there keeps its file where it was.
TEST_F(FolderMovesTest, TheFilesGoWithTheirRowsAndATakenNameKeepsItsFileAtHome)
{
    f.AddJpegPicture("01--Sea.JPG", "2013:07:14 10:00:01");
    f.AddJpegPicture("02--Sun.JPG", "2013:07:14 10:00:02");
    f.AddFile(f.EventFolder(), "03--Sand.JPG", wxString(), -1, ReadWholeFile(FixtureJpegPath()));
    ASSERT_TRUE(WriteTextFile(receiving + "02--Sun.JPG", "its own"));
    InsertFileRecord(f.Db(), "2013", "01--Sea.JPG", "JPG", "a row without its file", receivingIndex);

    std::vector<bool> moved;
    EXPECT_EQ(MoveShown(f.Db(), NoQuestions(),
                        f.Master(), MovesOf({"01--Sea.JPG", "02--Sun.JPG", "03--Sand.JPG"}), moved),
              BatchOutcome::Done);
    EXPECT_EQ(moved, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(PictureFolderFixture::FileNames(f.EventFolder()), std::vector<wxString>{"02--Sun.JPG"});
    EXPECT_EQ(PictureFolderFixture::FileNames(receiving),
              (std::vector<wxString>{"01--Sea.JPG", "02--Sun.JPG", "03--Sand.JPG"}));
    EXPECT_EQ(ReadWholeFile(receiving + "02--Sun.JPG"), "its own");
    EXPECT_EQ(f.Rows(), (std::map<wxString, wxString>{{"02--Sun.JPG", "2013:07:14 10:00:02"}}));
    EXPECT_EQ(f.Rows(receivingIndex),
              (std::map<wxString, wxString>{{"01--Sea.JPG", "2013:07:14 10:00:01"},
                                            {"03--Sand.JPG", GetPictureDateText(receiving + "03--Sand.JPG")}}));
    EXPECT_EQ(f.RowCount(receivingIndex), 2);
    EXPECT_FALSE(JournalLeft());
}

// A file that gets its row in a folder only a "Drop" year folder dates is named to the user
// through what the move hands back; the move itself shows nothing.
TEST_F(FolderMovesTest, AFileDatedByADropYearFolderIsToldWithItsPath)
{
    const wxString drop = f.Master() + "2010s/Drop/Unsorted/";
    ASSERT_TRUE(wxFileName::Mkdir(drop, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    const int dropIndex = InsertFolderRecord(f.Db(), f.Master(), drop);
    f.AddFile(f.EventFolder(), "03--Sand.JPG", wxString(), -1, "no picture data");

    std::vector<bool> moved;
    ChangeMessages told;
    const std::vector<FolderMove> moves{
        {f.EventFolder() + "03--Sand.JPG", drop + "03--Sand.JPG", f.FolderIndex(), dropIndex}};
    EXPECT_EQ(MoveFilesWithRows(f.Db(), NoQuestions(), f.Master(), moves, moved, told),
              BatchOutcome::Done);
    EXPECT_EQ(moved, std::vector<bool>{true});
    EXPECT_EQ(told.texts, std::vector<wxString>{"Year = Drop " + drop + "03--Sand.JPG"});
    EXPECT_TRUE(messages.Texts().empty());
}

// A row that cannot be moved puts every file back where its rows still say it is.
TEST_F(FolderMovesTest, ARowThatCannotMovePutsEveryFileBack)
{
    for (const char* name : {"01--Sea.JPG", "02--Sun.JPG", "03--Sand.JPG"})
        f.AddJpegPicture(name, "2013:07:14 10:00:01");
    f.FailUpdatesContaining("Sand");
    std::vector<bool> moved;
    EXPECT_EQ(MoveShown(f.Db(), NoQuestions(),
                        f.Master(), MovesOf({"01--Sea.JPG", "02--Sun.JPG", "03--Sand.JPG"}), moved),
              BatchOutcome::DatabaseFailed);
    EXPECT_EQ(moved, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(PictureFolderFixture::FileNames(f.EventFolder()),
              (std::vector<wxString>{"01--Sea.JPG", "02--Sun.JPG", "03--Sand.JPG"}));
    EXPECT_TRUE(PictureFolderFixture::FileNames(receiving).empty());
    EXPECT_EQ(f.RowCount(), 3);
    EXPECT_EQ(f.RowCount(receivingIndex), 0);
    EXPECT_FALSE(JournalLeft());
}

namespace {

// "2013 07 14 Beach" with twelve pictures; 02 has its RAW file in "NEF", 03 its kept original
// in "Original", 05 its e-mail copy in "Email" (a file without a row). 02, 03 and 05 go to
// "2013 08 01 Trip", which has no sub-folders yet.
struct MovedFamilies {
    MovedFamilies()
    {
        for (int n = 1; n <= 12; ++n)
            f.AddPicture(PictureName(n) + ".JPG", wxString::Format("2013:07:14 10:00:%02d", n));
        nef = f.AddSubFolder("NEF");
        original = f.AddSubFolder("Original");
        f.AddSubFolder("Email");
        f.AddFile(f.EventFolder() + "NEF/", "02  Beach.NEF", "2013:07:14 10:00:02", nef);
        f.AddFile(f.EventFolder() + "Original/", "03  Anna -- Beach.JPG", "2013:07:14 10:00:03", original);
        f.AddFile(f.EventFolder() + "Email/", "05  Boat.JPG", wxString());
        trip = f.Master() + "2010s/2013/2013 08 01 Trip/";
        wxMkdir(trip);
        tripIndex = InsertFolderRecord(f.Db(), f.Master(), trip);
    }

    static wxString PictureName(int n)
    {
        if (n == 3)
            return "03  Anna -- Beach";
        if (n == 5)
            return "05  Boat";
        return wxString::Format("%02d  Beach", n);
    }

    std::vector<FolderMove> Moves(wxSQLite3Database& db)
    {
        const int to = GetFolderIndexInside(db, trip, f.Master());
        std::vector<FolderMove> moves;
        for (int n : {2, 3, 5}) {
            const wxString name = PictureName(n) + ".JPG";
            moves.push_back({f.EventFolder() + name, trip + name, f.FolderIndex(), to});
        }
        return moves;
    }

    // Each moved picture with its follower, by the sub-folder that holds the follower.
    struct Family {
        wxString picture;
        wxString sub;
        wxString follower;
    };
    static std::vector<Family> Families()
    {
        return {{"02  Beach.JPG", "NEF/", "02  Beach.NEF"},
                {"03  Anna -- Beach.JPG", "Original/", "03  Anna -- Beach.JPG"},
                {"05  Boat.JPG", "Email/", "05  Boat.JPG"}};
    }

    // Each family stands whole in one of the two folders, with its content, and no file of it
    // is left in the other; every Folders row's files are the files in its folder.
    void ExpectFamiliesWholeAndRowsEqualFiles(const std::string& when)
    {
        SCOPED_TRACE(when);
        for (const Family& family : Families()) {
            const bool home = wxFileName::FileExists(f.EventFolder() + family.picture);
            const wxString& at = home ? f.EventFolder() : trip;
            const wxString& other = home ? trip : f.EventFolder();
            EXPECT_EQ(ReadWholeFile(at + family.picture), family.picture.ToStdString());
            EXPECT_EQ(ReadWholeFile(at + family.sub + family.follower), family.follower.ToStdString())
                << family.sub << family.follower;
            EXPECT_FALSE(wxFileName::FileExists(other + family.picture)) << family.picture;
            EXPECT_FALSE(wxFileName::FileExists(other + family.sub + family.follower)) << family.follower;
        }
        wxSQLite3ResultSet folders = f.Db().ExecuteQuery("SELECT FolderIndex, FolderName FROM Folders");
        while (folders.NextRow()) {
            const int index = folders.GetInt(0);
            const wxString path = folders.GetAsString(1);
            std::vector<wxString> rows;
            for (const auto& [name, date] : f.Rows(index))
                rows.push_back(name);
            EXPECT_EQ(static_cast<size_t>(f.RowCount(index)), rows.size()) << path;
            std::vector<wxString> files = PictureFolderFixture::FileNames(path);
            // The email copies were never recorded at home; a copy that moved gets its row.
            if (path == f.EventFolder() + "Email/")
                continue;
            EXPECT_EQ(rows, files) << path;
        }
        EXPECT_FALSE(wxFileName::Exists(ChangeJournalPath(f.Db()), wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW));
    }

    MessageRecorder messages;
    PictureFolderFixture f;
    int nef = -1;
    int original = -1;
    wxString trip;
    int tripIndex = -1;
};

// Each family of `t` stands where a move that was made, put right or refused leaves it.
void ExpectMoveDoneOrRefused(MovedFamilies& t, BatchOutcome outcome,
                             const std::vector<StayedPicture>& stayed, const std::vector<bool>& moved,
                             const std::string& when)
{
    SCOPED_TRACE(when);
    if (outcome == BatchOutcome::JournalFailed) {
        EXPECT_EQ(std::count(moved.begin(), moved.end(), true), 0);
        EXPECT_EQ(PictureFolderFixture::FileNames(t.trip).size(), 0u);
        return;
    }
    // The call that failed kept one family at home, and the user is told which.
    EXPECT_EQ(outcome, BatchOutcome::Done);
    EXPECT_EQ(stayed.size(), 1u);
    EXPECT_EQ(std::count(moved.begin(), moved.end(), false), 1);
}

} // namespace

// Each picture takes its followers into the same sub-folders of its new folder, which are made
// and recorded there, with their rows; the folder it left keeps none of them.
TEST(FamilyMoves, APictureTakesItsFollowersIntoTheSameSubFoldersThere)
{
    MovedFamilies t;
    PictureFolderFixture& f = t.f;
    const wxString& trip = t.trip;
    std::vector<bool> moved;
    std::vector<StayedPicture> stayed;
    ASSERT_EQ(MoveShown(f.Db(), NoQuestions(),
                        f.Master(), t.Moves(f.Db()), moved, nullptr, &stayed),
              BatchOutcome::Done);
    EXPECT_EQ(moved, (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(stayed.empty());
    EXPECT_EQ(PictureFolderFixture::FileNames(trip),
              (std::vector<wxString>{"02  Beach.JPG", "03  Anna -- Beach.JPG", "05  Boat.JPG"}));
    EXPECT_EQ(PictureFolderFixture::FileNames(trip + "NEF/"), std::vector<wxString>{"02  Beach.NEF"});
    EXPECT_EQ(PictureFolderFixture::FileNames(trip + "Original/"),
              std::vector<wxString>{"03  Anna -- Beach.JPG"});
    EXPECT_EQ(PictureFolderFixture::FileNames(trip + "Email/"), std::vector<wxString>{"05  Boat.JPG"});
    for (const char* sub : {"NEF/", "Original/", "Email/"})
        EXPECT_TRUE(PictureFolderFixture::FileNames(f.EventFolder() + sub).empty()) << sub;
    // The RAW file's row keeps its date under the row of its new sub-folder.
    const int tripNef = GetFolderIndexInside(f.Db(), trip + "NEF/", f.Master());
    ASSERT_NE(tripNef, -1);
    EXPECT_EQ(f.Rows(tripNef), (std::map<wxString, wxString>{{"02  Beach.NEF", "2013:07:14 10:00:02"}}));
    EXPECT_EQ(f.RowCount(t.nef), 0);
    EXPECT_EQ(f.RowCount(t.original), 0);
    EXPECT_EQ(f.RowCount(), 9);
    t.ExpectFamiliesWholeAndRowsEqualFiles("after the move");
}

// Trip keeps its RAW files in "nef": the RAW that follows a picture there joins that folder,
// with its row, instead of a second folder "NEF". A move that is not given the receiving
// folder's index receives that folder itself.
TEST(FamilyMoves, AFollowerJoinsTheTypeFolderOfItsTypeThereWhateverTheCaseOfItsName)
{
    MovedFamilies t;
    PictureFolderFixture& f = t.f;
    const wxString tripNef = t.trip + "nef/";
    MakeFolders(tripNef);
    WriteTextFile(tripNef + "01  Hills.NEF", "01  Hills.NEF");
    std::vector<FolderMove> moves = t.Moves(f.Db());
    for (FolderMove& m : moves)
        m.toFolder = -1;
    std::vector<bool> moved;
    ASSERT_EQ(MoveShown(f.Db(), NoQuestions(), f.Master(), moves, moved), BatchOutcome::Done);
    EXPECT_EQ(moved, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(wxDirExists(t.trip + "NEF"));
    EXPECT_EQ(PictureFolderFixture::FileNames(tripNef),
              (std::vector<wxString>{"01  Hills.NEF", "02  Beach.NEF"}));
    const int nefIndex = GetFolderIndexInside(f.Db(), tripNef, f.Master());
    ASSERT_NE(nefIndex, -1);
    EXPECT_EQ(f.Rows(nefIndex), (std::map<wxString, wxString>{{"02  Beach.NEF", "2013:07:14 10:00:02"}}));
    EXPECT_EQ(f.RowCount(t.tripIndex), 3);
    EXPECT_TRUE(t.messages.Texts().empty());
}

// A follower that cannot reach its place keeps its picture at home with all its files and
// rows, and says why; the other pictures go with their followers.
TEST(FamilyMoves, AFollowerThatCannotGoKeepsItsPictureAtHome)
{
    struct Case {
        const char* what;
        std::function<void(MovedFamilies&)> arrange;
        wxString picture; // the one that stays
        wxString file;    // the file that could not go
        int error;
    };
    const std::vector<Case> cases = {
        {"the RAW file's rename fails",
         [](MovedFamilies& t) {
             SetPathErrorHook([&t](const char* site, const char* path) {
                 return std::string(site) == "rename" &&
                                wxString::FromUTF8(path) == t.f.EventFolder() + "NEF/02  Beach.NEF"
                            ? EIO
                            : 0;
             });
         },
         "02  Beach.JPG", "NEF/02  Beach.NEF", EIO},
        // A file there without its picture would be set aside; a folder in the way is not.
        {"the kept original's name is taken there",
         [](MovedFamilies& t) { MakeFolders(t.trip + "Original/03  Anna -- Beach.JPG"); },
         "03  Anna -- Beach.JPG", "Original/03  Anna -- Beach.JPG", EEXIST},
        {"the e-mail folder cannot be made there",
         [](MovedFamilies&) { FailPlatformCall("mkdir", 3, ENOSPC); },
         "05  Boat.JPG", "Email/05  Boat.JPG", ENOSPC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MovedFamilies t;
        c.arrange(t);
        std::vector<bool> moved;
        std::vector<StayedPicture> stayed;
        const BatchOutcome outcome =
            MoveShown(t.f.Db(), NoQuestions(),
                      t.f.Master(), t.Moves(t.f.Db()), moved, nullptr, &stayed);
        SetPathErrorHook({});
        SetErrorHook({});
        ASSERT_EQ(outcome, BatchOutcome::Done);
        ASSERT_EQ(stayed.size(), 1u);
        EXPECT_EQ(stayed[0].picture, t.f.EventFolder() + c.picture);
        EXPECT_EQ(stayed[0].file, t.f.EventFolder() + c.file);
        EXPECT_EQ(stayed[0].error, c.error);
        EXPECT_NE(StayedPicturesText(stayed, true).Find(SystemReasonText(c.error)), wxNOT_FOUND)
            << StayedPicturesText(stayed, true);
        EXPECT_TRUE(wxFileName::FileExists(t.f.EventFolder() + c.picture));
        EXPECT_TRUE(wxFileName::FileExists(t.f.EventFolder() + c.file));
        EXPECT_EQ(std::count(moved.begin(), moved.end(), true), 2);
        EXPECT_EQ(t.f.RowCount(), 10);
        if (c.error == EEXIST) {
            ASSERT_TRUE(wxRmdir(t.trip + "Original/03  Anna -- Beach.JPG"));
        }
        t.ExpectFamiliesWholeAndRowsEqualFiles(c.what);
    }
}

// Another program holds the database: the move asks before any folder is made or recorded.
// Answered No, nothing changed; answered Yes once the other program let go, every picture goes
// with its followers. A folder that then cannot be recorded stops the whole move with the
// database's reason, and nothing moves.
TEST(FamilyMoves, AHeldDatabaseOrAFolderThatCannotBeRecordedMovesAllOrNothing)
{
    enum class Fault { HeldNo, HeldYes, FolderRefused };
    const struct {
        const char* name;
        Fault fault;
        BatchOutcome outcome;
    } cases[] = {
        {"held, answered No", Fault::HeldNo, BatchOutcome::JournalFailed},
        {"held, answered Yes once the other let go", Fault::HeldYes, BatchOutcome::Done},
        {"a folder's row refused", Fault::FolderRefused, BatchOutcome::DatabaseFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MovedFamilies t;
        PictureFolderFixture& f = t.f;
        const std::vector<FolderMove> moves = t.Moves(f.Db());
        const int rows = f.RowCount();
        wxSQLite3Database other;
        if (c.fault == Fault::FolderRefused) {
            f.Db().ExecuteUpdate("CREATE TRIGGER RefuseFolder BEFORE INSERT ON Folders "
                                 "BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
        } else {
            other.Open(f.Db().GetDatabaseFilename("main"));
            other.ExecuteUpdate("BEGIN IMMEDIATE");
            other.ExecuteUpdate("UPDATE Folders SET FolderYear = FolderYear");
        }
        std::vector<wxString> tripWhileAsked;
        QuestionRecorder questions([&](const UserQuestion&) {
            tripWhileAsked = PictureFolderFixture::FileNames(t.trip);
            wxDir dir(t.trip);
            tripWhileAsked.push_back(dir.HasSubDirs() ? "sub-folders" : "no sub-folder");
            if (c.fault == Fault::HeldYes)
                other.ExecuteUpdate("COMMIT");
            return c.fault == Fault::HeldYes;
        });
        std::vector<bool> moved;
        wxString databaseError;
        const BatchOutcome outcome =
            MoveShown(f.Db(), questions, f.Master(), moves, moved, &databaseError);
        if (other.IsOpen() && !other.GetAutoCommit())
            other.ExecuteUpdate("ROLLBACK");
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_TRUE(f.Db().GetAutoCommit());
        EXPECT_EQ(questions.Asked().size(), c.fault == Fault::FolderRefused ? 0u : 1u);
        if (c.fault != Fault::FolderRefused)
            EXPECT_EQ(tripWhileAsked, std::vector<wxString>{"no sub-folder"});
        const bool all = c.fault == Fault::HeldYes;
        EXPECT_EQ(moved, std::vector<bool>(3, all));
        EXPECT_EQ(PictureFolderFixture::FileNames(t.trip).size(), all ? 3u : 0u);
        EXPECT_EQ(PictureFolderFixture::FileNames(t.trip + "NEF/").size(), all ? 1u : 0u);
        EXPECT_EQ(PictureFolderFixture::FileNames(f.EventFolder()).size(), all ? 9u : 12u);
        // A sub-folder that the move made for a follower goes again when the move fails.
        if (!all && wxDirExists(t.trip))
            EXPECT_FALSE(wxDir(t.trip).HasSubDirs());
        // The rows of the event folder's pictures: three went with them.
        EXPECT_EQ(f.RowCount(), all ? rows - 3 : rows);
        EXPECT_EQ(f.RowCount(t.nef), all ? 0 : 1);
        // The folder and the database's reason, told once.
        if (c.fault == Fault::FolderRefused)
            EXPECT_EQ(t.messages.Texts(), std::vector<wxString>{"The folder '" + t.trip + "NEF/' could not be "
                                                                "recorded in the database (injected failure)"});
        EXPECT_FALSE(wxFileName::Exists(ChangeJournalPath(f.Db())));
        t.ExpectFamiliesWholeAndRowsEqualFiles(c.name);
    }
}

// Files of the receiving folder's follower folders without a picture of their name: the one
// whose name a picture coming in takes is set aside first, in the move's unit and with its row,
// whether that picture brings a follower of that name or not, and the user is told once; a
// video no picture takes keeps its name.
TEST(FamilyMoves, AFileThereWithoutItsPictureIsSetAsideBeforeAPictureTakesItsName)
{
    MovedFamilies t;
    PictureFolderFixture& f = t.f;
    const wxString& trip = t.trip;
    const int tripOriginal = InsertFolderRecord(f.Db(), f.Master(), trip + "Original/");
    const int tripNef = InsertFolderRecord(f.Db(), f.Master(), trip + "NEF/");
    const int tripMov = InsertFolderRecord(f.Db(), f.Master(), trip + "MOV/");
    MakeFolders(trip + "Original");
    MakeFolders(trip + "NEF");
    MakeFolders(trip + "MOV");
    f.AddFile(trip + "Original/", "03  Anna -- Beach.JPG", "2013:08:01 09:00:00", tripOriginal, "another's");
    f.AddFile(trip + "NEF/", "05  Boat.NEF", "2013:08:01 09:00:01", tripNef, "a RAW shot alone");
    f.AddFile(trip + "MOV/", "06  Beach.MOV", "2013:08:01 09:00:02", tripMov, "a video");

    std::vector<bool> moved;
    std::vector<StayedPicture> stayed;
    ASSERT_EQ(MoveShown(f.Db(), NoQuestions(), f.Master(), t.Moves(f.Db()), moved, nullptr,
                        &stayed),
              BatchOutcome::Done);
    EXPECT_EQ(moved, (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(stayed.empty());
    EXPECT_EQ(PictureFolderFixture::FileNames(trip + "Original/"),
              (std::vector<wxString>{"03  Anna -- Beach.JPG", "03  Anna -- Beach.set-aside.JPG"}));
    EXPECT_EQ(ReadWholeFile(trip + "Original/03  Anna -- Beach.JPG"), "03  Anna -- Beach.JPG");
    EXPECT_EQ(ReadWholeFile(trip + "Original/03  Anna -- Beach.set-aside.JPG"), "another's");
    EXPECT_EQ(PictureFolderFixture::FileNames(trip + "NEF/"),
              (std::vector<wxString>{"02  Beach.NEF", "05  Boat.set-aside.NEF"}));
    EXPECT_EQ(ReadWholeFile(trip + "NEF/05  Boat.set-aside.NEF"), "a RAW shot alone");
    EXPECT_EQ(PictureFolderFixture::FileNames(trip + "MOV/"), std::vector<wxString>{"06  Beach.MOV"});
    EXPECT_EQ(f.Rows(tripOriginal), (std::map<wxString, wxString>{
                                        {"03  Anna -- Beach.JPG", "2013:07:14 10:00:03"},
                                        {"03  Anna -- Beach.set-aside.JPG", "2013:08:01 09:00:00"}}));
    EXPECT_EQ(f.Rows(tripNef), (std::map<wxString, wxString>{{"02  Beach.NEF", "2013:07:14 10:00:02"},
                                                             {"05  Boat.set-aside.NEF", "2013:08:01 09:00:01"}}));
    EXPECT_EQ(f.Rows(tripMov), (std::map<wxString, wxString>{{"06  Beach.MOV", "2013:08:01 09:00:02"}}));
    EXPECT_EQ(t.messages.Texts(),
              std::vector<wxString>{"These files had no picture of their name; they were set aside under new "
                                    "names, so that the pictures given their names do not take them:\n" +
                                    trip + "Original/03  Anna -- Beach.JPG  ->  03  Anna -- Beach.set-aside.JPG\n" +
                                    trip + "NEF/05  Boat.NEF  ->  05  Boat.set-aside.NEF"});
    EXPECT_FALSE(wxFileName::Exists(ChangeJournalPath(f.Db()), wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW));
}

// Killed at every moment of the move, or with any file call of it failing, the move leaves
// every family whole in one folder and the rows equal to the files once the recovery of the
// next start has run.
TEST(FamilyMoves, AKillOrAFailingCallAtAnyMomentLeavesEveryFamilyWhole)
{
    struct Moment {
        const char* site;
        int count;
    };
    std::vector<Moment> moments = {{"renames.journal-written", 1},
                                   {"renames.before-commit", 1},
                                   {"renames.committed", 1}};
    for (int k = 1; k <= 6; ++k)
        moments.push_back({"renames.renamed", k});
    for (const Moment& moment : moments) {
        MovedFamilies t;
        const ChildEnd end = RunInChild([&] {
            wxSQLite3Database db;
            OpenPictureDatabase(db, DatabasePathOf(t.f.Master()));
            KillAtFaultPoint(moment.site, moment.count);
            std::vector<bool> moved;
            MoveShown(db, NoQuestions(), t.f.Master(), t.Moves(db), moved);
        });
        const std::string when = std::string("killed at ") + moment.site + " " + std::to_string(moment.count);
        ASSERT_TRUE(end.killed) << when;
        RecoverInterruptedChange(t.f.Db());
        t.ExpectFamiliesWholeAndRowsEqualFiles(when);
    }
    for (const char* site : {"rename", "mkdir"}) {
        for (int k = 1;; ++k) {
            MovedFamilies t;
            int calls = 0;
            SetErrorHook([&calls, site, k](const char* at) {
                if (std::string(at) != site)
                    return 0;
                return ++calls == k ? EIO : 0;
            });
            std::vector<bool> moved;
            std::vector<StayedPicture> stayed;
            const BatchOutcome outcome =
                MoveShown(t.f.Db(), NoQuestions(),
                          t.f.Master(), t.Moves(t.f.Db()), moved, nullptr, &stayed);
            SetErrorHook({});
            const std::string when = std::string(site) + " call " + std::to_string(k) + " failing";
            RecoverInterruptedChange(t.f.Db());
            t.ExpectFamiliesWholeAndRowsEqualFiles(when);
            if (calls < k)
                break;
            ExpectMoveDoneOrRefused(t, outcome, stayed, moved, when);
        }
    }
}

// Killed at every moment of the move, after it made "NEF", "Original" and "Email" in the folder
// it moves to: the start takes away each of them the recovery left empty, with any row it had,
// and leaves the user's empty folder there.
TEST(FamilyMoves, TheFoldersAKilledMoveMadeGoAtTheNextStartWhenEmpty)
{
    std::vector<std::pair<const char*, int>> moments = {{"renames.journal-written", 1},
                                                        {"renames.before-commit", 1},
                                                        {"renames.committed", 1}};
    for (int k = 1; k <= 6; ++k)
        moments.push_back({"renames.renamed", k});
    for (const auto& [site, count] : moments) {
        const std::string when = std::string("killed at ") + site + " " + std::to_string(count);
        SCOPED_TRACE(when);
        MovedFamilies t;
        ASSERT_TRUE(MakeFolders(t.trip + "Fav"));
        const ChildEnd end = RunInChild([&] {
            wxSQLite3Database db;
            OpenPictureDatabase(db, DatabasePathOf(t.f.Master()));
            KillAtFaultPoint(site, count);
            std::vector<bool> moved;
            MoveShown(db, NoQuestions(), t.f.Master(), t.Moves(db), moved);
        });
        ASSERT_TRUE(end.killed);
        RecoverAtStart(t.f.Db(), t.f.Master());
        SetTemporaryRecorder({});
        const bool moved = wxFileName::FileExists(t.trip + "02  Beach.JPG");
        for (const char* sub : {"NEF", "Original", "Email"}) {
            EXPECT_EQ(wxDirExists(t.trip + sub), moved) << sub;
            EXPECT_EQ(GetFolderIndexInside(t.f.Db(), t.trip + sub + "/", t.f.Master()) >= 0, moved) << sub;
        }
        EXPECT_TRUE(wxDirExists(t.trip + "Fav"));
        t.ExpectFamiliesWholeAndRowsEqualFiles(when);
    }
}

// Moved to a folder of another year, the pictures and the files that follow them take the year
// of their new year folder, and a date that only their old folder's name gave is that of the
// new one: their rows are those a rebuild writes from the disk.
TEST(FolderMovesAcrossYears, TheRowsTakeTheYearAndTheFolderDateOfTheirNewFolder)
{
    PictureFolderFixture f;
    const wxString market = f.Master() + "2010s/2016/2016 12 10 Market/";
    const wxString summer = f.Master() + "2010s/2017/2017 08 01 Summer/";
    ASSERT_TRUE(MakeFolders(summer));
    const auto recorded = [&f](const wxString& folder) {
        EXPECT_TRUE(MakeFolders(folder));
        const int index = InsertFolderRecord(f.Db(), f.Master(), folder);
        EXPECT_NE(index, -1);
        return index;
    };
    const int marketIndex = recorded(market);
    const int summerIndex = recorded(summer);
    const auto put = [&f](const wxString& folder, int index, const wxString& name,
                          const std::string& exifDate, const wxString& rowDate) {
        if (exifDate.empty()) {
            ASSERT_TRUE(WriteTextFile(folder + name, "no picture data"));
        } else {
            CameraJpeg jpeg;
            jpeg.dateTimeOriginal = exifDate;
            ASSERT_TRUE(WriteCameraJpeg(folder + name, jpeg));
        }
        ASSERT_TRUE(InsertFileRecord(f.Db(), "2016", name, FileTypeOf(name), rowDate, index));
    };
    for (int n = 1; n <= 6; ++n) {
        const std::string date = wxString::Format("2016:12:10 10:00:%02d", n).ToStdString();
        put(market, marketIndex, wxString::Format("%02d  Market.JPG", n), date, date);
    }
    put(market + "NEF/", recorded(market + "NEF/"), "02  Market.NEF", "", "2016:12:10");
    put(market + "Email/", recorded(market + "Email/"), "02  Market.JPG", "2016:12:10 10:00:02",
        "2016:12:10 10:00:02");
    // A kept original without a date of its own, whose row holds what it was once given: its
    // folder's name.
    put(market + "Original/", recorded(market + "Original/"), "03  Market.JPG", "",
        "2016 12 10 Market");

    std::vector<FolderMove> moves;
    for (const char* name : {"02  Market.JPG", "03  Market.JPG"})
        moves.push_back({market + name, summer + name, marketIndex, summerIndex});
    std::vector<bool> moved;
    ASSERT_EQ(MoveShown(f.Db(), NoQuestions(), f.Master(), moves, moved), BatchOutcome::Done);
    ASSERT_EQ(moved, (std::vector<bool>{true, true}));

    using YearAndDate = std::pair<wxString, wxString>;
    const auto row = [&f](const wxString& folder, const wxString& name) {
        wxSQLite3Statement s = f.Db().PrepareStatement(
            "SELECT FileYear, PictureDate FROM Files WHERE FolderIndex = ? AND FileName = ?");
        s.Bind(1, GetFolderIndex(f.Db(), folder));
        s.Bind(2, name);
        std::vector<YearAndDate> found;
        wxSQLite3ResultSet r = s.ExecuteQuery();
        while (r.NextRow())
            found.emplace_back(r.GetAsString(0), r.GetAsString(1));
        EXPECT_EQ(found.size(), 1u) << folder << name;
        return found.empty() ? YearAndDate() : found[0];
    };
    EXPECT_EQ(row(summer, "02  Market.JPG"), YearAndDate("2017", "2016:12:10 10:00:02"));
    EXPECT_EQ(row(summer, "03  Market.JPG"), YearAndDate("2017", "2016:12:10 10:00:03"));
    EXPECT_EQ(row(summer + "NEF/", "02  Market.NEF"), YearAndDate("2017", "2017:08:01"));
    EXPECT_EQ(row(summer + "Email/", "02  Market.JPG"), YearAndDate("2017", "2016:12:10 10:00:02"));
    EXPECT_EQ(row(summer + "Original/", "03  Market.JPG"), YearAndDate("2017", "2017:08:01"));
    EXPECT_EQ(RowsUnlikeRebuild(f.Db(), f.Master()), std::vector<std::string>{});
}
