/*
 * Drives the panel together with the matrix and the enlarged view it opens, on picture files that
 * really lie on disk. A test fills the panel's list and, for the matrix, its kept paths, opens the
 * viewer, waits for it to load, acts on it and then closes it or makes a choice in it. The matrix
 * notes what happened in its own Data at once; the panel learns of it when ProcessPending runs the
 * queued reports, so checks on what the panel took over follow that call. Answers to the questions
 * a deletion asks are queued before the deletion.
 */
#include "support/PanelFixture.h"
#include "viewing/MatrixPointer.h"
#include "support/WindowDriver.h"

#include "base/FolderRecords.h"
#include "platform/Paths.h"

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace {

// Loading goes on in events, so the wait keeps yielding to the toolkit instead of blocking. Up to
// 20000 rounds of 1 ms give it about 20 seconds or more; after that the result is false. Yield
// gets true so that a call made during another yield returns quietly.
bool WaitUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 20000 && !done(); ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(1);
    }
    ProcessPending();
    return done();
}

class PanelViewers : public PanelFixture {
protected:
    void OpenMatrixOn(int count) { OpenMatrixOn(AddPictures(count, 2, "  Beach", true)); }
    // The pictures named must already be on disk. Kept paths are added in the order of the list's
    // entries, so index i means the same picture in the list and in the paths.
    void OpenMatrixOn(const std::vector<wxString>& names)
    {
        ShowFolder(names, 2);
        panel->ListState.ClearPaths();
        for (const wxString& entry : Entries())
            panel->ListState.AddPath(folder.EventFolder() + entry + ".JPG");
        panel->ScreenSize = wxSize(1000, 700);
        panel->OpenPictureMatrix(folder.EventFolderName(), true);
        matrix = panel->PictureMatrixWindow;
        ASSERT_NE(matrix, nullptr);
        ASSERT_TRUE(WaitUntil([this] { return matrix->PageLoaded(); }));
    }
    // The matrix's reports reach the panel.
    void Tick() { ProcessPending(); }
    // Once the panel has let the window go this pointer may dangle, so after that Tick the tests
    // ask panel->PictureMatrixWindow instead.
    PictureMatrix* matrix = nullptr;
};

} // namespace

TEST_F(PanelViewers, AThumbnailClickedStartsTheShowThere)
{
    OpenMatrixOn(5);
    EXPECT_TRUE(panel->Reports.Awaits(Viewer::Matrix));
    Tick();
    EXPECT_TRUE(matrix->IsShown());
    // Cell 3 is the fourth of five, counted from 0, and comes back as StartIndex 3. Done is set in
    // the matrix at once, MatrixRequest is checked after the Tick.
    ReleaseMouseOnCell(*matrix, 3);
    EXPECT_TRUE(matrix->Data.Done);
    Tick();
    EXPECT_TRUE(panel->MatrixRequest);
    EXPECT_FALSE(panel->Reports.Awaits(Viewer::Matrix));
    EXPECT_EQ(panel->SlideShowData->StartIndex, 3);
    EXPECT_EQ(panel->SlideShowData->Matrix, matrix);
    EXPECT_EQ(panel->SlideShowData->Pictures, panel->ListState.Paths());
    EXPECT_TRUE(panel->ShowsRealFolder);
    // Hidden but kept, as the show's data points to this window. Closed without a choice, as in
    // the next test, the panel gives it up.
    EXPECT_FALSE(matrix->IsShown());
    EXPECT_EQ(panel->PictureMatrixWindow, matrix);
}

TEST_F(PanelViewers, ClosedWithoutAChoiceTheMatrixGoes)
{
    OpenMatrixOn(3);
    matrix->Close();
    Tick();
    EXPECT_TRUE(panel->MatrixClosed);
    EXPECT_EQ(panel->PictureMatrixWindow, nullptr);
}

TEST_F(PanelViewers, MovedInTheMatrixRefillsTheList)
{
    // Different captions make the move visible; with one caption for all, the renumbered names
    // would read the same as before.
    std::vector<wxString> names = {"01  Beach", "02  Dunes", "03  Harbour", "04  Sunset"};
    for (size_t i = 0; i < names.size(); ++i)
        folder.AddJpegPicture(names[i] + ".JPG", DateOfNumber(int(i) + 1));
    OpenMatrixOn(names);
    ASSERT_EQ(Entries(), names);
    // The fourth picture goes to the bar before the first cell: 04 Sunset becomes 01 Sunset, and
    // the three in front of it each go up by one, 01 Beach to 02 Beach and so on.
    matrix->ClickCell(3, true);
    matrix->MoveToBar(0);
    ASSERT_TRUE(matrix->Data.Moved);
    matrix->Close();
    Tick();
    EXPECT_TRUE(panel->Viewers.MatrixMoved);
    // The numbers stay in place, the captions travel with their pictures.
    const std::vector<wxString> entries = {"01  Sunset", "02  Beach", "03  Dunes", "04  Harbour"};
    EXPECT_EQ(Entries(), entries);
    EXPECT_EQ(panel->CountField->GetValue(), "4");
    ASSERT_EQ(panel->ListState.Paths().size(), 4u);
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(panel->ListState.Paths()[i], folder.EventFolder() + entries[i] + ".JPG");
        EXPECT_TRUE(wxFileName::FileExists(panel->ListState.Paths()[i]));
    }
}

// Every picture deleted: the folder is offered for removal only when nothing else is left in it.
TEST_F(PanelViewers, AllDeletedOffersToRemoveAnEmptyFolder)
{
    struct Case {
        bool hiddenFile;
        bool asked;
    };
    // With the hidden file one question is asked, for the picture, and the folder and its name in
    // the field stay. Without it a second question follows, and the yes removes the folder and
    // empties the field.
    for (const Case& c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.hiddenFile);
        ASSERT_TRUE(wxFileName::Mkdir(folder.EventFolder(), 0755, wxPATH_MKDIR_FULL) ||
                    wxDirExists(folder.EventFolder()));
        panel->FolderField->ChangeValue(folder.EventFolderName());
        if (c.hiddenFile)
            WriteTextFile(folder.EventFolder() + ".hidden", "x");
        OpenMatrixOn(1);
        messages.Clear();
        messages.QueueAnswer(wxYES);
        messages.QueueAnswer(wxYES);
        matrix->DeleteCell(0);
        ASSERT_TRUE(matrix->Data.AllDeleted);
        Tick();
        EXPECT_TRUE(panel->AllPicturesDeleted);
        EXPECT_EQ(panel->PictureMatrixWindow, nullptr);
        EXPECT_TRUE(panel->PictureList->IsEmpty());
        EXPECT_EQ(messages.Messages().size(), c.asked ? 2u : 1u);
        EXPECT_EQ(wxDirExists(folder.EventFolder()), !c.asked);
        EXPECT_EQ(panel->FolderField->IsEmpty(), c.asked);
        if (c.asked) {
            EXPECT_EQ(messages.Messages()[1].text, "No pictures in folder '" + folder.EventFolder() +
                                                       "'\nDelete folder ?");
        }
        if (c.hiddenFile)
            wxRemoveFile(folder.EventFolder() + ".hidden");
    }
}

// The folder that goes is the one the matrix showed, whatever the panel shows by then, and it
// goes with its rows.
TEST_F(PanelViewers, AllDeletedRemovesTheMatrixFolderWithItsRows)
{
    OpenMatrixOn(2);
    const wxString shown = folder.EventFolder();
    ASSERT_NE(GetFolderIndex(folder.Db(), shown), -1);
    // Starts with the same characters as the shown folder, so a comparison by the beginning of the
    // path would mix the two up.
    const wxString other = StripTrailingSeparator(shown) + " Other/";
    ASSERT_TRUE(MakeFolders(other));
    // From here the panel's current folder is not the matrix's; a removal that went by it would
    // hit the wrong folder.
    panel->CurrentFolder = other;
    messages.Clear();
    for (int i = 0; i < 4; ++i)
        messages.QueueAnswer(wxYES);
    matrix->DeleteCell(1);
    ASSERT_TRUE(WaitUntil([this] { return matrix->PageLoaded(); }));
    matrix->DeleteCell(0);
    Tick();
    ASSERT_TRUE(panel->AllPicturesDeleted);
    EXPECT_FALSE(wxDirExists(shown));
    EXPECT_TRUE(wxDirExists(other));
    EXPECT_EQ(GetFolderIndex(folder.Db(), shown), -1);
    EXPECT_EQ(folder.Db().ExecuteScalar("SELECT COUNT(*) FROM Files"), 0);
    EXPECT_EQ(messages.Messages().back().text,
              "No pictures in folder '" + shown + "'\nDelete folder ?");
}

TEST_F(PanelViewers, OneEnlargedViewForEveryPicture)
{
    ShowFolder(AddPictures(3, 2, "  Beach", true), 2);
    panel->ListState.SetCurrentIndex(1);
    panel->ListState.SetTopItem(0);
    panel->Vardelo::EnlargePicture(folder.EventFolder() + "01  Beach.JPG");
    EnlargedPicture* first = panel->EnlargedPictureWindow;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(panel->EnlargedOpen);
    EXPECT_EQ(panel->UiState, ControlState::EnlargedView);
    panel->Vardelo::EnlargePicture(folder.EventFolder() + "02  Beach.JPG");
    EXPECT_EQ(panel->EnlargedPictureWindow, first);
    int views = 0;
    for (wxWindow* child : panel->GetChildren())
        views += dynamic_cast<EnlargedPicture*>(child) ? 1 : 0;
    EXPECT_EQ(views, 1);
    EXPECT_EQ(first->Data.PicturePath, folder.EventFolder() + "02  Beach.JPG");
    ASSERT_TRUE(WaitUntil([first] { return first->LoadEnded(); }));
    EXPECT_TRUE(first->PictureLoaded());

    // Close hides the view and does not destroy it at once, so first can still be asked. The list
    // gets back index 1, which was set as current before the view opened.
    first->Close();
    ProcessPending();
    EXPECT_FALSE(panel->EnlargedOpen);
    EXPECT_FALSE(first->IsShown());
    EXPECT_FALSE(panel->Reports.Awaits(Viewer::EnlargedView));
    wxArrayInt selected;
    ASSERT_EQ(panel->PictureList->GetSelections(selected), 1);
    EXPECT_EQ(selected[0], 1);
    EXPECT_EQ(panel->UiState, ControlState::OneSelected);
}

// A virtual folder's list shows each picture by its short place, as the search listed it.
TEST_F(PanelViewers, AVirtualFolderRefillsItsListWithShortPlaces)
{
    ShowFolder(AddPictures(3, 2, "  Beach", true), 2);
    panel->ListState.ClearPaths();
    for (const wxString& entry : Entries())
        panel->ListState.AddPath(folder.EventFolder() + entry + ".JPG");
    panel->BaseMasterFolder = folder.Master();
    panel->ShowsRealFolder = false;
    panel->ScreenSize = wxSize(1000, 700);
    panel->OpenPictureMatrix("Virtual folder for: 2013", false);
    matrix = panel->PictureMatrixWindow;
    ASSERT_NE(matrix, nullptr);
    ASSERT_TRUE(WaitUntil([this] { return matrix->PageLoaded(); }));
    messages.QueueAnswer(wxYES);
    matrix->DeleteCell(0);
    ASSERT_TRUE(matrix->Data.Deleted);
    matrix->Close();
    Tick();
    EXPECT_TRUE(panel->Viewers.MatrixDeleted);
    // The event folder's name goes before the picture's. Deleting in the matrix leaves 02 and 03
    // as they are, with no renumbering to close the gap.
    const std::vector<wxString> entries = {"2013 07 14 Beach/02  Beach", "2013 07 14 Beach/03  Beach"};
    EXPECT_EQ(Entries(), entries);
}

// A search, an export or another show empties the panel's list while the matrix is open: the
// matrix moves and deletes within its own list, and what it reports is not taken for the
// panel's new one.
TEST_F(PanelViewers, TheListClearedUnderAnOpenMatrix)
{
    OpenMatrixOn(4);
    Tick();
    panel->ListState.ClearPaths();
    matrix->ClickCell(3, true);
    matrix->MoveToBar(0);
    ASSERT_TRUE(matrix->Data.Moved);
    ASSERT_EQ(matrix->Data.Pictures.size(), 4u);
    messages.QueueAnswer(wxYES);
    matrix->DeleteCell(0);
    ASSERT_TRUE(matrix->Data.Deleted);
    EXPECT_EQ(matrix->Data.Pictures.size(), 3u);
    // The move had put the former 04 into 01, and deleting cell 0 removes that file; the remaining
    // three are not numbered anew.
    EXPECT_FALSE(wxFileName::FileExists(folder.EventFolder() + "01  Beach.JPG"));
    // With a filled list this choice would ask for a show starting at index 1. With the list empty
    // no show opens, and the matrix goes.
    ReleaseMouseOnCell(*matrix, 1);
    Tick();
    EXPECT_TRUE(panel->ListState.Paths().IsEmpty());
    EXPECT_FALSE(panel->PictureMatrixWindow);
    EXPECT_FALSE(panel->SlideShowWindow);
    EXPECT_FALSE(panel->Reports.Awaits(Viewer::Matrix));
}
