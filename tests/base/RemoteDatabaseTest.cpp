#include "base/RemoteDatabase.h"
#include "platform/FolderLock.h"
#include "support/KillChild.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <unistd.h>

namespace {

struct RemoteFixture {
    TempDir remote;
    TempDir local;
    TempDir data;
    RemoteDatabasePaths paths;
    FolderLock lock;
    MessageRecorder messages;

    RemoteFixture()
    {
        paths.remoteDatabase = remote / "Vardelo5.db";
        paths.localCopy = local / "RemoteVardelo5.db";
        paths.pendingMarker = RemoteCopyPendingMarkerPath(data.Path());
        paths.lock = remote / ".Vardelo5.db-open";
        WriteTextFile(paths.remoteDatabase, "remote v1");
    }
    std::string Remote() const { return ReadWholeFile(paths.remoteDatabase); }
    std::string Local() const { return ReadWholeFile(paths.localCopy); }
    // The remote folder gone, as when its share is unplugged.
    void Unplug() { wxFileName::Rmdir(remote.Path(), wxPATH_RMDIR_RECURSIVE); }
};

TEST(RemoteDatabase, RoundTripFetchesWorksAndCopiesBack)
{
    RemoteFixture f;
    EXPECT_EQ(FetchRemoteDatabase(f.paths, false, f.lock), RemoteFetch::Copied);
    EXPECT_EQ(f.Local(), "remote v1");
    const FileFingerprint fetched = FingerprintOf(f.paths.localCopy);

    WriteTextFile(f.paths.localCopy, "remote v1 + local work");
    EXPECT_NE(FingerprintOf(f.paths.localCopy), fetched);
    EXPECT_EQ(CopyBackRemoteDatabase(f.paths, f.lock), RemoteCopyBack::Copied);
    EXPECT_EQ(f.Remote(), "remote v1 + local work");
    EXPECT_FALSE(wxFileName::Exists(CopyInTransitPath(f.paths.remoteDatabase)));
    EXPECT_FALSE(wxFileName::Exists(f.paths.pendingMarker));
    EXPECT_TRUE(f.messages.Messages().empty());
}

TEST(RemoteDatabase, AStaleCopyIsRefreshedAndAChangedOneKept)
{
    RemoteFixture f;
    ASSERT_EQ(FetchRemoteDatabase(f.paths, false, f.lock), RemoteFetch::Copied);
    WriteTextFile(f.paths.localCopy + "-journal", "journal of the old copy");
    WriteTextFile(f.paths.remoteDatabase, "remote v2");
    // No change made here: the second fetch brings the newer remote database.
    EXPECT_EQ(FetchRemoteDatabase(f.paths, false, f.lock), RemoteFetch::Copied);
    EXPECT_EQ(f.Local(), "remote v2");
    EXPECT_FALSE(wxFileName::Exists(f.paths.localCopy + "-journal"));

    // Changed in this run and not copied back yet: the copy is worked on as it is.
    WriteTextFile(f.paths.localCopy, "remote v2 + local work");
    EXPECT_EQ(FetchRemoteDatabase(f.paths, true, f.lock), RemoteFetch::KeptChanges);
    EXPECT_EQ(f.Local(), "remote v2 + local work");
    EXPECT_EQ(f.Remote(), "remote v2");
}

TEST(RemoteDatabase, AFailedCopyBackKeepsTheCopyForTheNextRun)
{
    RemoteFixture f;
    ASSERT_EQ(FetchRemoteDatabase(f.paths, false, f.lock), RemoteFetch::Copied);
    WriteTextFile(f.paths.localCopy, "local work");
    f.Unplug();
    EXPECT_EQ(CopyBackRemoteDatabase(f.paths, f.lock), RemoteCopyBack::Failed);
    EXPECT_EQ(f.Local(), "local work");
    EXPECT_TRUE(wxFileName::FileExists(f.paths.pendingMarker));

    // The next run: nothing changed yet, but the copy still holds the earlier work.
    EXPECT_TRUE(LocalCopyHoldsChanges(f.paths, false));
    MakeFolders(f.remote.Path());
    WriteTextFile(f.paths.remoteDatabase, "remote v1");
    EXPECT_EQ(FetchRemoteDatabase(f.paths, false, f.lock), RemoteFetch::KeptChanges);
    EXPECT_EQ(f.Local(), "local work");
    EXPECT_EQ(CopyBackRemoteDatabase(f.paths, f.lock), RemoteCopyBack::Copied);
    EXPECT_EQ(f.Remote(), "local work");
    EXPECT_FALSE(wxFileName::Exists(f.paths.pendingMarker));
    EXPECT_FALSE(LocalCopyHoldsChanges(f.paths, false));
}

// A run that commits its work and dies before its exit: the marker written when the copy was
// fetched tells the next run that the copy holds changes, so it is not replaced.
TEST(RemoteDatabase, WorkOfARunThatDiedIsKept)
{
    RemoteFixture f;
    ASSERT_EQ(FetchRemoteDatabase(f.paths, false, f.lock), RemoteFetch::Copied);
    EXPECT_TRUE(wxFileName::FileExists(f.paths.pendingMarker));
    // Nothing done yet: a new run may fetch afresh.
    EXPECT_FALSE(LocalCopyHoldsChanges(f.paths, false));
    WriteTextFile(f.paths.localCopy, "remote v1 + work of a run that died");

    EXPECT_TRUE(LocalCopyHoldsChanges(f.paths, false));
    EXPECT_EQ(FetchRemoteDatabase(f.paths, false, f.lock), RemoteFetch::KeptChanges);
    EXPECT_EQ(f.Local(), "remote v1 + work of a run that died");
    EXPECT_EQ(CopyBackRemoteDatabase(f.paths, f.lock), RemoteCopyBack::Copied);
    EXPECT_EQ(f.Remote(), "remote v1 + work of a run that died");
    EXPECT_FALSE(wxFileName::Exists(f.paths.pendingMarker));
}

TEST(RemoteDatabase, AMarkerThatCannotBeWrittenIsReported)
{
    RemoteFixture f;
    // A folder in the way of the marker.
    ASSERT_TRUE(MakeFolders(f.paths.pendingMarker));
    EXPECT_EQ(FetchRemoteDatabase(f.paths, false, f.lock), RemoteFetch::CopiedUnmarked);
    EXPECT_EQ(f.Local(), "remote v1");
}

// The other computer recorded work after the copy was fetched: the copy back would lose it.
TEST(RemoteDatabase, ARemoteDatabaseChangedMeanwhileIsNotReplaced)
{
    RemoteFixture f;
    ASSERT_EQ(FetchRemoteDatabase(f.paths, false, f.lock), RemoteFetch::Copied);
    WriteTextFile(f.paths.localCopy, "remote v1 + local work");
    WriteTextFile(f.paths.remoteDatabase, "remote v1 + work of the other computer");
    EXPECT_EQ(CopyBackRemoteDatabase(f.paths, f.lock), RemoteCopyBack::RemoteChanged);
    EXPECT_EQ(f.Remote(), "remote v1 + work of the other computer");
    EXPECT_EQ(f.Local(), "remote v1 + local work");
    EXPECT_TRUE(wxFileName::FileExists(f.paths.pendingMarker));
    EXPECT_FALSE(wxFileName::Exists(CopyInTransitPath(f.paths.remoteDatabase)));
    // The next run still works on the kept copy, and still replaces nothing.
    EXPECT_EQ(FetchRemoteDatabase(f.paths, false, f.lock), RemoteFetch::KeptChanges);
    EXPECT_EQ(CopyBackRemoteDatabase(f.paths, f.lock), RemoteCopyBack::RemoteChanged);
    EXPECT_EQ(f.Remote(), "remote v1 + work of the other computer");
}

TEST(RemoteDatabase, AFailedFetchLeavesTheOldCopy)
{
    RemoteFixture f;
    ASSERT_EQ(FetchRemoteDatabase(f.paths, false, f.lock), RemoteFetch::Copied);
    f.Unplug();
    EXPECT_EQ(FetchRemoteDatabase(f.paths, false, f.lock), RemoteFetch::Failed);
    EXPECT_EQ(f.Local(), "remote v1");
    EXPECT_FALSE(wxFileName::Exists(CopyInTransitPath(f.paths.localCopy)));

    // A marker that names another copy says nothing about this one.
    WriteTextFile(f.paths.pendingMarker, "/elsewhere/RemoteVardelo5.db\n");
    EXPECT_FALSE(LocalCopyHoldsChanges(f.paths, false));
}

TEST(RemoteDatabase, FingerprintsTellContentApart)
{
    TempDir dir;
    EXPECT_FALSE(FingerprintOf(dir / "missing").exists);
    WriteTextFile(dir / "a", "same bytes");
    WriteTextFile(dir / "b", "same bytes");
    WriteTextFile(dir / "c", "same byteS");
    EXPECT_EQ(FingerprintOf(dir / "a"), FingerprintOf(dir / "b"));
    EXPECT_NE(FingerprintOf(dir / "a"), FingerprintOf(dir / "c"));
    EXPECT_EQ(FingerprintOf(dir / "a").size, 10);
}

} // namespace

// One program at a time works on a remote master folder: while another holds its lock, the
// fetch touches neither copy nor marker, and the copy back replaces nothing and keeps the copy
// with its marker for a later exit.
TEST(RemoteDatabase, NothingIsFetchedOrCopiedBackWhileAnotherProgramHoldsTheFolder)
{
    RemoteFixture f;
    {
        RunningChild other([&] {
            static FolderLock held;
            if (held.Take(f.paths.lock) != FolderLock::Result::Taken)
                throw 1;
        });
        ASSERT_TRUE(other.Started());
        EXPECT_EQ(FetchRemoteDatabase(f.paths, false, f.lock), RemoteFetch::HeldElsewhere);
        EXPECT_FALSE(wxFileName::Exists(f.paths.localCopy));
        EXPECT_FALSE(wxFileName::Exists(f.paths.pendingMarker));
        EXPECT_TRUE(f.lock.Path().empty());
    }
    ASSERT_EQ(FetchRemoteDatabase(f.paths, false, f.lock), RemoteFetch::Copied);
    WriteTextFile(f.paths.localCopy, "remote v1 + local work");
    // The lock was lost (its file removed) and another program took the folder.
    ASSERT_EQ(unlink(f.paths.lock.fn_str()), 0);
    {
        RunningChild other([&] {
            static FolderLock held;
            if (held.Take(f.paths.lock) != FolderLock::Result::Taken)
                throw 1;
        });
        ASSERT_TRUE(other.Started());
        EXPECT_EQ(CopyBackRemoteDatabase(f.paths, f.lock), RemoteCopyBack::HeldElsewhere);
        EXPECT_EQ(f.Remote(), "remote v1");
        EXPECT_EQ(f.Local(), "remote v1 + local work");
        EXPECT_TRUE(LocalCopyHoldsChanges(f.paths, false));
    }
    EXPECT_EQ(CopyBackRemoteDatabase(f.paths, f.lock), RemoteCopyBack::Copied);
    EXPECT_EQ(f.Remote(), "remote v1 + local work");
    EXPECT_FALSE(wxFileName::Exists(f.paths.pendingMarker));
}

TEST(RemoteDatabase, AFolderThatCannotBeLockedIsNotFetched)
{
    RemoteFixture f;
    // A folder in the way of the lock file.
    ASSERT_TRUE(MakeFolders(f.paths.lock));
    int error = 0;
    EXPECT_EQ(FetchRemoteDatabase(f.paths, false, f.lock, &error), RemoteFetch::Unlockable);
    EXPECT_NE(error, 0);
    EXPECT_FALSE(wxFileName::Exists(f.paths.localCopy));
}
