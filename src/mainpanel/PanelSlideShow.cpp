// The slide show: its start screen, its start and what the panel does with its reports.
#include "mainpanel/Vardelo.h"

#include "acquire/FolderSelector.h"
#include "base/FileOperations.h"
#include "base/FileType.h"
#include "base/FolderRecords.h"
#include "base/UserMessage.h"
#include "platform/DirectoryListing.h"
#include "platform/Paths.h"
#include "settings/PicturePathAbbreviation.h"
#include "viewing/SlideShowWelcome.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// The list entry of a picture of search results: its event folder and its name, which the
// panel's entry paths read back.
bool FolderIsEmpty(const wxString& folder)
{
    std::vector<DirectoryEntry> entries;
    // Needs both a listing that succeeded and no entries. A folder that cannot be read counts as
    // not empty, so OnSlideShowReport does not offer to delete it.
    return ListDirectory(folder, entries) && entries.empty();
}

// The caption the start screen chose, which the shows keep until it is chosen again.
CaptionStyle CaptionOf(const AppData& settings)
{
    // The braces fill CaptionStyle by position, so these four must stay in the order caption,
    // date, colour, font size.
    return {settings.SuperposeCaption, settings.SuperposedPictureDate,
            settings.SuperposedCaptionColor, settings.SuperposedCaptionFontSize};
}

// The settings a show runs with: the panel's, with that caption.
AppData WithCaption(AppData settings, const CaptionStyle& caption)
{
    // The parameter is a copy: the caption chosen for the shows never reaches the panel's own
    // settings, which are saved at exit.
    settings.SuperposeCaption = caption.Caption;
    settings.SuperposedPictureDate = caption.Date;
    settings.SuperposedCaptionColor = caption.Colour;
    settings.SuperposedCaptionFontSize = caption.FontSize;
    return settings;
}

} // namespace

// Fills SlideShowData, then either goes through the start screen or, with one picture selected,
// straight to StartSlideShow. From the start screen, wxID_YES leads to the picture matrix instead
// of the show.
void Vardelo::OnSlideShow(wxCommandEvent&)
{
    // One show at a time: StartSlideShow sets this pointer and OnSlideShowReport clears it when
    // the show is over.
    if (SlideShowWindow)
        return;
    SlideShowData->Database = &Master.Database();
    SlideShowData->Mode = 0;
    wxArrayInt selection;
    const int selected = PictureList->GetSelections(selection);
    // Exactly one selected row becomes the start picture. With row 4 alone selected the show
    // starts at 4; with rows 2 and 5, or none, the value is -1 and the start screen comes first.
    int startIndex = selected == 1 ? selection[0] : -1;

    const wxString field = FolderField->GetValue();
    if (QueryResultsShown) {
        // Search results come from several places, so no folder stands behind them. The empty path
        // keeps OnSlideShowReport from offering a folder for deletion or opening one afterwards.
        ShowsRealFolder = false;
        SlideShowData->FolderName = "Virtual Folder";
        SlideShowData->FolderText = field;
        SlideShowFolderPath.clear();
    } else {
        TakeListedFolderForViewers();
    }
    if (ListState.Paths().IsEmpty())
        return;
    SlideShowData->Matrix = nullptr;
    SlideShowData->NoMatrix = true;
    if (startIndex == -1) {
        LastResult = ShowSlideShowWelcome(MatrixRows, Master.Current(),
                                          static_cast<int>(ListState.Paths().GetCount()));
        if (LastResult == wxID_CANCEL)
            return;
        SlideShowData->StartIndex = -1;
        if (LastResult == wxID_YES) {
            SlideShowData->Rows = MatrixRows;
            OpenPictureMatrix(FolderField->GetValue(), ShowsRealFolder);
            return;
        }
    } else {
        // Takes the place of the start screen's answer. The caption style and row count stay as
        // the start screen last left them.
        LastResult = wxID_OK;
        SlideShowData->StartIndex = startIndex;
    }
    StartSlideShow();
}

// Makes the panel's path list match the folder listed now, for a show or a matrix opened from it.
void Vardelo::TakeListedFolderForViewers()
{
    ShowsRealFolder = true;
    const wxString field = FolderField->GetValue();
    // The test for an empty master folder is needed because every text contains the empty string:
    // without it, any field text would be cut to its leaf.
    if (!Master.Current().empty() && field.Contains(Master.Current())) {
        FolderField->SetValue(PathLeaf(field));
        Refresh();
    }
    const wxString folderText = FolderField->GetValue();
    // Rebuilt from the list entries, one path for each, in place of whatever the path list held
    // before.
    ListState.ClearPaths();
    for (const wxString& entry : ListEntries())
        ListState.AddPath(GetEntryPath(entry));
    SlideShowData->FolderName = EnsureTrailingSeparator(folderText);
    SlideShowData->FolderText = folderText;
    // Kept apart from the names above, which come from the field and may be only a leaf.
    // OnSlideShowReport needs a path it can test on disk, open again or delete.
    SlideShowFolderPath = ShownFolderPath();
}

// Shows a folder picked in a dialog without listing it in the panel first. The checks run in the
// order master folder, file type, files on disk, start screen; SlideShowData is filled only after
// the last of them passes.
void Vardelo::OnDirectSlideShow(wxCommandEvent&)
{
    if (SlideShowWindow)
        return;
    QueryResultsShown = false;
    if (Master.Local().empty()) {
        // The settings dialog is the chance to name a master folder; if there is still none
        // afterwards, there is nothing to choose from.
        EditSettings(false);
        if (Master.Local().empty())
            return;
    }
    FolderSelectorDTX& selector = *FolderSelectorData;
    selector = FolderSelectorDTX();
    selector.MasterFolder = Master.RemoteMode() ? RemoteMasterFolder : Master.Current();
    selector.Years = &YearList;
    selector.Font = PanelFont;
    {
        FolderSelector dialog(this, Translate("Picture folder selector"));
        dialog.Data.CopyFrom(selector);
        if (dialog.ShowModal() == wxID_CANCEL)
            return;
        // Copied out before the block ends, as the dialog and its Data go with it.
        selector.CopyFrom(dialog.Data);
    }
    const wxString folder = EnsureTrailingSeparator(selector.ChosenPath);
    if (selector.ChosenYear == "Drop")
        ShowMessage("4352");
    YearButton->SetLabel(selector.ChosenYear);
    // The list still shows its own folder: a show that does not start leaves what the panel
    // knows of that folder as it was.
    const wxString listedFileType = ShownFileType;
    const bool listedEmailFolder = EmailFolderShown;
    // Each return between here and the accepted start screen has to call this first, as the lines
    // below overwrite both values for the picked folder.
    const auto refuse = [&] {
        ShownFileType = listedFileType;
        EmailFolderShown = listedEmailFolder;
    };
    const size_t email = folder.find("Email");
    if (email != wxString::npos && email > 0)
        EmailFolderShown = true;

    try {
        wxString outdated;
        ShownFileType = GetFolderFileType(Master.Database(), folder, &outdated);
        if (!outdated.empty())
            ShowTranslatedMessage(outdated);
    } catch (const wxSQLite3Exception& failure) {
        refuse();
        TellDatabaseFailure(failure);
        return;
    }
    if (ShownFileType.empty()) {
        refuse();
        ShowMessage("No pictures in folder 'x?'.\nCheck its subfolders",
                    MessageTokens().X(StripTrailingSeparator(folder)));
        return;
    }
    if (ShownFileType != MainFileType) {
        wxString text = Translate("Slide show not available for pictures of type 'x'");
        // The type goes into the text before refuse(), which puts the listed folder's type back
        // into ShownFileType.
        text.Replace("'x'", "'" + ShownFileType + "'");
        refuse();
        PresentMessage(text, wxString(), wxOK);
        return;
    }
    // The folder's own JPEG files in name order (the disk lists them in no useful order).
    std::vector<DirectoryEntry> entries;
    ListState.ClearPaths();
    if (ListDirectory(folder, entries)) {
        for (const DirectoryEntry& entry : entries) {
            // Entries starting with a dot are skipped. The folder already ends in a separator, so
            // adding the name gives the full path.
            if (!entry.isFolder && !entry.name.StartsWith(".")
                && IsMainTypeFile(entry.name))
                ListState.AddPath(folder + entry.name);
        }
    }
    if (ListState.Paths().IsEmpty()) {
        refuse();
        ShowMessage("No pictures in folder 'x?'.\nCheck its subfolders",
                    MessageTokens().X(StripTrailingSeparator(folder)));
        return;
    }
    LastResult = ShowSlideShowWelcome(MatrixRows, folder,
                                      static_cast<int>(ListState.Paths().GetCount()));
    if (LastResult == wxID_CANCEL) {
        refuse();
        return;
    }
    ShowsRealFolder = true;
    SlideShowData->Database = &Master.Database();
    SlideShowData->StartIndex = -1;
    SlideShowData->Matrix = nullptr;
    SlideShowData->NoMatrix = true;
    SlideShowData->FolderName = folder;
    SlideShowData->FolderText = PathLeaf(folder);
    SlideShowFolderPath = folder;
    if (LastResult == wxID_YES)
        OpenPictureMatrix(folder, true);
    else
        StartSlideShow();
}

// Runs the start screen and returns its answer. Both callers act on it: cancel stops, wxID_YES
// opens the matrix, anything else starts the show.
int Vardelo::ShowSlideShowWelcome(int rows, const wxString&, int pictureCount)
{
    SlideShowWelcomeDTX data;
    data.PictureCount = pictureCount;
    data.Rows = rows;
    // Only the AppData part of the panel is copied. The screen therefore opens with the caption
    // from the panel's settings, not with the one chosen for the previous show.
    data.Settings = static_cast<const AppData&>(*this);
    data.CaptionFont = SuperposedCaptionFont;
    data.MinCaptionSize = CaptionFontSizeMin;
    SlideShowWelcome dialog(this, SlideShowWelcome::DialogId, Translate("Vardelo Slide Show"));
    dialog.Data.CopyFrom(data);
    dialog.TransferDataToWindow();
    const int result = dialog.ShowModal();
    LastResult = result;
    if (result != wxID_CANCEL) {
        data.CopyFrom(dialog.Data);
        // Taken for the show and for the matrix alike; after a cancel both values stay as they
        // were.
        MatrixRows = data.Rows;
        SlideShowCaptionStyle = CaptionOf(data.Settings);
    }
    return result;
}

void Vardelo::StartSlideShow()
{
    // Cleared before the window exists, because OnSlideShowReport only ever adds to these flags:
    // one left from the last show would count as a change in this one.
    ShowChanges.Ended = false;
    ShowChanges.Deleted = false;
    ShowChanges.Moved = false;
    AllPicturesDeleted = false;

    SlideShowDTX& data = *SlideShowData;
    data.Settings = WithCaption(*this, SlideShowCaptionStyle);
    data.CaptionFont = SuperposedCaptionFont;
    data.MinCaptionSize = CaptionFontSizeMin;
    // The window covers the display the panel is on, in the toolkit's logical pixels.
    const int display = wxDisplay::GetFromWindow(this);
    // A panel that lies on no display gives wxNOT_FOUND; the first display is used then.
    data.WindowSize = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display))
                          .GetGeometry()
                          .GetSize();
    data.Ended = false;
    data.AllDeleted = false;
    data.Deleted = false;
    data.Moved = false;
    data.RealFolder = ShowsRealFolder;
    data.Pictures = ListState.Paths();
    data.Rows = MatrixRows;
    data.Mode = 0;
    if (!data.Database)
        data.Database = &Master.Database();
    data.MasterFolder = Master.Current();

    auto* show = new SlideShow(this, wxString(), wxPoint(0, 0), data.WindowSize);
    SlideShowWindow = show;
    // The show works on its own Data. SlideShowData keeps the pictures as they were at the start,
    // and OnSlideShowReport compares the panel's list with them to see whether it was replaced
    // meanwhile.
    show->Data.CopyFrom(data);
    // Awaited before the window is shown, so that no report can come before its handler is in
    // place.
    Reports.Await(Viewer::SlideShow, show->Report, [this] { OnSlideShowReport(); });
    SetCursor(wxCursor(wxCURSOR_ARROW));
    show->Show();
    RefreshControlStates();
}

// May run several times for one show: until the show has ended it only collects the flags. The
// last run brings the panel up to date and destroys the window.
void Vardelo::OnSlideShowReport()
{
    SlideShow* show = SlideShowWindow;
    // Its own dialogs and handlers return before the show may go: the report comes again then.
    if (show && show->Busy()) {
        show->Report.Send();
        return;
    }
    SetCursor(wxCursor(wxCURSOR_ARROW));
    if (show) {
        const SlideShowDTX& data = show->Data;
        // Joined with the earlier value, so that a deletion told in one report is not lost when a
        // later one brings false.
        ShowChanges.Ended = ShowChanges.Ended || data.Ended;
        ShowChanges.Deleted = ShowChanges.Deleted || data.Deleted;
        ShowChanges.Moved = ShowChanges.Moved || data.Moved;
        AllPicturesDeleted = AllPicturesDeleted || data.AllDeleted;
    }
    // A window destroyed from elsewhere counts as ended.
    if (!ShowChanges.Ended && show)
        return;
    Reports.Forget(Viewer::SlideShow);
    // The show's list comes back unless the panel's was replaced meanwhile.
    if (show && (ShowChanges.Deleted || ShowChanges.Moved) &&
        ListState.Paths() == SlideShowData->Pictures)
        ListState.SetPaths(show->Data.Pictures);
    if (ShowChanges.Deleted || ShowChanges.Moved || AllPicturesDeleted)
        Master.NoteChange();

    const wxString folder = ShowsRealFolder ? SlideShowFolderPath : wxString();
    if (AllPicturesDeleted) {
        PictureList->Clear();
        ListState.ClearPaths();
        Refresh();
        // Files other than pictures keep the folder: the question comes only when nothing at all
        // is left in it.
        if (!folder.empty() && FolderIsEmpty(folder)) {
            wxString removal = Translate("Delete folder '*'?");
            // The line above it already names the folder, so "Delete folder '*'?" becomes "Delete
            // folder?". The second replacement serves a translation with no space before the
            // quoted star.
            removal.Replace(" '*'", wxString());
            removal.Replace("'*'", wxString());
            const wxString question = MessageTokens()
                                          .X(StripTrailingSeparator(folder))
                                          .Apply(Translate("No pictures in folder 'x?'"))
                                      + "\n" + removal;
            if (AskBeforeDeleting(question, wxString()))
                RemoveEmptiedFolderShown(StripTrailingSeparator(folder));
        }
        SetControlsState(ControlState::MasterFolderOpen);
        UiState = ControlState::MasterFolderOpen;
    } else if (PictureList->IsEmpty() || ShowChanges.Deleted || ShowChanges.Moved) {
        // Also reached with no change when the panel's list is empty, as after a direct show with
        // nothing listed: the folder just shown is then opened in the panel.
        ShowChanges.Deleted = false;
        ShowChanges.Moved = false;
        FirstCaptionText->Clear();
        // A preview still on its way belongs to the list that goes.
        Previews.Generations[0].Advance();
        if (ShowsRealFolder) {
            // Opened afresh, so that the list, its numbers and the current folder agree with
            // the disk.
            if (!folder.empty() && wxFileName::DirExists(folder))
                OpenPictureFolder(folder);
            SetControlsState(ControlState::FolderOpened);
            UiState = ControlState::FolderOpened;
        } else {
            // The path list already holds what the show left of the results, so the entries are
            // made from it, shortened against the base master folder.
            PictureList->Clear();
            for (const wxString& path : ListState.Paths())
                PictureList->Append(AbbreviateFolderPath(BaseMasterFolder, path));
            CountField->SetValue(wxString::Format("%d", static_cast<int>(ListState.Paths().GetCount())));
            CountField->Show();
            FilesLabel->SetLabel(MessageTokens().Star(ShownFileType).Apply(Translate("* files\nin folder:")));
            FilesLabel->Show();
            SetControlsState(ControlState::QueryResults);
            UiState = ControlState::QueryResults;
        }
    }
    // Comes last because the show's Data is read above. Clearing the pointer afterwards lets the
    // next show start.
    if (show)
        show->Destroy();
    SlideShowWindow = nullptr;
}
