/*
 * Wraps one read-only descriptor that moves forward with each read. Each way of opening closes the
 * previous file first, which also clears the stored error, so a failed open leaves the object
 * closed. Reads return only a byte count; Error() tells the end of the file from a failure.
 */
#include "platform/SequentialFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

SequentialFile::~SequentialFile()
{
    Close();
}

bool SequentialFile::Open(const wxString& path)
{
    // AT_FDCWD resolves a relative path against the working directory.
    return OpenIn(AT_FDCWD, path);
}

bool SequentialFile::OpenIn(int folder, const wxString& name)
{
    Close();
    // Non-blocking only so that opening a pipe cannot hang; regular files ignore the flag.
    const int fd = ::openat(folder, name.fn_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    // The type is asked of the open descriptor, not the name, so the file checked is the one that
    // will be read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

bool SequentialFile::OpenUncheckedIn(int folder, const wxString& name)
{
    Close();
    fd_ = ::openat(folder, name.fn_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    return fd_ >= 0;
}

bool SequentialFile::Size(int64_t& size) const
{
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return false;
    size = st.st_size;
    return true;
}

void SequentialFile::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    error_ = 0;
}

size_t SequentialFile::Read(void* buffer, size_t size)
{
    if (fd_ < 0)
        return 0;
    auto* out = static_cast<unsigned char*>(buffer);
    size_t done = 0;
    // One read may return less than asked, so this goes on until the buffer is full: 60 bytes and
    // then 0 for a request of 100 return 60. Bytes read before an error are still returned, so a
    // short count needs a look at Error().
    while (done < size) {
        const ssize_t n = ::read(fd_, out + done, size - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error_ = errno;
        break;
    }
    return done;
}

size_t SequentialFile::ReadSome(void* buffer, size_t size)
{
    if (fd_ < 0)
        return 0;
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, size);
        if (n >= 0)
            return static_cast<size_t>(n);
        // A signal that interrupts the read is no failure; the call is simply repeated.
        if (errno != EINTR) {
            error_ = errno;
            return 0;
        }
    }
}
