#include "platform/TemporaryNames.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <sys/stat.h>

#include <algorithm>

TEST(TemporaryNames, EveryKindIsHiddenAndReadsBackAsTheNameItBecomes)
{
    for (const TemporaryKind kind :
         {TemporaryKind::DateWrite, TemporaryKind::PictureSave, TemporaryKind::Copy}) {
        const wxString name = TemporaryNameFor("02--Paris.JPG", kind);
        EXPECT_EQ(name[0], '.');
        const std::optional<TemporaryName> parsed = ParseTemporaryName(name);
        ASSERT_TRUE(parsed.has_value()) << name;
        EXPECT_EQ(parsed->kind, kind);
        EXPECT_EQ(parsed->fileName, "02--Paris.JPG");
    }
    EXPECT_EQ(TemporaryPathFor("/m/2015 Trip/01  Beach.JPG", TemporaryKind::Copy),
              "/m/2015 Trip/" + TemporaryNameFor("01  Beach.JPG", TemporaryKind::Copy));
}

// Pictures and a user's own hidden files are never taken for temporaries; the unhidden names
// of earlier versions are, but only in the form their writers gave them.
TEST(TemporaryNames, OnlyTheWritersOwnNamesAreRecognised)
{
    struct Case {
        const char* name;
        bool temporary;
        const char* fileName;
    };
    const Case cases[] = {
        {"Christmas.JPG", false, ""},
        {"Dune.JPG", false, ""},
        {"D02.JPG", false, ""},
        {"D02--Paris.JPG", true, "02--Paris.JPG"},
        {"C01  Beach.JPG", true, "01  Beach.JPG"},
        {"C1--Beach.JPG", false, ""},
        {"D1234567--x.JPG", false, ""},
        {"D02--Paris", false, ""},
        {"X02--Paris.JPG", false, ""},
        {"03--D02--Paris.JPG", false, ""},
        {".hidden.JPG", false, ""},
        {".Config.JPG", false, ""},
        {".D02--Paris.JPG", false, ""},
        {".D~", false, ""},
        {".D~x", true, "x"},
        {".K~.notes", true, ".notes"},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<TemporaryName> parsed = ParseTemporaryName(c.name);
        EXPECT_EQ(parsed.has_value(), c.temporary);
        EXPECT_EQ(IsTemporaryName(c.name), c.temporary);
        if (parsed)
            EXPECT_EQ(parsed->fileName, c.fileName);
    }
}

// Only what is certainly ours and certainly not needed goes: a copy's temporary, whose source
// is still whole, a rewrite's hidden temporary whose picture is there, an unhidden one whose
// bytes are the picture's. A rewrite's temporary whose picture is missing may be its only
// copy, and an unhidden name with bytes of its own is somebody's picture.
TEST(TemporaryNames, LeftoversGoOnlyWhenTheyAreCertainlyOursAndNotNeeded)
{
    enum Outcome { Removed, Kept, Differing };
    struct Case {
        wxString name;
        const char* picture; // the bytes of the picture it points to, nullptr: no picture
        const char* bytes;
        Outcome outcome;
    };
    const Case cases[] = {
        {TemporaryNameFor("01--a.JPG", TemporaryKind::DateWrite), "pic", "other", Removed},
        {TemporaryNameFor("02--b.JPG", TemporaryKind::PictureSave), "pic", "pic", Removed},
        {TemporaryNameFor("03--c.JPG", TemporaryKind::Copy), "pic", "part", Removed},
        {TemporaryNameFor("04--d.JPG", TemporaryKind::DateWrite), nullptr, "only", Kept},
        {TemporaryNameFor("05--e.JPG", TemporaryKind::PictureSave), nullptr, "only", Kept},
        {TemporaryNameFor("06--f.JPG", TemporaryKind::Copy), nullptr, "part", Removed},
        {"D07--g.JPG", "same bytes", "same bytes", Removed},
        {"C08  h.JPG", "same bytes", "same bytes", Removed},
        {"D09--IMG_0009.JPG", "the camera's", "the user's own", Differing},
        {"C10  Family.JPG", "family", "familY", Differing},
        {"D11--i.JPG", "", "x", Differing},
        {"D12--j.JPG", nullptr, "only", Kept},
    };
    TempDir folder;
    std::vector<wxString> names;
    for (const Case& c : cases) {
        const std::optional<TemporaryName> temporary = ParseTemporaryName(c.name);
        ASSERT_TRUE(temporary.has_value()) << c.name;
        if (c.picture) {
            ASSERT_TRUE(WriteTextFile(folder / temporary->fileName, c.picture));
        }
        ASSERT_TRUE(WriteTextFile(folder / c.name, c.bytes));
        names.push_back(c.name);
    }
    // Neither a folder under a temporary's name nor a picture's own name is a leftover.
    const wxString inTheWay = TemporaryNameFor("01--a.JPG", TemporaryKind::Copy);
    ASSERT_TRUE(MakeFolders(folder / inTheWay));
    names.push_back(inTheWay);
    names.push_back("01--a.JPG");

    const LeftoverTemporaries result = ClearLeftoverTemporaries(folder.Path(), names);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto in = [&](const std::vector<wxString>& list) {
            return std::find(list.begin(), list.end(), c.name) != list.end();
        };
        EXPECT_EQ(in(result.removed), c.outcome == Removed);
        EXPECT_EQ(in(result.kept), c.outcome == Kept);
        EXPECT_EQ(in(result.differing), c.outcome == Differing);
        if (c.outcome == Removed) {
            EXPECT_FALSE(wxFileExists(folder / c.name));
        } else {
            EXPECT_EQ(ReadWholeFile(folder / c.name), c.bytes);
        }
        if (c.picture) {
            EXPECT_EQ(ReadWholeFile(folder / ParseTemporaryName(c.name)->fileName), c.picture);
        }
    }
    EXPECT_TRUE(wxDirExists(folder / inTheWay));
}
