// The slide show: its start screen, its start and the polling of its results.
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

void Vardelo::OnSlideShowTimer(wxTimerEvent&)
{}
