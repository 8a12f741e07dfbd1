/*
 * Carries the panel's master folder through opening, locking and leaving, and takes a remote
 * folder's database through its visit on a local copy. The visit runs in order: FetchRemote,
 * OpenRemoteCopy, BeginRemoteWork, the work itself, EndRemoteWork, and then CopyBackRemote or
 * ReleaseRemoteLockUnlessChanged. The changed flag links these steps, as it goes into the fetch
 * and keeps the remote lock held.
 */
#include "mainpanel/OpenMasterFolder.h"

#include "base/PictureDatabase.h"
#include "filechanges/ChangeJournal.h"

void OpenMasterFolder::Open(const wxString& path)
{
    OpenPictureDatabase(database_, path);
}

void OpenMasterFolder::Close()
{
    if (database_.IsOpen())
        database_.Close();
}

FolderLock::Result OpenMasterFolder::Claim(const wxString& masterFolder, int* error)
{
    return lock_.Take(MasterFolderLockPath(DatabasePathOf(masterFolder)), error);
}

void OpenMasterFolder::Leave()
{
    Close();
    lock_.Release();
}

RemoteDatabasePaths OpenMasterFolder::RemotePaths() const
{
    RemoteDatabasePaths paths;
    paths.remoteDatabase = remoteDatabasePath_;
    paths.localCopy = remoteCopyPath_;
    paths.pendingMarker = RemoteCopyPendingMarkerPath(dataFolder_);
    paths.lock = MasterFolderLockPath(remoteDatabasePath_);
    return paths;
}

void OpenMasterFolder::NoteChange()
{
    if (remoteMode_)
        remoteChanged_ = true;
}

void OpenMasterFolder::NoteRemoteCopyChanges()
{
    if (remoteMode_ && FingerprintOf(remoteCopyPath_) != remoteCopyFingerprint_)
        remoteChanged_ = true;
}

RemoteFetch OpenMasterFolder::FetchRemote(int* lockError)
{
    const RemoteFetch fetch = FetchRemoteDatabase(RemotePaths(), remoteChanged_, remoteLock_, lockError);
    if (fetch == RemoteFetch::KeptChanges)
        remoteChanged_ = true;
    if (fetch == RemoteFetch::Failed || fetch == RemoteFetch::HeldElsewhere ||
        fetch == RemoteFetch::Unlockable)
        ReleaseRemoteLockUnlessChanged();
    return fetch;
}

void OpenMasterFolder::BeginRemoteWork()
{
    // The fingerprint is the baseline for NoteRemoteCopyChanges, so it must be taken before any
    // work alters the copy.
    remoteCopyFingerprint_ = FingerprintOf(remoteCopyPath_);
    remoteMode_ = true;
}

void OpenMasterFolder::EndRemoteWork()
{
    // This must come before the mode is cleared, since outside remote mode NoteRemoteCopyChanges
    // does nothing.
    NoteRemoteCopyChanges();
    remoteMode_ = false;
}

void OpenMasterFolder::ReleaseRemoteLockUnlessChanged()
{
    if (!remoteChanged_)
        remoteLock_.Release();
}

RemoteCopyBack OpenMasterFolder::CopyBackRemote()
{
    const RemoteCopyBack copied = CopyBackRemoteDatabase(RemotePaths(), remoteLock_);
    // The lock goes whatever the outcome of the copy, which the caller learns from the result.
    remoteLock_.Release();
    return copied;
}
