/*
 * Runs work in forked children and arranges for a process to die or a platform call to fail at a
 * chosen moment. RunInChild waits for its child and reports the end, while RunningChild keeps one
 * alive until Kill. The hook setters and the SQL function act on the process that calls them, so a
 * crash test calls them inside the work it hands to RunInChild.
 */
#include "support/KillChild.h"

#include "platform/FaultPoint.h"

#include <wx/wxsqlite3.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

ChildEnd RunInChild(const std::function<void()>& work)
{
    const pid_t pid = fork();
    if (pid == 0) {
        int code = 0;
        try {
            work();
        } catch (...) {
            code = 3;
        }
        // No exit handlers: the parent's objects were copied into this process too.
        _exit(code);
    }
    // A failed fork or wait returns this default: not killed, exit code -1.
    ChildEnd end;
    if (pid < 0)
        return end;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return end;
    }
    if (WIFSIGNALED(status))
        end.killed = WTERMSIG(status) == SIGKILL;
    else if (WIFEXITED(status))
        end.exitCode = WEXITSTATUS(status);
    return end;
}

RunningChild::RunningChild(const std::function<void()>& ready)
{
    // The child writes one byte into this pipe after ready returns, and the constructor blocks
    // until it arrives.
    int ends[2];
    if (pipe(ends) != 0)
        return;
    pid_ = fork();
    if (pid_ == 0) {
        close(ends[0]);
        try {
            ready();
        } catch (...) {
            _exit(3);
        }
        const char byte = 1;
        if (write(ends[1], &byte, 1) != 1)
            _exit(4);
        for (;;)
            pause();
    }
    // The parent must give up its own write end, or a child that dies inside ready would leave the
    // read below waiting forever instead of returning 0.
    close(ends[1]);
    char byte = 0;
    ssize_t got = 0;
    while (pid_ > 0 && (got = read(ends[0], &byte, 1)) < 0 && errno == EINTR) {
    }
    started_ = got == 1;
    close(ends[0]);
}

RunningChild::~RunningChild()
{
    Kill();
}

void RunningChild::Kill()
{
    if (pid_ <= 0)
        return;
    kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // Makes a later call, such as the destructor's, return at once rather than signal a process id
    // that may have been reused.
    pid_ = -1;
}

void FailPlatformCall(const char* site, int count, int error, int times)
{
    // On the heap and shared, so the count outlives this function and copies of the hook agree on
    // it.
    auto seen = std::make_shared<int>(0);
    const std::string wanted = site;
    SetErrorHook([seen, wanted, count, error, times](const char* at) {
        if (wanted != at)
            return 0;
        ++*seen;
        // With count 2 and times 3, calls 2, 3 and 4 fail, while call 1 and those from 5 on get 0.
        return *seen >= count && *seen < count + times ? error : 0;
    });
}

void KillAtFaultPoint(const char* site, int count)
{
    auto seen = std::make_shared<int>(0);
    const std::string wanted = site;
    SetFaultHook([seen, wanted, count](const char* at) {
        // The name is compared first, so other sites do not advance the count.
        if (wanted == at && ++*seen == count)
            raise(SIGKILL);
    });
}

namespace {
class KillNow : public wxSQLite3ScalarFunction {
public:
    void Execute(wxSQLite3FunctionContext&) override { raise(SIGKILL); }
};
} // namespace

void RegisterKillFunction(wxSQLite3Database& db)
{
    // Static because SQLite calls this object for as long as the connection has the function.
    static KillNow killNow;
    db.CreateFunction("kill_now", 0, killNow);
}
