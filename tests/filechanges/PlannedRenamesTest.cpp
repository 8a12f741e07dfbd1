/*
 * Checks how a plan of file renames brings in the files that go with a picture, settles clashes
 * between them, and keeps file names, database rows and the change journal in step. A test adds
 * renames to a PlannedRenames and then either inspects the plan or runs it through a
 * FileRenameBatch and compares the disk and the rows with what is expected. The index returned on
 * adding is the handle for asking At, IsFollower and Reached later. Run is used where the test has
 * no transaction open, RunInTransaction where the test began one itself.
 */
#include "filechanges/PlannedRenames.h"

#include "base/FolderRecords.h"
#include "filechanges/ChangeJournal.h"
#include "platform/Paths.h"

#include "support/MessageRecorder.h"
#include "support/NoQuestions.h"
#include "support/PictureFolderFixture.h"

#include <gtest/gtest.h>

namespace {

// A picture with a RAW copy that has a row and a kept original that has none.
class PlannedRenamesTest : public ::testing::Test {
protected:
    // The RAW copy is filed under the index kept in raws, the kept original under -1, so only the
    // first has a row for a plan to rename. The original is followed by its content instead, which
    // is why it is written with a text of its own.
    void SetUp() override
    {
        f.AddPicture("01--.JPG", "2013:07:14 10:00:01");
        raws = f.AddSubFolder("NEF");
        f.AddFile(f.EventFolder() + "NEF/", "01--.NEF", "2013:07:14 10:00:01", raws);
        MakeFolders(f.EventFolder() + "Original");
        f.AddFile(f.EventFolder() + "Original/", "01--.JPG", wxString(), -1, "original");
    }
    wxString Path(const wxString& name) const { return f.EventFolder() + name; }
    // Looks up the picture's rows by its present name, so it must be called while the database
    // still holds that name. Paths are built below the event folder; the new name is also passed
    // bare, as the value for the rows.
    size_t AddPicture(PlannedRenames& planned, const wxString& name, const wxString& newName,
                      bool followersOptional)
    {
        return planned.AddPicture({Path(name), Path(newName), wxString(), false},
                                  planned.RowIdsOf(f.FolderIndex(), name), newName, followersOptional);
    }
    // Takes the first id of the first name in the folder, which is enough while the RAW copy is
    // the only file there; a folder without rows gives an empty string.
    wxString RawRowId()
    {
        const auto ids = ReadFolderRowIds(f.Db(), raws);
        return ids.empty() ? wxString() : ids.begin()->second.front();
    }

    // Sets up two files that want Original/01  Beach.JPG: the picture's follower
    // Original/01--.JPG, which is optional, and Original/07.JPG, which is not. The order of adding
    // is the only difference between the two callers, and the result must be the same. It returns
    // void because the ASSERT macros can only be used in such functions.
    void ExpectTheRequiredRenameWins(bool requiredFirst)
    {
        f.AddFile(f.EventFolder() + "Original/", "07.JPG", wxString(), -1, "another original");
        PlannedRenames planned(f.Db(), f.Master());
        const auto addRequired = [&] {
            return planned.AddFile({Path("Original/07.JPG"), Path("Original/01  Beach.JPG"), wxString(), false},
                                   {}, "01  Beach.JPG");
        };
        // The 0 is overwritten below when the picture goes in first, as the index is known only
        // once the file is added.
        size_t required = requiredFirst ? addRequired() : 0;
        AddPicture(planned, "01--.JPG", "01  Beach.JPG", true);
        if (!requiredFirst)
            required = addRequired();
        FileRenameBatch batch;
        ASSERT_EQ(planned.Run(NoQuestions(), batch), BatchOutcome::Done);
        EXPECT_TRUE(planned.Reached(required));
        // The contents tell the two files apart: the wanted name must now hold what was in 07.JPG,
        // and the follower must still hold its own text under its old name.
        EXPECT_EQ(ReadWholeFile(Path("Original/01  Beach.JPG")), "another original");
        EXPECT_EQ(ReadWholeFile(Path("Original/01--.JPG")), "original");
        // The picture whose follower gave way keeps its name with all its followers.
        EXPECT_TRUE(wxFileExists(Path("01--.JPG")));
        EXPECT_TRUE(wxFileExists(Path("NEF/01--.NEF")));
        ASSERT_EQ(planned.Stayed().size(), 1u);
        EXPECT_EQ(planned.Stayed()[0].picture, Path("01--.JPG"));
        EXPECT_EQ(planned.Stayed()[0].file, Path("Original/01--.JPG"));
    }

    PictureFolderFixture f;
    int raws = -1;
    MessageRecorder messages;
};

} // namespace

TEST_F(PlannedRenamesTest, AFileAddedAgainIsRenamedOnceWithTheRowsOfEveryAddition)
{
    PlannedRenames planned(f.Db(), f.Master());
    const wxString rawRow = RawRowId();
    AddPicture(planned, "01--.JPG", "01  Beach.JPG", true);
    // The picture, its RAW copy and its kept original make three entries.
    ASSERT_EQ(planned.Size(), 3u);
    // The RAW copy has a row of its own in the change too, and a second one.
    f.AddFile(f.EventFolder() + "NEF/", "01--X.NEF", "2013:07:14 10:00:02", raws);
    // Same source and target as the follower already in the plan, so the size stays 3 and the
    // existing entry is changed: a required addition overrides the optional one, and it no longer
    // counts as a follower. The row ids are merged without doubling, so rawRow, known from both
    // additions, appears once. The plan is never run, so 999 needs no row behind it.
    const size_t raw = planned.AddFile({Path("NEF/01--.NEF"), Path("NEF/01  Beach.NEF"), wxString(), false},
                                       {rawRow, "999"}, "01  Beach.NEF");
    EXPECT_EQ(planned.Size(), 3u);
    EXPECT_FALSE(planned.IsFollower(raw));
    EXPECT_FALSE(planned.At(raw).file.optional);
    EXPECT_EQ(planned.At(raw).rowIds, (std::vector<wxString>{rawRow, "999"}));
}

TEST_F(PlannedRenamesTest, PicturesBringTheirFollowersWithTheirRows)
{
    PlannedRenames planned(f.Db(), f.Master());
    AddPicture(planned, "01--.JPG", "01  Beach.JPG", true);
    FileRenameBatch batch;
    ASSERT_EQ(planned.Run(NoQuestions(), batch), BatchOutcome::Done);
    // The loop covers the followers too, since they are entries of the plan like the picture.
    for (size_t i = 0; i < planned.Size(); ++i)
        EXPECT_TRUE(planned.Reached(i)) << planned.At(i).file.from;
    EXPECT_EQ(PictureFolderFixture::FileNames(f.EventFolder()), std::vector<wxString>{"01  Beach.JPG"});
    // The date is the one the RAW copy's row had before, so the row was renamed and not replaced
    // by a new one.
    EXPECT_EQ(f.Rows(raws), (std::map<wxString, wxString>{{"01  Beach.NEF", "2013:07:14 10:00:01"}}));
    EXPECT_EQ(ReadWholeFile(Path("Original/01  Beach.JPG")), "original");
}

// A follower that may fail gives way to a required rename that wants the same name: neither it
// nor its picture is tried, so the required one cannot find its name taken.
TEST_F(PlannedRenamesTest, AFollowerGivesWayToARequiredRenameAddedBefore)
{
    ExpectTheRequiredRenameWins(true);
}

TEST_F(PlannedRenamesTest, AFollowerGivesWayToARequiredRenameAddedAfter)
{
    ExpectTheRequiredRenameWins(false);
}

TEST_F(PlannedRenamesTest, NoFollowersOutsideAnEventFolderOrWithoutAMasterFolder)
{
    // An empty master folder gives the plan nothing to tell an event folder by, so the picture
    // comes alone.
    PlannedRenames withoutMaster(f.Db(), wxString());
    AddPicture(withoutMaster, "01--.JPG", "01  Beach.JPG", true);
    EXPECT_EQ(withoutMaster.Size(), 1u);
    PlannedRenames planned(f.Db(), f.Master());
    // A picture that itself lies in a sub folder of the event brings nothing along either.
    planned.AddPicture({Path("Original/01--.JPG"), Path("Original/01  Beach.JPG"), wxString(), false}, {},
                       "01  Beach.JPG", true);
    EXPECT_EQ(planned.Size(), 1u);
    // A year's folder holds event folders, not followers.
    const wxString year = ParentFolder(f.EventFolder());
    // The event folder lies directly below the year and holds a 01--.JPG as well. Were it treated
    // as a follower's folder, the size below would be 3 and not 2.
    WriteTextFile(year + "01--.JPG", "in the year");
    planned.AddPicture({year + "01--.JPG", year + "01  Beach.JPG", wxString(), false}, {}, "01  Beach.JPG", true);
    EXPECT_EQ(planned.Size(), 2u);
    // The answer goes by the picture one folder up: 01--.JPG is there, 07.JPG is not. The event's
    // own 01--.JPG is a picture and no follower, although the year's folder now has a file of that
    // name.
    EXPECT_TRUE(planned.FollowsAPicture(Path("Original/01--.JPG")));
    EXPECT_FALSE(planned.FollowsAPicture(Path("Original/07.JPG")));
    EXPECT_FALSE(planned.FollowsAPicture(Path("01--.JPG")));
}

// In the caller's transaction: a picture whose row the caller writes is told to the journal
// by the rows given, its followers' rows are written by the plan, and a refused row of the
// caller puts every file and row back and is told once.
TEST_F(PlannedRenamesTest, InTheCallersTransactionThePlanWritesTheFollowersRowsAndTheCallerItsOwn)
{
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "the caller's row refused" : "done");
        // Each round needs its own folder and database, as the successful one leaves the files
        // renamed.
        PictureFolderFixture g;
        g.AddPicture("01--.JPG", "2013:07:14 10:00:01");
        const int nef = g.AddSubFolder("NEF");
        g.AddFile(g.EventFolder() + "NEF/", "01--.NEF", "2013:07:14 10:00:01", nef);
        const wxString pictureRow = ReadFolderRowIds(g.Db(), g.FolderIndex()).at("01--.JPG").front();
        long long pictureId = 0;
        ASSERT_TRUE(pictureRow.ToLongLong(&pictureId));
        PlannedRenames planned(g.Db(), g.Master());
        // Begun here but never committed here: RunInTransaction ends it either way, which the
        // GetAutoCommit check below confirms.
        g.Db().Begin();
        planned.AddPicture({g.EventFolder() + "01--.JPG", g.EventFolder() + "01  Beach.JPG", wxString(), false},
                           JournalRows{JournalRows::Table::Files, {pictureId}, "01--.JPG", "01  Beach.JPG"},
                           false);
        ASSERT_EQ(planned.Size(), 2u);
        // Given journal rows in place of row ids, the plan has no row of its own to write for the
        // picture; that is left to callersRows.
        EXPECT_TRUE(planned.At(0).rowIds.empty());
        std::vector<JournalEntry> journaled;
        const auto callersRows = [&] {
            // Read from inside the run, because the journal file exists only while the change is
            // under way and is gone again after both outcomes.
            ChangeJournal journal(ChangeJournalPath(g.Db()));
            if (journal.Read() == ChangeJournal::State::Whole)
                journaled = journal.Entries();
            // Exactly one row must change. Returning false stands for a refused row and makes the
            // run end as DatabaseFailed.
            return !refused && RenameFileById(g.Db(), pictureRow, "01  Beach.JPG") == 1;
        };
        std::vector<BatchOutcome> told;
        FileRenameBatch batch;
        const BatchOutcome outcome = planned.RunInTransaction(
            batch, callersRows, [&](const BatchFailure& failure) { told.push_back(failure.outcome); });
        EXPECT_TRUE(g.Db().GetAutoCommit());
        ASSERT_EQ(journaled.size(), 2u);
        EXPECT_EQ(journaled[0].rows.table, JournalRows::Table::Files);
        EXPECT_EQ(journaled[0].rows.ids, std::vector<long long>{pictureId});
        EXPECT_EQ(journaled[1].rows.newValue, "01  Beach.NEF");
        EXPECT_FALSE(wxFileExists(ChangeJournalPath(g.Db())));
        const wxString stem = refused ? "01--" : "01  Beach";
        EXPECT_EQ(outcome, refused ? BatchOutcome::DatabaseFailed : BatchOutcome::Done);
        EXPECT_EQ(told, refused ? std::vector<BatchOutcome>{BatchOutcome::DatabaseFailed}
                                : std::vector<BatchOutcome>());
        EXPECT_EQ(PictureFolderFixture::FileNames(g.EventFolder()), std::vector<wxString>{stem + ".JPG"});
        EXPECT_EQ(PictureFolderFixture::FileNames(g.EventFolder() + "NEF/"), std::vector<wxString>{stem + ".NEF"});
        EXPECT_EQ(g.Rows().count(stem + ".JPG"), 1u);
        EXPECT_EQ(g.Rows(nef).count(stem + ".NEF"), 1u);
    }
}

// The row work of a move decides by the files that reached their names, while the plan runs:
// one optional file whose name is held by a folder in the way stays, the next goes.
TEST_F(PlannedRenamesTest, TheRowWorkSeesWhichFilesReachedTheirNames)
{
    f.AddPicture("02--.JPG", "2013:07:14 10:00:02");
    // A folder bearing the target name cannot be replaced by a file, so the first rename must fail
    // when it is tried.
    MakeFolders(Path("Taken.JPG"));
    PlannedRenames planned(f.Db(), wxString());
    // The last value, true, marks the file optional; that is what lets the run end as Done
    // although this one stays.
    const size_t stays = planned.AddFile({Path("01--.JPG"), Path("Taken.JPG"), wxString(), true},
                                         JournalRows{JournalRows::Table::FolderFiles, {f.FolderIndex()},
                                                     wxString(), "Taken.JPG"});
    const size_t goes = planned.AddFile({Path("02--.JPG"), Path("Moved.JPG"), wxString(), true},
                                        JournalRows{JournalRows::Table::FolderFiles, {f.FolderIndex()},
                                                    wxString(), "Moved.JPG"});
    std::vector<bool> seen;
    FileRenameBatch batch;
    ASSERT_EQ(planned.Run(NoQuestions(), batch, nullptr, [&] {
        // Recorded during the run, so it shows that Reached can already be relied on when the row
        // work decides what to write. The same answers must hold after the run.
        seen = {planned.Reached(stays), planned.Reached(goes)};
        return true;
    }), BatchOutcome::Done);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_FALSE(planned.Reached(stays));
    EXPECT_TRUE(planned.Reached(goes));
    EXPECT_TRUE(wxFileExists(Path("01--.JPG")));
    EXPECT_TRUE(wxFileExists(Path("Moved.JPG")));
}
