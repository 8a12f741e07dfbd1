/*
 * Reads a folder, numbers its files by their position in the listing and brings the database rows
 * into line with the names on disk. PlanNumbering works out the new names without touching
 * anything, RenameOnDisk carries them out through a RenameJournal, and ReadAndNumberFolder then
 * matches, renames or inserts one row after another. Disk and database change inside one
 * transaction: if the database fails, it is rolled back and the journal returns the files to their
 * old names. A single failed rename is reported and the read goes on with the name the file really
 * has.
 */
#include "mainpanel/FolderNumbering.h"

#include "base/FolderRecords.h"
#include "base/PictureDatabase.h"
#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "platform/DirectoryListing.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <map>

bool IsSkippedByFolderRead(const wxString& fileName)
{
    return fileName == ".DS_Store" || fileName == "._.DS_Store" || fileName == "Vardelo5.db" ||
           fileName == "Vardelo5.db-journal";
}

// Hidden files and sub-folders stay out of files but do go into allNames, because a new name could
// collide with them as well. The order is the one ListDirectory delivers, and the numbers follow
// it.
bool ListFolderFiles(const wxString& folder, std::vector<wxString>& files,
                     std::set<wxString>* allNames)
{
    files.clear();
    std::vector<DirectoryEntry> entries;
    if (!ListDirectory(folder, entries))
        return false;
    for (const DirectoryEntry& entry : entries) {
        if (allNames)
            allNames->insert(entry.name);
        if (!entry.isFolder && !entry.name.StartsWith("."))
            files.push_back(entry.name);
    }
    return true;
}

// The width depends on the number of files: 99 files get "01" to "99", 100 files get "001" to
// "100". It is a minimum for the format, so position 10000 simply takes five digits.
int NumberWidthFor(int fileCount)
{
    if (fileCount <= 99)
        return 2;
    if (fileCount <= 999)
        return 3;
    return 4;
}

// Splits at the last dot: "a.b.jpg" gives "a.b" and "jpg". Names such as "photo", ".jpg" and
// "photo." are refused, and stem and extension then keep what they held.
bool SplitFileName(const wxString& fileName, wxString& stem, wxString& extension)
{
    const size_t dot = fileName.rfind('.');
    if (dot == wxString::npos || dot == 0 || dot + 1 == fileName.length())
        return false;
    stem = fileName.substr(0, dot);
    extension = fileName.substr(dot + 1);
    return true;
}

wxString PictureExtension(const wxString& extension)
{
    const wxString upper = extension.Upper();
    return upper == "JPEG" ? wxString("JPG") : upper;
}

// An old number is replaced, not kept: position 7 at width 3 turns "12-beach.v2.jpeg" into
// "007-beachv2.JPG". A name without leading digits gets "--" after the number, so "beach.jpg"
// becomes "007--beach.JPG". The old name must be one that SplitFileName accepts.
wxString NumberedFileName(int position, int width, const wxString& oldName)
{
    wxString stem, extension;
    SplitFileName(oldName, stem, extension);
    stem.Replace(".", "");
    const int leading = LeadingDigitCount(stem);
    return wxString::Format("%0*d", width, position) + (leading == 0 ? "--" : "") +
           stem.Mid(leading) + "." + PictureExtension(extension);
}

// Planning stops at the first name without a usable extension; the steps before it stay in the
// plan and stoppedAt names the culprit. The set taken holds the names present in the folder,
// against which temporary names are checked.
NumberingPlan PlanNumbering(const std::vector<wxString>& sortedNames,
                            const std::set<wxString>& taken)
{
    NumberingPlan plan;
    plan.width = NumberWidthFor(static_cast<int>(sortedNames.size()));
    // Old names that will be given up. If one of them is also a new name, renaming in list order
    // would hit a file that has not moved yet: "00-a.JPG" and "01-a.JPG" become "01-a.JPG" and
    // "02-a.JPG", and the first target is still occupied. Two passes free the old names
    // beforehand.
    std::set<wxString> leaving;
    for (size_t i = 0; i < sortedNames.size(); ++i) {
        const wxString& name = sortedNames[i];
        wxString stem, extension;
        if (!SplitFileName(name, stem, extension)) {
            plan.stoppedAt = name;
            break;
        }
        NumberingStep step;
        step.oldName = name;
        step.newName = NumberedFileName(static_cast<int>(i) + 1, plan.width, name);
        if (step.newName != step.oldName)
            leaving.insert(step.oldName);
        plan.steps.push_back(step);
    }
    for (const NumberingStep& step : plan.steps)
        if (step.newName != step.oldName && leaving.count(step.newName))
            plan.twoPasses = true;
    if (!plan.twoPasses)
        return plan;
    // A temporary name starts with "~", so it never equals a numbered name; it also keeps the
    // extension, so a file left under it is still listed and numbered by the next read.
    std::set<wxString> used;
    for (NumberingStep& step : plan.steps) {
        if (step.newName == step.oldName)
            continue;
        // For "01-a.JPG" the candidates are "~01-a.JPG", "~1~01-a.JPG", "~2~01-a.JPG" and so on,
        // until one is neither in the folder nor given to an earlier step.
        wxString candidate = "~" + step.newName;
        for (int k = 1; taken.count(candidate) || used.count(candidate); ++k)
            candidate = wxString::Format("~%d~", k) + step.newName;
        used.insert(candidate);
        step.temporaryName = candidate;
    }
    return plan;
}

namespace {

// A failure of the database layer that the helpers report by their result.
struct DatabaseStepFailed {};

// The part of a file's row that the read needs later: the id to write to, and the date to see
// whether it is still empty.
struct FileRow {
    wxLongLong id;
    wxString date;
};

// Remembers the successful renames within one folder, as names relative to it, so that they can be
// undone when the database step fails. The folder path must end with a separator, since names are
// appended directly.
class RenameJournal {
public:
    explicit RenameJournal(const wxString& folder) : folder_(folder) {}

    bool Rename(const wxString& from, const wxString& to)
    {
        if (!RenameNoReplace(folder_ + from, folder_ + to))
            return false;
        done_.emplace_back(from, to);
        return true;
    }

    // Every rename undone, the last first. False when a file could not go back.
    bool PutBack()
    {
        bool all = true;
        for (auto it = done_.rbegin(); it != done_.rend(); ++it)
            if (!RenameNoReplace(folder_ + it->second, folder_ + it->first))
                all = false;
        done_.clear();
        return all;
    }

private:
    wxString folder_;
    std::vector<std::pair<wxString, wxString>> done_;
};

void ReportRenameFailure(const wxString& path)
{
    ShowMessage("Error in renaming file '*'", MessageTokens().Star(path));
}

// Runs the plan on disk; returns each file's name at the end.
std::vector<wxString> RenameOnDisk(const NumberingPlan& plan, const wxString& folder,
                                   RenameJournal& journal)
{
    // Kept parallel to plan.steps and changed after a successful rename, so that a file whose
    // rename failed is reported under the name it still has.
    std::vector<wxString> current;
    for (const NumberingStep& step : plan.steps)
        current.push_back(step.oldName);
    if (plan.twoPasses) {
        for (size_t i = 0; i < plan.steps.size(); ++i) {
            const NumberingStep& step = plan.steps[i];
            if (step.temporaryName.empty())
                continue;
            if (journal.Rename(step.oldName, step.temporaryName))
                current[i] = step.temporaryName;
            else
                ReportRenameFailure(folder + step.oldName);
        }
    }
    for (size_t i = 0; i < plan.steps.size(); ++i) {
        const NumberingStep& step = plan.steps[i];
        if (step.newName == step.oldName)
            continue;
        // Its new name may still be free, but the file stays as it is instead of being tried and
        // reported again.
        if (plan.twoPasses && current[i] == step.oldName)
            continue; // its first pass failed and was reported
        if (journal.Rename(current[i], step.newName)) {
            current[i] = step.newName;
            continue;
        }
        ReportRenameFailure(folder + step.oldName);
        // A file parked under a temporary name goes back to its old one when the new one cannot be
        // had. This move is journaled too, so that PutBack retraces the real sequence. If it
        // fails, current keeps the temporary name and the row will follow that.
        if (current[i] != step.oldName && journal.Rename(current[i], step.oldName))
            current[i] = step.oldName;
    }
    return current;
}

// The flag inserted tells the caller that the folder's row exists just within the open
// transaction, so its index is worthless after a rollback.
int LookUpFolder(wxSQLite3Database& db, const wxString& master, const wxString& folder,
                 bool& inserted)
{
    inserted = false;
    int index = GetFolderIndex(db, folder);
    if (index != -1)
        return index;
    index = InsertFolderRecord(db, master, folder);
    if (index == -1)
        throw DatabaseStepFailed();
    inserted = true;
    return index;
}

// A multimap, because several rows of a folder can bear the same file name. It is a snapshot:
// later renames of rows in the database do not change its keys.
std::multimap<wxString, FileRow> LoadFolderRows(wxSQLite3Database& db, int folderIndex)
{
    std::multimap<wxString, FileRow> rows;
    wxSQLite3Statement query =
        db.PrepareStatement("SELECT id, FileName, PictureDate FROM Files WHERE FolderIndex = ?");
    query.Bind(1, folderIndex);
    wxSQLite3ResultSet result = query.ExecuteQuery();
    while (result.NextRow())
        rows.emplace(result.GetAsString(1), FileRow{result.GetInt64(0), result.GetAsString(2)});
    result.Finalize();
    return rows;
}

wxString LoadFolderYear(wxSQLite3Database& db, int folderIndex)
{
    wxSQLite3Statement query =
        db.PrepareStatement("SELECT FolderYear FROM Folders WHERE FolderIndex = ?");
    query.Bind(1, folderIndex);
    wxSQLite3ResultSet result = query.ExecuteQuery();
    const wxString year = result.NextRow() ? result.GetAsString(0) : wxString();
    result.Finalize();
    return year;
}

void WriteDate(wxSQLite3Database& db, wxLongLong id, const wxString& date)
{
    wxSQLite3Statement update = db.PrepareStatement("UPDATE Files SET PictureDate = ? WHERE id = ?");
    update.Bind(1, date);
    update.Bind(2, id);
    update.ExecuteUpdate();
}

// The extension in the spelling used for types, so both "a.jpg" and "a.jpeg" give "JPG". A name
// without an extension gives an empty type.
wxString FileTypeOf(const wxString& fileName)
{
    wxString stem, extension;
    SplitFileName(fileName, stem, extension);
    return PictureExtension(extension);
}

wxString StemOf(const wxString& fileName)
{
    wxString stem, extension;
    return SplitFileName(fileName, stem, extension) ? stem : fileName;
}

// An empty shown type, or the original folder's name in its place, lets files of each type
// through. A file that is empty or whose size cannot be read is left out of the list, although it
// is still numbered and has a row.
bool TakenIntoList(const FolderListFilter& filter, const wxString& path, const wxString& fileName)
{
    const wxString& shown = filter.shownFileType;
    if (!shown.empty() && shown != filter.originalFolderName && FileTypeOf(fileName) != shown)
        return false;
    const wxULongLong size = wxFileName::GetSize(path);
    return size != wxInvalidSize && size != 0;
}

} // namespace

// Without a filter the files are numbered and their rows updated, but no list is made. A folder
// that cannot be read or holds nothing to number returns early, before the database is touched.
FolderReadResult ReadAndNumberFolder(wxSQLite3Database& db, const wxString& masterFolder,
                                     const wxString& folderPath, const FolderListFilter* filter)
{
    FolderReadResult result;
    const wxString folder = EnsureTrailingSeparator(folderPath);
    std::vector<wxString> listed;
    std::set<wxString> names;
    if (!ListFolderFiles(folder, listed, &names))
        return result;
    std::vector<wxString> files;
    for (const wxString& name : listed)
        if (!IsSkippedByFolderRead(name))
            files.push_back(name);
    if (files.empty())
        return result;

    const NumberingPlan plan = PlanNumbering(files, names);
    const int fileCount = static_cast<int>(files.size());
    result.numberWidth = plan.width;
    // Declared outside the try block so that the renames can still be undone after an exception.
    RenameJournal journal(folder);
    bool folderInserted = false;
    bool changed = false;
    int folderIndex = -1;
    try {
        db.Begin();
        folderIndex = LookUpFolder(db, masterFolder, folder, folderInserted);
        // Rows are found by the names the files have before anything changes.
        std::multimap<wxString, FileRow> rows = LoadFolderRows(db, folderIndex);
        const wxString year = LoadFolderYear(db, folderIndex);
        // The files move after the folder's rows were read, so that a failure of those queries
        // leaves the disk untouched.
        const std::vector<wxString> finalNames = RenameOnDisk(plan, folder, journal);

        // Names whose rows are spoken for. When "00-a.JPG" becomes "01-a.JPG", a row "01-a.JPG"
        // may belong to the file that had that name and is now "02-a.JPG"; it must not be taken
        // for an orphan.
        std::set<wxString> claimed;
        for (const NumberingStep& step : plan.steps)
            claimed.insert(step.oldName);
        std::vector<FileRow> fileRows(plan.steps.size());
        for (size_t i = 0; i < plan.steps.size(); ++i) {
            const wxString& oldName = plan.steps[i].oldName;
            const wxString& finalName = finalNames[i];
            auto [first, last] = rows.equal_range(oldName);
            if (first != last) {
                fileRows[i] = first->second;
                if (finalName != oldName) {
                    // Rows sharing the old name are all renamed, while the first of them supplies
                    // the id and date used below.
                    for (auto it = first; it != last; ++it)
                        RenameFileById(db, it->second.id.ToString(), finalName);
                    changed = true;
                }
                continue;
            }
            // A row that already bears the new name and belongs to no file of the folder.
            auto orphan = rows.find(finalName);
            if (orphan != rows.end() && !claimed.count(finalName)) {
                fileRows[i] = orphan->second;
                // Claimed from now on, so the row is not handed out a second time.
                claimed.insert(finalName);
                continue;
            }
            const wxString date = GetPictureDateText(folder + finalName);
            if (!InsertFileRecord(db, year, finalName, FileTypeOf(finalName), date, folderIndex))
                throw DatabaseStepFailed();
            fileRows[i] = FileRow{db.GetLastRowId(), date};
            changed = true;
        }

        // After a stop at a name without extension no list is built, but the numbering done so far
        // is still committed.
        if (plan.stoppedAt.empty() && filter) {
            for (size_t i = 0; i < plan.steps.size(); ++i) {
                const wxString& name = finalNames[i];
                const wxString path = folder + name;
                if (!TakenIntoList(*filter, path, name))
                    continue;
                // A missing date is read from the file and stored, so a later read finds it in the
                // row.
                if (fileRows[i].date.empty()) {
                    fileRows[i].date = GetPictureDateText(path);
                    WriteDate(db, fileRows[i].id, fileRows[i].date);
                    changed = true;
                }
                result.listed.push_back(StemOf(name));
            }
        }
        db.Commit();
        // Filled in after the commit, so that names and the changed flag describe what was really
        // stored.
        result.fileNames = finalNames;
        result.databaseChanged = changed || folderInserted;
    } catch (const wxSQLite3Exception&) {
        result.databaseFailed = true;
    } catch (const DatabaseStepFailed&) {
        result.databaseFailed = true;
    }

    // Rows and files both return to their state before the read, and the result is rebuilt from
    // the old names to match. A folder index inserted in this transaction went with the rollback
    // and is given as -1.
    if (result.databaseFailed) {
        RollbackIfOpen(db);
        journal.PutBack();
        result.listed.clear();
        result.fileNames = files;
        result.fileCount = fileCount;
        result.folderIndex = folderInserted ? -1 : folderIndex;
        ShowTranslatedMessage(Translate("ReadFolder failed ") + folder);
        return result;
    }
    result.folderIndex = folderIndex;
    if (!plan.stoppedAt.empty()) {
        ShowMessage("File '*' has no extension\n\nPlease investigate",
                    MessageTokens().Star(plan.stoppedAt));
        result.listed.clear();
        // The plan ends before the offending file, so that file and those after it are added under
        // their unchanged names. fileNames then covers the whole folder again.
        for (size_t i = plan.steps.size(); i < files.size(); ++i)
            result.fileNames.push_back(files[i]);
        return result;
    }
    result.fileCount = fileCount;
    return result;
}
