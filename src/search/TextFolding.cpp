/*
 * Lower-cases text one character at a time, so a folded text keeps its length, and matches it
 * against LIKE patterns. Both folding functions and the table of ASCII fold targets go through
 * Lower, so they agree on every character. The matcher compares characters exactly and relies on
 * both sides having been folded.
 */
#include "search/TextFolding.h"

#include <array>
#include <locale.h>
#include <wctype.h>

namespace {

locale_t UnicodeCaseLocale()
{
    // Made once and kept for the life of the process. It stays null when neither locale is
    // installed; Lower then falls back on the process locale.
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
    // ASCII is folded without any locale, so its result is the same everywhere.
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    const locale_t locale = UnicodeCaseLocale();
    return locale == static_cast<locale_t>(nullptr) ? towlower(c) : towlower_l(c, locale);
}

} // namespace

wxString FoldCase(const wxString& text)
{
    wxString folded;
    folded.reserve(text.length());
    for (const wxUniChar c : text)
        folded += static_cast<wchar_t>(Lower(static_cast<wint_t>(c.GetValue())));
    return folded;
}

void FoldCaseInto(const wxString& text, std::wstring& folded)
{
    folded.resize(text.length());
    size_t i = 0;
    for (const wxUniChar c : text)
        folded[i++] = static_cast<wchar_t>(Lower(static_cast<wint_t>(c.GetValue())));
}

bool IsFoldTargetOfNonAscii(wxUniChar c)
{
    // The first call scans all code points above ASCII, skipping the surrogates, which are no
    // characters; later calls only read the table.
    static const std::array<bool, 128> targets = [] {
        std::array<bool, 128> found{};
        for (wint_t code = 0x80; code <= 0x10FFFF; ++code) {
            if (code >= 0xD800 && code <= 0xDFFF)
                continue;
            const wint_t lowered = Lower(code);
            if (lowered < 0x80)
                found[lowered] = true;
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
        // Tested before the literal comparison, so that a "%" in the text cannot use up the
        // wildcard.
        if (pi < pn && p[pi] == L'%') {
            starPattern = pi++;
            starText = ti;
        } else if (pi < pn && (p[pi] == L'_' || p[pi] == t[ti])) {
            ++pi;
            ++ti;
        } else if (starPattern != none) {
            // Lets the last "%" take one more character and retries. For "abcbd" against "a%bd" it
            // takes nothing, then "b", then "bc", after which "bd" fits.
            pi = starPattern + 1;
            ti = ++starText;
        } else {
            return false;
        }
    }
    // The text is used up, so only "%" may remain: "ab" matches "ab%%" but not "ab_".
    while (pi < pn && p[pi] == L'%')
        ++pi;
    return pi == pn;
}

} // namespace

bool LikeMatch(const wxString& text, const wxString& pattern)
{
    return LikeMatch(text.wc_str(), text.length(), pattern);
}

bool LikeMatch(const std::wstring& text, const wxString& pattern)
{
    return LikeMatch(text.data(), text.size(), pattern);
}
