#include "search/CorvaneChoice.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"
#include "support/WindowDriver.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

namespace {

class CorvaneChoiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakeFolders(root / "Family/Cousins"));
        ASSERT_TRUE(MakeFolders(root / "Friends.2019"));
    }
    void Start(bool newFolder)
    {
        dialog.Data.CollectionsRoot = root.Path();
        dialog.Data.NewFolderMode = newFolder;
        dialog.Data.Anchor = wxPoint(100, 700);
    }
    void Pick(int index)
    {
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
        EXPECT_EQ(std::vector<wxString>(shown.begin(), shown.end()),
                  (std::vector<wxString>{"Family", "Cousins", "Friends"}));
        EXPECT_FALSE(dialog.OkButton()->IsEnabled());
        EXPECT_FALSE(dialog.DeleteButton()->IsEnabled());
        EXPECT_FALSE(dialog.NameField()->IsShown());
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
        TypeText(dialog.NameField(), "Team:");
        EXPECT_FALSE(dialog.OkButton()->IsEnabled());
        // A collection picked in the list gives its name, which exists already.
        Pick(0);
        EXPECT_EQ(dialog.NameField()->GetValue(), "Family");
        EXPECT_FALSE(dialog.DeleteButton()->IsEnabled());
        ClickButton(dialog.OkButton());
        ClickButton(dialog.DeleteButton());
        EXPECT_TRUE(dialog.IsModal());
        TypeText(dialog.NameField(), "Team");
        EXPECT_TRUE(dialog.OkButton()->IsEnabled());
        ClickButton(dialog.OkButton());
    });
    EXPECT_EQ(code, wxID_OK);
    EXPECT_EQ(dialog.Data.ChosenFolder, root / "Team/");
    EXPECT_TRUE(wxDirExists(root / "Team"));
    EXPECT_EQ(messages.Texts(),
              (std::vector<wxString>{"Character ':' is not accepted in folder names",
                                     "The new folder exists already. Please change."}));
}

TEST_F(CorvaneChoiceTest, AFolderThatCannotBeMadeKeepsTheDialogOpen)
{
    // A file stands where the root's folder would be made.
    Start(true);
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
