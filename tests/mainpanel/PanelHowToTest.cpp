#include "mainpanel/PanelFixture.h"

#include "settings/HowTo.h"

#include <wx/listbox.h>
#include <wx/testing.h>

namespace {

struct SeenHowTo {
    int id = 0;
    wxString title;
    int pointSize = 0;
    size_t topics = 0;
    bool blocksEvents = false;
};

class ReadHowTo : public wxExpectModalBase<HowTo, ReadHowTo> {
public:
    explicit ReadHowTo(SeenHowTo* seen) : seen_(seen) {}

protected:
    int OnInvoked(HowTo* dialog) const override
    {
        dialog->TransferDataToWindow();
        seen_->id = dialog->GetId();
        seen_->title = dialog->GetTitle();
        seen_->pointSize = dialog->Data.Font.GetPointSize();
        seen_->topics = dialog->TopicList->GetCount();
        seen_->blocksEvents = dialog->HasExtraStyle(wxWS_EX_BLOCK_EVENTS);
        return wxID_OK;
    }

private:
    SeenHowTo* seen_;
};

using PanelHowTo = PanelFixture<Vardelo>;

TEST_F(PanelHowTo, TheHowToButtonShowsTheTopicsInThePanelFont)
{
    panel_->PanelFont.SetPointSize(13);
    SeenHowTo seen;
    wxCommandEvent click(wxEVT_BUTTON, panel_->HowToButton->GetId());
    wxTEST_DIALOG(panel_->OnHowTo(click), ReadHowTo(&seen));
    EXPECT_EQ(seen.id, HowTo::DialogId);
    EXPECT_EQ(seen.title, "How to");
    EXPECT_EQ(seen.pointSize, 13);
    EXPECT_EQ(seen.topics, 8u);
    EXPECT_TRUE(seen.blocksEvents);
}

} // namespace
