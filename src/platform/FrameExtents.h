// The sizes of the window manager's borders, which the toolkit keeps in one record for all
// windows alike: a window shown while that record reads zero is shown late, at the manager's
// own place (the screen's top-left corner) and a title bar's height too small for what it was
// fitted to.
#pragma once

class wxTopLevelWindow;

// Keeps the record as the manager last gave it for a window on the screen. The manager sets a
// hidden window's borders to zero, and the toolkit takes that in for every window: closing one
// dialog would spoil the place and size of the next. Once per process, before the first window
// is closed.
void KeepFrameExtentsOfHiddenWindows();

// Whether a window manager runs on the display now.
bool WindowManagerRuns();

// The frame a window manager draws around a window, in pixels on each side.
struct FrameBorders {
    int Left = 0;
    int Right = 0;
    int Top = 0;
    int Bottom = 0;
};

// The borders the manager gives `window`, as it tells them on the window itself. A window just
// shown is framed a moment later: the manager is waited for briefly until it tells them. None
// without a manager, for a window the display does not have yet, or when the manager says
// nothing in that time.
FrameBorders FrameBordersOf(wxTopLevelWindow* window);

// The width, within the window's screen, that its title bar needs to show the whole title: the
// title in the bold font title bars write it in, beside the window's icon and buttons.
int TitleBarWidth(wxTopLevelWindow* window);
// Widens the window to its TitleBarWidth.
void WidenForTitle(wxTopLevelWindow* window);
