// Copying and moving pictures to another folder, deleting and restoring them.
#include "mainpanel/Vardelo.h"

void Vardelo::OnMoveToFolder(wxCommandEvent&)
{}

void Vardelo::OnCopyToFolder(wxCommandEvent&)
{}

void Vardelo::CopyMoveSelection(bool)
{}

void Vardelo::OnDeleteSelection(wxCommandEvent&)
{}

void Vardelo::DeleteSelectedPictures()
{}

void Vardelo::OnRestorePictures(wxCommandEvent&)
{}

bool Vardelo::RemoveFolder(const wxString&)
{
    return false;
}

bool Vardelo::CreateNewFolder(const wxString&)
{
    return false;
}
