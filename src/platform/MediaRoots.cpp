/*
 * Finds the places where removable media and mounted devices appear, and looks for a camera's
 * picture folder in them. MediaRoots reads the environment and the kernel's mount table and hands
 * both as plain text to MediaRootsFrom, which touches the file system only to list the gvfs
 * folder. The mount text passes line by line through field splitting and octal decoding before the
 * prefix test. FindCameraFolder then walks the resulting list, so the order of the roots decides
 * which folder wins. No state is kept between calls: each call looks afresh.
 */
#include "platform/MediaRoots.h"

#include "platform/DataFolders.h"
#include "platform/DirectoryListing.h"
#include "platform/Paths.h"

#include <wx/filefn.h>

#include <algorithm>
#include <fstream>
#include <sstream>

wxString DecodeMountField(const std::string& field)
{
    std::string bytes;
    bytes.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        // An escape needs three characters after the backslash; one cut short at the end of the
        // field is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const char a = field[i + 1], b = field[i + 2], c = field[i + 3];
            // A first digit of at most 3 keeps the value within one byte: "\377" gives 3*64 + 7*8
            // + 7 = 255.
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
                // For "\040" this is 0*64 + 4*8 + 0 = 32, a blank.
                bytes.push_back(static_cast<char>((a - '0') * 64 + (b - '0') * 8 + (c - '0')));
                i += 3;
                continue;
            }
        }
        bytes.push_back(field[i]);
    }
    // The bytes are collected first and converted together, because one character may span several
    // bytes. A failed conversion leaves the text empty, and the bytes are then tried as UTF-8.
    wxString text(bytes.c_str(), *wxConvFileName);
    if (text.empty() && !bytes.empty())
        text = wxString::FromUTF8(bytes.c_str());
    return text;
}

std::string MountInfoField(const std::string& line, size_t index)
{
    size_t start = 0;
    // In "36 35 98:0 / /mnt/a rw", index 4 yields "/mnt/a". A run of blanks counts as one
    // separator, so a field is never empty and an empty result means the line ended too early.
    for (size_t field = 0;; ++field) {
        while (start < line.size() && line[start] == ' ')
            ++start;
        const size_t end = std::min(line.find(' ', start), line.size());
        if (start >= end)
            return std::string();
        if (field == index)
            return line.substr(start, end - start);
        start = end;
    }
}

std::vector<wxString> RemovableMountPoints(const std::string& mountinfo)
{
    std::vector<wxString> points;
    std::istringstream lines(mountinfo);
    std::string line;
    while (std::getline(lines, line)) {
        // Mount id, parent id, device, root, then the mount point. The kernel escapes only
        // blank, tab, line feed and backslash: any other byte, CR, VT and FF included, is part
        // of its field.
        const std::string mountPoint = MountInfoField(line, 4);
        if (mountPoint.empty())
            continue;
        const wxString point = DecodeMountField(mountPoint);
        for (const char* base : {"/media/", "/run/media/", "/mnt/"}) {
            // The length test leaves out a path that is nothing but the prefix, so at least one
            // character must follow it.
            if (point.StartsWith(base) && point.length() > wxStrlen(base)) {
                points.push_back(point);
                break;
            }
        }
    }
    // Sorting comes first because unique drops only neighbouring duplicates, such as two mounts
    // stacked on one mount point.
    std::sort(points.begin(), points.end(), NameLess);
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

namespace {

// The folders directly in `folder`, links to folders included, sorted.
std::vector<wxString> SubFolders(const wxString& folder)
{
    std::vector<wxString> folders;
    std::vector<DirectoryEntry> entries;
    // A folder that can't be listed gives the same empty result as one without sub-folders.
    if (!ListDirectory(folder, entries))
        return folders;
    for (const DirectoryEntry& entry : entries)
        if (entry.isFolder)
            folders.push_back(JoinPath(folder, entry.name));
    return folders;
}

bool HoldsFile(const wxString& folder)
{
    std::vector<DirectoryEntry> entries;
    if (!ListDirectory(folder, entries))
        return false;
    return std::any_of(entries.begin(), entries.end(),
                       [](const DirectoryEntry& e) { return !e.isFolder; });
}

} // namespace

std::vector<wxString> MediaRootsFrom(const wxString& configuredRoots, const std::string& mountinfo,
                                     const wxString& gvfsFolder)
{
    std::vector<wxString> roots;
    if (!configuredRoots.empty()) {
        // The '\0' turns off wxSplit's escape character, so a backslash in a path stays part of
        // it. Empty pieces, as in "/a::/b", are skipped.
        for (const wxString& root : wxSplit(configuredRoots, ':', '\0'))
            if (!root.empty())
                roots.push_back(root);
    } else {
        roots = RemovableMountPoints(mountinfo);
    }
    // These mounts are added after configured roots too, not just after those of the mount table.
    if (!gvfsFolder.empty())
        for (const wxString& mount : SubFolders(gvfsFolder))
            roots.push_back(mount);
    return roots;
}

std::vector<wxString> MediaRoots()
{
    const wxString configured = GetEnvironmentText("VARDELO_MEDIA_ROOTS");
    std::string mountinfo;
    // Configured roots replace the mount table, so it is read only without them. If it can't be
    // opened the text stays empty and adds no roots.
    if (configured.empty()) {
        std::ifstream file("/proc/self/mountinfo");
        std::ostringstream text;
        text << file.rdbuf();
        mountinfo = text.str();
    }
    const wxString runtime = GetEnvironmentText("XDG_RUNTIME_DIR");
    return MediaRootsFrom(configured, mountinfo,
                          runtime.empty() ? wxString() : JoinPath(runtime, "gvfs"));
}

wxString FindFolderNoCase(const wxString& folder, const wxString& name)
{
    const wxString exact = JoinPath(folder, name);
    // With both "DCIM" and "dcim" present, the exact spelling wins whatever the listing order.
    if (wxDirExists(exact))
        return exact;
    std::vector<DirectoryEntry> entries;
    if (!ListDirectory(folder, entries))
        return wxString();
    for (const DirectoryEntry& entry : entries)
        if (entry.isFolder && EqualsNoCase(entry.name, name))
            return JoinPath(folder, entry.name);
    return wxString();
}

wxString FindCameraFolder(const std::vector<wxString>& roots, const wxString& dataFolder)
{
    // One root is searched completely, its sub-folders included, before the next one is tried.
    for (const wxString& root : roots) {
        wxString dcim = FindFolderNoCase(root, "DCIM");
        if (!dcim.empty())
            return dcim;
        for (const wxString& storage : SubFolders(root)) {
            dcim = FindFolderNoCase(storage, "DCIM");
            if (!dcim.empty())
                return dcim;
        }
    }
    if (!dataFolder.empty()) {
        const wxString dcim = JoinPath(dataFolder, "DCIM");
        // Sub-folders alone in "MyPhotos" don't count; an entry that is not a folder must lie
        // directly in it.
        if (HoldsFile(JoinPath(dcim, "MyPhotos")))
            return dcim;
    }
    return wxString();
}
