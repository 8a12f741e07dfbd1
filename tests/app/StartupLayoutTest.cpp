#include "app/Vardelo5App.h"
#include "app/VardeloMain.h"
#include "base/AppData.h"
#include "base/SettingsFile.h"
#include "mainpanel/Vardelo.h"
#include "platform/Paths.h"
#include "platform/DisplayMetrics.h"
#include "support/MessageRecorder.h"
#include "support/PictureFolderFixture.h"
#include "support/TempDir.h"
#include "support/WindowDriver.h"
#include "support/WindowManager.h"
#include "acquire/MasterFolderInit.h"
#include "settings/Settings.h"
#include "viewing/EnlargedPicture.h"

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/listbox.h>
#include <wx/statbox.h>
#include <wx/testing.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// What a start of the program leaves on the screen that the user works with.
struct StartedLayout {
    wxSize list;
    wxSize enlargedView;
};

std::string Text(const wxSize& size)
{
    return std::to_string(size.x) + " x " + std::to_string(size.y);
}

// The program started again and again on one data folder and master folder, each start ended by
// its close box, so that the settings of every start after the first are the ones the program
// wrote at its last exit.
class StartupLayout : public ::testing::Test {
protected:
    StartupLayout()
    {
        hadOld_ = wxGetEnv("VARDELO_DATA_DIR", &old_);
        wxSetEnv("VARDELO_DATA_DIR", data_.Path());
        folder_.AddJpegPicture("01  Beach.JPG", "2013:07:14 10:00:01");
        picture_ = folder_.EventFolder() + "01  Beach.JPG";
        AppData settings;
        settings.BaseMasterFolder = folder_.Master();
        EXPECT_TRUE(WriteAppDataFile(data_ / "Vardelo5.ini", settings));
    }
    ~StartupLayout() override
    {
        if (hadOld_)
            wxSetEnv("VARDELO_DATA_DIR", old_);
        else
            wxUnsetEnv("VARDELO_DATA_DIR");
    }

    // One start through its start-up sequence, the enlarged view opened on a picture, and the
    // close box.
    StartedLayout StartOnce()
    {
        StartedLayout seen;
        wxWeakRef<VardeloMain> frame = CreateMainWindow();
        if (!frame) {
            ADD_FAILURE() << "the main window did not open";
            return seen;
        }
        Vardelo* panel = frame->Panel;
        EXPECT_TRUE(RunToolkitUntil(
            [&] { return panel->Master.IsOpen() && !panel->StartupTimer.IsRunning(); }, 10000));
        // What the window manager answers to the window's size comes in after the start-up.
        RunToolkitUntil([] { return false; }, 300);
        seen.list = panel->PictureList->GetSize();
        panel->EnlargePicture(picture_);
        if (EnlargedPicture* view = panel->EnlargedPictureWindow) {
            RunToolkitUntil([] { return false; }, 300);
            seen.enlargedView = view->GetSize();
        }
        frame->Close();
        EXPECT_TRUE(RunToolkitUntil([&] { return !frame; }, 10000));
        for (const wxString& text : messages_.Texts())
            ADD_FAILURE() << "the start said: " << text;
        messages_.Clear();
        ProcessPending();
        EXPECT_TRUE(wxFileName::FileExists(data_ / "Vardelo5.ini"));
        return seen;
    }

    std::vector<StartedLayout> Starts(int count)
    {
        std::vector<StartedLayout> starts;
        for (int i = 0; i < count && !HasFatalFailure(); ++i)
            starts.push_back(StartOnce());
        return starts;
    }

    TempDir data_;
    PictureFolderFixture folder_;
    MessageRecorder messages_;
    wxString picture_;
    wxString old_;
    bool hadOld_ = false;
};

// Under a window manager the main window is mapped after the layout is made; every start is
// laid out as the same start on a screen without one, the first and all the later ones.
TEST_F(StartupLayout, EveryStartUnderAWindowManagerIsLaidOutAsWithoutOne)
{
    const wxRect screen = wxDisplay(0u).GetGeometry();
    SCOPED_TRACE("screen " + Text(screen.GetSize()));
    const StartedLayout alone = StartOnce();
    if (screen.GetSize() == wxSize(1920, 1080)) {
        EXPECT_EQ(alone.list, wxSize(885, 531));
    }
    ASSERT_GT(alone.enlargedView.x, alone.list.x);
    ASSERT_GT(alone.enlargedView.y, alone.list.y / 2);

    RunUnderWindowManager([&] {
        const std::vector<StartedLayout> starts = Starts(4);
        for (size_t i = 0; i < starts.size(); ++i) {
            SCOPED_TRACE("start " + std::to_string(i + 1) + " under the window manager");
            EXPECT_EQ(starts[i].list, alone.list)
                << Text(starts[i].list) << " instead of " << Text(alone.list);
            EXPECT_EQ(starts[i].enlargedView, alone.enlargedView)
                << Text(starts[i].enlargedView) << " instead of " << Text(alone.enlargedView);
        }
    });
}

std::string Text(const wxRect& rect)
{
    return std::to_string(rect.x) + "," + std::to_string(rect.y) + " " + Text(rect.GetSize());
}

// Where every shown control of the panel lies, in the panel.
std::map<wxWindow*, wxRect> ControlPlaces(wxWindow* panel)
{
    std::map<wxWindow*, wxRect> places;
    const std::function<void(wxWindow*)> walk = [&](wxWindow* window) {
        for (wxWindow* child : window->GetChildren()) {
            if (child->IsTopLevel() || !child->IsShown())
                continue;
            places[child] = wxRect(panel->ScreenToClient(child->GetScreenPosition()),
                                   child->GetSize());
            walk(child);
        }
    };
    walk(panel);
    return places;
}

// The controls shown in both that moved or changed size, and those that reach out of the
// panel's client area.
void ExpectLaidOutAsBefore(wxWindow* panel, const std::map<wxWindow*, wxRect>& before)
{
    const wxRect inside(wxPoint(0, 0), panel->GetClientSize());
    for (const auto& [control, place] : ControlPlaces(panel)) {
        const auto was = before.find(control);
        const std::string name = (control->GetLabel().empty() ? control->GetName()
                                                              : control->GetLabel())
                                     .ToStdString();
        // A box's window reaches over its label and border, beyond what it shows.
        if (!dynamic_cast<wxStaticBox*>(control))
            EXPECT_TRUE(inside.Contains(place))
                << name << " at " << Text(place) << " is cut by the panel's " << Text(inside);
        // Buttons keep their places; the views and texts may change with what they show.
        if (was != before.end() && dynamic_cast<wxAnyButton*>(control))
            EXPECT_EQ(place, was->second) << name << " at " << Text(place) << " instead of "
                                          << Text(was->second);
    }
}

// The first start, under a window manager: the quick start opens after the welcome and in front
// of the main window, the master-folder question in front of it; once the question is answered,
// the panel is in front and the help stays open behind it.
TEST_F(StartupLayout, TheFirstStartsHelpOpensInFrontAndLeavesThePanelUncovered)
{
    wxRemoveFile(data_ / "Vardelo5.ini");
    RunUnderWindowManager([&] {
        bool asked = false;
        bool helpShown = false, helpAboveFrame = false, questionAboveHelp = false;
        wxWeakRef<VardeloMain> frame = CreateMainWindow();
        ASSERT_TRUE(frame);
        Vardelo* panel = frame->Panel;
        wxTimer watch;
        watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            MasterFolderInit* question = panel->MasterFolderInitDialog;
            if (asked || !question || !question->IsShown())
                return;
            asked = true;
            watch.Stop();
            wxFrame* help = panel->HelpController->GetFrame();
            helpShown = help && help->IsShown();
            if (helpShown) {
                // The manager restacks on its own time.
                helpAboveFrame = RunToolkitUntil([&] { return StackedAbove(help, frame); }, 3000);
                questionAboveHelp =
                    RunToolkitUntil([&] { return StackedAbove(question, help); }, 3000);
            }
            question->Data.MasterFolder = StripTrailingSeparator(folder_.Master());
            question->EndModal(wxID_OK);
        });
        watch.Start(50);
        EXPECT_TRUE(RunToolkitUntil(
            [&] { return panel->Master.IsOpen() && !panel->StartupTimer.IsRunning(); }, 20000));
        watch.Stop();
        EXPECT_TRUE(asked);
        EXPECT_TRUE(helpShown) << "no help while the master folder is asked for";
        EXPECT_TRUE(helpAboveFrame) << "the help opened behind the main window";
        EXPECT_TRUE(questionAboveHelp) << "the help covers the master-folder question";
        wxFrame* help = panel->HelpController->GetFrame();
        ASSERT_TRUE(help);
        EXPECT_TRUE(RunToolkitUntil([&] { return StackedAbove(frame, help); }, 3000))
            << "the help covers the panel after the start";
        RunToolkitUntil([] { return false; }, 500);
        EXPECT_TRUE(StackedAbove(frame, help)) << "the help came over the panel later";
        EXPECT_TRUE(help->IsShown());
        ASSERT_FALSE(messages_.Texts().empty());
        EXPECT_TRUE(messages_.Texts().front().StartsWith("Welcome to Vardelo."));
        frame->Close();
        EXPECT_TRUE(RunToolkitUntil([&] { return !frame; }, 10000));
    });
}

// Answers the settings dialog with Apply, changing nothing.
class ApplySettings : public wxExpectModalBase<Settings, ApplySettings> {
protected:
    int OnInvoked(Settings* dialog) const override
    {
        dialog->TransferDataToWindow();
        dialog->TransferDataFromWindow();
        return wxID_OK;
    }
};

// An "Original" view with its entry selected leaves the main window laid out as at the start:
// the count and the label beside it take their texts within the first column, so that no
// button moves and every control stays whole inside the panel.
TEST_F(StartupLayout, AnOriginalViewLeavesTheMainWindowLaidOutAsAtTheStart)
{
    const wxString original = folder_.EventFolder() + "Original/";
    MakeFolders(original);
    ASSERT_TRUE(wxCopyFile(picture_, original + "01  Beach.JPG"));
    RunUnderWindowManager([&] {
        wxWeakRef<VardeloMain> frame = CreateMainWindow();
        ASSERT_TRUE(frame);
        Vardelo* panel = frame->Panel;
        ASSERT_TRUE(RunToolkitUntil(
            [&] { return panel->Master.IsOpen() && !panel->StartupTimer.IsRunning(); }, 10000));
        RunToolkitUntil([] { return false; }, 500);
        const std::map<wxWindow*, wxRect> atStart = ControlPlaces(panel);

        panel->TakeShownFolder(folder_.EventFolder());
        panel->OpenPictureFolder(StripTrailingSeparator(folder_.EventFolder()));
        panel->TakeShownFolder(original);
        panel->OpenPictureFolder(StripTrailingSeparator(original));
        ASSERT_EQ(panel->PictureList->GetCount(), 1u);
        ClickListEntry(panel->PictureList, 0);
        RunToolkitUntil([&] { return !panel->PreviewsPending(); }, 5000);
        RunToolkitUntil([] { return false; }, 500);
        EXPECT_EQ(panel->FilesLabel->GetLabel(), "Original files in:");
        ExpectLaidOutAsBefore(panel, atStart);
        frame->Close();
        EXPECT_TRUE(RunToolkitUntil([&] { return !frame; }, 10000));
        messages_.Clear();
    });
}

// Settings' Apply leaves the main window laid out as at the start: the panel keeps its window's
// room, no button moves and every control stays whole inside the panel.
TEST_F(StartupLayout, SettingsApplyLeavesTheMainWindowLaidOutAsAtTheStart)
{
    RunUnderWindowManager([&] {
        wxWeakRef<VardeloMain> frame = CreateMainWindow();
        ASSERT_TRUE(frame);
        Vardelo* panel = frame->Panel;
        ASSERT_TRUE(RunToolkitUntil(
            [&] { return panel->Master.IsOpen() && !panel->StartupTimer.IsRunning(); }, 10000));
        RunToolkitUntil([] { return false; }, 500);
        const std::map<wxWindow*, wxRect> atStart = ControlPlaces(panel);
        {
            SCOPED_TRACE("at the start");
            ExpectLaidOutAsBefore(panel, atStart);
        }

        wxTEST_DIALOG(panel->EditSettings(true), ApplySettings());
        RunToolkitUntil([] { return false; }, 500);
        {
            SCOPED_TRACE("after Settings' Apply");
            EXPECT_EQ(panel->GetSize(), frame->GetClientSize());
            ExpectLaidOutAsBefore(panel, atStart);
        }
        frame->Close();
        EXPECT_TRUE(RunToolkitUntil([&] { return !frame; }, 10000));
        messages_.Clear();
    });
}

} // namespace
