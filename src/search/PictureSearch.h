// The search behind the query dialog, without its window: word splitting, the word count of
// an exact match, and the search of one folder tree's database.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

class wxSQLite3Database;

// Splits a word field into `words`: commas count as blanks, runs of blanks as one, every word
// in its search key (TextFolding.h); "table" and "drop" are left out. An empty text or the translated
// "(All folders)" gives no word. Returns the number of words.
int SplitWords(const wxString& text, wxArrayString& words);

// The number of caption words of a picture name without its extension: its pieces, split as
// above, less the leading number. Counting stops at `searched` + 2 pieces beyond the number,
// so a long name never reaches `searched` by accident.
int CountWords(const wxString& name, int searched);

enum class WordMatch { All, Any, Exact };

struct SearchCriteria {
    wxArrayString captionWords; // folded, as SplitWords gives them
    int folderWordCount = 0;
    wxString folderText; // the folder field's whole text, as typed
    WordMatch match = WordMatch::All;
    wxString fileType;
    wxString startYear;
    wxString endYear; // empty: no upper limit
    bool includeOriginal = false; // pictures of "Original" sub-folders
    bool includeEmail = false;    // pictures of "Email" sub-folders
};

struct SearchResults {
    wxArrayString pictures; // full paths
    wxArrayString folders;  // full paths ending with a separator
};

// Searches the tree whose master folder is `treeRoot` (ending with a separator) on `db`, its
// open database, and appends what it finds:
// - caption words alone: the pictures of the type and years whose captions hold them;
// - caption words and folder words: the same, within the folders the folder text matches;
// - folder words alone: the folders the folder text matches;
// - no words: every picture of the type and years.
// Captions and folder names compare by their search keys, "%" and "_" acting as wildcards;
// folder texts match only the part of a folder's path below `treeRoot`. "Original" and
// "Email" sub-folders and their pictures are left out unless the criteria include them. Rows
// of files whose folder is not recorded, or whose path would leave the tree, are passed over.
// A database failure throws wxSQLite3Exception.
void SearchTree(wxSQLite3Database& db, const wxString& treeRoot, const SearchCriteria& criteria,
                SearchResults& results);

// SearchTree over each of `roots` that holds a database: the first on `mainDb` when it is
// given, the others on their own databases, opened for the search. Throws as SearchTree does.
void SearchTrees(wxSQLite3Database* mainDb, const std::vector<wxString>& roots,
                 const SearchCriteria& criteria, SearchResults& results);

// The pattern, for the database's own LIKE (which folds ASCII only), that lets through at
// least every name whose search key the word matches: characters the database cannot compare
// (non-ASCII ones, ASCII ones that a non-ASCII character folds to, and "_", which may stand
// for a decomposed letter) become "%".
wxString PrefilterPattern(const wxString& foldedWord);
