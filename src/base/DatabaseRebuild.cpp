#include "base/DatabaseRebuild.h"

#include "base/FolderRecords.h"
#include "base/IgnoredFiles.h"
#include "base/PictureDatabase.h"
#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "platform/FolderWalk.h"
#include "platform/Paths.h"

#include <wx/time.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <optional>

namespace {

// A decade folder name and a year folder name, each with its separator.
constexpr size_t YearLevels = 11;

// The folders that get rows, in path order, each with its recorded files in name order. Files
// are grouped by their folder, so a folder gets one row even when its files and the names of
// its sub-folders interleave.
std::vector<FolderListing> RecordedFolders(const wxString& master)
{
    std::vector<FolderListing> folders;
    for (FolderListing& listing : ListFolderTree(master)) {
        // The shortest event folder: master, decade, year and a one-character name.
        if (listing.folder.length() < master.length() + YearLevels + 2)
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

// Steps that write; the caller keeps them inside one transaction. Returns the Files count.
int WriteRows(wxSQLite3Database& db, const wxString& master,
              const std::vector<FolderListing>& folders)
{
    db.ExecuteUpdate("DELETE FROM Folders");
    db.ExecuteUpdate("DELETE FROM Files");
    wxSQLite3Statement insertFolder = db.PrepareStatement(
        "INSERT INTO Folders (FolderIndex, FolderYear, FolderName, NumberOfFiles) "
        "VALUES (?, ?, ?, ?)");
    wxSQLite3Statement insertFile = db.PrepareStatement(
        "INSERT INTO Files (FolderIndex, FileYear, FileName, FileType, PictureDate) "
        "VALUES (?, ?, ?, ?, ?)");
    int folderIndex = 0;
    for (const FolderListing& folder : folders) {
        ++folderIndex;
        const wxString year = folder.folder.Mid(master.length() + 6, 4);
        insertFolder.Bind(1, folderIndex);
        insertFolder.Bind(2, year);
        insertFolder.Bind(3, folder.folder);
        insertFolder.Bind(4, static_cast<int>(folder.fileNames.size()));
        insertFolder.ExecuteUpdate();
        insertFolder.Reset();
        // Bindings outlive Reset: the folder's values are bound once for all its files.
        insertFile.Bind(1, folderIndex);
        insertFile.Bind(2, year);
        // A folder's files mostly share one extension, so its type is bound when it changes.
        std::optional<wxString> boundExtension;
        for (const wxString& name : folder.fileNames) {
            const wxString extension = FileExtension(name);
            if (extension != boundExtension) {
                insertFile.Bind(4, extension.Upper());
                boundExtension = extension;
            }
            insertFile.Bind(3, name);
            insertFile.Bind(5, GetPictureDateText(folder.folder + name));
            insertFile.ExecuteUpdate();
            insertFile.Reset();
        }
    }
    const int fileCount = db.ExecuteScalar("SELECT COUNT(*) FROM Files");
    wxSQLite3Statement numbers =
        db.PrepareStatement("UPDATE TableNumbers SET RecordedNumberOfRows = ?");
    numbers.Bind(1, fileCount);
    numbers.ExecuteUpdate();
    return fileCount;
}

} // namespace

bool RebuildDatabase(wxSQLite3Database& db, const wxString& masterFolder,
                     wxArrayString& fileTypes, wxArrayString& years)
{
    const wxString master = EnsureTrailingSeparator(masterFolder);
    OpenPictureDatabase(db, DatabasePathOf(master));
    const std::vector<FolderListing> folders = RecordedFolders(master);
    const long start = wxGetUTCTime();

    int fileCount = 0;
    try {
        db.ExecuteUpdate("begin transaction");
        fileCount = WriteRows(db, master, folders);
        db.ExecuteUpdate("commit transaction");
    } catch (const wxSQLite3Exception&) {
        RollbackIfOpen(db);
        return false;
    } catch (...) {
        RollbackIfOpen(db);
        throw;
    }

    wxArrayString types, foundYears;
    LoadFileTypesAndYears(db, &types, &foundYears);
    types.Sort();
    const int jpg = types.Index("JPG", true);
    if (jpg != wxNOT_FOUND)
        types.RemoveAt(jpg);
    types.Insert("JPG", 0);
    foundYears.Sort();
    fileTypes = types;
    years = foundYears;

    ShowTranslatedMessage(wxString::Format("Elapsed time: %lds\nFiles: %ld\nFolders: %ld",
                                           wxGetUTCTime() - start, static_cast<long>(fileCount),
                                           static_cast<long>(folders.size())));
    return true;
}
