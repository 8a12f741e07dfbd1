#include "search/CollectionCount.h"

#include "base/FileType.h"
#include "base/PictureDatabase.h"
#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "platform/PathStatus.h"
#include "platform/Paths.h"

#include <wx/wxsqlite3.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// The condition on the year column, with the years bound from 1.
wxString YearCondition(const CountScope& scope, const char* column)
{
    if (scope.all)
        return wxString();
    return wxString::Format(" WHERE %s BETWEEN ?1 AND ?2", column);
}

void BindYears(wxSQLite3Statement& statement, const CountScope& scope, int first = 1)
{
    if (scope.all)
        return;
    statement.Bind(first, wxString::Format("%ld", scope.firstYear));
    statement.Bind(first + 1, wxString::Format("%ld", scope.lastYear));
}

// The column's text as stored (UTF-8), read as it is: a text object made of every name and
// type would cost more than the file's stat.
void StoredText(wxSQLite3ResultSet& rows, int column, std::string& text)
{
    int length = 0;
    const unsigned char* bytes = rows.GetBlob(column, length);
    text.assign(bytes ? reinterpret_cast<const char*>(bytes) : "", bytes ? size_t(length) : 0);
}

// The file `name` (UTF-8, up to its first NUL) in the open folder `folder`. A plain ASCII name,
// the usual one, is used as it stands: it reads the same in every file name encoding.
bool SizeInFolder(const OpenFolder& folder, const char* name, int64_t& size)
{
    const char* c = name;
    while (*c && static_cast<unsigned char>(*c) < 0x80 && *c != '/')
        ++c;
    if (*c == '\0') {
        const bool dots =
            name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
        return c != name && !dots && folder.RegularFileSize(name, size);
    }
    if (*c == '/')
        return false;
    const wxString wide = wxString::FromUTF8(name);
    return IsSafePathComponent(wide)
        && folder.RegularFileSize(static_cast<const char*>(wide.fn_str()), size);
}

TypeCount& EntryOf(std::vector<TypeCount>& types, const wxString& type)
{
    for (TypeCount& t : types)
        if (t.type == type)
            return t;
    types.push_back(TypeCount{type, 0, 0});
    return types.back();
}

} // namespace

CountScope ScopeOfFolder(const wxString& chosenFolder, const wxString& masterFolder)
{
    CountScope scope;
    if (chosenFolder.empty()
        || StripTrailingSeparator(chosenFolder) == StripTrailingSeparator(masterFolder))
        return scope;
    const wxString leaf = PathLeaf(chosenFolder);
    long year = 0;
    if (leaf.length() == 5 && leaf[4] == 's' && AllDigits(leaf.Left(4)) && leaf.Left(4).ToLong(&year)) {
        scope.all = false;
        scope.firstYear = year;
        scope.lastYear = year + 9;
    } else if (AllDigits(leaf) && leaf.ToLong(&year)) {
        scope.all = false;
        scope.firstYear = scope.lastYear = year;
    }
    return scope;
}

CollectionCounter::CollectionCounter(wxSQLite3Database& db, const wxString& masterFolder,
                                     const CountScope& scope, bool withSizes)
    : db_(db), masterFolder_(masterFolder), scope_(scope), withSizes_(withSizes)
{
    count_.types.push_back(TypeCount{MainPictureType, 0, 0});

    wxSQLite3Statement folderCount =
        db.PrepareStatement("SELECT COUNT(*) FROM Folders" + YearCondition(scope, "FolderYear"));
    BindYears(folderCount, scope);
    {
        wxSQLite3ResultSet rows = folderCount.ExecuteQuery();
        count_.folders = rows.NextRow() ? rows.GetInt(0) : 0;
    }

    wxSQLite3Statement types = db.PrepareStatement("SELECT DISTINCT FileType FROM Files" +
                                                   YearCondition(scope, "FileYear"));
    BindYears(types, scope);
    {
        wxSQLite3ResultSet rows = types.ExecuteQuery();
        while (rows.NextRow())
            EntryOf(count_.types, rows.GetString(0).Upper());
    }

    // Folders are read whole before their files are: no statement is left half read.
    wxSQLite3Statement folderRows = db.PrepareStatement(
        "SELECT FolderIndex, FolderName FROM Folders" + YearCondition(scope, "FolderYear"));
    BindYears(folderRows, scope);
    wxSQLite3ResultSet rows = folderRows.ExecuteQuery();
    while (rows.NextRow())
        folders_.push_back(Folder{rows.GetInt(0), rows.GetString(1)});

    files_ = db.PrepareStatement(
        scope.all ? wxString("SELECT FileName, FileType FROM Files WHERE FolderIndex = ?3")
                  : wxString("SELECT FileName, FileType FROM Files WHERE FileYear BETWEEN ?1 "
                             "AND ?2 AND FolderIndex = ?3"));
    BindYears(files_, scope);
}

bool CollectionCounter::Step(size_t folders, std::chrono::steady_clock::time_point until,
                             const std::function<void()>& counted)
{
    // One read transaction for the folders of a step: taking and leaving the database's lock
    // for each folder's rows costs about as much as reading them. A transaction of the caller's
    // is left as it is.
    const bool ownTransaction = db_.GetAutoCommit();
    if (ownTransaction)
        db_.Begin();
    try {
        for (size_t i = 0; i < folders && next_ < folders_.size(); ++i) {
            CountFolder(folders_[next_++]);
            if (counted)
                counted();
            if (std::chrono::steady_clock::now() >= until)
                break;
        }
    } catch (...) {
        if (ownTransaction)
            RollbackIfOpen(db_);
        throw;
    }
    if (ownTransaction)
        db_.Commit();
    return next_ >= folders_.size();
}

void CollectionCounter::CountFolder(const Folder& folder)
{
    // The years stay bound across resets.
    files_.Reset();
    files_.Bind(3, folder.index);
    const bool measurable = withSizes_ && IsPathInside(folder.path, masterFolder_);
    // Each file is looked up in its open folder: one path walk per folder, not per file.
    const OpenFolder folderHandle(measurable ? folder.path : wxString());
    wxSQLite3ResultSet rows = files_.ExecuteQuery();
    TypeCount* entry = nullptr;
    while (rows.NextRow()) {
        StoredText(rows, 1, type_);
        if (!entry || type_ != lastType_) {
            entry = &EntryOf(count_.types, wxString::FromUTF8(type_.c_str()).Upper());
            lastType_ = type_;
        }
        ++entry->files;
        if (!withSizes_)
            continue;
        StoredText(rows, 0, name_);
        int64_t size = 0;
        if (folderHandle.IsOpen() && SizeInFolder(folderHandle, name_.c_str(), size))
            entry->bytes += static_cast<double>(size);
        else
            ++count_.missingFiles;
    }
}

CollectionCount CountCollection(wxSQLite3Database& db, const wxString& masterFolder,
                                const CountScope& scope, bool withSizes,
                                const std::function<void(long, long)>& progress)
{
    CollectionCounter counter(db, masterFolder, scope, withSizes);
    counter.Step(counter.Total(), std::chrono::steady_clock::time_point::max(), [&] {
        if (progress)
            progress(counter.Done(), counter.Total());
    });
    return counter.Result();
}

wxString FormatCountTime(long seconds, bool englishOrFrench)
{
    wxString text = wxString::Format("%ld ", seconds) + Translate("second");
    if (seconds > 1 && englishOrFrench)
        text += "s";
    return text;
}
