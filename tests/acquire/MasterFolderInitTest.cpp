/*
 * Checks the dialog that asks for the master folder, from the Browse button to the path handed
 * back in Data.MasterFolder. Most tests replace the folder browser by a list of prepared answers,
 * so a click on Browse puts the next answer through the dialog's own checks and into the path
 * field. OK then stores the path with a closing separator, while cancelling leaves the result
 * empty. The last test uses the toolkit's real browser under a window manager.
 */
#include "acquire/MasterFolderInit.h"
#include "support/FolderChooserDriver.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"
#include "support/WindowDriver.h"
#include "support/WindowManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/textctrl.h>

#include <deque>

namespace {

// The folder dialog answers from a list: an empty entry is a cancelled folder dialog.
class ScriptedMasterFolderInit : public MasterFolderInit {
public:
    using MasterFolderInit::MasterFolderInit;
    // Each click on Browse uses up one entry, so a test must supply at least as many as it clicks;
    // calling front() on an empty deque is undefined.
    std::deque<wxString> answers;
    // This replaces just the question to the user; what the dialog does with the answer is still
    // its own code.
    wxString AskFolder() override
    {
        const wxString answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

TEST(MasterFolderInit, OkIsOfferedOnlyOnceAFolderWasPicked)
{
    ScriptedMasterFolderInit dialog(nullptr, "Master folder");
    EXPECT_EQ(dialog.GetId(), MasterFolderInit::DialogId);
    EXPECT_FALSE(dialog.OkButton()->IsEnabled());
    // The three entries are a cancelled pick, a real one and another cancelled one, in the order
    // of the clicks below.
    dialog.answers = {"", "/home/ann/Pictures", ""};
    const int code = RunModal(dialog, [&] {
        ClickButton(dialog.FindWindow(MasterFolderInit::BrowseId));
        EXPECT_TRUE(dialog.PathField()->IsEmpty());
        EXPECT_FALSE(dialog.OkButton()->IsEnabled());
        ClickButton(dialog.FindWindow(MasterFolderInit::BrowseId));
        EXPECT_EQ(dialog.PathField()->GetValue(), "/home/ann/Pictures");
        EXPECT_TRUE(dialog.OkButton()->IsEnabled());
        // A cancelled second pick keeps the first.
        ClickButton(dialog.FindWindow(MasterFolderInit::BrowseId));
        EXPECT_EQ(dialog.PathField()->GetValue(), "/home/ann/Pictures");
        ClickButton(dialog.OkButton());
    });
    EXPECT_EQ(code, wxID_OK);
    // The separator is added when OK stores the path; the field showed the folder without it.
    EXPECT_EQ(dialog.Data.MasterFolder, "/home/ann/Pictures/");
}

TEST(MasterFolderInit, AFolderEndingWithASeparatorGetsNoSecondOne)
{
    ScriptedMasterFolderInit dialog(nullptr, "Master folder");
    // The root folder is its own separator. Adding one without looking would turn "/" into "//".
    dialog.answers = {"/"};
    const int code = RunModal(dialog, [&] {
        ClickButton(dialog.FindWindow(MasterFolderInit::BrowseId));
        ClickButton(dialog.OkButton());
    });
    EXPECT_EQ(code, wxID_OK);
    EXPECT_EQ(dialog.Data.MasterFolder, "/");
    EXPECT_EQ(MasterFolderAnswer("/media/disk/"), "/media/disk/");
}

TEST(MasterFolderInit, AFolderWithALineBreakIsRefused)
{
    MessageRecorder messages;
    ScriptedMasterFolderInit dialog(nullptr, "Master folder");
    // A line feed is used here and a carriage return further down, so both kinds of line break are
    // covered.
    dialog.answers = {"/home/ann/new\nline"};
    bool stayedOpen = false;
    const int code = RunModal(dialog, [&] {
        ClickButton(dialog.FindWindow(MasterFolderInit::BrowseId));
        EXPECT_TRUE(dialog.PathField()->IsEmpty());
        // Setting the field directly goes around the check made after browsing, so OK has to check
        // the path again.
        dialog.PathField()->SetValue("/home/ann/typed\rline");
        ClickButton(dialog.OkButton());
        // This is read before Cancel is pressed, because after that the dialog is no longer modal
        // either way.
        stayedOpen = dialog.IsModal();
        ClickButton(dialog.FindWindow(wxID_CANCEL));
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(code, wxID_CANCEL);
    EXPECT_EQ(dialog.Data.MasterFolder, "");
    // One message for the browsed folder and one for the path refused by OK.
    EXPECT_EQ(messages.Texts().size(), 2u);
}

TEST(MasterFolderInit, CancelAndClosingHandNothingBack)
{
    for (const bool close : {false, true}) {
        ScriptedMasterFolderInit dialog(nullptr, "Master folder");
        // The old value shows that leaving the dialog really clears the result, and does not
        // merely fail to set it.
        dialog.Data.MasterFolder = "/before/";
        dialog.answers = {"/home/ann/Pictures"};
        const int code = RunModal(dialog, [&] {
            ClickButton(dialog.FindWindow(MasterFolderInit::BrowseId));
            // Closing the window must count as a cancel, with the same code and the same empty
            // result.
            if (close)
                dialog.Close();
            else
                ClickButton(dialog.FindWindow(wxID_CANCEL));
        });
        EXPECT_EQ(code, wxID_CANCEL) << close;
        EXPECT_TRUE(dialog.Data.MasterFolder.empty()) << close;
    }
}

// The toolkit's folder browser on a desktop with a window manager: the user opens a folder with
// a double-click and takes it with Enter, and the toolkit complains of nothing meanwhile, the
// releases of the click and of the key that come after the browser is gone included.
TEST(MasterFolderInit, TheBrowserTakesADoubleClickedFolderWithEnterWithoutToolkitComplaints)
{
    RunUnderWindowManager([] {
        TempDir root;
        MakeFolders(root / "Pictures");
        MasterFolderInit dialog(nullptr, "Master folder");
        // The plain dialog class is used here, so Browse opens the real folder browser. The helper
        // presses the button, picks the folder and gathers the toolkit's complaints on the way.
        const FolderPick pick = PickFolderThrough(
            dialog, dialog.FindWindow(MasterFolderInit::BrowseId), root.Path(), root / "Pictures");
        // This is checked first, since an empty list of complaints would prove nothing if the
        // browser had never appeared.
        EXPECT_TRUE(pick.chooserCame);
        EXPECT_TRUE(pick.taken);
        EXPECT_EQ(dialog.PathField()->GetValue(), root / "Pictures");
        EXPECT_THAT(pick.complaints, ::testing::IsEmpty());
    });
}

} // namespace
