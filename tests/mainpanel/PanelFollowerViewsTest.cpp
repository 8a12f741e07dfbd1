// The views of an event folder's sub-folders, opened through the folder choice and worked as a
// user works them: no control renames, moves or renumbers a file apart from its picture there,
// a type view's files of their own are captioned and renumbered, and the whole list selected is
// sorted and copied as in the event folder.
#include "FolderChoicePanelFixture.h"

#include "mainpanel/ControlIds.h"
#include "mainpanel/ControlStates.h"
#include "maintenance/RenumberPictures.h"
#include "support/JpegBuilder.h"
#include "support/RebuiltRows.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/textctrl.h>

#include <map>

namespace {

class PanelFollowerViews : public FolderChoicePanelTest {
protected:
    // "2026 12 05 Ski trip" with pictures 01 to 09; `kept` of them have a file of their name
    // in the sub-folder `sub`, dated against their numbers, beside the files of their own
    // `lone` (names without extension) that no picture bears.
    void SkiTrip(const wxString& sub, const wxString& extension, const std::vector<int>& kept,
                 const std::vector<wxString>& lone = {})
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
        for (const wxString& name : lone) {
            CameraJpeg own;
            own.dateTimeOriginal = "2026:12:05 08:00:00";
            ASSERT_TRUE(WriteCameraJpeg(event + sub + "/" + name + extension, own));
        }
        panel->Answer = event;
        panel->AnswerYear = "2026";
        panel->SelectFolder("2026", wxString());
        ASSERT_EQ(panel->ListEntries().size(), 9u);
        panel->Answer = event + sub + "/";
        panel->SelectFolder("2026", wxString());
        ASSERT_EQ(panel->ListEntries().size(), kept.size() + lone.size());
    }

    // The names of the sub-folder's files without their extensions.
    std::vector<wxString> FilesOf(const wxString& sub)
    {
        std::vector<wxString> names;
        for (const wxString& name : PictureFolderFixture::FileNames(event + sub + "/"))
            names.push_back(name.BeforeLast('.'));
        return names;
    }

    // The renumbering of the list from `start` on, two digits wide, as the user answers it.
    void Renumber(const wxString& start)
    {
        // The dialog of a renumbering before is gone first: it is destroyed when idle.
        ASSERT_TRUE(RunToolkitUntil([this] {
            return wxWindow::FindWindowById(RenumberPictures::DialogId, panel) == nullptr;
        }));
        PressButton(panel->SelectAllButton);
        ASSERT_TRUE(panel->RenumberButton->IsEnabled());
        panel->CallAfter([start, this] {
            auto* dialog = dynamic_cast<RenumberPictures*>(
                wxWindow::FindWindowById(RenumberPictures::DialogId, panel));
            ASSERT_NE(dialog, nullptr);
            TypeText(dynamic_cast<wxTextCtrl*>(dialog->FindWindow(RenumberPictures::StartId)), start);
            TypeText(dynamic_cast<wxTextCtrl*>(dialog->FindWindow(RenumberPictures::DigitsId)), "2");
            ClickButton(dialog->FindWindow(wxID_OK));
        });
        ReleaseMouse(panel->RenumberButton);
    }

    // The rows are those a rebuild writes from the disk.
    void ExpectRowsAsRebuilt(const char* step)
    {
        for (const std::string& difference : RowsUnlikeRebuild(folder.Db(), folder.Master()))
            ADD_FAILURE() << step << ": " << difference;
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
        for (int id : ListedFileChangeControls())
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

// A RAW shot without its JPEG is a file of its own: captioned and renumbered in its type view,
// while the RAWs that follow their pictures keep the names their pictures give them.
TEST_F(PanelFollowerViews, ALoneRawIsCaptionedAndRenumberedAndTheFollowersStay)
{
    SkiTrip("NEF", ".NEF", {2, 3}, {"01  Anna"});
    ASSERT_EQ(panel->ListEntries(),
              (std::vector<wxString>{"01  Anna", "02  Ski trip", "03  Ski trip"}));
    TypeText(panel->CaptionField, "Dunes");
    Select({1});
    EXPECT_FALSE(panel->RenameButton->IsEnabled());
    Select({0, 1});
    EXPECT_FALSE(panel->RenameButton->IsEnabled());
    Select({0});
    ASSERT_TRUE(panel->RenameButton->IsEnabled());
    ReleaseMouse(panel->RenameButton);
    EXPECT_EQ(FilesOf("NEF"), (std::vector<wxString>{"01  Dunes", "02  Ski trip", "03  Ski trip"}));
    EXPECT_EQ(panel->ListEntries(),
              (std::vector<wxString>{"01  Dunes", "02  Ski trip", "03  Ski trip"}));
    ExpectRowsAsRebuilt("captioned");

    // A follower asked to take a caption anyway is refused, and nothing changes.
    Select({1});
    EXPECT_EQ(panel->RenameSelection("Dunes"), 0);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_NE(messages.Texts()[0].Find("02  Ski trip"), wxNOT_FOUND);
    EXPECT_EQ(FilesOf("NEF"), (std::vector<wxString>{"01  Dunes", "02  Ski trip", "03  Ski trip"}));

    Renumber("5");
    EXPECT_EQ(FilesOf("NEF"), (std::vector<wxString>{"02  Ski trip", "03  Ski trip", "05  Dunes"}));
    EXPECT_EQ(panel->ListEntries(),
              (std::vector<wxString>{"02  Ski trip", "03  Ski trip", "05  Dunes"}));
    EXPECT_TRUE(panel->TypeFolderShown);
    ExpectRowsAsRebuilt("renumbered");
    ExpectFollowersAsBefore();
    EXPECT_EQ(messages.Texts().size(), 1u);
}

// A video is captioned and renumbered in its view, and neither takes a name a picture bears:
// the picture would then take the video as its own.
TEST_F(PanelFollowerViews, AVideoIsCaptionedAndRenumberedButNeverToAPicturesName)
{
    SkiTrip("MOV", ".MOV", {3}, {"07  Jump", "12  Ski trip"});
    ASSERT_EQ(panel->ListEntries(),
              (std::vector<wxString>{"03  Ski trip", "07  Jump", "12  Ski trip"}));
    TypeText(panel->CaptionField, "Ski trip");
    Select({1});
    ASSERT_TRUE(panel->RenameButton->IsEnabled());
    ReleaseMouse(panel->RenameButton);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_NE(messages.Texts()[0].Find("07  Ski trip"), wxNOT_FOUND);
    EXPECT_EQ(FilesOf("MOV"), (std::vector<wxString>{"03  Ski trip", "07  Jump", "12  Ski trip"}));

    TypeText(panel->CaptionField, "Big jump");
    Select({1});
    ReleaseMouse(panel->RenameButton);
    EXPECT_EQ(FilesOf("MOV"), (std::vector<wxString>{"03  Ski trip", "07  Big jump", "12  Ski trip"}));
    ExpectRowsAsRebuilt("captioned");

    // From 1 on, "12  Ski trip" would become the second picture's name: nothing is renumbered.
    Renumber("1");
    ASSERT_EQ(messages.Texts().size(), 2u);
    EXPECT_EQ(FilesOf("MOV"), (std::vector<wxString>{"03  Ski trip", "07  Big jump", "12  Ski trip"}));

    Renumber("20");
    EXPECT_EQ(FilesOf("MOV"), (std::vector<wxString>{"03  Ski trip", "20  Big jump", "21  Ski trip"}));
    EXPECT_EQ(panel->ListEntries(),
              (std::vector<wxString>{"03  Ski trip", "20  Big jump", "21  Ski trip"}));
    ExpectRowsAsRebuilt("renumbered");
    ExpectFollowersAsBefore();
    EXPECT_EQ(messages.Texts().size(), 2u);
}

// Taking the prefix off a video's name would give it a picture's name: it keeps its own.
TEST_F(PanelFollowerViews, APrefixRemovalNeverGivesAFileOfItsOwnAPicturesName)
{
    SkiTrip("MOV", ".MOV", {3}, {"05  Anna -- Ski trip"});
    ASSERT_EQ(panel->ListEntries(), (std::vector<wxString>{"03  Ski trip", "05  Anna -- Ski trip"}));
    TypeText(panel->CaptionField, "Dunes");
    Select({1});
    ASSERT_TRUE(panel->RenameButton->IsEnabled());
    ReleaseMouse(panel->RenameButton, true);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_NE(messages.Texts()[0].Find("05  Ski trip"), wxNOT_FOUND);
    EXPECT_EQ(FilesOf("MOV"), (std::vector<wxString>{"03  Ski trip", "05  Anna -- Ski trip"}));
    ExpectFollowersAsBefore();
}
