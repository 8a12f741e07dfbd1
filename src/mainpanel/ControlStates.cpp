#include "mainpanel/ControlStates.h"

#include "base/UserMessage.h"
#include "mainpanel/ControlIds.h"

#include <initializer_list>

namespace {

using Ids = std::initializer_list<int>;

// The three rotate buttons.
const Ids RotateButtons = {ID_ROTATE_CLOCKWISE_BUTTON, ID_FLIP_BUTTON,
                           ID_ROTATE_COUNTER_CLOCKWISE_BUTTON};
// The captions combo and the button that empties it always go together.
const Ids CaptionsPair = {ID_CAPTIONS_COMBO, ID_CLEAR_CAPTIONS_BUTTON};

// Every control the states set (the master-folder combo has its own rule).
const Ids StateControls = {
    ID_NEW_PICTURES_BUTTON, ID_YEAR_BUTTON, ID_FOLDER_BUTTON, ID_SORT_BUTTON, ID_SELECT_ALL_BUTTON,
    ID_RENAME_BUTTON, ID_CANCEL_ACTION_BUTTON, ID_RENUMBER_BUTTON, ID_SLIDE_SHOW_BUTTON,
    ID_DIRECT_SLIDE_SHOW_BUTTON, ID_REMOTE_BUTTON, ID_QUIT_BUTTON, ID_QUERY_BUTTON,
    ID_SETTINGS_BUTTON, ID_ABOUT_BUTTON, ID_HOW_TO_BUTTON, ID_HELP_BUTTON, ID_PREFIX_FIELD,
    ID_CLEAR_CAPTION_BUTTON, ID_CAPTION_FIELD, ID_SEARCH_FIELD, ID_SEARCH_BUTTON,
    ID_CAPTIONS_COMBO, ID_CLEAR_CAPTIONS_BUTTON, ID_COLLECTION_BUTTON,
    ID_CLOSE_COLLECTION_BUTTON, ID_PICTURE_LIST, ID_UP_1_BUTTON, ID_UP_10_BUTTON,
    ID_TARGET_BUTTON, ID_DOWN_10_BUTTON, ID_DOWN_1_BUTTON, ID_ACCEPT_MOVE_BUTTON,
    ID_CANCEL_MOVE_BUTTON, ID_MOVE_TO_FOLDER_BUTTON, ID_COPY_TO_FOLDER_BUTTON, ID_EXPORT_BUTTON,
    ID_ROTATE_CLOCKWISE_BUTTON, ID_FLIP_BUTTON, ID_ROTATE_COUNTER_CLOCKWISE_BUTTON,
    ID_DELETE_BUTTON, ID_RESTORE_BUTTON, ID_SHOW_DATE_BUTTON, ID_INSERT_DATE_BUTTON,
    ID_EXTERNAL_EDITOR_BUTTON, ID_EMAIL_COUNT_FIELD, ID_PREPARE_EMAIL_BUTTON,
    ID_SEND_EMAIL_BUTTON};

// Top bar and command buttons that are usable wherever a folder or the master folder is.
const Ids GeneralCommands = {ID_NEW_PICTURES_BUTTON, ID_YEAR_BUTTON, ID_FOLDER_BUTTON,
                             ID_DIRECT_SLIDE_SHOW_BUTTON, ID_QUIT_BUTTON, ID_QUERY_BUTTON,
                             ID_SETTINGS_BUTTON, ID_ABOUT_BUTTON, ID_HOW_TO_BUTTON,
                             ID_HELP_BUTTON};

const Ids MoveButtons = {ID_UP_1_BUTTON, ID_UP_10_BUTTON, ID_TARGET_BUTTON, ID_DOWN_10_BUTTON,
                         ID_DOWN_1_BUTTON, ID_ACCEPT_MOVE_BUTTON, ID_CANCEL_MOVE_BUTTON,
                         ID_MOVE_TO_FOLDER_BUTTON, ID_COPY_TO_FOLDER_BUTTON};

} // namespace

const std::vector<int>& ListedFileChangeControls()
{
    static const std::vector<int> ids = {
        ID_RENAME_BUTTON,   ID_RENUMBER_BUTTON,   ID_UP_1_BUTTON,        ID_UP_10_BUTTON,
        ID_TARGET_BUTTON,   ID_DOWN_10_BUTTON,    ID_DOWN_1_BUTTON,      ID_ACCEPT_MOVE_BUTTON,
        ID_CANCEL_MOVE_BUTTON, ID_MOVE_TO_FOLDER_BUTTON};
    return ids;
}

namespace {

class Planner {
public:
    Planner(const ControlStateInputs& in) : in_(in) {}

    std::map<int, ControlSetting> Take() { return std::move(plan_); }

    void Enable(int id, bool on) { plan_[id].enabled = on; }
    void Enable(Ids ids, bool on)
    {
        for (int id : ids)
            Enable(id, on);
    }
    bool Enabled(int id) const
    {
        const auto found = plan_.find(id);
        return found != plan_.end() && found->second.enabled.value_or(false);
    }
    void E(Ids ids) { Enable(ids, true); }
    void D(Ids ids) { Enable(ids, false); }
    void Hide(int id) { plan_[id].shown = false; }
    void DisableAndHide(int id)
    {
        Enable(id, false);
        Hide(id);
    }
    void Label(int id, const wxString& label) { plan_[id].label = label; }
    // The case leaves the control as it was before the call.
    // Sets the control's enabled state unless the state has set it.
    void Default(int id, bool on)
    {
        if (!plan_[id].enabled)
            plan_[id].enabled = on;
    }

    void MasterCombo(bool enabled)
    {
        ControlSetting& s = plan_[ID_MASTER_FOLDER_COMBO];
        if (in_.masterFolderEntries == 0) {
            s.shown = false;
            return;
        }
        s.shown = true;
        s.enabled = enabled;
    }
    void Remote() { Enable(ID_REMOTE_BUTTON, in_.remoteReachable); }
    void ClearCaption() { Enable(ID_CLEAR_CAPTION_BUTTON, !in_.captionEmpty); }
    void Captions() { Enable(CaptionsPair, in_.captionsEntries > 1); }
    void SendEmail() { Enable(ID_SEND_EMAIL_BUTTON, !in_.emailCountEmpty); }
    // A rename needs pictures: the selection states have them, the others count them.
    void RenameOfCounted()
    {
        if (in_.selectedCount > 0)
            Rename();
    }
    void Rename()
    {
        Enable(ID_RENAME_BUTTON,
               (!FollowerView() || OwnFilesSelected()) && !in_.captionTextRefused &&
                   (!in_.captionEmpty || (!in_.prefixEmpty && !in_.prefixIsHint)));
    }
    // The list shows files that follow the event folder's pictures: its "Original" or "Email"
    // sub-folder or a type sub-folder.
    bool FollowerView() const
    {
        return !in_.queryResultsShown &&
               (in_.originalFolderShown || in_.emailFolderShown || in_.shownFileType != in_.mainFileType);
    }
    bool TypeView() const
    {
        return FollowerView() && !in_.originalFolderShown && !in_.emailFolderShown;
    }
    // Files of a type view that have no picture of their name are renamed and renumbered on
    // their own: no picture's change would carry them.
    bool OwnFilesSelected() const { return TypeView() && in_.onlyOwnFilesSelected; }
    bool OwnFilesRenumbered() const { return TypeView() && in_.ownFileListed; }
    // Whatever a state's branch enabled, a follower view renames and moves no follower.
    void KeepFollowersInPlace()
    {
        if (!FollowerView())
            return;
        for (int id : ListedFileChangeControls()) {
            const bool allowed = (id == ID_RENAME_BUTTON && OwnFilesSelected()) ||
                                 (id == ID_RENUMBER_BUTTON && OwnFilesRenumbered());
            if (Enabled(id) && !allowed)
                Enable(id, false);
        }
    }
    // Renumbering gives the numbers to the whole list in the order shown, the date order too.
    void Renumber() { Enable(ID_RENUMBER_BUTTON, in_.allSelected); }
    void Up()
    {
        Enable({ID_UP_1_BUTTON, ID_UP_10_BUTTON}, in_.firstSelectedIndex > 0 && in_.listInNameOrder);
    }
    void Down()
    {
        Enable({ID_DOWN_10_BUTTON, ID_DOWN_1_BUTTON},
               in_.lastSelectedIndex < in_.listEntries - 1 && in_.listInNameOrder);
    }
    void MainTypeOnly()
    {
        Enable({ID_SLIDE_SHOW_BUTTON, ID_SHOW_DATE_BUTTON}, in_.shownFileType == in_.mainFileType);
        Enable(ID_SELECT_ALL_BUTTON, in_.listEntries > 0);
        D({ID_SORT_BUTTON});
    }
    bool EditorFor() const
    {
        return (in_.shownFileType == in_.rawType && !in_.rawEditor.empty()) ||
               (in_.shownFileType == in_.mainFileType && !in_.jpgEditor.empty() &&
                !in_.emailFolderShown);
    }
    void Editor(ControlState state)
    {
        Enable(ID_EXTERNAL_EDITOR_BUTTON, state == ControlState::OneSelected && EditorFor());
    }
    void PhotoTools(ControlState state)
    {
        Enable(RotateButtons, state == ControlState::OneSelected);
        Enable(ID_DELETE_BUTTON, state == ControlState::OneSelected);
    }
    // The list shows an event folder's pictures of the main type.
    bool UsualView() const
    {
        return !in_.originalFolderShown && !in_.emailFolderShown && !in_.queryResultsShown &&
               in_.shownFileType == in_.mainFileType;
    }
    // The count of an event folder's e-mail copies is shown beside it.
    void EmailCount()
    {
        plan_[ID_EMAIL_COUNT_FIELD].enabled = false;
        plan_[ID_EMAIL_COUNT_FIELD].shown =
            !in_.emailCountEmpty && !in_.emailFolderShown && !in_.queryResultsShown;
    }
    // "Undo rename" with the renumbering beside it, offered while a rename of several
    // pictures can be undone and nothing is selected.
    void UndoRename()
    {
        const bool offered = in_.renameUndoOffered && UsualView();
        Enable(ID_CANCEL_ACTION_BUTTON, offered);
        plan_[ID_CANCEL_ACTION_BUTTON].shown = offered;
        if (offered)
            Enable(ID_RENUMBER_BUTTON, in_.listInNameOrder);
    }
    void UndoRenameShown()
    {
        plan_[ID_CANCEL_ACTION_BUTTON].shown = in_.renameUndoOffered && UsualView();
    }
    // The editor button is there exactly when an editor is set.
    void EditorShown()
    {
        plan_[ID_EXTERNAL_EDITOR_BUTTON].shown = !in_.jpgEditor.empty() || !in_.rawEditor.empty();
    }
    // What another program's hold on the master folder leaves: the commands that touch
    // neither the folder nor its database.
    void Held()
    {
        for (int id : StateControls)
            Enable(id, false);
        E({ID_QUIT_BUTTON, ID_SETTINGS_BUTTON, ID_ABOUT_BUTTON, ID_HOW_TO_BUTTON, ID_HELP_BUTTON});
        plan_[ID_CANCEL_ACTION_BUTTON].shown = false;
        Enable(ID_FIRST_PICTURE_VIEW, false);
        ControlSetting& combo = plan_[ID_MASTER_FOLDER_COMBO];
        combo.shown = in_.masterFolderEntries > 0;
        combo.enabled = false;
    }
    void DeleteInVirtualFolder() { Enable(ID_DELETE_BUTTON, in_.virtualFolderMode); }

    const ControlStateInputs& In() const { return in_; }

private:
    const ControlStateInputs& in_;
    std::map<int, ControlSetting> plan_;
};

// The whole list selected can be listed by date and copied elsewhere, in every view that offers
// "Select all".
void SelectedWhole(Planner& p, ControlState state)
{
    if (state == ControlState::AllSelected)
        p.E({ID_SORT_BUTTON, ID_COPY_TO_FOLDER_BUTTON});
}

// The selection states. In the views of an event folder's sub-folders the files follow their
// pictures: nothing there renames, moves or renumbers one apart from its picture (see
// KeepFollowersInPlace).
void PlanSelection(Planner& p, ControlState state)
{
    const ControlStateInputs& in = p.In();
    p.E(GeneralCommands);
    p.E({ID_SELECT_ALL_BUTTON, ID_SLIDE_SHOW_BUTTON, ID_PREFIX_FIELD, ID_CAPTION_FIELD,
         ID_SEARCH_FIELD, ID_COLLECTION_BUTTON, ID_PICTURE_LIST, ID_INSERT_DATE_BUTTON,
         ID_PREPARE_EMAIL_BUTTON, ID_SHOW_DATE_BUTTON});
    p.D({ID_SORT_BUTTON, ID_SEARCH_BUTTON, ID_CLOSE_COLLECTION_BUTTON, ID_RESTORE_BUTTON});
    p.DisableAndHide(ID_CANCEL_ACTION_BUTTON);
    p.Rename();
    p.Renumber();
    p.Remote();
    p.MasterCombo(true);
    p.ClearCaption();
    p.Captions();
    p.PhotoTools(state);
    p.Editor(state);
    p.SendEmail();
    // The moves work on list positions: only in name order, and not on the whole list.
    p.Up();
    p.Down();
    p.Enable(ID_TARGET_BUTTON, in.listInNameOrder && state != ControlState::AllSelected);
    p.D({ID_ACCEPT_MOVE_BUTTON, ID_CANCEL_MOVE_BUTTON});
    p.E({ID_MOVE_TO_FOLDER_BUTTON, ID_COPY_TO_FOLDER_BUTTON, ID_EXPORT_BUTTON,
         ID_FIRST_PICTURE_VIEW});
    p.EmailCount();

    if (in.originalFolderShown) {
        p.E({ID_NEW_PICTURES_BUTTON, ID_SELECT_ALL_BUTTON, ID_DIRECT_SLIDE_SHOW_BUTTON,
             ID_SEARCH_BUTTON, ID_FIRST_PICTURE_VIEW, ID_RESTORE_BUTTON});
        p.D({ID_RENAME_BUTTON, ID_RENUMBER_BUTTON, ID_SLIDE_SHOW_BUTTON, ID_PREFIX_FIELD,
             ID_CAPTION_FIELD, ID_COLLECTION_BUTTON, ID_CLOSE_COLLECTION_BUTTON,
             ID_EXPORT_BUTTON, ID_SHOW_DATE_BUTTON, ID_INSERT_DATE_BUTTON,
             ID_EXTERNAL_EDITOR_BUTTON, ID_PREPARE_EMAIL_BUTTON, ID_SEND_EMAIL_BUTTON});
        p.D(MoveButtons);
        p.D(CaptionsPair);
        p.D(RotateButtons);
        p.Enable(ID_DELETE_BUTTON, state == ControlState::OneSelected);
        SelectedWhole(p, state);
        return;
    }
    if (in.emailFolderShown) {
        p.E({ID_SELECT_ALL_BUTTON, ID_CAPTION_FIELD, ID_SEARCH_BUTTON, ID_COLLECTION_BUTTON,
             ID_CLOSE_COLLECTION_BUTTON, ID_EXPORT_BUTTON, ID_DELETE_BUTTON,
             ID_SHOW_DATE_BUTTON});
        p.D({ID_NEW_PICTURES_BUTTON, ID_RENAME_BUTTON, ID_RENUMBER_BUTTON, ID_SLIDE_SHOW_BUTTON,
             ID_DIRECT_SLIDE_SHOW_BUTTON, ID_PREFIX_FIELD, ID_RESTORE_BUTTON,
             ID_INSERT_DATE_BUTTON, ID_PREPARE_EMAIL_BUTTON});
        // A copy leaves the e-mail copies where they are; a move would part them from their
        // pictures.
        p.D(MoveButtons);
        p.E({ID_COPY_TO_FOLDER_BUTTON});
        p.D(RotateButtons);
        p.Enable(ID_EXTERNAL_EDITOR_BUTTON, !in.jpgEditor.empty());
        p.Hide(ID_EMAIL_COUNT_FIELD);
        p.Enable(ID_SEND_EMAIL_BUTTON, true);
        SelectedWhole(p, state);
        return;
    }
    if (in.queryResultsShown && in.virtualFolderMode) {
        p.E({ID_NEW_PICTURES_BUTTON, ID_SLIDE_SHOW_BUTTON, ID_DIRECT_SLIDE_SHOW_BUTTON,
             ID_CAPTION_FIELD, ID_COLLECTION_BUTTON, ID_SHOW_DATE_BUTTON, ID_INSERT_DATE_BUTTON,
             ID_PREPARE_EMAIL_BUTTON});
        p.D({ID_SELECT_ALL_BUTTON, ID_RENUMBER_BUTTON, ID_PREFIX_FIELD, ID_SEARCH_BUTTON,
             ID_CLOSE_COLLECTION_BUTTON, ID_RESTORE_BUTTON});
        p.D(MoveButtons);
        // Found pictures are exported as the list without a selection is.
        p.E({ID_EXPORT_BUTTON});
        p.Enable(RotateButtons, state == ControlState::OneSelected);
        p.Enable(ID_DELETE_BUTTON, state == ControlState::OneSelected);
        return;
    }
    if (in.queryResultsShown) {
        p.E({ID_NEW_PICTURES_BUTTON, ID_SLIDE_SHOW_BUTTON, ID_DIRECT_SLIDE_SHOW_BUTTON,
             ID_SEARCH_BUTTON, ID_FIRST_PICTURE_VIEW});
        p.D({ID_SELECT_ALL_BUTTON, ID_RENAME_BUTTON, ID_RENUMBER_BUTTON, ID_PREFIX_FIELD,
             ID_CLEAR_CAPTION_BUTTON, ID_CAPTION_FIELD, ID_COLLECTION_BUTTON,
             ID_CLOSE_COLLECTION_BUTTON, ID_UP_1_BUTTON, ID_UP_10_BUTTON, ID_TARGET_BUTTON,
             ID_DOWN_10_BUTTON, ID_DOWN_1_BUTTON, ID_ACCEPT_MOVE_BUTTON, ID_CANCEL_MOVE_BUTTON,
             ID_MOVE_TO_FOLDER_BUTTON, ID_DELETE_BUTTON, ID_RESTORE_BUTTON, ID_SHOW_DATE_BUTTON,
             ID_INSERT_DATE_BUTTON, ID_EXTERNAL_EDITOR_BUTTON, ID_PREPARE_EMAIL_BUTTON,
             ID_SEND_EMAIL_BUTTON});
        p.D(CaptionsPair);
        p.D(RotateButtons);
        p.Hide(ID_EMAIL_COUNT_FIELD);
        return;
    }
    if (in.shownFileType != in.mainFileType) {
        p.E({ID_NEW_PICTURES_BUTTON, ID_SELECT_ALL_BUTTON, ID_DIRECT_SLIDE_SHOW_BUTTON,
             ID_PREFIX_FIELD, ID_CAPTION_FIELD, ID_SEARCH_BUTTON, ID_COLLECTION_BUTTON,
             ID_CLOSE_COLLECTION_BUTTON});
        p.D({ID_SLIDE_SHOW_BUTTON, ID_RESTORE_BUTTON, ID_SHOW_DATE_BUTTON,
             ID_INSERT_DATE_BUTTON, ID_PREPARE_EMAIL_BUTTON});
        p.D(MoveButtons);
        p.Enable(ID_RENUMBER_BUTTON, in.allSelected);
        p.D(RotateButtons);
        p.Enable(ID_DELETE_BUTTON, state == ControlState::OneSelected);
        p.Enable(ID_EXTERNAL_EDITOR_BUTTON,
                 in.shownFileType == in.rawType && !in.rawEditor.empty());
        SelectedWhole(p, state);
        return;
    }
    SelectedWhole(p, state);
}

void PlanNoSelection(Planner& p, ControlState state)
{
    const ControlStateInputs& in = p.In();
    p.E(GeneralCommands);
    p.E({ID_SELECT_ALL_BUTTON, ID_SLIDE_SHOW_BUTTON, ID_PREFIX_FIELD, ID_CAPTION_FIELD,
         ID_SEARCH_FIELD, ID_SEARCH_BUTTON, ID_COLLECTION_BUTTON, ID_CLOSE_COLLECTION_BUTTON,
         ID_PICTURE_LIST, ID_SHOW_DATE_BUTTON});
    p.D({ID_RENAME_BUTTON, ID_RENUMBER_BUTTON, ID_EXPORT_BUTTON, ID_DELETE_BUTTON,
         ID_RESTORE_BUTTON, ID_INSERT_DATE_BUTTON, ID_EXTERNAL_EDITOR_BUTTON,
         ID_PREPARE_EMAIL_BUTTON, ID_SEND_EMAIL_BUTTON});
    p.D(MoveButtons);
    p.D(RotateButtons);
    p.D({ID_SORT_BUTTON, ID_FIRST_PICTURE_VIEW});
    p.UndoRename();
    p.EmailCount();
    p.Remote();
    p.MasterCombo(true);
    p.ClearCaption();
    p.Captions();
    p.RenameOfCounted();
    if (state == ControlState::RenameUndone)
        return;
    p.Label(ID_SELECT_ALL_BUTTON, Translate("Select all"));
    if (in.shownFileType == in.originalFolderName) {
        p.D({ID_PREFIX_FIELD, ID_CLEAR_CAPTION_BUTTON, ID_CAPTION_FIELD});
        p.D(CaptionsPair);
    }
}

// 16: the enlarged view is open; the caption tools stay usable on an event folder.
void PlanEnlargedView(Planner& p)
{
    const ControlStateInputs& in = p.In();
    p.D(StateControls);
    p.E({ID_HOW_TO_BUTTON});
    p.MasterCombo(false);
    p.DeleteInVirtualFolder();
    if (in.queryResultsShown)
        return;
    p.Rename();
    p.ClearCaption();
    p.Captions();
    p.E({ID_CAPTION_FIELD, ID_SEARCH_FIELD, ID_SEARCH_BUTTON, ID_COLLECTION_BUTTON,
         ID_CLOSE_COLLECTION_BUTTON});
}

void PlanFolderView(Planner& p, ControlState state)
{
    p.D(StateControls);
    p.EmailCount();
    p.E(GeneralCommands);
    p.E({ID_SELECT_ALL_BUTTON, ID_SLIDE_SHOW_BUTTON, ID_PICTURE_LIST, ID_EXPORT_BUTTON});
    p.MasterCombo(true);
    if (state == ControlState::EmailFolder)
        p.D({ID_SLIDE_SHOW_BUTTON, ID_QUERY_BUTTON});
}

} // namespace

std::map<int, ControlSetting> PlanControlStates(ControlState state, const ControlStateInputs& in)
{
    using S = ControlState;
    Planner p(in);
    switch (state) {
    case S::AllOff:
        p.D(StateControls);
        p.DisableAndHide(ID_CANCEL_ACTION_BUTTON);
        p.DisableAndHide(ID_EMAIL_COUNT_FIELD);
        p.MasterCombo(false);
        break;
    case S::MasterFolderOpen:
        p.D(StateControls);
        p.E(GeneralCommands);
        p.E({ID_COLLECTION_BUTTON, ID_SHOW_DATE_BUTTON});
        p.DisableAndHide(ID_CANCEL_ACTION_BUTTON);
        p.DisableAndHide(ID_EMAIL_COUNT_FIELD);
        p.Remote();
        p.MasterCombo(true);
        p.Captions();
        break;
    case S::FolderOpened:
        p.D(StateControls);
        p.E(GeneralCommands);
        p.E({ID_PREFIX_FIELD, ID_CAPTION_FIELD, ID_SEARCH_FIELD, ID_SEARCH_BUTTON,
             ID_COLLECTION_BUTTON, ID_CLOSE_COLLECTION_BUTTON, ID_PICTURE_LIST,
             ID_EXPORT_BUTTON});
        p.DisableAndHide(ID_CANCEL_ACTION_BUTTON);
        p.EmailCount();
        p.Remote();
        p.MasterCombo(true);
        p.ClearCaption();
        p.Captions();
        p.RenameOfCounted();
        p.SendEmail();
        p.MainTypeOnly();
        break;
    case S::OneSelected:
    case S::SeveralSelected:
    case S::AllSelected:
        PlanSelection(p, state);
        break;
    case S::NoneSelected:
    case S::SelectionCleared:
    case S::RenameUndone:
        PlanNoSelection(p, state);
        break;
    case S::MovedTenUp:
    case S::MoveWaiting10:
    case S::MoveWaiting11:
    case S::MoveWaiting12:
    case S::MovedTenDown:
        p.D(StateControls);
        p.E({ID_HOW_TO_BUTTON, ID_ACCEPT_MOVE_BUTTON, ID_CANCEL_MOVE_BUTTON});
        p.UndoRenameShown();
        p.EmailCount();
        p.MasterCombo(false);
        break;
    case S::EnlargedView:
        PlanEnlargedView(p);
        p.UndoRenameShown();
        p.EmailCount();
        break;
    case S::OtherWindowWorking:
        p.D(StateControls);
        p.UndoRenameShown();
        p.EmailCount();
        p.MasterCombo(false);
        break;
    case S::QueryResults:
        p.D(StateControls);
        p.E(GeneralCommands);
        p.E({ID_SLIDE_SHOW_BUTTON, ID_PICTURE_LIST, ID_EXPORT_BUTTON, ID_FIRST_PICTURE_VIEW});
        p.DisableAndHide(ID_CANCEL_ACTION_BUTTON);
        p.EmailCount();
        p.Remote();
        p.DeleteInVirtualFolder();
        p.MasterCombo(true);
        break;
    case S::OriginalFolder:
    case S::EmailFolder:
        PlanFolderView(p, state);
        p.UndoRenameShown();
        break;
    case S::NoMasterFolder:
        p.D(StateControls);
        p.E({ID_NEW_PICTURES_BUTTON, ID_QUIT_BUTTON, ID_SETTINGS_BUTTON, ID_ABOUT_BUTTON,
             ID_HOW_TO_BUTTON, ID_HELP_BUTTON});
        p.UndoRenameShown();
        p.DisableAndHide(ID_EMAIL_COUNT_FIELD);
        p.MasterCombo(false);
        break;
    case S::RepaintOnly14:
    case S::RepaintOnly15:
    case S::RepaintOnly18:
    default:
        return {};
    }
    // The photo tools work on the picture the first view shows.
    if ((in.firstPictureAwaited || in.pictureViewsCleared) &&
        (state == S::OneSelected || state == S::SeveralSelected || state == S::AllSelected)) {
        p.D(RotateButtons);
        p.D({ID_DELETE_BUTTON});
    }
    // A shown collection can be closed wherever one can be shown.
    p.Enable(ID_CLOSE_COLLECTION_BUTTON, in.collectionShown && p.Enabled(ID_COLLECTION_BUTTON));
    if (in.searchTextEmpty)
        p.D({ID_SEARCH_BUTTON});
    if (!in.masterFolderHasYears)
        p.D({ID_QUERY_BUTTON});
    if (in.slideShowRunning)
        p.E({ID_SELECT_ALL_BUTTON});
    // The first picture view enlarges only a picture the selection or the results show.
    p.Default(ID_FIRST_PICTURE_VIEW, false);
    p.KeepFollowersInPlace();
    p.EditorShown();
    if (in.masterFolderHeld)
        p.Held();
    return p.Take();
}
