// Rotating the shown picture, reduced copies for e-mail, the mail program and the outside editor.
#include "mainpanel/Vardelo.h"

void Vardelo::OnRotateClockwise(wxCommandEvent&)
{}

void Vardelo::OnFlip(wxCommandEvent&)
{}

void Vardelo::OnRotateCounterClockwise(wxCommandEvent&)
{}

void Vardelo::RotatePicture(int)
{}

void Vardelo::PrepareEmailPictures(wxCommandEvent&)
{}

void Vardelo::ShowEmailPicture(const wxString&)
{}

void Vardelo::SendEmail(wxMouseEvent&)
{}

void Vardelo::ShowEmailFolder(wxMouseEvent&)
{}

void Vardelo::ChooseEmailClient()
{}

void Vardelo::OnExternalEditor(wxCommandEvent&)
{}
