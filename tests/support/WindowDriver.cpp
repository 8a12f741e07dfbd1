/*
 * Setting a control's value from code mostly raises no command event in wxWidgets, so the helpers
 * for clicks change the control first and then pass a hand-built event to ProcessWindowEvent. The
 * handlers run inside that call, so their direct effects are there when the helper returns. Work
 * that they queue needs the toolkit's loop, which ProcessPending runs for a few rounds and
 * RunToolkitUntil until a condition holds. HoldsKeyboard alone asks GTK itself.
 */
#include "support/WindowDriver.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/stopwatch.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

// The few calls of the toolkit used here, declared as its C interface defines them.
extern "C" {
typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;
int gtk_window_is_active(GtkWindow* window);
GtkWidget* gtk_window_get_focus(GtkWindow* window);
int gtk_widget_is_ancestor(GtkWidget* widget, GtkWidget* ancestor);
}

void TypeText(wxTextCtrl* field, const wxString& text)
{
    field->SetValue(text);
    field->SetInsertionPointEnd();
}

void RetypeText(wxTextCtrl* field, const wxString& text)
{
    // For "abc" the field holds "a", "ab" and "abc" in turn. An empty text leaves the field as it
    // was and raises nothing.
    for (size_t typed = 1; typed <= text.length(); ++typed)
        TypeText(field, text.Left(typed));
}

void ClickCheckBox(wxCheckBox* box)
{
    box->SetValue(!box->GetValue());
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(box->GetValue() ? 1 : 0);
    box->ProcessWindowEvent(event);
}

void ClickButton(wxWindow* button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

void PressButton(wxWindow* button)
{
    // ClickButton hands the event straight to the handlers, which would run even for a disabled
    // button, so the state is checked first.
    if (!button->IsShown() || !button->IsEnabled()) {
        ADD_FAILURE() << "the button '" << button->GetLabel() << "' cannot be pressed: it is "
                      << (button->IsShown() ? "disabled" : "hidden");
        return;
    }
    ClickButton(button);
}

bool HoldsKeyboard(wxWindow* window)
{
    wxWindow* top = wxGetTopLevelParent(window);
    if (!top)
        return false;
    // Both GTK types are only declared here, so the compiler knows no relation between them and
    // the cast goes through void*.
    auto* gtkTop = static_cast<GtkWindow*>(static_cast<void*>(top->GetHandle()));
    if (!gtk_window_is_active(gtkTop))
        return false;
    GtkWidget* focus = gtk_window_get_focus(gtkTop);
    GtkWidget* own = window->GetHandle();
    // A control may be built of several widgets with the focus on an inner one, so a descendant of
    // its handle counts too.
    return focus && (focus == own || gtk_widget_is_ancestor(focus, own));
}

void ReleaseMouse(wxWindow* window, bool right, bool shift)
{
    wxMouseEvent event(right ? wxEVT_RIGHT_UP : wxEVT_LEFT_UP);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    event.SetShiftDown(shift);
    event.m_x = 2;
    event.m_y = 2;
    window->ProcessWindowEvent(event);
}

void ClickListEntry(wxListBox* list, int index, bool select)
{
    if (select)
        list->SetSelection(index);
    else
        list->Deselect(index);
    wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
    event.SetEventObject(list);
    event.SetInt(index);
    // The extra value tells a handler whether the entry was selected or deselected.
    event.SetExtraLong(select ? 1 : 0);
    if (index >= 0 && index < static_cast<int>(list->GetCount()))
        event.SetString(list->GetString(index));
    list->ProcessWindowEvent(event);
}

void PressKey(wxWindow* window, int keyCode, bool control, bool shift, bool alt)
{
    wxKeyEvent event(wxEVT_CHAR);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    event.m_keyCode = keyCode;
    event.m_controlDown = control;
    event.m_shiftDown = shift;
    event.m_altDown = alt;
    window->ProcessWindowEvent(event);
}

int RunModal(wxDialog& dialog, std::function<void()> actions)
{
    // The call is queued before ShowModal blocks, and the modal loop then runs it.
    dialog.CallAfter([actions] { actions(); });
    return dialog.ShowModal();
}

void ProcessPending()
{
    for (int i = 0; i < 5; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

bool RunToolkitUntil(const std::function<bool()>& done, int milliseconds)
{
    const wxStopWatch clock;
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // limit of 0.
    while (!done()) {
        if (clock.Time() > milliseconds)
            return false;
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(2);
    }
    return true;
}

int SettledTopItem(wxListBox* list)
{
    int last = list->GetTopItem();
    wxStopWatch still;
    RunToolkitUntil(
        [&] {
            const int now = list->GetTopItem();
            if (now != last) {
                last = now;
                // Each move restarts the 300 ms of rest: a last move at 120 ms gives an answer at
                // about 420 ms. After 5 seconds the latest entry seen is returned, settled or not.
                still.Start();
            }
            return still.Time() >= 300;
        },
        5000);
    return last;
}
