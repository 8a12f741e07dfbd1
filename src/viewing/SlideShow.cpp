#include "viewing/SlideShow.h"

SlideShow::SlideShow(wxWindow* parent, const wxString& title, const wxPoint& pos,
                     const wxSize& size)
{
    wxDialog::Create(parent, DialogId, title, pos, size,
                     wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxWANTS_CHARS, "dialog");
}

SlideShow::~SlideShow() = default;
