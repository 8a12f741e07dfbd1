/*
 * Checks the arithmetic and the texts behind the slide show by calling them directly, with no
 * window opened: where the show stands in its list, what the title and the overlay read, which
 * picture a typed number leads to, and how a picture is fitted, zoomed and panned. Tests that hold
 * a SlideShowState change it call by call, so each expectation there depends on the calls above it
 * and their order matters. The others pass plain values in, often from a table whose rows do not
 * affect one another.
 */
#include "viewing/SlideShowNavigator.h"
#include "viewing/SlideShowState.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Each name is appended to the folder as it is, so a folder passed in has to end with a slash.
wxArrayString Paths(const std::vector<const char*>& names, const char* folder = "/m/2010s/2013/2013 07 14 Rome/")
{
    wxArrayString paths;
    for (const char* name : names)
        paths.Add(wxString(folder) + name);
    return paths;
}

} // namespace

// A start below zero becomes 0 and one past the end becomes the last index: 9 in a list of 5 gives
// 4. Each start also leaves the step at 1.
TEST(SlideShowStateTest, StartIndexIsHeldInsideTheList)
{
    struct Case {
        int count;
        int start;
        int current;
    };
    for (const Case& c : std::vector<Case>{{5, -1, 0}, {5, 0, 0}, {5, 3, 3}, {5, 9, 4}, {1, -5, 0}}) {
        SlideShowState state;
        state.Start(c.count, c.start, SlideShowState::Mode::Automatic);
        EXPECT_EQ(state.Current(), c.current) << c.count << " " << c.start;
        EXPECT_EQ(state.Step(), 1);
    }
}

// A sequence of actions on a list of pictures checked against where a user expects the show.
TEST(SlideShowStateTest, StepsKeysAndDeletionsFollowTheList)
{
    using Move = SlideShowState::Move;
    SlideShowState state;
    state.Start(4, -1, SlideShowState::Mode::Automatic);
    EXPECT_TRUE(state.AutoStep());
    EXPECT_EQ(state.Current(), 1);
    state.SetStep(2);
    EXPECT_TRUE(state.AutoStep());
    EXPECT_EQ(state.Current(), 3);
    // From index 3 of 4 a step of 2 has nowhere to go, so the call returns false and the position
    // stays.
    EXPECT_FALSE(state.AutoStep()); // end of the show reached
    EXPECT_EQ(state.Current(), 3);

    state.SetMode(SlideShowState::Mode::Manual);
    EXPECT_EQ(state.Next(), Move::AtLast);
    EXPECT_EQ(state.Current(), 3);
    // The step is still 2 here, yet the key moves by one picture, from 3 to 2: the step counts for
    // AutoStep only.
    EXPECT_EQ(state.Previous(), Move::Moved);
    EXPECT_EQ(state.Current(), 2);

    // Deleting the second-last picture shows the former last one.
    EXPECT_EQ(state.Deleted(2), 2);
    EXPECT_EQ(state.Count(), 3);
    // Deleting the last picture shows the one before it.
    EXPECT_EQ(state.Deleted(2), 1);
    EXPECT_EQ(state.Count(), 2);
    // With one picture left, it is the one shown.
    EXPECT_EQ(state.Deleted(0), 0);
    EXPECT_EQ(state.Count(), 1);
    // With one picture left, index 0 is both ends of the list, so each direction reports its own
    // end.
    EXPECT_EQ(state.Previous(), Move::AtFirst);
    EXPECT_EQ(state.Next(), Move::AtLast);
    // -1 says that no picture is left to show.
    EXPECT_EQ(state.Deleted(0), -1);
    EXPECT_EQ(state.Count(), 0);
}

TEST(SlideShowStateTest, StepZeroStaysAndABigStepStopsAtTheLastPicture)
{
    SlideShowState state;
    state.Start(10, 2, SlideShowState::Mode::Automatic);
    state.SetStep(0);
    EXPECT_TRUE(state.AutoStep());
    EXPECT_EQ(state.Current(), 2);
    state.SetStep(50);
    // 2 + 50 lies past the end, but the show still moves, to index 9, so the result is true. False
    // came above when the show already stood on the last picture.
    EXPECT_TRUE(state.AutoStep());
    EXPECT_EQ(state.Current(), 9);
    state.Recount(4); // a matrix deleted pictures behind the show's back
    EXPECT_EQ(state.Current(), 3);
}

TEST(SlideShowStateTest, TitleTextsAndNames)
{
    EXPECT_EQ(DisplayedPictureName("/m/2013 Rome/017  Colosseum.JPG"), "017  Colosseum");
    EXPECT_EQ(DisplayedPictureName("/m/2013 Rome/017  Colosseum.jpg"), "017  Colosseum");
    // The name is cut at the first ".jpg" in any letter case, not at the last. Another extension,
    // such as ".png" below, stays in the name.
    EXPECT_EQ(DisplayedPictureName("/m/2013 Rome/017  A.Jpg and more.JPG"), "017  A");
    EXPECT_EQ(DisplayedPictureName("/m/2013 Rome/017--.png"), "017--.png");
    // The index counts from 0 and the title from 1, so 4 of 12 reads 5/12. Each flag switches the
    // text after it, the folder or the date, on or off.
    EXPECT_EQ(SlideTitleText(4, 12, true, "2013 07 14 Rome", true, "2013:07:14 10:11:12",
                             "005  Forum"),
              " 5/12   2013 07 14 Rome  (2013:07:14 10:11:12)   005  Forum");
    // An undated picture shows no empty brackets.
    EXPECT_EQ(SlideTitleText(0, 1, false, "x", true, "", "01--"), " 1/1   01--");
    EXPECT_EQ(ModeMarker(SlideShowState::Mode::Automatic), "   (A)   ");
    EXPECT_EQ(ModeMarker(SlideShowState::Mode::Manual), "   (M)   ");
}

TEST(SlideShowStateTest, VirtualFolderTextNamesTheEventFolder)
{
    EXPECT_EQ(VirtualFolderText("/m/2010s/2013/2013 07 Rome/05  Forum.JPG"), "2013 07 Rome");
    // "Original" alone would not tell which event it belongs to, so the event folder is put before
    // it.
    EXPECT_EQ(VirtualFolderText("/m/2010s/2013/2013 07 Rome/Original/05  Forum.JPG"),
              "2013 07 Rome/Original");
}

// Two spaces or two dashes separate the number from the caption. Without a date the separator is
// dropped; with one it stays, between date and caption. A null date means none is wanted, while an
// empty one still keeps the separator. A name without a separator gives an empty text, even with a
// date.
TEST(SlideShowStateTest, OverlayTakesTheCaptionAfterItsSeparator)
{
    const wxString date = "2013:07:14 10:11:12";
    EXPECT_EQ(OverlayText("017  Colosseum at night", nullptr), "Colosseum at night");
    EXPECT_EQ(OverlayText("017--Colosseum", nullptr), "Colosseum");
    EXPECT_EQ(OverlayText("017", nullptr), "");
    EXPECT_EQ(OverlayText("017", &date), "");
    EXPECT_EQ(OverlayText("017  Forum -- Anna", &date), "2013:07:14 10:11:12  Forum -- Anna");
    const wxString none;
    EXPECT_EQ(OverlayText("017  Forum", &none), "  Forum");
}

// In a real folder the typed number is matched with the numbers in the names, so "5" finds "005"
// at index 2, and an unknown number gives -1. In search results it is a rank counted from 1 and
// held inside the list: "2" gives index 1, "99" the last.
TEST(SlideShowStateTest, JumpTargetsInAFolderAndInSearchResults)
{
    const wxArrayString folder = Paths({"001  A.JPG", "002  B.JPG", "005  C.JPG", "010--.JPG"});
    const wxArrayString digitsOnly = Paths({"001.JPG", "002.JPG"});
    const wxArrayString results = Paths({"001  A.JPG", "017  B.JPG", "003  C.JPG"});
    struct Case {
        const wxArrayString* pictures;
        const char* typed;
        bool realFolder;
        int target;
    };
    const std::vector<Case> cases = {
        {&folder, "5", true, 2},
        {&folder, "005", true, 2},
        {&folder, "10", true, 3},
        {&folder, "0005", true, -1}, // longer than the number width
        {&folder, "7", true, -1},
        {&folder, "0", true, 0},
        {&folder, "", true, -1},
        {&digitsOnly, "1", true, -1}, // number width 0
        {&digitsOnly, "0", true, 0},
        {&results, "2", false, 1},
        {&results, "", false, 0},
        {&results, "0", false, 0},
        {&results, "99", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString(c.typed) + (c.realFolder ? " folder" : " search"));
        EXPECT_EQ(ResolveJumpTarget(*c.pictures, c.typed, c.realFolder), c.target);
    }
}

// The numbers have gaps, so number 7 is found at index 3. A number in a gap or outside the range
// gives -1, not the nearest picture.
TEST(SlideShowStateTest, NavigatorFindsPicturesByNumber)
{
    const wxArrayString folder = Paths({"01  A.JPG", "02--.JPG", "04  C.JPG", "07  D.JPG"});
    EXPECT_EQ(FindNavigatorPicture(folder, 1), 0);
    EXPECT_EQ(FindNavigatorPicture(folder, 2), 1);
    EXPECT_EQ(FindNavigatorPicture(folder, 7), 3);
    EXPECT_EQ(FindNavigatorPicture(folder, 3), -1);
    EXPECT_EQ(FindNavigatorPicture(folder, 0), -1);
    EXPECT_EQ(FindNavigatorPicture(folder, 8), -1);
}

// For a folder the target is an index, for search results a rank from 1: 8 gives 8 in the first
// and 7 in the second. A target of -1 keeps the current picture, and results outside the list are
// held at its ends.
TEST(SlideShowStateTest, NavigatorTargetIsComputedDirectlyAndHeldInTheList)
{
    struct Case {
        const char* name;
        bool realFolder;
        int back;
        int target;
        int current;
        int count;
        int expected;
    };
    const std::vector<Case> cases = {
        {"nothing typed, folder", true, 0, 5, 5, 10, 5},
        {"nothing typed, search", false, 0, 6, 5, 10, 5},
        {"back", true, -1, 5, 5, 10, 4},
        {"back on the second picture", true, -1, 1, 1, 10, 0},
        {"back on the first picture", true, -1, 0, 0, 10, 0},
        {"folder index", true, 0, 8, 2, 10, 8},
        {"search rank", false, 0, 8, 2, 10, 7},
        {"search rank equal to the count", false, 0, 10, 2, 10, 9},
        {"search rank 0", false, 0, 0, 4, 10, 0},
        {"no target", true, 0, -1, 4, 10, 4},
        {"list shrank", true, 0, 12, 4, 10, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlideShowNavigatorDTX result;
        result.RealFolder = c.realFolder;
        result.Back = c.back;
        result.Target = c.target;
        EXPECT_EQ(NavigatorTargetIndex(result, c.current, c.count), c.expected);
    }
}

TEST(SlideShowStateTest, FitFillsTheWidthOrTheHeight)
{
    struct Case {
        int w0, h0, w, h;
        PicturePlacement fit;
    };
    // The tighter side decides the scale and the rest is split evenly: 4000x6000 becomes 720 wide
    // at height 1080, leaving (1920 - 720) / 2 = 600 on the left. The 100000x1 strip would round
    // to height 0, so it is held at 1.
    const std::vector<Case> cases = {
        {4000, 6000, 1920, 1080, {wxSize(720, 1080), wxPoint(600, 0)}},  // portrait
        {6000, 2000, 1920, 1080, {wxSize(1920, 640), wxPoint(0, 220)}},  // panorama
        {3840, 2160, 1920, 1080, {wxSize(1920, 1080), wxPoint(0, 0)}},   // same shape
        {0, 100, 1920, 1080, {wxSize(0, 0), wxPoint(0, 0)}},              // not a picture
        {100000, 1, 1920, 1080, {wxSize(1920, 1), wxPoint(0, 539)}},      // never empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString::Format("%dx%d", c.w0, c.h0));
        const PicturePlacement fit = FitPicture(c.w0, c.h0, c.w, c.h);
        EXPECT_EQ(fit.size, c.fit.size);
        EXPECT_EQ(fit.offset, c.fit.offset);
    }
}

TEST(SlideShowStateTest, ZoomAndPanKeepThePictureOverTheWindow)
{
    // The slider value counts in hundredths above 1.0, and odd values fall to the even one below,
    // so 3 gives the same 1.02 as 2.
    EXPECT_DOUBLE_EQ(ZoomFactor(0), 1.0);
    EXPECT_DOUBLE_EQ(ZoomFactor(1), 1.0);
    EXPECT_DOUBLE_EQ(ZoomFactor(2), 1.02);
    EXPECT_DOUBLE_EQ(ZoomFactor(3), 1.02);
    EXPECT_DOUBLE_EQ(ZoomFactor(200), 3.0);

    const wxSize window(1920, 1080);
    const PicturePlacement landscape = ZoomPicture(wxSize(1920, 1080), 3.0, window);
    EXPECT_EQ(landscape.size, wxSize(5760, 3240));
    EXPECT_EQ(landscape.offset, wxPoint(-1920, -1080));
    PicturePlacement moved = landscape;
    // The movement is multiplied by the zoom: 10 * 3 = 30 takes x from -1920 to -1890.
    moved.offset = PanOffset(landscape, window, wxPoint(10, -10), 3.0);
    EXPECT_EQ(moved.offset, wxPoint(-1890, -1110));
    // The pan goes on from the moved placement. It stops where an edge of the picture meets the
    // window's: 0 on the left, 1080 - 3240 = -2160 at the bottom.
    moved.offset = PanOffset(moved, window, wxPoint(5000, -5000), 3.0);
    EXPECT_EQ(moved.offset, wxPoint(0, -2160));

    // A portrait picture zoomed slightly stays narrower than the window: only up and down.
    const PicturePlacement portrait = ZoomPicture(wxSize(720, 1080), 1.1, window);
    EXPECT_GT(portrait.offset.x, 0);
    // At 1.1 the picture is 792x1188: narrower than 1920, so x stays, but higher than 1080, so y
    // moves by 20 * 1.1 = 22.
    const wxPoint panned = PanOffset(portrait, window, wxPoint(40, 20), 1.1);
    EXPECT_EQ(panned.x, portrait.offset.x);
    EXPECT_EQ(panned.y, portrait.offset.y + 22);
}
