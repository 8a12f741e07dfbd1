#include "settings/HowToDisplayer.h"

#include "base/FileOperations.h"
#include "base/UserMessage.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

wxIMPLEMENT_DYNAMIC_CLASS(HowToDisplayer, wxDialog);

wxBEGIN_EVENT_TABLE(HowToDisplayer, wxDialog)
    EVT_BUTTON(HowToDisplayer::DoneId, HowToDisplayer::OnDone)
wxEND_EVENT_TABLE()

HowToDisplayer::HowToDisplayer(wxWindow* parent, wxWindowID id, const wxString& caption,
                               const wxPoint& pos, const wxSize& size, long style)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    Create(parent, id, caption, pos, size, style);
}

bool HowToDisplayer::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                            const wxPoint& pos, const wxSize& size, long style)
{
    if (!wxDialog::Create(parent, id, caption, pos, size, style))
        return false;
    CreateControls();
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void HowToDisplayer::CreateControls()
{
    if (StepsText)
        return;
    auto* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);
    StepsText = new wxStaticText(this, wxID_STATIC, Translate("Static text"));
    column->Add(StepsText, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    DoneButton = new wxButton(this, DoneId, Translate("Done"));
    column->Add(DoneButton, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

bool HowToDisplayer::TransferDataToWindow()
{
    if (Data.Font.IsOk())
        SetFontRecursive(this, Data.Font);
    SetTitle(Data.TopicTitle);
    StepsText->SetLabel(Data.Steps);
    Layout();
    GetSizer()->SetSizeHints(this);
    Fit();
    Centre(wxBOTH);
    return wxDialog::TransferDataToWindow();
}

void HowToDisplayer::OnDone(wxCommandEvent&)
{
    Close(false);
}
