// Giving the selected pictures a caption, removing a prefix, and undoing the last rename.
#include "mainpanel/Vardelo.h"

void Vardelo::OnRenameLeftUp(wxMouseEvent&)
{}

int Vardelo::RenameSelection(const wxString&)
{
    return 0;
}

void Vardelo::RenameInFilesTree(const wxString&, const wxString&, int, const wxString&, int)
{}

void Vardelo::EliminatePrefix(wxMouseEvent&)
{}

void Vardelo::UndoLastRename(wxCommandEvent&)
{}
