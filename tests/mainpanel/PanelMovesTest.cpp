/*
 * Moves and renumbers pictures through the panel's buttons, on real files and a real database, and
 * checks where each picture went. All pictures have the same caption, so after a move the names
 * look as before; the date given to each picture when it was made tells them apart. A test lays
 * out a folder, selects rows by index from zero, clicks, and compares OriginalNumbers with an
 * order written with Seq and Span. Answers to modal dialogs are queued before the click that opens
 * them, because that click returns once the dialog has closed.
 */
#include "mainpanel/ControlIds.h"
#include "filechanges/MovePlan.h"
#include "maintenance/RenumberPictures.h"
#include "base/PictureDatabase.h"
#include "filechanges/ChangeJournal.h"
#include "platform/FaultPoint.h"
#include "support/JpegBuilder.h"
#include "support/KillChild.h"
#include "support/NoQuestions.h"
#include "support/PanelFixture.h"
#include "support/WindowDriver.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <random>

namespace {

// Holds the digit width of the folder last laid out and the index of its Original subfolder.
// Folder has to run before OriginalNumbers and Expected, which build names with that width.
class PanelMoves : public PanelFixture {
protected:
    // `count` pictures captioned Beach, each with its own date; the list shows them.
    void Folder(int count, int width = 3)
    {
        ShowFolder(AddPictures(count, width, "  Beach", true), width);
        // The parameter hides the member, so this-> is needed to keep the width for the later
        // checks.
        this->width = width;
    }

    // The date each picture on disk and in the rows now carries, by its number: where every
    // picture went.
    std::vector<int> OriginalNumbers()
    {
        // Rows are looked up by file name with at(), which throws when a file has no row, so a
        // lost row fails the test as surely as a lost file.
        const auto rows = folder.Rows();
        std::vector<int> numbers;
        for (const wxString& name : PictureFolderFixture::FileNames(folder.EventFolder())) {
            // The minutes stand at position 14 of the date and the seconds at 17; together they
            // give the number the picture was made with, so 01 and 15 mean picture 75.
            long minutes = 0, seconds = 0;
            const wxString date = rows.at(name);
            date.Mid(14, 2).ToLong(&minutes);
            date.Mid(17, 2).ToLong(&seconds);
            numbers.push_back(static_cast<int>(minutes * 60 + seconds));
            // The file's content names the file it was made as.
            const std::string made = (FormatNumber(numbers.back(), width) + "  Beach.JPG").ToStdString();
            // Compares the end of the content with the name at creation, which shows that file and
            // row moved together. The min keeps the start from wrapping below zero when the
            // content is shorter than the name; the comparison then fails instead of substr
            // throwing.
            const std::string content = ReadWholeFile(folder.EventFolder() + name);
            EXPECT_EQ(content.substr(content.size() - std::min(content.size(), made.size())), made);
        }
        return numbers;
    }

    // The list after any completed move within a folder numbered from 1: numbers without a gap and
    // the shared caption. It cannot show the order; OriginalNumbers does that.
    std::vector<wxString> Expected(int count) const
    {
        std::vector<wxString> names;
        for (int i = 1; i <= count; ++i)
            names.push_back(FormatNumber(i, width) + "  Beach");
        return names;
    }

    // Runs a move that opens the target dialog, answering it with `answer`.
    void TargetedMove(std::function<void(SelectTarget*)> answer)
    {
        // Queued first, then run by the event loop of the modal dialog that the click below opens.
        // The ASSERT leaves just this lambda, so a missing dialog is reported and not followed as
        // a null pointer.
        panel->CallAfter([this, answer] {
            ASSERT_NE(panel->Moves.TargetDialog, nullptr);
            answer(panel->Moves.TargetDialog);
        });
        ClickButton(panel->TargetButton);
    }

    // The kept original of picture 4 and the raw file of picture 5, numbered two digits wide.
    void AddFollowers()
    {
        // The subfolder is added once per test; a second call, as in the rounds of the killed
        // cancel, uses the same index again.
        if (originals < 0)
            originals = folder.AddSubFolder("Original");
        // The contents name the picture each file belongs to, so a file can still be recognised
        // after it was renamed along with its picture.
        folder.AddFile(folder.EventFolder() + "Original/", "04  Beach.JPG", DateOfNumber(4),
                       originals, "original of 4");
        MakeFolders(folder.EventFolder() + "NEF");
        folder.AddFile(folder.EventFolder() + "NEF/", "05  Beach.NEF", wxString(), -1, "raw of 5");
    }
    // Checks names, contents and the row of the original, so that a file and its row cannot
    // disagree unnoticed.
    void ExpectFollowersOfTheFirstOrder()
    {
        EXPECT_EQ(PictureFolderFixture::FileNames(folder.EventFolder() + "Original/"),
                  std::vector<wxString>{"04  Beach.JPG"});
        EXPECT_EQ(ReadWholeFile(folder.EventFolder() + "Original/04  Beach.JPG"), "original of 4");
        EXPECT_EQ(folder.Rows(originals).count("04  Beach.JPG"), 1u);
        EXPECT_EQ(PictureFolderFixture::FileNames(folder.EventFolder() + "NEF/"),
                  std::vector<wxString>{"05  Beach.NEF"});
        EXPECT_EQ(ReadWholeFile(folder.EventFolder() + "NEF/05  Beach.NEF"), "raw of 5");
    }

    int width = 3;
    // Stays -1 until AddFollowers has made the Original subfolder.
    int originals = -1;
};

// Joins the parts in order: Span(1, 4), {6, 7, 5} and Span(8, 10) give 1 2 3 4 6 7 5 8 9 10.
std::vector<int> Seq(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Both ends are included; a start beyond the end gives an empty list.
std::vector<int> Span(int from, int to)
{
    std::vector<int> r;
    for (int i = from; i <= to; ++i)
        r.push_back(i);
    return r;
}

} // namespace

TEST_F(PanelMoves, OnePlaceUpRenamesFilesAndRowsOnly)
{
    Folder(10);
    // Rows 5 and 6 are pictures 6 and 7. Moved up one place together, they pass picture 5, which
    // lands behind them.
    Select({5, 6});
    ClickButton(panel->Up1Button);
    EXPECT_EQ(OriginalNumbers(), Seq({Span(1, 4), {6, 7, 5}, Span(8, 10)}));
    EXPECT_EQ(Entries(), Expected(10));
    EXPECT_EQ(folder.RowCount(), 10);
    // A move by one place is final at once: no move is pending and the selection is gone, unlike
    // the moves by ten, which wait for Accept or Cancel.
    EXPECT_EQ(panel->UiState, ControlState::NoneSelected);
    EXPECT_FALSE(panel->MovePending);
    wxArrayInt selected;
    EXPECT_EQ(panel->PictureList->GetSelections(selected), 0);
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(PanelMoves, OnePlaceDown)
{
    Folder(5);
    Select({0});
    ClickButton(panel->Down1Button);
    EXPECT_EQ(OriginalNumbers(), (std::vector<int>{2, 1, 3, 4, 5}));
}

TEST_F(PanelMoves, TenPlacesDownWaitsForAccept)
{
    Folder(30);
    // Pictures 4 and 5 pass the ten pictures 6 to 15 and end up in front of 16.
    Select({3, 4});
    ClickButton(panel->Down10Button);
    EXPECT_EQ(OriginalNumbers(), Seq({{1, 2, 3}, Span(6, 15), {4, 5}, Span(16, 30)}));
    EXPECT_EQ(panel->UiState, ControlState::MovedTenDown);
    EXPECT_TRUE(panel->MovePending);
    // The files were already renamed by the move itself; accepting ends the wait and leaves the
    // order as it is.
    ClickButton(panel->AcceptMoveButton);
    EXPECT_EQ(panel->UiState, ControlState::NoneSelected);
    EXPECT_FALSE(panel->MovePending);
    EXPECT_EQ(OriginalNumbers(), Seq({{1, 2, 3}, Span(6, 15), {4, 5}, Span(16, 30)}));
}

TEST_F(PanelMoves, TenPlacesUpFromNearTheStartIsHeldToTheList)
{
    Folder(12);
    // Three pictures stand before 4 and 5, so the ten places shrink to three and the block becomes
    // the first two.
    Select({3, 4});
    ClickButton(panel->Up10Button);
    EXPECT_EQ(OriginalNumbers(), Seq({{4, 5, 1, 2, 3}, Span(6, 12)}));
    EXPECT_EQ(panel->UiState, ControlState::MovedTenUp);
    ClickButton(panel->CancelMoveButton);
    EXPECT_EQ(panel->UiState, ControlState::NoneSelected);
    EXPECT_FALSE(panel->MovePending);
}

// Cancel move puts the pictures back where they were, on disk, in the rows and the list,
// with the files that follow them.
TEST_F(PanelMoves, CancelMovePutsThePicturesBack)
{
    // Two digits, to match the names that AddFollowers gives its files.
    Folder(12, 2);
    AddFollowers();
    Select({3, 4});
    ClickButton(panel->Up10Button);
    ASSERT_EQ(OriginalNumbers(), Seq({{4, 5, 1, 2, 3}, Span(6, 12)}));
    // Picture 4 is now number 1, and its kept original has to bear the same number.
    ASSERT_EQ(ReadWholeFile(folder.EventFolder() + "Original/01  Beach.JPG"), "original of 4");

    PressButton(panel->CancelMoveButton);
    EXPECT_EQ(OriginalNumbers(), Span(1, 12));
    EXPECT_EQ(Entries(), Expected(12));
    EXPECT_EQ(folder.RowCount(), 12);
    ExpectFollowersOfTheFirstOrder();
    EXPECT_EQ(panel->UiState, ControlState::NoneSelected);
    EXPECT_FALSE(panel->MovePending);
    EXPECT_TRUE(messages.Messages().empty());

    // Accept keeps a move, and a cancel after it has nothing to put back.
    Select({3, 4});
    ClickButton(panel->Up10Button);
    PressButton(panel->AcceptMoveButton);
    // The seventh row is picture 7, which goes to the front. Cancelling has to return to the
    // accepted order, not to the order before the first move.
    Select({6});
    ClickButton(panel->Up10Button);
    PressButton(panel->CancelMoveButton);
    EXPECT_EQ(OriginalNumbers(), Seq({{4, 5, 1, 2, 3}, Span(6, 12)}));
}

// A cancel killed on its way: after the restart every picture with its row and followers is
// where the move put it or where it was before, never some here and some there.
TEST_F(PanelMoves, ACancelKilledOnItsWayLeavesTheMoveOrTheOrderBefore)
{
    // A named place in the renaming and the pass through it at which the process is killed. The
    // cases run from the written journal over the single renames to the time after the commit.
    struct Moment {
        const char* site;
        int count;
    };
    const Moment moments[] = {{"renames.journal-written", 1}, {"renames.renamed", 1},
                              {"renames.renamed", 3}, {"renames.renamed", 6},
                              {"renames.before-commit", 1}, {"renames.committed", 1}};
    // The order the move leaves; the order before it is Span(1, 12). A restart may find either of
    // them.
    const std::vector<int> moved = Seq({{4, 5, 1, 2, 3}, Span(6, 12)});
    for (const Moment& moment : moments) {
        SCOPED_TRACE(wxString::Format("%s %d", moment.site, moment.count).ToStdString());
        // Each round starts from empty tables and folders, since the files of the round before
        // bear the names the new pictures are to take.
        folder.Db().ExecuteUpdate("DELETE FROM Files");
        for (const wxString& sub : {wxString(), wxString("Original/"), wxString("NEF/")})
            for (const wxString& name : PictureFolderFixture::FileNames(folder.EventFolder() + sub))
                wxRemoveFile(folder.EventFolder() + sub + name);
        Folder(12, 2);
        AddFollowers();
        Select({3, 4});
        ClickButton(panel->Up10Button);
        ASSERT_EQ(OriginalNumbers(), moved);

        // What Cancel move runs, in a program killed on its way.
        const ListRenamePlan undo =
            PlanRestore(Entries(), panel->Moves.FormerNames, panel->Moves.StartEntries);
        ASSERT_TRUE(undo.ok);
        const ChildEnd end = RunInChild([&] {
            // The child opens a connection of its own, because an SQLite connection must not be
            // carried over into a forked process.
            wxSQLite3Database db;
            OpenPictureDatabase(db, DatabasePathOf(folder.Master()));
            // Armed after the database is open and just before the batch runs, so that the kill
            // falls into the renaming under test.
            KillAtFaultPoint(moment.site, moment.count);
            FileRenameBatch batch;
            PlanWithFollowers(db, undo, folder.Master(), folder.EventFolder(), ".JPG",
                              folder.FolderIndex())
                .Run(NoQuestions(), batch);
        });
        // Without this a fault point that was not reached would go unnoticed, and the rest would
        // merely check a completed cancel.
        ASSERT_TRUE(end.killed);

        messages.Clear();
        // Opening the database and then the folder plays the restart: whatever the killed child
        // left half done has to be settled by the time the folder is listed.
        panel->OpenMasterDatabase(folder.Master());
        panel->OpenPictureFolder(folder.EventFolder());
        const std::vector<int> numbers = OriginalNumbers();
        EXPECT_TRUE(numbers == moved || numbers == Span(1, 12)) << ::testing::PrintToString(numbers);
        // Holds for both outcomes, as the names are the same in either order.
        EXPECT_EQ(Entries(), Expected(12));
        EXPECT_EQ(folder.RowCount(), 12);
        // The followers have to match the outcome found for the pictures: after the move, 4 and 5
        // are numbers 1 and 2, so the original is 01 and the raw file 02.
        if (numbers == moved) {
            EXPECT_EQ(ReadWholeFile(folder.EventFolder() + "Original/01  Beach.JPG"), "original of 4");
            EXPECT_EQ(ReadWholeFile(folder.EventFolder() + "NEF/02  Beach.NEF"), "raw of 5");
        } else {
            ExpectFollowersOfTheFirstOrder();
        }
        // A journal left behind would mean that the recovery did not finish.
        EXPECT_FALSE(wxFileExists(ChangeJournalPath(panel->Master.Database())));
    }
}

TEST_F(PanelMoves, ASelectionWithHolesMovesNothing)
{
    Folder(6);
    // Row 3 is missing between rows 2 and 4, which makes the selection two blocks.
    Select({1, 2, 4});
    ClickButton(panel->Down1Button);
    EXPECT_EQ(OriginalNumbers(), Span(1, 6));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Items must be contiguous - no holes");
    EXPECT_EQ(messages.Messages()[0].caption, "Selection");
}

TEST_F(PanelMoves, ADatabaseFailurePutsTheFilesBack)
{
    Folder(6);
    // Moving picture 5 to the front pushes picture 1 to number 2, so the move has to write this
    // very name and meets the injected failure.
    folder.FailUpdatesContaining("002  Beach");
    Select({4});
    ClickButton(panel->Up10Button);
    EXPECT_EQ(OriginalNumbers(), Span(1, 6));
    EXPECT_EQ(messages.Texts(),
              (std::vector<wxString>{"Error in renaming in base - nothing changed\n\nThe database could not "
                                     "be changed: injected failure. Every picture and file keeps its name."}));
}

// A renumbering whose new name is borne by a RAW file of no picture sets that file aside first;
// when it cannot be, the message names it as such, and nothing is renumbered.
TEST_F(PanelMoves, ARenumberingWhoseSetAsideFailsTellsItAndRenumbersNothing)
{
    Folder(3);
    MakeFolders(folder.EventFolder() + "NEF");
    // Renumbering from 21 gives picture 1 the name 021, which this raw file already bears although
    // no picture 21 exists.
    const wxString lone = folder.EventFolder() + "NEF/021  Beach.NEF";
    ASSERT_TRUE(WriteTextFile(lone, "raw alone"));
    // Answers EIO for a rename that starts from the lone file and 0, no error, for the rest, so
    // setting it aside is the step that fails.
    SetPathErrorHook([lone](const char* site, const char* from) {
        return std::string(site) == "rename" && wxString::FromUTF8(from) == lone ? EIO : 0;
    });
    // Called directly, without the dialog: three pictures numbered from 21 with three digits.
    EXPECT_FALSE(panel->ApplyListPlan(PlanRenumber(Entries(), 21, 3), folder.EventFolder(),
                                      folder.FolderIndex(), ".JPG", {}));
    // Taken out before the checks, so that the later file work meets no injected error.
    SetPathErrorHook({});
    EXPECT_EQ(OriginalNumbers(), Span(1, 3));
    EXPECT_EQ(PictureFolderFixture::FileNames(folder.EventFolder() + "NEF/"),
              std::vector<wxString>{"021  Beach.NEF"});
    EXPECT_EQ(ReadWholeFile(lone), "raw alone");
    EXPECT_EQ(messages.Texts(),
              std::vector<wxString>{"The file '" + lone + "' goes with no picture and bears a name that a "
                                    "picture is to take: it could not be set aside.\n\nNothing was renamed: "
                                    "every picture and file keeps its name.\n\nThe system says: "
                                    "Input/output error."});
}

TEST_F(PanelMoves, TargetedMoves)
{
    // An answer that works the open dialog, and the order expected once it has closed.
    struct Case {
        const char* name;
        std::function<void(SelectTarget*)> answer;
        std::vector<int> order;
    };
    // Each case moves pictures 5 and 6 out of twenty. The typed number names the picture they are
    // to follow: 12 puts them between 12 and 13, 2 between 2 and 3. A number beyond the last one,
    // such as 900, counts as the end.
    const std::vector<Case> cases = {
        {"to the start",
         [](SelectTarget* d) {
             ClickCheckBox(dynamic_cast<wxCheckBox*>(d->FindWindow(SelectTarget::BeforeFirstId)));
             ClickButton(d->FindWindow(wxID_OK));
         },
         Seq({{5, 6}, Span(1, 4), Span(7, 20)})},
        {"to the end",
         [](SelectTarget* d) {
             ClickCheckBox(dynamic_cast<wxCheckBox*>(d->FindWindow(SelectTarget::AfterLastId)));
             ClickButton(d->FindWindow(wxID_OK));
         },
         Seq({Span(1, 4), Span(7, 20), {5, 6}})},
        {"after 12",
         [](SelectTarget* d) {
             TypeText(dynamic_cast<wxTextCtrl*>(d->FindWindow(SelectTarget::NumberId)), "12");
             ClickButton(d->FindWindow(wxID_OK));
         },
         Seq({Span(1, 4), Span(7, 12), {5, 6}, Span(13, 20)})},
        {"after 2, upwards",
         [](SelectTarget* d) {
             TypeText(dynamic_cast<wxTextCtrl*>(d->FindWindow(SelectTarget::NumberId)), "2");
             ClickButton(d->FindWindow(wxID_OK));
         },
         Seq({{1, 2, 5, 6, 3, 4}, Span(7, 20)})},
        {"beyond the last number",
         [](SelectTarget* d) {
             TypeText(dynamic_cast<wxTextCtrl*>(d->FindWindow(SelectTarget::NumberId)), "900");
             ClickButton(d->FindWindow(wxID_OK));
         },
         Seq({Span(1, 4), Span(7, 20), {5, 6}})},
        {"cancelled", [](SelectTarget* d) { ClickButton(d->FindWindow(wxID_CANCEL)); }, Span(1, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pictures of the case before are cleared away, so that each expected order starts
        // from 1 to 20.
        folder.Db().ExecuteUpdate("DELETE FROM Files");
        for (const wxString& name : PictureFolderFixture::FileNames(folder.EventFolder()))
            wxRemoveFile(folder.EventFolder() + name);
        Folder(20);
        Select({4, 5});
        TargetedMove(c.answer);
        EXPECT_EQ(OriginalNumbers(), c.order);
        // The panel must let go of the pointer once the dialog has closed; TargetedMove relies on
        // it to find the dialog of the next case.
        EXPECT_EQ(panel->Moves.TargetDialog, nullptr);
        // The last number in the width of the folder: twenty pictures with three digits.
        EXPECT_EQ(panel->Moves.TargetData->LastNumber, "020");
    }
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(PanelMoves, RenumberingGivesTheListOrderToTheNumbers)
{
    // The list in another order than the names, as sorting by date shows it.
    Folder(12, 2);
    // The list now starts with 12 and ends with 1, while the files keep their names.
    std::vector<wxString> shown = Entries();
    std::reverse(shown.begin(), shown.end());
    ShowFolder(shown, 2);
    ClickButton(panel->SelectAllButton);
    // Queued before the mouse release that opens the dialog; it fills in the fields and presses OK
    // from inside the modal loop.
    panel->CallAfter([this] {
        auto* dialog = dynamic_cast<RenumberPictures*>(wxWindow::FindWindowById(RenumberPictures::DialogId, panel));
        ASSERT_NE(dialog, nullptr);
        // The digits field starts with the width the folder already has.
        EXPECT_EQ(dynamic_cast<wxTextCtrl*>(dialog->FindWindow(RenumberPictures::DigitsId))->GetValue(), "2");
        TypeText(dynamic_cast<wxTextCtrl*>(dialog->FindWindow(RenumberPictures::StartId)), "1");
        ClickButton(dialog->FindWindow(wxID_OK));
    });
    ReleaseMouse(panel->RenumberButton);
    std::vector<int> reversed;
    for (int i = 12; i >= 1; --i)
        reversed.push_back(i);
    // Picture 12 was shown first and so became number 1; read by file name, the pictures come out
    // as 12 down to 1.
    EXPECT_EQ(OriginalNumbers(), reversed);
    EXPECT_EQ(folder.RowCount(), 12);
    EXPECT_EQ(Entries(), Expected(12));
    // The renumbering drops the selection of the whole list, and the button goes disabled with it.
    EXPECT_FALSE(panel->ListState.AllSelected());
    EXPECT_FALSE(panel->RenumberButton->IsEnabled());
    EXPECT_TRUE(messages.Messages().empty());
}

// A renumbering lasts when the folder is opened again, until its pictures change; the kept
// originals and companions follow their pictures through the move and the renumbering.
TEST_F(PanelMoves, RenumberingLastsAndTakesTheOriginalsAlong)
{
    Folder(5, 2);
    const int originals = folder.AddSubFolder("Original");
    folder.AddFile(folder.EventFolder() + "Original/", "05  Beach.JPG", DateOfNumber(5), originals, "original of 5");
    MakeFolders(folder.EventFolder() + "NEF");
    folder.AddFile(folder.EventFolder() + "NEF/", "04  Beach.NEF", wxString(), -1, "raw of 4");
    // The fifth row moves up one place and trades numbers with picture 4: the original goes from
    // 05 to 04 and the raw file from 04 to 05.
    Select({4});
    ClickButton(panel->Up1Button);
    EXPECT_EQ(OriginalNumbers(), (std::vector<int>{1, 2, 3, 5, 4}));
    EXPECT_EQ(ReadWholeFile(folder.EventFolder() + "Original/04  Beach.JPG"), "original of 5");
    EXPECT_EQ(ReadWholeFile(folder.EventFolder() + "NEF/05  Beach.NEF"), "raw of 4");

    ClickButton(panel->SelectAllButton);
    panel->CallAfter([this] {
        auto* dialog = dynamic_cast<RenumberPictures*>(wxWindow::FindWindowById(RenumberPictures::DialogId, panel));
        ASSERT_NE(dialog, nullptr);
        // The start is typed before the digits, because a larger start can raise the digits field
        // by itself.
        TypeText(dynamic_cast<wxTextCtrl*>(dialog->FindWindow(RenumberPictures::StartId)), "101");
        TypeText(dynamic_cast<wxTextCtrl*>(dialog->FindWindow(RenumberPictures::DigitsId)), "3");
        ClickButton(dialog->FindWindow(wxID_OK));
    });
    ReleaseMouse(panel->RenumberButton);
    const std::vector<wxString> renumbered = {"101  Beach", "102  Beach", "103  Beach", "104  Beach", "105  Beach"};
    EXPECT_EQ(Entries(), renumbered);
    // The order is the one the move left. The member width stays 2 here, as the contents still
    // name the files as they were first made.
    EXPECT_EQ(OriginalNumbers(), (std::vector<int>{1, 2, 3, 5, 4}));
    EXPECT_EQ(PictureFolderFixture::FileNames(folder.EventFolder() + "Original/"),
              std::vector<wxString>{"104  Beach.JPG"});
    // The row of the original is renamed as well as its file, from 04 to 104.
    EXPECT_EQ(folder.Rows(originals).count("104  Beach.JPG"), 1u);
    EXPECT_EQ(ReadWholeFile(folder.EventFolder() + "NEF/105  Beach.NEF"), "raw of 4");

    // Reading the folder again must not bring the numbers back to 1 while its pictures are
    // unchanged.
    panel->OpenPictureFolder(folder.EventFolder());
    EXPECT_EQ(Entries(), renumbered);

    // A picture deleted: the folder is numbered from 1 again, the original still with its own.
    ASSERT_TRUE(wxRemoveFile(folder.EventFolder() + "101  Beach.JPG"));
    panel->OpenPictureFolder(folder.EventFolder());
    EXPECT_EQ(Entries(), (std::vector<wxString>{"01  Beach", "02  Beach", "03  Beach", "04  Beach"}));
    // With 101 gone, 102 to 105 become 01 to 04. Picture 5 was 104 and is now 03, picture 4 was
    // 105 and is now 04, and their files follow.
    EXPECT_EQ(ReadWholeFile(folder.EventFolder() + "Original/03  Beach.JPG"), "original of 5");
    EXPECT_EQ(OriginalNumbers(), (std::vector<int>{2, 3, 5, 4}));
    EXPECT_EQ(ReadWholeFile(folder.EventFolder() + "NEF/04  Beach.NEF"), "raw of 4");
    EXPECT_TRUE(messages.Messages().empty());
}

// A file copied into the folder by hand while the dialog was open: a picture of the type shown
// stops the renumbering, which the next read would undo, and the user hears why; a file of
// another type leaves the numbering as it stands.
TEST_F(PanelMoves, RenumberingCoversTheFolderAsItIsAtOk)
{
    // The folder shows JPG files, so the first file counts as one of its pictures and the second
    // does not.
    const struct {
        const char* added;
        bool renumbered;
    } cases[] = {{"IMG_0500.JPG", false}, {"clip.MOV", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.added);
        // The dialog of the case before goes first: it is found by its id.
        ProcessPending();
        folder.Db().ExecuteUpdate("DELETE FROM Files");
        for (const wxString& name : PictureFolderFixture::FileNames(folder.EventFolder()))
            wxRemoveFile(folder.EventFolder() + name);
        messages.Clear();
        Folder(13, 2);
        ClickButton(panel->SelectAllButton);
        panel->CallAfter([this, &c] {
            auto* dialog = dynamic_cast<RenumberPictures*>(wxWindow::FindWindowById(RenumberPictures::DialogId, panel));
            ASSERT_NE(dialog, nullptr);
            TypeText(dynamic_cast<wxTextCtrl*>(dialog->FindWindow(RenumberPictures::StartId)), "21");
            TypeText(dynamic_cast<wxTextCtrl*>(dialog->FindWindow(RenumberPictures::DigitsId)), "3");
            // Written after the panel listed the folder and before OK, which is the moment when
            // the plan and the folder can differ.
            ASSERT_TRUE(WriteBytes(folder.EventFolder() + c.added, {1, 2, 3}));
            ClickButton(dialog->FindWindow(wxID_OK));
        });
        ReleaseMouse(panel->RenumberButton);
        const std::vector<wxString> entries = Entries();
        // The comparison below takes the first 13 entries, which must exist for its iterators to
        // be valid.
        ASSERT_GE(entries.size(), 13u);
        if (c.renumbered) {
            EXPECT_EQ(entries.front(), "021  Beach");
            // Thirteen pictures from 21 on end at 33.
            EXPECT_EQ(entries.back(), "033  Beach");
            EXPECT_TRUE(messages.Texts().empty());
        } else {
            // Compares just the listed pictures, since the new listing may hold the added one as
            // well.
            EXPECT_EQ(std::vector<wxString>(entries.begin(), entries.begin() + 13), Expected(13));
            EXPECT_EQ(messages.Texts(),
                      (std::vector<wxString>{"The folder's pictures changed since they were "
                                             "listed: nothing was renumbered. The folder is "
                                             "listed again as it is now"}));
        }
    }
}

TEST_F(PanelMoves, RenumberingRefusesTooFewDigits)
{
    // Twelve pictures numbered from 95 would end at 106, which does not fit into two digits.
    Folder(12, 2);
    ClickButton(panel->SelectAllButton);
    panel->CallAfter([this] {
        auto* dialog = dynamic_cast<RenumberPictures*>(wxWindow::FindWindowById(RenumberPictures::DialogId, panel));
        ASSERT_NE(dialog, nullptr);
        // Lowered again after the start raised it: refused by the dialog.
        TypeText(dynamic_cast<wxTextCtrl*>(dialog->FindWindow(RenumberPictures::StartId)), "95");
        TypeText(dynamic_cast<wxTextCtrl*>(dialog->FindWindow(RenumberPictures::DigitsId)), "2");
        // The dialog stays open with OK disabled, so Cancel is what ends its modal loop.
        EXPECT_FALSE(dialog->FindWindow(wxID_OK)->IsEnabled());
        ClickButton(dialog->FindWindow(wxID_CANCEL));
    });
    ReleaseMouse(panel->RenumberButton);
    EXPECT_EQ(OriginalNumbers(), Span(1, 12));
    EXPECT_EQ(messages.Texts(), (std::vector<wxString>{"Not enough digits to proceed"}));
}

TEST_F(PanelMoves, RenumberingCancelledRenamesNothing)
{
    Folder(3, 2);
    // Nothing is selected here; the dialog still opens and is left with Cancel.
    panel->CallAfter([this] {
        ClickButton(wxWindow::FindWindowById(RenumberPictures::DialogId, panel)->FindWindow(wxID_CANCEL));
    });
    ReleaseMouse(panel->RenumberButton);
    EXPECT_EQ(PictureFolderFixture::FileNames(folder.EventFolder()),
              (std::vector<wxString>{"01  Beach.JPG", "02  Beach.JPG", "03  Beach.JPG"}));
}

// Random moves through the buttons on real files: every picture is still there with its row,
// and the numbers run from 1 without a gap.
TEST_F(PanelMoves, RandomMovesThroughTheButtonsLoseNothing)
{
    // A fixed seed gives the same moves on every run with the same standard library, so a failure
    // can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        folder.Db().ExecuteUpdate("DELETE FROM Files");
        for (const wxString& name : PictureFolderFixture::FileNames(folder.EventFolder()))
            wxRemoveFile(folder.EventFolder() + name);
        const int n = std::uniform_int_distribution<int>(2, 25)(random);
        Folder(n, 2);
        for (int step = 0; step < 4; ++step) {
            // A block of one picture up to a third of the list. The max matters for two pictures,
            // where a third rounds down to 0.
            const int count = std::uniform_int_distribution<int>(1, std::max(1, n / 3))(random);
            // The first row is held so that the block fits: with 25 pictures and a block of 8 it
            // is at most 17, and the block ends at row 24.
            const int first = std::uniform_int_distribution<int>(0, n - count)(random);
            Select(Span(first, first + count - 1));
            wxWindow* buttons[] = {panel->Up1Button, panel->Down1Button, panel->Up10Button,
                                   panel->Down10Button};
            ClickButton(buttons[random() % 4]);
            // A move by ten places leaves the panel waiting, so it is accepted before the next
            // step selects again.
            if (panel->UiState == ControlState::MovedTenUp || panel->UiState == ControlState::MovedTenDown)
                ClickButton(panel->AcceptMoveButton);
            const std::vector<int> now = OriginalNumbers();
            std::vector<int> sorted = now;
            std::sort(sorted.begin(), sorted.end());
            // Sorted, the numbers have to be exactly 1 to n: a lost picture or one found twice
            // would break the run.
            ASSERT_EQ(sorted, Span(1, n));
            EXPECT_EQ(Entries(), Expected(n));
            EXPECT_EQ(folder.RowCount(), n);
        }
    }
    EXPECT_TRUE(messages.Messages().empty());
}
