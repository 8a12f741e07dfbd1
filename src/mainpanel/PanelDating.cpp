// Folder renaming, picture dates and the repair of date separators.
#include "mainpanel/Vardelo.h"

void Vardelo::RunRenameFolder(wxMouseEvent&)
{}

void Vardelo::OnInsertDate(wxMouseEvent&)
{}

void Vardelo::OnChangeCameraDate(wxMouseEvent&)
{}

void Vardelo::EditPictureDate(bool)
{}

void Vardelo::FixExifDateSeparators(wxMouseEvent&)
{}
