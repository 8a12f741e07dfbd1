// The slide show, the thumbnail matrix and the enlarged view, and the polling of their results.
#include "mainpanel/Vardelo.h"

void Vardelo::OnSlideShow(wxCommandEvent&)
{}

void Vardelo::OnDirectSlideShow(wxCommandEvent&)
{}

int Vardelo::ShowSlideShowWelcome(int, const wxString&, int)
{
    return wxID_CANCEL;
}

void Vardelo::StartSlideShow()
{}

void Vardelo::OpenPictureMatrix(const wxString&, bool)
{}

void Vardelo::OnPictureMatrixTimer(wxTimerEvent&)
{}

void Vardelo::OnSlideShowTimer(wxTimerEvent&)
{}

void Vardelo::OnEnlargedPictureTimer(wxTimerEvent&)
{}

void Vardelo::EnlargePicture(const wxString&)
{}

void Vardelo::FixExifDateSeparators(wxMouseEvent&)
{}
