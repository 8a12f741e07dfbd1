// A "Patience" notice with a gauge while a long load runs.
#pragma once

#include <wx/dialog.h>
#include <wx/object.h>
#include <wx/timer.h>

class wxGauge;
class wxStaticText;

class LoadingDTX : public wxObject {
public:
    int ExpectedSeconds = 0;

    void CopyFrom(const LoadingDTX& other) { *this = other; }
};

// The notice's text for a load expected to take `seconds`.
wxString LoadingNoticeText(int seconds);

// Builds no controls of its own: it writes into `NoticeText` and `Gauge` when they are given.
class Loading : public wxDialog {
public:
    static constexpr int TimerId = 10501;

    Loading() = default;

    bool TransferDataToWindow() override;
    void OnTimer(wxTimerEvent& event);

    LoadingDTX Data;
    wxStaticText* NoticeText = nullptr;
    wxGauge* Gauge = nullptr;
    wxTimer Timer;
    int Ticks = 0;

    wxDECLARE_DYNAMIC_CLASS(Loading);
    wxDECLARE_EVENT_TABLE();
};
