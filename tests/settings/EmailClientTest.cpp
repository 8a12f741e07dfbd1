/*
 * Checks which mail programs the email client dialog offers and which name and command line it
 * hands back. Desktop entries written into an XdgScope act as the installed programs. The dialog
 * reads them while it is constructed, so the entries and PATH have to be in place before that.
 * When no mail program is found, the dialog lets the user pick a program file instead of showing
 * the list.
 */
#include "settings/EmailClient.h"

#include "support/MessageRecorder.h"
#include "support/WindowDriver.h"
#include "support/XdgScope.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace {

wxArrayString Texts(std::initializer_list<const char*> texts)
{
    wxArrayString array;
    for (const char* text : texts)
        array.Add(text);
    return array;
}

// Only the test's own programs can run: the desktop's own "xdg-email" is not offered.
void OnlyTestPrograms(const XdgScope& xdg)
{
    wxSetEnv("PATH", xdg.bin.Path());
}

// Answers the program file question with a preset path, so no file window opens. The path is read
// when the Browse button is clicked, so a test may set it after making the dialog.
class ScriptedEmailClient : public EmailClient {
public:
    using EmailClient::EmailClient;
    wxString AskProgramFile() override { return answer; }
    wxString answer;
};

TEST(EmailClientDialog, ListsTheMailProgramsAndHandsBackTheChosenCommand)
{
    XdgScope xdg;
    OnlyTestPrograms(xdg);
    XdgScope::Entry(xdg.home, "evolution.desktop", MailEntry("Evolution", "evolution %U"));
    XdgScope::Entry(xdg.second, "thunderbird.desktop",
                    MailEntry("Thunderbird Mail", "\"/opt/Mozilla Thunderbird/thunderbird\" -mail %u"));
    ScriptedEmailClient dialog(nullptr, "Email");
    EXPECT_EQ(dialog.GetId(), EmailClient::DialogId);
    // Checked before the modal loop starts: the list is already filled by the constructor, with
    // entries from both the home and the second folder.
    EXPECT_EQ(dialog.ClientList->GetStrings(), (Texts({"Evolution", "Thunderbird Mail"})));
    const int answer = RunModal(dialog, [&] {
        EXPECT_TRUE(dialog.ClientList->IsShown());
        EXPECT_FALSE(dialog.BrowseButton->IsShown());
        EXPECT_FALSE(dialog.OkButton->IsEnabled());
        ClickListEntry(dialog.ClientList, 1);
        EXPECT_TRUE(dialog.OkButton->IsEnabled());
        ClickButton(dialog.OkButton);
    });
    EXPECT_EQ(answer, wxID_OK);
    EXPECT_EQ(dialog.Data.DisplayName, "Thunderbird Mail");
    // The placeholder %u is dropped from the command, while the -mail option stays. The quotes
    // stay as well, because the path contains a blank and would otherwise fall apart into two
    // words.
    EXPECT_EQ(dialog.Data.CommandLine, "\"/opt/Mozilla Thunderbird/thunderbird\" -mail");
}

TEST(EmailClientDialog, WithoutMailProgramsAProgramFileIsChosen)
{
    XdgScope xdg;
    // This program handles http links and not mail, so it must not be listed, and the dialog falls
    // back to choosing a file.
    XdgScope::Entry(xdg.first, "browser.desktop",
                    "[Desktop Entry]\nType=Application\nName=Browser\nExec=browser %u\n"
                    "MimeType=x-scheme-handler/http;\n");
    ScriptedEmailClient dialog(nullptr, "Email");
    dialog.answer = "/usr/lib/thunderbird/thunderbird.bin";
    const int answer = RunModal(dialog, [&] {
        EXPECT_FALSE(dialog.ClientList->IsShown());
        EXPECT_TRUE(dialog.BrowseButton->IsShown());
        EXPECT_EQ(dialog.BrowseButton->GetLabel(), "Select application");
        EXPECT_TRUE(dialog.ChosenFileText->IsShown());
        EXPECT_TRUE(dialog.ChosenFileText->IsEmpty());
        EXPECT_FALSE(dialog.OkButton->IsEnabled());
        ClickButton(dialog.BrowseButton);
        // The display name is made from the file name: folder and extension are dropped and the
        // first letter becomes a capital. The command line keeps the full path unchanged.
        EXPECT_EQ(dialog.ChosenFileText->GetValue(), "Thunderbird");
        ClickButton(dialog.OkButton);
    });
    EXPECT_EQ(answer, wxID_OK);
    EXPECT_EQ(dialog.Data.DisplayName, "Thunderbird");
    EXPECT_EQ(dialog.Data.CommandLine, "/usr/lib/thunderbird/thunderbird.bin");
}

TEST(EmailClientDialog, ACommandWithALineBreakIsRefusedWithAMessage)
{
    XdgScope xdg;
    OnlyTestPrograms(xdg);
    // The entry escapes a line feed as "\n"; inside the quotes it stays in the command.
    XdgScope::Entry(xdg.home, "broken.desktop", MailEntry("Broken", "\"/opt/mail\\nx\" %u"));
    XdgScope::Entry(xdg.home, "evolution.desktop", MailEntry("Evolution", "evolution %U"));
    MessageRecorder messages;
    ScriptedEmailClient dialog(nullptr, "Email");
    // The entry with the bad command is still listed; its command is refused only when OK is
    // clicked.
    ASSERT_EQ(dialog.ClientList->GetStrings(), (Texts({"Broken", "Evolution"})));
    bool stayedOpen = false;
    const int answer = RunModal(dialog, [&] {
        ClickListEntry(dialog.ClientList, 0);
        ClickButton(dialog.OkButton);
        // Noted right after the refusal, while the loop still runs, because after the second OK
        // the dialog is closed either way.
        stayedOpen = dialog.IsModal();
        ClickListEntry(dialog.ClientList, 1);
        ClickButton(dialog.OkButton);
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(answer, wxID_OK);
    EXPECT_EQ(dialog.Data.CommandLine, "evolution");
    // Exactly one message: the valid second choice is accepted silently.
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_TRUE(messages.Texts()[0].StartsWith("A line break or another control character"));
}

TEST(EmailClientDialog, TheDesktopsDefaultIsOfferedFirstWhenXdgEmailCanRun)
{
    XdgScope xdg;
    OnlyTestPrograms(xdg);
    xdg.Program("xdg-email");
    // Made before a mail entry exists. The second dialog below is needed because the first one
    // does not take up entries written after its construction.
    ScriptedEmailClient none(nullptr, "Email");
    // No mail program: no default either, the program file is chosen.
    EXPECT_TRUE(none.Programs.empty());
    EXPECT_TRUE(none.BrowseButton->IsShown());

    XdgScope::Entry(xdg.home, "evolution.desktop", MailEntry("Evolution", "evolution %U"));
    ScriptedEmailClient dialog(nullptr, "Email");
    EXPECT_EQ(dialog.ClientList->GetStrings(),
              (Texts({"Default email application of the desktop", "Evolution"})));
    const int answer = RunModal(dialog, [&] {
        ClickListEntry(dialog.ClientList, 0);
        ClickButton(dialog.OkButton);
    });
    EXPECT_EQ(answer, wxID_OK);
    EXPECT_EQ(dialog.Data.DisplayName, "Default email application of the desktop");
    // The default entry hands back the bare program name, without a path or arguments.
    EXPECT_EQ(dialog.Data.CommandLine, "xdg-email");
}

TEST(EmailClientDialog, AProgramFileWithALineBreakIsRefused)
{
    XdgScope xdg;
    MessageRecorder messages;
    ScriptedEmailClient dialog(nullptr, "Email");
    // Here the path holds a real line feed, not an escaped one as in a desktop entry. It is
    // refused as soon as the file is picked, so the field stays empty and OK stays disabled.
    dialog.answer = "/opt/mail\nx";
    RunModal(dialog, [&] {
        ClickButton(dialog.BrowseButton);
        EXPECT_TRUE(dialog.ChosenFileText->IsEmpty());
        EXPECT_FALSE(dialog.OkButton->IsEnabled());
        ClickButton(dialog.FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(messages.Texts().size(), 1u);
}

TEST(EmailClientDialog, NothingIsHandedBackBeforeAChoiceOrAfterCancel)
{
    XdgScope xdg;
    XdgScope::Entry(xdg.home, "evolution.desktop", MailEntry("Evolution", "evolution %U"));
    ScriptedEmailClient dialog(nullptr, "Email");
    // A marker value: finding it unchanged at the end shows that a cancelled dialog does not write
    // to its data.
    dialog.Data.CommandLine = "kept";
    const int answer = RunModal(dialog, [&] {
        // Nothing is selected yet, so this click must leave the dialog open; Cancel then ends it.
        ClickButton(dialog.OkButton);
        EXPECT_TRUE(dialog.IsModal());
        ClickButton(dialog.FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(answer, wxID_CANCEL);
    EXPECT_EQ(dialog.Data.CommandLine, "kept");
}

} // namespace
