/*
 * Builds a panel that already shows the fixture's event folder, by setting the fields and controls
 * directly instead of going through start-up. A test usually creates files and rows with
 * AddPictures, passes the returned names to ShowFolder, then picks entries with Select. The list
 * is filled only from what ShowFolder is given, not from the disk.
 */
#include "support/PanelFixture.h"

#include "base/PictureDatabase.h"
#include "filechanges/MovePlan.h"
#include "support/WindowDriver.h"

#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/splash.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

wxString DateOfNumber(int number)
{
    // Number 75 gives 10:01:15. The minutes wrap at 60, so dates repeat after 3600 pictures.
    return wxString::Format("2013:07:14 10:%02d:%02d", number / 60 % 60, number % 60);
}

PanelFixture::PanelFixture()
{
    // Set before the panel is constructed, so that the variable already names the test's folder
    // while its constructor runs.
    wxSetEnv("VARDELO_DATA_DIR", dataFolder.Path());
    frame = new wxFrame(nullptr, wxID_ANY, "Vardelo test", wxDefaultPosition, wxSize(1600, 1000));
    panel = new ObservedPanel(frame);
    // Stopped before ProcessPending below handles events, so the timer cannot fire there.
    panel->StartupTimer.Stop();
    if (panel->SplashScreen) {
        panel->SplashScreen->Destroy();
        panel->SplashScreen = nullptr;
    }
    frame->Show();
    panel->Master.Open(DatabasePathOf(folder.Master()));
    panel->Master.SetCurrent(folder.Master());
    panel->CurrentFolder = folder.EventFolder();
    // ChangeValue, unlike SetValue, sends no text event, so no handler reacts to a half-prepared
    // panel.
    panel->FolderField->ChangeValue(folder.EventFolderName());
    panel->ShownFileType = "JPG";
    panel->CurrentExtension = ".JPG";
    panel->CurrentFolderIndex = folder.FolderIndex();
    panel->CurrentFolderIndexText = wxString::Format("%d", folder.FolderIndex());
    panel->PrefixHint = "Prefix";
    panel->PrefixField->ChangeValue("Prefix");
    panel->LargePictureSize = wxSize(200, 150);
    ProcessPending();
}

PanelFixture::~PanelFixture()
{
    // The folder members are destroyed after this body, so the connection is closed while the
    // database's folder still exists.
    panel->Master.Close();
    // Deleted now, not at the next idle time: the panel's locale must go before the next
    // panel's comes, or the translations would be left pointing into a deleted locale.
    delete frame;
}

void PanelFixture::ShowFolder(const std::vector<wxString>& entries, int numberWidth)
{
    panel->PictureList->Clear();
    for (const wxString& e : entries)
        panel->PictureList->Append(e);
    panel->PictureList->Enable();
    // As a folder read leaves it, in the state its opening sets.
    panel->ShowListOrder(true);
    panel->UiState = ControlState::FolderOpened;
    panel->EntryCount = static_cast<int>(entries.size());
    panel->NumberWidth = numberWidth;
}

std::vector<wxString> PanelFixture::AddPictures(int count, int width,
                                                const wxString& separatorAndCaption, bool realJpegs)
{
    std::vector<wxString> names;
    for (int i = 1; i <= count; ++i) {
        // The name is kept without its extension, the form ShowFolder expects; only the file and
        // its row get .JPG.
        names.push_back(FormatNumber(i, width) + separatorAndCaption);
        if (realJpegs)
            folder.AddJpegPicture(names.back() + ".JPG", DateOfNumber(i));
        else
            folder.AddPicture(names.back() + ".JPG", DateOfNumber(i));
    }
    return names;
}

std::vector<wxString> PanelFixture::Entries() const
{
    return panel->ListEntries();
}

void PanelFixture::Select(const std::vector<int>& indices)
{
    // Drops the old selection first, since each click below adds to what is selected. An empty
    // list of indices therefore leaves nothing selected.
    panel->PictureList->SetSelection(wxNOT_FOUND);
    for (int i : indices)
        ClickListEntry(panel->PictureList, i, true);
}
