/*
 * Checks the arithmetic that turns a display's pixel size, work area and content scale into the
 * main panel's sizes, without opening a window. Each test walks a table of cases, passes every row
 * to the function under test and compares the result with the row's numbers. The tests share no
 * state, so a row can be added or changed by itself.
 */
#include "mainpanel/ScreenLayout.h"

#include <gtest/gtest.h>

namespace {

// The work area covers the whole screen; a test that needs a desktop bar replaces `workArea`
// afterwards.
DisplayMetrics Display(int width, int height, double scale)
{
    DisplayMetrics m;
    m.screenWidth = width;
    m.screenHeight = height;
    m.workArea = wxRect(0, 0, width, height);
    m.contentScale = scale;
    return m;
}

TEST(ScreenLayout, ReferenceDisplays)
{
    struct Case {
        int width, height;
        double scale;
        int w, h, t;
        wxSize icon, text, small, large, smallPicture, list;
        int k, m;
    } cases[] = {
        {1920, 1080, 1.0, 1920, 1030, 22, {40, 38}, {170, 38}, {100, 38}, {325, 244}, {145, 109},
         {885, 531}, 25, 26},
        {1366, 768, 1.0, 1366, 718, 15, {28, 26}, {120, 26}, {71, 26}, {174, 131}, {77, 58},
         {631, 387}, 17, 18},
        {3840, 2160, 2.0, 1920, 1030, 22, {40, 38}, {170, 38}, {100, 38}, {325, 244}, {145, 109},
         {885, 531}, 25, 26},
    };
    // Sizes are expected in scaled units: 3840x2160 at 2.0 gives a height of 2160 / 2 - 50 = 1030,
    // so that row repeats the first one's sizes, while `ScreenSize` stays in raw pixels.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.scale);
        const ScreenLayout l = ComputeScreenLayout(Display(c.width, c.height, c.scale));
        EXPECT_EQ(l.ScreenSize, wxSize(c.width, c.height));
        EXPECT_EQ(l.DisplayWidth, c.w);
        EXPECT_EQ(l.DisplayHeight, c.h);
        EXPECT_EQ(l.DisplaySize, wxSize(c.w, c.h));
        EXPECT_DOUBLE_EQ(l.WidthScale, c.w / 1920.0);
        // 1030 / 1080 is about 0.954: the height scale is below 1 even at 1920x1080.
        EXPECT_DOUBLE_EQ(l.HeightScale, c.h / 1080.0);
        EXPECT_EQ(l.CollectionTextHeight, c.t);
        EXPECT_EQ(l.IconButtonSize, c.icon);
        EXPECT_EQ(l.TextButtonSize, c.text);
        EXPECT_EQ(l.SmallButtonSize, c.small);
        EXPECT_EQ(l.LargePictureSize, c.large);
        EXPECT_EQ(l.SmallPictureSize, c.smallPicture);
        EXPECT_EQ(l.ListSize, c.list);
        EXPECT_EQ(l.CaptionFieldSize, wxSize(c.list.GetWidth(), 33));
        EXPECT_EQ(l.ClearButtonSize, wxSize(c.k, c.k));
        EXPECT_EQ(l.CollectionButtonSide, c.m);
    }
}

// The panel's room is the work area's, whatever size the main window reports before the window
// manager has placed it: a desktop's bar takes its share, the title and borders the layout's.
TEST(ScreenLayout, PanelRoomIsTheWorkAreaLessTheTitleAndBorders)
{
    struct Case {
        wxRect workArea;
        int titleAndBorders;
        wxSize room;
    } cases[] = {
        {{0, 0, 1920, 1080}, 50, {1920, 1030}},
        {{0, 0, 1366, 768}, 50, {1366, 718}},
        {{0, 32, 1920, 1048}, 50, {1920, 998}},
        {{70, 0, 1850, 1080}, 50, {1850, 1030}},
        {{0, 0, 1920, 1080}, 100, {1920, 980}},
        {{0, 0, 1920, 30}, 50, {1920, 0}},
    };
    for (const Case& c : cases) {
        DisplayMetrics display = Display(1920, 1080, 1.0);
        // The screen stays 1920x1080, so differing results can come only from the work area. A
        // height of 30 less 50 must give 0, not -20.
        display.workArea = c.workArea;
        EXPECT_EQ(PanelRoom(display, c.titleAndBorders), c.room)
            << c.workArea.width << "x" << c.workArea.height << " less " << c.titleAndBorders;
    }
}

// With columns of 60 the first cell needs 122; 121 still gives 0, and so does 40, never a negative
// count.
TEST(ScreenLayout, CollectionRowCells)
{
    struct Case {
        int left, column, cells;
    } cases[] = {{700, 60, 10}, {701, 60, 10}, {60 + 61, 60, 0}, {60 + 62, 60, 1}, {40, 60, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CollectionCellCount(c.left, c.column), c.cells) << c.left << " " << c.column;
}

} // namespace
