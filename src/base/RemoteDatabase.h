// The local copy of a remote master folder's database: fetched before work on the remote
// folder, copied back at exit when it changed, and never thrown away while it holds changes the
// remote database does not have yet.
#pragma once

#include <wx/string.h>

#include <cstdint>

class FolderLock;

struct RemoteDatabasePaths {
    wxString remoteDatabase; // the remote master folder + "Vardelo5.db"
    wxString localCopy;      // the local master folder + "Remote" (translated) + "Vardelo5.db"
    // The lock file beside the remote database: whoever holds it works on that master folder,
    // whether on this computer or another, and no one else may.
    wxString lock;
    // Names the local copy while it holds changes that could not be copied back; kept in the
    // data folder so that the next run knows.
    wxString pendingMarker;
};

// The marker file in the data folder.
wxString RemoteCopyPendingMarkerPath(const wxString& dataFolder);

// What a file holds, to tell later whether it was changed.
struct FileFingerprint {
    bool exists = false;
    long long size = 0;
    uint64_t hash = 0;

    bool operator==(const FileFingerprint& other) const = default;
};
FileFingerprint FingerprintOf(const wxString& path);

// Whether the local copy holds changes not yet copied back: from this run (`changedThisRun`)
// or from an earlier run, whose marker names the copy and whose content is no longer the
// one fetched (a run that died after its work, or whose copy back failed).
bool LocalCopyHoldsChanges(const RemoteDatabasePaths& paths, bool changedThisRun);

enum class RemoteFetch {
    Copied,         // the local copy is now a fresh copy of the remote database, marked in use
    CopiedUnmarked, // as Copied, but the marker could not be written: a run that dies loses
                    // its changes, and the user must hear of it
    KeptChanges,    // the local copy holds changes: it stays as it is and is worked on
    Failed,         // nothing could be copied; an older local copy stays as it was
    HeldElsewhere,  // another program holds the remote master folder: nothing was touched
    Unlockable,     // its lock file cannot be made or locked in a folder that is there:
                    // nothing was touched
};

// Makes the local copy ready for work, once `lock` holds the remote master folder's lock
// (`error` receives the system's reason when it cannot be taken). A copy that holds changes is
// kept; otherwise the remote database is copied beside it under a temporary name and only then
// takes its place, and the marker records it with the remote database's fingerprint, before
// any work is done on it. The lock stays held whatever the result.
RemoteFetch FetchRemoteDatabase(const RemoteDatabasePaths& paths, bool changedThisRun,
                                FolderLock& lock, int* error = nullptr);

enum class RemoteCopyBack {
    Copied,        // the remote database now holds the local copy's content; the marker is gone
    RemoteChanged, // the remote database changed since it was fetched: nothing was replaced,
                   // the local copy and its marker stay
    Failed,        // the copy could not be made: the local copy stays and the marker names it
    HeldElsewhere, // another program holds the remote master folder: nothing was replaced,
                   // the local copy and its marker stay
};

// Copies the local copy back, only while `lock` holds the remote master folder's lock (taken
// here when it does not yet): beside the remote database under a temporary name, then into its
// place by one rename, so the remote database is always whole, the old or the new; never over
// a remote database that is no longer the one fetched (what the other computer recorded
// meanwhile would be lost).
RemoteCopyBack CopyBackRemoteDatabase(const RemoteDatabasePaths& paths, FolderLock& lock);

// The temporary name of a copy on its way to `target`: hidden, and in the form every folder
// reading of the program ignores.
wxString CopyInTransitPath(const wxString& target);
