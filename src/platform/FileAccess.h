// Opening, reading and finishing whole files by descriptor, for writers of their own formats.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <string>

// Opens a new file for writing: fails (EEXIST) when anything stands at `path`, and never
// follows a link there. The descriptor, or -1 with `error` (when given) holding the errno
// value.
int CreateNewFile(const wxString& path, unsigned mode, int* error = nullptr);

// Flushes the file to the disk (when `flush`) and closes it; the descriptor is closed also on
// failure.
bool FinishNewFile(int fd, bool flush = true, int* error = nullptr);

// The whole content of the regular file `path` (a link is not followed, a pipe never blocks),
// at most `limit` bytes: a longer file fails with EFBIG.
bool ReadFileBytes(const wxString& path, std::string& bytes, int* error = nullptr,
                   size_t limit = size_t(1) << 30);
