/*
 * Computes the slide show's position, texts and picture geometry without touching a window.
 * SlideShowState keeps its index between 0 and the last picture through each move, deletion and
 * recount, and at 0 when the list is empty. The free functions hold no state: some turn typed
 * numbers or the navigator's answer into list indexes, others build the title and caption from a
 * picture's path. For drawing, the size from FitPicture is what ZoomPicture enlarges, and
 * PanOffset then shifts the zoomed placement.
 */
#include "viewing/SlideShowState.h"

#include "base/FileType.h"
#include "base/PictureNames.h"
#include "platform/Paths.h"
#include "viewing/SlideShowNavigator.h"

#include <algorithm>
#include <cmath>

void SlideShowState::Start(int count, int startIndex, Mode mode)
{
    // Set before SetCurrent, which clamps against it. A negative count becomes an empty list.
    count_ = std::max(count, 0);
    step_ = 1;
    mode_ = mode;
    current_ = 0;
    SetCurrent(startIndex);
}

void SlideShowState::SetCurrent(int index)
{
    // The inner max keeps the upper bound at 0 for an empty list, because std::clamp is undefined
    // when its bounds are reversed. With 5 pictures, index 9 becomes 4.
    current_ = std::clamp(index, 0, std::max(count_ - 1, 0));
}

bool SlideShowState::AutoStep()
{
    if (current_ >= Last())
        return false;
    // A step past the end lands on the last picture: from index 7 of 10 pictures, a step of 5
    // gives 9, not 12.
    current_ = std::min(current_ + step_, Last());
    return true;
}

SlideShowState::Move SlideShowState::Previous()
{
    if (current_ <= 0)
        return Move::AtFirst;
    --current_;
    return Move::Moved;
}

SlideShowState::Move SlideShowState::Next()
{
    if (current_ >= Last())
        return Move::AtLast;
    ++current_;
    return Move::Moved;
}

int SlideShowState::Deleted(int index)
{
    if (count_ <= 0)
        return -1;
    // Taken before the count drops, because Last() depends on it. With 5 pictures, deleting index
    // 4 leads to 3, while deleting index 1 stays at 1, where the following picture has moved in.
    const bool wasLast = index >= Last();
    --count_;
    if (count_ == 0) {
        current_ = 0;
        return -1;
    }
    if (count_ == 1)
        current_ = 0;
    else if (wasLast)
        current_ = count_ - 1;
    else
        current_ = std::max(index, 0);
    return current_;
}

void SlideShowState::Recount(int count)
{
    count_ = std::max(count, 0);
    SetCurrent(current_);
}

wxString DisplayedPictureName(const wxString& picturePath)
{
    const wxString name = PathLeaf(picturePath);
    // Lowered copies serve only the search; the name returned is cut from the original and keeps
    // its capitals.
    const size_t cut = name.Lower().find(MainPictureExtension.Lower());
    return cut == wxString::npos ? name : name.Left(cut);
}

wxString VirtualFolderText(const wxString& picturePath)
{
    const wxString folder = ParentFolder(picturePath);
    const wxString folderName = PathLeaf(folder);
    if (HasYearPrefix(folderName) && folderName.length() >= 4)
        return folderName;
    return JoinPath(PathLeaf(ParentFolder(folder)), folderName);
}

wxString SlideTitleText(int index, int count, bool showFolder, const wxString& folderText,
                        bool showDate, const wxString& dateText, const wxString& name)
{
    // Without folder and date, index 0 of 12 with the name "Rome" gives " 1/12   Rome".
    wxString text = wxString::Format(" %d/%d   ", index + 1, count);
    if (showFolder)
        text += folderText + "  ";
    if (showDate && !dateText.empty())
        text += "(" + dateText + ")   ";
    return text + name;
}

wxString ModeMarker(SlideShowState::Mode mode)
{
    return mode == SlideShowState::Mode::Automatic ? "   (A)   " : "   (M)   ";
}

wxString OverlayText(const wxString& displayedName, const wxString* dateText)
{
    wxString caption;
    // Two blanks win even when "--" stands before them: "0012--Rome  night" gives "night".
    const size_t blanks = displayedName.find(DoubleSpace);
    if (blanks != wxString::npos) {
        caption = displayedName.Mid(blanks + DoubleSpace.length());
    } else {
        const size_t dashes = displayedName.find(DoubleDash);
        if (dashes == wxString::npos)
            return wxString();
        caption = displayedName.Mid(dashes + DoubleDash.length());
    }
    return dateText ? *dateText + DoubleSpace + caption : caption;
}

namespace {

// The decimal number a text begins with; 0 when it begins with no digit.
long LeadingNumber(const wxString& text)
{
    long value = 0;
    for (wxUniChar c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        if (value > 1000000000L)
            break;
    }
    return value;
}

} // namespace

int FindPictureByNumber(const wxArrayString& pictures, const wxString& typed)
{
    const wxString text = wxString(typed).Trim(true).Trim(false);
    if (text.empty() || pictures.IsEmpty())
        return -1;
    int32_t value = 0;
    // Answered before the width is looked at, so 0 leads to the first picture even when the names
    // bear no numbers.
    if (ParseNumericText(text, value) && value == 0)
        return 0;
    // The first name sets the width for the whole list: if it begins with 0012, the width is 4 and
    // a typed "7" is searched as "0007". Refusing longer texts also keeps the unsigned subtraction
    // below from wrapping around.
    const size_t width = LeadingDigitCount(NameWithoutExtension(pictures[0]));
    if (width == 0 || text.length() > width)
        return -1;
    const wxString padded = wxString('0', width - text.length()) + text;
    for (size_t i = 0; i < pictures.GetCount(); ++i) {
        if (NameWithoutExtension(pictures[i]).Left(width) == padded)
            return static_cast<int>(i);
    }
    return -1;
}

int ResolveJumpTarget(const wxArrayString& pictures, const wxString& typed, bool realFolder)
{
    const int count = static_cast<int>(pictures.GetCount());
    if (count == 0)
        return -1;
    int target = 0;
    if (realFolder) {
        target = FindPictureByNumber(pictures, typed);
        if (target < 0)
            return -1;
    } else {
        // A rank counted from 1, so "5" gives index 4. A text without a positive number leaves the
        // target at the first picture, and a rank past the end is held to the last one below.
        int32_t value = 0;
        if (!typed.empty() && ParseNumericText(typed, value) && value > 0)
            target = value - 1;
    }
    return std::min(target, count - 1);
}

int FindNavigatorPicture(const wxArrayString& pictures, long value)
{
    if (value <= 0)
        return -1;
    for (size_t i = 0; i < pictures.GetCount(); ++i) {
        const wxString name = PathLeaf(pictures[i]);
        size_t end = name.find(DoubleSpace);
        if (end == wxString::npos)
            end = name.find(DoubleDash);
        const long number = LeadingNumber(name.Left(end));
        if (number == value)
            return static_cast<int>(i);
        // Relies on numbers rising through the list: with 3, 5 and 9, a search for 7 ends at 9.
        // Names without a leading number count as 0 and are passed over.
        if (number > value)
            return -1;
    }
    return -1;
}

int NavigatorTargetIndex(const SlideShowNavigatorDTX& result, int currentIndex, int count)
{
    if (count <= 0)
        return 0;
    int target = currentIndex;
    // Back from the first picture gives -1, which the clamp turns into 0. A search show's rank 5
    // becomes index 4, while a folder show's target is an index already.
    if (result.Back == -1)
        target = currentIndex - 1;
    else if (result.Target != -1)
        target = result.RealFolder ? result.Target : result.Target - 1;
    return std::clamp(target, 0, count - 1);
}

PicturePlacement FitPicture(int w0, int h0, int w, int h)
{
    PicturePlacement fit;
    if (w0 <= 0 || h0 <= 0 || w <= 0 || h <= 0)
        return fit;
    const double hfit = static_cast<double>(w) / w0 * h0;
    const double wfit = static_cast<double>(h) / h0 * w0;
    // A 400 x 200 picture in a 200 x 200 window has hfit 100, so it is drawn 200 x 100 at (0, 50).
    // A 200 x 400 one has hfit 400, too high, so it becomes 100 x 200 at (50, 0). The max with 1
    // keeps very thin pictures from vanishing.
    if (hfit <= h) {
        fit.size = wxSize(w, std::max(1, static_cast<int>(hfit)));
        fit.offset = wxPoint(0, (h - fit.size.y) / 2);
    } else {
        fit.size = wxSize(std::max(1, static_cast<int>(wfit)), h);
        fit.offset = wxPoint((w - fit.size.x) / 2, 0);
    }
    return fit;
}

double ZoomFactor(int sliderValue)
{
    // Clearing the lowest bit turns 51 into 50, a factor of 1.5. The factor runs from 1.0 to 3.0
    // in steps of 0.02.
    const int even = std::clamp(sliderValue, 0, 200) & ~1;
    return even == 0 ? 1.0 : (even + 100) / 100.0;
}

PicturePlacement ZoomPicture(wxSize fitted, double factor, wxSize window)
{
    PicturePlacement zoomed;
    zoomed.size = wxSize(static_cast<int>(fitted.x * factor), static_cast<int>(fitted.y * factor));
    zoomed.offset = wxPoint((window.x - zoomed.size.x) / 2, (window.y - zoomed.size.y) / 2);
    return zoomed;
}

wxPoint PanOffset(const PicturePlacement& zoomed, wxSize window, wxPoint delta, double factor)
{
    wxPoint offset = zoomed.offset;
    // The min with 0 keeps the lower bound from exceeding the upper one when the picture is
    // smaller than the window.
    const int minX = std::min(0, window.x - zoomed.size.x);
    const int minY = std::min(0, window.y - zoomed.size.y);
    // A positive offset means a margin, so that axis stays put. A picture 1200 wide, centred at
    // -100 in a window of 1000, may lie between -200 and 0: a delta of 80 at factor 1.5 gives 20,
    // held to 0.
    if (offset.x <= 0)
        offset.x = std::clamp(static_cast<int>(std::lround(offset.x + delta.x * factor)), minX, 0);
    if (offset.y <= 0)
        offset.y = std::clamp(static_cast<int>(std::lround(offset.y + delta.y * factor)), minY, 0);
    return offset;
}
