/*
 * Shows the start screen of a slide show, with its key help, the number of thumbnail rows, the
 * caption options and the buttons that choose how to go on. CreateControls builds the controls
 * with provisional values; TransferDataToWindow needs them in place, fills them from Data and sets
 * the fonts before the dialog is measured. The handlers write each change straight into Data, so
 * it is up to date whichever button ends the dialog. Full screen and cancel go to EndModalOk and
 * EndModalCancel, while thumbnails has a return code of its own.
 */
#include "viewing/SlideShowWelcome.h"

#include "base/UserMessage.h"
#include "platform/FontMap.h"
#include "platform/ToolkitStyle.h"
#include "platform/WindowFonts.h"
#include "resources/EmbeddedBitmaps.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <algorithm>

wxBEGIN_EVENT_TABLE(SlideShowWelcome, FittedDialog)
    EVT_SLIDER(SlideShowWelcome::RowsSliderId, SlideShowWelcome::OnRows)
    EVT_CHECKBOX(SlideShowWelcome::InsertCaptionId, SlideShowWelcome::OnInsertCaption)
    EVT_CHECKBOX(SlideShowWelcome::InsertDateId, SlideShowWelcome::OnInsertDate)
    EVT_COLOURPICKER_CHANGED(SlideShowWelcome::ColourId, SlideShowWelcome::OnColour)
    EVT_BUTTON(SlideShowWelcome::MinusId, SlideShowWelcome::OnMinus)
    EVT_BUTTON(SlideShowWelcome::PlusId, SlideShowWelcome::OnPlus)
    EVT_BUTTON(SlideShowWelcome::FullScreenId, SlideShowWelcome::EndModalOk)
    EVT_BUTTON(SlideShowWelcome::ThumbnailsId, SlideShowWelcome::OnThumbnails)
    EVT_BUTTON(SlideShowWelcome::CancelId, SlideShowWelcome::EndModalCancel)
wxEND_EVENT_TABLE()

SlideShowWelcome::SlideShowWelcome(wxWindow* parent, wxWindowID id, const wxString& caption,
                                   const wxPoint& pos, const wxSize& size, long style)
{
    // Runs once the base class is built, so virtual calls made by Create reach the overrides of
    // this class.
    Create(parent, id, caption, pos, size, style);
}

void SlideShowWelcome::CreateControls()
{
    SetFont(MakeMappedFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                           "Tahoma"));
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    // Returns the label so that the two lines restyled later can be kept in members. The others
    // are held only by the dialog, which deletes its children.
    auto addLine = [this, main](const char* text) {
        auto* line = new wxStaticText(this, wxID_STATIC, Translate(text), wxDefaultPosition,
                                      wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
        main->Add(line, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 4);
        return line;
    };
    FirstLine = addLine("The slide show starts in Auto (A) mode");
    addLine("A right-click on a picture halts the show and displays the navigator.");
    addLine("For Manual (M) mode press the Space key");
    addLine("In Manual mode, use arrow keys to advance or go back,\nor the Home key to jump to a "
            "picture.\nThe Del key deletes the displayed picture.");
    addLine("To return to Automatic mode press the Space key");
    addLine("Key 'C' enables/disables the display of the caption on picture\n\nTo terminate "
            "before the end use the Esc key");
    // A template: TransferDataToWindow replaces "zz" with the count and "?" with the plural
    // ending, so a translation has to keep both marks.
    CountLine = addLine("This slide show contains zz picture?");
    main->Add(new wxStaticText(this, RowsLabelId, Translate("Number of thumbnail rows in matrix")),
              0, wxALIGN_CENTER_HORIZONTAL | wxALL, 4);
    // The range 1 to 6 matches the clamp in TransferDataToWindow, which also replaces the starting
    // value 3.
    RowsSlider = new wxSlider(this, RowsSliderId, 3, 1, 6, wxDefaultPosition, wxSize(200, -1),
                              wxSL_HORIZONTAL | wxSL_AUTOTICKS | wxSL_LABELS);
    main->Add(RowsSlider, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 4);
    Caption.Build(this, main,
                  {InsertCaptionId, InsertDateId, ColourId, MinusId, PlusId});
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    main->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    // The buttons carry only an image, so the tooltip is their only text.
    auto addButton = [this, buttons](int id, const char* image, const char* tip) {
        auto* button = new wxBitmapButton(this, id, FindCompiledImage(image));
        button->SetToolTip(Translate(tip));
        buttons->Add(button, 0, wxALL, 5);
    };
    addButton(FullScreenId, "FullScreen.xpm", "Full screen");
    addButton(ThumbnailsId, "Matrix.xpm", "Thumbnails");
    addButton(CancelId, "Del.xpm", "Cancel");
}

bool SlideShowWelcome::TransferDataToWindow()
{
    // Stored back as well as shown, so Data.Rows is within the slider's range even if the slider
    // is never moved: 0 becomes 1 and 9 becomes 6.
    Data.Rows = std::clamp(Data.Rows, 1, 6);
    RowsSlider->SetValue(Data.Rows);
    // Sized in the dialog's font as the toolkit has taken it in; the texts of their own fonts
    // follow.
    FitToFonts(this);
    AppData& settings = Data.Settings;
    // The size that SetUp settles on is kept in Data, where the size buttons later put theirs.
    settings.SuperposedCaptionFontSize =
        Caption.SetUp(settings.SuperposeCaption, settings.SuperposedPictureDate,
                      settings.SuperposedCaptionColor, Data.CaptionFont,
                      settings.SuperposedCaptionFontSize, Data.MinCaptionSize);
    // Changing this copy leaves the dialog's own font as it is. The count line starts from the
    // bold font and is 1.2 times as large, so 10 points become 12.
    wxFont bold = GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    FirstLine->SetFont(bold);
    wxFont countFont = bold;
    countFont.SetFractionalPointSize(bold.GetFractionalPointSize() * 1.2);
    CountLine->SetFont(countFont);
    // Starts from the template again, because the label loses its marks once it has been filled. A
    // count of 1 ends in "1 picture", 12 in "12 pictures", and 0 takes the "s" too.
    wxString count = Translate("This slide show contains zz picture?");
    count.Replace("zz", wxString::Format("%d", Data.PictureCount));
    count.Replace("?", Data.PictureCount == 1 ? "" : "s");
    CountLine->SetLabel(count);
    ApplyStyleNow(this);
    // Windows cache their best size, so it is dropped for the texts with fonts of their own;
    // otherwise Fit could use measurements from before the change. The casts give the list a
    // single element type.
    for (wxWindow* text : {static_cast<wxWindow*>(FirstLine), static_cast<wxWindow*>(CountLine),
                           static_cast<wxWindow*>(Caption.Sample)})
        text->InvalidateBestSize();
    // Fit comes after the last font and label change, and centring after Fit, since it depends on
    // the final size.
    Fit();
    Layout();
    Centre(wxBOTH);
    Update();
    return true;
}

void SlideShowWelcome::OnRows(wxCommandEvent& event)
{
    Data.Rows = RowsSlider->GetValue();
    // Lets the event travel on to other handlers after the row count is stored.
    event.Skip();
}

void SlideShowWelcome::OnInsertCaption(wxCommandEvent&)
{
    Data.Settings.SuperposeCaption = Caption.InsertCaptionBox->GetValue();
    // The date needs a caption to stand in front of, so both are switched off together. SetValue
    // sends no event, so the setting is cleared here and not through OnInsertDate.
    if (!Data.Settings.SuperposeCaption) {
        Data.Settings.SuperposedPictureDate = false;
        Caption.InsertDateBox->SetValue(false);
    }
}

void SlideShowWelcome::OnInsertDate(wxCommandEvent&)
{
    Data.Settings.SuperposedPictureDate = Caption.InsertDateBox->GetValue();
}

void SlideShowWelcome::OnColour(wxColourPickerEvent& event)
{
    // Stored first, then passed on from Data, so the setting and the caption controls get the same
    // colour.
    Data.Settings.SuperposedCaptionColor = event.GetColour();
    Caption.SetColour(Data.Settings.SuperposedCaptionColor);
}

void SlideShowWelcome::OnMinus(wxCommandEvent&)
{
    Data.Settings.SuperposedCaptionFontSize = Caption.ChangeSize(-1);
}

void SlideShowWelcome::OnPlus(wxCommandEvent&)
{
    Data.Settings.SuperposedCaptionFontSize = Caption.ChangeSize(+1);
}

void SlideShowWelcome::OnThumbnails(wxCommandEvent&)
{
    // This code lets the caller tell a matrix start from the other two ways out, with no flag in
    // Data.
    EndModal(wxID_YES);
}
