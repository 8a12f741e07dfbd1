// The table of caption words, with their review and corrections.
#pragma once

#include <wx/font.h>
#include <wx/string.h>

class wxListBox;
class wxSQLite3Database;
class wxTextCtrl;

// The dialog reads only Font and Database; the rest is carried for the opener.
class RepairNamesDTX {
public:
    bool FromNormalisation = false;
    wxString DatabasePath;
    wxTextCtrl* FirstPictureText = nullptr;
    wxTextCtrl* LastPictureText = nullptr;
    int FirstSelected = 0;
    wxFont Font;
    int LastSelected = 0;
    wxListBox* PictureList = nullptr;
    wxString MasterFolder;
    wxSQLite3Database* Database = nullptr; // shared, not owned

    void CopyFrom(const RepairNamesDTX& other) { *this = other; }
};
