#include "filechanges/RenamePlan.h"

#include "filechanges/PlannedRenames.h"
#include "platform/Paths.h"

#include <wx/wxsqlite3.h>

#include <cerrno>

RenamePlan::Outcome RenamePlan::Execute(wxSQLite3Database& db)
{
    record_ = RenameRecord();
    problem_.clear();
    companionsRenamed_ = 0;
    PlannedRenames planned(db, masterFolder_);
    try {
        for (const CaptionTarget& t : targets_) {
            if (t.oldName == t.newName)
                continue;
            const wxString& ext = t.extension.empty() ? extension_ : t.extension;
            planned.AddPicture({t.folder + t.oldName + ext, t.folder + t.newName + ext, wxString(), false},
                               planned.RowIdsOf(t.folderIndex, t.oldName + ext), t.newName + ext, true);
        }
    } catch (const wxSQLite3Exception& e) {
        problem_ = e.GetMessage();
        return Outcome::DatabaseFailed;
    }
    FileRenameBatch batch;
    wxString databaseError;
    switch (planned.Run(batch, &databaseError)) {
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
    record_.back.reserve(planned.Size());
    for (size_t i = 0; i < planned.Size(); ++i)
        if (planned.Reached(i) && planned.IsFollower(i))
            ++companionsRenamed_;
    std::vector<FileWithRows> files = planned.TakeFiles();
    for (size_t i = 0; i < files.size(); ++i) {
        if (!planned.Reached(i))
            continue;
        PlannedRename& done = files[i].file;
        wxString oldRowName = PathLeaf(done.from);
        record_.back.push_back({{std::move(done.to), std::move(done.from), wxString(), done.optional},
                                std::move(files[i].rowIds), std::move(oldRowName)});
    }
    if (!targets_.empty())
        record_.eventFolder = targets_.front().folder;
    return Outcome::Done;
}

bool UndoRename(wxSQLite3Database& db, const RenameRecord& record, wxString* problem)
{
    PlannedRenames planned(db, wxString());
    for (const FileWithRows& f : record.back)
        planned.AddFile(f.file, f.rowIds, f.rowName);
    FileRenameBatch batch;
    wxString databaseError;
    switch (planned.Run(batch, &databaseError)) {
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
