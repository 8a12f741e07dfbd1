#include "platform/FolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <utility>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The lock files this program holds, by identity (a path may be spelled several ways):
// asking the kernel again from here would find them held.
using FileId = std::pair<unsigned long long, unsigned long long>;
std::mutex heldMutex;
std::set<FileId>& Held()
{
    static std::set<FileId> held;
    return held;
}

bool IdOf(const wxString& path, FileId& id)
{
    struct stat st {};
    if (stat(path.fn_str(), &st) != 0)
        return false;
    id = {st.st_dev, st.st_ino};
    return true;
}

bool HeldHere(const wxString& path)
{
    FileId id;
    if (!IdOf(path, id))
        return false;
    const std::lock_guard<std::mutex> guard(heldMutex);
    return Held().count(id) > 0;
}

} // namespace

FolderLock::~FolderLock()
{
    Release();
}

FolderLock::Result FolderLock::Take(const wxString& path, int* error)
{
    FileId id;
    const bool exists = IdOf(path, id);
    // A lock file removed or replaced since (a share unplugged and plugged in again) holds no
    // one any more: the lock is taken anew on the file that is there now.
    if (fd_ >= 0 && exists && id == id_)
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
    struct stat st {};
    fstat(fd, &st);
    Release();
    fd_ = fd;
    path_ = path;
    id_ = {st.st_dev, st.st_ino};
    const std::lock_guard<std::mutex> guard(heldMutex);
    Held().insert({id_.first, id_.second});
    return Result::Taken;
}

void FolderLock::Release()
{
    if (fd_ < 0)
        return;
    {
        const std::lock_guard<std::mutex> guard(heldMutex);
        Held().erase({id_.first, id_.second});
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
