// Maps the Windows font faces the program names ("Tahoma", "Arial", "Lucida Grande",
// "Microsoft Sans Serif") to a face installed here.
#pragma once

#include <wx/font.h>

// The face itself when installed, else "DejaVu Sans" when installed, else empty (the default
// Swiss font).
wxString MapFontFace(const wxString& face);

wxFont MakeMappedFont(int pointSize, wxFontFamily family, wxFontStyle style, wxFontWeight weight,
                      bool underline, const wxString& face);

// The font of the main window, which it hands to the dialogs it opens.
wxFont MainPanelFont();
