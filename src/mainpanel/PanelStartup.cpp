// The start-up sequence, run once from the start-up timer, and the exit sequence, run once when
// the panel is destroyed.
#include "mainpanel/Vardelo.h"

#include <wx/splash.h>

void Vardelo::OnStartupTimer(wxTimerEvent&)
{
    // The splash goes first, before the settings are read.
    if (SplashScreen) {
        SplashScreen->Destroy();
        SplashScreen = nullptr;
    }
}

void Vardelo::OnPanelDestroy(wxWindowDestroyEvent& event)
{
    // The destroy events of the panel's children reach it too: they are not the panel's exit.
    if (event.GetEventObject() != this) {
        event.Skip();
        return;
    }
    if (ExitDone)
        return;
    ExitDone = true;

    StartupTimer.Stop();
    // A panel that goes before its start-up finished must not leave the splash behind.
    if (SplashScreen) {
        SplashScreen->Destroy();
        SplashScreen = nullptr;
    }

    if (Dtx.RunningFlag)
        *Dtx.RunningFlag = false;
}

// The panel is destroyed once the event that asked for it is done: the quit button that sent
// it is one of the panel's own children.
void Vardelo::DestroyOnEvent(wxCloseEvent&)
{
    CallAfter([this] { Destroy(); });
}

void Vardelo::DestroyOnEvent(wxCommandEvent&)
{
    CallAfter([this] { Destroy(); });
}

void Vardelo::OpenMasterDatabase(const wxString&)
{}

void Vardelo::ListMasterSubfolders(const wxString&, wxArrayString&)
{}
