// Statistics and the how-to pages.
#include "mainpanel/Vardelo.h"

#include "base/UserMessage.h"
#include "settings/HowTo.h"

void Vardelo::ShowStatistics(wxMouseEvent&)
{}

void Vardelo::OnHowTo(wxCommandEvent&)
{
    auto* dialog = new HowTo;
    dialog->Init();
    dialog->SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    dialog->Create(this, HowTo::DialogId, Translate("How to"));
    dialog->Data.Font = PanelFont;
    dialog->ShowModal();
    dialog->Destroy();
}
