// Statistics and the how-to pages.
#include "mainpanel/Vardelo.h"

#include "base/UserMessage.h"
#include "search/Statistics.h"
#include "settings/HowTo.h"

void Vardelo::ShowStatistics(wxMouseEvent&)
{
    if (!Database.IsOpen())
        return;
    StatisticsData = std::make_unique<StatisticsDTX>();
    StatisticsData->Database = &Database;
    StatisticsData->MasterFolder = CurrentMasterFolder;
    StatisticsData->Years = &YearList;
    StatisticsData->LanguageId = LanguageNumber;
    StatisticsData->Font = PanelFont;
    StatisticsDialog = new Statistics(this, Translate("Statistics"), wxDefaultPosition,
                                      wxSize(600, -1));
    StatisticsDialog->Data.CopyFrom(*StatisticsData);
    StatisticsDialog->ShowModal();
    StatisticsDialog->Destroy();
    StatisticsDialog = nullptr;
    StatisticsData.reset();
}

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
