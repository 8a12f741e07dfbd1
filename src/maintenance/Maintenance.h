// The maintenance dialog, from which the repair tools of a master folder are started.
#pragma once

#include <wx/arrstr.h>
#include <wx/font.h>
#include <wx/string.h>

class wxListBox;
class wxSQLite3Database;
class wxTextCtrl;

class MaintenanceDTX {
public:
    wxString ProgramFolder;
    wxString DatabasePath; // the connection is reopened on it
    wxString MasterFolder;
    wxString DatabaseFileName;
    wxSQLite3Database* Database = nullptr; // shared, not owned
    wxString CaptionSeparator;             // " -- "
    int DateLength = 0;                    // 19
    int FirstSelected = 0;                 // -1 when none
    int LastSelected = 0;                  // -1 when fewer than two are selected
    bool RemoteMode = false;
    wxTextCtrl* FirstPictureText = nullptr; // caption texts of the first and last picture views
    wxTextCtrl* LastPictureText = nullptr;
    wxArrayString* Years = nullptr;     // refilled by a rebuild
    wxArrayString* FileTypes = nullptr; // refilled by a rebuild
    wxFont Font;
    wxListBox* PictureList = nullptr;

    void CopyFrom(const MaintenanceDTX& other) { *this = other; }
};
