// How the window manager stacks a window that belongs to another.
#pragma once

class wxTopLevelWindow;

// Makes `window` one of `owner`'s own windows for the window manager, which then keeps it above
// `owner`, also when `owner` covers the screen, and gives `owner` back the keyboard when it goes.
void KeepAbove(wxTopLevelWindow* window, wxTopLevelWindow* owner);
