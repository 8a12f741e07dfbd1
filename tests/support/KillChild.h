// Crash tests: a change runs in a forked child that is killed with SIGKILL at an exact
// moment, and the parent then checks what the recovery makes of the disk and the rows.
#pragma once

#include <functional>

#include <sys/types.h>

class wxSQLite3Database;

struct ChildEnd {
    bool killed = false; // ended by SIGKILL
    int exitCode = -1;   // when it exited
};

// Forks; the child runs `work` and exits with 0 (or 3 when `work` threw). Waits for it.
ChildEnd RunInChild(const std::function<void()>& work);

// In the child: sets the fault hook so that the `count`-th call of FaultPoint(site) (from 1)
// kills the process with SIGKILL.
void KillAtFaultPoint(const char* site, int count);

// In the child: registers the SQL function kill_now(), which kills the process with SIGKILL,
// so that a trigger can stop a change at the moment a row is written.
void RegisterKillFunction(wxSQLite3Database& db);

// A second program beside the test: a forked child that runs `ready` and then waits until it
// is killed (at the latest when this object goes), as a program still running does.
class RunningChild {
public:
    explicit RunningChild(const std::function<void()>& ready);
    ~RunningChild();
    RunningChild(const RunningChild&) = delete;
    RunningChild& operator=(const RunningChild&) = delete;

    // True once the child ran `ready` and waits.
    bool Started() const { return started_; }
    // Kills the child with SIGKILL and waits for its end.
    void Kill();

private:
    pid_t pid_ = -1;
    bool started_ = false;
};

// Sets the error hook (SetErrorHook({}) clears it) so that the `count`-th platform call at `site` ("unlink",
// "rmdir") and every one after it, up to `times` in all, fails with `error`.
void FailPlatformCall(const char* site, int count, int error, int times = 1);
