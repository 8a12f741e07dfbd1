// Choosing a folder, a year or a search, and showing what was found.
#include "mainpanel/Vardelo.h"

#include "acquire/FolderSelector.h"
#include "base/EventFolder.h"
#include "base/FileType.h"
#include "base/FolderRecords.h"
#include "base/IgnoredFiles.h"
#include "base/PictureDatabase.h"
#include "base/PictureNames.h"
#include "base/UnrecordedFolder.h"
#include "base/UserMessage.h"
#include "mainpanel/ControlIds.h"
#include "platform/DirectoryListing.h"
#include "platform/Paths.h"
#include "search/FoldersList.h"
#include "search/Query.h"
#include "search/YearSelector.h"
#include "settings/PicturePathAbbreviation.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// Kept untranslated here: the places that use these two texts pass them through Translate when
// they set the tooltip.
const char* EventFolderTip = "Left click: Open\nRight click: Rename\nSHIFT+Left click: Remove";
const char* SubFolderTip = "Left click: Go to parent folder\nSHIFT+Left click: Remove folder";

} // namespace

// The dialog works on a copy of FolderSelectorData, which is written back on OK alone, so after a
// cancel the caller finds its own values unchanged.
int Vardelo::RunFolderSelector(const wxString& title)
{
    FolderSelector dialog(this, title);
    dialog.Data.CopyFrom(*FolderSelectorData);
    const int code = dialog.ShowModal();
    if (code == wxID_OK)
        FolderSelectorData->CopyFrom(dialog.Data);
    return code;
}

// Has two ways. From an e-mail, type or originals view it steps back to the event folder without
// asking; otherwise it runs the folder dialog, records the chosen folder if it has no row yet, and
// shows it.
void Vardelo::SelectFolder(const wxString& yearLabel, const wxString& presetFolder)
{
    if (Master.Local().empty()) {
        EditSettings(false);
        // The settings are offered once; if there is still no local master folder afterwards,
        // there is nothing to choose from.
        if (Master.Local().empty())
            return;
    }
    // Remembered because the flag is cleared right away, while a cancelled dialog or a folder that
    // could not be recorded has to bring the results back.
    const bool queryResultsWereShown = QueryResultsShown;
    QueryResultsShown = false;
    ClearPictureViews();

    if (EmailFolderShown || TypeFolderShown || OriginalFolderShown) {
        // Only these two views have CurrentFolder set to the sub-folder itself. In the e-mail view
        // it already names the event folder, and going to the parent would climb one level too
        // far.
        if (TypeFolderShown || OriginalFolderShown) {
            CurrentFolder = ParentFolder(CurrentFolder);
            ShownFileType = MainFileType;
            CurrentExtension = MainExtension;
            FolderButton->SetToolTip(Translate(EventFolderTip));
        }
        EmailFolderShown = TypeFolderShown = OriginalFolderShown = false;
        ShowListOrder(true);
        OpenPictureFolder(CurrentFolder);
    } else {
        wxString preset = presetFolder;
        // A folder given by the caller comes first. The current one is offered only while it still
        // exists on disk, so the dialog does not start at a deleted folder.
        if (preset.empty() && !CurrentFolder.empty() && wxFileName::DirExists(CurrentFolder))
            preset = CurrentFolder;
        const wxString labelBefore = YearButton->GetLabel();
        const wxString root = Master.RemoteMode() ? RemoteMasterFolder : Master.Current();
        FolderSelectorData->MasterFolder = root;
        FolderSelectorData->Database = &Master.Database();
        FolderSelectorData->PresetYear = yearLabel;
        FolderSelectorData->ChosenPath = preset;
        FolderSelectorData->ChosenYear.clear();
        FolderSelectorData->Years = &YearList;
        FolderSelectorData->AnyLevel = false;
        FolderSelectorData->AllowNewFolder = false;
        FolderSelectorData->Font = PanelFont;
        FolderSelectorData->Title = Translate("Select a folder");
        if (RunFolderSelector(Translate("Picture folder selector")) != wxID_OK) {
            if (queryResultsWereShown) {
                // The results stay in the list.
                QueryResultsShown = true;
                // OnYear puts the new year on the button before it calls this method, so
                // labelBefore would already hold that year. The label saved by OnYear is the one
                // that belongs to the results.
                YearButton->SetLabel(FolderSearch.SavedYearLabel);
            } else {
                YearButton->SetLabel(labelBefore);
                // Leaves CurrentFolder as it was if that was the preset; it becomes empty when the
                // folder no longer exists and the caller gave none.
                CurrentFolder = preset;
            }
            Refresh();
            return;
        }
        const wxString chosenYear = FolderSelectorData->ChosenYear;
        const wxString chosen = EnsureTrailingSeparator(FolderSelectorData->ChosenPath);
        // The chosen path is tested again after the dialog: it must lie inside the root that was
        // offered and still be there.
        if (!IsPathInside(chosen, root) || !wxFileName::DirExists(chosen)) {
            ShowMessage("Folder not available");
            return;
        }
        YearButton->SetLabel(chosenYear);

        // Until the chosen folder is recorded, the shown one stays as it is.
        const auto keepShown = [&] {
            // The label and the flag are all that has to be put back, because CurrentFolder and
            // its index are set only after the recording has succeeded.
            YearButton->SetLabel(labelBefore);
            QueryResultsShown = queryResultsWereShown;
        };
        int chosenIndex = -1;
        try {
            chosenIndex = GetFolderIndexInside(Master.Database(), chosen, Master.Current());
            // -1 means that the folder has no row. A folder that has one is opened without its
            // files being read here.
            if (chosenIndex == -1) {
                // The folder's own files only: its sub-folders have rows of their own.
                std::vector<DirectoryEntry> entries;
                ListDirectory(chosen, entries);
                std::vector<wxString> names;
                // Sub-folders, links and ignored names are left out, so that the recording gets
                // only the plain files lying directly in the folder.
                for (const DirectoryEntry& e : entries)
                    if (!e.isFolder && !e.isLink && !IsIgnoredFileName(e.name))
                        names.push_back(e.name);
                const FolderRecording recording =
                    RecordUnrecordedFolder(Master.Database(), Master.Current(), chosen, names);
                if (!recording.Recorded()) {
                    keepShown();
                    ShowTranslatedMessage(NotOpenedText(recording, chosen));
                    return;
                }
                // These are remarks on a recording that succeeded, so the folder is opened after
                // they have been told.
                for (const wxString& told : recording.told)
                    ShowTranslatedMessage(told);
                chosenIndex = recording.index;
                Master.NoteChange();
            }
        } catch (const wxSQLite3Exception& failure) {
            keepShown();
            TellDatabaseFailure(failure);
            return;
        }
        // The number and its text are set together, since both stand for the same folder. The cast
        // makes the argument match %ld whatever the width of the index type.
        CurrentFolderIndex = chosenIndex;
        CurrentFolderIndexText = wxString::Format("%ld", static_cast<long>(CurrentFolderIndex));
        const wxString path = StripTrailingSeparator(chosen);
        ShowListOrder(true);
        // Must come before OpenPictureFolder: it settles the kind of view, the file type and the
        // extension for the folder about to be listed.
        TakeShownFolder(path);
        CaptionField->Clear();
        OpenPictureFolder(path);
    }

    UiState = ShownListState();
    SetControlsState(UiState);
}

// Derives the whole view state from the path. The three flags are cleared first and at most one is
// set: /m/trip/Email gives the e-mail flag with CurrentFolder /m/trip/, while a type folder stays
// CurrentFolder itself. An ordinary folder keeps the main type and no flag.
void Vardelo::TakeShownFolder(const wxString& folder)
{
    const wxString path = StripTrailingSeparator(folder);
    const wxString last = PathLeaf(path);
    EmailFolderShown = TypeFolderShown = OriginalFolderShown = false;
    CurrentFolder = path;
    ShownFileType = MainFileType;
    CurrentExtension = MainExtension;
    // A type view only for a folder that holds files of its type: a folder of the user's
    // ("best", "SELECTS") lists its pictures as a folder of its own.
    if (IsTypeFolderOnDisk(path)) {
        ShownFileType = PictureExtension(last);
        CurrentExtension = "." + ShownFileType;
        TypeFolderShown = true;
    } else if (last == OriginalFolderName) {
        ShownFileType = OriginalFolderName;
        // Originals of the main type and of the raw type are kept in the same folder, so no single
        // extension stands for it.
        CurrentExtension.clear();
        OriginalFolderShown = true;
    } else if (last == EmailFolderName) {
        // The e-mail copies are shown as the event folder's: their entries map into it.
        CurrentFolder = ParentFolder(path);
        EmailFolderShown = true;
    }
    const bool subFolder = TypeFolderShown || OriginalFolderShown || EmailFolderShown;
    FolderButton->SetToolTip(Translate(subFolder ? SubFolderTip : EventFolderTip));
    // Left with a separator at the end on each path; OnFolderLeftUp relies on that when it appends
    // the name of the e-mail folder.
    CurrentFolder = EnsureTrailingSeparator(CurrentFolder);
}

void Vardelo::OpenFoundFolder(const wxString& folder)
{
    // A found folder is an ordinary folder view: export and e-mail treat it as one.
    QueryResultsShown = false;
    TakeShownFolder(folder);
    const wxString event = PathLeaf(StripTrailingSeparator(CurrentFolder));
    // A folder named "2019-05 Sea" puts "2019" on the button; a name without a year leaves the
    // label as it is.
    if (HasYearPrefix(event))
        YearButton->SetLabel(event.Left(4));
    // Opens the folder that was found and not CurrentFolder: for an "Email" folder TakeShownFolder
    // has moved CurrentFolder to the parent.
    OpenPictureFolder(StripTrailingSeparator(folder));
    UiState = ShownListState();
    SetControlsState(UiState);
    // The viewers show the pictures of an event folder, as its slide show button does.
    if (UiState != ControlState::FolderOpened || SlideShowWindow || ShownFileType != MainFileType ||
        PictureList->IsEmpty())
        return;
    TakeListedFolderForViewers();
    if (ListState.Paths().IsEmpty())
        return;
    SlideShowData->Database = &Master.Database();
    SlideShowData->Matrix = nullptr;
    SlideShowData->NoMatrix = true;
    SlideShowData->StartIndex = -1;
    // Display and MatrixRows were stored by RunQuery, as this method may run long after the search
    // dialog has gone, when a folder is picked in the list of results.
    if (FolderSearch.Display == 1) {
        StartSlideShow();
    } else {
        SlideShowData->Rows = MatrixRows;
        OpenPictureMatrix(FolderField->GetValue(), true);
    }
}

void Vardelo::OnYear(wxCommandEvent&)
{
    // Saved before anything changes the label; a cancelled year dialog puts it back below, and
    // SelectFolder uses it when search results stay shown.
    FolderSearch.SavedYearLabel = YearButton->GetLabel();
    if (Master.Local().empty()) {
        EditSettings(false);
        if (Master.Local().empty())
            return;
    }
    FolderSearch.YearData->Years = YearList;
    // Places the dialog to the lower right of the button: at (20, 100) with a size of 80 x 30 the
    // corner is (110, 158). GetPosition counts from the parent, so the parent has to do the
    // conversion to screen coordinates.
    const wxPoint corner = YearButton->GetPosition()
                           + wxPoint(YearButton->GetSize().x + 10, YearButton->GetSize().y + 28);
    FolderSearch.YearData->Anchor = YearButton->GetParent()->ClientToScreen(corner);
    {
        YearSelector dialog;
        dialog.Create(this, Translate("Year selection"));
        dialog.Data.CopyFrom(*FolderSearch.YearData);
        if (dialog.ShowModal() == wxID_OK) {
            FolderSearch.YearData->CopyFrom(dialog.Data);
            YearButton->SetLabel(FolderSearch.YearData->ChosenYear);
            // With a flag still set SelectFolder would step back to the event folder and not ask.
            // Clearing CurrentFolder keeps the old folder from becoming the preset for the new
            // year.
            EmailFolderShown = TypeFolderShown = OriginalFolderShown = false;
            CurrentFolder.clear();
            SelectFolder(FolderSearch.YearData->ChosenYear, wxString());
        } else {
            YearButton->SetLabel(FolderSearch.SavedYearLabel);
        }
    }
    QueryButton->SetLabel(Translate("Query"));
    SettingsButton->SetToolTip(Translate("Left click - Settings\nRight click - Pictures base maintenance"));
    if (MasterFolderChoices.GetCount() >= 2)
        MasterFolderCombo->SetValue(MasterFolderChoices[0]);
    RefreshControlStates();
}

void Vardelo::OnFolderLeftUp(wxMouseEvent& event)
{
    // Removing needs Shift and no other modifier key; all other clicks take the harmless way and
    // open the selector.
    const bool shiftAlone = event.ShiftDown() && !event.ControlDown() && !event.AltDown()
                            && !event.MetaDown();
    if (!shiftAlone) {
        // ChangeValue sends no text event, so putting the hint back does not look like typing.
        PrefixField->ChangeValue(PrefixHint);
        SelectFolder(YearButton->GetLabel(), wxString());
    } else {
        const wxString field = FolderField->GetValue();
        // While search results are shown, the field holds their title and not a folder that could
        // be deleted.
        if (field.empty() || QueryResultsShown)
            return;
        // In the e-mail view CurrentFolder is the event folder, so the name is appended; otherwise
        // the whole event folder would be handed to RemoveFolder.
        const wxString folder = EmailFolderShown ? CurrentFolder + EmailFolderName : CurrentFolder;
        const wxString question = MessageTokens().Star(field).Apply(Translate("Delete folder '*'?"));
        // Cancel is the default button, so pressing Enter by habit deletes nothing.
        if (PresentMessage(question, wxEmptyString, wxOK | wxCANCEL | wxCANCEL_DEFAULT) != wxOK)
            return;
        RemoveFolder(folder);
    }
    UiState = ControlState::FolderOpened;
    SetControlsState(ControlState::FolderOpened);
}

// Runs the search dialog and shows what it found. Pictures come first and become a virtual folder,
// listed as paths or opened in a viewer; without pictures, a single folder is opened at once, and
// several go into a window whose choices arrive through OnQueryResultReport.
void Vardelo::RunQuery(wxMouseEvent&)
{
    if (UiState == ControlState::AllSelected)
        ResetSelection();
    // A list of an earlier search goes first, or its folders would open under the new one.
    Reports.Forget(Viewer::FoundFolders);
    // The report is forgotten before the window is destroyed, so that nothing more is awaited from
    // a window that is going away.
    if (FolderSearch.ListWindow)
        FolderSearch.ListWindow->Destroy();
    FolderSearch.ListWindow = nullptr;

    if (!HasSubFolders(Master.Current())) {
        // The index may be negative or past the end of the combo box; the path of the master
        // folder then stands in for the name.
        const wxString tree = MasterFolderIndex >= 0
                                      && MasterFolderIndex < static_cast<int>(MasterFolderCombo->GetCount())
                                  ? MasterFolderCombo->GetString(static_cast<unsigned>(MasterFolderIndex))
                                  : Master.Current();
        wxString text = Translate("No pictures for '?'");
        text.Replace("?", tree);
        ShowTranslatedMessage(text);
        return;
    }
    // The dialog fills lists of its own: a cancelled search leaves the shown ones alone.
    wxArrayString folderWords, captionWords, picturePaths, foundFolders;
    QueryDTX data;
    data.TreeName = MasterFolderCombo->IsShown() ? MasterFolderCombo->GetValue() : wxString();
    data.Database = &Master.Database();
    data.TreeRoot = Master.Current();
    data.FileTypes = FileTypeList;
    data.Years = YearList;
    data.Trees = MasterFolderChoices;
    // These four point at the local lists. That holds because the dialog is modal and ends within
    // this method; the results are copied into the members after OK.
    data.FolderWords = &folderWords;
    data.CaptionWords = &captionWords;
    data.PictureResults = &picturePaths;
    data.FolderResults = &foundFolders;
    data.NoCaption = false;

    Query dialog(this, Translate("Query"));
    dialog.Data.CopyFrom(data);
    if (dialog.ShowModal() != wxID_OK)
        return;
    data.CopyFrom(dialog.Data);
    PictureList->Clear();
    ClearPictureViews();
    ListState.SetPaths(picturePaths);
    ShownSearch = data.Criteria;
    ShownSearchRoots = data.SearchedRoots;
    FoundFolders = foundFolders;
    FolderWords = folderWords;
    CaptionWords = captionWords;
    VirtualFolderMode = data.NoCaption;
    ShownFileType = data.FileType;
    CurrentExtension = "." + ShownFileType;
    EntryCount = static_cast<int>(ListState.Paths().GetCount());

    if (!ListState.Paths().IsEmpty()) {
        // With range label "2019", folder words "trip" and "sea" and caption word "dog", the
        // untranslated title reads "Virtual folder for:2019  trip  sea +   dog".
        VirtualFolderTitle = Translate("Virtual folder for:") + data.RangeLabel;
        if (FolderWords.IsEmpty())
            VirtualFolderTitle += "  " + Translate("(All folders)");
        for (const wxString& word : FolderWords)
            VirtualFolderTitle += "  " + word;
        if (!CaptionWords.IsEmpty()) {
            VirtualFolderTitle += " + ";
            for (const wxString& word : CaptionWords)
                VirtualFolderTitle += "  " + word;
        }
        FolderField->ChangeValue(VirtualFolderTitle);
        // Files of other types, and results with NoCaption set, are listed by their shortened
        // paths; the rest open in the slide show or the thumbnails.
        if (ShownFileType != MainFileType || VirtualFolderMode) {
            wxArrayString shown;
            for (const wxString& path : ListState.Paths())
                shown.Add(AbbreviateFolderPath(BaseMasterFolder, path));
            PictureList->Append(shown);
        } else {
            Refresh();
            ShowsRealFolder = false;
            SlideShowData->Matrix = nullptr;
            SlideShowData->NoMatrix = true;
            SlideShowData->FolderName = FolderField->GetValue() + PathSeparator();
            SlideShowData->FolderText = FolderField->GetValue();
            if (data.DisplayMode == 1) {
                SlideShowData->StartIndex = 0;
                StartSlideShow();
            } else {
                MatrixRequest = MatrixClosed = AllPicturesDeleted = false;
                SlideShowData->StartIndex = -1;
                SlideShowData->Rows = MatrixRows = data.ThumbnailRows;
                OpenPictureMatrix(FolderField->GetValue() + PathSeparator(), false);
            }
        }
        QueryResultsShown = true;
        FilesLabel->SetLabel(MessageTokens().Star(ShownFileType).Apply(Translate("* files\nin folder:")));
        FilesLabel->Show();
        // Replaces the number of pictures found, set further up, by the number of entries now in
        // the list, which can be smaller while a viewer is still to fill it.
        EntryCount = static_cast<int>(PictureList->GetCount());
        // A viewer opened on the results fills the list when it ends; the count is the found one.
        CountField->SetValue(wxString::Format("%d", static_cast<int>(ListState.Paths().GetCount())));
        CountField->Show();
        Refresh();
        UiState = ControlState::QueryResults;
        SetControlsState(ControlState::QueryResults);
        return;
    }

    ShownFileType = MainFileType;
    CurrentExtension = MainExtension;
    // Kept in members for OpenFoundFolder, which runs either right below or later, once for each
    // folder chosen in the list.
    FolderSearch.Display = data.DisplayMode;
    MatrixRows = data.ThumbnailRows;
    if (FoundFolders.GetCount() == 1) {
        OpenFoundFolder(FoundFolders[0]);
    } else if (FoundFolders.GetCount() >= 2) {
        FolderSearch.Names.Clear();
        FolderSearch.Choice = FolderSearch.LastChoice = -1;
        // Sorted before the names are taken, so that name number i belongs to folder number i.
        // Sorting afterwards would make a choice open the wrong folder.
        FoundFolders.Sort();
        for (const wxString& folder : FoundFolders)
            FolderSearch.Names.Add(PathLeaf(folder));
        auto* list = new FoldersList;
        list->Create(this, FoldersList::DialogId, Translate("Folders for"), wxDefaultPosition,
                     wxSize(400, 300));
        // The window is not modal and outlives this method, so it gets the addresses of members.
        // It writes the choice into FolderSearch.Choice, where OnQueryResultReport reads it.
        list->Data.FolderNames = &FolderSearch.Names;
        list->Data.SelectedIndex = &FolderSearch.Choice;
        list->Data.TitleWords = &FolderWords;
        list->Data.Anchor = ClientToScreen(wxPoint(GetSize().x, GetSize().y));
        FolderSearch.ListWindow = list;
        // Set up before the window is shown, so that the first choice made there already has its
        // handler.
        Reports.Await(Viewer::FoundFolders, list->Report, [this] { OnQueryResultReport(); });
        list->Show();
    }
}

void Vardelo::OnQueryResultReport()
{
    // This value ends the waiting for further reports and opens no folder.
    if (FolderSearch.Choice == -1000) {
        Reports.Forget(Viewer::FoundFolders);
        return;
    }
    // A repeated report of the same choice is passed over, as are negative and too large numbers:
    // with three folders found, 2 opens the last and 3 is ignored.
    if (FolderSearch.Choice == FolderSearch.LastChoice || FolderSearch.Choice < 0
        || FolderSearch.Choice >= static_cast<int>(FoundFolders.GetCount()))
        return;
    // Remembered before the folder is opened, so that a report coming in meanwhile with the same
    // choice does not open it a second time.
    FolderSearch.LastChoice = FolderSearch.Choice;
    PictureList->SetFocus();
    OpenFoundFolder(FoundFolders[static_cast<size_t>(FolderSearch.Choice)]);
}
