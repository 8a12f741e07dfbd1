#include "base/MasterDatabase.h"

#include "base/PictureDatabase.h"
#include "base/PictureNames.h"
#include "filechanges/FileRenameBatch.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <unordered_map>
#include <vector>

wxString ExchangedCaptionName(const wxString& name, const wxString& separator)
{
    const int digits = LeadingDigitCount(name);
    const size_t s = name.find(separator);
    if (digits == 0 || s == wxString::npos)
        return wxString();
    // The number and its two-character separator come first, the caption after them.
    const size_t k = static_cast<size_t>(digits) + 2;
    if (s < k)
        return wxString();
    size_t d = name.find('.', s);
    if (d == wxString::npos)
        d = name.length();
    const size_t postfixStart = s + separator.length();
    if (postfixStart > d)
        return wxString();
    const wxString exchanged = name.substr(0, k) + name.substr(postfixStart, d - postfixStart) +
                               separator + name.substr(k, s - k) + name.substr(d);
    return exchanged == name ? wxString() : exchanged;
}

namespace {

bool ReadExchangeFlag(wxSQLite3Database& db)
{
    wxSQLite3ResultSet flag = db.ExecuteQuery("SELECT Moved FROM MovePostFixes");
    return flag.NextRow() && flag.GetAsString(0) == "true";
}

} // namespace

CaptionExchangeResult ExchangeCaptionParts(wxSQLite3Database& db, const wxString& masterFolder,
                                           const wxString& separator)
{
    CaptionExchangeResult result;
    std::vector<FileWithRows> files;
    std::unordered_map<wxString, size_t> byPath;
    try {
        if (ReadExchangeFlag(db)) {
            result.done = true;
            result.alreadyDone = true;
            return result;
        }
        std::unordered_map<long long, wxString> folders;
        {
            wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT FolderIndex, FolderName FROM Folders");
            while (rows.NextRow())
                folders.emplace(rows.GetInt64(0).GetValue(), rows.GetAsString(1));
        }
        wxSQLite3Statement query = db.PrepareStatement(
            "SELECT id, FolderIndex, FileName FROM Files WHERE instr(FileName, ?) > 0 ORDER BY id");
        query.Bind(1, separator);
        wxSQLite3ResultSet rows = query.ExecuteQuery();
        while (rows.NextRow()) {
            const wxString name = rows.GetAsString(2);
            const wxString newName = ExchangedCaptionName(name, separator);
            if (newName.empty())
                continue;
            const auto folder = folders.find(rows.GetInt64(1).GetValue());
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
            byPath.emplace(from, files.size());
            // A file that cannot be renamed keeps its name and its rows; the others go on.
            files.push_back({{from, JoinPath(folder->second, newName), wxString(), true},
                             {rows.GetAsString(0)},
                             newName});
        }
    } catch (const wxSQLite3Exception&) {
        result.failed = true;
        return result;
    }

    FileRenameBatch batch;
    batch.SetChange({JournalChange::Kind::CaptionExchange});
    // The flag is set with the rows, in the same transaction; another program that did the
    // exchange meanwhile stops this one.
    const BatchOutcome outcome = RenameFilesWithRows(db, files, batch, nullptr, [&db] {
        if (ReadExchangeFlag(db))
            return false;
        db.ExecuteUpdate("UPDATE MovePostFixes SET Moved = 'true'");
        return true;
    });
    if (outcome != BatchOutcome::Done) {
        result.failed = true;
        result.journalFailed = outcome == BatchOutcome::JournalFailed;
        result.notPutBack = batch.NotPutBack();
        return result;
    }
    result.done = true;
    for (size_t i = 0; i < batch.Size(); ++i) {
        if (batch.Reached(i))
            ++result.renamed;
        else
            ++result.leftAlone;
    }
    return result;
}

bool EnsureMasterDatabase(const wxString& masterFolder)
{
    const wxString path = DatabasePathOf(masterFolder);
    if (wxFileName::FileExists(path))
        return true;
    try {
        wxSQLite3Database db;
        OpenPictureDatabase(db, path);
        bool moved = false;
        const bool checked = CheckDatabaseTables(db, moved);
        db.Close();
        return checked;
    } catch (const wxSQLite3Exception&) {
        return false;
    }
}

wxString EarliestPictureDate(wxSQLite3Database& db)
{
    wxSQLite3ResultSet rows =
        db.ExecuteQuery("SELECT PictureDate FROM Files ORDER BY PictureDate ASC LIMIT 1");
    return rows.NextRow() ? rows.GetAsString(0) : wxString();
}

long ReadSecondsToLoad(wxSQLite3Database& db)
{
    wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT SecondsToLoad FROM TableNumbers");
    long seconds = 0;
    if (rows.NextRow() && !rows.IsNull(0) && rows.GetAsString(0).ToLong(&seconds))
        return seconds;
    return 0;
}

void WriteSecondsToLoad(wxSQLite3Database& db, long seconds)
{
    wxSQLite3Statement update = db.PrepareStatement("UPDATE TableNumbers SET SecondsToLoad = ?");
    update.Bind(1, static_cast<int>(seconds));
    if (update.ExecuteUpdate() > 0)
        return;
    wxSQLite3Statement insert = db.PrepareStatement(
        "INSERT INTO TableNumbers (MaxId, RecordedNumberOfRows, SecondsToLoad) VALUES (0, 0, ?)");
    insert.Bind(1, static_cast<int>(seconds));
    insert.ExecuteUpdate();
}

long PatienceMinutes(long seconds)
{
    return seconds > 60 ? seconds / 60 + 1 : 0;
}

wxString RecordProgramVersion(wxSQLite3Database& db, const wxString& programVersion)
{
    bool hasRow = false;
    wxString recorded;
    {
        wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT RecordedVersion FROM Version");
        if (rows.NextRow()) {
            hasRow = true;
            recorded = rows.GetAsString(0);
        }
    }
    if (!recorded.empty() && recorded.compare(programVersion) >= 0)
        return recorded;
    wxSQLite3Statement statement = db.PrepareStatement(
        hasRow ? "UPDATE Version SET RecordedVersion = ?"
               : "INSERT INTO Version (RecordedVersion) VALUES (?)");
    statement.Bind(1, programVersion);
    statement.ExecuteUpdate();
    return programVersion;
}
