/*
 * Runs a file system look on a detached thread and lets the caller poll for its answer. Start
 * gives each look a new shared State; the worker stores its result there, and Finished, Running
 * and WaitFinished read the same atomic. PathExistsWithin wraps one probe in a polling loop that
 * keeps the window painted.
 */
#include "platform/PathProbe.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include <atomic>
#include <sys/stat.h>
#include <thread>

namespace {

bool StatLook(const std::string& nativePath, PathKind kind)
{
    struct stat st {};
    if (stat(nativePath.c_str(), &st) != 0)
        return false;
    // stat follows links, so a link counts as what it points to; an existing path of the other
    // kind is not found.
    return kind == PathKind::Folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}

enum : int { Idle = 0, Looking = 1, Found = 2, NotFound = 3 };

} // namespace

// Shared with the worker, which may outlive the probe when its look hangs.
struct PathProbe::State {
    std::atomic<int> status{Idle};
};

PathProbe::PathProbe(PathLook look)
    : look_(look ? std::move(look) : PathLook(StatLook)), state_(std::make_shared<State>())
{
}

PathProbe::~PathProbe() = default;

bool PathProbe::Start(const wxString& path, PathKind kind)
{
    if (Running())
        return false;
    state_ = std::make_shared<State>();
    // Set before the thread starts, so Running is true as soon as Start returns and a worker's
    // quick answer can't be overwritten.
    state_->status = Looking;
    const wxScopedCharBuffer native = path.fn_str();
    std::string nativePath(native.data() ? native.data() : "");
    // The worker holds its own copies and never touches the probe, which may be destroyed during
    // the look.
    std::thread([state = state_, look = look_, nativePath = std::move(nativePath), kind] {
        state->status = look(nativePath, kind) ? Found : NotFound;
    }).detach();
    return true;
}

bool PathProbe::Finished(bool& found) const
{
    // Idle also gives false, so WaitFinished without an earlier Start runs to its time-out.
    const int status = state_->status;
    if (status != Found && status != NotFound)
        return false;
    found = status == Found;
    return true;
}

bool PathProbe::Running() const
{
    return state_->status == Looking;
}

bool PathProbe::WaitFinished(int timeoutMs, bool& found) const
{
    wxStopWatch watch;
    while (!Finished(found)) {
        if (watch.Time() >= timeoutMs)
            return false;
        wxMilliSleep(1);
    }
    return true;
}

bool PathExistsWithin(const wxString& path, PathKind kind, int timeoutMs, PathLook look)
{
    PathProbe probe(std::move(look));
    probe.Start(path, kind);
    wxAppConsole* app = wxAppConsole::GetInstance();
    const bool canYield =
        app && wxThread::IsMain() && app->IsMainLoopRunning() && app->GetMainLoop();
    wxStopWatch watch;
    bool found = false;
    while (!probe.Finished(found)) {
        if (watch.Time() >= timeoutMs)
            return false;
        // Limited to user interface events; other categories stay queued until the main loop runs
        // again.
        if (canYield)
            app->GetMainLoop()->YieldFor(wxEVT_CATEGORY_UI);
        wxMilliSleep(2);
    }
    return found;
}
