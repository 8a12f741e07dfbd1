// Which of the main panel's controls a UI state enables, shows, hides or relabels. Worked out
// without the window from what the panel holds, so that Vardelo::SetControlsState only applies
// it.
#pragma once

#include "base/FileType.h"

#include <wx/string.h>

#include <map>
#include <optional>

// What the settings depend on besides the state number.
struct ControlStateInputs {
    int masterFolderEntries = 0; // entries of the master-folder combo
    int captionsEntries = 0;     // entries of the captions combo (its title counts)
    int listEntries = 0;         // entries of the picture list
    bool captionEmpty = true;
    bool prefixEmpty = true;
    bool prefixIsHint = false;   // the prefix field shows the hint text
    bool emailCountEmpty = true;
    bool listInNameOrder = true; // the sort button offers "Sort by Date"
    bool remoteReachable = false;
    bool allSelected = false;
    int firstSelectedIndex = 0;
    int lastSelectedIndex = 0;
    wxString shownFileType;
    wxString mainFileType = MainPictureType;
    wxString originalFolderName = "Original";
    wxString rawType;
    wxString jpgEditor;
    wxString rawEditor;
    bool originalFolderShown = false;
    bool emailFolderShown = false;
    bool queryResultsShown = false;
    bool virtualFolderMode = false;
};

// One control's new state; what is empty stays as it is.
struct ControlSetting {
    std::optional<bool> enabled;
    std::optional<bool> shown;
    std::optional<wxString> label;
};

// The settings of one state, by control id; controls the state does not name are absent.
// States outside 0 to 22, and 14, 15 and 18, give no setting.
std::map<int, ControlSetting> PlanControlStates(int state, const ControlStateInputs& inputs);
