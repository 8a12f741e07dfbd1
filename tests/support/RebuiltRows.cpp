/*
 * Reads the Files rows of a database and the rows that a rebuild of a copied master folder writes,
 * then tells where the two differ. RecordedFiles serves both sides, so both come with folders
 * relative to their own master and in one sort order. RowDifferences relies on that order to walk
 * the lists side by side, and RowsUnlikeRebuild joins the steps. The map functions at the end give
 * the same rows by path instead.
 */
#include "support/RebuiltRows.h"

#include "base/DatabaseRebuild.h"
#include "base/PictureDatabase.h"
#include "base/PictureNames.h"
#include "support/TempDir.h"

#include <wx/wxsqlite3.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <tuple>

namespace {

bool FolderAndNameBefore(const RecordedFile& a, const RecordedFile& b)
{
    return std::tie(a.folder, a.name) < std::tie(b.folder, b.name);
}

std::string Describe(const RecordedFile& f)
{
    return (f.folder + f.name + " [" + f.year + ", " + f.type + ", " + f.date + "]")
        .ToStdString(wxConvUTF8);
}

// Not symmetric: only the recorded date is put through CalendarDateText, and only once
// IsWritableDateText accepts it; other texts must match exactly.
bool SameDate(const wxString& row, const wxString& rebuilt)
{
    return row == rebuilt ||
           (IsWritableDateText(row) && CalendarDateText(row) == rebuilt);
}

} // namespace

std::vector<RecordedFile> RecordedFiles(wxSQLite3Database& db, const wxString& master)
{
    std::map<int, wxString> folders;
    wxSQLite3ResultSet f = db.ExecuteQuery("SELECT FolderIndex, FolderName FROM Folders");
    while (f.NextRow()) {
        const wxString path = f.GetAsString(1);
        // With the master "/t/master/" the folder "/t/master/2010s/2013/" becomes "2010s/2013/",
        // so that masters at different places can be compared.
        folders[f.GetInt(0)] = path.StartsWith(master) ? path.Mid(master.length()) : "?";
    }
    f.Finalize();
    std::vector<RecordedFile> rows;
    wxSQLite3ResultSet r = db.ExecuteQuery(
        "SELECT FolderIndex, FileName, FileYear, FileType, PictureDate FROM Files");
    while (r.NextRow()) {
        const auto folder = folders.find(r.GetInt(0));
        rows.push_back({folder == folders.end() ? wxString("?") : folder->second,
                        r.GetAsString(1), r.GetAsString(2), r.GetAsString(3), r.GetAsString(4)});
    }
    std::sort(rows.begin(), rows.end(), FolderAndNameBefore);
    return rows;
}

std::vector<RecordedFile> RebuiltFiles(const wxString& master)
{
    namespace fs = std::filesystem;
    // Declared before the database and so destroyed after it: the database closes before its
    // folder is removed.
    TempDir copy;
    const wxString copied = copy.Path() + "master/";
    fs::copy(fs::path(master.ToStdString(wxConvUTF8)), fs::path(copied.ToStdString(wxConvUTF8)),
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    wxSQLite3Database db;
    wxArrayString types, years;
    // A failed rebuild gives an empty list, and a comparison then names each recorded row as one
    // too many.
    if (!RebuildDatabase(db, copied, types, years).Rebuilt)
        return {};
    return RecordedFiles(db, copied);
}

std::vector<std::string> RowDifferences(const std::vector<RecordedFile>& rows,
                                        const std::vector<RecordedFile>& rebuilt)
{
    std::vector<std::string> differences;
    size_t i = 0, j = 0;
    while (i < rows.size() || j < rebuilt.size()) {
        // Rows a, c against rebuilt b, c: a is reported as extra, b as missing, and the two c meet
        // in the last branch. The size checks come first so that neither list is read past its
        // end. Of a name recorded twice but rebuilt once, the second row counts as extra.
        if (j == rebuilt.size() || (i < rows.size() && FolderAndNameBefore(rows[i], rebuilt[j]))) {
            differences.push_back("a row the rebuild does not write: " + Describe(rows[i++]));
        } else if (i == rows.size() || FolderAndNameBefore(rebuilt[j], rows[i])) {
            differences.push_back("no row where the rebuild writes " + Describe(rebuilt[j++]));
        } else {
            const RecordedFile& row = rows[i++];
            const RecordedFile& wanted = rebuilt[j++];
            if (row.year != wanted.year || row.type != wanted.type ||
                !SameDate(row.date, wanted.date))
                differences.push_back("the row " + Describe(row) + " is written " +
                                      Describe(wanted) + " by the rebuild");
        }
    }
    return differences;
}

std::vector<std::string> RowsUnlikeRebuild(wxSQLite3Database& db, const wxString& master)
{
    return RowDifferences(RecordedFiles(db, master), RebuiltFiles(master));
}

namespace {

std::map<wxString, DiskRow> ByPath(const std::vector<RecordedFile>& files)
{
    // Two rows with one path leave a single entry, the later one, so a doubled row shows only in
    // RowDifferences.
    std::map<wxString, DiskRow> rows;
    for (const RecordedFile& f : files)
        rows[f.folder + f.name] = {f.year, f.type, f.date};
    return rows;
}

} // namespace

std::ostream& operator<<(std::ostream& out, const DiskRow& row)
{
    return out << "{" << row.year.utf8_string() << ", " << row.type.utf8_string() << ", "
               << row.date.utf8_string() << "}";
}

std::map<wxString, DiskRow> RecordedFileRows(wxSQLite3Database& db, const wxString& master)
{
    return ByPath(RecordedFiles(db, master));
}

std::map<wxString, DiskRow> RebuiltFileRows(const wxString& master)
{
    return ByPath(RebuiltFiles(master));
}
