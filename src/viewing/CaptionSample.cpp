/*
 * Builds the caption controls and keeps the sample text and the two size buttons in step with the
 * chosen size, colour and font. Build must come first, since the other methods use its controls
 * and parent_ without testing them. SetUp then gives the starting values, and later changes go
 * through ChangeSize, SetColour and EnableCaptionControls, which share size_, minSize_ and
 * captionControlsEnabled_.
 */
#include "viewing/CaptionSample.h"

#include "base/UserMessage.h"
#include "resources/EmbeddedBitmaps.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>

int ClampCaptionSize(int size, int minSize)
{
    // The lower bound is itself held between 1 and MaxCaptionSize, because std::clamp needs its
    // low bound no greater than its high one. A minSize of 0 counts as 1, and a minSize of 60
    // gives 50 for whatever size is asked.
    const int low = std::min(std::max(minSize, 1), MaxCaptionSize);
    return std::clamp(size, low, MaxCaptionSize);
}

namespace {

wxBitmapButton* NewSizeButton(wxWindow* parent, int id, const wxString& image,
                              const wxString& disabledImage)
{
    auto* button = new wxBitmapButton(parent, id, FindCompiledImage(image));
    button->SetBitmapDisabled(FindCompiledImage(disabledImage));
    return button;
}

} // namespace

void CaptionOptions::Build(wxWindow* parent, wxSizer* sizer, const Ids& ids)
{
    parent_ = parent;
    auto* box = new wxStaticBoxSizer(wxVERTICAL, parent, Translate("Superposed caption"));
    sizer->Add(box, 0, wxEXPAND | wxALL, 5);
    // The controls are children of the static box, not of parent, so they belong to the window
    // that frames them.
    wxWindow* inside = box->GetStaticBox();
    InsertCaptionBox = new wxCheckBox(inside, ids.insertCaption, Translate("Insert caption"),
                                      wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    box->Add(InsertCaptionBox, 0, wxALL, 3);
    InsertDateBox = new wxCheckBox(inside, ids.insertDate, Translate("Insert date"),
                                   wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    box->Add(InsertDateBox, 0, wxALL, 3);
    auto* colourRow = new wxBoxSizer(wxHORIZONTAL);
    colourRow->Add(new wxStaticText(inside, wxID_STATIC, Translate("Caption color")), 0,
                   wxALIGN_CENTER_VERTICAL | wxALL, 3);
    ColourPicker = new wxColourPickerCtrl(inside, ids.colour);
    colourRow->Add(ColourPicker, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    box->Add(colourRow, 0, wxALL, 0);
    auto* sizeRow = new wxBoxSizer(wxHORIZONTAL);
    MinusButton = NewSizeButton(inside, ids.minus, "MinusMini.xpm", "MinusMiniDisabled.xpm");
    sizeRow->Add(MinusButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    Sample = new wxStaticText(inside, wxID_STATIC, Translate("Character size"));
    sizeRow->Add(Sample, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    PlusButton = NewSizeButton(inside, ids.plus, "PlusMini.xpm", "PlusMiniDisabled.xpm");
    sizeRow->Add(PlusButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    box->Add(sizeRow, 0, wxALL, 0);
}

int CaptionOptions::SetUp(bool insertCaption, bool insertDate, const wxColour& colour,
                          const wxFont& font, int size, int minSize)
{
    minSize_ = minSize;
    size_ = ClampCaptionSize(size, minSize);
    // A font that is not valid cannot serve as the base of the sample, so the parent's font stands
    // in.
    font_ = font.IsOk() ? font : parent_->GetFont();
    InsertCaptionBox->SetValue(insertCaption);
    InsertDateBox->SetValue(insertDate);
    // The swatch refuses a colour that is not one: it keeps its own then.
    if (colour.IsOk())
        ColourPicker->SetColour(colour);
    colour_ = colour.IsOk() ? colour : ColourPicker->GetColour();
    ApplySample();
    UpdateButtons();
    return size_;
}

int CaptionOptions::ChangeSize(int delta)
{
    size_ = ClampCaptionSize(size_ + delta, minSize_);
    ApplySample();
    UpdateButtons();
    return size_;
}

void CaptionOptions::SetColour(const wxColour& colour)
{
    // Only the sample follows; ColourPicker keeps the colour it shows.
    colour_ = colour;
    ApplySample();
}

void CaptionOptions::EnableCaptionControls(bool insertCaption)
{
    captionControlsEnabled_ = insertCaption;
    ColourPicker->Enable(insertCaption);
    Sample->Enable(insertCaption);
    UpdateButtons();
}

void CaptionOptions::UpdateButtons()
{
    // Compared with the clamped minimum, not minSize_ itself: with minSize_ 0 the smallest size is
    // 1, and the minus button must go grey there.
    MinusButton->Enable(captionControlsEnabled_ && size_ > ClampCaptionSize(minSize_, minSize_));
    PlusButton->Enable(captionControlsEnabled_ && size_ < MaxCaptionSize);
}

void CaptionOptions::ApplySample()
{
    // A copy is resized, so font_ stays as SetUp chose it.
    wxFont sample = font_;
    sample.SetPointSize(size_);
    Sample->SetFont(sample);
    Sample->SetForegroundColour(colour_);
    Sample->Refresh();
    // A new point size changes the room the sample needs, so the parent is fitted and laid out
    // again after the font is set.
    parent_->Fit();
    parent_->Layout();
}
