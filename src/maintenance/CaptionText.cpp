#include "maintenance/CaptionText.h"

#include "base/PictureNames.h"

#include <locale.h>
#include <wctype.h>

#include <array>

namespace {

// The letter tables of Unicode, independent of the locale the program runs under.
locale_t UnicodeLocale()
{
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

bool EndsWord(wxUniChar c)
{
    return c == ' ' || c == ',' || c == '.';
}

bool IsStopWord(const wxString& word)
{
    static const std::array<const char*, 18> stopWords = {
        "au", "en", "et", "de", "des", "du", "la", "le", "les",
        "rue", "un", "avec", "in", "at", "with", "the", "of", "ou"};
    const wxString folded = FoldCase(word);
    for (const char* stop : stopWords) {
        if (folded == stop)
            return true;
    }
    return false;
}

bool AcceptedWord(const wxString& word)
{
    if (word.length() < 2)
        return false;
    bool allLetters = true;
    for (const wxUniChar c : word) {
        if (!IsUnicodeLetter(c)) {
            allLetters = false;
            break;
        }
    }
    return allLetters || (word.Contains("-") && !IsAsciiDigit(word[0]));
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
    if (width >= 2 && width <= 6 && LeadingDigitCount(stem) == width
        && (separator == DoubleDash || separator == DoubleSpace)) {
        parts.number = stem.Left(width + 2);
        parts.caption = stem.Mid(width + 2);
    } else {
        parts.caption = stem;
    }
    return parts;
}

wxString FoldCase(const wxString& text)
{
    wxString folded;
    folded.reserve(text.length());
    for (const wxUniChar c : text)
        folded += wxUniChar(static_cast<wxUint32>(Lower(static_cast<wint_t>(c.GetValue()))));
    return folded;
}

bool IsUnicodeLetter(wxUniChar c)
{
    const locale_t l = UnicodeLocale();
    const auto w = static_cast<wint_t>(c.GetValue());
    return l ? iswalpha_l(w, l) != 0 : iswalpha(w) != 0;
}

std::vector<wxString> CaptionWords(const wxString& fileName)
{
    const wxString caption = SplitPictureName(fileName).caption;
    std::vector<wxString> words;
    const size_t n = caption.length();
    size_t i = 0;
    while (i < n) {
        while (i < n && (caption[i] == ' ' || caption[i] == ',' || caption[i] == '-'))
            ++i;
        const size_t start = i;
        while (i < n && !EndsWord(caption[i]))
            ++i;
        wxString word = caption.Mid(start, i - start);
        const bool last = i >= n || caption[i] == '.';
        if (word.length() >= 2) {
            if (word[0] == '(') {
                word.Remove(0, 1);
                const size_t close = word.find(')');
                if (close != wxString::npos)
                    word.Truncate(close);
            }
            if (!IsStopWord(word) && AcceptedWord(word))
                words.push_back(word);
        }
        if (last)
            break;
    }
    return words;
}

int ReplaceWholeWords(wxString& caption, const wxString& find, const wxString& replacement)
{
    if (find.empty())
        return 0;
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

std::optional<wxString> SwitchedFileName(const wxString& fileName, const wxString& separator)
{
    const int digits = LeadingDigitCount(fileName);
    if (digits < 2 || digits > 6 || separator.empty())
        return std::nullopt;
    const size_t number = static_cast<size_t>(digits) + 2;
    const wxString numberSeparator = fileName.Mid(digits, 2);
    if (numberSeparator != DoubleSpace && numberSeparator != DoubleDash)
        return std::nullopt;
    const size_t p = fileName.find(separator, number);
    if (p == wxString::npos)
        return std::nullopt;
    const size_t postfix = p + separator.length();
    const size_t e = fileName.find('.', postfix);
    if (e == wxString::npos)
        return std::nullopt;
    return fileName.Left(number) + fileName.Mid(postfix, e - postfix) + separator
         + fileName.Mid(number, p - number) + fileName.Mid(e);
}

wxString TrimCommaPair(const wxString& text)
{
    wxString trimmed = text;
    if (trimmed.StartsWith(","))
        trimmed.Remove(0, 1);
    if (trimmed.EndsWith(" "))
        trimmed.RemoveLast();
    if (trimmed.EndsWith(","))
        trimmed.RemoveLast();
    return trimmed;
}

wxString ConvertCommaPair(const wxString& text)
{
    wxString converted = text;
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
    caption.Replace("--", "??");
    const size_t hyphens = caption.Replace("-", ", ");
    if (joined == 0 && hyphens == 0)
        return std::nullopt;
    caption.Replace("?", "-");
    parts.caption = caption;
    return parts.Joined();
}
