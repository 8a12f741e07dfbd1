#include "viewing/ViewerLifetime.h"

#include <wx/window.h>

ViewerLifetime::Busy::Busy(ViewerLifetime& lifetime) : lifetime_(lifetime)
{
    ++lifetime_.depth_;
}

ViewerLifetime::Busy::~Busy()
{
    if (--lifetime_.depth_ > 0)
        return;
    std::vector<std::function<void()>> tasks;
    tasks.swap(lifetime_.idleTasks_);
    for (std::function<void()>& task : tasks)
        task();
    if (lifetime_.depth_ == 0 && lifetime_.destroyAsked_) {
        lifetime_.destroyAsked_ = false;
        // A top-level window goes at the next idle time, after this handler returned.
        lifetime_.window_.Destroy();
    }
}

void ViewerLifetime::Destroy()
{
    if (depth_ > 0) {
        destroyAsked_ = true;
        window_.Hide();
        return;
    }
    window_.Destroy();
}

void ViewerLifetime::WhenIdle(std::function<void()> task)
{
    if (depth_ > 0)
        idleTasks_.push_back(std::move(task));
    else
        task();
}
