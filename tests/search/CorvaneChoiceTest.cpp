/*
 * Drives the collection dialog modally in its two modes, choosing an existing collection and
 * making a new folder. A test fills the dialog's Data, starts it through RunModal with a block of
 * user actions, and reads the end code and Data.ChosenFolder once it has closed. Messages meant
 * for the user are gathered by a recorder and compared as text. The last test measures the window
 * itself, to see that it fits above its anchor on a low screen.
 */
#include "search/CorvaneChoice.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"
#include "support/WindowManager.h"
#include "support/WindowDriver.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

namespace {

// Gives each test its own small collection tree, message recorder and dialog. The tree is made in
// SetUp, before Start points the dialog at it.
class CorvaneChoiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakeFolders(root / "Family/Cousins"));
        ASSERT_TRUE(MakeFolders(root / "Friends.2019"));
    }
    // Sets the mode, the root and the anchor; it has to run before RunModal. A test may still
    // change single values of Data in between, as the two later ones do.
    void Start(bool newFolder)
    {
        dialog.Data.CollectionsRoot = root.Path();
        dialog.Data.NewFolderMode = newFolder;
        dialog.Data.Anchor = wxPoint(100, 700);
    }
    void Pick(int index)
    {
        // Setting a selection from code sends no event in wxWidgets, so the event a user's click
        // would cause is built and sent by hand.
        dialog.List()->SetSelection(index);
        wxCommandEvent select(wxEVT_LISTBOX, CorvaneChoice::ListId);
        select.SetInt(index);
        dialog.ProcessWindowEvent(select);
    }

    TempDir root;
    MessageRecorder messages;
    CorvaneChoice dialog{nullptr, "Corvane collections"};
};

TEST_F(CorvaneChoiceTest, ChooseModeListsEveryFolderAndHandsBackTheChosenOne)
{
    Start(false);
    const int code = RunModal(dialog, [&] {
        const wxArrayString shown = dialog.List()->GetStrings();
        // Nested folders stand in one flat list under their last name, and "Friends.2019" is shown
        // without the part from its dot on.
        EXPECT_EQ(std::vector<wxString>(shown.begin(), shown.end()),
                  (std::vector<wxString>{"Family", "Cousins", "Friends"}));
        EXPECT_FALSE(dialog.OkButton()->IsEnabled());
        EXPECT_FALSE(dialog.DeleteButton()->IsEnabled());
        EXPECT_FALSE(dialog.NameField()->IsShown());
        // Row 1 is "Cousins", shown without its parent; the chosen path checked at the end must
        // still contain "Family".
        Pick(1);
        EXPECT_TRUE(dialog.OkButton()->IsEnabled());
        EXPECT_TRUE(dialog.DeleteButton()->IsEnabled());
        ClickButton(dialog.DeleteButton());
    });
    EXPECT_EQ(code, wxID_DELETE);
    EXPECT_EQ(dialog.Data.ChosenFolder, root / "Family/Cousins");
}

TEST_F(CorvaneChoiceTest, NewFolderModeMakesTheFolderOnlyForAnAcceptedNewName)
{
    Start(true);
    const int code = RunModal(dialog, [&] {
        EXPECT_TRUE(dialog.NameField()->IsShown());
        // The colon is refused while typing: OK is disabled before it can be clicked.
        TypeText(dialog.NameField(), "Team:");
        EXPECT_FALSE(dialog.OkButton()->IsEnabled());
        // A collection picked in the list gives its name, which exists already.
        Pick(0);
        EXPECT_EQ(dialog.NameField()->GetValue(), "Family");
        EXPECT_FALSE(dialog.DeleteButton()->IsEnabled());
        // Neither click may end the dialog: the name belongs to an existing folder, and Delete is
        // disabled in this mode.
        ClickButton(dialog.OkButton());
        ClickButton(dialog.DeleteButton());
        EXPECT_TRUE(dialog.IsModal());
        TypeText(dialog.NameField(), "Team");
        EXPECT_TRUE(dialog.OkButton()->IsEnabled());
        ClickButton(dialog.OkButton());
    });
    EXPECT_EQ(code, wxID_OK);
    // A folder made here is handed back with a closing slash, unlike one chosen from the list.
    EXPECT_EQ(dialog.Data.ChosenFolder, root / "Team/");
    EXPECT_TRUE(wxDirExists(root / "Team"));
    // One message for each of the two refused names, in the order they were entered, and none for
    // "Team".
    EXPECT_EQ(messages.Texts(),
              (std::vector<wxString>{"Character ':' is not accepted in folder names",
                                     "The new folder exists already. Please change."}));
}

TEST_F(CorvaneChoiceTest, AFolderThatCannotBeMadeKeepsTheDialogOpen)
{
    // A file stands where the root's folder would be made.
    Start(true);
    // Replaces the root set by Start. A plain file takes the place of a parent folder, so creating
    // "Team" below it must fail.
    dialog.Data.CollectionsRoot = root / "Family/Cousins/file/";
    ASSERT_TRUE(WriteTextFile(root / "Family/Cousins/file", "x"));
    const int code = RunModal(dialog, [&] {
        TypeText(dialog.NameField(), "Team");
        ClickButton(dialog.OkButton());
        EXPECT_TRUE(dialog.IsModal());
        ClickButton(dialog.FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(code, wxID_CANCEL);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_TRUE(messages.Texts()[0].StartsWith("The folder ")) << messages.Texts()[0];
}

} // namespace

// Low on the screen, as on a 1366 x 768 display, the dialog still ends above the collection
// box (where its buttons show their tool tips), with the name row and the buttons in sight.
TEST_F(CorvaneChoiceTest, ALowScreenShortensTheListNotTheDialog)
{
    const wxRect screen = wxGetClientDisplayRect();
    for (const bool newFolder : {true, false}) {
        SCOPED_TRACE(newFolder);
        Start(newFolder);
        // Leaves just 330 pixels between the top of the usable screen and the anchor, which the
        // dialog must not reach.
        dialog.Data.Anchor = wxPoint(screen.x + 100, screen.y + 330);
        RunModal(dialog, [&] {
            // Measured as the user sees it once the display has placed it: frame included.
            RunToolkitUntil([&] {
                return SeenFrame(&dialog).GetBottom() < dialog.Data.Anchor.y;
            });
            const wxRect frame = SeenFrame(&dialog);
            EXPECT_LT(frame.GetBottom(), dialog.Data.Anchor.y);
            EXPECT_GE(frame.y, screen.y);
            const int client = dialog.GetClientSize().GetHeight();
            for (wxWindow* shown : std::initializer_list<wxWindow*>{
                     dialog.NameField(), dialog.OkButton(), dialog.FindWindow(wxID_CANCEL)}) {
                // The name field is hidden in choose mode, and the place of a hidden control
                // proves nothing.
                if (shown->IsShown()) {
                    EXPECT_LE(shown->GetRect().GetBottom(), client) << shown->GetId();
                }
            }
            // The list gives up the missing height, but not below its fixed minimum.
            EXPECT_GE(dialog.List()->GetSize().GetHeight(), CorvaneChoice::LeastListHeight);
            ClickButton(dialog.FindWindow(wxID_CANCEL));
        });
    }
}
