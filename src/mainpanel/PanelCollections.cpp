// The collection rows: the thumbnails of one collection and saving pictures into it.
#include "mainpanel/Vardelo.h"

#include "base/JpegCodec.h"
#include "base/UserMessage.h"
#include "mainpanel/ControlIds.h"
#include "platform/Paths.h"
#include "search/Collections.h"
#include "search/CorvaneChoice.h"
#include "viewing/PictureLoader.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/gbsizer.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>

// Brings the row back to its empty state. Besides closing a collection, it runs before another one
// is shown or saved, so no name, path or scroll position is carried over.
void Vardelo::HideCollectionRows()
{
    // One index serves both vectors, so there must be a caption field for each button.
    for (size_t i = 0; i < CollectionButtons.size(); ++i) {
        CollectionButtons[i]->Hide();
        CollectionButtons[i]->UnsetToolTip();
        CollectionTexts[i]->Hide();
    }
    CollectionNames.Clear();
    CollectionPicturePaths.clear();
    CollectionFirstShown = 0;
    CollectionWheelRotation = 0;
    CollectionRowsGrid->Layout();
    RefreshControlStates();
}

void Vardelo::ShowCollection(const wxString& collectionFolder)
{
    // The row is emptied before the folder is looked at, so a folder without pictures leaves it
    // hidden and not showing the previous collection.
    HideCollectionRows();
    std::vector<wxString> pictures = CollectionPictures(collectionFolder);
    if (pictures.empty()) {
        PresentMessage(Translate("No Corvane pictures in this folder"), CollectionFolderName, wxOK);
        return;
    }
    CollectionPicturePaths = std::move(pictures);
    ShowCollectionPictures();
}

// Fills the cells from CollectionFirstShown on: with 3 there, cell 0 shows picture 3 and cell 1
// picture 4. It serves both the first showing and each scroll step, and loads the pictures anew
// each time.
void Vardelo::ShowCollectionPictures()
{
    const size_t cells = CollectionButtons.size();
    const bool scrolls = CollectionPicturePaths.size() > cells;
    // The names are rebuilt to match the cells, as InsertCaptionWord looks them up by cell number.
    // Cells without a picture come last, so leaving them out shifts no index.
    CollectionNames.Clear();
    for (size_t i = 0; i < cells; ++i) {
        const size_t index = CollectionFirstShown + i;
        if (index >= CollectionPicturePaths.size()) {
            CollectionButtons[i]->Hide();
            CollectionTexts[i]->Hide();
            continue;
        }
        const wxString& path = CollectionPicturePaths[index];
        const wxString caption = CollectionCaption(path);
        CollectionNames.Add(caption);
        const PictureToShow shown = LoadPictureToShow(path);
        if (!shown.Text.empty())
            ShowTranslatedMessage(shown.Text);
        // A cell scrolled to keeps nothing of the picture it showed before.
        CollectionButtons[i]->SetBitmap(
            wxBitmap(shown.Image.IsOk() ? shown.Image : UnreadablePicture(CollectionThumbnailSide)),
            wxLEFT);
        if (scrolls)
            CollectionButtons[i]->SetToolTip(Translate(
                "Roll the mouse wheel over the row to see the other pictures of the collection"));
        CollectionButtons[i]->Show();
        CollectionTexts[i]->ChangeValue(caption);
        CollectionTexts[i]->Show();
    }
    Layout();
    CollectionRowsGrid->Layout();
    RefreshControlStates();
}

namespace {
// Whether the screen point lies on a thumbnail or a caption field of the row.
bool OverShownCell(const wxPoint& screenPoint, const std::vector<wxBitmapButton*>& buttons,
                   const std::vector<wxTextCtrl*>& texts)
{
    // Both the pointer and the rectangles are in screen coordinates, so the parents of the
    // controls do not matter. Hidden cells do not count.
    for (size_t i = 0; i < buttons.size(); ++i)
        if ((buttons[i]->IsShown() && buttons[i]->GetScreenRect().Contains(screenPoint)) ||
            (i < texts.size() && texts[i]->IsShown() &&
             texts[i]->GetScreenRect().Contains(screenPoint)))
            return true;
    return false;
}
} // namespace

void Vardelo::OnCollectionWheel(wxMouseEvent& event)
{
    // The toolkit gives a wheel rolled over a thumbnail or a caption field to the box that
    // holds the row, as neither takes the wheel itself: the row scrolls while the pointer is
    // over one of its cells.
    if (!OverShownCell(wxGetMousePosition(), CollectionButtons, CollectionTexts)) {
        // Away from the cells the event is passed on, so other scrolling still works.
        event.Skip();
        return;
    }
    // A delta of at least 1 keeps the division below from dividing by zero.
    const int delta = std::max(event.GetWheelDelta(), 1);
    // Down and right go on through the collection, up and left back.
    const int sign = event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL ? 1 : -1;
    // Fine wheels and touchpads send less than a full notch at a time, so the turns are added up.
    // With a delta of 120, three downward turns of 50 give 50, 100 and 150: the first two do
    // nothing, the third makes one step and leaves 30 over.
    CollectionWheelRotation += sign * event.GetWheelRotation();
    const int steps = CollectionWheelRotation / delta;
    if (steps == 0)
        return;
    CollectionWheelRotation -= steps * delta;
    const int first = ScrolledCollectionStart(CollectionFirstShown,
                                              static_cast<int>(CollectionPicturePaths.size()),
                                              static_cast<int>(CollectionButtons.size()), steps);
    // At either end of the collection the start stays the same, and reloading the thumbnails is
    // spared.
    if (first == CollectionFirstShown)
        return;
    CollectionFirstShown = first;
    ShowCollectionPictures();
}

void Vardelo::OnCloseCollection(wxCommandEvent&)
{
    HideCollectionRows();
}

// One dialog serves two ends: its OK result shows the chosen collection and its delete result
// removes it. The values are copied into the dialog before it is shown and copied back afterwards.
void Vardelo::ChooseCollection(wxMouseEvent&)
{
    CorvaneChoice dialog(this, Translate("Corvane collections"));
    CorvaneChoiceDTX data;
    data.Anchor = CollectionBox->GetScreenPosition();
    data.CollectionsRoot = CollectionsFolder;
    data.NewFolderMode = false;
    dialog.Data.CopyFrom(data);
    LastResult = dialog.ShowModal();
    if (LastResult == wxID_CANCEL)
        return;
    data.CopyFrom(dialog.Data);
    if (data.ChosenFolder.empty())
        return;
    if (LastResult == wxID_OK) {
        ShowCollection(EnsureTrailingSeparator(data.ChosenFolder));
    } else if (LastResult == wxID_DELETE) {
        // The collections nested in it go with it: the user hears which before anything goes.
        const wxString chosen = EnsureTrailingSeparator(data.ChosenFolder);
        wxString nested;
        // Each nested folder is listed without the chosen folder's path: for "Trips/" a nested
        // "Trips/Alps" is listed as "Alps".
        for (const wxString& folder : ListCollectionFolders(chosen))
            nested << "\n" << folder.Mid(chosen.length());
        // The question is put only when something is nested, and a refusal ends the method with
        // nothing deleted.
        if (!nested.empty()
            && !AskBeforeDeleting(MessageTokens()
                                      .Star(PathLeaf(data.ChosenFolder))
                                      .X(nested)
                                      .Apply(Translate("The collection '*' holds further "
                                                       "collections, which are deleted with "
                                                       "it:x?\n\nDelete them all?")),
                                  CollectionFolderName))
            return;
        if (!DeleteCollection(CollectionsFolder, data.ChosenFolder))
            ShowMessage("The collection * could not be deleted completely",
                        MessageTokens().Star(PathLeaf(data.ChosenFolder)));
    }
}

// Makes a thumbnail of the pictures planned from the picture list, writes them to the folder made
// in the dialog and then shows that folder as the current collection.
void Vardelo::SaveToCollection(wxMouseEvent&)
{
    if (PictureList->GetCount() == 0) {
        PresentMessage(Translate("Please load portraits folder first"), CollectionFolderName, wxOK);
        return;
    }
    CorvaneChoice dialog(this, Translate("Corvane collections"));
    CorvaneChoiceDTX data;
    data.Anchor = CollectionBox->GetScreenPosition();
    data.CollectionsRoot = CollectionsFolder;
    data.NewFolderMode = true;
    dialog.Data.CopyFrom(data);
    LastResult = dialog.ShowModal();
    // Only a folder the dialog made receives thumbnails.
    if (LastResult != wxID_OK)
        return;
    HideCollectionRows();
    data.CopyFrom(dialog.Data);
    // Nothing is written unless the chosen folder lies inside the collections folder.
    if (data.ChosenFolder.empty() || !IsPathInside(data.ChosenFolder, CollectionsFolder))
        return;

    // The list is copied once, because entryIndex in the plan refers to positions in exactly this
    // array.
    const wxArrayString entries = PictureList->GetStrings();
    long failures = 0;
    for (const CollectionThumbnail& thumbnail : PlanCollectionThumbnails(entries)) {
        const wxImage picture =
            LoadPictureToShow(GetEntryPath(entries[thumbnail.entryIndex])).Image;
        // An unreadable picture is counted and passed over, so the others are still saved.
        if (!picture.IsOk()) {
            ++failures;
            continue;
        }
        const wxSize size = CollectionThumbnailSize(picture.GetSize());
        const wxImage small = picture.Scale(size.x, size.y, wxIMAGE_QUALITY_NORMAL);
        if (!SaveThumbnail(small, JoinPath(data.ChosenFolder,
                                           CollectionThumbnailName(thumbnail.number,
                                                                   thumbnail.caption))))
            ++failures;
    }
    // Failures to load and failures to save are told together in one message after the loop.
    if (failures > 0)
        ShowMessage("x? pictures? could not be saved in the collection",
                    MessageTokens().X(failures).Plural(failures));
    HideCollectionRows();
    // The folder is read back from disk, so the row shows what was really written.
    ShowCollection(data.ChosenFolder);
}
