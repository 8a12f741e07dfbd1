/*
 * Checks how picture captions are built, taken apart, searched and remembered. A list entry is a
 * number of a given width, then two blanks before text or "--" when there is none, and the text
 * may start with a prefix that ends in " -- ". Most tests feed plain strings to free functions and
 * share no state. The captions list and the search are the exceptions, where each step depends on
 * what earlier calls left or returned.
 */
#include "mainpanel/CaptionFields.h"
#include "mainpanel/CaptionsList.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

TEST(CaptionFields, PrefixFromField)
{
    // Blanks around the typed text are trimmed before " -- " is added. A field that still shows
    // its hint, or is empty, gives no prefix.
    EXPECT_EQ(PrefixFromField("  Paris ", "Prefix"), "Paris -- ");
    EXPECT_EQ(PrefixFromField("Prefix", "Prefix"), "");
    EXPECT_EQ(PrefixFromField("Postfix", "Postfix"), "");
    EXPECT_EQ(PrefixFromField("", "Prefix"), "");
    // Emptiness is judged before trimming, so three blanks still give a bare separator.
    EXPECT_EQ(PrefixFromField("   ", "Prefix"), " -- ");
}

TEST(CaptionFields, CaptionedName)
{
    struct Case {
        wxString old;
        int width;
        wxString prefix, caption, expected;
    };
    // The width says how many leading digits survive. The separator after them is chosen anew:
    // "007--" becomes "007  Paris -- Eiffel" once there is text, and an entry left without any
    // goes back to "007--".
    const std::vector<Case> cases = {
        {"007  Old caption", 3, "", "Beach", "007  Beach"},
        {"007  Old caption", 3, "", "", "007--"},
        {"007--", 3, "Paris -- ", "Eiffel", "007  Paris -- Eiffel"},
        {"007  Old caption", 3, "Paris -- ", "", "007  Paris -- "},
        {"12--", 2, "", "Anna", "12  Anna"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaptionedName(c.old, c.width, c.prefix, c.caption), c.expected) << c.old;
}

TEST(CaptionFields, ChooseRenameCaption)
{
    struct Case {
        const char* name;
        std::vector<wxString> entries;
        wxString field, prefix;
        std::optional<wxString> expected;
    };
    // An empty optional means no entry settles a caption, which differs from an empty caption.
    // With a prefix typed, the entry's own caption wins over the field, so "Ignored" is not used.
    const std::vector<Case> cases = {
        {"field text untrimmed", {"007  Old"}, " Beach ", "", wxString(" Beach ")},
        {"entry with prefix takes the trimmed field", {"007  Rome -- Forum"}, " Beach ", "",
         wxString("Beach")},
        {"prefix typed keeps the first entry's caption", {"007  Old caption", "008  Other"},
         "Ignored", "Paris -- ", wxString("Old caption")},
        {"entry with prefix and empty field passed over", {"007  A -- B", "008--"}, "", "Paris -- ",
         std::nullopt},
        {"nothing to apply", {"007--", "008  x"}, "", "", std::nullopt},
        {"second entry decides", {"007  A -- B", "008  Old"}, "", "Paris -- ", wxString("Old")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChooseRenameCaption(c.entries, c.field, c.prefix, 3), c.expected);
    }
}

TEST(CaptionFields, PrefixParts)
{
    EXPECT_EQ(WithoutPrefix("012  Rome -- Forum", 3), "012  Forum");
    EXPECT_EQ(WithoutPrefix("012  Forum", 3), "012  Forum");
    // The prefix comes back with its separator, so it can be put in front of a caption as it is.
    EXPECT_EQ(PrefixPartOf("012  Rome -- Forum", 3), "Rome -- ");
    EXPECT_EQ(PrefixPartOf("012  Colosseum", 3), "");
}

TEST(CaptionFields, CaptionOfEntry)
{
    // An empty prefix argument still strips the "Holiday -- " found in the entry.
    EXPECT_EQ(CaptionOfEntry("03--Holiday -- Anna", "", 2), "Anna");
    EXPECT_EQ(CaptionOfEntry("03--Holiday -- Anna", "Holiday -- ", 2), "Anna");
    EXPECT_EQ(CaptionOfEntry("03  Beach", "", 2), "Beach");
    EXPECT_EQ(CaptionOfEntry("003  Beach", "Paris -- ", 3), "Beach");
}

TEST(CaptionFields, InsertCaptionWord)
{
    struct Case {
        wxString text;
        long cursor;
        wxString expected;
    };
    // The cursor counts the characters before the insertion. At 5 in "Anna Bob" the blank just
    // before it turns into ", ", and another ", " follows the word unless it ends the text, as at
    // 8.
    const std::vector<Case> cases = {
        {"", 0, "Carl"},
        {"Anna Bob", 5, "Anna, Carl, Bob"},
        {"Anna Bob", 8, "Anna Bob, Carl"},
        {"Anna Bob", 0, "Carl, Anna Bob"},
        {"Anna, Bob", 6, "Anna, Carl, Bob"},  // a blank after a comma adds nothing
        {"Anna,Bob", 5, "Anna, Carl, Bob"},   // a comma adds two blanks, then folded
        {"AnnaBob", 4, "Anna, Carl, Bob"},    // any other character adds ", "
        {"AnnaBob", 2, "AnCarl, naBob"},      // nothing is added at positions up to 2
    };
    for (const Case& c : cases)
        EXPECT_EQ(InsertCaptionWordText(c.text, c.cursor, "Carl"), c.expected)
            << c.text << " at " << c.cursor;
}

TEST(CaptionFields, FindListItemComparesExactlyThenLowered)
{
    const std::vector<wxString> entries = {"01  Rome", "02  Paris", "03  paris by night", L"04  \u00c9T\u00c9"};
    EXPECT_EQ(FindListItem(entries, "paris", 0), 1);
    // The start index is included in the search.
    EXPECT_EQ(FindListItem(entries, "paris", 2), 2);
    // Letters beyond ASCII are lowered by the character type of the locale in use.
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    // The locale name was copied first because a later setlocale call may overwrite the returned
    // text. Where this locale is not installed the check is skipped.
    if (std::setlocale(LC_CTYPE, "C.UTF-8")) {
        EXPECT_EQ(FindListItem(entries, L"\u00e9t\u00e9", 0), 3);
    }
    std::setlocale(LC_CTYPE, previous.c_str());
    EXPECT_EQ(FindListItem(entries, "London", 0), -1);
    // Starting at 4, just past the last entry, finds nothing: this search does not wrap.
    EXPECT_EQ(FindListItem(entries, "Rome", 4), -1);
}

TEST(CaptionFields, SearchWrapsAround)
{
    const std::vector<wxString> entries = {"01  Paris", "02  Rome", "03  Paris", "04  Rome"};
    int index = NextSearchMatch(entries, "paris", "", 0);
    EXPECT_EQ(index, 0);
    // Repeating the same text searches from the entry after the given index, so 0 leads to 2, and
    // from 2 it wraps back to 0.
    index = NextSearchMatch(entries, "paris", "paris", index);
    EXPECT_EQ(index, 2);
    index = NextSearchMatch(entries, "paris", "paris", index);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(NextSearchMatch(entries, "Rome", "paris", 2), 1); // a new text starts at the top
    EXPECT_EQ(NextSearchMatch(entries, "Rome", "Rome", 3), 1);   // after the last entry
    EXPECT_EQ(NextSearchMatch(entries, "Oslo", "", 0), -1);
    EXPECT_EQ(NextSearchMatch(entries, "", "", 0), -1);
}

TEST(CaptionsList, MostRecentFirstAtMost25NoCaseDuplicates)
{
    CaptionsList list("Available captions");
    EXPECT_TRUE(list.Add("Beach"));
    EXPECT_TRUE(list.Add("Anna"));
    EXPECT_EQ(list.Entries(), (std::vector<wxString>{"Available captions", "Anna", "Beach"}));
    // Refused are a known caption in other case, the title itself and an empty text. The refused
    // "BEACH" does not move "Beach" to the front, which the order below relies on.
    EXPECT_FALSE(list.Add("BEACH"));
    EXPECT_FALSE(list.Add("available CAPTIONS"));
    EXPECT_FALSE(list.Add(""));
    EXPECT_EQ(list.Captions().size(), 2u);

    // 23 more captions join the two present and reach the limit of 25 exactly, so nothing is
    // dropped yet.
    for (int i = 0; i < 23; ++i)
        list.Add(wxString::Format("c%d", i));
    ASSERT_EQ(list.Captions().size(), 25u);
    EXPECT_EQ(list.Captions().back(), "Beach");
    EXPECT_TRUE(list.Add("newest"));
    ASSERT_EQ(list.Captions().size(), 25u);
    EXPECT_EQ(list.Captions().front(), "newest");
    EXPECT_EQ(list.Captions().back(), "Anna"); // Beach, the oldest, was dropped
    // The title comes on top of the 25 captions and does not count towards the limit.
    EXPECT_EQ(list.Entries().size(), 26u);

    list.Clear();
    EXPECT_EQ(list.Entries(), (std::vector<wxString>{"Available captions"}));
}
