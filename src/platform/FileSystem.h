// File operations that never replace an existing file, and the write-permission helpers.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <functional>

// Renames `from` to `to` and fails (EEXIST) when `to` exists. A rename that only changes the
// letter case on a case-insensitive mount is allowed when both names are the same file.
// On failure `error` (when given) receives the errno value.
bool RenameNoReplace(const wxString& from, const wxString& to, int* error = nullptr);

// Copies the file's bytes and permission bits to a new file; fails when `to` exists. The copy
// is written under a hidden temporary name beside `to` and put in place by a rename that
// replaces nothing, so that no file ever stands under `to` that is not whole. It is flushed to
// disk before the rename, unless the caller flushes a whole batch of copies at once (`flush`
// false, then SyncFileSystem); a partial copy is removed.
bool CopyNoReplace(const wxString& from, const wxString& to, int* error = nullptr,
                   bool flush = true);

struct CopyOptions {
    bool flush = true;
    // The bytes read and written at a time; a buffer of the caller's, or one made for the copy.
    char* buffer = nullptr;
    size_t bufferSize = size_t(1) << 16;
    // The new file's permission bits: the source's, within the mask, with the extra bits.
    unsigned modeMask = 07777;
    unsigned modeExtra = 0;
    // False for files of a medium the user brings: a link there could lead to any file of the
    // user's, so it is not copied.
    bool followLink = true;
    // Told the bytes done after each block.
    std::function<void(int64_t done, int64_t total)> progress;
};

// The copy behind CopyNoReplace, for callers that show progress or keep their own buffer.
// Only a regular file is copied; the source is opened without blocking on a pipe.
bool CopyFileNoReplace(const wxString& from, const wxString& to, const CopyOptions& options,
                       int* error = nullptr);

// Writes `size` bytes to the new file `path` the way a copy is written: under its temporary
// name, flushed, then renamed into place without replacing anything.
bool WriteNewFileNoReplace(const wxString& path, const void* data, size_t size, int mode,
                           int* error = nullptr);

// Flushes everything written to the file system that holds `path`.
bool SyncFileSystem(const wxString& path);

// "Protected": the user may not write the file.
bool IsWritableByUser(const wxString& path);
// Lifts the owner's write (and read) bit.
bool MakeOwnerWritable(const wxString& path);

// Writes `data` to `path` whole through a temporary file in the same folder that is flushed
// and then renamed over `path` (which may exist). Mode is given to the new file. On failure
// `path` is left as it was.
// A kill may leave the temporary, named by AtomicWriteTemporaryPath, behind.
wxString AtomicWriteTemporaryPath(const wxString& path);
bool WriteFileAtomically(const wxString& path, const void* data, size_t size, int mode = 0644,
                         int* error = nullptr);

// Writes all `size` bytes to the descriptor, retrying short writes and interruptions; a write
// that takes nothing fails (EIO) rather than being tried forever. On failure errno, and
// `error` when given, hold the cause. Tests can make it fail at "write".
bool WriteAll(int fd, const void* data, size_t size, int* error = nullptr);
// The same from byte `at` of the file on, whatever its position.
bool WriteAllAt(int fd, const void* data, size_t size, int64_t at, int* error = nullptr);

// True when the path names a symbolic link (not followed).
bool IsSymbolicLink(const wxString& path);

// True when both paths are regular files (links not followed) holding the same bytes; a file
// that cannot be read counts as different.
bool SameFileBytes(const wxString& a, const wxString& b);

// Removes a file (or a link, never what it leads to); a folder at the path stays. On failure
// `error` (when given) receives the errno value.
bool RemoveFile(const wxString& path, int* error = nullptr);
// Removes an empty folder.
bool RemoveEmptyFolder(const wxString& path, int* error = nullptr);

// Removes the tree at `path` entry by entry, deepest first, never following a link, and goes
// on past an entry that cannot be removed. False when anything is left: `error` then holds
// the first failure's errno value and `failedAt` (when given) its path.
bool RemoveTree(const wxString& path, int* error = nullptr, wxString* failedAt = nullptr);
// Copies `length` bytes of the open file `from`, from byte `fromAt`, into the open file `to`
// from byte `toAt`, a piece at a time (the kernel's copy where it has one), and gives `to` the
// length `toAt + length`. Holes of the source stay holes: only its data is read and written.
// On failure `error` (when given) receives the errno value.
bool CopyFileBytes(int from, int64_t fromAt, int to, int64_t toAt, int64_t length,
                   int* error = nullptr);

// True when `length` bytes of the open file `a` from `aAt` equal those of `b` from `bAt`,
// compared a piece at a time where `a` holds data; where `a` has a hole, `b` was left one by
// CopyFileBytes (its length is the caller's to check).
bool SameFileBytesAt(int a, int64_t aAt, int b, int64_t bAt, int64_t length);

// Gives `from` the name `to`, replacing the file there in one step: the one replacement the
// program makes, a file by its own new content. On failure `error` (when given) receives the
// errno value. Tests can make it fail at "replace".
bool ReplaceFile(const wxString& from, const wxString& to, int* error = nullptr);
