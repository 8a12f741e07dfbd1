// The thumbnail matrix and the enlarged view, and what the panel does with their reports.
#include "mainpanel/Vardelo.h"

#include "base/FileOperations.h"
#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "filechanges/EmptiedFolder.h"
#include "mainpanel/ControlIds.h"
#include "platform/DirectoryListing.h"
#include "platform/PathStatus.h"
#include "platform/Paths.h"
#include "settings/PicturePathAbbreviation.h"

#include <wx/display.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <vector>

namespace {

// Holds nothing at all, hidden entries included.
bool HoldsNothing(const wxString& folder)
{
    std::vector<DirectoryEntry> entries;
    // A listing that returns false counts as not empty, so such a folder is never offered for
    // deletion.
    return ListDirectoryAsStored(folder, entries) && entries.empty();
}

} // namespace

// Clears what the last matrix reported, then opens a new window over the client area of the
// panel's display. MatrixData keeps the panel's copy of what was handed over, and
// OnPictureMatrixReport takes the result back.
void Vardelo::OpenPictureMatrix(const wxString& folderText, bool realFolder)
{
    Viewers.MatrixMoved = false;
    Viewers.MatrixDeleted = false;
    MatrixRequest = false;
    MatrixClosed = false;
    AllPicturesDeleted = false;
    // Remembered now, because the list has no path left to derive it from once all pictures are
    // deleted. It stays empty for a virtual or empty list, and then no folder deletion is offered.
    Viewers.MatrixFolderPath = realFolder && !ListState.Paths().IsEmpty()
                                   ? ParentFolder(ListState.Paths()[0])
                                   : wxString();
    // A matrix left hidden from an earlier opening belongs to no slide show any more.
    if (PictureMatrixWindow && !SlideShowWindow)
        PictureMatrixWindow->DestroyWhenIdle();
    // GetFromWindow gives -1 for a window on no display; max turns that into display 0.
    const wxRect area = wxDisplay(static_cast<unsigned>(std::max(0, wxDisplay::GetFromWindow(this))))
                            .GetClientArea();
    auto* matrix = new PictureMatrix(this, folderText, wxPoint(0, 0), area.GetSize());
    PictureMatrixWindow = matrix;
    Viewers.MatrixData = std::make_unique<PictureMatrixDTX>();
    PictureMatrixDTX& data = *Viewers.MatrixData;
    data.Database = &Master.Database();
    data.MasterFolder = Master.Current();
    data.RealFolder = realFolder;
    data.Title = folderText;
    data.Pictures = ListState.Paths();
    // Negative means that no picture was chosen; the report handler tests only for below zero.
    data.ClickedIndex = -999;
    data.Rows = MatrixRows;
    data.WindowSize = ScreenSize;
    data.FirstShow = true;
    data.StartIndex = 0;
    matrix->Data.CopyFrom(data);
    matrix->Show();
    Reports.Await(Viewer::Matrix, matrix->Report, [this] { OnPictureMatrixReport(); });
}

// Leaves the report awaited until the matrix is done and idle, then consumes it once. Three ways
// lead on: all pictures deleted, closed without a choice, or a slide show over the remaining list.
void Vardelo::OnPictureMatrixReport()
{
    PictureMatrix* matrix = PictureMatrixWindow;
    if (!matrix) {
        Reports.Forget(Viewer::Matrix);
        return;
    }
    if (!matrix->Data.Done)
        return;
    // One of its handlers started again meanwhile: the report comes again once it returned.
    if (matrix->Busy()) {
        matrix->Report.Send();
        return;
    }
    Reports.Forget(Viewer::Matrix);
    // The panel's list was replaced while the matrix was open (a search, an export, another
    // folder): what the matrix reports belongs to a list no longer shown.
    if (ListState.Paths() != Viewers.MatrixData->Pictures) {
        matrix->DestroyWhenIdle();
        PictureMatrixWindow = nullptr;
        return;
    }
    // Must follow the comparison above, since it overwrites the list as handed out with the one
    // the matrix leaves behind.
    Viewers.MatrixData->CopyFrom(matrix->Data);
    const PictureMatrixDTX& data = *Viewers.MatrixData;
    MatrixRequest = true;
    MatrixClosed = data.Closed;
    Viewers.MatrixDeleted = data.Deleted;
    Viewers.MatrixMoved = data.Moved;
    AllPicturesDeleted = data.AllDeleted;
    ListState.SetPaths(data.Pictures);
    MatrixRows = data.Rows;
    if (Viewers.MatrixDeleted || Viewers.MatrixMoved)
        Master.NoteChange();
    if (AllPicturesDeleted) {
        matrix->DestroyWhenIdle();
        PictureMatrixWindow = nullptr;
        PictureList->Clear();
        Refresh();
        const wxString folder = Viewers.MatrixFolderPath;
        // The remembered folder may be gone or still hold other files, so both are checked before
        // the question.
        if (!folder.empty() && IsFolderOrLinkToOne(folder) && HoldsNothing(folder)) {
            wxString question = Translate("Delete folder '*'?");
            // The folder is already named in the line before, so the quoted placeholder is
            // dropped: "Delete folder '*'?" becomes "Delete folder ?".
            question.Replace("'*'", wxString());
            const wxString text = MessageTokens().X(folder).Apply(Translate("No pictures in folder 'x?'")) +
                                  "\n" + question;
            if (AskBeforeDeleting(text, wxString()))
                RemoveEmptiedFolderShown(folder);
        }
        return;
    }
    // An unchanged, filled list is left alone, which keeps its selection and scroll position.
    if (PictureList->IsEmpty() || Viewers.MatrixDeleted || Viewers.MatrixMoved) {
        wxArrayString entries;
        entries.reserve(ListState.Paths().size());
        for (const wxString& path : ListState.Paths())
            entries.Add(data.RealFolder ? NameWithoutExtension(path)
                                        : AbbreviateFolderPath(BaseMasterFolder, path));
        PictureList->Freeze();
        PictureList->Clear();
        PictureList->Append(entries);
        PictureList->Thaw();
        EntryCount = static_cast<int>(entries.size());
        // ChangeValue, unlike SetValue, sends no text event.
        CountField->ChangeValue(wxString::Format("%d", EntryCount));
        Refresh();
    }
    if (MatrixClosed && data.ClickedIndex < 0) {
        // Closed without a choice: nothing will show this window again.
        matrix->DestroyWhenIdle();
        PictureMatrixWindow = nullptr;
        return;
    }
    SlideShowData->Matrix = matrix;
    SlideShowData->NoMatrix = false;
    // A matrix that was closed leaves the start index as it was.
    if (!MatrixClosed)
        SlideShowData->StartIndex = data.ClickedIndex;
    ShowsRealFolder = data.RealFolder;
    SlideShowData->RealFolder = data.RealFolder;
    if (data.RealFolder) {
        SlideShowData->FolderName = EnsureTrailingSeparator(data.Title);
        SlideShowData->FolderText = data.Title;
        if (!ListState.Paths().IsEmpty())
            SlideShowFolderPath = ParentFolder(ListState.Paths()[0]);
    } else {
        SlideShowData->FolderName = "Virtual Folder";
        SlideShowData->FolderText = VirtualFolderTitle;
        // Clears the path a real folder may have left from an earlier show.
        SlideShowFolderPath.clear();
    }
    // Only hidden, because SlideShowData now points to this window.
    matrix->Hide();
    StartSlideShow();
}

// Lays the view over the picture list, from the lower edge of FolderField to the lower edge of the
// list. The one window is reused, and its end is handled in OnEnlargedPictureReport.
void Vardelo::EnlargePicture(const wxString& picturePath)
{
    const wxPoint list = PictureList->GetPosition();
    const wxSize listSize = PictureList->GetSize();
    const wxPoint field = FolderField->GetPosition();
    const wxSize fieldSize = FolderField->GetSize();
    const wxPoint panel = ClientToScreen(wxPoint(0, 0));
    // With the field at y 40 and 24 high, and the list at y 100 and 500 high, the height is 100 +
    // 500 - 40 - 24 = 536. Placed at 64, the view ends at 600, level with the list.
    const wxSize size(listSize.x + 20, list.y + listSize.y - field.y - fieldSize.y);
    const wxPoint place(panel.x + list.x, panel.y + field.y + fieldSize.y);
    EnlargedPictureDTX& data = *Viewers.EnlargedData;
    data.WindowSize = size;
    data.XPosition = place.x;
    data.Title = FirstCaptionText->GetValue();
    data.IsOpen = true;
    data.Settings = static_cast<const AppData&>(*this);
    data.PicturePath = picturePath;
    EnlargedOpen = true;
    EnlargedPicture* view = EnlargedPictureWindow;
    if (!view) {
        view = new EnlargedPicture(this, data.Title, place, size);
        EnlargedPictureWindow = view;
    } else {
        // One view, shown again for every picture.
        view->SetTitle(data.Title);
        view->PlaceAt(place);
    }
    view->Data.CopyFrom(data);
    // A view already on screen is not shown anew, so its controls are refilled directly.
    if (view->IsShown())
        view->TransferDataToWindow();
    else
        view->Show();
    view->Raise();
    // Awaited anew for each picture, as the closing report forgets the wait.
    Reports.Await(Viewer::EnlargedView, view->Report, [this] { OnEnlargedPictureReport(); });
    // Kept in UiState too, because RefreshControlStates applies the state from there again.
    UiState = ControlState::EnlargedView;
    SetControlsState(UiState);
}

// Does nothing further while the view says it is open, so the wait goes on. A missing window
// counts as closed; then the list gets back its selection, scroll position and focus.
void Vardelo::OnEnlargedPictureReport()
{
    EnlargedPicture* view = EnlargedPictureWindow;
    if (view) {
        Viewers.EnlargedData->CopyFrom(view->Data);
        EnlargedOpen = Viewers.EnlargedData->IsOpen;
    } else {
        EnlargedOpen = false;
    }
    if (EnlargedOpen)
        return;
    Reports.Forget(Viewer::EnlargedView);
    if (view)
        view->Hide();
    // With multiple selection, selecting an entry adds to those already selected, so all are
    // cleared first.
    PictureList->SetSelection(wxNOT_FOUND);
    const int count = static_cast<int>(PictureList->GetCount());
    // The stored index may no longer fit the list: with 12 entries, 11 is the last one accepted.
    if (ListState.CurrentIndex() >= 0 && ListState.CurrentIndex() < count)
        PictureList->SetSelection(ListState.CurrentIndex());
    if (ListState.TopItem() >= 0 && ListState.TopItem() < count)
        PictureList->SetFirstItem(ListState.TopItem());
    UiState = ControlState::OneSelected;
    SetControlsState(UiState);
    PictureList->SetFocus();
}
