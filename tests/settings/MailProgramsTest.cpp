/*
 * Checks how prepared pictures reach a mail program: how their paths become file URLs, which
 * program is recognised and by what name, and which arguments start it. The early tests take the
 * parts one at a time, such as the -compose list, the xdg-email options and the choice of files in
 * a folder. TheChosenProgramGetsTheFilesAsItsEntryAllows then joins them through MailStartFor. No
 * program is started; except for the folder test, which writes small files, the checks compare
 * strings.
 */
#include "settings/MailPrograms.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// The compose list separates files by commas and stands in single quotes, so these two become %2C
// and %27, and the percent sign itself becomes %25. Bytes beyond ASCII are encoded one by one: é
// is C3 A9 in UTF-8 and gives %C3%A9. Spaces, double quotes and semicolons stay as they are.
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
    // The whole list is one argument, quotes included. The comma between the files is a separator,
    // while the one inside "B, C" has become %2C.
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
    // The program part survives and a trailing option such as -mail is dropped. For flatpak the
    // program part is three words long, so cutting after the first word would lose the
    // application. The quoted path with a space comes out as one argument without its quotes.
    for (const Case& c : cases) {
        std::vector<wxString> expected = c.program;
        expected.push_back("-compose");
        expected.push_back(attachment);
        EXPECT_EQ(ComposeArguments(c.command, files), expected) << c.command;
    }
    // An empty result stands for "nothing to start": here because there are no files, and below
    // because the opening quote has no partner.
    EXPECT_TRUE(ComposeArguments("thunderbird", {}).empty());
    EXPECT_TRUE(ComposeArguments("\"thunderbird", files).empty());
}

TEST(MailPrograms, ThunderbirdFamilyAndDisplayNames)
{
    EXPECT_TRUE(IsThunderbirdFamily("/usr/bin/thunderbird"));
    // The family is found inside a longer command too, not just in its first word, which is
    // "flatpak" here.
    EXPECT_TRUE(IsThunderbirdFamily("flatpak run org.mozilla.Thunderbird"));
    EXPECT_TRUE(IsThunderbirdFamily("icedove"));
    EXPECT_FALSE(IsThunderbirdFamily("evolution"));
    EXPECT_EQ(MailProgramDisplayName("/usr/bin/thunderbird"), "Thunderbird");
    // The name comes from the file: folder and extension are cut off and the first letter is
    // raised, so "/opt/mail/geary.bin" gives "Geary".
    EXPECT_EQ(MailProgramDisplayName("/opt/mail/geary.bin"), "Geary");
}

// A program chosen from the list keeps its entry's name when the settings are read again; only
// a program chosen by its file is named after the file.
TEST(MailPrograms, TheChosenProgramIsNamedAsItsDesktopEntry)
{
    // Each entry holds the name to display, the command as it is stored in the settings, and the
    // command with its field code. The look-up below uses the stored form, without "%u".
    const std::vector<MailProgram> programs = {
        {"Default email application of the desktop", "xdg-email", "xdg-email"},
        {"Fake Mail", "fakemail --compose", "fakemail --compose %u"},
    };
    EXPECT_EQ(MailProgramNameOf("fakemail --compose", programs), "Fake Mail");
    EXPECT_EQ(MailProgramNameOf("xdg-email", programs), "Default email application of the desktop");
    EXPECT_EQ(MailProgramNameOf("/opt/mail/geary", programs), "Geary");
    // With no entries to search, the name falls back to the one made from the file, even for a
    // program that a list might know.
    EXPECT_EQ(MailProgramNameOf("fakemail", {}), "Fakemail");
}

TEST(MailPrograms, PreparedPicturesAreTheJpegCopiesOfThePicturesInNameOrder)
{
    TempDir dir;
    // A copy whose picture was deleted by hand, a file set aside and a writer's temporary are
    // no picture's copy.
    for (const char* name : {"02  B.JPG", "01  A.jpg", "notes.txt", "03  C.JPEG", "05  Gone.JPG",
                             "06  F.set-aside.JPG", ".C~07  G.JPG"})
        ASSERT_TRUE(WriteTextFile(dir / name, "x"));
    ASSERT_TRUE(MakeFolders(dir / "04  Folder.JPG/"));
    // Picture names without their extension. "04  Folder" and "notes" are in the set on purpose:
    // the first is a folder on disk and the second a text file, so being in the set is not enough
    // to be chosen. "05  Gone" is left out of the set, which rules out its copy.
    const std::set<wxString> pictures = {"01  A", "02  B", "03  C", "04  Folder", "06  F", "07  G",
                                         "notes"};
    // Two of the eight entries remain. The extension counts in either case, "jpg" or "JPG", but
    // "JPEG" does not. "01" comes before "02" although the files were written in the other order.
    EXPECT_EQ(PreparedEmailPictures(dir.Path(), pictures),
              (std::vector<wxString>{dir / "01  A.jpg", dir / "02  B.JPG"}));
    EXPECT_TRUE(PreparedEmailPictures(dir.Path(), {}).empty());
    // A folder that does not exist gives an empty list, the same as one without copies.
    EXPECT_TRUE(PreparedEmailPictures(dir / "missing/", pictures).empty());
}

TEST(MailPrograms, XdgEmailAttachesEachFileByItsPath)
{
    EXPECT_TRUE(XdgEmailArguments("xdg-email", {}).empty());
    // Each file is an argument of its own after its own --attach, so commas and apostrophes need
    // no encoding here, unlike in the compose list.
    EXPECT_EQ(XdgEmailArguments("/usr/bin/xdg-email", {"/p/01  A, B.JPG", "/p/02  it's.JPG"}),
              (std::vector<wxString>{"/usr/bin/xdg-email", "--attach", "/p/01  A, B.JPG",
                                     "--attach", "/p/02  it's.JPG"}));
    EXPECT_TRUE(IsDesktopDefaultMail("xdg-email"));
    EXPECT_TRUE(IsDesktopDefaultMail("/usr/bin/xdg-email"));
    // The command has to be the plain program, with or without its folder; one added option and it
    // no longer counts as the desktop's default.
    EXPECT_FALSE(IsDesktopDefaultMail("xdg-email --utf8"));
    EXPECT_FALSE(IsDesktopDefaultMail("evolution"));
}

TEST(MailPrograms, EscapedFileUrlsKeepOnlyUnreservedBytes)
{
    // Stricter than FileUrlOf: a space becomes %20 here, while the compose list leaves it alone.
    // Slashes stay, since they separate the folders.
    EXPECT_EQ(EscapedFileUrlOf(wxString::FromUTF8("/p/Email/01  Ann, Bob's 100% Ren\xc3\xa9.JPG")),
              "file:///p/Email/01%20%20Ann%2C%20Bob%27s%20100%25%20Ren%C3%A9.JPG");
    // Letters, digits and the four marks - _ . ~ pass unchanged.
    EXPECT_EQ(EscapedFileUrlOf("/p/a-b_c.d~e/F9.JPG"), "file:///p/a-b_c.d~e/F9.JPG");
}

// Which program gets the files, how, and whether the user is asked and the panel waits.
TEST(MailPrograms, TheChosenProgramGetsTheFilesAsItsEntryAllows)
{
    // The first name holds a comma and spaces, so the expected arguments show which encoding was
    // used: %2C alone for the compose list, %20 and %2C for an entry with URLs, none for plain
    // paths.
    const std::vector<wxString> one = {"/p/Email/01  A, B.JPG"};
    const std::vector<wxString> two = {"/p/Email/01  A, B.JPG", "/p/Email/02  C.JPG"};
    // The four entries cover the four field codes. %U and %u take URLs, %F and %f take paths; the
    // capital letter takes several files and the small one a single file.
    const std::vector<MailProgram> programs = {
        {"Evolution", "evolution", "evolution %U"},
        {"Claws Mail", "claws-mail --compose", "claws-mail --compose %u"},
        {"Sylpheed", "sylpheed --attach", "sylpheed --attach %F"},
        {"Mutt", "\"/opt/my mail/mutt\"", "\"/opt/my mail/mutt\" %f"},
    };
    // When attached is false, the program starts without the files and the user has to add them.
    // confirmAndWait is false just for the Thunderbird row, whose files travel in the compose
    // argument.
    struct Case {
        const char* command;
        std::vector<wxString> files;
        std::vector<wxString> arguments;
        bool attached;
        bool confirmAndWait;
    } cases[] = {
        {"thunderbird -mail", two,
         {"thunderbird", "-compose",
          "attachment='file:///p/Email/01  A%2C B.JPG,file:///p/Email/02  C.JPG'"},
         true, false},
        {"xdg-email", two,
         {"xdg-email", "--attach", two[0], "--attach", two[1]}, true, true},
        {"evolution", two,
         {"evolution", "file:///p/Email/01%20%20A%2C%20B.JPG", "file:///p/Email/02%20%20C.JPG"},
         true, true},
        {"sylpheed --attach", two, {"sylpheed", "--attach", two[0], two[1]}, true, true},
        // One file only fits in "%u" and "%f".
        {"claws-mail --compose", one,
         {"claws-mail", "--compose", "file:///p/Email/01%20%20A%2C%20B.JPG"}, true, true},
        {"claws-mail --compose", two, {"claws-mail", "--compose"}, false, true},
        {"\"/opt/my mail/mutt\"", one, {"/opt/my mail/mutt", one[0]}, true, true},
        {"\"/opt/my mail/mutt\"", two, {"/opt/my mail/mutt"}, false, true},
        // A program chosen by its file has no entry: the user attaches the files.
        {"/opt/mail/geary", two, {"/opt/mail/geary"}, false, true},
        // A command that holds its own field code takes the files by it.
        {"/opt/mail/geary --attach %F", two, {"/opt/mail/geary", "--attach", two[0], two[1]},
         true, true},
        {"\"unterminated", two, {}, false, true},
    };
    for (const Case& c : cases) {
        // The unterminated command gives no arguments at all, yet still reports attached as false
        // and confirmAndWait as true, so a caller must look at the arguments before starting
        // anything.
        const MailStart start = MailStartFor(c.command, programs, c.files);
        EXPECT_EQ(start.Arguments, c.arguments) << c.command;
        EXPECT_EQ(start.Attached, c.attached) << c.command;
        EXPECT_EQ(start.ConfirmAndWait, c.confirmAndWait) << c.command;
    }
}

} // namespace
