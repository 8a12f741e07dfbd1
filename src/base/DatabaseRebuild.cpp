#include "base/DatabaseRebuild.h"

#include "base/FileType.h"
#include "base/FolderRecords.h"
#include "base/IgnoredFiles.h"
#include "base/MasterFolders.h"
#include "base/PictureDatabase.h"
#include "base/PictureNames.h"
#include "platform/FolderWalk.h"
#include "platform/Paths.h"

#include <wx/time.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

// A decade folder name and a year folder name, each with its separator.
constexpr size_t YearLevels = 11;

// The folders that get rows, in path order, each with its recorded files in name order. Files
// are grouped by their folder, so a folder gets one row even when its files and the names of
// its sub-folders interleave.
std::vector<FolderListing> RecordedFolders(const wxString& master)
{
    // A master folder inside this one keeps its pictures in its own database.
    const std::vector<wxString> otherMasters = MasterFoldersInside(master);
    const auto inOtherMaster = [&otherMasters](const wxString& folder) {
        return std::any_of(otherMasters.begin(), otherMasters.end(),
                           [&folder](const wxString& other) { return folder.StartsWith(other); });
    };
    std::vector<FolderListing> folders;
    for (FolderListing& listing : ListFolderTree(master)) {
        // The shortest event folder: master, decade, year and a one-character name.
        if (listing.folder.length() < master.length() + YearLevels + 2 ||
            inOtherMaster(listing.folder))
            continue;
        std::erase_if(listing.fileNames, IsIgnoredFileName);
        if (listing.fileNames.empty())
            continue;
        std::sort(listing.fileNames.begin(), listing.fileNames.end());
        folders.push_back(std::move(listing));
    }
    std::sort(folders.begin(), folders.end(),
              [](const FolderListing& a, const FolderListing& b) { return a.folder < b.folder; });
    return folders;
}

// Binds a text through a UTF-8 buffer kept across rows, sparing the wrapper's conversion and
// allocation for each value; names are mostly plain ASCII.
void BindText(wxSQLite3Statement& statement, int index, const wxString& text, std::string& buffer)
{
    buffer.clear();
    for (const wxUniChar c : text) {
        if (!c.IsAscii()) {
            buffer = text.utf8_string();
            break;
        }
        buffer.push_back(static_cast<char>(c.GetValue()));
    }
    statement.Bind(index, buffer.c_str());
}

// Statements that insert 1 to RowsPerStatement Files rows at once, prepared when first needed.
// One statement for many rows costs SQLite much less than one statement per row.
class FileInserts {
public:
    static constexpr size_t RowsPerStatement = 16;
    static constexpr int Columns = 5;

    explicit FileInserts(wxSQLite3Database& db) : db_(db) {}

    wxSQLite3Statement& For(size_t rows)
    {
        std::optional<wxSQLite3Statement>& statement = statements_[rows - 1];
        if (!statement) {
            wxString sql = "INSERT INTO Files (FolderIndex, FileYear, FileName, FileType, "
                           "PictureDate) VALUES (?, ?, ?, ?, ?)";
            for (size_t row = 1; row < rows; ++row)
                sql += ", (?, ?, ?, ?, ?)";
            statement = db_.PrepareStatement(sql);
        }
        return *statement;
    }

private:
    wxSQLite3Database& db_;
    std::optional<wxSQLite3Statement> statements_[RowsPerStatement];
};

// Lets the rows of a whole rebuild wait in memory until the commit, the connection's own size
// coming back afterwards: every page pushed out to the file in the middle of the transaction
// first costs a flush of the rollback journal.
class RebuildPageCache {
public:
    static constexpr int KibiBytes = 64 * 1024;

    explicit RebuildPageCache(wxSQLite3Database& db) : db_(db)
    {
        size_ = db_.ExecuteScalar("PRAGMA cache_size");
        db_.ExecuteUpdate(wxString::Format("PRAGMA cache_size = -%d", KibiBytes));
    }
    ~RebuildPageCache()
    {
        try {
            db_.ExecuteUpdate(wxString::Format("PRAGMA cache_size = %d", size_));
        } catch (const wxSQLite3Exception&) {
            // The connection keeps the larger cache; nothing is lost by it.
        }
    }
    RebuildPageCache(const RebuildPageCache&) = delete;
    RebuildPageCache& operator=(const RebuildPageCache&) = delete;

private:
    wxSQLite3Database& db_;
    int size_ = 0;
};

// Steps that write; the caller keeps them inside one transaction. Returns the Files count;
// what a picture's date makes to be told goes to `texts`.
int WriteRows(wxSQLite3Database& db, const wxString& master,
              const std::vector<FolderListing>& folders, std::vector<wxString>& texts)
{
    db.ExecuteUpdate("DELETE FROM Folders");
    db.ExecuteUpdate("DELETE FROM Files");
    wxSQLite3Statement insertFolder = db.PrepareStatement(
        "INSERT INTO Folders (FolderIndex, FolderYear, FolderName, NumberOfFiles) "
        "VALUES (?, ?, ?, ?)");
    FileInserts inserts(db);
    std::string buffer;
    wxString path, extension, type;
    int folderIndex = 0;
    for (const FolderListing& folder : folders) {
        ++folderIndex;
        const wxString year = YearOfFolderPath(master, folder.folder);
        insertFolder.Bind(1, folderIndex);
        insertFolder.Bind(2, year);
        insertFolder.Bind(3, folder.folder);
        insertFolder.Bind(4, static_cast<int>(folder.fileNames.size()));
        insertFolder.ExecuteUpdate();
        insertFolder.Reset();
        const std::vector<wxString>& names = folder.fileNames;
        for (size_t first = 0; first < names.size(); first += FileInserts::RowsPerStatement) {
            const size_t rows = std::min(FileInserts::RowsPerStatement, names.size() - first);
            wxSQLite3Statement& insert = inserts.For(rows);
            for (size_t row = 0; row < rows; ++row) {
                const wxString& name = names[first + row];
                // A folder's files mostly share one extension.
                const wxString fileExtension = FileExtension(name);
                if (fileExtension != extension || type.empty()) {
                    extension = fileExtension;
                    // Spelt as the folder read spells the name: ".jpeg" is of type "JPG".
                    type = PictureExtension(extension);
                }
                path = folder.folder;
                path += name;
                const int column = static_cast<int>(row) * FileInserts::Columns;
                insert.Bind(column + 1, folderIndex);
                BindText(insert, column + 2, year, buffer);
                BindText(insert, column + 3, name, buffer);
                BindText(insert, column + 4, type, buffer);
                const wxString date = GetPictureDateText(path);
                const wxString told = DropYearText(path, date);
                if (!told.empty())
                    texts.push_back(told);
                BindText(insert, column + 5, date, buffer);
            }
            insert.ExecuteUpdate();
            insert.Reset();
        }
    }
    const int fileCount = db.ExecuteScalar("SELECT COUNT(*) FROM Files");
    wxSQLite3Statement numbers =
        db.PrepareStatement("UPDATE TableNumbers SET RecordedNumberOfRows = ?");
    numbers.Bind(1, fileCount);
    numbers.ExecuteUpdate();
    // The record of the caption exchange stays as it was: an earlier version's names on disk
    // keep that version's order until the next opening exchanges them.
    return fileCount;
}

} // namespace

RebuildOutcome RebuildDatabase(wxSQLite3Database& db, const wxString& masterFolder,
                               wxArrayString& fileTypes, wxArrayString& years)
{
    return RebuildDatabase(db, masterFolder, DatabasePathOf(EnsureTrailingSeparator(masterFolder)),
                           fileTypes, years);
}

RebuildOutcome RebuildDatabase(wxSQLite3Database& db, const wxString& masterFolder,
                               const wxString& databasePath, wxArrayString& fileTypes,
                               wxArrayString& years)
{
    const wxString master = EnsureTrailingSeparator(masterFolder);
    OpenPictureDatabase(db, databasePath);
    const std::vector<FolderListing> folders = RecordedFolders(master);
    const long start = wxGetUTCTime();

    RebuildOutcome outcome;
    int fileCount = 0;
    try {
        const RebuildPageCache cache(db);
        db.ExecuteUpdate("begin transaction");
        fileCount = WriteRows(db, master, folders, outcome.Texts);
        db.ExecuteUpdate("commit transaction");
    } catch (const wxSQLite3Exception&) {
        RollbackIfOpen(db);
        return outcome;
    } catch (...) {
        RollbackIfOpen(db);
        throw;
    }

    wxArrayString types, foundYears;
    LoadFileTypesAndYears(db, &types, &foundYears);
    types.Sort();
    const int jpg = types.Index(MainPictureType, true);
    if (jpg != wxNOT_FOUND)
        types.RemoveAt(jpg);
    types.Insert(MainPictureType, 0);
    foundYears.Sort();
    fileTypes = types;
    years = foundYears;

    outcome.Rebuilt = true;
    outcome.Seconds = wxGetUTCTime() - start;
    outcome.Files = fileCount;
    outcome.Folders = static_cast<long>(folders.size());
    outcome.Texts.push_back(wxString::Format("Elapsed time: %lds\nFiles: %ld\nFolders: %ld",
                                             outcome.Seconds, outcome.Files, outcome.Folders));
    return outcome;
}
