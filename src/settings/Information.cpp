/*
 * Registers a dialog class that handles no events itself.
 */
#include "settings/Information.h"

#include <wx/link.h>

wxFORCE_LINK_THIS_MODULE(Information);

wxIMPLEMENT_DYNAMIC_CLASS(Information, wxDialog);

wxBEGIN_EVENT_TABLE(Information, wxDialog)
wxEND_EVENT_TABLE()
