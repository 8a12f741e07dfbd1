#include "base/RemoteDatabase.h"

#include "base/CopyMoveThread.h"
#include "platform/FileSystem.h"
#include "platform/FolderLock.h"
#include "platform/Paths.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cerrno>
#include <vector>

wxString RemoteCopyPendingMarkerPath(const wxString& dataFolder)
{
    return JoinPath(dataFolder, "RemoteCopyPending.txt");
}

FileFingerprint FingerprintOf(const wxString& path)
{
    wxLogNull quiet;
    FileFingerprint print;
    wxFFile file(path, "rb");
    if (!file.IsOpened())
        return print;
    print.exists = true;
    // FNV-1a over the whole file: the database of a large collection is a few megabytes.
    uint64_t hash = 1469598103934665603ULL;
    std::vector<unsigned char> buffer(1 << 16);
    size_t got = 0;
    while ((got = file.Read(buffer.data(), buffer.size())) > 0) {
        for (size_t i = 0; i < got; ++i) {
            hash ^= buffer[i];
            hash *= 1099511628211ULL;
        }
        print.size += static_cast<long long>(got);
    }
    print.hash = hash;
    return print;
}

wxString CopyInTransitPath(const wxString& target)
{
    return JoinPath(ParentFolder(target), "._" + PathLeaf(target) + ".copy");
}

namespace {

// The marker: the local copy's path, the remote database's path, then the remote database's
// fingerprint when it was fetched (size and hash). Markers of older runs end after the paths.
struct Marker {
    bool present = false;
    wxString localCopy;
    bool hasFingerprint = false;
    FileFingerprint fetched;
};

Marker ReadMarker(const RemoteDatabasePaths& paths)
{
    Marker marker;
    if (paths.pendingMarker.empty() || !wxFileName::FileExists(paths.pendingMarker))
        return marker;
    wxLogNull quiet;
    wxFFile file(paths.pendingMarker, "rb");
    wxString text;
    if (!file.IsOpened() || !file.ReadAll(&text, wxConvUTF8))
        return marker;
    marker.present = true;
    const wxArrayString lines = wxSplit(text, '\n', '\0');
    marker.localCopy = lines.empty() ? wxString() : lines[0];
    if (lines.size() >= 4) {
        long long size = 0;
        unsigned long long hash = 0;
        if (lines[2].ToLongLong(&size) && lines[3].ToULongLong(&hash, 16)) {
            marker.hasFingerprint = true;
            marker.fetched.exists = true;
            marker.fetched.size = size;
            marker.fetched.hash = hash;
        }
    }
    return marker;
}

bool WriteMarker(const RemoteDatabasePaths& paths, const FileFingerprint& fetched)
{
    if (paths.pendingMarker.empty())
        return false;
    const wxString text = paths.localCopy + "\n" + paths.remoteDatabase + "\n" +
                          wxString::Format("%lld\n%llx\n", fetched.size,
                                           static_cast<unsigned long long>(fetched.hash));
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return WriteFileAtomically(paths.pendingMarker, utf8.data(), utf8.length(), 0600);
}

void RemoveMarker(const RemoteDatabasePaths& paths)
{
    wxLogNull quiet;
    if (!paths.pendingMarker.empty() && wxFileName::FileExists(paths.pendingMarker))
        wxRemoveFile(paths.pendingMarker);
}

// A leftover of an interrupted copy is the program's own and may go.
bool ClearInTransit(const wxString& path)
{
    wxLogNull quiet;
    return !wxFileName::Exists(path) || wxRemoveFile(path);
}

} // namespace

bool LocalCopyHoldsChanges(const RemoteDatabasePaths& paths, bool changedThisRun)
{
    if (!wxFileName::FileExists(paths.localCopy))
        return false;
    if (changedThisRun)
        return true;
    const Marker marker = ReadMarker(paths);
    if (!marker.present || marker.localCopy != paths.localCopy)
        return false;
    // A copy still byte for byte as fetched holds nothing the remote database lacks.
    return !marker.hasFingerprint || FingerprintOf(paths.localCopy) != marker.fetched;
}

RemoteFetch FetchRemoteDatabase(const RemoteDatabasePaths& paths, bool changedThisRun,
                                FolderLock& lock, int* error)
{
    if (paths.lock.empty())
        return RemoteFetch::Unlockable;
    int lockError = 0;
    const FolderLock::Result locked = lock.Take(paths.lock, &lockError);
    if (error)
        *error = lockError;
    switch (locked) {
    case FolderLock::Result::Taken:
        break;
    case FolderLock::Result::HeldElsewhere:
        return RemoteFetch::HeldElsewhere;
    case FolderLock::Result::Failed:
        // A remote folder that is gone is not reachable, whatever its lock.
        return lockError == ENOENT || lockError == ENOTDIR ? RemoteFetch::Failed
                                                           : RemoteFetch::Unlockable;
    }
    if (LocalCopyHoldsChanges(paths, changedThisRun))
        return RemoteFetch::KeptChanges;
    const wxString transit = CopyInTransitPath(paths.localCopy);
    if (!ClearInTransit(transit))
        return RemoteFetch::Failed;
    if (CopyOrMoveFile(paths.remoteDatabase, transit, false) != CopyMoveDone) {
        ClearInTransit(transit);
        return RemoteFetch::Failed;
    }
    const FileFingerprint fetched = FingerprintOf(transit);
    // The old copy holds nothing the remote database lacks: the fresh one takes its place,
    // and a journal left beside the old one must not be played into the new one.
    const wxString journal = paths.localCopy + "-journal";
    if (!ClearInTransit(paths.localCopy) || !ClearInTransit(journal)) {
        ClearInTransit(transit);
        return RemoteFetch::Failed;
    }
    if (!RenameNoReplace(transit, paths.localCopy)) {
        ClearInTransit(transit);
        return RemoteFetch::Failed;
    }
    return WriteMarker(paths, fetched) ? RemoteFetch::Copied : RemoteFetch::CopiedUnmarked;
}

RemoteCopyBack CopyBackRemoteDatabase(const RemoteDatabasePaths& paths, FolderLock& lock)
{
    const Marker marker = ReadMarker(paths);
    const bool markerOwn = marker.present && marker.localCopy == paths.localCopy;
    const FolderLock::Result locked =
        paths.lock.empty() ? FolderLock::Result::Failed : lock.Take(paths.lock);
    if (locked != FolderLock::Result::Taken) {
        // The marker names the copy, so that a later run still copies it back.
        if (!markerOwn)
            WriteMarker(paths, FileFingerprint());
        return locked == FolderLock::Result::HeldElsewhere ? RemoteCopyBack::HeldElsewhere
                                                           : RemoteCopyBack::Failed;
    }
    // A remote database that is not there cannot have changed: the copy then fails or makes it.
    const FileFingerprint remote = FingerprintOf(paths.remoteDatabase);
    if (markerOwn && marker.hasFingerprint && remote.exists && remote != marker.fetched)
        return RemoteCopyBack::RemoteChanged;
    const wxString transit = CopyInTransitPath(paths.remoteDatabase);
    bool copied = ClearInTransit(transit) &&
                  CopyOrMoveFile(paths.localCopy, transit, false) == CopyMoveDone;
    // The one replacement: the remote database by its own newer content, in one step.
    if (copied) {
        wxLogNull quiet;
        copied = wxRenameFile(transit, paths.remoteDatabase, true);
    }
    if (!copied) {
        ClearInTransit(transit);
        // The marker of the fetch stays as it is: it still knows what was fetched.
        if (!markerOwn)
            WriteMarker(paths, FileFingerprint());
        return RemoteCopyBack::Failed;
    }
    RemoveMarker(paths);
    return RemoteCopyBack::Copied;
}
