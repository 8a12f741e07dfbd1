/*
 * Checks the lookups that turn an image name into a picture built into the program. Two tables of
 * names and sizes drive most of the tests: FindEmbeddedBitmap must serve the first table,
 * FindCompiledImage must serve both, and FindEmbeddedIcon is tried separately on a few names.
 * Beyond presence and size, the tests require that no two names share a picture, that button
 * images carry transparency, and that near-miss names give an invalid result instead of a close
 * match.
 */
#include "resources/EmbeddedBitmaps.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <set>
#include <string>

namespace {

// Every image the main panel and its splash screen ask for, with the size they are drawn at.
struct ExpectedImage {
    const char* name;
    int width;
    int height;
};

// Names are lookup keys, so they must match the built-in ones letter for letter. That includes
// RetouchDiabled.xpm, because OnlyExactNamesAreFound expects the spelling RetouchDisabled.xpm to
// fail.
const ExpectedImage kPanelImages[] = {
    {"ToStart1.xpm", 32, 32},       {"ToStart1Disabled.xpm", 32, 32},
    {"ToStart10.xpm", 32, 32},      {"ToStart10Disabled.xpm", 32, 32},
    {"ToTarget.xpm", 32, 32},       {"ToTargetDisabled.xpm", 32, 32},
    {"ToEnd10.xpm", 32, 32},        {"ToEnd10Disabled.xpm", 32, 32},
    {"ToEnd1.xpm", 32, 32},         {"ToEnd1Disabled.xpm", 32, 32},
    {"Del.xpm", 32, 32},            {"DelDisabled.xpm", 32, 32},
    {"SearchGo1.xpm", 32, 32},      {"SearchGo1Disabled.xpm", 32, 32},
    {"Rotate90.xpm", 32, 32},       {"Rotate90Disabled.xpm", 32, 32},
    {"Rotate180.xpm", 32, 32},      {"Rotate180Disabled.xpm", 32, 32},
    {"Rotate270.xpm", 32, 32},      {"Rotate270Disabled.xpm", 32, 32},
    {"Restore.xpm", 32, 32},        {"RestoreDisabled.xpm", 32, 32},
    {"ShowDate.xpm", 32, 32},       {"HideDate.xpm", 32, 32},
    {"ShowDateDisabled.xpm", 32, 32}, {"InsertDate.xpm", 32, 32},
    {"InsertDateDisabled.xpm", 32, 32}, {"Retouch.xpm", 32, 32},
    {"RetouchDiabled.xpm", 32, 32}, {"MailReduction.xpm", 32, 32},
    {"MailReductionDisabled.xpm", 32, 32}, {"Mail.xpm", 32, 32},
    {"MailDisabled.xpm", 32, 32},   {"Splash5.xpm", 600, 450},
};

// The images of the dialogs and viewers.
const ExpectedImage kOtherImages[] = {
    {"vardelo.xpm", 32, 32},        {"Back.xpm", 32, 32},
    {"BackDisabled.xpm", 32, 32},   {"Resume.xpm", 32, 32},
    {"ResumeDisabled.xpm", 32, 32}, {"Matrix.xpm", 32, 32},
    {"FullScreen.xpm", 32, 32},     {"ecb32.xpm", 32, 32},
    {"MinusMini.xpm", 16, 16},      {"MinusMiniDisabled.xpm", 16, 16},
    {"PlusMini.xpm", 16, 16},       {"PlusMiniDisabled.xpm", 16, 16},
    {"TreeRootIcon.xpm", 16, 16},   {"TreeFolderIcon.xpm", 16, 16},
    {"Etoile.xpm", 48, 48},         {"EtoileNordSeul.xpm", 48, 48},
    {"EtoileEstSeul.xpm", 48, 48},  {"EtoileOuestSeul.xpm", 48, 48},
    {"EtoileSudSeul.xpm", 48, 48},  {"EtoileNord_SudDisabled.xpm", 48, 48},
    {"EtoileEst_OuestDisabled.xpm", 48, 48}, {"EtoileNord_EstDisabled.xpm", 48, 48},
    {"EtoileNord_OuestDisabled.xpm", 48, 48}, {"EtoileSud_EstDisabled.xpm", 48, 48},
    {"EtoileSud_OuestDisabled.xpm", 48, 48}, {"EtoileNordDisabled.xpm", 48, 48},
    {"EtoileEstDisabled.xpm", 48, 48}, {"EtoileSudDisabled.xpm", 48, 48},
    {"EtoileOuestDisabled.xpm", 48, 48},
};

// Returns the raw RGB bytes as a string so that a set can compare whole pictures. A 32x32 image
// gives 32 * 32 * 3 = 3072 bytes. Alpha is stored apart from these bytes, so images differing only
// in alpha count as equal.
std::string Pixels(const wxBitmap& bitmap)
{
    const wxImage image = bitmap.ConvertToImage();
    // The length is passed explicitly because a black pixel is three zero bytes, which would end a
    // C string early.
    return std::string(reinterpret_cast<const char*>(image.GetData()),
                       static_cast<size_t>(image.GetWidth()) * image.GetHeight() * 3);
}

} // namespace

TEST(EmbeddedBitmaps, EveryPanelImageIsFoundAtItsSize)
{
    for (const auto& expected : kPanelImages) {
        const wxBitmap bitmap = FindEmbeddedBitmap(expected.name);
        // Stops at the first missing image, since an invalid bitmap has no size to read.
        ASSERT_TRUE(bitmap.IsOk()) << expected.name;
        EXPECT_EQ(bitmap.GetWidth(), expected.width) << expected.name;
        EXPECT_EQ(bitmap.GetHeight(), expected.height) << expected.name;
    }
    // The loop proves that each row is found; the equal count makes the test fail when a name is
    // added to the lookup without a row here.
    EXPECT_EQ(EmbeddedBitmapNames().size(), std::size(kPanelImages));
}

TEST(EmbeddedBitmaps, EveryNameShowsItsOwnPicture)
{
    // Two names bound to one picture would give a button the wrong image, or a disabled
    // button its enabled look.
    std::set<std::string> seen;
    for (const auto& expected : kPanelImages)
        EXPECT_TRUE(seen.insert(Pixels(FindEmbeddedBitmap(expected.name))).second)
            << expected.name << " repeats another image";
    // The set still holds the panel pictures, so a dialog image that copies a panel image fails
    // too.
    for (const auto& expected : kOtherImages)
        EXPECT_TRUE(seen.insert(Pixels(FindCompiledImage(expected.name))).second)
            << expected.name << " repeats another image";
}

TEST(EmbeddedBitmaps, EveryCompiledImageIsFoundAtItsSize)
{
    // Generic because the two arrays differ in length and therefore in type. A failed ASSERT_TRUE
    // leaves only the lambda, so the second table is still checked after a failure in the first.
    const auto expectFound = [](const auto& table) {
        for (const auto& expected : table) {
            const wxBitmap bitmap = FindCompiledImage(expected.name);
            ASSERT_TRUE(bitmap.IsOk()) << expected.name;
            EXPECT_EQ(bitmap.GetWidth(), expected.width) << expected.name;
            EXPECT_EQ(bitmap.GetHeight(), expected.height) << expected.name;
        }
    };
    expectFound(kPanelImages);
    expectFound(kOtherImages);
    // Etoile.xpm is in the table, but neither a change of case nor a dropped extension may reach
    // it.
    EXPECT_FALSE(FindCompiledImage("etoile.xpm").IsOk());
    EXPECT_FALSE(FindCompiledImage("Etoile").IsOk());
}

TEST(EmbeddedBitmaps, ButtonImagesLetThePanelShowThrough)
{
    for (const auto& expected : kPanelImages) {
        // Skips the 600x450 splash image, which need not be transparent.
        if (expected.width != 32)
            continue;
        const wxImage image = FindEmbeddedBitmap(expected.name).ConvertToImage();
        // Either form of transparency will do: a mask or an alpha channel.
        EXPECT_TRUE(image.HasMask() || image.HasAlpha()) << expected.name;
    }
}

TEST(EmbeddedBitmaps, OnlyExactNamesAreFound)
{
    // The last two names are real images that FindCompiledImage does find; here they must fail
    // because they lie outside the panel's set.
    for (const char* name : {"del.xpm", "DEL.XPM", "Del", "Del.XPM", "RetouchDisabled.xpm",
                             " Del.xpm", "Del.xpm ", "", "vardelo.xpm", "Matrix.xpm"})
        EXPECT_FALSE(FindEmbeddedBitmap(name).IsOk()) << '"' << name << '"';
}

TEST(EmbeddedBitmaps, ProgramIconIsFoundByItsNameOnly)
{
    const wxIcon icon = FindEmbeddedIcon("vardelo.xpm");
    ASSERT_TRUE(icon.IsOk());
    EXPECT_EQ(icon.GetWidth(), 32);
    EXPECT_EQ(icon.GetHeight(), 32);
    EXPECT_FALSE(FindEmbeddedIcon("Vardelo.xpm").IsOk());
    // A valid panel bitmap name is still not an icon name.
    EXPECT_FALSE(FindEmbeddedIcon("Del.xpm").IsOk());
}
