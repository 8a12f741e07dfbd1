#include "acquire/FolderSelector.h"
#include "support/PanelFixture.h"
#include "support/WindowDriver.h"
#include "viewing/SlideShowWelcome.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

namespace {

class PanelSlideShowTest : public PanelFixture {
protected:
    void SetUp() override
    {
        names = AddPictures(3, 2, "  Beach", true);
        ShowFolder(names, 2);
    }
    void TearDown() override
    {
        if (panel->SlideShowWindow)
            panel->SlideShowWindow->Destroy();
        ProcessPending();
    }
    void Tick()
    {
        wxTimerEvent tick(panel->SlideShowTimer);
        panel->ProcessWindowEvent(tick);
    }
    wxString PathOf(int i) const { return folder.EventFolder() + names[i] + ".JPG"; }

    std::vector<wxString> names;
};

} // namespace

TEST_F(PanelSlideShowTest, OneSelectedPictureStartsTheShowThereWithoutTheStartScreen)
{
    Select({1});
    ClickButton(panel->SlideShowButton);
    ASSERT_TRUE(panel->SlideShowWindow);
    const SlideShowDTX& data = panel->SlideShowWindow->Data;
    EXPECT_EQ(data.StartIndex, 1);
    EXPECT_TRUE(data.RealFolder);
    EXPECT_TRUE(data.NoMatrix);
    EXPECT_EQ(data.Pictures, panel->PicturePaths);
    ASSERT_EQ(panel->PicturePaths.GetCount(), 3u);
    EXPECT_EQ(panel->PicturePaths[2], PathOf(2));
    EXPECT_EQ(data.FolderText, folder.EventFolderName());
    EXPECT_FALSE(data.Ended);
    EXPECT_TRUE(panel->SlideShowTimer.IsRunning());
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(PanelSlideShowTest, WithoutOneSelectedPictureTheStartScreenDecides)
{
    wxTEST_DIALOG(ClickButton(panel->SlideShowButton),
                  wxExpectDismissableModal<SlideShowWelcome>(wxID_CANCEL));
    EXPECT_FALSE(panel->SlideShowWindow);
    EXPECT_EQ(panel->LastResult, wxID_CANCEL);

    wxTEST_DIALOG(ClickButton(panel->SlideShowButton),
                  wxExpectDismissableModal<SlideShowWelcome>(wxID_OK));
    ASSERT_TRUE(panel->SlideShowWindow);
    EXPECT_EQ(panel->SlideShowWindow->Data.StartIndex, -1);
}

TEST_F(PanelSlideShowTest, AShowThatDeletedAPictureReopensTheFolder)
{
    Select({0});
    ClickButton(panel->SlideShowButton);
    ASSERT_TRUE(panel->SlideShowWindow);
    Tick();
    EXPECT_TRUE(panel->SlideShowTimer.IsRunning()) << "the show has not ended yet";
    // The show ends; what a deletion in it leaves behind: file, row and entry gone.
    panel->SlideShowWindow->Close(true);
    EXPECT_TRUE(panel->SlideShowEnded);
    ASSERT_TRUE(wxRemoveFile(PathOf(1)));
    panel->PicturePaths.RemoveAt(1);
    panel->SlideShowDeleted = true;
    Tick();
    EXPECT_FALSE(panel->SlideShowTimer.IsRunning());
    ProcessPending();
    EXPECT_FALSE(panel->SlideShowWindow);
    EXPECT_EQ(panel->PictureList->GetCount(), 2u);
    EXPECT_EQ(panel->FolderField->GetValue(), folder.EventFolderName());
    EXPECT_EQ(panel->UiState, 2);
    EXPECT_FALSE(panel->SlideShowDeleted);
}

TEST_F(PanelSlideShowTest, AllPicturesDeletedOffersToRemoveTheEmptyFolder)
{
    for (const bool hiddenFileLeft : {true, false}) {
        SCOPED_TRACE(hiddenFileLeft ? "hidden file left" : "folder empty");
        messages.Clear();
        Select({0});
        ClickButton(panel->SlideShowButton);
        ASSERT_TRUE(panel->SlideShowWindow);
        panel->SlideShowWindow->Close(true);
        for (const wxString& path : panel->PicturePaths) {
            if (wxFileName::FileExists(path))
                wxRemoveFile(path);
        }
        if (hiddenFileLeft)
            ASSERT_TRUE(WriteTextFile(folder.EventFolder() + ".hidden", "x"));
        else
            wxRemoveFile(folder.EventFolder() + ".hidden");
        panel->PicturePaths.Clear();
        panel->AllPicturesDeleted = true;
        messages.QueueAnswer(wxYES);
        Tick();
        ProcessPending();
        EXPECT_EQ(panel->PictureList->GetCount(), 0u);
        EXPECT_EQ(panel->UiState, 1);
        if (hiddenFileLeft) {
            EXPECT_TRUE(messages.Texts().empty());
            EXPECT_TRUE(wxFileName::DirExists(folder.EventFolder()));
            ShowFolder(names, 2);
        } else {
            // Selecting an entry whose file is gone has told the user already; the question
            // comes last.
            ASSERT_FALSE(messages.Texts().empty());
            const wxString question = messages.Texts().back();
            EXPECT_TRUE(question.StartsWith("No pictures in folder '")) << question;
            EXPECT_TRUE(question.EndsWith("\nDelete folder?")) << question;
            EXPECT_FALSE(wxFileName::DirExists(folder.EventFolder()));
            EXPECT_TRUE(panel->FolderField->GetValue().empty());
        }
    }
}

namespace {

// Picks `path` in the folder selector.
class PickFolder : public wxExpectModalBase<FolderSelector, PickFolder> {
public:
    explicit PickFolder(const wxString& path) : path_(path) {}

protected:
    int OnInvoked(FolderSelector* dialog) const override
    {
        dialog->Data.ChosenPath = path_;
        dialog->Data.ChosenYear = "2013";
        return wxID_OK;
    }

private:
    wxString path_;
};

} // namespace

TEST_F(PanelSlideShowTest, DirectShowRefusesFoldersWithoutJpegPictures)
{
    panel->MasterFolder = folder.Master();
    const int movIndex = folder.AddSubFolder("MOV");
    folder.AddFile(folder.EventFolder() + "MOV/", "01--.MOV", "2013:07:14 10:00:00", movIndex);
    folder.AddSubFolder("Empty");
    struct Case {
        wxString path;
        wxString message;
    };
    const std::vector<Case> cases = {
        {folder.EventFolder() + "MOV", "Slide show not available for pictures of type 'MOV'"},
        {folder.EventFolder() + "Empty",
         "No pictures in folder '" + folder.EventFolder() + "Empty'.\nCheck its subfolders"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        messages.Clear();
        wxTEST_DIALOG(ClickButton(panel->DirectSlideShowButton), PickFolder(c.path));
        EXPECT_EQ(messages.Texts(), std::vector<wxString>{c.message});
        EXPECT_FALSE(panel->SlideShowWindow);
    }
}

TEST_F(PanelSlideShowTest, DirectShowRunsOverTheFolderInNameOrder)
{
    panel->MasterFolder = folder.Master();
    panel->PictureList->Clear();
    wxTEST_DIALOG(ClickButton(panel->DirectSlideShowButton), PickFolder(folder.EventFolder()),
                  wxExpectDismissableModal<SlideShowWelcome>(wxID_OK));
    ASSERT_TRUE(panel->SlideShowWindow);
    ASSERT_EQ(panel->PicturePaths.GetCount(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(panel->PicturePaths[i], PathOf(i));
    EXPECT_EQ(panel->SlideShowWindow->Data.FolderText, folder.EventFolderName());
    EXPECT_EQ(panel->SlideShowFolderPath, folder.EventFolder());
    EXPECT_EQ(panel->YearButton->GetLabel(), "2013");
}
