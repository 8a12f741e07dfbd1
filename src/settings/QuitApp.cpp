/*
 * Fills and places a one-line notice. Its controls are built once with an empty label; title, text
 * and the main window's width come from Data when the values are transferred to the window. The
 * label must exist and Data be filled before that transfer, which fits the dialog to its text and
 * then moves it.
 */
#include "settings/QuitApp.h"

#include "platform/FontMap.h"

#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(QuitApp, FittedDialog);

int QuitAppNoticeX(int mainWindowWidth, int noticeWidth, int screenLeft, int screenWidth)
{
    const int centred = (mainWindowWidth - noticeWidth) / 2;
    // The floor of 0 keeps the upper bound from falling below the lower one, for which std::clamp
    // is undefined. Widths of 1000 and 400 give 300; on a screen that starts at 1920 the result is
    // 1920.
    const int rightmost = screenLeft + std::max(0, screenWidth - noticeWidth);
    return std::clamp(centred, screenLeft, rightmost);
}

QuitApp::QuitApp(wxWindow* parent, const wxString& caption, const wxPoint& pos, const wxSize& size)
{
    Create(parent, caption, pos, size);
}

bool QuitApp::Create(wxWindow* parent, const wxString& caption, const wxPoint& pos,
                     const wxSize& size)
{
    return FittedDialog::Create(parent, DialogId, caption, pos, size,
                                wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                                    wxTAB_TRAVERSAL);
}

void QuitApp::CreateControls()
{
    // A second call would add a second set of controls.
    if (NoticeLabel)
        return;
    SetFont(MakeMappedFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL,
                           false, "Tahoma"));
    auto* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    column->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 20);
    NoticeLabel = new wxStaticText(this, wxID_STATIC, wxString());
    NoticeLabel->SetFont(MakeMappedFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL,
                                        wxFONTWEIGHT_BOLD, false, "Tahoma"));
    row->Add(NoticeLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

bool QuitApp::TransferDataToWindow()
{
    SetTitle(Data.NoticeTitle);
    NoticeLabel->SetLabel(Data.NoticeText);
    GetSizer()->SetSizeHints(this);
    Layout();
    // Centred over the main window, but never off the screen the notice is on.
    const int display = wxDisplay::GetFromWindow(this);
    const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0 : display).GetClientArea();
    // Read after SetSizeHints, so that the width is that of the fitted notice.
    const wxRect rect = GetRect();
    Move(QuitAppNoticeX(Data.MainWindowWidth, rect.GetWidth(), screen.GetLeft(),
                        screen.GetWidth()),
         rect.GetTop());
    return wxDialog::TransferDataToWindow();
}
