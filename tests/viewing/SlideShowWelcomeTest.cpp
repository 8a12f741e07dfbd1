/*
 * Drives the slide show welcome dialog through its real controls and checks both what it displays
 * and what it writes back into its Data. Each test builds settings, opens a dialog from them, then
 * clicks controls found by window id. The fixture holds one dialog at a time, so Open has to come
 * before Find or any access to the dialog.
 */
#include "viewing/SlideShowWelcome.h"

#include "support/WindowDriver.h"

#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/slider.h>
#include <wx/stattext.h>

namespace {

// The default size of 20 lies inside the 12 to 50 range, so only tests about the limits need to
// pass their own.
SlideShowWelcomeDTX Settings(int pictures, int size = 20)
{
    SlideShowWelcomeDTX data;
    data.MinCaptionSize = 12;
    data.PictureCount = pictures;
    data.Rows = 3;
    data.Settings.SuperposeCaption = true;
    data.Settings.SuperposedPictureDate = true;
    data.Settings.SuperposedCaptionColor = *wxYELLOW;
    data.CaptionFont = wxFont(wxFontInfo(20));
    data.Settings.SuperposedCaptionFontSize = size;
    return data;
}

class SlideShowWelcomeTest : public ::testing::Test {
public:
    void Open(const SlideShowWelcomeDTX& data)
    {
        // Assigning here destroys the dialog of an earlier Open, so control pointers fetched
        // before this call dangle afterwards.
        dialog = std::make_unique<SlideShowWelcome>(nullptr, SlideShowWelcome::DialogId,
                                                    "Vardelo Slide Show");
        // Data must be filled before the transfer, which carries it into the controls.
        dialog->Data.CopyFrom(data);
        dialog->TransferDataToWindow();
    }
    wxWindow* Find(int id) { return dialog->FindWindow(id); }

    // Sole owner: the dialog is created with a null parent, so no parent window deletes it.
    std::unique_ptr<SlideShowWelcome> dialog;
};

} // namespace

TEST_F(SlideShowWelcomeTest, CountLineAndHelpTextNameWhatReallyHappens)
{
    for (auto [count, text] : std::vector<std::pair<int, const char*>>{
             {1, "This slide show contains 1 picture"},
             {0, "This slide show contains 0 pictures"},
             {12, "This slide show contains 12 pictures"}}) {
        Open(Settings(count));
        EXPECT_EQ(dialog->CountLine->GetLabel(), text);
    }
    bool namesRightClick = false;
    // The help text has no member to read, so it is searched for among the direct children.
    for (wxWindow* child : dialog->GetChildren()) {
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            namesRightClick |= text->GetLabel().Contains("right-click on a picture");
    }
    EXPECT_TRUE(namesRightClick);
}

TEST_F(SlideShowWelcomeTest, CaptionSizeStaysBetweenItsMinimumAndFifty)
{
    // Size 12 equals MinCaptionSize, so minus starts out disabled.
    Open(Settings(3, 12));
    auto* minus = Find(SlideShowWelcome::MinusId);
    auto* plus = Find(SlideShowWelcome::PlusId);
    EXPECT_FALSE(minus->IsEnabled());
    ClickButton(plus);
    EXPECT_EQ(dialog->Data.Settings.SuperposedCaptionFontSize, 13);
    EXPECT_TRUE(minus->IsEnabled());
    // From 13, sixty more steps would give 73, so the loop must run into the limit of 50.
    for (int i = 0; i < 60; ++i)
        ClickButton(plus);
    EXPECT_EQ(dialog->Data.Settings.SuperposedCaptionFontSize, 50);
    EXPECT_FALSE(plus->IsEnabled());
    ClickButton(minus);
    EXPECT_EQ(dialog->Data.Settings.SuperposedCaptionFontSize, 49);
    EXPECT_TRUE(plus->IsEnabled());

    Open(Settings(3, 80)); // a size beyond the range from the settings
    EXPECT_EQ(dialog->Data.Settings.SuperposedCaptionFontSize, 50);
}

TEST_F(SlideShowWelcomeTest, UntickingTheCaptionUnticksTheDate)
{
    Open(Settings(3));
    auto* caption = dynamic_cast<wxCheckBox*>(Find(SlideShowWelcome::InsertCaptionId));
    auto* date = dynamic_cast<wxCheckBox*>(Find(SlideShowWelcome::InsertDateId));
    ClickCheckBox(caption);
    EXPECT_FALSE(dialog->Data.Settings.SuperposeCaption);
    EXPECT_FALSE(dialog->Data.Settings.SuperposedPictureDate);
    EXPECT_FALSE(date->GetValue());
    // The link runs one way: ticking the date again leaves the caption unticked.
    ClickCheckBox(date);
    EXPECT_TRUE(dialog->Data.Settings.SuperposedPictureDate);
    EXPECT_FALSE(dialog->Data.Settings.SuperposeCaption);
}

TEST_F(SlideShowWelcomeTest, EachButtonEndsWithItsCode)
{
    for (auto [id, code] : std::vector<std::pair<int, int>>{
             {SlideShowWelcome::FullScreenId, wxID_OK},
             {SlideShowWelcome::ThumbnailsId, wxID_YES},
             {SlideShowWelcome::CancelId, wxID_CANCEL}}) {
        Open(Settings(3));
        // The id is copied by an init capture because C++17 lambdas can't capture a structured
        // binding by name.
        const int result = RunModal(*dialog, [this, id = id] {
            dialog->RowsSlider->SetValue(5);
            // SetValue sends no event, so the slider event is raised by hand to let the dialog
            // take over the 5.
            wxCommandEvent moved(wxEVT_SLIDER, SlideShowWelcome::RowsSliderId);
            moved.SetEventObject(dialog->RowsSlider);
            dialog->RowsSlider->ProcessWindowEvent(moved);
            ClickButton(Find(id));
        });
        EXPECT_EQ(result, code);
        // The new row count is kept whichever button ends the dialog, cancel included.
        EXPECT_EQ(dialog->Data.Rows, 5);
    }
}
