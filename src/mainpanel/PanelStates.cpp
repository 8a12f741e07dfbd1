// The enabled, shown and labelled state of the controls for each UI state.
#include "mainpanel/Vardelo.h"

#include "base/EventFolder.h"
#include "base/UserMessage.h"
#include "mainpanel/ControlStates.h"
#include "platform/Paths.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

ControlState Vardelo::ShownListState() const
{
    if (QueryResultsShown)
        return ControlState::QueryResults;
    if (OriginalFolderShown)
        return ControlState::OriginalFolder;
    if (EmailFolderShown)
        return ControlState::EmailFolder;
    return ControlState::FolderOpened;
}

ControlStateInputs Vardelo::ControlInputs() const
{
    ControlStateInputs in;
    in.masterFolderEntries = static_cast<int>(MasterFolderCombo->GetCount());
    in.captionsEntries = static_cast<int>(CaptionsCombo->GetCount());
    in.listEntries = static_cast<int>(PictureList->GetCount());
    in.captionEmpty = CaptionField->IsEmpty();
    in.prefixEmpty = PrefixField->IsEmpty();
    in.prefixIsHint = PrefixField->GetValue() == PrefixHint;
    // A count of none, left by copies taken back, offers nothing to send.
    in.emailCountEmpty = EmailCountField->IsEmpty() || EmailCountField->GetValue() == "0";
    in.listInNameOrder = ListState.InNameOrder();
    in.remoteReachable = RemoteReachable;
    in.allSelected = ListState.AllSelected();
    in.firstSelectedIndex = ListState.FirstSelected();
    in.lastSelectedIndex = ListState.LastSelected();
    in.shownFileType = ShownFileType;
    in.mainFileType = MainFileType;
    in.originalFolderName = OriginalFolderName;
    in.rawType = RawType;
    in.jpgEditor = JpgEditor;
    in.rawEditor = RawEditor;
    in.originalFolderShown = OriginalFolderShown;
    in.emailFolderShown = EmailFolderShown;
    in.queryResultsShown = QueryResultsShown;
    in.virtualFolderMode = VirtualFolderMode;
    // The names of the last rename are kept until a folder is opened or they are undone.
    in.renameUndoOffered = !LastRename.Empty() && !NewNamesList->IsEmpty();
    in.masterFolderHeld = MasterFolderHeld;
    in.firstPictureAwaited = FirstPictureAwaited;
    in.pictureViewsCleared = PictureViewsCleared;
    in.collectionShown = !CollectionNames.IsEmpty();
    in.searchTextEmpty = SearchField->IsEmpty() || SearchField->GetValue() == Translate("Search...");
    in.captionTextRefused = CaptionTextRefused;
    in.selectedCount = ListState.SelectedCount();
    in.masterFolderHasYears = MasterFolderHasYears;
    in.slideShowRunning = SlideShowWindow.get() != nullptr;
    if (TypeFolderShown && !QueryResultsShown) {
        // Whose the listed files are, as the event folder holds its pictures now.
        EventFolder event;
        event.Read(ParentFolder(StripTrailingSeparator(CurrentFolder)));
        const auto own = [&](int k) { return !event.HasPicture(PictureList->GetString(k)); };
        for (int k = 0; k < in.listEntries && !in.ownFileListed; ++k)
            in.ownFileListed = own(k);
        wxArrayInt selection;
        PictureList->GetSelections(selection);
        in.onlyOwnFilesSelected = !selection.empty();
        for (int k : selection)
            in.onlyOwnFilesSelected = in.onlyOwnFilesSelected && own(k);
    }
    return in;
}

void Vardelo::RefreshControlStates()
{
    // Applying state 1 clears the selection through state 7; the panel stays in state 1.
    const ControlState state = UiState;
    SetControlsState(state);
    UiState = state;
}

void Vardelo::SetControlsState(ControlState state)
{
    // ResetSelection applies and keeps state 7; what state 1 sets below overrides it.
    if (state == ControlState::MasterFolderOpen)
        ResetSelection();
    ApplyControlPlan(state);
}

void Vardelo::ApplyControlPlan(ControlState state)
{
    ShownControlState = state;
    const ControlStateInputs in = ControlInputs();
    bool visibilityChanged = false;
    for (const auto& [id, setting] : PlanControlStates(state, in)) {
        wxWindow* control = FindWindow(id);
        if (!control)
            continue;
        if (setting.enabled)
            control->Enable(*setting.enabled);
        if (setting.shown && control->IsShown() != *setting.shown) {
            control->Show(*setting.shown);
            visibilityChanged = true;
        }
        if (setting.label)
            control->SetLabel(*setting.label);
    }
    // Hidden controls without reserved space give theirs to their neighbours.
    if (visibilityChanged)
        Layout();
    Refresh();
    Update();
}
