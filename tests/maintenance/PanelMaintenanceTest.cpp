#include "base/FolderRecords.h"
#include "base/PictureDatabase.h"
#include "maintenance/GlobalNameCorrection.h"
#include "maintenance/Maintenance.h"

#include "support/PanelFixture.h"
#include "support/WindowDriver.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

namespace {

class PanelMaintenanceTest : public PanelFixture {
protected:
    // Runs `actions` on the dialog with `id` once it is shown modally.
    void WhenShown(int id, std::function<void(wxWindow*)> actions)
    {
        wxTheApp->CallAfter([id, actions] {
            wxWindow* dialog = wxWindow::FindWindowById(id);
            if (dialog)
                actions(dialog);
        });
    }
    wxMouseEvent RightUp() const { return wxMouseEvent(wxEVT_RIGHT_UP); }
};

} // namespace

TEST_F(PanelMaintenanceTest, NothingToMaintainWithoutSubFoldersOrDatabase)
{
    TempDir empty;
    panel->CurrentMasterFolder = empty.Path();
    panel->MasterFolderIndex = 3; // the combo box is empty
    wxMouseEvent click = RightUp();
    panel->RunMaintenance(click);
    EXPECT_EQ(messages.Texts(), (std::vector<wxString>{"No pictures for '" + empty.Path() + "'"}));

    messages.Clear();
    panel->CurrentMasterFolder = folder.Master();
    panel->UiState = ControlState::NoMasterFolder;
    panel->RunMaintenance(click);
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(panel->MaintenanceDialog, nullptr);
}

TEST_F(PanelMaintenanceTest, AfterARebuildThePanelReadsItsFolderAgain)
{
    const std::vector<wxString> entries = AddPictures(3, 2, "  Paris");
    ShowFolder(entries, 2);
    panel->UiState = ControlState::SelectionCleared;
    // The rebuild numbers the folders anew: the shown folder's index changes.
    folder.Db().ExecuteUpdate("UPDATE Folders SET FolderIndex = 40");
    folder.Db().ExecuteUpdate("UPDATE Files SET FolderIndex = 40");
    panel->CurrentFolderIndex = 40;
    panel->RemoteMode = true;
    panel->RemoteDatabaseCopyPath = DatabasePathOf(folder.Master());
    panel->RemoteCopyFingerprint = FingerprintOf(panel->RemoteDatabaseCopyPath);
    panel->RemoteDatabaseChanged = false;
    panel->YearList.Clear();

    WhenShown(Maintenance::DialogId, [](wxWindow* dialog) {
        ClickButton(dialog->FindWindow(Maintenance::RegenerateBaseId));
        ClickButton(dialog->FindWindow(Maintenance::DoneId));
    });
    wxMouseEvent click = RightUp();
    panel->RunMaintenance(click);

    EXPECT_EQ(panel->YearButton->GetLabel(), "2013");
    EXPECT_EQ(panel->YearList, wxArrayString(1, "2013"));
    EXPECT_EQ(panel->CurrentFolderIndex, GetFolderIndex(panel->Database, folder.EventFolder()));
    EXPECT_NE(panel->CurrentFolderIndex, 40);
    EXPECT_EQ(Entries(), entries);
    EXPECT_TRUE(panel->RemoteDatabaseChanged);
    EXPECT_EQ(panel->MaintenanceDialog, nullptr);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_TRUE(messages.Texts()[0].StartsWith("Elapsed time"));
}

TEST_F(PanelMaintenanceTest, GlobalCorrectionStartsFromTheCaptionAndReloads)
{
    const std::vector<wxString> entries = AddPictures(2, 2, "  Anne, Paul", true);
    folder.AddJpegPicture("03--Anne, Paul -- Plage.JPG", DateOfNumber(3));
    std::vector<wxString> shown = entries;
    shown.push_back("03--Anne, Paul -- Plage");
    ShowFolder(shown, 2);
    Select({0});

    wxString proposed;
    WhenShown(GlobalNameCorrection::DialogId, [&proposed](wxWindow* dialog) {
        auto* original = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(GlobalNameCorrection::OriginalTextId));
        proposed = original->GetValue();
        TypeText(original, proposed);
        ClickButton(dialog->FindWindow(GlobalNameCorrection::ConvertId));
        ClickButton(dialog->FindWindow(GlobalNameCorrection::ApplyId));
    });
    wxCommandEvent click(wxEVT_BUTTON, panel->NameCorrectionButton->GetId());
    panel->RunGlobalNameCorrection(click);

    EXPECT_EQ(proposed, "Anne, Paul");
    EXPECT_EQ(Entries(), (std::vector<wxString>{"01  Anne-Paul", "02  Anne-Paul",
                                                "03--Anne-Paul -- Plage"}));
    EXPECT_FALSE(panel->NameCorrectionButton->IsEnabled());
    EXPECT_EQ(messages.Texts(), std::vector<wxString>());

    // Nothing selected: no dialog.
    panel->PictureList->DeselectAll();
    panel->NameCorrectionButton->Enable();
    panel->RunGlobalNameCorrection(click);
    EXPECT_FALSE(panel->NameCorrectionButton->IsEnabled());
}
