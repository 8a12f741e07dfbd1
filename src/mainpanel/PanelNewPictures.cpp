// Bringing new pictures in from a camera or another source.
#include "mainpanel/Vardelo.h"

#include "mainpanel/PanelOperation.h"

#include "acquire/FolderDate.h"
#include "acquire/PictureTransfer.h"
#include "base/FolderRecords.h"
#include "base/SaveAppDataThread.h"
#include "base/UserMessage.h"
#include "platform/DirectoryListing.h"
#include "platform/MediaRoots.h"
#include "platform/Paths.h"
#include "platform/WorkerWait.h"

#include <wx/button.h>
#include <wx/choicdlg.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

namespace {

// The picture folders directly in a camera's "DCIM" folder, sorted; hidden ones and links,
// which could lead anywhere, are left out.
std::vector<wxString> PictureFolders(const wxString& dcim)
{
    // A listing that fails gives the same empty result as a folder without subfolders, so the
    // caller has one case to handle.
    std::vector<wxString> names;
    std::vector<DirectoryEntry> entries;
    if (ListDirectory(dcim, entries))
        for (const DirectoryEntry& entry : entries)
            if (entry.isFolder && !entry.isLink && !entry.name.StartsWith("."))
                names.push_back(entry.name);
    return names;
}

} // namespace

// Finds a source, asks for a folder date and hands both to RunAcquirePictures. Each early return
// comes before that call, so the picture list and UiState are still as they were; only the picture
// views have been cleared.
void Vardelo::AcquireNewPictures(wxCommandEvent&)
{
    ClearPictureViews();
    // The settings are offered once. If they are closed with no local master folder chosen, there
    // is nowhere to copy to and the command ends.
    if (Master.Local().empty()) {
        EditSettings(false);
        if (Master.Local().empty())
            return;
    }

    // A camera comes first: the sources dialog opens only when no camera folder is found.
    const wxString dcim = FindCameraFolder(MediaRoots(), DataFolder);
    wxString source, sourceName;
    if (!dcim.empty()) {
        const std::vector<wxString> folders = PictureFolders(dcim);
        if (folders.empty()) {
            ShowMessage("No picture folders on support");
            return;
        }
        if (folders.size() == 1) {
            source = JoinPath(dcim, folders.front());
        } else {
            wxArrayString choices;
            for (const wxString& name : folders)
                choices.Add(name);
            wxSingleChoiceDialog choice(
                this,
                Translate("The camera contains several picture folders;\n\nPlease select the "
                          "folder to process."),
                Translate("Pictures folder"), choices, nullptr,
                wxCHOICEDLG_STYLE | wxRESIZE_BORDER);
            if (choice.ShowModal() != wxID_OK)
                return;
            // The choices were added in the order of `folders`, so the selection serves as an
            // index into it once its range is checked.
            const int chosen = choice.GetSelection();
            if (chosen < 0 || chosen >= static_cast<int>(folders.size()))
                return;
            source = JoinPath(dcim, folders[chosen]);
            if (!FolderHoldsFile(source)) {
                PresentMessage(MessageTokens().X(source).Apply(
                                   Translate("No pictures in folder 'x?'")),
                               wxString(), wxOK);
                return;
            }
        }
        sourceName = "Camera";
    } else {
        // Reset so that the answer of an earlier run cannot be taken for this one. The dialog
        // works on its own copy, which comes back only when it was not cancelled.
        NewPictures.SourcesData->Result = -1;
        NewPictures.SourcesData->KnownTypes = &FileTypeList;
        PicturesSources sources(this, Translate("Pictures Sources"), wxDefaultPosition,
                                wxSize(450, 300));
        sources.Data.CopyFrom(*NewPictures.SourcesData);
        if (sources.ShowModal() == wxID_CANCEL)
            return;
        NewPictures.SourcesData->CopyFrom(sources.Data);
        // Results 1 and 2 are the only ones that go on to a transfer; the reset value -1 ends the
        // command here.
        if (NewPictures.SourcesData->Result != 1 && NewPictures.SourcesData->Result != 2)
            return;
        source = NewPictures.SourcesData->SourcePath;
        sourceName = NewPictures.SourcesData->SourceFolderName;
    }
    // Empty files of the source are passed over while it is listed; the source is only read.
    const wxString date = AskFolderDate(source);
    // A transfer that did not end leaves the list it emptied: the tools over a list go off.
    UiState = RunAcquirePictures(source, date, sourceName) ? ControlState::FolderOpened
                                                             : ControlState::MasterFolderOpen;
    SetControlsState(UiState);
}

// Fills the transfer data, runs the dialog on a copy of it and takes over the folder it made.
// False means no usable folder came back: the list is already emptied, but the current folder and
// its settings keep their values. True means the new folder became the current one.
bool Vardelo::RunAcquirePictures(const wxString& sourceFolder, const wxString& folderDateText,
                                 const wxString& sourceName)
{
    // The new-version offer and the other panel timers wait until the transfer has ended.
    const PanelOperation operation(*this);
    FolderField->Clear();
    CountField->Clear();
    PictureList->Clear();

    AcquirePicturesDTX& data = *NewPictures.Data;
    data.Database = &Master.Database();
    data.SourceFolder = sourceFolder;
    data.SourceName = sourceName;
    data.FolderDateText = folderDateText;
    // AskFolderDate gives an empty text when its dialog is not confirmed, so the transfer then
    // runs with NoDate set.
    data.NoDate = folderDateText.empty();
    data.MasterFolder = Master.Current();
    data.MainType = DefaultFileType;
    data.AutoRotate = AutoRotatePictures;
    data.KeepOriginals = KeepOriginalPictures;
    // These two are addresses of the panel's own lists, not copies: whoever follows them sees the
    // lists as they are at that moment.
    data.KnownYears = &YearList;
    data.KnownTypes = &FileTypeList;
    data.OriginalFolderName = OriginalFolderName;
    data.FilePattern = MainFilePattern;
    data.Colour = GetBackgroundColour();
    data.Font = PanelFont;

    int code = wxID_CANCEL;
    {
        AcquirePictures dialog(this, Translate("Copy pictures from source to computer"),
                               wxDefaultPosition, wxSize(800, 500));
        // The dialog lives on the stack of this block. The pointer is set back to null before the
        // block ends, or it would point at a destroyed window.
        NewPictures.Window = &dialog;
        dialog.Data.CopyFrom(data);
        code = dialog.ShowModal();
        // Copied back whatever the button was; the test below decides whether the data is used.
        data.CopyFrom(dialog.Data);
        NewPictures.Window = nullptr;
    }

    const wxString destination = data.DestinationFolder;
    // An OK alone is not enough: the destination must lie inside the current master folder and
    // have a folder index, since the lines below make it the panel's current folder.
    if (code != wxID_OK || destination.empty() || Master.Current().empty() ||
        !IsPathInside(destination, Master.Current()) || data.FolderIndex < 0)
        return false;

    CurrentFolderIndex = data.FolderIndex;
    CurrentFolderIndexText = data.FolderIndexText;
    ShownFileType = DefaultFileType;
    CurrentExtension = "." + DefaultFileType;
    QueryResultsShown = false;
    EmailFolderShown = TypeFolderShown = OriginalFolderShown = false;
    // The pictures are already copied at this point, so a database failure is told and the new
    // folder is still taken over.
    try {
        LoadFileTypesAndYears(Master.Database(), &FileTypeList, &YearList);
    } catch (const wxSQLite3Exception& failure) {
        TellDatabaseFailure(failure);
    }
    // The year button no longer reads "Empty folder": it shows the new folder's year.
    ShowYearsOfMasterFolder();
    // Set after the years were shown, so that the label of the new folder is the one that stays.
    if (!data.EventYear.empty())
        YearButton->SetLabel(data.EventYear);
    Master.NoteChange();
    CurrentFolder = destination;
    FolderField->SetValue(PathLeaf(destination));
    AutoRotatePictures = data.AutoRotate;

    // If the thread cannot be created or its wait does not succeed, the method leaves at once
    // without loading the folder. The answer is still true, because the transfer itself was
    // accepted.
    SaveAppDataThread saver(this, SettingsFilePath);
    if (saver.Create() != wxTHREAD_NO_ERROR || !RunAndWait(saver))
        return true;
    // Settings that could not be written do not hold back the new folder: it is loaded after the
    // message.
    if (!saver.Written())
        ShowMessage("The settings could not be written to '*'",
                    MessageTokens().Star(SettingsFilePath));
    LoadFolder(CurrentFolder);
    ShowEmailCount(CurrentFolder);
    return true;
}

// Uses the date ProposeFolderDate finds for the source and opens the dialog only when it finds
// none. An empty result means that the user did not confirm a date.
wxString Vardelo::AskFolderDate(const wxString& sourceFolder)
{
    const wxString proposed = ProposeFolderDate(sourceFolder, Translate("No date"),
                                                ExifReaderObject);
    if (!proposed.empty())
        return proposed;
    FolderDate dialog(this, Translate("Folder date"), wxDefaultPosition, wxSize(400, 300));
    // A fresh data object is copied in for each question, so no date from an earlier transfer is
    // carried over.
    FolderDateDTX fresh;
    fresh.UseExistingFolder = true;
    dialog.Data.CopyFrom(fresh);
    LastResult = dialog.ShowModal();
    return LastResult == wxID_OK ? dialog.Data.DateText : wxString();
}
