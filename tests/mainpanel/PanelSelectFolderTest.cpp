#include "FolderChoicePanelFixture.h"

#include "search/CorvaneChoice.h"
#include "search/FoldersList.h"
#include "search/Query.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/testing.h>

#include <functional>

namespace {

// Answers the search dialog: `actions` search as the user would, then the dialog ends with
// `DisplayMode` (0: cancelled).
class QueryAnswer : public wxExpectModalBase<Query, QueryAnswer> {
public:
    QueryAnswer(wxString folderText, int displayMode)
        : folderText_(std::move(folderText)), displayMode_(displayMode)
    {}

protected:
    int OnInvoked(Query* dialog) const override
    {
        dialog->TransferDataToWindow();
        TypeText(dialog->FolderField, folderText_);
        ClickButton(dialog->SearchButton);
        if (displayMode_ == 0)
            return wxID_CANCEL;
        dialog->Data.DisplayMode = displayMode_;
        return wxID_OK;
    }

private:
    wxString folderText_;
    int displayMode_;
};

// Searches the captions for `words` and ends on the thumbnails.
class CaptionQueryAnswer : public wxExpectModalBase<Query, CaptionQueryAnswer> {
public:
    explicit CaptionQueryAnswer(wxString words) : words_(std::move(words)) {}

protected:
    int OnInvoked(Query* dialog) const override
    {
        dialog->TransferDataToWindow();
        TypeText(dialog->CaptionField, words_);
        ClickButton(dialog->SearchButton);
        dialog->Data.DisplayMode = 2;
        return wxID_OK;
    }

private:
    wxString words_;
};

class CancelCollections : public wxExpectModalBase<CorvaneChoice, CancelCollections> {
protected:
    int OnInvoked(CorvaneChoice* dialog) const override
    {
        dialog->TransferDataToWindow();
        return wxID_CANCEL;
    }
};

class PanelSelectFolderTest : public FolderChoicePanelTest {
protected:
    void SetUp() override
    {
        folder.AddPicture("01  Anna.JPG", "2013:07:14 10:00:01");
        trip = AddEventFolder("2013 08 01 Trip");
        folder.AddFile(trip, "01  Road.JPG", "2013:08:01 10:00:00", IndexOf(trip));
        tripAgain = AddEventFolder("2014 05 05 Trip again");
        folder.AddFile(tripAgain, "01  Sea.JPG", "2014:05:05 10:00:00", IndexOf(tripAgain));
        panel->YearList.Add("2013");
        panel->YearList.Add("2014");
        panel->FileTypeList.Add("JPG");
        panel->MasterFolderCombo->Hide();
    }

    void RunQuery()
    {
        wxMouseEvent release(wxEVT_LEFT_UP);
        panel->RunQuery(release);
    }
    void PollFolderList()
    {
        wxTimerEvent tick(panel->QueryResultTimer);
        panel->OnQueryResultTimer(tick);
    }

    wxString trip, tripAgain;
};

TEST_F(PanelSelectFolderTest, OneFoundFolderOpensAsAnOrdinaryFolder)
{
    wxTEST_DIALOG(RunQuery(), QueryAnswer("beach", 2));

    EXPECT_EQ(panel->CurrentFolder, folder.EventFolder());
    EXPECT_FALSE(panel->QueryResultsShown);
    EXPECT_EQ(panel->UiState, 2);
    EXPECT_EQ(panel->FolderField->GetValue(), folder.EventFolderName());
    EXPECT_EQ(panel->ListEntries(), std::vector<wxString>{"01  Anna"});
    EXPECT_FALSE(panel->FoldersListWindow);
}

TEST_F(PanelSelectFolderTest, SeveralFoundFoldersAreListedAndOpenedOneByOneUntilOk)
{
    wxTEST_DIALOG(RunQuery(), QueryAnswer("trip", 2));

    ASSERT_TRUE(panel->FoldersListWindow);
    auto* list = dynamic_cast<FoldersList*>(panel->FoldersListWindow.get());
    ASSERT_NE(list, nullptr);
    ProcessPending();
    EXPECT_EQ(list->GetTitle(), "Folders for 'trip'");
    ASSERT_EQ(list->FolderList->GetCount(), 2u);
    EXPECT_EQ(list->FolderList->GetString(1), "2014 05 05 Trip again");
    EXPECT_TRUE(panel->QueryResultTimer.IsRunning());

    ClickListEntry(list->FolderList, 1);
    PollFolderList();
    EXPECT_EQ(panel->CurrentFolder, tripAgain);
    EXPECT_EQ(panel->ListEntries(), std::vector<wxString>{"01  Sea"});
    EXPECT_FALSE(panel->QueryResultsShown);

    ClickListEntry(list->FolderList, 0);
    PollFolderList();
    EXPECT_EQ(panel->CurrentFolder, trip);

    ClickButton(list->FindWindow(FoldersList::OkId));
    EXPECT_EQ(panel->FoundFolderChoice, -1000);
    PollFolderList();
    EXPECT_FALSE(panel->QueryResultTimer.IsRunning());
    EXPECT_EQ(panel->CurrentFolder, trip);
    ProcessPending();
    EXPECT_FALSE(panel->FoldersListWindow);
}

TEST_F(PanelSelectFolderTest, ANewSearchClosesTheListOfTheLastOne)
{
    wxTEST_DIALOG(RunQuery(), QueryAnswer("trip", 2));
    wxWeakRef<wxWindow> first = panel->FoldersListWindow;
    ASSERT_TRUE(first);
    wxTEST_DIALOG(RunQuery(), QueryAnswer("", 0));
    ProcessPending();
    EXPECT_FALSE(first);
    EXPECT_FALSE(panel->QueryResultTimer.IsRunning());
}

// A dialog the user cancels leaves the shown folder as it was: its list, name and count.
TEST_F(PanelSelectFolderTest, ACancelledDialogLeavesTheShownFolder)
{
    const std::vector<std::pair<const char*, std::function<void()>>> cancels = {
        {"search", [this] { wxTEST_DIALOG(RunQuery(), QueryAnswer("trip", 0)); }},
        {"collections", [this] {
             wxMouseEvent release(wxEVT_LEFT_UP);
             wxTEST_DIALOG(panel->ChooseCollection(release), CancelCollections());
         }},
    };
    for (const auto& [what, cancel] : cancels) {
        panel->OpenPictureFolder(trip);
        const std::vector<wxString> entries = panel->ListEntries();
        ASSERT_EQ(entries, std::vector<wxString>{"01  Road"});
        const wxString name = panel->FolderField->GetValue();
        cancel();
        ProcessPending();
        EXPECT_EQ(panel->ListEntries(), entries) << what;
        EXPECT_EQ(panel->FolderField->GetValue(), name) << what;
        EXPECT_EQ(panel->CountField->GetValue(), "1") << what;
    }
}

TEST_F(PanelSelectFolderTest, TheCountShowsTheFoundPicturesWhileTheirMatrixIsOpen)
{
    wxTEST_DIALOG(RunQuery(), CaptionQueryAnswer("road"));
    ASSERT_TRUE(panel->PictureMatrixWindow);
    EXPECT_EQ(panel->PicturePaths.GetCount(), 1u);
    EXPECT_EQ(panel->CountField->GetValue(), "1");
    EXPECT_TRUE(panel->CountField->IsShown());
}

TEST_F(PanelSelectFolderTest, AnOpenedUnrecordedFolderRecordsItsOwnFilesOnly)
{
    const wxString loose = folder.Master() + "2010s/2013/2013 09 09 Loose/";
    MakeFolders(loose + "NEF");
    WriteTextFile(loose + "01  One.JPG", "one");
    WriteTextFile(loose + ".DS_Store", "system");
    WriteTextFile(loose + "NEF/01  One.NEF", "raw");
    panel->Answer = loose;
    panel->AnswerYear = "2013";
    panel->SelectFolder("2013", wxString());

    const int index = IndexOf(loose);
    ASSERT_NE(index, -1);
    EXPECT_EQ(panel->CurrentFolderIndex, index);
    const std::map<wxString, wxString> rows = folder.Rows(index);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.begin()->first, "01  One.JPG");
    EXPECT_EQ(panel->UiState, 2);
    EXPECT_EQ(panel->Titles, std::vector<wxString>{"Picture folder selector"});
    EXPECT_EQ(panel->Asked.back().PresetYear, "2013");
    EXPECT_EQ(panel->Asked.back().ChosenPath, folder.EventFolder());
}

TEST_F(PanelSelectFolderTest, SubFolderViewsAndTheWayBack)
{
    const int nefIndex = folder.AddSubFolder("NEF");
    folder.AddFile(folder.EventFolder() + "NEF/", "01  Anna.NEF", "2013:07:14 10:00:01", nefIndex);
    panel->Answer = folder.EventFolder() + "NEF/";
    panel->SelectFolder("2013", wxString());
    EXPECT_TRUE(panel->TypeFolderShown);
    EXPECT_EQ(panel->ShownFileType, "NEF");
    EXPECT_EQ(panel->CurrentFolder, folder.EventFolder() + "NEF/");
    EXPECT_EQ(panel->ListEntries(), std::vector<wxString>{"01  Anna"});

    panel->Answer.clear();
    panel->SelectFolder("2013", wxString());
    EXPECT_FALSE(panel->TypeFolderShown);
    EXPECT_EQ(panel->ShownFileType, "JPG");
    EXPECT_EQ(panel->CurrentFolder, folder.EventFolder());
    EXPECT_EQ(panel->ListEntries(), std::vector<wxString>{"01  Anna"});

    const int emailIndex = folder.AddSubFolder("Email");
    folder.AddFile(folder.EventFolder() + "Email/", "01  Anna.JPG", "2013:07:14 10:00:01", emailIndex);
    panel->Answer = folder.EventFolder() + "Email/";
    panel->SelectFolder("2013", wxString());
    EXPECT_TRUE(panel->EmailFolderShown);
    EXPECT_EQ(panel->CurrentFolder, folder.EventFolder());
    EXPECT_EQ(panel->UiState, 21);
}

TEST_F(PanelSelectFolderTest, ACancelledSelectorKeepsTheFolderAndState)
{
    panel->YearButton->SetLabel("2013");
    panel->UiState = 5;
    panel->Answer.clear();
    panel->SelectFolder("2014", wxString());
    EXPECT_EQ(panel->CurrentFolder, folder.EventFolder());
    EXPECT_EQ(panel->YearButton->GetLabel(), "2013");
    EXPECT_EQ(panel->UiState, 5);
}

} // namespace
