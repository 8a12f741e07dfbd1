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

void KillAtFaultPoint(const char* site, int count)
{
    auto seen = std::make_shared<int>(0);
    const std::string wanted = site;
    SetFaultHook([seen, wanted, count](const char* at) {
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
    static KillNow killNow;
    db.CreateFunction("kill_now", 0, killNow);
}
