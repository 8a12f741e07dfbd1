// File operations shared by the main panel and the dialogs.
#pragma once

#include <wx/string.h>

class wxImage;

// Removes a file. A protected file (not writable by the user) is removed only after the
// user answered Yes to `question` ("*" becomes the file's name; empty: no question) and its
// owner's write bit was lifted. When the file is still there, `failureText` ("*" becomes the
// full path; empty: no message) is shown and the result is false. Both texts come translated.
bool RemoveFileChecked(const wxString& path, const wxString& question = wxString(),
                       const wxString& failureText = wxString());

// Copies a folder with everything below it into `target`, skipping files already there and
// never replacing one. False, after a message, when the target cannot be created or a file
// directly in `source` cannot be copied; a failure deeper down ends only that sub-folder.
// Links to folders are not followed.
bool CopyFolderTree(const wxString& source, const wxString& target);

// A copy scaled to the box: a landscape image fills its width, a portrait one its height, a
// square one becomes box-height square. An image that failed to load gives an empty image.
wxImage ScaleImageToFit(const wxImage& image, int boxWidth, int boxHeight);

// "Folder '*' could not be deleted - ..." translated; the caller puts the folder's name in.
wxString FolderNotDeletedMessage();
