#include "base/FileOperations.h"

#include "base/FolderRecords.h"
#include "base/UserMessage.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool Exists(const wxString& path, struct stat& st)
{
    return lstat(path.fn_str(), &st) == 0;
}

// Protected: the user may not write it, or its owner's write bit is off (so that a read-only
// file is treated alike whoever runs the program).
bool IsProtected(const wxString& path, const struct stat& st)
{
    if (S_ISLNK(st.st_mode))
        return false;
    return !IsWritableByUser(path) || (st.st_mode & S_IWUSR) == 0;
}

// Files only: a folder standing at the path stays.
bool RemoveEntry(const wxString& path)
{
    return RemoveFile(path);
}

bool FailRemoval(const wxString& path, const wxString& failureText)
{
    if (!failureText.empty())
        ShowTranslatedMessage(failureText, MessageTokens().Star(path));
    return false;
}

wxString CopyFailedText(const wxString& from, const wxString& to)
{
    // One pass over the text, so that a path holding "To" is left as it is.
    const wxString text = Translate("Could not copy From to To !");
    const size_t fromPos = text.find("From");
    const size_t toPos = fromPos == wxString::npos ? text.find("To") : text.find("To", fromPos + 4);
    if (fromPos == wxString::npos || toPos == wxString::npos)
        return text;
    return text.Left(fromPos) + from + text.Mid(fromPos + 4, toPos - fromPos - 4) + to +
           text.Mid(toPos + 2);
}

bool EntryNames(const wxString& folder, std::vector<wxString>& names)
{
    wxLogNull quiet;
    wxDir dir(folder);
    if (!dir.IsOpened())
        return false;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
         more; more = dir.GetNext(&name))
        names.push_back(name);
    std::sort(names.begin(), names.end());
    return true;
}

bool CopyTree(const wxString& sourceFolder, const wxString& targetFolder, const wxString& outerTarget)
{
    const wxString source = EnsureTrailingSeparator(sourceFolder);
    const wxString target = EnsureTrailingSeparator(targetFolder);
    wxLogNull quiet;
    if (!wxFileName::DirExists(target) && !wxFileName::Mkdir(target, 0777, wxPATH_MKDIR_FULL)) {
        wxString text = "%s could not be created!";
        text.Replace("%s", target);
        ShowTranslatedMessage(text);
        return false;
    }
    std::vector<wxString> names;
    if (!EntryNames(source, names)) {
        ShowTranslatedMessage(CopyFailedText(source, target));
        return false;
    }
    for (const wxString& name : names) {
        const wxString from = source + name;
        const wxString to = target + name;
        struct stat st {};
        if (!Exists(from, st))
            continue;
        if (S_ISDIR(st.st_mode)) {
            // A target inside the source is not copied into itself.
            if (EnsureTrailingSeparator(from) != outerTarget)
                CopyTree(from, to, outerTarget);
            continue;
        }
        if (S_ISLNK(st.st_mode) && wxFileName::DirExists(from))
            continue;
        struct stat existing {};
        if (Exists(to, existing))
            continue;
        if (!CopyNoReplace(from, to)) {
            ShowTranslatedMessage(CopyFailedText(from, to));
            return false;
        }
    }
    return true;
}

} // namespace

bool RemoveFileChecked(const wxString& path, const wxString& question, const wxString& failureText)
{
    struct stat st {};
    if (!Exists(path, st))
        return FailRemoval(path, failureText);
    if (!IsProtected(path, st) && RemoveEntry(path))
        return true;
    if (!question.empty()) {
        const wxString text = MessageTokens().Star(PathLeaf(path)).Apply(question);
        if (!AskBeforeDeleting(text, wxString()))
            return false;
    }
    if (!S_ISLNK(st.st_mode))
        MakeOwnerWritable(path);
    if (!RemoveEntry(path))
        return FailRemoval(path, failureText);
    return true;
}

PictureDeletion DeletePictureWithRow(wxSQLite3Database* db, const wxString& masterFolder,
                                     const wxString& path, int fallbackFolderIndex)
{
    const wxString failureText =
        Translate("File '*' could not be deleted - it is probably used in another application");
    struct stat st {};
    if (!Exists(path, st)) {
        FailRemoval(path, failureText);
        return PictureDeletion::Kept;
    }
    const bool isProtected = IsProtected(path, st);
    if (isProtected) {
        const wxString question = MessageTokens().Star(PathLeaf(path)).Apply(
            Translate("File '*' is protected against removal.\n\nRemove just the same?"));
        if (!AskBeforeDeleting(question, wxString()))
            return PictureDeletion::Kept;
    }
    if (db && db->IsOpen()) {
        wxString error;
        FileRowDeletion row = FileRowDeletion::Failed;
        try {
            int folderIndex = GetFolderIndexInside(*db, ParentFolder(path), masterFolder);
            if (folderIndex < 0)
                folderIndex = fallbackFolderIndex;
            row = folderIndex < 0 ? FileRowDeletion::NotRecorded
                                  : DeleteFileRow(*db, PathLeaf(path), folderIndex, &error);
        } catch (const wxSQLite3Exception& e) {
            error = e.GetMessage();
        }
        if (row == FileRowDeletion::Failed) {
            ShowMessage("The picture '*' was not deleted: the database could not be changed (x?)",
                        MessageTokens().Star(path).X(error));
            return PictureDeletion::RowFailed;
        }
    }
    if (isProtected && !S_ISLNK(st.st_mode))
        MakeOwnerWritable(path);
    if (!RemoveEntry(path)) {
        FailRemoval(path, failureText);
        return PictureDeletion::FileFailed;
    }
    return PictureDeletion::Deleted;
}

bool CopyFolderTree(const wxString& source, const wxString& target)
{
    return CopyTree(source, target, EnsureTrailingSeparator(target));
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
