// The dialog that names the e-mail program receiving prepared pictures.
#pragma once

#include "platform/FittedDialog.h"
#include "settings/MailPrograms.h"

#include <wx/object.h>
#include <wx/string.h>

#include <vector>

class wxButton;
class wxListBox;
class wxTextCtrl;

class EmailClientDTX : public wxObject {
public:
    wxString CommandLine; // out
    wxString DisplayName; // out

    void CopyFrom(const EmailClientDTX& other) { *this = other; }
};

// Lists the desktop's mail programs, its default one first; when there is none, a program file is chosen instead.
// OK is offered only once a program with a command was chosen.
class EmailClient : public FittedDialog {
public:
    static constexpr int DialogId = 10020;
    static constexpr int ChosenFileTextId = 10021;
    static constexpr int BrowseId = 10022;
    static constexpr int ClientListId = 10023;

    EmailClient() = default;
    EmailClient(wxWindow* parent, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300));
    bool Create(wxWindow* parent, const wxString& caption, const wxPoint& pos,
                const wxSize& size);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // The program-file picker; a test replaces it. Empty when cancelled.
    virtual wxString AskProgramFile();

    void OnBrowse(wxCommandEvent& event);
    void OnClientSelected(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);

    EmailClientDTX Data;
    std::vector<MailProgram> Programs;
    wxString ChosenCommand;
    wxString ChosenName;

    wxTextCtrl* ChosenFileText = nullptr;
    wxButton* BrowseButton = nullptr;
    wxListBox* ClientList = nullptr;
    wxButton* OkButton = nullptr;

private:
    void CreateControls() override;
    void ListMailPrograms();

    wxDECLARE_DYNAMIC_CLASS(EmailClient);
    wxDECLARE_EVENT_TABLE();
};
