#include "mainpanel/PanelOperation.h"
#include "support/PanelFixture.h"
#include "support/WindowDriver.h"
#include "viewing/MatrixPointer.h"
#include "viewing/ShowKeys.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <functional>

namespace {

// The close box of a window beside the panel, as the window manager sends it.
void PressCloseBox(wxWindow& window)
{
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, window.GetId());
    close.SetEventObject(&window);
    close.SetCanVeto(true);
    window.ProcessWindowEvent(close);
}

// Each viewer closed as a user closes it, with no operation of the panel running (false) or
// with one running at that moment (true).
class ViewerClosedByTheUser : public PanelFixture, public ::testing::WithParamInterface<bool> {
protected:
    // Closes the viewer with `close`; the panel has taken what the viewer reports once the
    // toolkit ran its queue, with no timer of the panel left to run. Under an operation the
    // report waits through the operation's event loops and is taken after its end.
    void CloseAndDeliver(Viewer viewer, const std::function<void()>& close,
                         const std::function<bool()>& taken)
    {
        if (!GetParam()) {
            close();
            ProcessPending();
            EXPECT_TRUE(taken());
            return;
        }
        {
            PanelOperation operation(*panel);
            close();
            ProcessPending();
            EXPECT_FALSE(taken()) << "taken while the operation runs";
            EXPECT_TRUE(panel->Reports.Holds(viewer));
        }
        EXPECT_FALSE(taken()) << "taken inside the operation's end";
        ProcessPending();
        EXPECT_TRUE(taken()) << "lost";
        EXPECT_FALSE(panel->Reports.Holds(viewer));
    }
};

} // namespace

// The matrix takes its deletions over when it closes: the list shows what is left.
TEST_P(ViewerClosedByTheUser, TheMatrixClosedWithItsCloseBox)
{
    ShowFolder(AddPictures(3, 2, "  Beach", true), 2);
    panel->ListState.ClearPaths();
    for (const wxString& entry : Entries())
        panel->ListState.AddPath(folder.EventFolder() + entry + ".JPG");
    panel->ScreenSize = wxSize(1000, 700);
    panel->OpenPictureMatrix(folder.EventFolderName(), true);
    wxWeakRef<PictureMatrix> matrix = panel->PictureMatrixWindow;
    ASSERT_TRUE(matrix);
    ASSERT_TRUE(RunToolkitUntil([&] { return matrix->PageLoaded(); }, 20000));
    messages.QueueAnswer(wxYES);
    ReleaseMouseOnCell(*matrix, 0, true);
    ASSERT_TRUE(matrix->Data.Deleted);
    ProcessPending();
    EXPECT_EQ(Entries().size(), 3u) << "a deletion in the matrix waits for its close";

    CloseAndDeliver(Viewer::Matrix, [&] { PressCloseBox(*matrix); },
                    [&] { return panel->MatrixClosed; });
    EXPECT_TRUE(panel->MatrixRequest);
    EXPECT_TRUE(panel->Viewers.MatrixDeleted);
    EXPECT_EQ(Entries(), (std::vector<wxString>{"02  Beach", "03  Beach"}));
    EXPECT_EQ(panel->CountField->GetValue(), "2");
    EXPECT_EQ(panel->ListState.Paths().GetCount(), 2u);
    EXPECT_FALSE(panel->PictureMatrixWindow);
    EXPECT_FALSE(panel->Reports.Awaits(Viewer::Matrix));
    ProcessPending();
    EXPECT_FALSE(matrix) << "closed without a choice, the matrix goes";
}

// The show tells its deletion when it makes it, and its end when the user presses Escape: the
// panel opens the folder again and lets the show go.
TEST_P(ViewerClosedByTheUser, TheSlideShowEndedWithEscape)
{
    ShowFolder(AddPictures(3, 2, "  Beach", true), 2);
    Select({0});
    ClickButton(panel->SlideShowButton);
    wxWeakRef<SlideShow> show = panel->SlideShowWindow;
    ASSERT_TRUE(show);
    PressShowKey(*show, WXK_SPACE);
    ASSERT_FALSE(show->State.IsAutomatic());
    show->State.SetCurrent(1);
    messages.QueueAnswer(wxYES);
    PressShowKey(*show, WXK_DELETE);
    ASSERT_TRUE(show->Data.Deleted);
    ProcessPending();
    EXPECT_TRUE(panel->ShowChanges.Deleted);
    EXPECT_FALSE(panel->ShowChanges.Ended);
    EXPECT_EQ(Entries().size(), 3u);

    CloseAndDeliver(Viewer::SlideShow, [&] { PressShowKey(*show, WXK_ESCAPE); },
                    [&] { return panel->ShowChanges.Ended; });
    EXPECT_FALSE(panel->SlideShowWindow);
    EXPECT_FALSE(panel->Reports.Awaits(Viewer::SlideShow));
    // The pictures after the deleted one moved up one number.
    EXPECT_EQ(Entries(), (std::vector<wxString>{"01  Beach", "02  Beach"}));
    EXPECT_EQ(panel->CountField->GetValue(), "2");
    EXPECT_EQ(panel->UiState, ControlState::FolderOpened);
    EXPECT_FALSE(panel->ShowChanges.Deleted);
    ProcessPending();
    EXPECT_FALSE(show);
}

// Closing the enlarged view gives the list back its current picture and scroll position.
TEST_P(ViewerClosedByTheUser, TheEnlargedViewClosedWithItsCloseBox)
{
    ShowFolder(AddPictures(3, 2, "  Beach", true), 2);
    panel->ListState.SetCurrentIndex(2);
    panel->ListState.SetTopItem(0);
    panel->Vardelo::EnlargePicture(folder.EventFolder() + "03  Beach.JPG");
    EnlargedPicture* view = panel->EnlargedPictureWindow;
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(panel->UiState, ControlState::EnlargedView);
    // On the screen, as the user sees it before closing it.
    ASSERT_TRUE(RunToolkitUntil([view] { return view->LoadEnded(); }, 20000));

    CloseAndDeliver(Viewer::EnlargedView, [&] { PressCloseBox(*view); },
                    [&] { return !panel->EnlargedOpen; });
    EXPECT_FALSE(view->IsShown());
    EXPECT_FALSE(panel->Reports.Awaits(Viewer::EnlargedView));
    wxArrayInt selected;
    ASSERT_EQ(panel->PictureList->GetSelections(selected), 1);
    EXPECT_EQ(selected[0], 2);
    EXPECT_EQ(panel->UiState, ControlState::OneSelected);
}

INSTANTIATE_TEST_SUITE_P(Operation, ViewerClosedByTheUser, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "UnderAnOperation" : "Alone";
                         });
