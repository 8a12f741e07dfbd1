// Reading an event folder into the picture list and numbering its files.
#include "mainpanel/Vardelo.h"

void Vardelo::OpenPictureFolder(const wxString&)
{}

int Vardelo::LoadFolder(const wxString&)
{
    return 0;
}

int Vardelo::ReadFolder(const wxString&, bool)
{
    return 0;
}

void Vardelo::ResetSelection()
{}

void Vardelo::OnSortOrder(wxCommandEvent&)
{}

wxString Vardelo::GetEntryPath(const wxString&)
{
    return wxString();
}
