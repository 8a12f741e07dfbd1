// The settings dialog and what its result changes in the panel.
#include "mainpanel/Vardelo.h"

void Vardelo::EditSettings(bool)
{}

void Vardelo::OnSettingsLeftUp(wxMouseEvent&)
{}
