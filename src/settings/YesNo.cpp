/*
 * Shows the message and ends the dialog with a number for the answer; the handlers store nothing
 * in Data, so EndDialog's code is the only result.
 */
#include "settings/YesNo.h"

#include <wx/link.h>

#include <wx/stattext.h>

wxFORCE_LINK_THIS_MODULE(YesNo);

wxIMPLEMENT_DYNAMIC_CLASS(YesNo, wxDialog);

wxBEGIN_EVENT_TABLE(YesNo, wxDialog)
    EVT_BUTTON(YesNo::FirstAnswerId, YesNo::OnAnswer)
    EVT_BUTTON(YesNo::FirstAnswerId + 1, YesNo::OnAnswer)
    EVT_BUTTON(YesNo::FirstAnswerId + 2, YesNo::OnAnswer)
    EVT_BUTTON(YesNo::NoAnswerId, YesNo::OnNoAnswer)
    EVT_CLOSE(YesNo::OnClose)
wxEND_EVENT_TABLE()

bool YesNo::TransferDataToWindow()
{
    if (MessageText) {
        MessageText->SetLabel(Data.Message);
        // Fitted again: the message is not the text the dialog was fitted to.
        Fit();
        Layout();
    }
    return wxDialog::TransferDataToWindow();
}

void YesNo::OnAnswer(wxCommandEvent& event)
{
    EndDialog(event.GetId() - FirstAnswerId);
}

void YesNo::OnNoAnswer(wxCommandEvent&)
{
    EndDialog(-1);
}

void YesNo::OnClose(wxCloseEvent&)
{
    // The event is not skipped, so wxDialog's own close handling, which acts like Cancel, does not
    // replace the -1.
    EndDialog(-1);
}
