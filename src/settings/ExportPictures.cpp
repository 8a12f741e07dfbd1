/*
 * Plans where each exported picture goes and makes the copies one at a time. PlanExportItem turns
 * a source path and a layout into an ExportItem, which ExportPicture checks and carries out. One
 * ExportRun shared by the calls of an export limits the clean-up of leftovers to once per folder,
 * and FinishExport follows the last copy.
 */
#include "settings/ExportPictures.h"

#include "base/UserMessage.h"
#include "platform/DirectoryListing.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/PathStatus.h"
#include "platform/Paths.h"
#include "platform/TemporaryNames.h"

#include <wx/tokenzr.h>

#include <algorithm>

namespace {

// Empty tokens are dropped, so leading, doubled and trailing separators do not count:
// "/data//pics/" gives "data" and "pics".
std::vector<wxString> Components(const wxString& path)
{
    std::vector<wxString> parts;
    wxStringTokenizer tokens(path, PathSeparator(), wxTOKEN_STRTOK);
    while (tokens.HasMoreTokens())
        parts.push_back(tokens.GetNextToken());
    return parts;
}

// Removes the hidden copies on their way to their names that a killed export left in `folder`;
// nothing else there is touched.
void ClearCutShortCopies(const wxString& folder)
{
    std::vector<DirectoryEntry> entries;
    if (!ListDirectory(StripTrailingSeparator(folder), entries))
        return;
    for (const DirectoryEntry& entry : entries) {
        const std::optional<TemporaryName> temporary = ParseTemporaryName(entry.name);
        if (entry.isFolder || entry.isLink || !temporary || !temporary->hidden ||
            temporary->kind != TemporaryKind::Copy)
            continue;
        ClearStaleTemporary(JoinPath(folder, entry.name));
    }
}

} // namespace

wxString EventFolderOfPicture(const wxString& picturePath, const wxString& masterFolder)
{
    if (IsPathInside(picturePath, masterFolder)) {
        // With master folder "/data/pics" (2 parts), "/data/pics/2010s/2013/Beach/Email/a.jpg" has
        // 7 parts and index 4 is "Beach". A picture lying directly in the year folder has only 5,
        // under the needed 6, and gets its parent's name, "2013".
        const std::vector<wxString> root = Components(masterFolder);
        const std::vector<wxString> path = Components(picturePath);
        // decade, year, event folder and at least the file itself
        if (path.size() >= root.size() + 4)
            return path[root.size() + 2];
    }
    return PathLeaf(ParentFolder(picturePath));
}

ExportItem PlanExportItem(const wxString& source, ExportLayout layout,
                          const wxString& folderName, const wxString& masterFolder)
{
    ExportItem item;
    item.Source = source;
    const wxString leaf = PathLeaf(source);
    switch (layout) {
    case ExportLayout::FolderOfItsOwn:
        item.SubFolder = folderName;
        item.FileName = leaf;
        break;
    case ExportLayout::TreeStructure:
        item.SubFolder = EventFolderOfPicture(source, masterFolder);
        item.FileName = leaf;
        break;
    case ExportLayout::NoStructure:
        // SubFolder stays empty, so the copy goes into the destination itself. The event name in
        // front keeps equal file names from different events apart: "Beach--a.jpg" and
        // "Hike--a.jpg".
        item.FileName = EventFolderOfPicture(source, masterFolder) + "--" + leaf;
        break;
    }
    return item;
}

// The refusals made before a folder or copy is attempted leave error untouched, so a caller that
// reads it has to initialise it. Folders already made stay when a later step fails.
ExportResult ExportPicture(const ExportItem& item, const wxString& destination, int* error,
                           ExportRun* run)
{
    if (!IsRegularFile(item.Source, true))
        return ExportResult::MissingSource;
    if (destination.empty() || !IsFolderOrLinkToOne(StripTrailingSeparator(destination)))
        return ExportResult::Failed;
    if (!IsSafePathComponent(item.FileName))
        return ExportResult::Failed;
    wxString folder = EnsureTrailingSeparator(destination);
    const std::vector<wxString> levels = Components(item.SubFolder);
    // A sub-folder made of separators alone, such as "/", has no levels; it is refused instead of
    // being taken for the destination itself.
    if (!item.SubFolder.empty() && levels.empty())
        return ExportResult::Failed;
    // All levels are checked before the first is created, so a bad second level leaves no
    // half-made tree.
    if (!std::all_of(levels.begin(), levels.end(), IsSafePathComponent))
        return ExportResult::Failed;
    for (const wxString& level : levels) {
        folder = JoinPath(folder, level);
        if (!PathExists(folder) && !MakeFolder(folder, error))
            return ExportResult::Failed;
        // Tested at every level before going deeper: a link here would lead the next folder or the
        // copy elsewhere. A file of that name fails here too.
        if (!IsRealFolder(folder))
            return ExportResult::Failed;
        folder = EnsureTrailingSeparator(folder);
    }
    const wxString target = JoinPath(folder, item.FileName);
    if (!IsPathInside(target, destination))
        return ExportResult::Failed;
    // insert reports true only for a folder not yet in the set, so the clean-up runs once per
    // folder, however many pictures go there.
    if (run && run->folders.insert(folder).second)
        ClearCutShortCopies(folder);
    return CopyNoReplace(item.Source, target, error, false) ? ExportResult::Copied
                                                              : ExportResult::Failed;
}

bool FinishExport(const wxString& destination)
{
    return SyncFileSystem(destination);
}

wxString ExportSummary(long exported, long failed)
{
    wxString text = MessageTokens().X(exported).Plural(exported).Apply(
        Translate("Export terminated: x? pictures? exported"));
    if (failed > 0)
        text += MessageTokens().X(failed).Plural(failed).Apply(
            Translate(", x? pictures? could not be copied"));
    return text;
}
