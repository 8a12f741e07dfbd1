/*
 * Tests the picture search from the typed text down to the database rows. First come the pure text
 * steps: splitting into folded words, counting caption words, and the LIKE pattern that lets the
 * database sort out rows beforehand. Then a small tree with known folders and files is written
 * into a real SQLite database, and SearchTree is run on it with different criteria. Criteria with
 * caption words, or with no words at all, fill the picture list; criteria with folder words alone
 * fill the folder list.
 */
#include "base/TextFolding.h"
#include "search/PictureSearch.h"

#include "base/PictureDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <vector>

namespace {

std::vector<wxString> ToVector(const wxArrayString& list)
{
    return std::vector<wxString>(list.begin(), list.end());
}

// The literals hold UTF-8, while building a wxString from a plain char pointer depends on the
// locale; this conversion does not.
wxString U(const char* utf8)
{
    return wxString::FromUTF8(utf8);
}

struct SplitCase {
    const char* text;
    std::vector<const char*> words;
};

TEST(SplitWords, SplitsFoldsAndLeavesOutIgnoredWords)
{
    // Blanks and commas separate words and may repeat. "table", "drop" and the "(All folders)"
    // entry leave no words. Quotes, underscores and percent signs stay inside their word, since
    // the search needs them later.
    const SplitCase cases[] = {
        {"Paris, Eiffel", {"paris", "eiffel"}},
        {"  paris   eiffel  ", {"paris", "eiffel"}},
        {", paris,", {"paris"}},
        {"table", {}},
        {"Drop", {}},
        {"drop paris TABLE", {"paris"}},
        {"", {}},
        {"(All folders)", {}},
        {"ÉLODIE Ærø", {"élodie", "ærø"}},
        {"O'Brien", {"o'brien"}},
        {"j_hn 50%", {"j_hn", "50%"}},
    };
    for (const SplitCase& c : cases) {
        wxArrayString words;
        // The output array starts with an old word, which must be gone afterwards: SplitWords
        // replaces the contents and does not append.
        words.Add("left over");
        const int count = SplitWords(U(c.text), words);
        std::vector<wxString> expected;
        for (const char* w : c.words)
            expected.push_back(U(w));
        EXPECT_EQ(ToVector(words), expected) << c.text;
        EXPECT_EQ(count, static_cast<int>(expected.size())) << c.text;
    }
}

struct CountCase {
    const char* name;
    int searched;
    int expected;
};

TEST(CountWords, CountsCaptionWordsAfterTheNumber)
{
    // The first piece counts as the number, so "0012  John Smith, Mary" gives 3. Dashes do not
    // separate here: in "0012--John Smith" the piece "0012--John" is taken for the number and only
    // "Smith" is left. With eight words and 1 searched, counting ends at 3, two above the searched
    // count.
    const CountCase cases[] = {
        {"0012  John Smith", 2, 2},
        {"0012  John Smith, Mary", 2, 3},
        {"0012--John Smith", 2, 1},
        {"", 2, 0},
        // Blanks and commas alone: no number, no word.
        {", ", 2, 0},
        {" , ,", 0, 0},
        {" ", 1, 0},
        {"0012", 0, 0},
        {"  0012   John  ", 1, 1},
        // Counting stops early: never the searched count by accident.
        {"01 a b c d e f g h", 1, 3},
        {"01 a b c d e f g h", 0, 2},
    };
    for (const CountCase& c : cases)
        EXPECT_EQ(CountWords(U(c.name), c.searched), c.expected) << c.name << " / " << c.searched;
}

TEST(TextFolding, PrefilterLeavesOpenWhatTheDatabaseCannotFold)
{
    // SQLite's own LIKE ignores case for ASCII letters only, so other letters become wildcards:
    // "é" turns into "%", and a wholly Cyrillic word shrinks to a single "%".
    EXPECT_EQ(PrefilterPattern(U("élodie")).Left(1), "%");
    EXPECT_EQ(PrefilterPattern(U("bob")), U("bob"));
    EXPECT_EQ(PrefilterPattern(U("жук")), U("%"));

    // Whatever the key matches, the database's own LIKE lets through.
    TempDir dir;
    wxSQLite3Database db;
    db.Open(dir.Path() + "like.db");
    // Each pair differs in a way plain LIKE cannot bridge or must keep open: a ligature, an accent
    // stored as a separate character, the Kelvin sign, two forms of sigma, the long s. The last
    // two add wildcards typed by the user.
    const std::pair<const char*, const char*> matching[] = {
        {"0001  \ufb01sh.JPG", "fish"},
        {"0001  Cafe\u0301 de Paris.JPG", "café"},
        {"0001  \u212aelvin.JPG", "kelvin"},
        {"0001  ΣΟΦΙΑΣ.JPG", "σοφιας"},
        {"0001  Mi\u017fs.JPG", "miss"},
        {"0001  Ele\u0301onore.JPG", "el_onore"},
        {"0001  JOHN Smith.JPG", "j_hn%th"},
    };
    for (const auto& [name, word] : matching) {
        const wxString key = SearchKey(U(name));
        const wxString folded = SearchKey(U(word));
        // The exact check works on the folded key of the name, the database check on the raw name.
        // The pattern may let too much through, but a row it dropped would be lost to the search.
        EXPECT_TRUE(LikeMatch(key, "%" + folded + "%")) << name << " / " << word;
        wxSQLite3Statement like = db.PrepareStatement("SELECT ? LIKE ?");
        like.Bind(1, U(name));
        like.Bind(2, "%" + PrefilterPattern(folded) + "%");
        EXPECT_EQ(like.ExecuteScalar(), 1) << name << " / " << word;
    }
}

// A tree whose master folder's own name holds a word of an event folder ("Lake"), with
// pictures of two years, a type sub-folder, a file row without folder and an apostrophe.
class SearchTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = dir.Path() + "Lake Photos/";
        ASSERT_TRUE(MakeFolders(root));
        OpenPictureDatabase(db, DatabasePathOf(root));
        // An empty database gets its tables checked before the first row is inserted.
        bool moved = false;
        ASSERT_TRUE(CheckDatabaseTables(db, moved));
        lake = root + "2010s/2015/2015 07 14 Lake/";
        party = root + U("2000s/2005/2005 Fête d'Élodie/");
        nef = lake + "NEF/";
        AddFolder(1, lake, 2015);
        AddFolder(2, party, 2005);
        AddFolder(3, nef, 2015);
        // This folder holds the word "Lake" but lies outside the root, so searches in the tree
        // must not return it or its picture.
        AddFolder(4, "/elsewhere/2015 Lake/", 2015);
        AddFile(1, U("0001  Élodie au lac.JPG"), "2015");
        AddFile(1, "0002  John Smith.JPG", "2015");
        AddFile(1, "0003  John Smith, Mary.JPG", "2015");
        AddFile(2, U("0001  élodie.JPG"), "2005");
        AddFile(2, "0002  Paul O'Brien.JPG", "2005");
        AddFile(2, "0003--Mary.JPG", "2005");
        AddFile(3, U("0004  ÉLODIE.NEF"), "2015", "NEF");
        // No folder has index 99: this row has no path to build a picture name from, and it must
        // not appear in results.
        AddFile(99, U("0009  Élodie lost.JPG"), "2015");
        AddFile(4, U("0001  Élodie outside.JPG"), "2015");
    }

    // Writes the row directly, so that a test can choose the index and even a path outside the
    // tree.
    void AddFolder(int index, const wxString& path, int year)
    {
        wxSQLite3Statement s = db.PrepareStatement(
            "INSERT INTO Folders (FolderIndex, FolderYear, FolderName) VALUES (?, ?, ?)");
        s.Bind(1, index);
        s.Bind(2, year);
        s.Bind(3, path);
        s.ExecuteUpdate();
    }
    void AddFile(int folder, const wxString& name, const wxString& year,
                 const wxString& type = "JPG")
    {
        wxSQLite3Statement s = db.PrepareStatement(
            "INSERT INTO Files (FolderIndex, FileYear, FileName, FileType, PictureDate) "
            "VALUES (?, ?, ?, ?, '')");
        s.Bind(1, folder);
        s.Bind(2, year);
        s.Bind(3, name);
        s.Bind(4, type);
        s.ExecuteUpdate();
    }

    // Starts from the widest range for this tree: 2005 is its earliest year, and an empty end year
    // sets no upper limit, as the 2015 pictures are still found. Tests then narrow single fields.
    SearchCriteria Captions(const wxString& text, WordMatch match = WordMatch::All)
    {
        SearchCriteria c;
        SplitWords(text, c.captionWords);
        c.match = match;
        c.fileType = "JPG";
        c.startYear = "2005";
        c.endYear = "";
        return c;
    }
    std::vector<wxString> Pictures(const SearchCriteria& c)
    {
        SearchResults r;
        SearchTree(db, root, c, r);
        // Sorting makes the comparison independent of the order in which the rows come back.
        r.pictures.Sort();
        EXPECT_TRUE(r.folders.empty());
        return ToVector(r.pictures);
    }
    // Leaves the caption words empty, which makes SearchTree look for folders; the picture list
    // must then stay empty.
    std::vector<wxString> Folders(const wxString& text, int folderWords = 1)
    {
        SearchCriteria c;
        c.folderText = text;
        c.folderWordCount = folderWords;
        SearchResults r;
        SearchTree(db, root, c, r);
        r.folders.Sort();
        EXPECT_TRUE(r.pictures.empty());
        return ToVector(r.folders);
    }

    TempDir dir;
    wxString root, lake, party, nef;
    wxSQLite3Database db;
};

TEST_F(SearchTreeTest, CaptionsMatchWithoutRegardToCaseOfAnyLetter)
{
    // The expected lists are in sorted order, so the party folder below "2000s" precedes the lake
    // folder below "2010s". The NEF file also matches the word but is kept out by the JPG type.
    const std::vector<wxString> both = {party + U("0001  élodie.JPG"),
                                        lake + U("0001  Élodie au lac.JPG")};
    EXPECT_EQ(Pictures(Captions(U("élodie"))), both);
    EXPECT_EQ(Pictures(Captions(U("ÉLODIE"))), both);
}

TEST_F(SearchTreeTest, TheThreeWordModes)
{
    // All takes both pictures, since extra words do no harm. Exact wants the word count to agree
    // as well: "John Smith, Mary" has three words against two searched. Any is content with Mary
    // or Paul, while All finds no picture that names both.
    EXPECT_EQ(Pictures(Captions("john smith")),
              (std::vector<wxString>{lake + "0002  John Smith.JPG",
                                     lake + "0003  John Smith, Mary.JPG"}));
    EXPECT_EQ(Pictures(Captions("john smith", WordMatch::Exact)),
              (std::vector<wxString>{lake + "0002  John Smith.JPG"}));
    EXPECT_EQ(Pictures(Captions("mary paul", WordMatch::Any)),
              (std::vector<wxString>{party + "0002  Paul O'Brien.JPG",
                                     party + "0003--Mary.JPG", lake + "0003  John Smith, Mary.JPG"}));
    EXPECT_TRUE(Pictures(Captions("mary paul", WordMatch::All)).empty());
}

TEST_F(SearchTreeTest, TypeAndYearsRestrictTheCaptionSearch)
{
    // The criteria are built anew for each restriction, so type, start year and end year are
    // tested one at a time.
    SearchCriteria c = Captions(U("élodie"));
    c.fileType = "NEF";
    EXPECT_EQ(Pictures(c), (std::vector<wxString>{nef + U("0004  ÉLODIE.NEF")}));
    c = Captions(U("élodie"));
    c.startYear = "2010";
    EXPECT_EQ(Pictures(c), (std::vector<wxString>{lake + U("0001  Élodie au lac.JPG")}));
    c = Captions(U("élodie"));
    // The end year itself belongs to the range: with 2005 as start and end, the 2005 picture is
    // found.
    c.endYear = "2005";
    EXPECT_EQ(Pictures(c), (std::vector<wxString>{party + U("0001  élodie.JPG")}));
}

TEST_F(SearchTreeTest, QuotesAndInjectionAttemptsAreSearchedAsText)
{
    EXPECT_EQ(Pictures(Captions("O'Brien")),
              (std::vector<wxString>{party + "0002  Paul O'Brien.JPG"}));
    // Put into the SQL text unquoted, this would be true for every row; taken as words to look
    // for, it matches nothing.
    EXPECT_TRUE(Pictures(Captions("x' OR '1'='1")).empty());
    EXPECT_TRUE(Folders("x' OR '1'='1").empty());
    // The counts are those of SetUp, nine files and four folders, so the searches have changed no
    // table.
    EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM Files"), 9);
    EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM Folders"), 4);
}

TEST_F(SearchTreeTest, PercentAndUnderscoreStayWildcards)
{
    // The underscore stands for the "o" of John and the percent sign for " smith, " between the
    // two names.
    EXPECT_EQ(Pictures(Captions("j_hn%mary")),
              (std::vector<wxString>{lake + "0003  John Smith, Mary.JPG"}));
}

TEST_F(SearchTreeTest, FolderTextsMatchBelowTheMasterFolderOnly)
{
    // "Photos" is only in the master folder's own name.
    EXPECT_TRUE(Folders("photos").empty());
    // The sub-folder counts because its path runs through the lake folder. The party folder does
    // not, although the root above it is called "Lake Photos".
    EXPECT_EQ(Folders("LAKE"), (std::vector<wxString>{lake, nef}));
    EXPECT_EQ(Folders(U("élodie")), (std::vector<wxString>{party}));
    EXPECT_EQ(Folders("d'"), (std::vector<wxString>{party}));
}

TEST_F(SearchTreeTest, CaptionWordsWithFolderWordsSearchWithinTheMatchingFolders)
{
    // With both kinds of words the result is pictures, not folders. The folder word matches the
    // lake folder and its NEF folder, and the type then leaves the one JPG.
    SearchCriteria c = Captions(U("élodie"));
    c.folderText = "LAKE";
    c.folderWordCount = 1;
    EXPECT_EQ(Pictures(c), (std::vector<wxString>{lake + U("0001  Élodie au lac.JPG")}));
    c.folderText = U("FÊTE");
    EXPECT_EQ(Pictures(c), (std::vector<wxString>{party + U("0001  élodie.JPG")}));
    // "Photos" is the master folder's own name: no folder below it matches.
    c.folderText = "photos";
    EXPECT_TRUE(Pictures(c).empty());
    // Mary is also named in a lake picture; the folder word "2005" is what leaves that one out.
    c = Captions("mary");
    c.folderText = "2005";
    c.folderWordCount = 1;
    EXPECT_EQ(Pictures(c), (std::vector<wxString>{party + "0003--Mary.JPG"}));
}

TEST_F(SearchTreeTest, NoWordsListThePicturesOfTheTypeInTheYears)
{
    // An empty folder text and the "(All folders)" entry must mean the same: no restriction by
    // folder.
    for (const wxString& folderText : {wxString(), wxString("(All folders)")}) {
        SearchCriteria c = Captions("");
        c.folderText = folderText;
        // Three pictures each from the lake and party folders. The JPG rows without a folder or
        // outside the tree are not among them.
        EXPECT_EQ(Pictures(c).size(), 6u) << folderText;
        c.startYear = "2010";
        EXPECT_EQ(Pictures(c),
                  (std::vector<wxString>{lake + U("0001  Élodie au lac.JPG"),
                                         lake + "0002  John Smith.JPG",
                                         lake + "0003  John Smith, Mary.JPG"}))
            << folderText;
        c.fileType = "NEF";
        EXPECT_EQ(Pictures(c), (std::vector<wxString>{nef + U("0004  ÉLODIE.NEF")}));
        c.fileType = "MOV";
        EXPECT_TRUE(Pictures(c).empty());
    }
}

TEST_F(SearchTreeTest, OriginalAndEmailFoldersCountOnlyWhenIncluded)
{
    // Both sub-folders hold a picture of the same name as the lake folder, so only the path tells
    // which of them was found.
    const wxString original = lake + "Original/", email = lake + "Email/";
    AddFolder(5, original, 2015);
    AddFolder(6, email, 2015);
    AddFile(5, U("0001  Élodie au lac.JPG"), "2015");
    AddFile(6, U("0001  Élodie au lac.JPG"), "2015");
    const wxString picture = U("0001  Élodie au lac.JPG");

    struct Case {
        bool original, email;
        std::vector<wxString> pictures;
    };
    const Case cases[] = {
        {false, false, {lake + picture}},
        {true, false, {lake + picture, original + picture}},
        {false, true, {lake + picture, email + picture}},
        {true, true, {lake + picture, email + picture, original + picture}},
    };
    for (const Case& k : cases) {
        SearchCriteria c = Captions(U("élodie au"));
        c.includeOriginal = k.original;
        c.includeEmail = k.email;
        EXPECT_EQ(Pictures(c), k.pictures) << k.original << k.email;
        // The type alone and a folder search leave them out the same way.
        c.captionWords.Clear();
        c.startYear = "2015";
        // The lake folder has three JPG pictures in 2015, and each included sub-folder adds one; a
        // bool counts as 0 or 1 in the sum.
        EXPECT_EQ(Pictures(c).size(), 3u + k.original + k.email);
        // The caption words are already cleared, so a folder word now yields folders: lake and
        // NEF, plus each included sub-folder.
        c.folderText = "lake";
        c.folderWordCount = 1;
        SearchResults r;
        SearchTree(db, root, c, r);
        EXPECT_EQ(r.folders.size(), 2u + k.original + k.email);
    }
}

TEST_F(SearchTreeTest, DatabaseFailureThrows)
{
    db.ExecuteUpdate("DROP TABLE Files");
    SearchResults r;
    // SearchTree does not swallow the error or return an empty result, so the caller can tell a
    // failure from a search without matches.
    EXPECT_THROW(SearchTree(db, root, Captions("john"), r), wxSQLite3Exception);
}

} // namespace
