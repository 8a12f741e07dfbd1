/*
 * Shows a list of pictures full screen, one at a time, stepping by timer or by keys, with zoom,
 * deletion and a thumbnail matrix. ShowPicture asks the loader for a picture and its neighbours,
 * OnDecoded takes the results, and OnPaint draws them and starts the timer once the current
 * picture is on the screen. A generation number and the path decide whether a late result still
 * counts. Data must be filled before SetUp runs, which happens once, on the first show, transfer
 * or paint. Modal dialogs may see the show end, after which ShowPicture, RequestDecode and ArmStep
 * return at once.
 */
#include "viewing/SlideShow.h"
#include "platform/WindowStacking.h"

#include "base/ExifReader.h"
#include "base/FolderRecords.h"
#include "base/UserMessage.h"
#include "base/UserQuestions.h"
#include "filechanges/PictureDeletion.h"
#include "platform/FontMap.h"
#include "platform/Paths.h"
#include "resources/EmbeddedBitmaps.h"
#include "viewing/CaptionLayout.h"
#include "viewing/JumpToPicture.h"
#include "viewing/PictureLoader.h"
#include "viewing/PicturesMatrixRows.h"
#include "viewing/SlideShowNavigator.h"

#include <wx/bmpbuttn.h>
#include <wx/dcbuffer.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h>

#include <algorithm>

// A picture as the loader decoded it for the window, turned into a bitmap once.
struct SlideShow::Decoded {
    // OnDecoded compares it with the path of a zoom decode, so that a sharper image of another
    // picture is not drawn over this one.
    wxString path;
    wxBitmap bitmap;
    // The bitmap then holds the placeholder and is valid all the same, so a test of the bitmap
    // alone does not reveal the failure.
    bool failed = false;
    // Why it failed, when it is told.
    wxString reason;
};

wxBEGIN_EVENT_TABLE(SlideShow, wxDialog)
    EVT_CLOSE(SlideShow::OnClose)
    EVT_PAINT(SlideShow::OnPaint)
    EVT_SIZE(SlideShow::OnSize)
    EVT_CHAR_HOOK(SlideShow::OnCharHook)
    EVT_LEFT_DOWN(SlideShow::OnLeftDown)
    EVT_RIGHT_DOWN(SlideShow::OnRightDown)
    EVT_MOTION(SlideShow::OnMouseMotion)
    EVT_BUTTON(SlideShow::ThumbnailsButtonId, SlideShow::OnThumbnailsButton)
    EVT_TIMER(SlideShow::StepTimerId, SlideShow::OnStepTimer)
    EVT_SLIDER(SlideShow::ZoomSliderId, SlideShow::OnZoomSlider)
wxEND_EVENT_TABLE()

namespace {

constexpr int MessageStyle = wxOK | wxCENTRE;

} // namespace

SlideShow::SlideShow(wxWindow* parent, const wxString& title, const wxPoint& pos,
                     const wxSize& size)
    : StepTimer(this, StepTimerId)
{
    // Full screen drops the borders, but a window that cannot be resized keeps the size it had
    // with them, a strip short of the screen: the window may be resized, by the toolkit only.
    wxDialog::Create(parent, DialogId, title, pos, size,
                     wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxWANTS_CHARS,
                     "dialog");
    // OnPaint fills the whole window itself, so the system must not erase the background before
    // it, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetFont(MakeMappedFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                           "Tahoma"));
    ThumbnailsButton = new wxBitmapButton(this, ThumbnailsButtonId,
                                          FindCompiledImage("Matrix.xpm"), wxPoint(0, 0));
    ThumbnailsButton->Hide();
    // Keys reach the show through a window that holds the focus; the picture is drawn over it.
    FocusField = new wxWindow(this, FocusFieldId, wxPoint(0, 0), wxSize(1, 1));
    SetIcon(FindEmbeddedIcon("vardelo.xpm"));
    Move(0, 0);
}

SlideShow::~SlideShow()
{
    // No worker may queue a result for this window once it goes.
    if (loader_)
        loader_->Shutdown();
    if (Matrix) {
        // Disconnected first, so that the report the matrix sends when it goes does not reach a
        // show that is being destroyed.
        Matrix->Report.Disconnect();
        Matrix->DestroyWhenIdle();
    }
    StepTimer.Stop();
    DeleteExifReader(exif_);
    // A show that goes without being closed has ended all the same.
    Report.Send();
}

// Runs the task once neither the show nor its matrix is inside a handler. After each wait it calls
// itself again instead of running the task directly, because the other window may have become busy
// meanwhile.
void SlideShow::WhenIdle(std::function<void()> task)
{
    if (lifetime_.IsBusy()) {
        lifetime_.WhenIdle([this, task = std::move(task)]() mutable { WhenIdle(std::move(task)); });
        return;
    }
    if (Matrix && Matrix->Busy()) {
        // The matrix may outlive the show while it waits to be destroyed; the task is then
        // dropped.
        const wxWeakRef<SlideShow> self(this);
        Matrix->WhenIdle([self, task = std::move(task)]() mutable {
            if (self)
                self->WhenIdle(std::move(task));
        });
        return;
    }
    task();
}

void SlideShow::TakeMatrixReports()
{
    // The show is the receiver: a report still queued for it goes with it.
    Matrix->Report.ConnectTo(*this, [this] { OnMatrixReport(); });
}

bool SlideShow::Show(bool show)
{
    if (show && !setUp_)
        SetUp();
    const bool changed = wxDialog::Show(show);
    // Comes after the window is shown, because TakeKeyboard does nothing for a hidden one.
    if (show)
        TakeKeyboard();
    return changed;
}

bool SlideShow::TransferDataToWindow()
{
    if (!setUp_)
        SetUp();
    return true;
}

// The client area, or the size the caller asked for as long as the window has no usable one.
wxSize SlideShow::WindowArea() const
{
    const wxSize client = GetClientSize();
    return client.x > 0 && client.y > 0 ? client : Data.WindowSize;
}

wxRect SlideShow::TitleBand() const
{
    const wxSize area = WindowArea();
    // One line of text with a margin above and below, but at most half the area, so that room for
    // the picture remains in a very low window.
    const int height = std::min(GetCharHeight() + 2 * TitleMargin, area.y / 2);
    return wxRect(0, area.y - height, area.x, height);
}

// The area left for pictures, above the title band: a window 1080 high with a band of 24 leaves
// 1056. At least 1 is returned, so that a picture is not fitted into a height of zero.
wxSize SlideShow::ViewSize() const
{
    const wxSize area = WindowArea();
    return wxSize(area.x, std::max(area.y - TitleBand().height, 1));
}

void SlideShow::DrawTitleBand(wxDC& dc)
{
    const wxRect band = TitleBand();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawRectangle(band);
    dc.SetFont(GetFont());
    dc.SetTextForeground(*wxWHITE);
    // A title longer than the band is cut off at its edge. The clipping is removed again below
    // because the caller may go on using the same device context.
    dc.SetClippingRegion(band);
    dc.DrawText(GetTitle(), band.x + TitleMargin, band.y + TitleMargin);
    dc.DestroyClippingRegion();
}

void SlideShow::SetUp()
{
    // Set first: sizing and showing the window can lead back into Show or OnPaint, which would
    // start the set-up a second time while the flag is unset.
    setUp_ = true;
    SetSize(Data.WindowSize);
    ShowFullScreen(true, wxFULLSCREEN_ALL);
    const wxSize view = ViewSize();
    // Centred, 100 pixels above the lower edge of the picture area: a view of 1920 by 1056 puts it
    // at 810, 956. OnSize repeats this calculation and has to stay in step with it.
    ZoomSlider = new wxSlider(this, ZoomSliderId, 0, 0, 200,
                              wxPoint((view.x - 300) / 2, view.y - 100), wxSize(300, -1),
                              wxSL_HORIZONTAL);
    ZoomSlider->SetThumbLength(30);
    ZoomSlider->SetBackgroundColour(*wxWHITE);
    ZoomSlider->SetToolTip(Translate("Slide to enlarge. Click picture to scroll. Click picture "
                                     "again to stop. Speed can be changed in Settings."));
    ZoomSlider->Hide();
    ZoomSlider->Bind(wxEVT_LEAVE_WINDOW, &SlideShow::OnSliderLeave, this);
    FocusField->SetFocus();

    exif_ = new ExifReader;
    MatrixRows = std::clamp(Data.Rows, 1, 6);
    nextDelay_ = Data.Settings.SlideInterval;
    const int count = static_cast<int>(Data.Pictures.GetCount());
    // Mode 1 starts the show in manual mode; any other value starts it in automatic mode.
    State.Start(count, Data.StartIndex,
                Data.Mode == 1 ? SlideShowState::Mode::Manual : SlideShowState::Mode::Automatic);
    if (!Data.NoMatrix && Data.Matrix) {
        // The caller handed the matrix over: it is the show's from now on, and what it reported
        // to the caller is the caller's.
        Matrix = Data.Matrix;
        // Ownership has passed to the show, which destroys the matrix through its own member when
        // it closes.
        Data.Matrix = nullptr;
        TakeMatrixReports();
        PictureMatrixDTX& matrix = Matrix->Data;
        matrix.Database = Data.Database;
        matrix.Rows = MatrixRows;
        // Cleared so that OnMatrixReport sees the changes made under the show, not those already
        // reported to the caller.
        matrix.Deleted = false;
        matrix.Moved = false;
        matrix.WindowSize = GetClientSize();
    }
    captionFont_ = wxFont(wxFontInfo(std::max(Data.Settings.SuperposedCaptionFontSize, 1)).Bold());
    if (State.IsAutomatic())
        EnterAutomaticMode();
    else
        EnterManualMode(true);
    Layout();
    // An empty list has no current picture, so the show ends before an index is used.
    if (count == 0) {
        CloseShow();
        return;
    }
    // Recorded before the first request, so that a later size event with the same view does not
    // throw the decodes away.
    decodedView_ = ViewSize();
    ShowPicture(State.Current());
}

void SlideShow::TellShow(const char* text)
{
    PresentMessage(Translate(text), "Slide show", MessageStyle);
    TakeKeyboard();
}

void SlideShow::TakeKeyboard()
{
    // A window of the show that goes leaves the keyboard to whichever window the desktop
    // picks, often the main window: the show takes it back, so that its keys work at once.
    if (closed_ || !IsShown())
        return;
    Raise();
    FocusField->SetFocus();
}

void SlideShow::CloseShow()
{
    Close(true);
}

// Ends the show but only hides the window, so the caller can still read Data. The flag is set
// first, so a second close does nothing and handlers still waiting for a dialog find the show
// ended when they return.
void SlideShow::OnClose(wxCloseEvent&)
{
    if (closed_)
        return;
    closed_ = true;
    // Cancel drops what waits in the loader. A picture already being decoded may still arrive, and
    // OnDecoded refuses it by its old generation.
    generation_.Advance();
    if (loader_)
        loader_->Cancel();
    DeleteExifReader(exif_);
    StepTimer.Stop();
    matrixShown_ = false;
    SetCursor(wxNullCursor);
    Data.Ended = true;
    if (Matrix) {
        Matrix->Report.Disconnect();
        Matrix->DestroyWhenIdle();
        Matrix = nullptr;
    }
    zoomValue_ = 0;
    Hide();
    // Sent last, when Data.Ended is set and the matrix is released, so the receiver finds the
    // final state.
    Report.Send();
}

// Starts the timer for one automatic step, replacing a step that is already running. The flag
// keeps OnPaint from arming another on each repaint; ShowPicture clears it for the next picture. A
// delay of 0 or less becomes 1 millisecond.
void SlideShow::ArmStep(int delayMs)
{
    if (closed_)
        return;
    StepTimer.Stop();
    stepArmed_ = true;
    StepTimer.StartOnce(std::max(delayMs, 1));
}

// Stops the stepping and brings up the thumbnails button. With showSlider false the slider is left
// as it is, and OnPaint brings a hidden one back once the matrix is no longer on the screen.
void SlideShow::EnterManualMode(bool showSlider)
{
    State.SetMode(SlideShowState::Mode::Manual);
    StepTimer.Stop();
    UpdateTitle(TitleIndex());
    ThumbnailsButton->Show();
    if (showSlider && ZoomSlider) {
        ZoomSlider->SetValue(0);
        ZoomSlider->Raise();
        ZoomSlider->Show();
        Update();
        Layout();
    }
}

// Switches the mode and hides the manual controls, but does not start the timer. The caller arms a
// step itself, or shows a picture and leaves that to OnPaint.
void SlideShow::EnterAutomaticMode()
{
    State.SetMode(SlideShowState::Mode::Automatic);
    if (zoomValue_ != 0)
        EndPanning();
    if (ZoomSlider)
        ZoomSlider->Hide();
    ThumbnailsButton->Hide();
    UpdateTitle(TitleIndex());
}

void SlideShow::EndPanning()
{
    panning_ = false;
    // The pair -1, -1 means that no pointer position is known yet, so the next pan does not start
    // with a jump from an old one.
    lastPan_ = wxPoint(-1, -1);
    SetCursor(wxNullCursor);
    if (ZoomSlider)
        ZoomSlider->Enable();
}

void SlideShow::ResetZoom()
{
    EndPanning();
    zoomValue_ = 0;
    zoomBitmap_ = wxBitmap();
    zoomBitmapValue_ = 0;
    if (ZoomSlider)
        ZoomSlider->SetValue(0);
    // fitted_ is left untouched by zooming and panning, so it can restore the unzoomed placement
    // without calculating it again.
    drawn_ = fitted_;
}

// Makes a picture the current one. If it is already decoded it appears at once; otherwise the
// previous picture stays on the screen with its own texts until OnDecoded delivers the new one.
// Call it after State and Data.Pictures have been brought up to date, since it works with both.
void SlideShow::ShowPicture(int index)
{
    // Marks the show as busy until the method returns, so that tasks given to WhenIdle wait.
    const ViewerLifetime::Busy busy(lifetime_);
    if (closed_ || index < 0 || index >= static_cast<int>(Data.Pictures.GetCount()))
        return;
    ResetZoom();
    StepTimer.Stop();
    stepArmed_ = false;
    // With both flags cleared, OnPaint neither arms the timer nor reports the picture as painted
    // while the old one is still on the screen.
    currentReady_ = false;
    paintedCurrent_ = false;
    // What waits to be decoded was asked for another picture; what is decoding still comes.
    if (loader_)
        loader_->Cancel();
    // The cancelled requests will not be delivered. If their paths stayed here, RequestDecode
    // would take them as still coming and not ask again.
    pending_.clear();
    const wxString path = Data.Pictures[index];
    // Held back until the picture itself is ready, so that the title and caption do not name a
    // picture that is not shown yet.
    comingTexts_ = {index, Data.RealFolder ? Data.FolderText : VirtualFolderText(path),
                    DisplayedPictureName(path), ReadDate(path)};

    // Only the current picture and its neighbours stay decoded.
    std::map<wxString, std::shared_ptr<Decoded>> kept;
    // For index 7 this keeps the decoded pictures 6, 7 and 8. At either end of the list the
    // missing neighbour is skipped.
    for (int i = index - 1; i <= index + 1; ++i) {
        if (i < 0 || i >= static_cast<int>(Data.Pictures.GetCount()))
            continue;
        auto found = decoded_.find(Data.Pictures[i]);
        if (found != decoded_.end())
            kept.insert(*found);
    }
    decoded_.swap(kept);

    auto current = decoded_.find(path);
    if (current != decoded_.end()) {
        shown_ = current->second;
        currentReady_ = true;
        TakeComingTexts();
        PlaceCurrent();
        Refresh();
    } else {
        RequestDecode(index);
    }
    // The next picture is asked for before the previous one. RequestDecode ignores an index
    // outside the list and a picture that is already decoded or on its way.
    RequestDecode(index + 1);
    RequestDecode(index - 1);
}

size_t SlideShow::DecodesPending() const
{
    return loader_ ? loader_->Pending() : 0;
}

wxString SlideShow::ShownReason() const
{
    return shown_ && shown_->failed ? shown_->reason : wxString();
}

// A picture that could not be read counts as not decoded here, although a placeholder is stored
// for it.
bool SlideShow::IsDecoded(int index) const
{
    if (index < 0 || index >= static_cast<int>(Data.Pictures.GetCount()))
        return false;
    const auto found = decoded_.find(Data.Pictures[index]);
    return found != decoded_.end() && !found->second->failed;
}

wxString SlideShow::ReadDate(const wxString& path)
{
    // Load is skipped when neither the title nor the caption shows a date.
    if (!(Data.Settings.ShowDate || Data.Settings.SuperposedPictureDate) || !exif_)
        return wxString();
    if (exif_->Load(path) || exif_->Info->HasExif)
        return wxString::FromUTF8(exif_->Info->DateTimeOriginal);
    return wxString();
}

void SlideShow::TakeComingTexts()
{
    shownTexts_ = comingTexts_;
    UpdateTitle(shownTexts_.index);
}

// Takes only the number from the index; folder, date and name come from shownTexts_. For a new
// picture those texts must be in place first, as TakeComingTexts does.
void SlideShow::UpdateTitle(int index)
{
    const AppData& settings = Data.Settings;
    const wxString text =
        SlideTitleText(index, State.Count(), settings.ShowFolder, shownTexts_.folder,
                       settings.ShowDate, shownTexts_.date, shownTexts_.name);
    SetTitle(ModeMarker(State.CurrentMode()) + text);
    // The window covers the screen without a title bar: the band under the picture shows it.
    RefreshRect(TitleBand(), false);
}

void SlideShow::PlaceCurrent()
{
    if (!shown_ || !shown_->bitmap.IsOk())
        return;
    const wxSize view = ViewSize();
    fitted_ = FitPicture(shown_->bitmap.GetWidth(), shown_->bitmap.GetHeight(), view.x, view.y);
    drawn_ = fitted_;
}

// Tells whether a path belongs to the current picture or a direct neighbour, the same range that
// ShowPicture keeps. It compares paths rather than indices because a deletion may have shifted the
// list since the decode was asked for.
bool SlideShow::IsKept(const wxString& path) const
{
    const int current = State.Current();
    for (int i = current - 1; i <= current + 1; ++i) {
        if (i >= 0 && i < static_cast<int>(Data.Pictures.GetCount()) && Data.Pictures[i] == path)
            return true;
    }
    return false;
}

// Drops the decoded pictures and makes results still on their way stale. shown_ is kept, so the
// old picture stays visible until a new one arrives; both callers go on to ShowPicture, which asks
// again.
void SlideShow::ForgetDecoded()
{
    generation_.Advance();
    if (loader_)
        loader_->Cancel();
    decoded_.clear();
    pending_.clear();
    zoomBitmap_ = wxBitmap();
    zoomBitmapValue_ = 0;
}

// Receives what the loader finished. A result for a zoom step replaces the enlarged drawing; any
// other is stored as a fitted picture and shown if it is the current one.
void SlideShow::OnDecoded(LoadedPicture& picture)
{
    const ViewerLifetime::Busy busy(lifetime_);
    if (closed_ || !generation_.IsCurrent(picture))
        return;
    // The index field carries the zoom step the picture was decoded for (0: fitted).
    const int zoomValue = picture.Index;
    if (zoomValue != 0) {
        // A sharper picture for a zoom step still on the screen.
        if (zoomValue != zoomValue_ || !picture.IsOk() || !shown_ || shown_->path != picture.Path)
            return;
        zoomBitmap_ = wxBitmap(picture.TakeImage());
        zoomBitmapValue_ = zoomValue;
        Refresh();
        return;
    }
    // Done before the test below, so that a picture dropped there can be asked for again when the
    // user steps back to it.
    pending_.erase(picture.Path);
    // A picture stepped away from meanwhile is not kept.
    if (!IsKept(picture.Path))
        return;
    auto decoded = std::make_shared<Decoded>();
    decoded->path = picture.Path;
    decoded->failed = !picture.IsOk();
    decoded->reason = picture.Reason;
    // A picture that cannot be decoded shows as unreadable, and the show goes on.
    const wxSize view = ViewSize();
    // The placeholder measures half the shorter side of the view: 528 for a view of 1920 by 1056.
    decoded->bitmap = wxBitmap(decoded->failed
                                   ? UnreadablePicture(std::min(view.x, view.y) / 2)
                                   : picture.TakeImage());
    decoded_[picture.Path] = decoded;
    const int current = State.Current();
    if (current < static_cast<int>(Data.Pictures.GetCount()) && Data.Pictures[current] == picture.Path)
        ShowDecoded(decoded);
}

void SlideShow::ShowDecoded(const std::shared_ptr<Decoded>& decoded)
{
    // A second decode of the same picture must not go further: PlaceCurrent would put back the
    // fitted placement and undo a zoom made meanwhile.
    if (currentReady_)
        return;
    shown_ = decoded;
    currentReady_ = true;
    TakeComingTexts();
    PlaceCurrent();
    Refresh();
}

void SlideShow::OnSize(wxSizeEvent& event)
{
    event.Skip();
    if (!setUp_ || closed_)
        return;
    const wxSize view = ViewSize();
    if (ZoomSlider)
        ZoomSlider->Move((view.x - 300) / 2, view.y - 100);
    if (Matrix)
        Matrix->Data.WindowSize = view;
    // Pictures decoded for another size, or on their way, are decoded again for this one.
    if (view != decodedView_) {
        // Size events that leave the view unchanged stop at the test above and cost no decoding.
        // The new size is noted before the requests, which are made for it.
        decodedView_ = view;
        ForgetDecoded();
        ShowPicture(State.Current());
    }
}

// Draws the picture, the reason for a failure, the caption and the title band, in this order, so
// that the band covers what an enlarged picture puts there. It also drives the show: the first
// paint of a ready picture starts its display time.
void SlideShow::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    if (!setUp_)
        SetUp();
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    if (closed_ || !shown_ || !shown_->bitmap.IsOk()) {
        DrawTitleBand(dc);
        return;
    }
    // The sharper bitmap is drawn only if it was decoded for the step now chosen; one from another
    // step would have the wrong size.
    if (zoomValue_ != 0 && zoomBitmap_.IsOk() && zoomBitmapValue_ == zoomValue_) {
        dc.DrawBitmap(zoomBitmap_, drawn_.offset);
    } else if (zoomValue_ != 0) {
        // Until the sharper decode arrives the fitted picture is drawn enlarged.
        const double scale = static_cast<double>(drawn_.size.x) / shown_->bitmap.GetWidth();
        dc.SetUserScale(scale, scale);
        // The scale applies to positions as well, so the offset is divided by it first: at scale
        // 1.5 an offset of -300 is passed as -200 and lands at -300 again.
        dc.DrawBitmap(shown_->bitmap, wxRound(drawn_.offset.x / scale),
                      wxRound(drawn_.offset.y / scale));
        // Without this the texts drawn below would be enlarged and moved too.
        dc.SetUserScale(1, 1);
    } else {
        dc.DrawBitmap(shown_->bitmap, drawn_.offset);
    }
    if (shown_->failed && !shown_->reason.empty()) {
        const wxSize view = ViewSize();
        // The reason goes into the upper half of the space below the placeholder: with a view 1056
        // high and the placeholder ending at 792, the label gets 132 of the 264 pixels left.
        const int below = drawn_.offset.y + drawn_.size.y;
        dc.SetTextForeground(GetBackgroundColour().GetLuminance() < 0.5 ? *wxWHITE : *wxBLACK);
        dc.DrawLabel(shown_->reason, wxRect(0, below, view.x, std::max(0, view.y - below) / 2),
                     wxALIGN_CENTER);
    }
    if (Data.Settings.SuperposeCaption)
        DrawCaption(dc);
    // Over an enlarged picture too.
    DrawTitleBand(dc);
    if (!State.IsAutomatic() && ZoomSlider && !ZoomSlider->IsShown()
        && !(Matrix && Matrix->IsShown())) {
        ZoomSlider->Raise();
        ZoomSlider->Show();
    }
    // What follows belongs to the current picture only, not to the one before it that stays
    // on the screen until the current one is decoded.
    if (!currentReady_)
        return;
    // Arming the step here rather than on request gives a slowly decoded picture its full time on
    // the screen. An open navigator holds the stepping back.
    if (State.IsAutomatic() && !navigator_ && !stepArmed_) {
        ArmStep(nextDelay_);
        nextDelay_ = Data.Settings.SlideInterval;
    }
    // Runs once for each picture shown, however often the window is repainted: it hides the
    // pointer and tells the listener, if there is one.
    if (!paintedCurrent_) {
        paintedCurrent_ = true;
        paintedIndex_ = State.Current();
        SetCursor(wxCursor(wxCURSOR_BLANK));
        if (PicturePainted)
            PicturePainted(paintedIndex_);
    }
}

void SlideShow::DrawCaption(wxDC& dc)
{
    const wxString* date = Data.Settings.SuperposedPictureDate ? &shownTexts_.date : nullptr;
    const wxString text = OverlayText(shownTexts_.name, date);
    if (text.empty())
        return;
    const wxSize view = ViewSize();
    dc.SetFont(captionFont_);
    dc.SetTextForeground(Data.Settings.SuperposedCaptionColor);
    // An enlarged or panned picture may begin left of the window, with a negative offset; the
    // caption then starts at the window's edge.
    int left = std::max(drawn_.offset.x, 0) + 5;
    if (!State.IsAutomatic() && ThumbnailsButton->IsShown()) {
        const int buttonRight = ThumbnailsButton->GetRect().GetRight();
        // Moves the caption clear of the button: with a button 64 wide at the left edge, a start
        // at 5 becomes 69, while a start at 105 stays.
        if (left < buttonRight)
            left = ThumbnailsButton->GetSize().x + 5;
    }
    int top = std::max(drawn_.offset.y, 0) + 5;
    const int pictureRight = std::min(drawn_.offset.x + drawn_.size.x, view.x);
    // A picture 800 wide at offset 100 ends at 900; with the text starting at 105 the lines may be
    // 790 wide.
    const int wrapWidth = pictureRight - left - 5;
    // Measures with the font set on the device context, so the caption font has to be chosen
    // before the lines are broken.
    const auto measure = [&dc](const wxString& part) { return dc.GetTextExtent(part).x; };
    for (const wxString& line : BreakCaptionLines(text, wrapWidth, measure)) {
        dc.DrawText(line, left, top);
        top += dc.GetTextExtent(line).y;
    }
}

void SlideShow::OnStepTimer(wxTimerEvent&)
{
    const ViewerLifetime::Busy busy(lifetime_);
    StepTimer.Stop();
    if (closed_ || navigator_)
        return;
    // At the end of the list the show waits for the user to confirm the message. The show may be
    // closed during that time, hence the second test of closed_ before the mode changes.
    if (!State.AutoStep()) {
        TellShow("End of slide show reached. You can continue in manual mode or quit");
        if (!closed_)
            EnterManualMode(true);
        return;
    }
    ShowPicture(State.Current());
}

void SlideShow::GoToPicture(int index)
{
    State.SetCurrent(index);
    ShowPicture(State.Current());
}

// Handles the show's keys before a child window gets them. A key that is handled is not skipped,
// so it goes no further; unknown keys are passed on.
void SlideShow::OnCharHook(wxKeyEvent& event)
{
    const ViewerLifetime::Busy busy(lifetime_);
    if (closed_)
        return;
    const int key = event.GetKeyCode();
    const bool manual = !State.IsAutomatic();
    switch (key) {
    case 'C':
    case 'c':
    case 'L':
    case 'l':
        Data.Settings.SuperposeCaption = !Data.Settings.SuperposeCaption;
        Refresh();
        return;
    case WXK_ESCAPE:
        CloseShow();
        return;
    case WXK_SPACE:
        if (manual) {
            EnterAutomaticMode();
            // Leaves the current picture almost at once instead of letting its interval run again.
            ArmStep(1);
        } else {
            EnterManualMode(true);
        }
        Refresh();
        return;
    case WXK_DELETE:
        DeletePicture(State.Current());
        return;
    case WXK_HOME:
        if (manual)
            JumpTo();
        return;
    case WXK_LEFT:
    case WXK_UP:
    case WXK_RIGHT:
    case WXK_DOWN: {
        // In automatic mode the arrow keys are swallowed without effect.
        if (!manual)
            return;
        const bool back = key == WXK_LEFT || key == WXK_UP;
        const SlideShowState::Move move = back ? State.Previous() : State.Next();
        if (move == SlideShowState::Move::AtFirst) {
            TellShow("First picture");
            return;
        }
        if (move == SlideShowState::Move::AtLast) {
            TellShow("Last picture");
            return;
        }
        ShowPicture(State.Current());
        return;
    }
    default:
        event.Skip();
    }
}

// Asks about a picture, deletes it and shows the one that takes its place. Returns the current
// index afterwards, or 0 when the list has become empty. In automatic mode it only explains that
// manual mode is needed and lets the show step on.
int SlideShow::DeletePicture(int index)
{
    const ViewerLifetime::Busy busy(lifetime_);
    if (closed_ || index < 0 || index >= static_cast<int>(Data.Pictures.GetCount()))
        return State.Current();
    if (State.IsAutomatic()) {
        StepTimer.Stop();
        PresentMessage(Translate("Delete only available in Manual mode (press Space bar)"),
                       "Message", MessageStyle);
        TakeKeyboard();
        ArmStep(1);
        return State.Current();
    }
    const wxString path = Data.Pictures[index];
    const wxString question = MessageTokens().Star(path).Apply(Translate("Delete picture '*'?"))
                              + "\n\n" + Translate("(This operation cannot be undone)");
    // The question's event loop may have ended the show or changed its list: nothing is deleted.
    const auto unchanged = [&] {
        TakeKeyboard();
        return !closed_ && index < static_cast<int>(Data.Pictures.GetCount()) &&
               Data.Pictures[index] == path;
    };
    AskInMessageBoxes questions;
    const PictureDeletion::Outcome outcome =
        PictureDeletion(Data.Database, Data.MasterFolder, path).Run(questions, question, "Slide show", unchanged);
    for (const wxString& text : outcome.told.texts)
        ShowTranslatedMessage(text);
    const PictureDeletion::Result deleted = outcome.result;
    if (deleted == PictureDeletion::Result::Declined) {
        TakeKeyboard();
        return State.Current();
    }
    if (deleted != PictureDeletion::Result::Deleted) {
        TakeKeyboard();
        // The deletion was confirmed but did not succeed: the picture stays in the list and is set
        // up again.
        ShowPicture(index);
        return State.Current();
    }
    Data.Deleted = true;
    Report.Send();
    // Each index counts in the list as it was at that moment: deleting the pictures at 3 and 5
    // records 3 and then 4. The indices are therefore valid only when applied in this order.
    DeletedIndices.push_back(index);
    decoded_.erase(path);
    pending_.erase(path);
    // The deleted picture must not stay on the screen while the next one is decoded; until then
    // OnPaint draws only the background and the title band.
    shown_.reset();
    Data.Pictures.RemoveAt(index);
    // The list is shortened before State works out the next index, because ShowPicture looks that
    // index up in the shortened list. A negative result means that no picture is left.
    const int next = State.Deleted(index);
    if (next < 0) {
        Data.AllDeleted = true;
        CloseShow();
        return 0;
    }
    ShowPicture(next);
    return next;
}

void SlideShow::JumpTo()
{
    const ViewerLifetime::Busy busy(lifetime_);
    JumpToPictureDTX data;
    data.Step = State.Step();
    JumpToPicture dialog(this, JumpToPicture::DialogId, Translate("Jump to picture"));
    dialog.Data.CopyFrom(data);
    dialog.TransferDataToWindow();
    const int answer = dialog.ShowModal();
    TakeKeyboard();
    if (answer == wxID_CANCEL || closed_)
        return;
    data.CopyFrom(dialog.Data);
    // A new step is taken over even when the target text leads to no picture and the show stays
    // where it is.
    State.SetStep(data.Step);
    const int target = ResolveJumpTarget(Data.Pictures, data.TargetText, Data.RealFolder);
    if (target == -1)
        return;
    GoToPicture(target);
}

void SlideShow::OnRightDown(wxMouseEvent&)
{
    const ViewerLifetime::Busy busy(lifetime_);
    if (!closed_ && !navigator_)
        OpenNavigator();
}

// Stops the show, runs the navigator and applies its answer. Whatever the answer, a show that is
// still open goes on in automatic mode, even if it was in manual mode before.
void SlideShow::OpenNavigator()
{
    const ViewerLifetime::Busy busy(lifetime_);
    StepTimer.Stop();
    SlideShowNavigatorDTX data;
    data.CurrentIndex = State.Current();
    data.Back = 0;
    data.Thumbnails = false;
    data.Step = State.Step();
    data.Settings = Data.Settings;
    data.CaptionFont = Data.CaptionFont;
    data.MinCaptionSize = Data.MinCaptionSize;
    data.Pictures = Data.Pictures;
    data.RealFolder = Data.RealFolder;

    SlideShowNavigator dialog(this, SlideShowNavigator::DialogId, Translate("Slideshow navigator"));
    // Points to a dialog on the stack, so it must be cleared as soon as ShowModal returns. While
    // it is set, no step is armed by painting and a timer event is ignored.
    navigator_ = &dialog;
    dialog.Data.CopyFrom(data);
    dialog.TransferDataToWindow();
    const int result = dialog.ShowModal();
    navigator_ = nullptr;
    if (closed_)
        return;
    TakeKeyboard();
    SetCursor(wxNullCursor);
    if (result != wxID_OK) {
        // The show goes on at once with the step armed here; the picture it brings stays the
        // whole interval.
        EnterAutomaticMode();
        ArmStep(10);
        return;
    }
    data.CopyFrom(dialog.Data);
    Data.Settings = data.Settings;
    // The navigator may have changed the caption size; the lower limit of 1 keeps the font valid.
    captionFont_.SetPointSize(std::max(Data.Settings.SuperposedCaptionFontSize, 1));
    State.SetStep(data.Step);
    nextDelay_ = Data.Settings.SlideInterval;
    if (data.Thumbnails) {
        OpenThumbnails();
        EnterAutomaticMode();
        return;
    }
    const int target = NavigatorTargetIndex(data, State.Current(), State.Count());
    EnterAutomaticMode();
    // No step is armed here: OnPaint does it once the target picture is ready and drawn.
    GoToPicture(target);
}

// A click on an enlarged picture starts panning and the next click ends it; no button is held
// down. The slider is disabled meanwhile, so the zoom cannot change under the moving picture.
void SlideShow::OnLeftDown(wxMouseEvent& event)
{
    event.Skip();
    if (closed_ || zoomValue_ == 0 || State.IsAutomatic())
        return;
    if (!panning_) {
        panning_ = true;
        lastPan_ = wxPoint(-1, -1);
        SetCursor(wxCursor(wxCURSOR_CROSS));
        ZoomSlider->Disable();
    } else {
        EndPanning();
    }
}

void SlideShow::OnMouseMotion(wxMouseEvent& event)
{
    event.Skip();
    if (closed_)
        return;
    if (!panning_) {
        // The pointer comes back while the mouse moves; the next picture hides it again.
        SetCursor(wxNullCursor);
        return;
    }
    if (zoomValue_ == 0)
        return;
    const wxPoint position = event.GetPosition();
    // The first movement after the click only records the position. From then on the difference
    // counts: going from 100, 100 to 110, 95 passes 10, -5 to PanOffset.
    if (lastPan_ != wxPoint(-1, -1)) {
        drawn_.offset = PanOffset(drawn_, ViewSize(), position - lastPan_, ZoomFactor(zoomValue_));
        Refresh();
    }
    lastPan_ = position;
}

void SlideShow::OnZoomSlider(wxCommandEvent&)
{
    if (closed_ || !shown_ || !shown_->bitmap.IsOk())
        return;
    const int value = ZoomSlider->GetValue();
    if (value == 0) {
        ResetZoom();
        Refresh();
        return;
    }
    // Only even steps are shown, which halves the decodes a drag can ask for: at 51 the picture of
    // step 50 stays.
    if (value % 2 != 0)
        return;
    zoomValue_ = value;
    // Calculated from the fitted size, not from the size now drawn, so successive steps do not
    // multiply.
    const PicturePlacement zoomed = ZoomPicture(fitted_.size, ZoomFactor(value), ViewSize());
    drawn_ = zoomed;
    if (zoomBitmapValue_ != value) {
        // Only the step on the screen is worth decoding: what waits for earlier steps goes,
        // and with it the neighbours asked for ahead, which a later step asks for again.
        if (loader_)
            loader_->Cancel();
        pending_.clear();
        zoomBitmap_ = wxBitmap();
        zoomBitmapValue_ = 0;
        RequestZoomDecode(value, zoomed.size);
    }
    Refresh();
}

void SlideShow::OnSliderLeave(wxMouseEvent& event)
{
    event.Skip();
    if (!closed_)
        FocusField->SetFocus();
}

void SlideShow::OnThumbnailsButton(wxCommandEvent&)
{
    const ViewerLifetime::Busy busy(lifetime_);
    if (!closed_)
        OpenThumbnails();
}

// Asks for a fitted decode unless the picture is already there or expected. An index outside the
// list is allowed and ignored, so callers may pass the neighbours of the first and last picture.
void SlideShow::RequestDecode(int index)
{
    if (closed_ || index < 0 || index >= static_cast<int>(Data.Pictures.GetCount()))
        return;
    const wxString path = Data.Pictures[index];
    if (decoded_.count(path) || pending_.count(path))
        return;
    pending_.insert(path);
    StartDecode(path, ViewSize(), 0);
}

// Zoom decodes are not entered in pending_; OnDecoded checks them by step and path instead.
void SlideShow::RequestZoomDecode(int zoomValue, wxSize size)
{
    if (!shown_)
        return;
    StartDecode(shown_->path, size, zoomValue);
}

// Shows the matrix. The first time it asks for the row count and creates the window; later the
// same window is brought up to date and shown again. The call returns while the matrix is open,
// and the outcome arrives in OnMatrixReport.
void SlideShow::OpenThumbnails()
{
    const ViewerLifetime::Busy busy(lifetime_);
    if (closed_)
        return;
    const wxSize view = ViewSize();
    if (!Matrix) {
        PicturesMatrixRowsDTX rowsData;
        rowsData.Title = Translate("Thumbnails");
        rowsData.Rows = MatrixRows;
        PicturesMatrixRows rows(this);
        rows.Data.CopyFrom(rowsData);
        const int answer = rows.ShowModal();
        TakeKeyboard();
        if (answer != wxID_OK || closed_)
            return;
        MatrixRows = std::clamp(rows.Data.Rows, 1, 6);
        PictureMatrixDTX data;
        data.Database = Data.Database;
        data.MasterFolder = Data.MasterFolder;
        data.RealFolder = Data.RealFolder;
        data.Pictures = Data.Pictures;
        data.Title = Data.FolderName;
        data.FirstShow = true;
        data.StartIndex = State.Current();
        data.WindowSize = view;
        data.Rows = MatrixRows;
        // A new matrix gets the shortened list, so earlier deletions must not be applied to it
        // again.
        DeletedIndices.clear();
        Matrix = new PictureMatrix(this, Data.FolderText, wxDefaultPosition, view);
        Matrix->Data.CopyFrom(data);
        TakeMatrixReports();
    } else {
        PictureMatrixDTX& data = Matrix->Data;
        data.FirstShow = false;
        data.Rows = MatrixRows;
        data.Pictures = Data.Pictures;
        // The matrix catches up with the deletions made since it was hidden.
        data.DeletedIndices = DeletedIndices;
        // Handed over once; a second delivery would remove further pictures from the matrix's
        // list.
        DeletedIndices.clear();
        data.WindowSize = view;
    }
    // A matrix taken over from the panel belongs to the panel's window: the manager would keep
    // the show, which covers the screen, above it.
    KeepAbove(Matrix, this);
    // The matrix leaves the bottom of the screen to the show: the show's zoom strip there
    // would stand at the matrix's edge.
    if (ZoomSlider)
        ZoomSlider->Hide();
    Matrix->Show();
    // Shown again, the matrix is a window that did not ask for the keyboard, and a window
    // manager that keeps such windows from taking it puts them behind the active one.
    Matrix->Raise();
    Matrix->SetFocus();
    // OnMatrixReport ignores reports unless this is set, so one arriving before the matrix is up
    // has no effect.
    matrixShown_ = true;
}

// Takes over what the user did in the matrix: deletions, moves, the row count and the picture
// clicked. Reports that come while the matrix is not in use or not done are ignored.
void SlideShow::OnMatrixReport()
{
    const ViewerLifetime::Busy busy(lifetime_);
    if (closed_ || !matrixShown_ || !Matrix || !Matrix->Data.Done)
        return;
    if (Matrix->Busy()) {
        // One of the matrix's handlers is still running, so the report is sent again and dealt
        // with on a later call.
        Matrix->Report.Send();
        return;
    }
    matrixShown_ = false;
    const PictureMatrixDTX& matrix = Matrix->Data;
    // The caller is told only about the first deletion and the first move: once Data.Deleted is
    // set, further deletions in the matrix send no new report.
    const bool changed = (matrix.Deleted && !Data.Deleted) || (matrix.Moved && !Data.Moved);
    Data.Deleted = Data.Deleted || matrix.Deleted;
    Data.Moved = Data.Moved || matrix.Moved;
    if (changed)
        Report.Send();
    if (matrix.AllDeleted) {
        Data.Pictures.Clear();
        Data.AllDeleted = true;
        CloseShow();
        return;
    }
    if (matrix.Closed)
        Matrix->Hide();
    TakeKeyboard();
    MatrixRows = std::clamp(matrix.Rows, 1, 6);
    const int clicked = matrix.ClickedIndex;
    // Moves renamed files and deletions shifted the list: nothing decoded or on its way is
    // trusted.
    if (Data.Pictures != matrix.Pictures) {
        Data.Pictures = matrix.Pictures;
        ForgetDecoded();
    }
    // State must know the new length before the clicked index is set, since that index refers to
    // the matrix's list.
    State.Recount(static_cast<int>(Data.Pictures.GetCount()));
    if (State.Count() == 0) {
        CloseShow();
        return;
    }
    // The index is -1 when the matrix was closed without a choice; the show then keeps its mode
    // and its place. A chosen picture stays on the screen in manual mode.
    if (clicked >= 0) {
        State.SetCurrent(clicked);
        EnterManualMode(false);
    }
    ShowPicture(State.Current());
}

// Sends a decode to the loader, which is created on first use. The tag lets OnDecoded recognise
// requests made before ForgetDecoded or the end of the show.
void SlideShow::StartDecode(const wxString& path, wxSize box, int zoomValue)
{
    if (!loader_)
        loader_ = std::make_unique<PictureLoader>(
            PictureLoader::DeliverTo(this, [this](LoadedPicture& picture) { OnDecoded(picture); }));
    PictureRequest request;
    request.Path = path;
    request.Box = box;
    request.Tag = generation_.Current();
    // The index field carries the zoom step the picture is decoded for (0: fitted).
    request.Index = zoomValue;
    const bool current = State.Current() < static_cast<int>(Data.Pictures.GetCount())
                         && Data.Pictures[State.Current()] == path;
    // The current picture and zoom steps go to the front of the queue because the user is waiting
    // for them; neighbours decoded ahead take their turn.
    if (zoomValue != 0 || current)
        loader_->RequestFirst(request);
    else
        loader_->Request(request);
}
