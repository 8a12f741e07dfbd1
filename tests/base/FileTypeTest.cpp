#include "base/FileType.h"

#include <gtest/gtest.h>

TEST(FileType, ExtensionIsTheTextAfterTheLastFullStop)
{
    struct Case {
        const char* name;
        bool has;
        const char* stem;
        const char* extension;
    } cases[] = {
        {"a.b.jpg", true, "a.b", "jpg"}, {"noext", false, "", ""}, {".hidden", false, "", ""},
        {"ends.", false, "", ""},        {".a.mov", true, ".a", "mov"},
    };
    for (const Case& c : cases) {
        wxString stem, extension;
        EXPECT_EQ(SplitFileName(c.name, stem, extension), c.has) << c.name;
        if (c.has) {
            EXPECT_EQ(stem, c.stem);
            EXPECT_EQ(extension, c.extension);
        }
    }
}

TEST(FileType, OddExtensionsGiveOneTypeWhateverTheLanguage)
{
    struct Case {
        const char* name; // UTF-8
        const char* type; // UTF-8
    } cases[] = {
        {"Dr. M\xC3\xBCller", " M\xC3\xBCLLER"},
        {"x.\xC3\xA9t\xC3\xA9", "\xC3\xA9T\xC3\xA9"},
        {"x.jp\xC3\xA9g", "JP\xC3\xA9G"},
        {"x.\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC"},
        {"a.b.c.Nef", "NEF"},
        {"IMG_0001", ""},
        {"ends.", ""},
        {".jpg", ""},
        {".hidden.jpg", "JPG"},
        {"a.JPEG", "JPG"},
        {"a.jpeg", "JPG"},
        {"a.JpEg", "JPG"},
        {"a.jPg", "JPG"},
        {"a.JPEG2", "JPEG2"},
        {"/photos/2010s/2013/2013 x/a.b/c.mov", "MOV"},
        {"/photos/2010s/2013/2013 x.jpg/c", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileTypeOf(wxString::FromUTF8(c.name)), wxString::FromUTF8(c.type)) << c.name;
    EXPECT_EQ(PictureExtension(wxString::FromUTF8("m\xC3\xBCller")),
              wxString::FromUTF8("M\xC3\xBCLLER"));
    EXPECT_EQ(PictureExtension("jpeg"), "JPG");
    EXPECT_EQ(PictureExtension(""), "");
}
