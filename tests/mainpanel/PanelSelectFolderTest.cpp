#include "mainpanel/PanelOperation.h"
#include "FolderChoicePanelFixture.h"

#include "mainpanel/ControlIds.h"
#include "search/CorvaneChoice.h"
#include "support/JpegBuilder.h"
#include "support/RebuiltRows.h"
#include "search/FoldersList.h"
#include "search/Query.h"
#include "search/YearSelector.h"
#include "viewing/PictureMatrix.h"
#include "viewing/SlideShow.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/testing.h>

#include <functional>

namespace {

// Answers the search dialog: `actions` search as the user would, then the dialog ends with
// `DisplayMode` (0: cancelled).
class QueryAnswer : public wxExpectModalBase<Query, QueryAnswer> {
public:
    // `subFolders`: "Include 'Original' folders" and "Include 'Email' folders" are checked.
    QueryAnswer(wxString folderText, int displayMode, bool subFolders = false)
        : folderText_(std::move(folderText)), displayMode_(displayMode), subFolders_(subFolders)
    {}

protected:
    // Runs in place of the dialog's modal loop, and its return value becomes the result of
    // ShowModal. The handlers called here work on the real dialog, so the search itself is carried
    // out.
    int OnInvoked(Query* dialog) const override
    {
        // The dialog is never really shown, so wxWidgets does not fill its controls. This must
        // come before the values below are set, or it could overwrite them.
        dialog->TransferDataToWindow();
        dialog->OriginalBox->SetValue(subFolders_);
        dialog->EmailBox->SetValue(subFolders_);
        TypeText(dialog->FolderField, folderText_);
        ClickButton(dialog->SearchButton);
        // The cancel comes after the search click, so a cancelled answer also covers a search that
        // has already found something.
        if (displayMode_ == 0)
            return wxID_CANCEL;
        // Set after the click and directly in the data, as no display button is pressed here.
        dialog->Data.DisplayMode = displayMode_;
        return wxID_OK;
    }

private:
    wxString folderText_;
    int displayMode_;
    bool subFolders_;
};

// Answers the search dialog with caption words; it ends as "Full screen" (1) or
// "Thumbnails" (2) do.
class CaptionQueryAnswer : public wxExpectModalBase<Query, CaptionQueryAnswer> {
public:
    CaptionQueryAnswer(wxString captionText, int displayMode)
        : captionText_(std::move(captionText)), displayMode_(displayMode)
    {}

protected:
    // Mode 0 is no cancel here, unlike in QueryAnswer: the dialog ends with wxID_OK whatever the
    // mode, so the panel takes over the result even when no viewer is chosen.
    int OnInvoked(Query* dialog) const override
    {
        dialog->TransferDataToWindow();
        TypeText(dialog->CaptionField, captionText_);
        ClickButton(dialog->SearchButton);
        dialog->Data.DisplayMode = displayMode_;
        return wxID_OK;
    }

private:
    wxString captionText_;
    int displayMode_;
};

// Answers the year selector with a year, or cancels when it is empty.
class YearAnswer : public wxExpectModalBase<YearSelector, YearAnswer> {
public:
    explicit YearAnswer(wxString year) : year_(std::move(year)) {}

protected:
    int OnInvoked(YearSelector* dialog) const override
    {
        // Leaves before the dialog's data is touched, so the panel sees a plain cancel with no
        // year chosen.
        if (year_.empty())
            return wxID_CANCEL;
        dialog->Data.ChosenYear = year_;
        return wxID_OK;
    }

private:
    wxString year_;
};

// Fills the collection dialog's controls and then cancels, so a test can show that merely opening
// it changes nothing in the panel.
class CancelCollections : public wxExpectModalBase<CorvaneChoice, CancelCollections> {
protected:
    int OnInvoked(CorvaneChoice* dialog) const override
    {
        dialog->TransferDataToWindow();
        return wxID_CANCEL;
    }
};

// Three recorded event folders with one picture each: the fixture's own, "2013 08 01 Trip" and
// "2014 05 05 Trip again". The word "beach" finds one folder and "trip" finds two, which decides
// whether a search opens a folder at once or lists the folders.
class PanelSelectFolderTest : public FolderChoicePanelTest {
protected:
    void SetUp() override
    {
        folder.AddPicture("01  Anna.JPG", "2013:07:14 10:00:01");
        trip = AddEventFolder("2013 08 01 Trip");
        // AddEventFolder returns the path, so the folder's index is looked up to tie the file's
        // row to the right folder.
        folder.AddFile(trip, "01  Road.JPG", "2013:08:01 10:00:00", IndexOf(trip));
        tripAgain = AddEventFolder("2014 05 05 Trip again");
        folder.AddFile(tripAgain, "01  Sea.JPG", "2014:05:05 10:00:00", IndexOf(tripAgain));
        panel->YearList.Add("2013");
        panel->YearList.Add("2014");
        panel->FileTypeList.Add("JPG");
        panel->MasterFolderCombo->Hide();
    }

    // Returns only when the search dialog has ended, so calls are wrapped in wxTEST_DIALOG, which
    // supplies the answer; without one the dialog would wait for a user.
    void RunQuery()
    {
        wxMouseEvent release(wxEVT_LEFT_UP);
        panel->RunQuery(release);
    }
    // The list's reports reach the panel.
    void PollFolderList() { ProcessPending(); }

    // Both paths end with a separator, so a file name can be appended directly.
    wxString trip, tripAgain;
};

// The folder opens as an ordinary folder, and the display button the search ended with shows
// its pictures: "Full screen" in the slide show, "Thumbnails" in the matrix.
TEST_F(PanelSelectFolderTest, OneFoundFolderOpensAsAnOrdinaryFolderInTheChosenViewer)
{
    for (const int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        wxTEST_DIALOG(RunQuery(), QueryAnswer("beach", mode));

        EXPECT_EQ(panel->CurrentFolder, folder.EventFolder());
        EXPECT_FALSE(panel->QueryResultsShown);
        EXPECT_EQ(panel->UiState, ControlState::FolderOpened);
        EXPECT_EQ(panel->FolderField->GetValue(), folder.EventFolderName());
        EXPECT_EQ(panel->ListEntries(), std::vector<wxString>{"01  Anna"});
        // With a single hit the list of found folders is skipped.
        EXPECT_FALSE(panel->FolderSearch.ListWindow);
        EXPECT_EQ(std::vector<wxString>(panel->ListState.Paths().begin(), panel->ListState.Paths().end()),
                  std::vector<wxString>{folder.EventFolder() + "01  Anna.JPG"});
        // Checks both viewers in each round: the chosen one must be open and the other must not
        // be. This is why the round before has to leave neither behind.
        EXPECT_EQ(bool(panel->SlideShowWindow), mode == 1);
        EXPECT_EQ(bool(panel->PictureMatrixWindow), mode == 2);
        if (panel->SlideShowWindow) {
            EXPECT_TRUE(panel->SlideShowWindow->Data.RealFolder);
            // Destroying a top-level window only queues its deletion. The pointer is cleared by
            // hand and the panel's reports entry dropped, so that the next round does not meet the
            // old viewer.
            panel->SlideShowWindow->Destroy();
            panel->SlideShowWindow = nullptr;
            panel->Reports.Forget(Viewer::SlideShow);
        }
        if (panel->PictureMatrixWindow) {
            EXPECT_TRUE(panel->PictureMatrixWindow->Data.RealFolder);
            panel->PictureMatrixWindow->Destroy();
            panel->PictureMatrixWindow = nullptr;
            panel->Reports.Forget(Viewer::Matrix);
        }
        // Carries out the queued deletion before the next search starts.
        ProcessPending();
    }
}

// A found sub-folder opens as what it is, as the folder chooser opens it: every entry maps to a
// file that exists.
TEST_F(PanelSelectFolderTest, AFoundSubFolderOpensAsTheSubFolderItIs)
{
    struct Case {
        const char* folder;
        const char* word;
        const char* file;
        wxString currentFolder; // below the event folder
        ControlState uiState;
        bool email, original, type;
    };
    // The e-mail view is the odd one out: the current folder stays the event folder and only the
    // flag and the state tell the view apart. The other three make the sub-folder itself the
    // current folder.
    const Case cases[] = {
        {"Email", "email", "01  Anna.JPG", "", ControlState::EmailFolder, true, false, false},
        {"Original", "original", "01  Anna.JPG", "Original/", ControlState::OriginalFolder, false, true, false},
        {"NEF", "nef", "01  Anna.NEF", "NEF/", ControlState::FolderOpened, false, false, true},
        // A type of four letters is as much a type folder's.
        {"HEIC", "heic", "01  Anna.HEIC", "HEIC/", ControlState::FolderOpened, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const wxString sub = folder.EventFolder() + c.folder + "/";
        // AddSubFolder is an argument, so it has run and given its index before AddFile starts to
        // work in that folder.
        folder.AddFile(sub, c.file, "2013:07:14 10:00:01", folder.AddSubFolder(c.folder));
        wxTEST_DIALOG(RunQuery(), QueryAnswer(c.word, 2, true));
        EXPECT_FALSE(panel->FolderSearch.ListWindow);
        EXPECT_EQ(panel->CurrentFolder, folder.EventFolder() + c.currentFolder);
        EXPECT_EQ(panel->EmailFolderShown, c.email);
        EXPECT_EQ(panel->OriginalFolderShown, c.original);
        EXPECT_EQ(panel->TypeFolderShown, c.type);
        EXPECT_FALSE(panel->QueryResultsShown);
        EXPECT_EQ(panel->UiState, c.uiState);
        // The field must say more than the bare sub-folder name, which many event folders could
        // share.
        EXPECT_NE(panel->FolderField->GetValue(), c.folder);
        const std::vector<wxString> entries = panel->ListEntries();
        ASSERT_EQ(entries, std::vector<wxString>{"01  Anna"});
        // The exact path matters for "Email" and "Original": the event folder has a picture of the
        // same name, so a lookup in the wrong folder could still give a file that exists.
        EXPECT_EQ(panel->GetEntryPath(entries[0]), sub + c.file);
        EXPECT_TRUE(wxFileName::FileExists(panel->GetEntryPath(entries[0])));
    }
}

// The list stays open between picks, each pick opening its folder at once. OK only ends the list
// and leaves the folder picked last.
TEST_F(PanelSelectFolderTest, SeveralFoundFoldersAreListedAndOpenedOneByOneUntilOk)
{
    // The word matches "2013 08 01 Trip" and "2014 05 05 Trip again" but not the beach folder,
    // hence two entries; index 0 is the first and index 1 the second.
    wxTEST_DIALOG(RunQuery(), QueryAnswer("trip", 2));

    ASSERT_TRUE(panel->FolderSearch.ListWindow);
    auto* list = dynamic_cast<FoldersList*>(panel->FolderSearch.ListWindow.get());
    ASSERT_NE(list, nullptr);
    ProcessPending();
    EXPECT_EQ(list->GetTitle(), "Folders for 'trip'");
    ASSERT_EQ(list->FolderList->GetCount(), 2u);
    EXPECT_EQ(list->FolderList->GetString(1), "2014 05 05 Trip again");
    EXPECT_TRUE(panel->Reports.Awaits(Viewer::FoundFolders));

    ClickListEntry(list->FolderList, 1);
    PollFolderList();
    EXPECT_EQ(panel->CurrentFolder, tripAgain);
    EXPECT_EQ(panel->ListEntries(), std::vector<wxString>{"01  Sea"});
    EXPECT_FALSE(panel->QueryResultsShown);

    ClickListEntry(list->FolderList, 0);
    PollFolderList();
    EXPECT_EQ(panel->CurrentFolder, trip);

    ClickButton(list->FindWindow(FoldersList::OkId));
    // The choice is already written when the click returns, while the panel learns of it only in
    // the poll that follows. The close box leaves the same value.
    EXPECT_EQ(panel->FolderSearch.Choice, -1000);
    PollFolderList();
    EXPECT_FALSE(panel->Reports.Awaits(Viewer::FoundFolders));
    EXPECT_EQ(panel->CurrentFolder, trip);
    // The panel has stopped waiting for the list by now; this lets the window itself go away.
    ProcessPending();
    EXPECT_FALSE(panel->FolderSearch.ListWindow);
}

// A pick in the list of found folders and the list's close box reach the panel without a
// timer; while an operation of the panel runs they wait for its end, and are then taken.
TEST_F(PanelSelectFolderTest, APickAndTheCloseOfTheFolderListReachThePanelAfterAnOperation)
{
    // The second round starts with "Trip again" shown from the first, so its pick of entry 0 is a
    // real change of folder.
    for (const bool underOperation : {false, true}) {
        SCOPED_TRACE(underOperation ? "under an operation" : "alone");
        wxTEST_DIALOG(RunQuery(), QueryAnswer("trip", 2));
        auto* list = dynamic_cast<FoldersList*>(panel->FolderSearch.ListWindow.get());
        ASSERT_NE(list, nullptr);
        ProcessPending();
        // The two runs pick different folders, each other than the one shown.
        const int pick = underOperation ? 0 : 1;
        const wxString picked = pick == 1 ? tripAgain : trip;
        const wxString before = panel->CurrentFolder;
        ASSERT_NE(before, picked);
        // Runs an action with or without a panel operation around it. The operation lives until
        // the end of this lambda, so the events processed inside it find the panel busy and the
        // report has to be held; run alone, the report is taken there and nothing is held.
        const auto deliver = [&](const std::function<void()>& act) {
            std::unique_ptr<PanelOperation> operation;
            if (underOperation)
                operation = std::make_unique<PanelOperation>(*panel);
            act();
            ProcessPending();
            EXPECT_EQ(panel->Reports.Holds(Viewer::FoundFolders), underOperation);
        };
        deliver([&] { ClickListEntry(list->FolderList, pick); });
        // The operation has ended with the lambda, yet the folder is still the old one: a held
        // report is taken in the next round of events, not by the end of the operation itself.
        if (underOperation) {
            EXPECT_EQ(panel->CurrentFolder, before);
            ProcessPending();
        }
        EXPECT_EQ(panel->CurrentFolder, picked);
        EXPECT_EQ(panel->ListEntries(), std::vector<wxString>{pick == 1 ? "01  Sea" : "01  Road"});

        // The close event is sent straight to the list's handlers, so the choice can be checked
        // before any report is processed.
        deliver([&] {
            wxCloseEvent close(wxEVT_CLOSE_WINDOW, list->GetId());
            close.SetEventObject(list);
            list->ProcessWindowEvent(close);
            EXPECT_EQ(panel->FolderSearch.Choice, -1000);
        });
        // While the close report is held the panel must go on waiting for the list; run alone, it
        // has already stopped.
        EXPECT_EQ(panel->Reports.Awaits(Viewer::FoundFolders), underOperation);
        ProcessPending();
        EXPECT_FALSE(panel->Reports.Awaits(Viewer::FoundFolders));
        EXPECT_FALSE(panel->FolderSearch.ListWindow);
        EXPECT_EQ(panel->CurrentFolder, picked);
    }
}

TEST_F(PanelSelectFolderTest, PicturesFoundShowAsAVirtualFolderInTheChosenViewer)
{
    for (const int mode : {1, 2}) {
        // Mode 0 ends the dialog with OK but no viewer. In the second round the list held the road
        // picture at the end of the first, so its emptiness also shows that an old result does not
        // linger.
        wxTEST_DIALOG(RunQuery(), CaptionQueryAnswer("ROAD sea", 0));
        // "All words": no picture holds both.
        EXPECT_TRUE(panel->ListState.Paths().IsEmpty());

        wxTEST_DIALOG(RunQuery(), CaptionQueryAnswer("road", mode));
        const wxString title = "Virtual folder for:(2013-2014)  (All folders) +   road";
        EXPECT_EQ(panel->VirtualFolderTitle, title) << mode;
        EXPECT_EQ(panel->FolderField->GetValue(), title) << mode;
        EXPECT_EQ(panel->UiState, ControlState::QueryResults) << mode;
        EXPECT_TRUE(panel->QueryResultsShown) << mode;
        EXPECT_EQ(std::vector<wxString>(panel->ListState.Paths().begin(), panel->ListState.Paths().end()),
                  std::vector<wxString>{trip + "01  Road.JPG"})
            << mode;
        // Control state 19: the show and the export work on the pictures found.
        EXPECT_TRUE(panel->FindWindow(ID_SLIDE_SHOW_BUTTON)->IsEnabled()) << mode;
        EXPECT_TRUE(panel->FindWindow(ID_EXPORT_BUTTON)->IsEnabled()) << mode;
        EXPECT_FALSE(panel->FindWindow(ID_CANCEL_ACTION_BUTTON)->IsShown()) << mode;
        if (mode == 1) {
            ASSERT_TRUE(panel->SlideShowWindow);
            EXPECT_FALSE(panel->PictureMatrixWindow);
            // The slide show starts at the one found picture, index 0, while the matrix case
            // expects -1.
            EXPECT_EQ(panel->SlideShowData->StartIndex, 0);
        } else {
            ASSERT_TRUE(panel->PictureMatrixWindow);
            EXPECT_EQ(panel->MatrixRows, 4);
            EXPECT_EQ(panel->SlideShowData->StartIndex, -1);
        }
        EXPECT_TRUE(panel->SlideShowData->NoMatrix);
        EXPECT_EQ(panel->SlideShowData->FolderText, title);
        if (panel->SlideShowWindow)
            panel->SlideShowWindow->Destroy();
        if (panel->PictureMatrixWindow)
            panel->PictureMatrixWindow->Destroy();
        // Lets the queued deletion of the viewer happen before the next round searches again.
        ProcessPending();
    }
}

TEST_F(PanelSelectFolderTest, TheYearChosenOpensItsFoldersAndACancelKeepsTheLabel)
{
    panel->YearButton->SetLabel("2013");
    // The handler takes a non-const reference, to which a plain temporary cannot bind. The
    // dereferenced pointer gives an lvalue that lives until the end of the call.
    wxTEST_DIALOG(panel->OnYear(*std::make_unique<wxCommandEvent>()), YearAnswer(""));
    EXPECT_EQ(panel->YearButton->GetLabel(), "2013");
    // A cancelled year must stop before the folder selector is asked, so no selector title is
    // recorded.
    EXPECT_TRUE(panel->Titles.empty());

    panel->Answer = tripAgain;
    panel->AnswerYear = "2014";
    wxTEST_DIALOG(panel->OnYear(*std::make_unique<wxCommandEvent>()), YearAnswer("2014"));
    // One question in all: the cancelled attempt above added none, and the chosen year is passed
    // on as the preset.
    ASSERT_EQ(panel->Asked.size(), 1u);
    EXPECT_EQ(panel->Asked[0].PresetYear, "2014");
    EXPECT_EQ(panel->YearButton->GetLabel(), "2014");
    EXPECT_EQ(panel->CurrentFolder, tripAgain);
    EXPECT_EQ(panel->ListEntries(), std::vector<wxString>{"01  Sea"});
    EXPECT_EQ(panel->QueryButton->GetLabel(), "Query");
}

TEST_F(PanelSelectFolderTest, ANewSearchClosesTheListOfTheLastOne)
{
    wxTEST_DIALOG(RunQuery(), QueryAnswer("trip", 2));
    // A weak reference turns null when the window is deleted, so it can be tested afterwards
    // without touching freed memory.
    wxWeakRef<wxWindow> first = panel->FolderSearch.ListWindow;
    ASSERT_TRUE(first);
    // The new search is itself cancelled, so the old list has to go when a search begins and not
    // only when one succeeds.
    wxTEST_DIALOG(RunQuery(), QueryAnswer("", 0));
    ProcessPending();
    EXPECT_FALSE(first);
    EXPECT_FALSE(panel->Reports.Awaits(Viewer::FoundFolders));
}

// A dialog the user cancels leaves the shown folder as it was: its list, name and count.
TEST_F(PanelSelectFolderTest, ACancelledDialogLeavesTheShownFolder)
{
    // The search case has found two folders by the time it is cancelled, so a result that leaked
    // into the panel would show in the list.
    const std::vector<std::pair<const char*, std::function<void()>>> cancels = {
        {"search", [this] { wxTEST_DIALOG(RunQuery(), QueryAnswer("trip", 0)); }},
        {"collections", [this] {
             wxMouseEvent release(wxEVT_LEFT_UP);
             wxTEST_DIALOG(panel->ChooseCollection(release), CancelCollections());
         }},
    };
    for (const auto& [what, cancel] : cancels) {
        // Opened afresh for each case, so one cancel cannot hide what another has changed.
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
    // Of the three recorded pictures only "01  Road" has the word in its name, so one path and a
    // count of "1" are expected.
    wxTEST_DIALOG(RunQuery(), CaptionQueryAnswer("road", 2));
    ASSERT_TRUE(panel->PictureMatrixWindow);
    EXPECT_EQ(panel->ListState.Paths().GetCount(), 1u);
    EXPECT_EQ(panel->CountField->GetValue(), "1");
    EXPECT_TRUE(panel->CountField->IsShown());
}

TEST_F(PanelSelectFolderTest, AnOpenedUnrecordedFolderRecordsItsOwnFilesOnly)
{
    // Written straight to the disk and not through the fixture's recording helpers, so the
    // database does not know the folder until the panel opens it.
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
    // One row from three files: the system file and the RAW file in the sub-folder must not be
    // recorded under this folder.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.begin()->first, "01  One.JPG");
    EXPECT_EQ(panel->UiState, ControlState::FolderOpened);
    EXPECT_EQ(panel->Titles, std::vector<wxString>{"Picture folder selector"});
    EXPECT_EQ(panel->Asked.back().PresetYear, "2013");
    // The selector is given the folder that was shown when it was asked, not the one it then
    // returns.
    EXPECT_EQ(panel->Asked.back().ChosenPath, folder.EventFolder());
}

// Its rows are those a rebuild writes: a ".jpeg" is of type JPG, a picture without a date of
// its own and a film are dated by the folder's name.
TEST_F(PanelSelectFolderTest, AnOpenedUnrecordedFolderGetsTheRowsOfARebuild)
{
    const wxString loose = folder.Master() + "2010s/2013/2013 09 09 Loose/";
    ASSERT_TRUE(MakeFolders(loose));
    CameraJpeg dated, undated;
    dated.dateTimeOriginal = "2013:09:09 10:00:01";
    ASSERT_TRUE(WriteCameraJpeg(loose + "01  One.JPG", dated));
    ASSERT_TRUE(WriteCameraJpeg(loose + "02  Two.jpeg", undated));
    ASSERT_TRUE(WriteTextFile(loose + "clip.mov", "film"));
    panel->Answer = loose;
    panel->AnswerYear = "2013";
    panel->SelectFolder("2013", wxString());

    ASSERT_NE(IndexOf(loose), -1);
    const wxString below = "2010s/2013/2013 09 09 Loose/";
    // Takes the map by value and trims that copy. The keys are paths relative to the master
    // folder, so the prefix keeps just the rows of the new folder and leaves out the fixture's
    // own.
    const auto inLoose = [&below](std::map<wxString, DiskRow> rows) {
        std::erase_if(rows, [&below](const auto& row) { return !row.first.StartsWith(below); });
        return rows;
    };
    const std::map<wxString, DiskRow> rebuilt = inLoose(RebuiltFileRows(folder.Master()));
    // Guards the comparison below, which two empty maps would also pass.
    EXPECT_EQ(rebuilt.size(), 3u);
    EXPECT_EQ(inLoose(RecordedFileRows(folder.Db(), folder.Master())), rebuilt);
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

    // An empty answer is a cancelled selector. From a type view it leads back to the event folder
    // and the type "JPG", while from an ordinary folder it changes nothing.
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
    // The e-mail view keeps the event folder as the current folder, unlike the NEF view above.
    EXPECT_EQ(panel->CurrentFolder, folder.EventFolder());
    EXPECT_EQ(panel->UiState, ControlState::EmailFolder);
}

// A type view lists a folder that holds files of its type, whatever the case of its name; a
// folder of the user's, whatever its name looks like, is listed as a folder of its own.
TEST_F(PanelSelectFolderTest, OnlyAFolderHoldingItsTypeOpensAsATypeView)
{
    const wxString event = folder.EventFolder();
    for (const char* sub : {"best", "Fav", "SELECTS", "HEIC", "nef"})
        ASSERT_TRUE(MakeFolders(event + sub));
    folder.AddFile(event + "best/", "01  Best.JPG", wxString());
    folder.AddFile(event + "Fav/", "02  Fav.JPG", wxString());
    folder.AddFile(event + "SELECTS/", "03  Selected.JPG", wxString());
    folder.AddFile(event + "HEIC/", "IMG_0004.heic", wxString());
    folder.AddFile(event + "nef/", "05  Dunes.NEF", wxString());
    folder.AddFile(event + "nef/", "06  Sea.NEF", wxString());
    // Neither length nor case can decide the view: "best" has four letters like "HEIC", and "Fav"
    // three like "nef". For "nef" the shown type is still "NEF" in capitals.
    const struct {
        const char* sub;
        bool typeView;
        const char* type;
        std::vector<wxString> entries;
    } cases[] = {
        {"best", false, "JPG", {"01  Best"}},
        {"Fav", false, "JPG", {"02  Fav"}},
        {"SELECTS", false, "JPG", {"03  Selected"}},
        {"HEIC", true, "HEIC", {"IMG_0004"}},
        {"nef", true, "NEF", {"05  Dunes", "06  Sea"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sub);
        panel->Answer = event + c.sub + "/";
        panel->SelectFolder("2013", wxString());
        EXPECT_EQ(panel->TypeFolderShown, c.typeView);
        EXPECT_EQ(panel->ShownFileType, c.type);
        EXPECT_EQ(panel->CurrentFolder, event + c.sub + "/");
        EXPECT_EQ(panel->ListEntries(), c.entries);
        // The files keep their names.
        EXPECT_EQ(PictureFolderFixture::FileNames(event + c.sub + "/").size(), c.entries.size());
        if (c.typeView) {
            // Back to the event folder, as from every type view.
            panel->Answer.clear();
            panel->SelectFolder("2013", wxString());
            EXPECT_EQ(panel->CurrentFolder, event);
        }
    }
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(PanelSelectFolderTest, ACancelledSelectorKeepsTheFolderAndState)
{
    panel->YearButton->SetLabel("2013");
    // Set by hand to a state other than that of an opened folder, so that a cancel which wrongly
    // ran the opening steps would be noticed.
    panel->UiState = ControlState::NoneSelected;
    panel->Answer.clear();
    panel->SelectFolder("2014", wxString());
    EXPECT_EQ(panel->CurrentFolder, folder.EventFolder());
    EXPECT_EQ(panel->YearButton->GetLabel(), "2013");
    EXPECT_EQ(panel->UiState, ControlState::NoneSelected);
}

// The pictures found stay in the list when the folder choice is cancelled, and so does the
// panel's knowledge that they are search results, not a folder.
TEST_F(PanelSelectFolderTest, ACancelledSelectorOverSearchResultsKeepsThemShown)
{
    const wxString title = "Virtual folder for:(2013-2014)  (All folders) +   road";
    // Builds the state after a search by hand: the title, the flag, and one path with its list
    // entry. No search dialog is needed, and the cancel is the only step under test.
    panel->VirtualFolderTitle = title;
    panel->FolderField->ChangeValue(title);
    panel->QueryResultsShown = true;
    panel->ListState.ClearPaths();
    panel->ListState.AddPath(trip + "01  Road.JPG");
    panel->PictureList->Clear();
    panel->PictureList->Append("2013 08 01 Trip/.../01  Road");
    // The saved label and the button differ on purpose: after the cancel the button must be back
    // at "2013", the year kept in the search data, and not at the "2014" it shows or is asked for.
    panel->FolderSearch.SavedYearLabel = "2013";
    panel->YearButton->SetLabel("2014");
    panel->Answer.clear();
    panel->SelectFolder("2014", wxString());
    EXPECT_TRUE(panel->QueryResultsShown);
    EXPECT_EQ(panel->FolderField->GetValue(), title);
    EXPECT_EQ(panel->YearButton->GetLabel(), "2013");
    // The entry holds only a shortened path with "..." in the middle, so finding the full path
    // shows that the found paths are still in place.
    EXPECT_EQ(panel->GetEntryPath("2013 08 01 Trip/.../01  Road"), trip + "01  Road.JPG");
}

// A folder whose rows the database refuses is not opened: the message names the file, the
// database's reason and what stays as it was, and the shown folder stays shown.
TEST_F(PanelSelectFolderTest, AnUnrecordedFolderWhoseRowIsRefusedIsNotOpenedAndToldInWords)
{
    const wxString loose = folder.Master() + "2010s/2013/2013 09 09 Loose/";
    MakeFolders(loose);
    WriteTextFile(loose + "01  One.JPG", "one");
    WriteTextFile(loose + "03  Anna -- Beach.JPG", "anna");
    // Only the second file is refused. RAISE(ABORT) undoes just the statement that fired it, so
    // rows written by earlier statements would stay unless they are taken back separately.
    folder.Db().ExecuteUpdate("CREATE TRIGGER RefuseRow BEFORE INSERT ON Files WHEN "
                              "NEW.FileName = '03  Anna -- Beach.JPG' BEGIN SELECT "
                              "RAISE(ABORT, 'injected failure'); END");
    ShowEntries({"01  Anna"});
    panel->YearButton->SetLabel("2013");
    panel->Answer = loose;
    // Differs from the year on the button, so a year taken over before the failure would show in
    // the label check.
    panel->AnswerYear = "2014";
    messages.Clear();
    panel->SelectFolder("2013", wxString());

    // The adjoining literals join without a break, so "'03 " and " Anna" give back the two spaces
    // of the file name.
    EXPECT_EQ(messages.Texts(),
              std::vector<wxString>{"The folder '" + loose +
                                    "' was not opened: the database did not take the row of '03 "
                                    " Anna -- Beach.JPG' (injected failure).\n\nNothing of the "
                                    "folder was recorded; its files are unchanged."});
    // The folder's own record must be gone too; left behind, it would pass for a recorded folder
    // without its files.
    EXPECT_EQ(IndexOf(loose), -1);
    EXPECT_EQ(ReadWholeFile(loose + "03  Anna -- Beach.JPG"), "anna");
    EXPECT_EQ(panel->CurrentFolderIndex, folder.FolderIndex());
    EXPECT_EQ(panel->CurrentFolder, folder.EventFolder());
    EXPECT_EQ(panel->YearButton->GetLabel(), "2013");
    EXPECT_EQ(panel->ListEntries(), std::vector<wxString>{"01  Anna"});
}

} // namespace
