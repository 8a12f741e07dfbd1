// The panel's controls driven as a user drives them, on a real folder: after every step each
// control shows what the plan of the control states says for the state and the inputs, and
// the date order lists and moves nothing the name order would not.
#include "acquire/FolderSelector.h"
#include "mainpanel/ControlIds.h"
#include "mainpanel/ControlStates.h"
#include "maintenance/RenumberPictures.h"
#include "support/JpegBuilder.h"
#include "support/PanelFixture.h"
#include "support/WindowDriver.h"

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

// Drives the panel's controls through whole user sessions on real picture files and compares the
// outcome with a plan computed on the spot. Each step goes through a button, a list selection,
// typed text or a handler called directly; ExpectThePlan then asks PlanControlStates for the
// settings that fit the panel's current UiState and inputs, and checks the real windows against
// them. Explicit expectations beside it pin single buttons, so a plan that is itself wrong can
// still be noticed. The fixture's panel, folder and message recorder are shared by the helpers,
// and a selection is followed by WaitForPreviews before buttons are judged.
class CancelFolderChoice : public wxExpectModalBase<FolderSelector, CancelFolderChoice> {
protected:
    int OnInvoked(FolderSelector*) const override { return wxID_CANCEL; }
};

// The helpers return void, so a failed ASSERT inside one leaves only that helper; the test body
// runs on, and later failures may be mere consequences of the first.
class PanelControlPlan : public PanelFixture {
protected:
    void WaitForPreviews() { ASSERT_TRUE(RunToolkitUntil([this] { return !panel->PreviewsPending(); })); }

    // Every control the plan sets looks as the plan says, whatever the handlers did.
    void ExpectThePlan(const char* step)
    {
        // The trace adds the step's text to each failure below, which otherwise would name only a
        // control id and this shared helper.
        SCOPED_TRACE(step);
        const std::map<int, ControlSetting> plan =
            PlanControlStates(panel->UiState, panel->ControlInputs());
        // An empty plan would let the loop pass without checking a single control.
        EXPECT_FALSE(plan.empty());
        for (const auto& [id, setting] : plan) {
            wxWindow* control = panel->FindWindow(id);
            ASSERT_NE(control, nullptr) << id;
            // Both settings are optional: an unset one means the plan has no say in it, so the
            // control is not judged on that point.
            if (setting.enabled) {
                // IsThisEnabled reads the control's own flag; IsEnabled would also report false
                // when a parent window is disabled and so blur what the plan set.
                EXPECT_EQ(control->IsThisEnabled(), *setting.enabled) << "enabled of " << id;
            }
            if (setting.shown) {
                EXPECT_EQ(control->IsShown(), *setting.shown) << "shown of " << id;
            }
        }
    }

    // Three pictures whose dates run against their numbers, a PNG and an empty file.
    void LakeFolder()
    {
        folder.AddJpegPicture("01--Lake.JPG", "2013:07:14 12:00:00");
        folder.AddJpegPicture("02--Lake.JPG", "2013:07:14 11:00:00");
        folder.AddJpegPicture("03--Lake.JPG", "2013:07:14 10:00:00");
        // These two files have the earliest dates, 09:00 and 08:00, so if the date order listed
        // them they would stand first and the comparison with the three Lake entries would fail.
        folder.AddFile(folder.EventFolder(), "04--notes.PNG", "2013:07:14 09:00:00");
        folder.AddFile(folder.EventFolder(), "05--empty.JPG", "2013:07:14 08:00:00");
        // Opening with "w" cuts the file to zero bytes. It stays in the folder but is not expected
        // in the list.
        wxFFile(folder.EventFolder() + "05--empty.JPG", "w").Close();
        panel->OpenPictureFolder(folder.EventFolder());
        // The state is stored first and then applied, so that the controls and UiState, from which
        // ExpectThePlan computes its plan, start out in agreement.
        panel->UiState = ControlState::FolderOpened;
        panel->SetControlsState(panel->UiState);
    }

    // One call presses the sort button once, whichever value is passed: toDate does not steer the
    // press, it only says which order must result. Pass true when the list is in name order and
    // false when it is in date order. Everything is selected first, as before each press of the
    // sort button in these tests, and the guard avoids pressing select-all a second time.
    void SortByDateAndBack(bool toDate)
    {
        if (!panel->ListState.SelectAllPressed())
            PressButton(panel->SelectAllButton);
        PressButton(panel->SortButton);
        EXPECT_EQ(panel->ListState.InNameOrder(), !toDate);
    }
};

const std::vector<wxString> LakeByName = {"01--Lake", "02--Lake", "03--Lake"};
// The folder holds five files while the list shows three, so comparing against this shows that the
// unlisted files were left in place too.
const std::vector<wxString> LakeFiles = {"01--Lake.JPG", "02--Lake.JPG", "03--Lake.JPG",
                                         "04--notes.PNG", "05--empty.JPG"};

} // namespace

TEST_F(PanelControlPlan, TheDateOrderListsThePicturesOfTheNameOrderAndMovesNothing)
{
    LakeFolder();
    ASSERT_EQ(Entries(), LakeByName);
    SortByDateAndBack(true);
    EXPECT_EQ(Entries(), (std::vector<wxString>{"03--Lake", "02--Lake", "01--Lake"}));
    EXPECT_EQ(panel->CountField->GetValue(), "3");

    // No button moves or renumbers by list position in date order.
    // The ten-place buttons are never shown, but their state follows the others'.
    wxWindow* moves[] = {panel->Up1Button, panel->Up10Button, panel->TargetButton,
                         panel->Down10Button, panel->Down1Button};
    // These are list positions counted from zero, covering the first, middle and last row and both
    // neighbouring pairs. No selection may be empty, because the failure text uses its front
    // element.
    for (const std::vector<int>& selection : std::vector<std::vector<int>>{{0}, {1}, {2}, {0, 1}, {1, 2}}) {
        Select(selection);
        WaitForPreviews();
        for (wxWindow* button : moves)
            EXPECT_FALSE(button->IsEnabled()) << button->GetId() << " with " << selection.front();
    }
    Select({0, 1, 2});
    EXPECT_EQ(panel->UiState, ControlState::AllSelected);
    EXPECT_FALSE(panel->RenumberButton->IsEnabled());
    EXPECT_TRUE(panel->SortButton->IsEnabled());
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(PictureFolderFixture::FileNames(folder.EventFolder()), LakeFiles);

    // Back in name order the moves are offered again.
    PressButton(panel->SortButton);
    EXPECT_EQ(Entries(), LakeByName);
    Select({1});
    WaitForPreviews();
    for (wxWindow* button : moves)
        EXPECT_TRUE(button->IsEnabled()) << button->GetId();
    EXPECT_TRUE(messages.Messages().empty());
}

// One long session on one panel: each step starts from the selection, texts and order the step
// before left behind, so moving or removing a step changes what the later ones test.
TEST_F(PanelControlPlan, EveryHandlerLeavesTheControlsAsThePlanSays)
{
    for (int i = 1; i <= 14; ++i)
        folder.AddJpegPicture(wxString::Format("%02d  Beach.JPG", i), DateOfNumber(i));
    panel->Master.SetLocal(folder.Master());
    panel->OpenPictureFolder(folder.EventFolder());
    panel->UiState = ControlState::FolderOpened;
    panel->SetControlsState(panel->UiState);
    ExpectThePlan("folder opened");
    TypeText(panel->CaptionField, "Dunes");
    ExpectThePlan("caption typed without a selection");
    PressButton(panel->ClearCaptionButton);
    ExpectThePlan("caption cleared");
    TypeText(panel->PrefixField, "Trip");
    ExpectThePlan("prefix typed");
    // ChangeValue sends no text event, so the hint returns without running the handler that typing
    // would trigger.
    panel->PrefixField->ChangeValue(panel->PrefixHint);

    // A master folder without year folders has nothing to query, whatever the state.
    const wxArrayString years = panel->YearList;
    // The list is emptied directly, so ShowYearsOfMasterFolder has to bring the query button in
    // line. The selection made afterwards checks that a change of state does not enable it again.
    panel->YearList.Clear();
    panel->ShowYearsOfMasterFolder();
    ExpectThePlan("no years");
    EXPECT_FALSE(panel->QueryButton->IsEnabled());
    Select({1});
    WaitForPreviews();
    EXPECT_FALSE(panel->QueryButton->IsEnabled());
    panel->YearList = years;
    // The added year makes sure the list is not empty even if the saved one was.
    panel->YearList.Add("2013");
    panel->ShowYearsOfMasterFolder();
    ExpectThePlan("years again");
    EXPECT_TRUE(panel->QueryButton->IsEnabled());

    Select({1});
    WaitForPreviews();
    ExpectThePlan("one selected");
    Select({1, 2});
    WaitForPreviews();
    ExpectThePlan("two selected");
    Select({0});
    WaitForPreviews();
    ExpectThePlan("the first selected");

    PressButton(panel->SelectAllButton);
    ExpectThePlan("all selected");
    PressButton(panel->SortButton);
    ExpectThePlan("date order");
    Select({4});
    WaitForPreviews();
    ExpectThePlan("one selected in date order");
    Select({4, 5});
    WaitForPreviews();
    ExpectThePlan("two selected in date order");
    PressButton(panel->SelectAllButton);
    PressButton(panel->SortButton);
    ExpectThePlan("name order again");

    // Positions 11 and 12 are the twelfth and thirteenth of the fourteen pictures, so there is
    // room for ten places up: position 11 would come to 1.
    Select({11, 12});
    WaitForPreviews();
    ClickButton(panel->Up10Button);
    ExpectThePlan("ten places up");
    PressButton(panel->CancelMoveButton);
    ExpectThePlan("move cancelled");

    Select({3});
    WaitForPreviews();
    TypeText(panel->CaptionField, "Dunes");
    ExpectThePlan("caption typed");
    PressButton(panel->ShowDateButton);
    ExpectThePlan("dates shown");
    Select({3, 4});
    WaitForPreviews();
    ExpectThePlan("two selected with a caption");

    // Clicking both entries off one after the other reaches the empty selection by the user's way,
    // through the state with one picture left.
    for (int i : {3, 4})
        ClickListEntry(panel->PictureList, i, false);
    ExpectThePlan("nothing selected");

    // The e-mail count and "Send" follow the copies the folder has.
    Select({5});
    WaitForPreviews();
    PressButton(panel->PrepareEmailButton);
    ExpectThePlan("an e-mail copy made");
    EXPECT_TRUE(panel->EmailCountField->IsShown());
    EXPECT_TRUE(panel->SendEmailButton->IsEnabled());
    panel->OpenPictureFolder(folder.EventFolder());
    // The state is taken from the panel here rather than set to FolderOpened, so the plan is
    // checked for the state the panel itself derives from the reopened list.
    panel->UiState = panel->ShownListState();
    panel->SetControlsState(panel->UiState);
    ExpectThePlan("a folder with e-mail copies");
    EXPECT_TRUE(panel->EmailCountField->IsShown());
    wxMouseEvent rightClick(wxEVT_RIGHT_UP);
    panel->ShowEmailFolder(rightClick);
    ExpectThePlan("the e-mail folder");
    EXPECT_FALSE(panel->EmailCountField->IsShown());

    // The folder button goes back to the event folder, which counts its copies.
    ReleaseMouse(panel->FolderButton);
    EXPECT_FALSE(panel->EmailFolderShown);
    ExpectThePlan("the event folder again, with its e-mail copies");
    // One picture was selected when the e-mail copy was prepared, hence a count of 1.
    EXPECT_EQ(panel->EmailCountField->GetValue(), "1");
    EXPECT_TRUE(panel->EmailCountField->IsShown());
    EXPECT_TRUE(panel->SendEmailButton->IsEnabled());

    // The search button looks for a text, where the state offers it.
    TypeText(panel->SearchField, "Beach");
    ExpectThePlan("search text typed");
    EXPECT_TRUE(panel->SearchButton->IsEnabled());
    Select({2});
    WaitForPreviews();
    ExpectThePlan("a picture selected beside the search text");
    // The text changes while a picture is selected, and the button must stay disabled. Once the
    // entry is clicked off, the text already in the field is enough to enable it, without further
    // typing.
    TypeText(panel->SearchField, "Beac");
    ExpectThePlan("search text typed with a picture selected");
    EXPECT_FALSE(panel->SearchButton->IsEnabled());
    ClickListEntry(panel->PictureList, 2, false);
    ExpectThePlan("the search text without a selection");
    EXPECT_TRUE(panel->SearchButton->IsEnabled());
    TypeText(panel->SearchField, "");
    ExpectThePlan("search text cleared");
    EXPECT_FALSE(panel->SearchButton->IsEnabled());

    // "Close collection" closes a collection that is shown.
    panel->BuildCollectionRow();
    // The closing slash matters, because the file name is appended directly to this path below.
    const wxString family = panel->CollectionsFolder + "Family/";
    ASSERT_TRUE(wxFileName::Mkdir(family, 0777, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxCopyFile(panel->GetEntryPath(panel->PictureList->GetString(0)),
                           family + "01  Anna.JPG"));
    ExpectThePlan("no collection shown");
    EXPECT_FALSE(panel->CloseCollectionButton->IsEnabled());
    panel->ShowCollection(family);
    ExpectThePlan("a collection shown");
    EXPECT_TRUE(panel->CloseCollectionButton->IsEnabled());
    Select({2});
    WaitForPreviews();
    ExpectThePlan("a collection beside a selection");
    EXPECT_TRUE(panel->CloseCollectionButton->IsEnabled());
    PressButton(panel->CloseCollectionButton);
    ExpectThePlan("the collection closed");
    EXPECT_FALSE(panel->CloseCollectionButton->IsEnabled());
    EXPECT_TRUE(panel->CollectionButton->IsEnabled());

    // Views emptied under a selection leave the photo tools nothing to work on, until the
    // selection is shown again.
    EXPECT_TRUE(panel->RotateClockwiseButton->IsEnabled());
    // The hook answers the folder dialog with Cancel. The list selection survives but the views
    // are emptied, so the buttons must follow what is shown and not what is selected.
    wxTEST_DIALOG(panel->SelectFolder(panel->YearButton->GetLabel(), wxString()),
                  CancelFolderChoice());
    ExpectThePlan("the folder choice cancelled, the views cleared");
    EXPECT_FALSE(panel->RotateClockwiseButton->IsEnabled());
    EXPECT_FALSE(panel->DeleteButton->IsEnabled());
    Select({3});
    WaitForPreviews();
    ExpectThePlan("a picture shown again");
    EXPECT_TRUE(panel->RotateClockwiseButton->IsEnabled());
    EXPECT_TRUE(panel->DeleteButton->IsEnabled());
    EXPECT_TRUE(messages.Messages().empty());
}

// Two cameras shot in turn: the names list one camera after the other, the date order the
// day as it went, and the renumbering gives the pictures the numbers of that order.
TEST_F(PanelControlPlan, RenumberInDateOrderNumbersTwoCamerasAsTheyShot)
{
    // Turns minutes after ten o'clock into an EXIF-style time: 7 gives "2013:07:14 10:07:00", and
    // 60 or more would carry into the hour.
    const auto shot = [](int minute) {
        return wxString::Format("2013:07:14 %02d:%02d:00", 10 + minute / 60, minute % 60).ToStdString();
    };
    std::vector<wxString> byDate;
    for (int i = 1; i <= 20; ++i) {
        CameraJpeg nikon;
        nikon.dateTimeOriginal = shot(2 * i);
        ASSERT_TRUE(WriteCameraJpeg(folder.EventFolder() + wxString::Format("DSCN%04d.JPG", i), nikon));
        byDate.push_back(wxString::Format("DSCN%04d", i));
        // Up to 15 the cameras alternate: for i = 3, DSCN0003 is shot at 10:06 and IMG_0003 at
        // 10:07. From 16 on only DSCN pictures follow, two minutes apart, so byDate holds 30
        // alternating names and then 5 of one camera, 35 in all.
        if (i > 15)
            continue;
        CameraJpeg canon;
        canon.dateTimeOriginal = shot(2 * i + 1);
        ASSERT_TRUE(WriteCameraJpeg(folder.EventFolder() + wxString::Format("IMG_%04d.jpg", i), canon));
        byDate.push_back(wxString::Format("IMG_%04d", i));
    }
    panel->Master.SetLocal(folder.Master());
    panel->OpenPictureFolder(folder.EventFolder());
    panel->UiState = ControlState::FolderOpened;
    panel->SetControlsState(panel->UiState);
    const std::vector<wxString> byName = Entries();
    ASSERT_EQ(byName.size(), 35u);
    EXPECT_EQ(byName[19], "20--DSCN0020");
    EXPECT_EQ(byName[20], "21--IMG_0001");

    SortByDateAndBack(true);
    ASSERT_EQ(Entries().size(), 35u);
    // The two AfterFirst calls strip the number: "20--DSCN0020" becomes "-DSCN0020" and then
    // "DSCN0020". Only the order of the pictures is compared, whatever number each entry carries.
    for (size_t i = 0; i < byDate.size(); ++i)
        EXPECT_EQ(Entries()[i].AfterFirst('-').AfterFirst('-'), byDate[i]) << i;
    PressButton(panel->SelectAllButton);
    ExpectThePlan("all selected in date order");
    EXPECT_TRUE(panel->RenumberButton->IsEnabled());
    for (wxWindow* button : {panel->Up1Button, panel->Up10Button, panel->TargetButton,
                             panel->Down10Button, panel->Down1Button})
        EXPECT_FALSE(button->IsEnabled()) << button->GetId();

    // Queued before the button is released, because the dialog is open while ReleaseMouse is still
    // running; a call placed after it would come too late to fill in the fields and press OK.
    panel->CallAfter([this] {
        auto* dialog = dynamic_cast<RenumberPictures*>(wxWindow::FindWindowById(RenumberPictures::DialogId, panel));
        ASSERT_NE(dialog, nullptr);
        TypeText(dynamic_cast<wxTextCtrl*>(dialog->FindWindow(RenumberPictures::StartId)), "1");
        TypeText(dynamic_cast<wxTextCtrl*>(dialog->FindWindow(RenumberPictures::DigitsId)), "2");
        ClickButton(dialog->FindWindow(wxID_OK));
    });
    ReleaseMouse(panel->RenumberButton);

    std::vector<wxString> numbered;
    for (size_t i = 0; i < byDate.size(); ++i)
        numbered.push_back(wxString::Format("%02d--", static_cast<int>(i + 1)) + byDate[i]);
    EXPECT_EQ(Entries(), numbered);
    std::vector<wxString> files;
    // The extension is dropped because one camera's files end in .JPG and the other's in .jpg,
    // while the expected names have none.
    for (const wxString& name : PictureFolderFixture::FileNames(folder.EventFolder()))
        files.push_back(name.BeforeLast('.'));
    EXPECT_EQ(files, numbered);
    // Each row keeps its picture's date under the picture's new name.
    const std::map<wxString, wxString> rows = folder.Rows();
    // Exactly 35 rows means that no row is left over under an old name beside the new ones.
    ASSERT_EQ(rows.size(), 35u);
    for (const auto& [name, date] : rows) {
        // A name that is not among the expected ones gives the end position, 35, which the next
        // line rejects.
        const int position = std::find(numbered.begin(), numbered.end(), name.BeforeLast('.')) - numbered.begin();
        ASSERT_LT(position, 35) << name;
        // The first 30 positions lie one minute apart from 10:02, so position 29 is minute 31.
        // After that only even minutes occur: position 30 gives 2 * 16 = 32 and position 34 gives
        // 40, the time of DSCN0020.
        EXPECT_EQ(date, wxString(shot(position < 30 ? position + 2 : 2 * (position - 14)))) << name;
    }

    // The folder read keeps the numbering.
    panel->OpenPictureFolder(folder.EventFolder());
    // Reading the folder again must not put a second number before names that already have one,
    // nor fall back to the order of the camera names.
    EXPECT_EQ(Entries(), numbered);
    EXPECT_TRUE(messages.Messages().empty());
}
