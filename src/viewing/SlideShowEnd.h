// The end-of-show dialog, kept registered with no controls of its own: nothing opens it.
#pragma once

#include <wx/dialog.h>

class SlideShowEndDTX : public wxObject {
public:
    void CopyFrom(const SlideShowEndDTX&) {}

private:
    wxDECLARE_DYNAMIC_CLASS(SlideShowEndDTX);
};

class SlideShowEnd : public wxDialog {
public:
    static constexpr int RestartId = 5100;
    static constexpr int QuitId = 5101;
    static constexpr int RestartCode = 4;
    static constexpr int QuitCode = 16;

    SlideShowEnd() = default;
    bool Show(bool show = true) override;

    SlideShowEndDTX Data;

private:
    void OnRestart(wxCommandEvent& event);
    void OnQuit(wxCommandEvent& event);
    void End(int code);

    wxDECLARE_DYNAMIC_CLASS(SlideShowEnd);
    wxDECLARE_EVENT_TABLE();
};
