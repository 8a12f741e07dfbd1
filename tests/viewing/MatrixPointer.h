// The pointer over the drawn cells of a thumbnail matrix, as the toolkit reports it: mouse
// events sent to the page window at a cell's place.
#pragma once

#include "viewing/MatrixCanvas.h"
#include "viewing/PictureMatrix.h"

#include <wx/event.h>

// The middle of a cell's frame, where its thumbnail is drawn when it has one.
inline wxPoint CellMiddle(const PictureMatrix& matrix, int cell)
{
    const wxRect frame = matrix.CellRect(cell);
    return frame.GetPosition() + frame.GetSize() / 2;
}

inline void SendMouse(MatrixCanvas* canvas, wxEventType type, const wxPoint& at, bool shift = false)
{
    wxMouseEvent event(type);
    event.SetEventObject(canvas);
    event.SetId(canvas->GetId());
    event.SetShiftDown(shift);
    event.SetPosition(at);
    canvas->ProcessWindowEvent(event);
}

// The release of the left or right mouse button over a cell, with SHIFT when asked.
inline void ReleaseMouseOnCell(PictureMatrix& matrix, int cell, bool right = false, bool shift = false)
{
    SendMouse(matrix.PageCanvas(), right ? wxEVT_RIGHT_UP : wxEVT_LEFT_UP, CellMiddle(matrix, cell),
              shift);
}
