/*
 * Opens the year selection dialog on given lists of years and checks its buttons, its position and
 * the year it hands back. Run makes a fresh dialog, fills its data after Create and before the
 * modal loop, and lets the test act inside that loop. The fixture keeps the dialog after the loop
 * ends, so the tests can still read the chosen year from its data.
 */
#include "search/YearSelector.h"

#include "support/WindowDriver.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>

#include <memory>

namespace {

class YearSelectorTest : public ::testing::Test {
protected:
    YearSelectorTest() : frame(new wxFrame(nullptr, wxID_ANY, "owner")) { frame->Show(); }
    ~YearSelectorTest() override
    {
        // The frame is the dialog's parent, and a wxWidgets window deletes its children. The
        // dialog must go first, or the smart pointer would delete it a second time.
        dialog.reset();
        delete frame;
    }

    // Shows the dialog on `years` and runs `actions` inside its modal loop.
    int Run(const wxArrayString& years, std::function<void(YearSelector&)> actions)
    {
        dialog = std::make_unique<YearSelector>();
        dialog->Create(frame, "Year selection");
        dialog->Data.Years = years;
        dialog->Data.Anchor = wxPoint(120, 80);
        return RunModal(*dialog, [this, actions] { actions(*dialog); });
    }

    wxFrame* frame;
    std::unique_ptr<YearSelector> dialog;
};

wxArrayString Years(std::initializer_list<const char*> texts)
{
    wxArrayString years;
    for (const char* t : texts)
        years.Add(t);
    return years;
}

// The years span the 1990s and 2000s, giving 20 buttons from 1990 on. A button's index is its year
// minus 1990, so 1998, 2001 and 2005 sit at 8, 11 and 15. Neither the unsorted input nor the
// repeated 2001 changes that.
TEST_F(YearSelectorTest, OneRowOfTenButtonsPerDecadeWithTheRecordedYearsEnabled)
{
    std::vector<int> enabledIds;
    std::vector<wxString> labels;
    size_t buttons = 0;
    const int code = Run(Years({"2005", "1998", "2001", "2001"}), [&](YearSelector& d) {
        buttons = d.YearButtons.size();
        for (wxButton* b : d.YearButtons) {
            if (b->IsEnabled()) {
                enabledIds.push_back(b->GetId());
                labels.push_back(b->GetLabel());
            }
        }
        // 60 pixels wide, as high as the toolkit asks for a button.
        const wxButton* first = d.YearButtons.front();
        EXPECT_EQ(first->GetSize(), wxSize(60, first->GetBestSize().y));
        EXPECT_EQ(d.GetPosition(), wxPoint(120, 80));
        ClickButton(d.YearButtons[11]); // 2001
    });
    EXPECT_EQ(code, wxID_OK);
    EXPECT_EQ(buttons, 20u);
    EXPECT_EQ(enabledIds, (std::vector<int>{11397 + 8, 11397 + 11, 11397 + 15}));
    EXPECT_EQ(labels, (std::vector<wxString>{"1998", "2001", "2005"}));
    EXPECT_EQ(dialog->Data.ChosenYear, "2001");
}

TEST_F(YearSelectorTest, WithoutYearsOnlyCancelIsOffered)
{
    // Starts at 1 so that the 0 expected below proves the action really ran.
    size_t buttons = 1;
    const int code = Run(wxArrayString(), [&](YearSelector& d) {
        buttons = d.YearButtons.size();
        ClickButton(d.FindWindow(YearSelector::CancelId));
    });
    EXPECT_EQ(code, wxID_CANCEL);
    EXPECT_EQ(buttons, 0u);
    EXPECT_TRUE(dialog->Data.ChosenYear.empty());
}

TEST_F(YearSelectorTest, CloseBoxEndsWithoutAYear)
{
    const int code = Run(Years({"2019"}), [](YearSelector& d) {
        // A single year still fills its whole decade with buttons.
        EXPECT_EQ(d.YearButtons.size(), 10u);
        d.Close();
    });
    EXPECT_EQ(code, wxID_CANCEL);
    EXPECT_TRUE(dialog->Data.ChosenYear.empty());
}

} // namespace
