// A picture turned as the rotate buttons turn it, its message shown as the panel shows it.
#pragma once

#include "base/JpegTurn.h"
#include "base/TurnedPicture.h"
#include "base/UserMessage.h"

#include <wx/image.h>

inline PictureTurnResult TurnAsButton(const wxString& path, int angle, bool keepOriginal = false)
{
    PictureTurnRequest request;
    request.PicturePath = path;
    request.Angle = angle;
    request.KeepOriginal = keepOriginal;
    const PictureTurnOutcome outcome = TurnPictureFile(request);
    if (!outcome.Message.empty())
        ShowTranslatedMessage(outcome.Message);
    return outcome.Result;
}

// The image laid down as `turn` lays a picture down.
inline wxImage TurnedPixels(const wxImage& image, PictureTurn turn)
{
    const int width = image.GetWidth(), height = image.GetHeight();
    const bool swap = SwapsSides(turn);
    wxImage out(swap ? height : width, swap ? width : height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int tx = x, ty = y;
            TurnedPosition(turn, width, height, tx, ty);
            out.SetRGB(tx, ty, image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
        }
    return out;
}
