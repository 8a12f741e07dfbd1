// The statistics from the panel: the dialog gets the panel's database and asks for its part of
// the collection with the folder selector at any level.
#include "acquire/FolderSelector.h"
#include "search/Statistics.h"
#include "support/PanelFixture.h"

#include <wx/testing.h>
#include <wx/textctrl.h>

namespace {

// Answers the folder selector in place of a user: OnInvoked runs instead of the modal loop, and
// what it returns becomes the result of ShowModal.
class AnswerSelector : public wxExpectModalBase<FolderSelector, AnswerSelector> {
public:
    explicit AnswerSelector(const wxString& chosen) : chosen_(chosen) {}

protected:
    int OnInvoked(FolderSelector* dialog) const override
    {
        // These checks must be EXPECT, as the ASSERT forms cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(dialog->Data.AnyLevel);
        EXPECT_FALSE(dialog->Data.AllowNewFolder);
        EXPECT_TRUE(dialog->Data.PresetYear.empty());
        dialog->Data.ChosenPath = chosen_;
        return wxID_OK;
    }

private:
    wxString chosen_;
};

class LookAtStatistics : public wxExpectModalBase<Statistics, LookAtStatistics> {
public:
    // OnInvoked is const, so the findings leave through pointers, whose targets must outlive the
    // dialog call.
    LookAtStatistics(wxString* shown, wxSQLite3Database** database)
        : shown_(shown), database_(database)
    {}

protected:
    int OnInvoked(Statistics* dialog) const override
    {
        // The dialog is never really shown, so the transfer that showing would start is made by
        // hand before the field is read.
        dialog->TransferDataToWindow();
        *shown_ = dialog->FolderField()->GetValue();
        *database_ = dialog->Data.Database;
        return wxID_CANCEL;
    }

private:
    wxString* shown_;
    wxSQLite3Database** database_;
};

class PanelStatisticsTest : public PanelFixture {};

TEST_F(PanelStatisticsTest, TheChosenPartOfTheCollectionIsShown)
{
    panel->YearList.Add("2013");
    wxString shown;
    wxSQLite3Database* database = nullptr;
    wxMouseEvent click(wxEVT_RIGHT_UP);
    const wxString decade = folder.Master() + "2010s";
    // Expectations are used up in the order the dialogs open: the statistics first, then the
    // selector from within its transfer.
    wxTEST_DIALOG(panel->ShowStatistics(click), LookAtStatistics(&shown, &database),
                  AnswerSelector(decade));
    EXPECT_EQ(shown, decade);
    // The addresses are compared, so a second connection to the same database would fail.
    EXPECT_EQ(database, &panel->Master.Database());
    EXPECT_EQ(panel->StatisticsView.Window, nullptr);
}

} // namespace
