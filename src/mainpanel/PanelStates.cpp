// The enabled, shown and labelled state of the controls for each UI state.
#include "mainpanel/Vardelo.h"

void Vardelo::SetControlsState(int)
{}
