#include "support/WindowManager.h"

#include "support/TempDir.h"
#include "support/WindowDriver.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

bool WindowManager::Installed()
{
    wxPathList path;
    path.AddEnvList("PATH");
    return !path.FindAbsoluteValidPath("openbox").empty();
}

WindowManager::WindowManager()
{
    if (!Installed())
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

namespace {
// The failures of the test so far, on standard error: that is what the test's own process shows
// of the other one.
void ReportFailures()
{
    const testing::TestResult* result =
        testing::UnitTest::GetInstance()->current_test_info()->result();
    for (int i = 0; i < result->total_part_count(); ++i) {
        const testing::TestPartResult& part = result->GetTestPartResult(i);
        if (part.failed())
            std::fprintf(stderr, "%s:%d: %s\n", part.file_name() ? part.file_name() : "?",
                         part.line_number(), part.message());
    }
}
} // namespace

void RunUnderWindowManager(const std::function<void()>& scenario)
{
    if (!WindowManager::Installed())
        GTEST_SKIP() << "no window manager to place the windows and give them the keyboard";
    // The process of its own is this program started again for this one test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            {
                WindowManager manager;
                scenario();
                ProcessPending();
            }
            ReportFailures();
            std::fflush(nullptr);
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}
