// Export from the panel's list: the dialog is answered by the test, the copies are real files.
#include "platform/FaultPoint.h"
#include "platform/Paths.h"
#include "settings/Export.h"
#include "support/PanelFixture.h"
#include "support/TempDir.h"
#include "support/WindowDriver.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <cerrno>
#include <unistd.h>

namespace {

// Plays the user at the export dialog: it fills in the destination and the folder structure, then
// closes with the given code. A test that passes formatShown also learns whether the output format
// was offered.
class AnswerExport : public wxExpectModalBase<Export, AnswerExport> {
public:
    AnswerExport(int code, const wxString& destination, bool tree, bool* formatShown = nullptr)
        : code_(code), destination_(destination), tree_(tree), formatShown_(formatShown)
    {}

protected:
    int OnInvoked(Export* dialog) const override
    {
        // Showing a dialog is what normally loads its data into the controls. This one is answered
        // without being shown, so the transfer is made by hand before any control is read or set.
        dialog->TransferDataToWindow();
        if (formatShown_)
            *formatShown_ = dialog->OutputFormatShown();
        // On any other code the dialog's data stays as the panel set it up.
        if (code_ == wxID_OK) {
            dialog->Data.Destination = destination_;
            dialog->TreeStructureButton()->SetValue(tree_);
            dialog->NoStructureButton()->SetValue(!tree_);
            // SetValue on a radio button sends no event, so the data member is set beside the two
            // buttons to keep them in agreement.
            dialog->Data.TreeStructure = tree_;
        }
        return code_;
    }

private:
    int code_;
    wxString destination_;
    bool tree_;
    // May be null when the test does not ask; otherwise it points to a local of the test.
    bool* formatShown_;
};

class PanelExportTest : public PanelFixture {
protected:
    // Calls the handler directly, without the button and its enabled state; the header test clicks
    // the real button instead.
    void RunExport() { panel->RunExport(click); }

    // Search results over two event folders, listed with their full paths beside them.
    void ShowSearchResults()
    {
        const wxString other = folder.Master() + "2010s/2014/2014 01 02 Snow/";
        ASSERT_TRUE(MakeFolders(other));
        ASSERT_TRUE(WriteTextFile(other + "07--Ski.JPG", "ski"));
        ASSERT_TRUE(WriteTextFile(folder.EventFolder() + "01--Sea.JPG", "sea"));
        panel->QueryResultsShown = true;
        panel->FolderField->ChangeValue("Virtual folder for: Sea");
        ShowFolder({"2013 07 14 Beach/01--Sea", "2014 01 02 Snow/07--Ski"}, 2);
        // Path n belongs to list entry n, so the paths are added in the order of the entries.
        // Clearing first lets one test call this twice without doubling them.
        panel->ListState.ClearPaths();
        panel->ListState.AddPath(folder.EventFolder() + "01--Sea.JPG");
        panel->ListState.AddPath(other + "07--Ski.JPG");
    }

    wxCommandEvent click{wxEVT_BUTTON};
    TempDir destination;
};

TEST_F(PanelExportTest, EveryPictureOfAnEmailViewIsExportedThroughALinkedDestination)
{
    const wxString email = folder.EventFolder() + "Email/";
    ASSERT_TRUE(MakeFolders(email));
    ASSERT_TRUE(WriteTextFile(email + "01--Sea.JPG", "small sea"));
    ASSERT_TRUE(WriteTextFile(email + "02--Sea.JPG", "small shore"));
    panel->EmailFolderShown = true;
    panel->FolderField->ChangeValue("2013 07 14 Beach/Email");
    ShowFolder({"01--Sea", "02--Sea"}, 2);
    TempDir home;
    const wxString exports = home / "Exports";
    // The destination given to the dialog is a link to the real folder, and the assertions look in
    // the real folder: the copies must arrive behind the link.
    ASSERT_EQ(symlink(destination.Path().fn_str(), exports.fn_str()), 0);
    wxTEST_DIALOG(RunExport(), AnswerExport(wxID_OK, exports, true));
    EXPECT_EQ(SortedFolderEntries(destination / "2013 07 14 Beach/Email"),
              (std::vector<wxString>{"01--Sea.JPG", "02--Sea.JPG"}));
    EXPECT_EQ(ReadWholeFile(destination / "2013 07 14 Beach/Email/02--Sea.JPG"), "small shore");
    EXPECT_EQ(messages.Texts(), (std::vector<wxString>{"Export terminated: 2 pictures exported"}));
}

TEST_F(PanelExportTest, TheSelectedPicturesOfAFolderGoIntoAFolderNamedLikeIt)
{
    // Real pictures: the selection shows them in the previews.
    const std::vector<wxString> names = AddPictures(4, 2, "--Sea", true);
    ShowFolder(names, 2);
    Select({0, 2});
    // Starts as the opposite of the expected value, so the check also proves that the dialog ran
    // and wrote it.
    bool formatShown = true;
    wxTEST_DIALOG(RunExport(), AnswerExport(wxID_OK, destination.Path(), true, &formatShown));
    EXPECT_FALSE(formatShown);
    // Indexes 0 and 2 are 01 and 03; the unselected 02 and 04 must not appear.
    EXPECT_EQ(SortedFolderEntries(destination / "2013 07 14 Beach"),
              (std::vector<wxString>{"01--Sea.JPG", "03--Sea.JPG"}));
    EXPECT_EQ(ReadWholeFile(destination / "2013 07 14 Beach/03--Sea.JPG"),
              ReadWholeFile(folder.EventFolder() + "03--Sea.JPG"));
    EXPECT_EQ(messages.Texts(), (std::vector<wxString>{"Export terminated: 2 pictures exported"}));
    EXPECT_EQ(panel->PictureList->GetCount(), 0u);
}

// The export empties the list, and its header goes with it: no count of pictures no longer
// listed, and nothing to export again.
TEST_F(PanelExportTest, TheHeaderGoesWithTheExportedList)
{
    AddPictures(3, 2, "--Sea", true);
    // The folder is opened by the panel itself here, since the test needs the count and label that
    // come with a real opening.
    panel->OpenPictureFolder(StripTrailingSeparator(folder.EventFolder()));
    ASSERT_EQ(panel->CountField->GetValue(), "3");
    ASSERT_TRUE(panel->FilesLabel->IsShown());
    Select({1});
    wxTEST_DIALOG(ClickButton(panel->ExportButton),
                  AnswerExport(wxID_OK, destination.Path(), true));
    EXPECT_EQ(messages.Texts(), (std::vector<wxString>{"Export terminated: 1 picture exported"}));
    EXPECT_EQ(panel->PictureList->GetCount(), 0u);
    EXPECT_FALSE(panel->CountField->IsShown());
    EXPECT_TRUE(panel->CountField->GetValue().empty());
    EXPECT_FALSE(panel->FilesLabel->IsShown());
    EXPECT_TRUE(panel->FolderField->GetValue().empty());
    EXPECT_FALSE(panel->ExportButton->IsEnabled());
}

TEST_F(PanelExportTest, NothingSelectedExportsEveryPictureAndTakenNamesAreCounted)
{
    ShowFolder(AddPictures(3, 2, "--Sea"), 2);
    ASSERT_TRUE(MakeFolders(destination / "2013 07 14 Beach"));
    ASSERT_TRUE(WriteTextFile(destination / "2013 07 14 Beach/02--Sea.JPG", "kept"));
    wxTEST_DIALOG(RunExport(), AnswerExport(wxID_OK, destination.Path(), true));
    // Three files are the two new copies plus the one that was there before, whose content must
    // survive.
    EXPECT_EQ(SortedFolderEntries(destination / "2013 07 14 Beach").size(), 3u);
    EXPECT_EQ(ReadWholeFile(destination / "2013 07 14 Beach/02--Sea.JPG"), "kept");
    EXPECT_EQ(messages.Texts(),
              (std::vector<wxString>{"Export terminated: 2 pictures exported, "
                                     "1 picture could not be copied"}));
}

TEST_F(PanelExportTest, AFullDiskIsToldOnceAndTheRestIsNotTried)
{
    ShowFolder(AddPictures(4, 2, "--Sea"), 2);
    // The first copy is written; from the second on the disk has no room.
    int writes = 0;
    // Each site name passes through this hook, and a nonzero result is the error raised there. The
    // count goes up at "write" sites only: the first gives 0 and is written, the second gives
    // ENOSPC.
    SetErrorHook([&writes](const char* site) {
        return std::string(site) == "write" && ++writes >= 2 ? ENOSPC : 0;
    });
    wxTEST_DIALOG(RunExport(), AnswerExport(wxID_OK, destination.Path(), true));
    // The hook refers to the local counter, so it must be removed before the test returns.
    SetErrorHook({});
    // Two writes for four pictures: the third and fourth were not begun. They still count as not
    // copied, with the second, which makes 1 exported and 3 failed.
    EXPECT_EQ(writes, 2);
    // The copy that failed leaves no partial file behind.
    EXPECT_EQ(SortedFolderEntries(destination / "2013 07 14 Beach"),
              (std::vector<wxString>{"01--Sea.JPG"}));
    EXPECT_EQ(messages.Texts(),
              (std::vector<wxString>{"The disk that holds '" + destination.Path() +
                                         "' is full: make room on it and try again.",
                                     "Export terminated: 1 picture exported, 3 pictures "
                                     "could not be copied"}));
}

TEST_F(PanelExportTest, SearchResultsKeepTheirEventFoldersOrGoSideBySide)
{
    ShowSearchResults();
    bool formatShown = false;
    wxTEST_DIALOG(RunExport(), AnswerExport(wxID_OK, destination.Path(), true, &formatShown));
    EXPECT_TRUE(formatShown);
    EXPECT_EQ(ReadWholeFile(destination / "2013 07 14 Beach/01--Sea.JPG"), "sea");
    EXPECT_EQ(ReadWholeFile(destination / "2014 01 02 Snow/07--Ski.JPG"), "ski");

    TempDir flat;
    // The first export emptied the list, so the results are listed again.
    ShowSearchResults();
    wxTEST_DIALOG(RunExport(), AnswerExport(wxID_OK, flat.Path(), false));
    // Side by side, the event folder's name and "--" go before the file name, which keeps equal
    // names from different folders apart.
    EXPECT_EQ(SortedFolderEntries(flat.Path()),
              (std::vector<wxString>{"2013 07 14 Beach--01--Sea.JPG", "2014 01 02 Snow--07--Ski.JPG"}));
}

TEST_F(PanelExportTest, CancelOrNoDestinationCopiesNothing)
{
    const std::vector<wxString> names = AddPictures(2, 2, "--Sea");
    ShowFolder(names, 2);
    wxTEST_DIALOG(RunExport(), AnswerExport(wxID_CANCEL, wxString(), true));
    EXPECT_EQ(messages.Texts(), (std::vector<wxString>{"Export cancelled"}));
    // Cleared so that the second check sees only the message of the second export.
    messages.Clear();
    wxTEST_DIALOG(RunExport(), AnswerExport(wxID_OK, wxString(), true));
    EXPECT_EQ(messages.Texts(),
              (std::vector<wxString>{"No destination folder was chosen: nothing was exported"}));
    // Unlike a finished export, neither of these two empties the list.
    EXPECT_EQ(panel->PictureList->GetCount(), 2u);
    EXPECT_TRUE(SortedFolderEntries(destination.Path()).empty());
}

} // namespace
