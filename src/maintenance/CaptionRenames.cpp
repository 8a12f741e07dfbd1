#include "maintenance/CaptionRenames.h"

#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "maintenance/CaptionText.h"
#include "platform/Paths.h"

#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <map>
#include <set>
#include <utility>

namespace {

bool Taken(const wxString& path)
{
    return wxFileName::Exists(path, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW);
}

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
    std::vector<wxString> rowIds;
};

} // namespace

std::vector<FileNameRow> ReadFileNameRows(wxSQLite3Database& db)
{
    return ReadRows(db.ExecuteQuery("SELECT id, FolderIndex, FileName FROM Files ORDER BY id"));
}

std::vector<FileNameRow> ReadFileNameRowsHolding(wxSQLite3Database& db, const wxString& text)
{
    wxSQLite3Statement query = db.PrepareStatement(
        "SELECT id, FolderIndex, FileName FROM Files WHERE instr(FileName, ?) > 0 ORDER BY id");
    query.Bind(1, text);
    return ReadRows(query.ExecuteQuery());
}

CaptionRenameOutcome RenameCaptionFiles(wxSQLite3Database& db, const wxString& masterFolder,
                                        const std::vector<CaptionRename>& renames,
                                        const std::function<bool()>& moreRows,
                                        const JournalChange& change)
{
    CaptionRenameOutcome result;
    std::map<int, wxString> folders;
    try {
        wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT FolderIndex, FolderName FROM Folders");
        while (rows.NextRow())
            folders.emplace(rows.GetInt(0), rows.GetAsString(1));
    } catch (const wxSQLite3Exception& e) {
        result.outcome = BatchOutcome::DatabaseFailed;
        result.problem = e.GetMessage();
        return result;
    }

    // Files by their path, the rows that bear the same name following the first.
    std::vector<PlannedFile> planned;
    std::map<wxString, size_t> byPath;
    for (const CaptionRename& r : renames) {
        if (r.newName == r.oldName)
            continue;
        const auto folder = folders.find(r.folderIndex);
        if (folder == folders.end() || !IsPathInside(folder->second, masterFolder)
            || !IsSafePathComponent(r.oldName)) {
            ++result.missing;
            continue;
        }
        if (!IsSafePathComponent(r.newName)
            || !IsAcceptedCaptionText(SplitPictureName(r.newName).caption)) {
            ++result.refused;
            continue;
        }
        const wxString from = JoinPath(folder->second, r.oldName);
        const auto known = byPath.find(from);
        if (known != byPath.end()) {
            planned[known->second].rowIds.push_back(wxString::Format("%lld", r.id));
            continue;
        }
        if (!wxFileName::Exists(from, wxFILE_EXISTS_REGULAR | wxFILE_EXISTS_NO_FOLLOW)) {
            ++result.missing;
            continue;
        }
        byPath.emplace(from, planned.size());
        planned.push_back({from, JoinPath(folder->second, r.newName), r.newName,
                           {wxString::Format("%lld", r.id)}});
    }

    // A new name may be held by a file that the set renames away; any other holder, or a
    // second file wanting the same name, leaves the file alone. Leaving one alone can take a
    // name away from another, so this runs until nothing changes.
    std::vector<bool> kept(planned.size(), true);
    for (bool changed = true; changed;) {
        changed = false;
        std::set<wxString> leaving;
        for (size_t i = 0; i < planned.size(); ++i)
            if (kept[i])
                leaving.insert(planned[i].from);
        std::set<wxString> wanted;
        for (size_t i = 0; i < planned.size(); ++i) {
            if (!kept[i])
                continue;
            const bool free = !Taken(planned[i].to) || leaving.count(planned[i].to) > 0;
            if (free && wanted.insert(planned[i].to).second)
                continue;
            kept[i] = false;
            ++result.taken;
            changed = true;
        }
    }

    std::vector<FileWithRows> files;
    for (size_t i = 0; i < planned.size(); ++i) {
        if (!kept[i])
            continue;
        const PlannedFile& p = planned[i];
        files.push_back({{p.from, p.to, ParentFolder(p.to) + "~" + p.newName, false}, p.rowIds,
                         p.newName});
    }
    if (files.empty())
        return result;
    FileRenameBatch batch;
    batch.SetChange(change);
    result.outcome = RenameFilesWithRows(db, files, batch, &result.problem, moreRows);
    if (result.outcome == BatchOutcome::RenameFailed)
        result.problem = batch.FailedFrom();
    if (result.outcome == BatchOutcome::Done)
        result.renamed = static_cast<int>(files.size());
    return result;
}

std::vector<CaptionRename> PlanCaptionReplacement(const std::vector<FileNameRow>& rows,
                                                  const wxString& find,
                                                  const wxString& replacement)
{
    std::vector<CaptionRename> renames;
    for (const FileNameRow& row : rows) {
        const auto newName = ReplaceInCaption(row.fileName, find, replacement);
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
        const auto newName = ExchangedCaptionName(row.fileName, separator);
        if (!newName)
            ++refused;
        else if (*newName != row.fileName)
            renames.push_back({row.id, row.folderIndex, row.fileName, *newName});
    }
    if (notSwitchable)
        *notSwitchable = refused;
    return renames;
}

CaptionSwitchOutcome SwitchAllCaptions(wxSQLite3Database& db, const wxString& masterFolder,
                                       const wxString& separator, std::optional<bool> newPrefixMode)
{
    CaptionSwitchOutcome result;
    std::vector<FileNameRow> rows;
    try {
        rows = ReadFileNameRowsHolding(db, separator);
    } catch (const wxSQLite3Exception& e) {
        result.renames.outcome = BatchOutcome::DatabaseFailed;
        result.renames.problem = e.GetMessage();
        return result;
    }
    const std::vector<CaptionRename> renames =
        PlanCaptionSwitch(rows, separator, &result.notSwitchable);
    JournalChange change;
    if (newPrefixMode)
        change = {JournalChange::Kind::CaptionSwitch, *newPrefixMode};
    result.renames = RenameCaptionFiles(db, masterFolder, renames, {}, change);
    return result;
}

wxString LeftAloneText(const CaptionRenameOutcome& outcome)
{
    wxString text;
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
    return text;
}

bool TellRefusedCaption(const wxString& text)
{
    if (IsAcceptedCaptionText(text))
        return false;
    wxString shown = Translate("Character 'x' is not accepted in captions");
    for (const wxUniChar c : text) {
        if (c == wxUniChar(0) || IsForbiddenCaptionCharacter(c)) {
            shown.Replace("x", c == wxUniChar(0) ? wxString("\\0") : wxString(c));
            break;
        }
    }
    ShowTranslatedMessage(shown);
    return true;
}
