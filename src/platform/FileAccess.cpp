#include "platform/FileAccess.h"

#include "platform/FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void SetError(int* error, int value)
{
    if (error)
        *error = value;
}

} // namespace

int CreateNewFile(const wxString& path, unsigned mode, int* error)
{
    const int fd = open(path.fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        SetError(error, errno);
    return fd;
}

bool FinishNewFile(int fd, bool flush, int* error)
{
    Descriptor file(fd);
    if (flush && fsync(fd) != 0) {
        SetError(error, errno);
        return false;
    }
    if (!file.Close()) {
        SetError(error, errno);
        return false;
    }
    return true;
}

bool ReadFileBytes(const wxString& path, std::string& bytes, int* error, size_t limit)
{
    bytes.clear();
    Descriptor file(open(path.fn_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat st {};
    if (file.Get() < 0 || fstat(file.Get(), &st) != 0) {
        SetError(error, errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        SetError(error, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        return false;
    }
    char buffer[65536];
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
        if (bytes.size() + size_t(n) > limit) {
            SetError(error, EFBIG);
            return false;
        }
        bytes.append(buffer, size_t(n));
    }
}
