/*
 * Exercises the reading and writing of desktop entry command lines and the search for programs and
 * mail handlers. The first tests are tables of input and expected output: value escapes, splitting
 * of Exec lines, placement of files at field codes, and joining that must survive a split. The
 * later ones build real files under temporary folders and check which entries are found and what
 * is read from them. Expected values are compared as whole argument lists, so a lost, added or
 * merged argument fails a case.
 */
#include "platform/DesktopEntries.h"

#include "support/TempDir.h"
#include "support/XdgScope.h"

#include <gtest/gtest.h>
#include <wx/utils.h>


namespace {

// Splits a line that is expected to be valid. The check is the non-fatal kind, since the fatal one
// cannot be used in a function that returns a value, so a failed split is reported and the
// comparison in the caller still runs.
std::vector<wxString> Split(const wxString& exec)
{
    std::vector<wxString> arguments;
    EXPECT_TRUE(SplitExecLine(exec, arguments)) << exec;
    return arguments;
}

// Only known escapes are replaced. An unknown one such as \q keeps its backslash, and so does a
// lone backslash at the end of the value, where there is no next character to look at.
TEST(DesktopEntries, StringEscapesOfAValue)
{
    struct Case {
        const char* value;
        const char* expected;
    } cases[] = {
        {"plain", "plain"},
        {R"(a\sb)", "a b"},
        {R"(line\nnext\ttab\rret)", "line\nnext\ttab\rret"},
        {R"(back\\slash)", R"(back\slash)"},
        {R"(other\q)", R"(other\q)"},
        {R"(ends\)", R"(ends\)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnescapeDesktopValue(c.value), c.expected) << c.value;
}

// With no files to open, a word that is just a field code vanishes, while "--file=%f" keeps its
// fixed part as "--file=". An empty quoted string still counts as an argument. Codes are dropped
// only outside quotes: in %u"x"%U"%f"y both outer codes go, the quoted %f stays as text and the
// pieces join to "x%fy". A percent sign followed by a quote is plain text, and %% gives one
// percent sign, so "x"%%f ends as "x%f".
TEST(DesktopEntries, ExecLinesSplitByTheQuotingRules)
{
    struct Case {
        const char* exec;
        std::vector<wxString> expected;
    } cases[] = {
        {"thunderbird %u", {"thunderbird"}},
        {"/usr/bin/thunderbird -mail %U", {"/usr/bin/thunderbird", "-mail"}},
        {"  evolution   %U  ", {"evolution"}},
        {R"("/opt/Mail Program/mail" --compose %u)", {"/opt/Mail Program/mail", "--compose"}},
        {R"(prog "a \"quoted\" \$word \`x\` \\ end")", {"prog", R"(a "quoted" $word `x` \ end)"}},
        {"prog 100%% --file=%f", {"prog", "100%", "--file="}},
        {"prog %i %c %k %F %D %N %v %m x", {"prog", "x"}},
        {R"(prog "%u")", {"prog", "%u"}},
        {R"(prog "")", {"prog", ""}},
        {"flatpak run org.mozilla.Thunderbird -mail %u",
         {"flatpak", "run", "org.mozilla.Thunderbird", "-mail"}},
        // A quoted part leaves the rest of its word open to field codes.
        {R"(a"b"%f)", {"ab"}},
        {R"(mailer --attach="x"%u)", {"mailer", "--attach=x"}},
        {R"(prog %u"x"%U"%f"y)", {"prog", "x%fy"}},
        {R"(prog ""%f)", {"prog", ""}},
        {R"(prog %"f" "x"%%f)", {"prog", "%f", "x%f"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Split(c.exec), c.expected) << c.exec;
}

// The lower-case codes take one file and the upper-case ones a list, with f and F giving paths and
// u and U giving URLs. The flag tells the caller whether the files reached the command. It is
// false when there are none, when two meet a single-file code, or when the code sits inside a word
// or quotes; the split itself still succeeds in those cases.
TEST(DesktopEntries, FilesGoWhereTheFieldCodesTakeThem)
{
    const std::vector<wxString> paths = {"/p/a b.JPG", "/p/c.JPG"};
    const std::vector<wxString> urls = {"file:///p/a%20b.JPG", "file:///p/c.JPG"};
    struct Case {
        const char* exec;
        size_t files;
        std::vector<wxString> expected;
        bool passed;
    } cases[] = {
        {"mail --attach %F -x", 2, {"mail", "--attach", paths[0], paths[1], "-x"}, true},
        {"mail %U", 2, {"mail", urls[0], urls[1]}, true},
        {"mail %u", 1, {"mail", urls[0]}, true},
        {"mail %f", 1, {"mail", paths[0]}, true},
        // A single-file code cannot take two; codes inside a word or quotes take none.
        {"mail %u", 2, {"mail"}, false},
        {"mail --files=%F", 2, {"mail", "--files="}, false},
        {R"(mail "%F")", 2, {"mail", "%F"}, false},
        {"mail %F", 0, {"mail"}, false},
        {"mail %i %U", 2, {"mail", urls[0], urls[1]}, true},
    };
    for (const Case& c : cases) {
        std::vector<wxString> arguments;
        // Starts as the opposite of the expected answer, so a call that never writes the flag
        // fails the case.
        bool passed = !c.passed;
        // Takes the first c.files elements of both lists, so a case may ask for at most two; zero
        // gives empty lists.
        const std::vector<wxString> somePaths(paths.begin(), paths.begin() + c.files);
        const std::vector<wxString> someUrls(urls.begin(), urls.begin() + c.files);
        ASSERT_TRUE(SplitExecLineWithFiles(c.exec, somePaths, someUrls, arguments, passed));
        EXPECT_EQ(arguments, c.expected) << c.exec;
        EXPECT_EQ(passed, c.passed) << c.exec;
    }
    // Stale contents and a true flag go in, to show that a failed split clears both and leaves
    // nothing of a half-read command.
    std::vector<wxString> arguments{"left over"};
    bool passed = true;
    EXPECT_FALSE(SplitExecLineWithFiles(R"(mail "open %F)", paths, urls, arguments, passed));
    EXPECT_TRUE(arguments.empty());
    EXPECT_FALSE(passed);
}

TEST(DesktopEntries, AnUnterminatedQuoteIsNoCommand)
{
    std::vector<wxString> arguments{"left over"};
    EXPECT_FALSE(SplitExecLine(R"(prog "open)", arguments));
    EXPECT_TRUE(arguments.empty());
}

// Joining has to quote or escape whatever splitting would interpret. "%u" is the telling case:
// written unescaped it would be taken as a field code and disappear, and the empty argument would
// be lost without quotes.
TEST(DesktopEntries, JoinedCommandsSplitBackIntoTheSameArguments)
{
    const std::vector<std::vector<wxString>> cases = {
        {"/usr/bin/thunderbird"},
        {"/opt/My Mail/mail", "-x"},
        {"prog", "100%", "%u"},
        {"prog", R"(a"b)", "$HOME", "`id`", R"(back\slash)", "semi;colon", ""},
        {"/tmp/\"; touch x", "é"},
    };
    for (const auto& arguments : cases) {
        const wxString line = JoinExecLine(arguments);
        EXPECT_EQ(Split(line), arguments) << line;
    }
    // A word without special characters is written as it is, with no quotes around it.
    EXPECT_EQ(JoinExecLine({"/usr/bin/thunderbird"}), "/usr/bin/thunderbird");
}

std::vector<wxString> Names(const std::vector<DesktopEntry>& entries)
{
    std::vector<wxString> names;
    for (const DesktopEntry& entry : entries)
        names.push_back(entry.Name);
    return names;
}

// Folders are searched as home, first, second, and a file name is settled by the first folder that
// has it. The home b-mail.desktop therefore hides the one in first. The same holds for
// hidden.desktop: the copy marked Hidden=true yields no entry itself, yet still blocks the visible
// copy in second.
TEST(DesktopEntries, MailHandlersAreFoundInSearchOrderTheFirstOfANameWinning)
{
    XdgScope xdg;
    xdg.Program("present");
    XdgScope::Entry(xdg.home, "b-mail.desktop", MailEntry("Home Mail", "homemail %u"));
    XdgScope::Entry(xdg.first, "b-mail.desktop", MailEntry("Shadowed Mail", "other %u"));
    XdgScope::Entry(xdg.first, "a-mail.desktop", MailEntry("First Mail", "first %u"));
    XdgScope::Entry(xdg.first, "hidden.desktop",
                    MailEntry("Hidden Mail", "hidden %u", "Hidden=true\n"));
    XdgScope::Entry(xdg.second, "hidden.desktop", MailEntry("Revealed Mail", "hidden %u"));
    XdgScope::Entry(xdg.second, "tryexec-missing.desktop",
                    MailEntry("Missing Mail", "missing %u", "TryExec=missing\n"));
    XdgScope::Entry(xdg.second, "tryexec-present.desktop",
                    MailEntry("Present Mail", "present %u", "TryExec=present\n"));
    XdgScope::Entry(xdg.second, "browser.desktop",
                    "[Desktop Entry]\nType=Application\nName=Browser\nExec=browser %u\n"
                    "MimeType=text/html;x-scheme-handler/http;\n");
    // The line holds nothing but a field code, so no program is left once it is split.
    XdgScope::Entry(xdg.second, "no-command.desktop", MailEntry("Empty Mail", "%u"));
    XdgScope::Entry(xdg.second, "bad-quote.desktop", MailEntry("Broken Mail", "\"mail %u"));
    XdgScope::Entry(xdg.second, "link.desktop",
                    "[Desktop Entry]\nType=Link\nName=Link Mail\nURL=mailto:x\n"
                    "MimeType=x-scheme-handler/mailto;\n");
    XdgScope::Entry(xdg.second, "notes.txt", MailEntry("Not An Entry", "notes %u"));

    const std::vector<DesktopEntry> entries = FindEntriesFor("x-scheme-handler/mailto");
    EXPECT_EQ(Names(entries),
              (std::vector<wxString>{"Home Mail", "First Mail", "Present Mail"}));
    // Stops the test here if nothing was found, because the next line indexes the first element.
    ASSERT_FALSE(entries.empty());
    // Exec is kept as written, field code included; splitting is left to a later step.
    EXPECT_EQ(entries[0].Exec, "homemail %u");
}

// A bare name is searched for in the program folders, and a full path is checked directly. Being
// present is not enough: "plain" exists in the same folder as "tool" but cannot be executed.
TEST(DesktopEntries, ProgramsAreLookedForAsPathsOrInThePathFolders)
{
    XdgScope xdg;
    xdg.Program("tool");
    ASSERT_TRUE(WriteTextFile(xdg.bin / "plain", "not executable"));
    EXPECT_TRUE(ProgramCanRun("tool"));
    EXPECT_TRUE(ProgramCanRun(xdg.bin / "tool"));
    EXPECT_FALSE(ProgramCanRun("plain"));
    EXPECT_FALSE(ProgramCanRun("absent"));
    EXPECT_FALSE(ProgramCanRun("sub/tool"));
    EXPECT_FALSE(ProgramCanRun(""));
}

} // namespace

// One bad line costs only that line. The name with bytes F4 90 80 80, which would encode U+110000,
// and the name of a megabyte are both skipped, so the earlier "Mail" stands; a valid later name
// does replace it.
TEST(DesktopEntries, AByteOrderMarkAnyLineEndsAndOddLinesCostNoEntry)
{
    TempDir dir;
    const std::string entry = "[Desktop Entry]\nType=Application\nName=Mail\nExec=mail %u\n"
                              "MimeType=x-scheme-handler/mailto;\n";
    std::string crlf;
    for (const char c : entry)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    struct Case {
        const char* what;
        std::string text;
        const char* name;
    } cases[] = {
        {"plain", entry, "Mail"},
        {"byte-order mark", "\xEF\xBB\xBF" + entry, "Mail"},
        {"CR LF", crlf, "Mail"},
        {"a name beyond U+10FFFF", entry + "Name=M\xF4\x90\x80\x80il\n", "Mail"},
        {"a line of 100 MB", std::string(100 * 1024 * 1024, 'N') + "\n" + entry, "Mail"},
        {"a name line too long", entry + "Name=" + std::string(1024 * 1024, 'x') + "\n", "Mail"},
        {"a later name", entry + "Name=Other\n", "Other"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteTextFile(dir / "mail.desktop", c.text));
        // A fresh entry for each case, so no value read in an earlier pass can satisfy the checks.
        DesktopEntry read;
        ASSERT_TRUE(ReadDesktopEntry(dir / "mail.desktop", read)) << c.what;
        EXPECT_EQ(read.Name, c.name) << c.what;
        EXPECT_EQ(read.Exec, "mail %u") << c.what;
        EXPECT_EQ(read.MimeTypes, std::vector<wxString>{"x-scheme-handler/mailto"}) << c.what;
    }
    DesktopEntry read;
    EXPECT_FALSE(ReadDesktopEntry(dir / "missing.desktop", read));
}
