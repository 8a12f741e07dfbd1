// The remote master folder: its reachability, the switch between local and remote database, the choice of master folder.
#include "mainpanel/Vardelo.h"

void Vardelo::OnRemoteCheckTimer(wxTimerEvent&)
{}

void Vardelo::OnRemoteComputer(wxCommandEvent&)
{}

void Vardelo::OnMasterFolderChoice(wxCommandEvent&)
{}
