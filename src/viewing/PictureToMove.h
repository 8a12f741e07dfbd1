// The small floating window that shows the picture picked for a move in the matrix.
#pragma once

#include "platform/FittedDialog.h"

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

class wxStaticBitmap;
class wxStaticText;

class PictureToMoveDTX {
public:
    wxString HelpText; // only for the first move of a matrix window
    wxString PicturePath;
    wxPoint CellPosition;
    wxSize ThumbnailSize;
    int* MatrixMoveState = nullptr; // cleared when the user closes the window
    // The thumbnail the matrix shows for the picture: the window scales it rather than
    // decoding the file again.
    wxImage Thumbnail;

    void CopyFrom(const PictureToMoveDTX& other) { *this = other; }
};

class PictureToMove : public FittedDialog {
public:
    static constexpr int DialogId = 10141;
    static constexpr int HelpTextId = 10142;

    PictureToMove() = default;
    PictureToMove(wxWindow* parent, const wxPoint& pos, const wxSize& size);
    bool Create(wxWindow* parent, const wxPoint& pos, const wxSize& size);
    void CreateControls() override;

    bool TransferDataToWindow() override;

    PictureToMoveDTX Data;

    void OnClose(wxCloseEvent& event);

private:
    wxStaticBitmap* Picture = nullptr;
    wxStaticText* HelpLabel = nullptr;

    wxDECLARE_EVENT_TABLE();
};
