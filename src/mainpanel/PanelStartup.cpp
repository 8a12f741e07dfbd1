// The start-up sequence, run once from the start-up timer, and the exit sequence, run once when
// the panel is destroyed.
#include "mainpanel/Vardelo.h"

#include "base/PictureNames.h"
#include "filechanges/CaptionExchange.h"
#include "mainpanel/ControlIds.h"
#include "mainpanel/PanelOperation.h"
#include "mainpanel/ScreenLayout.h"

#include "acquire/PictureTransfer.h"
#include "base/CopyMoveThread.h"
#include "base/DatabaseAccess.h"
#include "base/DatabaseRebuild.h"
#include "base/ExifReader.h"
#include "base/FolderRecords.h"
#include "base/MasterDatabase.h"
#include "base/MasterFolders.h"
#include "base/PictureDatabase.h"
#include "base/SaveAppDataThread.h"
#include "base/SettingsFile.h"
#include "base/SettingsTakeOver.h"
#include "base/UserMessage.h"
#include "base/UserQuestions.h"
#include "filechanges/ChangeJournal.h"
#include "filechanges/StartRecovery.h"
#include "platform/Folders.h"
#include "platform/Paths.h"
#include "platform/ToolkitStyle.h"
#include "platform/WindowFonts.h"
#include "platform/WorkerWait.h"
#include "resources/HelpBook.h"
#include "settings/MailPrograms.h"
#include "settings/NewVersion.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/gbsizer.h>
#include <wx/html/helpctrl.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/splash.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

// The help at "A quick start", as the first run's greeting announces it.
void OpenQuickStart(wxHtmlHelpController& help)
{
    // A missing help book leaves the greeting alone: there is nothing to open.
    wxLogNull quiet;
    if (help.GetHelpData()->GetBookRecArray().empty())
        AddHelpBook(help);
    help.Display(Translate("A quick start"));
}

wxString NowIsoText()
{
    return wxDateTime::Now().Format("%Y-%m-%dT%H:%M:%S");
}

// What a first run starts from: these values take the defaults the settings file's reader
// gives a file without them.
constexpr SettingsValue FirstRunDefaults[] = {
    SettingsValue::LastOpenedFolder, SettingsValue::FileType,      SettingsValue::EmailClient,
    SettingsValue::GenerateDate,     SettingsValue::AutoRotate,    SettingsValue::KeepOriginals,
    SettingsValue::CaptionMode,      SettingsValue::ShowDate,      SettingsValue::ShowFolder,
    SettingsValue::SlideInterval,
};

// While it lives, the time a message box of the start-up stays open is not loading time.
class MessagesOffTheClock {
public:
    explicit MessagesOffTheClock(wxStopWatch& clock)
    {
        previous_ = SetMessagePresenter({});
        MessagePresenter inner = previous_;
        SetMessagePresenter([&clock, inner](const wxString& text, const wxString& caption,
                                            long style) {
            clock.Pause();
            const int answer = inner ? inner(text, caption, style)
                                     : ShowMessageBox(text, caption, style);
            clock.Resume();
            return answer;
        });
    }
    ~MessagesOffTheClock() { SetMessagePresenter(previous_); }
    MessagesOffTheClock(const MessagesOffTheClock&) = delete;
    MessagesOffTheClock& operator=(const MessagesOffTheClock&) = delete;

private:
    MessagePresenter previous_;
};

} // namespace

void Vardelo::OnStartupTimer(wxTimerEvent&)
{
    // The greeting and the first questions are centred over the main window: it must be there.
    if (OperationRunning() || !FrameOnScreen(wxGetTopLevelParent(this))) {
        StartupTimer.StartOnce(100);
        return;
    }
    PanelOperation operation(*this);
    MessagesOffTheClock messagesOffTheClock(Startup.LoadClock);
    Hide();
    CountField->Hide();

    if (!ExifReaderObject)
        ExifReaderObject = new ExifReader;

    // The splash goes first, before the settings are read.
    if (SplashScreen) {
        SplashScreen->Destroy();
        SplashScreen = nullptr;
    }
    Startup.SettingsRead = false;

    if (!ReadSettingsAtStartup())
        return;

    wxString heading = Translate("Names on disk");
    if (!RemoteMasterFolder.empty())
        heading << " - " << Translate("This computer");
    NamesOnDiskLabel->SetLabel(heading);

    // What an update to this version downloaded has done its work.
    RemoveUpdateFiles(DownloadFolder, ProductName, DownloadExtension);

    AdjustLayout();
    CentreListHeading();
    Show();

    bool rebuild = false;
    if (Master.Local().empty() || !wxFileName::DirExists(Master.Local())) {
        const bool chosen = AskMasterFolderAtStartup(rebuild);
        if (!chosen) {
            PutPanelBeforeHelp();
            return;
        }
    }

    OpenDatabasesAtStartup(rebuild);
    PutPanelBeforeHelp();
}

void Vardelo::PutPanelBeforeHelp()
{
    // Left in front, the quick start would cover the controls the user turns to next.
    if (wxFrame* help = HelpController->GetFrame(); help && help->IsShown())
        wxGetTopLevelParent(this)->Raise();
}

bool Vardelo::ReadSettingsAtStartup()
{
    SettingsFilePath = SettingsFileInDataFolder();
    const wxString oldSettings = DataFolder + "Vardelo4.ini";
    if (TakeOverOldSettings(oldSettings, SettingsFilePath) == SettingsTakeOver::Failed)
        ShowMessage("The settings of the previous version in '*' could not be taken over",
                    MessageTokens().Star(oldSettings));

    // The slide show's caption starts as the settings give it, whatever the settings file was.
    const auto takeCaptionStyle = [this] {
        SuperposedCaptionFontSize =
            std::clamp(SuperposedCaptionFontSize, CaptionFontSizeMin, CaptionFontSizeMax);
        SuperposedCaptionFont = wxFont(wxFontInfo(SuperposedCaptionFontSize).Bold());
        SlideShowCaptionStyle.Caption = SuperposeCaption;
        SlideShowCaptionStyle.Colour = SuperposedCaptionColor;
        SlideShowCaptionStyle.FontSize = SuperposedCaptionFontSize;
    };
    // Anything at the settings path counts: what cannot be read as a file blocks this run.
    if (wxFileName::Exists(SettingsFilePath)) {
        AppDataDerived derived;
        Startup.SettingsRead = ReadAppData(SettingsFilePath, *this, derived);
        SettingsFileBlocked = derived.SettingsFileBlocked;
        if (SettingsFileBlocked) {
            ShowTranslatedMessage(SettingsFileBlockedText());
            // Another copy holds the file: this one ends without writing it.
            Close();
            return false;
        }
        Startup.SettingsTaken = true;
        Master.SetLocal(derived.MasterFolder);
        Master.SetCurrent(derived.CurrentMasterFolder);
        Master.SetRemoteDatabasePath(derived.RemoteDatabasePath);
        Master.SetRemoteCopyPath(derived.RemoteDatabaseCopyPath);
        if (RemoteMasterFolder.empty())
            RemoteReachable = false;
        // Named as the list of mail programs names it.
        EmailClientName = EmailClientCommand.empty()
                              ? derived.EmailClientName
                              : MailProgramNameOf(EmailClientCommand, OfferedMailPrograms());
        JpgEditorName = derived.JpgEditorName;
        RawEditorName = derived.RawEditorName;
        PrefixHint = derived.PrefixHint;
        if (derived.StartRemoteCheck)
            RemoteCheckTimer.Start(2000);

        if (!Startup.SettingsRead) {
            CaptionsCombo->Clear();
            CaptionsCombo->Append(Translate("Available captions"));
            CaptionsCombo->SetValue(wxString());
            RefreshControlStates();
            ReplaceUnreadableSettings(derived.UnreadValues);
        }
        takeCaptionStyle();
        return true;
    }

    // A first run: the user is greeted and shown the quick start before anything is asked.
    Master.SetLocal(wxString());
    for (const SettingsValue value : FirstRunDefaults)
        ResetSettingsValue(*this, value);
    takeCaptionStyle();
    PrefixHint = Translate("Prefix");
    Startup.SettingsTaken = true;
    Startup.LoadClock.Pause();
    ShowMessage("Welcome to Vardelo.\n\nPlease read at least the chapter 'A quick start' in the "
                "upcoming Help file");
    OpenQuickStart(*HelpController);
    Startup.LoadClock.Resume();
    return true;
}

void Vardelo::ReplaceUnreadableSettings(const std::vector<SettingsValue>& unread)
{
    // The values the file gave are kept; only the others take their defaults.
    for (const SettingsValue value : unread)
        ResetSettingsValue(*this, value);
    PrefixHint = Translate(PrefixMode ? "Prefix" : "Postfix");
    // A file that names no master folder, as one left by a run whose master-folder question
    // was cancelled, lost nothing: the question follows.
    if (unread == std::vector<SettingsValue>{SettingsValue::MasterFolder})
        return;

    // The file is never written over: it is kept beside first.
    const wxString keptAs = KeepSettingsFileAside(SettingsFilePath);
    if (keptAs.empty()) {
        SettingsFileBlocked = true;
        ShowMessage("The settings file '*' could not be read whole, nor be kept aside: it is left "
                    "as it is and not written in this run",
                    MessageTokens().Star(SettingsFilePath));
        return;
    }
    wxString names;
    for (const SettingsValue value : unread)
        names << "\n" << SettingsValueName(value);
    Startup.LoadClock.Pause();
    ShowMessage("The settings file could not be read whole; it was kept as '*'.\n\nThese "
                "settings were reset to their defaults:x?",
                MessageTokens().Star(keptAs).X(names));
    Startup.LoadClock.Resume();
    SaveAppDataThread saver(this, SettingsFilePath);
    if (saver.Create() != wxTHREAD_NO_ERROR || !RunAndWait(saver) || !saver.Written())
        ShowMessage("The settings could not be written to '*'",
                    MessageTokens().Star(SettingsFilePath));
}

bool Vardelo::AskMasterFolderAtStartup(bool& rebuild)
{
    UiState = ControlState::NoMasterFolder;
    SetControlsState(ControlState::NoMasterFolder);
    MasterFolderChoices.Clear();
    MasterFolderCombo->Clear();
    YearList.Clear();
    YearButton->SetLabel(wxString());

    Startup.LoadClock.Pause();
    // The question belongs to the quick start when it is open: the window manager raises a
    // dialog's owner with it, and the help stays in front of the main window while it is asked.
    wxWindow* owner = this;
    if (wxFrame* help = HelpController->GetFrame(); help && help->IsShown())
        owner = help;
    MasterFolderInitDialog =
        new MasterFolderInit(owner, Translate("Master folder"), wxDefaultPosition, wxSize(400, 200));
    MasterFolderInitDialog->Data.MasterFolder = MasterFolderInitData->MasterFolder;
    const int answer = MasterFolderInitDialog->ShowModal();
    const wxString chosen = MasterFolderInitDialog->Data.MasterFolder;
    MasterFolderInitDialog->Destroy();
    MasterFolderInitDialog = nullptr;

    if (answer != wxID_OK || chosen.empty()) {
        ShowMessage("Vardelo cannot run without a master folder.\n\nUse the 'Settings' button to "
                    "define the master folder");
        RefreshControlStates();
        return false;
    }
    Startup.LoadClock.Resume();

    MasterFolderInitData->MasterFolder = chosen;
    BaseMasterFolder = EnsureTrailingSeparator(chosen);
    Master.SetLocal(BaseMasterFolder);
    Master.SetCurrent(BaseMasterFolder);
    Master.SetRemoteCopyPath(Master.Local() + Translate("Remote") + DatabaseFileName);
    // The tables must exist before the rows are written: the rebuild follows the check.
    rebuild = HasSubFolders(Master.Current());

    SaveAppDataThread saver(this, SettingsFilePath);
    if (saver.Create() != wxTHREAD_NO_ERROR || !RunAndWait(saver))
        return false;
    if (!saver.Written())
        ShowMessage("The settings could not be written to '*'",
                    MessageTokens().Star(SettingsFilePath));
    return true;
}

void Vardelo::OpenDatabasesAtStartup(bool rebuild)
{
    MasterFolders.Clear();
    MasterFolders.Add("Principal");
    if (HasSubFolders(Master.Local())) {
        ListMasterSubfolders(BaseMasterFolder, MasterFolders);
    } else {
        UiState = ControlState::NoMasterFolder;
        SetControlsState(ControlState::NoMasterFolder);
    }

    Master.SetBaseDatabasePath(BaseMasterFolder + DatabaseFileName);
    // Another program working in the master folder keeps it: nothing here touches it.
    const bool claimed = ClaimMasterFolder(BaseMasterFolder);
    std::vector<wxString> unusable;
    const auto ensure = [this, &unusable](const wxString& folder) {
        const MasterDatabaseOutcome made = EnsureMasterDatabase(folder);
        if (!made.Text.empty())
            ShowTranslatedMessage(made.Text);
        if (!made.Ready)
            unusable.push_back(folder + DatabaseFileName);
    };
    if (claimed)
        ensure(BaseMasterFolder);
    for (size_t i = 1; claimed && i < MasterFolders.size(); ++i) {
        const wxString further = FurtherMasterFolderPath(BaseMasterFolder, MasterFolders[i]);
        MakeFolderPath(further);
        for (const wxString& text : ReadyFurtherDatabaseForStart(further + DatabaseFileName).Texts)
            ShowTranslatedMessage(text);
        ensure(further);
    }
    for (const wxString& path : unusable)
        ShowMessage("The database '*' could not be created", MessageTokens().Star(path));

    // A damaged database is put aside before any step meets it; one held by another program
    // is asked about, never waited on without a word.
    AskInMessageBoxes questions;
    const DatabaseReadiness readiness =
        ReadyDatabaseForStart(Master.BaseDatabasePath(), StartDatabaseWaitMs, questions);
    for (const wxString& text : readiness.Texts)
        ShowTranslatedMessage(text);
    wxString keptAside = readiness.KeptAside;
    if (!readiness.Ready) {
        CallAfter([this] { Destroy(); });
        return;
    }
    bool opened = false;
    if (claimed) try {
        Master.Open(Master.BaseDatabasePath());
        opened = true;
        if (!CheckDatabaseTables(Master.Database(), PostfixesMoved))
            ShowTranslatedMessage(DatabaseTablesFailedText());
        if (const wxString recovered = RecoverAtStart(Master.Database(), Master.Current()); !recovered.empty())
            ShowTranslatedMessage(recovered);
        // Before the disk is compared with the rows: what a transfer cut short left without
        // its picture must not be recorded.
        ClearTransferCutShort(Master.Current());
        if (rebuild) {
            const RebuildOutcome rebuilt =
                RebuildDatabase(Master.Database(), Master.Current(), FileTypeList, YearList);
            for (const wxString& text : rebuilt.Texts)
                ShowTranslatedMessage(text);
            if (!YearList.empty()) {
                YearLabel = YearList.Last();
                YearButton->SetLabel(YearLabel);
            }
        }

        ShownPictureDate = EarliestPictureDate(Master.Database());

        const long minutes = PatienceMinutes(ReadSecondsToLoad(Master.Database()));
        if (minutes > 0) {
            Startup.LoadClock.Pause();
            wxString text = Translate("Patience: The application will be ready in less than * minutes.");
            text.Replace("*", wxString::Format("%ld", minutes));
            PresentMessage(text, Translate("Loading database"), wxOK | wxICON_INFORMATION);
            Startup.LoadClock.Resume();
        }

        SynchronizeDatabase(Master.Database(), Master.Current());
        LoadFileTypesAndYears(Master.Database(), &FileTypeList, &YearList);
        // Told once the new database holds what the disk gave it.
        if (!keptAside.empty()) {
            const long files = Master.Database().ExecuteScalar("SELECT COUNT(*) FROM Files");
            Startup.LoadClock.Pause();
            ShowTranslatedMessage(ReplacedDatabaseText(Master.BaseDatabasePath(), keptAside, files));
            Startup.LoadClock.Resume();
            keptAside.clear();
        }

        PanelFont.SetPointSize(FontSize);
        SetFontRecursive(this, PanelFont);
        // A larger font needs larger controls than the layout's sizes.
        KeepDrawableSizes(this);
        Layout();

        RecordedVersion = RecordProgramVersion(Master.Database(), ProgramVersion);

        if (!Master.Database().TableExists("TableNumbers")) {
            Master.Database().ExecuteUpdate("CREATE TABLE TableNumbers (MaxId INTEGER,RecordedNumberOfRows INTEGER)");
            Master.Database().ExecuteUpdate("INSERT INTO TableNumbers (MaxId, RecordedNumberOfRows) VALUES (0, 0)");
        }
    } catch (const wxSQLite3Exception& failure) {
        TellDatabaseFailure(failure);
    }
    if (!keptAside.empty())
        ShowTranslatedMessage(ReplacedDatabaseText(Master.BaseDatabasePath(), keptAside, 0));

    if (!YearList.empty()) {
        YearLabel = YearList.Last();
        YearButton->SetLabel(YearLabel);
    }

    if (opened)
        OpenMasterDatabase(Master.Current());

    BuildCollectionRow();

    if (MasterFolders.size() > 1) {
        MasterFolderCombo->Set(MasterFolders);
        MasterFolderCombo->SetSelection(0);
        Refresh();
        Update();
        MasterFolderChoices = MasterFolderCombo->GetStrings();
    }

    const ControlState ready = Master.IsOpen() && HasSubFolders(Master.Current())
                                   ? ControlState::MasterFolderOpen
                                   : ControlState::NoMasterFolder;
    UiState = ready;
    SetControlsState(ready);
    Refresh();
    Update();

    // The collection opens where the user left it.
    if (ready == ControlState::MasterFolderOpen && !CurrentFolder.empty() &&
        wxFileName::DirExists(CurrentFolder)) {
        ShownFileType = MainFileType;
        CurrentExtension = MainExtension;
        OpenPictureFolder(CurrentFolder);
        if (PictureList->GetCount() > 0) {
            UiState = ControlState::FolderOpened;
            SetControlsState(ControlState::FolderOpened);
        }
    }

    StartNewVersionCheck();

    Startup.LoadEndTime = NowIsoText();
    SecondsToLoad = static_cast<int32_t>(Startup.LoadClock.Time() / 1000);
    if (Master.IsOpen()) {
        try {
            WriteSecondsToLoad(Master.Database(), SecondsToLoad);
        } catch (const wxSQLite3Exception& failure) {
            TellDatabaseFailure(failure);
        }
    }
}

bool Vardelo::ClaimMasterFolder(const wxString& masterFolder)
{
    int error = 0;
    MasterFolderHeld = false;
    switch (Master.Claim(masterFolder, &error)) {
    case FolderLock::Result::Taken:
        return true;
    case FolderLock::Result::HeldElsewhere:
        ShowMessage("The master folder '*' is open in another copy of Vardelo: nothing is "
                    "changed in it here. Close the other copy first",
                    MessageTokens().Star(masterFolder));
        // What stays usable says why the rest is not.
        MasterFolderHeld = true;
        FolderField->ChangeValue(Translate("Open in another copy of Vardelo"));
        RefreshControlStates();
        return false;
    case FolderLock::Result::Failed:
        break;
    }
    // A folder that takes no new file (a read-only medium) takes no change either.
    return true;
}

void Vardelo::TellDatabaseFailure(const wxSQLite3Exception& failure)
{
    RollbackIfOpen(Master.Database());
    ShowTranslatedMessage(DatabaseFailureText(failure, DatabasePathOf(Master.Current())));
}

void Vardelo::CentreListHeading()
{
    const wxRect list = PictureList->GetRect();
    const wxSize label = NamesOnDiskLabel->GetSize();
    NamesOnDiskLabel->Move(list.GetLeft() + list.GetWidth() / 2 - label.GetWidth() / 2,
                           NamesOnDiskLabel->GetPosition().y);
}

void Vardelo::BuildCollectionRow()
{
    if (!CollectionButtons.empty())
        return;
    Layout();
    const int buttonColumn = BoxD->GetSize().GetWidth();
    const int cells = CollectionCellCount(PictureViewsGrid->GetPosition().x, buttonColumn);
    CollectionRowsGrid->SetMinSize(wxSize(cells * CollectionCellWidth, -1));
    CollectionBox->SetMinSize(wxSize(buttonColumn + 8 + cells * CollectionCellWidth, -1));
    MainGrid->SetMinSize(GetClientSize());
    const int flags = wxALIGN_CENTER_VERTICAL | wxALIGN_CENTER_HORIZONTAL | wxFIXED_MINSIZE | wxALL;
    for (int i = 1; i <= cells; ++i) {
        auto* button = new wxBitmapButton(CollectionBox, ID_COLLECTION_ROW_FIRST + i - 1,
                                          wxBitmapBundle(), wxDefaultPosition, wxSize(60, 60),
                                          wxBU_AUTODRAW, wxDefaultValidator, "button");
        CollectionButtons.push_back(button);
        button->Bind(wxEVT_BUTTON, &Vardelo::InsertCaptionWord, this, button->GetId());
        button->Bind(wxEVT_MOUSEWHEEL, &Vardelo::OnCollectionWheel, this);
        button->Hide();
        CollectionRowsGrid->Add(button, wxGBPosition(0, i), wxGBSpan(1, 1), flags, 1);

        auto* text = new wxTextCtrl(CollectionBox, wxID_ANY, wxString(), wxDefaultPosition,
                                    wxSize(60, CollectionTextHeight), 0, wxDefaultValidator,
                                    "text");
        CollectionTexts.push_back(text);
        text->Bind(wxEVT_MOUSEWHEEL, &Vardelo::OnCollectionWheel, this);
        text->SetFont(PanelFont);
        text->Hide();
        CollectionRowsGrid->Add(text, wxGBPosition(1, i), wxGBSpan(1, 1), flags, 1);
    }
    // Where the toolkit delivers a wheel rolled over the thumbnails.
    CollectionBox->Bind(wxEVT_MOUSEWHEEL, &Vardelo::OnCollectionWheel, this);
    KeepDrawableSizes(CollectionBox);
    Layout();
}

void Vardelo::ListMasterSubfolders(const wxString& baseMasterFolder, wxArrayString& list)
{
    ListFurtherMasterFolders(baseMasterFolder, list);
}

void Vardelo::ClearTransferCutShort(const wxString& masterFolder)
{
    wxString told;
    ClearInterruptedTransfer(Master.Database(), masterFolder, &told);
    if (!told.empty())
        ShowTranslatedMessage(told);
}

void Vardelo::OpenMasterDatabase(const wxString& masterFolder)
{
    PanelOperation operation(*this);
    if (masterFolder.empty())
        return;
    if (!ClaimMasterFolder(masterFolder)) {
        // The database open until now belongs to the master folder left.
        Master.Leave();
        return;
    }
    try {
        Master.Open(DatabasePathOf(masterFolder));
        // The flag is this database's own, read by the check of the database just opened.
        if (!CheckDatabaseTables(Master.Database(), PostfixesMoved))
            ShowTranslatedMessage(DatabaseTablesFailedText());
        if (const wxString recovered = RecoverAtStart(Master.Database(), masterFolder); !recovered.empty())
            ShowTranslatedMessage(recovered);
        ClearTransferCutShort(masterFolder);
        // Told once here: every change and folder read would fail on it without saying why.
        const wxString journalProblem = JournalPathProblem(DatabasePathOf(masterFolder));
        if (!journalProblem.empty())
            ShowTranslatedMessage(journalProblem);
        // The exchange works on rows: a further master folder's new database gets the rows of
        // its pictures first.
        if (Master.Current() != BaseMasterFolder)
            SynchronizeDatabase(Master.Database(), Master.Current());
        else
            LoadFileTypesAndYears(Master.Database(), &FileTypeList, &YearList);
        if (!PostfixesMoved) {
            AskInMessageBoxes questions;
            const CaptionExchangeResult exchange = ExchangeCaptionParts(
                Master.Database(), questions, masterFolder, CaptionPartSeparator);
            for (const wxString& text : exchange.told.texts)
                ShowTranslatedMessage(text);
            PostfixesMoved = exchange.done;
            // Files that kept an exchanged name and a journal that could not be written
            // were told already.
            if (exchange.failed && exchange.notPutBack.empty() && !exchange.journalFailed)
                ShowMessage("The caption parts of the picture names could not be exchanged; "
                            "nothing was changed");
            else if (!exchange.failed && (exchange.renamed > 0 || exchange.leftAlone > 0))
                ShowTranslatedMessage(CaptionExchangeText(exchange));
        }
    } catch (const wxSQLite3Exception& failure) {
        TellDatabaseFailure(failure);
    }

    if (!YearList.empty()) {
        YearLabel = YearList.Last();
        YearButton->SetLabel(YearLabel);
        YearButton->SetToolTip(Translate("Show available years"));
    } else {
        YearButton->SetLabel(Translate("Empty folder"));
        YearButton->UnsetToolTip();
    }
    if (!CurrentFolder.StartsWith(Master.Current()) ||
        !IsPathInside(CurrentFolder, Master.Current()))
        CurrentFolder.clear();
    CountField->SetValue(wxString::Format("%ld", static_cast<long>(PictureList->GetCount())));
}

void Vardelo::OnPanelDestroy(wxWindowDestroyEvent& event)
{
    // The destroy events of the panel's children reach it too: they are not the panel's exit.
    if (event.GetEventObject() != this) {
        event.Skip();
        return;
    }
    if (Startup.ExitDone)
        return;
    Startup.ExitDone = true;

    StartupTimer.Stop();
    NewVersionTimer.Stop();
    RemoteCheckTimer.Stop();
    Reports.ForgetAll();
    // A panel that goes before its start-up finished must not leave the splash behind.
    if (SplashScreen) {
        SplashScreen->Destroy();
        SplashScreen = nullptr;
    }

    for (wxWindow* view : std::initializer_list<wxWindow*>{
             FirstPictureView, FirstCaptionText, FirstDateText, FirstMiddleView,
             FirstMiddleText, SecondMiddleView, SecondMiddleText, LastPictureView,
             LastCaptionText, LastDateText})
        view->Hide();
    for (wxWindow* button : std::initializer_list<wxWindow*>{
             RotateClockwiseButton, FlipButton, DeleteButton, RotateCounterClockwiseButton})
        button->Disable();

    delete ExifReaderObject;
    ExifReaderObject = nullptr;

    if (Startup.SettingsTaken && !SettingsFileBlocked) {
        SaveAppDataThread saver(this, SettingsFilePath);
        if (saver.Create() != wxTHREAD_NO_ERROR || !RunAndWait(saver) || !saver.Written())
            ShowMessage("The settings could not be written to '*'",
                        MessageTokens().Star(SettingsFilePath));
    }

    if (Master.RemoteMode()) {
        Master.NoteRemoteCopyChanges();
        // The copy goes back whole: nothing of it may still be open.
        Master.Close();
    }
    if (RemoteReachable && Master.RemoteChanged()) {
        CopySource = Master.RemoteCopyPath();
        CopyTarget = Master.RemoteDatabasePath();
        CopyIsMove = false;
        const RemoteCopyBack copied = Master.CopyBackRemote();
        LastResult = copied == RemoteCopyBack::Copied ? CopyMoveDone : CopyMoveFailed;
        if (copied == RemoteCopyBack::HeldElsewhere)
            ShowMessage("The master folder '*' is open in another copy of Vardelo: its database "
                        "was not replaced.\n\nThe changes made here are kept in 'x?' and will be "
                        "copied back at the next exit",
                        MessageTokens().Star(RemoteMasterFolder).X(Master.RemoteCopyPath()));
        else if (copied == RemoteCopyBack::Failed)
            ShowMessage("The database of the remote computer '*' could not be updated.\n\n"
                        "The changes are kept in 'x?' and will be copied back at the next exit",
                        MessageTokens().Star(Master.RemoteDatabasePath()).X(Master.RemoteCopyPath()));
        else if (copied == RemoteCopyBack::RemoteChanged)
            ShowMessage("The database of the remote computer '*' changed since it was copied to "
                        "this computer: it was not replaced.\n\nThe changes made here are kept "
                        "in 'x?'",
                        MessageTokens().Star(Master.RemoteDatabasePath()).X(Master.RemoteCopyPath()));
    }

    // Only what the update itself wrote goes; the data folder keeps everything else.
    RemoveUpdateFiles(DownloadFolder, ProductName, DownloadExtension);

    if (Dtx.RunningFlag)
        *Dtx.RunningFlag = false;
}

// The panel is destroyed once the event that asked for it is done: the quit button that sent
// it is one of the panel's own children.
void Vardelo::DestroyOnEvent(wxCloseEvent&)
{
    CallAfter([this] { Destroy(); });
}

void Vardelo::DestroyOnEvent(wxCommandEvent&)
{
    CallAfter([this] { Destroy(); });
}
