/*
 * Shows one picture fitted above the compass and slider, enlarges it with the slider and moves it
 * by mouse, arrow keys or wheel. TransferDataToWindow resets the view and requests the picture;
 * OnPictureLoaded takes a current result and Refit turns it into displayed_. EnlargedGeometry
 * works out sizes, offsets and open directions, which OnPaint and UpdateCompass then use. After
 * OnClose, closed_ makes the handlers ignore loading, zooming and moving until the next
 * TransferDataToWindow.
 */
#include "viewing/EnlargedPicture.h"

#include "base/FileOperations.h"
#include "base/UserMessage.h"
#include "resources/EmbeddedBitmaps.h"

#include <wx/bmpbuttn.h>
#include <wx/dcbuffer.h>
#include <wx/sizer.h>
#include <wx/slider.h>

#include <algorithm>

namespace {

// The order is tied to the numbers CompassNumber returns. FindEmbeddedBitmap also accepts only
// names from this table.
const char* const CompassImages[15] = {
    "Etoile.xpm",
    "EtoileNordSeul.xpm",
    "EtoileEstSeul.xpm",
    "EtoileOuestSeul.xpm",
    "EtoileSudSeul.xpm",
    "EtoileNord_SudDisabled.xpm",
    "EtoileEst_OuestDisabled.xpm",
    "EtoileNord_EstDisabled.xpm",
    "EtoileNord_OuestDisabled.xpm",
    "EtoileSud_EstDisabled.xpm",
    "EtoileSud_OuestDisabled.xpm",
    "EtoileNordDisabled.xpm",
    "EtoileEstDisabled.xpm",
    "EtoileSudDisabled.xpm",
    "EtoileOuestDisabled.xpm",
};

// Zooming goes up to three times the fitted size: the picture is decoded that large at most.
constexpr int MaxZoom = 3;

} // namespace

wxString GetEnlargeHintText()
{
    return Translate("Slide to enlarge. Click picture to scroll. Click picture again to stop. Speed can be changed in Settings.");
}

int CompassNumber(bool north, bool south, bool east, bool west)
{
    // One bit for each open direction. North and south open give 8 + 4 = 12, hence number 6 and
    // the image "EtoileEst_OuestDisabled.xpm", with east and west shown as closed.
    const int key = (north ? 8 : 0) | (south ? 4 : 0) | (east ? 2 : 0) | (west ? 1 : 0);
    switch (key) {
    case 15: return 0;
    case 2: return 2;
    case 1: return 3;
    case 4: return 4;
    case 3: return 5;
    case 12: return 6;
    case 5: return 7;
    case 6: return 8;
    case 9: return 9;
    case 10: return 10;
    case 7: return 11;
    case 13: return 12;
    case 11: return 13;
    case 14: return 14;
    default: return 1; // north only, or no way at all
    }
}

wxString CompassImageName(int number)
{
    return number >= 0 && number < 15 ? wxString(CompassImages[number]) : wxString();
}

void EnlargedGeometry::Fit(const wxSize& fitted, const wxSize& area)
{
    Fitted = fitted;
    Area = area;
    Displayed = fitted;
    Factor = 1.0;
    Offset = wxPoint(0, 0);
    // Area less picture is the offset at which the right and bottom edges meet the area's. A 400
    // by 300 picture in a 600 by 300 area gets Offset (100, 0) and Smallest (200, 0), with east
    // and west closed.
    Smallest = wxPoint(area.x - fitted.x, area.y - fitted.y);
    North = South = East = West = true;
    if (fitted.x < area.x) {
        Offset = wxPoint((area.x - fitted.x) / 2, 0);
        East = West = false;
    }
    if (fitted.y < area.y) {
        Offset = wxPoint(0, (area.y - fitted.y) / 2);
        North = South = false;
    }
}

void EnlargedGeometry::Zoom(int sliderValue)
{
    // Works from Fitted, so repeated zooms do not build on one another, and centres the picture
    // again, dropping earlier panning. With Fitted 400 by 300, Area 600 by 300 and value 100,
    // Factor is 2, Displayed 800 by 600, Offset (-100, -150) and Smallest (-200, -300).
    Factor = (sliderValue + 100) / 100.0;
    Displayed = wxSize(int(Fitted.x * Factor), int(Fitted.y * Factor));
    Offset = wxPoint((Area.x - Displayed.x) / 2, (Area.y - Displayed.y) / 2);
    Smallest = wxPoint(2 * Offset.x, 2 * Offset.y);
    North = South = East = West = true;
    // A centred offset of 0 or more means the picture does not reach past the area on that axis,
    // so there is nothing to move into view.
    if (Offset.x >= 0)
        East = West = false;
    if (Offset.y >= 0)
        North = South = false;
}

wxSize WholePictureBox(const wxSize& picture, const wxSize& area)
{
    // Without a real size there is no ratio to work with, and the divisions below could divide by
    // zero.
    if (picture.x <= 0 || picture.y <= 0)
        return area;
    // A landscape picture has its width limited to what the area's height allows. For 4000 by 3000
    // in 900 by 300 that is 300 * 4000 / 3000 = 400, so the box is 400 by 300. The 1LL makes the
    // products long long, which keeps large sizes from overflowing int.
    if (picture.x > picture.y)
        return wxSize(int(std::min<long long>(area.x, 1LL * area.y * picture.x / picture.y)), area.y);
    return wxSize(area.x, int(std::min<long long>(area.y, 1LL * area.x * picture.y / picture.x)));
}

int PanStepPixels(int scrollSpeed)
{
    return 4 * std::max(1, scrollSpeed);
}

void EnlargedGeometry::Pan(int dx, int dy)
{
    // Mouse movement is multiplied by the zoom: 10 pixels at Factor 2 move the picture 20. Move
    // itself takes plain pixels, as the keys and the wheel use it.
    Move(int(dx * Factor), int(dy * Factor));
}

void EnlargedGeometry::Move(int dx, int dy)
{
    // A positive offset is the margin beside a picture smaller than its area, so it is left alone.
    if (Offset.x <= 0)
        Offset.x += dx;
    if (Offset.y <= 0)
        Offset.y += dy;
    if (Displayed.x < Area.x) {
        East = West = false;
    } else {
        // Keeps the picture from leaving a gap at either edge. With Offset.x -100 and Smallest.x
        // -200, a dx of 150 gives 50, which is held at 0: East closes and West stays open. The min
        // with 0 keeps the low bound from passing the high one.
        Offset.x = std::clamp(Offset.x, std::min(Smallest.x, 0), 0);
        East = Offset.x < 0;
        West = Offset.x > Smallest.x;
    }
    if (Displayed.y < Area.y) {
        North = South = false;
    } else {
        Offset.y = std::clamp(Offset.y, std::min(Smallest.y, 0), 0);
        South = Offset.y < 0;
        North = Offset.y > Smallest.y;
    }
}

wxBEGIN_EVENT_TABLE(EnlargedPicture, wxDialog)
    EVT_CLOSE(EnlargedPicture::OnClose)
    EVT_PAINT(EnlargedPicture::OnPaint)
    EVT_LEFT_DOWN(EnlargedPicture::OnLeftDown)
    EVT_MOTION(EnlargedPicture::OnMouseMotion)
    EVT_CHAR_HOOK(EnlargedPicture::OnKey)
    EVT_MOUSEWHEEL(EnlargedPicture::OnWheel)
    EVT_SLIDER(EnlargedPicture::ZoomSliderId, EnlargedPicture::OnZoomSlider)
    EVT_SIZE(EnlargedPicture::OnSize)
wxEND_EVENT_TABLE()

EnlargedPicture::EnlargedPicture(wxWindow* parent, const wxString& caption, const wxPoint& pos,
                                 const wxSize& size)
{
    Create(parent, caption, pos, size);
}

EnlargedPicture::~EnlargedPicture()
{
    // The loader's callback holds this window, so loading is shut down before the members go.
    // loader_ is null when Create was not called or did not succeed.
    if (loader_)
        loader_->Shutdown();
    Report.Send();
}

bool EnlargedPicture::Create(wxWindow* parent, const wxString& caption, const wxPoint& pos,
                             const wxSize& size)
{
    if (!wxDialog::Create(parent, DialogId, caption, pos, size,
                          wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                              wxTAB_TRAVERSAL))
        return false;
    position_ = pos;
    loader_ = std::make_unique<PictureLoader>(
        PictureLoader::DeliverTo(this, [this](LoadedPicture& picture) { OnPictureLoaded(picture); }),
        1);
    CreateControls();
    slider_->SetThumbLength(30);
    return true;
}

void EnlargedPicture::CreateControls()
{
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    // The stretching space takes the spare height and pushes the compass and slider to the bottom,
    // leaving the picture's area above them.
    main->AddStretchSpacer(1);
    compass_ = new wxBitmapButton(this, CompassId, FindEmbeddedBitmap("Etoile.xpm"));
    main->Add(compass_, wxSizerFlags().CenterHorizontal().ReserveSpaceEvenIfHidden());
    // The top value 200 gives Factor (200 + 100) / 100 = 3, the same as MaxZoom. The two belong
    // together, since MaxZoom decides how large the picture is requested.
    slider_ = new wxSlider(this, ZoomSliderId, 0, 0, 200, wxDefaultPosition, wxSize(300, -1),
                           wxSL_HORIZONTAL);
    slider_->SetBackgroundColour(*wxWHITE);
    slider_->SetToolTip(GetEnlargeHintText());
    slider_->Bind(wxEVT_LEFT_UP, &EnlargedPicture::OnSliderLeftUp, this);
    main->Add(slider_, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    compass_->Hide();
}

wxBitmap EnlargedPicture::FindEmbeddedBitmap(const wxString& name)
{
    for (const char* known : CompassImages) {
        if (name == known)
            return FindCompiledImage(name);
    }
    return wxBitmap();
}

wxSize EnlargedPicture::PictureArea() const
{
    const wxSize client = GetClientSize();
    // The picture stays above the compass, whose place is kept while it is hidden.
    const int bottom = compass_ ? compass_->GetPosition().y : client.y;
    // Held between 0 and the client height, so a very low window gives an empty area and not a
    // negative one.
    return wxSize(client.x, std::max(0, std::min(bottom, client.y)));
}

bool EnlargedPicture::TransferDataToWindow()
{
    // wxAutoBufferedPaintDC needs this style: OnPaint then draws the background too.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    closed_ = false;
    panning_ = false;
    SetCursor(wxNullCursor);
    sliderValue_ = 0;
    slider_->SetValue(0);
    slider_->Disable();
    SetSize(Data.WindowSize);
    Move(position_);
    Layout();
    // SetSize above can queue a Refit through OnSize while the previous picture is still held.
    // With loaded_ emptied, that call finds no picture unless the new one has arrived by then.
    loaded_ = wxImage();
    displayed_ = wxBitmap();
    reason_.clear();
    loadEnded_ = false;
    geometry_ = EnlargedGeometry();
    compass_->Hide();
    // No compass number is -1, so the next UpdateCompass sets the bitmap whatever the number is.
    compassShown_ = -1;
    // Advanced before the request is tagged, so a late result of an earlier request no longer
    // counts as current in OnPictureLoaded.
    generation_.Advance();
    loader_->Cancel();
    PictureRequest request;
    request.Path = Data.PicturePath;
    // Large enough for the strongest zoom on the whole screen, no larger than the picture.
    const wxRect screen = wxGetClientDisplayRect();
    request.Box = wxSize(screen.width * MaxZoom, screen.height * MaxZoom);
    request.Enlarge = false;
    request.Tag = generation_.Current();
    loader_->RequestFirst(std::move(request));
    Refresh();
    return true;
}

void EnlargedPicture::OnPictureLoaded(LoadedPicture& picture)
{
    // A result can arrive after another picture was asked for or the view was closed; it is
    // dropped before it touches any state.
    if (!generation_.IsCurrent(picture) || closed_)
        return;
    loadEnded_ = true;
    loaded_ = picture.TakeImage();
    reason_ = picture.Reason;
    // The slider stays off after a failed load, as there is nothing to enlarge.
    slider_->Enable(loaded_.IsOk());
    Refit();
}

void EnlargedPicture::Refit()
{
    if (!loaded_.IsOk()) {
        displayed_ = wxBitmap();
        Refresh();
        return;
    }
    const wxSize area = PictureArea();
    const wxSize box = WholePictureBox(loaded_.GetSize(), area);
    const wxImage fitted = ScaleImageToFit(loaded_, box.x, box.y);
    if (!fitted.IsOk()) {
        displayed_ = wxBitmap();
        Refresh();
        return;
    }
    // Fit resets the factor and the offset, so the zoom has to be applied again after it. The
    // picture is then centred, and an earlier panned position is lost.
    geometry_.Fit(fitted.GetSize(), area);
    displayed_ = wxBitmap(fitted);
    // Zoom is applied at even values only, as in OnZoomSlider: 37 is drawn as 36.
    if (sliderValue_ > 0)
        ApplyZoom(sliderValue_ - sliderValue_ % 2);
    UpdateCompass();
    Layout();
    Refresh();
}

void EnlargedPicture::OnSize(wxSizeEvent& event)
{
    event.Skip();
    Layout();
    // Refit reads the compass position through PictureArea and is put off until this event has
    // been handled. If the view closes in between, Refit finds loaded_ empty and only clears the
    // display.
    if (loaded_.IsOk() && !closed_)
        CallAfter([this] { Refit(); });
}

void EnlargedPicture::OnZoomSlider(wxCommandEvent&)
{
    if (closed_ || !loaded_.IsOk())
        return;
    sliderValue_ = slider_->GetValue();
    compass_->Show(sliderValue_ > 0);
    // Odd values are stored but not drawn, which saves rescaling the whole picture at every single
    // step of the slider.
    if (sliderValue_ % 2 != 0)
        return;
    ApplyZoom(sliderValue_);
    UpdateCompass();
    Refresh();
}

void EnlargedPicture::ApplyZoom(int value)
{
    // Zoom must run first, since it sets the Displayed size used for the copy. The sides are kept
    // at 1 or more because wxImage::Scale needs positive sizes.
    geometry_.Zoom(value);
    // Always from the loaded picture, never from an earlier zoomed copy.
    const wxSize size(std::max(1, geometry_.Displayed.x), std::max(1, geometry_.Displayed.y));
    displayed_ = wxBitmap(loaded_.Scale(size.x, size.y, wxIMAGE_QUALITY_NORMAL));
}

void EnlargedPicture::OnLeftDown(wxMouseEvent&)
{
    if (closed_ || sliderValue_ == 0 || !loaded_.IsOk())
        return;
    // A click switches panning on and the next one off; no button has to be held. At slider value
    // 0 clicks do nothing.
    panning_ = !panning_;
    if (panning_) {
        // (-1, -1) means no mouse position is known yet, so the first movement is only recorded
        // and the picture does not jump.
        lastMouse_ = wxPoint(-1, -1);
        SetCursor(wxCursor(wxCURSOR_CROSS));
        // The slider is off while panning, since a zoom would centre the picture again under the
        // moving mouse.
        slider_->Disable();
    } else {
        lastMouse_ = wxPoint(0, 0);
        SetCursor(wxNullCursor);
        slider_->Enable();
        UpdateCompass();
    }
    compass_->Show();
}

void EnlargedPicture::OnMouseMotion(wxMouseEvent& event)
{
    if (closed_ || sliderValue_ == 0 || !panning_)
        return;
    const wxPoint at = event.GetPosition();
    if (lastMouse_ == wxPoint(-1, -1)) {
        lastMouse_ = at;
        return;
    }
    geometry_.Pan(at.x - lastMouse_.x, at.y - lastMouse_.y);
    lastMouse_ = at;
    UpdateCompass();
    Refresh();
    // Paints at once, so the picture keeps up with the mouse and does not wait for the event queue
    // to empty.
    Update();
}

bool EnlargedPicture::Step(int dx, int dy)
{
    if (closed_ || sliderValue_ == 0 || !displayed_.IsOk())
        return false;
    const wxSize area = PictureArea();
    // A picture that fits on both axes has nowhere to go. The false result makes OnKey and OnWheel
    // pass the event on.
    if (geometry_.Displayed.x <= area.x && geometry_.Displayed.y <= area.y)
        return false;
    geometry_.Move(dx, dy);
    UpdateCompass();
    Refresh();
    return true;
}

// The arrow keys show more of the picture in their direction: the picture moves the other way.
void EnlargedPicture::OnKey(wxKeyEvent& event)
{
    const int step = PanStepPixels(Data.Settings.ScrollSpeed);
    int dx = 0, dy = 0;
    switch (event.GetKeyCode()) {
    case WXK_LEFT: dx = step; break;
    case WXK_RIGHT: dx = -step; break;
    case WXK_UP: dy = step; break;
    case WXK_DOWN: dy = -step; break;
    default: break;
    }
    // The char hook sees keys before the focused control does. Skipping lets other keys work as
    // usual and leaves the arrows to the slider when the picture cannot be moved.
    if ((dx == 0 && dy == 0) || !Step(dx, dy))
        event.Skip();
}

// The wheel scrolls up and down, across with Shift or a sideways wheel.
void EnlargedPicture::OnWheel(wxMouseEvent& event)
{
    // A delta of 0 or less is replaced, as the next line divides by it.
    const int delta = event.GetWheelDelta() > 0 ? event.GetWheelDelta() : 120;
    // Whole notches only: a rotation of 240 with delta 120 gives 2, which at scroll speed 5 moves
    // 2 * 20 = 40 pixels. Less than one notch gives 0 and the event is skipped.
    const int notches = event.GetWheelRotation() / delta;
    const int moved = notches * PanStepPixels(Data.Settings.ScrollSpeed);
    bool stepped = false;
    if (moved != 0 && event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL)
        stepped = Step(-moved, 0);
    else if (moved != 0)
        stepped = event.ShiftDown() ? Step(moved, 0) : Step(0, moved);
    if (!stepped)
        event.Skip();
}

void EnlargedPicture::OnSliderLeftUp(wxMouseEvent& event)
{
    // Without Skip the slider would not get the mouse release it needs to finish a drag.
    event.Skip();
}

void EnlargedPicture::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    const wxSize area = PictureArea();
    if (!closed_ && !displayed_.IsOk() && !reason_.empty()) {
        // The text is white on a dark background and black on a light one, so the reason stays
        // readable in either theme.
        dc.SetTextForeground(GetBackgroundColour().GetLuminance() < 0.5 ? *wxWHITE : *wxBLACK);
        dc.DrawLabel(reason_, wxRect(wxPoint(0, 0), area), wxALIGN_CENTER);
    }
    if (closed_ || !displayed_.IsOk())
        return;
    // An enlarged picture is bigger than its area; clipping keeps it from being drawn over the
    // compass and slider below.
    dc.SetClippingRegion(wxPoint(0, 0), area);
    dc.DrawBitmap(displayed_, geometry_.Offset.x, geometry_.Offset.y, false);
    dc.DestroyClippingRegion();
}

void EnlargedPicture::UpdateCompass()
{
    const int number = CompassNumber(geometry_.North, geometry_.South, geometry_.East, geometry_.West);
    // Panning calls this at each mouse movement, so the image is looked up and repainted only when
    // the open directions have changed.
    if (number != compassShown_) {
        compass_->SetBitmap(FindEmbeddedBitmap(CompassImageName(number)));
        compass_->Refresh();
        compass_->Update();
    }
    compassShown_ = number;
}

void EnlargedPicture::OnClose(wxCloseEvent&)
{
    // The window is neither destroyed nor hidden here. The state is cleared and pending loads are
    // made stale first, so Report.Send runs with Data.IsOpen already false and no picture held.
    closed_ = true;
    Data.IsOpen = false;
    loader_->Cancel();
    generation_.Advance();
    displayed_ = wxBitmap();
    loaded_ = wxImage();
    reason_.clear();
    panning_ = false;
    SetCursor(wxNullCursor);
    Refresh();
    Report.Send();
}
