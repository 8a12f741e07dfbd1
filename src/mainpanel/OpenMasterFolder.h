// The master folder the panel works on: the connection to its database, the lock that keeps it
// this program's, and, while a remote master folder is worked on, the local copy of that
// folder's database with what it takes to copy it back at exit.
#pragma once

#include "base/RemoteDatabase.h"
#include "platform/FolderLock.h"

#include <wx/string.h>
#include <wx/wxsqlite3.h>

class OpenMasterFolder {
public:
    // The connection every engine call on the open master folder takes.
    wxSQLite3Database& Database() { return database_; }
    bool IsOpen() const { return database_.IsOpen(); }
    // The database at `path` takes the place of the one open; throws wxSQLite3Exception when it
    // cannot be opened, and then none is.
    void Open(const wxString& path);
    void Close();

    // The master folder whose database is open: the base one, a further one or the remote one.
    const wxString& Current() const { return current_; }
    void SetCurrent(const wxString& folder) { current_ = folder; }
    // The base master folder on this computer, to which the work returns from the remote one.
    const wxString& Local() const { return local_; }
    void SetLocal(const wxString& folder) { local_ = folder; }
    const wxString& BaseDatabasePath() const { return baseDatabasePath_; }
    void SetBaseDatabasePath(const wxString& path) { baseDatabasePath_ = path; }

    // Takes the lock of `masterFolder` before its database is opened; the lock held until now
    // stays held when the new one cannot be taken.
    FolderLock::Result Claim(const wxString& masterFolder, int* error = nullptr);
    // Closes the database and gives up the master folder's lock.
    void Leave();

    // The remote master folder's database, its local copy here and the data folder that keeps
    // the note of a copy in use.
    void SetRemoteDatabasePath(const wxString& path) { remoteDatabasePath_ = path; }
    void SetRemoteCopyPath(const wxString& path) { remoteCopyPath_ = path; }
    void SetDataFolder(const wxString& folder) { dataFolder_ = folder; }
    const wxString& RemoteDatabasePath() const { return remoteDatabasePath_; }
    const wxString& RemoteCopyPath() const { return remoteCopyPath_; }
    RemoteDatabasePaths RemotePaths() const;

    // The open database is the local copy of the remote master folder's.
    bool RemoteMode() const { return remoteMode_; }
    // The local copy holds changes that must go back to the remote master folder.
    bool RemoteChanged() const { return remoteChanged_; }
    // A change was written to the open database: in remote mode the copy must go back.
    void NoteChange();
    // In remote mode, marks the copy changed when its content differs from what the work on it
    // began with.
    void NoteRemoteCopyChanges();

    // Readies the local copy under the remote master folder's lock. When the work cannot begin
    // on it (failed, held elsewhere, unlockable), the lock goes again unless the copy holds
    // changes; a copy kept for its changes counts as changed.
    RemoteFetch FetchRemote(int* lockError = nullptr);
    // Opens the local copy in place of the database open (throws as Open).
    void OpenRemoteCopy() { Open(remoteCopyPath_); }
    // The open database is the local copy from now on; its content now is the one its changes
    // are told from.
    void BeginRemoteWork();
    // The work on the local copy ends with its changes noted; the lock stays held.
    void EndRemoteWork();
    // Gives the remote master folder back to others unless the copy holds changes to take
    // there first.
    void ReleaseRemoteLockUnlessChanged();
    // Copies the local copy back under the remote lock, and gives the lock up.
    RemoteCopyBack CopyBackRemote();

private:
    wxSQLite3Database database_;
    FolderLock lock_;
    wxString current_;
    wxString local_;
    wxString baseDatabasePath_;

    wxString remoteDatabasePath_;
    wxString remoteCopyPath_;
    wxString dataFolder_;
    bool remoteMode_ = false;
    bool remoteChanged_ = false;
    // The local copy as it was when the work on it began.
    FileFingerprint remoteCopyFingerprint_;
    // Held on the remote master folder while its copy is open here, and after that for as long
    // as the copy holds changes that have not gone back.
    FolderLock remoteLock_;
};
