// Making, moving and flushing folders.
#pragma once

#include <wx/string.h>

#include <functional>

// Makes one folder (its parent must exist). An existing folder (or link to one) counts as made
// when `existingIsFine`; anything else in the way fails with EEXIST. On failure `error` (when
// given) receives the errno value.
bool MakeFolder(const wxString& path, int* error = nullptr, bool existingIsFine = true,
                unsigned mode = 0777);

// Makes the folder and every missing one above it.
bool MakeFolderPath(const wxString& path, int* error = nullptr, unsigned mode = 0777);

// Told each file or folder that reached its place below the target; a folder's `to` ends with
// the separator.
using MovedEntry = std::function<void(const wxString& from, const wxString& to)>;

// Moves the tree at `from` to the new folder `to`, which must not exist: each file by a rename
// that replaces nothing, or where the rename cannot cross file systems by a whole copy and the
// removal of the source; each folder after its contents, and the emptied source folders go.
// Links are moved as links. Stops at the first failure: `error` then holds its errno value and
// `failedAt` (when given) its path; what moved stays moved.
bool MoveTree(const wxString& from, const wxString& to, int* error = nullptr,
              wxString* failedAt = nullptr, const MovedEntry& moved = MovedEntry());

// Flushes the folder itself, so that the names made or changed in it last. Site
// "fsync-folder", by the folder's path.
bool FlushFolder(const wxString& folder, int* error = nullptr);
