// Keeps a viewer window alive while one of its own handlers or dialogs is still on the stack.
// A dialog's nested event loop lets timers and idle time run, and with them whoever wants the
// window gone; a destruction asked for meanwhile waits until the last of them returned.
#pragma once

#include <functional>
#include <vector>

class wxWindow;

class ViewerLifetime {
public:
    explicit ViewerLifetime(wxWindow& window) : window_(window) {}
    ViewerLifetime(const ViewerLifetime&) = delete;
    ViewerLifetime& operator=(const ViewerLifetime&) = delete;

    // Marks a handler of the window as running for as long as it lives. Guards nest.
    class Busy {
    public:
        explicit Busy(ViewerLifetime& lifetime);
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        ViewerLifetime& lifetime_;
    };

    bool IsBusy() const { return depth_ > 0; }
    // Runs `task` now when none of the window's handlers runs, else once the last one returned
    // (before a destruction asked for meanwhile). Tasks of a window that goes are dropped.
    void WhenIdle(std::function<void()> task);
    // Destroys the window now or, while a handler runs, once the last one returned.
    void Destroy();
    bool DestroyAsked() const { return destroyAsked_; }

private:
    wxWindow& window_;
    int depth_ = 0;
    bool destroyAsked_ = false;
    std::vector<std::function<void()>> idleTasks_;
};
