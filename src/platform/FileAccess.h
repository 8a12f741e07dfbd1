// One file's calls by descriptor: opening, reading, flushing and finishing, for the writers of
// whole files and of pictures. Each gives the errno value through `error` (when given) on
// failure, so that its caller can name the cause. Tests can make the calls fail at the sites
// named beside them.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>

struct stat;

// Opens a regular file to read and tells its status. A link is refused (ELOOP) unless
// `followLink`; anything but a regular file is refused (EISDIR for a folder, else EINVAL), and
// the open never blocks on a pipe. -1 on failure.
int OpenFileToRead(const wxString& path, struct stat& status, bool followLink,
                   int* error = nullptr);
// Opens a new file for writing or, when `readBack`, for writing and reading: fails (EEXIST)
// when anything stands at `path`, and never follows a link there. -1 on failure. Site "create".
int CreateNewFile(const wxString& path, unsigned mode, int* error = nullptr,
                  bool readBack = false);
// Reads `size` bytes from byte `at` on, fewer only where the file ends or a read fails.
size_t ReadFileAtMost(int fd, void* into, size_t size, int64_t at, int* error = nullptr);
// Reads exactly `size` bytes from byte `at` on; a file that ends before gives EIO.
bool ReadFileAt(int fd, void* into, size_t size, int64_t at, int* error = nullptr);
// Whether the open file holds exactly `bytes` from byte `at` on, read through the descriptor a
// piece at a time. False when a byte differs or the file ends first (`error` 0), or when a read
// fails (its errno value).
bool FileHoldsBytesAt(int fd, int64_t at, const void* bytes, size_t size, int* error = nullptr);
// The status of the open file.
bool StatusOfFile(int fd, struct stat& status, int* error = nullptr);
// Gives the open file its owner and group; for a process that may not, EPERM.
bool SetFileOwner(int fd, unsigned owner, unsigned group, int* error = nullptr);
// Gives the open file its permission bits, whatever the process's mask.
bool SetFileMode(int fd, unsigned mode, int* error = nullptr);
// Flushes the open file's bytes and status to disk. Site "fsync".
bool FlushFile(int fd, int* error = nullptr);

// Flushes the file to the disk (when `flush`) and closes it; the descriptor is closed also on
// failure.
bool FinishNewFile(int fd, bool flush = true, int* error = nullptr);

// The whole content of the regular file `path` (a link is not followed, a pipe never blocks),
// at most `limit` bytes: a longer file fails with EFBIG.
bool ReadFileBytes(const wxString& path, std::string& bytes, int* error = nullptr,
                   size_t limit = size_t(1) << 30);

// Adds `size` bytes at the end of the regular file `path`, made (mode 0600) when missing; a link
// there is refused. Flushed to the disk when `flush`. A record kept beside the changes, not a
// change itself: no test site answers for it, so that the calls a test fails keep their count.
bool AppendToFile(const wxString& path, const void* data, size_t size, bool flush,
                  int* error = nullptr);
