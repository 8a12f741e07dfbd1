/*
 * Looks up where a caption word comes from and shows that file's name, folder and scaled picture
 * each time data is transferred to the window. The results stay in File, Folder and Picture even
 * when there are no controls to show them, so Data has to be filled in before the transfer.
 */
#include "maintenance/Originofwords.h"

#include "base/FileOperations.h"
#include "base/FileType.h"
#include "base/JpegCodec.h"
#include "base/UserMessage.h"
#include "maintenance/CaptionWordTable.h"
#include "platform/Paths.h"

#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/wxsqlite3.h>

wxIMPLEMENT_DYNAMIC_CLASS(OriginOfWordsDTX, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(Originofwords, wxDialog);

wxBEGIN_EVENT_TABLE(Originofwords, wxDialog)
    EVT_BUTTON(Originofwords::DoneId, Originofwords::OnDone)
wxEND_EVENT_TABLE()

bool Originofwords::TransferDataToWindow()
{
    File.clear();
    Folder.clear();
    Picture = wxImage();
    if (Data.Database && !Data.Word.empty()) {
        try {
            const WordOrigin origin = FindWordOrigin(*Data.Database, Data.Word);
            File = origin.fileName;
            Folder = origin.folderPath;
        } catch (const wxSQLite3Exception&) {
            // A lookup that throws ends like a word without a file: both texts stay empty and no
            // picture is loaded.
            File.clear();
        }
    }
    if (FileLabel)
        FileLabel->SetLabel(File);
    if (FolderLabel)
        FolderLabel->SetLabel(Folder);
    if (!File.empty() && !Folder.empty() && IsMainTypeFile(File)) {
        const PictureToShow shown = LoadPictureToShow(JoinPath(Folder, File));
        if (!shown.Text.empty())
            ShowTranslatedMessage(shown.Text);
        const wxImage& image = shown.Image;
        // An image that did not load leaves Picture invalid, and the test below then leaves the
        // bitmap area as it was.
        if (image.IsOk())
            Picture = ScaleImageToFit(image, PreviewSize, PreviewSize);
        if (PictureArea && Picture.IsOk())
            PictureArea->SetBitmap(wxBitmap(Picture));
    }
    return wxDialog::TransferDataToWindow();
}

void Originofwords::OnDone(wxCommandEvent&)
{
    EndModal(wxID_OK);
}
