// Fonts and sizes of a window and everything in its layout.
#pragma once

class wxFont;
class wxWindow;

// Gives the window and every window inside it the font, then fits, lays out and refreshes
// each of them, children first. Frames and dialogs the window owns are left as they are.
void SetFontRecursive(wxWindow* window, const wxFont& font);
// Fits the window and the windows of its layout to their fonts as the toolkit has taken them in.
void FitToFonts(wxWindow* window);
