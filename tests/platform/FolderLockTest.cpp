#include "platform/FolderLock.h"

#include "support/KillChild.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

TEST(FolderLock, OneProgramHoldsItUntilItEndsHoweverItEnds)
{
    TempDir dir;
    const wxString path = dir.Path() + ".lock";
    EXPECT_FALSE(FolderLock::HeldElsewhere(path)); // no lock file yet
    {
        RunningChild other([&] {
            static FolderLock held;
            if (held.Take(path) != FolderLock::Result::Taken)
                throw 1;
        });
        ASSERT_TRUE(other.Started());
        EXPECT_TRUE(FolderLock::HeldElsewhere(path));
        FolderLock mine;
        int error = 0;
        EXPECT_EQ(mine.Take(path, &error), FolderLock::Result::HeldElsewhere);
        EXPECT_TRUE(mine.Path().empty());
        // Killed: the kernel drops its lock.
        other.Kill();
        EXPECT_FALSE(FolderLock::HeldElsewhere(path));
        EXPECT_EQ(mine.Take(path), FolderLock::Result::Taken);
        // This program's own lock is not another's.
        EXPECT_FALSE(FolderLock::HeldElsewhere(path));
        FolderLock second;
        EXPECT_EQ(second.Take(path), FolderLock::Result::HeldElsewhere);
    }
    // Released when its holder goes.
    EXPECT_FALSE(FolderLock::HeldElsewhere(path));
}

TEST(FolderLock, TakingAnotherLockDropsTheFirstOnlyWhenTheSecondIsHad)
{
    TempDir dir;
    const wxString first = dir.Path() + ".first";
    const wxString second = dir.Path() + ".second";
    RunningChild other([&] {
        static FolderLock held;
        if (held.Take(second) != FolderLock::Result::Taken)
            throw 1;
    });
    ASSERT_TRUE(other.Started());
    FolderLock lock;
    ASSERT_EQ(lock.Take(first), FolderLock::Result::Taken);
    EXPECT_EQ(lock.Take(second), FolderLock::Result::HeldElsewhere);
    EXPECT_EQ(lock.Path(), first);
    other.Kill();
    EXPECT_EQ(lock.Take(second), FolderLock::Result::Taken);
    FolderLock again;
    EXPECT_EQ(again.Take(first), FolderLock::Result::Taken);
    EXPECT_EQ(lock.Take(dir.Path() + "missing/.lock"), FolderLock::Result::Failed);
    EXPECT_EQ(lock.Path(), second);
}

// A lock file removed under its holder (a share unplugged and plugged in again) no longer
// keeps anyone out: the holder does not count itself as holding the new file, which another
// program may have taken meanwhile.
TEST(FolderLock, ALockWhoseFileWasRemovedIsTakenAgainOnTheNewFile)
{
    TempDir dir;
    const wxString path = dir.Path() + ".lock";
    FolderLock lock;
    ASSERT_EQ(lock.Take(path), FolderLock::Result::Taken);
    ASSERT_EQ(unlink(path.fn_str()), 0);
    {
        RunningChild other([&] {
            static FolderLock held;
            if (held.Take(path) != FolderLock::Result::Taken)
                throw 1;
        });
        ASSERT_TRUE(other.Started());
        EXPECT_EQ(lock.Take(path), FolderLock::Result::HeldElsewhere);
        EXPECT_TRUE(FolderLock::HeldElsewhere(path));
    }
    EXPECT_EQ(lock.Take(path), FolderLock::Result::Taken);
    EXPECT_FALSE(FolderLock::HeldElsewhere(path));
    FolderLock second;
    EXPECT_EQ(second.Take(path), FolderLock::Result::HeldElsewhere);
}
