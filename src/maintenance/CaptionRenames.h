// Caption changes over many pictures of a master folder (word replacement, comma pairs, the
// prefix and postfix switch): the rows are read whole first, then every file is renamed with
// its Files rows as one unit through the batch engine, nothing is replaced, and a failure puts
// every file and row back.
#pragma once

#include "filechanges/FileRenameBatch.h"
#include "filechanges/PlannedRenames.h"

#include <wx/string.h>

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

class UserQuestions;
class wxSQLite3Database;

struct FileNameRow {
    long long id = 0;
    int folderIndex = 0;
    wxString fileName;
};

// Every Files row (id, folder index, file name), read whole, in id order.
std::vector<FileNameRow> ReadFileNameRows(wxSQLite3Database& db);
// The Files rows whose name holds `text` exactly (letter case counting), read whole.
std::vector<FileNameRow> ReadFileNameRowsHolding(wxSQLite3Database& db, const wxString& text);

// A new name for one Files row.
struct CaptionRename {
    long long id = 0;
    int folderIndex = 0;
    wxString oldName;
    wxString newName;
};

struct CaptionRenameOutcome {
    BatchOutcome outcome = BatchOutcome::Done;
    int renamed = 0;   // files of the set renamed with their rows (their followers not counted)
    int missing = 0;   // not found on disk, or their folder unknown or outside the master folder
    int taken = 0;     // their new name is held by another file
    int refused = 0;   // their new name cannot be a file name
    // Follow a picture of the set that was not found: they stay with it.
    int withoutPicture = 0;
    wxString problem;  // after a failure: the database's text or the file that stopped it
    int problemError = 0; // after RenameFailed: the system's errno for `problem`
    // Pictures that kept their names with their followers: one of those could not be renamed.
    std::vector<StayedPicture> stayed;
    // What the window tells before its own words (FileRenameBatch::Told).
    ChangeMessages told;

    bool Failed() const { return outcome != BatchOutcome::Done; }
    int LeftAlone() const
    {
        return missing + taken + refused + withoutPicture + static_cast<int>(stayed.size());
    }
};

// Renames the files and rows of `renames` as one unit. Rows that bear the same name in the same
// folder follow one file. Files that are missing, whose new name is taken by a file that stays
// or by another rename of the set, or whose new name is not a file name, are counted and left
// alone with their rows, and so are the files of the set that follow a picture left alone or
// one of the set that is not found (`withoutPicture`): a follower never goes without its picture.
// A picture's followers (PictureFollowers) take its new name with their rows, whether they have
// rows of their own or not; when one cannot, the picture and its followers keep their names
// and rows (`stayed`). A follower that is a file of the set must reach its new name: when it
// cannot, the whole change is put back. A row whose file is gone
// but that bears its new name already (its file followed its picture) is neither renamed nor
// counted. `moreRows` runs in the same transaction after the Files rows, and only when at
// least one file is renamed. `change` is what the journal tells the change is. `questions` is
// asked while another program holds the database. No database exception leaves this function.
CaptionRenameOutcome RenameCaptionFiles(wxSQLite3Database& db, UserQuestions& questions,
                                        const wxString& masterFolder,
                                        const std::vector<CaptionRename>& renames,
                                        const std::function<bool()>& moreRows = {},
                                        const JournalChange& change = {});

// The renames that replace the whole word or words `find` by `replacement` in the captions of
// `rows`, comparing without regard to letter case.
std::vector<CaptionRename> PlanCaptionReplacement(const std::vector<FileNameRow>& rows,
                                                  const wxString& find,
                                                  const wxString& replacement);

// The switch of prefix and postfix around `separator` for `rows`; the names that cannot be
// switched are counted in `notSwitchable` (when given) and left out. Names whose two parts are
// equal need no rename and are left out too.
std::vector<CaptionRename> PlanCaptionSwitch(const std::vector<FileNameRow>& rows,
                                             const wxString& separator,
                                             int* notSwitchable = nullptr);

// The whole-collection switch: every picture name of the database that holds `separator`.
struct CaptionSwitchOutcome {
    CaptionRenameOutcome renames;
    int notSwitchable = 0; // hold the separator but not in the form of a picture name
};
// With `newPrefixMode` the switch is the change of the captions' mode: the mode keeper gets
// the new mode after the commit, within the change's journal.
CaptionSwitchOutcome SwitchAllCaptions(wxSQLite3Database& db, UserQuestions& questions,
                                       const wxString& masterFolder, const wxString& separator,
                                       std::optional<bool> newPrefixMode = std::nullopt);

// The translated lines that tell what a rename left alone (empty when nothing).
wxString LeftAloneText(const CaptionRenameOutcome& outcome);

// The translated text of a failed rename, `failed` first: its cause in plain words (the file
// and the system's reason, or the database's own words) and that every file and row kept its
// name. Empty for a journal that could not be written or a database held: the batch told it.
wxString CaptionRenameFailureText(const wxString& failed, const CaptionRenameOutcome& outcome);

// "Character 'x' is not accepted in captions", translated, with the first character of `text`
// that may not stand in a caption; empty when there is none.
wxString RefusedCaptionText(const wxString& text);
