#include "base/PictureRewrite.h"

#include "platform/FaultPoint.h"
#include "platform/FileAccess.h"
#include "platform/FileDescriptor.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/PathStatus.h"
#include "platform/Paths.h"
#include "platform/TemporaryNames.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether the copy holds, from `copyAt` on, the picture's `tail` bytes from `tailAt` on with
// the patches written over them.
bool HoldsPatchedTail(int picture, int64_t tailAt, int copy, int64_t copyAt, int64_t tail,
                      const std::vector<TailPatch>& patches, int& error)
{
    int64_t at = tailAt;
    for (const TailPatch& patch : patches) {
        if (!SameFileBytesAt(picture, at, copy, copyAt + (at - tailAt), patch.At - at) ||
            !FileHoldsBytesAt(copy, copyAt + (patch.At - tailAt), patch.Bytes.data(),
                              patch.Bytes.size(), &error))
            return false;
        at = patch.At + int64_t(patch.Bytes.size());
    }
    return SameFileBytesAt(picture, at, copy, copyAt + (at - tailAt), tailAt + tail - at);
}

} // namespace

CopyWrite WritePictureCopy(const wxString& path, int picture, const struct stat& st, mode_t mode,
                           const unsigned char* head, size_t headSize, size_t tailAt, int& error,
                           const char* flushed, const std::vector<TailPatch>& patches)
{
    error = 0;
    // Made with the picture's own mode, which the process's mask may narrow (then it is set).
    Descriptor file(CreateNewFile(path, mode, &error, true));
    // A copy left by a process that died: the picture it was made from is still whole.
    if (file.Get() < 0 && error == EEXIST && ClearStaleTemporary(path))
        file.Reset(CreateNewFile(path, mode, &error, true));
    if (file.Get() < 0)
        return CopyWrite::Failed;
    const int64_t tail = int64_t(st.st_size) - int64_t(tailAt);
    // The owner stays the picture's where the process may give it (it may not for others),
    // and so does the mode; a new file often has them already.
    struct stat made {};
    bool ok = StatusOfFile(file.Get(), made, &error);
    // A change of owner clears the set-id bits: the mode is given after it.
    const bool owned = made.st_uid == st.st_uid && made.st_gid == st.st_gid;
    if (ok && !owned) {
        int ownerError = 0;
        ok = SetFileOwner(file.Get(), st.st_uid, st.st_gid, &ownerError) || geteuid() != 0;
        error = ok ? 0 : ownerError;
    }
    if (ok && (!owned || (made.st_mode & 07777) != mode))
        ok = SetFileMode(file.Get(), mode, &error);
    ok = ok && WriteAll(file.Get(), head, headSize, &error);
    // A picture that is all head has no tail to copy (nor a length to set behind it).
    ok = ok && (tail == 0 || CopyFileBytes(picture, int64_t(tailAt), file.Get(),
                                           int64_t(headSize), tail, &error));
    for (const TailPatch& patch : patches)
        ok = ok && WriteAllAt(file.Get(), patch.Bytes.data(), patch.Bytes.size(),
                              int64_t(headSize) + (patch.At - int64_t(tailAt)), &error);
    // The picture did not grow while it was copied.
    struct stat now {};
    ok = ok && StatusOfFile(picture, now, &error) && now.st_size == st.st_size &&
         FlushFile(file.Get(), &error);
    bool same = true;
    if (ok) {
        FaultPoint(flushed);
        // What the file system gives back for the copy, read as any reader will read it: the
        // head compared with the bytes in hand, the rest with the picture.
        struct stat copy {};
        ok = StatusOfFile(file.Get(), copy, &error);
        same = ok && copy.st_size == off_t(headSize) + tail &&
               FileHoldsBytesAt(file.Get(), 0, head, headSize, &error) &&
               (tail == 0 || HoldsPatchedTail(picture, int64_t(tailAt), file.Get(),
                                              int64_t(headSize), tail, patches, error));
        ok = ok && (same || error == 0);
    }
    if (!file.Close() && ok && same) {
        ok = false;
        error = errno;
    }
    if (ok && same)
        return CopyWrite::Done;
    RemoveFile(path);
    return ok ? CopyWrite::ReadsOtherwise : CopyWrite::Failed;
}

bool KeepOriginalPicture(const wxString& picturePath, wxString& kept, int& error)
{
    const wxString folder = JoinPath(ParentFolder(picturePath), "Original");
    if (!MakeFolder(folder, &error, false) && error != EEXIST)
        return false;
    error = 0;
    PathStatus status;
    if (!StatusOf(folder, status, false, &error) || status.kind != FileKind::Folder) {
        error = error != 0 ? error : ENOTDIR;
        return false;
    }
    // A file of the picture's name there is its untouched version, which goes with it
    // wherever it goes: it is kept as it is, and nothing more is.
    const wxString copy = JoinPath(folder, PathLeaf(picturePath));
    if (IsRegularFile(copy, false))
        return true;
    if (!CopyNoReplace(picturePath, copy, &error))
        return false;
    kept = copy;
    return true;
}
