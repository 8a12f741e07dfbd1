/*
 * Checks first the arithmetic that places the quit notice, then a real notice that is given its
 * data, shown and read back.
 */
#include "settings/QuitApp.h"

#include "support/WindowDriver.h"

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/stattext.h>

namespace {

TEST(QuitAppNotice, PositionIsCentredOverTheWindowAndKeptOnTheScreen)
{
    // Centring halves the room left over: 1001 less 400 is 601, cut to 300. The result is then
    // held on the screen: 4000 gives 1800, pulled back to 1920 - 400 = 1520, and 760 moves up to
    // 1920 on a screen that starts there.
    struct Case {
        int window, notice, screenLeft, screenWidth, x;
    } cases[] = {
        {1920, 400, 0, 1920, 760},
        {1001, 400, 0, 1920, 300},
        {300, 400, 0, 1920, 0},     // wider than the window: not off the left edge
        {4000, 400, 0, 1920, 1520}, // not off the right edge
        {1920, 400, 1920, 1920, 1920},
        {1920, 2500, 0, 1920, 0},   // wider than the screen: its left edge shows
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuitAppNoticeX(c.window, c.notice, c.screenLeft, c.screenWidth), c.x)
            << c.window << " " << c.notice;
}

TEST(QuitAppNotice, ShowsItsTextAndTitleOnTheScreen)
{
    auto* notice = new QuitApp(nullptr, "Quit");
    EXPECT_EQ(notice->GetId(), QuitApp::DialogId);
    EXPECT_TRUE(notice->HasExtraStyle(wxWS_EX_BLOCK_EVENTS));
    notice->Data.NoticeText = "To reactivate Vardelo quit PhotoTool";
    notice->Data.NoticeTitle = "Reminder";
    // Centring over so narrow a window gives a negative x for a wider notice.
    notice->Data.MainWindowWidth = 100;
    notice->Show();
    notice->TransferDataToWindow();
    ProcessPending();
    EXPECT_EQ(notice->GetTitle(), "Reminder");
    EXPECT_EQ(notice->NoticeLabel->GetLabel(), "To reactivate Vardelo quit PhotoTool");
    const wxRect screen = wxDisplay(0u).GetClientArea();
    EXPECT_GE(notice->GetPosition().x, screen.GetLeft());
    notice->Destroy();
}

} // namespace
