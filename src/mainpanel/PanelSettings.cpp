// The settings dialog and what its result changes in the panel.
#include "mainpanel/Vardelo.h"

#include "base/PictureNames.h"
#include "mainpanel/ControlIds.h"

#include "base/MasterDatabase.h"
#include "base/MasterFolders.h"
#include "base/PictureDatabase.h"
#include "base/SaveAppDataThread.h"
#include "base/SettingsFile.h"
#include "base/UserMessage.h"
#include "base/UserQuestions.h"
#include "maintenance/CaptionRenames.h"
#include "platform/Paths.h"
#include "platform/WindowFonts.h"
#include "platform/WorkerWait.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <iterator>

namespace {

// The folder exists and its database can be made and opened.
bool MasterFolderUsable(const wxString& folder)
{
    if (folder.empty() || !wxFileName::DirExists(folder))
        return false;
    const MasterDatabaseOutcome made = EnsureMasterDatabase(folder);
    if (!made.Text.empty())
        ShowTranslatedMessage(made.Text);
    if (!made.Ready)
        return false;
    // Opened on a connection of its own: the panel's stays on the old folder until this works.
    try {
        wxSQLite3Database probe;
        OpenPictureDatabase(probe, DatabasePathOf(folder));
        probe.ExecuteScalar("SELECT COUNT(*) FROM Folders");
        probe.Close();
    } catch (const wxSQLite3Exception&) {
        return false;
    }
    return true;
}

// The values of the settings dialog whose change the panel makes by a step of its own.
constexpr SettingsValue TakenByTheirOwnStep[] = {
    SettingsValue::MasterFolder, SettingsValue::RemoteMasterFolder, SettingsValue::CaptionMode};

} // namespace

bool Vardelo::WriteSettingsFile()
{
    SaveAppDataThread saver(this, SettingsFilePath);
    if (saver.Create() != wxTHREAD_NO_ERROR || !RunAndWait(saver))
        return false;
    if (saver.Written())
        return true;
    ShowMessage("The settings could not be written to '*'",
                MessageTokens().Star(SettingsFilePath.empty() ? SettingsFileInDataFolder()
                                                              : SettingsFilePath));
    return false;
}

bool Vardelo::KeepPrefixMode(bool prefixMode)
{
    PrefixMode = prefixMode;
    PrefixHint = Translate(prefixMode ? "Prefix" : "Postfix");
    PrefixField->ChangeValue(PrefixHint);
    return WriteSettingsFile();
}

void Vardelo::ShowYearsOfMasterFolder()
{
    MasterFolderHasYears = !YearList.empty();
    if (MasterFolderHasYears) {
        // The button names the year of the folder listed, as opening that folder made it;
        // only without one the latest year.
        const wxString listed = PathLeaf(TypeFolderShown || OriginalFolderShown
                                             ? ParentFolder(CurrentFolder)
                                             : CurrentFolder);
        YearLabel = !QueryResultsShown && listed.length() >= 4 && HasYearPrefix(listed)
                        ? listed.Left(4)
                        : YearList.Last();
        YearButton->SetLabel(YearLabel);
        YearButton->SetToolTip(Translate("Show available years"));
    } else {
        YearButton->SetLabel(Translate("Empty folder"));
        YearButton->UnsetToolTip();
    }
    RefreshControlStates();
}

void Vardelo::ShowMasterFoldersOfBase()
{
    MasterFolders.Clear();
    MasterFolders.Add("Principal");
    ListMasterSubfolders(BaseMasterFolder, MasterFolders);
    for (size_t i = 1; i < MasterFolders.size(); ++i) {
        const wxString folder = FurtherMasterFolderPath(BaseMasterFolder, MasterFolders[i]);
        const MasterDatabaseOutcome made = EnsureMasterDatabase(folder);
        if (!made.Text.empty())
            ShowTranslatedMessage(made.Text);
        if (!made.Ready)
            ShowMessage("The database '*' could not be created",
                        MessageTokens().Star(folder + DatabaseFileName));
    }
    MasterFolderIndex = 0;
    MasterFolderChoices.Clear();
    MasterFolderCombo->Clear();
    if (MasterFolders.size() >= 2) {
        MasterFolderCombo->Set(MasterFolders);
        MasterFolderCombo->SetSelection(0);
        MasterFolderChoices = MasterFolderCombo->GetStrings();
    }
    RefreshControlStates();
}

bool Vardelo::OpenNewMasterFolder(const wxString& folder, bool clearView)
{
    const wxString master = EnsureTrailingSeparator(folder);
    if (!MasterFolderUsable(master)) {
        ShowMessage("The master folder '*' cannot be opened; the master folder stays 'x?'",
                    MessageTokens().Star(master).X(BaseMasterFolder));
        return false;
    }
    if (clearView) {
        UiState = ControlState::MasterFolderOpen;
        SetControlsState(ControlState::MasterFolderOpen);
        MasterFolderChoices.Clear();
        MasterFolderCombo->Clear();
        PictureList->Clear();
        FolderField->Clear();
        CountField->Hide();
        FilesLabel->Hide();
        ClearPictureViews();
        CurrentFolder.clear();
    }
    // The local copy of the remote database is left as it is: the panel works on the new
    // folder's own database from now on.
    if (Master.RemoteMode()) {
        Master.EndRemoteWork();
        RemoteButton->SetLabel(Translate("Remote computer"));
    }
    BaseMasterFolder = master;
    Master.SetLocal(master);
    Master.SetCurrent(master);
    Master.SetBaseDatabasePath(BaseMasterFolder + DatabaseFileName);
    Master.SetRemoteCopyPath(Master.Local() + Translate("Remote") + DatabaseFileName);
    YearList.Clear();
    FileTypeList.Clear();
    OpenMasterDatabase(Master.Current());
    if (Master.IsOpen())
        SynchronizeDatabase(Master.Database(), Master.Current());
    return true;
}

void Vardelo::FillSettingsData(SettingsDTX& data)
{
    data.Values = static_cast<const AppData&>(*this);
    data.EmailClientName = EmailClientName;
    data.JpgEditorName = JpgEditorName;
    data.RawEditorName = RawEditorName;
    data.CollectionFileTypes = FileTypeList;
    data.CaptionFont = SuperposedCaptionFont;
    data.CaptionFontSizeMin = CaptionFontSizeMin;
    data.CaptionFontSizeMax = CaptionFontSizeMax;
    data.GlobalFont = PanelFont;
}

void Vardelo::ApplySettingsData(const SettingsDTX& data)
{
    const AppData& chosen = data.Values;
    // Every value the dialog shows comes back as it is, but for those whose change is a step
    // of its own below; the others are not the dialog's to change.
    for (const SettingsValue value : AllSettingsValues())
        if (Settings::HasControlFor(value)
            && std::find(std::begin(TakenByTheirOwnStep), std::end(TakenByTheirOwnStep), value)
                   == std::end(TakenByTheirOwnStep))
            CopySettingsValue(*this, chosen, value);
    FontSize = std::max(FontSize, SmallestGlobalFontSize);
    ScrollSpeed = std::max(ScrollSpeed, 0);
    KeepOriginalPictures = AutoRotatePictures && KeepOriginalPictures;
    EmailClientName = data.EmailClientName;
    JpgEditorName = data.JpgEditorName;
    RawEditorName = data.RawEditorName;

    NameCorrectionButton->Enable(GlobalNameCorrectionEnabled);
    PanelFont.SetPointSize(FontSize);
    SetFontRecursive(this, PanelFont);
    Refresh();

    if (chosen.BaseMasterFolder != BaseMasterFolder
        && OpenNewMasterFolder(chosen.BaseMasterFolder, true)) {
        ShowYearsOfMasterFolder();
        ShowMasterFoldersOfBase();
        QueryButton->SetLabel(Translate("Query"));
        SettingsButton->SetToolTip(
            Translate("Left click - Settings\nRight click - Pictures base maintenance"));
    }

    if (chosen.RemoteMasterFolder != RemoteMasterFolder) {
        RemoteMasterFolder = chosen.RemoteMasterFolder;
        if (!RemoteMasterFolder.empty()) {
            RemoteReachable = wxFileName::DirExists(RemoteMasterFolder);
            RemoteCheckTimer.Start(5000);
        } else {
            RemoteReachable = false;
        }
    }

    SlideShowCaptionStyle.Caption = SuperposeCaption;
    SlideShowCaptionStyle.Colour = SuperposedCaptionColor;
    SlideShowCaptionStyle.FontSize = SuperposedCaptionFontSize;

    // A switch that fails keeps the mode the captions are still in.
    if (chosen.PrefixMode == PrefixMode || SwitchCaptionMode(chosen.PrefixMode))
        PrefixMode = chosen.PrefixMode;
    PrefixHint = Translate(PrefixMode ? "Prefix" : "Postfix");
    PrefixField->ChangeValue(PrefixHint);

    // The editor button comes and goes with the editors set.
    RefreshControlStates();

    // The panel keeps the room its window gives it, as at the start: the display's size would
    // reach under the window manager's title and borders and cut the bottom row.
    if (wxWindow* frame = GetParent()) {
        Move(0, 0);
        SetSize(frame->GetClientSize());
        Layout();
    }
}

bool Vardelo::SwitchCaptionMode(bool prefixMode)
{
    // The current folder is shown again when one of its names is switched.
    bool currentFolderHolds = false;
    try {
        for (const FileNameRow& row : ReadFileNameRowsHolding(Master.Database(), CaptionPartSeparator))
            currentFolderHolds = currentFolderHolds || row.folderIndex == CurrentFolderIndex;
    } catch (const wxSQLite3Exception&) {
        // The switch reads the rows again and reports the failure.
    }
    AskInMessageBoxes questions;
    const CaptionSwitchOutcome outcome = SwitchAllCaptions(
        Master.Database(), questions, Master.Current(), CaptionPartSeparator, prefixMode);
    for (const wxString& text : outcome.renames.told.texts)
        ShowTranslatedMessage(text);
    if (outcome.renames.Failed()) {
        // A journal that could not be written has been told already.
        const wxString failure = CaptionRenameFailureText(Translate("Switch failed"), outcome.renames);
        if (!failure.empty())
            ShowTranslatedMessage(failure + " " +
                                  Translate(PrefixMode ? "The captions stay in the Prefix mode."
                                                       : "The captions stay in the Postfix mode."));
        return false;
    }
    if (outcome.renames.renamed > 0)
        Master.NoteChange();
    // The switch that renamed gave its mode to the keeper before its journal went; the mode
    // is written before the summary in any case, so that names and settings never disagree.
    if (PrefixMode != prefixMode)
        KeepPrefixMode(prefixMode);
    if (currentFolderHolds && outcome.renames.renamed > 0 && !CurrentFolder.empty())
        LoadFolder(CurrentFolder);
    wxString summary = Translate("Prefix and Postfix switched for all relevant pictures");
    const wxString leftAlone = LeftAloneText(outcome.renames);
    if (!leftAlone.empty())
        summary += "\n\n" + leftAlone;
    ShowTranslatedMessage(summary);
    return true;
}

void Vardelo::EditSettings(bool settings)
{
    if (!settings) {
        MasterFolderInitDialog = new MasterFolderInit(this, Translate("Master folder"),
                                                      wxDefaultPosition, wxSize(400, 200));
        MasterFolderInitDialog->Data.MasterFolder = MasterFolderInitData->MasterFolder;
        LastResult = MasterFolderInitDialog->ShowModal();
        const wxString chosen = MasterFolderInitDialog->Data.MasterFolder;
        MasterFolderInitDialog->Destroy();
        MasterFolderInitDialog = nullptr;

        if (LastResult == wxID_OK && !chosen.empty()) {
            UiState = ControlState::MasterFolderOpen;
            SetControlsState(ControlState::MasterFolderOpen);
            const wxString master = EnsureTrailingSeparator(chosen);
            if (master != Master.Local()) {
                if (OpenNewMasterFolder(master, false))
                    MasterFolderInitData->MasterFolder = master;
            } else {
                MasterFolderInitData->MasterFolder = master;
                BaseMasterFolder = master;
            }
            ShowYearsOfMasterFolder();
        }
        WriteSettingsFile();
        return;
    }

    SettingsEditing.Data = std::make_unique<SettingsDTX>();
    FillSettingsData(*SettingsEditing.Data);
    SettingsEditing.Window = new Settings(this, Translate("Vardelo Settings"));
    SettingsEditing.Window->Data.CopyFrom(*SettingsEditing.Data);
    LastResult = SettingsEditing.Window->ShowModal();
    SettingsEditing.Data->CopyFrom(SettingsEditing.Window->Data);
    SettingsEditing.Window->Destroy();
    SettingsEditing.Window = nullptr;
    if (LastResult == wxID_OK)
        ApplySettingsData(*SettingsEditing.Data);
    SettingsEditing.Data.reset();
    WriteSettingsFile();
}

void Vardelo::OnSettingsLeftUp(wxMouseEvent&)
{
    // Under GTK a tool tip showing when a modal dialog opens stays over the dialog: the
    // button's goes while the dialog is open. A new master folder may have set it again.
    const wxString tip = SettingsButton->GetToolTipText();
    SettingsButton->UnsetToolTip();
    EditSettings(true);
    if (!tip.empty() && !SettingsButton->GetToolTip())
        SettingsButton->SetToolTip(tip);
}
