// The search's text handling: folding, LIKE matching, the word splitting of the query fields and
// the word count of an exact match, checked against what each promises.
#pragma once

#include "base/TextFolding.h"
#include "fuzz/FuzzSupport.h"
#include "search/PictureSearch.h"

#include <wx/arrstr.h>
#include <wx/wxcrt.h>

namespace SearchWordsFuzz {

// Percent and underscore are LIKE's wildcards, so a text that holds one can match more than
// itself. The checks that use a text as its own pattern run only when this is false.
inline bool HasWildcard(const wxString& text)
{
    return text.find('%') != wxString::npos || text.find('_') != wxString::npos;
}

// Blanks and commas are the only separators the two splitters share: other white space
// they treat each in its own way.
inline bool OnlyPlainSeparators(const wxString& text)
{
    // A tab or line feed makes the answer false, while a blank passes. An empty text passes too.
    for (const wxUniChar c : text)
        if (c != ' ' && wxIsspace(c))
            return false;
    return true;
}

} // namespace SearchWordsFuzz

inline void CheckSearchWordsInput(const uint8_t* data, size_t size)
{
    using namespace SearchWordsFuzz;
    const wxString text = FuzzText(std::string(reinterpret_cast<const char*>(data), size));

    if (FoldCase(text).length() != text.length())
        FuzzFail("folding changed the length", text);
    const wxString folded = SearchKey(text);
    std::wstring into;
    // The buffer form must equal the returned form. Both are kept, because the matching checks
    // below run on each of them.
    SearchKeyInto(text, into);
    if (into != folded.ToStdWstring())
        FuzzFail("the search key differs into a buffer", text);
    // Folding twice must change nothing, so a key can be passed through SearchKey again without
    // harm.
    if (SearchKey(folded) != folded)
        FuzzFail("the search key of a search key differs", text);
    for (const wxUniChar c : text)
        if (IsFoldTargetOfNonAscii(c) && !c.IsAscii())
            FuzzFail("a fold target that is not ASCII", text);

    if (!LikeMatch(folded, "%") || !LikeMatch(into, "%"))
        FuzzFail("\"%\" does not match", text);
    if (!HasWildcard(folded)) {
        if (!LikeMatch(folded, folded))
            FuzzFail("a text does not match itself", text);
        // With nine characters this takes four, from index 3. An empty text gives an empty part
        // and the pattern "%%", which must match as well.
        const wxString middle = folded.Mid(folded.length() / 3, folded.length() / 3 + 1);
        if (!LikeMatch(folded, "%" + middle + "%") || !LikeMatch(into, "%" + middle + "%"))
            FuzzFail("a part does not match", text);
        // An underscore stands for exactly one character, so this pattern needs one more than the
        // text has.
        if (!folded.empty() && LikeMatch(folded, folded + "_"))
            FuzzFail("one character more matches", text);
    }
    // The pattern may hold wildcards here, so only the agreement of the two overloads is checked,
    // not which answer is right.
    const wxString pattern = folded.Left(8);
    if (LikeMatch(folded, pattern) != LikeMatch(into, pattern))
        FuzzFail("the two matchers differ", text);

    wxArrayString words;
    const int count = SplitWords(text, words);
    if (count != static_cast<int>(words.size()))
        FuzzFail("word count differs from the words", text);
    bool ignored = false;
    for (const wxString& word : words) {
        if (word.empty() || word.find(' ') != wxString::npos || word.find(',') != wxString::npos)
            FuzzFail("a word holds a separator", text);
        if (SearchKey(word) != word)
            FuzzFail("a word is not folded", text);
        if (word == "table" || word == "drop")
            FuzzFail("an ignored word kept", text);
    }
    // Contains is wider than the equality test above: "stable" or "a,table" also sets the flag,
    // which only switches off the last comparison.
    for (const wxString& piece : wxSplit(FoldCase(text).Lower(), ' ', '\0'))
        ignored = ignored || piece.Contains("table") || piece.Contains("drop");

    for (const int searched : {0, 1, 3, 1000}) {
        const int pieces = CountWords(text, searched);
        if (pieces < 0 || pieces > searched + 2)
            FuzzFail("caption word count out of range", text);
    }
    // Three split words must count as 2, while no word and one word both count as 0.
    if (!ignored && OnlyPlainSeparators(text) && text != "(All folders)" &&
        CountWords(text, 1000) != std::max(count - 1, 0))
        FuzzFail("caption word count differs from the split words", text);
}
