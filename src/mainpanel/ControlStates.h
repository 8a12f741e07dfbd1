// Which of the main panel's controls a UI state enables, shows, hides or relabels. Worked out
// without the window from what the panel holds, so that Vardelo::SetControlsState only applies
// it.
#pragma once

#include "base/FileType.h"

#include <wx/string.h>

#include <map>
#include <optional>
#include <vector>

// What the user is doing, as far as the controls go.
enum class ControlState : int {
    AllOff = 0,             // every command off
    MasterFolderOpen = 1,   // a master folder is open and no folder is listed
    FolderOpened = 2,       // an event folder was opened
    OneSelected = 3,
    SeveralSelected = 4,
    NoneSelected = 5,       // the selection became empty, a move ended
    AllSelected = 6,
    SelectionCleared = 7,   // ResetSelection cleared it
    RenameUndone = 8,
    MovedTenUp = 9,         // a move waits for Accept or Cancel
    MoveWaiting10 = 10,     // 10 to 12 as 9, applied by nothing
    MoveWaiting11 = 11,
    MoveWaiting12 = 12,
    MovedTenDown = 13,      // a move waits for Accept or Cancel
    RepaintOnly14 = 14,     // 14, 15 and 18 only repaint
    RepaintOnly15 = 15,
    EnlargedView = 16,      // the enlarged view is open beside the panel
    OtherWindowWorking = 17, // another window or program works on the pictures
    RepaintOnly18 = 18,
    QueryResults = 19,      // the list shows query results or a virtual folder
    OriginalFolder = 20,    // an "Original" sub-folder is listed
    EmailFolder = 21,       // the "Email" sub-folder is listed
    NoMasterFolder = 22,    // no master folder is set yet
};

// What the settings depend on besides the state.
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
    // The last rename can still be undone ("Undo rename").
    bool renameUndoOffered = false;
    // Another program holds the master folder: nothing may read or change it here.
    bool masterFolderHeld = false;
    // The first picture view waits for the picture of the selection and shows none.
    bool firstPictureAwaited = false;
    // The picture views were emptied since the selection was last shown.
    bool pictureViewsCleared = false;
    // A collection's rows are shown: there is one to close.
    bool collectionShown = false;
    // The search field holds nothing to look for (empty or its hint).
    bool searchTextEmpty = true;
    // The caption or prefix field holds a character names refuse: nothing is renamed with it.
    bool captionTextRefused = false;
    // Pictures counted as selected where the state itself names no selection.
    int selectedCount = 0;
    // The master folder holds no year folder: there is nothing to query.
    bool masterFolderHasYears = true;
    // A slide show runs; "Select all" stays usable beside it.
    bool slideShowRunning = false;
    // In a type view: every selected file has no picture of its name (is a file of its own).
    bool onlyOwnFilesSelected = false;
    // In a type view: a listed file has no picture of its name, a file of its own.
    bool ownFileListed = false;
};

// The controls that rename or move a listed file. A view of an event folder's follower folders
// ("Original", "Email", a type folder) keeps every one of them off, but for a type view's files
// of their own: a selection of those alone is renamed, and the renumbering numbers them alone.
const std::vector<int>& ListedFileChangeControls();

// One control's new state; what is empty stays as it is.
struct ControlSetting {
    std::optional<bool> enabled;
    std::optional<bool> shown;
    std::optional<wxString> label;
};

// The settings of one state, by control id. Every state from 0 to 22 but 14, 15 and 18 sets
// every control it names from the state and the inputs alone, never from what the control
// showed before; those three and states outside 0 to 22 give no setting.
std::map<int, ControlSetting> PlanControlStates(ControlState state,
                                               const ControlStateInputs& inputs);
