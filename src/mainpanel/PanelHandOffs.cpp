// Maintenance, folder renaming, picture dates, statistics, global name correction and the how-to pages.
#include "mainpanel/Vardelo.h"

void Vardelo::RunMaintenance(wxMouseEvent&)
{}

void Vardelo::RunRenameFolder(wxMouseEvent&)
{}

void Vardelo::OnInsertDate(wxMouseEvent&)
{}

void Vardelo::OnChangeCameraDate(wxMouseEvent&)
{}

void Vardelo::EditPictureDate(bool)
{}

void Vardelo::ShowStatistics(wxMouseEvent&)
{}

void Vardelo::RunGlobalNameCorrection(wxCommandEvent&)
{}

void Vardelo::OnHowTo(wxCommandEvent&)
{}
