// The thumbnail matrix and the enlarged view, and the polling of their results.
#include "mainpanel/Vardelo.h"

void Vardelo::OpenPictureMatrix(const wxString&, bool)
{}

void Vardelo::OnPictureMatrixTimer(wxTimerEvent&)
{}

void Vardelo::OnEnlargedPictureTimer(wxTimerEvent&)
{}

void Vardelo::EnlargePicture(const wxString&)
{}
