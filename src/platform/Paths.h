// Path helpers: every path the program builds goes through these, so the separator and the
// rules for names that reach a path live in one place.
#pragma once

#include <wx/string.h>

// The platform separator as text ("/").
wxString PathSeparator();

wxString EnsureTrailingSeparator(const wxString& path);
wxString StripTrailingSeparator(const wxString& path);

// Folder + one name; a separator is inserted only when the folder lacks one.
wxString JoinPath(const wxString& folder, const wxString& component);

// The last `count` components of a path, joined by the separator, without a trailing one:
// LastPathComponents("/a/b/c/", 2) == "b/c".
wxString LastPathComponents(const wxString& path, int count);

// The last component, without separators: "/a/b/c/" and "/a/b/c" give "c".
wxString PathLeaf(const wxString& path);

// The folder that holds the path, ending with a separator: "/a/b/c/" and "/a/b/c" give "/a/b/".
wxString ParentFolder(const wxString& path);

// True when `path` is `root` itself or lies below it, compared component by component after
// resolving "." and ".." lexically (no symbolic links are followed).
bool IsPathInside(const wxString& path, const wxString& root);

// A single file or folder name that may be joined into a path: not empty, not "." or "..",
// without "/" and NUL.
bool IsSafePathComponent(const wxString& name);

// File-name comparisons that ignore letter case (extensions, "DCIM", "Email", ...).
bool EqualsNoCase(const wxString& a, const wxString& b);
// The extension after the last full stop of the name, or empty.
wxString FileExtension(const wxString& fileName);
bool HasExtensionNoCase(const wxString& fileName, const wxString& extension);
