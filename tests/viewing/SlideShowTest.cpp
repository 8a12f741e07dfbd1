#include "viewing/SlideShow.h"

#include "viewing/JumpToPicture.h"
#include "viewing/ShowKeys.h"
#include "viewing/SlideShowNavigator.h"

#include "base/FolderRecords.h"
#include "support/JpegBuilder.h"
#include "support/MessageRecorder.h"
#include "support/PictureFolderFixture.h"
#include "support/WindowDriver.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/slider.h>
#include <wx/stopwatch.h>
#include <wx/testing.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <functional>

namespace {

// Lets the toolkit run until `done` holds; the loader's threads deliver meanwhile. The limit
// only keeps a broken build from hanging.
bool RunUntil(const std::function<bool()>& done)
{
    wxStopWatch clock;
    while (!done()) {
        if (clock.Time() > 20000)
            return false;
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(2);
    }
    return true;
}

void FireStepTimer(SlideShow& show)
{
    wxTimerEvent tick(show.StepTimer);
    show.ProcessWindowEvent(tick);
}

// Types "3" into the jump dialog with a step of 2 and presses OK.
class JumpToThree : public wxExpectModalBase<JumpToPicture, JumpToThree> {
public:
protected:
    int OnInvoked(JumpToPicture* dialog) const override
    {
        dialog->Data.TargetText = "3";
        dialog->Data.Step = 2;
        return wxID_OK;
    }
};

// Gives the navigator up as its Cancel does.
class NavigatorGivenUp : public wxExpectModalBase<SlideShowNavigator, NavigatorGivenUp> {
protected:
    int OnInvoked(SlideShowNavigator*) const override { return wxID_CANCEL; }
};

class SlideShowTest : public ::testing::Test {
public:
    // Pictures "01  Caption 1.JPG" ... of the fixture's event folder, files and rows.
    void AddPictures(int count)
    {
        for (int i = 1; i <= count; ++i) {
            const wxString name = wxString::Format("%02d  Caption %d.JPG", i, i);
            const wxString path = folder.EventFolder() + name;
            ASSERT_TRUE(WriteCameraJpeg(path, CameraJpeg{160 + i * 8, 120, "2013:07:14 10:11:1" + std::to_string(i % 10)}));
            ASSERT_TRUE(InsertFileRecord(folder.Db(), "2013", name, "JPG",
                                         wxString::Format("2013:07:14 10:11:1%d", i % 10),
                                         folder.FolderIndex()));
            pictures.Add(path);
        }
    }

    // A show over `pictures` in the given mode, shown and its first picture painted.
    void Open(int mode, int start = -1)
    {
        show = new SlideShow(nullptr, wxString(), wxPoint(0, 0), wxSize(800, 600));
        SlideShowDTX data;
        data.WindowSize = wxSize(800, 600);
        data.Pictures = pictures;
        data.Database = &folder.Db();
        data.NoMatrix = true;
        data.RealFolder = true;
        data.FolderText = folder.EventFolderName();
        data.Settings.SlideInterval = 3000;
        data.StartIndex = start;
        data.Mode = mode;
        data.Rows = 3;
        data.Settings.SuperposedCaptionFontSize = 20;
        data.MinCaptionSize = 14;
        data.Settings.SuperposedCaptionColor = *wxRED;
        data.Settings.SuperposeCaption = true;
        data.Settings.ShowDate = true;
        data.Settings.ShowFolder = true;
        show->Data.CopyFrom(data);
        show->PicturePainted = [this](int index) { painted.push_back(index); };
        show->Show();
    }

    bool WaitPainted(int index)
    {
        return RunUntil([&] { return show->IsClosed() || (!painted.empty() && painted.back() == index); })
               && !show->IsClosed();
    }

    void TearDown() override
    {
        if (show)
            show->Destroy();
        ProcessPending();
    }

    PictureFolderFixture folder;
    MessageRecorder messages;
    wxArrayString pictures;
    SlideShow* show = nullptr;
    std::vector<int> painted;
};

} // namespace

TEST_F(SlideShowTest, AutomaticShowStepsToTheEndAndTurnsManual)
{
    AddPictures(2);
    Open(0);
    ASSERT_TRUE(WaitPainted(0));
    EXPECT_TRUE(show->GetTitle().StartsWith("   (A)    1/2   2013 07 14 Beach  (2013:07:14 10:11:11)   01  Caption 1"))
        << show->GetTitle();
    EXPECT_TRUE(show->StepTimer.IsRunning());
    EXPECT_FALSE(show->ZoomSlider->IsShown());
    // Repaints of the same picture leave the armed step alone.
    show->Refresh();
    show->Update();
    EXPECT_EQ(painted.size(), 1u);

    FireStepTimer(*show);
    ASSERT_TRUE(WaitPainted(1));
    EXPECT_TRUE(show->GetTitle().StartsWith("   (A)    2/2")) << show->GetTitle();
    FireStepTimer(*show);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "End of slide show reached. You can continue in manual mode or quit");
    EXPECT_EQ(messages.Messages()[0].caption, "Slide show");
    EXPECT_FALSE(show->State.IsAutomatic());
    EXPECT_FALSE(show->StepTimer.IsRunning());
    EXPECT_TRUE(show->GetTitle().StartsWith("   (M)   ")) << show->GetTitle();
}

// An automatic show from its start: each of the first five pictures is painted with its step
// armed at the set interval, the title names it, and nothing steps on before its timer ends.
TEST_F(SlideShowTest, EachPictureStaysTheIntervalFromTheFirst)
{
    AddPictures(8);
    Open(0);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(WaitPainted(i)) << ::testing::PrintToString(painted);
        EXPECT_TRUE(show->GetTitle().StartsWith(wxString::Format("   (A)    %d/8", i + 1)))
            << show->GetTitle();
        EXPECT_TRUE(show->StepTimer.IsRunning()) << i;
        EXPECT_EQ(show->StepTimer.GetInterval(), 3000) << i;
        // The timer is the test's from here: decodes ahead and repaints end, and the show
        // stays where it is.
        show->StepTimer.Stop();
        ASSERT_TRUE(RunUntil([&] { return show->DecodesPending() == 0; }));
        show->Refresh();
        show->Update();
        ProcessPending();
        EXPECT_EQ(show->State.Current(), i);
        EXPECT_EQ(std::count(painted.begin(), painted.end(), i), 1) << i;
        EXPECT_FALSE(show->StepTimer.IsRunning()) << i;
        FireStepTimer(*show);
    }
    EXPECT_EQ(painted, (std::vector<int>{0, 1, 2, 3, 4}));
}

// The navigator given up lets the show go on at once, and the picture that comes then stays the
// whole interval, as every other does.
TEST_F(SlideShowTest, ThePictureAfterTheNavigatorStaysTheInterval)
{
    AddPictures(8);
    Open(0);
    ASSERT_TRUE(WaitPainted(0));
    wxTEST_DIALOG(show->OpenNavigator(), NavigatorGivenUp());
    EXPECT_TRUE(show->StepTimer.IsRunning());
    EXPECT_EQ(show->StepTimer.GetInterval(), 10);
    show->StepTimer.Stop();
    FireStepTimer(*show);
    ASSERT_TRUE(WaitPainted(1)) << ::testing::PrintToString(painted);
    EXPECT_EQ(show->State.Current(), 1);
    EXPECT_TRUE(show->StepTimer.IsRunning());
    EXPECT_EQ(show->StepTimer.GetInterval(), 3000);
}

// A picture asked for is named in the title once it is on the screen, not while the one before
// still is.
TEST_F(SlideShowTest, TheTitleNamesThePictureShown)
{
    AddPictures(8);
    Open(1);
    ASSERT_TRUE(WaitPainted(0));
    const wxString first = show->GetTitle();
    EXPECT_TRUE(first.Contains("01  Caption 1")) << first;
    // Far from the pictures decoded ahead: it is not there yet.
    ASSERT_FALSE(show->IsDecoded(6));
    show->State.SetCurrent(6);
    show->ShowPicture(6);
    EXPECT_EQ(show->GetTitle(), first);
    ASSERT_TRUE(WaitPainted(6));
    EXPECT_TRUE(show->GetTitle().StartsWith("   (M)    7/8")) << show->GetTitle();
    EXPECT_TRUE(show->GetTitle().EndsWith("07  Caption 7")) << show->GetTitle();
}

// The show covers the screen without a title bar: its title, with the mode, the number, the
// folder and the date the settings ask for, is shown in a band under the picture.
TEST_F(SlideShowTest, TheTitleIsShownInABandUnderThePicture)
{
    AddPictures(2);
    Open(0);
    ASSERT_TRUE(WaitPainted(0));
    const wxSize client = show->GetClientSize();
    const wxRect band = show->TitleBand();
    EXPECT_EQ(band.GetBottom(), client.y - 1);
    EXPECT_EQ(band.x, 0);
    EXPECT_EQ(band.width, client.x);
    EXPECT_GE(band.height, show->GetCharHeight());
    EXPECT_LE(show->Drawn().offset.y + show->Drawn().size.y, band.y);
    EXPECT_TRUE(show->GetTitle().StartsWith("   (A)    1/2   2013 07 14 Beach  (2013:07:14"))
        << show->GetTitle();

    wxBitmap drawn(client);
    {
        wxMemoryDC dc(drawn);
        dc.SetBackground(*wxRED_BRUSH);
        dc.Clear();
        show->DrawTitleBand(dc);
    }
    const wxImage image = drawn.ConvertToImage();
    int light = 0, dark = 0, red = 0;
    for (int y = band.y; y <= band.GetBottom(); ++y) {
        for (int x = 0; x < band.width; ++x) {
            const int sum = image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y);
            red += image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 0;
            light += sum > 600;
            dark += sum < 60;
        }
    }
    EXPECT_EQ(red, 0) << "the band is filled whole";
    EXPECT_GT(light, 50) << "the title is written in it";
    EXPECT_GT(dark, light);
    // Nothing is drawn above the band.
    EXPECT_EQ(image.GetRed(client.x / 2, band.y - 1), 255);
}

// Given the screen's size, the show covers the whole screen.
TEST_F(SlideShowTest, TheShowCoversTheScreen)
{
    AddPictures(1);
    const wxRect screen = wxDisplay(0u).GetGeometry();
    show = new SlideShow(nullptr, wxString(), wxPoint(0, 0), screen.GetSize());
    SlideShowDTX data;
    data.WindowSize = screen.GetSize();
    data.Pictures = pictures;
    data.NoMatrix = true;
    data.RealFolder = true;
    data.Settings.SlideInterval = 3000;
    data.Settings.ShowDate = false;
    data.Settings.ShowFolder = false;
    show->Data.CopyFrom(data);
    show->PicturePainted = [this](int index) { painted.push_back(index); };
    show->Show();
    ASSERT_TRUE(WaitPainted(0));
    // What the user sees: the show's own area, where the display has put it, over the whole
    // screen, with none of a window manager's frame on it. Without a manager the toolkit may
    // make it a pixel larger.
    const auto area = [&] {
        return wxRect(show->ClientToScreen(wxPoint(0, 0)), show->GetClientSize());
    };
    EXPECT_TRUE(RunUntil([&] { return area().Contains(screen); }))
        << area().x << "," << area().y << " " << area().width << "x" << area().height;
}

TEST_F(SlideShowTest, ArrowKeysInManualModeStopAtBothEnds)
{
    AddPictures(3);
    Open(1, 1);
    ASSERT_TRUE(WaitPainted(1));
    EXPECT_TRUE(show->ZoomSlider->IsShown());
    EXPECT_FALSE(show->StepTimer.IsRunning());
    PressShowKey(*show, WXK_RIGHT);
    ASSERT_TRUE(WaitPainted(2));
    PressShowKey(*show, WXK_DOWN);
    PressShowKey(*show, WXK_LEFT);
    ASSERT_TRUE(WaitPainted(1));
    PressShowKey(*show, WXK_UP);
    ASSERT_TRUE(WaitPainted(0)) << ::testing::PrintToString(painted) << show->State.Current();
    PressShowKey(*show, WXK_LEFT);
    EXPECT_EQ(messages.Texts(), (std::vector<wxString>{"Last picture", "First picture"}));
    EXPECT_EQ(show->State.Current(), 0);
}

// Keys typed on the keyboard reach the show, with the zoom slider shown beside the picture.
TEST_F(SlideShowTest, TypedArrowKeysStepTheShow)
{
    AddPictures(3);
    Open(1, 0);
    ASSERT_TRUE(WaitPainted(0));
    show->Raise();
    ProcessPending();
    wxUIActionSimulator keyboard;
    keyboard.Char(WXK_RIGHT);
    ASSERT_TRUE(WaitPainted(1)) << ::testing::PrintToString(painted);
    keyboard.Char(WXK_LEFT);
    ASSERT_TRUE(WaitPainted(0)) << ::testing::PrintToString(painted);
}

TEST_F(SlideShowTest, EscEndsTheShowAndNothingRunsAfterwards)
{
    AddPictures(3);
    Open(0);
    ASSERT_TRUE(WaitPainted(0));
    PressShowKey(*show, WXK_ESCAPE);
    EXPECT_TRUE(show->Data.Ended);
    EXPECT_TRUE(show->IsClosed());
    EXPECT_FALSE(show->StepTimer.IsRunning());
    const wxString title = show->GetTitle();
    // A tick, keys and results still on their way change nothing.
    FireStepTimer(*show);
    PressShowKey(*show, WXK_SPACE);
    PressShowKey(*show, WXK_RIGHT);
    PressShowKey(*show, WXK_DELETE);
    ProcessPending();
    wxMilliSleep(50);
    ProcessPending();
    EXPECT_EQ(show->GetTitle(), title);
    EXPECT_EQ(show->State.Current(), 0);
    EXPECT_EQ(painted, std::vector<int>{0});
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(show->Data.Pictures.GetCount(), 3u);
}

TEST_F(SlideShowTest, DeleteAsksAndRemovesFileRowAndEntry)
{
    AddPictures(3);
    Open(1, 1);
    ASSERT_TRUE(WaitPainted(1));
    const wxString second = pictures[1];

    messages.QueueAnswer(wxNO);
    PressShowKey(*show, WXK_DELETE);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "Delete picture '" + second + "'?\n\n(This operation cannot be undone)");
    EXPECT_EQ(messages.Messages()[0].caption, "Slide show");
    // Enter answers No.
    EXPECT_TRUE(messages.Messages()[0].style & wxNO_DEFAULT);
    EXPECT_TRUE(wxFileName::FileExists(second));
    EXPECT_FALSE(show->Data.Deleted);
    EXPECT_EQ(show->Data.Pictures.GetCount(), 3u);

    messages.QueueAnswer(wxYES);
    PressShowKey(*show, WXK_DELETE);
    EXPECT_FALSE(wxFileName::FileExists(second));
    EXPECT_TRUE(show->Data.Deleted);
    EXPECT_EQ(show->Data.Pictures.GetCount(), 2u);
    EXPECT_EQ(folder.Rows().count("02  Caption 2.JPG"), 0u);
    EXPECT_EQ(folder.Rows().size(), 2u);
    EXPECT_EQ(show->DeletedIndices, std::vector<int>{1});
    // The picture that followed is shown in its place: the first picture's paint before it does
    // not count.
    RunUntil([&] { return show->IsClosed() || show->GetTitle().Contains(" 2/2   "); });
    ASSERT_FALSE(show->IsClosed());
    EXPECT_TRUE(show->GetTitle().Contains(" 2/2   ")) << show->GetTitle();
    EXPECT_TRUE(show->GetTitle().EndsWith("03  Caption 3")) << show->GetTitle();
    EXPECT_FALSE(show->Data.AllDeleted);
}

// The show's deletion is the one of every window: what follows the picture is named and goes
// with it, and a database that refuses the row is told and deletes nothing.
TEST_F(SlideShowTest, DeleteTakesTheFollowersAndARefusedRowKeepsEverything)
{
    AddPictures(3);
    const int originals = folder.AddSubFolder("Original");
    const wxString original = folder.EventFolder() + "Original/02  Caption 2.JPG";
    folder.AddFile(folder.EventFolder() + "Original/", "02  Caption 2.JPG", "2013:07:14 10:11:12", originals,
                   "original");
    Open(1, 1);
    show->Data.MasterFolder = folder.Master();
    ASSERT_TRUE(WaitPainted(1));
    const wxString second = pictures[1];
    folder.Db().ExecuteUpdate("CREATE TRIGGER Refuse BEFORE DELETE ON Files "
                              "BEGIN SELECT RAISE(ABORT, 'disk full'); END");

    PressShowKey(*show, WXK_DELETE);
    ASSERT_EQ(messages.Texts().size(), 2u);
    EXPECT_EQ(messages.Texts()[0], "Delete picture '" + second + "'?\n\n(This operation cannot be undone)"
                                   "\n\nIts files in the sub-folders go with it:\nOriginal/02  Caption 2.JPG");
    EXPECT_TRUE(messages.Texts()[1].StartsWith("The picture '" + second + "' was not deleted")) << messages.Texts()[1];
    EXPECT_TRUE(wxFileName::FileExists(second));
    EXPECT_TRUE(wxFileName::FileExists(original));
    EXPECT_FALSE(show->Data.Deleted);
    EXPECT_EQ(show->Data.Pictures.GetCount(), 3u);
    EXPECT_EQ(folder.Rows().size(), 3u);
    EXPECT_TRUE(show->DeletedIndices.empty());

    folder.Db().ExecuteUpdate("DROP TRIGGER Refuse");
    PressShowKey(*show, WXK_DELETE);
    EXPECT_FALSE(wxFileName::FileExists(second));
    EXPECT_FALSE(wxFileName::FileExists(original));
    EXPECT_EQ(folder.Rows(originals).size(), 0u);
    EXPECT_TRUE(show->Data.Deleted);
    EXPECT_EQ(show->Data.Pictures.GetCount(), 2u);
}

TEST_F(SlideShowTest, DeletingTheOnlyPictureEndsTheShow)
{
    AddPictures(1);
    Open(1);
    ASSERT_TRUE(WaitPainted(0));
    PressShowKey(*show, WXK_DELETE);
    EXPECT_TRUE(show->Data.Pictures.IsEmpty());
    EXPECT_TRUE(show->Data.AllDeleted);
    EXPECT_TRUE(show->Data.Ended);
    EXPECT_TRUE(show->IsClosed());
}

TEST_F(SlideShowTest, AFileThatCannotBeRemovedStaysInTheShow)
{
    AddPictures(2);
    // A folder in the picture's place: it cannot be removed as a file.
    const wxString blocked = folder.EventFolder() + "03  Blocked.JPG";
    ASSERT_TRUE(wxFileName::Mkdir(blocked));
    ASSERT_TRUE(WriteBytes(blocked + "/inside", Bytes{1}));
    pictures.Add(blocked);
    Open(1, 1);
    ASSERT_TRUE(WaitPainted(1));
    show->State.SetCurrent(2);
    messages.QueueAnswer(wxYES);
    show->DeletePicture(2);
    EXPECT_TRUE(wxFileName::DirExists(blocked));
    EXPECT_EQ(show->Data.Pictures.GetCount(), 3u);
    EXPECT_FALSE(show->Data.Deleted);
}

TEST_F(SlideShowTest, DeleteInAutomaticModeIsRefused)
{
    AddPictures(2);
    Open(0);
    ASSERT_TRUE(WaitPainted(0));
    PressShowKey(*show, WXK_DELETE);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Delete only available in Manual mode (press Space bar)");
    EXPECT_EQ(show->Data.Pictures.GetCount(), 2u);
    EXPECT_TRUE(show->StepTimer.IsRunning());
    EXPECT_EQ(show->StepTimer.GetInterval(), 1);
}

TEST_F(SlideShowTest, SpaceSwitchesModesWithTheirTitleSliderAndButton)
{
    AddPictures(2);
    Open(0);
    ASSERT_TRUE(WaitPainted(0));
    PressShowKey(*show, WXK_SPACE);
    EXPECT_FALSE(show->State.IsAutomatic());
    EXPECT_FALSE(show->StepTimer.IsRunning());
    EXPECT_TRUE(show->ZoomSlider->IsShown());
    EXPECT_TRUE(show->ThumbnailsButton->IsShown());
    EXPECT_TRUE(show->GetTitle().StartsWith("   (M)   "));
    PressShowKey(*show, WXK_SPACE);
    EXPECT_TRUE(show->State.IsAutomatic());
    EXPECT_FALSE(show->ZoomSlider->IsShown());
    EXPECT_FALSE(show->ThumbnailsButton->IsShown());
    EXPECT_TRUE(show->GetTitle().StartsWith("   (A)   "));
    EXPECT_TRUE(show->StepTimer.IsRunning());
    EXPECT_EQ(show->StepTimer.GetInterval(), 1);
    // The caption key works in both modes.
    const bool caption = show->Data.Settings.SuperposeCaption;
    PressShowKey(*show, 'c');
    EXPECT_NE(show->Data.Settings.SuperposeCaption, caption);
}

// A picture cut short shows what decodes of it; a file that does not decode at all shows the
// unreadable placeholder, and the show goes on to the next picture.
TEST_F(SlideShowTest, DamagedPicturesShowAndTheShowGoesOn)
{
    AddPictures(1);
    const wxString cut = folder.EventFolder() + "02  Cut.JPG";
    const Bytes whole = MakeCameraJpeg(CameraJpeg{320, 240, "2013:07:14 10:11:12"});
    ASSERT_TRUE(WriteBytes(cut, TruncatedJpeg(whole, whole.size() / 2)));
    pictures.Add(cut);
    const wxString broken = folder.EventFolder() + "03  Broken.JPG";
    ASSERT_TRUE(WriteTextFile(broken, "not a picture"));
    pictures.Add(broken);
    const wxString last = folder.EventFolder() + "04  Last.JPG";
    ASSERT_TRUE(WriteCameraJpeg(last, CameraJpeg{200, 120, "2013:07:14 10:11:14"}));
    pictures.Add(last);
    Open(1, 0);
    ASSERT_TRUE(WaitPainted(0));
    PressShowKey(*show, WXK_RIGHT);
    ASSERT_TRUE(WaitPainted(1));
    EXPECT_TRUE(show->IsDecoded(1));
    PressShowKey(*show, WXK_RIGHT);
    ASSERT_TRUE(WaitPainted(2));
    EXPECT_FALSE(show->IsDecoded(2));
    PressShowKey(*show, WXK_RIGHT);
    ASSERT_TRUE(WaitPainted(3));
    EXPECT_FALSE(show->IsClosed());
    EXPECT_TRUE(messages.Texts().empty());
}

// A sound picture refused for its cost shows the unreadable placeholder with the reason under
// it; a file that is no picture, and the pictures after it, without one.
TEST_F(SlideShowTest, APictureRefusedForItsCostIsToldUnderThePlaceholder)
{
    AddPictures(1);
    uint64_t blocks = 0;
    const wxString costly = folder.EventFolder() + "02  Costly.JPG";
    ASSERT_TRUE(WriteBytes(costly, OverTheScanBoundJpeg(100, &blocks)));
    pictures.Add(costly);
    const wxString broken = folder.EventFolder() + "03  Broken.JPG";
    ASSERT_TRUE(WriteTextFile(broken, "not a picture"));
    pictures.Add(broken);
    Open(1, 0);
    ASSERT_TRUE(WaitPainted(0));
    EXPECT_TRUE(show->ShownReason().empty());
    PressShowKey(*show, WXK_RIGHT);
    ASSERT_TRUE(WaitPainted(1));
    EXPECT_FALSE(show->IsDecoded(1));
    EXPECT_EQ(show->ShownReason(),
              wxString::Format("Picture '02  Costly.JPG' is too large for the program to show: "
                               "100 scans of %llu blocks",
                               static_cast<unsigned long long>(blocks)));
    PressShowKey(*show, WXK_RIGHT);
    ASSERT_TRUE(WaitPainted(2));
    EXPECT_TRUE(show->ShownReason().empty());
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(SlideShowTest, JumpGoesToTheTypedNumber)
{
    AddPictures(4);
    Open(1, 0);
    ASSERT_TRUE(WaitPainted(0));
    wxTEST_DIALOG(PressShowKey(*show, WXK_HOME), JumpToThree());
    ASSERT_TRUE(WaitPainted(2));
    EXPECT_EQ(show->State.Step(), 2);
}

TEST_F(SlideShowTest, ZoomEnlargesFromTheFittedPictureAndResetsOnTheNextPicture)
{
    AddPictures(2);
    Open(1, 0);
    ASSERT_TRUE(WaitPainted(0));
    const PicturePlacement fitted = show->Fitted();
    ASSERT_GT(fitted.size.x, 0);
    show->ZoomSlider->SetValue(200);
    wxCommandEvent moved(wxEVT_SLIDER, SlideShow::ZoomSliderId);
    moved.SetEventObject(show->ZoomSlider);
    show->ZoomSlider->ProcessWindowEvent(moved);
    // Drawn three times as large at once, centred on the view above the title's band, and
    // decoded that large soon after.
    const wxSize view(show->GetClientSize().x, show->TitleBand().y);
    const PicturePlacement zoomed = ZoomPicture(fitted.size, ZoomFactor(200), view);
    EXPECT_EQ(show->Drawn().size, zoomed.size);
    EXPECT_EQ(show->Drawn().offset, zoomed.offset);
    EXPECT_GT(show->Drawn().size.x, fitted.size.x * 2);
    ASSERT_TRUE(RunUntil([&] { return show->SharperZoom() == 200; }));
    // Fitted from the whole picture: a pixel of rounding either way.
    EXPECT_NEAR(show->SharperSize().x, zoomed.size.x, 1);
    EXPECT_NEAR(show->SharperSize().y, zoomed.size.y, 1);
    show->Refresh();
    show->Update();
    PressShowKey(*show, WXK_RIGHT);
    ASSERT_TRUE(WaitPainted(1));
    EXPECT_EQ(show->ZoomSlider->GetValue(), 0);
    EXPECT_EQ(show->SharperZoom(), 0);
    EXPECT_EQ(show->Drawn().size, show->Fitted().size);
    EXPECT_EQ(show->Drawn().offset, show->Fitted().offset);
}

// Dragging the slider over a large picture asks for a decode at every other step: only the
// step on the screen stays asked for, the ones before it are forgotten.
TEST_F(SlideShowTest, ANewZoomStepForgetsTheDecodesWaitingForEarlierOnes)
{
    const wxString large = folder.EventFolder() + "01  Large.JPG";
    ASSERT_TRUE(WriteCameraJpeg(large, CameraJpeg{3000, 2000, "2013:07:14 10:11:10"}));
    pictures.Add(large);
    Open(1, 0);
    ASSERT_TRUE(WaitPainted(0));
    size_t mostPending = 0;
    for (int value = 1; value <= 200; ++value) {
        show->ZoomSlider->SetValue(value);
        wxCommandEvent moved(wxEVT_SLIDER, SlideShow::ZoomSliderId);
        moved.SetEventObject(show->ZoomSlider);
        show->ZoomSlider->ProcessWindowEvent(moved);
        mostPending = std::max(mostPending, show->DecodesPending());
    }
    // The decodes running, and one waiting.
    EXPECT_LE(mostPending, size_t(PictureLoader::DefaultThreadCount()) + 1);
    ASSERT_TRUE(RunUntil([&] { return show->SharperZoom() == 200; }));
}

