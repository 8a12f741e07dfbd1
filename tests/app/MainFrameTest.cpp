/*
 * Takes the main window through its life: a normal start, the splash, both ways of closing, and
 * starts that are refused. The fixture points VARDELO_DATA_DIR at a temporary folder before a
 * window is made and restores the variable afterwards. Windows go away and timers fire in the
 * event loop, so the tests act first and then use WaitFor to see the outcome. The panel's exit and
 * the frame's timer are linked by one shared flag, the frame's Running.
 */
#include "app/Vardelo5App.h"
#include "app/VardeloMain.h"
#include "mainpanel/ControlIds.h"
#include "mainpanel/Vardelo.h"
#include "platform/SingleInstance.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"
#include "support/WindowDriver.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/testing.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <memory>
#include <vector>

namespace {

class MainFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The return value tells an unset variable from one set to an empty text, so that TearDown
        // can restore either state.
        hadOld_ = wxGetEnv("VARDELO_DATA_DIR", &old_);
        wxSetEnv("VARDELO_DATA_DIR", dir_.Path());
    }
    void TearDown() override
    {
        // The weak reference is null once the frame is gone, so a test that closed the window does
        // not cause a second delete.
        if (frame_)
            delete frame_.get();
        // Events still waiting are handled before the variable goes back, while it still names the
        // temporary folder.
        ProcessPending();
        if (hadOld_)
            wxSetEnv("VARDELO_DATA_DIR", old_);
        else
            wxUnsetEnv("VARDELO_DATA_DIR");
    }

    // The frame as the program makes it, with the start-up timer stopped.
    VardeloMain* Start()
    {
        frame_ = CreateMainWindow();
        // The timer's tick would open the master-folder dialog, which is modal and would hold up a
        // test that does not answer it.
        if (frame_ && frame_->Panel)
            frame_->Panel->StartupTimer.Stop();
        return frame_.get();
    }

    // Lets the event loop run until `done` or about two seconds have passed.
    template <class Done> static bool WaitFor(Done done)
    {
        // The condition is tested before each pause, so one that already holds costs no time; 200
        // rounds of 10 ms make the two seconds, plus the time the events take. The call after the
        // loop catches a change made in the last round, so `done` must bear being called
        // repeatedly.
        for (int i = 0; i < 200 && !done(); ++i) {
            wxMilliSleep(10);
            ProcessPending();
        }
        return done();
    }

    TempDir dir_;
    wxString old_;
    bool hadOld_ = false;
    wxWeakRef<VardeloMain> frame_;
};

} // namespace

TEST_F(MainFrame, TitleSizeAndItsOnlyChild)
{
    VardeloMain* frame = Start();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), "Vardelo  (Version 5.0101 2026/02/23 19h15)");
    EXPECT_EQ(VardeloMain::TitleFor("X"), "Vardelo  (Version X)");
    EXPECT_EQ(frame->GetId(), ID_FRAME);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetSize(), wxDisplay(0u).GetClientArea().GetSize());
    EXPECT_TRUE(frame->GetIcon().IsOk());

    ASSERT_EQ(frame->GetChildren().size(), 1u);
    EXPECT_EQ(frame->GetChildren().front(), frame->Panel);
    EXPECT_EQ(frame->Panel->GetId(), ID_PANEL);
    EXPECT_TRUE(frame->Running);
    // Both pointers lead to the same bool, so a flag lowered through the panel's Dtx is seen by
    // the frame as well.
    EXPECT_EQ(frame->Panel->Dtx.RunningFlag, &frame->Running);
    EXPECT_EQ(frame->Dtx->RunningFlag, &frame->Running);
    EXPECT_TRUE(frame->FrameTimer.IsRunning());
    // The timer repeats, so a lowered flag is noticed about 300 ms later at most while the event
    // loop is free.
    EXPECT_EQ(frame->FrameTimer.GetInterval(), 300);
    EXPECT_FALSE(frame->FrameTimer.IsOneShot());
}

TEST_F(MainFrame, PanelShowsTheSplashAndArmsItsStartUp)
{
    // Start() is not used here because it would stop the very timer this test looks at.
    frame_ = CreateMainWindow();
    ASSERT_TRUE(frame_);
    Vardelo* panel = frame_->Panel;
    ASSERT_TRUE(panel->SplashScreen);
    EXPECT_EQ(panel->SplashScreen->GetId(), ID_SPLASH_SCREEN);
    EXPECT_TRUE(panel->SplashScreen->IsShown());
    EXPECT_TRUE(panel->StartupTimer.IsRunning());
    EXPECT_TRUE(panel->StartupTimer.IsOneShot());
    EXPECT_EQ(panel->StartupTimer.GetInterval(), 100);
    // The first tick takes the splash away; a first run then asks for a master folder.
    MessageRecorder messages;
    // The dialog opens inside the wait, so the expectation has to enclose the whole WaitFor call.
    wxTEST_DIALOG(EXPECT_TRUE(WaitFor([&] { return !panel->SplashScreen; })),
                  wxExpectDismissableModal<MasterFolderInit>(wxID_CANCEL));
}

TEST_F(MainFrame, QuitRunsTheExitOnceAndTheFrameGoes)
{
    ASSERT_NE(Start(), nullptr);
    wxWeakRef<Vardelo> panel = frame_->Panel;
    int exits = 0;
    panel->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
        // Destroy events travel up from child windows to the panel, so the panel's own has to be
        // told apart by its object.
        if (event.GetEventObject() == panel.get())
            ++exits;
        // Without Skip the panel's own handler would not get the event, and the exit would not
        // run.
        event.Skip();
    });
    wxButton* quit = panel->QuitButton;
    // Start() stopped the start-up sequence, so the button is enabled by hand; a disabled button
    // takes no click.
    quit->Enable();
    ClickButton(quit);
    EXPECT_TRUE(WaitFor([&] { return !panel; }));
    EXPECT_EQ(exits, 1);
    // The frame timer sees the lowered flag and takes the frame away.
    EXPECT_TRUE(WaitFor([&] { return !frame_; }));
}

TEST_F(MainFrame, CloseBoxRunsThePanelExitWhileTheFrameIsWhole)
{
    ASSERT_NE(Start(), nullptr);
    Vardelo* panel = frame_->Panel;
    bool frameWhole = false;
    bool running = true;
    VardeloMain* frame = frame_.get();
    // Bound after the panel's own handler, so it is called before it, and passes the event on.
    panel->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
        // While the destructor of VardeloMain runs, the object still has that type; once its base
        // class destructor has taken over, the dynamic_cast gives null. The detour over wxWindow*
        // is needed because a cast from VardeloMain* to itself would check nothing.
        if (event.GetEventObject() == panel)
            frameWhole = dynamic_cast<VardeloMain*>(static_cast<wxWindow*>(frame)) != nullptr;
        event.Skip();
    });
    // The frame's own flag dies with the frame, so the panel is given a local one that can still
    // be read afterwards.
    panel->Dtx.RunningFlag = &running;
    frame->Close();
    EXPECT_TRUE(WaitFor([&] { return !frame_; }));
    EXPECT_TRUE(frameWhole);
    EXPECT_FALSE(running);
}

TEST_F(MainFrame, DestroyedChildIsNotThePanelsExit)
{
    ASSERT_NE(Start(), nullptr);
    Vardelo* panel = frame_->Panel;
    auto* child = new wxButton(panel, wxID_ANY, "row");
    child->Destroy();
    ProcessPending();
    EXPECT_FALSE(panel->Startup.ExitDone);
    EXPECT_TRUE(frame_->Running);
    // A child that took the panel's id does not count either.
    auto* twin = new wxButton(panel, ID_PANEL, "twin");
    // A child window is deleted at once by Destroy, so its event has already reached the panel
    // when the next line checks. The exit must therefore go by the window object, not by its id.
    twin->Destroy();
    EXPECT_FALSE(panel->Startup.ExitDone);
    EXPECT_TRUE(frame_->Running);
}

TEST_F(MainFrame, SplashClosedByTheUserBeforeStartUp)
{
    ASSERT_NE(Start(), nullptr);
    Vardelo* panel = frame_->Panel;
    ASSERT_TRUE(panel->SplashScreen);
    panel->SplashScreen->Destroy();
    EXPECT_TRUE(WaitFor([&] { return !panel->SplashScreen; }));
    // The timer is stopped, so its tick is sent by hand, at a moment when the splash is known to
    // be gone.
    wxTimerEvent tick(panel->StartupTimer);
    MessageRecorder messages;
    wxTEST_DIALOG(panel->ProcessWindowEvent(tick), wxExpectDismissableModal<MasterFolderInit>(wxID_CANCEL));
    // Coming back from the tick with the dialog answered is the whole check.
    SUCCEED();
}

TEST_F(MainFrame, DataFolderThatCannotBeMadeEndsTheStart)
{
    // A file where the data folder's collections should go.
    ASSERT_TRUE(WriteTextFile(dir_ / "Corvane", "in the way"));
    MessageRecorder messages;
    EXPECT_EQ(CreateMainWindow(), nullptr);
    EXPECT_EQ(messages.Texts(),
              std::vector<wxString>{"Data folders for Vardelo could not be created. Abandon"});
    ProcessPending();
    // A frame given up during the start may still be listed until it is deleted, so one already
    // marked for deletion is accepted.
    for (wxWindow* top : wxTopLevelWindows)
        EXPECT_FALSE(dynamic_cast<VardeloMain*>(top) && !top->IsBeingDeleted());
}

// Another process that holds the program's one-copy lock in `folder` until it is killed.
class LockHolder {
public:
    // A separate process is needed because POSIX record locks belong to a process: a second lock
    // taken by the test itself would not conflict. The folder must end with a separator, since the
    // file name is appended directly: "/tmp/x/" and user "u1" give "/tmp/x/Vardelo-u1.lock".
    explicit LockHolder(const wxString& folder)
    {
        const wxString lock = folder + "Vardelo-" + wxGetUserId() + ".lock";
        // The ".ready" file is made only after the lock is taken, so its presence proves that the
        // lock is held. The sleep ends the process after a minute even if nothing kills it.
        const wxString script =
            "import fcntl, os, sys, time\n"
            "fd = os.open(sys.argv[1], os.O_RDWR | os.O_CREAT, 0o600)\n"
            "fcntl.lockf(fd, fcntl.LOCK_EX)\n"
            "os.write(fd, b'%d\\n' % os.getpid())\n"
            "open(sys.argv[1] + '.ready', 'w').close()\n"
            "time.sleep(60)\n";
        const wxString argv[] = {"python3", "-c", script, lock};
        // Four arguments and the closing null. The pointers lead into `buffers`, which must live
        // until wxExecute has returned.
        const char* args[5];
        std::vector<wxCharBuffer> buffers;
        for (const wxString& a : argv)
            buffers.push_back(a.utf8_str());
        for (size_t i = 0; i < buffers.size(); ++i)
            args[i] = buffers[i].data();
        args[4] = nullptr;
        pid_ = wxExecute(args, wxEXEC_ASYNC);
        // Waits up to about five seconds for the script to report.
        for (int i = 0; i < 500 && !wxFileName::FileExists(lock + ".ready"); ++i)
            wxMilliSleep(10);
        ready_ = wxFileName::FileExists(lock + ".ready");
    }
    ~LockHolder()
    {
        // Only a positive id names the started process; a signal to process 0 would go to the
        // test's own process group.
        if (pid_ > 0)
            wxKill(pid_, wxSIGKILL);
    }
    bool Ready() const { return pid_ > 0 && ready_; }

private:
    long pid_ = 0;
    bool ready_ = false;
};

TEST_F(MainFrame, SecondCopyIsTurnedAwayBeforeTheSettings)
{
    const wxString settings = dir_ / "Vardelo5.ini";
    ASSERT_TRUE(WriteTextFile(settings, "Vardelo version: 5.0101\nsettings of the first copy"));
    // The time is compared as well as the text, since writing the same text again would leave the
    // content equal.
    const wxDateTime before = wxFileName(settings).GetModificationTime();

    LockHolder first(dir_.Path());
    ASSERT_TRUE(first.Ready());
    MessageRecorder messages;
    std::unique_ptr<SingleInstance> second;
    const size_t windowsBefore = wxTopLevelWindows.size();
    EXPECT_FALSE(StartProgram(second));
    EXPECT_EQ(second, nullptr);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Only one copy of Vardelo can exist in the system");
    EXPECT_EQ(messages.Messages()[0].caption, "Message");
    EXPECT_EQ(wxTopLevelWindows.size(), windowsBefore);
    EXPECT_EQ(ReadWholeFile(settings), "Vardelo version: 5.0101\nsettings of the first copy");
    EXPECT_EQ(wxFileName(settings).GetModificationTime(), before);
    // The refusal has to come before the data folders are made, not just before the window.
    EXPECT_FALSE(wxFileName::DirExists(dir_ / "Corvane"));
}

TEST_F(MainFrame, FirstCopyStarts)
{
    std::unique_ptr<SingleInstance> instance;
    MessageRecorder messages;
    ASSERT_TRUE(StartProgram(instance));
    EXPECT_NE(instance, nullptr);
    EXPECT_TRUE(messages.Messages().empty());
    // StartProgram hands back only the lock object, so the frame is looked up among the top-level
    // windows. Keeping it in frame_ lets TearDown delete it.
    for (wxWindow* top : wxTopLevelWindows)
        if (auto* frame = dynamic_cast<VardeloMain*>(top))
            frame_ = frame;
    ASSERT_TRUE(frame_);
    frame_->Panel->StartupTimer.Stop();
    EXPECT_TRUE(wxFileName::DirExists(dir_ / "Corvane/Egypt"));
}
