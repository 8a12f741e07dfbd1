#include "platform/Folders.h"

#include "platform/DirectoryListing.h"
#include "platform/FaultPoint.h"
#include "platform/FileDescriptor.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

void SetError(int* error, int value)
{
    if (error)
        *error = value;
}

} // namespace

bool MakeFolder(const wxString& path, int* error, bool existingIsFine, unsigned mode)
{
    if (const int injected = InjectedError("mkdir")) {
        SetError(error, injected);
        return false;
    }
    // The converted name lives in the text it came from: both are kept.
    const wxString name = StripTrailingSeparator(path);
    const wxScopedCharBuffer native = name.fn_str();
    if (mkdir(native.data(), mode) == 0)
        return true;
    const int err = errno;
    struct stat st {};
    if (err == EEXIST && existingIsFine && stat(native.data(), &st) == 0 && S_ISDIR(st.st_mode))
        return true;
    SetError(error, err);
    return false;
}

bool MakeFolderPath(const wxString& path, int* error, unsigned mode)
{
    const wxString folder = StripTrailingSeparator(path);
    int err = 0;
    if (MakeFolder(folder, &err, true, mode))
        return true;
    if (err != ENOENT) {
        SetError(error, err);
        return false;
    }
    const wxString parent = StripTrailingSeparator(ParentFolder(folder));
    if (parent == folder || parent.empty()) {
        SetError(error, err);
        return false;
    }
    return MakeFolderPath(parent, error, mode) && MakeFolder(folder, error, true, mode);
}

bool MoveTree(const wxString& from, const wxString& to, int* error, wxString* failedAt,
              const MovedEntry& moved)
{
    const auto failed = [&](const wxString& at, int err) {
        SetError(error, err);
        if (failedAt)
            *failedAt = at;
        return false;
    };
    const wxString source = StripTrailingSeparator(from);
    const wxString target = StripTrailingSeparator(to);
    int err = 0;
    if (!MakeFolder(target, &err, false))
        return failed(target, err);
    if (moved)
        moved(source, EnsureTrailingSeparator(target));
    std::vector<DirectoryEntry> entries;
    if (!ListDirectory(source, entries, false, &err))
        return failed(source, err);
    for (const DirectoryEntry& entry : entries) {
        const wxString a = JoinPath(source, entry.name);
        const wxString b = JoinPath(target, entry.name);
        if (entry.isFolder && !entry.isLink) {
            if (!MoveTree(a, b, error, failedAt, moved))
                return false;
            continue;
        }
        if (!RenameNoReplace(a, b, &err)) {
            if (err != EXDEV || entry.isLink)
                return failed(a, err);
            if (!CopyNoReplace(a, b, &err))
                return failed(a, err);
            if (!RemoveFile(a, &err))
                return failed(a, err);
        }
        if (moved)
            moved(a, b);
    }
    if (!RemoveEmptyFolder(source, &err))
        return failed(source, err);
    return true;
}

bool FlushFolder(const wxString& folder, int* error)
{
    if (const int injected = InjectedError("fsync-folder", folder.fn_str())) {
        SetError(error, injected);
        return false;
    }
    Descriptor handle(open(folder.fn_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (handle.Get() < 0 || fsync(handle.Get()) != 0 || !handle.Close()) {
        SetError(error, errno);
        return false;
    }
    return true;
}
