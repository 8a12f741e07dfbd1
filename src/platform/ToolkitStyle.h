// What the toolkit under the windows takes their style and sizes to be, asked of it directly.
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
