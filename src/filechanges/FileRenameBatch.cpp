#include "filechanges/FileRenameBatch.h"

#include "base/UserMessage.h"
#include "platform/FileSystem.h"

#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <unordered_map>

namespace {

bool PathTaken(const wxString& path)
{
    return wxFileName::Exists(path, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW);
}

} // namespace

size_t FileRenameBatch::Add(PlannedRename rename)
{
    renames_.push_back(std::move(rename));
    where_.push_back(Where::Source);
    return renames_.size() - 1;
}

bool FileRenameBatch::Reached(size_t index) const
{
    return index < where_.size() && where_[index] == Where::Target;
}

bool FileRenameBatch::Move(const wxString& from, const wxString& to, int& error)
{
    error = 0;
    if (!RenameNoReplace(from, to, &error))
        return false;
    journal_.push_back({from, to});
    return true;
}

wxString FileRenameBatch::FreeTemporary(const wxString& wanted) const
{
    const auto used = [this](const wxString& p) {
        return PathTaken(p)
            || std::find(temporaryUsed_.begin(), temporaryUsed_.end(), p) != temporaryUsed_.end();
    };
    if (!used(wanted))
        return wanted;
    const int slash = wanted.Find('/', true);
    const int dot = wanted.Find('.', true);
    const bool hasExtension = dot != wxNOT_FOUND && dot > slash + 1;
    const wxString stem = hasExtension ? wanted.Left(dot) : wanted;
    const wxString extension = hasExtension ? wanted.Mid(dot) : wxString();
    for (int k = 2;; ++k) {
        const wxString candidate = wxString::Format("%s~%d%s", stem, k, extension);
        if (!used(candidate))
            return candidate;
    }
}

void FileRenameBatch::Fail(const wxString& from, const wxString& to, int error)
{
    failedFrom_ = from;
    failedTo_ = to;
    failedError_ = error;
}

bool FileRenameBatch::Run()
{
    temporaryUsed_.assign(renames_.size(), wxString());
    std::vector<size_t> ordered;
    for (size_t i = 0; i < renames_.size(); ++i) {
        const PlannedRename& r = renames_[i];
        if (r.from == r.to) {
            where_[i] = Where::Target;
            continue;
        }
        if (!r.temporary.empty()) {
            ordered.push_back(i);
            continue;
        }
        int error = 0;
        if (Move(r.from, r.to, error)) {
            where_[i] = Where::Target;
            continue;
        }
        if (r.optional)
            continue;
        Fail(r.from, r.to, error);
        PutBack();
        return false;
    }
    return RunOrdered(ordered);
}

// A file is renamed as soon as no other file of the batch still bears its new name; the
// files left waiting on each other form cycles, each broken by moving one of its files to
// its temporary name first.
bool FileRenameBatch::RunOrdered(const std::vector<size_t>& ordered)
{
    std::unordered_map<wxString, size_t> holder;  // path -> rename whose file still bears it
    std::unordered_map<wxString, size_t> waiting; // path -> rename that wants it
    for (size_t i : ordered) {
        holder[renames_[i].from] = i;
        waiting[renames_[i].to] = i;
    }
    std::deque<size_t> ready;
    std::vector<bool> gaveUp(renames_.size(), false); // optional renames that failed
    for (size_t i : ordered)
        if (holder.count(renames_[i].to) == 0)
            ready.push_back(i);
    // Frees the path a file left: the rename waiting for it may go.
    const auto released = [&](const wxString& path) {
        holder.erase(path);
        const auto w = waiting.find(path);
        if (w != waiting.end())
            ready.push_back(w->second);
    };
    size_t nextBreak = 0;
    for (;;) {
        while (!ready.empty()) {
            const size_t i = ready.front();
            ready.pop_front();
            const PlannedRename& r = renames_[i];
            const bool atTemporary = where_[i] == Where::Temporary;
            const wxString& from = atTemporary ? temporaryUsed_[i] : r.from;
            int error = 0;
            if (Move(from, r.to, error)) {
                where_[i] = Where::Target;
                if (!atTemporary)
                    released(r.from);
                continue;
            }
            if (!r.optional) {
                Fail(from, r.to, error);
                PutBack();
                return false;
            }
            gaveUp[i] = true;
            if (atTemporary && !Move(from, r.from, error))
                notPutBack_.push_back(from);
            else if (atTemporary)
                where_[i] = Where::Source;
        }
        while (nextBreak < ordered.size() && (where_[ordered[nextBreak]] != Where::Source
                                              || gaveUp[ordered[nextBreak]]))
            ++nextBreak;
        if (nextBreak == ordered.size())
            break;
        const size_t i = ordered[nextBreak];
        const PlannedRename& r = renames_[i];
        const wxString temporary = FreeTemporary(r.temporary);
        int error = 0;
        if (Move(r.from, temporary, error)) {
            temporaryUsed_[i] = temporary;
            where_[i] = Where::Temporary;
            released(r.from);
            continue;
        }
        if (!r.optional) {
            Fail(r.from, temporary, error);
            PutBack();
            return false;
        }
        gaveUp[i] = true;
    }
    // Files still waiting: their new names are held by files that could not move.
    for (size_t i : ordered) {
        if (where_[i] == Where::Target || gaveUp[i])
            continue;
        const PlannedRename& r = renames_[i];
        const wxString& from = where_[i] == Where::Temporary ? temporaryUsed_[i] : r.from;
        int error = 0;
        if (Move(from, r.to, error)) {
            where_[i] = Where::Target;
            continue;
        }
        if (!r.optional) {
            Fail(from, r.to, error);
            PutBack();
            return false;
        }
        if (Move(from, r.from, error))
            where_[i] = Where::Source;
        else
            notPutBack_.push_back(from);
    }
    return true;
}

bool FileRenameBatch::PutBack()
{
    bool all = true;
    for (auto step = journal_.rbegin(); step != journal_.rend(); ++step) {
        if (!RenameNoReplace(step->to, step->from)) {
            notPutBack_.push_back(step->to);
            all = false;
        }
    }
    journal_.clear();
    std::fill(where_.begin(), where_.end(), Where::Source);
    return all;
}

BatchOutcome RunBatchWithRows(wxSQLite3Database& db, FileRenameBatch& batch,
                              const std::function<bool()>& updateRows, wxString* databaseError)
{
    const auto rollBack = [&db] {
        try {
            if (!db.GetAutoCommit())
                db.Rollback();
        } catch (const wxSQLite3Exception&) {
            // The connection gives the transaction up by itself when a rollback fails.
        }
    };
    try {
        db.Begin();
    } catch (const wxSQLite3Exception& e) {
        if (databaseError)
            *databaseError = e.GetMessage();
        return BatchOutcome::DatabaseFailed;
    }
    if (!batch.Run()) {
        rollBack();
        TellFilesLeftRenamed(batch.NotPutBack());
        return BatchOutcome::RenameFailed;
    }
    try {
        if (updateRows()) {
            db.Commit();
            TellFilesLeftRenamed(batch.NotPutBack());
            return BatchOutcome::Done;
        }
        if (databaseError)
            databaseError->clear();
    } catch (const wxSQLite3Exception& e) {
        if (databaseError)
            *databaseError = e.GetMessage();
    }
    rollBack();
    batch.PutBack();
    TellFilesLeftRenamed(batch.NotPutBack());
    return BatchOutcome::DatabaseFailed;
}

std::map<wxString, std::vector<wxString>> ReadFolderRowIds(wxSQLite3Database& db, int folderIndex)
{
    std::map<wxString, std::vector<wxString>> ids;
    wxSQLite3Statement query =
        db.PrepareStatement("SELECT id, FileName FROM Files WHERE FolderIndex = ?");
    query.Bind(1, folderIndex);
    wxSQLite3ResultSet rows = query.ExecuteQuery();
    while (rows.NextRow())
        ids[rows.GetAsString(1)].push_back(rows.GetAsString(0));
    rows.Finalize();
    return ids;
}

BatchOutcome RenameFilesWithRows(wxSQLite3Database& db, const std::vector<FileWithRows>& files,
                                 FileRenameBatch& batch, wxString* databaseError,
                                 const std::function<bool()>& moreRows)
{
    std::vector<size_t> slots;
    slots.reserve(files.size());
    for (const FileWithRows& f : files)
        slots.push_back(batch.Add(f.file));
    return RunBatchWithRows(
        db, batch,
        [&] {
            // One statement for every row: preparing it per row would cost more than the
            // renames themselves.
            wxSQLite3Statement update =
                db.PrepareStatement("UPDATE Files SET FileName = ? WHERE id = ?");
            for (size_t i = 0; i < files.size(); ++i) {
                const FileWithRows& f = files[i];
                if (!batch.Reached(slots[i]) || f.file.from == f.file.to)
                    continue;
                for (const wxString& id : f.rowIds) {
                    long long rowId = 0;
                    if (!id.ToLongLong(&rowId))
                        return false;
                    update.Bind(1, f.rowName);
                    update.Bind(2, wxLongLong(rowId));
                    const int changed = update.ExecuteUpdate();
                    update.Reset();
                    if (changed != 1)
                        return false;
                }
            }
            return !moreRows || moreRows();
        },
        databaseError);
}
