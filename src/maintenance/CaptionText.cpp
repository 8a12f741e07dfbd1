/*
 * Cuts picture file names into number, caption and extension, and reads or rewrites the caption
 * alone. The word functions walk the raw name once and put each token through one acceptance test.
 * The functions that rewrite a name split it, change the caption and join the parts again, and
 * give an empty optional when they find nothing to change. Letters are judged by a Unicode locale
 * that the helpers share, with the process locale as fallback.
 */
#include "maintenance/CaptionText.h"

#include "base/PictureNames.h"

#include <locale.h>
#include <wctype.h>

#include <array>
#include <string_view>

namespace {

// The letter tables of Unicode, independent of the locale the program runs under.
locale_t UnicodeLocale()
{
    // Made on the first call and kept from then on. It is null when neither locale can be made, so
    // callers test it before using the _l functions.
    static const locale_t locale = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        if (!l)
            l = newlocale(LC_CTYPE_MASK, "en_US.UTF-8", static_cast<locale_t>(nullptr));
        return l;
    }();
    return locale;
}

wint_t Lower(wint_t c)
{
    const locale_t l = UnicodeLocale();
    return l ? towlower_l(c, l) : towlower(c);
}

bool IsAsciiDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}

bool IsWordCharacter(wxUniChar c)
{
    if (c == '-' || IsAsciiDigit(c))
        return true;
    const locale_t l = UnicodeLocale();
    const auto w = static_cast<wint_t>(c.GetValue());
    return l ? iswalnum_l(w, l) != 0 : iswalnum(w) != 0;
}

bool IsStopWord(std::wstring_view word)
{
    static const std::array<std::wstring_view, 18> stopWords = {
        L"au", L"en", L"et", L"de", L"des", L"du", L"la", L"le", L"les",
        L"rue", L"un", L"avec", L"in", L"at", L"with", L"the", L"of", L"ou"};
    // The longest stop word has four letters. This test also keeps the loop below inside
    // folded[4], so a longer stop word needs both sizes raised.
    if (word.size() > 4)
        return false;
    wchar_t folded[4];
    for (size_t i = 0; i < word.size(); ++i)
        folded[i] = static_cast<wchar_t>(Lower(static_cast<wint_t>(word[i])));
    const std::wstring_view lower(folded, word.size());
    for (const std::wstring_view stop : stopWords) {
        if (lower == stop)
            return true;
    }
    return false;
}

bool IsLetter(wchar_t c)
{
    if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'))
        return true;
    if (c < 0x80)
        return false;
    const locale_t l = UnicodeLocale();
    return l ? iswalpha_l(static_cast<wint_t>(c), l) != 0 : iswalpha(static_cast<wint_t>(c)) != 0;
}

// The word a token of the caption gives, or none.
std::optional<std::wstring_view> AcceptedCaptionWord(std::wstring_view token)
{
    if (token.size() < 2)
        return std::nullopt;
    std::wstring_view word = token;
    // A closing parenthesis is cut only after an opening one: "(Paris)" gives "Paris", while
    // "Paris)" keeps its mark and fails the letter test.
    if (word.front() == L'(') {
        word.remove_prefix(1);
        const size_t close = word.find(L')');
        if (close != std::wstring_view::npos)
            word = word.substr(0, close);
    }
    // The length is tested again because the cut can leave too little: "(a)" leaves one letter,
    // "()" none.
    if (word.size() < 2 || IsStopWord(word))
        return std::nullopt;
    bool allLetters = true;
    for (const wchar_t c : word) {
        if (!IsLetter(c)) {
            allLetters = false;
            break;
        }
    }
    // A hyphen admits a word whatever its other characters are, unless it starts with a digit:
    // "Saint-Malo" passes, "12-bis" does not.
    const bool hyphenated = word.find(L'-') != std::wstring_view::npos
                         && !(word.front() >= L'0' && word.front() <= L'9');
    if (!allLetters && !hyphenated)
        return std::nullopt;
    return word;
}

// Calls `token` for every run of the caption between blanks, commas and hyphens in front of
// a word, up to the first full stop; the number in front of the caption is passed over.
template <typename F> void WalkCaptionWords(const wxString& fileName, F&& token)
{
    // The walk reads the string's own storage, so the views given to `token` last only as long as
    // the text of fileName.
    static_assert(sizeof(wxStringCharType) == sizeof(wchar_t));
    const auto* s = reinterpret_cast<const wchar_t*>(fileName.wx_str());
    const size_t n = fileName.length();
    size_t digits = 0;
    while (digits < n && s[digits] >= L'0' && s[digits] <= L'9')
        ++digits;
    size_t i = 0;
    // "0012  Paris.JPG" has four digits and two blanks, so the walk starts at index 6. With a
    // single blank it starts at 0 and "0012" is a token like the others.
    if (digits >= 2 && digits <= 6 && digits + 2 <= n
        && ((s[digits] == L'-' && s[digits + 1] == L'-')
            || (s[digits] == L' ' && s[digits + 1] == L' ')))
        i = digits + 2;
    while (i < n) {
        while (i < n && (s[i] == L' ' || s[i] == L',' || s[i] == L'-'))
            ++i;
        const size_t start = i;
        while (i < n && s[i] != L' ' && s[i] != L',' && s[i] != L'.')
            ++i;
        if (i > start)
            token(std::wstring_view(s + start, i - start));
        // The first full stop ends the walk, even inside the caption: "St. Malo.JPG" gives only
        // "St", whereas SplitPictureName cuts at the last one.
        if (i >= n || s[i] == L'.')
            break;
    }
}

} // namespace

PictureNameParts SplitPictureName(const wxString& fileName)
{
    PictureNameParts parts;
    const size_t dot = fileName.rfind('.');
    const wxString stem = dot == wxString::npos ? fileName : fileName.Left(dot);
    if (dot != wxString::npos)
        parts.extension = fileName.Mid(dot);
    const int width = NumericPrefixLength(stem, DoubleDash, DoubleSpace);
    const wxString separator = width > 0 ? stem.Mid(width, 2) : wxString();
    // "0012  Paris.JPG" becomes "0012  ", "Paris" and ".JPG". Otherwise the whole stem is caption,
    // so Joined() gives back the full name either way.
    if (width >= 2 && width <= 6 && LeadingDigitCount(stem) == width
        && (separator == DoubleDash || separator == DoubleSpace)) {
        parts.number = stem.Left(width + 2);
        parts.caption = stem.Mid(width + 2);
    } else {
        parts.caption = stem;
    }
    return parts;
}

std::vector<wxString> CaptionWords(const wxString& fileName)
{
    std::vector<wxString> words;
    WalkCaptionWords(fileName, [&words](std::wstring_view token) {
        if (const auto word = AcceptedCaptionWord(token))
            words.push_back(wxString(word->data(), word->size()));
    });
    return words;
}

void CaptionWordCollector::Know(const wxString& word)
{
    known_.insert(word.ToStdWstring());
}

void CaptionWordCollector::Add(const wxString& fileName)
{
    WalkCaptionWords(fileName, [this](std::wstring_view token) {
        // Most tokens repeat: each one is judged once.
        token_.assign(token);
        // seen_ holds raw tokens, known_ accepted words: "(Paris)" and "Paris" are both judged,
        // but the word is added once.
        if (!seen_.insert(token_).second)
            return;
        const auto word = AcceptedCaptionWord(token);
        if (word && known_.emplace(*word).second)
            added_.push_back(wxString(word->data(), word->size()));
    });
}

int ReplaceWholeWords(wxString& caption, const wxString& find, const wxString& replacement)
{
    if (find.empty())
        return 0;
    // Positions found in the folded text are used on caption itself, which relies on FoldCase
    // keeping every character at its index.
    const wxString folded = FoldCase(caption);
    const wxString foldedFind = FoldCase(find);
    wxString result;
    int count = 0;
    size_t copied = 0;
    size_t from = 0;
    for (;;) {
        const size_t at = folded.find(foldedFind, from);
        if (at == wxString::npos)
            break;
        const size_t end = at + foldedFind.length();
        const bool wholeStart = at == 0 || !IsWordCharacter(caption[at - 1]);
        const bool wholeEnd = end >= caption.length() || !IsWordCharacter(caption[end]);
        if (wholeStart && wholeEnd) {
            result += caption.Mid(copied, at - copied);
            result += replacement;
            copied = end;
            from = end;
            ++count;
        } else {
            // Searching "la" in "la-place la" rejects index 0 (a hyphen follows) and index 4 (a
            // letter stands before), then accepts index 9. `copied` stays 0 meanwhile, so the
            // rejected text is kept.
            from = at + 1;
        }
    }
    if (count > 0) {
        result += caption.Mid(copied);
        caption = result;
    }
    return count;
}

std::optional<wxString> ReplaceInCaption(const wxString& fileName, const wxString& find,
                                         const wxString& replacement)
{
    PictureNameParts parts = SplitPictureName(fileName);
    if (ReplaceWholeWords(parts.caption, find, replacement) == 0)
        return std::nullopt;
    return parts.Joined();
}

wxString TrimCommaPair(const wxString& text)
{
    wxString trimmed = text;
    if (trimmed.StartsWith(","))
        trimmed.Remove(0, 1);
    // The blank goes before the comma, which it would otherwise hide: ",Paris, " becomes "Paris".
    if (trimmed.EndsWith(" "))
        trimmed.RemoveLast();
    if (trimmed.EndsWith(","))
        trimmed.RemoveLast();
    return trimmed;
}

wxString ConvertCommaPair(const wxString& text)
{
    wxString converted = text;
    // The second pass runs only when the first found nothing: "a, b,c" becomes "a-b,c".
    if (converted.Replace(", ", "-") == 0)
        converted.Replace(",", "-");
    return converted;
}

std::optional<wxString> NormalizedLegendName(const wxString& fileName,
                                             const std::vector<wxString>& compositeNames)
{
    PictureNameParts parts = SplitPictureName(fileName);
    wxString caption = parts.caption;
    // "?" stands for a protected hyphen while the others are rewritten; no caption holds one.
    for (const wxString& composite : compositeNames) {
        wxString guarded = composite;
        guarded.Replace("-", "?");
        caption.Replace(composite, guarded);
    }
    const size_t joined = caption.Replace(" et ", ", ");
    // Double hyphens are hidden before the single ones are rewritten, or "--" would become ", , ".
    caption.Replace("--", "??");
    const size_t hyphens = caption.Replace("-", ", ");
    if (joined == 0 && hyphens == 0)
        return std::nullopt;
    caption.Replace("?", "-");
    parts.caption = caption;
    return parts.Joined();
}
