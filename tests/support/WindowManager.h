// A window manager on the test's display, as a user's desktop has one: it decorates the windows,
// places those that ask for no place and tells the toolkit the size of its borders.
#pragma once

#include <sys/types.h>

class WindowManager {
public:
    // Starts openbox when it is installed and no other manager runs on the display; without
    // one the tests go on as they are.
    WindowManager();
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool Started() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};
