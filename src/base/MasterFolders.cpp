/*
 * Finds the master folders that lie directly inside another one by listing it and sifting out the
 * entries that do not qualify. MasterFoldersInside runs the same sifting with a test that accepts
 * every path, so the two listings differ only in the question of write permission.
 * FurtherMasterFolderPath only builds a path and does not look at the disk.
 */
#include "base/MasterFolders.h"

#include "base/PictureNames.h"
#include "platform/DirectoryListing.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <algorithm>
#include <vector>

namespace {

bool IsDecadeName(const wxString& name)
{
    // Left(4) returns a shorter text whole, so without the length test a name such as "123" would
    // count as a decade.
    return name.length() >= 4 && IsNumericText(name.Left(4));
}

bool IsExcludedName(const wxString& name)
{
    if (name.StartsWith(".") || IsDecadeName(name) || name == "lost+found")
        return true;
    const wxString extension = FileExtension(name);
    return extension == "db" || extension == "dat" || name.Contains("Corvane");
}

} // namespace

void ListFurtherMasterFolders(const wxString& baseMasterFolder, wxArrayString& list,
                              const std::function<bool(const wxString& path)>& writable)
{
    std::vector<DirectoryEntry> entries;
    // A folder that cannot be listed leaves `list` as it was, which looks the same to the caller
    // as one without further master folders.
    if (!ListDirectory(baseMasterFolder, entries))
        return;
    for (const DirectoryEntry& entry : entries) {
        if (!entry.isFolder || entry.isLink || IsExcludedName(entry.name))
            continue;
        const wxString path = JoinPath(baseMasterFolder, entry.name);
        if (!(writable ? writable(path) : IsWritableByUser(path)))
            continue;
        list.Add(entry.name);
    }
}

std::vector<wxString> MasterFoldersInside(const wxString& masterFolder)
{
    wxArrayString names;
    ListFurtherMasterFolders(masterFolder, names, [](const wxString&) { return true; });
    std::vector<wxString> paths;
    for (const wxString& name : names)
        paths.push_back(EnsureTrailingSeparator(JoinPath(masterFolder, name)));
    return paths;
}

wxString FurtherMasterFolderPath(const wxString& baseMasterFolder, const wxString& name)
{
    // The name becomes part of a path, so one that could lead out of the base folder is refused.
    if (!IsSafePathComponent(name))
        return wxString();
    return EnsureTrailingSeparator(JoinPath(baseMasterFolder, name));
}
