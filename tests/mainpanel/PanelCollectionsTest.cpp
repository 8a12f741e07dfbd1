// The collection rows of the panel: showing a collection, saving the listed portraits into a
// new one, deleting one. The chooser is answered by the test as the user would have left it.
#include "search/Collections.h"
#include "search/CorvaneChoice.h"
#include "support/JpegBuilder.h"
#include "support/PanelFixture.h"
#include "support/PointerWheel.h"
#include "support/TempDir.h"
#include "support/UprightGradient.h"
#include "support/WindowDriver.h"

#include <wx/bmpbuttn.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/statbox.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <wx/filefn.h>

#include <sys/stat.h>

#include <algorithm>

namespace {

// Ends the chooser with `code`; a folder name makes the folder as OK in new-folder mode does.
class AnswerChooser : public wxExpectModalBase<CorvaneChoice, AnswerChooser> {
public:
    AnswerChooser(int code, const wxString& chosen, bool make = false)
        : code_(code), chosen_(chosen), make_(make)
    {}

protected:
    int OnInvoked(CorvaneChoice* dialog) const override
    {
        dialog->TransferDataToWindow();
        if (make_)
            mkdir(chosen_.fn_str(), 0777);
        dialog->Data.ChosenFolder = chosen_;
        return code_;
    }

private:
    int code_;
    wxString chosen_;
    bool make_;
};

class PanelCollectionsTest : public PanelFixture {
protected:
    void SetUp() override
    {
        // A folder is shown: the collection buttons are usable.
        panel->UiState = ControlState::FolderOpened;
        panel->BuildCollectionRow();
        ASSERT_GT(panel->CollectionButtons.size(), 2u);
    }
    void WritePortrait(const wxString& path, int width, int height)
    {
        wxImage image(width, height);
        image.SetRGB(wxRect(0, 0, width, height), 200, 120, 40);
        ASSERT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_JPEG)) << path;
    }
    wxString Root() const { return panel->CollectionsFolder; }

    wxMouseEvent click{wxEVT_LEFT_UP};
};

TEST_F(PanelCollectionsTest, ACollectionFillsAtMostTheRowsThereAre)
{
    const wxString family = Root() + "Family/";
    ASSERT_TRUE(MakeFolders(family));
    const size_t rows = panel->CollectionButtons.size();
    for (size_t i = 0; i < rows + 3; ++i)
        WritePortrait(family + wxString::Format("%02zu  Person %zu.JPG", i + 1, i + 1), 40, 60);
    panel->ShowCollection(family);
    ASSERT_EQ(panel->CollectionNames.GetCount(), rows);
    EXPECT_EQ(panel->CollectionNames[0], "Person 1");
    EXPECT_EQ(panel->CollectionTexts[0]->GetValue(), "Person 1");
    EXPECT_TRUE(panel->CollectionButtons[rows - 1]->IsShown());
    EXPECT_TRUE(panel->CloseCollectionButton->IsEnabled());

    wxCommandEvent close(wxEVT_BUTTON);
    panel->OnCloseCollection(close);
    EXPECT_EQ(panel->CollectionNames.GetCount(), 0u);
    EXPECT_FALSE(panel->CollectionButtons[0]->IsShown());
}

TEST_F(PanelCollectionsTest, AFolderWithoutPicturesIsTold)
{
    ASSERT_TRUE(MakeFolders(Root() + "Empty"));
    panel->ShowCollection(Root() + "Empty/");
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "No Corvane pictures in this folder");
    EXPECT_EQ(messages.Messages()[0].caption, "Corvane");
}

TEST_F(PanelCollectionsTest, SavingNumbersThumbnailsInCaptionOrder)
{
    WritePortrait(folder.EventFolder() + "07  Zoe.JPG", 400, 300);
    WritePortrait(folder.EventFolder() + "12  Adam.JPG", 300, 400);
    ShowFolder({"07  Zoe", "12  Adam"}, 2);
    const wxString made = Root() + "Friends/";
    wxTEST_DIALOG(panel->SaveToCollection(click), AnswerChooser(wxID_OK, made, true));
    EXPECT_EQ(SortedFolderEntries(made), (std::vector<wxString>{"01  Adam.JPG", "02  Zoe.JPG"}));
    wxImage adam, zoe;
    ASSERT_TRUE(adam.LoadFile(made + "01  Adam.JPG"));
    ASSERT_TRUE(zoe.LoadFile(made + "02  Zoe.JPG"));
    EXPECT_EQ(adam.GetSize(), wxSize(45, 60));
    EXPECT_EQ(zoe.GetSize(), wxSize(60, 45));
    EXPECT_EQ(panel->CollectionNames.GetCount(), 2u);
    EXPECT_TRUE(messages.Texts().empty());
}

// A camera's upright portrait, stored on its side, gives an upright thumbnail.
TEST_F(PanelCollectionsTest, ThumbnailsStandAsThePicturesAreShown)
{
    for (const uint16_t orientation : {6, 7}) {
        CameraJpeg portrait;
        portrait.width = 80;
        portrait.height = 60;
        portrait.orientation = orientation;
        ASSERT_TRUE(WriteCameraJpeg(folder.EventFolder() + "03  Adam.JPG", portrait));
        ShowFolder({"03  Adam"}, 1);
        const wxString made = Root() + wxString::Format("Turned %d/", orientation);
        wxTEST_DIALOG(panel->SaveToCollection(click), AnswerChooser(wxID_OK, made, true));
        wxImage thumbnail;
        ASSERT_TRUE(thumbnail.LoadFile(made + "01  Adam.JPG"));
        EXPECT_EQ(thumbnail.GetSize(), wxSize(45, 60));
        EXPECT_TRUE(ShowsGradientUpright(thumbnail, orientation, true));
    }
    EXPECT_TRUE(messages.Texts().empty());
}

// Two portraits of one caption: each thumbnail is made from its own picture.
TEST_F(PanelCollectionsTest, TwoPortraitsOfOneCaptionAreBothSaved)
{
    WritePortrait(folder.EventFolder() + "12  Adam.JPG", 300, 400);
    WritePortrait(folder.EventFolder() + "15  Adam.JPG", 400, 300);
    WritePortrait(folder.EventFolder() + "07  Zoe.JPG", 400, 400);
    ShowFolder({"07  Zoe", "12  Adam", "15  Adam"}, 2);
    const wxString made = Root() + "Friends/";
    wxTEST_DIALOG(panel->SaveToCollection(click), AnswerChooser(wxID_OK, made, true));
    EXPECT_EQ(SortedFolderEntries(made),
              (std::vector<wxString>{"01  Adam.JPG", "02  Adam.JPG", "03  Zoe.JPG"}));
    const struct {
        const char* name;
        wxSize size;
    } thumbnails[] = {{"01  Adam.JPG", {45, 60}}, {"02  Adam.JPG", {60, 45}},
                      {"03  Zoe.JPG", {60, 60}}};
    for (const auto& thumbnail : thumbnails) {
        wxImage image;
        ASSERT_TRUE(image.LoadFile(made + thumbnail.name)) << thumbnail.name;
        EXPECT_EQ(image.GetSize(), thumbnail.size) << thumbnail.name;
    }
    EXPECT_TRUE(messages.Texts().empty());
}

// Portraits that were only numbered, beside one with a caption: no number stays in a caption.
TEST_F(PanelCollectionsTest, NumberedOnlyPortraitsGiveTheirNamesAsCaptions)
{
    WritePortrait(folder.EventFolder() + "01--Anna.JPG", 300, 400);
    WritePortrait(folder.EventFolder() + "02  Bob.JPG", 300, 400);
    ShowFolder({"01--Anna", "02  Bob"}, 2);
    const wxString made = Root() + "Friends/";
    wxTEST_DIALOG(panel->SaveToCollection(click), AnswerChooser(wxID_OK, made, true));
    EXPECT_EQ(SortedFolderEntries(made), (std::vector<wxString>{"01  Anna.JPG", "02  Bob.JPG"}));
    ASSERT_EQ(panel->CollectionNames.GetCount(), 2u);
    EXPECT_EQ(panel->CollectionNames[0], "Anna");
    EXPECT_EQ(panel->CollectionTexts[0]->GetValue(), "Anna");
}

TEST_F(PanelCollectionsTest, NothingIsSavedUnlessTheChooserMadeTheFolder)
{
    WritePortrait(folder.EventFolder() + "07  Zoe.JPG", 400, 300);
    ShowFolder({"07  Zoe"}, 2);
    const std::vector<wxString> before = SortedFolderEntries(Root());
    const std::vector<wxString> working = SortedFolderEntries(wxGetCwd());
    for (const int code : {wxID_CANCEL, wxID_NEW, wxID_DELETE}) {
        wxTEST_DIALOG(panel->SaveToCollection(click), AnswerChooser(code, wxString()));
        EXPECT_EQ(SortedFolderEntries(Root()), before) << code;
        EXPECT_EQ(SortedFolderEntries(wxGetCwd()), working) << code;
    }
    ShowFolder({}, 2);
    panel->SaveToCollection(click);
    EXPECT_EQ(messages.Texts(), (std::vector<wxString>{"Please load portraits folder first"}));
}

TEST_F(PanelCollectionsTest, DeletingAChosenCollectionLeavesTheOthers)
{
    ASSERT_TRUE(MakeFolders(Root() + "Family"));
    ASSERT_TRUE(MakeFolders(Root() + "Friends"));
    WritePortrait(Root() + "Family/01  Ann.JPG", 40, 60);
    WritePortrait(Root() + "Friends/01  Bob.JPG", 40, 60);
    wxTEST_DIALOG(panel->ChooseCollection(click),
                  AnswerChooser(wxID_DELETE, Root() + "Family"));
    EXPECT_FALSE(wxDirExists(Root() + "Family"));
    EXPECT_TRUE(wxFileExists(Root() + "Friends/01  Bob.JPG"));

    wxTEST_DIALOG(panel->ChooseCollection(click), AnswerChooser(wxID_OK, Root() + "Friends"));
    ASSERT_EQ(panel->CollectionNames.GetCount(), 1u);
    EXPECT_EQ(panel->CollectionNames[0], "Bob");
}

// A collection holding others is deleted only after the user agreed to lose those, named;
// No keeps every one of them, Yes takes them all and the collection is no longer listed.
TEST_F(PanelCollectionsTest, DeletingACollectionThatHoldsOthersAsksFirst)
{
    const std::vector<wxString> others = ListCollectionFolders(Root());
    ASSERT_TRUE(MakeFolders(Root() + "Family/Cousins/Kids"));
    ASSERT_TRUE(MakeFolders(Root() + "Friends"));
    WritePortrait(Root() + "Family/01  Ann.JPG", 40, 60);
    WritePortrait(Root() + "Family/Cousins/01  Bob.JPG", 40, 60);
    WritePortrait(Root() + "Family/Cousins/Kids/01  Cy.JPG", 40, 60);
    WritePortrait(Root() + "Friends/01  Dan.JPG", 40, 60);
    const wxString question = "The collection 'Family' holds further collections, which are "
                              "deleted with it:\nCousins\nCousins/Kids\n\nDelete them all?";

    messages.QueueAnswer(wxNO);
    wxTEST_DIALOG(panel->ChooseCollection(click), AnswerChooser(wxID_DELETE, Root() + "Family"));
    EXPECT_EQ(messages.Texts(), std::vector<wxString>{question});
    EXPECT_TRUE(wxFileExists(Root() + "Family/01  Ann.JPG"));
    EXPECT_TRUE(wxFileExists(Root() + "Family/Cousins/01  Bob.JPG"));
    EXPECT_TRUE(wxFileExists(Root() + "Family/Cousins/Kids/01  Cy.JPG"));

    messages.Clear();
    messages.QueueAnswer(wxYES);
    wxTEST_DIALOG(panel->ChooseCollection(click), AnswerChooser(wxID_DELETE, Root() + "Family"));
    EXPECT_EQ(messages.Texts(), std::vector<wxString>{question});
    EXPECT_FALSE(wxDirExists(Root() + "Family"));
    std::vector<wxString> left = others;
    left.push_back(Root() + "Friends");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(ListCollectionFolders(Root()), left);

    // Nothing nested: nothing to ask.
    messages.Clear();
    wxTEST_DIALOG(panel->ChooseCollection(click), AnswerChooser(wxID_DELETE, Root() + "Friends"));
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(ListCollectionFolders(Root()), others);
}

// The panel laid out for the display as the program starts, its collection row built then.
class PanelCollectionRow : public PanelFixture {
protected:
    void SetUp() override
    {
        panel->UiState = ControlState::FolderOpened;
        frame->Move(0, 0);
        panel->AdjustLayout();
        frame->SetClientSize(panel->GetBestSize());
        panel->BuildCollectionRow();
        panel->Layout();
        ProcessPending();
        ASSERT_GT(panel->CollectionButtons.size(), 2u);
    }
};

} // namespace

// A collection longer than the row is reached to its last thumbnail by the mouse wheel over the
// row, and back to its first, on whatever display the panel is laid out for.
TEST_F(PanelCollectionRow, EveryThumbnailOfALongCollectionCanBeReached)
{
    const wxString family = panel->CollectionsFolder + "Family/";
    ASSERT_TRUE(MakeFolders(family));
    constexpr int pictures = 24;
    for (int i = 1; i <= pictures; ++i) {
        wxImage image(40, 60);
        image.SetRGB(wxRect(0, 0, 40, 60), 200, 120, 40);
        ASSERT_TRUE(image.SaveFile(family + wxString::Format("%02d  Person %d.JPG", i, i),
                                   wxBITMAP_TYPE_JPEG));
    }
    panel->ShowCollection(family);
    const int cells = static_cast<int>(panel->CollectionButtons.size());
    ASSERT_LT(cells, pictures);
    const wxRect box = panel->CollectionBox->GetScreenRect();
    const wxRect screen(wxPoint(0, 0), wxGetDisplaySize());
    // Where the caption is shown, in a cell the user sees; -1 when it is not.
    const auto shownCell = [&](const wxString& caption) {
        for (int i = 0; i < cells; ++i) {
            const wxRect cell = panel->CollectionButtons[i]->GetScreenRect();
            if (panel->CollectionButtons[i]->IsShown() && panel->CollectionTexts[i]->IsShown() &&
                panel->CollectionTexts[i]->GetValue() == caption && box.Contains(cell) &&
                screen.Contains(cell))
                return i;
        }
        return -1;
    };
    EXPECT_EQ(shownCell("Person 1"), 0);
    EXPECT_EQ(shownCell("Person 24"), -1);
    // The wheel rolled by the display's pointer over a thumbnail or a caption field: the
    // toolkit hands it to whichever window it finds under the pointer.
    const auto roll = [&](int notches, wxWindow* over) {
        ASSERT_TRUE(RollWheelOver(over, notches));
    };
    // Down through the collection: one picture a notch, and no further than the last.
    roll(pictures, panel->CollectionButtons[0]);
    EXPECT_EQ(shownCell("Person 24"), cells - 1);
    EXPECT_EQ(shownCell(wxString::Format("Person %d", pictures - cells + 1)), 0);
    ASSERT_EQ(panel->CollectionNames.GetCount(), static_cast<size_t>(cells));
    EXPECT_EQ(panel->CollectionNames[cells - 1], "Person 24");
    // A button inserts the caption it shows.
    panel->CaptionField->Enable();
    panel->CaptionField->ChangeValue(wxString());
    wxCommandEvent press(wxEVT_BUTTON, panel->CollectionButtons[cells - 1]->GetId());
    panel->InsertCaptionWord(press);
    EXPECT_EQ(panel->CaptionField->GetValue(), "Person 24");
    // Back up over a caption field, to the first picture.
    roll(-pictures, panel->CollectionTexts[1]);
    EXPECT_EQ(shownCell("Person 1"), 0);
    EXPECT_TRUE(messages.Texts().empty());
}
