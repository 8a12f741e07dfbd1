#include "base/DiskSync.h"

#include "base/DatabaseRebuild.h"
#include "base/FolderRecords.h"
#include "base/IgnoredFiles.h"
#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "base/wxDirTraverserDirs.h"
#include "base/wxDirTraverserDirsAndFiles.h"
#include "platform/DirectoryListing.h"
#include "platform/Paths.h"

#include <wx/wxsqlite3.h>

#include <algorithm>
#include <unordered_set>

namespace {

// Length of a decade and a year level, "9999s/9999/".
constexpr size_t YearLevelsLength = 11;

wxString LeafOf(const wxString& path)
{
    const size_t slash = path.rfind(wxFILE_SEP_PATH);
    return slash == wxString::npos ? path : path.substr(slash + 1);
}

// Walks the tree as wxDirTraverserDirsAndFiles does, but only counts the files that are not
// ignored and notes the folders that hold a file of their own (hidden and ignored names
// count): the list of the files is wanted only when the counts disagree.
class SyncTraverser : public wxDirTraverserDirsAndFiles {
public:
    SyncTraverser(wxArrayString& folders, std::unordered_set<std::wstring>& foldersWithFiles)
        : wxDirTraverserDirsAndFiles(folders, unused_), foldersWithFiles_(foldersWithFiles)
    {
    }

    wxDirTraverseResult OnFile(const wxString& filename) override
    {
        const size_t slash = filename.rfind(wxFILE_SEP_PATH);
        // A folder's files come one after the other: its path is noted once.
        if (slash != wxString::npos &&
            (slash != lastFolder_.length() || filename.compare(0, slash, lastFolder_) != 0)) {
            lastFolder_ = filename.substr(0, slash);
            foldersWithFiles_.insert(lastFolder_.ToStdWstring());
        }
        leaf_.assign(filename, slash == wxString::npos ? 0 : slash + 1, wxString::npos);
        if (!IsIgnoredFileName(leaf_))
            ++files_;
        return wxDIR_CONTINUE;
    }

    int Files() const { return files_; }

private:
    wxArrayString unused_;
    std::unordered_set<std::wstring>& foldersWithFiles_;
    wxString lastFolder_;
    wxString leaf_;
    int files_ = 0;
};

// Every file below the master folder that is not ignored, in walking order.
wxArrayString FilesOnDisk(const wxString& masterFolder)
{
    wxArrayString folders, files;
    wxDirTraverserDirsAndFiles traverser(folders, files);
    TraverseFolder(masterFolder, traverser);
    wxArrayString kept;
    kept.Alloc(files.size());
    for (const wxString& file : files)
        if (!IsIgnoredFileName(LeafOf(file)))
            kept.Add(file);
    return kept;
}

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

int CountRows(wxSQLite3Database& db, const char* sql)
{
    return db.ExecuteScalar(sql);
}

bool IsFolderRecorded(wxSQLite3Database& db, const wxString& folderPath)
{
    wxSQLite3Statement query = db.PrepareStatement("SELECT FolderIndex FROM Folders WHERE FolderName = ?");
    query.Bind(1, folderPath);
    wxSQLite3ResultSet result = query.ExecuteQuery();
    const bool found = result.NextRow();
    result.Finalize();
    return found;
}

int RecordedFolderIndex(wxSQLite3Database& db, const wxString& folderPath)
{
    wxSQLite3Statement query = db.PrepareStatement("SELECT FolderIndex FROM Folders WHERE FolderName = ?");
    query.Bind(1, folderPath);
    wxSQLite3ResultSet result = query.ExecuteQuery();
    const int index = result.NextRow() ? result.GetInt(0) : -1;
    result.Finalize();
    return index;
}

std::unordered_set<std::wstring> RecordedFileNames(wxSQLite3Database& db)
{
    std::unordered_set<std::wstring> names;
    wxSQLite3ResultSet result = db.ExecuteQuery("SELECT FileName FROM Files");
    while (result.NextRow())
        names.insert(result.GetAsString(0).ToStdWstring());
    result.Finalize();
    return names;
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

// Reads the folders that nothing was recorded in; stops once `missing` of them were found.
void ReadUnrecordedFolders(wxSQLite3Database& db, const std::vector<wxString>& eventFolders,
                           int missing, int& folderCount, int& fileCount,
                           const DiskSyncServices& services)
{
    int found = 0;
    for (const wxString& folder : eventFolders) {
        if (found >= missing)
            return;
        try {
            if (IsFolderRecorded(db, folder))
                continue;
            ++found;
            const int read = services.readFolder(folder);
            if (read > 0) {
                fileCount += read;
                ++folderCount;
                continue;
            }
            wxArrayString below;
            wxDirTraverserDirs collector(&below);
            TraverseFolder(folder, collector);
            for (const wxString& inner : below) {
                fileCount += services.readFolder(EnsureTrailingSeparator(inner));
                ++folderCount;
            }
        } catch (const wxSQLite3Exception&) {
            ShowTranslatedMessage(folder);
            return;
        }
    }
}

void AddUnrecordedFiles(wxSQLite3Database& db, const wxString& masterFolder,
                        const wxArrayString& files)
{
    std::unordered_set<std::wstring> recorded = RecordedFileNames(db);
    for (const wxString& path : files) {
        const wxString name = LeafOf(path);
        if (recorded.count(name.ToStdWstring()))
            continue;
        const wxString folder = ParentFolder(path);
        const int folderIndex = RecordedFolderIndex(db, folder);
        if (folderIndex == -1) {
            ShowTranslatedMessage(wxString::Format(
                Translate("Adding file '%s' to base failed:\nFolder '%s' not found in base"),
                name, folder));
            continue;
        }
        const wxString year = path.Mid(masterFolder.length() + YearLevelsLength, 4);
        const wxString type = FileExtension(name).Upper();
        if (!InsertFileRecord(db, year, name, type, GetPictureDateText(path), folderIndex))
            throw wxSQLite3Exception(WXSQLITE_ERROR, "InsertFileRecord " + path);
        recorded.insert(name.ToStdWstring());
        ShowTranslatedMessage(wxString::Format(Translate("File '%s' added to base"), path));
    }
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
    if (CountRows(db, "SELECT COUNT(*) FROM Folders") == 0 && HasSubFolder(masterFolder)) {
        RebuildDatabase(db, masterFolder, fileTypeList, yearList);
        return;
    }

    BusyScope busy(services);
    wxArrayString folders;
    std::unordered_set<std::wstring> foldersWithFiles;
    SyncTraverser traverser(folders, foldersWithFiles);
    TraverseFolder(masterFolder, traverser);

    std::vector<wxString> eventFolders;
    for (const wxString& folder : folders)
        if (IsEventFolderPath(folder, masterFolder) &&
            foldersWithFiles.count(folder.ToStdWstring()))
            eventFolders.push_back(EnsureTrailingSeparator(folder));
    const int diskFolders = static_cast<int>(eventFolders.size());
    const int diskFiles = traverser.Files();

    int folderCount = CountRows(db, "SELECT COUNT(*) FROM Folders");
    int fileCount = CountRows(db, "SELECT COUNT(*) FROM Files");
    if (diskFolders > folderCount)
        ReadUnrecordedFolders(db, eventFolders, diskFolders - folderCount, folderCount, fileCount,
                              services);
    busy.End();

    if (folderCount != diskFolders || fileCount != diskFiles)
        AddUnrecordedFiles(db, masterFolder, FilesOnDisk(masterFolder));

    yearList = DistinctTexts(db, "SELECT DISTINCT FolderYear FROM Folders");
    fileTypeList = DistinctTexts(db, "SELECT DISTINCT FileType FROM Files");
    const int jpg = fileTypeList.Index("JPG", true);
    if (jpg != wxNOT_FOUND) {
        fileTypeList.RemoveAt(jpg);
        fileTypeList.Insert("JPG", 0);
    }
}
