#include "maintenance/CaptionWordTable.h"

#include "base/PictureDatabase.h"
#include "maintenance/CaptionText.h"

#include <wx/wxsqlite3.h>


namespace {

std::vector<wxString> ReadWords(wxSQLite3Database& db, const char* sql)
{
    std::vector<wxString> words;
    wxSQLite3ResultSet rows = db.ExecuteQuery(sql);
    while (rows.NextRow())
        words.push_back(rows.GetAsString(0));
    return words;
}

} // namespace

std::vector<wxString> ReadUnvalidatedWords(wxSQLite3Database& db)
{
    return ReadWords(db, "SELECT Name FROM Names WHERE Validated = 'N' ORDER BY Name");
}

std::vector<wxString> ReadAllWords(wxSQLite3Database& db)
{
    return ReadWords(db, "SELECT Name FROM Names ORDER BY Name");
}

WordScanResult ScanCaptionWords(wxSQLite3Database& db)
{
    WordScanResult result;
    try {
        CaptionWordCollector collector;
        for (const wxString& word : ReadWords(db, "SELECT Name FROM Names"))
            collector.Know(word);
        // The names are cut into words as they are read; the table is written only once the
        // reading is over.
        {
            wxSQLite3ResultSet names = db.ExecuteQuery("SELECT FileName FROM Files");
            while (names.NextRow())
                collector.Add(names.GetAsString(0));
        }
        result.added = collector.Added();
        if (result.added.empty())
            return result;
        db.Begin();
        wxSQLite3Statement insert =
            db.PrepareStatement("INSERT INTO Names (Name, Validated) VALUES (?, ?)");
        for (const wxString& word : result.added) {
            insert.Bind(1, word);
            insert.Bind(2, wxString("N"));
            insert.ExecuteUpdate();
            insert.Reset();
        }
        db.Commit();
    } catch (const wxSQLite3Exception& e) {
        RollbackIfOpen(db);
        result.ok = false;
        result.problem = e.GetMessage();
        result.added.clear();
    }
    return result;
}

bool ValidateWords(wxSQLite3Database& db, const std::vector<wxString>& words)
{
    if (words.empty())
        return true;
    try {
        db.Begin();
        wxSQLite3Statement update =
            db.PrepareStatement("UPDATE Names SET Validated = 'Y' WHERE Name = ?");
        for (const wxString& word : words) {
            update.Bind(1, word);
            update.ExecuteUpdate();
            update.Reset();
        }
        db.Commit();
        return true;
    } catch (const wxSQLite3Exception&) {
        RollbackIfOpen(db);
        return false;
    }
}

CaptionRenameOutcome ReplaceCaptionWord(wxSQLite3Database& db, const wxString& masterFolder,
                                        const wxString& word, const wxString& replacement,
                                        bool renameWordRow)
{
    std::vector<FileNameRow> rows;
    try {
        rows = ReadFileNameRows(db);
    } catch (const wxSQLite3Exception& e) {
        CaptionRenameOutcome failed;
        failed.outcome = BatchOutcome::DatabaseFailed;
        failed.problem = e.GetMessage();
        return failed;
    }
    const std::vector<CaptionRename> renames = PlanCaptionReplacement(rows, word, replacement);
    if (!renameWordRow)
        return RenameCaptionFiles(db, masterFolder, renames);
    return RenameCaptionFiles(db, masterFolder, renames, [&] {
        wxSQLite3Statement update =
            db.PrepareStatement("UPDATE Names SET Name = ?, Validated = 'Y' WHERE Name = ?");
        update.Bind(1, replacement);
        update.Bind(2, word);
        update.ExecuteUpdate();
        return true;
    });
}

WordOrigin FindWordOrigin(wxSQLite3Database& db, const wxString& word)
{
    WordOrigin origin;
    for (const FileNameRow& row : ReadFileNameRows(db)) {
        if (!ReplaceInCaption(row.fileName, word, word))
            continue;
        origin.fileName = row.fileName;
        wxSQLite3Statement query =
            db.PrepareStatement("SELECT FolderName FROM Folders WHERE FolderIndex = ?");
        query.Bind(1, row.folderIndex);
        wxSQLite3ResultSet folder = query.ExecuteQuery();
        if (folder.NextRow())
            origin.folderPath = folder.GetAsString(0);
        break;
    }
    return origin;
}
