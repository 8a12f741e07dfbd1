// The program's only top-level window: it fills the screen's work area and holds the main
// panel, and destroys itself once the panel's exit sequence has lowered the running flag.
#pragma once

#include "mainpanel/VardeloDTX.h"

#include <wx/frame.h>
#include <wx/timer.h>

#include <memory>

class Vardelo;

class VardeloMain : public wxFrame {
public:
    VardeloMain();
    ~VardeloMain() override;

    // False when the panel could not start (its data folders could not be made); the caller
    // then destroys the frame.
    bool Create(const wxString& title, const wxSize& size);
    void ApplyTitleAndIcon();
    void OnFrameTimer(wxTimerEvent& event);

    // The frame's title for a version text.
    static wxString TitleFor(const wxString& versionText);

    Vardelo* Panel = nullptr;
    std::unique_ptr<VardeloDTX> Dtx;
    wxTimer FrameTimer;
    bool Running = false;

private:
    wxDECLARE_CLASS(VardeloMain);
    wxDECLARE_EVENT_TABLE();
};
