#include "base/TextFolding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

wxString U(const char* utf8)
{
    return wxString::FromUTF8(utf8);
}

TEST(TextFolding, FoldsEveryLetterWhateverTheLocale)
{
    EXPECT_EQ(FoldCase(U("ÉLODIE Ærø ΣΑΣ Жук ABC")), U("élodie ærø σασ жук abc"));
    EXPECT_TRUE(IsFoldTargetOfNonAscii('k')); // the Kelvin sign
    EXPECT_TRUE(IsFoldTargetOfNonAscii('s')); // the long s
    EXPECT_TRUE(IsFoldTargetOfNonAscii('f')); // the ligature "ﬁ"
    EXPECT_FALSE(IsFoldTargetOfNonAscii('e'));
    EXPECT_FALSE(IsFoldTargetOfNonAscii('%'));
}

struct KeyCase {
    const char* a;
    const char* b;
    bool same;
};

TEST(TextFolding, SearchKeysFoldFullyAndCompose)
{
    const KeyCase cases[] = {
        {"ΣΟΦΙΑΣ", "σοφιας", true},          // final sigma
        {"Ὀδυσσεύς", "ὈΔΥΣΣΕΎΣ", true},
        {"caf\u00e9", "CAFE\u0301", true}, // composed and combining acute
        {"Cafe\u0301", "cafe", false},
        {"\u212bngstr\u00f6m", "\u00e5ngstro\u0308m", true}, // the Angstrom sign
        {"\ufb01sh", "FISH", true},            // the ligature
        {"\u212aelvin", "kelvin", true},       // the Kelvin sign
        {"Stra\u00dfe", "STRASSE", false},     // "ß" stays its own letter
        {"STRA\u1e9eE", "stra\u00dfe", true},
        {"Élodie", "ÉLODIE", true},
        {"Anna", "anna", true},
        {"Anna", "Ana", false},
    };
    for (const KeyCase& c : cases) {
        const wxString a = wxString::FromUTF8(c.a), b = wxString::FromUTF8(c.b);
        EXPECT_EQ(SearchKey(a) == SearchKey(b), c.same) << c.a << " / " << c.b;
    }
    EXPECT_EQ(SearchKey(U("ΣΟΦΙΑΣ")), U("σοφιασ"));
    EXPECT_EQ(SearchKey(U("Cafe\u0301")), U("café"));
    EXPECT_EQ(SearchKey(U("\ufb01")).length(), 2u);
}

// Word lists read as a reader expects: letter case and accents do not move a word away from
// its plain letters; among words that differ only by them, the plain one comes first.
TEST(TextFolding, WordsOrderByTheirBaseLetters)
{
    EXPECT_EQ(BaseLetterKey(U("Fête")), U("fete"));
    EXPECT_EQ(BaseLetterKey(U("E\u0301LODIE")), U("elodie"));
    EXPECT_EQ(BaseLetterKey(U("ΣΟΦΊΑΣ")), U("σοφιασ"));
    std::vector<wxString> words;
    for (const char* w : {"Zoo", "flowers", "Fête", "fern", "Éclair", "eagle", "apple", "fete",
                          "Fete", "Ärger", "zebra"})
        words.push_back(U(w));
    std::sort(words.begin(), words.end(), WordOrderBefore);
    std::vector<wxString> expected;
    for (const char* w : {"apple", "Ärger", "eagle", "Éclair", "fern", "Fete", "fete", "Fête",
                          "flowers", "zebra", "Zoo"})
        expected.push_back(U(w));
    EXPECT_EQ(words, expected);
}

TEST(TextFolding, LikeMatchTreatsPercentAndUnderscoreAsWildcards)
{
    EXPECT_TRUE(LikeMatch("0012  john smith.jpg", "%john%"));
    EXPECT_TRUE(LikeMatch("0012  john smith.jpg", "%j_hn%"));
    EXPECT_TRUE(LikeMatch("0012  john smith.jpg", "%jo%th%"));
    EXPECT_FALSE(LikeMatch("0012  john smith.jpg", "%jane%"));
    EXPECT_FALSE(LikeMatch("ab", "%a_b%"));
    EXPECT_TRUE(LikeMatch(U("é"), "_"));
    EXPECT_TRUE(LikeMatch("", "%%"));
    EXPECT_FALSE(LikeMatch("abc", "ab"));
}

} // namespace
