// The dialog that chooses, makes or deletes a Corvane collection folder.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class CorvaneChoiceDTX {
public:
    wxPoint Anchor; // where the dialog's lower-left corner goes
    wxString CollectionsRoot; // ends with a separator
    bool NewFolderMode = false;
    // out: the chosen folder without final separator, or the folder made, with one
    wxString ChosenFolder;

    void CopyFrom(const CorvaneChoiceDTX& other) { *this = other; }
};
