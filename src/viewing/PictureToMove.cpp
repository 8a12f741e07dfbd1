/*
 * Builds and fills the floating window for a picture being moved: a reduced thumbnail with an
 * optional help text below it. CreateControls makes both controls empty and TransferDataToWindow
 * fills them from Data, so the controls must exist and Data must be set by then. Closing the
 * window hides it and resets the caller's move state through a pointer.
 */
#include "viewing/PictureToMove.h"

#include "platform/FontMap.h"

#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

wxBEGIN_EVENT_TABLE(PictureToMove, FittedDialog)
    EVT_CLOSE(PictureToMove::OnClose)
wxEND_EVENT_TABLE()

PictureToMove::PictureToMove(wxWindow* parent, const wxPoint& pos, const wxSize& size)
{
    Create(parent, pos, size);
}

bool PictureToMove::Create(wxWindow* parent, const wxPoint& pos, const wxSize& size)
{
    return FittedDialog::Create(parent, DialogId, wxString(), pos, size,
                                wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                                    wxSTAY_ON_TOP | wxTAB_TRAVERSAL);
}

void PictureToMove::CreateControls()
{
    SetFont(MakeMappedFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                           "Tahoma"));
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    Picture = new wxStaticBitmap(this, wxID_STATIC, wxBitmap());
    main->Add(Picture, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    HelpLabel = new wxStaticText(this, HelpTextId, wxString());
    main->Add(HelpLabel, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

bool PictureToMove::TransferDataToWindow()
{
    Move(Data.CellPosition.x, Data.CellPosition.y + 12);
    // Three quarters of the matrix's thumbnail, in whole pixels: 200 by 150 becomes 150 by 112.
    const wxSize size(Data.ThumbnailSize.x * 3 / 4, Data.ThumbnailSize.y * 3 / 4);
    if (Data.Thumbnail.IsOk() && size.x > 0 && size.y > 0)
        Picture->SetBitmap(wxBitmap(Data.Thumbnail.Scale(size.x, size.y, wxIMAGE_QUALITY_HIGH)));
    if (!Data.HelpText.empty()) {
        HelpLabel->SetLabel(Data.HelpText);
    } else if (HelpLabel) {
        // Detach takes the label out of the layout without deleting it; the window still owns it.
        GetSizer()->Detach(HelpLabel);
        HelpLabel->Hide();
    }
    // Fits the window to its contents, so it has to follow the changes to the bitmap and the
    // label.
    GetSizer()->SetSizeHints(this);
    Layout();
    return true;
}

void PictureToMove::OnClose(wxCloseEvent&)
{
    // 0 is the matrix's NoMove. The int pointed to must live as long as this window can be closed.
    if (Data.MatrixMoveState)
        *Data.MatrixMoveState = 0;
    Hide();
}
