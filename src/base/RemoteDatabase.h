// The local copy of a remote master folder's database: fetched before work on the remote
// folder, copied back at exit when it changed, and never thrown away while it holds changes the
// remote database does not have yet.
#pragma once

#include <wx/string.h>

#include <cstdint>

struct RemoteDatabasePaths {
    wxString remoteDatabase; // the remote master folder + "Vardelo5.db"
    wxString localCopy;      // the local master folder + "Remote" (translated) + "Vardelo5.db"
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
// or from a run whose copy back failed.
bool LocalCopyHoldsChanges(const RemoteDatabasePaths& paths, bool changedThisRun);

enum class RemoteFetch {
    Copied,       // the local copy is now a fresh copy of the remote database
    KeptChanges,  // the local copy holds changes: it stays as it is and is worked on
    Failed,       // nothing could be copied; an older local copy stays as it was
};

// Makes the local copy ready for work. A copy that holds changes is kept; otherwise the remote
// database is copied beside it under a temporary name and only then takes its place.
RemoteFetch FetchRemoteDatabase(const RemoteDatabasePaths& paths, bool changedThisRun);

// Copies the local copy back: beside the remote database under a temporary name, then into its
// place by one rename, so the remote database is always whole, the old or the new. On success
// the marker goes; on failure the local copy stays and the marker names it.
bool CopyBackRemoteDatabase(const RemoteDatabasePaths& paths);

// The temporary name of a copy on its way to `target`: hidden, and in the form every folder
// reading of the program ignores.
wxString CopyInTransitPath(const wxString& target);
