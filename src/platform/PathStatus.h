// What stands at a path, told by one status call, for callers that decide a change by it.
#pragma once

#include <wx/string.h>

#include <cstdint>

enum class FileKind { Missing, File, Folder, Link, Other };

struct PathStatus {
    FileKind kind = FileKind::Missing;
    int64_t size = -1;
    int64_t modified = 0; // seconds since the epoch
    unsigned mode = 0;    // permission bits
    bool ownedByUser = false;
    unsigned long long device = 0;
    unsigned long long inode = 0;
};

// The status of `path`, or with `followLink` of what a link there leads to. False when nothing
// can be told (kind Missing): `error` (when given) then holds the errno value, ENOENT when
// nothing is there.
bool StatusOf(const wxString& path, PathStatus& status, bool followLink = false,
              int* error = nullptr);

// The kind of what stands at `path`; Missing when nothing can be told.
FileKind KindOf(const wxString& path, bool followLink = false);

// Anything at the path, a link not followed (a dangling one counts).
bool PathExists(const wxString& path);
// A folder, not a link to one.
bool IsRealFolder(const wxString& path);
// A folder, or a link to one.
bool IsFolderOrLinkToOne(const wxString& path);
// A regular file, or with `followLink` also a link to one.
bool IsRegularFile(const wxString& path, bool followLink = false);
// Both paths name the same file or folder (links not followed).
bool IsSameEntry(const wxString& a, const wxString& b);

// True when the file system holding `folder` gives in its listings the inode numbers of the
// files themselves, so that a listing's number can stand for a status call's.
bool ListingGivesTrueInodes(const wxString& folder);

// Gives the path these permission bits.
bool SetPermissions(const wxString& path, unsigned mode, int* error = nullptr);

// A folder held open, so that many of its files are looked at without walking its path for
// each one.
class OpenFolder {
public:
    // Not open when the folder cannot be opened.
    explicit OpenFolder(const wxString& folder);
    ~OpenFolder();
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    bool IsOpen() const { return fd_ >= 0; }
    // The open folder's descriptor, -1 when not open.
    int Handle() const { return fd_; }
    // Holds `folder` instead (none when empty).
    void Reset(const wxString& folder);
    // The size of the regular file `nativeName` of the folder (a name in the file system's
    // encoding, without separator), a link followed; false for anything else.
    bool RegularFileSize(const char* nativeName, int64_t& size) const;

private:
    int fd_ = -1;
};
