// The colours the toolkit really draws the panel's read-only texts and previews in: what the
// user sees, read back from the drawing, not the colours the controls were given.
#include "mainpanel/DrawnPixels.h"
#include "support/PanelFixture.h"
#include "support/WindowDriver.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace {

class PanelColours : public PanelFixture {
protected:
    void SetUp() override
    {
        folder.AddFile(folder.EventFolder(), "01  Red.JPG", DateOfNumber(1), -1, RedJpeg());
        folder.AddFile(folder.EventFolder(), "02  Red.JPG", DateOfNumber(2), -1, RedJpeg());
        ShowFolder({"01  Red", "02  Red"}, 2);
        panel->AdjustLayout();
        panel->LargePictureSize = wxSize(200, 150);
        Select({0, 1});
        for (int i = 0; i < 20000 && panel->PreviewsPending(); ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(1);
        }
        ProcessPending();
        ASSERT_FALSE(panel->PreviewsPending());
        panel->Layout();
        // Drawn once on the display, as the user would see it.
        frame->Refresh();
        frame->Update();
        ProcessPending();
    }
};

} // namespace

// Read-only texts are drawn in the normal text colour, never in the toolkit's dimmed grey.
TEST_F(PanelColours, ReadOnlyTextsAreDrawnInTheNormalTextColour)
{
    panel->FirstDateText->ChangeValue("2013:07:14 10:00:01");
    panel->FirstDateText->Show();
    panel->LastDateText->ChangeValue("2013:07:14 10:00:02");
    panel->LastDateText->Show();
    panel->Layout();
    ProcessPending();
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    panel->CountField->ChangeValue("2");
    panel->CountField->Show();
    panel->Layout();
    for (wxTextCtrl* field : {panel->FirstCaptionText, panel->LastCaptionText, panel->FirstDateText,
                              panel->LastDateText, panel->CountField, panel->FolderField}) {
        ASSERT_FALSE(field->GetValue().empty());
        ASSERT_TRUE(field->IsShownOnScreen()) << field->GetId();
        const wxImage drawn = DrawnImage(field);
        ASSERT_TRUE(drawn.IsOk()) << field->GetId();
        const wxColour darkest = DarkestPixel(drawn);
        EXPECT_LE(ColourDistance(darkest, text), 40)
            << field->GetId() << " " << darkest.GetAsString(wxC2S_HTML_SYNTAX) << " against "
            << text.GetAsString(wxC2S_HTML_SYNTAX);
    }
}

// The previews show the picture's own strong colour, not a faded one: the last picture's and
// the e-mail picture's views included, which take no input.
TEST_F(PanelColours, PreviewsAreDrawnInFullColour)
{
    panel->ShowEmailPicture("01  Red");
    for (wxStaticBitmap* view :
         {panel->FirstPictureView, panel->LastPictureView, panel->FirstMiddleView}) {
        ASSERT_TRUE(view->IsShownOnScreen()) << view->GetId();
        const wxImage drawn = DrawnImage(view);
        ASSERT_TRUE(drawn.IsOk()) << view->GetId();
        EXPECT_GE(StrongestSaturation(drawn), 180) << view->GetId();
    }
}
