/*
 * Turns caption changes into a PlannedRenames, runs it, and builds from the result a record that
 * UndoRename can run the other way. Execute works in three steps: it plans, runs the batch and
 * maps its outcome, then records the files that really got their new names. The record's groups
 * are indexes into the record itself, so UndoRename can rebuild the same ties without looking for
 * followers again.
 */
#include "filechanges/RenamePlan.h"

#include "filechanges/PlannedRenames.h"
#include "platform/Paths.h"

#include <wx/wxsqlite3.h>

#include <algorithm>
#include <cerrno>

RenamePlan::Outcome RenamePlan::Execute(wxSQLite3Database& db, UserQuestions& questions)
{
    record_ = RenameRecord();
    problem_.clear();
    companionsRenamed_ = 0;
    stayed_.clear();
    renamed_.assign(targets_.size(), false);
    constexpr size_t Unchanged = size_t(-1);
    // The plan also holds followers and files set aside, so a target's place in it differs from
    // its place in targets_.
    std::vector<size_t> planIndex(targets_.size(), Unchanged);
    PlannedRenames planned(db, masterFolder_);
    try {
        for (size_t k = 0; k < targets_.size(); ++k) {
            const CaptionTarget& t = targets_[k];
            if (t.oldName == t.newName)
                continue;
            const wxString& ext = t.extension.empty() ? extension_ : t.extension;
            // The picture's own rename is required while its followers are optional: a follower
            // that fails keeps just this picture's group at home. With "a", "b" and ".JPG" the
            // file "a.JPG" becomes "b.JPG", and its rows take that name too.
            planIndex[k] = planned.AddPicture(
                {t.folder + t.oldName + ext, t.folder + t.newName + ext, wxString(), false},
                planned.RowIdsOf(t.folderIndex, t.oldName + ext), t.newName + ext, true);
        }
    } catch (const wxSQLite3Exception& e) {
        // Nothing has been renamed yet at this point, so there is nothing to put back.
        problem_ = e.GetMessage();
        return Outcome::DatabaseFailed;
    }
    FileRenameBatch batch;
    wxString databaseError;
    const BatchOutcome outcome = planned.Run(questions, batch, &databaseError);
    // Taken before the outcome is looked at, since a failed run may have messages as well.
    told_ = batch.Told();
    switch (outcome) {
    case BatchOutcome::RenameFailed:
        // For a taken name the path in the way is reported, for other errors the file that could
        // not be renamed.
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
    stayed_ = planned.Stayed();
    // A target whose name did not change counts as renamed.
    for (size_t k = 0; k < targets_.size(); ++k)
        renamed_[k] = planIndex[k] == Unchanged || planned.Reached(planIndex[k]);
    record_.back.reserve(planned.Size());
    // Must come before TakeFiles, which leaves the plan with a size of 0.
    for (size_t i = 0; i < planned.Size(); ++i)
        if (planned.Reached(i) && planned.IsFollower(i))
            ++companionsRenamed_;
    std::vector<FileWithRows> files = planned.TakeFiles();
    std::vector<size_t> recordIndex(files.size(), PlannedRename::NoRenameGroup);
    // A file set aside gets its name back only after the follower that took it has left it.
    const std::vector<size_t>& setAside = planned.SetAside();
    std::vector<size_t> order;
    order.reserve(files.size());
    for (size_t i = 0; i < files.size(); ++i)
        if (std::find(setAside.begin(), setAside.end(), i) == setAside.end())
            order.push_back(i);
    // With a picture at 0, a file set aside at 1 and a follower at 2, the order becomes 0, 2, 1.
    order.insert(order.end(), setAside.begin(), setAside.end());
    for (size_t i : order) {
        // Reached keeps its own answers, so it still works after the files were taken out of the
        // plan.
        if (!planned.Reached(i))
            continue;
        PlannedRename& done = files[i].file;
        recordIndex[i] = record_.back.size();
        // Read before done.from is moved into the record; the undo gives the rows this name back.
        wxString oldRowName = PathLeaf(done.from);
        record_.back.push_back({{std::move(done.to), std::move(done.from), wxString(), done.optional},
                                std::move(files[i].rowIds), std::move(oldRowName)});
        // The undo takes a picture and its companions back together.
        if (done.group != PlannedRename::NoRenameGroup && done.group < files.size())
            record_.back.back().file.group = done.group;
    }
    // Done in a second pass, when every recorded file has its place. If the picture at plan index
    // 2 is the first one recorded, its follower's group 2 becomes 0.
    for (FileWithRows& back : record_.back)
        if (back.file.group != PlannedRename::NoRenameGroup)
            back.file.group = recordIndex[back.file.group];
    if (!targets_.empty())
        record_.eventFolder = targets_.front().folder;
    return Outcome::Done;
}

bool UndoRename(wxSQLite3Database& db, UserQuestions& questions, const RenameRecord& record,
                ChangeMessages& told, wxString* problem, std::vector<StayedPicture>* stayed)
{
    // Without a master folder no followers are searched for: the record already lists each file.
    PlannedRenames planned(db, wxString());
    std::vector<size_t> indexes;
    indexes.reserve(record.back.size());
    for (const FileWithRows& f : record.back)
        indexes.push_back(planned.AddFile(f.file, f.rowIds, f.rowName));
    // AddFile clears the group of what it is given, so the ties are made anew here. A file whose
    // group is not an index into the record stays on its own.
    for (size_t k = 0; k < record.back.size(); ++k) {
        const size_t picture = record.back[k].file.group;
        if (picture < indexes.size())
            planned.Together(indexes[picture], indexes[k]);
    }
    FileRenameBatch batch;
    wxString databaseError;
    const BatchOutcome outcome = planned.Run(questions, batch, &databaseError);
    told = batch.Told();
    switch (outcome) {
    case BatchOutcome::Done:
        if (stayed)
            *stayed = planned.Stayed();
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
