/*
 * Asks for the master folder in a small dialog and hands the answer back in Data. The browse
 * button opens the folder dialog, and an accepted choice goes into a read-only path field, whose
 * text event in turn enables OK. OK checks the path once more and stores it with its separator,
 * while cancelling or closing empties the answer. The caller reads Data after the dialog has
 * ended.
 */
#include "acquire/MasterFolderInit.h"

#include "base/SettingsFile.h"
#include "base/UserMessage.h"
#include "platform/FontMap.h"
#include "platform/Paths.h"

#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxString MasterFolderAnswer(const wxString& chosen)
{
    return EnsureTrailingSeparator(chosen);
}

wxBEGIN_EVENT_TABLE(MasterFolderInit, wxDialog)
    EVT_BUTTON(MasterFolderInit::BrowseId, MasterFolderInit::OnBrowse)
    EVT_TEXT(MasterFolderInit::PathId, MasterFolderInit::OnPathText)
    EVT_BUTTON(wxID_OK, MasterFolderInit::OnOk)
    EVT_BUTTON(wxID_CANCEL, MasterFolderInit::OnCancel)
    EVT_CLOSE(MasterFolderInit::OnClose)
wxEND_EVENT_TABLE()

MasterFolderInit::MasterFolderInit(wxWindow* parent, const wxString& caption, const wxPoint& pos,
                                   const wxSize& size)
{
    // The base was default-constructed, so the window must exist before CreateControls gives it
    // children.
    wxDialog::Create(parent, DialogId, caption, pos, size,
                     wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    CreateControls();
    Centre(wxBOTH);
}

void MasterFolderInit::CreateControls()
{
    SetFont(MakeMappedFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                           "Tahoma"));
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    main->Add(new wxStaticText(this, wxID_STATIC,
                               Translate("Vardelo needs to know where picture folders are stored. "
                                         "The folder where picture folders are stored is called "
                                         "the Master folder.\n\nThe Master Folder can also be "
                                         "defined in the 'Settings' panel")),
              0, wxALL, 10);
    main->Add(new wxButton(this, BrowseId, Translate("Browse for the Base Master folder")), 0,
              wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    // OnPathText uses Ok unchecked, and Ok is still null here: the field must stay empty until the
    // button is made.
    Path = new wxTextCtrl(this, PathId, wxString(), wxDefaultPosition, wxSize(300, 50),
                          wxTE_MULTILINE | wxTE_READONLY);
    main->Add(Path, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    auto* buttons = new wxStdDialogButtonSizer;
    Ok = new wxButton(this, wxID_OK, Translate("&OK"));
    Ok->SetDefault();
    Ok->Disable();
    buttons->AddButton(Ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, Translate("Cancel")));
    // Realize puts the buttons in the platform's order, so it has to follow the last AddButton.
    buttons->Realize();
    main->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

bool MasterFolderInit::TransferDataToWindow()
{
    // Fitting replaces the size given to the constructor, hence the second centring.
    GetSizer()->Fit(this);
    Layout();
    Centre(wxBOTH);
    return true;
}

wxString MasterFolderInit::AskFolder()
{
    wxDirDialog dialog(this, Translate("Select a directory"), wxString(), wxDD_DEFAULT_STYLE);
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

void MasterFolderInit::OnBrowse(wxCommandEvent&)
{
    const wxString folder = AskFolder();
    wxString refusal;
    // A cancelled folder dialog leaves both strings empty and says nothing; a refused folder
    // leaves the earlier path in place. SetValue, unlike ChangeValue, sends the text event that
    // enables OK.
    if (!folder.empty() && CheckSettingsValue(folder, refusal))
        Path->SetValue(folder);
    if (!refusal.empty())
        ShowTranslatedMessage(refusal);
}

void MasterFolderInit::OnPathText(wxCommandEvent&)
{
    Ok->Enable(!Path->GetValue().empty());
}

void MasterFolderInit::OnOk(wxCommandEvent&)
{
    const wxString folder = Path->GetValue();
    wxString refusal;
    if (folder.empty() || !CheckSettingsValue(folder, refusal)) {
        if (!refusal.empty())
            ShowTranslatedMessage(refusal);
        // Returning without EndModal keeps the dialog open for another choice, with Data
        // untouched.
        return;
    }
    Data.MasterFolder = MasterFolderAnswer(folder);
    EndModal(wxID_OK);
}

void MasterFolderInit::OnCancel(wxCommandEvent&)
{
    Data.MasterFolder.clear();
    EndModal(wxID_CANCEL);
}

void MasterFolderInit::OnClose(wxCloseEvent&)
{
    Data.MasterFolder.clear();
    // EndModal is valid only while ShowModal runs; a modeless dialog is just hidden and not
    // destroyed.
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}
