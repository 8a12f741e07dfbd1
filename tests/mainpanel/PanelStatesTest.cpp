/*
 * Runs the panel through states 0 to 23 in a range of situations and compares the enabled and
 * shown flags of the table's controls with what the tables predict. For each round Arrange loads
 * the situation, SetAll then gives the controls a known start, and SetControlsState does the work
 * under test. The prediction begins at that same start and has the table's answers laid over it,
 * so a control the state leaves alone is checked too. SetAll has to follow Arrange, since it
 * overwrites whatever flags the arranging left. Two shorter tests pin down the states
 * MasterFolderOpen and NoMasterFolder by name.
 */
#include "ControlStateTable.h"
#include "FolderPanelFixture.h"

#include "base/UserMessage.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <map>

namespace {

struct Look {
    bool enabled = false;
    bool shown = false;
};

class PanelStates : public FolderPanelTest {
protected:
    // Puts the situation into the panel's members and controls, without firing their events.
    void Arrange(const ControlStateInputs& in)
    {
        Vardelo& p = *panel_;
        p.MasterFolderCombo->Clear();
        for (int i = 0; i < in.masterFolderEntries; ++i)
            p.MasterFolderCombo->Append(wxString::Format("Master %d", i));
        p.CaptionsCombo->Clear();
        for (int i = 0; i < in.captionsEntries; ++i)
            p.CaptionsCombo->Append(wxString::Format("Caption %d", i));
        p.PictureList->Clear();
        for (int i = 0; i < in.listEntries; ++i)
            p.PictureList->Append(wxString::Format("%02d--p", i + 1));
        // The hint is fixed first because the prefix field below is given the same text to stand
        // for a hint; prefixEmpty wins over prefixIsHint when both are set.
        p.PrefixHint = "Prefix";
        p.CaptionField->ChangeValue(in.captionEmpty ? "" : "caption");
        p.PrefixField->ChangeValue(in.prefixEmpty ? "" : in.prefixIsHint ? "Prefix" : "Ann");
        p.EmailCountField->ChangeValue(in.emailCountEmpty ? "" : "3");
        // An empty search is arranged as the text "Search..." and not as an empty field.
        p.SearchField->ChangeValue(in.searchTextEmpty ? "Search..." : "Oslo");
        p.CollectionNames.Clear();
        if (in.collectionShown)
            p.CollectionNames.Add("Anna");
        p.ShowListOrder(in.listInNameOrder);
        p.RemoteReachable = in.remoteReachable;
        p.ListState.SetAllSelected(in.allSelected);
        p.ListState.SetSelectionBounds(in.firstSelectedIndex, in.lastSelectedIndex);
        p.ShownFileType = in.shownFileType;
        p.RawType = in.rawType;
        p.JpgEditor = in.jpgEditor;
        p.RawEditor = in.rawEditor;
        p.OriginalFolderShown = in.originalFolderShown;
        p.EmailFolderShown = in.emailFolderShown;
        p.QueryResultsShown = in.queryResultsShown;
        p.VirtualFolderMode = in.virtualFolderMode;
        p.FirstPictureAwaited = in.firstPictureAwaited;
        p.PictureViewsCleared = in.pictureViewsCleared;
        p.MasterFolderHeld = in.masterFolderHeld;
    }

    // The callers use the result unchecked, so every id handed in must belong to a window inside
    // the panel.
    wxWindow* Control(int id) { return panel_->FindWindow(id); }

    void SetAll(const std::vector<int>& ids, bool on)
    {
        for (int id : ids) {
            Control(id)->Enable(on);
            Control(id)->Show(on);
        }
        // The label is planted so that a state which writes "Select all" can be told from one that
        // leaves the button's text alone.
        panel_->SelectAllButton->SetLabel("Unselect all");
    }

    // What a state asks, applied over what the controls showed before.
    static Look Apply(Look before, const ExpectedControl& expected)
    {
        // An unset value means that the state does not touch the flag. With before {true, true},
        // enabled false and shown unset, the result is {false, true}.
        if (expected.enabled)
            before.enabled = *expected.enabled;
        if (expected.shown)
            before.shown = *expected.shown;
        return before;
    }
};

std::vector<std::pair<const char*, ControlStateInputs>> PanelSituations()
{
    ControlStateInputs bare;
    bare.shownFileType = "JPG";
    ControlStateInputs busy = bare;
    // Six entries with rows 2 and 3 selected leave pictures on both sides of the selection.
    busy.masterFolderEntries = 2;
    busy.captionsEntries = 3;
    busy.listEntries = 6;
    busy.captionEmpty = false;
    busy.prefixEmpty = false;
    busy.emailCountEmpty = false;
    busy.remoteReachable = true;
    busy.allSelected = true;
    busy.firstSelectedIndex = 2;
    busy.lastSelectedIndex = 3;
    busy.jpgEditor = "gimp";
    busy.rawType = "CR2";
    busy.rawEditor = "darktable";
    busy.searchTextEmpty = false;
    busy.collectionShown = true;
    // Built on busy, this one moves the selection to the ends: 0 and 5 are the first and last of
    // the six entries.
    ControlStateInputs edges = busy;
    edges.searchTextEmpty = true;
    edges.pictureViewsCleared = true;
    edges.captionEmpty = true;
    edges.prefixIsHint = true;
    edges.listInNameOrder = false;
    edges.firstSelectedIndex = 0;
    edges.lastSelectedIndex = 5;

    std::vector<std::pair<const char*, ControlStateInputs>> out;
    for (const auto& [name, in] : {std::pair{"bare", bare}, std::pair{"busy", busy},
                                   std::pair{"edges", edges}})
        AddViewVariants(out, name, in, false);
    // Added once, directly, without going through AddViewVariants.
    ControlStateInputs held = busy;
    held.masterFolderHeld = true;
    held.firstPictureAwaited = true;
    out.push_back({"held, picture awaited", held});
    return out;
}

} // namespace

TEST_F(PanelStates, EveryStateSetsTheControlsAsTheTablesSay)
{
    const std::vector<int> ids = TableControlIds();
    for (const auto& [name, in] : PanelSituations()) {
        for (int state = 0; state <= 23; ++state) {
            // Both starts are needed: from all on, a control that is switched on looks the same as
            // one left alone, and from all off the same holds for one switched off.
            for (bool before : {true, false}) {
                SCOPED_TRACE(wxString::Format("%s, state %d, before %s", name, state,
                                              before ? "on" : "off")
                                 .ToStdString());
                Arrange(in);
                SetAll(ids, before);
                panel_->UiState = static_cast<ControlState>(state);
                panel_->SetControlsState(panel_->UiState);
                for (int id : ids) {
                    Look look{before, before};
                    if (state == 1) {
                        // State 1 starts from the cleared selection: state 7 and the views
                        // taken away.
                        look = Apply(look, *ExpectedFor(id, 7, in));
                        if (id == ID_FIRST_PICTURE_VIEW)
                            look.shown = false;
                    }
                    // The state's own answer comes last, so for state 1 it overrides what state 7
                    // and the hidden view put into look.
                    look = Apply(look, *ExpectedFor(id, state, in));
                    wxWindow* control = Control(id);
                    // IsThisEnabled reads the control's own flag; IsEnabled would also be false
                    // under a disabled parent and blur the result.
                    EXPECT_EQ(control->IsThisEnabled(), look.enabled) << "enabled of " << id;
                    EXPECT_EQ(control->IsShown(), look.shown) << "shown of " << id;
                }
                // Only these three states write the label; after any other, the text planted by
                // SetAll must still be there.
                const bool relabelled = state == 1 || state == 5 || state == 7;
                EXPECT_EQ(panel_->SelectAllButton->GetLabel(),
                          relabelled ? Translate("Select all") : wxString("Unselect all"));
            }
        }
    }
}

TEST_F(PanelStates, StateOneLeavesUiStateSeven)
{
    // UiState is set to the state asked for beforehand, so the different value found afterwards
    // can only come from the call.
    panel_->UiState = ControlState::MasterFolderOpen;
    panel_->SetControlsState(ControlState::MasterFolderOpen);
    EXPECT_EQ(panel_->UiState, ControlState::SelectionCleared);
}

TEST_F(PanelStates, NoMasterFolderLeavesOnlyTheGeneralCommands)
{
    panel_->SetControlsState(ControlState::NoMasterFolder);
    // The casts give the list one element type, without which the braces would not compile in a
    // range-based loop.
    for (wxWindow* usable : {(wxWindow*)panel_->NewPicturesButton, (wxWindow*)panel_->SettingsButton,
                             (wxWindow*)panel_->AboutButton, (wxWindow*)panel_->HelpButton,
                             (wxWindow*)panel_->HowToButton, (wxWindow*)panel_->QuitButton})
        EXPECT_TRUE(usable->IsThisEnabled()) << usable->GetId();
    for (wxWindow* off : {(wxWindow*)panel_->YearButton, (wxWindow*)panel_->FolderButton,
                          (wxWindow*)panel_->QueryButton, (wxWindow*)panel_->PrefixField,
                          (wxWindow*)panel_->RemoteButton})
        EXPECT_FALSE(off->IsThisEnabled()) << off->GetId();
}
