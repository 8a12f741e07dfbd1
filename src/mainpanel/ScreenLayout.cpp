/*
 * Turns a display's physical size into the panel's sizes in DIP. The size is first divided by the
 * content scale and the frame's share taken off the height; two factors then scale the buttons,
 * and the pictures and list take what those leave. Later steps read earlier results, so their
 * order matters.
 */
#include "mainpanel/ScreenLayout.h"

#include <algorithm>
#include <cmath>

namespace {

int Truncated(double value)
{
    return static_cast<int>(value);
}

int ToDip(int physical, double contentScale)
{
    // A scale of 0 or less counts as 1, which also avoids dividing by zero.
    if (contentScale <= 0)
        contentScale = 1.0;
    return static_cast<int>(std::lround(physical / contentScale));
}

wxSize Scaled(double ws, double hs, int width, int height)
{
    return wxSize(Truncated(ws * width), Truncated(hs * height));
}

} // namespace

ScreenLayout ComputeScreenLayout(const DisplayMetrics& display)
{
    ScreenLayout l;
    l.ScreenSize = wxSize(display.screenWidth, display.screenHeight);
    l.DisplayWidth = ToDip(display.screenWidth, display.contentScale);
    l.DisplayHeight = ToDip(display.screenHeight, display.contentScale) - FrameTitleAndBorders;
    l.DisplaySize = wxSize(l.DisplayWidth, l.DisplayHeight);

    const double hs = l.DisplayHeight / 1080.0;
    const double ws = l.DisplayWidth / 1920.0;
    l.HeightScale = hs;
    l.WidthScale = ws;

    const int t = Truncated(hs * 24);
    l.CollectionTextHeight = t;
    l.IconButtonSize = Scaled(ws, hs, 40, 40);
    l.TextButtonSize = Scaled(ws, hs, 170, 40);
    l.SmallButtonSize = Scaled(ws, hs, 100, 40);

    // The large view's height goes through single precision on its way to an integer.
    const int p = Truncated(static_cast<float>((l.DisplayHeight - 5 * t - 320) / 2.45));
    // For 1920 by 1080 at scale 1 the height is 1030 and t is 22, so p is 244 and q 109: pictures
    // of 325 by 244 and 145 by 109.
    const int q = Truncated(p * 0.45);
    l.LargePictureSize = wxSize(4 * p / 3, p);
    l.SmallPictureSize = wxSize(4 * q / 3, q);

    const int listWidth = l.DisplayWidth - 6 * l.TextButtonSize.GetWidth() - 15;
    const int listHeight = 12 * l.TextButtonSize.GetHeight() + 75;
    l.ListSize = wxSize(listWidth, listHeight);
    l.CaptionFieldSize = wxSize(listWidth, 33);

    // Cut to an integer before the two thirds are taken: 38.1 becomes 38, and k is 25.
    const int k = (2 * Truncated(hs * 40)) / 3;
    l.ClearButtonSize = wxSize(k, k);
    l.CollectionButtonSide = (2 * l.IconButtonSize.GetWidth()) / 3;
    return l;
}

wxSize PanelRoom(const DisplayMetrics& display, int titleAndBorders)
{
    const wxSize area = display.workArea.GetSize();
    // Held at 0, since wxWidgets reads -1 in a size as "default".
    return wxSize(std::max(area.GetWidth(), 0), std::max(area.GetHeight() - titleAndBorders, 0));
}

int CollectionCellCount(int pictureAreaLeft, int buttonColumnWidth)
{
    const int room = pictureAreaLeft - buttonColumnWidth;
    // Only whole cells count: a room of 640 gives 10 and leaves 20 over.
    return room > 0 ? room / CollectionCellWidth : 0;
}
