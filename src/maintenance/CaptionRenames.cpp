/*
 * Turns planned caption changes into renames of files and of the database rows that name them. The
 * planning functions only work out new names from rows already read. RenameCaptionFiles then
 * checks each name against the folder table and the disk, leaves aside what cannot go, and hands
 * the rest to PlannedRenames and FileRenameBatch as one run. SwitchAllCaptions chains reading,
 * planning and renaming. The outcome carries counts, a problem text and an error number, from
 * which the text functions at the end build what the user reads.
 */
#include "maintenance/CaptionRenames.h"

#include "base/EventFolder.h"
#include "base/DatabaseAccess.h"
#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "filechanges/PictureFollowers.h"
#include "filechanges/PlannedRenames.h"
#include "maintenance/CaptionText.h"
#include "platform/Paths.h"

#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace {

// Anything at the path counts, a folder or a link whose target is gone included, because each of
// them occupies the name.
bool Taken(const wxString& path)
{
    return wxFileName::Exists(path, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW);
}

// Columns are read by position, so a query passed here must select id, FolderIndex and FileName in
// this order.
std::vector<FileNameRow> ReadRows(wxSQLite3ResultSet rows)
{
    std::vector<FileNameRow> read;
    while (rows.NextRow())
        read.push_back({rows.GetInt64(0).GetValue(), rows.GetInt(1), rows.GetAsString(2)});
    rows.Finalize();
    return read;
}

// One file of the set with the rows that bear its name.
struct PlannedFile {
    wxString from;
    wxString to;
    wxString newName;
    // Holds more than one id when several rows give the same path; the file is then renamed once
    // and all these rows go with it.
    std::vector<wxString> rowIds;
    // The files of the set that this one follows.
    std::vector<size_t> pictures;
};

// The event folder and name without extension of the picture that the file at `path` would
// follow, when it lies in a follower folder of an event folder of `masterFolder`; empty else.
wxString PictureStemFollowed(const wxString& path, const wxString& masterFolder)
{
    // The cutting below relies on the event folder ending in a separator. For /m/e/s/a.wav with
    // the event folder /m/e/, the part inside begins with s; if /m/e/s is a follower folder, the
    // result is /m/e/a, which fits a picture a.jpg in /m/e.
    const wxString folder = ParentFolder(path);
    const wxString eventFolder = EventFolderOf(folder, masterFolder);
    if (eventFolder.empty() || !folder.StartsWith(eventFolder))
        return wxString();
    const wxString inside = folder.Mid(eventFolder.length());
    if (!IsFollowerFolderOnDisk(eventFolder + inside.BeforeFirst(PathSeparator()[0])))
        return wxString();
    return eventFolder + NameWithoutExtension(PathLeaf(path));
}

} // namespace

std::vector<FileNameRow> ReadFileNameRows(wxSQLite3Database& db)
{
    return ReadRows(db.ExecuteQuery("SELECT id, FolderIndex, FileName FROM Files ORDER BY id"));
}

std::vector<FileNameRow> ReadFileNameRowsHolding(wxSQLite3Database& db, const wxString& text)
{
    // instr compares exactly, case included, and gives % and _ no special meaning as LIKE would.
    // It looks at the whole file name, so a row can come back whose caption does not hold the
    // text; the planning has to sort that out.
    wxSQLite3Statement query = db.PrepareStatement(
        "SELECT id, FolderIndex, FileName FROM Files WHERE instr(FileName, ?) > 0 ORDER BY id");
    query.Bind(1, text);
    return ReadRows(query.ExecuteQuery());
}

CaptionRenameOutcome RenameCaptionFiles(wxSQLite3Database& db, UserQuestions& questions,
                                        const wxString& masterFolder,
                                        const std::vector<CaptionRename>& renames,
                                        const std::function<bool()>& moreRows,
                                        const JournalChange& change)
{
    CaptionRenameOutcome result;
    PlannedRenames renaming(db, masterFolder);
    std::vector<PlannedFile> planned;
    // Runs parallel to planned. A file left alone is switched off here and not erased, because
    // byPath and PlannedFile::pictures hold indexes into planned.
    std::vector<bool> kept;
    // The pictures of the set not found, by folder and name without extension.
    std::set<wxString> gonePictures;
    try {
        std::map<int, wxString> folders;
        {
            // Read once into a map, so that the loop below needs no query to find a row's folder.
            wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT FolderIndex, FolderName FROM Folders");
            while (rows.NextRow())
                folders.emplace(rows.GetInt(0), rows.GetAsString(1));
        }
        wxSQLite3Statement currentName = db.PrepareStatement("SELECT FileName FROM Files WHERE id = ?");
        // Files by their path, the rows that bear the same name following the first.
        std::map<wxString, size_t> byPath;
        for (const CaptionRename& r : renames) {
            // An unchanged name is no rename and enters none of the counts.
            if (r.newName == r.oldName)
                continue;
            const auto folder = folders.find(r.folderIndex);
            // Folder and name come from the rows and are about to be joined into a path to rename.
            // A row with an unknown folder index, a folder outside the master folder or a name
            // that is not a plain path component is counted as missing and its file is not looked
            // for.
            if (folder == folders.end() || !IsPathInside(folder->second, masterFolder)
                || !IsSafePathComponent(r.oldName)) {
                ++result.missing;
                continue;
            }
            // Tested here as well as in any planning, so that the limits hold for whatever list a
            // caller passes.
            if (!IsSafePathComponent(r.newName)
                || !IsAcceptedCaptionText(SplitPictureName(r.newName).caption)) {
                ++result.refused;
                continue;
            }
            const wxString from = JoinPath(folder->second, r.oldName);
            const auto known = byPath.find(from);
            if (known != byPath.end()) {
                // If rows 7 and 9 both name a.jpg in one folder, there is one planned file with
                // the ids 7 and 9. The new name stays the one that the first row brought.
                planned[known->second].rowIds.push_back(wxString::Format("%lld", r.id));
                continue;
            }
            // Only a regular file is renamed; a link or a folder bearing the name is treated as
            // not found.
            if (!wxFileName::Exists(from, wxFILE_EXISTS_REGULAR | wxFILE_EXISTS_NO_FOLLOW)) {
                // A follower renamed with its picture by an earlier part of the change bears
                // its new name already, file and row.
                currentName.Bind(1, wxLongLong(r.id));
                wxSQLite3ResultSet row = currentName.ExecuteQuery();
                const bool followed = row.NextRow() && row.GetAsString(0) == r.newName;
                row.Finalize();
                // SQLite refuses new bindings on a statement that is still being stepped, so it is
                // reset before the next row uses it.
                currentName.Reset();
                if (!followed) {
                    ++result.missing;
                    // Must be spelled as PictureStemFollowed spells its result, since the two are
                    // compared as strings. The extension is dropped because a follower shares only
                    // the rest of the name.
                    gonePictures.insert(JoinPath(folder->second, NameWithoutExtension(r.oldName)));
                }
                continue;
            }
            // The size before the push is the index that the new entry is about to get.
            byPath.emplace(from, planned.size());
            planned.push_back({from, JoinPath(folder->second, r.newName), r.newName,
                               {wxString::Format("%lld", r.id)}, {}});
        }
        // A file of the set that follows a picture is renamed only with it: when the set does
        // not hold the picture, the picture's own change takes the file along or leaves it.
        for (size_t i = 0; i < planned.size(); ++i)
            for (const wxString& follower : renaming.FollowersOf(planned[i].from)) {
                // Only followers that are in the set themselves are linked. This needs byPath to
                // be complete, as a follower may stand before or after its picture in the list.
                const auto known = byPath.find(follower);
                if (known != byPath.end())
                    planned[known->second].pictures.push_back(i);
            }
        kept.assign(planned.size(), true);
        for (size_t i = 0; i < planned.size(); ++i) {
            // Left out without a count, unlike a file whose picture is gone.
            if (planned[i].pictures.empty() && renaming.FollowsAPicture(planned[i].from)) {
                kept[i] = false;
            } else if (!gonePictures.empty() &&
                       gonePictures.count(PictureStemFollowed(planned[i].from, masterFolder)) > 0) {
                // Its picture was renamed or removed by hand: it stays where the picture
                // left it.
                kept[i] = false;
                // If a.jpg is not on disk and its follower a.wav is in the set, a.jpg raises
                // missing by one and a.wav raises this count by one.
                ++result.withoutPicture;
            }
        }
    } catch (const wxSQLite3Exception& e) {
        result.outcome = BatchOutcome::DatabaseFailed;
        result.problem = e.GetMessage();
        return result;
    }

    // A new name may be held by a file that the set renames away; any other holder, or a
    // second file wanting the same name, leaves the file alone, and a picture left alone keeps
    // the files that follow it. Leaving one alone can take a name away from another, so this
    // runs until nothing changes.
    for (bool changed = true; changed;) {
        // Suppose a goes to b, b goes to c, and c is held by a file outside the set. The first
        // pass accepts a, since b is leaving, then drops b. The second pass drops a, because b no
        // longer leaves. The third changes nothing and ends the loop, with taken at 2. It must
        // end, as kept only ever turns from true to false.
        changed = false;
        std::set<wxString> leaving;
        for (size_t i = 0; i < planned.size(); ++i)
            if (kept[i])
                leaving.insert(planned[i].from);
        std::set<wxString> wanted;
        for (size_t i = 0; i < planned.size(); ++i) {
            if (!kept[i])
                continue;
            // Two files that swap names both pass, since each wants a name that the other is
            // leaving.
            const bool free = !Taken(planned[i].to) || leaving.count(planned[i].to) > 0;
            const bool pictureStays = std::any_of(planned[i].pictures.begin(), planned[i].pictures.end(),
                                                  [&kept](size_t p) { return !kept[p]; });
            // The name is claimed last, so a file that fails an earlier test does not block it for
            // another file that wants it.
            if (free && !pictureStays && wanted.insert(planned[i].to).second)
                continue;
            kept[i] = false;
            // Also counts a follower that stays because its picture does, even when its own new
            // name is free.
            ++result.taken;
            changed = true;
        }
    }

    // The numbers that AddPicture gives out, kept to ask after the run which files reached their
    // new names.
    std::vector<size_t> indexes;
    try {
        for (size_t i = 0; i < planned.size(); ++i) {
            if (!kept[i])
                continue;
            // Not const, because the row ids are moved out; planned[i].rowIds must not be used
            // after this.
            PlannedFile& p = planned[i];
            // The files that follow a picture go along; when one cannot, the picture and its
            // followers keep their names and rows.
            indexes.push_back(renaming.AddPicture(
                {p.from, p.to, ParentFolder(p.to) + "~" + p.newName, false}, std::move(p.rowIds),
                p.newName, true));
        }
    } catch (const wxSQLite3Exception& e) {
        result.outcome = BatchOutcome::DatabaseFailed;
        result.problem = e.GetMessage();
        return result;
    }
    // Nothing is left to rename, so no batch is started; the counts gathered so far tell why.
    if (indexes.empty())
        return result;
    FileRenameBatch batch;
    batch.SetChange(change);
    result.outcome = renaming.Run(questions, batch, &result.problem, moreRows);
    result.told = batch.Told();
    if (result.outcome == BatchOutcome::RenameFailed) {
        // For this outcome the problem is the path of the file that failed and no longer a
        // message. CaptionRenameFailureText relies on that when it puts the text between quotes.
        result.problem = batch.FailedFrom();
        result.problemError = batch.FailedError();
    }
    if (result.outcome == BatchOutcome::Done)
        result.stayed = renaming.Stayed();
    // Counts only files added from the set. A follower from outside it that went along with its
    // picture does not raise the number.
    if (result.outcome == BatchOutcome::Done)
        result.renamed = static_cast<int>(
            std::count_if(indexes.begin(), indexes.end(), [&renaming](size_t i) { return renaming.Reached(i); }));
    return result;
}

std::vector<CaptionRename> PlanCaptionReplacement(const std::vector<FileNameRow>& rows,
                                                  const wxString& find,
                                                  const wxString& replacement)
{
    std::vector<CaptionRename> renames;
    for (const FileNameRow& row : rows) {
        const auto newName = ReplaceInCaption(row.fileName, find, replacement);
        // A name for which no replacement comes back is passed over silently, as is one that stays
        // the same.
        if (newName && *newName != row.fileName)
            renames.push_back({row.id, row.folderIndex, row.fileName, *newName});
    }
    return renames;
}

std::vector<CaptionRename> PlanCaptionSwitch(const std::vector<FileNameRow>& rows,
                                             const wxString& separator, int* notSwitchable)
{
    std::vector<CaptionRename> renames;
    int refused = 0;
    for (const FileNameRow& row : rows) {
        // No result means that the name cannot be exchanged, which is counted; a result equal to
        // the old name is neither counted nor renamed.
        const auto newName = ExchangedCaptionName(row.fileName, separator);
        if (!newName)
            ++refused;
        else if (*newName != row.fileName)
            renames.push_back({row.id, row.folderIndex, row.fileName, *newName});
    }
    // The count is optional: a caller that does not need it passes null.
    if (notSwitchable)
        *notSwitchable = refused;
    return renames;
}

CaptionSwitchOutcome SwitchAllCaptions(wxSQLite3Database& db, UserQuestions& questions,
                                       const wxString& masterFolder, const wxString& separator,
                                       std::optional<bool> newPrefixMode)
{
    CaptionSwitchOutcome result;
    std::vector<FileNameRow> rows;
    try {
        // Only names holding the separator are read, so notSwitchable counts just those among them
        // that cannot be exchanged, not every picture without a separator.
        rows = ReadFileNameRowsHolding(db, separator);
    } catch (const wxSQLite3Exception& e) {
        result.renames.outcome = BatchOutcome::DatabaseFailed;
        result.renames.problem = e.GetMessage();
        return result;
    }
    const std::vector<CaptionRename> renames =
        PlanCaptionSwitch(rows, separator, &result.notSwitchable);
    // Stays at its default when no mode is given. Otherwise the new mode travels with the batch,
    // so that the switch and its renames belong to one change.
    JournalChange change;
    if (newPrefixMode)
        change = {JournalChange::Kind::CaptionSwitch, *newPrefixMode};
    result.renames = RenameCaptionFiles(db, questions, masterFolder, renames, {}, change);
    return result;
}

wxString LeftAloneText(const CaptionRenameOutcome& outcome)
{
    wxString text;
    // Adds a line only for a count above zero: with 2 missing and 1 taken the text has two lines,
    // and with nothing left alone it stays empty. The message is translated before the number goes
    // in, so that the lookup sees the fixed text.
    const auto line = [&text](const char* message, int count) {
        if (count == 0)
            return;
        if (!text.empty())
            text += "\n";
        text += MessageTokens().X(count).Apply(Translate(message));
    };
    line("Files not found, left as they were: x?", outcome.missing);
    line("New names already taken, files left as they were: x?", outcome.taken);
    line("New names not accepted, files left as they were: x?", outcome.refused);
    line("Files that go with a picture not found, left as they were: x?", outcome.withoutPicture);
    const wxString stayed = StayedPicturesText(outcome.stayed);
    if (!stayed.empty())
        text += (text.empty() ? "" : "\n\n") + stayed;
    return text;
}

wxString CaptionRenameFailureText(const wxString& failed, const CaptionRenameOutcome& outcome)
{
    const wxString unchanged = Translate("Every file and row keeps its name.");
    switch (outcome.outcome) {
    // JournalFailed gives an empty text just as Done does, so a caller must not read an empty text
    // as success.
    case BatchOutcome::Done:
    case BatchOutcome::JournalFailed:
        return wxString();
    case BatchOutcome::RenameFailed: {
        // A vanished file gets its own explanation, without the assurance that every file keeps
        // its name.
        if (IsFileGone(outcome.problemError))
            return failed + "\n\n" + FileGoneText(outcome.problem);
        wxString text = MessageTokens().Star(outcome.problem).Apply(Translate("'*' could not be renamed."));
        // An error number of 0 means that there is no system reason to show, and the sentence is
        // left out.
        if (outcome.problemError != 0)
            text += " " + MessageTokens().Star(SystemReasonText(outcome.problemError))
                              .Apply(Translate("The system says: *."));
        return failed + "\n\n" + text + " " + unchanged;
    }
    case BatchOutcome::DatabaseFailed:
        // Leaves the switch for the database message below, which is also what a value outside the
        // cases would get.
        break;
    }
    return failed + "\n\n" +
           MessageTokens().Star(DatabaseReasonText(outcome.problem)).Apply(
               Translate("The database could not be changed: *.")) +
           " " + unchanged;
}

wxString RefusedCaptionText(const wxString& text)
{
    if (IsAcceptedCaptionText(text))
        return wxString();
    wxString shown = Translate("Character 'x' is not accepted in captions");
    for (const wxUniChar c : text) {
        // The first character that fails is the one named. Character 0 is tested separately and
        // written as \0, since it has no visible form.
        if (c == wxUniChar(0) || IsForbiddenCaptionCharacter(c)) {
            shown.Replace("x", c == wxUniChar(0) ? wxString("\\0") : wxString(c));
            break;
        }
    }
    return shown;
}
