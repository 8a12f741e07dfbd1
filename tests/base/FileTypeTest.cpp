/*
 * Checks how a file's type is derived from its name and what follows from that type. SplitFileName
 * finds the extension, and FileTypeOf and PictureExtension give its normalized form, in which JPEG
 * becomes JPG. KindOfFile then tells whether the file is a picture, how it is dated and whether it
 * belongs in a type folder. DatingFolderOf and IsOfFolderType compare that type with folder names.
 * The tests use names and paths only, so no files are needed on disk.
 */
#include "base/FileType.h"

#include <gtest/gtest.h>

TEST(FileType, ExtensionIsTheTextAfterTheLastFullStop)
{
    struct Case {
        const char* name;
        // Needs text on both sides of the last full stop: ".hidden" has none before it and "ends."
        // none after it, so neither has an extension.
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
        // Without an extension only the result is checked; what the two output strings then hold
        // is left open.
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
        // Only the letters a to z are raised, and other characters stay as they are, as is the
        // space in " M...". In these literals a hex escape runs on through following hex digits,
        // so a letter from a to f right after one would need a split literal.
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
    // Decoding as UTF-8 explicitly keeps the table independent of the locale the tests run in.
    // Full stops in folder names do not count: "2013 x.jpg/c" has no type.
    for (const Case& c : cases)
        EXPECT_EQ(FileTypeOf(wxString::FromUTF8(c.name)), wxString::FromUTF8(c.type)) << c.name;
    // PictureExtension takes the bare extension instead of a name, but follows the same rules for
    // letters and JPEG.
    EXPECT_EQ(PictureExtension(wxString::FromUTF8("m\xC3\xBCller")),
              wxString::FromUTF8("M\xC3\xBCLLER"));
    EXPECT_EQ(PictureExtension("jpeg"), "JPG");
    EXPECT_EQ(PictureExtension(""), "");
}

TEST(FileType, EachTypeSaysWhetherItIsAPictureWhereItLiesAndHowItIsDated)
{
    struct Case {
        const char* name;
        const char* type;
        bool picture;
        // Only JPG is dated by Exif. Other pictures, MOV among them, take the date of their event
        // folder, and files that are no pictures have no dating.
        FileDating dating;
        // True for everything but the main type, even for a file without an extension.
        bool inTypeFolder;
        bool mainType;
    } cases[] = {
        {"01--Lake.JPG", "JPG", true, FileDating::Exif, false, true},
        {"/m/2010s/2013/2013 Lake/01--Lake.jpeg", "JPG", true, FileDating::Exif, false, true},
        {"01--Lake.PNG", "PNG", true, FileDating::EventFolder, true, false},
        {"01--Boat.mov", "MOV", true, FileDating::EventFolder, true, false},
        {"01--Lake.NEF", "NEF", true, FileDating::EventFolder, true, false},
        {"notes.txt", "TXT", false, FileDating::None, true, false},
        {"IMG_0001", "", false, FileDating::None, true, false},
    };
    for (const Case& c : cases) {
        const FileTypeKind kind = KindOfFile(c.name);
        EXPECT_EQ(kind.type, c.type) << c.name;
        EXPECT_EQ(kind.picture, c.picture) << c.name;
        EXPECT_EQ(kind.dating, c.dating) << c.name;
        EXPECT_EQ(kind.inTypeFolder, c.inTypeFolder) << c.name;
        EXPECT_EQ(IsMainTypeFile(c.name), c.mainType) << c.name;
    }
}

TEST(FileType, AFileIsDatedByItsEventFolderAboveItsOwnTypeFolder)
{
    struct Case {
        const char* path;
        // The last folder is dropped if it names the file's own type, so "jpg" goes for a .jpeg
        // file, while "MOV" stays for a PNG. At most one level is dropped: Original/Original still
        // leaves one Original.
        const char* folder;
    } cases[] = {
        {"/m/2010s/2012/2012 07 14 Lake/01--Lake.JPG", "/m/2010s/2012/2012 07 14 Lake/"},
        {"/m/2010s/2012/2012 07 14 Lake/01--Map.PNG", "/m/2010s/2012/2012 07 14 Lake/"},
        {"/m/2010s/2012/2012 07 14 Lake/PNG/01--Map.png", "/m/2010s/2012/2012 07 14 Lake/"},
        {"/m/2010s/2012/2012 07 14 Lake/jpg/01--Lake.jpeg", "/m/2010s/2012/2012 07 14 Lake/"},
        {"/m/2010s/2012/2012 07 14 Lake/MOV/01--Map.PNG", "/m/2010s/2012/2012 07 14 Lake/MOV/"},
        // A kept original and an e-mail copy are of their picture's day.
        {"/m/2010s/2012/2012 07 14 Lake/Original/01--Lake.JPG", "/m/2010s/2012/2012 07 14 Lake/"},
        {"/m/2010s/2012/2012 07 14 Lake/Email/01--Lake.JPG", "/m/2010s/2012/2012 07 14 Lake/"},
        {"/m/2010s/2012/2012 07 14 Lake/Original/Original/01--Lake.JPG",
         "/m/2010s/2012/2012 07 14 Lake/Original/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DatingFolderOf(c.path), c.folder) << c.path;
}

// A file is of its folder's type when the folder's name names its type in any letter case;
// the user's own folders ("Fav") and the main type name none.
TEST(FileType, AFileIsOfTheTypeItsFolderNames)
{
    struct FileCase {
        const char* folder;
        const char* file;
        // JPG files give false even in a folder called "JPG", although DatingFolderOf does skip
        // such a folder. A file without an extension, like "clip", belongs to no folder's type.
        bool of;
    } files[] = {
        {"NEF", "02  Beach.NEF", true},  {"nef", "02  Beach.NEF", true},
        {"HEIC", "06--IMG.heic", true},  {"M2TS", "00000.M2TS", true},
        {"MOV", "02  Beach.JPG", false}, {"Fav", "05--Best.JPG", false},
        {"FAV", "05--Best.JPG", false},  {"JPG", "05--Best.JPG", false},
        {"Nef", "02  Beach.NEF", true},  {"jpeg", "05--Best.jpeg", false},
        {"MOV", "clip", false},
    };
    for (const FileCase& c : files)
        EXPECT_EQ(IsOfFolderType(c.folder, c.file), c.of) << c.folder << " " << c.file;
}
