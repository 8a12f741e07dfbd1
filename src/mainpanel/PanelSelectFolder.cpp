// Choosing a folder, a year or a search, and showing what was found.
#include "mainpanel/Vardelo.h"

void Vardelo::SelectFolder(const wxString&, const wxString&)
{}

void Vardelo::OnYear(wxCommandEvent&)
{}

void Vardelo::OnFolderLeftUp(wxMouseEvent&)
{}

void Vardelo::RunQuery(wxMouseEvent&)
{}

void Vardelo::OnQueryResultTimer(wxTimerEvent&)
{}
