// How pictures are named, where event folders lie and what date a picture carries.
//
// A picture's file name is a number of 2 to 6 digits, a separator (DoubleDash when the picture
// is only numbered, DoubleSpace before a caption), the caption, a full stop and the upper-case
// extension. An event folder lies under its decade folder ("2010s") and year folder ("2013")
// and is named by the year, an optional two-digit month and day, and a caption, separated by
// single blanks.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <optional>

inline const wxString SingleSpace = " ";
inline const wxString DoubleSpace = "  ";
inline const wxString DoubleDash = "--";
// Between a caption's prefix and its postfix (the caption proper).
inline const wxString CaptionPartSeparator = " -- ";

// Numeric text: optional leading white space, an optional sign, at least one decimal digit and
// nothing behind, inside the 32-bit signed range (what the toolkit's base-10 ToLong accepts on a
// platform with 32-bit long).
bool IsNumericText(const wxString& text);
bool ParseNumericText(const wxString& text, int32_t& value);
// A typed count: numeric text that is not negative. Otherwise `refusal` receives what the
// user is told, translated, and the result is false.
bool ParseCountText(const wxString& text, int32_t& value, wxString& refusal);

// Not empty, and nothing but the digits 0 to 9 (no sign, no blank).
bool AllDigits(const wxString& text);

// A file's name without its folder and without the extension after its last full stop:
// "/a/01--IMG_1.JPG" gives "01--IMG_1"; a name without a full stop is returned whole.
wxString NameWithoutExtension(const wxString& path);

// Number of digits a text starts with; 0 when the text is empty or all digits.
int LeadingDigitCount(const wxString& text);

// Length of a picture name's number in front of its separator: the position of `first` when it
// stands at 2 to 6 behind a number; else that of `second` when it stands at 2 to 6 (-1 when the
// part in front is not numeric); else the position of `second` as found (-1 when absent, 0, 1 or
// beyond 6). Callers pass DoubleDash and DoubleSpace.
int NumericPrefixLength(const wxString& text, const wxString& first, const wxString& second);

// A picture name with its caption's prefix and postfix exchanged around the first `separator`
// after its number: "0012  Paris -- Louvre.JPG" gives "0012  Louvre -- Paris.JPG"; number,
// number separator and extension stay. Only a picture name is exchanged: 2 to 6 digits, then
// DoubleSpace or DoubleDash, a caption holding the separator, and a full stop after it. Any
// other name gives no value; a name whose two parts are equal gives itself.
std::optional<wxString> ExchangedCaptionName(const wxString& fileName, const wxString& separator);

// The first four characters (the whole text when shorter) are numeric.
bool HasYearPrefix(const wxString& text);

// Entry checks, run on every keystroke: 1 the entry is a complete, valid value; 0 empty or not
// yet complete (no message); -1 rejected, and `refusal` receives what the user is told: one of
// the two messages, which come translated from the caller ("*" in the out-of-bounds message
// is replaced by the entry).
int ValidateYearText(const wxString& year, const wxString& outOfBoundsMessage,
                     const wxString& nonNumericMessage, wxString& refusal);
int ValidateMonthText(const wxString& month, const wxString& outOfBoundsMessage,
                      const wxString& nonNumericMessage, wxString& refusal);
// Expects month and year entries that their own checks accepted.
int ValidateDayText(const wxString& day, const wxString& month, const wxString& year,
                    const wxString& outOfBoundsMessage, const wxString& nonNumericMessage,
                    wxString& refusal);

// A date that a picture or its row may take: "YYYY:MM:DD HH:MM:SS" with a year from 1, a month
// and a day that exist and a time of day. A month or a day of "00" is one not given, as the
// dating tools write a year or a month alone; nothing given may follow it
// ("2019:00:00 00:00:00", "2019:07:00 00:00:00").
bool IsWritableDateText(const wxString& date);

// The form of such a date that a picture's EXIF data takes: a month or a day not given becomes
// the first of the year or the month ("2019:00:00 00:00:00" gives "2019:01:01 00:00:00"),
// since other programs read "00" as the last day of the month or year before. Any other text
// is returned as it is.
wxString CalendarDateText(const wxString& date);

// The date part of an event folder's name: the year as typed, the month and the day in two
// digits ("00" when not given), separated by single blanks; empty when not a valid date.
wxString ComposeDateText(const wxString& year, const wxString& month, const wxString& day);

// Checks the last character of a caption or folder-name entry (each keystroke checks the
// character just typed). A forbidden one gives false, and `refusal` receives what the user is
// told: `message` with every "x" replaced by it; an empty text gives false without a message.
bool CheckCaptionCharacter(const wxString& text, const wxString& message, wxString& refusal);

// The characters no caption or folder name may hold: . / \ : * ? " < > |
bool IsForbiddenCaptionCharacter(wxUniChar c);
// A whole caption or folder name that may become part of a path: none of the forbidden
// characters, no NUL, and neither "." nor "..". The empty text is accepted (a picture that is
// only numbered has no caption).
bool IsAcceptedCaptionText(const wxString& text);

// master + decade folder + year folder + event folder, ending with a separator. `master` is
// expected to end with a separator; nothing is tested.
wxString BuildFolderPath(const wxString& master, const wxString& folderName);

// The full path of a picture. A picture name that starts with a year and holds no separator is
// an entry of a year's virtual list (event folder name, separator, file name) and is placed
// below its own event folder; `folderName` is then not used.
wxString BuildPicturePath(const wxString& master, const wxString& folderName,
                          const wxString& pictureName, const wxString& extension);

// Creates the decade, year and event folders below `master` as far as they are missing. On
// success `fullPath` is the event folder's path (ending with a separator) and `year` the first
// four characters of the name. A name without a year prefix, or one that is not a single path
// component, gives false and leaves both outputs alone; a failed creation gives false with
// `year` set and `fullPath` alone, and the folders made before it stay.
bool CreateEventFolderChain(const wxString& master, const wxString& folderName,
                            wxString& fullPath, wxString& year);

// The date an event folder's name begins with: the year when its first four characters are
// numeric, then the month when characters 6 and 7 are, then the day when characters 9 and 10
// are; what is not given stays empty, and without a year all three do.
struct FolderNameDate {
    wxString year, month, day;
};
FolderNameDate DateOfFolderName(const wxString& folderName);

// That date with its parts separated by single blanks: "2019 05 07 Paris" gives "2019 05 07",
// "2019 Paris" gives "2019", a name without a year the empty text.
wxString FolderDateFromName(const wxString& folderName);

// A picture's date: its EXIF DateTimeOriginal, DateTime or DateTimeDigitized text (for a type
// dated by its EXIF data, see KindOfFile); else the date in its event folder's name ("2013",
// "2013:07" or "2013:07:14"), else its year folder's name, else "Unknown". A file in the type
// folder of its type is dated by the event folder above it (DatingFolderOf); a file that is no
// picture nor film is "Unknown". A date taken from a year folder named "Drop" is "Drop", which
// the user is told (DropYearText).
wxString GetPictureDateText(const wxString& picturePath);
// The date a file's row takes when the file has gone to another folder and now lies at `path`:
// a date and time ("YYYY:MM:DD HH:MM:SS", the file's own or one the program wrote with "00" for
// a part not given) goes with the file; any other date came from the names of the folders it
// lay in, and is read again where it lies now.
wxString DateAfterMove(const wxString& rowDate, const wxString& path);
// What the user is told of a picture GetPictureDateText gave `date`: for "Drop", "Year = Drop "
// and the picture's full path (not translated); empty for any other date.
wxString DropYearText(const wxString& picturePath, const wxString& date);
