#include "base/DiskSync.h"

#include "base/DatabaseRebuild.h"
#include "base/FolderRecords.h"
#include "base/IgnoredFiles.h"
#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "base/PictureDatabase.h"
#include "platform/DirectoryListing.h"
#include "platform/FolderWalk.h"
#include "platform/Paths.h"

#include <wx/wxsqlite3.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

namespace {

// Length of a decade and a year level, "9999s/9999/".
constexpr size_t YearLevelsLength = 11;

class BusyScope {
public:
    explicit BusyScope(const DiskSyncServices& services) : services_(services)
    {
        Set(true);
    }
    ~BusyScope() { End(); }
    void End()
    {
        if (active_)
            Set(false);
    }

private:
    void Set(bool busy)
    {
        active_ = busy;
        if (services_.setBusy)
            services_.setBusy(busy);
    }
    const DiskSyncServices& services_;
    bool active_ = false;
};

bool HasSubFolder(const wxString& folder)
{
    std::vector<DirectoryEntry> entries;
    ListDirectory(folder, entries);
    return std::any_of(entries.begin(), entries.end(),
                       [](const DirectoryEntry& e) { return e.isFolder; });
}

// A file the folder read numbers and records: not hidden, not ignored.
bool IsRecordedByFolderRead(const wxString& name)
{
    return !name.empty() && name[0] != '.' && !IsIgnoredFileName(name);
}

struct RecordedFile {
    wxString name;
    wxLongLong id;
};

struct RecordedFolder {
    int index = -1;
    wxString path;
    std::vector<RecordedFile> files; // in name order
    bool onDisk = false;
};

// Every Folders row with its Files rows, read through the index on (FolderIndex, FileName).
std::vector<RecordedFolder> LoadRecords(wxSQLite3Database& db)
{
    std::vector<RecordedFolder> folders;
    std::unordered_map<int, size_t> byIndex;
    wxSQLite3ResultSet rows =
        db.ExecuteQuery("SELECT FolderIndex, FolderName FROM Folders ORDER BY FolderIndex");
    while (rows.NextRow()) {
        const int index = rows.GetInt(0);
        if (byIndex.count(index))
            continue;
        byIndex.emplace(index, folders.size());
        folders.push_back({index, rows.GetAsString(1), {}, false});
    }
    rows.Finalize();
    wxSQLite3ResultSet files =
        db.ExecuteQuery("SELECT FolderIndex, FileName, id FROM Files ORDER BY FolderIndex, FileName");
    RecordedFolder* current = nullptr;
    int currentIndex = 0;
    while (files.NextRow()) {
        const int index = files.GetInt(0);
        if (!current || index != currentIndex) {
            const auto found = byIndex.find(index);
            current = found == byIndex.end() ? nullptr : &folders[found->second];
            currentIndex = index;
        }
        if (current)
            current->files.push_back({files.GetAsString(1), files.GetInt64(2)});
    }
    files.Finalize();
    for (RecordedFolder& folder : folders)
        if (!std::is_sorted(folder.files.begin(), folder.files.end(),
                            [](const RecordedFile& a, const RecordedFile& b) {
                                return NameLess(a.name, b.name);
                            }))
            std::sort(folder.files.begin(), folder.files.end(),
                      [](const RecordedFile& a, const RecordedFile& b) {
                          return NameLess(a.name, b.name);
                      });
    return folders;
}

// Compares a recorded folder with its files on disk (both in name order): the rows whose file
// is gone and the second rows of one file, and whether a file the folder read records has no
// row.
void CompareFolder(const RecordedFolder& folder, const std::vector<wxString>& files,
                   std::vector<wxLongLong>& staleRows, bool& unrecordedFile)
{
    const std::vector<RecordedFile>& rows = folder.files;
    size_t f = 0, r = 0;
    while (f < files.size() || r < rows.size()) {
        if (r == rows.size() || (f < files.size() && NameLess(files[f], rows[r].name))) {
            unrecordedFile = unrecordedFile || IsRecordedByFolderRead(files[f]);
            ++f;
        } else if (f == files.size() || files[f] != rows[r].name) {
            staleRows.push_back(rows[r].id);
            ++r;
        } else {
            for (++r; r < rows.size() && rows[r].name == files[f]; ++r)
                staleRows.push_back(rows[r].id);
            ++f;
        }
    }
}

bool IsGone(const wxString& folder)
{
    struct stat st {};
    return lstat(StripTrailingSeparator(folder).fn_str(), &st) != 0 && errno == ENOENT;
}

// Removes the rows whose files (or whole folders) are gone, in one transaction.
void RemoveStaleRows(wxSQLite3Database& db, const std::vector<wxLongLong>& fileRows,
                     const std::vector<int>& folderRows)
{
    if (fileRows.empty() && folderRows.empty())
        return;
    db.Begin();
    try {
        wxSQLite3Statement file = db.PrepareStatement("DELETE FROM Files WHERE id = ?");
        for (const wxLongLong& id : fileRows) {
            file.Bind(1, id);
            file.ExecuteUpdate();
            file.Reset();
        }
        wxSQLite3Statement files = db.PrepareStatement("DELETE FROM Files WHERE FolderIndex = ?");
        wxSQLite3Statement folder = db.PrepareStatement("DELETE FROM Folders WHERE FolderIndex = ?");
        for (const int index : folderRows) {
            files.Bind(1, index);
            files.ExecuteUpdate();
            files.Reset();
            folder.Bind(1, index);
            folder.ExecuteUpdate();
            folder.Reset();
        }
        db.Commit();
    } catch (const wxSQLite3Exception&) {
        RollbackIfOpen(db);
        throw;
    }
}

wxArrayString DistinctTexts(wxSQLite3Database& db, const char* sql)
{
    wxArrayString values;
    wxSQLite3ResultSet result = db.ExecuteQuery(sql);
    while (result.NextRow())
        values.Add(result.GetAsString(0));
    result.Finalize();
    std::sort(values.begin(), values.end(), NameLess);
    return values;
}

} // namespace

bool IsEventFolderPath(const wxString& folderPath, const wxString& masterFolder)
{
    return folderPath.length() > masterFolder.length() + YearLevelsLength &&
           !folderPath.Contains("._");
}

void SynchronizeWithDisk(wxSQLite3Database& db, const wxString& masterFolder,
                         wxArrayString& fileTypeList, wxArrayString& yearList,
                         const DiskSyncServices& services)
{
    std::vector<DirectoryEntry> top;
    if (!ListDirectory(masterFolder, top)) {
        ShowMessage("Error in opening master folder");
        return;
    }
    if (db.ExecuteScalar("SELECT COUNT(*) FROM Folders") == 0 && HasSubFolder(masterFolder)) {
        RebuildDatabase(db, masterFolder, fileTypeList, yearList);
        return;
    }

    BusyScope busy(services);
    std::vector<FolderListing> tree = ListFolderTree(masterFolder);
    std::sort(tree.begin(), tree.end(), [](const FolderListing& a, const FolderListing& b) {
        return NameLess(a.folder, b.folder);
    });
    std::vector<RecordedFolder> records = LoadRecords(db);
    std::unordered_map<std::wstring, size_t> recordOf;
    recordOf.reserve(records.size());
    for (size_t i = 0; i < records.size(); ++i)
        recordOf.emplace(records[i].path.ToStdWstring(), i);

    std::vector<wxString> toRead;
    std::vector<wxLongLong> staleRows;
    std::vector<wxString> strays;
    for (FolderListing& listing : tree) {
        const auto found = recordOf.find(listing.folder.ToStdWstring());
        RecordedFolder* record = found == recordOf.end() ? nullptr : &records[found->second];
        if (record)
            record->onDisk = true;
        if (!record && listing.fileNames.empty())
            continue;
        std::sort(listing.fileNames.begin(), listing.fileNames.end(), NameLess);
        const bool eventFolder =
            IsEventFolderPath(StripTrailingSeparator(listing.folder), masterFolder);
        if (!record) {
            if (!eventFolder) {
                for (const wxString& name : listing.fileNames)
                    if (IsRecordedByFolderRead(name))
                        strays.push_back(listing.folder + name);
            } else if (std::any_of(listing.fileNames.begin(), listing.fileNames.end(),
                                   IsRecordedByFolderRead)) {
                toRead.push_back(listing.folder);
            }
            continue;
        }
        bool unrecordedFile = false;
        CompareFolder(*record, listing.fileNames, staleRows, unrecordedFile);
        if (unrecordedFile)
            toRead.push_back(listing.folder);
    }
    // A recorded folder that is gone from the disk takes its rows along; one that is there but
    // could not be read keeps them.
    std::vector<int> goneFolders;
    for (const RecordedFolder& record : records) {
        if (record.onDisk || !record.path.StartsWith(masterFolder) || !IsGone(record.path))
            continue;
        goneFolders.push_back(record.index);
    }
    RemoveStaleRows(db, staleRows, goneFolders);

    for (const wxString& folder : toRead) {
        try {
            services.readFolder(folder);
        } catch (const wxSQLite3Exception&) {
            ShowTranslatedMessage(folder);
            break;
        }
    }
    busy.End();

    for (const wxString& path : strays)
        ShowTranslatedMessage(wxString::Format(
            Translate("Adding file '%s' to base failed:\nFolder '%s' not found in base"),
            PathLeaf(path), ParentFolder(path)));

    yearList = DistinctTexts(db, "SELECT DISTINCT FolderYear FROM Folders");
    fileTypeList = DistinctTexts(db, "SELECT DISTINCT FileType FROM Files");
    const int jpg = fileTypeList.Index("JPG", true);
    if (jpg != wxNOT_FOUND) {
        fileTypeList.RemoveAt(jpg);
        fileTypeList.Insert("JPG", 0);
    }
}
