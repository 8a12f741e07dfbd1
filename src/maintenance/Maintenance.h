// The maintenance dialog, from which the repair tools of a master folder are started.
#pragma once

#include "platform/FittedDialog.h"

#include <wx/arrstr.h>
#include <wx/font.h>
#include <wx/string.h>

class wxButton;
class wxListBox;
class wxSQLite3Database;
class wxTextCtrl;

class MaintenanceDTX {
public:
    wxString ProgramFolder;
    wxString DatabasePath; // the file the connection has open; reopened on it after a rebuild
    wxString MasterFolder;
    wxString DatabaseFileName;
    wxSQLite3Database* Database = nullptr; // shared, not owned
    wxString CaptionSeparator;             // " -- "
    int DateLength = 0;                    // 19
    int FirstSelected = 0;                 // -1 when none
    int LastSelected = 0;                  // -1 when fewer than two are selected
    bool RemoteMode = false;
    bool KeepOriginals = false; // the date repair keeps originals as the dating does
    wxTextCtrl* FirstPictureText = nullptr; // caption texts of the first and last picture views
    wxTextCtrl* LastPictureText = nullptr;
    wxArrayString* Years = nullptr;     // refilled by a rebuild
    wxArrayString* FileTypes = nullptr; // refilled by a rebuild
    wxFont Font;
    wxListBox* PictureList = nullptr;

    void CopyFrom(const MaintenanceDTX& other) { *this = other; }
};

// Each button runs one tool over this dialog and comes back to it.
class Maintenance : public FittedDialog {
public:
    static constexpr int DialogId = 10083;
    static constexpr int RegenerateBaseId = 10084;
    static constexpr int CheckDatesId = 10085;
    static constexpr int RepairNamesId = 10086;
    static constexpr int RepairPrefixPostfixId = 10087;
    static constexpr int NormalizeLegendsId = 10088;
    static constexpr int DoneId = 10089;

    Maintenance() = default;
    Maintenance(wxWindow* parent, wxWindowID id, const wxString& caption,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER
                           | wxTAB_TRAVERSAL);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER
                           | wxTAB_TRAVERSAL);
    void CreateControls() override;
    bool TransferDataToWindow() override;

    MaintenanceDTX Data;

private:
    void OnRegenerateBase(wxCommandEvent& event);
    void OnCheckDates(wxCommandEvent& event);
    void OnRepairNames(wxCommandEvent& event);
    void OnRepairPrefixPostfix(wxCommandEvent& event);
    void NormalizeLegends(wxCommandEvent& event);

    // Rebuilds the rows from the disk and reopens the connection; false after telling why.
    bool Rebuild();
    void RunRepairNames(bool fromNormalisation);

    wxSQLite3Database* Database = nullptr;

    wxDECLARE_DYNAMIC_CLASS(Maintenance);
    wxDECLARE_EVENT_TABLE();
};
