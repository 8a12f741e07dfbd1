// Statistics and the how-to pages.
#include "mainpanel/Vardelo.h"

void Vardelo::ShowStatistics(wxMouseEvent&)
{}

void Vardelo::OnHowTo(wxCommandEvent&)
{}
