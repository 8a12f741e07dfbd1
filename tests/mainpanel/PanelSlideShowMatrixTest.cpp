// The thumbnail matrix that the slide show took over from the panel, shown again from the show
// under a window manager, as on a user's desktop.
#include "support/PanelFixture.h"
#include "support/WindowDriver.h"
#include "support/WindowManager.h"
#include "viewing/MatrixPointer.h"
#include "viewing/SlideShowWelcome.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/slider.h>
#include <wx/testing.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <string>

namespace {

class PanelSlideShowMatrixTest : public PanelFixture {
protected:
    void SetUp() override
    {
        names = AddPictures(3, 2, "  Beach", true);
        ShowFolder(names, 2);
    }
    // The show's start screen answered with "Thumbnails": the panel's matrix, its page loaded
    // and active; null when it does not come so.
    PictureMatrix* OpenMatrix()
    {
        frame->Raise();
        wxTEST_DIALOG(ClickButton(panel->SlideShowButton),
                      wxExpectDismissableModal<SlideShowWelcome>(wxID_YES));
        wxWeakRef<PictureMatrix> matrix = panel->PictureMatrixWindow;
        if (!matrix || !RunToolkitUntil([&] { return matrix && matrix->PageLoaded() && matrix->IsActive(); }))
            return nullptr;
        return matrix;
    }
    void TearDown() override
    {
        if (panel->SlideShowWindow)
            panel->SlideShowWindow->Destroy();
        ProcessPending();
    }

    std::vector<wxString> names;
};

} // namespace

// Start screen "Thumbnails", a click on a thumbnail: the matrix hides and the show starts over
// it. Space and the show's thumbnails button bring that same matrix back, in front of the show
// and with the keyboard; its close box gives the keyboard back to the show.
TEST_F(PanelSlideShowMatrixTest, TheTakenOverMatrixComesInFrontOfTheShowWithTheKeyboard)
{
    RunUnderWindowManager([&] {
        wxWeakRef<PictureMatrix> matrix = OpenMatrix();
        ASSERT_TRUE(matrix);
        ReleaseMouseOnCell(*matrix, 1);
        ASSERT_TRUE(RunToolkitUntil([&] { return panel->SlideShowWindow != nullptr; }));
        wxWeakRef<SlideShow> show = panel->SlideShowWindow;
        ASSERT_EQ(show->Matrix, matrix.get());
        ASSERT_TRUE(RunToolkitUntil([&] { return HoldsKeyboard(show->FocusField); }));
        EXPECT_FALSE(matrix->IsShown());

        wxUIActionSimulator keyboard;
        keyboard.Char(WXK_SPACE);
        ASSERT_TRUE(RunToolkitUntil([&] { return !show->State.IsAutomatic(); }));
        PressButton(show->ThumbnailsButton);
        EXPECT_TRUE(RunToolkitUntil([&] { return matrix->IsShown() && HoldsKeyboard(matrix); }))
            << "the matrix does not have the keyboard";
        // The manager restacks its windows on its own time.
        EXPECT_TRUE(RunToolkitUntil([&] { return StackedAbove(matrix, show); }))
            << "the matrix is behind the show";
        EXPECT_FALSE(HoldsKeyboard(show->FocusField));

        matrix->Close();
        EXPECT_TRUE(RunToolkitUntil([&] { return HoldsKeyboard(show->FocusField); }))
            << "the show did not get the keyboard back";
        EXPECT_TRUE(RunToolkitUntil([&] { return StackedAbove(show, panel->GetParent()); }));
        keyboard.Char(WXK_RIGHT);
        EXPECT_TRUE(RunToolkitUntil([&] { return show->PaintedIndex() == 2; }));
        keyboard.Char(WXK_ESCAPE);
        EXPECT_TRUE(RunToolkitUntil([&] { return !show || show->IsClosed(); }));
    });
}

namespace {

std::string Text(const wxRect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

} // namespace

// Shown again from the show, the matrix is laid out as at its first showing: its size, its
// rows slider whole inside it, and it covers the show's zoom strip.
TEST_F(PanelSlideShowMatrixTest, TheMatrixShownAgainIsLaidOutAsAtItsFirstShowing)
{
    // The screen the layout of a start measures.
    panel->ScreenSize = wxDisplay(0u).GetGeometry().GetSize();
    RunUnderWindowManager([&] {
        wxWeakRef<PictureMatrix> matrix = OpenMatrix();
        ASSERT_TRUE(matrix);
        RunToolkitUntil([] { return false; }, 300);
        wxWindow* rows = matrix->FindWindow(PictureMatrix::RowsSliderId);
        ASSERT_TRUE(rows);
        const wxRect firstScreen = matrix->GetScreenRect();
        const wxRect firstRows = rows->GetRect();
        const wxRect firstClient(wxPoint(0, 0), matrix->GetClientSize());
        EXPECT_TRUE(firstClient.Contains(firstRows)) << Text(firstRows) << " in " << Text(firstClient);

        ReleaseMouseOnCell(*matrix, 1);
        ASSERT_TRUE(RunToolkitUntil([&] { return panel->SlideShowWindow != nullptr; }));
        wxWeakRef<SlideShow> show = panel->SlideShowWindow;
        ASSERT_TRUE(RunToolkitUntil([&] { return HoldsKeyboard(show->FocusField); }));
        wxUIActionSimulator keyboard;
        keyboard.Char(WXK_SPACE);
        ASSERT_TRUE(RunToolkitUntil([&] { return !show->State.IsAutomatic(); }));
        RunToolkitUntil([] { return false; }, 300);
        PressButton(show->ThumbnailsButton);
        ASSERT_TRUE(RunToolkitUntil([&] { return matrix->IsShown() && HoldsKeyboard(matrix); }));
        RunToolkitUntil([] { return false; }, 500);

        EXPECT_EQ(matrix->GetScreenRect(), firstScreen)
            << Text(matrix->GetScreenRect()) << " instead of " << Text(firstScreen);
        const wxRect client(wxPoint(0, 0), matrix->GetClientSize());
        EXPECT_EQ(rows->GetRect(), firstRows) << Text(rows->GetRect());
        EXPECT_TRUE(client.Contains(rows->GetRect())) << Text(rows->GetRect()) << " in " << Text(client);
        if (show->ZoomSlider->IsShown()) {
            const wxRect strip = show->ZoomSlider->GetScreenRect();
            EXPECT_TRUE(matrix->GetScreenRect().Contains(strip))
                << "the zoom strip " << Text(strip) << " is outside the matrix "
                << Text(matrix->GetScreenRect());
        }
        matrix->Close();
        EXPECT_TRUE(RunToolkitUntil([&] { return HoldsKeyboard(show->FocusField); }));
        keyboard.Char(WXK_ESCAPE);
        EXPECT_TRUE(RunToolkitUntil([&] { return !show || show->IsClosed(); }));
    });
}
