// The table of caption words (Names): the scan that records the words of every picture name,
// their validation, and the replacement of a word in every picture name that holds it.
#pragma once

#include "maintenance/CaptionRenames.h"

#include "maintenance/CaptionText.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstddef>
#include <memory>
#include <vector>

class UserQuestions;
class wxSQLite3Database;

// The words still to review, in alphabetical order (by character code).
std::vector<wxString> ReadUnvalidatedWords(wxSQLite3Database& db);
// Every word, validated or not, in alphabetical order.
std::vector<wxString> ReadAllWords(wxSQLite3Database& db);

// The order the table shows its words in: by their text folded as the search folds it, accents
// set apart first, so that "Fête" stands between "fern" and "flowers".
void SortWordsAsSearched(wxArrayString& words);

struct WordScanResult {
    bool ok = true;
    wxString problem;
    std::vector<wxString> added; // the words new to the table, in the order found
};

// Reads every file name whole, cuts the captions into words and records each word that the
// table does not hold yet (exact letter case) as still to review, all in one transaction. A
// failure records nothing.
WordScanResult ScanCaptionWords(wxSQLite3Database& db);

// The same scan in steps, for a window that handles its events between them: the names are
// read a page at a time (no statement stays open between steps) and the table is written
// once, by Finish. Database failures throw wxSQLite3Exception; nothing is recorded then.
class CaptionWordScan {
public:
    explicit CaptionWordScan(wxSQLite3Database& db);

    // Reads up to `names` more file names; true once every name is read.
    bool Step(size_t names);
    long Done() const { return done_; }
    long Total() const { return total_; }
    // The name read last: what the window shows as the place the scan has reached.
    const wxString& LastName() const { return lastName_; }
    // Records the new words, reviewed later, in one transaction.
    WordScanResult Finish();

private:
    wxSQLite3Database& db_;
    CaptionWordCollector collector_;
    long long lastId_ = 0;
    long done_ = 0;
    long total_ = 0;
    bool ended_ = false;
    wxString lastName_;
};

// Marks the words reviewed, in one transaction. False after a failure, which changes nothing.
bool ValidateWords(wxSQLite3Database& db, const std::vector<wxString>& words);

// Replaces the whole word `word` by `replacement` in the captions of every picture of the
// database (without regard to letter case), files and rows together, in steps: the rows are
// read and planned at once; then each step renames the files of whole folders with their rows
// as one unit, so that a step never splits the renames that may wait on each other. A failure
// stops the replacement: the steps before it stay done, the failed one is put back. When
// `renameWordRow` is set, the word's own Names rows become the replacement, reviewed, with the
// first step that renames a file.
class CaptionWordReplacement {
public:
    CaptionWordReplacement(wxSQLite3Database& db, const wxString& masterFolder,
                           const wxString& word, const wxString& replacement, bool renameWordRow);

    // Renames the files of the next folders, at least one folder and, beyond it, no more than
    // `files` files, asking `questions` while another program holds the database; true once
    // every file is done or a step failed.
    bool Step(UserQuestions& questions, size_t files);
    size_t Done() const { return next_; }
    size_t Total() const { return renames_.size(); }
    // The picture renamed last (its old name).
    const wxString& LastName() const { return lastName_; }
    // What has been done so far, summed over the steps.
    const CaptionRenameOutcome& Outcome() const { return outcome_; }

private:
    wxSQLite3Database& db_;
    wxString masterFolder_;
    wxString word_;
    wxString replacement_;
    bool renameWordRow_;
    std::vector<CaptionRename> renames_; // folder by folder
    size_t next_ = 0;
    wxString lastName_;
    CaptionRenameOutcome outcome_;
};

struct WordOrigin {
    wxString fileName;
    wxString folderPath;
};
// The first picture (by id) whose caption holds the word; empty names when none.
WordOrigin FindWordOrigin(wxSQLite3Database& db, const wxString& word);
