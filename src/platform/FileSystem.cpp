/*
 * Carries out renames, copies, writes, removals and comparisons by path or descriptor, and reports
 * failures as errno values. New files are written under a temporary name, flushed if asked,
 * closed, and only then renamed, so the final name never shows a half-written file.
 * CopyFileNoReplace and WriteNewFileNoReplace end in RenameNoReplace, which refuses an existing
 * target, while WriteFileAtomically and ReplaceFile rename over it. Writes through WriteAll and
 * WriteAllAt share one retry loop, and the hole-aware copy and comparison share one walk over data
 * ranges. Hooks let tests fail or stop the work at named points.
 */
#include "platform/FileSystem.h"
#include "platform/DirectoryListing.h"
#include "platform/FaultPoint.h"
#include "platform/FileAccess.h"
#include "platform/FileDescriptor.h"
#include "platform/Paths.h"
#include "platform/TemporaryNames.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
// For C library headers that lack the name; the value is the kernel's flag for renameat2.
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace {

// The pointer belongs to `holder`, which must outlive its use and must not be filled again
// meanwhile. That is why callers with two paths keep two holders.
const char* Native(const wxString& path, wxScopedCharBuffer& holder)
{
    holder = path.fn_str();
    return holder.data();
}

void SetError(int* error, int value)
{
    if (error)
        *error = value;
}

// Compares device and inode without following links, so a link and its target count as different.
// A path that cannot be read makes the answer false.
bool SameFile(const char* a, const char* b)
{
    struct stat sa {}, sb {};
    if (lstat(a, &sa) != 0 || lstat(b, &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace

// Tries the kernel's rename that refuses a target, and falls back to other calls only where the
// file system or kernel does not know it. Equal names fail with EEXIST, since the target plainly
// exists.
bool RenameNoReplace(const wxString& from, const wxString& to, int* error)
{
    wxScopedCharBuffer hf, ht;
    const char* f = Native(from, hf);
    const char* t = Native(to, ht);
    if (const int injected = InjectedError("rename", f)) {
        SetError(error, injected);
        return false;
    }
    if (from == to) {
        SetError(error, EEXIST);
        return false;
    }
    // A change of letter case only, on a file system that folds case: the "target" exists
    // because it is the source itself.
    if (from.length() == to.length() && from.CmpNoCase(to) == 0 && SameFile(f, t)) {
        // For "Photo.JPG" to "photo.jpg" on a folding mount, the refusing rename below would find
        // the source itself and answer EEXIST, so the plain rename is used once both names are
        // known to be one file.
        if (std::rename(f, t) == 0)
            return true;
        SetError(error, errno);
        return false;
    }
    if (syscall(SYS_renameat2, AT_FDCWD, f, AT_FDCWD, t, RENAME_NOREPLACE) == 0)
        return true;
    const int err = errno;
    // Only these three values mean that the flag or the call is not supported. Any other, such as
    // EEXIST or EACCES, is the real answer and must not lead to a second try.
    if (err != EINVAL && err != ENOSYS && err != ENOTSUP) {
        SetError(error, err);
        return false;
    }
    // File systems without RENAME_NOREPLACE: link refuses an existing target.
    struct stat st {};
    // A folder cannot be given a second name by link, so it takes its own way.
    if (lstat(f, &st) == 0 && S_ISDIR(st.st_mode)) {
        if (access(t, F_OK) == 0) {
            SetError(error, EEXIST);
            return false;
        }
        if (std::rename(f, t) == 0)
            return true;
        SetError(error, errno);
        return false;
    }
    // The file has both names for a moment. If the old one cannot be removed, the new one is taken
    // away again, so a failure leaves only the source name.
    if (link(f, t) != 0) {
        SetError(error, errno);
        return false;
    }
    if (unlink(f) != 0) {
        // Kept before the unlink that undoes the link, as that call may change errno.
        const int e = errno;
        unlink(t);
        SetError(error, e);
        return false;
    }
    return true;
}

bool CopyNoReplace(const wxString& from, const wxString& to, int* error, bool flush)
{
    CopyOptions options;
    options.flush = flush;
    return CopyFileNoReplace(from, to, options, error);
}

namespace {

bool Exists(const char* path)
{
    struct stat st {};
    return lstat(path, &st) == 0;
}

// Creates the temporary beside the target; one left by a process that died is taken over.
int CreateTemporary(const wxString& temporary, unsigned mode)
{
    wxScopedCharBuffer h;
    const char* t = Native(temporary, h);
    // O_EXCL makes sure that this call made the file. The second try after clearing keeps the
    // flag, so a name taken again in between is a failure and not a shared file.
    int fd = open(t, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0 && errno == EEXIST && ClearStaleTemporary(temporary))
        fd = open(t, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    return fd;
}

// Puts a written temporary in place; it goes again when that fails.
bool PutInPlace(const wxString& temporary, const wxString& to, int* error)
{
    int err = 0;
    if (RenameNoReplace(temporary, to, &err))
        return true;
    // The error already sits in `err`, so the outcome of this unlink cannot hide why the rename
    // failed.
    wxScopedCharBuffer h;
    unlink(Native(temporary, h));
    SetError(error, err);
    return false;
}

} // namespace

bool CopyFileNoReplace(const wxString& from, const wxString& to, const CopyOptions& options,
                       int* error)
{
    wxScopedCharBuffer ht;
    // Saves copying a file in vain when the target is already there. It does not decide: a target
    // that appears during the copy is refused by the rename at the end.
    if (Exists(Native(to, ht))) {
        SetError(error, EEXIST);
        return false;
    }
    struct stat st {};
    const int in = OpenFileToRead(from, st, options.followLink, error);
    if (in < 0)
        return false;
    const wxString temporary = TemporaryPathFor(to, TemporaryKind::Copy);
    // A source of mode 0444 with `modeExtra` 0200 gives 0644. The `07777` drops the file type bits
    // that st_mode also carries, and the process's mask still applies when the file is created.
    const int out =
        CreateTemporary(temporary, (st.st_mode & options.modeMask & 07777) | options.modeExtra);
    if (out < 0) {
        // errno is read before `in` is closed, since close may change it.
        SetError(error, errno);
        close(in);
        return false;
    }
    posix_fadvise(in, 0, 0, POSIX_FADV_SEQUENTIAL);
    std::unique_ptr<char[]> own;
    char* buffer = options.buffer;
    // A size of 0 would make read return 0, which looks like the end of the file and would give an
    // empty copy. A caller's own buffer must hold at least this many bytes.
    const size_t bufferSize = std::max<size_t>(options.bufferSize, 1);
    if (!buffer) {
        own.reset(new (std::nothrow) char[bufferSize]);
        buffer = own.get();
    }
    bool ok = buffer != nullptr;
    int err = ok ? 0 : ENOMEM;
    // The size at opening, used only for the progress report. The loop runs until read gives 0, so
    // `done` can pass `total` if the source grows meanwhile.
    const int64_t total = st.st_size;
    int64_t done = 0;
    while (ok) {
        const ssize_t n = read(in, buffer, bufferSize);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            ok = false;
            err = errno;
            break;
        }
        if (!WriteAll(out, buffer, static_cast<size_t>(n))) {
            ok = false;
            // WriteAll leaves the cause in errno, so it is taken here without passing `error`.
            err = errno;
            break;
        }
        done += n;
        if (options.progress)
            options.progress(done, total);
        FaultPoint("copy.block");
    }
    // Flushing comes before the rename. Otherwise a power cut could leave the final name on disk
    // with its bytes missing.
    if (ok && options.flush && !FlushFile(out, &err))
        ok = false;
    // close stands first in the condition, so it runs after a failure too, but its own error
    // counts only when nothing failed earlier. Some file systems report a failed write only at
    // this point.
    if (close(out) != 0 && ok) {
        ok = false;
        err = errno;
    }
    close(in);
    if (!ok) {
        wxScopedCharBuffer h;
        unlink(Native(temporary, h));
        SetError(error, err);
        return false;
    }
    // A process stopped here leaves a complete temporary and nothing under `to`; a later
    // CreateTemporary for the same name asks ClearStaleTemporary to clear it.
    FaultPoint("copy.written");
    return PutInPlace(temporary, to, error);
}

// Follows the same order as CopyFileNoReplace but takes its bytes from memory and always flushes.
// `mode` goes through the process's mask, as no fchmod follows.
bool WriteNewFileNoReplace(const wxString& path, const void* data, size_t size, int mode,
                           int* error)
{
    wxScopedCharBuffer hp;
    if (Exists(Native(path, hp))) {
        SetError(error, EEXIST);
        return false;
    }
    const wxString temporary = TemporaryPathFor(path, TemporaryKind::Copy);
    const int fd = CreateTemporary(temporary, static_cast<unsigned>(mode));
    if (fd < 0) {
        SetError(error, errno);
        return false;
    }
    int err = 0;
    bool ok = WriteAll(fd, data, size, &err) && FlushFile(fd, &err);
    if (close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        wxScopedCharBuffer h;
        unlink(Native(temporary, h));
        SetError(error, err);
        return false;
    }
    return PutInPlace(temporary, path, error);
}

bool SyncFileSystem(const wxString& path)
{
    wxScopedCharBuffer h;
    // Opened only to tell syncfs which file system is meant; nothing is read from it.
    const int fd = open(Native(path, h), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = syncfs(fd) == 0;
    close(fd);
    return ok;
}

bool IsWritableByUser(const wxString& path)
{
    wxScopedCharBuffer h;
    // access asks for the real user of the process and follows a link to its target.
    return access(Native(path, h), W_OK) == 0;
}

bool MakeOwnerWritable(const wxString& path)
{
    wxScopedCharBuffer h;
    const char* p = Native(path, h);
    struct stat st {};
    if (stat(p, &st) != 0)
        return false;
    // Keeps the other permission bits: 0444 becomes 0644. Both stat and chmod follow a link, so
    // the bits read and the bits set belong to the same target.
    return chmod(p, (st.st_mode & 07777) | S_IRUSR | S_IWUSR) == 0;
}

wxString AtomicWriteTemporaryPath(const wxString& path)
{
    // The name depends on `path` alone, so the next write can find and remove a temporary left by
    // a kill.
    return path + ".tmp~";
}

bool WriteFileAtomically(const wxString& path, const void* data, size_t size, int mode, int* error)
{
    const wxString temp = AtomicWriteTemporaryPath(path);
    wxScopedCharBuffer hp, ht;
    const char* p = Native(path, hp);
    const char* t = Native(temp, ht);
    // A leftover under this name would make the O_EXCL open below fail. The result is ignored
    // because usually there is none.
    unlink(t);
    const int fd = open(t, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        SetError(error, errno);
        return false;
    }
    bool ok = WriteAll(fd, data, size);
    int err = ok ? 0 : errno;
    // The mode given to open was cut down by the process's mask; fchmod sets exactly what was
    // asked.
    if (ok && fchmod(fd, mode) != 0) {
        ok = false;
        err = errno;
    }
    if (ok && !FlushFile(fd, &err))
        ok = false;
    if (close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok)
        FaultPoint("atomic.written");
    // Runs only after writing, mode, flush and close have all succeeded. Until this step `path`
    // still has its former content, and rename swaps it in one step.
    if (ok && std::rename(t, p) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        unlink(t);
        SetError(error, err);
    }
    return ok;
}

namespace {

// Writes `size` bytes through `put` (which writes from `done` on and returns what write(2)
// does), again after an interruption or a short write.
template <class Put>
bool WriteWhole(size_t size, int* error, Put put)
{
    size_t done = 0;
    while (done < size) {
        // Asked again in each round, so a hook can let some writes pass and fail a later one. An
        // injected EINTR takes the retry path like a real one.
        const int injected = InjectedError("write");
        const ssize_t n = injected ? -1 : put(done);
        if (injected)
            errno = injected;
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // write sets no errno when it returns 0, so one is set here for callers that read
            // errno instead of passing `error`.
            if (n == 0)
                errno = EIO;
            SetError(error, errno);
            return false;
        }
        // A short write moves on by what was taken: of 100 bytes with 60 written, the next round
        // starts at byte 60.
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

bool WriteAll(int fd, const void* data, size_t size, int* error)
{
    const char* bytes = static_cast<const char*>(data);
    return WriteWhole(size, error,
                      [&](size_t done) { return write(fd, bytes + done, size - done); });
}

bool WriteAllAt(int fd, const void* data, size_t size, int64_t at, int* error)
{
    const char* bytes = static_cast<const char*>(data);
    return WriteWhole(size, error, [&](size_t done) {
        // pwrite takes its own offset and leaves the descriptor's position where it was.
        return pwrite(fd, bytes + done, size - done, off_t(at) + off_t(done));
    });
}

bool IsSymbolicLink(const wxString& path)
{
    wxScopedCharBuffer h;
    struct stat st {};
    // With a trailing separator, lstat would follow a link to a folder and describe the folder, so
    // the separator is stripped first.
    return lstat(Native(StripTrailingSeparator(path), h), &st) == 0 && S_ISLNK(st.st_mode);
}

bool SameFileBytes(const wxString& a, const wxString& b)
{
    struct stat sa {}, sb {};
    Descriptor first(OpenFileToRead(a, sa, false));
    Descriptor second(OpenFileToRead(b, sb, false));
    // Different sizes settle the answer without reading. Two empty files count as the same, as the
    // loop below has nothing to do.
    if (first.Get() < 0 || second.Get() < 0 || sa.st_size != sb.st_size)
        return false;
    constexpr size_t BlockSize = size_t(1) << 16;
    const std::unique_ptr<char[]> blocks(new char[2 * BlockSize]);
    char* const x = blocks.get();
    char* const y = x + BlockSize;
    for (int64_t at = 0; at < sa.st_size;) {
        // For 100000 bytes the blocks are 65536 and 34464. A file that shrinks meanwhile makes
        // ReadFileAt fail and so counts as different.
        const size_t n = static_cast<size_t>(std::min<int64_t>(sa.st_size - at, BlockSize));
        if (!ReadFileAt(first.Get(), x, n, at) || !ReadFileAt(second.Get(), y, n, at) ||
            std::memcmp(x, y, n) != 0)
            return false;
        at += static_cast<int64_t>(n);
    }
    return true;
}

namespace {

// One removal through `call` (unlink or rmdir), which tests can make fail at `site`.
bool RemoveBy(int (*call)(const char*), const char* site, const wxString& path, int* error)
{
    // Asked before the call, so an injected failure leaves the entry in place.
    if (const int injected = InjectedError(site)) {
        SetError(error, injected);
        return false;
    }
    wxScopedCharBuffer h;
    if (call(Native(path, h)) == 0)
        return true;
    SetError(error, errno);
    return false;
}

} // namespace

bool RemoveFile(const wxString& path, int* error)
{
    return RemoveBy(unlink, "unlink", path, error);
}

bool RemoveEmptyFolder(const wxString& path, int* error)
{
    return RemoveBy(rmdir, "rmdir", path, error);
}

bool RemoveTree(const wxString& path, int* error, wxString* failedAt)
{
    bool whole = true;
    // Keeps only the first failure. Later ones, such as the ENOTEMPTY of each folder above an
    // entry that stayed, follow from it and would hide the cause.
    const auto failed = [&](const wxString& at, int err) {
        if (whole) {
            SetError(error, err);
            if (failedAt)
                *failedAt = at;
        }
        whole = false;
    };
    wxScopedCharBuffer h;
    struct stat st {};
    if (lstat(Native(path, h), &st) != 0) {
        // A path that is already gone counts as removed, so removing a tree again after an
        // interruption succeeds.
        if (errno != ENOENT)
            failed(path, errno);
        return whole;
    }
    int err = 0;
    // lstat does not follow links, so a link to a folder comes here and only the link is removed.
    if (!S_ISDIR(st.st_mode)) {
        if (!RemoveFile(path, &err))
            failed(path, err);
        FaultPoint("removal.entry-removed");
        return whole;
    }
    // The names are collected before anything is removed, so the removals cannot disturb the
    // listing.
    std::vector<DirectoryEntry> entries;
    if (!ListDirectoryAsStored(path, entries))
        failed(path, errno);
    const wxString folder = EnsureTrailingSeparator(path);
    for (const DirectoryEntry& entry : entries) {
        int entryError = 0;
        wxString entryAt;
        // Each level hands up the path of its own first failure, so `failedAt` names the entry
        // deep in the tree and not the folder on top.
        if (!RemoveTree(folder + entry.name, &entryError, &entryAt))
            failed(entryAt, entryError);
    }
    // Tried even when an entry or the listing failed. The folder then stays if it is not empty,
    // and the error recorded first is kept.
    if (!RemoveEmptyFolder(path, &err))
        failed(path, err);
    FaultPoint("removal.entry-removed");
    return whole;
}

namespace {

// The data extents of the open file `fd` within [at, end): calls `range` with each one's start
// and length; false when the file cannot be walked or `range` fails.
template <class Range>
bool ForEachDataRange(int fd, int64_t at, int64_t end, Range range)
{
    while (at < end) {
        // In a file of 12288 bytes with data only in 4096 to 8191, the first round finds data at
        // 4096 and a hole at 8192 and calls `range(4096, 4096)`. The next finds no more data and
        // ends with ENXIO. lseek moves the descriptor's position, so `range` must work with
        // explicit offsets.
        off_t data = lseek(fd, off_t(at), SEEK_DATA);
        if (data < 0) {
            // No data behind `at`: the rest is a hole.
            if (errno == ENXIO)
                return true;
            // A file system that cannot tell holes: all of it is data.
            if (errno != EINVAL && errno != EOPNOTSUPP)
                return false;
            return range(at, end - at);
        }
        if (data >= end)
            return true;
        off_t hole = lseek(fd, data, SEEK_HOLE);
        if (hole < 0)
            return false;
        // The data may run on past the part asked for, so it is cut at `end`.
        hole = std::min<off_t>(hole, off_t(end));
        if (!range(int64_t(data), int64_t(hole - data)))
            return false;
        at = hole;
    }
    return true;
}

constexpr size_t CopyPiece = size_t(1) << 20;

// Copies one range and leaves the cause in errno on failure. `buffer` belongs to the caller and is
// made only when first needed, so several ranges of one copy share it.
bool CopyRange(int from, int64_t fromAt, int to, int64_t toAt, int64_t length,
               std::unique_ptr<char[]>& buffer)
{
    loff_t in = fromAt;
    loff_t out = toAt;
    int64_t left = length;
    while (left > 0) {
        // The kernel moves `in` and `out` on by what it copied and leaves both file positions
        // alone. The buffer way below can therefore take over in the middle of a range.
        const ssize_t n = copy_file_range(from, &in, to, &out,
                                          size_t(std::min<int64_t>(left, 1 << 30)), 0);
        if (n > 0) {
            left -= n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // 0 means that the source ended before `length` bytes were copied, which is a failure
        // here. The four errno values mean that the kernel cannot copy between these files; any
        // other is a real error.
        if (n == 0 || (errno != EXDEV && errno != ENOSYS && errno != EINVAL &&
                       errno != EOPNOTSUPP)) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        // No copy in the kernel between these two: through a buffer.
        if (!buffer)
            buffer.reset(new (std::nothrow) char[CopyPiece]);
        if (!buffer) {
            errno = ENOMEM;
            return false;
        }
        // Finishes everything that is left, so the outer loop ends too. With 2.5 MiB left the
        // pieces are 1 MiB, 1 MiB and 0.5 MiB.
        while (left > 0) {
            const size_t piece = size_t(std::min<int64_t>(left, int64_t(CopyPiece)));
            int err = 0;
            if (!ReadFileAt(from, buffer.get(), piece, in, &err)) {
                errno = err;
                return false;
            }
            size_t done = 0;
            while (done < piece) {
                const ssize_t w = pwrite(to, buffer.get() + done, piece - done, off_t(out) + off_t(done));
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0) {
                    if (w == 0)
                        errno = EIO;
                    return false;
                }
                done += size_t(w);
            }
            in += loff_t(piece);
            // Moved on only when the whole piece is written, as `done` already counts the short
            // writes within it.
            out += loff_t(piece);
            left -= int64_t(piece);
        }
    }
    return true;
}

} // namespace

bool CopyFileBytes(int from, int64_t fromAt, int to, int64_t toAt, int64_t length, int* error)
{
    std::unique_ptr<char[]> buffer;
    const bool copied = ForEachDataRange(from, fromAt, fromAt + length, [&](int64_t at, int64_t n) {
        // Keeps each range at the same distance from the start: with `fromAt` 4096 and `toAt` 0,
        // data at 8192 goes to 4096. Nothing is written for a hole, so `to` must have no old bytes
        // there.
        return CopyRange(from, at, to, toAt + (at - fromAt), n, buffer);
    });
    // A hole at the end of the source writes nothing, so the length has to be set here. Anything
    // in `to` beyond it is cut off.
    if (!copied || ftruncate(to, off_t(toAt + length)) != 0) {
        SetError(error, errno);
        return false;
    }
    return true;
}

// Only the data ranges of `a` are compared, so the order of the two files matters. A failed read
// or lack of memory also gives false.
bool SameFileBytesAt(int a, int64_t aAt, int b, int64_t bAt, int64_t length)
{
    const std::unique_ptr<char[]> pieces(new (std::nothrow) char[2 * CopyPiece]);
    if (!pieces)
        return false;
    char* const x = pieces.get();
    char* const y = x + CopyPiece;
    return ForEachDataRange(a, aAt, aAt + length, [&](int64_t at, int64_t n) {
        for (int64_t done = 0; done < n;) {
            const size_t piece = size_t(std::min<int64_t>(n - done, int64_t(CopyPiece)));
            if (!ReadFileAt(a, x, piece, at + done) ||
                !ReadFileAt(b, y, piece, bAt + (at - aAt) + done) || std::memcmp(x, y, piece) != 0)
                return false;
            done += int64_t(piece);
        }
        return true;
    });
}

// Has no check for an existing target, unlike RenameNoReplace, and flushes nothing: the bytes of
// `from` must be on disk beforehand if they are to survive a power cut.
bool ReplaceFile(const wxString& from, const wxString& to, int* error)
{
    if (const int injected = InjectedError("replace")) {
        SetError(error, injected);
        return false;
    }
    wxScopedCharBuffer hf, ht;
    if (std::rename(Native(from, hf), Native(to, ht)) == 0)
        return true;
    SetError(error, errno);
    return false;
}
