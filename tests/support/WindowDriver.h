// Drives windows from a test the way a user's actions reach them: through their events.
#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

#include <functional>

class wxButton;
class wxCheckBox;
class wxListBox;
class wxTextCtrl;
class wxWindow;

// Replaces the text as typing would, raising the text event.
void TypeText(wxTextCtrl* field, const wxString& text);
// Types over the whole text key by key: the field passes through every beginning of `text`,
// each raising the text event.
void RetypeText(wxTextCtrl* field, const wxString& text);
// Toggles the box and raises its event.
void ClickCheckBox(wxCheckBox* box);
// A button's command event (keyboard or click).
void ClickButton(wxWindow* button);
// A button pressed as a user can press it: the test fails when it is hidden or disabled.
void PressButton(wxWindow* button);
// The window has the keyboard: its top-level window is the active one, and in it the window
// is where the keys go, as the toolkit sees both.
bool HoldsKeyboard(wxWindow* window);
// The release of the left or right mouse button over a window, with SHIFT when asked.
void ReleaseMouse(wxWindow* window, bool right = false, bool shift = false);
// Selects or deselects one entry of a list box as a click would, raising its selection event.
void ClickListEntry(wxListBox* list, int index, bool select = true);
// A key press in a window: its char event, with CTRL, SHIFT or ALT held as asked.
void PressKey(wxWindow* window, int keyCode, bool control = false, bool shift = false,
              bool alt = false);
// Runs the dialog modally; `actions` run inside its modal loop and must end it.
int RunModal(wxDialog& dialog, std::function<void()> actions);
// Lets the toolkit handle what is pending.
void ProcessPending();
// Lets the toolkit run until `done` holds, for at most `milliseconds`; whether it holds.
bool RunToolkitUntil(const std::function<bool()>& done, int milliseconds = 5000);
// The list's first shown entry once the toolkit has stopped moving it: it places a list's rows
// in its idle time, later still on a loaded machine.
int SettledTopItem(wxListBox* list);
