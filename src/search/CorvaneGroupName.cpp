/*
 * Registers both classes with wxWidgets' run-time type information and skips the handled events,
 * without which processing would end at LetPass.
 */
#include "search/CorvaneGroupName.h"

#include <wx/textctrl.h>

wxIMPLEMENT_DYNAMIC_CLASS(CorvaneGroupNameDTX, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(CorvaneGroupName, wxDialog);

wxBEGIN_EVENT_TABLE(CorvaneGroupName, wxDialog)
    EVT_TEXT(CorvaneGroupName::NameId, CorvaneGroupName::LetPass)
    EVT_BUTTON(wxID_OK, CorvaneGroupName::LetPass)
    EVT_BUTTON(wxID_CANCEL, CorvaneGroupName::LetPass)
wxEND_EVENT_TABLE()

void CorvaneGroupName::LetPass(wxCommandEvent& event)
{
    event.Skip();
}
