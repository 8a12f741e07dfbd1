#include "filechanges/RenamePlan.h"

#include "filechanges/PictureFollowers.h"
#include "platform/Paths.h"

#include <wx/wxsqlite3.h>

#include <algorithm>
#include <cerrno>

RenamePlan::Outcome RenamePlan::Execute(wxSQLite3Database& db)
{
    record_ = RenameRecord();
    problem_.clear();
    companionsRenamed_ = 0;
    // The event folder is read once, now: for its companions and for the change's journal.
    PictureFollowers followers;
    const bool eventListed = !companionFolder_.empty() && followers.Read(companionFolder_);
    std::vector<FileWithRows> files;
    std::vector<wxString> oldRowNames;
    files.reserve(targets_.size());
    oldRowNames.reserve(targets_.size());
    try {
        std::map<int, std::map<wxString, std::vector<wxString>>> rowsByFolder;
        const auto rowIds = [&](int folderIndex, const wxString& fileName) {
            if (folderIndex < 0)
                return std::vector<wxString>();
            auto rows = rowsByFolder.find(folderIndex);
            if (rows == rowsByFolder.end())
                rows = rowsByFolder.emplace(folderIndex, ReadFolderRowIds(db, folderIndex)).first;
            const auto found = rows->second.find(fileName);
            return found == rows->second.end() ? std::vector<wxString>() : found->second;
        };
        for (const CaptionTarget& t : targets_) {
            if (t.oldName == t.newName)
                continue;
            const wxString& ext = t.extension.empty() ? extension_ : t.extension;
            files.push_back({{t.folder + t.oldName + ext, t.folder + t.newName + ext, wxString(), false},
                             rowIds(t.folderIndex, t.oldName + ext),
                             t.newName + ext});
            oldRowNames.push_back(t.oldName + ext);
            const size_t added = followers.Add(db, masterFolder_, t.oldName, t.newName, wxString(),
                                               true, files);
            for (size_t k = files.size() - added; k < files.size(); ++k)
                oldRowNames.push_back(PathLeaf(files[k].file.from));
        }
    } catch (const wxSQLite3Exception& e) {
        problem_ = e.GetMessage();
        return Outcome::DatabaseFailed;
    }
    FileRenameBatch batch;
    if (eventListed)
        batch.KnowListing(companionFolder_, followers.TakeListing());
    wxString databaseError;
    switch (RenameFilesWithRows(db, files, batch, &databaseError)) {
    case BatchOutcome::RenameFailed:
        if (batch.FailedError() == EEXIST) {
            problem_ = batch.FailedTo();
            return Outcome::TargetExists;
        }
        problem_ = batch.FailedFrom();
        problemError_ = batch.FailedError();
        return Outcome::RenameFailed;
    case BatchOutcome::DatabaseFailed:
        problem_ = databaseError;
        return Outcome::DatabaseFailed;
    case BatchOutcome::JournalFailed:
        return Outcome::JournalFailed;
    case BatchOutcome::Done:
        break;
    }
    record_.back.reserve(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        if (!batch.Reached(i))
            continue;
        PlannedRename& done = files[i].file;
        if (done.optional)
            ++companionsRenamed_;
        record_.back.push_back({{std::move(done.to), std::move(done.from), wxString(), done.optional},
                                std::move(files[i].rowIds), std::move(oldRowNames[i])});
    }
    if (!targets_.empty())
        record_.eventFolder = targets_.front().folder;
    return Outcome::Done;
}

bool UndoRename(wxSQLite3Database& db, const RenameRecord& record, wxString* problem)
{
    FileRenameBatch batch;
    wxString databaseError;
    switch (RenameFilesWithRows(db, record.back, batch, &databaseError)) {
    case BatchOutcome::Done:
        return true;
    case BatchOutcome::RenameFailed:
        if (problem)
            *problem = batch.FailedFrom();
        return false;
    case BatchOutcome::DatabaseFailed:
        if (problem)
            *problem = databaseError;
        return false;
    case BatchOutcome::JournalFailed:
        return false;
    }
    return false;
}
