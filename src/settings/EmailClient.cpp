/*
 * Runs a modal dialog that lets the user pick an e-mail program from a list, or from a file picker
 * when there is nothing to list. Create builds the controls and then fills the list;
 * TransferDataToWindow starts with no row selected and OK disabled. The handlers keep the pending
 * choice in ChosenName and ChosenCommand, and OnOk copies it into Data before the dialog closes
 * with wxID_OK. On Cancel, Data keeps what it held.
 */
#include "settings/EmailClient.h"

#include "base/SettingsFile.h"
#include "base/UserMessage.h"
#include "platform/DesktopEntries.h"
#include "platform/FontMap.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxIMPLEMENT_DYNAMIC_CLASS(EmailClient, FittedDialog);

wxBEGIN_EVENT_TABLE(EmailClient, FittedDialog)
    EVT_BUTTON(EmailClient::BrowseId, EmailClient::OnBrowse)
    EVT_LISTBOX(EmailClient::ClientListId, EmailClient::OnClientSelected)
    EVT_BUTTON(wxID_OK, EmailClient::OnOk)
    EVT_BUTTON(wxID_CANCEL, EmailClient::EndModalCancel)
wxEND_EVENT_TABLE()

EmailClient::EmailClient(wxWindow* parent, const wxString& caption, const wxPoint& pos,
                         const wxSize& size)
{
    Create(parent, caption, pos, size);
}

bool EmailClient::Create(wxWindow* parent, const wxString& caption, const wxPoint& pos,
                         const wxSize& size)
{
    if (!FittedDialog::Create(parent, DialogId, caption, pos, size,
                              wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                                  wxTAB_TRAVERSAL))
        return false;
    // The list box and the browse controls must exist by now, since ListMailPrograms uses them
    // without a null check.
    ListMailPrograms();
    return true;
}

void EmailClient::CreateControls()
{
    SetFont(MakeMappedFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL,
                           false, "Tahoma"));
    auto* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);
    column->Add(new wxStaticText(this, wxID_STATIC, Translate("Select the Email application"),
                                 wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL),
                0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    ChosenFileText = new wxTextCtrl(this, ChosenFileTextId, wxString(), wxDefaultPosition,
                                    wxSize(200, -1), wxTE_READONLY);
    ChosenFileText->Hide();
    column->Add(ChosenFileText, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    BrowseButton = new wxButton(this, BrowseId, Translate("Browse"));
    BrowseButton->Hide();
    column->Add(BrowseButton, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    // Without a sort style the rows stay in the order of Programs, which lets OnOk use a row
    // number as an index into it.
    ClientList = new wxListBox(this, ClientListId, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                               wxLB_SINGLE);
    column->Add(ClientList, 1, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    auto* buttons = new wxStdDialogButtonSizer;
    OkButton = new wxButton(this, wxID_OK, Translate("&OK"));
    OkButton->SetDefault();
    OkButton->Disable();
    buttons->AddButton(OkButton);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, Translate("&Cancel")));
    buttons->Realize();
    column->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

void EmailClient::ListMailPrograms()
{
    Programs = OfferedMailPrograms();
    for (const MailProgram& program : Programs)
        ClientList->Append(program.Name);
    // With nothing to list, the controls swap visibility, so a choice comes either from the list
    // or from the picker but not from both. Hidden windows take no room in a sizer, hence the new
    // layout.
    if (Programs.empty()) {
        ClientList->Hide();
        BrowseButton->Show();
        ChosenFileText->Show();
        Layout();
    }
}

bool EmailClient::TransferDataToWindow()
{
    BrowseButton->SetLabel(Translate("Select application"));
    // The new label asks for its own width.
    BrowseButton->SetInitialSize();
    Layout();
    Fit();
    // Nothing is chosen on opening, not even by the list taking the focus.
    ClientList->SetSelection(wxNOT_FOUND);
    ChosenName.clear();
    OkButton->Disable();
    if (wxWindow* cancel = FindWindow(wxID_CANCEL))
        cancel->SetFocus();
    return wxDialog::TransferDataToWindow();
}

bool EmailClient::TransferDataFromWindow()
{
    Data.CommandLine = ChosenCommand;
    Data.DisplayName = ChosenName;
    return wxDialog::TransferDataFromWindow();
}

wxString EmailClient::AskProgramFile()
{
    wxFileDialog dialog(this, Translate("Select the Email application"), "/usr/bin", wxString(),
                        "*", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

void EmailClient::OnBrowse(wxCommandEvent&)
{
    const wxString path = AskProgramFile();
    wxString refusal;
    // A cancelled picker leaves refusal empty and ends here silently; a path the settings cannot
    // hold is reported. In both cases the previous choice stays in force.
    if (path.empty() || !CheckSettingsValue(path, refusal)) {
        if (!refusal.empty())
            ShowTranslatedMessage(refusal);
        return;
    }
    ChosenName = MailProgramDisplayName(path);
    ChosenCommand = JoinExecLine({path});
    ChosenFileText->ChangeValue(ChosenName);
    OkButton->Enable();
}

// Records only the name; the command is looked up in OnOk from the row selected then.
void EmailClient::OnClientSelected(wxCommandEvent&)
{
    const int selected = ClientList->GetSelection();
    if (selected == wxNOT_FOUND)
        return;
    ChosenName = ClientList->GetString(selected);
    OkButton->Enable();
}

void EmailClient::OnOk(wxCommandEvent&)
{
    // A command that came from OnBrowse is already set. Otherwise the row gives it: the third row
    // is index 2 and takes Programs[2].Command.
    if (ChosenCommand.empty()) {
        const int selected = ClientList->GetSelection();
        if (selected != wxNOT_FOUND && static_cast<size_t>(selected) < Programs.size())
            ChosenCommand = Programs[selected].Command;
    }
    // Only a program that can be started, and whose command the settings can keep, is handed
    // back.
    if (ChosenCommand.empty())
        return;
    wxString refusal;
    if (!CheckSettingsValue(ChosenCommand, refusal)) {
        ShowTranslatedMessage(refusal);
        // Were the refused command kept, the lookup above would be skipped at the next OK, and
        // picking another row would have no effect.
        ChosenCommand.clear();
        return;
    }
    // EndModal does not transfer any data, so Data has to be filled first.
    TransferDataFromWindow();
    EndModal(wxID_OK);
}
