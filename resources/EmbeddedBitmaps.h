// The images compiled into the program, found by their file-like names. No file is read.
#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/string.h>

#include <vector>

// The main panel's images and the splash screen, by exact name (letter case counting, the
// extension included); the empty bitmap for any other name.
wxBitmap FindEmbeddedBitmap(const wxString& name);

// The names FindEmbeddedBitmap knows, in look-up order.
const std::vector<wxString>& EmbeddedBitmapNames();

// Any compiled-in image by exact name, for the dialogs' and viewers' own look-ups: the
// panel's, "vardelo.xpm", the matrix and slide-show buttons, the small plus and minus
// buttons, the compass roses of the enlarged view, the folder tree's icons and the update
// dialog's icon. The empty bitmap for any other name.
wxBitmap FindCompiledImage(const wxString& name);

// The program's icon for "vardelo.xpm"; the null icon for any other name.
wxIcon FindEmbeddedIcon(const wxString& name);
