// The maintenance dialog and the global caption correction.
#include "mainpanel/PanelOperation.h"
#include "mainpanel/Vardelo.h"

#include "base/FolderRecords.h"
#include "base/PictureDatabase.h"
#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "maintenance/GlobalNameCorrection.h"
#include "maintenance/Maintenance.h"
#include "platform/DirectoryListing.h"
#include "platform/Paths.h"
#include "search/PictureSearch.h"
#include "settings/PicturePathAbbreviation.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/wxsqlite3.h>

void Vardelo::RunMaintenance(wxMouseEvent&)
{
    // Without a master folder and its database there is nothing to maintain.
    if (UiState == ControlState::NoMasterFolder || Master.Current().empty() ||
        !Master.IsOpen())
        return;
    if (!HasSubFolders(Master.Current())) {
        const int count = static_cast<int>(MasterFolderCombo->GetCount());
        const wxString shown = MasterFolderIndex >= 0 && MasterFolderIndex < count
                                   ? MasterFolderCombo->GetString(MasterFolderIndex)
                                   : Master.Current();
        wxString text = Translate("No pictures for '?'");
        text.Replace("?", shown, false);
        ShowTranslatedMessage(text);
        return;
    }
    // The tools run workers and rename folders under the panel: nothing else of it may run.
    const PanelOperation operation(*this);
    TakeListSelection();
    MaintenanceTools.Data = std::make_unique<MaintenanceDTX>();
    MaintenanceDTX& data = *MaintenanceTools.Data;
    data.Database = &Master.Database();
    data.MasterFolder = Master.Current();
    data.ProgramFolder = ProgramFolder;
    data.DatabasePath = Master.RemoteMode() ? Master.RemoteCopyPath() : DatabasePathOf(Master.Current());
    data.DatabaseFileName = DatabaseFileName;
    data.Years = &YearList;
    data.FileTypes = &FileTypeList;
    data.PictureList = PictureList;
    data.RemoteMode = Master.RemoteMode();
    data.KeepOriginals = KeepOriginalPictures;
    data.DateLength = 19;
    data.FirstPictureText = FirstCaptionText;
    data.LastPictureText = LastCaptionText;
    data.CaptionSeparator = CaptionPartSeparator;
    data.Font = PanelFont;
    data.FirstSelected = ListState.Selected().IsEmpty() ? -1 : ListState.Selected()[0];
    data.LastSelected = ListState.Selected().GetCount() < 2 ? -1 : ListState.Selected().Last();

    MaintenanceTools.Window = new Maintenance(this, Maintenance::DialogId,
                                        Translate("Pictures base maintenance"), wxDefaultPosition,
                                        wxSize(400, 300));
    MaintenanceTools.Window->Data.CopyFrom(data);
    MaintenanceTools.Window->ShowModal();
    data.CopyFrom(MaintenanceTools.Window->Data);

    // The tools renamed files and a rebuild renumbers the rows: what the panel knew of the
    // shown folder is read again, and the last rename can no longer be undone.
    Master.NoteRemoteCopyChanges();
    ForgetLastRename();
    ShowYearsOfMasterFolder();
    MaintenanceTools.Window->Destroy();
    MaintenanceTools.Window = nullptr;
    MaintenanceTools.Data.reset();
    ReadShownAgain();
}

void Vardelo::ReadShownAgain()
{
    if (!QueryResultsShown) {
        if (!CurrentFolder.empty() && wxFileName::DirExists(CurrentFolder)) {
            LoadFolder(CurrentFolder);
            ResetSelection();
        }
        return;
    }
    // The tools may have renamed or removed what the search found: it runs again, so that the
    // list, the folder field and the count still show the same virtual folder.
    SearchResults results;
    try {
        SearchTrees(&Master.Database(), ShownSearchRoots, ShownSearch, results);
    } catch (const wxSQLite3Exception& failure) {
        ShowMessage("The search failed:\n*", MessageTokens().Star(failure.GetMessage()));
    }
    results.pictures.Sort();
    ListState.SetPaths(results.pictures);
    ResetSelection();
    wxArrayString entries;
    for (const wxString& path : ListState.Paths())
        entries.Add(AbbreviateFolderPath(BaseMasterFolder, path));
    PictureList->Freeze();
    PictureList->Clear();
    PictureList->Append(entries);
    PictureList->Thaw();
    EntryCount = static_cast<int>(entries.size());
    FolderField->ChangeValue(VirtualFolderTitle);
    CountField->ChangeValue(wxString::Format("%d", EntryCount));
    CountField->Show();
    UiState = ControlState::QueryResults;
    SetControlsState(ControlState::QueryResults);
}

void Vardelo::RunGlobalNameCorrection(wxCommandEvent&)
{
    TakeListSelection();
    if (ListState.Selected().IsEmpty() || !Master.IsOpen()) {
        NameCorrectionButton->Disable();
        return;
    }
    // The caption of the first selected picture, without its number and separator; a found
    // picture's entry begins with its folder.
    const wxString entry = PathLeaf(PictureList->GetString(ListState.Selected()[0]));
    const int width = NumericPrefixLength(entry, DoubleDash, DoubleSpace);
    const wxString caption =
        width >= 2 && width <= 6 && LeadingDigitCount(entry) == width ? entry.Mid(width + 2) : entry;

    const PanelOperation operation(*this);
    GlobalNameCorrectionDTX data;
    data.Database = &Master.Database();
    data.Font = PanelFont;
    data.TextToConvert = caption;
    data.MasterFolder = Master.Current();
    auto* dialog = new GlobalNameCorrection(this, GlobalNameCorrection::DialogId,
                                            Translate("Global name correction"), wxDefaultPosition,
                                            wxSize(400, 300));
    dialog->Data.CopyFrom(data);
    if (dialog->ShowModal() == wxID_OK) {
        Master.NoteRemoteCopyChanges();
        ForgetLastRename();
        ReadShownAgain();
    }
    NameCorrectionButton->Disable();
    dialog->Destroy();
}
