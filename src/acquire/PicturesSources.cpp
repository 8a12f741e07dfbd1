/*
 * Asks where new pictures are to come from and leaves the answer in Data. The USB and folder
 * buttons share one path: AskFolder shows the folder dialog, SelectSourceFolder stores the chosen
 * path and its last component and checks the folder for files, and the handler then sets
 * Data.Result and ends the modal loop. The ZIP and phone buttons show instructions and leave the
 * dialog open.
 */
#include "acquire/PicturesSources.h"

#include "acquire/PictureTransfer.h"
#include "base/UserMessage.h"
#include "platform/FontMap.h"
#include "platform/Paths.h"

#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

wxBEGIN_EVENT_TABLE(PicturesSources, FittedDialog)
    EVT_BUTTON(PicturesSources::FromUsbId, PicturesSources::OnFromUsb)
    EVT_BUTTON(PicturesSources::FromFolderId, PicturesSources::OnFromFolder)
    EVT_BUTTON(PicturesSources::FromZipId, PicturesSources::OnFromZip)
    EVT_BUTTON(PicturesSources::FromPhoneId, PicturesSources::OnFromPhone)
    EVT_BUTTON(PicturesSources::CancelId, PicturesSources::OnCancel)
    EVT_CLOSE(PicturesSources::CloseAsCancel)
wxEND_EVENT_TABLE()

PicturesSources::PicturesSources(wxWindow* parent, const wxString& caption, const wxPoint&,
                                 const wxSize& size)
{
    // The position argument is unnamed and unused: the dialog opens at the default position,
    // whatever the caller passes.
    Create(parent, DialogId, caption, wxDefaultPosition, size,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
}

namespace {

// The width of the question above the buttons.
constexpr int QuestionWidth = 450;

} // namespace

void PicturesSources::CreateControls()
{
    // Set before the controls exist, because they take over the dialog's font when they are
    // created and the question's height is measured with it.
    SetFont(MakeMappedFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                           "Tahoma"));
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    auto* question = new wxStaticText(this, wxID_STATIC,
                                      Translate("Vardelo could not locate the standard DCIM folder "
                                                "of a camera or there are no pictures in "
                                                "DCIM/MyPhotos.\n\nWhere do the pictures come from?"),
                                      wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    // The question is 450 pixels wide, its long line broken within them.
    question->Wrap(QuestionWidth);
    // The height is taken after Wrap, since the line breaks it inserts make the text higher;
    // measured earlier, the lower lines could be cut off.
    question->SetMinSize(wxSize(QuestionWidth, question->GetBestSize().GetHeight()));
    main->Add(question, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    main->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    const std::pair<int, const char*> buttons[] = {{FromUsbId, "From CD/USB flash"},
                                                   {FromFolderId, "From a folder"},
                                                   {FromZipId, "From ZIP"},
                                                   {FromPhoneId, "From PHONE"},
                                                   {CancelId, "Cancel"}};
    for (const auto& [id, label] : buttons) {
        auto* button = new wxButton(this, id, Translate(label));
        // Enter therefore shows the phone instructions, which changes nothing in Data and keeps
        // the dialog open.
        if (id == FromPhoneId)
            button->SetDefault();
        row->Add(button, 0, wxALL, 5);
    }
}

bool PicturesSources::TransferDataToWindow()
{
    Layout();
    return wxDialog::TransferDataToWindow();
}

wxString PicturesSources::AskFolder()
{
    // With wxDD_DIR_MUST_EXIST the user can't name a new folder here.
    wxDirDialog dialog(this, Translate("Select the source (folder or usb flash)"), wxString(),
                       wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                           wxDD_DIR_MUST_EXIST,
                       wxDefaultPosition, wxDefaultSize, "wxDirCtrl");
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

bool PicturesSources::SelectSourceFolder()
{
    const wxString chosen = AskFolder();
    if (chosen.empty())
        return false;
    // Both fields are filled before the folder is checked, so they can name a refused folder after
    // false; Result tells whether they count.
    Data.SourcePath = chosen;
    Data.SourceFolderName = PathLeaf(chosen);
    // The source is only read: nothing in it is removed, its desktop files neither.
    if (FolderHoldsFile(chosen))
        return true;
    ShowMessage("No pictures to transfer in 'x?'", MessageTokens().X(chosen));
    return false;
}

void PicturesSources::OnFromUsb(wxCommandEvent&)
{
    // Without a usable folder the dialog stays open for another choice, while the folder button
    // ends it in the same case.
    if (!SelectSourceFolder())
        return;
    Data.Result = 2;
    EndModal(2);
}

void PicturesSources::OnFromFolder(wxCommandEvent&)
{
    if (SelectSourceFolder()) {
        Data.Result = 1;
        EndModal(1);
        return;
    }
    // Here the modal code is wxID_CANCEL, but the Cancel button ends with -1; Data.Result is -1 in
    // both cases.
    Data.Result = -1;
    EndModal(wxID_CANCEL);
}

void PicturesSources::OnFromZip(wxCommandEvent&)
{
    // There is no EndModal here: after reading the text the user can extract the files and still
    // choose their folder in this dialog.
    ShowTranslatedMessage(
        Translate("Extract the ZIP contents to a folder of your choice using the system tools.") +
        Translate("\n\nVardelo will process the picture files when 'New Pictures' button is "
                  "pressed."));
}

void PicturesSources::OnFromPhone(wxCommandEvent&)
{
    ShowTranslatedMessage(
        Translate("Copy the phone contents to a folder of your choice using the system tools.") +
        Translate("\n\nVardelo will process the picture files when 'New Pictures' button is "
                  "pressed."));
}

void PicturesSources::OnCancel(wxCommandEvent&)
{
    Data.Result = -1;
    EndModal(-1);
}
