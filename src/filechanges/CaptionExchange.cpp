/*
 * Renames the files whose recorded names hold the separator to the names ExchangedCaptionName
 * gives them, once for a database. The rows are first gathered into one entry per file, the
 * entries that may be renamed go to PlannedRenames, and its Run carries them out together with a
 * callback that sets the Moved flag of MovePostFixes. That flag is read before the work and again
 * in the callback, so that the exchange is not done twice. CaptionExchangeText then words the
 * counts for the user.
 */
#include "filechanges/CaptionExchange.h"

#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "filechanges/PlannedRenames.h"
#include "platform/FileSystem.h"
#include "platform/PathStatus.h"
#include "platform/Paths.h"

#include <wx/wxsqlite3.h>

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Only the exact text "true" counts as done; an empty table or any other value means that the
// exchange is still to come.
bool ReadExchangeFlag(wxSQLite3Database& db)
{
    wxSQLite3ResultSet flag = db.ExecuteQuery("SELECT Moved FROM MovePostFixes");
    return flag.NextRow() && flag.GetAsString(0) == "true";
}

} // namespace

CaptionExchangeResult ExchangeCaptionParts(wxSQLite3Database& db, UserQuestions& questions,
                                           const wxString& masterFolder,
                                           const wxString& separator)
{
    CaptionExchangeResult result;
    PlannedRenames planned(db, masterFolder);
    // The files of the rows, each once, whatever else they follow.
    std::unordered_set<size_t> ofRows;
    try {
        // Both counts are still 0 here, so CaptionExchangeText gives an empty text for this
        // result.
        if (ReadExchangeFlag(db)) {
            result.done = true;
            result.alreadyDone = true;
            return result;
        }
        // Read once into a map, which saves a query for each file row; the block closes the result
        // set before the next statement.
        std::unordered_map<long long, wxString> folders;
        {
            wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT FolderIndex, FolderName FROM Folders");
            while (rows.NextRow())
                folders.emplace(rows.GetInt64(0).GetValue(), rows.GetAsString(1));
        }
        std::vector<FileWithRows> files;
        // byPath gives a file's place in `files`, so that further rows can join its entry.
        // leftPaths holds the files already counted as left alone, so that another row of the same
        // file does not count again.
        std::unordered_map<wxString, size_t> byPath;
        std::unordered_set<wxString> leftPaths;
        {
            // instr compares literally, so a "%" or "_" in the separator has no special meaning as
            // it would with LIKE.
            wxSQLite3Statement query = db.PrepareStatement(
                "SELECT id, FolderIndex, FileName FROM Files WHERE instr(FileName, ?) > 0 ORDER BY id");
            query.Bind(1, separator);
            wxSQLite3ResultSet rows = query.ExecuteQuery();
            while (rows.NextRow()) {
                const wxString name = rows.GetAsString(2);
                const std::optional<wxString> exchanged = ExchangedCaptionName(name, separator);
                // A name that the exchange would not change needs no rename and is not counted as
                // left alone.
                if (!exchanged || *exchanged == name)
                    continue;
                const wxString& newName = *exchanged;
                const auto folder = folders.find(rows.GetInt64(1).GetValue());
                // Names from the database become paths on disk below, so a row without a known
                // folder, with a folder outside the master folder or with an unfit name is counted
                // and goes no further.
                if (folder == folders.end() || !IsPathInside(folder->second, masterFolder) ||
                    !IsSafePathComponent(name) || !IsSafePathComponent(newName)) {
                    ++result.leftAlone;
                    continue;
                }
                // Rows that bear the same name in the same folder follow one file.
                const wxString from = JoinPath(folder->second, name);
                const auto known = byPath.find(from);
                if (known != byPath.end()) {
                    files[known->second].rowIds.push_back(rows.GetAsString(0));
                    continue;
                }
                if (leftPaths.count(from) > 0)
                    continue;
                // A file that is missing or whose new name is taken stays, and so do the files
                // that follow it.
                const wxString to = JoinPath(folder->second, newName);
                // The disk is looked at before anything is renamed, so two files that would take
                // each other's names both stay.
                if (!PathExists(from) || PathExists(to)) {
                    leftPaths.insert(from);
                    ++result.leftAlone;
                    continue;
                }
                // files.size() is the index that the entry pushed next will get, so this line has
                // to stay before the push_back.
                byPath.emplace(from, files.size());
                files.push_back({{from, to, wxString(), true}, {rows.GetAsString(0)}, newName});
            }
        }
        // A file that follows a picture goes only with it.
        std::vector<bool> withPicture(files.size(), false);
        // This needs the complete list, because the row of a follower can come before the row of
        // its picture.
        for (const FileWithRows& f : files)
            for (const wxString& follower : planned.FollowersOf(f.file.from)) {
                const auto known = byPath.find(follower);
                if (known != byPath.end())
                    withPicture[known->second] = true;
            }
        for (size_t i = 0; i < files.size(); ++i) {
            // A follower whose picture is not in the list stays, since renaming it alone would
            // part the two names.
            if (!withPicture[i] && planned.FollowsAPicture(files[i].file.from)) {
                ++result.leftAlone;
                continue;
            }
            // A file that still cannot be renamed keeps its name and its rows; the others go on.
            ofRows.insert(planned.AddPicture(files[i].file, files[i].rowIds, files[i].rowName, true));
        }
    } catch (const wxSQLite3Exception&) {
        // Run has not been called yet, so the planned batch was not started.
        result.failed = true;
        return result;
    }

    FileRenameBatch batch;
    batch.SetChange({JournalChange::Kind::CaptionExchange});
    // The flag is set with the rows, in the same transaction; another program that did the
    // exchange meanwhile stops this one.
    const BatchOutcome outcome = planned.Run(questions, batch, nullptr, [&db] {
        if (ReadExchangeFlag(db))
            return false;
        db.ExecuteUpdate("UPDATE MovePostFixes SET Moved = 'true'");
        return true;
    });
    // Taken before the outcome is tested, so that a failed exchange also hands on what the batch
    // has to tell.
    result.told = batch.Told();
    if (outcome != BatchOutcome::Done) {
        result.failed = true;
        result.journalFailed = outcome == BatchOutcome::JournalFailed;
        result.notPutBack = batch.NotPutBack();
        return result;
    }
    result.done = true;
    result.stayed = planned.Stayed();
    // The indexes are those AddPicture returned, and a set holds each once, so a file counts once
    // here however many rows it has.
    for (size_t i : ofRows) {
        if (planned.Reached(i))
            ++result.renamed;
        else
            ++result.leftAlone;
    }
    return result;
}

// Each part appears only when its count is above 0. With 3 renamed and 1 left alone the text ends
// its first part with "3 picture names" and, after a blank line, speaks of "1 picture name".
wxString CaptionExchangeText(const CaptionExchangeResult& result)
{
    wxString text;
    if (result.renamed > 0)
        text = MessageTokens()
                   .X(result.renamed)
                   .Plural(result.renamed)
                   .Apply(Translate("The database was written by an earlier version of Vardelo: "
                                    "the caption parts around \" -- \" were exchanged in "
                                    "x? picture names?"));
    if (result.leftAlone > 0) {
        if (!text.empty())
            text += "\n\n";
        text += MessageTokens()
                    .X(result.leftAlone)
                    .Plural(result.leftAlone)
                    .Apply(Translate("The caption parts of x? picture names? could not be exchanged"));
        if (!result.stayed.empty())
            text += "\n\n" + StayedPicturesText(result.stayed);
    }
    return text;
}
