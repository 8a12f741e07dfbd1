// Export of pictures to another folder.
#include "mainpanel/Vardelo.h"

void Vardelo::RunExport(wxCommandEvent&)
{}
