/*
 * Runs the statistics dialog in its modal loop against a small picture database and checks the
 * table, buttons, gauge and messages it shows. The base fixture builds a temporary master folder
 * with database records and hands the dialog the same open database. That sharing lets a test drop
 * a table and make the dialog's next query fail. The derived fixture adds folders and makes the
 * count take several timer steps, so a test can act while a count is still under way.
 */
#include "base/FolderRecords.h"
#include "base/PictureDatabase.h"
#include "search/Statistics.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"
#include "support/WindowDriver.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h>

namespace {

// Answers the folder question with a preset path, so no folder window has to be operated. SetUp
// must fill `chosen` before the dialog is shown, because the first test expects that path in the
// folder field as soon as the loop runs.
class ChosenStatistics : public Statistics {
public:
    using Statistics::Statistics;
    wxString chosen;
    wxString ChooseFolder() override { return chosen; }
};

class StatisticsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OpenPictureDatabase(db, DatabasePathOf(master.Path()));
        bool moved = false;
        ASSERT_TRUE(CheckDatabaseTables(db, moved));
        const wxString folder = master / "2010s/2019/2019 05 01 Trip/";
        ASSERT_TRUE(MakeFolders(folder));
        // The returned index ties both file records to this folder, so the folder record has to be
        // inserted before them.
        const int index = InsertFolderRecord(db, master.Path(), folder);
        // The JPG is written to disk and the NEF below is only recorded. Counting therefore finds
        // two files, while sizes can come from one.
        ASSERT_TRUE(WriteTextFile(folder + "01--A.JPG", std::string(1000, 'x')));
        ASSERT_TRUE(InsertFileRecord(db, "2019", "01--A.JPG", "JPG", "2019:05:01 10:00:00", index));
        // The type is recorded in lower case, and the table is expected to list it as "NEF".
        ASSERT_TRUE(InsertFileRecord(db, "2019", "02--B.nef", "nef", "2019:05:01 10:00:00", index));
        dialog.Data.Database = &db;
        dialog.Data.MasterFolder = master.Path();
        dialog.Data.LanguageId = wxLANGUAGE_ENGLISH;
        dialog.chosen = master / "2010s";
    }
    // Collects type, count and size of one table row, so a whole row can be compared in one
    // expectation.
    std::vector<wxString> Row(long row)
    {
        std::vector<wxString> cells;
        for (int c = 0; c < 3; ++c)
            cells.push_back(dialog.Table()->GetItemText(row, c));
        return cells;
    }

    // Members are destroyed in reverse order: the dialog goes first, then the recorder and the
    // database, and the folder that holds the database file goes last. Keep this order when adding
    // members.
    TempDir master;
    wxSQLite3Database db;
    MessageRecorder messages;
    ChosenStatistics dialog{nullptr, "Statistics"};
};

TEST_F(StatisticsTest, CountsThenCountsAgainWithSizesAfterTheBoxChanges)
{
    const int code = RunModal(dialog, [&] {
        EXPECT_EQ(dialog.FolderField()->GetValue(), master / "2010s");
        EXPECT_FALSE(dialog.Table()->IsShown());
        ClickButton(dialog.StartButton());
        EXPECT_TRUE(dialog.Table()->IsShown());
        ASSERT_EQ(dialog.Table()->GetItemCount(), 3);
        // The size cell stays empty, not zero, as long as the size box is unchecked.
        EXPECT_EQ(Row(0), (std::vector<wxString>{"JPG", "1", ""}));
        EXPECT_EQ(Row(1), (std::vector<wxString>{"NEF", "1", ""}));
        EXPECT_EQ(Row(2), (std::vector<wxString>{"Totals", "2", ""}));
        // The count takes far less than a second, yet the shortest time shown is one second, in
        // the singular.
        EXPECT_EQ(dialog.TimeText()->GetLabel(), "1 second");
        // After a finished count Start is disabled, since the same settings would give the same
        // table. Changing the size box below enables it again.
        EXPECT_FALSE(dialog.StartButton()->IsEnabled());
        EXPECT_TRUE(dialog.DoneButton()->IsEnabled());

        ClickCheckBox(dialog.CalculateSizeBox());
        EXPECT_TRUE(dialog.StartButton()->IsEnabled());
        EXPECT_EQ(dialog.StartButton()->GetLabel(), "Start");
        ClickButton(dialog.StartButton());
        // Still three rows: the second count replaces the first one's rows instead of adding to
        // them.
        ASSERT_EQ(dialog.Table()->GetItemCount(), 3);
        // The missing NEF file adds nothing to the sizes.
        EXPECT_EQ(Row(0)[2], "0.00");
        EXPECT_EQ(Row(2), (std::vector<wxString>{"Totals", "2", "0.00"}));
        ClickButton(dialog.DoneButton());
    });
    EXPECT_EQ(code, wxID_CANCEL);
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(StatisticsTest, ADatabaseFailureIsToldAndTheDialogCanEnd)
{
    db.ExecuteUpdate("DROP TABLE Files");
    const int code = RunModal(dialog, [&] {
        ClickButton(dialog.StartButton());
        EXPECT_TRUE(dialog.DoneButton()->IsEnabled());
        // Unlike after a successful count, Start stays enabled, so the user can try again.
        EXPECT_TRUE(dialog.StartButton()->IsEnabled());
        ClickButton(dialog.DoneButton());
    });
    EXPECT_EQ(code, wxID_CANCEL);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_TRUE(messages.Texts()[0].StartsWith("The count failed")) << messages.Texts()[0];
}

// Three folders counted one per step: the window handles its events between them.
class SteppedStatisticsTest : public StatisticsTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the records added below need its open database and
        // master folder.
        StatisticsTest::SetUp();
        for (const char* name : {"2019 06 01 Lake/", "2019 07 01 Snow/"}) {
            const wxString folder = master / "2010s/2019/" + name;
            ASSERT_TRUE(MakeFolders(folder));
            const int index = InsertFolderRecord(db, master.Path(), folder);
            // No file is written for this record, since the count without sizes works from the
            // records. With the base fixture's two this makes three JPG and one NEF, 4 in total.
            ASSERT_TRUE(InsertFileRecord(db, "2019", "01--C.JPG", "JPG", "", index));
        }
        dialog.FoldersPerStep = 1;
    }
    // Lets the step timer run until the count is over, or gives up after a while.
    void WaitForTheCount()
    {
        // Sleeps at most 500 times 2 ms, so a count that hangs cannot block the test run. A
        // time-out is not reported here; callers check Counting() afterwards.
        for (int i = 0; i < 500 && dialog.Counting(); ++i) {
            wxMilliSleep(2);
            ProcessPending();
        }
    }
};

TEST_F(SteppedStatisticsTest, InterruptStopsTheCountAndStartCountsAgain)
{
    RunModal(dialog, [&] {
        ClickButton(dialog.StartButton());
        EXPECT_TRUE(dialog.Counting());
        EXPECT_EQ(dialog.StartButton()->GetLabel(), "Interrupt");
        EXPECT_TRUE(dialog.StartButton()->IsEnabled());
        EXPECT_FALSE(dialog.DoneButton()->IsEnabled());
        // The click itself handles the first folder, so the gauge stands at 1 of 3 before a timer
        // event has been processed.
        EXPECT_EQ(dialog.Progress()->GetValue(), 1);
        EXPECT_EQ(dialog.Progress()->GetRange(), 3);

        ClickButton(dialog.StartButton());
        EXPECT_FALSE(dialog.Counting());
        EXPECT_EQ(dialog.StartButton()->GetLabel(), "Start");
        EXPECT_TRUE(dialog.DoneButton()->IsEnabled());
        // Gives a leftover timer event time to arrive. The table staying hidden shows that the
        // interrupted count does not go on.
        for (int i = 0; i < 10; ++i) {
            wxMilliSleep(2);
            ProcessPending();
        }
        EXPECT_FALSE(dialog.Table()->IsShown());

        ClickButton(dialog.StartButton());
        WaitForTheCount();
        ASSERT_FALSE(dialog.Counting());
        ASSERT_TRUE(dialog.Table()->IsShown());
        ASSERT_EQ(dialog.Table()->GetItemCount(), 3);
        // Three and not more: the folder counted before the interruption is not carried over into
        // the new count.
        EXPECT_EQ(Row(0), (std::vector<wxString>{"JPG", "3", ""}));
        EXPECT_EQ(Row(2), (std::vector<wxString>{"Totals", "4", ""}));
        EXPECT_EQ(dialog.Progress()->GetValue(), 3);
        ClickButton(dialog.DoneButton());
    });
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(SteppedStatisticsTest, AFailureBetweenStepsIsToldAndTheDialogCanEnd)
{
    const int code = RunModal(dialog, [&] {
        ClickButton(dialog.StartButton());
        ASSERT_TRUE(dialog.Counting());
        // One step has already succeeded, so the failure now arises in a later timer step and not
        // inside the button click.
        db.ExecuteUpdate("DROP TABLE Files");
        WaitForTheCount();
        EXPECT_FALSE(dialog.Counting());
        EXPECT_TRUE(dialog.StartButton()->IsEnabled());
        EXPECT_TRUE(dialog.DoneButton()->IsEnabled());
        // The folder counted before the failure is not shown as a partial result.
        EXPECT_FALSE(dialog.Table()->IsShown());
        ClickButton(dialog.DoneButton());
    });
    EXPECT_EQ(code, wxID_CANCEL);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_TRUE(messages.Texts()[0].StartsWith("The count failed")) << messages.Texts()[0];
}

} // namespace
