#include "app/Vardelo5App.h"
#include "app/VardeloMain.h"
#include "base/AppData.h"
#include "base/SettingsFile.h"
#include "mainpanel/Vardelo.h"
#include "platform/DisplayMetrics.h"
#include "support/MessageRecorder.h"
#include "support/PictureFolderFixture.h"
#include "support/TempDir.h"
#include "support/WindowDriver.h"
#include "support/WindowManager.h"
#include "viewing/EnlargedPicture.h"

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/utils.h>
#include <wx/weakref.h>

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
            [&] { return panel->Database.IsOpen() && !panel->StartupTimer.IsRunning(); }, 10000));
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

} // namespace
