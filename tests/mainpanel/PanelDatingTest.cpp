// The panel's dating hand-off: what it refuses and what it gives the dating dialog.
#define wxTEST_DIALOG_HOOK_CLASS DatingModalHook

#include "maintenance/PictureDateDialog.h"
#include "support/JpegBuilder.h"
#include "support/PanelFixture.h"
#include "support/WindowDriver.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/testing.h>

namespace {

// Reports an unexpected dialog as a test failure and never shows it.
class DatingModalHook : public wxTestingModalHook {
public:
    using wxTestingModalHook::wxTestingModalHook;

protected:
    // wxWidgets calls Enter before it shows a modal dialog. Any result but wxID_NONE becomes the
    // return value of ShowModal and the dialog stays closed.
    int Enter(wxDialog* dialog) override
    {
        const int answer = wxTestingModalHook::Enter(dialog);
        // The base class reports a dialog it has no expectation for and returns wxID_NONE, which
        // would open it and leave the run waiting for a user. As a cancel, the panel's code goes
        // on to the assertions.
        return answer == wxID_NONE ? wxID_CANCEL : answer;
    }
    void ReportFailure(const wxString& message) override { ADD_FAILURE() << message; }
};

// What the dialog held when the panel ran it, copied out so that a test can check it after the
// modal call has ended.
struct SeenDating {
    std::vector<wxString> names;
    std::vector<wxString> dates;
    bool force = false;
    wxString folder;
    // The panel ran the dialog as one of its operations: its timers and offers waited.
    bool asOperation = false;
};

// Stands in for the user at the dating dialog. OnInvoked is const, so it records through the
// pointer; the SeenDating must outlive the wxTEST_DIALOG call.
class ExpectDating : public wxExpectModalBase<PictureDateDialog, ExpectDating> {
public:
    explicit ExpectDating(SeenDating* seen) : seen_(seen) {}

protected:
    int OnInvoked(PictureDateDialog* dialog) const override
    {
        const PictureDateDialogDTX& data = dialog->Data;
        seen_->names.assign(data.Names->begin(), data.Names->end());
        seen_->dates.assign(data.Dates->begin(), data.Dates->end());
        seen_->force = data.Force;
        seen_->folder = data.FolderPath;
        // A parent that is no Vardelo gives null here, so asOperation stays false and the test
        // fails instead of crashing.
        const auto* panel = dynamic_cast<const Vardelo*>(dialog->GetParent());
        seen_->asOperation = panel && panel->OperationRunning();
        // Cancelling dates no picture, yet the panel still goes on to the next one, as the
        // right-click test shows.
        return wxID_CANCEL;
    }

private:
    SeenDating* seen_;
};

class PanelDating : public PanelFixture {
protected:
    // List indexes used by the tests: 0 to 2 are camera pictures, 3 is the unset clock, 4 is the
    // scan.
    void SetUp() override
    {
        // Camera pictures, one whose camera clock was never set, and a scan without a date.
        names = AddPictures(3, 2, "--", true);
        CameraJpeg unset;
        unset.dateTimeOriginal = "0000:00:00 00:00:00";
        const Bytes zero = MakeCameraJpeg(unset);
        folder.AddFile(folder.EventFolder(), "04--.JPG", "2013", -1, std::string(zero.begin(), zero.end()));
        CameraJpeg scan;
        // Only the make is emptied. Both added files are given "2013", so what tells 04 from 05 is
        // the content of the JPEG.
        scan.make.clear();
        const Bytes undated = MakeCameraJpeg(scan);
        folder.AddFile(folder.EventFolder(), "05--.JPG", "2013", -1,
                       std::string(undated.begin(), undated.end()));
        names.push_back("04--");
        names.push_back("05--");
        ShowFolder(names, 2);
    }
    std::vector<wxString> names;
};

} // namespace

TEST_F(PanelDating, ALeftClickRefusesCameraDatesAndOpensNoDialog)
{
    // One camera date in the selection is enough for the refusal: index 1 has one, index 3 has
    // none.
    Select({1, 3});
    // No expectation is queued, so any modal dialog opened while this hook lives is a failure.
    DatingModalHook noDialog(__FILE__, __LINE__, __func__);
    ReleaseMouse(panel->InsertDateButton);
    EXPECT_EQ(std::vector<wxString>{"To change the camera-generated dates you must right-click on "
                                    "the 'Insert date' button"},
              messages.Texts());
    EXPECT_EQ(ControlState::SeveralSelected, panel->UiState);
}

TEST_F(PanelDating, ARightClickHandsTheSelectionOverAndSelectsTheNextPicture)
{
    Select({0, 1});
    SeenDating seen;
    wxTEST_DIALOG(ReleaseMouse(panel->InsertDateButton, true), ExpectDating(&seen));
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ((std::vector<wxString>{"01--", "02--"}), seen.names);
    EXPECT_EQ((std::vector<wxString>{"2008:05:30 15:56:01", "2008:05:30 15:56:01"}), seen.dates);
    EXPECT_TRUE(seen.force);
    EXPECT_EQ(folder.EventFolder(), seen.folder);
    EXPECT_TRUE(seen.asOperation);
    EXPECT_FALSE(panel->OperationRunning());
    wxArrayInt selected;
    panel->PictureList->GetSelections(selected);
    // Pictures 0 and 1 were handed over, so index 2 is the one selected next.
    EXPECT_EQ(std::vector<int>{2}, std::vector<int>(selected.begin(), selected.end()));
}

// Whether the dialog ran or was refused, the folder's tools come back with the selection.
TEST_F(PanelDating, TheFoldersToolsComeBackAfterTheDating)
{
    struct Case {
        const char* what;
        // Index 1 has a camera date and is refused on a left click; index 4, the scan, has none,
        // so a left click opens the dialog. Being last, it has no next picture.
        int index;
        bool right;
        bool dialog;
    };
    const Case cases[] = {
        {"dated, the next picture selected", 0, true, true},
        {"refused: camera dates need the right button", 1, false, false},
        {"the last picture dated: nothing stays selected", 4, false, true},
    };
    for (const Case& c : cases) {
        // Each round starts from an opened folder, whatever selection and state the round before
        // left.
        panel->UiState = ControlState::FolderOpened;
        panel->SetControlsState(ControlState::FolderOpened);
        Select({c.index});
        // The tool must be enabled beforehand, or finding it enabled afterwards would prove
        // nothing.
        ASSERT_TRUE(panel->ExportButton->IsEnabled()) << c.what;
        SeenDating seen;
        if (c.dialog) {
            wxTEST_DIALOG(ReleaseMouse(panel->InsertDateButton, c.right), ExpectDating(&seen));
        } else {
            ReleaseMouse(panel->InsertDateButton, c.right);
        }
        EXPECT_TRUE(panel->ExportButton->IsEnabled()) << c.what;
        EXPECT_TRUE(panel->SelectAllButton->IsEnabled()) << c.what;
        EXPECT_TRUE(panel->PictureList->IsEnabled()) << c.what;
        EXPECT_NE(panel->UiState, ControlState::OtherWindowWorking) << c.what;
    }
}

TEST_F(PanelDating, AnUnsetCameraClockIsOfferedTheFolderDateAndAScanNoDate)
{
    Select({3, 4});
    SeenDating seen;
    wxTEST_DIALOG(ReleaseMouse(panel->InsertDateButton), ExpectDating(&seen));
    EXPECT_TRUE(messages.Texts().empty());
    // The folder date comes from the event folder's name: "2013 07 14 Beach" gives "2013:07:14".
    EXPECT_EQ((std::vector<wxString>{"2013:07:14", ""}), seen.dates);
    EXPECT_FALSE(seen.force);
}

TEST_F(PanelDating, DatingIsRefusedInASubFolderView)
{
    panel->TypeFolderShown = true;
    // Index 3 is accepted even on a left click in the event folder, so only the sub-folder view
    // can cause this refusal.
    Select({3});
    DatingModalHook noDialog(__FILE__, __LINE__, __func__);
    ReleaseMouse(panel->InsertDateButton, true);
    EXPECT_EQ(std::vector<wxString>{"Pictures can be dated only in their event folder"},
              messages.Texts());
}
