// The dialog in which the user picks, or creates, an event folder of a master folder.
#pragma once

#include <wx/arrstr.h>
#include <wx/font.h>
#include <wx/string.h>

class wxSQLite3Database;

class FolderSelectorDTX {
public:
    wxFont Font;
    wxString MasterFolder; // root of the tree, ending with a separator
    wxString ChosenPath;   // in: folder to preselect; out: the chosen or new folder
    wxString ChosenYear;   // out
    wxString Title;        // replaces the caption when not empty
    wxArrayString* Years = nullptr; // a year made for a new folder is added and the list sorted
    bool AnyLevel = false;          // the root, a decade or a year may be chosen too
    bool AllowNewFolder = false;    // offers "Create a new folder"
    wxSQLite3Database* Database = nullptr; // where a new folder is recorded
    wxString PresetYear;                   // opened when ChosenPath is empty

    void CopyFrom(const FolderSelectorDTX& other) { *this = other; }
};
