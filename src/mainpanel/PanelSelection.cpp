// Selection in the picture list, its mouse and key events, and the picture previews.
#include "mainpanel/Vardelo.h"

#include <wx/dcclient.h>

void Vardelo::OnSelectAll(wxCommandEvent&)
{}

void Vardelo::OnListSelect(wxCommandEvent&)
{}

void Vardelo::UpdateSelection()
{}

void Vardelo::ShowFirstPicture(const wxString&)
{}

void Vardelo::ShowLastPicture(const wxString&)
{}

void Vardelo::OnShowDate(wxCommandEvent&)
{}

void Vardelo::OnListDoubleClick(wxMouseEvent&)
{}

void Vardelo::OnListRightClick(wxMouseEvent&)
{}

void Vardelo::OnListChar(wxKeyEvent&)
{}

void Vardelo::OnPreviewClick(wxMouseEvent&)
{}

void Vardelo::OnHelp(wxCommandEvent&)
{}

void Vardelo::OnAbout(wxCommandEvent&)
{}

void Vardelo::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
}
