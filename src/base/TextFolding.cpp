/*
 * Turns text into forms that compare without regard to letter case, and matches text against LIKE
 * patterns. FoldCase goes one character at a time through the C library's tables, while
 * SearchKeyInto applies full case folding and NFC, by an ASCII loop, a table or ICU according to
 * what the text holds. BaseLetterKey and WordOrderBefore build on that key. The locale, the
 * folding table and the fold targets are made at first use and kept for the life of the process.
 */
#include "base/TextFolding.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <array>
#include <locale.h>
#include <vector>
#include <wctype.h>

namespace {

locale_t UnicodeCaseLocale()
{
    // Stays null when neither locale is installed; Lower must allow for that.
    static const locale_t locale = [] {
        locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        if (made == static_cast<locale_t>(nullptr))
            made = newlocale(LC_CTYPE_MASK, "en_US.UTF-8", static_cast<locale_t>(nullptr));
        return made;
    }();
    return locale;
}

wint_t Lower(wint_t c)
{
    // ASCII is folded by arithmetic, so the result for it does not depend on a locale.
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    const locale_t locale = UnicodeCaseLocale();
    return locale == static_cast<locale_t>(nullptr) ? towlower(c) : towlower_l(c, locale);
}

constexpr UChar32 SharpS = 0x00DF;
constexpr UChar32 CapitalSharpS = 0x1E9E;

// Appends the full case folding of one code point, as UTF-16.
void AppendFolded(UChar32 c, std::vector<UChar>& out)
{
    if (c < 0x80) {
        out.push_back(static_cast<UChar>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c));
        return;
    }
    // Caught before ICU, whose full folding would give "ss" for both.
    if (c == SharpS || c == CapitalSharpS) {
        out.push_back(static_cast<UChar>(SharpS));
        return;
    }
    // These have no valid UTF-16 form, and U16_APPEND_UNSAFE below does not check.
    if (c > 0x10FFFF || U_IS_SURROGATE(c)) {
        out.push_back(0xFFFD);
        return;
    }
    UChar in[2];
    int32_t length = 0;
    U16_APPEND_UNSAFE(in, length, c);
    UChar folded[8];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t made = u_strFoldCase(folded, 8, in, length, U_FOLD_CASE_DEFAULT, &status);
    // When folding fails the character is kept unfolded rather than lost.
    if (U_FAILURE(status) || made <= 0 || made > 8) {
        out.insert(out.end(), in, in + length);
        return;
    }
    out.insert(out.end(), folded, folded + made);
}

// NFC of `in` appended to `key` as UTF-32; `in` is returned unchanged when ICU cannot help.
void AppendComposed(const std::vector<UChar>& in, std::vector<UChar>& scratch, std::wstring& key)
{
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    const UChar* source = in.data();
    int32_t length = static_cast<int32_t>(in.size());
    if (U_SUCCESS(status)) {
        scratch.resize(in.size() * 3 + 4);
        int32_t made = unorm2_normalize(nfc, in.data(), length, scratch.data(),
                                        static_cast<int32_t>(scratch.size()), &status);
        // On overflow ICU returns the length it needs, so the second call gets exactly that. The
        // status must be cleared first, since ICU functions do nothing when handed a failure.
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            status = U_ZERO_ERROR;
            scratch.resize(static_cast<size_t>(made));
            made = unorm2_normalize(nfc, in.data(), length, scratch.data(), made, &status);
        }
        if (U_SUCCESS(status)) {
            source = scratch.data();
            length = made;
        }
    }
    // U16_NEXT moves i by one unit or by two for a surrogate pair, and each code point becomes one
    // wchar_t, which must therefore be 32 bits wide.
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U16_NEXT(source, i, length, c);
        key += static_cast<wchar_t>(c);
    }
}

// The folding of every BMP character that folds to one BMP character, found once: the
// fast way for most texts. 0 marks a character that needs ICU (an expansion such as "ﬁ").
const std::vector<wchar_t>& BmpFolding()
{
    static const std::vector<wchar_t> table = [] {
        std::vector<wchar_t> made(0x10000, 0);
        std::vector<UChar> folded;
        for (UChar32 c = 0; c < 0x10000; ++c) {
            if (U_IS_SURROGATE(c))
                continue;
            folded.clear();
            AppendFolded(c, folded);
            // U+0000 folds to 0 and so cannot be told from the mark; like the expansions, it is
            // left to the ICU path.
            if (folded.size() == 1 && !U16_IS_SURROGATE(folded[0]) && folded[0] != 0)
                made[static_cast<size_t>(c)] = static_cast<wchar_t>(folded[0]);
        }
        return made;
    }();
    return table;
}

// Below this code point every text is already composed: no character can combine.
constexpr wxUniChar::value_type FirstComposable = 0x300;

// Tries the table first and starts again with ICU at the first character the table cannot settle.
void KeyOfUnicode(const wxString& text, std::wstring& key)
{
    const std::vector<wchar_t>& bmp = BmpFolding();
    key.resize(text.length());
    size_t i = 0;
    bool simple = true;
    for (const wxUniChar c : text) {
        const wxUniChar::value_type value = c.GetValue();
        const wchar_t folded = value < 0x10000 ? bmp[value] : 0;
        // The limit applies to the folded character, since that is what would be composed: "É"
        // gives U+00E9 and stays on the fast path, while "Σ" gives U+03C3 and leaves it.
        if (folded == 0 || static_cast<wxUniChar::value_type>(folded) >= FirstComposable) {
            simple = false;
            break;
        }
        key[i++] = folded;
    }
    if (simple)
        return;

    // Kept between calls to spare allocations, and one pair per thread so that calls in different
    // threads do not share them.
    thread_local std::vector<UChar> folded, scratch;
    folded.clear();
    for (const wxUniChar c : text)
        AppendFolded(static_cast<UChar32>(c.GetValue()), folded);
    // AppendComposed only appends, so what the first pass wrote has to go.
    key.clear();
    AppendComposed(folded, scratch, key);
}

} // namespace

// Neither expansions nor neighbouring letters play a part: with a Unicode locale "Σ" gives "σ" but
// "ς" stays "ς", whereas SearchKey gives "σ" for both.
wxString FoldCase(const wxString& text)
{
    wxString folded;
    folded.reserve(text.length());
    for (const wxUniChar c : text)
        folded += static_cast<wchar_t>(Lower(static_cast<wint_t>(c.GetValue())));
    return folded;
}

// Replaces whatever the key held. The ASCII loop, the table and ICU yield the same form, so keys
// compare whichever path made them.
void SearchKeyInto(const wxString& text, std::wstring& key)
{
    bool ascii = true;
    for (const wxUniChar c : text)
        if (!c.IsAscii()) {
            ascii = false;
            break;
        }
    if (!ascii) {
        KeyOfUnicode(text, key);
        return;
    }
    // Most names are plain ASCII: nothing to normalise.
    key.resize(text.length());
    size_t i = 0;
    for (const wxUniChar c : text) {
        const wchar_t value = static_cast<wchar_t>(c.GetValue());
        key[i++] = value >= L'A' && value <= L'Z' ? value + (L'a' - L'A') : value;
    }
}

wxString SearchKey(const wxString& text)
{
    std::wstring key;
    SearchKeyInto(text, key);
    return wxString(key.data(), key.size());
}

wxString BaseLetterKey(const wxString& text)
{
    std::wstring key;
    SearchKeyInto(text, key);
    std::vector<UChar> in;
    in.reserve(key.size());
    for (const wchar_t c : key) {
        const UChar32 point = static_cast<UChar32>(c);
        if (point > 0x10FFFF || U_IS_SURROGATE(point)) {
            in.push_back(0xFFFD);
            continue;
        }
        UChar units[2];
        int32_t length = 0;
        U16_APPEND_UNSAFE(units, length, point);
        in.insert(in.end(), units, units + length);
    }
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
    if (U_FAILURE(status))
        return wxString(key.data(), key.size());
    // NFD makes at most four UTF-16 units out of one; the extra 4 keeps the buffer from being
    // empty for an empty key.
    std::vector<UChar> decomposed(in.size() * 4 + 4);
    const int32_t made = unorm2_normalize(nfd, in.data(), static_cast<int32_t>(in.size()),
                                          decomposed.data(),
                                          static_cast<int32_t>(decomposed.size()), &status);
    if (U_FAILURE(status))
        return wxString(key.data(), key.size());
    wxString base;
    // "é" arrives as "e" (class 0, kept) and U+0301 (class 230, dropped). A letter without a
    // decomposition, such as "ø", stays as it is.
    for (int32_t i = 0; i < made;) {
        UChar32 c;
        U16_NEXT(decomposed.data(), i, made, c);
        // The accents decomposition set apart.
        if (u_getCombiningClass(c) == 0)
            base += wxUniChar(static_cast<wxUniChar::value_type>(c));
    }
    return base;
}

// Each step decides only when the one before ties. "fete" comes before "Fête": the base letters
// are equal, and in the keys "e" (0x65) is less than "ê" (0xEA). "Fete" and "fete" tie twice, and
// the text itself puts "F" first. Only identical texts are left unordered.
bool WordOrderBefore(const wxString& a, const wxString& b)
{
    const int byBase = BaseLetterKey(a).compare(BaseLetterKey(b));
    if (byBase != 0)
        return byBase < 0;
    const int byKey = SearchKey(a).compare(SearchKey(b));
    if (byKey != 0)
        return byKey < 0;
    return a < b;
}

// The first call walks all of Unicode to fill the table; later calls are a lookup.
bool IsFoldTargetOfNonAscii(wxUniChar c)
{
    static const std::array<bool, 128> targets = [] {
        std::array<bool, 128> found{};
        std::vector<UChar> folded, scratch;
        std::wstring key;
        for (UChar32 code = 0x80; code <= 0x10FFFF; ++code) {
            if (U_IS_SURROGATE(code) || !u_isdefined(code))
                continue;
            folded.clear();
            AppendFolded(code, folded);
            key.clear();
            // Composing first keeps out letters that merge with their accent: U+01F0 folds to "j"
            // and U+030C, which compose back to U+01F0, so it does not mark "j". U+0130 folds to
            // "i" and U+0307, which do not compose, so "i" is marked.
            AppendComposed(folded, scratch, key);
            for (const wchar_t k : key)
                if (k < 0x80)
                    found[static_cast<size_t>(k)] = true;
        }
        return found;
    }();
    const auto value = c.GetValue();
    return value < 0x80 && targets[value];
}

namespace {

// Greedy matching with one back-track point: the last "%" seen.
bool LikeMatch(const wchar_t* t, size_t tn, const wxString& pattern)
{
    const wchar_t* p = pattern.wc_str();
    const size_t pn = pattern.length();
    constexpr size_t none = static_cast<size_t>(-1);
    size_t ti = 0, pi = 0;
    size_t starPattern = none, starText = 0;
    while (ti < tn) {
        // Tested before the plain comparison; otherwise a "%" in the text would use up the
        // pattern's "%" as an ordinary character.
        if (pi < pn && p[pi] == L'%') {
            starPattern = pi++;
            starText = ti;
        } else if (pi < pn && (p[pi] == L'_' || p[pi] == t[ti])) {
            ++pi;
            ++ti;
        } else if (starPattern != none) {
            // The last "%" takes one more character and matching resumes behind it. For "abcbd"
            // against "a%bd", "b" matches at 1 but "c" is not "d"; the retry at 2 fails, and the
            // one at 3 matches "bd". Earlier "%" need no retry, because the last one can take up
            // whatever they would.
            pi = starPattern + 1;
            ti = ++starText;
        } else {
            return false;
        }
    }
    // The text is used up, so only "%" may remain, each matching an empty run: an empty text
    // matches "" and "%" but not "_".
    while (pi < pn && p[pi] == L'%')
        ++pi;
    return pi == pn;
}

} // namespace

// The length goes along with the pointer, so a NUL inside the text does not end it.
bool LikeMatch(const wxString& text, const wxString& pattern)
{
    return LikeMatch(text.wc_str(), text.length(), pattern);
}

bool LikeMatch(const std::wstring& text, const wxString& pattern)
{
    return LikeMatch(text.data(), text.size(), pattern);
}
