#include "settings/MailPrograms.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(MailPrograms, FileUrlsEncodeWhatWouldEndTheListAndNonAscii)
{
    struct Case {
        const char* path;
        const char* url;
    } cases[] = {
        {"/home/ann/Email/01  Beach.JPG", "file:///home/ann/Email/01  Beach.JPG"},
        {"/p/Email/02  Ann, Bob.JPG", "file:///p/Email/02  Ann%2C Bob.JPG"},
        {"/p/Email/03  100% sun.JPG", "file:///p/Email/03  100%25 sun.JPG"},
        {"/p/Email/04  Ann's dog.JPG", "file:///p/Email/04  Ann%27s dog.JPG"},
        {"/p/Email/05  Ren\xc3\xa9.JPG", "file:///p/Email/05  Ren%C3%A9.JPG"},
        {"/p/Email/06  A\"; touch x.JPG", "file:///p/Email/06  A\"; touch x.JPG"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileUrlOf(wxString::FromUTF8(c.path)), c.url) << c.path;
}

TEST(MailPrograms, ComposeArgumentsKeepTheProgramPartAndListTheFiles)
{
    const std::vector<wxString> files = {"/p/Email/01  A.JPG", "/p/Email/02  B, C.JPG"};
    const wxString attachment = "attachment='file:///p/Email/01  A.JPG,file:///p/Email/02  B%2C C.JPG'";
    struct Case {
        const char* command;
        std::vector<wxString> program;
    } cases[] = {
        {"thunderbird", {"thunderbird"}},
        {"/usr/bin/thunderbird -mail", {"/usr/bin/thunderbird"}},
        {"\"/opt/Mozilla Thunderbird/thunderbird\" -mail", {"/opt/Mozilla Thunderbird/thunderbird"}},
        {"flatpak run org.mozilla.Thunderbird -mailto", {"flatpak", "run", "org.mozilla.Thunderbird"}},
    };
    for (const Case& c : cases) {
        std::vector<wxString> expected = c.program;
        expected.push_back("-compose");
        expected.push_back(attachment);
        EXPECT_EQ(ComposeArguments(c.command, files), expected) << c.command;
    }
    EXPECT_TRUE(ComposeArguments("thunderbird", {}).empty());
    EXPECT_TRUE(ComposeArguments("\"thunderbird", files).empty());
}

TEST(MailPrograms, ThunderbirdFamilyAndDisplayNames)
{
    EXPECT_TRUE(IsThunderbirdFamily("/usr/bin/thunderbird"));
    EXPECT_TRUE(IsThunderbirdFamily("flatpak run org.mozilla.Thunderbird"));
    EXPECT_TRUE(IsThunderbirdFamily("icedove"));
    EXPECT_FALSE(IsThunderbirdFamily("evolution"));
    EXPECT_EQ(MailProgramDisplayName("/usr/bin/thunderbird"), "Thunderbird");
    EXPECT_EQ(MailProgramDisplayName("/opt/mail/geary.bin"), "Geary");
}

TEST(MailPrograms, PreparedPicturesAreTheJpegFilesInNameOrder)
{
    TempDir dir;
    for (const char* name : {"02  B.JPG", "01  A.jpg", "notes.txt", "03  C.JPEG"})
        ASSERT_TRUE(WriteTextFile(dir / name, "x"));
    ASSERT_TRUE(MakeFolders(dir / "04  Folder.JPG/"));
    EXPECT_EQ(PreparedEmailPictures(dir.Path()),
              (std::vector<wxString>{dir / "01  A.jpg", dir / "02  B.JPG"}));
    EXPECT_TRUE(PreparedEmailPictures(dir / "missing/").empty());
}

TEST(MailPrograms, XdgEmailAttachesEachFileByItsPath)
{
    EXPECT_TRUE(XdgEmailArguments({}).empty());
    EXPECT_EQ(XdgEmailArguments({"/p/01  A, B.JPG", "/p/02  it's.JPG"}),
              (std::vector<wxString>{"xdg-email", "--attach", "/p/01  A, B.JPG", "--attach",
                                     "/p/02  it's.JPG"}));
}

} // namespace
