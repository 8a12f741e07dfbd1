#include "platform/FittedDialog.h"

#include "platform/FrameExtents.h"

#include <wx/sizer.h>

wxIMPLEMENT_ABSTRACT_CLASS(FittedDialog, wxDialog);

bool FittedDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                          const wxPoint& pos, const wxSize& size, long style)
{
    if (!wxDialog::Create(parent, id, caption, pos, size, style))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    WidenForTitle(this);
    Centre(wxBOTH);
    return true;
}

void FittedDialog::EndModalOk(wxCommandEvent&)
{
    EndModal(wxID_OK);
}

void FittedDialog::EndModalCancel(wxCommandEvent&)
{
    EndModal(wxID_CANCEL);
}

void FittedDialog::CloseAsCancel(wxCloseEvent&)
{
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}
