// Statistics and the how-to pages.
#include "mainpanel/Vardelo.h"

#include "acquire/FolderSelector.h"
#include "base/UserMessage.h"
#include "search/Statistics.h"
#include "settings/HowTo.h"

void Vardelo::ShowStatistics(wxMouseEvent&)
{
    if (!Master.IsOpen())
        return;
    StatisticsData = std::make_unique<StatisticsDTX>();
    StatisticsData->Database = &Master.Database();
    StatisticsData->MasterFolder = Master.Current();
    StatisticsData->ChooseFolder = [this](wxWindow* parent) {
        FolderSelector selector(parent, Translate("Picture folder selector"));
        selector.Data.Years = &YearList;
        selector.Data.MasterFolder = Master.Current();
        selector.Data.Font = parent->GetFont();
        selector.Data.AnyLevel = true;
        selector.Data.AllowNewFolder = false;
        selector.Data.Database = &Master.Database();
        return selector.ShowModal() == wxID_OK ? selector.Data.ChosenPath : wxString();
    };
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
