#include "platform/TemporaryNames.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <sys/stat.h>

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

TEST(TemporaryNames, LeftoversGoWhereTheirPictureIsWholeAndStayWhereItIsMissing)
{
    TempDir folder;
    const auto put = [&](const wxString& name) { ASSERT_TRUE(WriteTextFile(folder / name, "x")); };
    put("01--Paris.JPG");
    put(TemporaryNameFor("01--Paris.JPG", TemporaryKind::DateWrite));
    put("C01--Paris.JPG");
    put(TemporaryNameFor("02--Lost.JPG", TemporaryKind::PictureSave));
    put(TemporaryNameFor("03--Part.JPG", TemporaryKind::Copy));
    put("Christmas.JPG");
    // A folder under a temporary's name is not a leftover file.
    ASSERT_TRUE(MakeFolders(folder / TemporaryNameFor("01--Paris.JPG", TemporaryKind::Copy)));

    std::vector<wxString> names = {"01--Paris.JPG",
                                   TemporaryNameFor("01--Paris.JPG", TemporaryKind::DateWrite),
                                   "C01--Paris.JPG",
                                   TemporaryNameFor("02--Lost.JPG", TemporaryKind::PictureSave),
                                   TemporaryNameFor("03--Part.JPG", TemporaryKind::Copy),
                                   TemporaryNameFor("01--Paris.JPG", TemporaryKind::Copy),
                                   "Christmas.JPG"};
    const LeftoverTemporaries result = ClearLeftoverTemporaries(folder.Path(), names);
    const std::vector<wxString> removed = {
        TemporaryNameFor("01--Paris.JPG", TemporaryKind::DateWrite), "C01--Paris.JPG",
        TemporaryNameFor("03--Part.JPG", TemporaryKind::Copy)};
    EXPECT_EQ(result.removed, removed);
    EXPECT_EQ(result.kept,
              std::vector<wxString>{TemporaryNameFor("02--Lost.JPG", TemporaryKind::PictureSave)});
    for (const wxString& name : removed)
        EXPECT_FALSE(wxFileExists(folder / name)) << name;
    EXPECT_TRUE(wxFileExists(folder / TemporaryNameFor("02--Lost.JPG", TemporaryKind::PictureSave)));
    EXPECT_TRUE(wxFileExists(folder / "01--Paris.JPG"));
    EXPECT_TRUE(wxFileExists(folder / "Christmas.JPG"));
    EXPECT_TRUE(wxDirExists(folder / TemporaryNameFor("01--Paris.JPG", TemporaryKind::Copy)));
}
