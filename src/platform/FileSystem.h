// File operations that never replace an existing file, and the write-permission helpers.
#pragma once

#include <wx/string.h>

// Renames `from` to `to` and fails (EEXIST) when `to` exists. A rename that only changes the
// letter case on a case-insensitive mount is allowed when both names are the same file.
// On failure `error` (when given) receives the errno value.
bool RenameNoReplace(const wxString& from, const wxString& to, int* error = nullptr);

// Copies the file's bytes and permission bits to a new file; fails when `to` exists. The copy
// is flushed to disk before it counts as done, unless the caller flushes a whole batch of
// copies at once (`flush` false, then SyncFileSystem); a partial copy is removed.
bool CopyNoReplace(const wxString& from, const wxString& to, int* error = nullptr,
                   bool flush = true);

// Flushes everything written to the file system that holds `path`.
bool SyncFileSystem(const wxString& path);

// "Protected": the user may not write the file.
bool IsWritableByUser(const wxString& path);
// Lifts the owner's write (and read) bit.
bool MakeOwnerWritable(const wxString& path);

// Writes `data` to `path` whole through a temporary file in the same folder that is flushed
// and then renamed over `path` (which may exist). Mode is given to the new file. On failure
// `path` is left as it was.
bool WriteFileAtomically(const wxString& path, const void* data, size_t size, int mode = 0644,
                         int* error = nullptr);

// Writes all `size` bytes to the descriptor, retrying short writes and interruptions.
bool WriteAll(int fd, const void* data, size_t size);

// True when the path names a symbolic link (not followed).
bool IsSymbolicLink(const wxString& path);
