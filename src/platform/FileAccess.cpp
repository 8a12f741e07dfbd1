/*
 * Wraps the system calls on one open file so that a failure comes back as a plain result, with the
 * errno value in an optional `error`. A descriptor comes from OpenFileToRead or CreateNewFile,
 * passes through the positioned reads and the status, owner and mode calls, and ends in
 * FinishNewFile, which closes it. ReadFileBytes and AppendToFile do their whole job on a path and
 * keep the descriptor to themselves. Creating and flushing first ask the test hooks whether to
 * fail.
 */
#include "platform/FileAccess.h"

#include "platform/FaultPoint.h"
#include "platform/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// `error` may be null, and errno itself is left as it is.
void SetError(int* error, int value)
{
    if (error)
        *error = value;
}

// The call at `site` as a test wants it to end: 0 to run it.
bool Injected(const char* site, int* error)
{
    const int injected = InjectedError(site);
    if (injected == 0)
        return false;
    SetError(error, injected);
    return true;
}

// Takes the result of a call that has just run. errno is read here at once, before another call
// can change it.
bool Succeeded(int result, int* error)
{
    if (result == 0)
        return true;
    SetError(error, errno);
    return false;
}

} // namespace

int OpenFileToRead(const wxString& path, struct stat& status, bool followLink, int* error)
{
    // The converted name lives in the text it came from: both are kept.
    const wxScopedCharBuffer native = path.fn_str();
    // Without O_NONBLOCK, opening a pipe would wait for a writer before its type could be checked.
    const int fd =
        open(native.data(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        SetError(error, errno);
        return -1;
    }
    int err = 0;
    // The type is read from the open descriptor and not from the path, so it describes the very
    // file that will be read even if the name is given to another one meanwhile.
    if (fstat(fd, &status) != 0)
        err = errno;
    else if (!S_ISREG(status.st_mode))
        err = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    if (err != 0) {
        close(fd);
        SetError(error, err);
        return -1;
    }
    return fd;
}

int CreateNewFile(const wxString& path, unsigned mode, int* error, bool readBack)
{
    // Asked before the open, so an injected failure leaves no file behind.
    if (Injected("create", error))
        return -1;
    const wxScopedCharBuffer native = path.fn_str();
    // The process's mask still takes bits away from `mode` here; SetFileMode sets them exactly.
    const int fd = open(native.data(),
                        (readBack ? O_RDWR : O_WRONLY) | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        mode);
    if (fd < 0)
        SetError(error, errno);
    return fd;
}

// pread leaves the descriptor's position alone. With 100 bytes asked from byte 50 of a 120-byte
// file, the first round gives 70, the next gives 0, and 70 is returned with `error` untouched.
size_t ReadFileAtMost(int fd, void* into, size_t size, int64_t at, int* error)
{
    char* const bytes = static_cast<char*>(into);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = pread(fd, bytes + done, size - done, off_t(at) + off_t(done));
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            SetError(error, errno);
        break;
    }
    return done;
}

bool ReadFileAt(int fd, void* into, size_t size, int64_t at, int* error)
{
    // Stands for a file that ends too early; ReadFileAtMost overwrites it only when a read fails.
    int err = EIO;
    if (ReadFileAtMost(fd, into, size, at, &err) == size)
        return true;
    SetError(error, err);
    return false;
}

bool FileHoldsBytesAt(int fd, int64_t at, const void* bytes, size_t size, int* error)
{
    // Small enough to stay in the processor's cache beside the bytes it is compared with.
    const size_t pieceSize = std::min(size, size_t(64) << 10);
    const std::unique_ptr<unsigned char[]> piece(new (std::nothrow) unsigned char[pieceSize]);
    if (!piece && pieceSize > 0) {
        SetError(error, ENOMEM);
        return false;
    }
    const auto* const expected = static_cast<const unsigned char*>(bytes);
    for (size_t done = 0; done < size;) {
        // For 150000 bytes the pieces are 65536, 65536 and 18928. With `size` 0 the loop does not
        // run and the answer is true.
        const size_t n = std::min(pieceSize, size - done);
        int err = 0;
        if (ReadFileAtMost(fd, piece.get(), n, at + int64_t(done), &err) != n ||
            std::memcmp(piece.get(), expected + done, n) != 0) {
            // `err` is still 0 when the bytes differ or the file ended, which tells those cases
            // from a failed read.
            SetError(error, err);
            return false;
        }
        done += n;
    }
    return true;
}

bool StatusOfFile(int fd, struct stat& status, int* error)
{
    return Succeeded(fstat(fd, &status), error);
}

bool SetFileOwner(int fd, unsigned owner, unsigned group, int* error)
{
    return Succeeded(fchown(fd, uid_t(owner), gid_t(group)), error);
}

bool SetFileMode(int fd, unsigned mode, int* error)
{
    return Succeeded(fchmod(fd, mode_t(mode)), error);
}

bool FlushFile(int fd, int* error)
{
    return !Injected("fsync", error) && Succeeded(fsync(fd), error);
}

bool FinishNewFile(int fd, bool flush, int* error)
{
    // Takes over the descriptor, so the caller must not close it again whatever the result. A
    // failed flush returns early and leaves the closing to the destructor.
    Descriptor file(fd);
    if (flush && !FlushFile(fd, error))
        return false;
    if (!file.Close()) {
        SetError(error, errno);
        return false;
    }
    return true;
}

bool ReadFileBytes(const wxString& path, std::string& bytes, int* error, size_t limit)
{
    bytes.clear();
    struct stat st {};
    Descriptor file(OpenFileToRead(path, st, false, error));
    if (file.Get() < 0)
        return false;
    char buffer[65536];
    // Reads until the end is met instead of trusting the size in `st`, which may change while
    // reading.
    for (;;) {
        const ssize_t n = read(file.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            SetError(error, errno);
            return false;
        }
        if (n == 0)
            return true;
        // Checked before appending, so `bytes` never grows past `limit`; a file of exactly `limit`
        // bytes passes. After a failure `bytes` may hold the part read so far.
        if (bytes.size() + size_t(n) > limit) {
            SetError(error, EFBIG);
            return false;
        }
        bytes.append(buffer, size_t(n));
    }
}

bool AppendToFile(const wxString& path, const void* data, size_t size, bool flush, int* error)
{
    const wxScopedCharBuffer native = path.fn_str();
    Descriptor file(open(native.data(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    if (file.Get() < 0) {
        SetError(error, errno);
        return false;
    }
    struct stat status {};
    // O_NONBLOCK keeps the open from waiting on a pipe, and this check then turns away whatever is
    // not a regular file. A failing fstat is reported as EINVAL too.
    if (fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        SetError(error, EINVAL);
        return false;
    }
    const char* at = static_cast<const char*>(data);
    for (size_t done = 0; done < size;) {
        const ssize_t n = write(file.Get(), at + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes nothing ends the loop as EIO instead of repeating forever. Bytes
        // taken by earlier rounds stay in the file.
        if (n <= 0) {
            SetError(error, n < 0 ? errno : EIO);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // fdatasync writes the bytes and the new length but may leave out times, which reading the
    // record back does not need.
    if (flush && fdatasync(file.Get()) != 0) {
        SetError(error, errno);
        return false;
    }
    if (!file.Close()) {
        SetError(error, errno);
        return false;
    }
    return true;
}
