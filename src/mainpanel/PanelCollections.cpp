// The collection rows: the thumbnails of one collection and saving pictures into it.
#include "mainpanel/Vardelo.h"

void Vardelo::ShowCollection(const wxString&)
{}

void Vardelo::HideCollectionRows()
{}

void Vardelo::OnCloseCollection(wxCommandEvent&)
{}

void Vardelo::ChooseCollection(wxMouseEvent&)
{}

void Vardelo::SaveToCollection(wxMouseEvent&)
{}
