/*
 * Reads the numbers, dates and captions that picture and folder names carry, checks entered date
 * parts and captions, and builds paths and date texts from them. Signed numbers are read through
 * ParseNumericText and the days of a month come from MonthLength, so a change to either reaches
 * many checks at once. The functions share no changing state. Two date forms occur:
 * ComposeDateText joins the parts with SingleSpace, while IsWritableDateText demands colons and a
 * time of day.
 */
#include "base/PictureNames.h"

#include "base/ExifReader.h"
#include "base/FileType.h"
#include "base/UserMessage.h"
#include "platform/Folders.h"
#include "platform/Paths.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <limits>

namespace {

// Indexed by month number; entry 0 belongs to a date without a month and has no days.
constexpr int DaysPerMonth[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool IsLeapYear(int32_t year)
{
    // 2024 and 2000 are leap years, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Month 0 stands for a date without month and allows only day 0.
int MonthLength(int32_t month, int32_t year)
{
    // Guards the array index. The length 0 makes every day from 1 upwards too large for such a
    // month.
    if (month < 0 || month > 12)
        return 0;
    if (month == 2 && IsLeapYear(year))
        return 29;
    return DaysPerMonth[month];
}

bool IsBlankSpace(wxUniChar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsUnsetDatePart(const wxString& entry)
{
    return entry.empty() || entry == "0" || entry == "00";
}

wxString TwoDigits(int32_t value)
{
    return wxString::Format("%02d", static_cast<int>(value));
}

wxString EightBitText(const char* text)
{
    // ISO 8859-1 gives every byte a character, so bytes that are not valid UTF-8 cannot make the
    // conversion fail.
    return wxString(text, wxConvISO8859_1);
}

} // namespace

// Accepts leading blanks and one sign, then digits up to the very end: " -12" gives -12, while "12
// ", "+" and an empty text are refused. `value` is written only on success, and callers rely on
// this to keep their defaults.
bool ParseNumericText(const wxString& text, int32_t& value)
{
    size_t i = 0;
    const size_t n = text.length();
    while (i < n && IsBlankSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const size_t firstDigit = i;
    int64_t magnitude = 0;
    // One more than the largest int32_t, so that -2147483648 can be read. Testing inside the loop
    // also keeps a long run of digits from overflowing the 64-bit sum.
    constexpr int64_t limit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i].GetValue() - '0');
        if (magnitude > limit)
            return false;
    }
    if (i == firstDigit || i != n)
        return false;
    const int64_t signedValue = negative ? -magnitude : magnitude;
    // Only the positive 2147483648 gets past the loop and is stopped here.
    if (signedValue > std::numeric_limits<int32_t>::max())
        return false;
    value = static_cast<int32_t>(signedValue);
    return true;
}

// After the refusal of a negative number `value` already holds that number, so the caller must go
// by the result.
bool ParseCountText(const wxString& text, int32_t& value, wxString& refusal)
{
    refusal.clear();
    if (!ParseNumericText(text, value)) {
        refusal = Translate("Non-numeric character detected");
        return false;
    }
    if (value < 0) {
        refusal = Translate("Number should not be negative");
        return false;
    }
    return true;
}

bool IsNumericText(const wxString& text)
{
    int32_t ignored = 0;
    return ParseNumericText(text, ignored);
}

bool AllDigits(const wxString& text)
{
    // The test for an empty text is needed because all_of is true for an empty range.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](wxUniChar c) { return c >= '0' && c <= '9'; });
}

wxString NameWithoutExtension(const wxString& path)
{
    const wxString name = PathLeaf(path);
    const size_t dot = name.rfind('.');
    // Only the last extension goes: "a.b.jpg" gives "a.b".
    return dot == wxString::npos ? name : name.Left(dot);
}

int LeadingDigitCount(const wxString& text)
{
    size_t count = 0;
    while (count < text.length() && text[count] >= '0' && text[count] <= '9')
        ++count;
    // A text made up of digits alone counts as having no leading number: "123" gives 0, "123 a"
    // gives 3.
    return count == text.length() ? 0 : static_cast<int>(count);
}

int NumericPrefixLength(const wxString& text, const wxString& first, const wxString& second)
{
    // A first separator in front of which no number stands may be the " -- " of a caption
    // with a short prefix ("01  A -- B"): the second separator then decides.
    const size_t firstPos = text.find(first);
    if (firstPos != wxString::npos && firstPos >= 2 && firstPos <= 6 &&
        IsNumericText(text.Left(firstPos)))
        return static_cast<int>(firstPos);
    const size_t secondPos = text.find(second);
    if (secondPos == wxString::npos)
        return -1;
    if (secondPos >= 2 && secondPos <= 6)
        return IsNumericText(text.Left(secondPos)) ? static_cast<int>(secondPos) : -1;
    // A second separator outside positions 2 to 6 is returned without a look at what stands before
    // it, so a result in that range proves a number and any other does not.
    return static_cast<int>(secondPos);
}

// Swaps the two caption parts around `separator` and keeps the number and the extension. With "-"
// as separator, "0012  Beach-Anna.jpg" has its caption at 6, the separator at 11 and the extension
// at 16, and becomes "0012  Anna-Beach.jpg". A second run swaps the parts back when the separator
// occurs once, so a caller must know whether a name was already exchanged.
std::optional<wxString> ExchangedCaptionName(const wxString& fileName, const wxString& separator)
{
    const int digits = LeadingDigitCount(fileName);
    if (digits < 2 || digits > 6 || separator.empty())
        return std::nullopt;
    const size_t caption = static_cast<size_t>(digits) + 2;
    const wxString numberSeparator = fileName.Mid(digits, 2);
    if (numberSeparator != DoubleSpace && numberSeparator != DoubleDash)
        return std::nullopt;
    // The search starts behind the number's own separator, so that one is never taken for the one
    // inside the caption.
    const size_t at = fileName.find(separator, caption);
    if (at == wxString::npos)
        return std::nullopt;
    const size_t postfix = at + separator.length();
    const size_t extension = fileName.find('.', postfix);
    if (extension == wxString::npos)
        return std::nullopt;
    return fileName.Left(caption) + fileName.Mid(postfix, extension - postfix) + separator +
           fileName.Mid(caption, at - caption) + fileName.Mid(extension);
}

bool HasYearPrefix(const wxString& text)
{
    // A shorter text is tested whole, so "12" passes; DateOfFolderName adds its own length test
    // for this reason.
    return IsNumericText(text.Left(4));
}

// Gives -1 with a refusal text, 1 for a year after 1900, and 0 without a refusal for an empty or
// earlier one. A year still being typed, such as "19", therefore gives 0.
int ValidateYearText(const wxString& year, const wxString& outOfBoundsMessage,
                     const wxString& nonNumericMessage, wxString& refusal)
{
    refusal.clear();
    if (year.empty())
        return 0;
    int32_t value = 0;
    if (!ParseNumericText(year, value)) {
        refusal = nonNumericMessage;
        return -1;
    }
    if (year.length() > 4) {
        refusal = MessageTokens().Star(year).Apply(outOfBoundsMessage);
        return -1;
    }
    return value > 1900 ? 1 : 0;
}

int ValidateMonthText(const wxString& month, const wxString& outOfBoundsMessage,
                      const wxString& nonNumericMessage, wxString& refusal)
{
    refusal.clear();
    if (month.empty() || month == "0")
        return 0;
    int32_t value = 0;
    if (!ParseNumericText(month, value)) {
        refusal = nonNumericMessage;
        return -1;
    }
    // Compared unsigned, so a negative month is out of bounds too.
    if (month.length() > 2 || static_cast<uint32_t>(value) > 12) {
        refusal = MessageTokens().Star(month).Apply(outOfBoundsMessage);
        return -1;
    }
    return 1;
}

int ValidateDayText(const wxString& day, const wxString& month, const wxString& year,
                    const wxString& outOfBoundsMessage, const wxString& nonNumericMessage,
                    wxString& refusal)
{
    refusal.clear();
    if (day.empty() || day == "0")
        return 0;
    int32_t dayValue = 0;
    if (!ParseNumericText(day, dayValue)) {
        refusal = nonNumericMessage;
        return -1;
    }
    // These values stay when the month or year cannot be read. Month -1 has length 0, so any day
    // above 0 is refused; year 1 is no leap year, so 29 February passes only with a readable leap
    // year.
    int32_t monthValue = -1;
    int32_t yearValue = 1;
    ParseNumericText(month, monthValue);
    ParseNumericText(year, yearValue);
    if (day.length() > 2 || dayValue < 0 || dayValue > MonthLength(monthValue, yearValue)) {
        refusal = MessageTokens().Star(day).Apply(outOfBoundsMessage);
        return -1;
    }
    return 1;
}

bool IsWritableDateText(const wxString& date)
{
    static constexpr char Form[] = "0000:00:00 00:00:00";
    // sizeof counts the closing zero byte, hence the 1 taken off: the length must be 19.
    if (date.length() != sizeof(Form) - 1)
        return false;
    for (size_t i = 0; i < date.length(); ++i) {
        const wxUniChar c = date[i];
        // Digits are tested one by one because ParseNumericText would let a blank or a sign
        // through.
        if (Form[i] == '0' ? !(c >= '0' && c <= '9') : c != Form[i])
            return false;
    }
    const auto number = [&date](size_t at, size_t digits) {
        int32_t value = 0;
        for (size_t i = at; i < at + digits; ++i)
            value = value * 10 + static_cast<int32_t>(date[i].GetValue() - '0');
        return value;
    };
    const int32_t year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const int32_t hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    if (year < 1 || month > 12 || day > MonthLength(month, year) || hour > 23 || minute > 59 ||
        second > 59)
        return false;
    // A date without a day may not carry a time: "2001:05:00 00:00:00" passes, "2001:05:00
    // 12:00:00" does not.
    return day > 0 || (hour == 0 && minute == 0 && second == 0);
}

wxString CalendarDateText(const wxString& date)
{
    if (!IsWritableDateText(date))
        return date;
    wxString calendar = date;
    // The month stands at 5 and the day at 8: "2001:00:00 00:00:00" becomes "2001:01:01 00:00:00".
    for (const size_t part : {size_t(5), size_t(8)})
        if (calendar.compare(part, 2, "00") == 0)
            calendar.replace(part, 2, "01");
    return calendar;
}

// An empty result means refused. A missing month or day becomes "00", so "2004", "2" and an empty
// day give "2004 02 00". Without a month the day is not looked at.
wxString ComposeDateText(const wxString& year, const wxString& month, const wxString& day)
{
    int32_t yearValue = 0;
    if (!ParseNumericText(year, yearValue) || yearValue <= 1850)
        return wxString();
    wxString result = year;
    if (IsUnsetDatePart(month))
        return result + SingleSpace + "00" + SingleSpace + "00";
    int32_t monthValue = 0;
    if (!ParseNumericText(month, monthValue) || monthValue < 1 || monthValue > 12)
        return wxString();
    result += SingleSpace + TwoDigits(monthValue);
    if (IsUnsetDatePart(day))
        return result + SingleSpace + "00";
    int32_t dayValue = 0;
    if (!ParseNumericText(day, dayValue) || dayValue < 1 ||
        dayValue > MonthLength(monthValue, yearValue))
        return wxString();
    return result + SingleSpace + TwoDigits(dayValue);
}

bool IsForbiddenCaptionCharacter(wxUniChar c)
{
    return wxString("./\\:*?\"<>|").find(c) != wxString::npos;
}

bool CheckCaptionCharacter(const wxString& text, const wxString& message, wxString& refusal)
{
    refusal.clear();
    if (text.empty())
        return false;
    // Only the last character is tested, so a text that may hold a forbidden one further in needs
    // IsAcceptedCaptionText. An empty text also gives false, but with no refusal to show.
    const wxUniChar last = text.Last();
    if (!IsForbiddenCaptionCharacter(last))
        return true;
    refusal = message;
    // Every "x" in the message is replaced, so the translated text must hold none besides the
    // placeholder.
    refusal.Replace("x", wxString(last));
    return false;
}

bool IsAcceptedCaptionText(const wxString& text)
{
    if (text == "." || text == "..")
        return false;
    for (wxUniChar c : text)
        if (c == wxUniChar(0) || IsForbiddenCaptionCharacter(c))
            return false;
    return true;
}

// `master` must already end with a separator. "2004 05 Trip" leads to the folders "2000s", "2004"
// and "2004 05 Trip" below it.
wxString BuildFolderPath(const wxString& master, const wxString& folderName)
{
    const wxString sep = PathSeparator();
    return master + folderName.Left(3) + "0s" + sep + folderName.Left(4) + sep + folderName + sep;
}

wxString BuildPicturePath(const wxString& master, const wxString& folderName,
                          const wxString& pictureName, const wxString& extension)
{
    const wxString sep = PathSeparator();
    // A name that begins with a number and has no number separator, such as "2004 Beach", lies
    // directly in its year folder, and `folderName` is then ignored.
    if (HasYearPrefix(pictureName) && !pictureName.Contains(DoubleSpace) &&
        !pictureName.Contains(DoubleDash))
        return master + pictureName.Left(3) + "0s" + sep + pictureName.Left(4) + sep +
               pictureName + "." + extension;
    return BuildFolderPath(master, folderName) + pictureName + "." + extension;
}

bool CreateEventFolderChain(const wxString& master, const wxString& folderName,
                            wxString& fullPath, wxString& year)
{
    // The name reaches the disk: it must stay one folder below the year folder.
    if (!HasYearPrefix(folderName) || !IsSafePathComponent(folderName))
        return false;
    year = folderName.Left(4);
    wxString path = EnsureTrailingSeparator(master);
    const wxString levels[] = {folderName.Left(3) + "0s", folderName.Left(4), folderName};
    // Each level needs the one above it, so they are made from the top down. When one fails, those
    // already made stay and `fullPath` is not set, though `year` is.
    for (const wxString& level : levels) {
        path += level + PathSeparator();
        if (!MakeFolder(path))
            return false;
    }
    fullPath = path;
    return true;
}

FolderNameDate DateOfFolderName(const wxString& folderName)
{
    FolderNameDate date;
    if (!HasYearPrefix(folderName) || folderName.length() < 4)
        return date;
    date.year = folderName.Left(4);
    // Fixed positions: month at 5, day at 8, with the characters between them not checked. The day
    // is read only after a numeric month; "2004 05 Trip" has "Tr" in the day's place and so gets
    // none.
    if (folderName.length() >= 7 && IsNumericText(folderName.Mid(5, 2))) {
        date.month = folderName.Mid(5, 2);
        if (folderName.length() >= 10 && IsNumericText(folderName.Mid(8, 2)))
            date.day = folderName.Mid(8, 2);
    }
    return date;
}

wxString FolderDateFromName(const wxString& folderName)
{
    const FolderNameDate date = DateOfFolderName(folderName);
    wxString text = date.year;
    for (const wxString& part : {date.month, date.day})
        if (!part.empty())
            text += SingleSpace + part;
    return text;
}

wxString GetPictureDateText(const wxString& picturePath)
{
    const FileTypeKind kind = KindOfFile(picturePath);
    if (kind.dating == FileDating::None)
        return "Unknown";
    if (kind.dating == FileDating::Exif) {
        ExifReader reader;
        reader.Load(picturePath);
        const PictureExifInfo& info = *reader.Info;
        // The first of these that is not empty wins. When all are empty, the folder names decide
        // below.
        for (const char* date : {info.DateTimeOriginal, info.DateTime, info.DateTimeDigitized})
            if (date[0] != '\0')
                return EightBitText(date);
    }

    // The folder's path is read as a file name, so a full stop in a folder's name starts what
    // is taken for an extension.
    wxFileName names(StripTrailingSeparator(DatingFolderOf(picturePath)));
    // Ten characters hold year, month and day: "2004 05 12 Trip" is cut to "2004 05 12" and gives
    // "2004:05:12".
    const wxString folderName = names.GetName().Left(10);

    wxString result;
    const FolderNameDate date = DateOfFolderName(folderName);
    if (!date.year.empty()) {
        result = date.year;
        for (const wxString& part : {date.month, date.day})
            if (!part.empty())
                result += ":" + part;
    } else {
        // The folder's own name holds no year, so the name of the folder above is taken as it
        // stands: "Trip" inside "2004" gives "2004".
        names.Assign(names.GetPath());
        result = names.GetName();
    }

    if (result.empty())
        result = "Unknown";
    return result;
}

// Keeps a full date and time and reads any other date anew from the new path, since a date taken
// from folder names may change with the move.
wxString DateAfterMove(const wxString& rowDate, const wxString& path)
{
    static constexpr char Form[] = "9999:99:99 99:99:99";
    bool dateAndTime = rowDate.length() == sizeof(Form) - 1;
    for (size_t i = 0; dateAndTime && i < rowDate.length(); ++i) {
        const wxUniChar c = rowDate[i];
        const bool digit = c >= '0' && c <= '9';
        // Any character but a digit will do between the numbers, and their ranges are not checked:
        // "2004-05-12 10:30:00" is kept too.
        dateAndTime = Form[i] == '9' ? digit : !digit;
    }
    return dateAndTime ? rowDate : GetPictureDateText(path);
}

wxString DropYearText(const wxString& picturePath, const wxString& date)
{
    return date == "Drop" ? "Year = Drop " + picturePath : wxString();
}
