#include "mainpanel/StartupFixture.h"
#include "mainpanel/ControlIds.h"
#include "mainpanel/PanelSetup.h"
#include "base/DatabaseAccess.h"
#include "filechanges/ChangeJournal.h"
#include "platform/FolderLock.h"

#include "platform/Paths.h"
#include "settings/NewVersion.h"
#include "viewing/SlideShow.h"
#include "support/JpegBuilder.h"
#include "support/KillChild.h"
#include "support/WindowDriver.h"

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/listbox.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>

#include <algorithm>
#include <functional>

namespace {

// What a second program does that holds the master folder of `database`.
std::function<void()> HoldingTheLockOf(const wxString& database)
{
    return [database] {
        static FolderLock held;
        if (held.Take(MasterFolderLockPath(database)) != FolderLock::Result::Taken)
            throw 1;
    };
}

const wxString Welcome =
    "Welcome to Vardelo.\n\nPlease read at least the chapter 'A quick start' in the upcoming Help file";
const wxString NoMasterFolder =
    "Vardelo cannot run without a master folder.\n\nUse the 'Settings' button to define the "
    "master folder";

using Startup = StartupFixture;

// Answers the master-folder dialog like AnswerMasterFolder, noting whether the help was on the
// screen while the dialog was open.
class AnswerMasterFolderSeeingTheHelp
    : public wxExpectModalBase<MasterFolderInit, AnswerMasterFolderSeeingTheHelp> {
public:
    AnswerMasterFolderSeeingTheHelp(Vardelo* panel, const wxString& folder, bool& helpShown)
        : panel_(panel), folder_(folder), helpShown_(&helpShown)
    {
    }

protected:
    int OnInvoked(MasterFolderInit* dialog) const override
    {
        const wxHtmlHelpFrame* help = panel_->HelpController->GetFrame();
        *helpShown_ = help && help->IsShown();
        dialog->Data.MasterFolder = folder_;
        return folder_.empty() ? wxID_CANCEL : wxID_OK;
    }

private:
    Vardelo* panel_;
    wxString folder_;
    bool* helpShown_;
};

// A box opened while the main window is not on the screen has nothing to be centred over: the
// start-up waits for the window, as it does for a running operation.
TEST_F(Startup, TheFirstRunGreetsOnlyOnceTheMainWindowIsOnTheScreen)
{
    MakePanel();
    frame_->Hide();
    // A start-up that did not wait would ask for the master folder now.
    wxTEST_DIALOG(RunStartup(), AnswerMasterFolder(wxString()).Optional());
    EXPECT_TRUE(messages_.Texts().empty());
    EXPECT_FALSE(panel_->Startup.SettingsTaken);
    EXPECT_TRUE(panel_->StartupTimer.IsRunning());
    panel_->StartupTimer.Stop();

    frame_->Show();
    wxTEST_DIALOG(RunStartup(), AnswerMasterFolder(wxString()));
    ASSERT_FALSE(messages_.Texts().empty());
    EXPECT_EQ(messages_.Texts().front(), Welcome);
}

// The greeting announces the quick start: it is there before the master-folder question,
// whether a folder is chosen or not.
TEST_F(Startup, TheFirstRunsQuickStartComesBeforeTheMasterFolderQuestion)
{
    EventFolder("2015 07 14 Beach");
    for (const wxString& answer : {StripTrailingSeparator(Master()), wxString()}) {
        SCOPED_TRACE(answer.ToStdString());
        MakePanel();
        // The previous panel's exit wrote its settings: this run is a first one again.
        if (wxFileExists(Data("Vardelo5.ini")))
            wxRemoveFile(Data("Vardelo5.ini"));
        bool helpShownDuringTheQuestion = false;
        wxTEST_DIALOG(RunStartup(),
                      AnswerMasterFolderSeeingTheHelp(panel_, answer, helpShownDuringTheQuestion));
        EXPECT_TRUE(helpShownDuringTheQuestion);
        wxHtmlHelpFrame* help = panel_->HelpController->GetFrame();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->IsShown());
        EXPECT_TRUE(help->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage().EndsWith("quickstart.html"));
        EXPECT_EQ(messages_.Texts().front(), Welcome);
        messages_.Clear();
    }
}

// The first run's slide show draws its caption as the settings say, without a question on the
// way: the one selected picture starts it at once.
TEST_F(Startup, TheFirstRunsSlideShowCaptionHasTheSettingsColour)
{
    const wxString beach = EventFolder("2015 07 14 Beach");
    // A picture that loads: the tools follow a preview that is there.
    ASSERT_TRUE(WriteCameraJpeg(beach + "01  Beach.JPG", CameraJpeg{}));
    MakePanel();
    wxTEST_DIALOG(RunStartup(), AnswerMasterFolder(StripTrailingSeparator(Master())));
    // The folder as the folder choice opens it.
    panel_->TakeShownFolder(beach);
    panel_->LoadFolder(beach);
    ASSERT_EQ(panel_->PictureList->GetCount(), 1u);
    ClickListEntry(panel_->PictureList, 0);
    for (int i = 0; i < 20000 && panel_->PreviewsPending(); ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(1);
    }
    ProcessPending();
    PressButton(panel_->SlideShowButton);
    ASSERT_TRUE(panel_->SlideShowWindow);
    const SlideShowDTX& show = panel_->SlideShowWindow->Data;
    EXPECT_TRUE(show.Settings.SuperposedCaptionColor.IsOk());
    EXPECT_EQ(show.Settings.SuperposedCaptionColor, wxColour(255, 0, 0));
    EXPECT_EQ(show.Settings.SuperposeCaption, panel_->SuperposeCaption);
    EXPECT_EQ(show.Settings.SuperposedCaptionFontSize, panel_->SuperposedCaptionFontSize);
    panel_->SlideShowWindow->Destroy();
    panel_->SlideShowWindow = nullptr;
    ProcessPending();
}

TEST_F(Startup, FirstRunGreetsOpensTheHelpAndStopsWithoutAMasterFolder)
{
    MakePanel();
    wxTEST_DIALOG(RunStartup(), AnswerMasterFolder(wxString()));

    const std::vector<wxString> texts = messages_.Texts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts.front(), Welcome);
    EXPECT_EQ(texts.back(), NoMasterFolder);
    wxHtmlHelpFrame* help = panel_->HelpController->GetFrame();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage().EndsWith("quickstart.html"))
        << help->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage();

    EXPECT_EQ(panel_->UiState, ControlState::NoMasterFolder);
    EXPECT_FALSE(panel_->Master.IsOpen());
    EXPECT_TRUE(panel_->SettingsButton->IsEnabled());
    for (wxWindow* off : std::initializer_list<wxWindow*>{panel_->QueryButton, panel_->YearButton,
                                                          panel_->FolderButton,
                                                          panel_->DirectSlideShowButton})
        EXPECT_FALSE(off->IsEnabled()) << off->GetLabel();
    EXPECT_EQ(panel_->SplashScreen, nullptr);
    EXPECT_TRUE(panel_->IsShown());
}

TEST_F(Startup, FirstRunWithAFolderCreatesItsDatabaseAndCountsOnlyTheLoading)
{
    EventFolder("2015 07 14 Beach");
    // The user takes a while to answer: that time is not the program's. What is counted is
    // measured against the whole time from the panel's birth, whatever this machine's speed.
    constexpr long answerMs = 2100;
    wxStopWatch sinceBirth;
    MakePanel();
    wxTEST_DIALOG(RunStartup(), AnswerMasterFolder(StripTrailingSeparator(Master()), answerMs));
    const long wholeMs = sinceBirth.Time();

    EXPECT_EQ(panel_->BaseMasterFolder, Master());
    EXPECT_EQ(panel_->Master.Current(), Master());
    ASSERT_TRUE(panel_->Master.IsOpen());
    EXPECT_TRUE(wxFileName::FileExists(Master("Vardelo5.db")));
    // The new master folder's rows were made from its disk.
    EXPECT_EQ(Column(Master("Vardelo5.db"), "SELECT FileName FROM Files"),
              std::vector<std::string>{"01  Beach.JPG"});
    EXPECT_EQ(std::vector<wxString>(panel_->YearList.begin(), panel_->YearList.end()),
              std::vector<wxString>{"2015"});
    EXPECT_EQ(panel_->YearButton->GetLabel(), "2015");
    // State 1 applied: a master folder is open, no folder shown yet.
    EXPECT_NE(panel_->UiState, ControlState::NoMasterFolder);
    EXPECT_TRUE(panel_->YearButton->IsEnabled());
    EXPECT_EQ(panel_->PictureList->GetCount(), 0u);
    // Counted whole seconds fit in the time the program worked; with the answer's wait counted
    // too they would not.
    EXPECT_LE(panel_->SecondsToLoad * 1000L, wholeMs - answerMs) << wholeMs;
    EXPECT_EQ(Column(Master("Vardelo5.db"), "SELECT SecondsToLoad FROM TableNumbers"),
              std::vector<std::string>{std::to_string(panel_->SecondsToLoad)});
    // The settings were written at once with the new master folder.
    EXPECT_EQ(ReadSettings().BaseMasterFolder, Master());
}

TEST_F(Startup, TheTimeTheRebuildsMessageStaysOpenIsNotLoadingTime)
{
    EventFolder("2015 07 14 Beach");
    wxStopWatch whole;
    MakePanel();
    // The user reads the rebuild's closing message slowly.
    bool sawRebuild = false;
    const MessagePresenter recorder = SetMessagePresenter(
        [&sawRebuild](const wxString& text, const wxString&, long) {
            if (text.StartsWith("Elapsed time")) {
                sawRebuild = true;
                wxMilliSleep(2100);
            }
            return static_cast<int>(wxOK);
        });
    wxTEST_DIALOG(RunStartup(), AnswerMasterFolder(StripTrailingSeparator(Master())));
    const long elapsed = whole.Time();
    SetMessagePresenter(recorder);
    EXPECT_TRUE(sawRebuild);
    // Of the whole time since the panel's birth, the 2.1 s spent reading are not counted.
    EXPECT_LE(panel_->SecondsToLoad * 1000L, elapsed - 2100 + 1000);
}

// The start-up's later steps set the panel's fonts and sizes: the help opened on the first run
// is not shrunk by them.
TEST_F(Startup, TheFirstRunsHelpKeepsAReadableSize)
{
    EventFolder("2015 07 14 Beach");
    MakePanel();
    wxTEST_DIALOG(RunStartup(), AnswerMasterFolder(StripTrailingSeparator(Master())));
    wxHtmlHelpFrame* help = panel_->HelpController->GetFrame();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->IsShown());
    EXPECT_GE(help->GetSize().GetWidth(), 800);
    EXPECT_GE(help->GetSize().GetHeight(), 600);
    EXPECT_EQ(HelpFrameSize(wxRect(0, 0, 1920, 1040)), wxSize(1000, 760));
    EXPECT_EQ(HelpFrameSize(wxRect(0, 0, 800, 600)), wxSize(720, 540));
}

TEST_F(Startup, LaterRunOpensTheCollectionWhereItWasLeft)
{
    const wxString beach = EventFolder("2015 07 14 Beach");
    EventFolder("2017 01 02 Snow");
    MakeFolders(Master("Family"));
    MakeFolders(Master("Old.db"));
    AppData settings = Settings();
    settings.CurrentFolder = beach;
    settings.FontSize = 13;
    WriteSettings(settings);
    {
        // Last used by an older version.
        wxSQLite3Database db;
        OpenPictureDatabase(db, Master("Vardelo5.db"));
        bool moved = false;
        CheckDatabaseTables(db, moved);
        db.ExecuteUpdate("INSERT INTO Version VALUES ('5.0057')");
    }

    MakePanel();
    RunStartup();

    EXPECT_FALSE(Shown(Welcome));
    EXPECT_TRUE(panel_->Startup.SettingsRead);
    EXPECT_EQ(panel_->CurrentFolder, beach);
    ASSERT_TRUE(panel_->Master.IsOpen());
    EXPECT_EQ(Column(Master("Vardelo5.db"), "SELECT RecordedVersion FROM Version"),
              std::vector<std::string>{"5.0101"});
    EXPECT_EQ(panel_->RecordedVersion, "5.0101");
    EXPECT_EQ(Column(Master("Vardelo5.db"), "SELECT FileName FROM Files ORDER BY FileName").size(), 2u);
    // The year button names the year of the folder shown, not the last year there is.
    EXPECT_EQ(panel_->YearButton->GetLabel(), "2015");
    EXPECT_EQ(panel_->PanelFont.GetPointSize(), 13);
    // The folder shown last is shown again.
    EXPECT_EQ(panel_->UiState, ControlState::FolderOpened);
    ASSERT_EQ(panel_->PictureList->GetCount(), 1u);
    EXPECT_EQ(panel_->PictureList->GetString(0), "01  Beach");
    EXPECT_EQ(panel_->FolderField->GetValue(), "2015 07 14 Beach");

    // The further master folder got its own database and its entry in the combo box.
    EXPECT_TRUE(wxFileName::FileExists(Master("Family/Vardelo5.db")));
    EXPECT_FALSE(wxFileName::FileExists(Master("Old.db/Vardelo5.db")));
    const std::vector<wxString> entries(panel_->MasterFolderChoices.begin(),
                                        panel_->MasterFolderChoices.end());
    EXPECT_EQ(entries, (std::vector<wxString>{"Principal", "Family"}));
    EXPECT_TRUE(panel_->MasterFolderCombo->IsEnabled());
    EXPECT_EQ(panel_->MasterFolderCombo->GetSelection(), 0);
    EXPECT_FALSE(panel_->CollectionButtons.empty());
    EXPECT_EQ(panel_->CollectionButtons.size(), panel_->CollectionTexts.size());
    EXPECT_EQ(panel_->CollectionButtons[0]->GetId(), 9000);
}

TEST_F(Startup, TheOldVersionsSettingsAreTakenOverOnce)
{
    const std::string old = AppDataFileText(Settings());
    std::string withStructure;
    for (size_t start = 0; start < old.size();) {
        size_t end = old.find('\n', start);
        if (end == std::string::npos)
            end = old.size();
        withStructure += old.substr(start, end - start) + "\n";
        if (start == 0)
            withStructure += "autoStructure\nnoAutoStructure\n";
        start = end + 1;
    }
    WriteTextFile(Data("Vardelo4.ini"), withStructure);

    MakePanel();
    RunStartup();
    EXPECT_TRUE(panel_->Startup.SettingsRead);
    EXPECT_EQ(panel_->BaseMasterFolder, Master());
    const std::string taken = ReadWholeFile(Data("Vardelo5.ini"));
    EXPECT_EQ(taken.find("utoStructure"), std::string::npos);
    EXPECT_NE(taken.find("\r\n"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(Data("Vardelo4.ini")), withStructure);
    EXPECT_FALSE(Shown(Welcome));
}

TEST_F(Startup, PatienceIsAskedForAfterALongLoad)
{
    struct Case {
        int seconds;
        const char* notice; // nullptr: none
    } cases[] = {
        {60, nullptr},
        {61, "Patience: The application will be ready in less than 2 minutes."},
        {120, "Patience: The application will be ready in less than 3 minutes."},
    };
    WriteSettings(Settings());
    for (const Case& c : cases) {
        {
            wxSQLite3Database db;
            OpenPictureDatabase(db, Master("Vardelo5.db"));
            bool moved = false;
            CheckDatabaseTables(db, moved);
            wxSQLite3Statement s = db.PrepareStatement("UPDATE TableNumbers SET SecondsToLoad = ?");
            s.Bind(1, c.seconds);
            s.ExecuteUpdate();
        }
        messages_.Clear();
        MakePanel();
        RunStartup();
        const auto& shown = messages_.Messages();
        const auto notice = std::find_if(shown.begin(), shown.end(), [](const RecordedMessage& m) {
            return m.text.StartsWith("Patience");
        });
        if (!c.notice) {
            EXPECT_EQ(notice, shown.end()) << c.seconds;
        } else {
            ASSERT_NE(notice, shown.end()) << c.seconds;
            EXPECT_EQ(notice->text, c.notice);
            EXPECT_EQ(notice->caption, "Loading database");
            EXPECT_TRUE(notice->style & wxICON_INFORMATION);
        }
        // The load just made is recorded for the next start.
        EXPECT_EQ(Column(Master("Vardelo5.db"), "SELECT SecondsToLoad FROM TableNumbers"),
                  std::vector<std::string>{std::to_string(panel_->SecondsToLoad)});
        ClosePanel();
    }
}

TEST_F(Startup, ExitWritesTheSettingsAndRemovesOnlyTheUpdatesFiles)
{
    AppData settings = Settings();
    settings.SlideInterval = 5000;
    WriteSettings(settings);
    const wxString update = UpdateFolder(Data());
    MakeFolders(update);
    WriteTextFile(update + InstallerFileName, "installer");
    WriteTextFile(update + "Vardelo50101.zip", "archive");
    const std::vector<wxString> kept = {Data("Vardelo50101.zip"), Data("setup.exe"),
                                        Data("Corvane/Egypt/tool.exe"), update + "notes.txt"};
    MakeFolders(Data("Corvane/Egypt"));
    for (const wxString& path : kept)
        ASSERT_TRUE(WriteTextFile(path, "the user's")) << path;

    MakePanel();
    RunStartup();
    panel_->SlideInterval = 7000;
    ClosePanel();

    EXPECT_FALSE(running_);
    EXPECT_EQ(ReadSettings().SlideInterval, 7000);
    EXPECT_FALSE(wxFileName::Exists(update + InstallerFileName));
    EXPECT_FALSE(wxFileName::Exists(update + "Vardelo50101.zip"));
    for (const wxString& path : kept)
        EXPECT_EQ(ReadWholeFile(path), "the user's") << path;
}

TEST_F(Startup, ASettingsWriteThatFailsAtExitIsTold)
{
    WriteSettings(Settings());
    MakePanel();
    RunStartup();
    // Something in the way of the settings file: a folder of the same name.
    ASSERT_TRUE(wxRemoveFile(Data("Vardelo5.ini")));
    ASSERT_TRUE(MakeFolders(Data("Vardelo5.ini")));
    ClosePanel();
    EXPECT_FALSE(running_);
    EXPECT_TRUE(Shown("The settings could not be written to '" + Data("Vardelo5.ini") + "'"));
    EXPECT_TRUE(wxFileName::DirExists(Data("Vardelo5.ini")));
}

TEST_F(Startup, AnUnreadableSettingsFileEndsTheRunWithoutWritingIt)
{
    MakeFolders(Data("Vardelo5.ini"));
    MakePanel();
    RunStartup();
    EXPECT_TRUE(Shown("Only one copy of Vardelo can exist in the system"));
    EXPECT_TRUE(panel_->SettingsFileBlocked);
    // The close asked for runs once the event loop gets to it.
    for (int i = 0; i < 20 && running_; ++i)
        ProcessPending();
    EXPECT_FALSE(running_);
    panel_ = nullptr;
    ForgetTranslations();
    EXPECT_TRUE(wxFileName::DirExists(Data("Vardelo5.ini")));
    wxArrayString left;
    wxDir::GetAllFiles(Data(), &left, "*.ini*", wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_TRUE(left.empty()) << left[0];
}

TEST_F(Startup, APanelClosedBeforeItsStartUpWritesNothing)
{
    WriteSettings(Settings());
    const std::string before = ReadWholeFile(Data("Vardelo5.ini"));
    MakePanel();
    ClosePanel();
    EXPECT_FALSE(running_);
    EXPECT_EQ(ReadWholeFile(Data("Vardelo5.ini")), before);
}

TEST_F(Startup, ADatabaseThatCannotBeOpenedIsToldAndLeavesOnlyTheSettings)
{
    EventFolder("2015 07 14 Beach");
    MakeFolders(Master("Vardelo5.db"));
    WriteSettings(Settings());
    MakePanel();
    RunStartup();
    EXPECT_TRUE(Shown("The database '" + Master("Vardelo5.db") + "' could not be created"));
    EXPECT_TRUE(ShownStartingWith("Database error: "));
    EXPECT_FALSE(panel_->Master.IsOpen());
    EXPECT_EQ(panel_->UiState, ControlState::NoMasterFolder);
    ClosePanel();
    EXPECT_FALSE(running_);
}

// Two programs on one master folder, each with its own data folder: the second says so and
// changes nothing there, neither rows nor files nor the other's journal.
TEST_F(Startup, AMasterFolderOpenInAnotherProgramIsLeftToIt)
{
    const wxString beach = EventFolder("2015 07 14 Beach");
    AppData settings = Settings();
    settings.CurrentFolder = beach;
    WriteSettings(settings);
    {
        wxSQLite3Database db;
        OpenPictureDatabase(db, Master("Vardelo5.db"));
        bool moved = false;
        CheckDatabaseTables(db, moved);
        db.ExecuteUpdate("INSERT INTO Version VALUES ('5.0057')");
    }
    // The other program's change under way: its journal and a picture it renamed.
    const wxString journal = ChangeJournalPath(Master("Vardelo5.db"));
    ASSERT_TRUE(WriteTextFile(journal, "Vardelo change journal\n"));
    const std::string database = ReadWholeFile(Master("Vardelo5.db"));
    RunningChild other(HoldingTheLockOf(Master("Vardelo5.db")));
    ASSERT_TRUE(other.Started());

    MakePanel();
    RunStartup();
    EXPECT_TRUE(ShownStartingWith("The master folder '" + Master()));
    EXPECT_FALSE(panel_->Master.IsOpen());
    EXPECT_EQ(panel_->UiState, ControlState::NoMasterFolder);
    EXPECT_EQ(ReadWholeFile(Master("Vardelo5.db")), database);
    EXPECT_EQ(ReadWholeFile(journal), "Vardelo change journal\n");
    EXPECT_EQ(SortedFolderEntries(beach), std::vector<wxString>{"01  Beach.JPG"});
    ClosePanel();

    // Once the other has ended, the master folder opens as usual.
    other.Kill();
    ASSERT_TRUE(wxRemoveFile(journal));
    messages_.Clear();
    MakePanel();
    RunStartup();
    EXPECT_FALSE(ShownStartingWith("The master folder '"));
    ASSERT_TRUE(panel_->Master.IsOpen());
    EXPECT_EQ(Column(Master("Vardelo5.db"), "SELECT RecordedVersion FROM Version"),
              std::vector<std::string>{"5.0101"});
    ClosePanel();
}

// While another program holds the master folder, nothing that would read or change it can be
// pressed, a remote computer found later included, and the folder field says why.
TEST_F(Startup, AMasterFolderHeldElsewhereOffersNothingThatTouchesIt)
{
    EventFolder("2015 07 14 Beach");
    TempDir remote;
    MakeFolders(remote.Path() + "2010s");
    AppData settings = Settings();
    settings.RemoteMasterFolder = remote.Path();
    WriteSettings(settings);
    RunningChild other(HoldingTheLockOf(Master("Vardelo5.db")));
    ASSERT_TRUE(other.Started());

    MakePanel();
    RunStartup();
    ASSERT_TRUE(ShownStartingWith("The master folder '" + Master()));
    for (int tick = 0; tick < 50 && !panel_->RemoteReachable; ++tick) {
        wxTimerEvent event(panel_->RemoteCheckTimer);
        panel_->OnRemoteCheckTimer(event);
    }
    ASSERT_TRUE(panel_->RemoteReachable);

    const std::vector<int> usable = {ID_QUIT_BUTTON, ID_SETTINGS_BUTTON, ID_ABOUT_BUTTON,
                                     ID_HOW_TO_BUTTON, ID_HELP_BUTTON};
    for (int id : {ID_NEW_PICTURES_BUTTON, ID_YEAR_BUTTON, ID_FOLDER_BUTTON, ID_SORT_BUTTON,
                   ID_SELECT_ALL_BUTTON, ID_RENAME_BUTTON, ID_CANCEL_ACTION_BUTTON,
                   ID_RENUMBER_BUTTON, ID_SLIDE_SHOW_BUTTON, ID_DIRECT_SLIDE_SHOW_BUTTON,
                   ID_REMOTE_BUTTON, ID_QUIT_BUTTON, ID_MASTER_FOLDER_COMBO, ID_QUERY_BUTTON,
                   ID_SETTINGS_BUTTON, ID_ABOUT_BUTTON, ID_HOW_TO_BUTTON, ID_HELP_BUTTON,
                   ID_PREFIX_FIELD, ID_CLEAR_CAPTION_BUTTON, ID_CAPTION_FIELD, ID_SEARCH_FIELD,
                   ID_SEARCH_BUTTON, ID_CAPTIONS_COMBO, ID_CLEAR_CAPTIONS_BUTTON,
                   ID_COLLECTION_BUTTON, ID_CLOSE_COLLECTION_BUTTON, ID_PICTURE_LIST,
                   ID_UP_1_BUTTON, ID_UP_10_BUTTON, ID_TARGET_BUTTON, ID_DOWN_10_BUTTON,
                   ID_DOWN_1_BUTTON, ID_ACCEPT_MOVE_BUTTON, ID_CANCEL_MOVE_BUTTON,
                   ID_MOVE_TO_FOLDER_BUTTON, ID_COPY_TO_FOLDER_BUTTON, ID_EXPORT_BUTTON,
                   ID_FIRST_PICTURE_VIEW, ID_ROTATE_CLOCKWISE_BUTTON, ID_FLIP_BUTTON,
                   ID_DELETE_BUTTON, ID_ROTATE_COUNTER_CLOCKWISE_BUTTON, ID_RESTORE_BUTTON,
                   ID_SHOW_DATE_BUTTON, ID_INSERT_DATE_BUTTON, ID_EXTERNAL_EDITOR_BUTTON,
                   ID_PREPARE_EMAIL_BUTTON, ID_SEND_EMAIL_BUTTON}) {
        wxWindow* control = panel_->FindWindow(id);
        ASSERT_NE(control, nullptr) << id;
        const bool expected = std::find(usable.begin(), usable.end(), id) != usable.end();
        EXPECT_EQ(control->IsShown() && control->IsEnabled(), expected) << "control " << id;
    }
    EXPECT_EQ(panel_->FolderField->GetValue(), "Open in another copy of Vardelo");
    ClosePanel();
}

// A database that is no database: one message that names it, says that no picture was
// touched and how to fill the new one; the damaged file is kept and the start goes on.
TEST_F(Startup, ADamagedDatabaseIsToldOnceKeptAsideAndReplaced)
{
    EventFolder("2015 07 14 Beach");
    WriteSettings(Settings());
    const std::string damaged(8192, 'x');
    ASSERT_TRUE(WriteTextFile(Master("Vardelo5.db"), damaged));
    MakePanel();
    RunStartup();
    // No step fails on the damaged file: besides the new one's filling, it alone is told.
    const std::vector<wxString> told = ToldBesidesRebuilds();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].StartsWith("The database '" + Master("Vardelo5.db") +
                                   "' cannot be read: it is damaged. No picture was touched."))
        << told[0];
    EXPECT_TRUE(told[0].EndsWith("it holds 1 file.")) << told[0];
    EXPECT_EQ(ReadWholeFile(Master("Vardelo5.db.unreadable")), damaged);
    EXPECT_TRUE(panel_->Master.IsOpen());
    EXPECT_EQ(ReadWholeFile(EventFolder("2015 07 14 Beach") + "01  Beach.JPG"), "picture");
    ClosePanel();
}

// The master folder's own files are no pictures: neither the damaged database kept aside nor
// the user's notes are reported, at the first start or later; the first start says what the new
// database holds.
TEST_F(Startup, TheMasterFoldersOwnFilesAreLeftAloneAtEveryStart)
{
    const wxString beach = EventFolder("2015 07 14 Beach");
    WriteTextFile(beach + "02  Sea.JPG", "picture");
    EventFolder("2016 05 01 Park");
    ASSERT_TRUE(WriteTextFile(Master("notes.txt"), "to sort"));
    WriteSettings(Settings());
    const std::string damaged(8192, 'x');
    ASSERT_TRUE(WriteTextFile(Master("Vardelo5.db"), damaged));

    MakePanel();
    RunStartup();
    const std::vector<wxString> told = ToldBesidesRebuilds();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "The database '" + Master("Vardelo5.db") +
                           "' cannot be read: it is damaged. No picture was touched.\n\nIt was "
                           "kept as '" + Master("Vardelo5.db.unreadable") +
                           "' and a new database was made in its place from the pictures on "
                           "the disk: it holds 3 files.");
    EXPECT_EQ(Column(Master("Vardelo5.db"), "SELECT COUNT(*) FROM Files"),
              std::vector<std::string>{"3"});
    ClosePanel();

    messages_.Clear();
    MakePanel();
    RunStartup();
    EXPECT_EQ(messages_.Texts(), std::vector<wxString>());
    EXPECT_EQ(ReadWholeFile(Master("Vardelo5.db.unreadable")), damaged);
    EXPECT_EQ(ReadWholeFile(Master("notes.txt")), "to sort");
    EXPECT_EQ(Column(Master("Vardelo5.db"), "SELECT COUNT(*) FROM Files"),
              std::vector<std::string>{"3"});
    ClosePanel();
}

// A further master folder's database that is no database is told as the current one's is,
// once, with its own name, and kept aside; the current one and every picture stay as they were.
TEST_F(Startup, AFurtherMasterFoldersDamagedDatabaseIsToldOnceKeptAsideAndReplaced)
{
    EventFolder("2015 07 14 Beach");
    MakeFolders(Master("Family/2010s/2016/2016 05 01 Park"));
    ASSERT_TRUE(WriteTextFile(Master("Family/2010s/2016/2016 05 01 Park/01  Park.JPG"), "park"));
    WriteSettings(Settings());
    const std::string damaged(8192, 'x');
    ASSERT_TRUE(WriteTextFile(Master("Family/Vardelo5.db"), damaged));
    MakePanel();
    RunStartup();
    const std::vector<wxString> told = ToldBesidesRebuilds();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].StartsWith("The database '" + Master("Family/Vardelo5.db") +
                                   "' cannot be read: it is damaged. No picture was touched."))
        << told[0];
    EXPECT_TRUE(told[0].Contains("choose its master folder")) << told[0];
    EXPECT_EQ(ReadWholeFile(Master("Family/Vardelo5.db.unreadable")), damaged);
    EXPECT_FALSE(wxFileName::Exists(Master("Vardelo5.db.unreadable")));
    EXPECT_EQ(ProbeDatabase(Master("Family/Vardelo5.db"), 50), DatabaseAccess::Usable);
    EXPECT_TRUE(panel_->Master.IsOpen());
    EXPECT_EQ(ReadWholeFile(Master("Family/2010s/2016/2016 05 01 Park/01  Park.JPG")), "park");
    ClosePanel();
}

// Another program holds the database in a write: the start asks, and No ends the program
// without touching the database.
TEST_F(Startup, ADatabaseHeldByAnotherProgramIsAskedAboutAndNoQuits)
{
    EventFolder("2015 07 14 Beach");
    WriteSettings(Settings());
    {
        wxSQLite3Database db;
        OpenPictureDatabase(db, Master("Vardelo5.db"));
        bool moved = false;
        CheckDatabaseTables(db, moved);
    }
    wxSQLite3Database other;
    other.Open(Master("Vardelo5.db"));
    other.ExecuteUpdate("BEGIN IMMEDIATE");
    messages_.QueueAnswer(wxNO);
    MakePanel();
    RunStartup();
    ASSERT_EQ(messages_.Messages().size(), 1u);
    EXPECT_TRUE(messages_.Texts()[0].StartsWith("Another program holds the database '" +
                                                Master("Vardelo5.db") + "'"));
    EXPECT_EQ(messages_.Messages()[0].style, wxYES_NO);
    EXPECT_FALSE(panel_->Master.IsOpen());
    for (int i = 0; i < 20 && running_; ++i)
        ProcessPending();
    EXPECT_FALSE(running_);
    panel_ = nullptr;
    ForgetTranslations();
    other.ExecuteUpdate("ROLLBACK");
}

// A collection chosen as master folder at the first start gets a database made from its disk:
// its names are this version's, and none is touched.
TEST_F(Startup, AFirstStartOnAnExistingCollectionRenamesNoPicture)
{
    const wxString lake = EventFolder("2018 08 02 Lake");
    const wxString party = EventFolder("2019 01 05 Party");
    const std::vector<wxString> names = {"018--Lake holiday -- Anna.JPG",
                                         "019  Lake holiday -- Tom.JPG"};
    for (const wxString& name : names) {
        WriteTextFile(lake + name, "picture");
        WriteTextFile(party + name, "picture");
    }
    MakePanel();
    wxTEST_DIALOG(RunStartup(), AnswerMasterFolder(StripTrailingSeparator(Master())));

    for (const wxString& folder : {lake, party})
        for (const wxString& name : names)
            EXPECT_TRUE(wxFileName::FileExists(folder + name)) << folder + name;
    EXPECT_EQ(Column(Master("Vardelo5.db"),
                     "SELECT FileName FROM Files WHERE FileName LIKE '%Anna%' ORDER BY FolderIndex"),
              (std::vector<std::string>{"018--Lake holiday -- Anna.JPG",
                                        "018--Lake holiday -- Anna.JPG"}));
    EXPECT_EQ(Column(Master("Vardelo5.db"), "SELECT Moved FROM MovePostFixes"),
              std::vector<std::string>{"true"});
    EXPECT_TRUE(panel_->PostfixesMoved);
    for (const wxString& text : messages_.Texts())
        EXPECT_FALSE(text.Contains("caption parts")) << text;

    // Nor at the next start, which opens the database made.
    ClosePanel();
    messages_.Clear();
    MakePanel();
    RunStartup();
    EXPECT_TRUE(wxFileName::FileExists(lake + names[0]));
    for (const wxString& text : messages_.Texts())
        EXPECT_FALSE(text.Contains("caption parts")) << text;
}

// The database of an earlier version still gets its captions exchanged, and the user is told
// how many names changed.
TEST_F(Startup, AnEarlierVersionsDatabaseIsExchangedAndTheCountTold)
{
    const wxString beach = EventFolder("2015 07 14 Beach");
    WriteTextFile(beach + "02  Anna -- Sea.JPG", "picture");
    WriteTextFile(beach + "03--Tom -- Cake.JPG", "picture");
    WriteSettings(Settings());
    EarlierVersionDatabase(Master(), {beach});

    MakePanel();
    RunStartup();
    EXPECT_TRUE(wxFileName::FileExists(beach + "02  Sea -- Anna.JPG"));
    EXPECT_TRUE(wxFileName::FileExists(beach + "03--Cake -- Tom.JPG"));
    EXPECT_TRUE(wxFileName::FileExists(beach + "01  Beach.JPG"));
    EXPECT_EQ(Column(Master("Vardelo5.db"), "SELECT FileName FROM Files ORDER BY FileName"),
              (std::vector<std::string>{"01  Beach.JPG", "02  Sea -- Anna.JPG",
                                        "03--Cake -- Tom.JPG"}));
    EXPECT_TRUE(Shown("The database was written by an earlier version of Vardelo: the caption "
                      "parts around \" -- \" were exchanged in 2 picture names"));
    EXPECT_EQ(Column(Master("Vardelo5.db"), "SELECT Moved FROM MovePostFixes"),
              std::vector<std::string>{"true"});
}

// A start that has to ask for the master folder rebuilds its rows from the disk: an earlier
// version's database is exchanged all the same, once and told, and stays exchanged.
TEST_F(Startup, AnEarlierVersionsDatabaseIsExchangedWhenTheStartAsksForItsFolder)
{
    const wxString beach = EventFolder("2015 07 14 Beach");
    WriteTextFile(beach + "02  Anna -- Sea.JPG", "picture");
    WriteTextFile(beach + "03--Tom -- Cake.JPG", "picture");
    EarlierVersionDatabase(Master(), {beach});

    MakePanel();
    wxTEST_DIALOG(RunStartup(), AnswerMasterFolder(StripTrailingSeparator(Master())));
    EXPECT_TRUE(wxFileName::FileExists(beach + "02  Sea -- Anna.JPG"));
    EXPECT_TRUE(wxFileName::FileExists(beach + "03--Cake -- Tom.JPG"));
    EXPECT_EQ(Column(Master("Vardelo5.db"), "SELECT FileName FROM Files ORDER BY FileName"),
              (std::vector<std::string>{"01  Beach.JPG", "02  Sea -- Anna.JPG",
                                        "03--Cake -- Tom.JPG"}));
    EXPECT_TRUE(Shown("The database was written by an earlier version of Vardelo: the caption "
                      "parts around \" -- \" were exchanged in 2 picture names"));
    EXPECT_EQ(Column(Master("Vardelo5.db"), "SELECT Moved FROM MovePostFixes"),
              std::vector<std::string>{"true"});

    // Not twice.
    ClosePanel();
    messages_.Clear();
    MakePanel();
    RunStartup();
    EXPECT_TRUE(wxFileName::FileExists(beach + "02  Sea -- Anna.JPG"));
    for (const wxString& text : messages_.Texts())
        EXPECT_FALSE(text.Contains("caption parts")) << text;
}

TEST_F(Startup, PrefixAndPostfixAreExchangedOnceAcrossMasterFolderSwitches)
{
    const wxString beach = EventFolder("2015 07 14 Beach");
    WriteTextFile(beach + "02  Anna -- Sea.JPG", "picture");
    MakeFolders(Master("Family"));
    const wxString family = EventFolder("2016 05 01 Party", Master("Family/"));
    WriteTextFile(family + "02  Tom -- Cake.JPG", "picture");
    WriteSettings(Settings());
    EarlierVersionDatabase(Master(), {beach});
    EarlierVersionDatabase(Master("Family/"), {family});

    MakePanel();
    RunStartup();
    EXPECT_TRUE(panel_->PostfixesMoved);
    EXPECT_TRUE(wxFileName::FileExists(beach + "02  Sea -- Anna.JPG"));
    EXPECT_EQ(Column(Master("Vardelo5.db"), "SELECT Moved FROM MovePostFixes"),
              std::vector<std::string>{"true"});

    // The further master folder's own database has not been exchanged: it is, once.
    for (int round = 0; round < 2; ++round) {
        panel_->MasterFolderCombo->SetSelection(1);
        wxCommandEvent pick(wxEVT_COMBOBOX, panel_->MasterFolderCombo->GetId());
        pick.SetInt(1);
        panel_->OnMasterFolderChoice(pick);
        EXPECT_EQ(panel_->Master.Current(), Master("Family/"));
        EXPECT_EQ(panel_->MasterFolderIndex, 1);
        EXPECT_TRUE(wxFileName::FileExists(family + "02  Cake -- Tom.JPG")) << round;
        EXPECT_FALSE(wxFileName::FileExists(family + "02  Tom -- Cake.JPG")) << round;

        panel_->MasterFolderCombo->SetSelection(0);
        pick.SetInt(0);
        panel_->OnMasterFolderChoice(pick);
        EXPECT_EQ(panel_->Master.Current(), Master());
        EXPECT_TRUE(wxFileName::FileExists(beach + "02  Sea -- Anna.JPG")) << round;
        EXPECT_FALSE(panel_->YearList.empty());
    }
    EXPECT_EQ(Column(Master("Family/Vardelo5.db"), "SELECT FileName FROM Files ORDER BY FileName"),
              (std::vector<std::string>{"01  Beach.JPG", "02  Cake -- Tom.JPG"}));

    // Choosing the entry already chosen does nothing.
    panel_->PictureList->Append("kept");
    wxCommandEvent same(wxEVT_COMBOBOX, panel_->MasterFolderCombo->GetId());
    panel_->OnMasterFolderChoice(same);
    EXPECT_EQ(panel_->PictureList->GetCount(), 1u);
    EXPECT_EQ(panel_->Master.Current(), Master());
}

// The other master folder's list starts empty: the tools over a list go off with it.
TEST_F(Startup, AnotherMasterFolderLeavesNoToolOnOverTheEmptiedList)
{
    const wxString beach = EventFolder("2015 07 14 Beach");
    MakeFolders(Master("Family"));
    EventFolder("2016 05 01 Party", Master("Family/"));
    AppData settings = Settings();
    settings.CurrentFolder = beach;
    WriteSettings(settings);
    MakePanel();
    RunStartup();
    ASSERT_EQ(panel_->PictureList->GetCount(), 1u);
    ClickListEntry(panel_->PictureList, 0);
    ASSERT_TRUE(panel_->InsertDateButton->IsEnabled());

    panel_->MasterFolderCombo->SetSelection(1);
    wxCommandEvent pick(wxEVT_COMBOBOX, panel_->MasterFolderCombo->GetId());
    pick.SetInt(1);
    pick.SetEventObject(panel_->MasterFolderCombo);
    panel_->MasterFolderCombo->ProcessWindowEvent(pick);
    ASSERT_EQ(panel_->Master.Current(), Master("Family/"));
    EXPECT_EQ(panel_->PictureList->GetCount(), 0u);
    for (wxWindow* tool : std::initializer_list<wxWindow*>{
             panel_->SelectAllButton, panel_->SlideShowButton, panel_->ExportButton,
             panel_->InsertDateButton, panel_->RenameButton, panel_->MoveToFolderButton,
             panel_->PrepareEmailButton, panel_->RotateClockwiseButton, panel_->DeleteButton})
        EXPECT_FALSE(tool->IsEnabled()) << tool->GetId();
    for (wxWindow* tool : std::initializer_list<wxWindow*>{
             panel_->FolderButton, panel_->QuitButton, panel_->MasterFolderCombo})
        EXPECT_TRUE(tool->IsEnabled()) << tool->GetId();
}

TEST_F(Startup, LayoutOnTheRealScreen)
{
    MakePanel();
    panel_->AdjustLayout();
    // The tests' screen is 1920 by 1080 at 96 dots per inch.
    EXPECT_EQ(panel_->ScreenSize, wxSize(1920, 1080));
    EXPECT_EQ(panel_->DisplayWidth, 1920);
    EXPECT_EQ(panel_->DisplayHeight, 1030);
    EXPECT_EQ(panel_->FirstPictureView->GetMinSize(), wxSize(325, 244));
    EXPECT_EQ(panel_->LastPictureView->GetMinSize(), wxSize(325, 244));
    EXPECT_EQ(panel_->FirstMiddleView->GetMinSize(), wxSize(145, 109));
    EXPECT_EQ(panel_->PictureList->GetMinSize(), wxSize(885, 531));
    EXPECT_EQ(panel_->QuitButton->GetMinSize(), wxSize(170, 38));
    EXPECT_EQ(panel_->HelpButton->GetMinSize(), wxSize(100, 38));
    // At least the layout's height; the height the toolkit needs is checked with the look.
    EXPECT_EQ(panel_->SearchField->GetMinSize().GetWidth(), 145);
    EXPECT_GE(panel_->SearchField->GetMinSize().GetHeight(), 25);
    EXPECT_EQ(panel_->CollectionButton->GetMinSize(), wxSize(26, 26));
    EXPECT_EQ(panel_->FirstMiddleText->GetFont().GetPointSize(), 7);
    EXPECT_FALSE(panel_->ExternalEditorButton->IsShown());
    EXPECT_FALSE(panel_->ProgressGauge->IsShown());
    EXPECT_FALSE(panel_->Up1Button->IsEnabled());
    EXPECT_EQ(panel_->NamesOnDiskLabel->GetLabel(), "Names on disk");
    // Laid out once for all: the list really got its size.
    EXPECT_GE(panel_->PictureList->GetSize().GetWidth(), 885);

    panel_->RemoteMasterFolder = "/net/other/";
    panel_->JpgEditor = "/usr/bin/gimp";
    panel_->AdjustLayout();
    EXPECT_EQ(panel_->NamesOnDiskLabel->GetLabel(), "Names on disk - This computer");
    EXPECT_TRUE(panel_->ExternalEditorButton->IsShown());
}

} // namespace
