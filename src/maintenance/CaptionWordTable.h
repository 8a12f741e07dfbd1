// The table of caption words (Names): the scan that records the words of every picture name,
// their validation, and the replacement of a word in every picture name that holds it.
#pragma once

#include "maintenance/CaptionRenames.h"

#include <wx/string.h>

#include <vector>

class wxSQLite3Database;

// The words still to review, in alphabetical order (by character code).
std::vector<wxString> ReadUnvalidatedWords(wxSQLite3Database& db);
// Every word, validated or not, in alphabetical order.
std::vector<wxString> ReadAllWords(wxSQLite3Database& db);

struct WordScanResult {
    bool ok = true;
    wxString problem;
    std::vector<wxString> added; // the words new to the table, in the order found
};

// Reads every file name whole, cuts the captions into words and records each word that the
// table does not hold yet (exact letter case) as still to review, all in one transaction. A
// failure records nothing.
WordScanResult ScanCaptionWords(wxSQLite3Database& db);

// Marks the words reviewed, in one transaction. False after a failure, which changes nothing.
bool ValidateWords(wxSQLite3Database& db, const std::vector<wxString>& words);

// Replaces the whole word `word` by `replacement` in the captions of every picture of the
// database (without regard to letter case), files and rows together. When `renameWordRow` is
// set and at least one file is renamed, the word's own Names rows become the replacement,
// reviewed, in the same transaction.
CaptionRenameOutcome ReplaceCaptionWord(wxSQLite3Database& db, const wxString& masterFolder,
                                        const wxString& word, const wxString& replacement,
                                        bool renameWordRow);

struct WordOrigin {
    wxString fileName;
    wxString folderPath;
};
// The first picture (by id) whose caption holds the word; empty names when none.
WordOrigin FindWordOrigin(wxSQLite3Database& db, const wxString& word);
