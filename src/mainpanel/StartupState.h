// What the start-up and the exit keep: how long the start took, whether the settings were
// read, and whether the exit ran.
#pragma once

#include <wx/stopwatch.h>
#include <wx/string.h>

struct StartupState {
    wxString LoadStartTime;
    wxString LoadEndTime;
    // Runs from the panel's birth; stopped while a start-up dialog waits for the user.
    wxStopWatch LoadClock;
    bool SettingsRead = false;
    // The start-up has read the settings or given them their first values: only then may the
    // exit write them.
    bool SettingsTaken = false;
    // True once the exit sequence ran; it runs once per panel.
    bool ExitDone = false;
};
