// The views of an event folder's sub-folders, opened through the folder choice and worked as a
// user works them: no control renames, moves or renumbers a file apart from its picture there,
// and the whole list selected is sorted and copied as in the event folder.
#include "FolderChoicePanelFixture.h"

#include "mainpanel/ControlIds.h"
#include "support/JpegBuilder.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>

#include <map>

namespace {

class PanelFollowerViews : public FolderChoicePanelTest {
protected:
    // "2026 12 05 Ski trip" with pictures 01 to 09; `kept` of them have a file of their name
    // in the sub-folder `sub`, dated against their numbers.
    void SkiTrip(const wxString& sub, const wxString& extension, const std::vector<int>& kept)
    {
        event = AddEventFolder("2026 12 05 Ski trip");
        MakeFolders(event + sub);
        for (int i = 1; i <= 9; ++i) {
            CameraJpeg picture;
            picture.dateTimeOriginal = wxString::Format("2026:12:05 10:%02d:00", i).ToStdString();
            ASSERT_TRUE(WriteCameraJpeg(event + wxString::Format("%02d  Ski trip.JPG", i), picture));
        }
        for (int i : kept) {
            CameraJpeg follower;
            follower.dateTimeOriginal = wxString::Format("2026:12:05 09:%02d:00", 60 - i).ToStdString();
            follower.width = 64 + i;
            const wxString path = event + sub + "/" + wxString::Format("%02d  Ski trip", i) + extension;
            ASSERT_TRUE(WriteCameraJpeg(path, follower));
            before[path] = ReadWholeFile(path);
        }
        panel->Answer = event;
        panel->AnswerYear = "2026";
        panel->SelectFolder("2026", wxString());
        ASSERT_EQ(panel->ListEntries().size(), 9u);
        panel->Answer = event + sub + "/";
        panel->SelectFolder("2026", wxString());
        ASSERT_EQ(panel->ListEntries().size(), kept.size());
    }

    // Every file of the sub-folder still has its name and its bytes.
    void ExpectFollowersAsBefore()
    {
        for (const auto& [path, bytes] : before)
            EXPECT_EQ(ReadWholeFile(path), bytes) << path;
    }

    // No button that renames, moves or renumbers a listed file is usable.
    void ExpectNoMoveOrRename(const char* step)
    {
        SCOPED_TRACE(step);
        for (int id : {ID_UP_1_BUTTON, ID_UP_10_BUTTON, ID_TARGET_BUTTON, ID_DOWN_10_BUTTON,
                       ID_DOWN_1_BUTTON, ID_ACCEPT_MOVE_BUTTON, ID_MOVE_TO_FOLDER_BUTTON,
                       ID_RENAME_BUTTON, ID_RENUMBER_BUTTON})
            EXPECT_FALSE(panel->FindWindow(id)->IsEnabled()) << id;
    }

    // "Select all" offers the date order and the copy, and still nothing that renames.
    void ExpectSelectAllOffersSortAndCopy()
    {
        PressButton(panel->SelectAllButton);
        EXPECT_EQ(panel->UiState, ControlState::AllSelected);
        EXPECT_TRUE(panel->SortButton->IsEnabled());
        EXPECT_TRUE(panel->CopyToFolderButton->IsEnabled());
        ExpectNoMoveOrRename("all selected");
    }

    // A caption typed, any selection and the whole list: nothing renames or moves a file.
    void ExpectTheViewMovesNothing()
    {
        TypeText(panel->CaptionField, "Dunes");
        for (const std::vector<int>& selection : std::vector<std::vector<int>>{{0}, {1}, {2}, {0, 1}}) {
            Select(selection);
            ExpectNoMoveOrRename(wxString::Format("selected from %d", selection.front()).c_str());
        }
        ExpectSelectAllOffersSortAndCopy();
        PressButton(panel->SortButton);
        EXPECT_EQ(panel->ListEntries().size(), 3u);
        ExpectSelectAllOffersSortAndCopy();
        ExpectFollowersAsBefore();
        EXPECT_TRUE(messages.Messages().empty());
    }

    wxString event;
    std::map<wxString, std::string> before;
};

} // namespace

TEST_F(PanelFollowerViews, TheOriginalViewMovesNoKeptOriginalApartFromItsPicture)
{
    SkiTrip("Original", ".JPG", {1, 2, 4, 5, 9});
    EXPECT_TRUE(panel->OriginalFolderShown);
    EXPECT_EQ(panel->UiState, ControlState::OriginalFolder);
    EXPECT_EQ(panel->ListEntries(), (std::vector<wxString>{"01  Ski trip", "02  Ski trip", "04  Ski trip",
                                                           "05  Ski trip", "09  Ski trip"}));
    for (const std::vector<int>& selection : std::vector<std::vector<int>>{{0}, {1}, {4}, {1, 2}}) {
        Select(selection);
        ExpectNoMoveOrRename(wxString::Format("selected from %d", selection.front()).c_str());
    }
    // What works on the file shown stays: its restore, and its deletion.
    Select({0});
    ASSERT_TRUE(RunToolkitUntil([this] { return !panel->PreviewsPending(); }));
    EXPECT_FALSE(panel->Down1Button->IsEnabled());
    EXPECT_TRUE(panel->RestoreButton->IsEnabled());
    EXPECT_TRUE(panel->DeleteButton->IsEnabled());

    ExpectSelectAllOffersSortAndCopy();
    PressButton(panel->SortButton);
    EXPECT_EQ(panel->ListEntries(), (std::vector<wxString>{"09  Ski trip", "05  Ski trip", "04  Ski trip",
                                                           "02  Ski trip", "01  Ski trip"}));
    ExpectSelectAllOffersSortAndCopy();
    PressButton(panel->SortButton);
    EXPECT_EQ(panel->ListEntries(), (std::vector<wxString>{"01  Ski trip", "02  Ski trip", "04  Ski trip",
                                                           "05  Ski trip", "09  Ski trip"}));
    EXPECT_TRUE(panel->OriginalFolderShown);
    ExpectFollowersAsBefore();
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(PanelFollowerViews, TheEmailViewMovesAndRenamesNothing)
{
    SkiTrip("Email", ".JPG", {2, 3, 7});
    EXPECT_EQ(panel->UiState, ControlState::EmailFolder);
    ExpectTheViewMovesNothing();
}

TEST_F(PanelFollowerViews, ATypeViewMovesAndRenamesNothing)
{
    SkiTrip("NEF", ".NEF", {2, 3, 7});
    EXPECT_TRUE(panel->TypeFolderShown);
    EXPECT_EQ(panel->UiState, ControlState::FolderOpened);
    ExpectTheViewMovesNothing();
}
