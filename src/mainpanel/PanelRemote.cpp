// The remote master folder: its reachability, the switch between local and remote database, the
// choice of master folder.
#include "mainpanel/Vardelo.h"

#include "base/CopyMoveThread.h"
#include "base/FolderRecords.h"
#include "base/MasterFolders.h"
#include "base/PictureDatabase.h"
#include "base/UserMessage.h"
#include "filechanges/ChangeJournal.h"
#include "mainpanel/PanelOperation.h"
#include "platform/PathProbe.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// The list emptied for a change of master folder, whether the change happened or not: no tool
// stays on over it, and the panel does not wait any longer for the change.
void ShowEmptiedMasterFolder(Vardelo& panel)
{
    panel.UiState = ControlState::MasterFolderOpen;
    panel.SetControlsState(panel.UiState);
}

// How long a switch to the remote computer waits for its share to answer.
constexpr int RemoteAnswerMs = 3000;
// How long one tick of the remote check waits for a look it has just started.
constexpr int RemoteTickWaitMs = 100;

} // namespace

void Vardelo::OnRemoteCheckTimer(wxTimerEvent&)
{
    if (RemoteMasterFolder.empty()) {
        RemoteCheckTimer.Stop();
        return;
    }
    // The remote button's state is the operation's own until it ends: a later tick looks again.
    if (OperationRunning())
        return;
    if (!RemoteProbe)
        RemoteProbe = std::make_unique<PathProbe>();
    // A look still hanging on the share from an earlier tick is waited for no further.
    const bool started = RemoteProbe->Start(RemoteMasterFolder, PathKind::Folder);
    bool found = false;
    if (!RemoteProbe->WaitFinished(started ? RemoteTickWaitMs : 0, found))
        return;
    RemoteReachable = found;
    RefreshControlStates();
    if (found)
        RemoteCheckTimer.Stop();
}

void Vardelo::OnRemoteComputer(wxCommandEvent&)
{
    PanelOperation operation(*this);
    SetControlsState(ControlState::OtherWindowWorking);
    ClearPictureViews();
    PictureList->Clear();
    FolderField->Clear();
    CountField->Clear();
    FilesLabel->SetLabel(wxString());
    Refresh();
    Update();

    if (Master.RemoteMode()) {
        Master.EndRemoteWork();
        // Changes still to go back keep the remote master folder this program's until exit.
        Master.ReleaseRemoteLockUnlessChanged();
        try {
            Master.Open(Master.BaseDatabasePath());
            if (!CheckDatabaseTables(Master.Database(), PostfixesMoved))
                ShowTranslatedMessage(DatabaseTablesFailedText());
            LoadFileTypesAndYears(Master.Database(), &FileTypeList, &YearList);
        } catch (const wxSQLite3Exception& failure) {
            TellDatabaseFailure(failure);
        }
        RemoteButton->SetLabel(Translate("Remote computer"));
        Master.SetCurrent(Master.Local());
        NamesOnDiskLabel->SetLabel(Translate("Names on disk") + " - " + Translate("This computer"));
    } else {
        if (!PathExistsWithin(Master.RemoteDatabasePath(), PathKind::File, RemoteAnswerMs)) {
            if (PathExistsWithin(RemoteMasterFolder, PathKind::Folder, RemoteAnswerMs))
                ShowMessage("The remote master folder 'x?' is reachable, but its picture database "
                            "'*' is missing",
                            MessageTokens().X(RemoteMasterFolder).Star(Master.RemoteDatabasePath()));
            else
                ShowMessage("Remote computer non connected. Please activate Network connections");
            ShowEmptiedMasterFolder(*this);
            return;
        }
        CopySource = Master.RemoteDatabasePath();
        CopyTarget = Master.RemoteCopyPath();
        CopyIsMove = false;
        // A copy holding changes not yet copied back is worked on as it is, never replaced.
        int lockError = 0;
        const RemoteFetch fetch = Master.FetchRemote(&lockError);
        if (fetch == RemoteFetch::HeldElsewhere || fetch == RemoteFetch::Unlockable) {
            if (fetch == RemoteFetch::HeldElsewhere)
                ShowMessage("The master folder '*' is open in another copy of Vardelo: nothing is "
                            "changed in it here. Close the other copy first",
                            MessageTokens().Star(RemoteMasterFolder));
            else
                ShowTranslatedMessage(
                    MessageTokens().Star(RemoteMasterFolder).Apply(Translate(
                        "The remote master folder '*' cannot be reserved for this program: "
                        "nothing is changed in it")) +
                    (lockError == 0 ? wxString()
                                    : "\n\n" + MessageTokens().Star(SystemReasonText(lockError)).Apply(
                                                   Translate("The system says: *."))));
            ShowEmptiedMasterFolder(*this);
            return;
        }
        LastResult = fetch == RemoteFetch::Failed ? CopyMoveFailed : CopyMoveDone;
        if (fetch == RemoteFetch::Failed) {
            ShowMessage("Remote computer not available");
            RemoteReachable = false;
            ShowEmptiedMasterFolder(*this);
            return;
        }
        if (fetch == RemoteFetch::CopiedUnmarked)
            ShowMessage("The note that the copy 'x?' of the remote database is in use could not be "
                        "written to '*'.\n\nIf this program ends before it copies the changes back, "
                        "they will be lost",
                        MessageTokens().X(Master.RemoteCopyPath()).Star(Master.RemotePaths().pendingMarker));
        try {
            Master.OpenRemoteCopy();
        } catch (const wxSQLite3Exception& failure) {
            TellDatabaseFailure(failure);
            Master.ReleaseRemoteLockUnlessChanged();
            try {
                Master.Open(Master.BaseDatabasePath());
            } catch (const wxSQLite3Exception&) {
                // Told once above: the panel then goes on without an open database.
            }
            ShowEmptiedMasterFolder(*this);
            return;
        }
        Master.BeginRemoteWork();
        RemoteButton->SetLabel(Translate("This computer"));
        NamesOnDiskLabel->SetLabel(Translate("Names on disk") + " - " + Translate("Remote computer"));
        try {
            if (!CheckDatabaseTables(Master.Database(), PostfixesMoved))
                ShowTranslatedMessage(DatabaseTablesFailedText());
            LoadFileTypesAndYears(Master.Database(), &FileTypeList, &YearList);
        } catch (const wxSQLite3Exception& failure) {
            TellDatabaseFailure(failure);
        }
        Master.SetCurrent(RemoteMasterFolder);
    }

    CentreListHeading();
    if (!YearList.empty())
        YearButton->SetLabel(YearList.Last());
    ShowEmptiedMasterFolder(*this);
}

void Vardelo::OnMasterFolderChoice(wxCommandEvent&)
{
    PanelOperation operation(*this);
    const int chosen = MasterFolderCombo->GetSelection();
    if (chosen == MasterFolderIndex || chosen == wxNOT_FOUND)
        return;
    const wxString folder =
        chosen == 0 ? BaseMasterFolder
                    : FurtherMasterFolderPath(BaseMasterFolder, MasterFolderCombo->GetString(chosen));
    if (folder.empty())
        return;
    MasterFolderIndex = chosen;
    CurrentFolder.clear();

    PictureList->Clear();
    FolderField->Clear();
    CountField->Clear();
    FilesLabel->SetLabel(wxString());
    YearList.Clear();
    FileTypeList.Clear();
    ClearPictureViews();
    SlideShowData->StartIndex = -1;
    Refresh();
    Update();

    Master.SetCurrent(folder);
    OpenMasterDatabase(Master.Current());
    ShowEmptiedMasterFolder(*this);
}
