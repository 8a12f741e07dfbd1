#include "search/PictureSearch.h"

#include "base/UserMessage.h"
#include "platform/Paths.h"
#include "search/TextFolding.h"

#include <wx/wxsqlite3.h>

#include <map>
#include <vector>

namespace {

const wxString IgnoredWords[] = {"table", "drop"};

bool IsIgnored(const wxString& word)
{
    for (const wxString& ignored : IgnoredWords)
        if (word == ignored)
            return true;
    return false;
}

wxString Normalised(const wxString& text)
{
    wxString normalised = text;
    normalised.Replace(",", " ");
    normalised.Trim(true).Trim(false);
    return FoldCase(normalised);
}

wxString StemOf(const wxString& fileName)
{
    const int dot = fileName.Find('.', true);
    return dot == wxNOT_FOUND ? fileName : fileName.Left(dot);
}

bool CaptionMatches(const wxString& foldedName, const std::vector<wxString>& patterns,
                    WordMatch match)
{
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

void SearchCaptions(wxSQLite3Database& db, const wxString& treeRoot,
                    const SearchCriteria& criteria, SearchResults& results)
{
    const size_t wordCount = criteria.captionWords.size();
    wxString sql = "SELECT Files.FileName, Folders.FolderName, Files.FolderIndex FROM Files "
                   "LEFT JOIN Folders ON Folders.FolderIndex = Files.FolderIndex "
                   "WHERE Files.FileType = ? AND Files.FileYear >= ?";
    if (!criteria.endYear.empty())
        sql += " AND Files.FileYear <= ?";
    sql += " AND (";
    for (size_t i = 0; i < wordCount; ++i) {
        if (i > 0)
            sql += criteria.match == WordMatch::Any ? " OR " : " AND ";
        sql += "Files.FileName LIKE ?";
    }
    sql += ")";

    wxSQLite3Statement query = db.PrepareStatement(sql);
    int parameter = 1;
    query.Bind(parameter++, criteria.fileType);
    query.Bind(parameter++, criteria.startYear);
    if (!criteria.endYear.empty())
        query.Bind(parameter++, criteria.endYear);
    std::vector<wxString> patterns;
    for (const wxString& word : criteria.captionWords) {
        query.Bind(parameter++, "%" + PrefilterPattern(word) + "%");
        patterns.push_back("%" + word + "%");
    }

    // Folder paths come from the database: each is checked once to lie inside the tree.
    std::map<int, bool> folderInside;
    wxSQLite3ResultSet rows = query.ExecuteQuery();
    while (rows.NextRow()) {
        if (rows.IsNull(1))
            continue;
        const wxString fileName = rows.GetAsString(0);
        if (!CaptionMatches(FoldCase(fileName), patterns, criteria.match))
            continue;
        if (criteria.match == WordMatch::Exact
            && CountWords(StemOf(fileName), static_cast<int>(wordCount))
                   != static_cast<int>(wordCount))
            continue;
        const wxString folder = rows.GetAsString(1);
        const int index = rows.GetInt(2);
        auto known = folderInside.find(index);
        if (known == folderInside.end())
            known = folderInside
                        .emplace(index, folder.EndsWith(PathSeparator())
                                            && IsPathInside(folder, treeRoot))
                        .first;
        if (known->second && IsSafePathComponent(fileName))
            results.pictures.Add(folder + fileName);
    }
}

void SearchFolders(wxSQLite3Database& db, const wxString& treeRoot,
                   const SearchCriteria& criteria, SearchResults& results)
{
    const wxString pattern = "%" + FoldCase(criteria.folderText) + "%";
    wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT FolderName FROM Folders");
    while (rows.NextRow()) {
        const wxString folder = rows.GetAsString(0);
        if (!folder.StartsWith(treeRoot) || !IsPathInside(folder, treeRoot))
            continue;
        if (LikeMatch(FoldCase(folder.Mid(treeRoot.length())), pattern))
            results.folders.Add(folder);
    }
}

} // namespace

int SplitWords(const wxString& text, wxArrayString& words)
{
    words.Clear();
    if (text.empty() || text == Translate("(All folders)"))
        return 0;
    wxString rest = Normalised(text);
    while (!rest.empty()) {
        const int blank = rest.Find(' ');
        const wxString word = blank == wxNOT_FOUND ? rest : rest.Left(blank);
        rest = blank == wxNOT_FOUND ? wxString() : rest.Mid(blank + 1);
        rest.Trim(false);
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
            if (++pieces > searched + 2)
                return searched + 2;
        }
    }
    return pieces - 1;
}

wxString PrefilterPattern(const wxString& foldedWord)
{
    wxString pattern;
    pattern.reserve(foldedWord.length());
    for (const wxUniChar c : foldedWord) {
        if (c == '%' || c == '_' || (c.IsAscii() && !IsFoldTargetOfNonAscii(c)))
            pattern += c;
        else
            pattern += '_';
    }
    return pattern;
}

void SearchTree(wxSQLite3Database& db, const wxString& treeRoot, const SearchCriteria& criteria,
                SearchResults& results)
{
    const bool captions = !criteria.captionWords.empty();
    if (captions && criteria.folderWordCount == 0)
        SearchCaptions(db, treeRoot, criteria, results);
    else if (!captions)
        SearchFolders(db, treeRoot, criteria, results);
}
