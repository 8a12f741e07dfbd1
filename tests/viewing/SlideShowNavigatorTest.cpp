/*
 * Drives the slide show navigator through its fields, buttons and caption controls, and checks the
 * results it leaves in Data. Open builds a dialog over four pictures, copying the settings into
 * Data before TransferDataToWindow fills the controls; Answer then runs it modally with typed
 * values. The dialog pointer is null until a test calls Open, and a test may call it again to
 * start afresh.
 */
#include "viewing/SlideShowNavigator.h"

#include "support/MessageRecorder.h"
#include "support/ToolkitCriticals.h"
#include "support/WindowDriver.h"

#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/textctrl.h>

namespace {

class SlideShowNavigatorTest : public ::testing::Test {
public:
    // Each call replaces the previous dialog, so pointers and references into the old one dangle
    // afterwards. insertCaption sets both the caption and the picture date.
    void Open(int current, bool realFolder, int captionSize = 20, bool insertCaption = true,
              const wxColour& colour = *wxWHITE)
    {
        pictures.Clear();
        // The numbers 1, 2, 4 and 7 have gaps so that a picture's number differs from its
        // position: number 4 is at index 2, and number 3 matches nothing.
        for (const char* name : {"01  A.JPG", "02  B.JPG", "04  C.JPG", "07  D.JPG"})
            pictures.Add(wxString("/m/2010s/2013/2013 Rome/") + name);
        SlideShowNavigatorDTX data;
        data.CurrentIndex = current;
        data.RealFolder = realFolder;
        data.Settings.SlideInterval = 3000;
        data.MinCaptionSize = 12;
        data.Pictures = pictures;
        data.Step = 1;
        data.Settings.ShowFolder = true;
        data.Settings.ShowDate = false;
        data.Settings.SuperposeCaption = insertCaption;
        data.Settings.SuperposedPictureDate = insertCaption;
        data.Settings.SuperposedCaptionColor = colour;
        data.CaptionFont = wxFont(wxFontInfo(20));
        data.Settings.SuperposedCaptionFontSize = captionSize;
        dialog = std::make_unique<SlideShowNavigator>(nullptr, SlideShowNavigator::DialogId,
                                                      "Slideshow navigator");
        dialog->Data.CopyFrom(data);
        dialog->TransferDataToWindow();
    }

    // Types the two fields, presses OK and Cancel when OK left the dialog open.
    int Answer(const wxString& target, const wxString& step)
    {
        return RunModal(*dialog, [&] {
            TypeText(dialog->TargetField, target);
            TypeText(dialog->StepField, step);
            ClickButton(dialog->FindWindow(wxID_OK));
            // A refused OK leaves the modal loop running, and RunModal would not return without
            // this Cancel. That is why the refused rows expect wxID_CANCEL.
            if (dialog->IsModal())
                ClickButton(dialog->FindWindow(wxID_CANCEL));
        });
    }

    MessageRecorder messages;
    wxArrayString pictures;
    std::unique_ptr<SlideShowNavigator> dialog;
};

} // namespace

TEST_F(SlideShowNavigatorTest, OkChecksTheTypedTargetAndStep)
{
    struct Case {
        const char* name;
        bool realFolder;
        const char* target;
        const char* step;
        int code;
        int resultTarget;
        int resultStep;
        const char* message;
    };
    // The dialog starts at index 2. With nothing typed, a folder answers with index 2 but a search
    // with rank 3, which counts from one. A typed 4 is matched against the file numbers in a
    // folder, giving index 2, but is taken as a rank in a search, giving 4; rank 5 exceeds the
    // four pictures. An empty step keeps the 1 set by Open, while a typed 0 is accepted as 0.
    const std::vector<Case> cases = {
        {"nothing typed, folder", true, "", "", wxID_OK, 2, 1, nullptr},
        {"nothing typed, search", false, "", "", wxID_OK, 3, 1, nullptr},
        {"number in the folder", true, "4", "", wxID_OK, 2, 1, nullptr},
        {"number not in the folder", true, "3", "", wxID_CANCEL, 0, 0, "No picture with the given number"},
        {"number 0", true, "0", "", wxID_CANCEL, 0, 0, "No picture with the given number"},
        {"letters", true, "x", "", wxID_CANCEL, 0, 0, "Non-numeric character detected"},
        {"negative", true, "-2", "", wxID_CANCEL, 0, 0, "Number should not be negative"},
        {"rank equal to the count", false, "4", "2", wxID_OK, 4, 2, nullptr},
        {"rank past the count", false, "5", "", wxID_CANCEL, 0, 0,
         "The required picture rank is larger than the number of pictures"},
        {"step 0", true, "", "0", wxID_OK, 2, 0, nullptr},
        {"negative step", true, "", "-1", wxID_CANCEL, 0, 0, "Number should not be negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder outlives the dialogs that Open replaces, so messages from the previous row
        // have to be dropped.
        messages.Clear();
        Open(2, c.realFolder);
        EXPECT_EQ(Answer(c.target, c.step), c.code);
        // Refused rows check only the message; their zero results are placeholders and are not
        // compared.
        if (c.message) {
            ASSERT_EQ(messages.Texts().size(), 1u);
            EXPECT_EQ(messages.Texts()[0], c.message);
        } else {
            EXPECT_TRUE(messages.Texts().empty());
            EXPECT_EQ(dialog->Data.Target, c.resultTarget);
            EXPECT_EQ(dialog->Data.Step, c.resultStep);
        }
    }
}

TEST_F(SlideShowNavigatorTest, BackIsDisabledOnTheFirstPictureAndEndsWithOkElsewhere)
{
    Open(0, true);
    EXPECT_FALSE(dialog->BackButton->IsEnabled());
    Open(2, true);
    ASSERT_TRUE(dialog->BackButton->IsEnabled());
    const int code = RunModal(*dialog, [this] {
        // Changed before Back is pressed, to show that leaving through Back also carries edited
        // settings into Data.
        ClickCheckBox(dialog->ShowDateBox);
        ClickButton(dialog->BackButton);
    });
    EXPECT_EQ(code, wxID_OK);
    EXPECT_EQ(dialog->Data.Back, -1);
    EXPECT_TRUE(dialog->Data.Settings.ShowDate);
}

TEST_F(SlideShowNavigatorTest, CaptionControlsFollowInsertCaptionAndTheSizeStaysInRange)
{
    // 13 is one above the MinCaptionSize of 12, so a single press of Minus reaches the lower limit
    // and disables the button.
    Open(1, true, 13);
    CaptionOptions& caption = dialog->Caption;
    // Open had ticked this box, so the first click clears it. The date is switched off with it but
    // its box stays enabled, while the colour and size controls are disabled.
    ClickCheckBox(caption.InsertCaptionBox);
    EXPECT_FALSE(dialog->Data.Settings.SuperposeCaption);
    EXPECT_FALSE(dialog->Data.Settings.SuperposedPictureDate);
    EXPECT_FALSE(caption.InsertDateBox->GetValue());
    EXPECT_TRUE(caption.InsertDateBox->IsEnabled());
    EXPECT_FALSE(caption.ColourPicker->IsEnabled());
    EXPECT_FALSE(caption.MinusButton->IsEnabled());
    EXPECT_FALSE(caption.PlusButton->IsEnabled());
    ClickCheckBox(caption.InsertCaptionBox);
    EXPECT_TRUE(caption.ColourPicker->IsEnabled());
    EXPECT_TRUE(caption.MinusButton->IsEnabled());
    ClickButton(caption.MinusButton);
    EXPECT_EQ(dialog->Data.Settings.SuperposedCaptionFontSize, 12);
    EXPECT_FALSE(caption.MinusButton->IsEnabled());
    ClickButton(caption.PlusButton);
    EXPECT_TRUE(caption.MinusButton->IsEnabled());

    // 50 is the upper limit: Plus is disabled from the start, and pressing it leaves the size
    // alone. This Open also ends the life of the caption reference above, so the controls are
    // reached through dialog again.
    Open(1, true, 50);
    EXPECT_FALSE(dialog->Caption.PlusButton->IsEnabled());
    ClickButton(dialog->Caption.PlusButton);
    EXPECT_EQ(dialog->Data.Settings.SuperposedCaptionFontSize, 50);
}

TEST_F(SlideShowNavigatorTest, ThumbnailsAndCancelEndTheDialog)
{
    Open(1, true);
    EXPECT_EQ(RunModal(*dialog, [this] { ClickButton(dialog->FindWindow(SlideShowNavigator::ThumbnailsId)); }),
              wxID_OK);
    // Thumbnails ends with the same wxID_OK as a plain answer, so a caller has to read this flag
    // to tell them apart.
    EXPECT_TRUE(dialog->Data.Thumbnails);
    Open(1, true);
    EXPECT_EQ(RunModal(*dialog, [this] { ClickButton(dialog->FindWindow(wxID_CANCEL)); }),
              wxID_CANCEL);
}

// A show whose caption colour was never set hands the swatch no colour: the toolkit is given
// only valid ones, and the swatch keeps a valid colour of its own.
TEST_F(SlideShowNavigatorTest, AMissingCaptionColourIsNotHandedToTheSwatch)
{
    // Declared before Open so that criticals raised while the controls are built and filled are
    // recorded.
    const ToolkitCriticals criticals;
    // A default wxColour is invalid: its IsOk is false, which stands for a colour that was never
    // set.
    Open(1, true, 20, true, wxColour());
    ProcessPending();
    // The streamed text is evaluated only when the check fails, so front is not called on an empty
    // list.
    EXPECT_TRUE(criticals.Messages().empty()) << criticals.Messages().front();
    auto* picker = wxDynamicCast(dialog->FindWindow(SlideShowNavigator::ColourId),
                                 wxColourPickerCtrl);
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->GetColour().IsOk());
}
