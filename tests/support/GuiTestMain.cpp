// Test start-up for windows and dialogs: a real GTK application object under Xvfb.
#include "platform/FrameExtents.h"
#include "support/WindowManager.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <cstdio>
#include <memory>

namespace {
class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// A failed check inside the library fails the test instead of opening a box that waits.
void FailTestOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                      const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "wxWidgets check failed in " << func << ": " << cond << " " << msg;
}
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv))
        return 2;
    if (!wxTheApp->CallOnInit())
        return 2;
    wxSetAssertHandler(FailTestOnAssert);
    wxInitAllImageHandlers();
    // A logged message goes to the test's output rather than a box that waits for a click.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    // The windows are closed and opened again as in the program, which starts so.
    KeepFrameExtentsOfHiddenWindows();
    // The window checks run a second time as on a user's desktop, a manager framing and
    // stacking every window of the run.
    std::unique_ptr<WindowManager> manager;
    if (wxGetEnv("VARDELO_TEST_WINDOW_MANAGER", nullptr)) {
        manager = std::make_unique<WindowManager>();
        if (!manager->Started()) {
            std::fprintf(stderr, "No window manager could be started on the display\n");
            return 2;
        }
    }
    const int rc = RUN_ALL_TESTS();
    manager.reset();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
