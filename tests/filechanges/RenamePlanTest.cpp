/*
 * Checks that renaming pictures by caption moves the picture, its companion files in the sub
 * folders and their database rows as one change, and that the undo reverses it. A RenamePlan is
 * filled with pictures, told the master folder and executed; its Record is then what UndoRename
 * works from. Most outcomes are judged by comparing snapshots of names and rows taken before and
 * after. Failures come from names already taken, from database updates made to fail and from a
 * hook that makes a single rename report an error. A companion that cannot move holds back just
 * its own picture, while a taken picture name or a database failure stops the whole plan.
 */
#include "base/FolderRecords.h"
#include "mainpanel/CaptionFields.h"
#include "filechanges/PictureFollowers.h"
#include "filechanges/RenamePlan.h"
#include "support/ShownChange.h"

#include "platform/FaultPoint.h"
#include "support/MessageRecorder.h"
#include "support/NoQuestions.h"
#include "support/PictureFolderFixture.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <cerrno>
#include <string>

namespace {

// The undo as its window runs it, its messages shown.
bool UndoShown(wxSQLite3Database& db, const RenameRecord& record, wxString* problem = nullptr,
               std::vector<StayedPicture>* stayed = nullptr)
{
    // The messages are gathered during the undo and shown only after it has returned, whether it
    // succeeded or not.
    ChangeMessages told;
    const bool undone = UndoRename(db, NoQuestions(), record, told, problem, stayed);
    Show(told);
    return undone;
}

// Five numbered pictures, a RAW copy and an "Original" copy of the first two, and files that
// only look like companions.
class RenamePlanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The seconds of the date follow the number, so picture 04 carries 10:00:04 and a row can
        // be recognised by its date after its name has changed.
        for (int i = 1; i <= 5; ++i)
            f.AddPicture(wxString::Format("0%d--.JPG", i), wxString::Format("2013:07:14 10:00:0%d", i));
        nef = f.AddSubFolder("NEF");
        original = f.AddSubFolder("Original");
        f.AddFile(f.EventFolder() + "NEF/", "01--.NEF", "2013:07:14 10:00:01", nef);
        f.AddFile(f.EventFolder() + "NEF/", "02--.NEF", "2013:07:14 10:00:02", nef);
        f.AddFile(f.EventFolder() + "Original/", "01--.JPG", "2013:07:14 10:00:01", original);
        // These three must never move with picture 01: one merely begins with its name, one is a
        // hidden file, and one has the exact name but lies in a hidden folder.
        f.AddFile(f.EventFolder() + "NEF/", "01--X.NEF", "2013:07:14 11:00:00", nef);
        f.AddFile(f.EventFolder() + "NEF/", ".01--.NEF", "");
        MakeFolders(f.EventFolder() + ".cache");
        f.AddFile(f.EventFolder() + ".cache/", "01--.JPG", "");
    }

    // Every selected picture gets prefix + caption.
    RenamePlan Plan(const std::vector<int>& numbers, const wxString& prefix, const wxString& caption)
    {
        // The extension is given once for the plan, and the names are added without it. With the
        // prefix "Paris -- " and the caption "Eiffel", 01-- becomes 01  Paris -- Eiffel; with both
        // empty the name stays 01--.
        RenamePlan plan(".JPG");
        for (int n : numbers) {
            const wxString old = wxString::Format("0%d--", n);
            plan.Add({n - 1, f.EventFolder(), old, CaptionedName(old, 2, prefix, caption),
                      f.FolderIndex(), {}});
        }
        // Companions are looked for only when the plan is executed, so the master folder may be
        // set after the pictures are added, as here, or before them.
        plan.SetMasterFolder(f.Master());
        return plan;
    }

    // The defaulted comparison covers file names and rows with their dates, but not file contents;
    // tests that could mix up two files read the contents as well.
    struct Snapshot {
        std::vector<wxString> event, raw, originals, hidden;
        std::map<wxString, wxString> eventRows, rawRows, originalRows;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot Take()
    {
        return {PictureFolderFixture::FileNames(f.EventFolder()),
                PictureFolderFixture::FileNames(f.EventFolder() + "NEF/"),
                PictureFolderFixture::FileNames(f.EventFolder() + "Original/"),
                PictureFolderFixture::FileNames(f.EventFolder() + ".cache/"),
                f.Rows(), f.Rows(nef), f.Rows(original)};
    }

    PictureFolderFixture f;
    int nef = -1;
    int original = -1;
};

} // namespace

// The listing does not yet match names to pictures, so 01--X.NEF is in it. The event folder's own
// pictures, the hidden file and the hidden folder are left out.
TEST_F(RenamePlanTest, CompanionFilesAreListedBelowTheSubFoldersOnly)
{
    const std::vector<wxString> expected = {
        f.EventFolder() + "NEF/01--.NEF", f.EventFolder() + "NEF/01--X.NEF",
        f.EventFolder() + "NEF/02--.NEF", f.EventFolder() + "Original/01--.JPG"};
    EXPECT_EQ(PictureFollowers::ListFiles(f.EventFolder()), expected);
}

TEST_F(RenamePlanTest, RenamesPicturesCompanionsAndRowsTogether)
{
    RenamePlan plan = Plan({1, 2, 4}, "Paris -- ", "Eiffel");
    ASSERT_EQ(plan.Execute(f.Db(), NoQuestions()), RenamePlan::Outcome::Done) << plan.Problem();
    // Picture 01 brings a RAW copy and an original, 02 a RAW copy and 04 nothing: 2 + 1 + 0 = 3.
    EXPECT_EQ(plan.CompanionsRenamed(), 3);

    const Snapshot s = Take();
    EXPECT_EQ(s.event, (std::vector<wxString>{"01  Paris -- Eiffel.JPG", "02  Paris -- Eiffel.JPG",
                                              "03--.JPG", "04  Paris -- Eiffel.JPG", "05--.JPG"}));
    EXPECT_EQ(s.raw, (std::vector<wxString>{".01--.NEF", "01  Paris -- Eiffel.NEF", "01--X.NEF",
                                            "02  Paris -- Eiffel.NEF"}));
    EXPECT_EQ(s.originals, (std::vector<wxString>{"01  Paris -- Eiffel.JPG"}));
    EXPECT_EQ(s.hidden, (std::vector<wxString>{"01--.JPG"}));
    // Each row keeps its own date.
    EXPECT_EQ(s.eventRows.at("01  Paris -- Eiffel.JPG"), "2013:07:14 10:00:01");
    EXPECT_EQ(s.eventRows.at("04  Paris -- Eiffel.JPG"), "2013:07:14 10:00:04");
    EXPECT_EQ(s.eventRows.at("03--.JPG"), "2013:07:14 10:00:03");
    EXPECT_EQ(s.eventRows.size(), 5u);
    EXPECT_EQ(s.rawRows.at("02  Paris -- Eiffel.NEF"), "2013:07:14 10:00:02");
    EXPECT_EQ(s.rawRows.at("01--X.NEF"), "2013:07:14 11:00:00");
    EXPECT_EQ(s.originalRows.at("01  Paris -- Eiffel.JPG"), "2013:07:14 10:00:01");
}

TEST_F(RenamePlanTest, ATakenTargetChangesNothing)
{
    // The name wanted by the last of the three pictures is taken, so the snapshot also shows that
    // 01 and 02, whose names were free, were not left renamed.
    f.AddFile(f.EventFolder(), "04  Beach.JPG", "");
    const Snapshot before = Take();
    RenamePlan plan = Plan({1, 2, 4}, "", "Beach");
    EXPECT_EQ(plan.Execute(f.Db(), NoQuestions()), RenamePlan::Outcome::TargetExists);
    EXPECT_EQ(plan.Problem(), f.EventFolder() + "04  Beach.JPG");
    EXPECT_EQ(Take(), before);
}

TEST_F(RenamePlanTest, ADatabaseFailurePutsEverythingBack)
{
    const Snapshot before = Take();
    // The refused update belongs to the third of four pictures, so there are pictures on both
    // sides of the failure that must end up at their old names.
    f.FailUpdatesContaining("04  Beach");
    RenamePlan plan = Plan({1, 2, 4, 5}, "", "Beach");
    EXPECT_EQ(plan.Execute(f.Db(), NoQuestions()), RenamePlan::Outcome::DatabaseFailed);
    EXPECT_NE(plan.Problem().Find("injected failure"), wxNOT_FOUND) << plan.Problem();
    // No transaction may be left open after the failure; otherwise later writes would silently
    // become part of it.
    EXPECT_TRUE(f.Db().GetAutoCommit());
    EXPECT_EQ(Take(), before);
}

// A file there without its picture would be set aside; a folder in the way is not.
TEST_F(RenamePlanTest, ACompanionThatCannotBeRenamedKeepsItsNameAndRow)
{
    MakeFolders(f.EventFolder() + "NEF/02  Beach.NEF");
    RenamePlan plan = Plan({1, 2}, "", "Beach");
    ASSERT_EQ(plan.Execute(f.Db(), NoQuestions()), RenamePlan::Outcome::Done);
    // Both are companions of picture 01. Picture 02 contributes none, as its only companion is the
    // one that is blocked.
    EXPECT_EQ(plan.CompanionsRenamed(), 2);
    const Snapshot s = Take();
    EXPECT_EQ(s.raw, (std::vector<wxString>{".01--.NEF", "01  Beach.NEF", "01--X.NEF", "02--.NEF"}));
    // A file added without a text holds its own name, so this shows that the RAW copy itself was
    // not touched.
    EXPECT_EQ(ReadWholeFile(f.EventFolder() + "NEF/02--.NEF"), "02--.NEF");
    EXPECT_EQ(s.rawRows.count("02--.NEF"), 1u);
    // Its picture keeps its name and row too; the other picture goes on.
    EXPECT_EQ(s.eventRows.count("02--.JPG"), 1u);
    EXPECT_EQ(s.event[1], "02--.JPG");
    EXPECT_EQ(s.eventRows.count("01  Beach.JPG"), 1u);
    EXPECT_TRUE(plan.Renamed(0));
    EXPECT_FALSE(plan.Renamed(1));
    ASSERT_EQ(plan.Stayed().size(), 1u);
    EXPECT_EQ(plan.Stayed()[0].picture, f.EventFolder() + "02--.JPG");
    // The folder in the way is reported as a name that exists already, and the outcome is still
    // Done, so a caller has to look at Stayed to learn of it.
    EXPECT_EQ(plan.Stayed()[0].error, EEXIST);
}

// A RAW file left without its picture bears the name a caption gives another picture: it is
// set aside in the rename's unit, with its row, the user told once, and the picture's own RAW
// file takes the name; the undo puts every file and row back.
TEST_F(RenamePlanTest, AFileWithoutItsPictureIsSetAsideBeforeACaptionGivesItsName)
{
    // Its own text and its earlier date, 09:00:00, set this file and its row apart from the RAW
    // copy of picture 02, which takes over the name.
    f.AddFile(f.EventFolder() + "NEF/", "02  Beach.NEF", "2013:07:14 09:00:00", nef, "a RAW alone");
    const Snapshot before = Take();
    RenamePlan plan = Plan({1, 2}, "", "Beach");
    ASSERT_EQ(plan.Execute(f.Db(), NoQuestions()), RenamePlan::Outcome::Done);
    // The file set aside is not counted: two companions of picture 01 and one of picture 02 make
    // 3.
    EXPECT_EQ(plan.CompanionsRenamed(), 3);
    EXPECT_TRUE(plan.Stayed().empty());
    const Snapshot s = Take();
    EXPECT_EQ(s.raw, (std::vector<wxString>{".01--.NEF", "01  Beach.NEF", "01--X.NEF", "02  Beach.NEF",
                                            "02  Beach.set-aside.NEF"}));
    EXPECT_EQ(ReadWholeFile(f.EventFolder() + "NEF/02  Beach.NEF"), "02--.NEF");
    EXPECT_EQ(ReadWholeFile(f.EventFolder() + "NEF/02  Beach.set-aside.NEF"), "a RAW alone");
    EXPECT_EQ(s.rawRows.at("02  Beach.NEF"), "2013:07:14 10:00:02");
    EXPECT_EQ(s.rawRows.at("02  Beach.set-aside.NEF"), "2013:07:14 09:00:00");
    EXPECT_EQ(plan.Told().texts,
              std::vector<wxString>{"These files had no picture of their name; they were set aside under "
                                    "new names, so that the pictures given their names do not take "
                                    "them:\n" + f.EventFolder() + "NEF/02  Beach.NEF  ->  02  Beach.set-aside.NEF"});

    wxString problem;
    // The order matters in the undo: 02  Beach.NEF has to go back to 02--.NEF before the file set
    // aside can have that name again. The snapshot includes the rows, so both must return.
    ASSERT_TRUE(UndoShown(f.Db(), plan.Record(), &problem)) << problem;
    EXPECT_EQ(Take(), before);
}

// A companion whose rename the system refuses keeps its picture and the picture's other
// companions at their names, in the rename and in its undo, and the reason is told.
TEST_F(RenamePlanTest, ACompanionTheSystemCannotRenameKeepsItsPictureAndSaysWhy)
{
    // Gives picture 02 a second companion, one that could be renamed without trouble, to show that
    // it is held back together with the refused RAW copy.
    f.AddFile(f.EventFolder() + "Original/", "02--.JPG", "2013:07:14 10:00:02", original);
    // Makes the rename of one exact path report EIO and lets every other call through by returning
    // 0. The path is captured by value because the hook is called long after this function has
    // returned.
    const auto failRenameOf = [](const wxString& path) {
        SetPathErrorHook([path](const char* site, const char* from) {
            return std::string(site) == "rename" && wxString::FromUTF8(from) == path ? EIO : 0;
        });
    };
    const Snapshot before = Take();
    failRenameOf(f.EventFolder() + "NEF/02--.NEF");
    RenamePlan plan = Plan({1, 2, 3}, "", "Beach");
    const RenamePlan::Outcome outcome = plan.Execute(f.Db(), NoQuestions());
    // Removed before the outcome is checked: a failing ASSERT leaves the test at once, and the
    // hook would then stay set for whatever runs next.
    SetPathErrorHook({});
    ASSERT_EQ(outcome, RenamePlan::Outcome::Done);
    Snapshot s = Take();
    // Picture 03, which comes after the refused one, is renamed all the same.
    EXPECT_EQ(s.event, (std::vector<wxString>{"01  Beach.JPG", "02--.JPG", "03  Beach.JPG", "04--.JPG",
                                              "05--.JPG"}));
    EXPECT_EQ(s.raw, (std::vector<wxString>{".01--.NEF", "01  Beach.NEF", "01--X.NEF", "02--.NEF"}));
    EXPECT_EQ(s.originals, (std::vector<wxString>{"01  Beach.JPG", "02--.JPG"}));
    EXPECT_EQ(s.eventRows.count("02--.JPG"), 1u);
    EXPECT_EQ(s.originalRows.count("02--.JPG"), 1u);
    ASSERT_EQ(plan.Stayed().size(), 1u);
    EXPECT_EQ(StayedPicturesText(plan.Stayed()),
              "Picture '" + f.EventFolder() + "02--.JPG' keeps its name, and so do the files that go "
              "with it: '" + f.EventFolder() + "NEF/02--.NEF' could not be renamed. The system says: "
              "Input/output error.");
    EXPECT_FALSE(plan.Renamed(1));

    // The undo: the picture whose RAW file cannot get its name back keeps the new one with it.
    RenamePlan second = Plan({2}, "", "Sea");
    ASSERT_EQ(second.Execute(f.Db(), NoQuestions()), RenamePlan::Outcome::Done);
    // This time the Original copy is refused. The RAW copy could go back but must keep its Sea
    // name, as the picture and its companions share one name or do not move.
    failRenameOf(f.EventFolder() + "Original/02  Sea.JPG");
    std::vector<StayedPicture> stayed;
    wxString problem;
    // The undo reports success even though a picture stayed; the list passed in is where the
    // caller learns which one and why.
    const bool undone = UndoShown(f.Db(), second.Record(), &problem, &stayed);
    SetPathErrorHook({});
    ASSERT_TRUE(undone) << problem;
    s = Take();
    EXPECT_EQ(s.event[1], "02  Sea.JPG");
    EXPECT_EQ(s.raw, (std::vector<wxString>{".01--.NEF", "01  Beach.NEF", "01--X.NEF", "02  Sea.NEF"}));
    EXPECT_EQ(s.originals, (std::vector<wxString>{"01  Beach.JPG", "02  Sea.JPG"}));
    EXPECT_EQ(s.eventRows.count("02  Sea.JPG"), 1u);
    EXPECT_EQ(s.rawRows.count("02  Sea.NEF"), 1u);
    ASSERT_EQ(stayed.size(), 1u);
    EXPECT_EQ(stayed[0].picture, f.EventFolder() + "02  Sea.JPG");
    EXPECT_EQ(stayed[0].error, EIO);
    // Without the failure the first rename is taken back whole.
    ASSERT_TRUE(UndoShown(f.Db(), plan.Record(), &problem)) << problem;
    // The second record can be used again, because its first undo moved nothing: the one picture
    // in it stayed with its companions. The two records concern different pictures, 01 and 03
    // against 02, so neither undo stands in the other's way.
    ASSERT_TRUE(UndoShown(f.Db(), second.Record(), &problem)) << problem;
    EXPECT_EQ(Take(), before);
}

TEST_F(RenamePlanTest, UndoGivesNamesRowsAndDatesBack)
{
    const Snapshot before = Take();
    RenamePlan plan = Plan({1, 2, 3}, "Rome -- ", "Forum");
    ASSERT_EQ(plan.Execute(f.Db(), NoQuestions()), RenamePlan::Outcome::Done);
    // Without this check the test would also pass if the rename had done nothing.
    ASSERT_NE(Take(), before);
    wxString problem;
    ASSERT_TRUE(UndoShown(f.Db(), plan.Record(), &problem)) << problem;
    EXPECT_EQ(Take(), before);
}

TEST_F(RenamePlanTest, UndoThatFailsLeavesTheRenameInPlace)
{
    RenamePlan plan = Plan({1, 2}, "", "Beach");
    ASSERT_EQ(plan.Execute(f.Db(), NoQuestions()), RenamePlan::Outcome::Done);
    const Snapshot renamed = Take();
    // Set only after the rename, so that it strikes the undo, which has to write 02-- back into
    // the rows. Picture 01, whose own rows are not refused, must keep its new name too.
    f.FailUpdatesContaining("02--");
    wxString problem;
    EXPECT_FALSE(UndoShown(f.Db(), plan.Record(), &problem));
    EXPECT_EQ(Take(), renamed);
}

TEST_F(RenamePlanTest, RenamingToTheSameNameChangesNothing)
{
    const Snapshot before = Take();
    // With no prefix and no caption the new name equals the old one. That counts as Done, and the
    // empty record tells the caller there is nothing to undo.
    RenamePlan plan = Plan({3}, "", "");
    ASSERT_EQ(plan.Execute(f.Db(), NoQuestions()), RenamePlan::Outcome::Done);
    EXPECT_TRUE(plan.Record().Empty());
    EXPECT_EQ(Take(), before);
}

// A companions' folder without a row of its own must not take the row of an old copy of the
// collection elsewhere on disk whose path merely ends the same way.
TEST_F(RenamePlanTest, CompanionsNeverRenameRowsOfFoldersOutsideTheMasterFolder)
{
    MakeFolders(f.EventFolder() + "MOV/");
    f.AddFile(f.EventFolder() + "MOV/", "01--.MOV", "");
    // The event folder's full path is put behind another root, so this path ends exactly as the
    // real MOV folder's does. A lookup by the end of the path alone would find this row.
    const wxString elsewhere = "/old disk" + f.EventFolder() + "MOV/";
    const int outside = 900;
    wxSQLite3Statement folder = f.Db().PrepareStatement(
        "INSERT INTO Folders (FolderIndex, FolderYear, FolderName) VALUES (?, 2013, ?)");
    folder.Bind(1, outside);
    folder.Bind(2, elsewhere);
    folder.ExecuteUpdate();
    f.Db().Begin();
    ASSERT_TRUE(InsertFileRecord(f.Db(), "2013", "01--.MOV", "MOV", "2013:07:14 10:00:01", outside));
    f.Db().Commit();

    RenamePlan plan = Plan({1}, "", "Beach");
    ASSERT_EQ(plan.Execute(f.Db(), NoQuestions()), RenamePlan::Outcome::Done) << plan.Problem();

    EXPECT_EQ(PictureFolderFixture::FileNames(f.EventFolder() + "MOV/"),
              (std::vector<wxString>{"01  Beach.MOV"}));
    // The file on disk was renamed, yet the row under the outside folder still has the old name: a
    // companion without a row of its own is renamed as a file only.
    EXPECT_EQ(f.Rows(outside), (std::map<wxString, wxString>{{"01--.MOV", "2013:07:14 10:00:01"}}));
}

// Pictures of several event folders (a virtual folder's) each bring their own followers.
TEST_F(RenamePlanTest, PicturesOfSeveralEventFoldersBringTheirOwnFollowers)
{
    const wxString hills = f.Master() + "2010s/2013/2013 08 01 Hills/";
    MakeFolders(hills + "Original");
    f.Db().Begin();
    // The second event folder needs a row, since the index returned here is what ties its
    // picture's row to it.
    const int hillsIndex = InsertFolderRecord(f.Db(), f.Master(), hills);
    f.Db().Commit();
    f.AddFile(hills, "01--.JPG", "2013:08:01 10:00:01", hillsIndex);
    f.AddFile(hills + "Original/", "01--.JPG", "", -1, "original in the hills");

    RenamePlan plan(".JPG");
    plan.SetMasterFolder(f.Master());
    // Both pictures are called 01-- but get different captions, so a companion matched by name
    // alone, without regard to its event folder, would end up with the wrong one.
    plan.Add({0, f.EventFolder(), "01--", "01  Sea", f.FolderIndex(), {}});
    plan.Add({1, hills, "01--", "01  Hills", hillsIndex, {}});
    ASSERT_EQ(plan.Execute(f.Db(), NoQuestions()), RenamePlan::Outcome::Done) << plan.Problem();
    // The first picture brings a RAW copy and an original, the second only an original.
    EXPECT_EQ(plan.CompanionsRenamed(), 3);
    const Snapshot s = Take();
    EXPECT_EQ(s.originals, std::vector<wxString>{"01  Sea.JPG"});
    EXPECT_EQ(s.raw, (std::vector<wxString>{".01--.NEF", "01  Sea.NEF", "01--X.NEF", "02--.NEF"}));
    EXPECT_EQ(PictureFolderFixture::FileNames(hills + "Original/"), std::vector<wxString>{"01  Hills.JPG"});
    EXPECT_EQ(ReadWholeFile(hills + "Original/01  Hills.JPG"), "original in the hills");

    wxString problem;
    // One record covers both event folders, so a single undo has to restore the two of them.
    ASSERT_TRUE(UndoShown(f.Db(), plan.Record(), &problem)) << problem;
    EXPECT_EQ(PictureFolderFixture::FileNames(hills + "Original/"), std::vector<wxString>{"01--.JPG"});
    EXPECT_EQ(Take().originals, std::vector<wxString>{"01--.JPG"});
}
