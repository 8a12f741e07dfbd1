#include "support/WindowManager.h"

#include "support/TempDir.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

WindowManager::WindowManager()
{
    wxPathList path;
    path.AddEnvList("PATH");
    if (path.FindAbsoluteValidPath("openbox").empty())
        return;
    // The manager runs its start-up command once it manages the screen.
    TempDir folder;
    const std::string ready = (folder / "ready").ToStdString();
    std::vector<std::string> words = {"openbox", "--sm-disable", "--startup", "touch '" + ready + "'"};
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // Its notes about menus and themes are no part of the tests' output.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, "openbox", &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0)
        return;
    for (int i = 0; i < 500; ++i) {
        int status = 0;
        // It ends at once when another manager has the screen.
        if (waitpid(pid, &status, WNOHANG) == pid)
            return;
        if (wxFileName::FileExists(ready)) {
            pid_ = pid;
            return;
        }
        wxMilliSleep(10);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

WindowManager::~WindowManager()
{
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}
