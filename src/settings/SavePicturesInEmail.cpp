/*
 * Puts the texts of Data into an existing window, fits it and moves it to the right edge of
 * display 0 at its present height.
 */
#include "settings/SavePicturesInEmail.h"

#include <wx/link.h>

#include <wx/display.h>
#include <wx/stattext.h>

wxFORCE_LINK_THIS_MODULE(SavePicturesInEmail);

wxIMPLEMENT_DYNAMIC_CLASS(SavePicturesInEmail, wxDialog);

wxBEGIN_EVENT_TABLE(SavePicturesInEmail, wxDialog)
wxEND_EVENT_TABLE()

bool SavePicturesInEmail::TransferDataToWindow()
{
    if (GetHandle()) {
        SetTitle(Data.Title);
        if (Notice)
            Notice->SetLabel(Data.NoticeText);
        // Fitted again: the notice is not the text the dialog was fitted to.
        Fit();
        Layout();
        const wxRect screen = wxDisplay(0u).GetClientArea();
        // GetRight is the last column inside the area: 1919 and a width of 300 give 1620.
        Move(screen.GetRight() + 1 - GetSize().GetWidth(), GetPosition().y);
    }
    return wxDialog::TransferDataToWindow();
}
