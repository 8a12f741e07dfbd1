/*
 * Follows OpenMasterFolder through claiming a folder, opening its database and working on a copy
 * of a remote one. The remote path runs from FetchRemote, which takes the remote lock and copies
 * the database, through OpenRemoteCopy and BeginRemoteWork to EndRemoteWork, and then to
 * CopyBackRemote or a plain release of the lock. RemoteSetup prepares both sides in temporary
 * folders, Held probes the locks, and a child process plays the other program. Row counts tell
 * which database received a change.
 */
#include "mainpanel/OpenMasterFolder.h"

#include "base/PictureDatabase.h"
#include "filechanges/ChangeJournal.h"
#include "support/KillChild.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

namespace {

// Whether anyone, this program or another, holds the lock at `path`: a new lock cannot take it.
bool Held(const wxString& path)
{
    // A probe that succeeds must not keep the lock: one test fetches the remote folder again after
    // Held has returned false for it.
    FolderLock probe;
    return probe.Take(path) != FolderLock::Result::Taken;
}

// A master folder with its database and one recorded folder.
void MakeMasterDatabase(const wxString& folder)
{
    wxSQLite3Database db;
    OpenPictureDatabase(db, DatabasePathOf(folder));
    bool moved = false;
    CheckDatabaseTables(db, moved);
    db.ExecuteUpdate("INSERT INTO Folders (FolderIndex, FolderYear, FolderName) VALUES "
                     "(1, 2014, 'first/')");
}

// MakeMasterDatabase leaves one row and AddFolderRow adds a second, so 1 means untouched and 2
// means the change arrived. The connection is local and does not outlast the call.
long FolderRows(const wxString& databasePath)
{
    wxSQLite3Database db;
    OpenPictureDatabase(db, databasePath);
    return db.ExecuteScalar("SELECT COUNT(*) FROM Folders");
}

// Writes without calling NoteChange, so only the content of the database can reveal the change.
void AddFolderRow(wxSQLite3Database& db)
{
    db.ExecuteUpdate("INSERT INTO Folders (FolderIndex, FolderYear, FolderName) VALUES "
                     "(2, 2015, 'second/')");
}

struct RemoteSetup {
    TempDir local;
    TempDir remote;
    TempDir data;
    // Declared last and so destroyed first, while the folders holding its databases and locks
    // still exist.
    OpenMasterFolder master;

    RemoteSetup()
    {
        MakeMasterDatabase(local.Path());
        MakeMasterDatabase(remote.Path());
        master.SetLocal(local.Path());
        master.SetCurrent(local.Path());
        master.SetBaseDatabasePath(DatabasePathOf(local.Path()));
        master.SetRemoteDatabasePath(DatabasePathOf(remote.Path()));
        master.SetRemoteCopyPath(local / "RemoteVardelo5.db");
        master.SetDataFolder(data.Path());
    }
    // The lock belongs to the remote database's path, not to the local copy that is worked on.
    wxString RemoteLockPath() const { return MasterFolderLockPath(DatabasePathOf(remote.Path())); }
    // The copy fetched, opened and worked on, as the switch to the remote computer does.
    void WorkOnRemote()
    {
        // A failed ASSERT ends only this helper; the calling test carries on.
        ASSERT_EQ(master.FetchRemote(), RemoteFetch::Copied);
        master.OpenRemoteCopy();
        master.BeginRemoteWork();
        master.SetCurrent(remote.Path());
    }
};

} // namespace

TEST(OpenMasterFolder, AClaimRefusedByAnotherProgramKeepsTheFolderHeldBefore)
{
    TempDir first;
    TempDir second;
    OpenMasterFolder master;
    ASSERT_EQ(master.Claim(first.Path()), FolderLock::Result::Taken);
    master.Open(DatabasePathOf(first.Path()));
    const wxString firstLock = MasterFolderLockPath(DatabasePathOf(first.Path()));
    const wxString secondLock = MasterFolderLockPath(DatabasePathOf(second.Path()));
    {
        RunningChild other([&] {
            // Static, so the lock outlives the callback and stays held while the child runs.
            static FolderLock held;
            if (held.Take(secondLock) != FolderLock::Result::Taken)
                throw 1;
        });
        ASSERT_TRUE(other.Started());
        EXPECT_EQ(master.Claim(second.Path()), FolderLock::Result::HeldElsewhere);
        EXPECT_TRUE(Held(firstLock));
    }
    // The refused claim has neither closed the first database nor given its lock up.
    EXPECT_TRUE(master.IsOpen());

    master.Leave();
    EXPECT_FALSE(master.IsOpen());
    EXPECT_FALSE(Held(firstLock));
    // The child went out of scope with the block above, so the second folder is free to claim now.
    ASSERT_EQ(master.Claim(second.Path()), FolderLock::Result::Taken);
    EXPECT_TRUE(Held(secondLock));
}

TEST(OpenMasterFolder, ADatabaseThatCannotBeOpenedLeavesNoneOpen)
{
    TempDir dir;
    MakeMasterDatabase(dir.Path());
    OpenMasterFolder master;
    master.Open(DatabasePathOf(dir.Path()));
    EXPECT_EQ(master.Database().ExecuteScalar("SELECT COUNT(*) FROM Folders"), 1);
    // SQLite creates a missing file but not a missing folder, so this open must fail. The database
    // opened before is closed by then, and the panel cannot go on writing to the wrong one.
    EXPECT_THROW(master.Open(dir / "missing/Vardelo5.db"), wxSQLite3Exception);
    EXPECT_FALSE(master.IsOpen());
}

// A change counts for the copy back only while the remote copy is the database worked on.
TEST(OpenMasterFolder, OnlyChangesToTheRemoteCopyAreToGoBack)
{
    RemoteSetup s;
    s.master.Open(s.master.BaseDatabasePath());
    s.master.NoteChange();
    s.master.NoteRemoteCopyChanges();
    EXPECT_FALSE(s.master.RemoteChanged());

    s.WorkOnRemote();
    EXPECT_TRUE(s.master.RemoteMode());
    // The copy is freshly fetched and nothing was written, so the look at its content must not
    // mark it as changed. NoteChange below then marks it although no row was written.
    s.master.NoteRemoteCopyChanges();
    EXPECT_FALSE(s.master.RemoteChanged());
    s.master.NoteChange();
    EXPECT_TRUE(s.master.RemoteChanged());
}

// What the copy's content shows is noted even when no caller said it changed something.
TEST(OpenMasterFolder, ARemoteCopyWrittenBehindTheCallersGoesBackAtExit)
{
    RemoteSetup s;
    s.WorkOnRemote();
    AddFolderRow(s.master.Database());
    s.master.EndRemoteWork();
    EXPECT_FALSE(s.master.RemoteMode());
    EXPECT_TRUE(s.master.RemoteChanged());
    // Changes still to go back keep the remote master folder this program's.
    s.master.ReleaseRemoteLockUnlessChanged();
    EXPECT_TRUE(Held(s.RemoteLockPath()));

    // The copy is closed before it is copied back, so no open connection is still using the file.
    s.master.Close();
    EXPECT_EQ(s.master.CopyBackRemote(), RemoteCopyBack::Copied);
    // One row from the setup and one added to the copy; the lock is given up once they are back.
    EXPECT_EQ(FolderRows(DatabasePathOf(s.remote.Path())), 2);
    EXPECT_FALSE(Held(s.RemoteLockPath()));
}

TEST(OpenMasterFolder, AnUnchangedCopyGivesTheRemoteFolderBack)
{
    RemoteSetup s;
    s.WorkOnRemote();
    EXPECT_TRUE(Held(s.RemoteLockPath()));
    s.master.EndRemoteWork();
    s.master.ReleaseRemoteLockUnlessChanged();
    EXPECT_FALSE(s.master.RemoteChanged());
    EXPECT_FALSE(Held(s.RemoteLockPath()));
}

// A fetch that cannot begin the work gives the lock back; a copy that holds changes is worked
// on as it is, and counts as changed.
TEST(OpenMasterFolder, AFailedFetchGivesTheLockBackAndAChangedCopyIsKept)
{
    RemoteSetup s;
    const wxString remoteDatabase = DatabasePathOf(s.remote.Path());
    // With the database moved away the folder can still be locked but there is nothing to copy, so
    // the fetch fails after the point where a lock could be left behind.
    ASSERT_TRUE(wxRenameFile(remoteDatabase, s.remote / "away.db"));
    EXPECT_EQ(s.master.FetchRemote(), RemoteFetch::Failed);
    EXPECT_FALSE(s.master.RemoteChanged());
    EXPECT_FALSE(Held(s.RemoteLockPath()));
    ASSERT_TRUE(wxRenameFile(s.remote / "away.db", remoteDatabase));

    {
        RunningChild other([&] {
            static FolderLock held;
            if (held.Take(s.RemoteLockPath()) != FolderLock::Result::Taken)
                throw 1;
        });
        ASSERT_TRUE(other.Started());
        EXPECT_EQ(s.master.FetchRemote(), RemoteFetch::HeldElsewhere);
        // A refused fetch must leave no copy file, or the next fetch could take it for one with
        // changes to keep.
        EXPECT_FALSE(wxFileName::FileExists(s.master.RemoteCopyPath()));
    }

    s.WorkOnRemote();
    AddFolderRow(s.master.Database());
    s.master.EndRemoteWork();
    s.master.ReleaseRemoteLockUnlessChanged();
    // Puts the base database back in use, so the copy is not the open one when it is fetched
    // again.
    s.master.Open(s.master.BaseDatabasePath());
    EXPECT_EQ(s.master.FetchRemote(), RemoteFetch::KeptChanges);
    EXPECT_TRUE(s.master.RemoteChanged());
    // A fresh copy would have replaced the added row and counted 1, as the remote database still
    // does.
    EXPECT_EQ(FolderRows(s.master.RemoteCopyPath()), 2);
    EXPECT_EQ(FolderRows(remoteDatabase), 1);
    EXPECT_TRUE(Held(s.RemoteLockPath()));
}
