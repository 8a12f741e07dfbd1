#include "platform/FolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The locks this program holds: asking the kernel again from here would find them held.
std::mutex heldMutex;
std::set<wxString>& Held()
{
    static std::set<wxString> held;
    return held;
}

bool HeldHere(const wxString& path)
{
    const std::lock_guard<std::mutex> guard(heldMutex);
    return Held().count(path) > 0;
}

} // namespace

FolderLock::~FolderLock()
{
    Release();
}

FolderLock::Result FolderLock::Take(const wxString& path, int* error)
{
    if (fd_ >= 0 && path == path_)
        return Result::Taken;
    if (HeldHere(path)) {
        // Another lock of this program: one holder only, even within it.
        if (error)
            *error = EWOULDBLOCK;
        return Result::HeldElsewhere;
    }
    const int fd = open(path.fn_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        if (error)
            *error = errno;
        return Result::Failed;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        close(fd);
        if (error)
            *error = err;
        return err == EWOULDBLOCK ? Result::HeldElsewhere : Result::Failed;
    }
    Release();
    fd_ = fd;
    path_ = path;
    const std::lock_guard<std::mutex> guard(heldMutex);
    Held().insert(path);
    return Result::Taken;
}

void FolderLock::Release()
{
    if (fd_ < 0)
        return;
    {
        const std::lock_guard<std::mutex> guard(heldMutex);
        Held().erase(path_);
    }
    close(fd_);
    fd_ = -1;
    path_.clear();
}

bool FolderLock::HeldElsewhere(const wxString& path)
{
    if (HeldHere(path))
        return false;
    const int fd = open(path.fn_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    // A shared probe: two programs asking at once do not see each other as holders.
    const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return held;
}
