/*
 * Lets the user redirect a halted slide show and change its options, with Data carrying both the
 * input and the answer. TransferDataToWindow copies Data into the controls and must run after
 * CreateControls, which creates them. While the dialog is open, the interval and caption handlers
 * write their changes into Data.Settings at once, whereas the two title check boxes are read by
 * ReadCheckBoxes and the typed target and step by OnOk. Back, thumbnails and OK all end with
 * wxID_OK, so the caller tells them apart by Data.Back and Data.Thumbnails.
 */
#include "viewing/SlideShowNavigator.h"

#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "platform/FontMap.h"
#include "resources/EmbeddedBitmaps.h"
#include "viewing/SlideShowState.h"
#include "platform/FittedTextField.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

// The two title check boxes have no entry here: ReadCheckBoxes fetches their state when another
// handler calls it. wxID_OK is bound to OnOk instead of the toolkit's default handling, so that
// refused input can keep the dialog open.
wxBEGIN_EVENT_TABLE(SlideShowNavigator, FittedDialog)
    EVT_BUTTON(SlideShowNavigator::BackId, SlideShowNavigator::OnBack)
    EVT_BUTTON(SlideShowNavigator::ThumbnailsId, SlideShowNavigator::OnThumbnails)
    EVT_SLIDER(SlideShowNavigator::IntervalId, SlideShowNavigator::OnInterval)
    EVT_CHECKBOX(SlideShowNavigator::InsertCaptionId, SlideShowNavigator::OnInsertCaption)
    EVT_CHECKBOX(SlideShowNavigator::InsertDateId, SlideShowNavigator::OnInsertDate)
    EVT_COLOURPICKER_CHANGED(SlideShowNavigator::ColourId, SlideShowNavigator::OnColour)
    EVT_BUTTON(SlideShowNavigator::MinusId, SlideShowNavigator::OnMinus)
    EVT_BUTTON(SlideShowNavigator::PlusId, SlideShowNavigator::OnPlus)
    EVT_BUTTON(wxID_OK, SlideShowNavigator::OnOk)
    EVT_BUTTON(wxID_CANCEL, SlideShowNavigator::EndModalCancel)
wxEND_EVENT_TABLE()

SlideShowNavigator::SlideShowNavigator(wxWindow* parent, wxWindowID id, const wxString& caption,
                                       const wxPoint& pos, const wxSize& size, long style)
{
    // Called from this constructor's body, not from the base's, so that virtual calls made by
    // Create reach this class's CreateControls.
    Create(parent, id, caption, pos, size, style);
}

void SlideShowNavigator::CreateControls()
{
    SetFont(MakeMappedFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                           "Tahoma"));
    auto* main = new wxBoxSizer(wxVERTICAL);
    // The dialog owns this sizer from here on, and the sizers added to it are deleted along with
    // it.
    SetSizer(main);

    auto* top = new wxFlexGridSizer(4, 5, 5);
    main->Add(top, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    top->Add(new wxStaticText(this, wxID_STATIC, Translate("Jump to picture")), 0,
             wxALIGN_CENTER_VERTICAL);
    TargetField = new FittedTextField(this, TargetId, wxString(), 50, "0000", wxTE_CENTRE);
    top->Add(TargetField, 0, wxALIGN_CENTER_VERTICAL);
    BackButton = new wxBitmapButton(this, BackId, FindCompiledImage("Back.xpm"));
    BackButton->SetBitmapDisabled(FindCompiledImage("BackDisabled.xpm"));
    BackButton->SetToolTip(Translate("Back"));
    top->Add(BackButton, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(new wxBitmapButton(this, ThumbnailsId, FindCompiledImage("Matrix.xpm")), 0,
             wxALIGN_CENTER_VERTICAL);
    top->Add(new wxStaticText(this, wxID_STATIC, Translate("Pictures interval")), 0,
             wxALIGN_CENTER_VERTICAL);
    StepField = new FittedTextField(this, StepId, "1", 50, "00", wxTE_CENTRE);
    top->Add(StepField, 0, wxALIGN_CENTER_VERTICAL);

    auto* settings =
        new wxStaticBoxSizer(wxHORIZONTAL, this, Translate("Current slide show settings"));
    main->Add(settings, 0, wxEXPAND | wxALL, 5);
    // Controls within a static box are children of that box, and the inner boxes are children of
    // this one. Their command events still climb to the dialog, so the event table catches them.
    wxWindow* settingsBox = settings->GetStaticBox();
    auto* interval = new wxStaticBoxSizer(wxVERTICAL, settingsBox, Translate("Interval"));
    settings->Add(interval, 0, wxEXPAND | wxALL, 3);
    interval->Add(new wxStaticText(interval->GetStaticBox(), wxID_STATIC,
                                   Translate("Interval (sec)")),
                  0, wxALL, 3);
    // Whole seconds from 1 to 7. TransferDataToWindow clamps to the same limits, so the two must
    // change together.
    IntervalSlider = new wxSlider(interval->GetStaticBox(), IntervalId, 1, 1, 7,
                                  wxDefaultPosition, wxSize(120, -1),
                                  wxSL_HORIZONTAL | wxSL_LABELS);
    interval->Add(IntervalSlider, 0, wxALL, 3);
    auto* picture = new wxStaticBoxSizer(wxVERTICAL, settingsBox, Translate("Picture data"));
    settings->Add(picture, 0, wxEXPAND | wxALL, 3);
    ShowFolderBox = new wxCheckBox(picture->GetStaticBox(), ShowFolderId, Translate("Show folder"));
    picture->Add(ShowFolderBox, 0, wxALL, 3);
    ShowDateBox =
        new wxCheckBox(picture->GetStaticBox(), ShowDateId, Translate("Show picture date"));
    picture->Add(ShowDateBox, 0, wxALL, 3);

    // These are the ids that the event table binds to the caption handlers.
    Caption.Build(this, main, {InsertCaptionId, InsertDateId, ColourId, MinusId, PlusId});

    main->Add(new wxStaticText(this, wxID_STATIC,
                               Translate("Changes made here only apply to the current slide "
                                         "show.\nFor permanent changes, use the 'Settings' "
                                         "button on the main screen."),
                               wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL),
              0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* buttons = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(this, wxID_OK, Translate("&OK"));
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, Translate("&Cancel")));
    buttons->Realize();
    main->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

bool SlideShowNavigator::TransferDataToWindow()
{
    ShowFolderBox->SetValue(Data.Settings.ShowFolder);
    ShowDateBox->SetValue(Data.Settings.ShowDate);
    // Milliseconds become whole seconds within the slider's range: 3500 shows as 3, 500 as 1 and
    // 12000 as 7. Only OnInterval writes the interval back, so a value the slider cannot show
    // stays in Data as long as the slider is not moved.
    IntervalSlider->SetValue(std::clamp(Data.Settings.SlideInterval / 1000, 1, 7));
    // ChangeValue sets the text without sending a text event, which SetValue would do.
    TargetField->ChangeValue(wxString());
    StepField->ChangeValue(wxString::Format("%ld", static_cast<long>(Data.Step)));
    BackButton->Enable(Data.CurrentIndex != 0);
    TargetField->SetFocus();
    // Preset to the current picture, so that an empty target field means staying there. The unit
    // is the one NavigatorTargetIndex expects: with CurrentIndex 4, a folder show gets index 4 and
    // a search show gets rank 5.
    Data.Target = Data.RealFolder ? Data.CurrentIndex : Data.CurrentIndex + 1;
    AppData& settings = Data.Settings;
    // The size returned by SetUp replaces the stored one, so Data holds it even when neither size
    // button is pressed.
    settings.SuperposedCaptionFontSize =
        Caption.SetUp(settings.SuperposeCaption, settings.SuperposedPictureDate,
                      settings.SuperposedCaptionColor, Data.CaptionFont,
                      settings.SuperposedCaptionFontSize, Data.MinCaptionSize);
    Caption.EnableCaptionControls(Data.Settings.SuperposeCaption);
    // Fitting waits until the values and the caption controls are set, and centring comes after it
    // because it depends on the final size.
    Fit();
    Layout();
    Centre(wxBOTH);
    Refresh();
    Raise();
    return true;
}

// A click on either box reaches Data only when this runs, so a handler that needs their state has
// to call it before ending the dialog.
void SlideShowNavigator::ReadCheckBoxes()
{
    Data.Settings.ShowFolder = ShowFolderBox->GetValue();
    Data.Settings.ShowDate = ShowDateBox->GetValue();
}

void SlideShowNavigator::OnBack(wxCommandEvent&)
{
    // NavigatorTargetIndex looks at this mark before Target, so a number typed in the target field
    // has no effect and is not checked either.
    Data.Back = -1;
    ReadCheckBoxes();
    EndModal(wxID_OK);
}

void SlideShowNavigator::OnThumbnails(wxCommandEvent&)
{
    Data.Thumbnails = true;
    EndModal(wxID_OK);
}

void SlideShowNavigator::OnInterval(wxCommandEvent&)
{
    // The slider counts seconds and the setting milliseconds: position 3 is stored as 3000.
    Data.Settings.SlideInterval = IntervalSlider->GetValue() * 1000;
    ReadCheckBoxes();
}

void SlideShowNavigator::OnInsertCaption(wxCommandEvent&)
{
    Data.Settings.SuperposeCaption = Caption.InsertCaptionBox->GetValue();
    Caption.EnableCaptionControls(Data.Settings.SuperposeCaption);
    // The date is superposed only in front of a caption, so switching the caption off clears the
    // date as well. SetValue on a check box sends no event, so OnInsertDate does not run and Data
    // has to be changed here too.
    if (!Data.Settings.SuperposeCaption) {
        Data.Settings.SuperposedPictureDate = false;
        Caption.InsertDateBox->SetValue(false);
    }
}

void SlideShowNavigator::OnInsertDate(wxCommandEvent&)
{
    Data.Settings.SuperposedPictureDate = Caption.InsertDateBox->GetValue();
}

void SlideShowNavigator::OnColour(wxColourPickerEvent& event)
{
    Data.Settings.SuperposedCaptionColor = event.GetColour();
    Caption.SetColour(Data.Settings.SuperposedCaptionColor);
}

void SlideShowNavigator::OnMinus(wxCommandEvent&)
{
    Data.Settings.SuperposedCaptionFontSize = Caption.ChangeSize(-1);
}

void SlideShowNavigator::OnPlus(wxCommandEvent&)
{
    Data.Settings.SuperposedCaptionFontSize = Caption.ChangeSize(+1);
}

// Each refusal shows its message and returns before EndModal, which leaves the dialog open with
// the typed texts for another try.
void SlideShowNavigator::OnOk(wxCommandEvent&)
{
    const wxString target = TargetField->GetValue();
    const wxString step = StepField->GetValue();
    if (!target.empty()) {
        int32_t value = 0;
        wxString refusal;
        if (!ParseCountText(target, value, refusal)) {
            ShowTranslatedMessage(refusal);
            return;
        }
        const int count = static_cast<int>(Data.Pictures.GetCount());
        // A folder show looks the number up in the picture names, so 12 finds the picture numbered
        // 12 wherever it stands in the list. A search show takes it as a rank counted from 1: with
        // 40 pictures, 40 is accepted and 41 refused.
        if (Data.RealFolder) {
            const int found = FindNavigatorPicture(Data.Pictures, value);
            if (found == -1) {
                ShowMessage("No picture with the given number");
                return;
            }
            Data.Target = found;
        } else {
            if (value > count) {
                ShowMessage("The required picture rank is larger than the number of pictures");
                return;
            }
            Data.Target = value;
        }
    }
    // An empty step falls back to 1 when a target was typed. With both fields empty the earlier
    // step stays in force.
    if (step.empty()) {
        if (!target.empty())
            Data.Step = 1;
    } else {
        int32_t value = 0;
        wxString refusal;
        if (!ParseCountText(step, value, refusal)) {
            ShowTranslatedMessage(refusal);
            return;
        }
        Data.Step = value;
    }
    ReadCheckBoxes();
    EndModal(wxID_OK);
}
