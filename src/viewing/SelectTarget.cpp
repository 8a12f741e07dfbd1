/*
 * Asks for the place where selected pictures go and returns it as text in Data.Target. Two check
 * boxes and a number field stand for the three answers, and choosing a box clears the other box
 * and the number. OK starts disabled and is enabled by choosing a box or by typing a number that
 * passes the checks. OnOk turns the controls into the answer, looking at the boxes before the
 * field.
 */
#include "viewing/SelectTarget.h"

#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "platform/FontMap.h"
#include "platform/FittedTextField.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxBEGIN_EVENT_TABLE(SelectTarget, FittedDialog)
    EVT_CHECKBOX(SelectTarget::BeforeFirstId, SelectTarget::OnBeforeFirst)
    EVT_TEXT(SelectTarget::NumberId, SelectTarget::OnNumberText)
    EVT_CHECKBOX(SelectTarget::AfterLastId, SelectTarget::OnAfterLast)
    EVT_BUTTON(wxID_OK, SelectTarget::OnOk)
    EVT_BUTTON(wxID_CANCEL, SelectTarget::EndModalCancel)
wxEND_EVENT_TABLE()

bool SelectTarget::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                          const wxPoint& pos, const wxSize& size, long style)
{
    return FittedDialog::Create(parent, id, caption, pos, size, style);
}

void SelectTarget::CreateControls()
{
    SetFont(MakeMappedFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                           "Tahoma"));
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    main->Add(new wxStaticText(this, wxID_STATIC, Translate("Where to insert the selected pictures?")),
              0, wxALL, 5);
    BeforeFirst = new wxCheckBox(this, BeforeFirstId, Translate("Before first"), wxDefaultPosition,
                                 wxDefaultSize, wxALIGN_RIGHT);
    main->Add(BeforeFirst, 0, wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_STATIC, Translate("After this Vardelo number")), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The sample text "0000" and the limit of 50 go to the field's own class; the field starts
    // empty, which matches the disabled OK button.
    NumberField = new FittedTextField(this, NumberId, wxString(), 50, "0000", wxTE_CENTRE);
    row->Add(NumberField, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    main->Add(row, 0, wxALL, 5);
    AfterLast = new wxCheckBox(this, AfterLastId, Translate("After last"), wxDefaultPosition,
                               wxDefaultSize, wxALIGN_RIGHT);
    main->Add(AfterLast, 0, wxALL, 5);
    auto* buttons = new wxStdDialogButtonSizer;
    OkButton = new wxButton(this, wxID_OK, Translate("&OK"));
    OkButton->SetDefault();
    // Nothing is chosen yet, so there is no answer that OnOk could write.
    OkButton->Disable();
    buttons->AddButton(OkButton);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, Translate("&Cancel")));
    buttons->Realize();
    main->Add(buttons, 0, wxALL, 5);
}

bool SelectTarget::TransferDataToWindow()
{
    // Typing a number can begin at once, without a click into the field first.
    NumberField->SetFocus();
    return true;
}

void SelectTarget::OnBeforeFirst(wxCommandEvent&)
{
    AfterLast->SetValue(false);
    // SetValue sends a text event, and OnNumberText disables OK for the empty text while this call
    // runs. Enable therefore has to come after it; the other way round the button would end up
    // disabled.
    NumberField->SetValue(wxString());
    OkButton->Enable();
}

void SelectTarget::OnAfterLast(wxCommandEvent&)
{
    BeforeFirst->SetValue(false);
    // As in OnBeforeFirst, clearing the field disables OK through OnNumberText, so the button is
    // enabled last.
    NumberField->SetValue(wxString());
    OkButton->Enable();
}

void SelectTarget::OnNumberText(wxCommandEvent&)
{
    const wxString text = NumberField->GetValue();
    // Reached both when the user empties the field and when a check box handler clears it.
    // Returning here keeps the empty text away from the number check and its message.
    if (text.empty()) {
        OkButton->Disable();
        return;
    }
    int32_t value = 0;
    if (!ParseNumericText(text, value)) {
        ShowMessage("Non-numeric character detected");
        return;
    }
    if (value < 0) {
        ShowMessage("Number should not be negative");
        return;
    }
    OkButton->Enable();
}

void SelectTarget::OnOk(wxCommandEvent&)
{
    // "0" stands for the place before the first picture. "After last" gives the number the caller
    // supplied in LastNumber, so the caller handles it like a typed number.
    if (BeforeFirst->GetValue())
        Data.Target = "0";
    else if (AfterLast->GetValue())
        Data.Target = Data.LastNumber;
    else
        Data.Target = NumberField->GetValue();
    EndModal(wxID_OK);
}
