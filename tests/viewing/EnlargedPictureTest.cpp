/*
 * The tests of plain functions and of EnlargedGeometry check sizes, offsets and open directions by
 * arithmetic, without a window. Those on the EnlargedView fixture write a file into a temporary
 * folder, show it in a real window and call the window's handlers directly. Loading ends only
 * while the event loop runs, so Open has to come before any check of the picture, the slider or
 * the geometry.
 */
#include "viewing/EnlargedPicture.h"

#include "base/FileOperations.h"

#include "support/JpegBuilder.h"
#include "support/TempDir.h"
#include "support/WindowDriver.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/slider.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

TEST(Compass, EveryCombinationOfDirections)
{
    // The flags say which ways are open. The 16 combinations share 15 numbers, because no open way
    // and north alone both give 1. The image names tell the closed ways instead: with south and
    // west open, number 7 is the image with north and east disabled.
    struct Case {
        bool north, south, east, west;
        int number;
        const char* image;
    } cases[] = {
        {true, true, true, true, 0, "Etoile.xpm"},
        {true, false, false, false, 1, "EtoileNordSeul.xpm"},
        {false, false, false, false, 1, "EtoileNordSeul.xpm"},
        {false, false, true, false, 2, "EtoileEstSeul.xpm"},
        {false, false, false, true, 3, "EtoileOuestSeul.xpm"},
        {false, true, false, false, 4, "EtoileSudSeul.xpm"},
        {false, false, true, true, 5, "EtoileNord_SudDisabled.xpm"},
        {true, true, false, false, 6, "EtoileEst_OuestDisabled.xpm"},
        {false, true, false, true, 7, "EtoileNord_EstDisabled.xpm"},
        {false, true, true, false, 8, "EtoileNord_OuestDisabled.xpm"},
        {true, false, false, true, 9, "EtoileSud_EstDisabled.xpm"},
        {true, false, true, false, 10, "EtoileSud_OuestDisabled.xpm"},
        {false, true, true, true, 11, "EtoileNordDisabled.xpm"},
        {true, true, false, true, 12, "EtoileEstDisabled.xpm"},
        {true, false, true, true, 13, "EtoileSudDisabled.xpm"},
        {true, true, true, false, 14, "EtoileOuestDisabled.xpm"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompassNumber(c.north, c.south, c.east, c.west), c.number) << c.image;
        EXPECT_EQ(CompassImageName(c.number), c.image);
        EXPECT_TRUE(EnlargedPicture::FindEmbeddedBitmap(c.image).IsOk()) << c.image;
    }
    EXPECT_FALSE(EnlargedPicture::FindEmbeddedBitmap("Back.xpm").IsOk());
    // The numbers end at 14, and one past them gives an empty name.
    EXPECT_TRUE(CompassImageName(15).empty());
}

TEST(EnlargedGeometry, FitZoomAndPan)
{
    EnlargedGeometry g;
    // A portrait picture in a wide window: centred across, at the top, no way east or west.
    g.Fit(wxSize(300, 400), wxSize(800, 400));
    // The picture already has the window's height and keeps its size, which leaves (800 - 300) / 2
    // = 250 pixels on each side.
    EXPECT_EQ(g.Offset, wxPoint(250, 0));
    EXPECT_FALSE(g.East);
    EXPECT_FALSE(g.West);
    // Slider 2 gives 1.02 times the fitted size, centred.
    g.Zoom(2);
    EXPECT_EQ(g.Displayed, wxSize(306, 408));
    // The picture is centred again: (800 - 306) / 2 = 247 and (400 - 408) / 2 = -4. A negative
    // offset means that the picture begins outside the window.
    EXPECT_EQ(g.Offset, wxPoint(247, -4));
    // Three times: larger than the window both ways, every way open.
    g.Zoom(200);
    EXPECT_EQ(g.Displayed, wxSize(900, 1200));
    EXPECT_EQ(g.Offset, wxPoint(-50, -400));
    EXPECT_TRUE(g.North && g.South && g.East && g.West);
    // Moving right until the left edges meet stops there; east is no longer offered.
    g.Pan(100, 0);
    // The offset would become -50 + 100 = 50 and is held at 0. The flags name the way the picture
    // itself can still move, so east closes once its left edge is in view.
    EXPECT_EQ(g.Offset.x, 0);
    EXPECT_FALSE(g.East);
    EXPECT_TRUE(g.West);
    g.Pan(-1000, -1000);
    // The lower limits are the window's size less the picture's: 800 - 900 = -100 and 400 - 1200 =
    // -800. There the picture can go no further west or north.
    EXPECT_EQ(g.Offset, wxPoint(-100, -800));
    EXPECT_FALSE(g.West);
    EXPECT_FALSE(g.North);
    EXPECT_TRUE(g.South);

    EnlargedGeometry narrow;
    narrow.Fit(wxSize(300, 400), wxSize(800, 400));
    // Twice the fitted size is 600 by 800: still narrower than the window but higher, so a pan may
    // move it only up or down.
    narrow.Zoom(100);
    ASSERT_LT(narrow.Displayed.x, 800);
    const int x = narrow.Offset.x;
    narrow.Pan(50, 30);
    EXPECT_EQ(narrow.Offset.x, x);
    EXPECT_FALSE(narrow.East || narrow.West);
}

bool WaitFor(const EnlargedPicture& view)
{
    // The sleeps alone allow about 20 seconds. LoadEnded also becomes true for a file that cannot
    // be read, so success has to be asked with PictureLoaded.
    for (int i = 0; i < 20000 && !view.LoadEnded(); ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(1);
    }
    ProcessPending();
    return view.LoadEnded();
}

// The window is held by a plain pointer because a top-level window goes through Destroy, which
// puts off the deletion; TearDown runs the loop afterwards so that it happens within the test. The
// temporary folder, a member, outlives that step.
class EnlargedView : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (view)
            view->Destroy();
        ProcessPending();
    }
    // The path is set before Show so that the load waited for has its file. A failed ASSERT in
    // here leaves only Open, not the test that called it.
    void Open(const wxString& path)
    {
        view = new EnlargedPicture(nullptr, "01  Beach", wxPoint(20, 20), wxSize(600, 500));
        view->Data.WindowSize = wxSize(600, 500);
        view->Data.PicturePath = path;
        view->Data.IsOpen = true;
        view->Show();
        ASSERT_TRUE(WaitFor(*view));
        // A window manager frames the window and gives it its size a moment after the show:
        // the user sees the picture fitted to that size.
        ASSERT_TRUE(RunToolkitUntil(
            [&] { return view->IsShownOnScreen() && view->GetClientSize().x >= 500; }));
        ProcessPending();
    }
    TempDir dir;
    EnlargedPicture* view = nullptr;
};

TEST_F(EnlargedView, ZoomsFromTheFittedPictureAndCloses)
{
    CameraJpeg picture;
    picture.width = 1200;
    picture.height = 400;
    ASSERT_TRUE(WriteCameraJpeg(dir / "wide.JPG", picture));
    Open(dir / "wide.JPG");
    ASSERT_TRUE(view->PictureLoaded());
    EXPECT_TRUE(view->ZoomSlider()->IsEnabled());
    const wxSize area = view->PictureArea();
    // The picture is three times as wide as high, a flatter shape than the area, so its width is
    // what limits it.
    EXPECT_EQ(view->Geometry().Fitted.x, area.x);
    EXPECT_FALSE(view->Compass()->IsShown());
    // A click at zoom 0 starts no panning.
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    view->OnLeftDown(down);
    EXPECT_FALSE(view->Panning());

    // Moving the slider from code raises no event, so the handler is called by hand. The event
    // carries no value; the zoom comes from the slider.
    view->ZoomSlider()->SetValue(200);
    wxCommandEvent zoom(wxEVT_SLIDER, EnlargedPicture::ZoomSliderId);
    view->OnZoomSlider(zoom);
    EXPECT_EQ(view->Geometry().Displayed.x, view->Geometry().Fitted.x * 3);
    EXPECT_TRUE(view->Compass()->IsShown());
    view->OnLeftDown(down);
    EXPECT_TRUE(view->Panning());
    // While the picture is being dragged the zoom is locked.
    EXPECT_FALSE(view->ZoomSlider()->IsEnabled());

    // The view is still read after closing, and TearDown destroys it, so Close must let go of the
    // picture but leave the window object alive.
    view->Close();
    EXPECT_FALSE(view->Data.IsOpen);
    EXPECT_FALSE(view->PictureLoaded());
}

// Whatever its shape and the area's, the picture comes out whole inside the area and fills it
// one way.
TEST(EnlargedGeometry, EveryPictureFitsWholeIntoItsArea)
{
    const wxSize pictures[] = {{400, 300}, {300, 400}, {200, 200}, {600, 200}, {200, 600}, {401, 400}};
    const wxSize areas[] = {{600, 420}, {420, 600}, {500, 500}, {1000, 90}, {90, 1000}};
    for (const wxSize& picture : pictures) {
        const wxImage image(picture.x, picture.y);
        for (const wxSize& area : areas) {
            SCOPED_TRACE(wxString::Format("%dx%d into %dx%d", picture.x, picture.y, area.x, area.y)
                             .ToStdString());
            // Only the size after both steps counts. A picture of 400x300 in an area of 600x420 is
            // limited by its height, 420 / 300 = 1.4, and comes out about 560x420.
            const wxSize box = WholePictureBox(picture, area);
            const wxSize fitted = ScaleImageToFit(image, box.x, box.y).GetSize();
            EXPECT_LE(fitted.x, area.x);
            EXPECT_LE(fitted.y, area.y);
            // The smaller of the two margins may be one pixel, for rounding; the larger one
            // depends on the shapes.
            EXPECT_LE(std::min(area.x - fitted.x, area.y - fitted.y), 1);
        }
    }
}

// A landscape picture in a window wider than the picture: its bottom is not cut, and the
// slider and compass under it lie inside the window.
TEST_F(EnlargedView, ALandscapePictureIsShownWholeAboveTheSlider)
{
    CameraJpeg picture;
    picture.width = 1200;
    picture.height = 900;
    ASSERT_TRUE(WriteCameraJpeg(dir / "landscape.JPG", picture));
    Open(dir / "landscape.JPG");
    ASSERT_TRUE(view->PictureLoaded());
    const wxSize area = view->PictureArea();
    // The area must be wider than the picture's 4:3, or the height would not be the limiting side.
    // Multiplying crosswise compares the shapes without rounding.
    ASSERT_GT(area.x * 3, area.y * 4);
    const EnlargedGeometry& shown = view->Geometry();
    const wxRect drawn(shown.Offset, shown.Displayed);
    EXPECT_TRUE(wxRect(wxPoint(0, 0), area).Contains(drawn))
        << drawn.x << "," << drawn.y << " " << drawn.width << "x" << drawn.height;
    // The height fills the area, up to the pixel lost in rounding the width.
    EXPECT_GE(shown.Displayed.y, area.y - 1);
    const wxRect client(wxPoint(0, 0), view->GetClientSize());
    EXPECT_TRUE(client.Contains(view->ZoomSlider()->GetRect()));
    EXPECT_TRUE(client.Contains(view->Compass()->GetRect()));
}

TEST(EnlargedGeometry, StepsFollowTheScrollSpeed)
{
    // A step is four pixels per unit of speed. Speeds below 1 count as 1, so a setting of 0 or
    // less still pans.
    EXPECT_EQ(PanStepPixels(10), 40);
    EXPECT_EQ(PanStepPixels(25), 100);
    EXPECT_EQ(PanStepPixels(0), PanStepPixels(1));
    EXPECT_EQ(PanStepPixels(-5), PanStepPixels(1));
}

TEST_F(EnlargedView, KeysAndWheelPanByTheScrollSpeed)
{
    CameraJpeg picture;
    picture.width = 1200;
    picture.height = 900;
    ASSERT_TRUE(WriteCameraJpeg(dir / "big.JPG", picture));
    Open(dir / "big.JPG");
    ASSERT_TRUE(view->PictureLoaded());
    const auto key = [this](int code) {
        wxKeyEvent press(wxEVT_CHAR_HOOK);
        press.m_keyCode = code;
        view->OnKey(press);
    };
    // A delta of 120 is one notch, so the rotation divided by it gives the number of steps; the
    // sign gives the direction, and SHIFT turns the movement sideways.
    const auto wheel = [this](int rotation, bool shift) {
        wxMouseEvent turn(wxEVT_MOUSEWHEEL);
        turn.m_wheelRotation = rotation;
        turn.m_wheelDelta = 120;
        turn.m_shiftDown = shift;
        view->OnWheel(turn);
    };
    // Not zoomed: nothing to move.
    const wxPoint fitted = view->Geometry().Offset;
    key(WXK_RIGHT);
    EXPECT_EQ(view->Geometry().Offset, fitted);

    view->ZoomSlider()->SetValue(200);
    wxCommandEvent zoom(wxEVT_SLIDER, EnlargedPicture::ZoomSliderId);
    view->OnZoomSlider(zoom);
    for (const int speed : {10, 25}) {
        // The speed is changed in the open window, so the handlers must read it at each key or
        // turn and not keep a copy from opening.
        view->Data.Settings.ScrollSpeed = speed;
        const int step = PanStepPixels(speed);
        const wxPoint start = view->Geometry().Offset;
        key(WXK_RIGHT);
        // The right key shows more of the right side, so the picture itself moves left: by 40
        // pixels at speed 10 and 100 at speed 25.
        EXPECT_EQ(view->Geometry().Offset, start + wxPoint(-step, 0)) << speed;
        key(WXK_DOWN);
        EXPECT_EQ(view->Geometry().Offset, start + wxPoint(-step, -step)) << speed;
        key(WXK_UP);
        key(WXK_LEFT);
        EXPECT_EQ(view->Geometry().Offset, start) << speed;
        wheel(-240, false); // two notches down
        // The largest move is two notches at speed 25, 200 pixels. The picture must be large
        // enough for that, or the limits of panning would shorten the step and the way back would
        // miss the start.
        EXPECT_EQ(view->Geometry().Offset, start + wxPoint(0, -2 * step)) << speed;
        wheel(120, true);
        EXPECT_EQ(view->Geometry().Offset, start + wxPoint(step, -2 * step)) << speed;
        wheel(240, false);
        wheel(-120, true);
        EXPECT_EQ(view->Geometry().Offset, start) << speed;
    }
}

TEST_F(EnlargedView, UnreadablePictureDisablesTheZoom)
{
    WriteTextFile(dir / "broken.JPG", "no picture here");
    Open(dir / "broken.JPG");
    EXPECT_FALSE(view->PictureLoaded());
    EXPECT_FALSE(view->ZoomSlider()->IsEnabled());
    wxCommandEvent zoom(wxEVT_SLIDER, EnlargedPicture::ZoomSliderId);
    view->ZoomSlider()->SetValue(50);
    // A slider can be moved from code even when disabled, so the handler itself has to cope with a
    // zoom that has no picture.
    view->OnZoomSlider(zoom);
    EXPECT_FALSE(view->Compass()->IsShown());
}

// A sound picture refused for its cost is not shown, and the view says why in its place.
TEST_F(EnlargedView, APictureRefusedForItsCostIsToldInItsPlace)
{
    // The builder reports how many blocks a scan has, and the expected message below repeats that
    // number.
    uint64_t blocks = 0;
    ASSERT_TRUE(WriteBytes(dir / "costly.JPG", OverTheScanBoundJpeg(100, &blocks)));
    Open(dir / "costly.JPG");
    EXPECT_FALSE(view->PictureLoaded());
    EXPECT_FALSE(view->ZoomSlider()->IsEnabled());
    EXPECT_EQ(view->Reason(),
              wxString::Format("Picture 'costly.JPG' is too large for the program to show: 100 "
                               "scans of %llu blocks",
                               static_cast<unsigned long long>(blocks)));
    // A file that is no picture is told nothing.
    WriteTextFile(dir / "broken.JPG", "no picture here");
    view->Data.PicturePath = dir / "broken.JPG";
    // The same window loads a second file. LoadEnded must be false again when this returns, or
    // WaitFor would stop on the first load's end; the first file's reason must be gone too.
    view->TransferDataToWindow();
    ASSERT_TRUE(WaitFor(*view));
    EXPECT_TRUE(view->Reason().empty());
}

} // namespace
