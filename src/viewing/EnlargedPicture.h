// The enlarged view of one picture beside the main panel, with zoom and panning.
#pragma once

#include "base/AppData.h"
#include "base/ViewerReport.h"
#include "viewing/PictureLoader.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include <memory>

class wxBitmapButton;
class wxSlider;

class EnlargedPictureDTX {
public:
    wxSize WindowSize;
    bool IsOpen = false; // cleared by the view when the user closes it, which it reports
    wxString PicturePath; // the view loads the picture itself
    int XPosition = 0;
    wxString Title;
    // The settings as the panel held them when the view was shown; the scroll speed pans.
    AppData Settings;

    void CopyFrom(const EnlargedPictureDTX& other) { *this = other; }
};

// The text of the zoom sliders' tooltip.
wxString GetEnlargeHintText();

// Which compass rose shows the directions in which the picture can still be moved: its number
// (0 to 14) and its compiled-in image name.
int CompassNumber(bool north, bool south, bool east, bool west);
wxString CompassImageName(int number);

// The box to hand to ScaleImageToFit so that a picture of the given size comes out whole
// inside the area: that scaling fills the box's width with a landscape picture and its height
// with any other, whatever the other side becomes.
wxSize WholePictureBox(const wxSize& picture, const wxSize& area);

// How far one arrow key or one wheel notch moves the picture, in pixels, for the user's
// scroll speed (0 and below move as 1).
int PanStepPixels(int scrollSpeed);

// Where the picture is drawn in its area and which ways it can still be moved, for the fitted
// size, a zoom and the mouse's movements while panning. Nothing here touches a window.
class EnlargedGeometry {
public:
    // The picture fitted into the area, placed as the view first shows it.
    void Fit(const wxSize& fitted, const wxSize& area);
    // Slider value 0 to 200: the displayed size is the fitted size times (value + 100) / 100,
    // centred.
    void Zoom(int sliderValue);
    // The mouse moved by (dx, dy) while panning.
    void Pan(int dx, int dy);
    // The picture moved by (dx, dy) pixels, as far as its edges allow.
    void Move(int dx, int dy);

    wxSize Fitted;
    wxSize Area;
    wxSize Displayed;
    wxPoint Offset;
    wxPoint Smallest; // the smallest offsets: the right and bottom edges meet the area's
    double Factor = 1.0;
    bool North = true;
    bool South = true;
    bool East = true;
    bool West = true;
};

class EnlargedPicture : public wxDialog {
public:
    static constexpr int DialogId = 10229;
    static constexpr int CompassId = 10025;
    static constexpr int ZoomSliderId = 10026;

    EnlargedPicture() = default;
    EnlargedPicture(wxWindow* parent, const wxString& caption, const wxPoint& pos, const wxSize& size);
    ~EnlargedPicture() override;
    bool Create(wxWindow* parent, const wxString& caption, const wxPoint& pos, const wxSize& size);
    void CreateControls();

    bool TransferDataToWindow() override;
    // Where the window goes at its next TransferDataToWindow.
    void PlaceAt(const wxPoint& position) { position_ = position; }

    static wxBitmap FindEmbeddedBitmap(const wxString& name);

    EnlargedPictureDTX Data;
    // Sent when the user closed the view, and when it goes.
    ViewerReport Report;

    // ---- What a test may look at.
    bool PictureLoaded() const { return loaded_.IsOk(); }
    // The load of the current picture ended (with or without a picture).
    bool LoadEnded() const { return loadEnded_; }
    // What the view tells in the place of a picture refused for its cost; empty otherwise.
    const wxString& Reason() const { return reason_; }
    const EnlargedGeometry& Geometry() const { return geometry_; }
    bool Panning() const { return panning_; }
    int CompassShown() const { return compassShown_; }
    wxSlider* ZoomSlider() const { return slider_; }
    wxBitmapButton* Compass() const { return compass_; }
    // The part of the window the picture is drawn in.
    wxSize PictureArea() const;

    void OnClose(wxCloseEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMouseMotion(wxMouseEvent& event);
    void OnZoomSlider(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnSliderLeftUp(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnWheel(wxMouseEvent& event);

private:
    void OnPictureLoaded(LoadedPicture& picture);
    void Refit();
    void ApplyZoom(int value);
    void UpdateCompass();
    // Moves a picture larger than its area; false when there is none to move.
    bool Step(int dx, int dy);

    wxImage loaded_;
    wxBitmap displayed_;
    wxString reason_;
    EnlargedGeometry geometry_;
    wxPoint position_;
    int sliderValue_ = 0;
    bool panning_ = false;
    wxPoint lastMouse_{-1, -1};
    int compassShown_ = -1;
    bool closed_ = false;
    bool loadEnded_ = false;
    RequestGeneration generation_;
    wxBitmapButton* compass_ = nullptr;
    wxSlider* slider_ = nullptr;
    std::unique_ptr<PictureLoader> loader_;

    wxDECLARE_EVENT_TABLE();
};
