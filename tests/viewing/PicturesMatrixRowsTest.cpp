/*
 * Runs the matrix rows dialog modally and checks what its slider shows and what Data.Rows holds
 * after OK, Cancel or a close. Each test fills Data after construction and before RunModal, and
 * the checks inside the callback run while the dialog is still open.
 */
#include "viewing/PicturesMatrixRows.h"

#include "support/WindowDriver.h"

#include <gtest/gtest.h>
#include <wx/slider.h>

namespace {

struct RowsCase {
    int given;
    int shown;
};

class RowsDialog : public ::testing::TestWithParam<RowsCase> {};

// OK without touching the slider returns the rows given, held to what the matrix can show.
TEST_P(RowsDialog, OkReturnsTheRowsShown)
{
    PicturesMatrixRows dialog(nullptr);
    dialog.Data.Title = "Thumbnails";
    dialog.Data.Rows = GetParam().given;
    auto* slider = dynamic_cast<wxSlider*>(dialog.FindWindow(PicturesMatrixRows::RowsSliderId));
    ASSERT_NE(slider, nullptr);
    const int result = RunModal(dialog, [&] {
        EXPECT_EQ(dialog.GetTitle(), "Thumbnails");
        EXPECT_EQ(slider->GetValue(), GetParam().shown);
        ClickButton(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.Data.Rows, GetParam().shown);
}

// The range is 1 to 6: 2 and 6 pass unchanged, 0 and -4 rise to 1, and 9 drops to 6.
INSTANTIATE_TEST_SUITE_P(Rows, RowsDialog,
                         ::testing::Values(RowsCase{2, 2}, RowsCase{6, 6}, RowsCase{0, 1},
                                           RowsCase{-4, 1}, RowsCase{9, 6}));

TEST(RowsDialogCancel, SliderMovedThenCancel)
{
    PicturesMatrixRows dialog(nullptr);
    dialog.Data.Rows = 3;
    auto* slider = dynamic_cast<wxSlider*>(dialog.FindWindow(PicturesMatrixRows::RowsSliderId));
    const int result = RunModal(dialog, [&] {
        slider->SetValue(5);
        // SetValue sends no event of its own, so the slider event is built and dispatched by hand.
        // Data.Rows is already 5 before a button is pressed.
        wxCommandEvent moved(wxEVT_SLIDER, PicturesMatrixRows::RowsSliderId);
        moved.SetEventObject(slider);
        moved.SetInt(5);
        slider->GetEventHandler()->ProcessEvent(moved);
        EXPECT_EQ(dialog.Data.Rows, 5);
        ClickButton(dialog.FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(result, wxID_CANCEL);

    PicturesMatrixRows closed(nullptr);
    closed.Data.Rows = 3;
    EXPECT_EQ(RunModal(closed, [&] { closed.Close(); }), wxID_CANCEL);
}

} // namespace
