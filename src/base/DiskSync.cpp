#include "base/DiskSync.h"

#include "base/DatabaseRebuild.h"
#include "base/FileType.h"
#include "base/FolderRecords.h"
#include "base/IgnoredFiles.h"
#include "base/MasterFolders.h"
#include "base/PictureNames.h"
#include "base/PictureDatabase.h"
#include "base/UserMessage.h"
#include "platform/DirectoryListing.h"
#include "platform/PathStatus.h"
#include "platform/Paths.h"

#include <wx/wxsqlite3.h>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <future>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <thread>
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

// A file the folder read numbers and records: not hidden, not ignored.
bool IsRecordedByFolderRead(const wxString& name)
{
    return !name.empty() && name[0] != '.' && !IsIgnoredFileName(name);
}

// Names are compared as UTF-8 bytes, the way SQLite orders them: a collection of 100,000
// pictures is compared without making a text object of every name.
struct RecordedFile {
    std::string name;
    sqlite3_int64 id;
};

struct RecordedFolder {
    int index = -1;
    wxString path;
    std::vector<RecordedFile> files; // in name order
    bool onDisk = false;
};

// A reading connection of its own on the database file, so that the rows are read beside the
// walk of the disk; failures become the database layer's exception.
wxString DatabaseFilePath(wxSQLite3Database& db)
{
    wxString path;
    wxSQLite3ResultSet list = db.ExecuteQuery("PRAGMA database_list");
    while (list.NextRow())
        if (list.GetAsString(1) == "main")
            path = list.GetAsString(2);
    list.Finalize();
    return path;
}

class RawReader {
public:
    explicit RawReader(const wxString& path)
    {
        if (path.empty())
            throw wxSQLite3Exception(SQLITE_CANTOPEN, "The database is no file");
        if (sqlite3_open_v2(path.utf8_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK)
            Fail();
        sqlite3_busy_timeout(db_, 60000);
    }
    ~RawReader() { sqlite3_close(db_); }
    RawReader(const RawReader&) = delete;
    RawReader& operator=(const RawReader&) = delete;

    sqlite3* Handle() const { return db_; }
    [[noreturn]] void Fail() const
    {
        const int code = db_ ? sqlite3_errcode(db_) : SQLITE_NOMEM;
        throw wxSQLite3Exception(code, wxString::FromUTF8(db_ ? sqlite3_errmsg(db_) : "out of memory"));
    }

private:
    sqlite3* db_ = nullptr;
};

class RawQuery {
public:
    RawQuery(const RawReader& reader, const char* sql) : reader_(reader)
    {
        if (sqlite3_prepare_v2(reader.Handle(), sql, -1, &statement_, nullptr) != SQLITE_OK)
            reader.Fail();
    }
    ~RawQuery() { sqlite3_finalize(statement_); }
    RawQuery(const RawQuery&) = delete;
    RawQuery& operator=(const RawQuery&) = delete;

    bool Next()
    {
        const int rc = sqlite3_step(statement_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            reader_.Fail();
        return false;
    }
    int Int(int column) { return sqlite3_column_int(statement_, column); }
    sqlite3_int64 Int64(int column) { return sqlite3_column_int64(statement_, column); }
    std::string Text(int column)
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return text ? std::string(text, size_t(sqlite3_column_bytes(statement_, column)))
                    : std::string();
    }

private:
    const RawReader& reader_;
    sqlite3_stmt* statement_ = nullptr;
};

struct Records {
    std::vector<RecordedFolder> folders;
    std::vector<std::string> types; // distinct FileType values
};

// The Files rows of one range of ids, as runs of rows of one folder, with the types met.
struct FileRuns {
    std::vector<std::pair<int, std::vector<RecordedFile>>> runs;
    std::vector<std::string> types;
};

FileRuns LoadFileRange(const RawReader& db, sqlite3_int64 after, sqlite3_int64 last)
{
    FileRuns part;
    RawQuery files(db, wxString::Format("SELECT FolderIndex, FileName, id, FileType FROM Files "
                                        "WHERE id > %lld AND id <= %lld",
                                        static_cast<long long>(after),
                                        static_cast<long long>(last))
                           .utf8_str());
    std::string lastType;
    while (files.Next()) {
        const int index = files.Int(0);
        if (part.runs.empty() || part.runs.back().first != index)
            part.runs.emplace_back(index, std::vector<RecordedFile>());
        part.runs.back().second.push_back({files.Text(1), files.Int64(2)});
        // A collection holds few types, mostly one after the other.
        std::string type = files.Text(3);
        if (type != lastType) {
            if (std::find(part.types.begin(), part.types.end(), type) == part.types.end())
                part.types.push_back(type);
            lastType = std::move(type);
        }
    }
    return part;
}

// Every Folders row with its Files rows, and the distinct file types. The rows are read in
// two ranges of ids at once, each on a connection of its own.
Records LoadRecords(const RawReader& db, const wxString& databasePath)
{
    Records records;
    std::vector<RecordedFolder>& folders = records.folders;
    std::unordered_map<int, size_t> byIndex;
    {
        RawQuery rows(db, "SELECT FolderIndex, FolderName FROM Folders ORDER BY FolderIndex");
        while (rows.Next()) {
            const int index = rows.Int(0);
            if (byIndex.count(index))
                continue;
            byIndex.emplace(index, folders.size());
            folders.push_back({index, wxString::FromUTF8(rows.Text(1)), {}, false});
        }
    }
    sqlite3_int64 lastId = 0;
    {
        RawQuery top(db, "SELECT COALESCE(MAX(id), 0) FROM Files");
        if (top.Next())
            lastId = top.Int64(0);
    }
    const sqlite3_int64 middle = lastId / 2;
    std::future<FileRuns> upper = std::async(std::launch::async, [&databasePath, middle, lastId] {
        const RawReader second(databasePath);
        return LoadFileRange(second, middle, lastId);
    });
    FileRuns parts[2] = {LoadFileRange(db, std::numeric_limits<sqlite3_int64>::min(), middle),
                         upper.get()};
    for (FileRuns& part : parts) {
        for (auto& [index, files] : part.runs) {
            const auto found = byIndex.find(index);
            if (found == byIndex.end())
                continue;
            std::vector<RecordedFile>& into = folders[found->second].files;
            if (into.empty())
                into = std::move(files);
            else
                std::move(files.begin(), files.end(), std::back_inserter(into));
        }
        for (std::string& type : part.types)
            if (std::find(records.types.begin(), records.types.end(), type) == records.types.end())
                records.types.push_back(std::move(type));
    }
    for (RecordedFolder& folder : folders)
        if (!std::is_sorted(folder.files.begin(), folder.files.end(),
                            [](const RecordedFile& a, const RecordedFile& b) {
                                return a.name < b.name;
                            }))
            std::sort(folder.files.begin(), folder.files.end(),
                      [](const RecordedFile& a, const RecordedFile& b) { return a.name < b.name; });
    return records;
}

bool IsRecordedByFolderRead(const std::string& name)
{
    return !name.empty() && name[0] != '.' && IsRecordedByFolderRead(wxString::FromUTF8(name));
}

// Compares a recorded folder with its files on disk (both in name order): the rows whose file
// is gone and the second rows of one file, and whether a file the folder read records has no
// row.
void CompareFolder(const RecordedFolder& folder, const std::vector<std::string>& files,
                   std::vector<sqlite3_int64>& staleRows, bool& unrecordedFile)
{
    const std::vector<RecordedFile>& rows = folder.files;
    size_t f = 0, r = 0;
    while (f < files.size() || r < rows.size()) {
        if (r == rows.size() || (f < files.size() && files[f] < rows[r].name)) {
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
    PathStatus status;
    int error = 0;
    return !StatusOf(folder, status, false, &error) && error == ENOENT;
}

// Removes the rows whose files (or whole folders) are gone, in one transaction.
void RemoveStaleRows(wxSQLite3Database& db, const std::vector<sqlite3_int64>& fileRows,
                     const std::vector<int>& folderRows)
{
    if (fileRows.empty() && folderRows.empty())
        return;
    db.Begin();
    try {
        wxSQLite3Statement file = db.PrepareStatement("DELETE FROM Files WHERE id = ?");
        for (const sqlite3_int64 id : fileRows) {
            file.Bind(1, wxLongLong(id));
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

bool RespellTypes(wxSQLite3Database& db)
{
    db.Begin();
    try {
        const bool changed = RespellFileTypes(db) > 0;
        db.Commit();
        return changed;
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

struct Lists {
    wxArrayString years;
    wxArrayString types; // "JPG" first
};

wxArrayString SortedTexts(std::vector<std::string> texts)
{
    wxArrayString values;
    for (const std::string& text : texts)
        values.Add(wxString::FromUTF8(text));
    std::sort(values.begin(), values.end(), NameLess);
    return values;
}

Lists ListsOf(wxArrayString years, wxArrayString types)
{
    Lists lists{std::move(years), std::move(types)};
    const int jpg = lists.types.Index(MainPictureType, true);
    if (jpg != wxNOT_FOUND) {
        lists.types.RemoveAt(jpg);
        lists.types.Insert(MainPictureType, 0);
    }
    return lists;
}

Lists ReadLists(wxSQLite3Database& db)
{
    return ListsOf(DistinctTexts(db, "SELECT DISTINCT FolderYear FROM Folders"),
                   DistinctTexts(db, "SELECT DISTINCT FileType FROM Files"));
}

Lists ReadLists(const RawReader& db, std::vector<std::string> types)
{
    std::vector<std::string> years;
    RawQuery yearRows(db, "SELECT DISTINCT FolderYear FROM Folders");
    while (yearRows.Next())
        years.push_back(yearRows.Text(0));
    return ListsOf(SortedTexts(std::move(years)), SortedTexts(std::move(types)));
}

struct DiskFolder {
    wxString path;                  // ending with the separator
    std::vector<std::string> files; // regular files, UTF-8, in byte order
};

// A name as UTF-8, as the folder read and the rebuild read it.
std::string Utf8Name(const char* raw)
{
    for (const char* p = raw; *p; ++p)
        if (static_cast<unsigned char>(*p) >= 0x80) {
            bool misencoded = false;
            return FileNameFromSystem(raw, std::strlen(raw), misencoded).utf8_string();
        }
    return raw;
}

wxString PathText(const std::string& raw)
{
    return FileNameFromSystem(raw);
}

// Lists one folder: its regular files into `folder`, its sub-folders (never links) into
// `subFolders` as native paths.
bool ListOne(const std::string& path, DiskFolder& folder, std::vector<std::string>& subFolders)
{
    const bool read = ForEachFolderEntry(path.c_str(), [&](const RawEntry& entry) {
        if (entry.type == EntryType::Folder)
            subFolders.push_back(path + entry.name + '/');
        else if (entry.type == EntryType::File)
            folder.files.push_back(Utf8Name(entry.name));
    });
    if (!read)
        return false;
    folder.path = PathText(path);
    std::sort(folder.files.begin(), folder.files.end());
    return true;
}

void WalkSubtree(const std::string& root, std::vector<DiskFolder>& out)
{
    std::vector<std::string> pending{root};
    while (!pending.empty()) {
        const std::string path = std::move(pending.back());
        pending.pop_back();
        DiskFolder folder;
        if (ListOne(path, folder, pending))
            out.push_back(std::move(folder));
    }
}

// Every folder below the master folder (itself included) with its regular files, sorted by
// path. The first levels are listed here; the trees below them are walked by a few threads at
// once, as the folders of a collection lie in many year folders.
std::vector<DiskFolder> WalkTree(const wxString& masterFolder)
{
    constexpr size_t EnoughSubtrees = 16;
    std::vector<DiskFolder> tree;
    std::vector<std::string> frontier{std::string(masterFolder.fn_str())};
    for (int level = 0; level < 3 && !frontier.empty() &&
                        (level == 0 || frontier.size() < EnoughSubtrees);
         ++level) {
        std::vector<std::string> folders;
        folders.swap(frontier);
        for (const std::string& path : folders) {
            DiskFolder folder;
            if (ListOne(path, folder, frontier))
                tree.push_back(std::move(folder));
        }
    }

    std::vector<std::vector<DiskFolder>> parts(frontier.size());
    std::atomic<size_t> next{0};
    const auto walk = [&] {
        for (size_t i = next++; i < frontier.size(); i = next++)
            WalkSubtree(frontier[i], parts[i]);
    };
    const size_t threads =
        std::min<size_t>(frontier.size(), std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    std::vector<std::thread> walkers;
    for (size_t t = 1; t < threads; ++t)
        walkers.emplace_back(walk);
    walk();
    for (std::thread& walker : walkers)
        walker.join();
    for (std::vector<DiskFolder>& part : parts)
        std::move(part.begin(), part.end(), std::back_inserter(tree));
    std::sort(tree.begin(), tree.end(), [](const DiskFolder& a, const DiskFolder& b) {
        return NameLess(a.path, b.path);
    });
    return tree;
}

// One message for all the files a synchronisation added, each with the name the read gave it.
wxString FilesAddedText(const std::vector<FileAddedToBase>& added)
{
    if (added.empty())
        return wxString();
    wxString list;
    for (const FileAddedToBase& file : added) {
        list << "\n" << ReadableFileName(file.foundPath);
        if (file.newName != ReadableFileName(PathLeaf(file.foundPath)))
            list << MessageTokens().Star(file.newName).Apply(Translate(", now named '*'"));
    }
    return MessageTokens().Star(list).Apply(Translate("Files added to base:*"));
}

} // namespace

bool IsEventFolderPath(const wxString& folderPath, const wxString& masterFolder)
{
    return folderPath.length() > masterFolder.length() + YearLevelsLength &&
           !folderPath.Contains("._");
}

DiskSyncOutcome SynchronizeWithDisk(wxSQLite3Database& db, const wxString& masterFolder,
                                    wxArrayString& fileTypeList, wxArrayString& yearList,
                                    const DiskSyncServices& services)
{
    DiskSyncOutcome outcome;
    std::vector<DirectoryEntry> top;
    if (!ListDirectory(masterFolder, top)) {
        outcome.Texts.push_back(Translate("Error in opening master folder"));
        return outcome;
    }
    if (db.ExecuteScalar("SELECT COUNT(*) FROM Folders") == 0 && HasSubFolders(masterFolder)) {
        const RebuildOutcome rebuilt = RebuildDatabase(db, masterFolder, fileTypeList, yearList);
        outcome.Changed = rebuilt.Rebuilt;
        outcome.Texts = rebuilt.Texts;
        return outcome;
    }

    BusyScope busy(services);
    // The rows are read while the disk is walked: neither waits for the other.
    struct Recorded {
        std::vector<RecordedFolder> folders;
        Lists lists;
    };
    const wxString databasePath = DatabaseFilePath(db);
    auto reader = std::make_shared<RawReader>(databasePath);
    std::future<Recorded> loading = std::async(std::launch::async, [reader, databasePath] {
        Records records = LoadRecords(*reader, databasePath);
        Recorded recorded;
        recorded.folders = std::move(records.folders);
        recorded.lists = ReadLists(*reader, std::move(records.types));
        return recorded;
    });
    std::vector<DiskFolder> tree = WalkTree(masterFolder);
    // A master folder inside this one keeps its pictures in its own database: its folders are
    // not read here, and rows of them that an earlier walk made go.
    const std::vector<wxString> otherMasters = MasterFoldersInside(masterFolder);
    const auto inOtherMaster = [&otherMasters](const wxString& folder) {
        return std::any_of(otherMasters.begin(), otherMasters.end(),
                           [&folder](const wxString& other) { return folder.StartsWith(other); });
    };
    std::erase_if(tree, [&inOtherMaster](const DiskFolder& folder) {
        return inOtherMaster(folder.path);
    });
    Recorded recorded = loading.get();
    // Types spelt otherwise than the program spells them ("JPEG" of earlier rebuilds) are
    // put right where the name's own type agrees; only when the types read show one.
    const bool respell = std::any_of(recorded.lists.types.begin(), recorded.lists.types.end(),
                                     [](const wxString& type) {
                                         return PictureExtension(type) != type;
                                     });
    std::vector<RecordedFolder>& records = recorded.folders;
    std::unordered_map<std::wstring, size_t> recordOf;
    recordOf.reserve(records.size());
    for (size_t i = 0; i < records.size(); ++i)
        recordOf.emplace(records[i].path.ToStdWstring(), i);

    // Folders to read; the files added to a recorded one are told to the user.
    std::vector<std::pair<wxString, bool>> toRead;
    std::vector<sqlite3_int64> staleRows;
    std::vector<wxString> strays;
    for (const DiskFolder& listing : tree) {
        const auto found = recordOf.find(listing.path.ToStdWstring());
        RecordedFolder* record = found == recordOf.end() ? nullptr : &records[found->second];
        if (record)
            record->onDisk = true;
        if (!record && listing.files.empty())
            continue;
        const bool eventFolder =
            IsEventFolderPath(StripTrailingSeparator(listing.path), masterFolder);
        if (!record) {
            const auto recordable = [](const std::string& name) {
                return IsRecordedByFolderRead(name);
            };
            if (!eventFolder) {
                // The master folder's own files are the program's and the user's (databases,
                // one kept aside, notes): never pictures to record.
                if (listing.path == masterFolder)
                    continue;
                for (const std::string& name : listing.files)
                    if (recordable(name))
                        strays.push_back(listing.path + wxString::FromUTF8(name));
            } else if (std::any_of(listing.files.begin(), listing.files.end(), recordable)) {
                toRead.emplace_back(listing.path, false);
            }
            continue;
        }
        bool unrecordedFile = false;
        CompareFolder(*record, listing.files, staleRows, unrecordedFile);
        if (unrecordedFile)
            toRead.emplace_back(listing.path, true);
    }
    // A recorded folder that is gone from the disk, or belongs to a master folder inside this
    // one, takes its rows along; one that is there but could not be read keeps them.
    std::vector<int> goneFolders;
    for (const RecordedFolder& record : records) {
        if (inOtherMaster(record.path)) {
            goneFolders.push_back(record.index);
            continue;
        }
        if (record.onDisk || !record.path.StartsWith(masterFolder) || !IsGone(record.path))
            continue;
        goneFolders.push_back(record.index);
    }
    bool changed = !staleRows.empty() || !goneFolders.empty() || !toRead.empty();
    RemoveStaleRows(db, staleRows, goneFolders);
    if (respell)
        changed = RespellTypes(db) || changed;

    std::vector<FileAddedToBase> added;
    for (const auto& [folder, recorded] : toRead) {
        std::vector<FileAddedToBase> addedHere;
        try {
            services.readFolder(folder, addedHere);
            if (recorded)
                added.insert(added.end(), addedHere.begin(), addedHere.end());
        } catch (const wxSQLite3Exception&) {
            outcome.Texts.push_back(folder);
            break;
        }
    }
    busy.End();
    const wxString addedText = FilesAddedText(added);
    if (!addedText.empty())
        outcome.Texts.push_back(addedText);

    for (const wxString& path : strays)
        outcome.Texts.push_back(wxString::Format(
            Translate("Adding file '%s' to base failed:\nFolder '%s' not found in base"),
            PathLeaf(path), ParentFolder(path)));

    if (changed)
        recorded.lists = ReadLists(db);
    yearList = recorded.lists.years;
    fileTypeList = recorded.lists.types;
    outcome.Changed = changed;
    return outcome;
}
