/*
 * Asks for an export folder and for one of two arrangements, and leaves the answers in Data. The
 * caller sets Data.HideOutputFormat before the dialog is shown, TransferDataToWindow applies it,
 * and the answers are read after the dialog ends with wxID_OK. The folder is stored as soon as the
 * picker reports it, the arrangement only in OnOk.
 */
#include "settings/Export.h"

#include "base/UserMessage.h"
#include "platform/FontMap.h"

#include <wx/button.h>
#include <wx/filepicker.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxBEGIN_EVENT_TABLE(Export, FittedDialog)
    EVT_DIRPICKER_CHANGED(Export::FolderPickerId, Export::OnDirChanged)
    EVT_BUTTON(wxID_OK, Export::OnOk)
wxEND_EVENT_TABLE()

Export::Export(wxWindow* parent, const wxString& caption, const wxPoint& pos, const wxSize& size)
{
    Create(parent, DialogId, caption, pos, size, wxCAPTION | wxCLOSE_BOX | wxTAB_TRAVERSAL);
}

void Export::CreateControls()
{
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);

    Picker = new wxDirPickerCtrl(this, FolderPickerId, wxString(), Translate("Select a folder"),
                                 wxDefaultPosition, wxDefaultSize,
                                 wxDIRP_DIR_MUST_EXIST | wxDIRP_USE_TEXTCTRL);
    main->Add(Picker, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* label = new wxStaticText(this, wxID_STATIC, Translate("Destination folder"));
    label->SetFont(MakeMappedFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD,
                                  false, "Tahoma"));
    row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    DestinationText = new wxTextCtrl(this, DestinationId, wxString(), wxDefaultPosition,
                                     wxSize(300, -1), wxTE_READONLY);
    DestinationText->SetBackgroundColour(wxColour(225, 225, 225));
    row->Add(DestinationText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    main->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    OutputFormat = new wxStaticBoxSizer(wxHORIZONTAL, this, Translate("Output format"));
    // wxRB_GROUP starts a new group that the next radio button joins, so choosing one clears the
    // other.
    TreeButton = new wxRadioButton(OutputFormat->GetStaticBox(), TreeStructureId,
                                   Translate("Tree structure"), wxDefaultPosition, wxDefaultSize,
                                   wxRB_GROUP);
    TreeButton->SetValue(true);
    FlatButton = new wxRadioButton(OutputFormat->GetStaticBox(), NoStructureId,
                                   Translate("No structure"));
    FlatButton->SetValue(false);
    OutputFormat->Add(TreeButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    OutputFormat->Add(FlatButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    main->Add(OutputFormat, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    auto* buttons = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(this, wxID_OK, Translate("&OK"));
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, Translate("Cancel")));
    buttons->Realize();
    main->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

bool Export::TransferDataToWindow()
{
    // Showing or hiding the sizer covers its static box and both buttons. This precedes
    // SetSizeHints so that a hidden box adds nothing to the window's size.
    GetSizer()->Show(OutputFormat, !Data.HideOutputFormat, true);
    DestinationText->ChangeValue(Data.Destination);
    GetSizer()->SetSizeHints(this);
    Layout();
    // Centred again in the size that the owner's font gave it.
    Centre(wxBOTH);
    return wxDialog::TransferDataToWindow();
}

// The static box stands for the whole group, because TransferDataToWindow shows or hides the
// sizer's parts together.
bool Export::OutputFormatShown() const
{
    return OutputFormat->GetStaticBox()->IsShown();
}

void Export::OnDirChanged(wxFileDirPickerEvent& event)
{
    // Cancelling afterwards does not restore the former folder, so Data.Destination counts only
    // together with a wxID_OK result.
    Data.Destination = event.GetPath();
    DestinationText->ChangeValue(Data.Destination);
}

void Export::OnOk(wxCommandEvent&)
{
    // With the group hidden, the tree button still has the true set in CreateControls, so
    // TreeStructure comes out true without a user's choice. An empty destination also closes the
    // dialog with wxID_OK; ExportPicture returns Failed for one.
    Data.TreeStructure = TreeButton->GetValue();
    EndModal(wxID_OK);
}
