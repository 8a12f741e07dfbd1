// Every value the settings dialog gives back reaches what reads it: the panel itself, or the
// viewers through the settings they are handed. A value with a control that nothing reads
// fails here, and so does a new value that says nothing of its reader.
#include "base/PictureDatabase.h"
#include "base/SettingsFile.h"
#include "support/PanelFixture.h"
#include "support/WindowDriver.h"
#include "viewing/EnlargedPicture.h"
#include "viewing/SlideShowWelcome.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <ostream>

namespace {

// Ends the settings dialog with Apply after changing what it gives back.
class ApplyChanged : public wxExpectModalBase<Settings, ApplyChanged> {
public:
    // The change is kept until the dialog opens and is then run on the dialog's data.
    explicit ApplyChanged(std::function<void(SettingsDTX&)> change) : change_(std::move(change)) {}

protected:
    // Called instead of showing the dialog. It edits the data in place, and wxID_OK becomes the
    // result of the modal call, so the panel goes on as if the user had applied the values.
    int OnInvoked(Settings* dialog) const override
    {
        change_(dialog->Data);
        return wxID_OK;
    }

private:
    std::function<void(SettingsDTX&)> change_;
};

// Runs one test for each settings value, on a fresh panel with three pictures. Apply changes the
// value through the settings dialog; the other helpers then open a viewer and return the settings
// it was handed. Those references point into the viewer's window and hold only while it exists.
class PanelSettingsReaders : public PanelFixture, public ::testing::WithParamInterface<SettingsValue> {
protected:
    void SetUp() override { ShowFolder(AddPictures(3, 2, "  Beach", true), 2); }
    void TearDown() override
    {
        // A remote master folder starts this timer, which must not fire while the panel is being
        // taken down.
        panel->RemoteCheckTimer.Stop();
        if (panel->SlideShowWindow)
            panel->SlideShowWindow->Destroy();
        // For a top-level window Destroy only schedules the deletion, so pending events are run
        // before the fixture goes.
        ProcessPending();
    }

    void Apply(const std::function<void(SettingsDTX&)>& change)
    {
        // The hook answers the modal dialog in place of a user, and the test fails if the expected
        // dialog does not appear.
        wxTEST_DIALOG(panel->EditSettings(true), ApplyChanged(change));
    }
    // The settings a slide show started on one picture runs with.
    const AppData& SlideShowSettings()
    {
        // With one picture selected the slide show starts without its start screen, so no dialog
        // has to be answered here.
        Select({1});
        ClickButton(panel->SlideShowButton);
        EXPECT_TRUE(panel->SlideShowWindow);
        return panel->SlideShowWindow->Data.Settings;
    }
    // The settings a slide show runs with after its start screen.
    const AppData& SlideShowSettingsAfterItsStartScreen()
    {
        // Nothing is selected here, so the start screen comes up first and is closed with OK.
        wxTEST_DIALOG(ClickButton(panel->SlideShowButton),
                      wxExpectDismissableModal<SlideShowWelcome>(wxID_OK));
        EXPECT_TRUE(panel->SlideShowWindow);
        return panel->SlideShowWindow->Data.Settings;
    }
    const AppData& EnlargedViewSettings()
    {
        // The qualified name calls the version of Vardelo itself, past any override in the panel's
        // class, so that the real window opens and its settings can be read.
        panel->Vardelo::EnlargePicture(folder.EventFolder() + "01  Beach.JPG");
        EXPECT_TRUE(panel->EnlargedPictureWindow);
        return panel->EnlargedPictureWindow->Data.Settings;
    }

    // Both folders belong to the fixture, so they are still there when the checks run after the
    // dialog has closed.
    TempDir otherMaster;
    TempDir remoteMaster;
};

// One row of the table below: the change runs while the dialog is open, the check after the panel
// has taken the values over.
struct Reader {
    SettingsValue value;
    // False for the values the dialog has no control for: what it gives back for them is not
    // taken.
    bool control;
    // What the dialog gives back changed.
    std::function<void(SettingsDTX&)> change;
    // The reader sees the change, or the panel kept its own value.
    std::function<void()> sees;
};

// Looks up the row of the value under test, applies its change through the dialog and then runs
// its check. The other rows are built but not run.
TEST_P(PanelSettingsReaders, AChangedValueReachesItsReader)
{
    using V = SettingsValue;
    // The table has to be built before Apply: the row for the last opened folder copies the
    // panel's current folder here, to compare it with the one after the dialog.
    const Reader readers[] = {
        {V::MasterFolder, true,
         [this](SettingsDTX& d) { d.Values.BaseMasterFolder = otherMaster.Path(); },
         [this] {
             EXPECT_EQ(panel->Master.Current(), otherMaster.Path());
             // Moving to an empty master folder must also leave a database there.
             EXPECT_TRUE(wxFileName::FileExists(DatabasePathOf(otherMaster.Path())));
         }},
        {V::RemoteMasterFolder, true,
         [this](SettingsDTX& d) { d.Values.RemoteMasterFolder = remoteMaster.Path(); },
         [this] {
             // The remote folder exists, so besides the running timer the panel must find it
             // reachable.
             EXPECT_TRUE(panel->RemoteCheckTimer.IsRunning());
             EXPECT_TRUE(panel->RemoteReachable);
         }},
        {V::LastOpenedFolder, false,
         [](SettingsDTX& d) { d.Values.CurrentFolder = "/elsewhere/"; },
         [this, kept = panel->CurrentFolder] { EXPECT_EQ(panel->CurrentFolder, kept); }},
        {V::FileType, false, [](SettingsDTX& d) { d.Values.DefaultFileType = "PNG"; },
         [this] { EXPECT_EQ(panel->DefaultFileType, "JPG"); }},
        {V::EmailClient, true,
         [](SettingsDTX& d) {
             d.Values.EmailClientCommand = "evolution";
             d.EmailClientName = "Evolution";
         },
         [this] {
             // The command and the name shown for it are separate values, and both have to arrive.
             EXPECT_EQ(panel->EmailClientCommand, "evolution");
             EXPECT_EQ(panel->EmailClientName, "Evolution");
         }},
        {V::GenerateDate, false, [](SettingsDTX& d) { d.Values.GenerateDate = false; },
         [this] { EXPECT_TRUE(panel->GenerateDate); }},
        {V::AutoRotate, true, [](SettingsDTX& d) { d.Values.AutoRotatePictures = false; },
         [this] { EXPECT_FALSE(panel->AutoRotatePictures); }},
        {V::KeepOriginals, true, [](SettingsDTX& d) { d.Values.KeepOriginalPictures = true; },
         [this] { EXPECT_TRUE(panel->KeepOriginalPictures); }},
        {V::CaptionMode, true, [](SettingsDTX& d) { d.Values.PrefixMode = false; },
         [this] {
             EXPECT_FALSE(panel->PrefixMode);
             // The field's text follows the mode: with prefix mode off it reads "Postfix".
             EXPECT_EQ(panel->PrefixField->GetValue(), "Postfix");
         }},
        {V::ShowDate, true, [](SettingsDTX& d) { d.Values.ShowDate = false; },
         [this] { EXPECT_FALSE(SlideShowSettings().ShowDate); }},
        {V::ShowFolder, true, [](SettingsDTX& d) { d.Values.ShowFolder = false; },
         [this] { EXPECT_FALSE(SlideShowSettings().ShowFolder); }},
        {V::SlideInterval, true, [](SettingsDTX& d) { d.Values.SlideInterval = 6000; },
         [this] { EXPECT_EQ(SlideShowSettings().SlideInterval, 6000); }},
        {V::JpgEditor, true,
         [](SettingsDTX& d) {
             d.Values.JpgEditor = "/usr/bin/krita";
             d.JpgEditorName = "krita";
         },
         [this] {
             EXPECT_EQ(panel->JpgEditor, "/usr/bin/krita");
             EXPECT_EQ(panel->JpgEditorName, "krita");
             // Setting an editor must also bring up the button that opens it.
             EXPECT_TRUE(panel->ExternalEditorButton->IsShown());
         }},
        {V::RawEditor, true,
         [](SettingsDTX& d) {
             d.Values.RawEditor = "/usr/bin/darktable";
             d.RawEditorName = "darktable";
         },
         [this] {
             EXPECT_EQ(panel->RawEditor, "/usr/bin/darktable");
             EXPECT_EQ(panel->RawEditorName, "darktable");
         }},
        {V::RawType, true, [](SettingsDTX& d) { d.Values.RawType = "NEF"; },
         [this] { EXPECT_EQ(panel->RawType, "NEF"); }},
        {V::SuperposeCaption, true, [](SettingsDTX& d) { d.Values.SuperposeCaption = true; },
         [this] { EXPECT_TRUE(SlideShowSettings().SuperposeCaption); }},
        {V::CaptionColour, true,
         [](SettingsDTX& d) { d.Values.SuperposedCaptionColor = wxColour(0, 128, 255); },
         [this] { EXPECT_EQ(SlideShowSettings().SuperposedCaptionColor, wxColour(0, 128, 255)); }},
        {V::CaptionFontSize, true, [](SettingsDTX& d) { d.Values.SuperposedCaptionFontSize = 33; },
         [this] { EXPECT_EQ(SlideShowSettings().SuperposedCaptionFontSize, 33); }},
        {V::PictureDate, true, [](SettingsDTX& d) { d.Values.SuperposedPictureDate = true; },
         [this] { EXPECT_TRUE(SlideShowSettingsAfterItsStartScreen().SuperposedPictureDate); }},
        {V::ScrollSpeed, true, [](SettingsDTX& d) { d.Values.ScrollSpeed = 4; },
         [this] { EXPECT_EQ(EnlargedViewSettings().ScrollSpeed, 4); }},
        {V::FontSize, true, [](SettingsDTX& d) { d.Values.FontSize = 14; },
         [this] {
             // The size must reach the panel's font and also the list, which existed before the
             // change.
             EXPECT_EQ(panel->PanelFont.GetPointSize(), 14);
             EXPECT_EQ(panel->PictureList->GetFont().GetPointSize(), 14);
         }},
        {V::NameCorrection, true, [](SettingsDTX& d) { d.Values.GlobalNameCorrectionEnabled = true; },
         [this] { EXPECT_TRUE(panel->NameCorrectionButton->IsEnabled()); }},
    };
    const SettingsValue value = GetParam();
    const auto reader = std::find_if(std::begin(readers), std::end(readers),
                                     [value](const Reader& r) { return r.value == value; });
    // A value without a row ends the test here, before the missing row would be read.
    ASSERT_NE(reader, std::end(readers)) << "a value that says nothing of its reader";
    // Holds the table against the dialog, so a control added or removed there without changing the
    // row fails.
    EXPECT_EQ(Settings::HasControlFor(value), reader->control);
    Apply(reader->change);
    // Comes after Apply, because the viewers that some rows open are handed the settings when they
    // start.
    reader->sees();
}

} // namespace

// A failure names the value as the user is told it.
void PrintTo(SettingsValue value, std::ostream* out)
{
    *out << SettingsValueName(value);
}

namespace {

// GoogleTest allows only letters, digits and underscores in these names and wants each to be
// different. The number of the value meets both, whatever the wording shown to users.
std::string NameOf(const ::testing::TestParamInfo<SettingsValue>& info)
{
    return std::to_string(static_cast<int>(info.param));
}

// The tests come from the full list of values, so a value added to that list gets a test at once,
// and that test fails until the table has a row for it.
INSTANTIATE_TEST_SUITE_P(EveryValue, PanelSettingsReaders,
                         ::testing::ValuesIn(AllSettingsValues()), NameOf);

} // namespace
