/*
 * Asks the system what stands at a path and turns the answer into a PathStatus. The kind tests and
 * the comparison of two entries rest on StatusOf, so they share its treatment of links and
 * trailing separators. OpenFolder works differently: it keeps one descriptor and resolves names
 * against it until Reset or destruction closes it.
 */
#include "platform/PathStatus.h"

#include "platform/Paths.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

bool StatusOf(const wxString& path, PathStatus& status, bool followLink, int* error)
{
    // Cleared before the call, so a failure leaves kind Missing and nothing from the caller's
    // earlier use.
    status = PathStatus();
    struct stat st {};
    // "folder/" asks for a folder: the separator is left out so that a link there is seen.
    // The converted name lives in the text it came from: both are kept.
    const wxString name = StripTrailingSeparator(path);
    const wxScopedCharBuffer native = name.fn_str();
    if ((followLink ? stat(native.data(), &st) : lstat(native.data(), &st)) != 0) {
        if (error)
            *error = errno;
        return false;
    }
    status.kind = S_ISREG(st.st_mode)   ? FileKind::File
                  : S_ISDIR(st.st_mode) ? FileKind::Folder
                  : S_ISLNK(st.st_mode) ? FileKind::Link
                                        : FileKind::Other;
    status.size = st.st_size;
    status.modified = st.st_mtime;
    // Drops the file type bits and keeps the permission, set-id and sticky bits: 0100644 becomes
    // 0644.
    status.mode = st.st_mode & 07777;
    status.ownedByUser = st.st_uid == geteuid();
    status.device = st.st_dev;
    status.inode = st.st_ino;
    return true;
}

FileKind KindOf(const wxString& path, bool followLink)
{
    PathStatus status;
    // The result can be ignored because a failed call leaves the kind at Missing.
    StatusOf(path, status, followLink);
    return status.kind;
}

bool PathExists(const wxString& path)
{
    return KindOf(path) != FileKind::Missing;
}

bool IsRealFolder(const wxString& path)
{
    return KindOf(path) == FileKind::Folder;
}

bool IsFolderOrLinkToOne(const wxString& path)
{
    return KindOf(path, true) == FileKind::Folder;
}

bool IsRegularFile(const wxString& path, bool followLink)
{
    return KindOf(path, followLink) == FileKind::File;
}

bool IsSameEntry(const wxString& a, const wxString& b)
{
    PathStatus first, second;
    // Inode numbers are unique only within one device, so both must match. Two hard links to one
    // file compare equal; two missing paths do not.
    return StatusOf(a, first) && StatusOf(b, second) && first.device == second.device &&
           first.inode == second.inode;
}

bool ListingGivesTrueInodes(const wxString& folder)
{
    struct statfs fs {};
    if (statfs(folder.fn_str(), &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53UL:     // ext2, ext3, ext4
    case 0x9123683EUL: // btrfs
    case 0x58465342UL: // xfs
    case 0x01021994UL: // tmpfs
    case 0xF2F52010UL: // f2fs
        return true;
    default:
        return false;
    }
}

bool SetPermissions(const wxString& path, unsigned mode, int* error)
{
    // chmod follows links, so the mode lands on what a link leads to.
    if (chmod(path.fn_str(), mode) == 0)
        return true;
    if (error)
        *error = errno;
    return false;
}

OpenFolder::OpenFolder(const wxString& folder)
{
    Reset(folder);
}

void OpenFolder::Reset(const wxString& folder)
{
    // The old folder is closed even when the new one fails to open, and a number taken earlier
    // from Handle() is no longer valid.
    if (fd_ >= 0)
        close(fd_);
    fd_ = folder.empty()
              ? -1
              : open(EnsureTrailingSeparator(folder).fn_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

OpenFolder::~OpenFolder()
{
    if (fd_ >= 0)
        close(fd_);
}

bool OpenFolder::RegularFileSize(const char* nativeName, int64_t& size) const
{
    struct stat st {};
    // `size` is written only on success.
    if (fd_ < 0 || fstatat(fd_, nativeName, &st, 0) != 0 || !S_ISREG(st.st_mode))
        return false;
    size = st.st_size;
    return true;
}
