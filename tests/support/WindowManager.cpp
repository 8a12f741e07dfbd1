#include "support/WindowManager.h"

#include "platform/FrameExtents.h"
#include "support/TempDir.h"
#include "support/WindowDriver.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <csignal>
#include <dlfcn.h>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// The few calls of the toolkit used here, declared as its C interface defines them; those of
// the display's own library are found in the running program, which the toolkit linked to it.
extern "C" {
typedef struct _GtkWidget GtkWidget;
typedef struct _GdkWindow GdkWindow;
typedef struct _GdkDisplay GdkDisplay;
GdkWindow* gtk_widget_get_window(GtkWidget* widget);
unsigned long gdk_x11_window_get_xid(GdkWindow* window);
GdkDisplay* gdk_display_get_default(void);
void* gdk_x11_display_get_xdisplay(GdkDisplay* display);
}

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

namespace {
// The window's place in the stacking order, bottom first: the manager's list of the windows it
// manages when one runs (it keeps each window inside a frame of its own), the display's own
// order of the screen's windows otherwise, whatever list an ended manager left; -1 when it is
// not there.
int StackPlace(wxWindow* window)
{
    if (!window || !window->GetHandle())
        return -1;
    GdkWindow* gdk = gtk_widget_get_window(window->GetHandle());
    if (!gdk)
        return -1;
    using DefaultRoot = unsigned long (*)(void*);
    using InternAtom = unsigned long (*)(void*, const char*, int);
    using GetProperty = int (*)(void*, unsigned long, unsigned long, long, long, int,
                                unsigned long, unsigned long*, int*, unsigned long*,
                                unsigned long*, unsigned char**);
    using QueryTree = int (*)(void*, unsigned long, unsigned long*, unsigned long*,
                              unsigned long**, unsigned*);
    using Free = int (*)(void*);
    using Sync = int (*)(void*, int);
    const auto find = [](const char* name) { return dlsym(RTLD_DEFAULT, name); };
    const auto defaultRoot = reinterpret_cast<DefaultRoot>(find("XDefaultRootWindow"));
    const auto internAtom = reinterpret_cast<InternAtom>(find("XInternAtom"));
    const auto getProperty = reinterpret_cast<GetProperty>(find("XGetWindowProperty"));
    const auto queryTree = reinterpret_cast<QueryTree>(find("XQueryTree"));
    const auto free = reinterpret_cast<Free>(find("XFree"));
    const auto sync = reinterpret_cast<Sync>(find("XSync"));
    if (!defaultRoot || !internAtom || !getProperty || !queryTree || !free || !sync)
        return -1;
    const unsigned long id = gdk_x11_window_get_xid(gdk);
    void* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    sync(display, 0);
    constexpr unsigned long WindowType = 33; // XA_WINDOW
    unsigned long type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    const int read = getProperty(display, defaultRoot(display),
                                 internAtom(display, "_NET_CLIENT_LIST_STACKING", 0), 0, 4096, 0,
                                 WindowType, &type, &format, &count, &after, &value);
    int place = -1;
    if (read == 0 && value && format == 32) {
        // Items of format 32 come as longs.
        const auto* windows = reinterpret_cast<const unsigned long*>(value);
        for (unsigned long i = 0; i < count; ++i)
            if (windows[i] == id)
                place = static_cast<int>(i);
    }
    if (value)
        free(value);
    if (WindowManagerRuns())
        return place;
    unsigned long root = 0;
    unsigned long parent = 0;
    unsigned long* children = nullptr;
    unsigned shown = 0;
    if (!queryTree(display, defaultRoot(display), &root, &parent, &children, &shown))
        return -1;
    for (unsigned i = 0; i < shown; ++i)
        if (children[i] == id)
            place = static_cast<int>(i);
    if (children)
        free(children);
    return place;
}
} // namespace

bool StackedAbove(wxWindow* upper, wxWindow* lower)
{
    const int above = StackPlace(upper);
    const int below = StackPlace(lower);
    return above >= 0 && below >= 0 && above > below;
}

wxRect SeenFrame(wxTopLevelWindow* window)
{
    const FrameBorders borders = FrameBordersOf(window);
    const wxPoint client = window->ClientToScreen(wxPoint(0, 0));
    const wxSize size = window->GetClientSize();
    return wxRect(client.x - borders.Left, client.y - borders.Top,
                  size.x + borders.Left + borders.Right, size.y + borders.Top + borders.Bottom);
}
