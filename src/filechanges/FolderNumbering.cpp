#include "filechanges/FolderNumbering.h"

#include "base/DatabaseAccess.h"
#include "base/DiskFull.h"
#include "base/FileType.h"
#include "base/FolderRecords.h"
#include "base/PictureDatabase.h"
#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "filechanges/ChangeJournal.h"
#include "filechanges/FileRenameBatch.h"
#include "filechanges/NamedLeftovers.h"
#include "filechanges/PictureFollowers.h"
#include "filechanges/PlannedRenames.h"
#include "platform/DirectoryListing.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/TemporaryNames.h"

#include <wx/wxsqlite3.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <cwchar>

bool IsSkippedByFolderRead(const wxString& fileName)
{
    // The thumbnail cache a Windows explorer leaves behind is no picture either, nor is a
    // writer's temporary.
    return fileName == wxS(".DS_Store") || fileName == wxS("._.DS_Store") ||
           fileName == wxS("Thumbs.db") || fileName == wxS("Vardelo5.db") ||
           fileName == wxS("Vardelo5.db-journal") || IsTemporaryName(fileName);
}

namespace {

wxString KeptLeftoversText(const wxString& folder, const std::vector<wxString>& names,
                           NamedLeftovers* named, const char* message)
{
    std::vector<wxString> paths;
    for (const wxString& name : names)
        paths.push_back(folder + name);
    if (named)
        paths = named->NotNamedYet(paths);
    wxString list;
    for (const wxString& path : paths)
        list << "\n" << path;
    return list.empty() ? wxString() : MessageTokens().Star(list).Apply(Translate(message));
}

} // namespace

ChangeMessages ClearFolderTemporaries(const wxString& folder, std::vector<wxString>& files,
                                      std::vector<long long>* sizes,
                                      std::vector<wxString>* otherNames, NamedLeftovers* named)
{
    ChangeMessages told;
    std::vector<wxString> names = files;
    if (otherNames)
        names.insert(names.end(), otherNames->begin(), otherNames->end());
    const LeftoverTemporaries leftovers = ClearLeftoverTemporaries(folder, names);
    if (leftovers.removed.empty() && leftovers.kept.empty() && leftovers.differing.empty())
        return told;
    for (size_t i = files.size(); i-- > 0;) {
        if (std::find(leftovers.removed.begin(), leftovers.removed.end(), files[i]) ==
            leftovers.removed.end())
            continue;
        files.erase(files.begin() + i);
        if (sizes)
            sizes->erase(sizes->begin() + i);
    }
    if (otherNames)
        for (const wxString& name : leftovers.removed)
            std::erase(*otherNames, name);
    told.Add(KeptLeftoversText(folder, leftovers.kept, named,
                               "An interrupted change left these temporary files, whose pictures "
                               "are missing; they were kept:*"));
    told.Add(KeptLeftoversText(folder, leftovers.differing, named,
                               "These files are named like temporary files of an interrupted "
                               "change, but their contents differ from their pictures; they were "
                               "kept as they are:*"));
    return told;
}

namespace {

// Writers leave their temporaries beside what they write: kept originals, e-mail copies and
// the files of the type folders as much as the event folder's own pictures. `otherNames` are
// the event folder's entries that are not its own files.
ChangeMessages ClearFollowerTemporaries(const wxString& eventFolder,
                                        const std::vector<wxString>& otherNames,
                                        NamedLeftovers* named)
{
    ChangeMessages told;
    for (const wxString& name : otherNames) {
        if (name.StartsWith("."))
            continue;
        const wxString subFolder = eventFolder + name + "/";
        std::vector<DirectoryEntry> entries;
        if (!ListDirectory(subFolder, entries) || !IsFollowerFolder(name, entries))
            continue;
        std::vector<wxString> names;
        for (DirectoryEntry& e : entries)
            if (!e.isFolder)
                names.push_back(std::move(e.name));
        told.Add(ClearFolderTemporaries(subFolder, names, nullptr, nullptr, named));
    }
    return told;
}

} // namespace

bool ListFolderFiles(const wxString& folder, std::vector<wxString>& files,
                     std::vector<long long>* sizes, std::vector<wxString>* otherNames)
{
    files.clear();
    if (sizes)
        sizes->clear();
    if (otherNames)
        otherNames->clear();
    std::vector<DirectoryEntry> entries;
    if (!ListDirectory(folder, entries, sizes != nullptr))
        return false;
    for (DirectoryEntry& entry : entries) {
        if (entry.isFolder || entry.name[0] == '.') {
            if (otherNames)
                otherNames->push_back(std::move(entry.name));
            continue;
        }
        files.push_back(std::move(entry.name));
        if (sizes)
            sizes->push_back(entry.size);
    }
    return true;
}

int NumberWidthFor(int fileCount)
{
    if (fileCount <= 99)
        return 2;
    if (fileCount <= 999)
        return 3;
    return 4;
}

namespace {

// "%0*d": at least `width` digits, more when the number needs them.
std::wstring PaddedNumber(int value, int width)
{
    std::wstring digits = std::to_wstring(value);
    if (static_cast<int>(digits.length()) < width)
        digits.insert(0, width - digits.length(), L'0');
    return digits;
}

} // namespace

wxString NumberedFileName(int position, int width, const wxString& oldName)
{
    // A name that is not UTF-8 takes its Latin-1 reading, as the transfer gives such names.
    wxString stem, extension;
    SplitFileName(ReadableFileName(oldName), stem, extension);
    if (stem.find('.') != wxString::npos)
        stem.Replace(wxS("."), wxEmptyString);
    const int leading = LeadingDigitCount(stem);
    std::wstring name = PaddedNumber(position, width);
    if (leading == 0)
        name += L"--";
    name.append(stem.wc_str() + leading, stem.length() - leading);
    name += L'.';
    name += PictureExtension(extension).ToStdWstring();
    return wxString(name);
}

namespace {

// True when the name at `position` already is its numbered name: its number has the width and
// value, no full stop stands before the extension and the extension is written as numbered
// names write it. Spares building the name in the usual case of a folder read again.
bool AlreadyNumbered(const wxString& name, int position, int width)
{
    wchar_t digits[16];
    int count = 0;
    for (int value = position; value > 0 || count < width; value /= 10)
        digits[count++] = static_cast<wchar_t>(L'0' + value % 10);
    const size_t length = name.length();
    if (length <= static_cast<size_t>(count) + 1)
        return false;
    const wchar_t* text = name.wc_str();
    for (int i = 0; i < count; ++i)
        if (text[i] != digits[count - 1 - i])
            return false;
    if (text[count] >= L'0' && text[count] <= L'9')
        return false;
    const size_t dot = name.rfind('.');
    if (dot == wxString::npos || dot <= static_cast<size_t>(count) || dot + 1 == length ||
        name.find('.') != dot)
        return false;
    for (size_t i = dot + 1; i < length; ++i)
        if (!(text[i] >= L'A' && text[i] <= L'Z') && !(text[i] >= L'0' && text[i] <= L'9'))
            return false;
    return wcscmp(text + dot + 1, L"JPEG") != 0;
}

} // namespace

namespace {

bool IsOfNumbering(const wxString& name, const KeptNumbering& kept)
{
    return kept.fileType.empty() || FileTypeOf(name) == kept.fileType;
}

// Every name of the numbering's type still starts with the kept numbering's number of its
// place, with its digits, and there are as many as were numbered.
bool BearsNumbering(const std::vector<wxString>& sortedNames, const KeptNumbering& kept)
{
    if (kept.first < 0)
        return false;
    long place = 0;
    for (const wxString& name : sortedNames) {
        if (!IsOfNumbering(name, kept))
            continue;
        if (LeadingDigitCount(name) != kept.digits)
            return false;
        unsigned long number = 0;
        if (!name.Left(kept.digits).ToULong(&number) ||
            static_cast<long>(number) != kept.first + place)
            return false;
        ++place;
    }
    return place == kept.fileCount;
}

} // namespace

NumberingPlan PlanNumbering(const std::vector<wxString>& sortedNames,
                            const std::function<bool(const wxString&)>& isTaken,
                            const KeptNumbering* kept)
{
    NumberingPlan plan;
    plan.width = NumberWidthFor(static_cast<int>(sortedNames.size()));
    int position = 1;
    if (kept && BearsNumbering(sortedNames, *kept)) {
        plan.numberingKept = true;
        plan.width = kept->digits;
        position = static_cast<int>(kept->first);
    }
    std::set<wxString> leaving;
    for (const wxString& name : sortedNames) {
        NumberingStep step;
        step.oldName = name;
        // Beside a kept numbering the files of other types are not numbered.
        if (plan.numberingKept && !IsOfNumbering(name, *kept)) {
            wxString stem, extension;
            if (!SplitFileName(name, stem, extension)) {
                plan.stoppedAt = name;
                break;
            }
            step.newName = name;
            plan.steps.push_back(std::move(step));
            continue;
        }
        const int place = position++;
        if (AlreadyNumbered(name, place, plan.width) && !HoldsStrayBytes(name)) {
            step.newName = name;
            plan.steps.push_back(std::move(step));
            continue;
        }
        wxString stem, extension;
        if (!SplitFileName(name, stem, extension)) {
            plan.stoppedAt = name;
            break;
        }
        step.newName = NumberedFileName(place, plan.width, name);
        if (step.newName != step.oldName)
            leaving.insert(step.oldName);
        plan.steps.push_back(std::move(step));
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
        wxString candidate = wxS("~") + step.newName;
        for (int k = 1; isTaken(candidate) || used.count(candidate); ++k)
            candidate = wxString::Format(wxS("~%d~"), k) + step.newName;
        used.insert(candidate);
        step.temporaryName = candidate;
    }
    return plan;
}

namespace {

// A failure of the database layer that the helpers report by their result.
struct DatabaseStepFailed {};

// A Files row of the folder, as it stood before the read changed anything.
struct FolderRow {
    wxString name;
    wxLongLong id;
    bool undated = false;
};

bool RowNameLess(const FolderRow& row, const wxString& name)
{
    return NameLess(row.name, name);
}

// The renames of the read, each file with the rows that bear its name or, for a file without
// one, the row the read gives it, told to the journal: the read writes those rows itself. The
// files that follow the renamed pictures go along with their own rows.
void AddRenames(const NumberingPlan& plan, const wxString& folder, int folderIndex,
                const std::vector<FolderRow>& rows, PlannedRenames& renames)
{
    for (const NumberingStep& step : plan.steps) {
        if (step.newName == step.oldName)
            continue;
        JournalRows evidence{JournalRows::Table::Files, {}, step.oldName, step.newName};
        auto row = std::lower_bound(rows.begin(), rows.end(), step.oldName, RowNameLess);
        for (; row != rows.end() && row->name == step.oldName; ++row)
            evidence.ids.push_back(row->id.GetValue());
        if (evidence.ids.empty())
            evidence = {JournalRows::Table::FolderFiles, {folderIndex}, step.oldName, step.newName};
        renames.AddPicture({folder + step.oldName, folder + step.newName,
                            step.temporaryName.empty() ? wxString() : folder + step.temporaryName,
                            false},
                           std::move(evidence), false);
    }
}

int LookUpFolder(wxSQLite3Database& db, const wxString& master, const wxString& folder,
                 bool& inserted, int& writeError)
{
    inserted = false;
    int index = GetFolderIndexInside(db, folder, master);
    if (index != -1)
        return index;
    index = InsertFolderRecord(db, master, folder, &writeError);
    if (index == -1)
        throw DatabaseStepFailed();
    inserted = true;
    return index;
}

// Sorted by name, so that a file's rows are found by a binary search.
std::vector<FolderRow> LoadFolderRows(wxSQLite3Database& db, int folderIndex)
{
    std::vector<FolderRow> rows;
    wxSQLite3Statement query = db.PrepareStatement(
        "SELECT id, FileName, COALESCE(PictureDate, '') = '' FROM Files WHERE FolderIndex = ? "
        "ORDER BY FileName");
    query.Bind(1, folderIndex);
    wxSQLite3ResultSet result = query.ExecuteQuery();
    while (result.NextRow())
        rows.push_back({result.GetAsString(1), result.GetInt64(0), result.GetInt(2) != 0});
    result.Finalize();
    // SQLite's order is that of the UTF-8 bytes, which is code-point order too; a database
    // with another collation is sorted here.
    if (!std::is_sorted(rows.begin(), rows.end(), [](const FolderRow& a, const FolderRow& b) {
            return NameLess(a.name, b.name);
        }))
        std::stable_sort(rows.begin(), rows.end(), [](const FolderRow& a, const FolderRow& b) {
            return NameLess(a.name, b.name);
        });
    return rows;
}

// The numberings users gave folders live in a table of their own, made when first needed,
// so that a database stays readable by versions that know nothing of them.
const char* const KeptNumberingTable = "FolderNumbering";

// The type came later: a table made before has no column for it, and its numberings count
// every file.
bool HasTypeColumn(wxSQLite3Database& db)
{
    wxSQLite3ResultSet columns = db.ExecuteQuery("PRAGMA table_info(FolderNumbering)");
    bool found = false;
    while (!found && columns.NextRow())
        found = columns.GetAsString(1) == "FileType";
    columns.Finalize();
    return found;
}

bool LoadKeptNumbering(wxSQLite3Database& db, int folderIndex, KeptNumbering& kept)
{
    if (!db.TableExists(KeptNumberingTable))
        return false;
    const bool typed = HasTypeColumn(db);
    wxSQLite3Statement query = db.PrepareStatement(
        typed ? "SELECT FirstNumber, Digits, FileCount, COALESCE(FileType, '') FROM FolderNumbering "
                "WHERE FolderIndex = ?"
              : "SELECT FirstNumber, Digits, FileCount FROM FolderNumbering WHERE FolderIndex = ?");
    query.Bind(1, folderIndex);
    wxSQLite3ResultSet result = query.ExecuteQuery();
    const bool found = result.NextRow();
    if (found)
        kept = {static_cast<long>(result.GetInt64(0).GetValue()), result.GetInt(1), result.GetInt(2),
                typed ? result.GetAsString(3) : wxString()};
    result.Finalize();
    return found;
}

void ForgetKeptNumbering(wxSQLite3Database& db, int folderIndex)
{
    wxSQLite3Statement erase = db.PrepareStatement("DELETE FROM FolderNumbering WHERE FolderIndex = ?");
    erase.Bind(1, folderIndex);
    erase.ExecuteUpdate();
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

bool TakenIntoList(const FolderListFilter& filter, const wxString& fileName, long long size)
{
    if (size <= 0)
        return false;
    const wxString& shown = filter.shownFileType;
    if (shown.empty() || shown == filter.originalFolderName)
        return true;
    // The usual case first: the name already ends with the type it is shown by.
    const size_t dot = fileName.length() - shown.length() - 1;
    if (fileName.length() > shown.length() + 1 && fileName[dot] == '.' &&
        fileName.compare(dot + 1, wxString::npos, shown) == 0)
        return true;
    return FileTypeOf(fileName) == shown;
}

} // namespace

FolderReadResult ReadAndNumberFolder(wxSQLite3Database& db, const wxString& masterFolder,
                                     const wxString& folderPath, const FolderListFilter* filter,
                                     NamedLeftovers* named)
{
    FolderReadResult result;
    const wxString folder = EnsureTrailingSeparator(folderPath);
    // Before the listing: the change cut short may have moved this folder's files.
    result.told.Add(RecoverEarlierChange(db));
    std::vector<wxString> files, others;
    std::vector<long long> sizes;
    if (!ListFolderFiles(folder, files, &sizes, &others))
        return result;
    result.told.Add(ClearFolderTemporaries(folder, files, &sizes, &others, named));
    if (HasFollowers(folder, masterFolder))
        result.told.Add(ClearFollowerTemporaries(folder, others, named));
    for (size_t i = files.size(); i-- > 0;) {
        if (!IsSkippedByFolderRead(files[i]))
            continue;
        others.insert(std::lower_bound(others.begin(), others.end(), files[i], NameLess), files[i]);
        files.erase(files.begin() + i);
        sizes.erase(sizes.begin() + i);
    }
    if (files.empty())
        return result;

    const auto isTaken = [&files, &others](const wxString& name) {
        return std::binary_search(files.begin(), files.end(), name, NameLess) ||
               std::binary_search(others.begin(), others.end(), name, NameLess);
    };
    const int fileCount = static_cast<int>(files.size());
    // A sub-folder's files bear the names of their pictures: they are recorded as they are.
    const bool keepNames = IsEventSubFolder(folder, masterFolder);
    NumberingPlan plan;
    FileRenameBatch batch;
    PlannedRenames renames(db, masterFolder);
    std::vector<FolderRow> rows;
    wxString year;
    bool folderInserted = false;
    bool changed = false;
    int folderIndex = -1;
    // What stopped a row helper's write.
    int writeError = 0;
    bool planned = false;
    // What the database said when it stopped the planning or a row.
    wxString planFailure;
    int planFailureCode = 0;
    wxString rowFailure;
    // The folder, its kept numbering and its rows are read in the transaction that changes
    // them. A plain one: an unchanged folder writes nothing, so a database another program
    // holds only fails the read that would write.
    try {
        db.Begin();
        folderIndex = LookUpFolder(db, masterFolder, folder, folderInserted, writeError);
        if (keepNames) {
            plan.width = NumberWidthFor(fileCount);
            for (const wxString& name : files)
                plan.steps.push_back({name, name, wxString()});
        } else {
            KeptNumbering kept;
            const bool hasKept = LoadKeptNumbering(db, folderIndex, kept);
            plan = PlanNumbering(files, isTaken, hasKept ? &kept : nullptr);
            // The files changed since the user numbered them: the numbering from 1 holds again.
            if (hasKept && !plan.numberingKept) {
                ForgetKeptNumbering(db, folderIndex);
                changed = true;
            }
        }
        result.numberWidth = plan.width;
        // Rows are found by the names the files have before anything changes.
        rows = LoadFolderRows(db, folderIndex);
        year = LoadFolderYear(db, folderIndex);
        AddRenames(plan, folder, folderIndex, rows, renames);
        planned = true;
    } catch (const wxSQLite3Exception& failure) {
        writeError = WriteErrorOf(failure);
        planFailure = failure.GetMessage();
        planFailureCode = failure.GetErrorCode();
    } catch (const DatabaseStepFailed&) {
    }

    std::vector<wxString> finalNames;
    // The read's row work, once every file has its new name.
    const auto updateRows = [&]() {
        finalNames.reserve(plan.steps.size());
        for (const NumberingStep& step : plan.steps)
            finalNames.push_back(step.newName);
        for (size_t i = 0; i < renames.Size() && !changed; ++i)
            changed = renames.IsFollower(i) && !renames.At(i).rowIds.empty();
        for (size_t i : renames.SetAside())
            changed = changed || (renames.Reached(i) && !renames.At(i).rowIds.empty());

        // Rows that belong to no file of the folder, taken by a file that has none.
        std::vector<bool> rowClaimed(rows.size(), false);
        std::vector<bool> undated(plan.steps.size(), false);
        std::vector<wxLongLong> rowIds(plan.steps.size());
        std::vector<size_t> fileless;
        for (size_t i = 0; i < plan.steps.size(); ++i) {
            const wxString& oldName = plan.steps[i].oldName;
            const wxString& finalName = finalNames[i];
            auto first = std::lower_bound(rows.begin(), rows.end(), oldName, RowNameLess);
            if (first == rows.end() || first->name != oldName) {
                fileless.push_back(i);
                continue;
            }
            rowIds[i] = first->id;
            undated[i] = first->undated;
            for (auto it = first; it != rows.end() && it->name == oldName; ++it) {
                rowClaimed[it - rows.begin()] = true;
                if (finalName != oldName)
                    RenameFileById(db, it->id.ToString(), finalName);
            }
            changed = changed || finalName != oldName;
        }
        for (size_t i : fileless) {
            const wxString& finalName = finalNames[i];
            auto orphan = std::lower_bound(rows.begin(), rows.end(), finalName, RowNameLess);
            if (orphan != rows.end() && orphan->name == finalName &&
                !rowClaimed[orphan - rows.begin()]) {
                rowClaimed[orphan - rows.begin()] = true;
                rowIds[i] = orphan->id;
                undated[i] = orphan->undated;
                continue;
            }
            const wxString date = GetPictureDateText(folder + finalName);
            result.told.Add(DropYearText(folder + finalName, date));
            if (!InsertFileRecord(db, year, finalName, FileTypeOf(finalName), date, folderIndex,
                                  &writeError, &rowFailure))
                return false;
            result.added.emplace_back(plan.steps[i].oldName, finalName);
            rowIds[i] = db.GetLastRowId();
            changed = true;
        }

        // A ".jpeg" renamed ".JPG" takes its type along, and so do rows recorded "JPEG" before.
        if (RespellFileTypes(db, folderIndex) > 0)
            changed = true;

        if (plan.stoppedAt.empty() && filter) {
            for (size_t i = 0; i < plan.steps.size(); ++i) {
                const wxString& name = finalNames[i];
                if (!TakenIntoList(*filter, name, sizes[i]))
                    continue;
                if (undated[i]) {
                    const wxString date = GetPictureDateText(folder + name);
                    result.told.Add(DropYearText(folder + name, date));
                    WriteDate(db, rowIds[i], date);
                    changed = true;
                }
                result.listed.push_back(NameWithoutExtension(name));
            }
        }
        return true;
    };
    const auto tell = [&](const BatchFailure& failure) {
        switch (failure.outcome) {
        case BatchOutcome::JournalFailed: {
            // Pictures moved here a moment ago stay moved: only the numbering is given up.
            const wxString full = DiskFullText(failure.journalError, folder);
            const MessageTokens tokens = MessageTokens().Star(failure.journalPath).X(folder);
            batch.Told().Add(
                full.empty()
                    ? tokens.Apply(Translate("The pictures in 'x?' were not numbered: the list of "
                                             "the renames could not be written to '*'. Their "
                                             "names are as they were."))
                    : full + "\n\n" + tokens.Apply(Translate("The pictures in 'x?' were not "
                                                              "numbered; their names are as "
                                                              "they were.")));
            break;
        }
        case BatchOutcome::RenameFailed:
            batch.Told().Add(MessageTokens().Star(batch.FailedFrom()).Apply(
                Translate("Error in renaming file '*'")));
            break;
        case BatchOutcome::DatabaseFailed: {
            if (failure.flushError != 0) {
                batch.Told().Add(MessageTokens().X(folder).Apply(Translate(
                                     "The pictures in 'x?' were not numbered.")) +
                                 " " + FilesNotFlushedText(failure.flushError, failure.journalPath,
                                                           batch.NotPutBack().empty()));
                break;
            }
            const wxString full = DiskFullText(
                failure.databaseWriteError != 0 ? failure.databaseWriteError : writeError, folder);
            if (!full.empty()) {
                batch.Told().Add(full + "\n\n" + Translate("Nothing was changed."));
                break;
            }
            const int code = planned ? failure.databaseCode : planFailureCode;
            wxString said = planned ? failure.databaseError : planFailure;
            if (said.empty())
                said = rowFailure;
            wxString text = MessageTokens().X(folder).Apply(Translate(
                "The pictures in 'x?' were not numbered; their names are as they were."));
            // The row helpers keep SQLite's code to themselves: a database that another
            // program holds now is what kept the read from writing.
            const wxString path = db.GetDatabaseFilename("main");
            if (IsDatabaseHeldCode(code) ||
                (code == 0 && ProbeDatabase(path, 0) == DatabaseAccess::Held))
                text += "\n\n" + MessageTokens()
                                     .Star(path)
                                     .Apply(Translate("Another program holds the database '*' "
                                                      "and keeps it from being changed.\n\n"
                                                      "Close that program and open the folder "
                                                      "again."));
            else if (!said.empty())
                text += "\n\n" + MessageTokens()
                                     .Star(DatabaseReasonText(said))
                                     .Apply(Translate("Database error: *"));
            batch.Told().Add(text);
            break;
        }
        case BatchOutcome::Done:
            break;
        }
    };
    BatchOutcome outcome = BatchOutcome::DatabaseFailed;
    if (planned) {
        outcome = renames.RunInTransaction(batch, updateRows, tell);
    } else {
        RollbackIfOpen(db);
        BatchFailure failure;
        failure.outcome = outcome;
        tell(failure);
    }
    result.told.Add(batch.Told());

    if (outcome != BatchOutcome::Done) {
        result.databaseFailed = true;
        result.renameFailed = outcome == BatchOutcome::RenameFailed;
        result.listed.clear();
        result.added.clear();
        result.fileNames = files;
        result.fileCount = fileCount;
        result.folderIndex = folderInserted ? -1 : folderIndex;
        // Nothing changed: the folder is shown as it stands rather than empty.
        if (filter && result.folderIndex != -1 && plan.stoppedAt.empty())
            for (size_t i = 0; i < files.size(); ++i)
                if (TakenIntoList(*filter, files[i], sizes[i]))
                    result.listed.push_back(NameWithoutExtension(files[i]));
        return result;
    }
    for (size_t i : renames.SetAside())
        if (renames.Reached(i))
            result.setAside.emplace_back(renames.At(i).file.from, renames.At(i).file.to);
    result.fileNames = std::move(finalNames);
    result.databaseChanged = changed || folderInserted;
    result.folderIndex = folderIndex;
    if (!plan.stoppedAt.empty()) {
        result.stopped = true;
        result.told.Add(MessageTokens().Star(plan.stoppedAt).Apply(
            Translate("File '*' has no extension\n\nPlease investigate")));
        result.listed.clear();
        for (size_t i = plan.steps.size(); i < files.size(); ++i)
            result.fileNames.push_back(files[i]);
        return result;
    }
    result.fileCount = fileCount;
    return result;
}

bool KeepNumbering(wxSQLite3Database& db, int folderIndex, const KeptNumbering& numbering)
{
    try {
        db.ExecuteUpdate("CREATE TABLE IF NOT EXISTS FolderNumbering (FolderIndex INTEGER PRIMARY "
                         "KEY, FirstNumber INTEGER, Digits INTEGER, FileCount INTEGER, FileType TEXT)");
        if (!HasTypeColumn(db))
            db.ExecuteUpdate("ALTER TABLE FolderNumbering ADD COLUMN FileType TEXT");
        wxSQLite3Statement keep = db.PrepareStatement(
            "INSERT OR REPLACE INTO FolderNumbering (FolderIndex, FirstNumber, Digits, FileCount, "
            "FileType) VALUES (?, ?, ?, ?, ?)");
        keep.Bind(1, folderIndex);
        keep.Bind(2, wxLongLong(numbering.first));
        keep.Bind(3, numbering.digits);
        keep.Bind(4, numbering.fileCount);
        keep.Bind(5, numbering.fileType);
        return keep.ExecuteUpdate() == 1;
    } catch (const wxSQLite3Exception&) {
        return false;
    }
}

ListRenamePlan PlanRenumberOwnFiles(const std::vector<wxString>& entries,
                                    const std::vector<bool>& own, long start, int digits,
                                    const std::function<bool(const wxString&)>& isPictureName)
{
    std::vector<wxString> ownEntries;
    std::vector<int> listIndex;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i < own.size() && own[i]) {
            ownEntries.push_back(entries[i]);
            listIndex.push_back(static_cast<int>(i));
        }
    }
    ListRenamePlan ownPlan = PlanRenumber(ownEntries, start, digits);
    if (!ownPlan.ok)
        return ownPlan;
    ListRenamePlan refused;
    refused.problem = "A file of its own would take the name of a picture or of another file "
                      "listed: nothing was renumbered";
    ListRenamePlan plan;
    plan.finalNames = entries;
    for (size_t j = 0; j < listIndex.size(); ++j)
        plan.finalNames[listIndex[j]] = ownPlan.finalNames[j];
    // The followers keep their names: neither a new name nor a step on the way may be theirs.
    std::set<wxString> followers;
    for (size_t i = 0; i < entries.size(); ++i)
        if (i >= own.size() || !own[i])
            followers.insert(entries[i]);
    for (NameChange change : ownPlan.changes) {
        if (followers.count(change.newName) > 0 || followers.count(change.temporaryName) > 0 ||
            isPictureName(change.newName))
            return refused;
        change.index = listIndex[static_cast<size_t>(change.index)];
        plan.changes.push_back(std::move(change));
    }
    plan.ok = true;
    return plan;
}

bool FolderHoldsListed(const wxString& folder, const wxString& fileType,
                       std::vector<wxString> listedNames)
{
    std::vector<wxString> files;
    if (!ListFolderFiles(EnsureTrailingSeparator(folder), files))
        return false;
    std::vector<wxString> numbered;
    for (const wxString& name : files)
        if (!IsSkippedByFolderRead(name) && (fileType.empty() || FileTypeOf(name) == fileType))
            numbered.push_back(name);
    std::sort(numbered.begin(), numbered.end());
    std::sort(listedNames.begin(), listedNames.end());
    return numbered == listedNames;
}
