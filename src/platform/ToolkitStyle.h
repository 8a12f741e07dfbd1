// The toolkit works a window's new font into its widgets' sizes only at its next frame; a
// window fitted before then is fitted to the former font.
#pragma once

class wxWindow;

// Makes the toolkit take the window's and all its widgets' current style into their sizes now.
void ApplyStyleNow(wxWindow* window);
