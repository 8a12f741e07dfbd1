#include "filechanges/PictureDeletion.h"

#include "base/FolderRecords.h"
#include "base/PictureDatabase.h"
#include "base/UserMessage.h"
#include "filechanges/PictureFollowers.h"
#include "platform/FileSystem.h"
#include "platform/PathStatus.h"
#include "platform/Paths.h"

#include <wx/wxsqlite3.h>

#include <cerrno>

namespace {

wxString StemOf(const wxString& leaf)
{
    const int dot = leaf.Find('.', true);
    return dot <= 0 ? leaf : leaf.Left(dot);
}

wxString NotRemovedText(const wxString& path, int error)
{
    const wxString failed = MessageTokens().Star(path).Apply(
        Translate("File '*' could not be deleted - it is probably used in another application"));
    return FileFailureText(failed, path, error);
}

bool IsProtected(const wxString& path)
{
    PathStatus status;
    StatusOf(path, status);
    // 0200: the owner's write bit.
    return status.kind != FileKind::Link &&
           ((status.mode & 0200) == 0 || !IsWritableByUser(path));
}

// Another file of the event folder bearing the same name: the files of the sub-folders are
// then not this picture's alone.
bool StemShared(const std::vector<DirectoryEntry>& listing, const wxString& leaf)
{
    const wxString stem = StemOf(leaf);
    for (const DirectoryEntry& e : listing)
        if (!e.isFolder && e.name != leaf && StemOf(e.name) == stem)
            return true;
    return false;
}

} // namespace

PictureDeletion::PictureDeletion(wxSQLite3Database* db, const wxString& masterFolder,
                                 const wxString& path, int fallbackFolderIndex)
    : db_(db), masterFolder_(masterFolder), path_(path), fallbackFolderIndex_(fallbackFolderIndex)
{
    const wxString folder = ParentFolder(path);
    // Only a picture of an event folder has followers; the files of its sub-folders follow
    // no one but their pictures.
    if (!HasFollowers(folder, masterFolder))
        return;
    PictureFollowers followers;
    if (!followers.Read(folder))
        return;
    eventFolder_ = folder;
    const std::vector<DirectoryEntry> listing = followers.TakeListing();
    if (!StemShared(listing, PathLeaf(path)))
        followers_ = followers.FilesOf(StemOf(PathLeaf(path)));
}

wxString PictureDeletion::Question(const wxString& question) const
{
    if (followers_.empty())
        return question;
    wxString text = question + "\n\n" + Translate("Its files in the sub-folders go with it:");
    for (const wxString& follower : followers_)
        text += "\n" + follower.Mid(eventFolder_.length());
    return text;
}

PictureDeletion::Result PictureDeletion::Run(const wxString& question, const wxString& caption,
                                             const std::function<bool()>& stillWanted)
{
    if (!question.empty() && !AskBeforeDeleting(Question(question), caption))
        return Result::Declined;
    if (stillWanted && !stillWanted())
        return Result::Declined;
    return Delete();
}

bool PictureDeletion::DeleteRows(wxString& error)
{
    struct Row {
        wxString name;
        int folderIndex;
    };
    std::vector<Row> rows;
    try {
        int index = GetFolderIndexInside(*db_, ParentFolder(path_), masterFolder_);
        if (index < 0)
            index = fallbackFolderIndex_;
        if (index >= 0)
            rows.push_back({PathLeaf(path_), index});
        for (const wxString& follower : followers_) {
            const int own = GetFolderIndexInside(*db_, ParentFolder(follower), masterFolder_);
            if (own >= 0)
                rows.push_back({PathLeaf(follower), own});
        }
        if (rows.empty())
            return true;
        db_->Begin();
        for (const Row& row : rows) {
            wxSQLite3Statement remove =
                db_->PrepareStatement("DELETE FROM Files WHERE FileName = ? AND FolderIndex = ?");
            remove.Bind(1, row.name);
            remove.Bind(2, row.folderIndex);
            remove.ExecuteUpdate();
        }
        db_->ExecuteUpdate("UPDATE TableNumbers SET MaxId = (SELECT MAX(id) FROM Files), "
                           "RecordedNumberOfRows = (SELECT COUNT(*) FROM Files)");
        db_->Commit();
        return true;
    } catch (const wxSQLite3Exception& e) {
        RollbackIfOpen(*db_);
        error = e.GetMessage();
        return false;
    }
}

PictureDeletion::Result PictureDeletion::Delete()
{
    const FileKind picture = KindOf(path_);
    if (picture == FileKind::Missing || picture == FileKind::Folder) {
        ShowTranslatedMessage(
            NotRemovedText(path_, picture == FileKind::Missing ? ENOENT : EISDIR));
        return Result::Missing;
    }
    // Gone meanwhile or turned into something else: such a follower is no file to delete.
    std::vector<wxString> followers;
    for (const wxString& follower : followers_) {
        const FileKind kind = KindOf(follower);
        if (kind != FileKind::Missing && kind != FileKind::Folder)
            followers.push_back(follower);
    }
    followers_ = followers;

    std::vector<wxString> files{path_};
    files.insert(files.end(), followers_.begin(), followers_.end());
    std::vector<wxString> toLift;
    for (const wxString& file : files) {
        if (!IsProtected(file))
            continue;
        const wxString question = MessageTokens().Star(PathLeaf(file)).Apply(
            Translate("File '*' is protected against removal.\n\nRemove just the same?"));
        if (!AskBeforeDeleting(question, wxString()))
            return Result::Declined;
        toLift.push_back(file);
    }

    if (db_ && db_->IsOpen()) {
        wxString error;
        if (!DeleteRows(error)) {
            ShowMessage("The picture '*' was not deleted: the database could not be changed (x?)",
                        MessageTokens().Star(path_).X(error));
            return Result::RowFailed;
        }
    }
    for (const wxString& file : toLift)
        MakeOwnerWritable(file);
    int error = 0;
    if (!RemoveFile(path_, &error)) {
        // The picture stays, and with it everything that follows it.
        ShowTranslatedMessage(NotRemovedText(path_, error));
        return Result::FileFailed;
    }
    for (const wxString& follower : followers_)
        if (!RemoveFile(follower, &error))
            ShowTranslatedMessage(NotRemovedText(follower, error));
    return Result::Deleted;
}
