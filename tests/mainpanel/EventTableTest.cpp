/*
 * Checks which handler of the panel an event ends up in, by replacing the handlers with overrides
 * that append their own name to a list. Two tables pair an event type and a control id with the
 * expected name; the tests build each event by hand, send it from the control and compare the
 * whole list, so a missing, wrong or repeated call fails alike. Further tests cover timers,
 * closing, painting and events that must reach nothing. The last one drives a button with
 * simulated mouse and keyboard input, where the events come from the toolkit itself.
 */
#include "mainpanel/ControlIds.h"
#include "mainpanel/PanelFixture.h"
#include "support/WindowDriver.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A panel whose handlers only record that they were reached.
class RecordingPanel : public Vardelo {
public:
    explicit RecordingPanel(wxWindow* parent) : Vardelo(parent) {}

    // Names in the order of the calls. The list grows until a test or Send clears it, and paints
    // are recorded here too.
    std::vector<std::string> calls;

// The override keyword makes a handler that is renamed or retyped in the base class fail to
// compile here. The base version is not called and the event is not skipped, so the recorded
// handler counts as having dealt with it. Both overloads of DestroyOnEvent record the same name;
// which one ran follows from the type of the event sent.
#define RECORD(Name, EventType)                                                                   \
    void Name(EventType&) override { calls.push_back(#Name); }
    RECORD(OnStartupTimer, wxTimerEvent)
    RECORD(ShowNewVersionMessage, wxTimerEvent)
    RECORD(DestroyOnEvent, wxCloseEvent)
    RECORD(DestroyOnEvent, wxCommandEvent)
    RECORD(OnRemoteCheckTimer, wxTimerEvent)
    RECORD(OnRemoteComputer, wxCommandEvent)
    RECORD(OnMasterFolderChoice, wxCommandEvent)
    RECORD(OnSortOrder, wxCommandEvent)
    RECORD(OnSelectAll, wxCommandEvent)
    RECORD(OnListSelect, wxCommandEvent)
    RECORD(OnShowDate, wxCommandEvent)
    RECORD(OnListDoubleClick, wxMouseEvent)
    RECORD(OnListRightClick, wxMouseEvent)
    RECORD(OnListChar, wxKeyEvent)
    RECORD(OnPreviewClick, wxMouseEvent)
    RECORD(OnHelp, wxCommandEvent)
    RECORD(OnAbout, wxCommandEvent)
    RECORD(OnPaint, wxPaintEvent)
    RECORD(OnRenameLeftUp, wxMouseEvent)
    RECORD(EliminatePrefix, wxMouseEvent)
    RECORD(UndoLastRename, wxCommandEvent)
    RECORD(OnMoveUp1, wxCommandEvent)
    RECORD(OnMoveUp10, wxCommandEvent)
    RECORD(TargetedMove, wxCommandEvent)
    RECORD(OnMoveDown10, wxCommandEvent)
    RECORD(OnMoveDown1, wxCommandEvent)
    RECORD(OnAcceptMove, wxCommandEvent)
    RECORD(OnCancelMove, wxCommandEvent)
    RECORD(OnMoveToFolder, wxCommandEvent)
    RECORD(OnCopyToFolder, wxCommandEvent)
    RECORD(OnDeleteSelection, wxCommandEvent)
    RECORD(OnRestorePictures, wxCommandEvent)
    RECORD(OnSettingsLeftUp, wxMouseEvent)
    RECORD(AcquireNewPictures, wxCommandEvent)
    RECORD(OnCloseCollection, wxCommandEvent)
    RECORD(ChooseCollection, wxMouseEvent)
    RECORD(SaveToCollection, wxMouseEvent)
    RECORD(OnRotateClockwise, wxCommandEvent)
    RECORD(OnFlip, wxCommandEvent)
    RECORD(OnRotateCounterClockwise, wxCommandEvent)
    RECORD(PrepareEmailPictures, wxCommandEvent)
    RECORD(SendEmail, wxMouseEvent)
    RECORD(ShowEmailFolder, wxMouseEvent)
    RECORD(OnExternalEditor, wxCommandEvent)
    RECORD(OnSlideShow, wxCommandEvent)
    RECORD(OnDirectSlideShow, wxCommandEvent)
    RECORD(FixExifDateSeparators, wxMouseEvent)
    RECORD(OnYear, wxCommandEvent)
    RECORD(OnFolderLeftUp, wxMouseEvent)
    RECORD(RunQuery, wxMouseEvent)
    RECORD(RunMaintenance, wxMouseEvent)
    RECORD(RunRenameFolder, wxMouseEvent)
    RECORD(OnInsertDate, wxMouseEvent)
    RECORD(OnChangeCameraDate, wxMouseEvent)
    RECORD(ShowStatistics, wxMouseEvent)
    RECORD(RunGlobalNameCorrection, wxCommandEvent)
    RECORD(OnHowTo, wxCommandEvent)
    RECORD(OnPrefixText, wxCommandEvent)
    RECORD(OnPrefixEnterWindow, wxMouseEvent)
    RECORD(OnPrefixLeaveWindow, wxMouseEvent)
    RECORD(OnCaptionText, wxCommandEvent)
    RECORD(OnCaptionEnter, wxCommandEvent)
    RECORD(OnCaptionPicked, wxCommandEvent)
    RECORD(OnClearCaption, wxCommandEvent)
    RECORD(OnClearCaptions, wxCommandEvent)
    RECORD(InsertCaptionWord, wxCommandEvent)
    RECORD(OnSearchText, wxCommandEvent)
    RECORD(OnSearchEnterWindow, wxMouseEvent)
    RECORD(OnSearchLeaveWindow, wxMouseEvent)
    RECORD(SearchNext, wxCommandEvent)
    RECORD(OnRenumber, wxMouseEvent)
    RECORD(RunExport, wxCommandEvent)
#undef RECORD
};

class PanelEvents : public PanelFixture<RecordingPanel> {
protected:
    // The search is limited to the panel and its descendants. It gives null for an id that no
    // control there has, and Send dereferences its source, so ids in the tables must belong to
    // existing controls.
    wxWindow* Control(int id) { return wxWindow::FindWindowById(id, panel_); }

    // The handlers that one event reaches, sent from where the toolkit would send it.
    std::vector<std::string> Send(wxEvent& event, wxWindow* source)
    {
        // Drops what earlier events or paints recorded, so the result holds the calls of this
        // event alone.
        panel_->calls.clear();
        event.SetEventObject(source);
        // The event is handled before this returns, without the event loop. A command event that
        // the control leaves unhandled climbs to its parents and so reaches the panel; a mouse
        // event does not climb, so it must be bound on the control itself.
        source->ProcessWindowEvent(event);
        return panel_->calls;
    }
};

using Calls = std::vector<std::string>;

// The command events of the static table, each sent from its control.
struct CommandRoute {
    // Type and id together choose the handler: the caption field has one row for wxEVT_TEXT and
    // another for wxEVT_TEXT_ENTER.
    wxEventType type;
    int id;
    // Compared as text with what RECORD stores, so it must be spelled exactly like the method.
    const char* handler;
};

const std::vector<CommandRoute> kCommandRoutes = {
    {wxEVT_COMBOBOX, ID_MASTER_FOLDER_COMBO, "OnMasterFolderChoice"},
    {wxEVT_BUTTON, ID_ABOUT_BUTTON, "OnAbout"},
    {wxEVT_BUTTON, ID_HOW_TO_BUTTON, "OnHowTo"},
    {wxEVT_BUTTON, ID_HELP_BUTTON, "OnHelp"},
    {wxEVT_BUTTON, ID_NEW_PICTURES_BUTTON, "AcquireNewPictures"},
    {wxEVT_BUTTON, ID_YEAR_BUTTON, "OnYear"},
    {wxEVT_BUTTON, ID_SORT_BUTTON, "OnSortOrder"},
    {wxEVT_BUTTON, ID_SELECT_ALL_BUTTON, "OnSelectAll"},
    {wxEVT_BUTTON, ID_CANCEL_ACTION_BUTTON, "UndoLastRename"},
    {wxEVT_BUTTON, ID_SLIDE_SHOW_BUTTON, "OnSlideShow"},
    {wxEVT_BUTTON, ID_DIRECT_SLIDE_SHOW_BUTTON, "OnDirectSlideShow"},
    {wxEVT_BUTTON, ID_REMOTE_BUTTON, "OnRemoteComputer"},
    {wxEVT_BUTTON, ID_QUIT_BUTTON, "DestroyOnEvent"},
    {wxEVT_LISTBOX, ID_PICTURE_LIST, "OnListSelect"},
    {wxEVT_BUTTON, ID_UP_1_BUTTON, "OnMoveUp1"},
    {wxEVT_BUTTON, ID_UP_10_BUTTON, "OnMoveUp10"},
    {wxEVT_BUTTON, ID_TARGET_BUTTON, "TargetedMove"},
    {wxEVT_BUTTON, ID_DOWN_10_BUTTON, "OnMoveDown10"},
    {wxEVT_BUTTON, ID_DOWN_1_BUTTON, "OnMoveDown1"},
    {wxEVT_BUTTON, ID_ACCEPT_MOVE_BUTTON, "OnAcceptMove"},
    {wxEVT_BUTTON, ID_CANCEL_MOVE_BUTTON, "OnCancelMove"},
    {wxEVT_BUTTON, ID_MOVE_TO_FOLDER_BUTTON, "OnMoveToFolder"},
    {wxEVT_BUTTON, ID_COPY_TO_FOLDER_BUTTON, "OnCopyToFolder"},
    {wxEVT_BUTTON, ID_EXPORT_BUTTON, "RunExport"},
    {wxEVT_BUTTON, ID_NAME_CORRECTION_BUTTON, "RunGlobalNameCorrection"},
    {wxEVT_TEXT, ID_PREFIX_FIELD, "OnPrefixText"},
    {wxEVT_BUTTON, ID_CLEAR_CAPTION_BUTTON, "OnClearCaption"},
    {wxEVT_TEXT, ID_CAPTION_FIELD, "OnCaptionText"},
    {wxEVT_TEXT_ENTER, ID_CAPTION_FIELD, "OnCaptionEnter"},
    {wxEVT_TEXT, ID_SEARCH_FIELD, "OnSearchText"},
    {wxEVT_BUTTON, ID_SEARCH_BUTTON, "SearchNext"},
    {wxEVT_BUTTON, ID_CLEAR_CAPTIONS_BUTTON, "OnClearCaptions"},
    {wxEVT_COMBOBOX, ID_CAPTIONS_COMBO, "OnCaptionPicked"},
    {wxEVT_BUTTON, ID_CLOSE_COLLECTION_BUTTON, "OnCloseCollection"},
    {wxEVT_BUTTON, ID_ROTATE_CLOCKWISE_BUTTON, "OnRotateClockwise"},
    {wxEVT_BUTTON, ID_FLIP_BUTTON, "OnFlip"},
    {wxEVT_BUTTON, ID_DELETE_BUTTON, "OnDeleteSelection"},
    {wxEVT_BUTTON, ID_ROTATE_COUNTER_CLOCKWISE_BUTTON, "OnRotateCounterClockwise"},
    {wxEVT_BUTTON, ID_RESTORE_BUTTON, "OnRestorePictures"},
    {wxEVT_BUTTON, ID_SHOW_DATE_BUTTON, "OnShowDate"},
    {wxEVT_BUTTON, ID_EXTERNAL_EDITOR_BUTTON, "OnExternalEditor"},
    {wxEVT_BUTTON, ID_PREPARE_EMAIL_BUTTON, "PrepareEmailPictures"},
};

// The events bound to single controls.
struct ControlRoute {
    // The same button can have a row for the left and one for the right release, with different
    // handlers: the query button runs RunQuery on the left and ShowStatistics on the right.
    wxEventType type;
    int id;
    const char* handler;
};

// The direct slide show button appears here for its right release only; its ordinary click is a
// command event in kCommandRoutes. The picture list is split in the same way between selection and
// mouse events.
const std::vector<ControlRoute> kControlRoutes = {
    {wxEVT_LEFT_UP, ID_QUERY_BUTTON, "RunQuery"},
    {wxEVT_RIGHT_UP, ID_QUERY_BUTTON, "ShowStatistics"},
    {wxEVT_LEFT_UP, ID_SETTINGS_BUTTON, "OnSettingsLeftUp"},
    {wxEVT_RIGHT_UP, ID_SETTINGS_BUTTON, "RunMaintenance"},
    {wxEVT_LEFT_UP, ID_FOLDER_BUTTON, "OnFolderLeftUp"},
    {wxEVT_RIGHT_UP, ID_FOLDER_BUTTON, "RunRenameFolder"},
    {wxEVT_LEFT_UP, ID_RENAME_BUTTON, "OnRenameLeftUp"},
    {wxEVT_RIGHT_UP, ID_RENAME_BUTTON, "EliminatePrefix"},
    {wxEVT_LEFT_UP, ID_RENUMBER_BUTTON, "OnRenumber"},
    {wxEVT_RIGHT_UP, ID_DIRECT_SLIDE_SHOW_BUTTON, "FixExifDateSeparators"},
    {wxEVT_LEFT_DCLICK, ID_PICTURE_LIST, "OnListDoubleClick"},
    {wxEVT_RIGHT_UP, ID_PICTURE_LIST, "OnListRightClick"},
    {wxEVT_ENTER_WINDOW, ID_PREFIX_FIELD, "OnPrefixEnterWindow"},
    {wxEVT_LEAVE_WINDOW, ID_PREFIX_FIELD, "OnPrefixLeaveWindow"},
    {wxEVT_ENTER_WINDOW, ID_SEARCH_FIELD, "OnSearchEnterWindow"},
    {wxEVT_LEAVE_WINDOW, ID_SEARCH_FIELD, "OnSearchLeaveWindow"},
    {wxEVT_LEFT_UP, ID_COLLECTION_BUTTON, "ChooseCollection"},
    {wxEVT_RIGHT_UP, ID_COLLECTION_BUTTON, "SaveToCollection"},
    {wxEVT_LEFT_UP, ID_FIRST_PICTURE_VIEW, "OnPreviewClick"},
    {wxEVT_LEFT_UP, ID_INSERT_DATE_BUTTON, "OnInsertDate"},
    {wxEVT_RIGHT_UP, ID_INSERT_DATE_BUTTON, "OnChangeCameraDate"},
    {wxEVT_LEFT_UP, ID_SEND_EMAIL_BUTTON, "SendEmail"},
    {wxEVT_RIGHT_UP, ID_SEND_EMAIL_BUTTON, "ShowEmailFolder"},
};

// The buttons that act on the release of a mouse button only.
const std::vector<int> kReleaseButtons = {ID_QUERY_BUTTON,  ID_SETTINGS_BUTTON,
                                          ID_FOLDER_BUTTON, ID_RENAME_BUTTON,
                                          ID_RENUMBER_BUTTON, ID_COLLECTION_BUTTON,
                                          ID_INSERT_DATE_BUTTON, ID_SEND_EMAIL_BUTTON};

} // namespace

TEST_F(PanelEvents, EachCommandReachesItsHandlerOnce)
{
    for (const CommandRoute& route : kCommandRoutes) {
        wxCommandEvent event(route.type, route.id);
        // The expected value is a list of one name, so a second call fails the comparison as well.
        // The id is printed because the loop would otherwise not tell which row failed.
        EXPECT_EQ(Send(event, Control(route.id)), Calls{route.handler}) << route.id;
    }
}

TEST_F(PanelEvents, EachBoundMouseEventReachesItsHandler)
{
    for (const ControlRoute& route : kControlRoutes) {
        wxMouseEvent event(route.type);
        // The constructor of wxMouseEvent takes no id, so it is set separately, as a real event
        // from the control would carry it.
        event.SetId(route.id);
        EXPECT_EQ(Send(event, Control(route.id)), Calls{route.handler}) << route.id;
    }
    // Key events need their own event class and key code, so the list's key handler is checked
    // outside the table.
    wxKeyEvent key(wxEVT_CHAR);
    key.SetId(ID_PICTURE_LIST);
    key.m_keyCode = WXK_DELETE;
    EXPECT_EQ(Send(key, panel_->PictureList), Calls{"OnListChar"});
}

TEST_F(PanelEvents, EachTimerReachesItsHandler)
{
    const std::vector<std::pair<wxTimer*, const char*>> timers = {
        {&panel_->StartupTimer, "OnStartupTimer"},
        {&panel_->RemoteCheckTimer, "OnRemoteCheckTimer"},
        {&panel_->NewVersionTimer, "ShowNewVersionMessage"},
    };
    for (const auto& [timer, handler] : timers) {
        // The event takes its id from the timer, which need not be running. Send then makes the
        // panel the event object, but the id stays that of the timer.
        wxTimerEvent event(*timer);
        EXPECT_EQ(Send(event, panel_), Calls{handler}) << timer->GetId();
    }
}

TEST_F(PanelEvents, CloseAndPaintOfThePanel)
{
    // The close event is sent directly, and the recording override does not destroy anything, so
    // the panel is still there for the paint check below.
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, panel_->GetId());
    EXPECT_EQ(Send(close, panel_), Calls{"DestroyOnEvent"});
    // A paint recorded earlier would satisfy the wait below at once, so the list is emptied before
    // the new paint is requested.
    panel_->calls.clear();
    panel_->Refresh();
    panel_->Update();
    // Under a window manager the panel is drawn once the manager has framed and shown it.
    EXPECT_TRUE(RunToolkitUntil([&] {
        // Searches the list instead of comparing it whole, since several paints or other calls may
        // be recorded while waiting.
        return std::find(panel_->calls.begin(), panel_->calls.end(), "OnPaint") !=
               panel_->calls.end();
    }));
}

TEST_F(PanelEvents, ReleaseButtonsIgnoreTheirCommandEvent)
{
    for (int id : kReleaseButtons) {
        wxCommandEvent event(wxEVT_BUTTON, id);
        // These ids have a left release row in kControlRoutes and none in kCommandRoutes. If the
        // command event were routed as well, one click could run the action twice.
        EXPECT_TRUE(Send(event, Control(id)).empty()) << id;
    }
    // And the buttons of the table do not act on a mere release.
    for (int id : {ID_ABOUT_BUTTON, ID_QUIT_BUTTON, ID_UP_1_BUTTON, ID_PREPARE_EMAIL_BUTTON}) {
        wxMouseEvent event(wxEVT_LEFT_UP);
        event.SetId(id);
        EXPECT_TRUE(Send(event, Control(id)).empty()) << id;
    }
}

TEST_F(PanelEvents, EventsOfAControlWithAnotherIdGoNowhere)
{
    // The table keys on ids: a button event from an unlisted id reaches nothing.
    auto* stray = new wxButton(panel_, wxID_ANY, "stray");
    // As a command event this climbs from the button to the panel, so the panel's table really is
    // consulted and finds no match for the generated id.
    wxCommandEvent event(wxEVT_BUTTON, stray->GetId());
    EXPECT_TRUE(Send(event, stray).empty());
    // The release stays with the button, which has no handler bound by the panel.
    wxMouseEvent release(wxEVT_LEFT_UP);
    EXPECT_TRUE(Send(release, stray).empty());
}

// Real pointer and keyboard input through the toolkit, as a user gives it.
TEST_F(PanelEvents, RealClicksOnAReleaseButton)
{
    // A disabled button would take no input, and the frame is raised so that no other window lies
    // under the pointer.
    panel_->QueryButton->Enable();
    panel_->QueryButton->SetFocus();
    frame_->Raise();
    ProcessPending();
    wxUIActionSimulator sim;
    // The simulator works in screen coordinates. For a button of 80 by 30 the client point is 40,
    // 15, which is then shifted by the button's place on the screen.
    const wxPoint centre =
        panel_->QueryButton->ClientToScreen(wxPoint(panel_->QueryButton->GetSize().x / 2,
                                                    panel_->QueryButton->GetSize().y / 2));
    // Performs one action and returns the handlers it reached, leaving out paints, which can come
    // at any moment and say nothing about the input.
    auto run = [&](auto action) {
        panel_->calls.clear();
        action();
        // Simulated input arrives through the event loop some time later, so the loop polls up to
        // 200 times at 10 ms, about two seconds, and stops at the first recorded call of any kind.
        for (int i = 0; i < 200 && panel_->calls.empty(); ++i) {
            wxMilliSleep(10);
            ProcessPending();
        }
        // One more round after the first call, so that a second handler set off by the same action
        // is recorded too and fails the comparison.
        ProcessPending();
        Calls acted;
        for (const std::string& call : panel_->calls)
            if (call != "OnPaint")
                acted.push_back(call);
        return acted;
    };
    // The move is processed before any click, so the button already has the pointer over it when
    // the press arrives.
    sim.MouseMove(centre);
    ProcessPending();
    EXPECT_EQ(run([&] { sim.MouseClick(wxMOUSE_BTN_LEFT); }), Calls{"RunQuery"});
    EXPECT_EQ(run([&] { sim.MouseClick(wxMOUSE_BTN_RIGHT); }), Calls{"ShowStatistics"});
    // Space on the focused button clicks it for the toolkit, which reaches no handler.
    int clicks = 0;
    // Counts the button's own click event. Skip lets the event carry on to the panel; without it
    // the event would end here and the empty list expected below would prove nothing about the
    // panel's table.
    panel_->QueryButton->Bind(wxEVT_BUTTON, [&clicks](wxCommandEvent& event) {
        ++clicks;
        event.Skip();
    });
    // The key goes to whichever control has the focus, so it is set again after the mouse clicks.
    panel_->QueryButton->SetFocus();
    ProcessPending();
    EXPECT_EQ(run([&] { sim.Char(' '); }), Calls{});
    // Shows that the key did arrive and click the button, so the empty list above does not come
    // from lost input. It is checked before the next mouse click, which could raise the count.
    EXPECT_EQ(clicks, 1);
    // A second left click still works: the first release was not swallowed.
    EXPECT_EQ(run([&] { sim.MouseClick(wxMOUSE_BTN_LEFT); }), Calls{"RunQuery"});
}
