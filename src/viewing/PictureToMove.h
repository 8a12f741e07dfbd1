// The small floating window that shows the picture picked for a move in the matrix.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class PictureToMoveDTX {
public:
    wxString HelpText; // only for the first move of a matrix window
    wxString PicturePath;
    wxPoint CellPosition;
    wxSize ThumbnailSize;
    int* MatrixMoveState = nullptr; // cleared when the user closes the window

    void CopyFrom(const PictureToMoveDTX& other) { *this = other; }
};
