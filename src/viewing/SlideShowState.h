// The window-free side of the slide show: where the show stands in its list and where its
// steps, keys, deletions, jumps and the navigator take it; its title and caption texts; how a
// picture is fitted, zoomed and panned in the window.
#pragma once

#include <wx/arrstr.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class SlideShowNavigatorDTX;

class SlideShowState {
public:
    enum class Mode { Automatic = 0, Manual = 1 };
    enum class Move { Moved, AtFirst, AtLast };

    // A list of `count` pictures, starting at `startIndex` (negative: the first; past the end:
    // the last).
    void Start(int count, int startIndex, Mode mode);

    int Count() const { return count_; }
    int Last() const { return count_ - 1; }
    int Current() const { return current_; }
    Mode CurrentMode() const { return mode_; }
    bool IsAutomatic() const { return mode_ == Mode::Automatic; }
    int Step() const { return step_; }

    void SetMode(Mode mode) { mode_ = mode; }
    // Pictures per automatic step; negative values count as 0.
    void SetStep(int step) { step_ = step < 0 ? 0 : step; }
    // Held within the list.
    void SetCurrent(int index);

    // One automatic step: false, with nothing changed, when the last picture is shown already.
    bool AutoStep();
    Move Previous();
    Move Next();
    // Picture `index` left the list: the new current picture, or -1 when the list is empty.
    int Deleted(int index);
    // The list changed under the show (a matrix deleted pictures): the current picture is kept
    // inside it.
    void Recount(int count);

private:
    int count_ = 0;
    int current_ = 0;
    int step_ = 1;
    Mode mode_ = Mode::Automatic;
};

// The picture's file name as the title and the caption see it: without its folder, cut before
// the first ".JPG" in any letter case.
wxString DisplayedPictureName(const wxString& picturePath);

// The folder text of a picture of search results: its folder's name when that begins with a
// year, else the folder above it, a separator and the folder's name ("2013 07 Rome/Original").
wxString VirtualFolderText(const wxString& picturePath);

// " i/N   ", the folder text and two blanks (when shown), "(date)" and three blanks (when
// shown), the displayed name. `index` counts from 0.
wxString SlideTitleText(int index, int count, bool showFolder, const wxString& folderText,
                        bool showDate, const wxString& dateText, const wxString& name);

// The automatic and manual titles: the mode marker in front of the title text.
wxString ModeMarker(SlideShowState::Mode mode);

// The caption superposed on a picture: the text after the first two blanks of its displayed
// name, else after the first "--"; empty when the name has neither. With `dateText` (not
// null) the date and two blanks come first, whenever there is a caption.
wxString OverlayText(const wxString& displayedName, const wxString* dateText);

// The jump dialog's target in a show of one folder: the first picture whose number, as its
// name begins, is the typed text padded with zeros to the folder's number width (the leading
// digits of the first picture's name). -1 for an empty text, a folder without a number width
// or a typed text longer than it, and when no picture bears the number; 0 for the value 0.
int FindPictureByNumber(const wxArrayString& pictures, const wxString& typed);

// Where the jump dialog's text takes the show: an index of the list, or -1 to stay.
int ResolveJumpTarget(const wxArrayString& pictures, const wxString& typed, bool realFolder);

// The navigator's search by number: the index of the picture whose number (the leading number
// of its name's part before two blanks, else before "--") equals `value`; -1 when `value` is
// not positive or the numbers, read in list order, pass it without a match.
int FindNavigatorPicture(const wxArrayString& pictures, long value);

// The picture the show continues from after the navigator ended with OK: the one before the
// current one after Back, the chosen target otherwise (the current picture when nothing was
// typed), always inside the list.
int NavigatorTargetIndex(const SlideShowNavigatorDTX& result, int currentIndex, int count);

// Where a picture lies in the window.
struct PicturePlacement {
    wxSize size;    // the displayed size
    wxPoint offset; // its top-left corner in the window
};

// A picture of w0 x h0 fitted to a window of w x h: it fills the width when its height in
// proportion fits, else the height; centred on the other axis. Empty for an empty picture.
PicturePlacement FitPicture(int w0, int h0, int w, int h);

// The zoom of the slider value (0 to 200): 1 for 0, the last even value's factor for odd
// ones ((v + 100) / 100 for even v).
double ZoomFactor(int sliderValue);

// The fitted picture zoomed by `factor` and centred in the window (offsets negative when it is
// larger than the window).
PicturePlacement ZoomPicture(wxSize fitted, double factor, wxSize window);

// The drawing offset after the mouse moved by `delta` while panning: an axis moves only when
// the picture overlaps the window on it, by the movement times the zoom, held so that the
// picture keeps covering the window.
wxPoint PanOffset(const PicturePlacement& zoomed, wxSize window, wxPoint delta, double factor);
