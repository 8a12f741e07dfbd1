/*
 * Turns the restart and quit buttons into the return codes 4 and 16, both handed to End.
 */
#include "viewing/SlideShowEnd.h"

wxIMPLEMENT_DYNAMIC_CLASS(SlideShowEndDTX, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(SlideShowEnd, wxDialog);

wxBEGIN_EVENT_TABLE(SlideShowEnd, wxDialog)
    EVT_BUTTON(SlideShowEnd::RestartId, SlideShowEnd::OnRestart)
    EVT_BUTTON(SlideShowEnd::QuitId, SlideShowEnd::OnQuit)
wxEND_EVENT_TABLE()

bool SlideShowEnd::Show(bool show)
{
    // A default-constructed dialog has no native window until it is created, so there is nothing
    // to size yet.
    if (show && GetHandle()) {
        Fit();
        Layout();
        Refresh();
    }
    return wxDialog::Show(show);
}

void SlideShowEnd::OnRestart(wxCommandEvent&)
{
    End(RestartCode);
}

void SlideShowEnd::OnQuit(wxCommandEvent&)
{
    End(QuitCode);
}

void SlideShowEnd::End(int code)
{
    // EndModal is valid only while the dialog runs modally, so that state is tested first.
    if (IsModal())
        EndModal(code);
    else if (GetHandle())
        EndDialog(code);
    else
        SetReturnCode(code);
}
