// The notice shown while an outside picture editor runs.
#pragma once

#include "platform/FittedDialog.h"

#include <wx/object.h>
#include <wx/string.h>

class wxStaticText;

class QuitAppDTX : public wxObject {
public:
    wxString NoticeText;
    int MainWindowWidth = 0; // the notice centres itself over this width
    wxString NoticeTitle;

    void CopyFrom(const QuitAppDTX& other) { *this = other; }
};

// The notice's left edge: centred over the main window's width, kept on the screen.
int QuitAppNoticeX(int mainWindowWidth, int noticeWidth, int screenLeft, int screenWidth);

// A modeless notice of one line; its owner shows it and destroys it.
class QuitApp : public FittedDialog {
public:
    static constexpr int DialogId = 10247;

    QuitApp() = default;
    QuitApp(wxWindow* parent, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
            const wxSize& size = wxSize(400, 300));
    bool Create(wxWindow* parent, const wxString& caption, const wxPoint& pos,
                const wxSize& size);
    void CreateControls() override;

    bool TransferDataToWindow() override;

    QuitAppDTX Data;
    wxStaticText* NoticeLabel = nullptr;

    wxDECLARE_DYNAMIC_CLASS(QuitApp);
};
