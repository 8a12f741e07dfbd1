/*
 * Searches picture databases by words in two stages: SQL narrows the rows by type, year and a
 * coarse LIKE, then folded search keys are compared in memory to decide. SplitWords prepares the
 * words; SearchTree builds a FolderFilter and goes either to SearchFolders or through
 * AdmittedFolders to SearchPictures; SearchTrees repeats this for each root with a database. The
 * coarse stage must never reject a name the second would accept. Results are appended, so a fresh
 * search needs empty ones.
 */
#include "search/PictureSearch.h"

#include "base/PictureDatabase.h"
#include "base/PictureNames.h"
#include "base/TextFolding.h"
#include "base/UserMessage.h"
#include "platform/Paths.h"

#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Compared with words that are already search keys, so entries here must be written in that form.
const wxString IgnoredWords[] = {"table", "drop"};

bool IsIgnored(const wxString& word)
{
    for (const wxString& ignored : IgnoredWords)
        if (word == ignored)
            return true;
    return false;
}

// Shared by SplitWords and CountWords, so that a query and a picture name break into words in the
// same way.
wxString Normalised(const wxString& text)
{
    wxString normalised = text;
    normalised.Replace(",", " ");
    normalised.Trim(true).Trim(false);
    return SearchKey(normalised);
}

bool CaptionMatches(const std::wstring& foldedName, const std::vector<wxString>& patterns,
                    WordMatch match)
{
    // Exact is handled like All here; SearchPictures then rejects names with further words.
    if (match == WordMatch::Any) {
        for (const wxString& p : patterns)
            if (LikeMatch(foldedName, p))
                return true;
        return false;
    }
    for (const wxString& p : patterns)
        if (!LikeMatch(foldedName, p))
            return false;
    return true;
}

// `path` begins with `root` and no component after it is "." or "..": lexically inside.
bool LiesBelow(const wxString& path, const wxString& root)
{
    if (!path.StartsWith(root))
        return false;
    // The separator put in front lets a dot component right after the root be found: root "/p/"
    // and path "/p/../x/" give "/../x/". The EndsWith test covers a final ".." that has no
    // separator after it.
    const wxString rest = wxString(PathSeparator()) + path.Mid(root.length());
    for (const char* dots : {"/./", "/../"})
        if (rest.Contains(dots) || rest.EndsWith(wxString(dots).RemoveLast()))
            return false;
    return true;
}

// A recorded folder the criteria let in: inside the tree, not an "Original" or "Email"
// sub-folder left out, and, with a folder text, matching it below the master folder.
class FolderFilter {
public:
    FolderFilter(const wxString& treeRoot, const SearchCriteria& criteria, bool byText)
        : root_(treeRoot), criteria_(criteria),
          pattern_(byText ? "%" + SearchKey(criteria.folderText) + "%" : wxString()),
          byText_(byText)
    {
    }

    bool Admits(const wxString& folder) const
    {
        // The final separator is required because SearchPictures appends the file name directly to
        // the folder.
        if (!folder.EndsWith(PathSeparator()) || !LiesBelow(folder, root_))
            return false;
        const wxString leaf = PathLeaf(folder);
        if (!criteria_.includeOriginal && EqualsNoCase(leaf, "Original"))
            return false;
        if (!criteria_.includeEmail && EqualsNoCase(leaf, "Email"))
            return false;
        // Leaving the root out of the comparison keeps a word in the root's own path from matching
        // every folder.
        return !byText_ || LikeMatch(SearchKey(folder.Mid(root_.length())), pattern_);
    }

private:
    // Both are references, so the root and the criteria must outlive the filter.
    const wxString& root_;
    const SearchCriteria& criteria_;
    wxString pattern_;
    bool byText_;
};

// The recorded folders the filter admits, by index. Paths come from the database: each is
// checked once here instead of once per picture.
std::unordered_map<int, wxString> AdmittedFolders(wxSQLite3Database& db, const FolderFilter& filter)
{
    std::unordered_map<int, wxString> folders;
    wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT FolderIndex, FolderName FROM Folders");
    while (rows.NextRow()) {
        const wxString folder = rows.GetAsString(1);
        if (filter.Admits(folder))
            folders.emplace(rows.GetInt(0), folder);
    }
    return folders;
}

// The pictures of the criteria's type and years in `folders` whose captions hold the
// criteria's words (every picture when there is none).
void SearchPictures(wxSQLite3Database& db, const std::unordered_map<int, wxString>& folders,
                    const SearchCriteria& criteria, SearchResults& results)
{
    // With no folder admitted, every row would be passed over, so the query is not run.
    if (folders.empty())
        return;
    const size_t wordCount = criteria.captionWords.size();
    wxString sql = "SELECT FileName, FolderIndex FROM Files WHERE FileType = ? AND FileYear >= ?";
    if (!criteria.endYear.empty())
        sql += " AND FileYear <= ?";
    if (wordCount > 0) {
        // The parentheses are needed because OR binds more loosely than AND: without them the type
        // and year limits would hold for the first word only. Two words with Any give "AND
        // (FileName LIKE ? OR FileName LIKE ?)".
        sql += " AND (";
        for (size_t i = 0; i < wordCount; ++i) {
            if (i > 0)
                sql += criteria.match == WordMatch::Any ? " OR " : " AND ";
            sql += "FileName LIKE ?";
        }
        sql += ")";
    }

    wxSQLite3Statement query = db.PrepareStatement(sql);
    // Parameters count from 1 and must be bound in the order of the question marks above, with the
    // same test for the optional end year.
    int parameter = 1;
    query.Bind(parameter++, criteria.fileType);
    query.Bind(parameter++, criteria.startYear);
    if (!criteria.endYear.empty())
        query.Bind(parameter++, criteria.endYear);
    std::vector<wxString> patterns;
    for (const wxString& word : criteria.captionWords) {
        // The database gets the loosened pattern, while the strict one is kept for CaptionMatches.
        query.Bind(parameter++, "%" + PrefilterPattern(word) + "%");
        patterns.push_back("%" + word + "%");
    }

    // Declared outside the loop so that one buffer serves all rows.
    std::wstring folded;
    wxSQLite3ResultSet rows = query.ExecuteQuery();
    while (rows.NextRow()) {
        // Files of an unrecorded folder, or of one left out, are passed over.
        const auto folder = folders.find(rows.GetInt(1));
        if (folder == folders.end())
            continue;
        const wxString fileName = rows.GetAsString(0);
        if (wordCount > 0) {
            SearchKeyInto(fileName, folded);
            if (!CaptionMatches(folded, patterns, criteria.match))
                continue;
            // All words are known to be present at this point, so an equal count means there are
            // no others. For "sea sun", the name "012 sea sun" counts 2 and stays, while "012 sea
            // sun boat" counts 3 and is dropped.
            if (criteria.match == WordMatch::Exact
                && CountWords(NameWithoutExtension(fileName), static_cast<int>(wordCount))
                       != static_cast<int>(wordCount))
                continue;
        }
        // The name comes from the database and is joined to a path, so it has to pass as a single
        // path component.
        if (IsSafePathComponent(fileName))
            results.pictures.Add(folder->second + fileName);
    }
}

void SearchFolders(wxSQLite3Database& db, const FolderFilter& filter, SearchResults& results)
{
    wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT FolderName FROM Folders");
    while (rows.NextRow()) {
        const wxString folder = rows.GetAsString(0);
        if (filter.Admits(folder))
            results.folders.Add(folder);
    }
}

} // namespace

int SplitWords(const wxString& text, wxArrayString& words)
{
    // Cleared before the early return, so words from an earlier call do not survive an empty text.
    words.Clear();
    if (text.empty() || text == Translate("(All folders)"))
        return 0;
    wxString rest = Normalised(text);
    while (!rest.empty()) {
        const int blank = rest.Find(' ');
        const wxString word = blank == wxNOT_FOUND ? rest : rest.Left(blank);
        rest = blank == wxNOT_FOUND ? wxString() : rest.Mid(blank + 1);
        // Trimming the left end makes a run of blanks count as one: "sea,  sun" leaves "sun" after
        // the first word, with no empty word between.
        rest.Trim(false);
        // A text made up of ignored words alone returns 0, just like an empty field.
        if (!IsIgnored(word))
            words.Add(word);
    }
    return static_cast<int>(words.size());
}

int CountWords(const wxString& name, int searched)
{
    if (name.empty())
        return 0;
    const wxString normalised = Normalised(name);
    int pieces = 0;
    bool inPiece = false;
    for (const wxUniChar c : normalised) {
        if (c == ' ') {
            inPiece = false;
            continue;
        }
        if (!inPiece) {
            inPiece = true;
            // The first piece is the leading number. With `searched` at 2, the fifth piece ends
            // the count and returns 4, which cannot equal 2.
            if (++pieces > searched + 2)
                return searched + 2;
        }
    }
    // A name of blanks and commas alone has no number to take away.
    return std::max(pieces - 1, 0);
}

wxString PrefilterPattern(const wxString& foldedWord)
{
    wxString pattern;
    pattern.reserve(foldedWord.length());
    for (const wxUniChar c : foldedWord) {
        const bool comparable = c == '%' || (c != '_' && c.IsAscii() && !IsFoldTargetOfNonAscii(c));
        const wxUniChar put = comparable ? c : wxUniChar('%');
        // Neighbouring "%" signs are merged, as "%%" matches the same as "%". Where the digits are
        // comparable, "1__2" becomes "1%2".
        if (put == '%' && pattern.EndsWith("%"))
            continue;
        pattern += put;
    }
    return pattern;
}

void SearchTree(wxSQLite3Database& db, const wxString& treeRoot, const SearchCriteria& criteria,
                SearchResults& results)
{
    const bool captions = !criteria.captionWords.empty();
    const bool folderWords = criteria.folderWordCount > 0;
    // The word count, not the text, decides whether folders are filtered by text, because the
    // field may hold "(All folders)", which counts as no words.
    const FolderFilter filter(treeRoot, criteria, folderWords);
    // Only folder words without caption words return folders; the other three combinations return
    // pictures.
    if (!captions && folderWords)
        SearchFolders(db, filter, results);
    else
        SearchPictures(db, AdmittedFolders(db, filter), criteria, results);
}

void SearchTrees(wxSQLite3Database* mainDb, const std::vector<wxString>& roots,
                 const SearchCriteria& criteria, SearchResults& results)
{
    for (size_t i = 0; i < roots.size(); ++i) {
        if (!wxFileName::FileExists(DatabasePathOf(roots[i])))
            continue;
        // The open database belongs to the first root alone, so the index is tested along with the
        // pointer.
        if (i == 0 && mainDb != nullptr) {
            SearchTree(*mainDb, roots[i], criteria, results);
            continue;
        }
        // Local to one pass, so each further database is closed before the next is opened, also
        // when a search throws. Results from earlier trees stay in `results` in that case.
        wxSQLite3Database other;
        OpenPictureDatabase(other, DatabasePathOf(roots[i]));
        SearchTree(other, roots[i], criteria, results);
    }
}
