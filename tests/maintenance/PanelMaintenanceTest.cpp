/*
 * Drives the picture panel through its maintenance and name correction dialogs and checks what the
 * panel shows once they have closed. Each test puts pictures and database rows in a temporary
 * master folder, brings the panel to a known state, queues the clicks for the dialog, then calls
 * the panel's handler, which blocks until the dialog ends. The clicks must therefore be queued
 * before the handler is called. The tests after a search share a set-up that fills the second
 * folder's path and the results' title, and a final check that compares the panel with both.
 */
#include "base/FolderRecords.h"
#include "base/PictureDatabase.h"
#include "maintenance/GlobalNameCorrection.h"
#include "maintenance/Maintenance.h"
#include "platform/Paths.h"
#include "search/Query.h"
#include "settings/PicturePathAbbreviation.h"

#include "support/PanelFixture.h"
#include "support/WindowDriver.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

namespace {

// Searches for the caption words and ends the search dialog with "Thumbnails".
class ThumbnailsOfCaption : public wxExpectModalBase<Query, ThumbnailsOfCaption> {
public:
    explicit ThumbnailsOfCaption(wxString words) : words_(std::move(words)) {}

protected:
    // The modal hook calls this in place of showing the dialog, and the value returned becomes the
    // result of ShowModal.
    int OnInvoked(Query* dialog) const override
    {
        // With the hook in place the dialog is never shown, so no init event fills its controls;
        // the transfer has to be made by hand before the fields are used.
        dialog->TransferDataToWindow();
        TypeText(dialog->CaptionField, words_);
        ClickButton(dialog->SearchButton);
        dialog->Data.DisplayMode = 2;
        return wxID_OK;
    }

private:
    wxString words_;
};

// Holds the second folder's path and the title of the search results: ShowSearchResults fills them
// and ExpectResultsShownAs reads them, so the first must have run before the second.
class PanelMaintenanceTest : public PanelFixture {
protected:
    // Runs `actions` on the dialog with `id` once it is shown modally.
    void WhenShown(int id, std::function<void(wxWindow*)> actions)
    {
        // The call is queued and runs from the event loop of the modal dialog, so this must come
        // before the call that opens the dialog. Both values are captured by copy because this
        // function has returned by then.
        wxTheApp->CallAfter([id, actions] {
            // If no window has that id when the queue runs, the actions are skipped without a
            // failure here; the test's later expectations have to notice it.
            wxWindow* dialog = wxWindow::FindWindowById(id);
            if (dialog)
                actions(dialog);
        });
    }
    wxMouseEvent RightUp() const { return wxMouseEvent(wxEVT_RIGHT_UP); }

    // Two pictures captioned "Anne, Paul -- Plage", one here and one in a second event folder,
    // and a picture of Tom here: the event folder is shown, then a search for "plage" shows
    // the two found pictures (their matrix closed).
    void ShowSearchResults()
    {
        garden = folder.Master() + "2010s/2013/2013 08 01 Garden/";
        MakeFolders(garden);
        folder.Db().Begin();
        // The new folder's row index goes to AddFile below, which ties the second picture's row to
        // this folder rather than to the event folder.
        const int gardenIndex = InsertFolderRecord(folder.Db(), folder.Master(), garden);
        folder.Db().Commit();
        folder.AddJpegPicture("01  Anne, Paul -- Plage.JPG", DateOfNumber(1));
        folder.AddJpegPicture("02  Tom.JPG", DateOfNumber(2));
        folder.AddFile(garden, "01  Anne, Paul -- Plage.JPG", DateOfNumber(1), gardenIndex,
                       ReadWholeFile(FixtureJpegPath()));
        panel->BaseMasterFolder = folder.Master();
        panel->YearList = wxArrayString(1, "2013");
        panel->FileTypeList = wxArrayString(1, "JPG");
        panel->MasterFolderCombo->Hide();
        panel->LoadFolder(folder.EventFolder());
        ASSERT_EQ(Entries().size(), 2u);

        wxMouseEvent release(wxEVT_LEFT_UP);
        // The macro fails the test if the handler opens no Query dialog, and it answers the dialog
        // with the class above.
        wxTEST_DIALOG(panel->RunQuery(release), ThumbnailsOfCaption("plage"));
        ASSERT_TRUE(panel->QueryResultsShown);
        // Kept so that the title can be compared after the maintenance or correction has read the
        // results again.
        title = panel->VirtualFolderTitle;
        ASSERT_TRUE(title.StartsWith("Virtual folder for:"));
        if (panel->PictureMatrixWindow)
            panel->PictureMatrixWindow->Destroy();
        // Clearing the pointer keeps the panel from using the destroyed window, and the pending
        // events are dealt with before the test goes on.
        panel->PictureMatrixWindow = nullptr;
        ProcessPending();
    }

    // The panel shows the results, found again, as `fileName` in both folders; each entry
    // leads to its picture.
    void ExpectResultsShownAs(const wxString& fileName)
    {
        // The order counts: the event folder's picture comes first, the garden's second.
        EXPECT_EQ(std::vector<wxString>(panel->ListState.Paths().begin(), panel->ListState.Paths().end()),
                  (std::vector<wxString>{folder.EventFolder() + fileName, garden + fileName}));
        std::vector<wxString> shown;
        // A list of results shows paths shortened against the master folder, not bare file names,
        // since the two pictures have the same name.
        for (const wxString& path : panel->ListState.Paths())
            shown.push_back(AbbreviateFolderPath(folder.Master(), path));
        EXPECT_EQ(Entries(), shown);
        EXPECT_EQ(panel->FolderField->GetValue(), title);
        EXPECT_EQ(panel->CountField->GetValue(), "2");
        EXPECT_TRUE(panel->QueryResultsShown);
        EXPECT_EQ(panel->UiState, ControlState::QueryResults);
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(wxFileName::FileExists(panel->EntryPathAt(i))) << panel->EntryPathAt(i);
        // Earlier messages are dropped so that the check below concerns the selection alone; entry
        // 1 is the picture in the second folder.
        messages.Clear();
        Select({1});
        EXPECT_EQ(messages.Texts(), std::vector<wxString>());
    }

    wxString garden;
    wxString title;
};

} // namespace

TEST_F(PanelMaintenanceTest, NothingToMaintainWithoutSubFoldersOrDatabase)
{
    TempDir empty;
    panel->Master.SetCurrent(empty.Path());
    panel->MasterFolderIndex = 3; // the combo box is empty
    wxMouseEvent click = RightUp();
    panel->RunMaintenance(click);
    EXPECT_EQ(messages.Texts(), (std::vector<wxString>{"No pictures for '" + empty.Path() + "'"}));

    messages.Clear();
    // The master folder now has pictures, so the state alone must stop the handler, this time
    // without a message.
    panel->Master.SetCurrent(folder.Master());
    panel->UiState = ControlState::NoMasterFolder;
    panel->RunMaintenance(click);
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(panel->MaintenanceTools.Window, nullptr);
}

TEST_F(PanelMaintenanceTest, AfterARebuildThePanelReadsItsFolderAgain)
{
    const std::vector<wxString> entries = AddPictures(3, 2, "  Paris");
    ShowFolder(entries, 2);
    panel->UiState = ControlState::SelectionCleared;
    // The rebuild numbers the folders anew: the shown folder's index changes.
    folder.Db().ExecuteUpdate("UPDATE Folders SET FolderIndex = 40");
    // Files must carry the same index as Folders, and the panel gets it too, so all three agree on
    // 40 before the rebuild. Any other index afterwards shows that the panel looked it up again.
    folder.Db().ExecuteUpdate("UPDATE Files SET FolderIndex = 40");
    panel->CurrentFolderIndex = 40;
    // The remote copy path is the master folder's own database, and the state just after
    // BeginRemoteWork is "not changed"; the rebuild has to turn that to changed.
    panel->Master.SetRemoteCopyPath(DatabasePathOf(folder.Master()));
    panel->Master.BeginRemoteWork();
    ASSERT_FALSE(panel->Master.RemoteChanged());
    // Emptied so that the "2013" expected below can come from the run alone.
    panel->YearList.Clear();

    WhenShown(Maintenance::DialogId, [](wxWindow* dialog) {
        ClickButton(dialog->FindWindow(Maintenance::RegenerateBaseId));
        ClickButton(dialog->FindWindow(Maintenance::DoneId));
    });
    wxMouseEvent click = RightUp();
    panel->RunMaintenance(click);

    EXPECT_EQ(panel->YearButton->GetLabel(), "2013");
    EXPECT_EQ(panel->YearList, wxArrayString(1, "2013"));
    EXPECT_EQ(panel->CurrentFolderIndex, GetFolderIndex(panel->Master.Database(), folder.EventFolder()));
    EXPECT_NE(panel->CurrentFolderIndex, 40);
    EXPECT_EQ(Entries(), entries);
    EXPECT_TRUE(panel->Master.RemoteChanged());
    EXPECT_EQ(panel->MaintenanceTools.Window, nullptr);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_TRUE(messages.Texts()[0].StartsWith("Elapsed time"));
}

TEST_F(PanelMaintenanceTest, GlobalCorrectionStartsFromTheCaptionAndReloads)
{
    const std::vector<wxString> entries = AddPictures(2, 2, "  Anne, Paul", true);
    // The caption goes on after the pair, so this picture shows that the correction replaces the
    // pair inside a longer caption: "Anne, Paul -- Plage" becomes "Anne-Paul -- Plage".
    folder.AddJpegPicture("03--Anne, Paul -- Plage.JPG", DateOfNumber(3));
    std::vector<wxString> shown = entries;
    shown.push_back("03--Anne, Paul -- Plage");
    ShowFolder(shown, 2);
    Select({0});

    wxString proposed, title;
    // Capturing the locals by reference works because the handler does not return before the
    // dialog has ended, so both are filled before they are checked.
    WhenShown(GlobalNameCorrection::DialogId, [&proposed, &title](wxWindow* dialog) {
        title = dynamic_cast<wxDialog*>(dialog)->GetTitle();
        auto* original = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(GlobalNameCorrection::OriginalTextId));
        proposed = original->GetValue();
        TypeText(original, proposed);
        ClickButton(dialog->FindWindow(GlobalNameCorrection::ConvertId));
        ClickButton(dialog->FindWindow(GlobalNameCorrection::ApplyId));
    });
    wxCommandEvent click(wxEVT_BUTTON, panel->NameCorrectionButton->GetId());
    panel->RunGlobalNameCorrection(click);

    EXPECT_EQ(proposed, "Anne, Paul");
    // Titled as the button that opens it.
    EXPECT_EQ(title, "Global name correction");
    EXPECT_EQ(Entries(), (std::vector<wxString>{"01  Anne-Paul", "02  Anne-Paul",
                                                "03--Anne-Paul -- Plage"}));
    // The reload leaves nothing selected, so the button must be off again.
    EXPECT_FALSE(panel->NameCorrectionButton->IsEnabled());
    EXPECT_EQ(messages.Texts(), std::vector<wxString>());

    // Nothing selected: no dialog.
    panel->PictureList->DeselectAll();
    // Switched on by hand so that the disabled state checked below must come from the handler. No
    // clicks are queued: a dialog opened here would wait for an answer.
    panel->NameCorrectionButton->Enable();
    panel->RunGlobalNameCorrection(click);
    EXPECT_FALSE(panel->NameCorrectionButton->IsEnabled());
}

// The maintenance dialog's end reads the search results again rather than the event folder
// shown before the search.
TEST_F(PanelMaintenanceTest, AfterASearchMaintenanceLeavesItsResultsShown)
{
    ShowSearchResults();
    WhenShown(Maintenance::DialogId, [](wxWindow* dialog) {
        ClickButton(dialog->FindWindow(Maintenance::DoneId));
    });
    wxMouseEvent click = RightUp();
    panel->RunMaintenance(click);
    ExpectResultsShownAs("01  Anne, Paul -- Plage.JPG");
}

// The correction starts from the found picture's caption, without its folder, and the
// results come back with the names it gave.
TEST_F(PanelMaintenanceTest, AfterASearchTheCommaPairCorrectionShowsTheResultsRenamed)
{
    ShowSearchResults();
    // The list is cut down to the first result, as its shortened path, so the entry selected
    // contains a folder that the proposed text must leave out.
    panel->PictureList->Set(
        wxArrayString(1, AbbreviateFolderPath(folder.Master(), panel->ListState.Paths()[0])));
    Select({0});
    wxString proposed;
    WhenShown(GlobalNameCorrection::DialogId, [&proposed](wxWindow* dialog) {
        auto* original =
            dynamic_cast<wxTextCtrl*>(dialog->FindWindow(GlobalNameCorrection::OriginalTextId));
        proposed = original->GetValue();
        TypeText(original, proposed);
        ClickButton(dialog->FindWindow(GlobalNameCorrection::ConvertId));
        ClickButton(dialog->FindWindow(GlobalNameCorrection::ApplyId));
        // A text it could not convert leaves the dialog open.
        if (auto* open = dynamic_cast<wxDialog*>(dialog); open->IsModal())
            open->EndModal(wxID_CANCEL);
    });
    wxCommandEvent click(wxEVT_BUTTON, panel->NameCorrectionButton->GetId());
    panel->RunGlobalNameCorrection(click);
    EXPECT_EQ(proposed, "Anne, Paul -- Plage");
    // Both pictures are expected under the new name although one was selected: the correction
    // covers the other folder as well.
    ExpectResultsShownAs("01  Anne-Paul -- Plage.JPG");
}
