// The type of a file as the program names it: from the name's extension, upper case, "JPEG"
// written "JPG". Numbering, the transfer and the records all take it from here.
#pragma once

#include <wx/string.h>

// Splits at the last full stop; a full stop that starts the name does not count. False when
// the name has no extension (none, or an empty one).
bool SplitFileName(const wxString& fileName, wxString& stem, wxString& extension);

// The extension as a picture name carries it: ASCII letters in upper case, every other
// character as it stands (so that a name never depends on the language settings), "JPEG"
// written "JPG".
wxString PictureExtension(const wxString& extension);

// The type of a file name (a bare name or a path): the picture extension of its extension;
// empty without one.
wxString FileTypeOf(const wxString& fileName);
