/*
 * Starts an application that shows one empty frame titled "Vardelo".
 */
#include "app/VardeloApp.h"

#include <wx/frame.h>

bool VardeloApp::OnInit()
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Vardelo");
    frame->Show();
    return true;
}
