#include "search/CollectionCount.h"

#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "platform/FileDescriptor.h"
#include "platform/Paths.h"

#include <wx/wxsqlite3.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>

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
    count_.types.push_back(TypeCount{"JPG", 0, 0});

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

bool CollectionCounter::Step(size_t folders)
{
    for (size_t i = 0; i < folders && next_ < folders_.size(); ++i)
        CountFolder(folders_[next_++]);
    return next_ >= folders_.size();
}

void CollectionCounter::CountFolder(const Folder& folder)
{
    // The years stay bound across resets.
    files_.Reset();
    files_.Bind(3, folder.index);
    const bool measurable = withSizes_ && IsPathInside(folder.path, masterFolder_);
    // Each file is looked up in its open folder: one path walk per folder, not per file.
    const Descriptor folderHandle(measurable ? open(EnsureTrailingSeparator(folder.path).fn_str(),
                                                    O_PATH | O_DIRECTORY | O_CLOEXEC)
                                             : -1);
    wxSQLite3ResultSet rows = files_.ExecuteQuery();
    wxString lastType;
    TypeCount* entry = nullptr;
    while (rows.NextRow()) {
        const wxString type = rows.GetString(1);
        if (!entry || type != lastType) {
            entry = &EntryOf(count_.types, type.Upper());
            lastType = type;
        }
        ++entry->files;
        if (!withSizes_)
            continue;
        const wxString name = rows.GetString(0);
        struct stat st {};
        if (folderHandle.Get() >= 0 && IsSafePathComponent(name)
            && fstatat(folderHandle.Get(), static_cast<const char*>(name.fn_str()), &st, 0) == 0
            && S_ISREG(st.st_mode))
            entry->bytes += static_cast<double>(st.st_size);
        else
            ++count_.missingFiles;
    }
}

CollectionCount CountCollection(wxSQLite3Database& db, const wxString& masterFolder,
                                const CountScope& scope, bool withSizes,
                                const std::function<void(long, long)>& progress)
{
    CollectionCounter counter(db, masterFolder, scope, withSizes);
    while (!counter.Step(1))
        if (progress)
            progress(counter.Done(), counter.Total());
    if (progress && counter.Total() > 0)
        progress(counter.Done(), counter.Total());
    return counter.Result();
}

wxString FormatCountTime(long seconds, bool englishOrFrench)
{
    wxString text = wxString::Format("%ld ", seconds) + Translate("second");
    if (seconds > 1 && englishOrFrench)
        text += "s";
    return text;
}
