/*
 * Fills and maintains the Names table from the captions of the Files rows, and replaces a word
 * across file names. A scan loads the known words, pages through the names with Step until it
 * returns true, and writes the new words in Finish. A replacement plans its renames in the
 * constructor, then each Step hands whole folders to RenameCaptionFiles and adds to one running
 * outcome. Both keep their position between steps, so a caller can do other work there.
 */
#include "maintenance/CaptionWordTable.h"

#include "base/PictureDatabase.h"
#include "base/TextFolding.h"
#include "maintenance/CaptionText.h"

#include <wx/wxsqlite3.h>

#include <algorithm>

namespace {

std::vector<wxString> ReadWords(wxSQLite3Database& db, const char* sql)
{
    std::vector<wxString> words;
    wxSQLite3ResultSet rows = db.ExecuteQuery(sql);
    while (rows.NextRow())
        words.push_back(rows.GetAsString(0));
    return words;
}

} // namespace

std::vector<wxString> ReadUnvalidatedWords(wxSQLite3Database& db)
{
    return ReadWords(db, "SELECT Name FROM Names WHERE Validated = 'N' ORDER BY Name");
}

std::vector<wxString> ReadAllWords(wxSQLite3Database& db)
{
    return ReadWords(db, "SELECT Name FROM Names ORDER BY Name");
}

void SortWordsAsSearched(wxArrayString& words)
{
    std::vector<wxString> sorted(words.begin(), words.end());
    // A stable sort keeps words that WordOrderBefore ranks as equal in the order they came in.
    std::stable_sort(sorted.begin(), sorted.end(), WordOrderBefore);
    words.Clear();
    for (const wxString& word : sorted)
        words.Add(word);
}

CaptionWordScan::CaptionWordScan(wxSQLite3Database& db) : db_(db)
{
    for (const wxString& word : ReadWords(db, "SELECT Name FROM Names"))
        collector_.Know(word);
    // Counted once, for showing progress; the scan ends on a short page, not on this number.
    total_ = db.ExecuteScalar("SELECT COUNT(*) FROM Files");
}

bool CaptionWordScan::Step(size_t names)
{
    if (ended_)
        return true;
    // Each page resumes after the last id read, so rows added or removed between steps do not
    // shift the pages as an offset would.
    wxSQLite3Statement page =
        db_.PrepareStatement("SELECT id, FileName FROM Files WHERE id > ? ORDER BY id LIMIT ?");
    page.Bind(1, static_cast<wxLongLong>(lastId_));
    page.Bind(2, static_cast<int>(std::min<size_t>(names, 1u << 30)));
    size_t read = 0;
    wxSQLite3ResultSet rows = page.ExecuteQuery();
    while (rows.NextRow()) {
        lastId_ = rows.GetInt64(0).GetValue();
        lastName_ = rows.GetAsString(1);
        collector_.Add(lastName_);
        ++read;
        ++done_;
    }
    // A short page means the end: 25000 rows in pages of 10000 end on the third, and 20000 rows
    // need a third, empty page. `names` must be above zero, or this never becomes true.
    ended_ = read < names;
    return ended_;
}

WordScanResult CaptionWordScan::Finish()
{
    // Meant to be called once, after Step has returned true: earlier it records only the words
    // found so far, and a second call would insert the same words again.
    WordScanResult result;
    result.added = collector_.Added();
    if (result.added.empty())
        return result;
    try {
        db_.Begin();
        wxSQLite3Statement insert =
            db_.PrepareStatement("INSERT INTO Names (Name, Validated) VALUES (?, ?)");
        for (const wxString& word : result.added) {
            insert.Bind(1, word);
            insert.Bind(2, wxString("N"));
            insert.ExecuteUpdate();
            insert.Reset();
        }
        db_.Commit();
    } catch (const wxSQLite3Exception& e) {
        RollbackIfOpen(db_);
        result.ok = false;
        result.problem = e.GetMessage();
        // The rollback undid the inserts, so no word may be reported as added.
        result.added.clear();
    }
    return result;
}

WordScanResult ScanCaptionWords(wxSQLite3Database& db)
{
    // Catches what the constructor and Step throw; Finish reports its own database failures in its
    // result.
    try {
        CaptionWordScan scan(db);
        while (!scan.Step(10000)) {
        }
        return scan.Finish();
    } catch (const wxSQLite3Exception& e) {
        WordScanResult failed;
        failed.ok = false;
        failed.problem = e.GetMessage();
        return failed;
    }
}

bool ValidateWords(wxSQLite3Database& db, const std::vector<wxString>& words)
{
    if (words.empty())
        return true;
    try {
        db.Begin();
        wxSQLite3Statement update =
            db.PrepareStatement("UPDATE Names SET Validated = 'Y' WHERE Name = ?");
        for (const wxString& word : words) {
            update.Bind(1, word);
            // A word without a row updates nothing and is not a failure.
            update.ExecuteUpdate();
            update.Reset();
        }
        db.Commit();
        return true;
    } catch (const wxSQLite3Exception&) {
        RollbackIfOpen(db);
        return false;
    }
}

CaptionWordReplacement::CaptionWordReplacement(wxSQLite3Database& db,
                                               const wxString& masterFolder,
                                               const wxString& word,
                                               const wxString& replacement, bool renameWordRow)
    : db_(db), masterFolder_(masterFolder), word_(word), replacement_(replacement),
      renameWordRow_(renameWordRow)
{
    try {
        renames_ = PlanCaptionReplacement(ReadFileNameRows(db), word, replacement);
    } catch (const wxSQLite3Exception& e) {
        // A failed read is kept in the outcome, so the first Step returns true without renaming.
        outcome_.outcome = BatchOutcome::DatabaseFailed;
        outcome_.problem = e.GetMessage();
        return;
    }
    // Step finds a folder's end by walking equal indexes, so each folder's renames must stand
    // together.
    std::stable_sort(renames_.begin(), renames_.end(),
                     [](const CaptionRename& a, const CaptionRename& b) {
                         return a.folderIndex < b.folderIndex;
                     });
}

bool CaptionWordReplacement::Step(UserQuestions& questions, size_t files)
{
    if (outcome_.Failed() || next_ >= renames_.size())
        return true;
    size_t end = next_;
    while (end < renames_.size()) {
        const int folder = renames_[end].folderIndex;
        size_t folderEnd = end;
        while (folderEnd < renames_.size() && renames_[folderEnd].folderIndex == folder)
            ++folderEnd;
        // The first folder is taken whatever its size. With `files` at 100 and folders of 60, 30
        // and 50 files, the step takes 90, since the third would make 140.
        if (end > next_ && folderEnd - next_ > files)
            break;
        end = folderEnd;
    }
    const std::vector<CaptionRename> part(renames_.begin() + static_cast<std::ptrdiff_t>(next_),
                                          renames_.begin() + static_cast<std::ptrdiff_t>(end));
    // The word's row waits until a step renames a file: RenameCaptionFiles skips the extra update
    // when it renames none, and renamed then stays 0 for the next step.
    const bool wordRow = renameWordRow_ && outcome_.renamed == 0;
    const CaptionRenameOutcome done =
        !wordRow ? RenameCaptionFiles(db_, questions, masterFolder_, part)
                 : RenameCaptionFiles(db_, questions, masterFolder_, part, [&] {
                       wxSQLite3Statement update = db_.PrepareStatement(
                           "UPDATE Names SET Name = ?, Validated = 'Y' WHERE Name = ?");
                       update.Bind(1, replacement_);
                       update.Bind(2, word_);
                       update.ExecuteUpdate();
                       return true;
                   });
    outcome_.outcome = done.outcome;
    outcome_.problem = done.problem;
    outcome_.told.Add(done.told);
    // A failed step was put back, so the sums keep only what earlier steps did.
    if (!done.Failed()) {
        outcome_.renamed += done.renamed;
        outcome_.missing += done.missing;
        outcome_.taken += done.taken;
        outcome_.refused += done.refused;
        outcome_.stayed.insert(outcome_.stayed.end(), done.stayed.begin(), done.stayed.end());
    }
    lastName_ = renames_[end - 1].oldName;
    next_ = end;
    return outcome_.Failed() || next_ >= renames_.size();
}

WordOrigin FindWordOrigin(wxSQLite3Database& db, const wxString& word)
{
    WordOrigin origin;
    for (const FileNameRow& row : ReadFileNameRows(db)) {
        // Replacing the word by itself serves as a whole-word test: a match gives a value though
        // the text may not change. An empty word matches nothing.
        if (!ReplaceInCaption(row.fileName, word, word))
            continue;
        origin.fileName = row.fileName;
        wxSQLite3Statement query =
            db.PrepareStatement("SELECT FolderName FROM Folders WHERE FolderIndex = ?");
        query.Bind(1, row.folderIndex);
        wxSQLite3ResultSet folder = query.ExecuteQuery();
        if (folder.NextRow())
            origin.folderPath = folder.GetAsString(0);
        break;
    }
    return origin;
}
