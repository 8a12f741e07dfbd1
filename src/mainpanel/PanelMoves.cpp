// Moving the selection within its folder and renumbering the pictures it passes.
#include "mainpanel/Vardelo.h"

void Vardelo::OnMoveUp1(wxCommandEvent&)
{}

void Vardelo::OnMoveUp10(wxCommandEvent&)
{}

void Vardelo::TargetedMove(wxCommandEvent&)
{}

void Vardelo::OnMoveDown10(wxCommandEvent&)
{}

void Vardelo::OnMoveDown1(wxCommandEvent&)
{}

void Vardelo::OnAcceptMove(wxCommandEvent&)
{}

void Vardelo::OnCancelMove(wxCommandEvent&)
{}

bool Vardelo::CheckContiguousSelection()
{
    return false;
}

int Vardelo::CountContiguousSelection(wxArrayInt&, int)
{
    return -1;
}

void Vardelo::MoveSelection(wxArrayInt&, int, int)
{}

void Vardelo::ApplyRenumber()
{}

void Vardelo::RenumberRun(const wxString&, int, int, int, int)
{}
