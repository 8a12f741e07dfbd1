// Whether a picture made by the JPEG builder (its gradient: red grows to the right, green
// downwards, so that each corner has a colour of its own) was shown as its EXIF orientation
// says: every stored corner must be found at the corner the orientation turns it to.
#pragma once

#include "base/JpegTurn.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <cstdlib>

// The stored picture was wider than high when `storedLandscape`.
inline ::testing::AssertionResult ShowsGradientUpright(const wxImage& shown, int orientation,
                                                       bool storedLandscape)
{
    if (!shown.IsOk())
        return ::testing::AssertionFailure() << "nothing was shown";
    const PictureTurn turn = OrientationTurn(orientation);
    const bool landscape = shown.GetWidth() > shown.GetHeight();
    if (landscape != (storedLandscape != SwapsSides(turn)))
        return ::testing::AssertionFailure()
               << "shown " << shown.GetWidth() << "x" << shown.GetHeight()
               << ", sides not as orientation " << orientation << " stands them";
    // A tenth inside each corner, away from the blur of the edge.
    const int insetX = shown.GetWidth() / 10, insetY = shown.GetHeight() / 10;
    for (int storedY = 0; storedY < 2; ++storedY)
        for (int storedX = 0; storedX < 2; ++storedX) {
            int x = storedX, y = storedY;
            TurnedPosition(turn, 2, 2, x, y);
            const int px = x ? shown.GetWidth() - 1 - insetX : insetX;
            const int py = y ? shown.GetHeight() - 1 - insetY : insetY;
            const int red = shown.GetRed(px, py), green = shown.GetGreen(px, py);
            if (std::abs(red - 255 * storedX) > 80 || std::abs(green - 255 * storedY) > 80)
                return ::testing::AssertionFailure()
                       << "orientation " << orientation << ": at (" << px << ", " << py
                       << ") red " << red << " green " << green << ", the stored corner ("
                       << storedX << ", " << storedY << ") should be there";
        }
    return ::testing::AssertionSuccess();
}
