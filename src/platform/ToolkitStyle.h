// What the toolkit under the windows takes their style, sizes and state to be, asked of it
// directly.
#pragma once

class wxWindow;

// The toolkit works a window's new font into its widgets' sizes only at its next frame; a window
// fitted before then is fitted to the former font. This makes it take the window's and all its
// widgets' current style into their sizes now.
void ApplyStyleNow(wxWindow* window);

// The height the toolkit itself asks for a text field or a choice, whatever height it was given
// and shown or not: the best size of a text field grows with the height the field has, so that
// raising a field to it would make it taller at every layout, and a hidden control asks for
// nothing.
int NaturalHeight(wxWindow* control);

// Whether the frame is on the screen. Under a window manager the toolkit shows a new frame only
// once the manager has told the size of its borders; a box opened before has no window to stand
// over, and the manager puts it in a corner of the screen.
bool FrameOnScreen(const wxWindow* frame);
