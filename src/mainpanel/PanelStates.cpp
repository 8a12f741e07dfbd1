// The enabled, shown and labelled state of the controls for each UI state.
#include "mainpanel/Vardelo.h"

#include "base/UserMessage.h"
#include "mainpanel/ControlStates.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

int Vardelo::ShownListState() const
{
    if (QueryResultsShown)
        return 19;
    if (OriginalFolderShown)
        return 20;
    if (EmailFolderShown)
        return 21;
    return 2;
}

void Vardelo::SetControlsState(int state)
{
    // ResetSelection applies and keeps state 7; what state 1 sets below overrides it.
    if (state == 1)
        ResetSelection();

    ControlStateInputs in;
    in.masterFolderEntries = static_cast<int>(MasterFolderCombo->GetCount());
    in.captionsEntries = static_cast<int>(CaptionsCombo->GetCount());
    in.listEntries = static_cast<int>(PictureList->GetCount());
    in.captionEmpty = CaptionField->IsEmpty();
    in.prefixEmpty = PrefixField->IsEmpty();
    in.prefixIsHint = PrefixField->GetValue() == PrefixHint;
    in.emailCountEmpty = EmailCountField->IsEmpty();
    in.listInNameOrder = ListInNameOrder;
    in.remoteReachable = RemoteReachable;
    in.allSelected = AllSelected;
    in.firstSelectedIndex = FirstSelectedIndex;
    in.lastSelectedIndex = LastSelectedIndex;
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
