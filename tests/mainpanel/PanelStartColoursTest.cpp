// The read-only texts' colour after the program's own start-up, which sets the panel's font on
// every control.
#include "mainpanel/DrawnPixels.h"
#include "mainpanel/StartupFixture.h"
#include "support/WindowDriver.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/listbox.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace {

using PanelColoursAfterStartUp = StartupFixture;

} // namespace

// The caption texts of two pictures selected in the folder shown last.
TEST_F(PanelColoursAfterStartUp, ReadOnlyTextsKeepTheNormalTextColour)
{
    // The settings file and both pictures are on disk before the panel is made, so that the
    // start-up finds this folder as the one shown last; the count of two below proves that it did.
    AppData settings = Settings();
    settings.CurrentFolder = EventFolder("2015 07 14 Beach");
    WriteTextFile(settings.CurrentFolder + "01  Beach.JPG", RedJpeg());
    WriteTextFile(settings.CurrentFolder + "02  Beach.JPG", RedJpeg());
    WriteSettings(settings);
    MakePanel();
    RunStartup();
    ASSERT_EQ(panel_->PictureList->GetCount(), 2u);
    ClickListEntry(panel_->PictureList, 0);
    ClickListEntry(panel_->PictureList, 1);
    // The wait is bounded: up to 20000 turns of at least 1 ms each, so some 20 seconds at the
    // least before a stuck preview lets the test go on.
    for (int i = 0; i < 20000 && panel_->PreviewsPending(); ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(1);
    }
    ProcessPending();
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    for (wxTextCtrl* field : {panel_->FirstCaptionText, panel_->LastCaptionText}) {
        // An empty or hidden field has no text drawn, and its darkest pixel would then say nothing
        // about the text colour.
        ASSERT_FALSE(field->GetValue().empty()) << field->GetId();
        ASSERT_TRUE(field->IsShownOnScreen()) << field->GetId();
        const wxImage drawn = DrawnImage(field);
        ASSERT_TRUE(drawn.IsOk()) << field->GetId();
        const wxColour darkest = DarkestPixel(drawn);
        // Smoothed glyph edges blend with the background, so the darkest pixel is compared, with a
        // distance of up to 40 allowed.
        EXPECT_LE(ColourDistance(darkest, text), 40)
            << field->GetId() << " " << darkest.GetAsString(wxC2S_HTML_SYNTAX);
    }
}
