// The panel's operation mark: what it covers and how the timers that change the panel wait for
// its end.
#include "FolderPanelFixture.h"

#include "base/UserMessage.h"
#include "mainpanel/PanelOperation.h"

#include <wx/button.h>


namespace {

using PanelOperationTest = FolderPanelTest;

TEST_F(PanelOperationTest, MarksNestAndEndWithTheirScopes)
{
    EXPECT_FALSE(panel_->OperationRunning());
    {
        PanelOperation outer(*panel_);
        EXPECT_TRUE(panel_->OperationRunning());
        {
            PanelOperation inner(*panel_);
            EXPECT_TRUE(panel_->OperationRunning());
        }
        EXPECT_TRUE(panel_->OperationRunning());
    }
    EXPECT_FALSE(panel_->OperationRunning());
}

// The messages a folder reading shows are shown while its operation is marked: a timer firing
// in the message box's loop finds the mark.
TEST_F(PanelOperationTest, TheFolderReadingsQuestionsComeInsideItsOperation)
{
    const wxString empty = master_.EventFolder("2015 Empty");
    std::vector<bool> marked;
    const MessagePresenter previous = SetMessagePresenter(
        [this, &marked](const wxString&, const wxString&, long) {
            marked.push_back(panel_->OperationRunning());
            return static_cast<int>(wxNO);
        });
    panel_->OpenPictureFolder(empty);
    panel_->OpenPictureFolder(master_.Master() + "missing/");
    SetMessagePresenter(previous);
    EXPECT_EQ(marked, (std::vector<bool>{true, true}));
    EXPECT_FALSE(panel_->OperationRunning());
}

TEST_F(PanelOperationTest, TheStartUpWaitsForARunningOperation)
{
    {
        PanelOperation reading(*panel_);
        wxTimerEvent tick(panel_->StartupTimer);
        panel_->OnStartupTimer(tick);
        EXPECT_TRUE(panel_->StartupTimer.IsRunning());
        EXPECT_FALSE(panel_->Startup.SettingsTaken);
    }
    panel_->StartupTimer.Stop();
}

} // namespace
