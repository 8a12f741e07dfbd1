// The panel's start-up, run as the program runs it, leaves nothing in the toolkit's log: a
// window sized below what the toolkit needs to draw it is reported there as a warning or a
// critical message. The help window opened on the first run comes out in front.
#include "mainpanel/StartupFixture.h"
#include "mainpanel/StderrCapture.h"

#include "platform/Paths.h"
#include "support/WindowDriver.h"
#include "support/WindowManager.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/utils.h>

#include <string>

namespace {

void SettleWindows()
{
    for (int i = 0; i < 10; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

std::string Complaints(const std::string& log)
{
    std::string found;
    for (const char* kind : {"Gtk-CRITICAL", "Gtk-WARNING"})
        if (log.find(kind) != std::string::npos)
            found += log;
    return found;
}

using PanelStartLog = StartupFixture;

} // namespace

// The first run: greeting, help, the master folder asked for and given, its database built.
TEST_F(PanelStartLog, AFirstRunLeavesNothingInTheToolkitsLog)
{
    EventFolder("2015 07 14 Beach");
    StderrCapture capture;
    MakePanel();
    SettleWindows();
    wxTEST_DIALOG(RunStartup(), AnswerMasterFolder(StripTrailingSeparator(Master())));
    SettleWindows();
    const std::string log = capture.Text();
    ASSERT_TRUE(panel_->Master.IsOpen());
    EXPECT_EQ(Complaints(log), "");
}

// A later run over a configured master folder, opening the folder shown last.
TEST_F(PanelStartLog, ARunOverAConfiguredMasterFolderLeavesNothingInTheToolkitsLog)
{
    AppData settings = Settings();
    settings.CurrentFolder = EventFolder("2015 07 14 Beach");
    EventFolder("2017 01 02 Snow");
    WriteSettings(settings);
    StderrCapture capture;
    MakePanel();
    SettleWindows();
    RunStartup();
    SettleWindows();
    const std::string log = capture.Text();
    ASSERT_EQ(panel_->PictureList->GetCount(), 1u);
    EXPECT_EQ(Complaints(log), "");
}

// The help opened on the first run stays open once the start-up has ended, behind the main
// window, which has the keyboard: in front, it would cover the controls the user turns to next.
TEST_F(PanelStartLog, TheFirstRunsHelpEndsOpenBehindTheMainWindow)
{
    EventFolder("2015 07 14 Beach");
    MakePanel();
    SettleWindows();
    wxTEST_DIALOG(RunStartup(), AnswerMasterFolder(StripTrailingSeparator(Master())));
    SettleWindows();
    wxHtmlHelpFrame* help = panel_->HelpController->GetFrame();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->IsShown());
    // A window manager restacks the windows a moment after they ask.
    EXPECT_TRUE(RunToolkitUntil([&] { return StackedAbove(frame_, help); }));
    EXPECT_TRUE(RunToolkitUntil([&] { return frame_->IsActive(); }));
    EXPECT_FALSE(help->IsActive());
}

// The help button brings a help window left behind the main window back to the front.
TEST_F(PanelStartLog, TheHelpButtonBringsTheHelpToTheFront)
{
    EventFolder("2015 07 14 Beach");
    MakePanel();
    wxTEST_DIALOG(RunStartup(), AnswerMasterFolder(StripTrailingSeparator(Master())));
    wxHtmlHelpFrame* help = panel_->HelpController->GetFrame();
    ASSERT_NE(help, nullptr);
    frame_->Raise();
    SettleWindows();
    ASSERT_TRUE(RunToolkitUntil([&] { return StackedAbove(frame_, help); }));
    wxCommandEvent click(wxEVT_BUTTON, panel_->HelpButton->GetId());
    panel_->OnHelp(click);
    SettleWindows();
    EXPECT_TRUE(RunToolkitUntil([&] { return StackedAbove(help, frame_); }));
    EXPECT_TRUE(help->IsShown());
}

// Opened with the help button on a later run, the help has a readable size from its first
// show on, and nothing is left in the toolkit's log.
TEST_F(PanelStartLog, TheHelpButtonOpensAReadableHelp)
{
    AppData settings = Settings();
    settings.CurrentFolder = EventFolder("2015 07 14 Beach");
    WriteSettings(settings);
    MakePanel();
    RunStartup();
    ASSERT_EQ(panel_->HelpController->GetFrame(), nullptr);
    StderrCapture capture;
    wxCommandEvent click(wxEVT_BUTTON, panel_->HelpButton->GetId());
    panel_->OnHelp(click);
    SettleWindows();
    EXPECT_EQ(Complaints(capture.Text()), "");
    wxHtmlHelpFrame* help = panel_->HelpController->GetFrame();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->IsShown());
    EXPECT_GE(help->GetSize().GetWidth(), 800);
    EXPECT_GE(help->GetSize().GetHeight(), 600);
}
