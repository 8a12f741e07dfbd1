/*
 * Builds a small dialog with one visible entry, the target, and keeps the interval entry hidden.
 * Opening moves Data.Step into the hidden field. OK parses both fields, and only when both pass
 * does it write Data and close, so the caller may read Data after wxID_OK. The field pointers are
 * null until CreateControls has run, so neither transfer may come before it.
 */
#include "viewing/JumpToPicture.h"

#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "platform/FontMap.h"
#include "platform/FittedTextField.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxBEGIN_EVENT_TABLE(JumpToPicture, FittedDialog)
    EVT_BUTTON(wxID_OK, JumpToPicture::OnOk)
    EVT_BUTTON(wxID_CANCEL, JumpToPicture::EndModalCancel)
wxEND_EVENT_TABLE()

JumpToPicture::JumpToPicture(wxWindow* parent, wxWindowID id, const wxString& caption,
                             const wxPoint& pos, const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

void JumpToPicture::CreateControls()
{
    SetFont(MakeMappedFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                           "Tahoma"));
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    main->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    grid->Add(new wxStaticText(this, TargetLabelId, Translate("Target")), 0,
              wxALIGN_CENTER_VERTICAL | wxALL, 5);
    TargetField = new FittedTextField(this, TargetId, wxString(), 40, "0000", wxTE_CENTRE);
    grid->Add(TargetField, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* intervalLabel = new wxStaticText(this, wxID_STATIC, Translate("Picture interval"));
    // A sizer gives hidden windows no room, so the second grid row takes no space when the dialog
    // is fitted.
    intervalLabel->Hide();
    grid->Add(intervalLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    IntervalField = new FittedTextField(this, IntervalId, "1", 40, "00", wxTE_CENTRE);
    IntervalField->Hide();
    grid->Add(IntervalField, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* buttons = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(this, wxID_OK, Translate("&OK"));
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, Translate("&Cancel")));
    buttons->Realize();
    main->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

bool JumpToPicture::TransferDataToWindow()
{
    // ChangeValue sets the text without sending a text event.
    IntervalField->ChangeValue(wxString::Format("%ld", static_cast<long>(Data.Step)));
    Fit();
    TargetField->SetFocus();
    return true;
}

bool JumpToPicture::TransferDataFromWindow()
{
    Data.TargetText = TargetField->GetValue();
    return true;
}

void JumpToPicture::OnOk(wxCommandEvent&)
{
    int32_t value = 0;
    wxString refusal;
    // An empty target passes unparsed, but the interval must parse. Both calls write to value, and
    // the interval goes last: target "12" with interval "1" leaves 1, which becomes the step.
    // Swapping the tests would store the target as the step.
    if ((!TargetField->GetValue().empty() &&
         !ParseCountText(TargetField->GetValue(), value, refusal)) ||
        !ParseCountText(IntervalField->GetValue(), value, refusal)) {
        ShowTranslatedMessage(refusal);
        return;
    }
    Data.Step = value;
    TransferDataFromWindow();
    EndModal(wxID_OK);
}
