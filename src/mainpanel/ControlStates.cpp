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
    void Untouched(Ids ids)
    {
        for (int id : ids)
            plan_.erase(id);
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
    void Rename()
    {
        Enable(ID_RENAME_BUTTON, !in_.captionEmpty || (!in_.prefixEmpty && !in_.prefixIsHint));
    }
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
    void Editor(int state) { Enable(ID_EXTERNAL_EDITOR_BUTTON, state == 3 && EditorFor()); }
    void PhotoTools(int state)
    {
        Enable(RotateButtons, state == 3);
        Enable(ID_DELETE_BUTTON, state == 3);
    }
    void DeleteInVirtualFolder() { Enable(ID_DELETE_BUTTON, in_.virtualFolderMode); }

    const ControlStateInputs& In() const { return in_; }

private:
    const ControlStateInputs& in_;
    std::map<int, ControlSetting> plan_;
};

void PlanSelection(Planner& p, int state)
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

    if (in.originalFolderShown) {
        p.E({ID_NEW_PICTURES_BUTTON, ID_SELECT_ALL_BUTTON, ID_DIRECT_SLIDE_SHOW_BUTTON,
             ID_SEARCH_BUTTON, ID_FIRST_PICTURE_VIEW, ID_RESTORE_BUTTON});
        p.D({ID_RENAME_BUTTON, ID_RENUMBER_BUTTON, ID_SLIDE_SHOW_BUTTON, ID_PREFIX_FIELD,
             ID_CAPTION_FIELD, ID_COLLECTION_BUTTON, ID_CLOSE_COLLECTION_BUTTON, ID_TARGET_BUTTON,
             ID_ACCEPT_MOVE_BUTTON, ID_CANCEL_MOVE_BUTTON, ID_MOVE_TO_FOLDER_BUTTON,
             ID_COPY_TO_FOLDER_BUTTON, ID_EXPORT_BUTTON, ID_SHOW_DATE_BUTTON,
             ID_INSERT_DATE_BUTTON, ID_EXTERNAL_EDITOR_BUTTON, ID_PREPARE_EMAIL_BUTTON,
             ID_SEND_EMAIL_BUTTON});
        p.D(CaptionsPair);
        p.D(RotateButtons);
        p.Enable(ID_DELETE_BUTTON, state == 3);
        p.Up();
        p.Down();
        return;
    }
    if (in.emailFolderShown) {
        p.E({ID_SELECT_ALL_BUTTON, ID_CAPTION_FIELD, ID_SEARCH_BUTTON, ID_COLLECTION_BUTTON,
             ID_CLOSE_COLLECTION_BUTTON, ID_MOVE_TO_FOLDER_BUTTON, ID_COPY_TO_FOLDER_BUTTON,
             ID_EXPORT_BUTTON, ID_DELETE_BUTTON, ID_SHOW_DATE_BUTTON});
        p.D({ID_NEW_PICTURES_BUTTON, ID_RENAME_BUTTON, ID_RENUMBER_BUTTON, ID_SLIDE_SHOW_BUTTON,
             ID_DIRECT_SLIDE_SHOW_BUTTON, ID_PREFIX_FIELD, ID_UP_1_BUTTON, ID_UP_10_BUTTON,
             ID_TARGET_BUTTON, ID_DOWN_10_BUTTON, ID_DOWN_1_BUTTON, ID_ACCEPT_MOVE_BUTTON,
             ID_CANCEL_MOVE_BUTTON, ID_RESTORE_BUTTON, ID_INSERT_DATE_BUTTON,
             ID_PREPARE_EMAIL_BUTTON});
        p.D(RotateButtons);
        p.Enable(ID_EXTERNAL_EDITOR_BUTTON, !in.jpgEditor.empty());
        p.Hide(ID_EMAIL_COUNT_FIELD);
        p.Enable(ID_SEND_EMAIL_BUTTON, true);
        return;
    }
    if (in.queryResultsShown && in.virtualFolderMode) {
        p.E({ID_NEW_PICTURES_BUTTON, ID_SLIDE_SHOW_BUTTON, ID_DIRECT_SLIDE_SHOW_BUTTON,
             ID_CAPTION_FIELD, ID_COLLECTION_BUTTON, ID_SHOW_DATE_BUTTON, ID_INSERT_DATE_BUTTON,
             ID_PREPARE_EMAIL_BUTTON});
        p.D({ID_SELECT_ALL_BUTTON, ID_RENUMBER_BUTTON, ID_PREFIX_FIELD, ID_SEARCH_BUTTON,
             ID_CLOSE_COLLECTION_BUTTON, ID_RESTORE_BUTTON, ID_EXPORT_BUTTON});
        p.D(MoveButtons);
        p.Enable(RotateButtons, state == 3);
        p.Enable(ID_DELETE_BUTTON, state == 3);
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
        p.Untouched({ID_COPY_TO_FOLDER_BUTTON, ID_EXPORT_BUTTON});
        return;
    }
    if (in.shownFileType != in.mainFileType) {
        p.E({ID_NEW_PICTURES_BUTTON, ID_SELECT_ALL_BUTTON, ID_DIRECT_SLIDE_SHOW_BUTTON,
             ID_PREFIX_FIELD, ID_CAPTION_FIELD, ID_SEARCH_BUTTON, ID_COLLECTION_BUTTON,
             ID_CLOSE_COLLECTION_BUTTON});
        p.D({ID_SLIDE_SHOW_BUTTON, ID_RESTORE_BUTTON, ID_SHOW_DATE_BUTTON,
             ID_INSERT_DATE_BUTTON, ID_PREPARE_EMAIL_BUTTON});
        p.D(MoveButtons);
        p.D(RotateButtons);
        p.Enable(ID_DELETE_BUTTON, state == 3);
        p.Enable(ID_EXTERNAL_EDITOR_BUTTON,
                 in.shownFileType == in.rawType && !in.rawEditor.empty());
        p.Untouched({ID_RENAME_BUTTON});
        return;
    }
    // The usual case: the handler that selected has set the single-step buttons already.
    if (in.firstSelectedIndex == 0)
        p.D({ID_UP_1_BUTTON});
    if (in.lastSelectedIndex == in.listEntries - 1)
        p.D({ID_DOWN_1_BUTTON});
}

void PlanNoSelection(Planner& p, int state)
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
    p.DisableAndHide(ID_CANCEL_ACTION_BUTTON);
    p.Remote();
    p.MasterCombo(true);
    p.ClearCaption();
    p.Captions();
    if (state == 8)
        return;
    p.D({ID_SORT_BUTTON});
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

void PlanFolderView(Planner& p, int state)
{
    p.D(StateControls);
    p.Untouched({ID_EMAIL_COUNT_FIELD});
    p.E(GeneralCommands);
    p.E({ID_SELECT_ALL_BUTTON, ID_SLIDE_SHOW_BUTTON, ID_PICTURE_LIST, ID_EXPORT_BUTTON});
    p.MasterCombo(true);
    if (state == 21)
        p.D({ID_SLIDE_SHOW_BUTTON, ID_QUERY_BUTTON});
}

} // namespace

std::map<int, ControlSetting> PlanControlStates(int state, const ControlStateInputs& in)
{
    Planner p(in);
    switch (state) {
    case 0:
        p.D(StateControls);
        p.Untouched({ID_RESTORE_BUTTON});
        p.DisableAndHide(ID_CANCEL_ACTION_BUTTON);
        p.DisableAndHide(ID_EMAIL_COUNT_FIELD);
        p.MasterCombo(false);
        break;
    case 1:
        p.D(StateControls);
        p.E(GeneralCommands);
        p.E({ID_COLLECTION_BUTTON, ID_SHOW_DATE_BUTTON});
        p.DisableAndHide(ID_CANCEL_ACTION_BUTTON);
        p.Untouched({ID_EMAIL_COUNT_FIELD});
        p.Hide(ID_EMAIL_COUNT_FIELD);
        p.Remote();
        p.MasterCombo(true);
        p.Captions();
        break;
    case 2:
        p.D(StateControls);
        p.E(GeneralCommands);
        p.E({ID_PREFIX_FIELD, ID_CAPTION_FIELD, ID_SEARCH_FIELD, ID_SEARCH_BUTTON,
             ID_COLLECTION_BUTTON, ID_CLOSE_COLLECTION_BUTTON, ID_PICTURE_LIST,
             ID_EXPORT_BUTTON});
        p.DisableAndHide(ID_CANCEL_ACTION_BUTTON);
        p.Untouched({ID_EMAIL_COUNT_FIELD});
        p.Remote();
        p.MasterCombo(true);
        p.ClearCaption();
        p.Captions();
        p.SendEmail();
        p.MainTypeOnly();
        break;
    case 3:
    case 4:
    case 6:
        PlanSelection(p, state);
        break;
    case 5:
    case 7:
    case 8:
        PlanNoSelection(p, state);
        break;
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
        p.D(StateControls);
        p.E({ID_HOW_TO_BUTTON, ID_ACCEPT_MOVE_BUTTON, ID_CANCEL_MOVE_BUTTON});
        p.MasterCombo(false);
        break;
    case 16:
        PlanEnlargedView(p);
        break;
    case 17:
        p.D(StateControls);
        p.MasterCombo(false);
        break;
    case 19:
        p.D(StateControls);
        p.E(GeneralCommands);
        p.E({ID_SLIDE_SHOW_BUTTON, ID_PICTURE_LIST, ID_EXPORT_BUTTON, ID_FIRST_PICTURE_VIEW});
        p.DisableAndHide(ID_CANCEL_ACTION_BUTTON);
        p.Untouched({ID_SELECT_ALL_BUTTON, ID_REMOTE_BUTTON});
        p.DeleteInVirtualFolder();
        p.MasterCombo(true);
        break;
    case 20:
    case 21:
        PlanFolderView(p, state);
        break;
    case 22:
        p.E({ID_NEW_PICTURES_BUTTON, ID_QUIT_BUTTON, ID_SETTINGS_BUTTON, ID_ABOUT_BUTTON,
             ID_HOW_TO_BUTTON, ID_HELP_BUTTON});
        p.D({ID_YEAR_BUTTON, ID_FOLDER_BUTTON, ID_SORT_BUTTON, ID_SELECT_ALL_BUTTON,
             ID_RENAME_BUTTON, ID_CANCEL_ACTION_BUTTON, ID_RENUMBER_BUTTON,
             ID_SLIDE_SHOW_BUTTON, ID_DIRECT_SLIDE_SHOW_BUTTON, ID_REMOTE_BUTTON,
             ID_QUERY_BUTTON, ID_PREFIX_FIELD});
        break;
    default:
        break;
    }
    return p.Take();
}
