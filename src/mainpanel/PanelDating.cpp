// Folder renaming, picture dates and the repair of date separators.
#include "mainpanel/PanelOperation.h"
#include "mainpanel/Vardelo.h"

#include "base/DateWriter.h"
#include "base/ExifReader.h"
#include "base/FolderRecords.h"
#include "base/PictureDateRow.h"
#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "maintenance/PictureDateDialog.h"
#include "maintenance/RenameFolder.h"
#include "platform/FolderWalk.h"
#include "platform/Paths.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

// The date an event folder's name gives: "2021:05:03" for "2021 05 03 Beach", "2021:00:"
// for "2021 Beach", "0000::" for a name without a year.
wxString FolderDateOf(const wxString& folderPath)
{
    const FolderNameDate date = DateOfFolderName(PathLeaf(folderPath));
    if (date.year.empty())
        return "0000::";
    // Without a month the day is not looked at, and the text stops after the second colon, so it
    // is shorter than a date that has a month.
    if (date.month.empty())
        return date.year + ":00:";
    // A missing day becomes 00: a name that gives year 2021 and month 05 yields 2021:05:00.
    return date.year + ":" + date.month + ":" + (date.day.empty() ? wxString("00") : date.day);
}

// Looks only at the part of the path below root, which folder must begin with, so an "Original"
// folder above the root does not count. With root /p/Beach/ and folder /p/Beach/original/raw/, the
// rest original/raw/ is split and its first part matches, whatever its case.
bool InCopyFolder(const wxString& folder, const wxString& root)
{
    // The null escape character switches off wxSplit's backslash escaping, so a backslash in a
    // folder name is an ordinary character.
    const wxArrayString parts = wxSplit(folder.Mid(root.length()), '/', '\0');
    return std::any_of(parts.begin(), parts.end(),
                       [](const wxString& part) { return EqualsNoCase(part, "Original"); });
}

} // namespace

// Lets the user rename the open event folder in a modal dialog. The dialog works on its own copy
// of the data, which is taken over only on OK, so a cancelled rename leaves the shown folder as it
// was.
void Vardelo::RunRenameFolder(wxMouseEvent&)
{
    if (FolderField->GetValue().empty() || EmailFolderShown || TypeFolderShown ||
        OriginalFolderShown || VirtualFolderMode || QueryResultsShown ||
        Master.Current().empty() || !Master.IsOpen())
        return;
    // Lives until the method returns, so it spans both the dialog and the reloading of the folder.
    const PanelOperation operation(*this);
    if (!Dating.RenameFolderData)
        Dating.RenameFolderData = std::make_unique<RenameFolderDTX>();
    // RenameFolderData outlives this call, so database, master folder and path are filled in anew
    // each time, before they are copied to the dialog.
    Dating.RenameFolderData->Database = &Master.Database();
    Dating.RenameFolderData->MasterFolder = Master.Current();
    Dating.RenameFolderData->FolderPath =
        BuildFolderPath(Master.Current(), FolderField->GetValue());
    Dating.RenameFolderWindow =
        new RenameFolder(this, Translate("Rename folder"), wxDefaultPosition, wxSize(400, 300));
    Dating.RenameFolderWindow->Data.CopyFrom(*Dating.RenameFolderData);
    LastResult = Dating.RenameFolderWindow->ShowModal();
    if (LastResult == wxID_OK) {
        Dating.RenameFolderData->CopyFrom(Dating.RenameFolderWindow->Data);
        // The last rename's undo names paths that no longer exist.
        ForgetLastRename();
        // FolderPath now holds what the dialog left in it; the name, the year and the list loaded
        // below all derive from it.
        CurrentFolder = EnsureTrailingSeparator(Dating.RenameFolderData->FolderPath);
        const wxString name = PathLeaf(CurrentFolder);
        FolderField->SetValue(name);
        // The year is the first four characters: "2021 05 03 Beach" shows 2021.
        YearButton->SetLabel(name.Left(4));
        YearLabel = name.Left(4);
        Refresh();
        Master.NoteChange();
        // The database is synchronized before the folder is loaded, so that the loading meets the
        // state after the rename.
        SynchronizeDatabase(Master.Database(), Master.Current());
        LoadFolder(CurrentFolder);
    }
    Dating.RenameFolderWindow->Destroy();
    Dating.RenameFolderWindow = nullptr;
}

void Vardelo::OnInsertDate(wxMouseEvent&)
{
    EditPictureDate(false);
}

void Vardelo::OnChangeCameraDate(wxMouseEvent&)
{
    EditPictureDate(true);
}

// Reads the Exif date of each selected picture, hands names and proposed dates to the dialog, then
// moves the selection on. Every return after the switch to OtherWindowWorking has to bring the
// open folder's state back, or the controls would stay in that state.
void Vardelo::EditPictureDate(bool cameraDatesMayChange)
{
    if (Master.Current().empty() || !Master.IsOpen() || CurrentFolder.empty())
        return;
    // A virtual list or a sub-folder shows pictures that are not the event folder's own.
    if (VirtualFolderMode || QueryResultsShown || EmailFolderShown || TypeFolderShown ||
        OriginalFolderShown) {
        ShowMessage("Pictures can be dated only in their event folder");
        return;
    }
    wxArrayInt selection;
    PictureList->GetSelections(selection);
    if (selection.empty())
        return;
    // Ascending order puts names and dates in list order and makes the last element the highest
    // index, which is needed after the dialog.
    std::sort(selection.begin(), selection.end());

    const wxString folder = EnsureTrailingSeparator(CurrentFolder);
    const wxString folderDate = FolderDateOf(folder);
    UiState = ControlState::OtherWindowWorking;
    SetControlsState(ControlState::OtherWindowWorking);
    ListState.TakeSelection(selection);
    const int highest = selection.back();

    // Made on first need and kept for later calls; FixExifDateSeparators uses the same reader.
    if (!ExifReaderObject)
        ExifReaderObject = new ExifReader;
    wxArrayString names;
    wxArrayString dates;
    for (int index : selection) {
        const wxString entry = PictureList->GetString(index);
        ExifReaderObject->Load(folder + entry + MainExtension);
        const PictureExifInfo& info = *ExifReaderObject->Info;
        const wxString date(info.DateTimeOriginal, wxConvISO8859_1);
        // A date counts as the camera's only with the full Exif length, a non-empty maker and a
        // value other than all zeros.
        const bool cameraDate = date.length() == ExifDateLength && info.Make[0] != '\0' &&
                                date != "0000:00:00 00:00:00";
        // One such picture ends the whole call before the dialog opens, even if the others
        // selected have no camera date.
        if (cameraDate && !cameraDatesMayChange) {
            ShowMessage("To change the camera-generated dates you must right-click on the "
                        "'Insert date' button");
            // Back to the open folder's state, then to the selection's, as before the dialog.
            UiState = ShownListState();
            SetControlsState(UiState);
            UpdateSelection();
            return;
        }
        // Names and dates grow together, so the same position in both lists means the same
        // picture.
        names.push_back(entry);
        // A date starting with 0, such as 0000:00:00 00:00:00, gives way to the folder's, which is
        // 2021:05:03 in "2021 05 03 Beach".
        dates.push_back(date.StartsWith("0") ? folderDate : date);
    }

    // The dialog lets every event through while its worker dates the pictures: the panel's
    // timers and offers wait meanwhile.
    const PanelOperation operation(*this);
    if (!Dating.PictureDateData)
        Dating.PictureDateData = std::make_unique<PictureDateDialogDTX>();
    Dating.PictureDateData->Database = &Master.Database();
    Dating.PictureDateData->MasterFolder = Master.Current();
    Dating.PictureDateData->DateLength = int(ExifDateLength);
    Dating.PictureDateData->KeepOriginals = KeepOriginalPictures;
    // Points at a local list, as Dates does; both stay valid because ShowModal returns only when
    // the dialog has ended.
    Dating.PictureDateData->Names = &names;
    Dating.PictureDateData->FolderPath = folder;
    Dating.PictureDateData->Dates = &dates;
    Dating.PictureDateData->Force = cameraDatesMayChange;
    Dating.PictureDateData->Font = PanelFont;
    Dating.PictureDateWindow = new PictureDateDialog(this, Translate("Picture date dialog"),
                                                    wxDefaultPosition, wxSize(400, 300));
    Dating.PictureDateWindow->Data.CopyFrom(*Dating.PictureDateData);
    const int result = Dating.PictureDateWindow->ShowModal();
    ResetSelection();
    // The dialog's state ends: the open folder's comes back before a new selection.
    UiState = ShownListState();
    SetControlsState(UiState);
    Dating.PictureDateWindow->Destroy();
    Dating.PictureDateWindow = nullptr;
    // The lists live here only for the dialog.
    Dating.PictureDateData->Names = nullptr;
    Dating.PictureDateData->Dates = nullptr;
    if (result == wxID_OK)
        Master.NoteChange();

    // The selection steps on, even after a cancelled dialog: with ten entries, highest 4 selects
    // 5, while highest 9 has no successor and selects nothing. SetSelection sends no event, so
    // UpdateSelection is called by hand.
    if (highest + 1 < int(PictureList->GetCount())) {
        PictureList->SetSelection(highest + 1);
        UpdateSelection();
        PictureList->SetFocus();
    }
}

// Collects the paths under the shown folder first, leaving out "Original" folders, and then
// rewrites the Exif dates whose separators are not colons.
void Vardelo::FixExifDateSeparators(wxMouseEvent&)
{
    const wxString shown = FolderField->GetValue();
    if (shown.empty() || VirtualFolderMode || QueryResultsShown || Master.Current().empty())
        return;
    const wxString root = BuildFolderPath(Master.Current(), shown);
    std::vector<wxString> files;
    for (const FolderListing& listing : ListFolderTree(root)) {
        if (InCopyFolder(listing.folder, root))
            continue;
        for (const wxString& name : listing.fileNames)
            files.push_back(listing.folder + name);
    }
    std::sort(files.begin(), files.end());

    if (!ExifReaderObject)
        ExifReaderObject = new ExifReader;
    for (const wxString& path : files) {
        ExifReaderObject->Load(path);
        const PictureExifInfo& info = *ExifReaderObject->Info;
        const wxString date(info.DateTimeOriginal, wxConvISO8859_1);
        // Only a date of full length with a known position in the file is handled; the length also
        // keeps the indices below inside the string.
        if (date.length() != ExifDateLength || info.DateTimeOriginalPosition <= 0)
            continue;
        wxString fixed = date;
        // Index 10, between date and time, is left alone: 2021-05-03 14.22.10 becomes 2021:05:03
        // 14:22:10.
        for (size_t at : {4, 7, 13, 16})
            fixed[at] = ':';
        // A date already in this form causes no write, so a second run passes over the repaired
        // pictures.
        if (fixed == date)
            continue;
        // A failed lookup does not stop the run: the row is then opened with -1.
        int folderIndex = -1;
        try {
            folderIndex = GetFolderIndexInside(Master.Database(), ParentFolder(path), Master.Current());
        } catch (const wxSQLite3Exception&) {
            folderIndex = -1;
        }
        PictureDateRow row(&Master.Database(), folderIndex, PathLeaf(path));
        // The row is opened before the file is touched, so a refusing database ends the run with
        // this picture unchanged; those repaired earlier stay repaired.
        if (!row.Begin()) {
            ShowMessage("The date of '*' could not be written: the database could not be "
                        "changed, nothing was changed",
                        MessageTokens().Star(PathLeaf(path)));
            return;
        }
        DateWriteRequest request;
        request.PicturePath = path;
        request.NewDate = fixed;
        request.OldDate = date;
        // End learns whether the file was really written, so it has to come after the write.
        row.End(WritePictureDate(request).Written(), fixed);
    }
}
