// The prefix, caption and search fields, the captions list and the search in the picture list.
#include "mainpanel/Vardelo.h"

void Vardelo::OnPrefixText(wxCommandEvent&)
{}

void Vardelo::OnPrefixEnterWindow(wxMouseEvent&)
{}

void Vardelo::OnPrefixLeaveWindow(wxMouseEvent&)
{}

void Vardelo::OnCaptionText(wxCommandEvent&)
{}

void Vardelo::OnCaptionEnter(wxCommandEvent&)
{}

void Vardelo::OnCaptionPicked(wxCommandEvent&)
{}

void Vardelo::OnClearCaption(wxCommandEvent&)
{}

void Vardelo::OnClearCaptions(wxCommandEvent&)
{}

void Vardelo::InsertCaptionWord(wxCommandEvent&)
{}

void Vardelo::OnSearchText(wxCommandEvent&)
{}

void Vardelo::OnSearchEnterWindow(wxMouseEvent&)
{}

void Vardelo::OnSearchLeaveWindow(wxMouseEvent&)
{}

void Vardelo::SearchNext(wxCommandEvent&)
{}

int Vardelo::FindListItem(const wxString&, int)
{
    return -1;
}
