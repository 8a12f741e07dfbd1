// The mouse wheel rolled as a user rolls it: the display's own pointer is moved over a window
// and the wheel's button presses go to the display server, which hands them to whatever window
// the toolkit has under the pointer.
#pragma once

class wxWindow;

// Moves the pointer to the middle of `window` and rolls the wheel `notches` times, towards the
// user (down) when positive, away when negative; false when the display cannot be driven so.
bool RollWheelOver(wxWindow* window, int notches);
