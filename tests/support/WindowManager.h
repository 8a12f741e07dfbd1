// A window manager on the test's display, as a user's desktop has one: it decorates the windows,
// places those that ask for no place and tells the toolkit the size of its borders.
#pragma once

#include <sys/types.h>

#include <functional>

#include <wx/gdicmn.h>

class wxTopLevelWindow;
class wxWindow;

class WindowManager {
public:
    // Starts openbox when it is installed and no other manager runs on the display; without
    // one the tests go on as they are.
    WindowManager();
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool Started() const { return pid_ > 0; }
    // Whether a manager can be started here.
    static bool Installed();

private:
    pid_t pid_ = -1;
};

// Runs `scenario` in a process of its own with a window manager on the display, as on a user's
// desktop: what the manager teaches the toolkit (the size of its borders) stays in that process,
// away from the tests that follow. The test fails when the scenario fails there; it is skipped
// where no manager is installed.
void RunUnderWindowManager(const std::function<void()>& scenario);

// Whether the top-level window `upper` is stacked above `lower`: as the window manager's list
// of the windows it manages bottom to top says, or without a manager as the display stacks the
// screen's windows; false when either is not there.
bool StackedAbove(wxWindow* upper, wxWindow* lower);

// Where the user sees a top-level window on the screen: its frame, the manager's borders
// included, around where the display has put the window.
wxRect SeenFrame(wxTopLevelWindow* window);
