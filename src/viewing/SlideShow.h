// The full-window slide show over a picture list of its caller.
#pragma once

#include "base/AppData.h"
#include "base/ViewerReport.h"
#include "viewing/PictureMatrix.h"
#include "viewing/SlideShowState.h"
#include "viewing/ViewerLifetime.h"

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/bitmap.h>
#include <wx/string.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class ExifReader;
class PictureMatrix;
class SlideShowNavigator;
class wxBitmapButton;
class wxDC;
class wxSlider;
class wxSQLite3Database;
class wxTextCtrl;

// What the show shows and what it reports, by value: the caller reads it back from the window,
// which it holds by a weak reference, when the show reported.
class SlideShowDTX {
public:
    // The settings the show runs with: the panel's, with the caption its start screen chose.
    // The navigator changes them for this show only.
    AppData Settings;
    wxFont CaptionFont; // handed on to the navigator
    bool NoMatrix = false; // false: the show takes over Matrix
    wxSize WindowSize;
    int StartIndex = 0; // negative means the first picture
    bool RealFolder = false;
    wxWeakRef<PictureMatrix> Matrix; // a matrix of the caller's, hidden, over the same list
    wxString FolderText; // title text for a real folder
    int MinCaptionSize = 0;
    int Mode = 0; // 0 automatic, 1 manual
    wxString FolderName; // handed to a matrix the show opens
    // Full paths in display order: the show's own list, which its deletions and its matrix's
    // moves change.
    wxArrayString Pictures;
    wxSQLite3Database* Database = nullptr;
    wxString MasterFolder; // rows of folders inside it only are changed
    int Rows = 0;
    // Out: the show ended, with every picture deleted; pictures were deleted or moved.
    bool Ended = false;
    bool AllDeleted = false;
    bool Deleted = false;
    bool Moved = false;

    void CopyFrom(const SlideShowDTX& other) { *this = other; }
};


// The full-window show over the caller's list: one picture at a time, stepping by itself
// (automatic mode) or under the keys (manual mode). It tells its caller through Report when
// it deleted a picture, when its matrix moved or deleted some, when it ended (Data.Ended) and
// when it goes; it never destroys itself: the caller destroys the window once it ended.
// Reports leave once none of its handlers or its matrix's runs. Pictures are decoded off the
// GUI thread at the size shown; the next and the previous picture are decoded ahead.
class SlideShow : public wxDialog {
public:
    static constexpr int DialogId = 10332;
    static constexpr int ThumbnailsButtonId = 10350;
    static constexpr int FocusFieldId = 10351;
    static constexpr int StepTimerId = 10353;
    static constexpr int ZoomSliderId = 10354;
    static constexpr int TitleMargin = 4; // pixels around the title's text in its band

    SlideShow(wxWindow* parent, const wxString& title = wxString(),
              const wxPoint& pos = wxPoint(0, 0), const wxSize& size = wxDefaultSize);
    ~SlideShow() override;

    // Sets the window up from the data object (once); the first showing runs it.
    bool TransferDataToWindow() override;
    bool Show(bool show = true) override;

    // Shows picture i of the list: its title now, its pixels as soon as they are decoded.
    void ShowPicture(int index);
    void UpdateTitle(int index);
    // Deletes picture i after the user's Yes; returns the new current index.
    int DeletePicture(int index);
    void OpenThumbnails();
    void OpenNavigator();
    void JumpTo();

    // True once the show was asked to close: nothing runs afterwards.
    bool IsClosed() const { return closed_; }
    // One of the show's handlers or dialogs, or one of its matrix's, is running: the window
    // must not go now.
    bool Busy() const { return lifetime_.IsBusy() || (Matrix && Matrix->Busy()); }
    // Runs `task` once neither the show's handlers nor its matrix's run.
    void WhenIdle(std::function<void()> task);
    // The index whose pixels are on the screen, -1 before the first paint of a picture.
    int PaintedIndex() const { return paintedIndex_; }
    // What the show tells under the picture on the screen in its place, when that picture is
    // refused for its cost; empty otherwise.
    wxString ShownReason() const;
    // The picture is decoded and waits to be shown.
    bool IsDecoded(int index) const;
    // Where the picture is drawn, and where it would be without zoom.
    const PicturePlacement& Drawn() const { return drawn_; }
    const PicturePlacement& Fitted() const { return fitted_; }
    // The zoom step whose sharper decode is on the screen (0: none) and its size.
    int SharperZoom() const { return zoomBitmap_.IsOk() ? zoomBitmapValue_ : 0; }
    wxSize SharperSize() const { return zoomBitmap_.IsOk() ? zoomBitmap_.GetSize() : wxSize(); }
    // Decodes waiting or running.
    size_t DecodesPending() const;
    // The band along the bottom of the window that shows the title: the window covers the
    // screen, without a title bar. The picture is fitted above it.
    wxRect TitleBand() const;
    // Draws the band and the title in it; each paint of the window runs it.
    void DrawTitleBand(wxDC& dc);
    // Runs after each paint that put a picture on the screen for the first time.
    std::function<void(int index)> PicturePainted;

    SlideShowDTX Data;
    SlideShowState State;
    ViewerReport Report{[this](std::function<void()> task) { WhenIdle(std::move(task)); }};

    wxBitmapButton* ThumbnailsButton = nullptr;
    wxWindow* FocusField = nullptr;
    wxSlider* ZoomSlider = nullptr;
    wxTimer StepTimer;

    // The show's matrix, hidden while the show runs.
    wxWeakRef<PictureMatrix> Matrix;
    // Deletions made while the matrix was hidden, for it to catch up with.
    std::vector<int> DeletedIndices;
    int MatrixRows = 3;

private:
    struct Decoded;

    void SetUp();
    void OnClose(wxCloseEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnMouseMotion(wxMouseEvent& event);
    void OnThumbnailsButton(wxCommandEvent& event);
    void OnStepTimer(wxTimerEvent& event);
    // The matrix shown over the show reported.
    void OnMatrixReport();
    // The matrix reports to the show from now on.
    void TakeMatrixReports();
    void OnZoomSlider(wxCommandEvent& event);
    void OnSliderLeave(wxMouseEvent& event);

    void EnterManualMode(bool showSlider);
    void EnterAutomaticMode();
    void ArmStep(int delayMs);
    void ResetZoom();
    void EndPanning();
    void GoToPicture(int index);
    void RequestDecode(int index);
    void RequestZoomDecode(int zoomValue, wxSize size);
    // Hands the path to the loader; the result comes back to OnDecoded on the GUI thread.
    void StartDecode(const wxString& path, wxSize box, int zoomValue);
    void OnDecoded(LoadedPicture& picture);
    // The current picture decoded (or its unreadable placeholder) is shown.
    void ShowDecoded(const std::shared_ptr<Decoded>& decoded);
    // The list or the view's size changed: nothing decoded or asked for is of use.
    void ForgetDecoded();
    // The path is the current picture's or a neighbour's.
    bool IsKept(const wxString& path) const;
    void PlaceCurrent();
    void DrawCaption(wxDC& dc);
    wxString ReadDate(const wxString& path);
    // The picture asked for is on the screen now: the title and the caption name it.
    void TakeComingTexts();
    // The picture the title names: the one on the screen, the current one before any is.
    int TitleIndex() const { return shownTexts_.index >= 0 ? shownTexts_.index : State.Current(); }
    void CloseShow();
    // Shows a message of the show and gives the keyboard back to it.
    void TellShow(const char* text);
    // Brings the show to the front with the keyboard in its key field.
    void TakeKeyboard();
    // The window's client area, the picture's part of it.
    wxSize WindowArea() const;
    wxSize ViewSize() const;

    ExifReader* exif_ = nullptr;
    SlideShowNavigator* navigator_ = nullptr;
    bool setUp_ = false;
    bool closed_ = false;
    // The show waits for its matrix to be done.
    bool matrixShown_ = false;
    // Decoded pictures of the current index and its neighbours, by path.
    std::map<wxString, std::shared_ptr<Decoded>> decoded_;
    ViewerLifetime lifetime_{*this};
    RequestGeneration generation_;
    std::unique_ptr<PictureLoader> loader_;
    std::set<wxString> pending_;
    std::shared_ptr<Decoded> shown_;
    wxBitmap zoomBitmap_;
    int zoomBitmapValue_ = 0;
    int paintedIndex_ = -1;
    bool stepArmed_ = false;
    bool currentReady_ = false;
    bool paintedCurrent_ = false;
    int nextDelay_ = 0;
    // What the title and the caption say of a picture: of the one on the screen, and of the one
    // asked for until its pixels are there, so that neither runs ahead of the picture shown.
    struct PictureTexts {
        int index = -1;
        wxString folder;
        wxString name;
        wxString date;
    };
    PictureTexts shownTexts_;
    PictureTexts comingTexts_;
    wxSize decodedView_; // the view size the pictures are decoded for
    PicturePlacement fitted_;
    PicturePlacement drawn_;
    int zoomValue_ = 0;
    bool panning_ = false;
    wxPoint lastPan_{-1, -1};
    wxFont captionFont_;

    wxDECLARE_EVENT_TABLE();
};
