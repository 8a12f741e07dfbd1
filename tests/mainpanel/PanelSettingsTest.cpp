// The settings hand-off: the master-folder form and the settings dialog's form, with what
// their results change in the panel and in the settings file.
#include "mainpanel/StartupFixture.h"

#include "base/MasterDatabase.h"
#include "maintenance/Maintenance.h"
#include "platform/Paths.h"
#include "support/WindowDriver.h"
#include "support/XdgScope.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <functional>

// The few calls of the toolkit used here, declared as its C interface defines them.
extern "C" {
// Both types stay incomplete: the code only passes their pointers around, so no layout has to
// match the toolkit's.
typedef struct _GdkScreen GdkScreen;
typedef struct _GdkWindow GdkWindow;
// The list is read directly through this struct, so its members must keep the order and types of
// the library's own node: data, next, prev.
typedef struct _GList {
    void* data;
    struct _GList* next;
    struct _GList* prev;
} GList;
GdkScreen* gdk_screen_get_default(void);
GList* gdk_screen_get_toplevel_windows(GdkScreen* screen);
int gdk_window_get_type_hint(GdkWindow* window);
int gdk_window_is_visible(GdkWindow* window);
void g_list_free(GList* list);
}

namespace {

// A tool tip window of the toolkit is on the screen (wxTopLevelWindows does not list them).
bool ToolTipShown()
{
    constexpr int tooltipHint = 10; // GDK_WINDOW_TYPE_HINT_TOOLTIP
    // The list is a fresh copy that belongs to the caller; the windows in it still belong to the
    // toolkit.
    GList* windows = gdk_screen_get_toplevel_windows(gdk_screen_get_default());
    bool shown = false;
    for (GList* w = windows; w; w = w->next) {
        auto* window = static_cast<GdkWindow*>(w->data);
        // Visibility is tested too, because a tool tip window can stay in the list while hidden.
        // Once one is found, the short circuit skips both calls for the rest.
        shown = shown || (gdk_window_get_type_hint(window) == tooltipHint && gdk_window_is_visible(window));
    }
    // Frees the list nodes only, never the windows they point to.
    g_list_free(windows);
    return shown;
}

// Sees whether a tool tip comes over each modal dialog while it is up, then closes it.
class ToolTipOverDialogs : public wxModalDialogHook {
public:
    // The hook works only while the object lives, so a test creates it just before the dialog it
    // wants to watch.
    ToolTipOverDialogs() { Register(); }
    ~ToolTipOverDialogs() override { Unregister(); }
    int dialogs = 0;
    int withToolTip = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        // Counted before the dialog is up. A wait on this counter still returns only after the
        // dialog has closed, since the modal loop runs nested inside that wait.
        ++dialogs;
        // Enter runs before the dialog's modal loop exists, so the watching and the closing are
        // queued and run inside that loop, where EndModal can work.
        dialog->CallAfter([this, dialog] {
            // Past the toolkit's delay before a tool tip shows.
            if (RunToolkitUntil(ToolTipShown, 2500))
                ++withToolTip;
            // Ends with Cancel, so the code that opened the dialog gets no values to take over.
            dialog->EndModal(wxID_CANCEL);
        });
        // wxID_NONE lets the dialog open as usual; any other value would be returned from
        // ShowModal without showing it.
        return wxID_NONE;
    }
    // The base class leaves this pure virtual, so it needs a body although nothing remains to be
    // done when a dialog closes.
    void Exit(wxDialog*) override {}
};

// Keeps the order given, which matters because the arrays are compared entry by entry: {"JPG",
// "NEF"} does not equal {"NEF", "JPG"}.
wxArrayString Texts(std::initializer_list<const char*> texts)
{
    wxArrayString array;
    for (const char* text : texts)
        array.Add(text);
    return array;
}

// Answers the settings dialog: records what it was given, changes it, and ends it.
class AnswerSettings : public wxExpectModalBase<Settings, AnswerSettings> {
public:
    // With a null `seen` nothing is recorded. Otherwise the object it points to must outlive the
    // EditSettings call that opens the dialog.
    AnswerSettings(int answer, std::function<void(SettingsDTX&)> change, SettingsDTX* seen = nullptr)
        : answer_(answer), change_(std::move(change)), seen_(seen)
    {
    }

protected:
    // Runs in place of showing the dialog, and its return value is what ShowModal gives back. It
    // is const, so what it learns leaves through the pointer.
    int OnInvoked(Settings* dialog) const override
    {
        // Copied before the change, so the test sees the values the panel handed over and not its
        // own edits.
        if (seen_)
            seen_->CopyFrom(dialog->Data);
        // The change is made for every answer, Cancel included; that is how a test can prove that
        // cancelled edits are dropped.
        change_(dialog->Data);
        return answer_;
    }

private:
    int answer_;
    std::function<void(SettingsDTX&)> change_;
    SettingsDTX* seen_;
};

// Answers the settings dialog as a user pressing Apply without touching anything: the
// controls are filled from the dialog's data and read back.
class ApplyUnchanged : public wxExpectModalBase<Settings, ApplyUnchanged> {
public:
    explicit ApplyUnchanged(bool* prefixShown) : prefixShown_(prefixShown) {}

protected:
    // Writes the data to the controls, notes which of the two mode buttons is on, then reads the
    // controls back. A value that does not survive this round trip would reach the panel as a
    // change.
    int OnInvoked(Settings* dialog) const override
    {
        // Called by hand because the test hook answers before the dialog is shown, so the filling
        // that goes with showing it does not happen.
        dialog->TransferDataToWindow();
        *prefixShown_ = dialog->PrefixButton->GetValue() && !dialog->PostfixButton->GetValue();
        dialog->TransferDataFromWindow();
        return wxID_OK;
    }

private:
    bool* prefixShown_;
};

// Lists full paths, subfolders included. It sees files that are added, removed or renamed, but not
// changed contents.
std::vector<wxString> FilesUnder(const wxString& folder)
{
    wxArrayString found;
    wxDir::GetAllFiles(folder, &found);
    std::vector<wxString> files(found.begin(), found.end());
    // The order in which a disk lists its files is not fixed; sorting makes two lists of the same
    // files compare equal.
    std::sort(files.begin(), files.end());
    return files;
}

// A test reaches a working panel in one of two ways: OpenPanelOn sets the fields by hand and skips
// the start-up, or the test writes settings and calls MakePanel and RunStartup. After that,
// EditSettings(false) asks for the master folder and EditSettings(true) opens the settings dialog.
class PanelSettings : public StartupFixture {
protected:
    // A panel that shows an open master folder, as after its start-up.
    void OpenPanelOn(const wxString& master)
    {
        // Must come first, as the lines below write into the panel it makes.
        MakePanel();
        panel_->BaseMasterFolder = master;
        panel_->Master.SetLocal(master);
        panel_->Master.SetCurrent(master);
        panel_->PrefixHint = "Prefix";
        // The database has to be in place before Open is given its path.
        ASSERT_TRUE(EnsureMasterDatabase(master).Ready);
        panel_->Master.Open(DatabasePathOf(master));
    }
    // Tells only that the file exists; what was written is checked through ReadSettings.
    bool SettingsFileWritten() const { return wxFileName::FileExists(Data("Vardelo5.ini")); }
};

TEST_F(PanelSettings, MasterFolderFormOpensTheChosenFolderAndWritesTheSettings)
{
    TempDir other;
    // The folders follow decade, year and event, which is where the label "2016" expected below
    // comes from.
    const wxString event = other.Path() + "2010s/2016/2016 05 01 Park/";
    MakeFolders(event);
    WriteTextFile(event + "01  Park.JPG", "picture");
    OpenPanelOn(Master());

    // The form answers without the trailing separator, while the checks below expect the path with
    // it, so the panel has to add it.
    wxTEST_DIALOG(panel_->EditSettings(false),
                  AnswerMasterFolder(StripTrailingSeparator(other.Path())));

    EXPECT_EQ(panel_->BaseMasterFolder, other.Path());
    EXPECT_EQ(panel_->Master.Local(), other.Path());
    EXPECT_EQ(panel_->Master.Current(), other.Path());
    EXPECT_EQ(panel_->MasterFolderInitData->MasterFolder, other.Path());
    ASSERT_TRUE(panel_->Master.IsOpen());
    // The row proves that the new database was filled from the disk and not merely created.
    EXPECT_EQ(Column(other.Path() + "Vardelo5.db", "SELECT FileName FROM Files"),
              std::vector<std::string>{"01  Park.JPG"});
    EXPECT_EQ(panel_->YearButton->GetLabel(), "2016");
    EXPECT_TRUE(panel_->QueryButton->IsEnabled());
    // Opening a master folder lists no pictures yet, although the database already knows one.
    EXPECT_EQ(panel_->PictureList->GetCount(), 0u);
    EXPECT_EQ(ReadSettings().BaseMasterFolder, other.Path());
    // The new database is made from the disk, which reports its count.
    for (const wxString& text : messages_.Texts())
        EXPECT_TRUE(text.StartsWith("Elapsed time:")) << text;
}

// The maintenance tools leave the year button on the year of the folder listed, not on the
// master folder's latest year, also when the user only pressed Done.
TEST_F(PanelSettings, TheYearButtonNamesTheListedFoldersYearAfterTheMaintenance)
{
    AppData settings = Settings();
    // The listed folder is of 2020 while the next line adds one of 2026, so the listed year and
    // the latest year differ and the label shows which one was used.
    settings.CurrentFolder = EventFolder("2020 06 20 Portraits");
    EventFolder("2026 01 02 Snow");
    WriteSettings(settings);
    MakePanel();
    RunStartup();
    // These four conditions must hold before the maintenance runs; without them an unchanged label
    // afterwards would prove nothing.
    ASSERT_EQ(panel_->CurrentFolder, settings.CurrentFolder);
    ASSERT_EQ(panel_->PictureList->GetCount(), 1u);
    ASSERT_EQ(panel_->YearList.Last(), "2026");
    ASSERT_EQ(panel_->YearButton->GetLabel(), "2020");
    wxMouseEvent click(wxEVT_LEFT_UP);
    // The handler is called directly with a hand-made event, and wxID_OK stands for the user
    // pressing Done.
    wxTEST_DIALOG(panel_->RunMaintenance(click), wxExpectDismissableModal<Maintenance>(wxID_OK));
    EXPECT_EQ(panel_->YearButton->GetLabel(), "2020");
    EXPECT_EQ(panel_->PictureList->GetCount(), 1u);
}

// A mail program chosen from the desktop's list is named as the list names it after the next
// start too, not after its command.
TEST_F(PanelSettings, TheMailProgramKeepsItsDesktopEntrysNameAfterAStart)
{
    XdgScope xdg;
    xdg.Program("fakemail");
    // The entry's command is "fakemail %u" while the settings below hold just "fakemail", so the
    // name is found only if the two are matched without the placeholder.
    ASSERT_TRUE(XdgScope::Entry(xdg.home, "fakemail.desktop", MailEntry("Fake Mail", "fakemail %u")));
    AppData settings = Settings();
    settings.EmailClientCommand = "fakemail";
    WriteSettings(settings);
    MakePanel();
    RunStartup();
    EXPECT_EQ(panel_->EmailClientCommand, "fakemail");
    EXPECT_EQ(panel_->EmailClientName, "Fake Mail");
}

TEST_F(PanelSettings, CancelledMasterFolderFormChangesNothingButWritesTheSettings)
{
    OpenPanelOn(Master());
    // Set by hand, so that a cancelled form which resets the state would be noticed.
    panel_->UiState = ControlState::FolderOpened;

    // An empty path stands for a form that was cancelled.
    wxTEST_DIALOG(panel_->EditSettings(false), AnswerMasterFolder(wxString()));

    EXPECT_EQ(panel_->BaseMasterFolder, Master());
    EXPECT_EQ(panel_->Master.Current(), Master());
    EXPECT_EQ(panel_->UiState, ControlState::FolderOpened);
    ASSERT_TRUE(SettingsFileWritten());
    EXPECT_EQ(ReadSettings().BaseMasterFolder, Master());
}

TEST_F(PanelSettings, MasterFolderWhoseDatabaseCannotBeMadeKeepsTheOldOne)
{
    TempDir other;
    // A folder where the database file should be: it can be neither made nor opened.
    MakeFolders(other.Path() + "Vardelo5.db/");
    OpenPanelOn(Master());

    wxTEST_DIALOG(panel_->EditSettings(false),
                  AnswerMasterFolder(StripTrailingSeparator(other.Path())));

    EXPECT_EQ(panel_->BaseMasterFolder, Master());
    EXPECT_EQ(panel_->Master.Local(), Master());
    EXPECT_EQ(panel_->Master.Current(), Master());
    EXPECT_TRUE(panel_->Master.IsOpen());
    // An open database alone could be either one; its file name shows that it is the old folder's.
    EXPECT_EQ(panel_->Master.Database().GetDatabaseFilename("main"), DatabasePathOf(Master()));
    // Exactly one message: the failure is told once, and it names the folder that was refused.
    ASSERT_EQ(messages_.Texts().size(), 1u);
    EXPECT_TRUE(messages_.Texts()[0].StartsWith("The master folder '" + other.Path()));
    EXPECT_EQ(ReadSettings().BaseMasterFolder, Master());
}

// A click on the Settings button before its tool tip had time to show opens the dialog: the
// tool tip does not come over it (nothing would take it away while the dialog is up), and the
// button has its tool tip again once the dialog is closed.
TEST_F(PanelSettings, NoToolTipComesOverTheSettingsDialog)
{
    OpenPanelOn(Master());
    wxWindow* button = panel_->SettingsButton;
    // OpenPanelOn skips the start-up, so the button is shown and enabled here to be able to take a
    // real click.
    button->Show();
    button->Enable();
    ASSERT_TRUE(RunToolkitUntil([button] { return button->IsShownOnScreen(); }));
    const wxString tip = button->GetToolTipText();
    // With an empty text the comparison at the end would pass even if the tool tip had been lost.
    ASSERT_FALSE(tip.empty());
    wxUIActionSimulator pointer;
    // Two moves inside the button, first near its corner and then to its centre, give it pointer
    // motion, which is what starts the toolkit's tool tip delay.
    pointer.MouseMove(button->GetScreenRect().GetLeftTop() + wxPoint(4, 4));
    ProcessPending();
    pointer.MouseMove(button->GetScreenRect().GetLeftTop() + button->GetSize() / 2);
    ProcessPending();
    // Created after the moves and before the click, so that it is in place when the dialog opens.
    ToolTipOverDialogs dialogs;
    pointer.MouseClick();
    // The limit of 5000 must stay above the 2500 that the hook spends waiting for a tool tip
    // inside the dialog.
    ASSERT_TRUE(RunToolkitUntil([&dialogs] { return dialogs.dialogs > 0; }, 5000));
    ProcessPending();
    EXPECT_EQ(dialogs.withToolTip, 0);
    // The text has to be the same as before the click: a tool tip taken away for the dialog must
    // be given back.
    EXPECT_EQ(button->GetToolTipText(), tip);
}

TEST_F(PanelSettings, TheDialogIsFilledFromThePanelAndCancelKeepsEverythingButWritesTheFile)
{
    OpenPanelOn(Master());
    panel_->SlideInterval = 4000;
    panel_->EmailClientCommand = "thunderbird";
    panel_->EmailClientName = "Thunderbird";
    // Hint and mode are set as a pair: "Postfix" goes with a false PrefixMode.
    panel_->PrefixHint = "Postfix";
    panel_->PrefixMode = false;
    panel_->FontSize = 12;
    panel_->FileTypeList = Texts({"JPG", "NEF"});
    SettingsDTX seen;
    // The edits go into the dialog's data before Cancel is returned, so the 12 and "thunderbird"
    // checked below show that the panel ignored 30 and the cleared command.
    wxTEST_DIALOG(panel_->EditSettings(true), AnswerSettings(wxID_CANCEL, [](SettingsDTX& d) {
                      d.Values.FontSize = 30;
                      d.Values.EmailClientCommand.clear();
                  }, &seen));
    EXPECT_EQ(seen.Values.BaseMasterFolder, Master());
    EXPECT_EQ(seen.Values.SlideInterval, 4000);
    EXPECT_EQ(seen.Values.EmailClientCommand, "thunderbird");
    EXPECT_FALSE(seen.Values.PrefixMode);
    EXPECT_EQ(seen.CaptionFontSizeMin, 14);
    EXPECT_EQ(seen.CaptionFontSizeMax, 50);
    EXPECT_EQ(seen.CollectionFileTypes, (Texts({"JPG", "NEF"})));

    EXPECT_EQ(panel_->FontSize, 12);
    EXPECT_EQ(panel_->EmailClientCommand, "thunderbird");
    // Both pointers are empty after the call, so nothing can reach the dialog or its data once
    // they are gone.
    EXPECT_EQ(panel_->SettingsEditing.Data, nullptr);
    EXPECT_EQ(panel_->SettingsEditing.Window, nullptr);
    ASSERT_TRUE(SettingsFileWritten());
    EXPECT_EQ(ReadSettings().EmailClientCommand, "thunderbird");
}

TEST_F(PanelSettings, OkTakesTheValuesBackAndAppliesTheFont)
{
    OpenPanelOn(Master());
    // A marker entry without a file behind it: it is still counted at the end only if the list was
    // not cleared.
    panel_->PictureList->Append("01  Beach");
    wxTEST_DIALOG(panel_->EditSettings(true), AnswerSettings(wxID_OK, [](SettingsDTX& d) {
                      d.Values.FontSize = 14;
                      d.Values.GlobalNameCorrectionEnabled = true;
                      d.Values.SlideInterval = 5000;
                      d.Values.EmailClientCommand = "evolution";
                      // The program's name lies beside Values and not in it, unlike its command,
                      // so both have to be set.
                      d.EmailClientName = "Evolution";
                      d.Values.ScrollSpeed = 3;
                      d.Values.RawType = "NEF";
                      d.Values.SuperposedCaptionFontSize = 30;
                  }));
    EXPECT_EQ(panel_->FontSize, 14);
    // The size must reach the panel's own font and also the controls, here the picture list and
    // the folder field.
    EXPECT_EQ(panel_->PanelFont.GetPointSize(), 14);
    EXPECT_EQ(panel_->PictureList->GetFont().GetPointSize(), 14);
    EXPECT_EQ(panel_->FolderField->GetFont().GetPointSize(), 14);
    EXPECT_TRUE(panel_->GlobalNameCorrectionEnabled);
    // The correction setting also decides whether its button can be used.
    EXPECT_TRUE(panel_->NameCorrectionButton->IsEnabled());
    EXPECT_EQ(panel_->SlideInterval, 5000);
    EXPECT_EQ(panel_->EmailClientCommand, "evolution");
    EXPECT_EQ(panel_->ScrollSpeed, 3);
    EXPECT_EQ(panel_->RawType, "NEF");
    EXPECT_EQ(panel_->SuperposedCaptionFontSize, 30);
    // The same base master folder: nothing was cleared or opened again.
    EXPECT_EQ(panel_->PictureList->GetCount(), 1u);
    EXPECT_EQ(ReadSettings().SlideInterval, 5000);
    EXPECT_EQ(ReadSettings().EmailClientCommand, "evolution");
}

// The editor button comes with the editor chosen in the settings and goes with it, laid out
// among the photo tools, without a new start.
TEST_F(PanelSettings, AnEditorChosenInTheSettingsBringsItsButtonAtOnce)
{
    EventFolder("2015 07 14 Beach");
    WriteSettings(Settings());
    MakePanel();
    RunStartup();
    ASSERT_FALSE(panel_->ExternalEditorButton->IsShown());

    // Runs one whole pass through the dialog, so the same steps serve to choose an editor and,
    // with an empty text, to remove it.
    const auto chooseEditor = [this](const wxString& editor) {
        wxTEST_DIALOG(panel_->EditSettings(true), AnswerSettings(wxID_OK, [editor](SettingsDTX& d) {
                          d.Values.JpgEditor = editor;
                          d.JpgEditorName = editor;
                      }));
        // Lets queued layout work finish before the button's position is read.
        ProcessPending();
    };
    chooseEditor("gimp");
    ASSERT_TRUE(panel_->ExternalEditorButton->IsShown());
    const wxRect editor = panel_->ExternalEditorButton->GetRect();
    // The size is checked first because an empty rectangle intersects nothing and would pass the
    // overlap test below.
    EXPECT_GT(editor.width, 0);
    EXPECT_GT(editor.height, 0);
    // The casts give the list one element type. Each rectangle is relative to its window's parent,
    // so the comparison counts on the tools sharing one.
    for (wxWindow* tool : {static_cast<wxWindow*>(panel_->RotateClockwiseButton),
                           static_cast<wxWindow*>(panel_->FlipButton),
                           static_cast<wxWindow*>(panel_->RotateCounterClockwiseButton),
                           static_cast<wxWindow*>(panel_->DeleteButton),
                           static_cast<wxWindow*>(panel_->RestoreButton),
                           static_cast<wxWindow*>(panel_->ShowDateButton),
                           static_cast<wxWindow*>(panel_->InsertDateButton)})
        EXPECT_FALSE(tool->GetRect().Intersects(editor)) << tool->GetId();
    EXPECT_TRUE(panel_->GetClientRect().Contains(editor));

    chooseEditor(wxString());
    EXPECT_FALSE(panel_->ExternalEditorButton->IsShown());
}

TEST_F(PanelSettings, ANewBaseFolderIsOpenedAndAMissingOneKeepsTheOld)
{
    TempDir other;
    const wxString event = other.Path() + "2010s/2017/2017 01 02 Snow/";
    MakeFolders(event);
    WriteTextFile(event + "01  Snow.JPG", "picture");
    OpenPanelOn(Master());
    panel_->PictureList->Append("01  Beach");

    // The folder "gone/" is never created, so this first pass must leave the old base and the
    // marker entry in place.
    wxTEST_DIALOG(panel_->EditSettings(true),
                  AnswerSettings(wxID_OK, [&](SettingsDTX& d) { d.Values.BaseMasterFolder = Master("gone/"); }));
    EXPECT_EQ(panel_->BaseMasterFolder, Master());
    EXPECT_EQ(panel_->PictureList->GetCount(), 1u);
    ASSERT_EQ(messages_.Texts().size(), 1u);
    EXPECT_TRUE(messages_.Texts()[0].StartsWith("The master folder '" + Master("gone/")));

    // The second pass names a folder that exists. Now the marker entry has to go, because it
    // belonged to the old base.
    wxTEST_DIALOG(panel_->EditSettings(true),
                  AnswerSettings(wxID_OK, [&](SettingsDTX& d) { d.Values.BaseMasterFolder = other.Path(); }));
    EXPECT_EQ(panel_->BaseMasterFolder, other.Path());
    EXPECT_EQ(panel_->Master.Current(), other.Path());
    EXPECT_EQ(panel_->PictureList->GetCount(), 0u);
    EXPECT_EQ(panel_->YearButton->GetLabel(), "2017");
    EXPECT_EQ(Column(other.Path() + "Vardelo5.db", "SELECT FileName FROM Files"),
              std::vector<std::string>{"01  Snow.JPG"});
    EXPECT_EQ(ReadSettings().BaseMasterFolder, other.Path());
}

TEST_F(PanelSettings, AFreshInstallsApplyWithoutAChangeLeavesEveryFileAndTheMode)
{
    const wxString beach = EventFolder("2015 07 14 Beach");
    // A second picture with " -- " in its name, so that a renaming set off by Apply would show in
    // the file list.
    WriteTextFile(beach + "02  Anna -- Sea.JPG", "picture");
    MakePanel();
    // No settings were written before, so the start itself asks for the master folder.
    wxTEST_DIALOG(RunStartup(), AnswerMasterFolder(StripTrailingSeparator(Master())));
    ASSERT_TRUE(SettingsFileWritten());
    ASSERT_TRUE(ReadSettings().PrefixMode);
    // Taken after the start, which may add files of its own such as the database.
    const std::vector<wxString> before = FilesUnder(Master());
    messages_.Clear();

    bool prefixShown = false;
    wxTEST_DIALOG(panel_->EditSettings(true), ApplyUnchanged(&prefixShown));

    EXPECT_TRUE(prefixShown);
    EXPECT_TRUE(panel_->PrefixMode);
    EXPECT_EQ(FilesUnder(Master()), before);
    // The streamed text is evaluated only when the check fails, and then there is at least one
    // message for front() to return.
    EXPECT_TRUE(messages_.Texts().empty()) << messages_.Texts().front();
    EXPECT_TRUE(ReadSettings().PrefixMode);
    EXPECT_EQ(panel_->PrefixField->GetValue(), "Prefix");
}

TEST_F(PanelSettings, TheRemoteFolderIsWatchedOnlyWhenOneIsSet)
{
    TempDir remote;
    OpenPanelOn(Master());
    wxTEST_DIALOG(panel_->EditSettings(true),
                  AnswerSettings(wxID_OK, [&](SettingsDTX& d) { d.Values.RemoteMasterFolder = remote.Path(); }));
    EXPECT_EQ(panel_->RemoteMasterFolder, remote.Path());
    EXPECT_TRUE(panel_->RemoteReachable);
    EXPECT_TRUE(panel_->RemoteCheckTimer.IsRunning());
    EXPECT_EQ(panel_->RemoteCheckTimer.GetInterval(), 5000);
    // Stopped by hand, so that the last check shows that saving an empty remote folder does not
    // start the timer again.
    panel_->RemoteCheckTimer.Stop();

    wxTEST_DIALOG(panel_->EditSettings(true),
                  AnswerSettings(wxID_OK, [&](SettingsDTX& d) { d.Values.RemoteMasterFolder.clear(); }));
    EXPECT_FALSE(panel_->RemoteReachable);
    EXPECT_FALSE(panel_->RemoteCheckTimer.IsRunning());
}

} // namespace

TEST_F(PanelSettings, ANewBaseShowsItsFurtherMasterFoldersAtOnce)
{
    TempDir other;
    // The folders are made in the order Bob, Anna, yet the choice must read "Principal", "Anna",
    // "Bob": the base first, then the others by name. The decade folder must not be among them.
    MakeFolders(other.Path() + "2010s/2017/2017 01 02 Snow/");
    MakeFolders(other.Path() + "Bob/");
    MakeFolders(other.Path() + "Anna/");
    OpenPanelOn(Master());

    wxTEST_DIALOG(panel_->EditSettings(true),
                  AnswerSettings(wxID_OK, [&](SettingsDTX& d) { d.Values.BaseMasterFolder = other.Path(); }));
    EXPECT_TRUE(panel_->MasterFolderCombo->IsShown());
    EXPECT_TRUE(panel_->MasterFolderCombo->IsEnabled());
    EXPECT_EQ(panel_->MasterFolderCombo->GetStrings(), Texts({"Principal", "Anna", "Bob"}));
    EXPECT_EQ(panel_->MasterFolderChoices, Texts({"Principal", "Anna", "Bob"}));
    EXPECT_EQ(panel_->MasterFolderCombo->GetValue(), "Principal");
    // Each further master folder gets its own database as soon as the base is opened, before
    // anyone chooses it.
    EXPECT_TRUE(wxFileName::FileExists(other.Path() + "Bob/Vardelo5.db"));
    EXPECT_TRUE(wxFileName::FileExists(other.Path() + "Anna/Vardelo5.db"));

    // Back to a base without further master folders: the choice goes.
    wxTEST_DIALOG(panel_->EditSettings(true),
                  AnswerSettings(wxID_OK, [&](SettingsDTX& d) { d.Values.BaseMasterFolder = Master(); }));
    // Both the control and the list behind it have to be reset; a leftover list would still offer
    // folders of the other base.
    EXPECT_FALSE(panel_->MasterFolderCombo->IsShown());
    EXPECT_TRUE(panel_->MasterFolderChoices.IsEmpty());
    for (const wxString& text : messages_.Texts())
        EXPECT_FALSE(text.StartsWith("The database")) << text;
}
