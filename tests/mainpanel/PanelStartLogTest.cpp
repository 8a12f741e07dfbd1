// The panel's start-up, run as the program runs it, leaves nothing in the toolkit's log: a
// window sized below what the toolkit needs to draw it is reported there as a warning or a
// critical message. The help window opened on the first run comes out in front.
#include "mainpanel/StartupFixture.h"
#include "mainpanel/StderrCapture.h"

#include "platform/Paths.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/utils.h>

#include <dlfcn.h>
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

// Where two top-level windows stand among the display's windows, bottom first: the order the
// display server draws them in. The few functions needed are found in the running program.
class WindowStack {
public:
    WindowStack()
    {
        const auto find = [](const char* name) { return dlsym(RTLD_DEFAULT, name); };
        defaultDisplay_ = reinterpret_cast<DefaultDisplay>(find("gdk_display_get_default"));
        xDisplay_ = reinterpret_cast<XDisplay>(find("gdk_x11_display_get_xdisplay"));
        gdkWindow_ = reinterpret_cast<GdkWindowOf>(find("gtk_widget_get_window"));
        xid_ = reinterpret_cast<Xid>(find("gdk_x11_window_get_xid"));
        queryTree_ = reinterpret_cast<QueryTree>(find("XQueryTree"));
        defaultRoot_ = reinterpret_cast<DefaultRoot>(find("XDefaultRootWindow"));
        free_ = reinterpret_cast<Free>(find("XFree"));
        sync_ = reinterpret_cast<Sync>(find("XSync"));
    }
    bool Usable() const
    {
        return defaultDisplay_ && xDisplay_ && gdkWindow_ && xid_ && queryTree_ && defaultRoot_ &&
               free_ && sync_ && defaultDisplay_();
    }
    // The window's place among the root's children, -1 when it is not there.
    int Place(wxWindow* topLevel) const
    {
        void* gdk = gdkWindow_(topLevel->GetHandle());
        if (!gdk)
            return -1;
        const unsigned long id = xid_(gdk);
        void* display = xDisplay_(defaultDisplay_());
        sync_(display, 0);
        unsigned long root = 0;
        unsigned long parent = 0;
        unsigned long* children = nullptr;
        unsigned count = 0;
        if (!queryTree_(display, defaultRoot_(display), &root, &parent, &children, &count))
            return -1;
        int place = -1;
        for (unsigned i = 0; i < count; ++i)
            if (children[i] == id)
                place = static_cast<int>(i);
        if (children)
            free_(children);
        return place;
    }

private:
    using DefaultDisplay = void* (*)();
    using XDisplay = void* (*)(void*);
    using GdkWindowOf = void* (*)(void*);
    using Xid = unsigned long (*)(void*);
    using QueryTree = int (*)(void*, unsigned long, unsigned long*, unsigned long*,
                              unsigned long**, unsigned*);
    using DefaultRoot = unsigned long (*)(void*);
    using Free = int (*)(void*);
    using Sync = int (*)(void*, int);
    DefaultDisplay defaultDisplay_ = nullptr;
    XDisplay xDisplay_ = nullptr;
    GdkWindowOf gdkWindow_ = nullptr;
    Xid xid_ = nullptr;
    QueryTree queryTree_ = nullptr;
    DefaultRoot defaultRoot_ = nullptr;
    Free free_ = nullptr;
    Sync sync_ = nullptr;
};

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
    WindowStack stack;
    ASSERT_TRUE(stack.Usable());
    MakePanel();
    SettleWindows();
    wxTEST_DIALOG(RunStartup(), AnswerMasterFolder(StripTrailingSeparator(Master())));
    SettleWindows();
    wxHtmlHelpFrame* help = panel_->HelpController->GetFrame();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->IsShown());
    const int helpPlace = stack.Place(help);
    const int mainPlace = stack.Place(frame_);
    ASSERT_GE(helpPlace, 0);
    EXPECT_GT(mainPlace, helpPlace);
    EXPECT_TRUE(frame_->IsActive());
    EXPECT_FALSE(help->IsActive());
}

// The help button brings a help window left behind the main window back to the front.
TEST_F(PanelStartLog, TheHelpButtonBringsTheHelpToTheFront)
{
    EventFolder("2015 07 14 Beach");
    WindowStack stack;
    ASSERT_TRUE(stack.Usable());
    MakePanel();
    wxTEST_DIALOG(RunStartup(), AnswerMasterFolder(StripTrailingSeparator(Master())));
    wxHtmlHelpFrame* help = panel_->HelpController->GetFrame();
    ASSERT_NE(help, nullptr);
    frame_->Raise();
    SettleWindows();
    ASSERT_LT(stack.Place(help), stack.Place(frame_));
    wxCommandEvent click(wxEVT_BUTTON, panel_->HelpButton->GetId());
    panel_->OnHelp(click);
    SettleWindows();
    EXPECT_GT(stack.Place(help), stack.Place(frame_));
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
