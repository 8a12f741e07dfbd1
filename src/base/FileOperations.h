// File operations shared by the main panel and the dialogs.
#pragma once

#include <wx/string.h>

#include <vector>

class UserQuestions;
class wxImage;

enum class FileRemoval {
    Removed,
    Kept,   // the user answered No: the file stays
    Failed, // the file is not there, or still there after the attempt
};

// Removes a file. A protected file (not writable by the user) is removed only after the
// user answered Yes to `question` through `questions` ("*" becomes the file's name; no
// answerer or an empty question: nothing is asked) and its owner's write bit was lifted.
// The question comes translated.
FileRemoval RemoveFileChecked(const wxString& path, UserQuestions* questions = nullptr,
                              const wxString& question = wxString());

struct FolderTreeCopy {
    // False when the target cannot be created or a file directly in the source cannot be
    // copied; a failure deeper down ends only that sub-folder.
    bool Copied = true;
    // What the user is told, one text per failure in order, translated.
    std::vector<wxString> Texts;
};

// Copies a folder with everything below it into `target`, skipping files already there and
// never replacing one. Links to folders are not followed.
FolderTreeCopy CopyFolderTree(const wxString& source, const wxString& target);

// A copy scaled to the box: a landscape image fills its width, a portrait one its height, a
// square one becomes box-height square. An image that failed to load gives an empty image.
wxImage ScaleImageToFit(const wxImage& image, int boxWidth, int boxHeight);

// "Folder '*' could not be deleted - ..." translated; the caller puts the folder's name in.
wxString FolderNotDeletedMessage();
