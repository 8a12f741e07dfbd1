/*
 * Checks the start-up steps that work on files: carrying an older settings file over into a new
 * one, and finding which folders below a base folder count as further master folders. The text
 * conversion is tested on plain strings first, then the whole takeover on real files in a
 * temporary folder, where both the returned state and the bytes on disk are compared. The folder
 * tests build small trees the same way and look at the resulting names and paths.
 */
#include "base/MasterFolders.h"
#include "base/SettingsTakeOver.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <sys/stat.h>

namespace {

TEST(SettingsTakeOver, DropsTheStructureLinesAndEndsEveryLineWithCrLf)
{
    // Matching is case-sensitive, so "noAutoStructure" does not contain "autoStructure" and needs
    // its own case. A last line without an ending, like "b", still gains CR LF, while empty input
    // stays empty.
    struct Case {
        const char* name;
        std::string old;
        std::string taken;
    } cases[] = {
        {"line feeds", "Vardelo version: 4.0\nautoStructure\nFile version: 3.00\n",
         "Vardelo version: 4.0\r\nFile version: 3.00\r\n"},
        {"both words, any place", "a\r\nnoAutoStructure\r\nx autoStructure y\r\nb", "a\r\nb\r\n"},
        {"letter case counts", "AutoStructure\nNOAUTOSTRUCTURE\n", "AutoStructure\r\nNOAUTOSTRUCTURE\r\n"},
        {"carriage returns alone", "a\rb\r", "a\r\nb\r\n"},
        {"empty lines stay", "a\n\nb\n", "a\r\n\r\nb\r\n"},
        {"byte-order mark", "\xEF\xBB\xBF" "Base Master folder: /Bilder/\n", "Base Master folder: /Bilder/\r\n"},
        {"single-byte text", "Base Master folder: /Photos/\xE9t\xE9\n",
         "Base Master folder: /Photos/\xC3\xA9t\xC3\xA9\r\n"},
        {"UTF-8 text", "Base Master folder: /Photos/\xC3\xA9t\xC3\xA9\n",
         "Base Master folder: /Photos/\xC3\xA9t\xC3\xA9\r\n"},
        {"empty", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TakenOverSettingsText(c.old), c.taken) << c.name;
}

TEST(SettingsTakeOver, HappensOnlyWhenTheNewFileIsMissingAndKeepsTheOldOne)
{
    TempDir data;
    const wxString oldPath = data / "Vardelo4.ini";
    const wxString newPath = data / "Vardelo5.ini";
    // With no old file there is nothing to take over, and no empty new file may appear.
    EXPECT_EQ(TakeOverOldSettings(oldPath, newPath), SettingsTakeOver::NotNeeded);
    EXPECT_FALSE(wxFileName::Exists(newPath));

    WriteTextFile(oldPath, "one\nautoStructure\ntwo");
    EXPECT_EQ(TakeOverOldSettings(oldPath, newPath), SettingsTakeOver::Done);
    EXPECT_EQ(ReadWholeFile(newPath), "one\r\ntwo\r\n");
    EXPECT_EQ(ReadWholeFile(oldPath), "one\nautoStructure\ntwo");
    struct stat st {};
    ASSERT_EQ(stat(newPath.fn_str(), &st), 0);
    // The mask strips the file-type bits; 0600 lets only the owner read and write.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The new file, once there, is never written from the old one again.
    WriteTextFile(newPath, "changed since");
    EXPECT_EQ(TakeOverOldSettings(oldPath, newPath), SettingsTakeOver::NotNeeded);
    EXPECT_EQ(ReadWholeFile(newPath), "changed since");
}

TEST(SettingsTakeOver, AFailedWriteLeavesNothingBehind)
{
    TempDir data;
    const wxString oldPath = data / "Vardelo4.ini";
    WriteTextFile(oldPath, "one\n");
    // The new file's folder is a file: nothing can be written there.
    WriteTextFile(data / "sub", "");
    EXPECT_EQ(TakeOverOldSettings(oldPath, data / "sub/Vardelo5.ini"), SettingsTakeOver::Failed);
    EXPECT_EQ(ReadWholeFile(data / "sub"), "");
    EXPECT_EQ(ReadWholeFile(oldPath), "one\n");
}

TEST(MasterFolders, OnlyFurtherMasterFoldersAreListedInNameOrder)
{
    TempDir base;
    for (const char* name : {"2010s", "2020s", "Family", "Old.db", "Notes.dat", "My Corvane",
                             ".hidden", "lost+found", "Archive", "Locked", "1999x", "20ab",
                             "abc"})
        MakeFolders(base / name);
    WriteTextFile(base / "Vardelo5.db", "");
    WriteTextFile(base / "Zeta", "a file, not a folder");
    ASSERT_EQ(symlink((base / "Family").fn_str(), (base / "Link").fn_str()), 0);

    wxArrayString list;
    list.Add("Principal");
    // Returning false leaves a folder out. The path must arrive without a trailing slash, or
    // "Locked" would not match.
    ListFurtherMasterFolders(base.Path(), list, [&](const wxString& path) {
        return !path.EndsWith("Locked");
    });
    const std::vector<wxString> got(list.begin(), list.end());
    // "Principal" stays first because only the added names are sorted. Capitals precede small
    // letters, so "abc" follows "Family". "20ab" is kept although "1999x" and "2010s" are not, and
    // the link to "Family" is skipped.
    EXPECT_EQ(got, (std::vector<wxString>{"Principal", "20ab", "Archive", "Family", "abc"}));
}

TEST(MasterFolders, SubFoldersAndTheirPaths)
{
    TempDir base;
    EXPECT_FALSE(HasSubFolders(base.Path()));
    WriteTextFile(base / "file", "");
    EXPECT_FALSE(HasSubFolders(base.Path()));
    MakeFolders(base / ".hidden");
    // A hidden folder counts here, though the listing above passes over it.
    EXPECT_TRUE(HasSubFolders(base.Path()));
    EXPECT_FALSE(HasSubFolders(base / "missing/"));

    EXPECT_EQ(FurtherMasterFolderPath("/m/", "Family"), "/m/Family/");
    // Names that are empty or would not lead to a folder directly below the base give an empty
    // path.
    EXPECT_EQ(FurtherMasterFolderPath("/m/", ".."), "");
    EXPECT_EQ(FurtherMasterFolderPath("/m/", "a/b"), "");
    EXPECT_EQ(FurtherMasterFolderPath("/m/", ""), "");
}

} // namespace
