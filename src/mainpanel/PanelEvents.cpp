// Which handler each user action reaches: the panel's static table (by event type and id) and
// the handlers bound to single controls for mouse, keyboard, pointer and destroy events.
#include "mainpanel/Vardelo.h"
#include "mainpanel/ControlIds.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

// clang-format off
wxBEGIN_EVENT_TABLE(Vardelo, wxPanel)
    EVT_CLOSE(Vardelo::DestroyOnEvent)
    EVT_WINDOW_DESTROY(Vardelo::OnPanelDestroy)
    EVT_PAINT(Vardelo::OnPaint)
    EVT_COMBOBOX(ID_MASTER_FOLDER_COMBO, Vardelo::OnMasterFolderChoice)
    EVT_BUTTON(ID_ABOUT_BUTTON, Vardelo::OnAbout)
    EVT_BUTTON(ID_HOW_TO_BUTTON, Vardelo::OnHowTo)
    EVT_BUTTON(ID_HELP_BUTTON, Vardelo::OnHelp)
    EVT_BUTTON(ID_NEW_PICTURES_BUTTON, Vardelo::AcquireNewPictures)
    EVT_BUTTON(ID_YEAR_BUTTON, Vardelo::OnYear)
    EVT_BUTTON(ID_SORT_BUTTON, Vardelo::OnSortOrder)
    EVT_BUTTON(ID_SELECT_ALL_BUTTON, Vardelo::OnSelectAll)
    EVT_BUTTON(ID_CANCEL_ACTION_BUTTON, Vardelo::UndoLastRename)
    EVT_BUTTON(ID_SLIDE_SHOW_BUTTON, Vardelo::OnSlideShow)
    EVT_BUTTON(ID_DIRECT_SLIDE_SHOW_BUTTON, Vardelo::OnDirectSlideShow)
    EVT_BUTTON(ID_REMOTE_BUTTON, Vardelo::OnRemoteComputer)
    EVT_BUTTON(ID_QUIT_BUTTON, Vardelo::DestroyOnEvent)
    EVT_LISTBOX(ID_PICTURE_LIST, Vardelo::OnListSelect)
    EVT_BUTTON(ID_UP_1_BUTTON, Vardelo::OnMoveUp1)
    EVT_BUTTON(ID_UP_10_BUTTON, Vardelo::OnMoveUp10)
    EVT_BUTTON(ID_TARGET_BUTTON, Vardelo::TargetedMove)
    EVT_BUTTON(ID_DOWN_10_BUTTON, Vardelo::OnMoveDown10)
    EVT_BUTTON(ID_DOWN_1_BUTTON, Vardelo::OnMoveDown1)
    EVT_BUTTON(ID_ACCEPT_MOVE_BUTTON, Vardelo::OnAcceptMove)
    EVT_BUTTON(ID_CANCEL_MOVE_BUTTON, Vardelo::OnCancelMove)
    EVT_BUTTON(ID_MOVE_TO_FOLDER_BUTTON, Vardelo::OnMoveToFolder)
    EVT_BUTTON(ID_COPY_TO_FOLDER_BUTTON, Vardelo::OnCopyToFolder)
    EVT_BUTTON(ID_EXPORT_BUTTON, Vardelo::RunExport)
    EVT_BUTTON(ID_NAME_CORRECTION_BUTTON, Vardelo::RunGlobalNameCorrection)
    EVT_TEXT(ID_PREFIX_FIELD, Vardelo::OnPrefixText)
    EVT_BUTTON(ID_CLEAR_CAPTION_BUTTON, Vardelo::OnClearCaption)
    EVT_TEXT(ID_CAPTION_FIELD, Vardelo::OnCaptionText)
    EVT_TEXT_ENTER(ID_CAPTION_FIELD, Vardelo::OnCaptionEnter)
    EVT_TEXT(ID_SEARCH_FIELD, Vardelo::OnSearchText)
    EVT_BUTTON(ID_SEARCH_BUTTON, Vardelo::SearchNext)
    EVT_BUTTON(ID_CLEAR_CAPTIONS_BUTTON, Vardelo::OnClearCaptions)
    EVT_COMBOBOX(ID_CAPTIONS_COMBO, Vardelo::OnCaptionPicked)
    EVT_BUTTON(ID_CLOSE_COLLECTION_BUTTON, Vardelo::OnCloseCollection)
    EVT_BUTTON(ID_ROTATE_CLOCKWISE_BUTTON, Vardelo::OnRotateClockwise)
    EVT_BUTTON(ID_FLIP_BUTTON, Vardelo::OnFlip)
    EVT_BUTTON(ID_DELETE_BUTTON, Vardelo::OnDeleteSelection)
    EVT_BUTTON(ID_ROTATE_COUNTER_CLOCKWISE_BUTTON, Vardelo::OnRotateCounterClockwise)
    EVT_BUTTON(ID_RESTORE_BUTTON, Vardelo::OnRestorePictures)
    EVT_BUTTON(ID_SHOW_DATE_BUTTON, Vardelo::OnShowDate)
    EVT_BUTTON(ID_EXTERNAL_EDITOR_BUTTON, Vardelo::OnExternalEditor)
    EVT_BUTTON(ID_PREPARE_EMAIL_BUTTON, Vardelo::PrepareEmailPictures)
    EVT_TIMER(ID_STARTUP_TIMER, Vardelo::OnStartupTimer)
    EVT_TIMER(ID_REMOTE_CHECK_TIMER, Vardelo::OnRemoteCheckTimer)
    EVT_TIMER(ID_NEW_VERSION_TIMER, Vardelo::ShowNewVersionMessage)
wxEND_EVENT_TABLE()
// clang-format on

namespace {
using MouseHandler = void (Vardelo::*)(wxMouseEvent&);

// A button that acts on the release of a mouse button: the toolkit still sees the release, so
// the button does not stay pressed; its click then finds no handler and does nothing.
void BindRelease(Vardelo* panel, wxWindow* control, const wxEventTypeTag<wxMouseEvent>& type,
                 MouseHandler handler)
{
    // The binding sits on the control itself, because mouse events do not climb to the parent
    // window as command events do. The lambda keeps the panel as a plain pointer, so the panel has
    // to exist as long as the control can send events.
    control->Bind(
        type,
        [panel, handler](wxMouseEvent& event) {
            // Skip only marks the event; the toolkit's own processing follows once the handler has
            // returned. As the mark is set first, a handler can still withdraw it with
            // Skip(false).
            event.Skip();
            (panel->*handler)(event);
        },
        control->GetId());
}
} // namespace

// The controls must exist before this call, as their pointers are used at once. It is meant to run
// once per panel: a second call would bind everything again, and since BindRelease skips its
// events, both bindings would run the action.
void Vardelo::BindControlHandlers()
{
    // Destroy events are command events, so those of child windows climb to the panel as well; the
    // id limits this binding to the panel's own.
    Bind(wxEVT_DESTROY, &Vardelo::OnPanelDestroy, this, GetId());
    // The two releases of one button start different actions. The buttons given a left release
    // here have no EVT_BUTTON entry in the table; adding one would make a left click act twice.
    BindRelease(this, QueryButton, wxEVT_LEFT_UP, &Vardelo::RunQuery);
    BindRelease(this, QueryButton, wxEVT_RIGHT_UP, &Vardelo::ShowStatistics);
    BindRelease(this, SettingsButton, wxEVT_LEFT_UP, &Vardelo::OnSettingsLeftUp);
    BindRelease(this, SettingsButton, wxEVT_RIGHT_UP, &Vardelo::RunMaintenance);
    BindRelease(this, FolderButton, wxEVT_LEFT_UP, &Vardelo::OnFolderLeftUp);
    // Bound whatever the panel shows: RunRenameFolder checks for itself that an event folder is
    // open and returns quietly otherwise.
    BindRelease(this, FolderButton, wxEVT_RIGHT_UP, &Vardelo::RunRenameFolder);
    BindRelease(this, RenameButton, wxEVT_LEFT_UP, &Vardelo::OnRenameLeftUp);
    BindRelease(this, RenameButton, wxEVT_RIGHT_UP, &Vardelo::EliminatePrefix);
    BindRelease(this, RenumberButton, wxEVT_LEFT_UP, &Vardelo::OnRenumber);
    // Only the right release is bound here: the left click of this button arrives as a button
    // event through the table, at OnDirectSlideShow.
    BindRelease(this, DirectSlideShowButton, wxEVT_RIGHT_UP, &Vardelo::FixExifDateSeparators);
    // The list's handlers are bound without BindRelease, so each decides by its own Skip whether
    // the list box gets the event too. Plain selection comes through EVT_LISTBOX in the table.
    PictureList->Bind(wxEVT_LEFT_DCLICK, &Vardelo::OnListDoubleClick, this, ID_PICTURE_LIST);
    PictureList->Bind(wxEVT_RIGHT_UP, &Vardelo::OnListRightClick, this, ID_PICTURE_LIST);
    // Key events go to the window with the focus and do not climb to the panel, so a table entry
    // there would not see what is typed in the list.
    PictureList->Bind(wxEVT_CHAR, &Vardelo::OnListChar, this, ID_PICTURE_LIST);
    // Entering and leaving are bound as a pair on the field itself; its text changes reach
    // OnPrefixText through the table.
    PrefixField->Bind(wxEVT_ENTER_WINDOW, &Vardelo::OnPrefixEnterWindow, this, ID_PREFIX_FIELD);
    PrefixField->Bind(wxEVT_LEAVE_WINDOW, &Vardelo::OnPrefixLeaveWindow, this, ID_PREFIX_FIELD);
    SearchField->Bind(wxEVT_ENTER_WINDOW, &Vardelo::OnSearchEnterWindow, this, ID_SEARCH_FIELD);
    SearchField->Bind(wxEVT_LEAVE_WINDOW, &Vardelo::OnSearchLeaveWindow, this, ID_SEARCH_FIELD);
    BindRelease(this, CollectionButton, wxEVT_LEFT_UP, &Vardelo::ChooseCollection);
    BindRelease(this, CollectionButton, wxEVT_RIGHT_UP, &Vardelo::SaveToCollection);
    // Bound without BindRelease, so OnPreviewClick alone decides whether the toolkit sees this
    // release.
    FirstPictureView->Bind(wxEVT_LEFT_UP, &Vardelo::OnPreviewClick, this,
                           ID_FIRST_PICTURE_VIEW);
    // Both releases end in EditPictureDate: the left one refuses a selection with a camera date,
    // the right one lets it through. The refusal message tells the user to right-click, so these
    // two bindings and that text have to change together.
    BindRelease(this, InsertDateButton, wxEVT_LEFT_UP, &Vardelo::OnInsertDate);
    BindRelease(this, InsertDateButton, wxEVT_RIGHT_UP, &Vardelo::OnChangeCameraDate);
    BindRelease(this, SendEmailButton, wxEVT_LEFT_UP, &Vardelo::SendEmail);
    BindRelease(this, SendEmailButton, wxEVT_RIGHT_UP, &Vardelo::ShowEmailFolder);
}
