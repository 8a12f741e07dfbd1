#include "base/RemoteDatabase.h"

#include "base/CopyMoveThread.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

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

wxString MarkedCopy(const wxString& marker)
{
    wxLogNull quiet;
    wxFFile file(marker, "rb");
    wxString text;
    if (!file.IsOpened() || !file.ReadAll(&text, wxConvUTF8))
        return wxString();
    return text.BeforeFirst('\n');
}

void WriteMarker(const RemoteDatabasePaths& paths)
{
    if (paths.pendingMarker.empty())
        return;
    const wxString text = paths.localCopy + "\n" + paths.remoteDatabase + "\n";
    const wxScopedCharBuffer utf8 = text.utf8_str();
    WriteFileAtomically(paths.pendingMarker, utf8.data(), utf8.length(), 0600);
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
    return !paths.pendingMarker.empty() && wxFileName::FileExists(paths.pendingMarker) &&
           MarkedCopy(paths.pendingMarker) == paths.localCopy;
}

RemoteFetch FetchRemoteDatabase(const RemoteDatabasePaths& paths, bool changedThisRun)
{
    if (LocalCopyHoldsChanges(paths, changedThisRun))
        return RemoteFetch::KeptChanges;
    const wxString transit = CopyInTransitPath(paths.localCopy);
    if (!ClearInTransit(transit))
        return RemoteFetch::Failed;
    if (CopyOrMoveFile(paths.remoteDatabase, transit, false) != CopyMoveDone) {
        ClearInTransit(transit);
        return RemoteFetch::Failed;
    }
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
    return RemoteFetch::Copied;
}

bool CopyBackRemoteDatabase(const RemoteDatabasePaths& paths)
{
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
        WriteMarker(paths);
        return false;
    }
    RemoveMarker(paths);
    return true;
}
