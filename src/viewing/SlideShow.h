// The full-window slide show over a picture list of its caller.
#pragma once

#include "viewing/PictureMatrix.h"
#include "viewing/SlideShowState.h"

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/bitmap.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class ExifReader;
class PictureMatrix;
class SlideShowNavigator;
class wxBitmapButton;
class wxSlider;
class wxSQLite3Database;
class wxTextCtrl;

class SlideShowDTX {
public:
    wxFont CaptionFont; // handed on to the navigator
    bool InsertCaption = false;
    bool InsertDate = false;
    bool NoMatrix = false; // false: the show takes over Matrix and MatrixData
    wxSize WindowSize;
    wxColour CaptionColour;
    bool* AllDeletedFlag = nullptr;
    bool* EndedFlag = nullptr;
    int CaptionSize = 0;
    bool* MovedFlag = nullptr;
    int StartIndex = 0; // negative means the first picture
    bool RealFolder = false;
    int SlideInterval = 0; // milliseconds
    PictureMatrix* Matrix = nullptr;
    wxString FolderText; // title text for a real folder
    int MinCaptionSize = 0;
    int Mode = 0; // 0 automatic, 1 manual
    wxString FolderName; // handed to a matrix the show opens
    PictureMatrixDTX* MatrixData = nullptr;
    wxArrayString* Pictures = nullptr;
    bool* DeletedFlag = nullptr;
    wxSQLite3Database* Database = nullptr;
    bool ShowFolder = false;
    int Rows = 0;
    bool ShowDate = false;

    void CopyFrom(const SlideShowDTX& other) { *this = other; }
};


// The full-window show over the caller's list: one picture at a time, stepping by itself
// (automatic mode) or under the keys (manual mode). It reports only through the flags and the
// list its data object points to, and never destroys itself: the caller polls EndedFlag and
// destroys the window. Pictures are decoded off the GUI thread at the size shown; the next and
// the previous picture are decoded ahead.
class SlideShow : public wxDialog {
public:
    static constexpr int DialogId = 10332;
    static constexpr int ThumbnailsButtonId = 10350;
    static constexpr int FocusFieldId = 10351;
    static constexpr int MatrixTimerId = 10352;
    static constexpr int StepTimerId = 10353;
    static constexpr int ZoomSliderId = 10354;

    SlideShow(wxWindow* parent, const wxString& title = wxString(),
              const wxPoint& pos = wxPoint(0, 0), const wxSize& size = wxDefaultSize);
    ~SlideShow() override;

    SlideShowDTX Data;
};
