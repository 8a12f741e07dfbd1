/*
 * Pins down how a picture file name is split into number, caption and extension, and how the
 * caption alone is searched and rewritten. Most tests run a table of names through one function
 * and stream the failing name, so a new rule usually means a new row. Functions that may leave a
 * name alone return an optional, and an empty one means there was nothing to change.
 */
#include "maintenance/CaptionText.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Accented literals go through here because a plain narrow literal is converted to wxString with
// the current locale's encoding.
wxString U(const char* utf8)
{
    return wxString::FromUTF8(utf8);
}

} // namespace

TEST(CaptionText, SplitsNumberCaptionAndExtension)
{
    struct Case {
        const char* name;
        const char* number;
        const char* caption;
        const char* extension;
    };
    // The separator, two spaces or "--", stays with the number. One digit is not enough to make a
    // number, so "1  Paris" is all caption.
    const std::vector<Case> cases = {
        {"0012  Paris -- Louvre.JPG", "0012  ", "Paris -- Louvre", ".JPG"},
        {"01--Paris.JPG", "01--", "Paris", ".JPG"},
        {"01  A -- B.JPG", "01  ", "A -- B", ".JPG"},
        {"123456  X.MOV", "123456  ", "X", ".MOV"},
        {"1  Paris.JPG", "", "1  Paris", ".JPG"},
        {"IMG_1234.JPG", "", "IMG_1234", ".JPG"},
        {"0012  Paris", "0012  ", "Paris", ""},
    };
    for (const Case& c : cases) {
        const PictureNameParts parts = SplitPictureName(c.name);
        EXPECT_EQ(parts.number, c.number) << c.name;
        EXPECT_EQ(parts.caption, c.caption) << c.name;
        EXPECT_EQ(parts.extension, c.extension) << c.name;
        // No character may be lost in the split: "01--" + "Paris" + ".JPG" must give back
        // "01--Paris.JPG".
        EXPECT_EQ(parts.Joined(), c.name);
    }
}

TEST(CaptionText, WordsOfTheCaptionOnly)
{
    struct Case {
        wxString name;
        std::vector<wxString> words;
    };
    // Lower-case "nuit" counts right after the parenthesis but not after "la". A hyphenated name
    // stays one word, and "JPG" counts in the caption but not as the extension.
    const std::vector<Case> cases = {
        {"0012  Paris, Tour Eiffel (nuit).JPG", {"Paris", "Tour", "Eiffel", "nuit"}},
        {"0012  Paris (la nuit).JPG", {"Paris"}},
        {"0012  Saint-Malo 2010-2012 a l'Eglise.JPG", {"Saint-Malo"}},
        // The first word after a "--" number separator is a word like the others.
        {"0012--Paris.JPG", {"Paris"}},
        {"0012  Paris -- Louvre.JPG", {"Paris", "Louvre"}},
        {"0012  Rue de la Paix.JPG", {"Paix"}},
        {U("0012  Élodie, Åsa.JPG"), {U("Élodie"), U("Åsa")}},
        {"0012  JPG.JPG", {"JPG"}},
        {"0012--.JPG", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaptionWords(c.name), c.words) << c.name;
}

TEST(CaptionText, ReplacesWholeWordsOfTheCaptionWithoutRegardToCase)
{
    struct Case {
        wxString name;
        wxString find;
        wxString replacement;
        wxString expected; // empty: nothing found
    };
    // A hyphen belongs to the word and an apostrophe ends it, so "Pari" is not found in
    // "Saint-Pari" while "Eglise" is found in "l'Eglise". The search text is literal: "P%s" does
    // not match "Paris".
    const std::vector<Case> cases = {
        {"0001  Pari.JPG", "Pari", "Paris", "0001  Paris.JPG"},
        {"0001  Paris.JPG", "Pari", "Paris", ""},
        {"0001  Pari, pari et PARI.JPG", "pari", "Paris", "0001  Paris, Paris et Paris.JPG"},
        {"0001  Saint-Pari.JPG", "Pari", "Paris", ""},
        {"0001  l'Eglise.JPG", "Eglise", U("Église"), U("0001  l'Église.JPG")},
        {"0001  Photo JPG.JPG", "JPG", "Jpeg", "0001  Photo Jpeg.JPG"},
        {"0001  Photo.JPG", "JPG", "Jpeg", ""},
        {"0012  Tour.JPG", "0012", "13", ""},
        {U("0001  ÉLODIE.JPG"), U("élodie"), U("Élodie"), U("0001  Élodie.JPG")},
        {"0001  Marianne, Paula.JPG", "anne, paul", "Anne-Paul", ""},
        {"0001  Anne, Paul -- Plage.JPG", "anne, paul", "Anne-Paul", "0001  Anne-Paul -- Plage.JPG"},
        {"0001  100% (a_b).JPG", "a_b", "ab", "0001  100% (ab).JPG"},
        {"0001  Paris.JPG", "P%s", "x", ""},
    };
    for (const Case& c : cases) {
        const auto result = ReplaceInCaption(c.name, c.find, c.replacement);
        // An empty expected name stands for no result, not for a result that is empty.
        if (c.expected.empty())
            EXPECT_FALSE(result.has_value()) << c.name << " / " << c.find;
        else
            EXPECT_EQ(result.value_or("(none)"), c.expected) << c.name << " / " << c.find;
    }
}

TEST(CaptionText, CommaPairTrimAndConversion)
{
    EXPECT_EQ(ConvertCommaPair(TrimCommaPair("Anne, Paul")), "Anne-Paul");
    EXPECT_EQ(ConvertCommaPair(TrimCommaPair("Anne,Paul")), "Anne-Paul");
    EXPECT_EQ(TrimCommaPair(",Anne, Paul ,"), "Anne, Paul ");
    EXPECT_EQ(TrimCommaPair(",Anne, Paul, "), "Anne, Paul");
    // Once a comma with a space is present, a bare comma stays; it becomes a hyphen only when it
    // is the sole kind, as in "Anne,Paul".
    EXPECT_EQ(ConvertCommaPair("Anne, Paul,Eve"), "Anne-Paul,Eve");
    EXPECT_EQ(ConvertCommaPair("Anne, Paul, Eve"), "Anne-Paul-Eve");
}

TEST(CaptionText, LegendNormalisation)
{
    EXPECT_EQ(NormalizedLegendName("01--Paris-Louvre.JPG", {}).value_or(""), "01--Paris, Louvre.JPG");
    EXPECT_EQ(NormalizedLegendName("01  Anne et Paul -- Plage.JPG", {}).value_or(""),
              "01  Anne, Paul -- Plage.JPG");
    // The listed name keeps its own hyphen, so only the one before "Plage" turns into a comma.
    EXPECT_EQ(NormalizedLegendName("01  Saint-Malo-Plage.JPG", {"Saint-Malo"}).value_or(""),
              "01  Saint-Malo, Plage.JPG");
    EXPECT_FALSE(NormalizedLegendName("01  Paris -- Louvre.JPG", {}).has_value());
    EXPECT_FALSE(NormalizedLegendName("01  Paris.JPG", {}).has_value());
}
