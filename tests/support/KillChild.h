// Crash tests: a change runs in a forked child that is killed with SIGKILL at an exact
// moment, and the parent then checks what the recovery makes of the disk and the rows.
#pragma once

#include <functional>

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
