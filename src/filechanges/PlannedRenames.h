// The renames of one many-file change, planned file by file before any of them is done: a
// picture brings the files that follow it, each file is renamed once whatever brought it, and
// the whole runs as one unit with the Files rows through RenameFilesWithRows.
#pragma once

#include "filechanges/FileRenameBatch.h"
#include "filechanges/PictureFollowers.h"

#include <wx/string.h>

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class UserQuestions;
class wxSQLite3Database;

// A picture that kept its name, with the files that follow it, because one of them could not
// be renamed.
struct StayedPicture {
    wxString picture; // its path, where it stays
    wxString file;    // the file whose rename failed: the picture itself or a follower
    int error = 0;    // the system's errno for it
    // `file` goes with no picture: it bore the picture's new name and was to be set aside.
    bool setAside = false;
};

// The translated text that tells which pictures kept their names and why, with the system's
// reason; `moving`: the change moved them to another folder. Empty for none.
wxString StayedPicturesText(const std::vector<StayedPicture>& stayed, bool moving = false);

class PlannedRenames {
public:
    // Followers are those of the event folders of `masterFolder` (HasFollowers), and take the
    // rows of folders inside it only; with no master folder no picture has followers.
    PlannedRenames(wxSQLite3Database& db, const wxString& masterFolder);

    // A file without followers (a file of a sub-folder, a folder) renamed as `rename` says, its
    // rows `rowIds` taking `rowName`. Returns its index. A file added before keeps one rename:
    // its own first one rather than a follower's, required when any of them is; the rows of
    // every addition join.
    size_t AddFile(PlannedRename rename, std::vector<wxString> rowIds, wxString rowName);
    // The same for a file whose rows its caller writes itself (a file moved to another folder,
    // a folder), the journal told `told` for it.
    size_t AddFile(PlannedRename rename, JournalRows told);
    // The same for a picture, and, when its folder is an event folder, the renames of its
    // followers to its new name, each through the stem of its temporary name when it has one,
    // with their own rows. Files of the follower folders that bear its new name but follow no
    // picture are set aside first (SetAsideBefore). `followersOptional`: when a follower cannot
    // be renamed or such a file set aside, the picture and all its followers keep their names
    // and rows (Stayed), the others go on; a picture without followers then fails as its own
    // rename says. May throw wxSQLite3Exception (the followers' rows).
    size_t AddPicture(PlannedRename rename, std::vector<wxString> rowIds, wxString rowName,
                      bool followersOptional);
    // The same for a picture whose rows its caller writes itself, in the row work it gives
    // Run or RunInTransaction: the journal is told `told` for it, where the recovery after a
    // crash finds its rows. Its followers' rows are written as for any picture.
    size_t AddPicture(PlannedRename rename, JournalRows told, bool followersOptional);
    // The file at `file` goes with the picture at `picture`: both reach their new names or
    // both keep their names, as the picture and its followers of AddPicture do.
    void Together(size_t picture, size_t file);
    // The picture at `picture` (an index AddFile gave, for a picture that comes into an event
    // folder) takes a name that files of that folder's follower folders may bear without a
    // picture of it there: they are set aside first, in the same unit, with their rows, so that
    // the picture does not take them for its own. When the picture's rename is optional, so is
    // theirs, and the picture goes only with them. Asked before its followers are added. May
    // throw wxSQLite3Exception (their rows).
    void SetAsideBefore(size_t picture);

    // The followers of the picture at `path` (full paths), none outside an event folder or
    // when it cannot be listed. Each event folder is read once for the whole plan. Asked
    // before Run, as FollowsAPicture is.
    std::vector<wxString> FollowersOf(const wxString& path);
    // The file at `path` lies in a follower folder of an event folder that holds a picture of
    // the same name without extension: it is renamed only as that picture's follower.
    bool FollowsAPicture(const wxString& path);
    // The ids of the Files rows named `fileName` in the folder `folderIndex` (none for a
    // negative one), the folder's rows read once. May throw wxSQLite3Exception.
    std::vector<wxString> RowIdsOf(int folderIndex, const wxString& fileName);

    size_t Size() const { return files_.size(); }
    const FileWithRows& At(size_t index) const { return files_[index]; }
    // The file came only as a picture's follower, never added for itself.
    bool IsFollower(size_t index) const { return !direct_[index]; }

    // Renames everything with `batch` (whose change the journal tells) and `moreRows` after the
    // Files rows, in one transaction, as RenameFilesWithRows does, asking `questions` while the
    // database is held; the folders listed for the plan are given to the batch. Of optional
    // renames wanting a name that another rename of the plan wants too, none is tried when a
    // required one wants it, else the first alone.
    BatchOutcome Run(UserQuestions& questions, FileRenameBatch& batch,
                     wxString* databaseError = nullptr,
                     const std::function<bool()>& moreRows = {});
    // The same in a transaction the caller began, through RunBatchInTransaction with `tell`:
    // `moreRows` runs after the planned rows as in Run.
    BatchOutcome RunInTransaction(FileRenameBatch& batch, const std::function<bool()>& moreRows,
                                  const std::function<void(const BatchFailure&)>& tell);
    // After Run, and in the row work while the plan runs: the file at `index` bears its new
    // name.
    bool Reached(size_t index) const;
    // After a run that was Done: the pictures that kept their names with their followers.
    const std::vector<StayedPicture>& Stayed() const { return stayed_; }
    // The indexes of the files set aside (SetAsideBefore), in the order added. After a run
    // that was Done, the batch's Told names those that were (SetAsideText).
    const std::vector<size_t>& SetAside() const { return setAside_; }
    // The files set aside by a run that was Done go to `into` (before and after) instead of
    // the batch's Told, for a change of several units that tells them once.
    void GatherSetAside(std::vector<std::pair<wxString, wxString>>* into) { gatheredSetAside_ = into; }
    // After Run: every planned file, in index order, moved out of the plan (which then holds
    // none).
    std::vector<FileWithRows> TakeFiles() { return std::move(files_); }

private:
    // The files tried and their journal's rows given to `run`, which renames them with
    // `batch`; the folders listed for the plan are given to the batch first.
    using Runner = std::function<BatchOutcome(const std::vector<FileWithRows>& files,
                                              const std::vector<JournalRows>* told)>;
    BatchOutcome RunWith(FileRenameBatch& batch, const Runner& run);
    size_t Merge(FileWithRows file, bool direct, JournalRows told = {});
    size_t AddPictureAs(FileWithRows file, JournalRows told, bool followersOptional);
    void SetAsideFor(size_t picture, bool optional);
    // The followers of the event folder `folder` (ending with a separator), read when first
    // asked for; null when the folder's pictures have none.
    PictureFollowers* FollowersIn(const wxString& folder);
    // The same for the folder of the file at `path`.
    PictureFollowers* FollowersBeside(const wxString& path);

    wxSQLite3Database& db_;
    wxString masterFolder_;
    std::vector<FileWithRows> files_;
    std::vector<bool> direct_;
    // The journal's rows of each file whose rows its caller writes, Table::None for the others.
    std::vector<JournalRows> told_;
    bool anyTold_ = false;
    struct PathHash {
        size_t operator()(const wxString& path) const;
    };
    std::unordered_map<wxString, size_t, PathHash> byPath_;
    // Every folder asked about, null for one without followers.
    std::map<wxString, std::unique_ptr<PictureFollowers>> followers_;
    const std::pair<const wxString, std::unique_ptr<PictureFollowers>>* last_ = nullptr;
    std::map<int, std::map<wxString, std::vector<wxString>>> rowIds_;
    std::vector<bool> reached_;
    std::vector<StayedPicture> stayed_;
    std::vector<size_t> setAside_;
    std::vector<std::pair<wxString, wxString>>* gatheredSetAside_ = nullptr;
    // While the plan runs: its batch, where its files start there, and each one's place
    // (none for a rename not tried).
    const FileRenameBatch* running_ = nullptr;
    size_t runningFirst_ = 0;
    std::vector<size_t> runningSlots_;
    // The folders' listings went to a batch: they are given once.
    bool listingsGiven_ = false;
};
