// The main panel's sizes for a display: the panel is drawn for 1920 by 1080 and every size
// scales with the display's width and height in device-independent pixels (DIP, 96 a inch).
#pragma once

#include "platform/DisplayMetrics.h"

#include <wx/gdicmn.h>

// What the layout keeps of the screen's height for the main window's title and borders, DIP.
constexpr int FrameTitleAndBorders = 50;

struct ScreenLayout {
    wxSize ScreenSize;        // physical pixels
    int DisplayWidth = 0;     // DIP
    int DisplayHeight = 0;    // DIP, less the frame's title and borders
    wxSize DisplaySize;
    double WidthScale = 0;
    double HeightScale = 0;
    int CollectionTextHeight = 0;
    wxSize IconButtonSize;
    wxSize TextButtonSize;
    wxSize SmallButtonSize;
    wxSize LargePictureSize;
    wxSize SmallPictureSize;
    wxSize ListSize;          // the picture list
    wxSize CaptionFieldSize;
    wxSize ClearButtonSize;   // the small square buttons, K by K
    int CollectionButtonSide = 0;

    // The width of the prefix field, the search field and the side of the clear buttons.
    int ClearSide() const { return ClearButtonSize.GetWidth(); }
};

// Every size of the layout for the display, in DIP (the screen size stays physical).
ScreenLayout ComputeScreenLayout(const DisplayMetrics& display);

// The room the panel has in the main window, which covers the display's work area: its whole
// width, and its height less what the layout keeps for the window's title and borders
// (`titleAndBorders`, in the work area's pixels). Never what a window reports of itself before
// the window manager has placed it, so that a start under a manager is laid out as one without.
wxSize PanelRoom(const DisplayMetrics& display, int titleAndBorders);

class wxWindow;

// Raises the least size of every control inside `window` to what the toolkit needs to draw it:
// buttons (image buttons too) and labels whole, text fields and choices their full height
// (their widths stay the layout's). Frames and dialogs the window owns are left alone.
void KeepDrawableSizes(wxWindow* window);

// Width of one cell of a collection row, its 60-pixel picture button and borders.
constexpr int CollectionCellWidth = 62;

// How many cells fit in the collection row: the room left of the picture views that the
// collection box's button column does not take; never below 0.
int CollectionCellCount(int pictureAreaLeft, int buttonColumnWidth);
