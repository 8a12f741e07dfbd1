#include "settings/HowToDisplayer.h"

#include "base/UserMessage.h"
#include "platform/FrameExtents.h"
#include "platform/WindowFonts.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(HowToDisplayer, FittedDialog);

wxBEGIN_EVENT_TABLE(HowToDisplayer, FittedDialog)
    EVT_BUTTON(HowToDisplayer::DoneId, HowToDisplayer::OnDone)
wxEND_EVENT_TABLE()

HowToDisplayer::HowToDisplayer(wxWindow* parent, wxWindowID id, const wxString& caption,
                               const wxPoint& pos, const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool HowToDisplayer::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                            const wxPoint& pos, const wxSize& size, long style)
{
    return FittedDialog::Create(parent, id, caption, pos, size, style);
}

void HowToDisplayer::CreateControls()
{
    if (StepsText)
        return;
    auto* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);
    StepsWindow = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
    auto* steps = new wxBoxSizer(wxVERTICAL);
    StepsWindow->SetSizer(steps);
    StepsText = new wxStaticText(StepsWindow, wxID_STATIC, Translate("Static text"));
    steps->Add(StepsText, 0, wxALL, 5);
    column->Add(StepsWindow, 1, wxEXPAND | wxALL, 5);
    DoneButton = new wxButton(this, DoneId, Translate("Done"));
    column->Add(DoneButton, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

bool HowToDisplayer::TransferDataToWindow()
{
    if (Data.Font.IsOk())
        SetFontRecursive(this, Data.Font);
    SetTitle(Data.TopicTitle);
    StepsText->SetLabel(Data.Steps);
    // The page never grows beyond the screen: long lines wrap, the rest scrolls.
    const wxRect screen = wxDisplay(wxDisplay::GetFromWindow(GetParent() ? GetParent() : this))
                              .GetClientArea();
    StepsText->Wrap(screen.width * 2 / 3);
    const wxSize text = StepsWindow->GetSizer()->GetMinSize();
    const int room = screen.height * 3 / 4 - DoneButton->GetBestSize().y - 40;
    const int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, StepsWindow);
    // Wide enough for the whole title from the first layout on: widened afterwards, the
    // toolkit lays the scroll bar out at a size it cannot have.
    const int titleWidth = TitleBarWidth(this) - 10;
    StepsWindow->SetMinSize(wxSize(std::max(text.x + scrollBar, titleWidth),
                                   std::min(text.y, std::max(room, 100))));
    // A page that fits has no scroll bar: one shown beside a few lines, while the toolkit tries
    // widths, would be given less height than it can be drawn in.
    const bool scrolls = text.y > std::max(room, 100);
    StepsWindow->ShowScrollbars(wxSHOW_SB_NEVER, scrolls ? wxSHOW_SB_ALWAYS : wxSHOW_SB_NEVER);
    StepsWindow->SetScrollRate(0, 10);
    StepsWindow->FitInside();
    Layout();
    GetSizer()->SetSizeHints(this);
    Fit();
    Centre(wxBOTH);
    return wxDialog::TransferDataToWindow();
}

void HowToDisplayer::OnDone(wxCommandEvent&)
{
    Close(false);
}
