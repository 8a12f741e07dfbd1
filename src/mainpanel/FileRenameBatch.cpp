/*
 * Renames a group of files together and keeps their database rows in step. Run moves the files and
 * journals each successful move, so that PutBack can undo them in reverse when a required rename
 * fails. RunBatchWithRows wraps this in a transaction: it opens the transaction, then moves the
 * files, then updates the rows, and a failure at a later step takes back the earlier ones.
 * RenameFilesWithRows builds on it, using Reached to change rows just for files that arrived at
 * their new names.
 */
#include "mainpanel/FileRenameBatch.h"

#include "base/FolderRecords.h"
#include "platform/FileSystem.h"

#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <cerrno>

namespace {

// Links are not followed, so a link whose target is missing still counts as taken.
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

// An index that was not handed out by Add gives false, and so does any index after PutBack.
bool FileRenameBatch::Reached(size_t index) const
{
    return index < where_.size() && where_[index] == Where::Target;
}

bool FileRenameBatch::Move(const wxString& from, const wxString& to, int& error)
{
    error = 0;
    if (!RenameNoReplace(from, to, &error))
        return false;
    // Journaled after the move succeeded, since PutBack would otherwise try to undo a move that
    // did not happen.
    journal_.push_back({from, to});
    return true;
}

// When the wanted name is used, a counter from 2 goes before the extension: "/p/x.JPG" becomes
// "/p/x~2.JPG", then "/p/x~3.JPG". A dot in a folder name or at the start of the file name does
// not begin an extension.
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

// The first loop moves files without a temporary name straight to their targets and parks the
// others; the second loop takes the parked ones on. Two files can thus swap names, as both old
// names are free before either is taken. A failed required rename puts the whole batch back, while
// a failed optional one is passed over.
bool FileRenameBatch::Run()
{
    temporaryUsed_.assign(renames_.size(), wxString());
    for (size_t i = 0; i < renames_.size(); ++i) {
        const PlannedRename& r = renames_[i];
        if (r.from == r.to) {
            where_[i] = Where::Target;
            continue;
        }
        int error = 0;
        if (r.temporary.empty()) {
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
        const wxString temporary = FreeTemporary(r.temporary);
        if (Move(r.from, temporary, error)) {
            temporaryUsed_[i] = temporary;
            where_[i] = Where::Temporary;
            continue;
        }
        if (r.optional)
            continue;
        Fail(r.from, temporary, error);
        PutBack();
        return false;
    }
    for (size_t i = 0; i < renames_.size(); ++i) {
        if (where_[i] != Where::Temporary)
            continue;
        const PlannedRename& r = renames_[i];
        int error = 0;
        if (Move(temporaryUsed_[i], r.to, error)) {
            where_[i] = Where::Target;
            continue;
        }
        if (r.optional) {
            // The file is parked, so it has to return to its old name. If that fails too, its
            // temporary path is noted as the place where it now lies.
            int ignored = 0;
            if (Move(temporaryUsed_[i], r.from, ignored))
                where_[i] = Where::Source;
            else
                notPutBack_.push_back(temporaryUsed_[i]);
            continue;
        }
        Fail(temporaryUsed_[i], r.to, error);
        PutBack();
        return false;
    }
    return true;
}

bool FileRenameBatch::PutBack()
{
    bool all = true;
    // Last move first, because later moves may occupy earlier names. After a swap by way of t1 and
    // t2, t1 is empty until the second-pass moves are undone. A failure does not end the loop, so
    // the remaining files still get their chance to return.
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
    // A failed Run has already put its files back, so just the transaction is left to end.
    if (!batch.Run()) {
        rollBack();
        return BatchOutcome::RenameFailed;
    }
    try {
        if (updateRows()) {
            db.Commit();
            return BatchOutcome::Done;
        }
        // A refusal by updateRows carries no SQLite message, so an older text must not remain.
        if (databaseError)
            databaseError->clear();
    } catch (const wxSQLite3Exception& e) {
        if (databaseError)
            *databaseError = e.GetMessage();
    }
    // Reached when updateRows refuses or throws and also when the commit throws, so the files
    // return to their old names in each case.
    rollBack();
    batch.PutBack();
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
                                 FileRenameBatch& batch, wxString* databaseError)
{
    // The batch may already hold other renames, so a file's index in it can differ from its index
    // in files.
    std::vector<size_t> slots;
    slots.reserve(files.size());
    for (const FileWithRows& f : files)
        slots.push_back(batch.Add(f.file));
    return RunBatchWithRows(
        db, batch,
        [&] {
            for (size_t i = 0; i < files.size(); ++i) {
                const FileWithRows& f = files[i];
                if (!batch.Reached(slots[i]) || f.file.from == f.file.to)
                    continue;
                // An update that does not report exactly one changed row fails the whole batch,
                // files included.
                for (const wxString& id : f.rowIds) {
                    if (RenameFileById(db, id, f.rowName) != 1)
                        return false;
                }
            }
            return true;
        },
        databaseError);
}
