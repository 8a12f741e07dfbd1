/*
 * Both tests give BreakCaptionLines a measure of their own, so the breaks follow from arithmetic
 * and not from the fonts of the machine. The first compares exact lines, the second checks rules
 * that hold for any correct breaking.
 */
#include "viewing/CaptionLayout.h"

#include <gtest/gtest.h>

namespace {

// Ten pixels per character.
int TenPerCharacter(const wxString& text)
{
    return static_cast<int>(text.length()) * 10;
}

} // namespace

TEST(CaptionLayoutTest, BreaksAtBlanksWordsWiderThanALineAndKeepsAMinimumWidth)
{
    struct Case {
        const char* name;
        const char* text;
        int wrapWidth;
        std::vector<wxString> lines;
    };
    // At 130 pixels 13 characters fit: "aaaa bbbb" takes 90, with " cccc" it would take 140. At
    // 120 the long word is cut after 12 letters, and its rest shares a line with "b". The widths 5
    // and -40 also give 12 letters, so the minimum is at least 120 and below 130.
    const std::vector<Case> cases = {
        {"fits", "Rome at night", 200, {"Rome at night"}},
        {"empty", "", 200, {}},
        {"two lines", "The Colosseum at night with Anna", 200,
         {"The Colosseum at", "night with Anna"}},
        {"breaks at the last blank that fits", "aaaa bbbb cccc dddd eeee", 130,
         {"aaaa bbbb", "cccc dddd", "eeee"}},
        {"a word wider than the line", "Supercalifragilistic", 120,
         {"Supercalifra", "gilistic"}},
        {"a long word between short ones", "a Supercalifragilistic b", 120,
         {"a", "Supercalifra", "gilistic b"}},
        {"width below the minimum", "abcdefghijklmnop", 5, {"abcdefghijkl", "mnop"}},
        {"negative width", "abcdefghijklm", -40, {"abcdefghijkl", "m"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BreakCaptionLines(c.text, c.wrapWidth, TenPerCharacter), c.lines);
    }
}

TEST(CaptionLayoutTest, EveryLineFitsWhateverTheMeasure)
{
    // Wide letters make some single characters wider than half a line.
    auto measure = [](const wxString& text) {
        int width = 0;
        for (wxUniChar c : text)
            width += c == 'W' ? 70 : 9;
        return width;
    };
    // "WW" measures 140 and must be split even inside a word, while "W a" takes 88 and fits.
    const wxString text = "WWWWW a WW bb WWWWWWWWW c";
    const auto lines = BreakCaptionLines(text, 130, measure);
    wxString joined;
    for (const wxString& line : lines) {
        EXPECT_FALSE(line.empty());
        // A single character cannot be broken further, so only longer lines are held to the width.
        if (line.length() > 1) {
            EXPECT_LE(measure(line), 130) << line;
        }
        joined += line;
    }
    // Blanks vanish at the breaks, so both sides are compared without them: no letter may be lost,
    // doubled or moved.
    wxString compact = text;
    compact.Replace(" ", "");
    joined.Replace(" ", "");
    EXPECT_EQ(joined, compact);
}
