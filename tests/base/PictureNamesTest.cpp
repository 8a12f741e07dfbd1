/*
 * Pins down the text rules by which names, folders and dates of pictures are read and built, down
 * to real files in temporary folders. Nearly every test walks a table of inputs with expected
 * answers, so a changed rule shows as the row that fails. Functions that can refuse hand back a
 * refusal text instead of showing it; the helper Tell shows it, and a MessageRecorder created
 * beforehand holds what was shown. The later tests write files under a TempDir and read dates from
 * EXIF data first, then from the folder names around the file. Output variables are often preset
 * to a marker value, so that a write during a refused call is noticed.
 */
#include "base/PictureNames.h"
#include "platform/Paths.h"
#include "support/JpegBuilder.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

#include <wx/filefn.h>

#include <gtest/gtest.h>

namespace {

// The star is the place of the refused entry: with "20134" the text told is "20134 - Value out of
// bounds". The tests pass both texts in, so the wording belongs to the caller of the checks.
const wxString OutOfBounds = "* - Value out of bounds";
const wxString NonNumeric = "Non-numeric character detected";

} // namespace

// Leading blanks, a tab and one sign are accepted, but nothing may follow the last digit: " 12" is
// 12 while "12 " is refused. The limits are those of int32_t, so 2147483647 passes and 2147483648
// does not.
TEST(PictureNames, NumericTextIsWhatA32BitToLongAcceptsWhole)
{
    struct Case {
        const char* text;
        bool numeric;
        int32_t value;
    } cases[] = {
        {"42", true, 42},
        {" 12", true, 12},
        {"\t7", true, 7},
        {"+5", true, 5},
        {"-5", true, -5},
        {"007", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"", false, 0},
        {" ", false, 0},
        {"+", false, 0},
        {"12a", false, 0},
        {"1 2", false, 0},
        {"12 ", false, 0},
        {"0x1F", false, 0},
    };
    for (const auto& c : cases) {
        // No row expects -77, so the value tells apart a number that was written from an output
        // that was left alone.
        int32_t value = -77;
        EXPECT_EQ(ParseNumericText(c.text, value), c.numeric) << '"' << c.text << '"';
        // Both functions must agree on each text; a text that one accepts and the other refuses
        // would break code that asks first and parses afterwards.
        EXPECT_EQ(IsNumericText(c.text), c.numeric) << '"' << c.text << '"';
        // A refused text must leave the caller's number as it was, so a caller may keep its
        // default in the variable. The 0 in the refused rows is only a filler and is not compared.
        if (c.numeric)
            EXPECT_EQ(value, c.value) << c.text;
        else
            EXPECT_EQ(value, -77) << "value changed by a refused text " << c.text;
    }
}

namespace {

// A refusal shown as a window shows it.
void Tell(const wxString& refusal)
{
    // An empty refusal means that there is nothing to tell. A test that finds no recorded message
    // after Tell has therefore also shown that the refusal stayed empty.
    if (!refusal.empty())
        ShowTranslatedMessage(refusal);
}

} // namespace

// The sign is judged apart from the digits: "-3" is a readable number and gets the text about
// negative numbers, while "3a" and the empty text get the one about characters. Zero counts as a
// valid count.
TEST(PictureNames, CountTextTellsWhyItRefuses)
{
    const struct {
        const char* text;
        bool accepted;
        int32_t value;
        const char* told;
    } cases[] = {
        {"12", true, 12, nullptr},
        {"0", true, 0, nullptr},
        {"-3", false, 0, "Number should not be negative"},
        {"3a", false, 0, "Non-numeric character detected"},
        {"", false, 0, "Non-numeric character detected"},
    };
    for (const auto& c : cases) {
        // The recorder has to exist before Tell runs, and a new one for each row keeps the
        // messages of earlier rows out of the comparison.
        MessageRecorder messages;
        int32_t value = -77;
        wxString refusal;
        EXPECT_EQ(ParseCountText(c.text, value, refusal), c.accepted) << c.text;
        Tell(refusal);
        if (c.accepted) {
            EXPECT_EQ(value, c.value) << c.text;
            EXPECT_TRUE(messages.Texts().empty()) << c.text;
        } else {
            // Comparing the whole list checks the wording and also that exactly one message was
            // shown.
            EXPECT_EQ(messages.Texts(), std::vector<wxString>{c.told}) << c.text;
        }
    }
}

// Digits count only when something follows them: "0012  Beach" gives 4, but "2013", which is
// digits to its end, gives 0. Digits further on, as in "Beach 12", do not count.
TEST(PictureNames, LeadingDigitCount)
{
    struct Case {
        const char* text;
        int count;
    } cases[] = {
        {"0012  Beach", 4}, {"2013", 0}, {"", 0}, {"Beach 12", 0}, {"01--.JPG", 2},
        {"123456--x", 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeadingDigitCount(c.text), c.count) << '"' << c.text << '"';
}

// Stricter than the numeric check above: " 12" and "+12" are numbers there, but are refused here,
// since each character must be a digit. The last row is a character outside ASCII, which is why
// the texts are converted from UTF-8.
TEST(PictureNames, AllDigitsTakesDigitsOnly)
{
    const std::pair<const char*, bool> cases[] = {
        {"0", true}, {"2013", true}, {"007", true}, {"", false}, {" 12", false}, {"+12", false},
        {"-1", false}, {"12a", false}, {"1 2", false}, {"\xd9\xa3", false},
    };
    for (const auto& [text, digits] : cases)
        EXPECT_EQ(AllDigits(wxString::FromUTF8(text)), digits) << '"' << text << '"';
}

// Only the last full stop starts the extension, so "a.b.Nef" becomes "a.b". A full stop in a
// folder must not count: "/folder.d/NOEXTENSION" keeps its whole file name. A closing full stop
// with nothing behind it is dropped as well.
TEST(PictureNames, NameWithoutExtensionDropsFolderAndLastExtension)
{
    const std::pair<const char*, const char*> cases[] = {
        {"01--IMG_0001.JPG", "01--IMG_0001"},
        {"/m/2010s/2013/2013 07 Beach/01  Anna.JPG", "01  Anna"},
        {"a.b.Nef", "a.b"},
        {"NOEXTENSION", "NOEXTENSION"},
        {"/folder.d/NOEXTENSION", "NOEXTENSION"},
        {"name.", "name"},
        {"", ""},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(NameWithoutExtension(path), name) << '"' << path << '"';
}

// The year needs four digits, and month and day need two each: "2019 5" gives the year alone, and
// "201" gives nothing. What follows the date may be text or a sub-folder, as in "2013 07 14
// Beach/Email". Parts that are not found are empty texts.
TEST(PictureNames, FolderNamesGiveTheirDate)
{
    struct Case {
        const char* name;
        const char* year;
        const char* month;
        const char* day;
        const char* text;
    } cases[] = {
        {"2019 05 07 Paris", "2019", "05", "07", "2019 05 07"},
        {"2019 05 Paris", "2019", "05", "", "2019 05"},
        {"2019 Paris", "2019", "", "", "2019"},
        {"2019  Paris", "2019", "", "", "2019"},
        {"2019a", "2019", "", "", "2019"},
        // The day counts only after a month.
        {"2019 Ju 14 Paris", "2019", "", "", "2019"},
        {"2019 05", "2019", "05", "", "2019 05"},
        {"2019 5", "2019", "", "", "2019"},
        {"2013 07 14 Beach/Email", "2013", "07", "14", "2013 07 14"},
        {"Paris", "", "", "", ""},
        {"201", "", "", "", ""},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        const FolderNameDate date = DateOfFolderName(c.name);
        EXPECT_EQ(date.year, c.year) << c.name;
        EXPECT_EQ(date.month, c.month) << c.name;
        EXPECT_EQ(date.day, c.day) << c.name;
        // The joined text holds the same parts with single blanks between them, so "2019 05 Paris"
        // gives "2019 05" with no blank at its end.
        EXPECT_EQ(FolderDateFromName(c.name), c.text) << c.name;
    }
}

// The answer is the length of the number in front, or -1 if there is none. 0 is a different
// answer: "  Beach" has its two blanks at the very start. A caller that tests for "no prefix" must
// therefore compare with -1 and not with 0.
TEST(PictureNames, NumericPrefixLength)
{
    // Positions are counted from 0. In "1234567--  x" the dashes stand at 7, too far on to count,
    // and the blanks at 9, which is the answer. In "0001 -- x  y" the dashes stand at 5 behind a
    // blank, so again the position of the two blanks, 9, is returned.
    struct Case {
        const char* text;
        int length;
    } cases[] = {
        {"01--", 2},
        {"0001  Beach party", 4},
        {"123456--", 6},
        {"1234567--", -1},        // the first separator stands beyond 6 and no blanks follow
        {"1234567--  x", 9},      // then the blanks' raw position decides
        {"  Beach", 0},
        {"Beach  at noon", -1},   // five letters in front: not a number
        {"01AB--", -1},
        {"DSC01234  Beach", 8},   // a camera name: the raw position
        {"Beach", -1},
        {"12--a  b", 2},
        {"x--01  b", -1},         // "--" at 1 never decides; "x--01" is not a number
        // A caption whose prefix is one letter puts " -- " at 5 or 6: the number still counts.
        {"01  A -- B", 2},
        {"01  -- Tom", 2},
        {"0001 -- x  y", 9},
    };
    // DoubleDash and DoubleSpace are passed in this order throughout, and rows such as "12--a  b",
    // which hold both, depend on which separator is which.
    for (const auto& c : cases)
        EXPECT_EQ(NumericPrefixLength(c.text, DoubleDash, DoubleSpace), c.length)
            << '"' << c.text << '"';
}

// Only a picture name (2 to 6 digits, two blanks or "--", a caption holding the separator, a
// full stop and the extension) has its prefix and postfix exchanged; both the exchange done
// at a database's opening and the switch of the maintenance tools go by it.
TEST(PictureNames, CaptionPartsAreExchangedInPictureNamesOnly)
{
    // The caption is split at its first separator: "A -- B -- C" has the prefix "A" and the
    // postfix "B -- C", giving "B -- C -- A". With one separator a second exchange restores the
    // name; with two it does not, as "B -- C -- A" would become "C -- A -- B". Either part may be
    // empty, as in "0012   -- Louvre.JPG", where two of the three blanks belong to the number.
    struct Case {
        const char* name;
        const char* exchanged; // nullptr: not a picture name with prefix and postfix
    } cases[] = {
        {"0012  Paris -- Louvre.JPG", "0012  Louvre -- Paris.JPG"},
        {"0012  Louvre -- Paris.JPG", "0012  Paris -- Louvre.JPG"},
        {"01--Paris -- Louvre.JPG", "01--Louvre -- Paris.JPG"},
        {"0012   -- Louvre.JPG", "0012  Louvre -- .JPG"},
        {"1  Paris -- Louvre.JPG", nullptr},
        {"0012xyParis -- Louvre.JPG", nullptr},
        {"1234567  A -- B.JPG", nullptr},
        {"0012  A -- A.JPG", "0012  A -- A.JPG"},
        {"0012  A -- B -- C.JPG", "0012  B -- C -- A.JPG"},
        {"123456  Anna -- Beach -- Sea.MOV", "123456  Beach -- Sea -- Anna.MOV"},
        {"12  Anna. -- Beach.JPG", "12  Beach -- Anna..JPG"},
        {"12  Anna -- .JPG", "12   -- Anna.JPG"},
        {"0012  Paris -- Louvre", nullptr},
        {"0012  Paris.JPG", nullptr},
        {"Paris -- Louvre.JPG", nullptr},
        {"0012 Paris -- Louvre.JPG", nullptr},
        {"12 -- Beach.JPG", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        // An empty optional stands for "not such a name". It differs from a name that the exchange
        // leaves the same, as with "0012  A -- A.JPG", which does return a value.
        const std::optional<wxString> result = ExchangedCaptionName(c.name, CaptionPartSeparator);
        if (!c.exchanged)
            EXPECT_FALSE(result.has_value()) << c.name << " gave " << result.value_or("");
        else
            EXPECT_EQ(result.value_or("(none)"), c.exchanged) << c.name;
    }
}

// The rows fit a numeric reading of the first four characters at most: " 201x" passes because "
// 201" is a number with a leading blank, and "20a3 Beach" fails at its third character. A true
// answer therefore does not promise four digits, as "201" shows.
TEST(PictureNames, HasYearPrefix)
{
    struct Case {
        const char* text;
        bool year;
    } cases[] = {
        {"2013 07 14 Beach", true}, {"2013", true}, {"201", true}, {"", false},
        {"20a3 Beach", false},      {"Drop", false}, {" 201x", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasYearPrefix(c.text), c.year) << '"' << c.text << '"';
}

// The checks answer 1 for a usable entry, 0 for one that counts as not given and -1 for a refusal,
// which alone comes with a text. Years up to 1900 count as not given, and so does a single "0" for
// month or day, while "00" is a usable entry.
TEST(PictureNames, EntryChecksAnswerAndExplain)
{
    enum Kind { Year, Month, Day };
    struct Case {
        Kind kind;
        const char* entry;
        // Month and year matter to the Day rows only, where they set the highest day. "29" in "02"
        // passes for 2000 and 2024 but not for 2100, which divides by 100 and not by 400. With the
        // month "00" the only day accepted is "00".
        const char* month;
        const char* year;
        int result;
        const char* message; // nullptr: none
    } cases[] = {
        {Year, "", "", "", 0, nullptr},
        {Year, "1900", "", "", 0, nullptr},
        {Year, "19", "", "", 0, nullptr},
        {Year, "1901", "", "", 1, nullptr},
        {Year, "2013", "", "", 1, nullptr},
        {Year, "20134", "", "", -1, "20134 - Value out of bounds"},
        {Year, "20a", "", "", -1, "Non-numeric character detected"},
        {Year, "-2013", "", "", -1, "-2013 - Value out of bounds"},
        {Month, "", "", "", 0, nullptr},
        {Month, "0", "", "", 0, nullptr},
        {Month, "00", "", "", 1, nullptr},
        {Month, "7", "", "", 1, nullptr},
        {Month, "12", "", "", 1, nullptr},
        {Month, "13", "", "", -1, "13 - Value out of bounds"},
        {Month, "-1", "", "", -1, "-1 - Value out of bounds"},
        {Month, "007", "", "", -1, "007 - Value out of bounds"},
        {Month, "1x", "", "", -1, "Non-numeric character detected"},
        {Day, "", "02", "2000", 0, nullptr},
        {Day, "0", "02", "2000", 0, nullptr},
        {Day, "00", "00", "2000", 1, nullptr},
        {Day, "01", "00", "2000", -1, "01 - Value out of bounds"},
        {Day, "29", "02", "2000", 1, nullptr},
        {Day, "29", "02", "2100", -1, "29 - Value out of bounds"},
        {Day, "29", "02", "2024", 1, nullptr},
        {Day, "29", "02", "2023", -1, "29 - Value out of bounds"},
        {Day, "31", "04", "2023", -1, "31 - Value out of bounds"},
        {Day, "31", "12", "2023", 1, nullptr},
        {Day, "-1", "12", "2023", -1, "-1 - Value out of bounds"},
        {Day, "100", "12", "2023", -1, "100 - Value out of bounds"},
        {Day, "3.", "12", "2023", -1, "Non-numeric character detected"},
    };
    for (const auto& c : cases) {
        // Created anew for each row, since the checks below count its messages from zero.
        MessageRecorder recorder;
        int result = 0;
        wxString refusal;
        // Each kind has its own function. Only the day check takes the month and year beside the
        // entry, because its limit depends on them.
        switch (c.kind) {
        case Year:
            result = ValidateYearText(c.entry, OutOfBounds, NonNumeric, refusal);
            break;
        case Month:
            result = ValidateMonthText(c.entry, OutOfBounds, NonNumeric, refusal);
            break;
        case Day:
            result = ValidateDayText(c.entry, c.month, c.year, OutOfBounds, NonNumeric, refusal);
            break;
        }
        Tell(refusal);
        // The trace is added to the output of any check that fails further down in this pass of
        // the loop, since the checks themselves do not name the row.
        SCOPED_TRACE(wxString::Format("kind %d entry '%s' month '%s' year '%s'", int(c.kind),
                                      c.entry, c.month, c.year)
                         .ToStdString());
        EXPECT_EQ(result, c.result);
        if (c.message) {
            // ASSERT and not EXPECT, because the next lines read the first message, which would
            // not exist in an empty list.
            ASSERT_EQ(recorder.Messages().size(), 1u);
            EXPECT_EQ(recorder.Messages()[0].text, c.message);
            EXPECT_EQ(recorder.Messages()[0].caption, "Message");
            EXPECT_EQ(recorder.Messages()[0].style, wxOK);
        } else {
            EXPECT_TRUE(recorder.Messages().empty());
        }
    }
}

// Single digits are padded to two and missing parts become "00". A missing month also drops the
// day: "2013", "0", "5" gives "2013 00 00". Whatever cannot be a date gives an empty text, such as
// 30 February or any year before 1851.
TEST(PictureNames, ComposeDateText)
{
    struct Case {
        const char* year;
        const char* month;
        const char* day;
        const char* text;
    } cases[] = {
        {"2013", "7", "", "2013 07 00"},
        {"2013", "", "", "2013 00 00"},
        {"2013", "0", "5", "2013 00 00"},
        {"2013", "00", "", "2013 00 00"},
        {"2013", "12", "0", "2013 12 00"},
        {"2013", "12", "00", "2013 12 00"},
        {"2013", "12", "9", "2013 12 09"},
        {"1850", "1", "1", ""},
        {"1851", "1", "1", "1851 01 01"},
        {"2013", "2", "30", ""},
        {"2000", "02", "29", "2000 02 29"},
        {"1900", "02", "29", ""},
        {"2013", "13", "1", ""},
        {"2013", "x", "1", ""},
        {"2013", "4", "31", ""},
        {"", "4", "3", ""},
        {"abcd", "4", "3", ""},
    };
    // The three parts are compared as one text, so callers can tell a refused date only by its
    // being empty.
    for (const auto& c : cases)
        EXPECT_EQ(ComposeDateText(c.year, c.month, c.day), c.text)
            << c.year << "/" << c.month << "/" << c.day;
}

// The dating tools write a year or a month alone with "00" after it; nothing else that is no
// real date may reach a picture or its row.
TEST(PictureNames, WritableDatesAreRealDatesOrAYearOrMonthAlone)
{
    // The text must have the exact shape of 19 characters. "2019:7:14  10:00:00" has that length
    // too and is refused for its misplaced colons. A "00" day requires a time of zero, so
    // "2019:07:00 10:00:00" is refused, and a "00" month requires a "00" day. Year "0000" is
    // refused while "0001" passes.
    const struct {
        const char* date;
        bool writable;
    } cases[] = {
        {"2019:07:14 15:30:00", true},
        {"2019:00:00 00:00:00", true},
        {"2019:07:00 00:00:00", true},
        {"2020:02:29 23:59:59", true},
        {"2000:02:29 00:00:00", true},
        {"0001:01:01 00:00:00", true},
        {"2019:00:14 00:00:00", false},
        {"2019:13:01 00:00:00", false},
        {"2019:02:29 00:00:00", false},
        {"1900:02:29 00:00:00", false},
        {"2019:04:31 00:00:00", false},
        {"2019:07:32 00:00:00", false},
        {"2019:07:00 10:00:00", false},
        {"2019:00:00 00:00:01", false},
        {"2019:07:14 24:00:00", false},
        {"2019:07:14 10:60:00", false},
        {"2019:07:14 10:00:60", false},
        {"0000:00:00 00:00:00", false},
        {"2019-07-14 10:00:00", false},
        {"2019:07:14 10:00", false},
        {"2019:07:14 10:00:000", false},
        {"2019:7:14  10:00:00", false},
        {"201a:07:14 10:00:00", false},
        {"    :  :     :  :  ", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsWritableDateText(c.date), c.writable) << c.date;
}

// Characters before the last are not looked at: "Beach.x" is accepted although "Beach." is not.
// The empty text is refused without any message, so a false answer does not promise that there is
// a text to show.
TEST(PictureNames, CaptionCharacterCheckTestsTheLastCharacter)
{
    // The character refused takes the place of the "x", so "a?" gives "Character '?' is not
    // accepted in captions".
    const wxString message = "Character 'x' is not accepted in captions";
    struct Case {
        const char* text;
        bool accepted;
        const char* shown;
    } cases[] = {
        {"Beach.", false, "Character '.' is not accepted in captions"},
        {"Beach.x", true, nullptr},
        {"Tom and Anna", true, nullptr},
        {"", false, nullptr},
        {"a/", false, "Character '/' is not accepted in captions"},
        {"a\\", false, "Character '\\' is not accepted in captions"},
        {"a:", false, "Character ':' is not accepted in captions"},
        {"a*", false, "Character '*' is not accepted in captions"},
        {"a?", false, "Character '?' is not accepted in captions"},
        {"a\"", false, "Character '\"' is not accepted in captions"},
        {"a<", false, "Character '<' is not accepted in captions"},
        {"a>", false, "Character '>' is not accepted in captions"},
        {"a|", false, "Character '|' is not accepted in captions"},
    };
    for (const auto& c : cases) {
        MessageRecorder recorder;
        wxString refusal;
        EXPECT_EQ(CheckCaptionCharacter(c.text, message, refusal), c.accepted) << c.text;
        Tell(refusal);
        // A null text covers two different rows: the accepted captions and the empty one, which is
        // refused in silence.
        if (c.shown) {
            ASSERT_EQ(recorder.Messages().size(), 1u) << c.text;
            EXPECT_EQ(recorder.Messages()[0].text, c.shown);
            EXPECT_EQ(recorder.Messages()[0].caption, "Message");
        } else {
            EXPECT_TRUE(recorder.Messages().empty()) << c.text;
        }
    }

    // Every "x" of the translated text is the character's place.
    MessageRecorder recorder;
    wxString refusal;
    // The accented text is converted from UTF-8 here and in the comparison below, so the check
    // also covers letters outside ASCII next to the replaced places.
    EXPECT_FALSE(CheckCaptionCharacter("a?", wxString::FromUTF8("x: caractère x refusé"), refusal));
    Tell(refusal);
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(recorder.Messages()[0].text, wxString::FromUTF8("?: caractère ? refusé"));
}

// Here the whole text is examined, so "a.b" is refused although the check of the last character
// would let it pass. The empty caption is accepted, the opposite of that check's answer. Nothing
// is told in either case.
TEST(PictureNames, WholeCaptionCheck)
{
    struct Case {
        const char* text;
        bool accepted;
    } cases[] = {
        {"Tom -- Anna at the beach", true}, {"", true},      {".", false},
        {"..", false},                      {"a.b", false},  {"a/b", false},
        {"a|b", false},                     {"C'est l'été", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsAcceptedCaptionText(wxString::FromUTF8(c.text)), c.accepted) << c.text;
    // A null character inside a caption must be refused. The text is put together from pieces
    // because a plain C string would end at that character, leaving only "ab" to be tested.
    EXPECT_FALSE(IsAcceptedCaptionText(wxString("ab", 2) + wxUniChar(0) + "c"));
}

// Two levels are derived from the event folder's name: its first four characters give the year
// folder, and the first three with "0s" give the decade. "1999 Party" thus lies in "1990s/1999/".
// The path ends with a separator, so a file name can be appended directly.
TEST(PictureNames, FolderAndPicturePaths)
{
    EXPECT_EQ(BuildFolderPath("/photos/", "2013 07 14 Beach"),
              "/photos/2010s/2013/2013 07 14 Beach/");
    EXPECT_EQ(BuildFolderPath("/photos/", "1999 Party"), "/photos/1990s/1999/1999 Party/");

    // The picture is given without its extension, which is added after a full stop. A name such as
    // "2012 05 Trip/IMG_0001" holds a folder of its own, and the decade and year are then taken
    // from that folder, not from the argument.
    struct Case {
        const char* folder;
        const char* picture;
        const char* extension;
        const char* path;
    } cases[] = {
        {"2013 07 14 Beach", "0001  Tom and Anna", "JPG",
         "/photos/2010s/2013/2013 07 14 Beach/0001  Tom and Anna.JPG"},
        {"2013 07 14 Beach", "01--", "JPG", "/photos/2010s/2013/2013 07 14 Beach/01--.JPG"},
        // An entry of a year's virtual list names its own event folder.
        {"2013 07 14 Beach", "2012 05 Trip/IMG_0001", "MTS",
         "/photos/2010s/2012/2012 05 Trip/IMG_0001.MTS"},
        {"2013 07 14 Beach", "IMG_0001", "JPG", "/photos/2010s/2013/2013 07 14 Beach/IMG_0001.JPG"},
        // Numbered names that begin with four digits keep to the folder argument.
        {"2013 07 14 Beach", "2012--", "JPG", "/photos/2010s/2013/2013 07 14 Beach/2012--.JPG"},
        {"2013 07 14 Beach", "2012  Old", "JPG",
         "/photos/2010s/2013/2013 07 14 Beach/2012  Old.JPG"},
    };
    // The master folder is passed with its closing separator, as it is in the expected paths.
    for (const auto& c : cases)
        EXPECT_EQ(BuildPicturePath("/photos/", c.folder, c.picture, c.extension), c.path)
            << c.picture;
}

TEST(PictureNames, EventFolderChainIsCreatedAsNeeded)
{
    TempDir temp;
    const wxString master = temp.Path();
    // Both outputs start with a text that no correct result contains, so a call that succeeds
    // without filling them is caught.
    wxString path = "unchanged";
    wxString year = "unchanged";

    ASSERT_TRUE(CreateEventFolderChain(master, "2013 07 14 Beach", path, year));
    EXPECT_EQ(path, master + "2010s/2013/2013 07 14 Beach/");
    EXPECT_EQ(year, "2013");
    // The returned path alone would not prove that anything was made, so the folder is looked for
    // on disk.
    EXPECT_TRUE(wxDirExists(path));

    // An existing chain is only looked up; a master without its separator is completed.
    path = year = "";
    ASSERT_TRUE(CreateEventFolderChain(StripTrailingSeparator(master), "2013 07 14 Beach",
                                       path, year));
    EXPECT_EQ(path, master + "2010s/2013/2013 07 14 Beach/");
    // Decade and year folder exist by now from the calls above; only the event folder is new. The
    // call must succeed on such a partly existing chain.
    ASSERT_TRUE(CreateEventFolderChain(master, "2013 08 Hike", path, year));
    EXPECT_EQ(path, master + "2010s/2013/2013 08 Hike/");
}

TEST(PictureNames, EventFolderChainRefusesAndReportsFailures)
{
    TempDir temp;
    const wxString master = temp.Path();
    // The third name begins with a proper year but would climb out of the master folder through
    // its "..". It has to be refused before the first folder is made, which the look at "2010s"
    // after the loop confirms.
    struct Case {
        const char* name;
        const char* expectedYear; // the year output after the call
    } refused[] = {
        {"Beach 2013", "kept"},
        {"", "kept"},
        {"2013/../../escape", "kept"},
    };
    for (const auto& c : refused) {
        wxString path = "kept";
        wxString year = "kept";
        EXPECT_FALSE(CreateEventFolderChain(master, c.name, path, year)) << c.name;
        // A refused name leaves both outputs as they were, so the caller may go on using its
        // earlier path and year.
        EXPECT_EQ(path, "kept") << c.name;
        EXPECT_EQ(year, c.expectedYear) << c.name;
    }
    EXPECT_FALSE(wxDirExists(master + "2010s")) << "a refused name created folders";

    // A file where the year folder belongs: the decade folder made before it stays.
    ASSERT_TRUE(MakeFolders(master + "2010s"));
    // A plain file of the same name stops the year folder from being made, so the chain fails at
    // its second level, after the name itself was accepted.
    ASSERT_TRUE(WriteTextFile(master + "2010s/2014", "not a folder"));
    wxString path = "kept";
    wxString year;
    EXPECT_FALSE(CreateEventFolderChain(master, "2014 01 New year", path, year));
    EXPECT_EQ(path, "kept");
    // The year is filled in even though the call failed, whereas the path is kept. Only the return
    // value tells whether the folder exists.
    EXPECT_EQ(year, "2014");

    // This time the first level is blocked: "2005 Trip" needs the decade folder "2000s", whose
    // place is taken by a file.
    ASSERT_TRUE(WriteTextFile(master + "2000s", "not a folder"));
    EXPECT_FALSE(CreateEventFolderChain(master, "2005 Trip", path, year));
    EXPECT_EQ(path, "kept");
}

namespace {

// Copies a fixture picture to `target`, making its folders.
void CopyFixture(const char* fixture, const wxString& target)
{
    // A failed ASSERT leaves only this helper, not the test that called it. The test then goes on
    // without the file and fails at its own checks.
    ASSERT_TRUE(MakeFolders(ParentFolder(target)));
    ASSERT_TRUE(wxCopyFile(wxString(VARDELO_FIXTURES_DIR "/camera/") + fixture, target));
}

} // namespace

// The date is looked for in the EXIF data, then in the event folder's name, then in that of the
// year folder. Dates from folders use colons and are as long as the name allows: "2013 07 Beach"
// gives "2013:07". Films and other picture types are dated by folders in the same way, while
// "notes.txt" stays "Unknown".
TEST(PictureNames, PictureDateComesFromExifThenFolderNames)
{
    TempDir temp;
    const wxString m = temp.Path();
    struct Case {
        // The rows that use "PaintTool_sample.jpg" expect dates from folders: it stands for a real
        // JPEG that offers no EXIF date.
        const char* fixture; // nullptr: a file that is not a JPEG
        const char* relative;
        const char* date;
    } cases[] = {
        {"Canon_40D.jpg", "2010s/2019/2019 Misc/01--.JPG", "2008:05:30 15:56:01"},
        // No DateTimeOriginal: DateTime is next.
        {"Canon_40D_photoshop_import.jpg", "2010s/2019/2019 Misc/02--.JPG",
         "2008:07:31 10:05:49"},
        {"PaintTool_sample.jpg", "2010s/2013/2013 07 Beach/01--.JPG", "2013:07"},
        {"PaintTool_sample.jpg", "2010s/2013/2013 07 14 Beach/01--.JPG", "2013:07:14"},
        {"PaintTool_sample.jpg", "2010s/2013/2013 Beach/01--.JPG", "2013"},
        // The day counts only after a month.
        {"PaintTool_sample.jpg", "2010s/2013/2013 Ju 14 Beach/01--.JPG", "2013"},
        // A full stop in the folder's name starts what is read as its extension.
        {"PaintTool_sample.jpg", "2010s/2013/2013 07.14 Beach/01--.JPG", "2013:07"},
        // Not "JPG": the file lies in a type sub-folder.
        {nullptr, "2010s/2013/2013 07 14 Beach/MTS/01--.MTS", "2013:07:14"},
        {"PaintTool_sample.jpg", "2010s/2013/2013 07 14 Beach/jpg/01--.jpg", "2013:07:14"},
        // Another type in the event folder itself is dated by that folder, not by its year's.
        {nullptr, "2010s/2012/2012 07 14 Lake/01--Map.PNG", "2012:07:14"},
        {nullptr, "2010s/2012/2012 07 14 Lake/PNG/02--Map.PNG", "2012:07:14"},
        {nullptr, "2010s/2012/2012 07 Lake/01--Boat.MOV", "2012:07"},
        {"PaintTool_sample.jpg", "2010s/2012/2012 07 14 Lake/03--Lake.jpeg", "2012:07:14"},
        // Neither picture nor film: no date.
        {nullptr, "2010s/2012/2012 07 14 Lake/notes.txt", "Unknown"},
        // No year in the event folder: the year folder's name.
        {"PaintTool_sample.jpg", "2010s/2013/Holidays/01--.JPG", "2013"},
        {nullptr, "2010s/2013/Holidays/MTS/01--.MTS", "2013"},
        // A kept original or an e-mail copy without a date of its own: its picture's folder,
        // never that folder's whole name.
        {nullptr, "2010s/2016/2016 12 10 Christmas market/Original/10--Christmas market.JPG",
         "2016:12:10"},
        {nullptr, "2010s/2016/2016 12 Market/Email/10--Market.JPG", "2016:12"},
        {nullptr, "2010s/2016/Market/Original/10--Market.JPG", "2016"},
    };
    for (const auto& c : cases) {
        const wxString path = m + c.relative;
        if (c.fixture) {
            CopyFixture(c.fixture, path);
        } else {
            // Files without a fixture get plain text as content, so a date can come only from the
            // folders, even under the extension "JPG".
            ASSERT_TRUE(MakeFolders(ParentFolder(path)));
            ASSERT_TRUE(WriteTextFile(path, "not a picture"));
        }
        MessageRecorder recorder;
        EXPECT_EQ(GetPictureDateText(path), c.date) << c.relative;
        // Reading a date must stay silent, also for files that are no pictures.
        EXPECT_TRUE(recorder.Messages().empty()) << c.relative;
    }
}

// With no year in "Unsorted", the folder in the year's place is asked, and "Drop" comes back as if
// it were a date. DropYearText turns that answer into the text for the user; for another date it
// returns an empty text.
TEST(PictureNames, PictureDateOfDropAndRootFolders)
{
    TempDir temp;
    const wxString path = temp.Path() + "Drop/Unsorted/01--.JPG";
    CopyFixture("PaintTool_sample.jpg", path);
    {
        // The inner block ends this recorder before the second one is created, so the two are not
        // active at once and the later check for no messages starts from nothing.
        MessageRecorder recorder;
        const wxString date = GetPictureDateText(path);
        // Told as a window tells it.
        if (!DropYearText(path, date).empty())
            ShowTranslatedMessage(DropYearText(path, date));
        EXPECT_EQ(date, "Drop");
        ASSERT_EQ(recorder.Messages().size(), 1u);
        EXPECT_EQ(recorder.Messages()[0].text, "Year = Drop " + path);
        EXPECT_EQ(recorder.Messages()[0].caption, "Message");
    }
    MessageRecorder recorder;
    // Neither path has a folder above it that could hold a date, and the answer is "Unknown"
    // instead of an error.
    EXPECT_EQ(GetPictureDateText("/01--.JPG"), "Unknown");
    EXPECT_EQ(GetPictureDateText("01--.JPG"), "Unknown");
    EXPECT_EQ(DropYearText("/01--.JPG", "Unknown"), "");
    EXPECT_TRUE(recorder.Messages().empty());
}

// The order is DateTimeOriginal, DateTime, DateTimeDigitized. Each row leaves out one more from
// the front, and with none left the folder's "2013:07" is used. An all-zero value of full length
// still wins over the folder, while the shorter "0000:00:00" does not.
TEST(PictureNames, PictureDateTakesTheFirstExifDateFound)
{
    TempDir temp;
    struct Case {
        const char* original;
        const char* plain;
        const char* digitized;
        const char* date;
    } cases[] = {
        {"2001:01:01 01:01:01", "2002:02:02 02:02:02", "2003:03:03 03:03:03",
         "2001:01:01 01:01:01"},
        {"", "2002:02:02 02:02:02", "2003:03:03 03:03:03", "2002:02:02 02:02:02"},
        {"", "", "2003:03:03 03:03:03", "2003:03:03 03:03:03"},
        {"", "", "", "2013:07"},
        // Taken as stored, whatever its value; a value of another shape is no date.
        {"0000:00:00 00:00:00", "", "", "0000:00:00 00:00:00"},
        {"0000:00:00", "", "", "2013:07"},
    };
    // All rows write to this one path, so a date remembered from an earlier row would show up as a
    // wrong answer.
    const wxString path = temp / "2010s/2013/2013 07 Beach/01--.JPG";
    ASSERT_TRUE(MakeFolders(ParentFolder(path)));
    for (const auto& c : cases) {
        ExifBuilder exif(ExifByteOrder::Motorola);
        // The camera make is written in each row, which gives the EXIF block an entry even when
        // all three dates are left out.
        exif.Make("Cam");
        // An empty text in the table means that the tag is absent from the file, not that it is
        // stored with an empty value.
        if (*c.original)
            exif.DateTimeOriginal(c.original);
        if (*c.plain)
            exif.DateTime(c.plain);
        if (*c.digitized)
            exif.DateTimeDigitized(c.digitized);
        ASSERT_TRUE(JpegBuilder().Soi().Exif(exif).Image(8, 8).WriteTo(path));
        EXPECT_EQ(GetPictureDateText(path), c.date);
    }
}

// A date and time goes with a moved file, "00" parts and all; a date its old folders' names
// gave is read again where the file lies now.
TEST(PictureNames, AMovedFileKeepsItsOwnDateAndTakesItsNewFoldersDate)
{
    TempDir temp;
    const wxString folder = temp.Path() + "2010s/2017/2017 08 01 Summer/";
    // The first two files hold no picture data, so their new date can come only from the event
    // folder: "2017 08 01 Summer" gives "2017:08:01", also from its sub-folders. The third has an
    // EXIF date, which is used when the row's date is not kept.
    const wxString raw = folder + "NEF/02  Market.NEF";
    const wxString original = folder + "Original/03  Market.JPG";
    const wxString picture = folder + "04  Market.JPG";
    ASSERT_TRUE(MakeFolders(folder + "NEF/"));
    ASSERT_TRUE(MakeFolders(folder + "Original/"));
    ASSERT_TRUE(WriteTextFile(raw, "raw data"));
    ASSERT_TRUE(WriteTextFile(original, "no picture data"));
    CopyFixture("Canon_40D.jpg", picture);
    // What counts is the full shape of date and time. "2016:12:10" is taken for a folder's date
    // and replaced, and "2016:12:10 10:00" lacks its seconds and is replaced as well. "0000:00:00
    // 00:00:00" is kept, although the check for writable dates refuses it.
    struct Case {
        const char* rowDate;
        wxString path;
        const char* date;
    } cases[] = {
        {"2016:12:10 10:00:02", original, "2016:12:10 10:00:02"},
        {"2016:00:00 00:00:00", picture, "2016:00:00 00:00:00"},
        {"2016:12:00 00:00:00", picture, "2016:12:00 00:00:00"},
        {"0000:00:00 00:00:00", picture, "0000:00:00 00:00:00"},
        {"2016:12:10", raw, "2017:08:01"},
        {"2016:12", raw, "2017:08:01"},
        {"2016", original, "2017:08:01"},
        {"2016 12 10 Christmas market", original, "2017:08:01"},
        {"Unknown", picture, "2008:05:30 15:56:01"},
        {"", picture, "2008:05:30 15:56:01"},
        {"2016:12:10 10:00", picture, "2008:05:30 15:56:01"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateAfterMove(c.rowDate, c.path), c.date) << c.rowDate;
}
