// The maintenance dialog and the global caption correction.
#include "mainpanel/Vardelo.h"

void Vardelo::RunMaintenance(wxMouseEvent&)
{}

void Vardelo::RunGlobalNameCorrection(wxCommandEvent&)
{}
