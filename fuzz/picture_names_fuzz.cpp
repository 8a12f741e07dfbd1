// Feeds arbitrary texts to the picture-name and date functions and checks their answers against
// what they promise; numeric texts are compared with the toolkit's own 32-bit integer parse.
#include "base/PictureNames.h"
#include "base/UserMessage.h"

#include <wx/arrstr.h>
#include <wx/defs.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// The abort is what makes libFuzzer record the input as a failure. As the function never returns,
// the checks go on below a call without an else.
[[noreturn]] void Fail(const char* what, const wxString& text)
{
    std::fprintf(stderr, "%s: \"%s\"\n", what, static_cast<const char*>(text.utf8_str()));
    std::abort();
}

// Accepts the ASCII digits only and refuses an empty text, where IsNumericText is the tested code
// and so cannot serve as the yardstick.
bool IsDigits(const wxString& text)
{
    if (text.empty())
        return false;
    for (wxUniChar c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

void CheckNumeric(const wxString& text)
{
    int32_t value = 0;
    const bool numeric = ParseNumericText(text, value);
    long reference = 0;
    // A long may be wider than 32 bits, so the limits are tested here: 2147483648 must count as
    // not numeric.
    const bool referenceNumeric = text.ToLong(&reference, 10) &&
                                  reference >= std::numeric_limits<int32_t>::min() &&
                                  reference <= std::numeric_limits<int32_t>::max();
    if (numeric != referenceNumeric || (numeric && value != reference))
        Fail("numeric text differs from ToLong", text);
}

void CheckNameParts(const wxString& text)
{
    const int length = static_cast<int>(text.length());
    const int digits = LeadingDigitCount(text);
    // At least one character must remain behind the digits: a text of four characters may report 3
    // at most. An empty text must report 0.
    if (digits < 0 || (length > 0 && digits >= length) || (length == 0 && digits != 0))
        Fail("leading digit count out of range", text);
    // The lowest answer allowed is -1. The maximum with 1 lets an empty text answer 0 as well as
    // -1.
    const int prefix = NumericPrefixLength(text, DoubleDash, DoubleSpace);
    if (prefix < -1 || prefix >= std::max(length, 1))
        Fail("prefix length out of range", text);
    // Only lengths 2 to 6 are looked into. For 4, the first four characters must be numeric and
    // those at index 4 and 5 must be one of the two separators.
    if (prefix >= 2 && prefix <= 6) {
        if (!IsNumericText(text.Left(prefix)))
            Fail("prefix is not numeric", text);
        const wxString separator = text.Mid(prefix, 2);
        if (separator != DoubleDash && separator != DoubleSpace)
            Fail("prefix not followed by a separator", text);
    }
    // Left gives the whole text when it is shorter than four characters, so "12" is judged as it
    // stands.
    if (HasYearPrefix(text) != IsNumericText(text.Left(4)))
        Fail("year prefix", text);
    wxString refusal;
    // The two functions must give opposite answers about the last character, so equal results are
    // the failure. Last needs a text that is not empty, hence the order of the conditions.
    if (!text.empty() &&
        CheckCaptionCharacter(text, "x", refusal) == IsForbiddenCaptionCharacter(text.Last()))
        Fail("caption character check", text);
    // Checked in one direction only: a refused text may hold no forbidden character at all.
    if (IsAcceptedCaptionText(text))
        for (wxUniChar c : text)
            if (IsForbiddenCaptionCharacter(c))
                Fail("accepted caption holds a forbidden character", text);
    const wxString path = BuildPicturePath("/m/", "2013 07 Beach", text, "JPG");
    if (!path.StartsWith("/m/") || !path.EndsWith(".JPG"))
        Fail("picture path", text);
}

void CheckDate(const wxString& year, const wxString& month, const wxString& day)
{
    const wxString date = ComposeDateText(year, month, day);
    // An empty result means the parts were refused, and nothing more is checked.
    if (date.empty())
        return;
    int32_t y = 0;
    if (!ParseNumericText(year, y) || y <= 1850 || !date.StartsWith(year))
        Fail("date without a valid year", date);
    // For "2013 07 14" the rest is " 07 14": six characters, with blanks at index 0 and 3 and two
    // digits behind each.
    const wxString rest = date.Mid(year.length());
    if (rest.length() != 6 || rest[0] != ' ' || rest[3] != ' ' || !IsDigits(rest.Mid(1, 2)) ||
        !IsDigits(rest.Mid(4, 2)))
        Fail("date form", date);
    long m = 0;
    long d = 0;
    rest.Mid(1, 2).ToLong(&m);
    rest.Mid(4, 2).ToLong(&d);
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // Index 0 stands for an unknown month and allows day 0 only. The test for m > 12 must come
    // first, as it keeps the index inside the table. February has 29 days in 2000 but 28 in 1900.
    const int lengths[13] = {0, 31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m > 12 || d > lengths[m] || (m == 0 && d != 0))
        Fail("date out of the calendar", date);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::setlocale(LC_ALL, "C");
    // Messages are answered with wxOK at once, so no input can stop the run at a dialog.
    SetMessagePresenter([](const wxString&, const wxString&, long) { return int(wxOK); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.find('\0') != std::string::npos)
        return 0;
    // Bytes that are not valid UTF-8 give an empty text, which then runs through the checks like
    // any other.
    const wxString text = wxString::FromUTF8(bytes);
    CheckNumeric(text);
    CheckNameParts(text);
    // The NUL turns off wxSplit's escape character, so a backslash stays an ordinary one.
    // "2013|07|14" gives year, month and day; missing parts are filled with empty texts and those
    // after the third go unused.
    wxArrayString parts = wxSplit(text, '|', '\0');
    while (parts.size() < 3)
        parts.push_back(wxString());
    CheckNumeric(parts[0]);
    CheckDate(parts[0], parts[1], parts[2]);
    wxString refusal;
    // The answers are dropped: these calls only have to return for any text.
    ValidateYearText(parts[0], "*", "n", refusal);
    ValidateMonthText(parts[1], "*", "n", refusal);
    ValidateDayText(parts[2], parts[1], parts[0], "*", "n", refusal);
    return 0;
}
