/*
 * Fills the dialog with buttons made from Data.Entries and turns the released button's id back
 * into an index in Data.ChosenIndex before ending with wxID_OK.
 */
#include "settings/UserSelection.h"

#include "platform/FrameExtents.h"

#include <wx/link.h>

#include <wx/button.h>
#include <wx/sizer.h>

wxFORCE_LINK_THIS_MODULE(UserSelection);

wxIMPLEMENT_DYNAMIC_CLASS(UserSelection, wxDialog);

wxBEGIN_EVENT_TABLE(UserSelection, wxDialog)
wxEND_EVENT_TABLE()

bool UserSelection::TransferDataToWindow()
{
    if (GetHandle())
        SetTitle(Data.Title);
    if (ButtonSizer && Data.Entries) {
        for (size_t i = 0; i < Data.Entries->size(); ++i) {
            auto* button = new wxButton(this, FirstButtonId + static_cast<int>(i),
                                        (*Data.Entries)[i]);
            ButtonSizer->Add(button, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 20);
            button->Bind(wxEVT_LEFT_UP, &UserSelection::OnChoice, this);
        }
        // The order matters: the dialog is sized to the new buttons and widened before it is
        // centred on its final size.
        Layout();
        Fit();
        WidenForTitle(this);
        Centre(wxBOTH);
    }
    return wxDialog::TransferDataToWindow();
}

void UserSelection::OnChoice(wxMouseEvent& event)
{
    // Ids run on from FirstButtonId in entry order, so button 10398 gives index 2.
    Data.ChosenIndex = event.GetId() - FirstButtonId;
    EndDialog(wxID_OK);
}
