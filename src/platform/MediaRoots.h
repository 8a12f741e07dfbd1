// Where removable media and the phones and cameras the desktop mounts show up, and where a
// camera's "DCIM" folder lies on them.
#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

// A field of /proc/self/mountinfo with its octal escapes ("\040" for a blank) decoded.
wxString DecodeMountField(const std::string& field);

// The field at `index` (from 0) of a mountinfo line, as it stands: fields are separated by
// blanks only. Empty when the line has fewer fields.
std::string MountInfoField(const std::string& line, size_t index);

// The mount points of a mountinfo text that lie below /media/, /run/media/ or /mnt/, sorted.
std::vector<wxString> RemovableMountPoints(const std::string& mountinfo);

// The roots in the order they are searched: `configuredRoots` (colon-separated) when not
// empty, else the removable mount points of `mountinfo`; then the folders directly in
// `gvfsFolder` (when given), in sorted order.
std::vector<wxString> MediaRootsFrom(const wxString& configuredRoots, const std::string& mountinfo,
                                     const wxString& gvfsFolder);

// The same for this system: $VARDELO_MEDIA_ROOTS, /proc/self/mountinfo and
// $XDG_RUNTIME_DIR/gvfs.
std::vector<wxString> MediaRoots();

// The sub-folder of `folder` named `name` without regard to letter case (the exact name
// first); empty when there is none. Links to folders count.
wxString FindFolderNoCase(const wxString& folder, const wxString& name);

// The first "DCIM" folder (any letter case) found directly in a root or in one of its direct
// sub-folders (a phone's storages), roots in order and sub-folders sorted; then the data
// folder's "DCIM" when its "MyPhotos" holds a file. Empty when there is none. The path has no
// trailing separator.
wxString FindCameraFolder(const std::vector<wxString>& roots, const wxString& dataFolder);
