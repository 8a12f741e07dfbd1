/*
 * Checks that PathProbe looks at a path without holding up its caller: Start begins the look,
 * Finished is polled for the answer, and another Start is refused while a look is running.
 * PathExistsWithin waits for the answer, but only up to a time limit. HungMount supplies a look
 * that does not return until it is released, so both can be tried against a hang.
 */
#include "platform/PathProbe.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <atomic>
#include <memory>

namespace {

// Polls for up to 5 seconds; on false the look is still running and found means nothing.
bool WaitFor(const PathProbe& probe, bool& found)
{
    wxStopWatch watch;
    while (!probe.Finished(found)) {
        if (watch.Time() > 5000)
            return false;
        wxMilliSleep(1);
    }
    return true;
}

TEST(PathProbe, TellsFoldersAndFilesApart)
{
    TempDir dir;
    WriteTextFile(dir / "file", "x");
    struct Case {
        wxString path;
        PathKind kind;
        bool found;
    } cases[] = {
        {dir.Path(), PathKind::Folder, true},   {dir / "file", PathKind::File, true},
        {dir / "file", PathKind::Folder, false}, {dir.Path(), PathKind::File, false},
        {dir / "missing", PathKind::Folder, false},
    };
    for (const Case& c : cases) {
        PathProbe probe;
        ASSERT_TRUE(probe.Start(c.path, c.kind));
        // Starts as the opposite of what is expected, so an answer that is never written fails the
        // check.
        bool found = !c.found;
        ASSERT_TRUE(WaitFor(probe, found));
        EXPECT_EQ(found, c.found) << c.path;
        EXPECT_EQ(PathExistsWithin(c.path, c.kind, 5000), c.found) << c.path;
    }
}

// A mount that stopped answering: the look hangs until the test lets it go.
struct HungMount {
    // Shared with the look, which keeps its own copies of both pointers: it may still be running
    // when this object is gone.
    std::shared_ptr<std::atomic<bool>> release = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<int>> looks = std::make_shared<std::atomic<int>>(0);

    PathLook Look() const
    {
        return [release = release, looks = looks](const std::string&, PathKind) {
            ++*looks;
            while (!*release)
                wxMilliSleep(2);
            return true;
        };
    }
    // Ends a look that is still waiting, as after a time-out; its loop has no other way out.
    ~HungMount() { *release = true; }
};

TEST(PathProbe, AHungLookNeitherHoldsTheCallerNorIsDoubled)
{
    HungMount mount;
    PathProbe probe(mount.Look());
    wxStopWatch watch;
    ASSERT_TRUE(probe.Start("/net/share/", PathKind::Folder));
    bool found = false;
    EXPECT_FALSE(probe.Finished(found));
    EXPECT_TRUE(probe.Running());
    // The next ticks do not start a second look while the first hangs.
    EXPECT_FALSE(probe.Start("/net/share/", PathKind::Folder));
    EXPECT_LT(watch.Time(), 1000);

    *mount.release = true;
    ASSERT_TRUE(WaitFor(probe, found));
    EXPECT_TRUE(found);
    EXPECT_EQ(*mount.looks, 1);
    // Once the answer has been fetched, the same probe can be started again.
    EXPECT_TRUE(probe.Start("/net/share/", PathKind::Folder));
}

TEST(PathProbe, AWaitEndsAtItsTimeOut)
{
    HungMount mount;
    wxStopWatch watch;
    EXPECT_FALSE(PathExistsWithin("/net/share/Vardelo5.db", PathKind::File, 200, mount.Look()));
    // The 10 ms below the limit of 200 allow for coarse timers; the upper bound leaves room for a
    // slow machine.
    EXPECT_GE(watch.Time(), 190);
    EXPECT_LT(watch.Time(), 3000);
}

} // namespace
