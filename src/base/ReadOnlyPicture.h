// Pictures the user has made read-only are never rewritten: a rename over them needs only the
// folder's permission, so every tool that rewrites a picture asks here first.
#pragma once

#include <wx/string.h>

#include <sys/stat.h>

// True when the picture's owner may not write it (no owner write bit, as in mode 0444), or when
// this process, not being root, may not write it. False for a file that is not there.
bool IsReadOnlyPicture(const wxString& path);
// The same for a picture already examined with stat.
bool IsReadOnlyPicture(const wxString& path, const struct stat& st);
