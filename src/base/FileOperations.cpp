/*
 * Removes single files, copies folder trees and scales images, reporting through return values and
 * collected texts rather than by showing messages. A removal looks at the path once, tries the
 * plain way if the entry is unprotected, and otherwise goes through the optional question and
 * lifts write protection before one last attempt. A tree copy recurses folder by folder, with all
 * levels adding to one list of texts and carrying the outermost target along unchanged. The
 * scaling works on an image in memory and touches no file.
 */
#include "base/FileOperations.h"

#include "base/UserMessage.h"
#include "base/UserQuestions.h"
#include "platform/DirectoryListing.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/PathStatus.h"
#include "platform/Paths.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

#include <algorithm>
#include <vector>

namespace {

bool Exists(const wxString& path, PathStatus& st)
{
    return StatusOf(path, st);
}

// Protected: the user may not write it, or its owner's write bit is off (so that a read-only
// file is treated alike whoever runs the program).
bool IsProtected(const wxString& path, const PathStatus& st)
{
    // Deleting a link removes the link itself, so the permissions of what it points to do not
    // matter.
    if (st.kind == FileKind::Link)
        return false;
    // Mode 0444 & 0200 is 0, so such a file is protected even for a user the system would let
    // write it.
    return !IsWritableByUser(path) || (st.mode & 0200) == 0;
}

// Files only: a folder standing at the path stays.
bool RemoveEntry(const wxString& path)
{
    return RemoveFile(path);
}

wxString CopyFailedText(const wxString& from, const wxString& to)
{
    // One pass over the text, so that a path holding "To" is left as it is.
    const wxString text = Translate("Could not copy From to To !");
    const size_t fromPos = text.find("From");
    // The search for "To" starts behind "From", so only a "To" after it is found. In the
    // untranslated text "From" is at 15 and "To" at 23, which leaves Mid(19, 4), " to ", between
    // the two paths. A translation lacking either word in this order is returned without paths.
    const size_t toPos = fromPos == wxString::npos ? text.find("To") : text.find("To", fromPos + 4);
    if (fromPos == wxString::npos || toPos == wxString::npos)
        return text;
    return text.Left(fromPos) + from + text.Mid(fromPos + 4, toPos - fromPos - 4) + to +
           text.Mid(toPos + 2);
}

bool EntryNames(const wxString& folder, std::vector<wxString>& names)
{
    std::vector<DirectoryEntry> entries;
    if (!ListDirectory(folder, entries))
        return false;
    for (const DirectoryEntry& entry : entries)
        names.push_back(entry.name);
    return true;
}

bool CopyTree(const wxString& sourceFolder, const wxString& targetFolder, const wxString& outerTarget,
              std::vector<wxString>& texts)
{
    const wxString source = EnsureTrailingSeparator(sourceFolder);
    const wxString target = EnsureTrailingSeparator(targetFolder);
    if (!IsFolderOrLinkToOne(target) && !MakeFolderPath(target)) {
        wxString text = "%s could not be created!";
        text.Replace("%s", target);
        texts.push_back(text);
        return false;
    }
    std::vector<wxString> names;
    // The target was made before this listing, so an empty source still gives an empty target
    // folder, and a target directly inside the source turns up among the names.
    if (!EntryNames(source, names)) {
        texts.push_back(CopyFailedText(source, target));
        return false;
    }
    for (const wxString& name : names) {
        const wxString from = source + name;
        const wxString to = target + name;
        PathStatus st;
        if (!Exists(from, st))
            continue;
        // The result of the nested call is dropped on purpose: its texts are already in the shared
        // list, and the remaining names here are still copied.
        if (st.kind == FileKind::Folder) {
            // A target inside the source is not copied into itself.
            if (EnsureTrailingSeparator(from) != outerTarget)
                CopyTree(from, to, outerTarget, texts);
            continue;
        }
        if (st.kind == FileKind::Link && IsFolderOrLinkToOne(from))
            continue;
        if (PathExists(to))
            continue;
        // The first file that fails ends this folder: later names are not tried, and what was
        // copied before stays.
        if (!CopyNoReplace(from, to)) {
            texts.push_back(CopyFailedText(from, to));
            return false;
        }
    }
    return true;
}

} // namespace

FileRemoval RemoveFileChecked(const wxString& path, UserQuestions* questions,
                              const wxString& question)
{
    PathStatus st;
    if (!Exists(path, st))
        return FileRemoval::Failed;
    // An unprotected file whose removal fails is treated from here on like a protected one:
    // question, then a second attempt.
    if (!IsProtected(path, st) && RemoveEntry(path))
        return FileRemoval::Removed;
    if (questions && !question.empty()) {
        const wxString text = MessageTokens().Star(PathLeaf(path)).Apply(question);
        if (!questions->Ask({QuestionKind::BeforeDeleting, text, wxString()}))
            return FileRemoval::Kept;
    }
    if (st.kind != FileKind::Link)
        MakeOwnerWritable(path);
    return RemoveEntry(path) ? FileRemoval::Removed : FileRemoval::Failed;
}

FolderTreeCopy CopyFolderTree(const wxString& source, const wxString& target)
{
    FolderTreeCopy copy;
    copy.Copied = CopyTree(source, target, EnsureTrailingSeparator(target), copy.Texts);
    return copy;
}

wxImage ScaleImageToFit(const wxImage& image, int boxWidth, int boxHeight)
{
    if (!image.IsOk() || boxWidth <= 0 || boxHeight <= 0)
        return wxImage();
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    if (w <= 0 || h <= 0)
        return wxImage();
    int width = boxHeight;
    int height = boxHeight;
    if (w > h) {
        width = boxWidth;
        // The cast cuts the fraction off: 3000 x 2000 in a box 800 wide gives 800 x 533. Only the
        // box width counts here, as only the box height does for a portrait image.
        height = static_cast<int>(static_cast<double>(boxWidth) / w * h);
    } else if (w < h) {
        width = static_cast<int>(static_cast<double>(boxHeight) / h * w);
        height = boxHeight;
    }
    // A very thin picture keeps at least one pixel across.
    return image.Scale(std::max(width, 1), std::max(height, 1), wxIMAGE_QUALITY_NORMAL);
}

wxString FolderNotDeletedMessage()
{
    return Translate("Folder '*' could not be deleted - it (or one of its files) is probably "
                     "opened in another application");
}
