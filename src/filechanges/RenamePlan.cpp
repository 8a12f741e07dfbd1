#include "filechanges/RenamePlan.h"

#include "base/FolderRecords.h"
#include "platform/DirectoryListing.h"
#include "platform/Paths.h"

#include <wx/wxsqlite3.h>

#include <algorithm>
#include <cerrno>

namespace {

void CollectFiles(const wxString& folder, const std::vector<DirectoryEntry>& entries, bool takeFiles,
                  std::vector<wxString>& paths)
{
    for (const DirectoryEntry& e : entries) {
        if (e.name.StartsWith("."))
            continue;
        if (!e.isFolder) {
            if (takeFiles)
                paths.push_back(folder + e.name);
        } else if (!e.isLink) {
            const wxString inner = folder + e.name + "/";
            // The paths are sorted once they are all collected.
            std::vector<DirectoryEntry> innerEntries;
            if (ListDirectoryAsStored(inner, innerEntries))
                CollectFiles(inner, innerEntries, true, paths);
        }
    }
}

// The companions below an event folder whose own entries are `entries`.
std::vector<wxString> CompanionsIn(const wxString& eventFolder, const std::vector<DirectoryEntry>& entries)
{
    std::vector<wxString> paths;
    CollectFiles(eventFolder, entries, false, paths);
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Name without extension and the point with the extension; a point that starts the name
// does not start an extension.
void SplitLeaf(const wxString& leaf, wxString& stem, wxString& extension)
{
    const int dot = leaf.Find('.', true);
    if (dot <= 0) {
        stem = leaf;
        extension.clear();
        return;
    }
    stem = leaf.Left(dot);
    extension = leaf.Mid(dot);
}

} // namespace

std::vector<wxString> RenamePlan::ListCompanionFiles(const wxString& eventFolder)
{
    const wxString folder = EnsureTrailingSeparator(eventFolder);
    std::vector<DirectoryEntry> entries;
    if (!ListDirectoryAsStored(folder, entries))
        return {};
    return CompanionsIn(folder, entries);
}

void RenamePlan::SetCompanionFiles(const std::vector<wxString>& paths)
{
    companions_.clear();
    for (const wxString& path : paths) {
        wxString stem, extension;
        SplitLeaf(PathLeaf(path), stem, extension);
        companions_.emplace(stem, std::make_pair(ParentFolder(path), extension));
    }
}

RenamePlan::Outcome RenamePlan::Execute(wxSQLite3Database& db)
{
    record_ = RenameRecord();
    problem_.clear();
    companionsRenamed_ = 0;
    // The event folder is read once, now: for its companions and for the change's journal.
    std::vector<DirectoryEntry> eventEntries;
    bool eventListed = false;
    if (!companionFolder_.empty()) {
        eventListed = ListDirectoryAsStored(companionFolder_, eventEntries);
        SetCompanionFiles(eventListed ? CompanionsIn(companionFolder_, eventEntries)
                                      : std::vector<wxString>());
    }
    std::vector<FileWithRows> files;
    std::vector<wxString> oldRowNames;
    files.reserve(targets_.size());
    oldRowNames.reserve(targets_.size());
    try {
        std::map<int, std::map<wxString, std::vector<wxString>>> rowsByFolder;
        std::map<wxString, int> folderIndexes;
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
            const auto range = companions_.equal_range(t.oldName);
            for (auto c = range.first; c != range.second; ++c) {
                const wxString& folder = c->second.first;
                const wxString& extension = c->second.second;
                auto index = folderIndexes.find(folder);
                if (index == folderIndexes.end())
                    index = folderIndexes.emplace(folder, GetFolderIndexInside(db, folder, masterFolder_)).first;
                files.push_back({{folder + t.oldName + extension, folder + t.newName + extension,
                                  wxString(), true},
                                 rowIds(index->second, t.oldName + extension),
                                 t.newName + extension});
                oldRowNames.push_back(t.oldName + extension);
            }
        }
    } catch (const wxSQLite3Exception& e) {
        problem_ = e.GetMessage();
        return Outcome::DatabaseFailed;
    }
    FileRenameBatch batch;
    if (eventListed)
        batch.KnowListing(companionFolder_, std::move(eventEntries));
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
