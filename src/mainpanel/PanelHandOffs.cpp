// Statistics and the how-to pages.
#include "mainpanel/Vardelo.h"

#include "acquire/FolderSelector.h"
#include "base/UserMessage.h"
#include "search/Statistics.h"
#include "settings/HowTo.h"

// Shows two modal dialogs, statistics and the how-to pages; each lives for one showing, gets the
// panel's font and is destroyed once ShowModal returns. Statistics needs an open database, and its
// input is gathered in StatisticsView.Data, then copied into the window's own Data before it is
// shown.
void Vardelo::ShowStatistics(wxMouseEvent&)
{
    if (!Master.IsOpen())
        return;
    StatisticsView.Data = std::make_unique<StatisticsDTX>();
    StatisticsView.Data->Database = &Master.Database();
    StatisticsView.Data->MasterFolder = Master.Current();
    // Runs later, while the dialog is up, so it reads Master and YearList as they are then;
    // leaving the selector without OK gives an empty string.
    StatisticsView.Data->ChooseFolder = [this](wxWindow* parent) {
        FolderSelector selector(parent, Translate("Picture folder selector"));
        selector.Data.Years = &YearList;
        selector.Data.MasterFolder = Master.Current();
        selector.Data.Font = parent->GetFont();
        selector.Data.AnyLevel = true;
        selector.Data.AllowNewFolder = false;
        selector.Data.Database = &Master.Database();
        return selector.ShowModal() == wxID_OK ? selector.Data.ChosenPath : wxString();
    };
    StatisticsView.Data->LanguageId = LanguageNumber;
    StatisticsView.Data->Font = PanelFont;
    StatisticsView.Window = new Statistics(this, Translate("Statistics"), wxDefaultPosition,
                                      wxSize(600, -1));
    StatisticsView.Window->Data.CopyFrom(*StatisticsView.Data);
    StatisticsView.Window->ShowModal();
    StatisticsView.Window->Destroy();
    StatisticsView.Window = nullptr;
    StatisticsView.Data.reset();
}

void Vardelo::OnHowTo(wxCommandEvent&)
{
    auto* dialog = new HowTo;
    dialog->Init();
    // Has to come before Create: the style keeps the dialog's events from climbing to the panel.
    dialog->SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    dialog->Create(this, HowTo::DialogId, Translate("How to"));
    dialog->Data.Font = PanelFont;
    dialog->ShowModal();
    dialog->Destroy();
}
