/*
 * Drives the main panel with simulated list clicks, button presses, keys and mouse releases, and
 * checks the selection state, captions, dates, preview images, enabled tools and reported messages
 * that follow. The fixture gives every test a fresh folder of four pictures, and the tests change
 * the selection through Select. Selection state is set at once, but previews arrive later, so a
 * test that reads captions, images or load errors calls WaitForPreviews first. Key presses,
 * rotations and enlargements are checked through the records the panel keeps of them.
 */
#include "mainpanel/ControlIds.h"
#include "support/JpegBuilder.h"
#include "support/PanelFixture.h"
#include "support/WindowDriver.h"

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cmath>

namespace {

class PanelSelection : public PanelFixture {
protected:
    // The list shows "01  Beach" to "04  Beach", with two blanks after the number. List indices
    // start at 0, so index 2 is "03  Beach".
    void SetUp() override { ShowFolder(AddPictures(4, 2, "  Beach", true), 2); }

    // The previews are decoded off the GUI thread: lets them arrive.
    void WaitForPreviews()
    {
        // The loop is bounded so that a preview that never arrives fails the test instead of
        // hanging it: 20000 rounds of at least 1 ms wait for 20 seconds or more.
        for (int i = 0; i < 20000 && panel->PreviewsPending(); ++i) {
            // Passing true makes a nested yield return quietly where wxWidgets would otherwise
            // assert.
            wxTheApp->Yield(true);
            wxMilliSleep(1);
        }
        // Runs what the last round may have left in the queue, so that the caller sees the
        // finished state.
        ProcessPending();
        // A fatal assertion leaves only this function; the calling test goes on with its own
        // checks.
        ASSERT_FALSE(panel->PreviewsPending());
    }
};

} // namespace

TEST_F(PanelSelection, OneSeveralNoneAndAllSelected)
{
    Select({1});
    EXPECT_EQ(panel->UiState, ControlState::OneSelected);
    EXPECT_EQ(panel->ListState.SelectedCount(), 1);
    WaitForPreviews();
    EXPECT_EQ(panel->FirstCaptionText->GetValue(), "02  Beach");
    EXPECT_TRUE(panel->FirstPictureView->IsShown());
    EXPECT_TRUE(panel->FirstPictureView->GetBitmap().IsOk());
    // A single picture uses the first view only; the last view is for the other end of a selection
    // of several.
    EXPECT_FALSE(panel->LastPictureView->IsShown());
    EXPECT_EQ(panel->FirstPicturePath, folder.EventFolder() + "02  Beach.JPG");
    // Nothing to rename with: no caption and no prefix typed.
    EXPECT_FALSE(panel->RenameButton->IsEnabled());

    Select({0, 1, 3});
    EXPECT_EQ(panel->UiState, ControlState::SeveralSelected);
    WaitForPreviews();
    // With several pictures selected the views show the two ends: of 0, 1 and 3, index 0 gives "01
    // Beach" and index 3 gives "04  Beach", while index 1 is not shown.
    EXPECT_EQ(panel->FirstCaptionText->GetValue(), "01  Beach");
    EXPECT_EQ(panel->LastCaptionText->GetValue(), "04  Beach");
    EXPECT_EQ(panel->ListState.FirstSelected(), 0);
    EXPECT_EQ(panel->ListState.LastSelected(), 3);

    // Four selected out of four listed is a state of its own, reached here without the button, and
    // the button's label has to follow it.
    Select({0, 1, 2, 3});
    EXPECT_EQ(panel->UiState, ControlState::AllSelected);
    EXPECT_TRUE(panel->ListState.SelectAllPressed());
    EXPECT_EQ(panel->SelectAllButton->GetLabel(), "Unselect all");

    // Deselecting down to nothing clears both views.
    for (int i = 0; i < 4; ++i)
        ClickListEntry(panel->PictureList, i, false);
    EXPECT_EQ(panel->UiState, ControlState::NoneSelected);
    EXPECT_EQ(panel->ListState.SelectedCount(), 0);
    EXPECT_TRUE(panel->FirstCaptionText->IsEmpty());
    EXPECT_FALSE(panel->FirstPictureView->IsShown());
    EXPECT_FALSE(panel->LastPictureView->IsShown());
    EXPECT_EQ(panel->SelectAllButton->GetLabel(), "Select all");
    // None of the selections above, nor the empty one, may have reported anything.
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(PanelSelection, AllSelectedCountsTheListNotTheFolder)
{
    // The folder holds more files than the list shows.
    panel->EntryCount = 9;
    // Four selected measured against an EntryCount of 9 would come out as SeveralSelected; only
    // the four entries of the list may count.
    Select({0, 1, 2, 3});
    EXPECT_EQ(panel->UiState, ControlState::AllSelected);
}

TEST_F(PanelSelection, SelectAllButtonSelectsAndClears)
{
    // The button is a toggle: the first click selects everything, the next one clears it.
    ClickButton(panel->SelectAllButton);
    EXPECT_EQ(panel->UiState, ControlState::AllSelected);
    EXPECT_TRUE(panel->ListState.AllSelected());
    // Asks the list control itself, so that the panel's own record and the entries marked on
    // screen are both checked.
    wxArrayInt selected;
    EXPECT_EQ(panel->PictureList->GetSelections(selected), 4);
    EXPECT_EQ(panel->SelectAllButton->GetLabel(), "Unselect all");
    ClickButton(panel->SelectAllButton);
    EXPECT_FALSE(panel->ListState.AllSelected());
    EXPECT_FALSE(panel->SortButton->IsEnabled());
    // A selection the user makes clears the select-all state.
    ClickButton(panel->SelectAllButton);
    // Taking one of the four entries away leaves three, hence SeveralSelected below.
    ClickListEntry(panel->PictureList, 2, false);
    EXPECT_FALSE(panel->ListState.AllSelected());
    EXPECT_EQ(panel->UiState, ControlState::SeveralSelected);
}

TEST_F(PanelSelection, SelectAllOnOneEntry)
{
    // With one entry the selection is both "one" and "all". The button reports AllSelected, while
    // working the state out again from the list gives OneSelected, so the two checks must stay in
    // this order.
    ShowFolder({"01  Beach"}, 2);
    ClickButton(panel->SelectAllButton);
    EXPECT_EQ(panel->UiState, ControlState::AllSelected);
    panel->UpdateSelection();
    EXPECT_EQ(panel->UiState, ControlState::OneSelected);
}

TEST_F(PanelSelection, DatesShownFromTheRows)
{
    // The row is changed before the selection, and the field must then show the bare "2013": the
    // date comes from the database and is shown as it stands, even when it is only a year.
    folder.Db().ExecuteUpdate("UPDATE Files SET PictureDate = '2013' WHERE FileName = '04  Beach.JPG'");
    Select({0, 3});
    WaitForPreviews();
    EXPECT_FALSE(panel->FirstDateText->IsShown());
    ClickButton(panel->ShowDateButton);
    EXPECT_TRUE(panel->PictureDateShown);
    EXPECT_EQ(panel->FirstDateText->GetValue(), DateOfNumber(1));
    EXPECT_EQ(panel->LastDateText->GetValue(), "2013");
    EXPECT_TRUE(panel->FirstDateText->IsShown());

    // Dating is offered for one selected picture, whatever date its row holds; showing or
    // hiding the dates does not change that.
    struct Case {
        int index;
        const char* date;
    };
    // The dates are already on when the loop starts. Each round clicks the button twice, off and
    // on again, so the next round finds them as this one did; a single click would reverse its
    // checks.
    for (const Case& c : std::vector<Case>{{3, "2013"}, {0, "2013:07:14 10:00:01"}}) {
        Select({c.index});
        WaitForPreviews();
        EXPECT_EQ(panel->FirstDateText->GetValue(), c.date);
        ClickButton(panel->ShowDateButton);
        EXPECT_FALSE(panel->FirstDateText->IsShown());
        EXPECT_TRUE(panel->InsertDateButton->IsEnabled()) << c.index;
        ClickButton(panel->ShowDateButton);
        EXPECT_TRUE(panel->InsertDateButton->IsEnabled()) << c.index;
    }
}

TEST_F(PanelSelection, APictureThatDoesNotLoadIsReported)
{
    // Replaces the third picture's contents and keeps its name, so the list still offers it and
    // only the decoding fails.
    WriteTextFile(folder.EventFolder() + "03  Beach.JPG", "not a picture");
    Select({2});
    WaitForPreviews();
    // Fatal, because the next check reads the first message and there must be one to read.
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_TRUE(messages.Messages()[0].text.StartsWith("Could not load picture: '"
                                                       + folder.EventFolder() + "03  Beach.JPG'"));
}

// The view takes a picture's name and its tools only once the picture is there: a picture that
// does not load leaves the view as it was, empty or showing the one before.
TEST_F(PanelSelection, APictureThatDoesNotLoadLeavesTheViewAsItWas)
{
    WriteTextFile(folder.EventFolder() + "03  Beach.JPG", "not a picture");
    const std::vector<wxWindow*> tools = {panel->RotateClockwiseButton, panel->FlipButton,
                                          panel->RotateCounterClockwiseButton,
                                          panel->DeleteButton};
    // The views as the start leaves them: empty and hidden.
    panel->ClearPreviews(true);
    // The view is still empty while the picture is on its way, so the tools must be disabled
    // before the wait as well as after the failure.
    Select({2});
    for (wxWindow* tool : tools)
        EXPECT_FALSE(tool->IsEnabled()) << tool->GetId();
    WaitForPreviews();
    EXPECT_TRUE(panel->FirstCaptionText->IsEmpty());
    EXPECT_FALSE(panel->FirstPictureView->IsShown());
    for (wxWindow* tool : tools)
        EXPECT_FALSE(tool->IsEnabled()) << tool->GetId();

    Select({1});
    WaitForPreviews();
    // Copying a wxImage shares its data. IsSameAs below compares that shared data, not the pixels,
    // so it shows that the panel kept this very image and did not load an equal one.
    const wxImage shown = panel->Previews.FirstImage;
    ASSERT_TRUE(shown.IsOk());
    Select({2});
    WaitForPreviews();
    // Messages add up over the test: one for the failed load into the empty view, one for the
    // failed load after a good picture.
    EXPECT_EQ(messages.Messages().size(), 2u);
    EXPECT_EQ(panel->FirstCaptionText->GetValue(), "02  Beach");
    EXPECT_EQ(panel->FirstPicturePath, folder.EventFolder() + "02  Beach.JPG");
    EXPECT_TRUE(panel->FirstPictureView->IsShown());
    EXPECT_TRUE(panel->Previews.FirstImage.IsSameAs(shown));
    for (wxWindow* tool : tools)
        EXPECT_TRUE(tool->IsEnabled()) << tool->GetId();
    // The tools work on the picture the view shows.
    ClickButton(panel->RotateClockwiseButton);
    // One clockwise click is recorded as 90 degrees, and there must be exactly one entry.
    EXPECT_EQ(panel->Rotations, std::vector<int>{90});
}

// A sound picture refused for its cost is told as such, not as damaged; the view stays empty.
TEST_F(PanelSelection, APictureRefusedForItsCostIsToldWithItsCost)
{
    // Filled in by the builder, so that the expected message names the block count of the very
    // file that was written.
    uint64_t blocks = 0;
    ASSERT_TRUE(WriteBytes(folder.EventFolder() + "03  Beach.JPG", OverTheScanBoundJpeg(100, &blocks)));
    panel->ClearPreviews(true);
    Select({2});
    WaitForPreviews();
    // The whole list is compared, so a second message, such as one about a failed load, would fail
    // the test too. The 100 scans are the count handed to the builder.
    EXPECT_EQ(messages.Texts(),
              std::vector<wxString>{wxString::Format(
                  "Picture '03  Beach.JPG' is too large for the program to show: 100 scans of "
                  "%llu blocks",
                  static_cast<unsigned long long>(blocks))});
    EXPECT_FALSE(panel->FirstPictureView->IsShown());
    EXPECT_TRUE(panel->FirstCaptionText->IsEmpty());
}

TEST_F(PanelSelection, APictureDeletedOutsideTheProgramIsToldAsGone)
{
    const wxString path = folder.EventFolder() + "03  Beach.JPG";
    // The file goes after the list was filled, so its entry can still be selected.
    ASSERT_TRUE(wxRemoveFile(path));
    Select({2});
    WaitForPreviews();
    EXPECT_EQ(messages.Texts(), std::vector<wxString>{FileGoneText(path)});
}

// Averages the absolute difference over all colour bytes, from 0 for equal images to 255. Both
// images must have the same size and not be empty, since b is read with a's dimensions. Two pixels
// are 6 bytes; if one byte differs by 60, the result is 60 / 6 = 10.
double MeanDifference(const wxImage& a, const wxImage& b)
{
    const size_t n = size_t(a.GetWidth()) * a.GetHeight() * 3;
    double sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += std::abs(int(a.GetData()[i]) - int(b.GetData()[i]));
    return sum / double(n);
}

// The previews show a picture upright as its orientation says, whichever way it was stored.
TEST_F(PanelSelection, PreviewsAreUpright)
{
    const wxString fixtures = wxString(VARDELO_FIXTURES_DIR) + "/camera/";
    folder.AddFile(folder.EventFolder(), "05  Upright.JPG", DateOfNumber(5), -1,
                   ReadWholeFile(fixtures + "orientation_landscape_1.jpg"));
    folder.AddFile(folder.EventFolder(), "06  Turned.JPG", DateOfNumber(6), -1,
                   ReadWholeFile(fixtures + "orientation_landscape_3.jpg"));
    // The list is filled again because the two files were added after SetUp had shown the folder.
    ShowFolder({"01  Beach", "02  Beach", "03  Beach", "04  Beach", "05  Upright", "06  Turned"}, 2);
    Select({4, 5});
    WaitForPreviews();
    const wxImage upright = panel->Previews.FirstImage;
    const wxImage turned = panel->LastPictureImage;
    ASSERT_TRUE(upright.IsOk());
    // MeanDifference needs equal sizes, so a mismatch has to end the test here.
    ASSERT_EQ(turned.GetSize(), upright.GetSize());
    // A picture left upside down would be closer to the half-turned copy. The factor asks for a
    // clear margin without asking for equal pixels: at a difference of 30 to the turned copy, the
    // one to the upright picture must be below 20.
    EXPECT_LT(MeanDifference(turned, upright) * 1.5, MeanDifference(turned, upright.Rotate180()));
    EXPECT_TRUE(panel->LastPictureView->GetBitmap().IsOk());
}

// A newer selection makes a preview still on its way stale, and a cleared view stays empty.
TEST_F(PanelSelection, StalePreviewsAreDropped)
{
    // There is no wait between the two selections, so the first preview may still be under way
    // when the second is asked for.
    Select({0});
    Select({3});
    WaitForPreviews();
    EXPECT_EQ(panel->FirstCaptionText->GetValue(), "04  Beach");
    EXPECT_EQ(panel->FirstPicturePath, folder.EventFolder() + "04  Beach.JPG");
    Select({1});
    // Clears while the preview of index 1 may still be pending; its late arrival must not fill the
    // view again.
    panel->ClearPreviews(false);
    WaitForPreviews();
    EXPECT_FALSE(panel->FirstPictureView->IsShown());
}

TEST_F(PanelSelection, PreviewClickEnlargesTheFirstPicture)
{
    Select({1, 2, 3});
    WaitForPreviews();
    ReleaseMouse(panel->FirstPictureView);
    ASSERT_EQ(panel->Enlarged.size(), 1u);
    EXPECT_EQ(panel->Enlarged[0], folder.EventFolder() + "02  Beach.JPG");
    EXPECT_EQ(panel->ListState.CurrentIndex(), 1);
    // With an enlarged view marked as open, another click must not open a second one, so the count
    // stays at 1.
    panel->EnlargedOpen = true;
    ReleaseMouse(panel->FirstPictureView);
    EXPECT_EQ(panel->Enlarged.size(), 1u);
}

TEST_F(PanelSelection, KeysReachTheirHandlers)
{
    struct Case {
        const char* name;
        int key;
        bool control, shift;
        int deletions;
        std::vector<int> rotations;
    };
    // Delete works with or without CTRL, while the arrows rotate only with CTRL and without SHIFT.
    // Left turns by -90 and Right by 90.
    const std::vector<Case> cases = {
        {"Delete", WXK_DELETE, false, false, 1, {}},
        {"CTRL+Delete", WXK_DELETE, true, false, 1, {}},
        {"CTRL+Left", WXK_LEFT, true, false, 0, {-90}},
        {"CTRL+Right", WXK_RIGHT, true, false, 0, {90}},
        {"CTRL+SHIFT+Left", WXK_LEFT, true, true, 0, {}},
        {"Left", WXK_LEFT, false, false, 0, {}},
        {"a letter", 'a', false, false, 0, {}},
    };
    Select({2});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The records are reset for each key, because the expected values are those of a single
        // key press.
        panel->Deletions = 0;
        panel->Rotations.clear();
        PressKey(panel->PictureList, c.key, c.control, c.shift);
        EXPECT_EQ(panel->Deletions, c.deletions);
        EXPECT_EQ(panel->Rotations, c.rotations);
    }
    // With several pictures selected none of them acts.
    Select({1, 2});
    // Only the deletions need a reset: the last case rotated nothing and left that record empty.
    panel->Deletions = 0;
    PressKey(panel->PictureList, WXK_DELETE);
    PressKey(panel->PictureList, WXK_LEFT, true);
    EXPECT_EQ(panel->Deletions, 0);
    EXPECT_TRUE(panel->Rotations.empty());
}

TEST_F(PanelSelection, RightClickPutsTheCaptionIntoTheCaptionField)
{
    ShowFolder({"01  Beach", "02  Beach", "03--Holiday -- Anna"}, 2);
    struct Case {
        const char* prefix;
        const char* caption;
    };
    // Whatever the prefix field holds, the caption taken must be the same.
    for (const Case& c : std::vector<Case>{{"Prefix", "Anna"}, {"", "Anna"}, {"Holiday", "Anna"}}) {
        SCOPED_TRACE(c.prefix);
        // ChangeValue sends no text event, so the fields are prepared without setting off the
        // handlers for typing.
        panel->CaptionField->ChangeValue(wxString());
        panel->PrefixField->ChangeValue(c.prefix);
        Select({2});
        ReleaseMouse(panel->PictureList, true);
        EXPECT_EQ(panel->CaptionField->GetValue(), c.caption);
        // The cursor stands behind the caption, ready for more text.
        EXPECT_EQ(panel->CaptionField->GetInsertionPoint(), panel->CaptionField->GetLastPosition());
        EXPECT_TRUE(panel->ClearCaptionButton->IsEnabled());
    }
    // "03--Holiday -- Anna" is split after its number into the prefix "Holiday -- " and the
    // caption "Anna".
    EXPECT_EQ(panel->CurrentPrefix, "Holiday -- ");
    Select({0});
    ReleaseMouse(panel->PictureList, true);
    EXPECT_EQ(panel->CaptionField->GetValue(), "Beach");

    Select({});
    panel->UpdateSelection();
    // Drops what was reported so far, so that the one message checked below comes from the right
    // click.
    messages.Clear();
    ReleaseMouse(panel->PictureList, true);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Select a single picture");
}

TEST_F(PanelSelection, DoubleClickEnlargesTheFirstSelectedPicture)
{
    Select({2, 3});
    wxMouseEvent click(wxEVT_LEFT_DCLICK);
    // The event carries the list as its object and, below, the list's id, as if the control had
    // sent it.
    click.SetEventObject(panel->PictureList);
    click.SetId(ID_PICTURE_LIST);
    panel->PictureList->ProcessWindowEvent(click);
    ASSERT_EQ(panel->Enlarged.size(), 1u);
    EXPECT_EQ(panel->Enlarged[0], folder.EventFolder() + "03  Beach.JPG");
    EXPECT_EQ(panel->ListState.CurrentIndex(), 2);
    // Nothing selected: nothing opens.
    Select({});
    // The same event again with an empty selection; the count of 1 is still that of the first
    // double click.
    panel->PictureList->ProcessWindowEvent(click);
    EXPECT_EQ(panel->Enlarged.size(), 1u);
}
