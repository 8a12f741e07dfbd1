// The collection rows of the panel: showing a collection, saving the listed portraits into a
// new one, deleting one. The chooser is answered by the test as the user would have left it.
#include "search/Collections.h"
#include "search/CorvaneChoice.h"
#include "support/JpegBuilder.h"
#include "support/PanelFixture.h"
#include "support/TempDir.h"

#include <wx/bmpbuttn.h>
#include <wx/image.h>
#include <wx/listbox.h>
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

} // namespace
