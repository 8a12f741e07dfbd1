// Renumbering the pictures of the folder shown.
#include "mainpanel/Vardelo.h"

void Vardelo::OnRenumber(wxMouseEvent&)
{}
