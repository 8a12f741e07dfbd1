// The dialog that asks for the master folder when the program has none.
#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

class wxButton;
class wxTextCtrl;

class MasterFolderInitDTX {
public:
    wxString MasterFolder; // out: ends with a separator after OK, empty after Cancel

    void CopyFrom(const MasterFolderInitDTX& other) { *this = other; }
};

// The chosen folder as the dialog hands it back: with exactly one trailing separator added
// when it has none.
wxString MasterFolderAnswer(const wxString& chosen);

// Explains the master folder and lets the user pick one with the folder dialog; OK is offered
// only once a folder was picked.
class MasterFolderInit : public wxDialog {
public:
    static constexpr int DialogId = 10090;
    static constexpr int BrowseId = 10091;
    static constexpr int PathId = 10092;

    MasterFolderInit(wxWindow* parent, const wxString& caption,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 200));

    bool TransferDataToWindow() override;

    // The folder dialog; a test replaces it. Empty when it was cancelled.
    virtual wxString AskFolder();

    wxTextCtrl* PathField() const { return Path; }
    wxButton* OkButton() const { return Ok; }

    MasterFolderInitDTX Data;

private:
    void CreateControls();
    void OnBrowse(wxCommandEvent& event);
    void OnPathText(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    wxTextCtrl* Path = nullptr;
    wxButton* Ok = nullptr;

    wxDECLARE_EVENT_TABLE();
};
