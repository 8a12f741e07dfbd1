// Bringing new pictures in from a camera or another source.
#include "mainpanel/Vardelo.h"

void Vardelo::AcquireNewPictures(wxCommandEvent&)
{}

void Vardelo::RunAcquirePictures(const wxString&, const wxString&, const wxString&)
{}

wxString Vardelo::AskFolderDate(const wxString&)
{
    return wxString();
}

void Vardelo::RemoveEmptyFiles(const wxString&)
{}
