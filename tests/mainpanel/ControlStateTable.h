// The control-state tables of the main panel (E enabled, D disabled, H hidden, "D, H" both,
// and the conditional signs), with a reader that says what a control must look like after a
// state was applied. Every state that sets controls sets each of them from the state and its
// inputs: no cell leaves a control as it was.
#pragma once

#include "mainpanel/ControlIds.h"
#include "mainpanel/ControlStates.h"

#include <gtest/gtest.h>
#include <wx/string.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

struct ExpectedControl {
    std::optional<bool> enabled; // empty: as before
    std::optional<bool> shown;   // empty: as before
};

struct ControlStateRow {
    std::vector<int> ids;
    // Columns: 0, 1, 2, "3, 4, 6", "5, 7", 8, "9 to 13", 16, 17, 19, 20, 21, 22.
    std::vector<const char*> cells;
};

// Columns of the second table: "Original" sub-folder, "Email" sub-folder, query results with
// and without the virtual-folder mode, type sub-folder.
struct SelectionCaseRow {
    std::vector<int> ids;
    std::vector<const char*> cells;
};

inline const std::vector<ControlStateRow>& MainStateTable()
{
    static const std::vector<ControlStateRow> rows = {
        {{ID_NEW_PICTURES_BUTTON}, {"D", "E", "E", "E", "E", "E", "D", "D", "D", "E", "E", "E", "E"}},
        {{ID_YEAR_BUTTON}, {"D", "E", "E", "E", "E", "E", "D", "D", "D", "E", "E", "E", "D"}},
        {{ID_FOLDER_BUTTON}, {"D", "E", "E", "E", "E", "E", "D", "D", "D", "E", "E", "E", "D"}},
        {{ID_SORT_BUTTON}, {"D", "D", "D", "St", "D", "D", "D", "D", "D", "D", "D", "D", "D"}},
        {{ID_SELECT_ALL_BUTTON}, {"D", "D", "Jp", "E", "E", "E", "D", "D", "D", "D", "E", "E", "D"}},
        {{ID_RENAME_BUTTON}, {"D", "D", "D", "Rn", "D", "D", "D", "Rn (1)", "D", "D", "D", "D", "D"}},
        {{ID_CANCEL_ACTION_BUTTON}, {"D, H", "D, H", "D, H", "D, H", "Ua", "Ua", "Us", "Us", "Us", "D, H", "Us", "Us", "Us"}},
        {{ID_RENUMBER_BUTTON}, {"D", "D", "D", "Nu", "Ur", "Ur", "D", "D", "D", "D", "D", "D", "D"}},
        {{ID_SLIDE_SHOW_BUTTON}, {"D", "D", "Jp", "E", "E", "E", "D", "D", "D", "E", "E", "D", "D"}},
        {{ID_DIRECT_SLIDE_SHOW_BUTTON}, {"D", "E", "E", "E", "E", "E", "D", "D", "D", "E", "E", "E", "D"}},
        {{ID_REMOTE_BUTTON}, {"D", "Rr", "Rr", "Rr", "Rr", "Rr", "D", "D", "D", "Rr", "D", "D", "D"}},
        {{ID_QUIT_BUTTON}, {"D", "E", "E", "E", "E", "E", "D", "D", "D", "E", "E", "E", "E"}},
        {{ID_MASTER_FOLDER_COMBO}, {"M-", "M+", "M+", "M+", "M+", "M+", "M-", "M-", "M-", "M+", "M+", "M+", "M-"}},
        {{ID_QUERY_BUTTON}, {"D", "E", "E", "E", "E", "E", "D", "D", "D", "E", "E", "D", "D"}},
        {{ID_SETTINGS_BUTTON}, {"D", "E", "E", "E", "E", "E", "D", "D", "D", "E", "E", "E", "E"}},
        {{ID_ABOUT_BUTTON}, {"D", "E", "E", "E", "E", "E", "D", "D", "D", "E", "E", "E", "E"}},
        {{ID_HOW_TO_BUTTON}, {"D", "E", "E", "E", "E", "E", "E", "E", "D", "E", "E", "E", "E"}},
        {{ID_HELP_BUTTON}, {"D", "E", "E", "E", "E", "E", "D", "D", "D", "E", "E", "E", "E"}},
        {{ID_PREFIX_FIELD}, {"D", "D", "E", "E", "E (2)", "E", "D", "D", "D", "D", "D", "D", "D"}},
        {{ID_CLEAR_CAPTION_BUTTON}, {"D", "D", "Cc", "Cc", "Cc (2)", "Cc", "D", "Cc (1)", "D", "D", "D", "D", "D"}},
        {{ID_CAPTION_FIELD}, {"D", "D", "E", "E", "E (2)", "E", "D", "E (1)", "D", "D", "D", "D", "D"}},
        {{ID_SEARCH_FIELD}, {"D", "D", "E", "E", "E", "E", "D", "E (1)", "D", "D", "D", "D", "D"}},
        {{ID_SEARCH_BUTTON}, {"D", "D", "E", "D", "E", "E", "D", "E (1)", "D", "D", "D", "D", "D"}},
        {{ID_CAPTIONS_COMBO, ID_CLEAR_CAPTIONS_BUTTON}, {"D", "Kk", "Kk", "Kk", "Kk (2)", "Kk", "D", "Kk (1)", "D", "D", "D", "D", "D"}},
        {{ID_COLLECTION_BUTTON}, {"D", "E", "E", "E", "E", "E", "D", "E (1)", "D", "D", "D", "D", "D"}},
        {{ID_CLOSE_COLLECTION_BUTTON}, {"D", "D", "E", "D", "E", "E", "D", "E (1)", "D", "D", "D", "D", "D"}},
        {{ID_PICTURE_LIST}, {"D", "D", "E", "E", "E", "E", "D", "D", "D", "E", "E", "E", "D"}},
        {{ID_UP_1_BUTTON}, {"D", "D", "D", "Up", "D", "D", "D", "D", "D", "D", "D", "D", "D"}},
        {{ID_UP_10_BUTTON}, {"D", "D", "D", "Up", "D", "D", "D", "D", "D", "D", "D", "D", "D"}},
        {{ID_TARGET_BUTTON}, {"D", "D", "D", "Tg", "D", "D", "D", "D", "D", "D", "D", "D", "D"}},
        {{ID_DOWN_10_BUTTON}, {"D", "D", "D", "Dn", "D", "D", "D", "D", "D", "D", "D", "D", "D"}},
        {{ID_DOWN_1_BUTTON}, {"D", "D", "D", "Dn", "D", "D", "D", "D", "D", "D", "D", "D", "D"}},
        {{ID_ACCEPT_MOVE_BUTTON, ID_CANCEL_MOVE_BUTTON}, {"D", "D", "D", "D", "D", "D", "E", "D", "D", "D", "D", "D", "D"}},
        {{ID_MOVE_TO_FOLDER_BUTTON, ID_COPY_TO_FOLDER_BUTTON}, {"D", "D", "D", "E", "D", "D", "D", "D", "D", "D", "D", "D", "D"}},
        {{ID_EXPORT_BUTTON}, {"D", "D", "E", "E", "D", "D", "D", "D", "D", "E", "E", "E", "D"}},
        {{ID_FIRST_PICTURE_VIEW}, {"D", "D", "D", "E", "D", "D", "D", "D", "D", "E", "D", "D", "D"}},
        {{ID_ROTATE_CLOCKWISE_BUTTON, ID_FLIP_BUTTON, ID_ROTATE_COUNTER_CLOCKWISE_BUTTON}, {"D", "D", "D", "D3", "D", "D", "D", "D", "D", "D", "D", "D", "D"}},
        {{ID_DELETE_BUTTON}, {"D", "D", "D", "D3", "D", "D", "D", "Vf", "D", "Vf", "D", "D", "D"}},
        {{ID_RESTORE_BUTTON}, {"D", "D", "D", "D", "D", "D", "D", "D", "D", "D", "D", "D", "D"}},
        {{ID_SHOW_DATE_BUTTON}, {"D", "E", "Jp", "E", "E", "E", "D", "D", "D", "D", "D", "D", "D"}},
        {{ID_INSERT_DATE_BUTTON}, {"D", "D", "D", "E", "D", "D", "D", "D", "D", "D", "D", "D", "D"}},
        {{ID_EXTERNAL_EDITOR_BUTTON}, {"D", "D", "D", "X3", "D", "D", "D", "D", "D", "D", "D", "D", "D"}},
        {{ID_EMAIL_COUNT_FIELD}, {"D, H", "D, H", "Ec", "Ec", "Ec", "Ec", "Ec", "Ec", "Ec", "Ec", "Ec", "Ec", "D, H"}},
        {{ID_PREPARE_EMAIL_BUTTON}, {"D", "D", "D", "E", "D", "D", "D", "D", "D", "D", "D", "D", "D"}},
        {{ID_SEND_EMAIL_BUTTON}, {"D", "D", "Ee", "Ee", "D", "D", "D", "D", "D", "D", "D", "D", "D"}},
    };
    return rows;
}

inline const std::vector<SelectionCaseRow>& SelectionCaseTable()
{
    static const std::vector<SelectionCaseRow> rows = {
        {{ID_NEW_PICTURES_BUTTON}, {"E", "D", "E", "E", "E"}},
        {{ID_SELECT_ALL_BUTTON}, {"E", "E", "D", "D", "E"}},
        {{ID_RENAME_BUTTON}, {"D", "D", "Rn", "D", "Rn"}},
        {{ID_RENUMBER_BUTTON}, {"D", "D", "D", "D", "Nu"}},
        {{ID_SLIDE_SHOW_BUTTON}, {"D", "D", "E", "E", "D"}},
        {{ID_DIRECT_SLIDE_SHOW_BUTTON}, {"E", "D", "E", "E", "E"}},
        {{ID_PREFIX_FIELD}, {"D", "D", "D", "D", "E"}},
        {{ID_CLEAR_CAPTION_BUTTON}, {"Cc", "Cc", "Cc", "D", "Cc"}},
        {{ID_CAPTION_FIELD}, {"D", "E", "E", "D", "E"}},
        {{ID_SEARCH_BUTTON}, {"E", "E", "D", "E", "E"}},
        {{ID_CAPTIONS_COMBO, ID_CLEAR_CAPTIONS_BUTTON}, {"D", "Kk", "Kk", "D", "Kk"}},
        {{ID_COLLECTION_BUTTON}, {"D", "E", "E", "D", "E"}},
        {{ID_CLOSE_COLLECTION_BUTTON}, {"D", "E", "D", "D", "E"}},
        {{ID_UP_1_BUTTON, ID_UP_10_BUTTON}, {"D", "D", "D", "D", "D"}},
        {{ID_TARGET_BUTTON}, {"D", "D", "D", "D", "D"}},
        {{ID_DOWN_10_BUTTON, ID_DOWN_1_BUTTON}, {"D", "D", "D", "D", "D"}},
        {{ID_ACCEPT_MOVE_BUTTON, ID_CANCEL_MOVE_BUTTON}, {"D", "D", "D", "D", "D"}},
        {{ID_MOVE_TO_FOLDER_BUTTON}, {"D", "D", "D", "D", "D"}},
        {{ID_COPY_TO_FOLDER_BUTTON}, {"Aw", "E", "D", "E", "Aw"}},
        {{ID_EXPORT_BUTTON}, {"D", "E", "E", "E", "E"}},
        {{ID_FIRST_PICTURE_VIEW}, {"E", "E", "E", "E", "E"}},
        {{ID_ROTATE_CLOCKWISE_BUTTON, ID_FLIP_BUTTON, ID_ROTATE_COUNTER_CLOCKWISE_BUTTON}, {"D", "D", "E in 3", "D", "D"}},
        {{ID_DELETE_BUTTON}, {"E in 3", "E", "E in 3", "D", "E in 3"}},
        {{ID_RESTORE_BUTTON}, {"E", "D", "D", "D", "D"}},
        {{ID_SHOW_DATE_BUTTON}, {"D", "E", "E", "D", "D"}},
        {{ID_INSERT_DATE_BUTTON}, {"D", "D", "E", "D", "D"}},
        {{ID_EXTERNAL_EDITOR_BUTTON}, {"D", "E if JPG editor", "X3", "D", "E if RAW editor"}},
        {{ID_EMAIL_COUNT_FIELD}, {"Ec", "Ec", "Ec", "Ec", "Ec"}},
        {{ID_PREPARE_EMAIL_BUTTON}, {"D", "D", "E", "D", "D"}},
        {{ID_SEND_EMAIL_BUTTON}, {"D", "E", "Ee", "D", "Ee"}},
    };
    return rows;
}

// Column of the main table for a state, -1 for a state that sets nothing.
inline int StateColumn(int state)
{
    switch (state) {
    case 0: case 1: case 2: return state;
    case 3: case 4: case 6: return 3;
    case 5: case 7: return 4;
    case 8: return 5;
    case 9: case 10: case 11: case 12: case 13: return 6;
    case 16: return 7;
    case 17: return 8;
    case 19: return 9;
    case 20: return 10;
    case 21: return 11;
    case 22: return 12;
    default: return -1;
    }
}

// Column of the second table for states 3, 4 and 6, -1 for the usual case.
inline int SelectionCase(const ControlStateInputs& in)
{
    if (in.originalFolderShown)
        return 0;
    if (in.emailFolderShown)
        return 1;
    if (in.queryResultsShown)
        return in.virtualFolderMode ? 2 : 3;
    if (in.shownFileType != in.mainFileType)
        return 4;
    return -1;
}

// The list shows an event folder's "Original", "Email" or a type sub-folder.
inline bool IsFollowerView(const ControlStateInputs& in)
{
    return !in.queryResultsShown &&
           (in.originalFolderShown || in.emailFolderShown || in.shownFileType != in.mainFileType);
}
inline bool IsTypeView(const ControlStateInputs& in)
{
    return IsFollowerView(in) && !in.originalFolderShown && !in.emailFolderShown;
}
// A type view renames a selection of its own files and renumbers them when it lists one.
inline bool OwnFilesRenamed(const ControlStateInputs& in)
{
    return IsTypeView(in) && in.onlyOwnFilesSelected;
}
inline bool OwnFilesRenumbered(const ControlStateInputs& in)
{
    return IsTypeView(in) && in.ownFileListed;
}
// A control of the plan's group that renames or moves a listed file may be usable in a follower
// view: only the rename and the renumbering of a type view's own files.
inline bool MayChangeAListedFile(int id, const ControlStateInputs& in)
{
    return !IsFollowerView(in) || (id == ID_RENAME_BUTTON && OwnFilesRenamed(in)) ||
           (id == ID_RENUMBER_BUTTON && OwnFilesRenumbered(in));
}
inline bool IsListedFileChange(int id)
{
    const std::vector<int>& group = ListedFileChangeControls();
    return std::find(group.begin(), group.end(), id) != group.end();
}

// What one cell asks of control `id` in `state`.
inline ExpectedControl ReadCell(wxString cell, int id, int state, const ControlStateInputs& in)
{
    auto on = [](bool value) { return ExpectedControl{value, std::nullopt}; };
    const bool footnote1 = cell.EndsWith(" (1)");
    const bool footnote2 = cell.EndsWith(" (2)");
    if (footnote1 || footnote2)
        cell = cell.BeforeLast(' ');
    if (footnote1 && in.queryResultsShown)
        return on(false);
    if (footnote2 && in.shownFileType == in.originalFolderName)
        return on(false);
    const bool mainType = in.shownFileType == in.mainFileType;
    const bool nameOrder = in.listInNameOrder;
    if (cell == "E")
        return on(true);
    if (cell == "D")
        return on(false);
    if (cell == "H")
        return {std::nullopt, false};
    if (cell == "D, H")
        return {false, false};
    if (cell == "M+" || cell == "M-") {
        if (in.masterFolderEntries == 0)
            return {std::nullopt, false};
        return {cell == "M+", true};
    }
    if (cell == "Rr")
        return on(in.remoteReachable);
    if (cell == "Cc")
        return on(!in.captionEmpty);
    if (cell == "Kk")
        return on(in.captionsEntries > 1);
    if (cell == "Ee")
        return on(!in.emailCountEmpty);
    // The files of an event folder's sub-folders follow their pictures: no rename there but
    // of a type view's files of their own.
    if (cell == "Rn")
        return on((!IsFollowerView(in) || OwnFilesRenamed(in)) &&
                  (!in.captionEmpty || (!in.prefixEmpty && !in.prefixIsHint)));
    // The renumbering numbers the whole list as it is shown, by name or by date.
    if (cell == "Nu")
        return on(in.allSelected);
    // The whole list selected ("Select all") is sorted and copied in every view offering it.
    if (cell == "Aw")
        return on(state == 6);
    const bool usual = SelectionCase(in) == -1;
    const bool undo = in.renameUndoOffered && usual;
    if (cell == "Ur")
        return on(undo && nameOrder);
    if (cell == "Ua")
        return {undo, undo};
    if (cell == "Us")
        return {false, undo};
    if (cell == "Ec")
        return {false, !in.emailCountEmpty && !in.emailFolderShown && !in.queryResultsShown};
    if (cell == "St")
        return on(state == 6 && !in.queryResultsShown);
    if (cell == "Tg")
        return on(nameOrder && state != 6);
    if (cell == "Up")
        return on(in.firstSelectedIndex > 0 && nameOrder);
    if (cell == "Dn")
        return on(in.lastSelectedIndex < in.listEntries - 1 && nameOrder);
    if (cell == "Jp")
        return on(id == ID_SELECT_ALL_BUTTON ? in.listEntries > 0 : mainType);
    if (cell == "X3")
        return on(state == 3 && ((in.shownFileType == in.rawType && !in.rawEditor.empty()) ||
                                 (mainType && !in.jpgEditor.empty() && !in.emailFolderShown)));
    if (cell == "D3" || cell == "E in 3")
        return on(state == 3 && !in.firstPictureAwaited && !in.pictureViewsCleared);
    if (cell == "Vf")
        return on(in.virtualFolderMode);
    if (cell == "E if JPG editor")
        return on(!in.jpgEditor.empty());
    if (cell == "E if RAW editor")
        return on(in.shownFileType == in.rawType && !in.rawEditor.empty());
    ADD_FAILURE() << "unknown cell " << cell;
    return {};
}

// The controls another program's hold on the master folder leaves usable.
inline bool UsableWhileHeld(int id)
{
    return id == ID_QUIT_BUTTON || id == ID_SETTINGS_BUTTON || id == ID_ABOUT_BUTTON ||
           id == ID_HOW_TO_BUTTON || id == ID_HELP_BUTTON;
}

inline std::optional<ExpectedControl> ExpectedInTables(int id, int state,
                                                       const ControlStateInputs& in);

// What a state asks of control `id`; empty for controls no table names.
inline std::optional<ExpectedControl> ExpectedFor(int id, int state, const ControlStateInputs& in)
{
    std::optional<ExpectedControl> expected = ExpectedInTables(id, state, in);
    if (!expected || StateColumn(state) < 0)
        return expected;
    const bool selection = state == 3 || state == 4 || state == 6;
    if (id == ID_EXTERNAL_EDITOR_BUTTON)
        expected->shown = !in.jpgEditor.empty() || !in.rawEditor.empty();
    if (selection && (in.firstPictureAwaited || in.pictureViewsCleared) &&
        (id == ID_ROTATE_CLOCKWISE_BUTTON || id == ID_FLIP_BUTTON ||
         id == ID_ROTATE_COUNTER_CLOCKWISE_BUTTON || id == ID_DELETE_BUTTON))
        expected->enabled = false;
    // Closing needs a collection shown, and is offered wherever the collection button is:
    // the close-collection cells of the tables give way to this.
    if (id == ID_CLOSE_COLLECTION_BUTTON)
        expected->enabled =
            in.collectionShown && ExpectedInTables(ID_COLLECTION_BUTTON, state, in)->enabled.value_or(false);
    // The search button looks for the text of the search field only.
    if (id == ID_SEARCH_BUTTON && in.searchTextEmpty)
        expected->enabled = false;
    if (IsListedFileChange(id) && !MayChangeAListedFile(id, in) && expected->enabled.value_or(false))
        expected->enabled = false;
    if (in.masterFolderHeld) {
        expected->enabled = UsableWhileHeld(id);
        if (id == ID_CANCEL_ACTION_BUTTON)
            expected->shown = false;
        if (id == ID_MASTER_FOLDER_COMBO)
            expected->shown = in.masterFolderEntries > 0;
    }
    return expected;
}

inline std::optional<ExpectedControl> ExpectedInTables(int id, int state,
                                                       const ControlStateInputs& in)
{
    const int column = StateColumn(state);
    if (column < 0)
        return ExpectedControl{};
    if (column == 3) {
        const int special = SelectionCase(in);
        if (special >= 0)
            for (const SelectionCaseRow& row : SelectionCaseTable())
                for (int rowId : row.ids)
                    if (rowId == id)
                        return ReadCell(row.cells[special], id, state, in);
    }
    for (const ControlStateRow& row : MainStateTable())
        for (int rowId : row.ids)
            if (rowId == id)
                return ReadCell(row.cells[column], id, state, in);
    return std::nullopt;
}

// Every control id a table names.
inline std::vector<int> TableControlIds()
{
    std::vector<int> ids;
    for (const ControlStateRow& row : MainStateTable())
        ids.insert(ids.end(), row.ids.begin(), row.ids.end());
    return ids;
}

// A situation as it stands and in every kind of view the list can show (the "Original" and
// "Email" sub-folders, search results with and without a virtual folder, a RAW type folder and,
// when asked, a movie type folder and type views listing and selecting files of their own).
inline void AddViewVariants(std::vector<std::pair<const char*, ControlStateInputs>>& out,
                            const char* name, const ControlStateInputs& in, bool withMovies,
                            bool withOwnFiles = false)
{
    out.push_back({name, in});
    ControlStateInputs original = in;
    original.originalFolderShown = true;
    original.shownFileType = "Original";
    out.push_back({"original folder", original});
    ControlStateInputs email = in;
    email.emailFolderShown = true;
    out.push_back({"email folder", email});
    ControlStateInputs virtualFolder = in;
    virtualFolder.queryResultsShown = true;
    virtualFolder.virtualFolderMode = true;
    out.push_back({"query, virtual folder", virtualFolder});
    ControlStateInputs query = in;
    query.queryResultsShown = true;
    out.push_back({"query", query});
    ControlStateInputs raw = in;
    raw.shownFileType = "CR2";
    out.push_back({"raw folder", raw});
    if (withMovies) {
        ControlStateInputs movies = in;
        movies.shownFileType = "MOV";
        out.push_back({"movie folder", movies});
    }
    if (!withOwnFiles)
        return;
    // A type view's files of their own: listed beside followers, and selected alone.
    ControlStateInputs ownListed = raw;
    ownListed.ownFileListed = true;
    out.push_back({"raw folder, a file of its own listed", ownListed});
    ControlStateInputs ownSelected = ownListed;
    ownSelected.onlyOwnFilesSelected = true;
    out.push_back({"raw folder, files of their own selected", ownSelected});
    ControlStateInputs movies = in;
    movies.shownFileType = "MOV";
    movies.ownFileListed = true;
    movies.onlyOwnFilesSelected = true;
    out.push_back({"movie folder, files of their own selected", movies});
    // Inputs of a type view mean nothing elsewhere.
    ControlStateInputs stray = in;
    stray.ownFileListed = true;
    stray.onlyOwnFilesSelected = true;
    out.push_back({"own-file inputs outside a type view", stray});
    ControlStateInputs strayOriginal = original;
    strayOriginal.ownFileListed = true;
    strayOriginal.onlyOwnFilesSelected = true;
    out.push_back({"own-file inputs in the original folder", strayOriginal});
}
