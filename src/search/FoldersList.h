// The window beside the main panel that lists the folders a search found.
#pragma once

#include <wx/arrstr.h>
#include <wx/gdicmn.h>

class FoldersListDTX {
public:
    wxArrayString* FolderNames = nullptr;
    int* SelectedIndex = nullptr; // out: index last clicked, -1000 after "Ok"
    wxPoint Anchor;               // the window's lower-right corner, screen coordinates
    wxArrayString* TitleWords = nullptr;

    void CopyFrom(const FoldersListDTX& other) { *this = other; }
};
