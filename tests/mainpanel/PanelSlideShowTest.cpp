/*
 * Drives the slide show through the panel, from the button that starts it to the report that ends
 * it. The panel and the show share a list of paths and a set of change flags: a test starts a
 * show, alters that shared state as the show would, and then calls Tick so that the panel reads
 * the report. Closing a show only marks it as ended; the window goes later, once the panel has
 * handled the report and pending events have run. Other tests let decodes fail under open dialogs,
 * refuse folders that have no suitable pictures, or follow the keyboard between windows.
 */
#include "acquire/FolderSelector.h"
#include "base/UserMessage.h"
#include "support/PanelFixture.h"
#include "support/WindowDriver.h"
#include "viewing/MatrixPointer.h"
#include "viewing/PicturesMatrixRows.h"
#include "viewing/SlideShowWelcome.h"

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <functional>

namespace {

class PanelSlideShowTest : public PanelFixture {
protected:
    // Each test begins with three listed pictures and no show.
    void SetUp() override
    {
        names = AddPictures(3, 2, "  Beach", true);
        ShowFolder(names, 2);
    }
    void TearDown() override
    {
        // Some tests end with the show still open. Destroy only schedules the deletion, and the
        // event processing below carries it out while the panel still exists.
        if (panel->SlideShowWindow)
            panel->SlideShowWindow->Destroy();
        ProcessPending();
    }
    // The show's reports reach the panel.
    void Tick() { wxTheApp->ProcessPendingEvents(); }
    // The names carry no extension, so it is added here; `i` must be 0 to 2.
    wxString PathOf(int i) const { return folder.EventFolder() + names[i] + ".JPG"; }

    std::vector<wxString> names;
};

} // namespace

TEST_F(PanelSlideShowTest, OneSelectedPictureStartsTheShowThereWithoutTheStartScreen)
{
    Select({1});
    ClickButton(panel->SlideShowButton);
    ASSERT_TRUE(panel->SlideShowWindow);
    // The reference points into the show's window and is valid only as long as that window lives.
    const SlideShowDTX& data = panel->SlideShowWindow->Data;
    EXPECT_EQ(data.StartIndex, 1);
    EXPECT_TRUE(data.RealFolder);
    EXPECT_TRUE(data.NoMatrix);
    EXPECT_EQ(data.Pictures, panel->ListState.Paths());
    ASSERT_EQ(panel->ListState.Paths().GetCount(), 3u);
    EXPECT_EQ(panel->ListState.Paths()[2], PathOf(2));
    EXPECT_EQ(data.FolderText, folder.EventFolderName());
    EXPECT_FALSE(data.Ended);
    // The panel waits for the show's end report from the moment it starts.
    EXPECT_TRUE(panel->Reports.Awaits(Viewer::SlideShow));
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
    // With no picture selected there is no place to start from, which the data expresses as -1.
    EXPECT_EQ(panel->SlideShowWindow->Data.StartIndex, -1);
}

TEST_F(PanelSlideShowTest, AShowThatDeletedAPictureReopensTheFolder)
{
    Select({0});
    ClickButton(panel->SlideShowButton);
    ASSERT_TRUE(panel->SlideShowWindow);
    // A tick while the show runs must not be taken for its end.
    Tick();
    EXPECT_TRUE(panel->Reports.Awaits(Viewer::SlideShow)) << "the show has not ended yet";
    // The show ends; what a deletion in it leaves behind: file, row and entry gone.
    panel->SlideShowWindow->Close(true);
    // Close has set the flag, but the window is still there to be read; the panel lets go of it
    // only after the next tick.
    EXPECT_TRUE(panel->SlideShowWindow->Data.Ended);
    ASSERT_TRUE(wxRemoveFile(PathOf(1)));
    // Works on a copy that is put back below. File, path and flag must all be changed before the
    // tick, because that is when the panel acts on them.
    wxArrayString left = panel->ListState.Paths();
    left.RemoveAt(1);
    panel->ListState.SetPaths(left);
    panel->ShowChanges.Deleted = true;
    Tick();
    EXPECT_FALSE(panel->Reports.Awaits(Viewer::SlideShow));
    ProcessPending();
    EXPECT_FALSE(panel->SlideShowWindow);
    // One of the three pictures is gone, so the reopened folder lists two.
    EXPECT_EQ(panel->PictureList->GetCount(), 2u);
    EXPECT_EQ(panel->FolderField->GetValue(), folder.EventFolderName());
    EXPECT_EQ(panel->UiState, ControlState::FolderOpened);
    EXPECT_FALSE(panel->ShowChanges.Deleted);
}

TEST_F(PanelSlideShowTest, AllPicturesDeletedOffersToRemoveTheEmptyFolder)
{
    // The order matters: the round with the hidden file keeps the folder, and the second round,
    // which removes it, needs it still there.
    for (const bool hiddenFileLeft : {true, false}) {
        SCOPED_TRACE(hiddenFileLeft ? "hidden file left" : "folder empty");
        messages.Clear();
        Select({0});
        ClickButton(panel->SlideShowButton);
        ASSERT_TRUE(panel->SlideShowWindow);
        panel->SlideShowWindow->Close(true);
        for (const wxString& path : panel->ListState.Paths()) {
            // In the second round the pictures are already gone from the first, so only files that
            // exist are removed.
            if (wxFileName::FileExists(path))
                wxRemoveFile(path);
        }
        if (hiddenFileLeft)
            ASSERT_TRUE(WriteTextFile(folder.EventFolder() + ".hidden", "x"));
        else
            wxRemoveFile(folder.EventFolder() + ".hidden");
        // The empty path list and the flag stand for what a show leaves after deleting its last
        // picture.
        panel->ListState.ClearPaths();
        panel->AllPicturesDeleted = true;
        // Queued before the tick, because the question is asked while the events below are
        // processed.
        messages.QueueAnswer(wxYES);
        Tick();
        ProcessPending();
        EXPECT_EQ(panel->PictureList->GetCount(), 0u);
        EXPECT_EQ(panel->UiState, ControlState::MasterFolderOpen);
        if (hiddenFileLeft) {
            // A file that the picture list does not show still counts: the folder is not empty, so
            // the user is not asked and it stays.
            EXPECT_TRUE(messages.Texts().empty());
            EXPECT_TRUE(wxFileName::DirExists(folder.EventFolder()));
            // Lists the same names again, so that the second round has an entry to start a show
            // from.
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
        // Fills the selector's result as a user's choice would. The year is always "2013", so it
        // fits only folders of that year.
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
    panel->Master.SetLocal(folder.Master());
    const int movIndex = folder.AddSubFolder("MOV");
    folder.AddFile(folder.EventFolder() + "MOV/", "01--.MOV", "2013:07:14 10:00:00", movIndex);
    folder.AddSubFolder("Empty");
    const int emailIndex = folder.AddSubFolder("Email");
    // The folder is called Email but holds a MOV file; the expected message names 'MOV', so the
    // type must come from the file and not from the folder's name.
    folder.AddFile(folder.EventFolder() + "Email/", "01--.MOV", "2013:07:14 10:00:00", emailIndex);
    struct Case {
        wxString path;
        wxString message;
    };
    const std::vector<Case> cases = {
        {folder.EventFolder() + "MOV", "Slide show not available for pictures of type 'MOV'"},
        {folder.EventFolder() + "Email", "Slide show not available for pictures of type 'MOV'"},
        {folder.EventFolder() + "Empty",
         "No pictures in folder '" + folder.EventFolder() + "Empty'.\nCheck its subfolders"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        messages.Clear();
        wxTEST_DIALOG(ClickButton(panel->DirectSlideShowButton), PickFolder(c.path));
        // Compares the whole list, so a second message or a differently worded one fails as well.
        EXPECT_EQ(messages.Texts(), std::vector<wxString>{c.message});
        EXPECT_FALSE(panel->SlideShowWindow);
        // The refusal changed nothing: the listed pictures keep their preview and their tools.
        EXPECT_EQ(panel->ShownFileType, "JPG");
        EXPECT_FALSE(panel->EmailFolderShown);
        Select({1});
        // Previews are loaded in the background, so the path is read only after none is pending.
        RunToolkitUntil([&] { return !panel->PreviewsPending(); });
        EXPECT_EQ(panel->FirstPicturePath, PathOf(1));
        for (wxWindow* tool : std::initializer_list<wxWindow*>{
                 panel->SlideShowButton, panel->ShowDateButton, panel->RotateClockwiseButton,
                 panel->TargetButton, panel->DeleteButton})
            EXPECT_TRUE(tool->IsEnabled()) << tool->GetId();
        ClickListEntry(panel->PictureList, 1, false);
    }
}

TEST_F(PanelSlideShowTest, DirectShowRunsOverTheFolderInNameOrder)
{
    panel->Master.SetLocal(folder.Master());
    // With the list emptied, the three paths checked below can come only from reading the chosen
    // folder.
    panel->PictureList->Clear();
    // The two answers are used in this order: first the folder selector, then the start screen.
    wxTEST_DIALOG(ClickButton(panel->DirectSlideShowButton), PickFolder(folder.EventFolder()),
                  wxExpectDismissableModal<SlideShowWelcome>(wxID_OK));
    ASSERT_TRUE(panel->SlideShowWindow);
    ASSERT_EQ(panel->ListState.Paths().GetCount(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(panel->ListState.Paths()[i], PathOf(i));
    EXPECT_EQ(panel->SlideShowWindow->Data.FolderText, folder.EventFolderName());
    EXPECT_EQ(panel->SlideShowFolderPath, folder.EventFolder());
    EXPECT_EQ(panel->YearButton->GetLabel(), "2013");
}

namespace {

// Ends the modal dialog that runs now, as its Cancel button would.
void CancelTheModalDialog()
{
    // Other top-level windows, such as frames, fail the cast and are passed over. The search stops
    // at the first modal dialog.
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog && dialog->IsModal()) {
            dialog->EndModal(wxID_CANCEL);
            return;
        }
    }
    ADD_FAILURE() << "no modal dialog runs";
}

// Gives up after 20000 rounds of at least a millisecond each, so about 20 seconds or more. The
// condition is asked once more at the end, so it must be repeatable.
bool RunUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 20000 && !done(); ++i) {
        wxTheApp->ProcessPendingEvents();
        // Passing true makes a nested call return quietly instead of raising an assertion, which
        // matters as this also runs inside a dialog's loop.
        wxTheApp->Yield(true);
        wxMilliSleep(1);
    }
    return done();
}

} // namespace

// The decode of the shown picture fails while one of the show's own dialogs is open: the
// picture shows as unreadable, the show stays through the dialog's event loop and after it,
// nothing is said of the picture and nothing deleted, and it ends only when the user closes
// it. A navigator that closes sends the show on automatically, which at the last picture
// tells that its end is reached.
TEST_F(PanelSlideShowTest, AFailedDecodeUnderEachDialogKeepsTheShowGoing)
{
    // It is added after the three good pictures, so its index is 3, the last one.
    const wxString broken = folder.EventFolder() + "04  Broken.JPG";
    ASSERT_TRUE(WriteTextFile(broken, "not a picture"));
    struct Case {
        const char* dialog;
        std::function<void(SlideShow&)> open;
        bool question;
        bool goesOnAutomatically;
    };
    const Case cases[] = {
        {"jump", [](SlideShow& show) { show.JumpTo(); }, false, false},
        {"navigator", [](SlideShow& show) { show.OpenNavigator(); }, false, true},
        {"rows", [](SlideShow& show) { show.OpenThumbnails(); }, false, false},
        {"delete question", [](SlideShow& show) { show.DeletePicture(3); }, true, false},
    };
    const wxString endReached = "End of slide show reached. You can continue in manual mode or quit";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        messages.Clear();
        // The list is built anew for each case, since the show of the round before has ended.
        panel->ListState.ClearPaths();
        for (int i = 0; i < 3; ++i)
            panel->ListState.AddPath(PathOf(i));
        panel->ListState.AddPath(broken);
        panel->ShowsRealFolder = true;
        panel->SlideShowData->StartIndex = 0;
        panel->StartSlideShow();
        wxWeakRef<SlideShow> show = panel->SlideShowWindow;
        ASSERT_TRUE(show);
        // Manual mode keeps the show from moving on by itself during the waits.
        show->State.SetMode(SlideShowState::Mode::Manual);
        ASSERT_TRUE(RunUntil([&] { return show->IsDecoded(1); }));

        // The broken picture becomes the current one; its decode is on its way when the
        // dialog opens, and arrives in the dialog's loop.
        bool tickedUnderTheDialog = false;
        // Queued before the dialog opens, so it runs inside the dialog's loop. The captured locals
        // are still alive then, because the opening call returns only after the dialog has ended.
        wxTheApp->CallAfter([&] {
            EXPECT_TRUE(RunUntil([&] { return !show || show->DecodesPending() == 0; }));
            // Several rounds give the panel more than one chance to react wrongly to the failed
            // decode.
            for (int i = 0; i < 3; ++i) {
                Tick();
                ProcessPending();
            }
            tickedUnderTheDialog = true;
            EXPECT_TRUE(show) << "the show went while its dialog was open";
            // The check above does not stop the function, so the pointer is tested again before it
            // is used.
            if (show) {
                EXPECT_FALSE(show->IsClosed());
            }
            CancelTheModalDialog();
        });
        // The question of a deletion runs an event loop of its own, as a message box does.
        MessagePresenter recorder;
        if (c.question)
            recorder = SetMessagePresenter([&](const wxString& text, const wxString& caption, long style) {
                // Messages that ask nothing go on to the presenter that was set before, so the
                // test still sees them in its list.
                if (!(style & wxYES_NO))
                    return recorder(text, caption, style);
                wxDialog box(nullptr, wxID_ANY, "question");
                RunModal(box, [] {});
                // The answer is No, so the file must still exist at the end of the round.
                return wxNO;
            });
        show->State.SetCurrent(3);
        // Starts the decode; the dialog is opened straight after it, with no event processing
        // between the two.
        show->ShowPicture(3);
        c.open(*show);
        // The replacement refers to `recorder` by reference, so the old presenter must be back
        // before this round's variables go.
        if (recorder)
            SetMessagePresenter(recorder);
        EXPECT_TRUE(tickedUnderTheDialog);
        ASSERT_TRUE(show);
        Tick();
        ProcessPending();
        ASSERT_TRUE(show);
        EXPECT_FALSE(show->IsClosed());
        EXPECT_FALSE(show->Data.Ended);
        EXPECT_FALSE(panel->ShowChanges.Ended);
        std::vector<wxString> expected;
        // Picture 3 is the last, so a show that goes on by itself finds no next picture and
        // reports its end. In the other cases the list of messages stays empty.
        if (c.goesOnAutomatically) {
            EXPECT_TRUE(RunUntil([&] { return !messages.Texts().empty(); }));
            expected.push_back(endReached);
        }
        EXPECT_EQ(messages.Texts(), expected);
        EXPECT_TRUE(wxFileName::FileExists(broken));

        show->Close(true);
        // Each turn needs a tick, because the panel has to take the show's report before the
        // window is released.
        EXPECT_TRUE(RunUntil([&] {
            Tick();
            return !show;
        }));
        EXPECT_TRUE(panel->ShowChanges.Ended);
    }
}

// The keys typed on the keyboard reach the show from its start, and again after each of its
// windows went: here the thumbnail matrix, after a deletion declined in it, closed with its
// close box.
TEST_F(PanelSlideShowTest, TheKeyboardComesBackToTheShowFromItsMatrix)
{
    Select({0});
    PressButton(panel->SlideShowButton);
    wxWeakRef<SlideShow> show = panel->SlideShowWindow;
    ASSERT_TRUE(show);
    ASSERT_TRUE(RunToolkitUntil([&] { return show->PaintedIndex() == 0; }));
    ASSERT_TRUE(RunToolkitUntil([&] { return HoldsKeyboard(show->FocusField); }));
    wxUIActionSimulator keyboard;
    // Space stops the automatic advance, so picture 0 stays current until the arrow key near the
    // end.
    keyboard.Char(WXK_SPACE);
    ASSERT_TRUE(RunToolkitUntil([&] { return !show->State.IsAutomatic(); }));

    wxTEST_DIALOG(PressButton(show->ThumbnailsButton),
                  wxExpectDismissableModal<PicturesMatrixRows>(wxID_OK));
    ASSERT_TRUE(RunToolkitUntil([&] { return show->Matrix && show->Matrix->PageLoaded(); }));
    PictureMatrix& matrix = *show->Matrix;
    // The desktop gives the keyboard to the window that comes up.
    matrix.Raise();
    ASSERT_TRUE(RunToolkitUntil([&] { return !HoldsKeyboard(show->FocusField); }));
    // The answer must be waiting before the mouse is released, as the question comes up during
    // that call.
    messages.QueueAnswer(wxNO);
    ReleaseMouseOnCell(matrix, 1, true);
    ASSERT_EQ(messages.Messages().size(), 1u);
    // No has to be the preselected button, so that pressing Enter by habit deletes nothing.
    EXPECT_TRUE(messages.Messages()[0].style & wxNO_DEFAULT);
    matrix.Close();

    EXPECT_TRUE(RunToolkitUntil([&] { return HoldsKeyboard(show->FocusField); }));
    // The show was left on picture 0, so one step to the right must paint picture 1. This proves
    // that the key really arrived, beyond the focus check above.
    keyboard.Char(WXK_RIGHT);
    EXPECT_TRUE(RunToolkitUntil([&] { return show->PaintedIndex() == 1; }));
    keyboard.Char(WXK_ESCAPE);
    // The panel lets the ended show go.
    EXPECT_TRUE(RunToolkitUntil([&] { return !show || show->IsClosed(); }));
    // The declined deletion left both the file and the list of three paths as they were.
    EXPECT_TRUE(wxFileName::FileExists(PathOf(1)));
    EXPECT_EQ(panel->ListState.Paths().GetCount(), 3u);
}
