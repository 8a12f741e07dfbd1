/*
 * Words the waiting notice and starts a one-second timer when the dialog is filled; the ticks then
 * advance the gauge.
 */
#include "settings/Loading.h"

#include <wx/link.h>

#include "base/UserMessage.h"

#include <wx/gauge.h>
#include <wx/stattext.h>

#include <algorithm>

wxString LoadingNoticeText(int seconds)
{
    wxString text = Translate("Patience: The application will be ready in less than * minutes.");
    // Whole minutes plus one keep the promise above the estimate: 59 seconds give 1, 60 give 2,
    // negative values count as 0.
    text.Replace("*", wxString::Format("%d", std::max(seconds, 0) / 60 + 1));
    return text;
}

wxFORCE_LINK_THIS_MODULE(Loading);

wxIMPLEMENT_DYNAMIC_CLASS(Loading, wxDialog);

wxBEGIN_EVENT_TABLE(Loading, wxDialog)
    EVT_TIMER(Loading::TimerId, Loading::OnTimer)
wxEND_EVENT_TABLE()

bool Loading::TransferDataToWindow()
{
    if (NoticeText) {
        NoticeText->SetLabel(LoadingNoticeText(Data.ExpectedSeconds));
        // Fitted again: the notice is longer than the text the dialog was fitted to.
        Fit();
        Refresh();
    }
    Timer.SetOwner(this, TimerId);
    Timer.Start(1000);
    return wxDialog::TransferDataToWindow();
}

void Loading::OnTimer(wxTimerEvent&)
{
    ++Ticks;
    // Ticks past the gauge's range leave it full.
    if (Gauge)
        Gauge->SetValue(std::min(Ticks, Gauge->GetRange()));
}
