// The renames of one click on "Rename": every selected picture gets its new caption, the files
// that follow it in the sub-folders of its event folder go with it, and the Files rows of
// all of them follow their files, all as one unit that is put back whole when it fails. A
// successful plan leaves the record with which the rename is taken back.
#pragma once

#include "filechanges/FileRenameBatch.h"
#include "filechanges/PlannedRenames.h"

#include <wx/string.h>

#include <vector>

class UserQuestions;
class wxSQLite3Database;

struct CaptionTarget {
    int listIndex = 0;
    wxString folder;  // the picture's folder, ending with a separator
    wxString oldName; // without extension
    wxString newName;
    int folderIndex = -1;
    // The point and extension of this picture when it differs from the plan's.
    wxString extension;
};

// What a rename did, kept so that it can be taken back: each file's renames the other way,
// a follower's `file.group` the index in `back` of the picture it goes with.
struct RenameRecord {
    wxString eventFolder;
    std::vector<FileWithRows> back;

    bool Empty() const { return back.empty(); }
};

class RenamePlan {
public:
    // `extension` is the pictures' point and extension (".JPG") unless a target has its own.
    explicit RenamePlan(const wxString& extension) : extension_(extension) {}

    void Add(const CaptionTarget& target) { targets_.push_back(target); }
    const std::vector<CaptionTarget>& Targets() const { return targets_; }

    // The pictures of event folders inside this folder bring their followers (none without it),
    // which take rows of folders inside it only (or their own exact row).
    void SetMasterFolder(const wxString& masterFolder) { masterFolder_ = masterFolder; }

    enum class Outcome { Done, TargetExists, RenameFailed, DatabaseFailed, JournalFailed };
    // Renames everything. TargetExists (a picture's new name is taken by another file) and
    // RenameFailed leave everything as it was; so does DatabaseFailed, after which the
    // transaction was rolled back and the files put back, and JournalFailed (the change's
    // journal could not be written, or another program held the database and `questions`
    // answered No to trying again; Told says so). A companion file that cannot be
    // renamed keeps its name and its row, and so do its picture and the picture's other
    // companions (Stayed); the others go on.
    Outcome Execute(wxSQLite3Database& db, UserQuestions& questions);
    // After Execute: what the user is to be told of the change, before the window's own words.
    const ChangeMessages& Told() const { return told_; }
    // The path that stopped the rename, or the database's text.
    const wxString& Problem() const { return problem_; }
    // After RenameFailed: the system's errno for the rename of Problem().
    int ProblemError() const { return problemError_; }

    // After Done: what the rename did, to take it back with UndoRename.
    const RenameRecord& Record() const { return record_; }
    // After Done: the companion files that were renamed.
    int CompanionsRenamed() const { return companionsRenamed_; }
    // After Done: the pictures that kept their names because a companion could not be
    // renamed, and whether the target at `index` got its new name.
    const std::vector<StayedPicture>& Stayed() const { return stayed_; }
    bool Renamed(size_t index) const { return index < renamed_.size() && renamed_[index]; }

private:
    wxString extension_;
    wxString masterFolder_;
    std::vector<CaptionTarget> targets_;
    RenameRecord record_;
    ChangeMessages told_;
    wxString problem_;
    int problemError_ = 0;
    int companionsRenamed_ = 0;
    std::vector<StayedPicture> stayed_;
    std::vector<bool> renamed_;
};

// Gives the files of a rename their former names and rows back, as one unit. False after a
// failure, which leaves everything as the rename left it; `problem` names the file or the
// database's text. A picture one of whose companions cannot get its name back keeps its new
// name with all its companions; it is listed in `stayed`. What the user is to be told of the
// change goes to `told`; `questions` is asked while another program holds the database.
bool UndoRename(wxSQLite3Database& db, UserQuestions& questions, const RenameRecord& record,
                ChangeMessages& told, wxString* problem = nullptr,
                std::vector<StayedPicture>* stayed = nullptr);
