// A write that failed for want of room, told in one message that names the full disk's
// folder, for every change that writes (renames with their rows, transfers).
#pragma once

#include <wx/string.h>

class wxSQLite3Exception;

// ENOSPC or EDQUOT: the file system, or the user's share of it, has no room left.
bool IsDiskFull(int error);

// The errno that stopped a database write: ENOSPC when SQLite found the disk full, else 0.
int WriteErrorOf(const wxSQLite3Exception& failure);

// The message for a write into `where` that failed with `error`: that the disk is full and
// where (only that it is full when `where` is empty), translated; empty for any other error.
wxString DiskFullText(int error, const wxString& where);
