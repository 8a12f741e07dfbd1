/*
 * Shows a list of pictures as pages of thumbnails in a dialog, and lets the user open, delete or
 * renumber them there. MatrixPictures holds the list, giving each picture an id and a thumbnail
 * state; PictureMatrix shows the stretch of it that begins at first_ on a canvas. ShowPage fills
 * the cells from that list, then asks the loader for missing thumbnails, whose results come back
 * to OnThumbnailLoaded. A change of the list or of the row count starts a new request generation,
 * so that late results are not put on the wrong picture. Closing hides the window and leaves the
 * outcome in Data, and a later showing goes on with the same page and thumbnails.
 */
#include "viewing/PictureMatrix.h"

#include "base/FolderRecords.h"
#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "base/UserQuestions.h"
#include "filechanges/FileRenameBatch.h"
#include "filechanges/MovePlan.h"
#include "filechanges/PictureDeletion.h"
#include "platform/FrameExtents.h"
#include "platform/FontMap.h"
#include "platform/MemoryReturn.h"
#include "platform/Paths.h"
#include "resources/EmbeddedBitmaps.h"
#include "viewing/MatrixCanvas.h"

#include <wx/bmpbuttn.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <map>

namespace {

// Threads decoding thumbnails: enough to fill a page quickly, few enough that the decodes of
// large pictures in flight stay small beside the thumbnails kept.
constexpr int ThumbnailThreads = 2;

wxBitmap FilledBitmap(int width, int height, const wxColour& colour)
{
    // An image needs at least one pixel each way: half of a very small cell can come out as 0.
    wxImage image(std::max(width, 1), std::max(height, 1));
    image.SetRGB(wxRect(0, 0, image.GetWidth(), image.GetHeight()), colour.Red(), colour.Green(),
                 colour.Blue());
    return wxBitmap(image);
}

} // namespace

// The label is the number a file name begins with: "0012 harbour.jpg" gives "0012", and a name
// without leading digits gives an empty label.
wxString MatrixLabelOf(const wxString& path)
{
    const wxString name = NameWithoutExtension(path);
    return name.Left(LeadingDigitCount(name));
}

// ---- MatrixPictures

void MatrixPictures::Reset(const wxArrayString& paths)
{
    // Ids go on counting from nextId_ rather than starting again, so an id remembered from the old
    // list does not match a picture of the new one.
    entries_.clear();
    entries_.reserve(paths.size());
    for (const wxString& path : paths) {
        Entry entry;
        entry.id = nextId_++;
        entry.path = path;
        entries_.push_back(std::move(entry));
    }
}

// Finds a picture again after erasures and moves have shifted the indices; -1 once it is gone. The
// pending move relies on this, as it keeps the id of its source.
int MatrixPictures::IndexOf(uint64_t id) const
{
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].id == id)
            return int(i);
    }
    return -1;
}

void MatrixPictures::Erase(size_t index)
{
    if (index < entries_.size())
        entries_.erase(entries_.begin() + long(index));
}

// Here `to` is the index the picture has afterwards, and those between shift by one. With A B C D,
// Move(0, 2) rotates the first three to give B C A D, and Move(3, 1) rotates the last three to
// give A D B C. Ids and thumbnails travel with their entries.
void MatrixPictures::Move(size_t from, size_t to)
{
    if (from >= entries_.size() || to >= entries_.size() || from == to)
        return;
    if (from < to)
        std::rotate(entries_.begin() + long(from), entries_.begin() + long(from) + 1,
                    entries_.begin() + long(to) + 1);
    else
        std::rotate(entries_.begin() + long(to), entries_.begin() + long(from),
                    entries_.begin() + long(from) + 1);
}

// Gives new paths by position, keeping ids and thumbnails. This is for files that were renamed in
// place: matching by name, as Sync does, would hand a thumbnail to whichever picture now bears its
// old name. A list of another length cannot be matched by position and goes to Sync.
void MatrixPictures::SetPaths(const wxArrayString& paths)
{
    if (paths.size() != entries_.size()) {
        Sync(paths);
        return;
    }
    for (size_t i = 0; i < entries_.size(); ++i)
        entries_[i].path = paths[i];
}

// Takes over a list that may have gained, lost or reordered pictures. Entries are matched by path,
// the rest get new ids, and entries whose path is no longer listed are dropped with their
// thumbnails.
void MatrixPictures::Sync(const wxArrayString& paths)
{
    bool same = paths.size() == entries_.size();
    for (size_t i = 0; same && i < entries_.size(); ++i)
        same = entries_[i].path == paths[i];
    if (same)
        return;
    // A picture keeps its thumbnails while its file keeps its name.
    std::multimap<wxString, size_t> byPath;
    for (size_t i = 0; i < entries_.size(); ++i)
        byPath.emplace(entries_[i].path, i);
    std::vector<Entry> synced;
    synced.reserve(paths.size());
    for (const wxString& path : paths) {
        const auto found = byPath.find(path);
        if (found != byPath.end()) {
            synced.push_back(std::move(entries_[found->second]));
            // An old entry may be moved out once only. A path listed twice therefore uses up two
            // old entries, or gets a fresh one for the second.
            byPath.erase(found);
            continue;
        }
        Entry entry;
        entry.id = nextId_++;
        entry.path = path;
        synced.push_back(std::move(entry));
    }
    entries_ = std::move(synced);
}

// Belongs with the loader's Cancel: a cancelled request brings no result, and RequestThumbnails
// passes over whatever is not in state None, so an entry left at Requested would stay without a
// thumbnail. Loaded and Failed entries are left as they are.
void MatrixPictures::ForgetRequests()
{
    for (Entry& entry : entries_) {
        if (entry.thumbnail.state == State::Requested)
            entry.thumbnail.state = State::None;
    }
}

// Keeps the half-open range [from, to) and puts the others back to a default Thumbnail, which
// frees their pixels and lets them be requested again.
void MatrixPictures::KeepThumbnails(size_t from, size_t to)
{
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (i < from || i >= to)
            entries_[i].thumbnail = Thumbnail();
    }
}

void MatrixPictures::DropThumbnails()
{
    // No index lies in the empty range [0, 0), so all thumbnails go.
    KeepThumbnails(0, 0);
}

// Counts three bytes for each pixel, without any alpha: a thumbnail of 200 x 150 adds 90000.
size_t MatrixPictures::ThumbnailBytes() const
{
    size_t bytes = 0;
    for (const Entry& entry : entries_) {
        if (entry.thumbnail.image.IsOk())
            bytes += size_t(entry.thumbnail.image.GetWidth()) * size_t(entry.thumbnail.image.GetHeight()) * 3;
    }
    return bytes;
}

wxArrayString MatrixPictures::Paths() const
{
    wxArrayString paths;
    paths.reserve(entries_.size());
    for (const Entry& entry : entries_)
        paths.Add(entry.path);
    return paths;
}

// ---- PictureMatrix

wxBEGIN_EVENT_TABLE(PictureMatrix, wxDialog)
    EVT_CLOSE(PictureMatrix::OnClose)
    EVT_BUTTON(PictureMatrix::BackId, PictureMatrix::OnBack)
    EVT_SLIDER(PictureMatrix::RowsSliderId, PictureMatrix::OnRowsSlider)
    EVT_BUTTON(PictureMatrix::ResumeId, PictureMatrix::OnResume)
    EVT_TIMER(PictureMatrix::MoveTimerId, PictureMatrix::OnMoveTimer)
    EVT_TIMER(PictureMatrix::RowsTimerId, PictureMatrix::OnRowsTimer)
wxEND_EVENT_TABLE()

PictureMatrix::PictureMatrix(wxWindow* parent, const wxString& title, const wxPoint& pos,
                             const wxSize& size)
{
    Create(parent, title, pos, size);
}

PictureMatrix::~PictureMatrix()
{
    // No worker may queue a result for this window once it goes.
    if (loader_)
        loader_->Shutdown();
    moveTimer_.Stop();
    rowsTimer_.Stop();
    if (moveWindow_)
        moveWindow_->Destroy();
    // The thumbnails' memory and the toolkit's for the page go back to the system with the
    // window: the children go now rather than after this body, so that their memory is free
    // when it is handed back.
    DestroyPage();
    // The insertion bars are children of the canvas, so DestroyPage has to come before this:
    // afterwards the pointers in cells_ would refer to windows already deleted.
    DestroyChildren();
    canvas_ = nullptr;
    pictures_ = MatrixPictures();
    placeholder_ = wxImage();
    ReturnFreeMemory();
    Report.Send();
}

bool PictureMatrix::Create(wxWindow* parent, const wxString& title, const wxPoint& pos,
                           const wxSize& size)
{
    // Command events not handled here stop at this window instead of climbing to its parent.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, DialogId, title, pos, size,
                          wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL))
        return false;
    moveTimer_.SetOwner(this, MoveTimerId);
    rowsTimer_.SetOwner(this, RowsTimerId);
    // DeliverTo passes results on through CallAfter, so OnThumbnailLoaded runs on the GUI thread
    // and can change pictures_ and the canvas without a lock.
    loader_ = std::make_unique<PictureLoader>(
        PictureLoader::DeliverTo(this, [this](LoadedPicture& picture) { OnThumbnailLoaded(picture); }),
        ThumbnailThreads);
    CreateControls();
    SetIcon(FindEmbeddedIcon("vardelo.xpm"));
    GetSizer()->SetSizeHints(this);
    // Shown at the size it was made with: a window first shown at its controls' small size is
    // centred by the toolkit for that size, and the later move to the corner would change
    // nothing the window knows of.
    SetSize(size);
    Move(pos);
    // The hint on how to finish a move is given with the first move of this window only; ClickCell
    // clears the flag.
    moveHintPending_ = true;
    return true;
}

void PictureMatrix::CreateControls()
{
    SetFont(MakeMappedFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                           "Tahoma"));
    SetBackgroundColour(wxColour(192, 192, 192));
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    // This row stays empty until the first showing, when the size for the canvas is known.
    pageRow_ = new wxBoxSizer(wxHORIZONTAL);
    main->Add(pageRow_, 0, 0, 0);
    auto* controls = new wxBoxSizer(wxHORIZONTAL);
    main->Add(controls, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    backButton_ = new wxBitmapButton(this, BackId, FindCompiledImage("Back.xpm"));
    backButton_->SetBitmapDisabled(FindCompiledImage("BackDisabled.xpm"));
    controls->Add(backButton_, 0, wxALIGN_CENTER_VERTICAL, 0);
    controls->AddSpacer(80);
    controls->AddSpacer(10);
    auto* group = new wxBoxSizer(wxVERTICAL);
    rowsText_ = new wxStaticText(this, wxID_STATIC, Translate("Rows"));
    group->Add(rowsText_, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    rowsSlider_ = new wxSlider(this, RowsSliderId, 4, 1, MatrixRowCounts, wxDefaultPosition,
                               wxSize(100, -1),
                               wxSL_HORIZONTAL | wxSL_AUTOTICKS | wxSL_LABELS |
                                   wxSL_MIN_MAX_LABELS | wxSL_VALUE_LABEL);
    group->Add(rowsSlider_, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    controls->Add(group, 0, wxALIGN_CENTER_VERTICAL, 0);
    controls->AddSpacer(10);
    controls->AddSpacer(10);
    resumeButton_ = new wxBitmapButton(this, ResumeId, FindCompiledImage("Resume.xpm"));
    resumeButton_->SetBitmapDisabled(FindCompiledImage("ResumeDisabled.xpm"));
    controls->Add(resumeButton_, 0, wxALIGN_CENTER_VERTICAL, 0);
    // The controls stay hidden and disabled until there is a page to control: TransferDataToWindow
    // shows them and UpdateButtons enables those that apply.
    for (wxWindow* w : {static_cast<wxWindow*>(backButton_), static_cast<wxWindow*>(rowsText_),
                        static_cast<wxWindow*>(rowsSlider_), static_cast<wxWindow*>(resumeButton_)}) {
        w->Hide();
        w->Disable();
    }
}

int PictureMatrix::PictureCount() const
{
    return int(pictures_.Size());
}

// Rows count from 1, layouts_ from 0. The side is kept at 1 or more because the loader takes a box
// without area as a wish for the picture at full size, which would fill memory with whole
// pictures.
wxSize PictureMatrix::ThumbnailBox(int rows) const
{
    const int side = std::max(1, layouts_[size_t(rows - 1)].ThumbnailSide());
    return wxSize(side, side);
}

// The first showing sizes the window, creates the canvas and starts with a fresh list. Later
// showings keep the layout, the page and the thumbnails, and only bring the list up to date.
// Clearing closed_ makes the cells react again after Finish.
bool PictureMatrix::TransferDataToWindow()
{
    closed_ = false;
    Data.Done = false;
    Data.Closed = false;
    Move(0, 0);
    const wxArrayString& paths = Data.Pictures;
    if (Data.FirstShow) {
        Data.FirstShow = false;
        // Sized once: its page and controls are laid out for this size, and a later showing
        // keeps it whatever size its caller gives then.
        SetSize(Data.WindowSize.x, Data.WindowSize.y - 100);
        // UpdateTitle builds on this text. Building on the current title would add another page
        // count at each update.
        baseTitle_ = GetTitle();
        // The page fills the window inside the window manager's frame.
        const FrameBorders frame = FrameBordersOf(this);
        const wxSize inside(Data.WindowSize.x - frame.Left - frame.Right,
                            Data.WindowSize.y - frame.Top - frame.Bottom);
        if (!canvas_) {
            canvas_ = new MatrixCanvas(this, MatrixPageBox(inside));
            canvas_->SetThumbnailTip(Translate("Click - Slide Show\nRight click - Delete\nSHIFT + click - move"));
            canvas_->Bind(wxEVT_LEFT_UP, &PictureMatrix::OnThumbnailClick, this);
            canvas_->Bind(wxEVT_RIGHT_UP, &PictureMatrix::DeletePicture, this);
            pageRow_->Add(canvas_, 0, 0, 0);
        }
        for (wxWindow* w : {static_cast<wxWindow*>(backButton_), static_cast<wxWindow*>(rowsText_),
                            static_cast<wxWindow*>(rowsSlider_), static_cast<wxWindow*>(resumeButton_)})
            w->Show();
        wxDialog::Layout();
        const wxSize box = MatrixPageBox(inside);
        // Layouts for all row counts are worked out here, from the first size, so that ChangeRows
        // merely picks one.
        for (int r = 1; r <= MatrixRowCounts; ++r)
            layouts_[size_t(r - 1)] = LayOutMatrix(inside.x, box.y, r);
        rows_ = std::clamp(Data.Rows, 1, MatrixRowCounts);
        Data.Rows = rows_;
        // Waiting requests carry indices into the old list, so they go before it is replaced.
        // Those already being decoded are made stale by ListChanged below.
        loader_->Cancel();
        pictures_.Reset(paths);
        ListChanged();
        moveState_ = NoMove;
        moveSourceId_ = 0;
        removalHelp_ = false;
        forward_ = true;
        // The page may start at any picture, not just at a multiple of the page size. A start of
        // 50 among 20 pictures becomes 19, and an empty list gives 0.
        first_ = std::clamp(Data.StartIndex, 0, std::max(0, PictureCount() - 1));
        LayOutPage();
    } else {
        // The indices refer to the list as it was before the new paths, so they have to be applied
        // before Sync; afterwards they would hit other pictures.
        ApplyDeletedIndices();
        pictures_.Sync(paths);
        ListChanged();
        // When the page lies past the end, the last full page is shown: with 45 pictures, 20 cells
        // and first_ at 60 it starts at 25. With fewer pictures than cells it starts at 0.
        if (first_ >= PictureCount())
            first_ = std::max(0, PictureCount() - std::max(1, layout_.CellsPerPage()));
    }
    ShowPage();
    return wxDialog::TransferDataToWindow();
}

// Each index counts in the list as the deletions before it have left it: 3 followed by 3 removes
// the pictures that stood at 3 and 4. Indices outside the list are skipped.
void PictureMatrix::ApplyDeletedIndices()
{
    for (const int index : Data.DeletedIndices) {
        if (index < 0 || index >= PictureCount())
            continue;
        if (moveState_ == MovePending)
            CancelMove();
        pictures_.Erase(size_t(index));
        // The page keeps showing the pictures it showed.
        if (index < first_)
            --first_;
    }
    Data.DeletedIndices.clear();
}

// To be called after any change of order or content, since results find their picture by index.
// The new generation makes results still being decoded stale, Cancel drops the waiting requests,
// and ForgetRequests lets RequestThumbnails ask for both again.
void PictureMatrix::ListChanged()
{
    generation_.Advance();
    loader_->Cancel();
    pictures_.ForgetRequests();
}

// Removes the cells and their insertion bars; the canvas stays. Nulling lastBar_ matters, because
// ShowInsertionBars takes a null there as the sign that the bars have to be made.
void PictureMatrix::DestroyPage()
{
    for (Cell& cell : cells_) {
        if (cell.bar)
            cell.bar->Destroy();
    }
    cells_.clear();
    if (lastBar_)
        lastBar_->Destroy();
    lastBar_ = nullptr;
}

// Prepares the cells for rows_ but fills none of them, so ShowPage has to follow. The bars are
// left out until a move needs them.
void PictureMatrix::LayOutPage()
{
    DestroyPage();
    layout_ = layouts_[size_t(rows_ - 1)];
    canvas_->SetLayout(layout_);
    placeholder_ = UnreadablePicture(layout_.ThumbnailSide() / 2);
    cells_.assign(size_t(layout_.CellsPerPage()), Cell());
    rowsSlider_->SetValue(rows_);
    Move(0, 0);
}

void PictureMatrix::CreateInsertionBars()
{
    const int c = layout_.Cell;
    const int g = layout_.HorizontalGap;
    const wxBitmap blue = FilledBitmap(12, c / 2, wxColour(0, 0, 255));
    const wxBitmap red = FilledBitmap(12, c / 2, wxColour(255, 0, 0));
    // All bars share one handler, which tells them apart by their window. They start hidden, as
    // ShowInsertionBars decides which of them apply.
    const auto makeBar = [&](const wxPoint& at) {
        auto* bar = new wxBitmapButton(canvas_, wxID_ANY, blue, at, wxDefaultSize, wxBORDER_NONE);
        bar->SetBitmapCurrent(red);
        bar->Hide();
        bar->Bind(wxEVT_BUTTON, &PictureMatrix::MovePictureTo, this);
        return bar;
    };
    wxRect last;
    // Each cell has the bar on its left, and one more stands after the last cell, so that n cells
    // have n + 1 bars. A bar is 12 wide and centred in the gap: with cells of 200, gaps of 20 and
    // a cell at (220, 0), its x is 220 - 10 - 6 = 204 and its y is 100 - 50 = 50.
    for (size_t k = 0; k < cells_.size(); ++k) {
        last = canvas_->CellRect(int(k));
        cells_[k].bar = makeBar(wxPoint(last.x - g / 2 - 6, last.y + c / 2 - (c / 2) / 2));
    }
    // After the loop `last` is the rectangle of the last cell, and this bar goes to its right.
    lastBar_ = makeBar(wxPoint(last.x + c + g / 2 - 6, last.y + c / 2 - (c / 2) / 2));
}

wxRect PictureMatrix::CellRect(int cell) const
{
    return canvas_ ? canvas_->CellRect(cell) : wxRect();
}

wxImage PictureMatrix::CellThumbnail(int cell) const
{
    if (!canvas_ || cell < 0 || cell >= canvas_->Cells())
        return wxImage();
    return canvas_->CellContent(cell).Thumbnail;
}

wxString PictureMatrix::CellLabel(int cell) const
{
    if (!canvas_ || cell < 0 || cell >= canvas_->Cells())
        return wxString();
    return canvas_->CellContent(cell).Label;
}

// Bars are numbered like the cells, with the number of cells standing for the one after the last.
// Gives null for other numbers and while the bars have not been made.
wxBitmapButton* PictureMatrix::InsertionBar(int bar) const
{
    if (bar >= 0 && bar < int(cells_.size()))
        return cells_[size_t(bar)].bar;
    return bar == int(cells_.size()) ? lastBar_ : nullptr;
}

// 0 stands for no picture, both for an empty cell and for a number outside the page.
uint64_t PictureMatrix::CellPicture(int cell) const
{
    return cell >= 0 && cell < int(cells_.size()) ? cells_[size_t(cell)].picture : 0;
}

PictureToMove* PictureMatrix::MoveWindow() const
{
    return moveWindow_;
}

// A failed picture counts as loaded, or a single unreadable file would hold up moving and deleting
// on its page for good. Cells past the end of the list are not looked at, so an empty page is
// loaded too.
bool PictureMatrix::PageLoaded() const
{
    for (size_t k = 0; k < cells_.size(); ++k) {
        const int index = first_ + int(k);
        if (index >= PictureCount())
            break;
        const auto state = pictures_.At(size_t(index)).thumbnail.state;
        if (state != MatrixPictures::State::Loaded && state != MatrixPictures::State::Failed)
            return false;
    }
    return true;
}

// Fills the cells with what is at hand, then requests the rest. A pending move outlives paging,
// and its bars are worked out anew because they depend on first_.
void PictureMatrix::ShowPage()
{
    for (size_t k = 0; k < cells_.size(); ++k)
        FillCell(int(k));
    RequestThumbnails();
    UpdateTitle();
    UpdateButtons();
    if (moveState_ == MovePending)
        ShowInsertionBars();
    else
        HideInsertionBars();
    Refresh();
}

// The label appears at once, while the thumbnail stays empty until its state is Loaded or Failed.
// OnThumbnailLoaded calls this again for the one cell that changed.
void PictureMatrix::FillCell(int k)
{
    Cell& cell = cells_[size_t(k)];
    const int index = first_ + k;
    if (index >= PictureCount()) {
        cell.picture = 0;
        canvas_->SetCell(k, MatrixCanvas::Content());
        return;
    }
    const MatrixPictures::Entry& entry = pictures_.At(size_t(index));
    cell.picture = entry.id;
    MatrixCanvas::Content content;
    content.Filled = true;
    content.Label = MatrixLabelOf(entry.path);
    content.LabelTip = Data.RealFolder ? NameWithoutExtension(entry.path) : entry.path;
    if (entry.thumbnail.state == MatrixPictures::State::Loaded)
        content.Thumbnail = entry.thumbnail.image;
    else if (entry.thumbnail.state == MatrixPictures::State::Failed) {
        content.Thumbnail = placeholder_;
        content.ThumbnailTip = entry.thumbnail.reason;
    }
    canvas_->SetCell(k, std::move(content));
}

// The neighbouring page in the direction of paging, as a half-open range. Forward from 40 with 20
// cells and 70 pictures it is {60, 70}; backward from 10 it is {0, 10}. On the last page going
// forward the end can lie before the beginning, and then nothing is requested from it.
MatrixPictures::Span PictureMatrix::AheadSpan() const
{
    const int perPage = std::max(1, layout_.CellsPerPage());
    if (forward_)
        return {first_ + perPage, std::min(PictureCount(), first_ + 2 * perPage)};
    return {std::max(0, first_ - perPage), first_};
}

void PictureMatrix::RequestThumbnails()
{
    // The queue is rebuilt at each page change, so that the page now shown does not wait behind
    // thumbnails of pages already left.
    loader_->Cancel();
    pictures_.ForgetRequests();
    const int perPage = std::max(1, layout_.CellsPerPage());
    const int shownEnd = std::min(PictureCount(), first_ + perPage);
    const MatrixPictures::Span ahead = AheadSpan();
    // The neighbours keep one page of thumbnails at most: the page ahead in the direction of
    // paging, and of the page behind what is nearest, as far as the page ahead leaves room.
    const int behind = std::max(0, perPage - ahead.Length());
    // With 20 cells, first_ at 40 and 70 pictures, paging forward finds 10 pictures ahead, which
    // leaves room for 10 behind: indices 30 to 69 keep their thumbnails.
    if (forward_)
        pictures_.KeepThumbnails(size_t(std::max(0, first_ - behind)), size_t(std::max(shownEnd, ahead.end)));
    else
        pictures_.KeepThumbnails(size_t(ahead.begin), size_t(std::min(PictureCount(), shownEnd + behind)));
    const wxSize box = ThumbnailBox(rows_);
    // The page shown first, then the one the user is likely to turn to.
    std::vector<int> wanted;
    for (int index = first_; index < shownEnd; ++index)
        wanted.push_back(index);
    // Paging backward asks for the nearest picture first: a range {20, 40} is requested as 39, 38
    // and so on down to 20.
    for (int index = ahead.begin; index < ahead.end; ++index)
        wanted.push_back(forward_ ? index : ahead.end - 1 - (index - ahead.begin));
    for (const int index : wanted) {
        MatrixPictures::Thumbnail& thumbnail = pictures_.ThumbnailOf(size_t(index));
        // No entry is at Requested after ForgetRequests, so this passes over Loaded and Failed. A
        // failed picture is not tried again while its entry keeps its thumbnail record.
        if (thumbnail.state != MatrixPictures::State::None)
            continue;
        PictureRequest request;
        request.Path = pictures_.At(size_t(index)).path;
        request.Box = box;
        request.Tag = generation_.Current();
        request.Index = index;
        thumbnail.state = MatrixPictures::State::Requested;
        loader_->Request(std::move(request));
    }
}

// Takes a result only if it still fits: same generation, an index inside the list, and the same
// path at that index. Anything else is dropped without a trace.
void PictureMatrix::OnThumbnailLoaded(LoadedPicture& picture)
{
    const int index = picture.Index;
    if (!generation_.IsCurrent(picture) || index < 0 || index >= PictureCount() ||
        pictures_.At(size_t(index)).path != picture.Path)
        return;
    // Only the page shown and the page ahead get pixels: a picture paged away meanwhile stays
    // without.
    const int perPage = std::max(1, layout_.CellsPerPage());
    const MatrixPictures::Span ahead = AheadSpan();
    if (!(index >= first_ && index < first_ + perPage) && !ahead.Contains(index))
        return;
    MatrixPictures::Thumbnail& thumbnail = pictures_.ThumbnailOf(size_t(index));
    // Paging cancels and requests again without a new generation, so a picture that was being
    // decoded at that moment can arrive twice. The first result stays.
    if (thumbnail.state == MatrixPictures::State::Loaded)
        return;
    thumbnail.state = picture.IsOk() ? MatrixPictures::State::Loaded : MatrixPictures::State::Failed;
    thumbnail.image = picture.TakeImage();
    thumbnail.reason = picture.Reason;
    // A picture of the page ahead is only stored; ShowPage finds it when the user turns to it.
    if (index < first_ || index >= first_ + int(cells_.size()))
        return;
    FillCell(index - first_);
    if (PageLoaded()) {
        UpdateTitle();
        UpdateButtons();
    }
}

// The plain title stands while thumbnails are still coming; the range appears once the page is
// complete. With first_ at 20, 20 cells and 35 pictures it reads 21-35/35.
void PictureMatrix::UpdateTitle()
{
    if (!PageLoaded()) {
        SetTitle(baseTitle_);
        return;
    }
    const int shown = std::min(int(cells_.size()), PictureCount() - first_);
    wxString help = removalHelp_
                        ? Translate("Left click: Slideshow\nRight click: Delete\nSHIFT + Left click: Select for move")
                        : Translate("Help");
    // A title bar has one line: the lines of the help follow each other there.
    help.Replace("\n", " - ");
    SetTitle(baseTitle_ + wxString::Format(Translate(" [pix %d-%d/%d] "), first_ + 1,
                                           first_ + std::max(shown, 0), PictureCount()) +
             "(" + help + ")");
}

void PictureMatrix::UpdateButtons()
{
    backButton_->Enable(first_ > 0);
    resumeButton_->Enable(first_ + int(cells_.size()) < PictureCount());
    rowsSlider_->Enable();
    rowsText_->Enable();
}

void PictureMatrix::PageBack()
{
    if (first_ == 0)
        return;
    // Near the start a step back is shorter than a page: from 7 with 20 cells it goes to 0.
    first_ = std::max(0, first_ - int(cells_.size()));
    // Set before ShowPage, which chooses the thumbnails to keep and to load ahead by this
    // direction.
    forward_ = false;
    ShowPage();
}

void PictureMatrix::PageForward()
{
    // A step is taken only if at least one picture lies beyond this page, so first_ stays inside
    // the list.
    if (first_ + int(cells_.size()) >= PictureCount())
        return;
    first_ += int(cells_.size());
    forward_ = true;
    ShowPage();
}

void PictureMatrix::OnBack(wxCommandEvent&)
{
    PageBack();
}

void PictureMatrix::OnResume(wxCommandEvent&)
{
    PageForward();
}

// Each movement starts the 400 ms anew, so dragging across several values lays the page out once,
// for the value it rests on. Going back to the current value calls the change off.
void PictureMatrix::OnRowsSlider(wxCommandEvent&)
{
    if (rowsSlider_->GetValue() != rows_)
        rowsTimer_.StartOnce(400);
    else
        rowsTimer_.Stop();
}

void PictureMatrix::OnRowsTimer(wxTimerEvent&)
{
    ChangeRows(rowsSlider_->GetValue());
}

// The first picture shown stays the first, whatever the new number of cells. DropThumbnails also
// clears the Requested states, so ForgetRequests is not needed here. LayOutPage destroys the bars,
// and ShowPage makes them again if a move is pending.
void PictureMatrix::ChangeRows(int rows)
{
    rows = std::clamp(rows, 1, MatrixRowCounts);
    if (rows == rows_)
        return;
    rows_ = rows;
    Data.Rows = rows;
    // Thumbnails of another size are of no use any more.
    generation_.Advance();
    loader_->Cancel();
    pictures_.DropThumbnails();
    LayOutPage();
    ShowPage();
}

void PictureMatrix::OnThumbnailClick(wxMouseEvent& event)
{
    // Shift counts only without other modifier keys; any other combination acts as a plain click.
    const bool shift = event.ShiftDown() && !event.ControlDown() && !event.AltDown() &&
                       !event.MetaDown();
    ClickCell(canvas_->ThumbnailAt(event.GetPosition()), shift);
}

void PictureMatrix::DeletePicture(wxMouseEvent& event)
{
    event.Skip();
    DeleteCell(canvas_->ThumbnailAt(event.GetPosition()));
}

void PictureMatrix::MovePictureTo(wxCommandEvent& event)
{
    for (size_t b = 0; b <= cells_.size(); ++b) {
        if (InsertionBar(int(b)) == event.GetEventObject()) {
            MoveToBar(int(b));
            return;
        }
    }
}

// Ends this showing but keeps the window, its list and its thumbnails for the next one. The rows
// timer is stopped because it would otherwise lay out the page of a hidden window. closed_ makes
// ClickCell, DeleteCell and MoveToBar ignore events that still arrive.
void PictureMatrix::Finish(int clickedIndex, bool closed)
{
    if (moveState_ == MovePending)
        CancelMove();
    rowsTimer_.Stop();
    loader_->Cancel();
    pictures_.ForgetRequests();
    Data.ClickedIndex = clickedIndex;
    Data.Done = true;
    if (closed)
        Data.Closed = true;
    closed_ = true;
    Hide();
    Report.Send();
}

void PictureMatrix::OnClose(wxCloseEvent&)
{
    // The event is not skipped, so the default handling does not follow and the window is merely
    // hidden. -1 tells that no picture was clicked.
    Finish(-1, true);
}

// A plain click ends the showing with this picture and works while thumbnails are still loading.
// With shift it picks the picture up for a move, which needs a loaded page and a real folder, as
// moving renames files.
void PictureMatrix::ClickCell(int k, bool shift)
{
    const ViewerLifetime::Busy busy(lifetime_);
    // A cell without a picture still gets clicks.
    if (closed_ || k < 0 || CellPicture(k) == 0 || first_ + k >= PictureCount())
        return;
    const int index = first_ + k;
    if (!shift) {
        Finish(index, false);
        return;
    }
    if (!PageLoaded())
        return;
    if (!Data.RealFolder) {
        ShowMessage("Move not available in virtual folder");
        return;
    }
    // Picking up another picture replaces the pending move, so there is one moving window at most.
    if (moveState_ == MovePending)
        CancelMove();
    moveSource_ = index;
    moveSourceId_ = pictures_.At(size_t(index)).id;
    moveState_ = MovePending;
    const wxImage thumbnail = pictures_.At(size_t(index)).thumbnail.image;
    PictureToMoveDTX data;
    data.PicturePath = pictures_.At(size_t(index)).path;
    // A picture that failed has no image; the rectangle of its cell's thumbnail then gives the
    // size.
    data.ThumbnailSize = thumbnail.IsOk() ? thumbnail.GetSize() : canvas_->ThumbnailRect(k).GetSize();
    data.CellPosition = canvas_->ClientToScreen(canvas_->CellRect(k).GetPosition());
    // The address of the member itself: once NoMove is stored there, OnMoveTimer notices and
    // tidies up. The member has to exist as long as that window uses it.
    data.MatrixMoveState = &moveState_;
    data.Thumbnail = thumbnail;
    if (moveHintPending_) {
        data.HelpText = Translate("To move picture, click on blue\nbar at destination (on any page)");
        moveHintPending_ = false;
    }
    auto* window = new PictureToMove(this, data.CellPosition,
                                     wxSize(data.ThumbnailSize.x * 3 / 4, data.ThumbnailSize.y * 3 / 4));
    window->Data.CopyFrom(data);
    window->Show();
    moveWindow_ = window;
    SetFocus();
    ShowInsertionBars();
    Refresh();
    moveTimer_.Start(100);
}

// A bar at position p puts the picture before the one now at p. With first_ at 20, 20 cells and 35
// pictures, bars 0 to 15 can be used, the last of them standing for the end of the list. For a
// source at 25, the bars at 25 and 26 stay hidden.
void PictureMatrix::ShowInsertionBars()
{
    if (!lastBar_)
        CreateInsertionBars();
    // Looked up by id, since the source may be on another page or have shifted. If it is gone, no
    // bar is shown.
    const int source = pictures_.IndexOf(moveSourceId_);
    const int count = PictureCount();
    for (size_t b = 0; b <= cells_.size(); ++b) {
        const int position = first_ + int(b);
        wxBitmapButton* bar = InsertionBar(int(b));
        // A move to either side of the picture itself would change nothing.
        const bool useful = position <= count && position != source && position != source + 1;
        // The bar after the last cell stands for the list's end only when the page reaches it.
        const bool shown = useful && (b < cells_.size() ? position < count || position == count
                                                        : position == count);
        bar->Show(shown && source >= 0);
    }
}

void PictureMatrix::HideInsertionBars()
{
    for (size_t b = 0; b <= cells_.size(); ++b) {
        // The bars do not exist before the first move on a layout, so null is normal here.
        if (wxBitmapButton* bar = InsertionBar(int(b)))
            bar->Hide();
    }
}

// Brings everything a move uses back to rest, whether it was given up or carried out; calling it
// with no move pending does no harm. It leaves the state at NoMove, so a caller that wants another
// state sets it afterwards.
void PictureMatrix::CancelMove()
{
    moveTimer_.Stop();
    moveState_ = NoMove;
    moveSourceId_ = 0;
    moveSource_ = -1;
    if (moveWindow_)
        moveWindow_->Destroy();
    moveWindow_ = nullptr;
    HideInsertionBars();
}

// Runs every 100 ms during a move and looks for a NoMove that was set without CancelMove; the
// moving window and the bars are then removed here.
void PictureMatrix::OnMoveTimer(wxTimerEvent&)
{
    if (moveState_ == NoMove)
        CancelMove();
}

// Plans the renaming, carries it out on files and database, and only then changes the lists. Until
// the batch reports Done, Data.Pictures and pictures_ are untouched, so each early return leaves
// the list shown as it was.
void PictureMatrix::MoveToBar(int bar)
{
    const ViewerLifetime::Busy busy(lifetime_);
    if (closed_ || moveState_ != MovePending || !PageLoaded())
        return;
    const int source = pictures_.IndexOf(moveSourceId_);
    const int count = PictureCount();
    const int position = first_ + bar;
    if (source < 0 || position < 0 || position > count) {
        CancelMove();
        return;
    }
    if (position == source || position == source + 1) {
        CancelMove();
        return;
    }
    // The window's own record, not a list someone else may have changed meanwhile.
    const wxArrayString paths = pictures_.Paths();
    const wxString folder = ParentFolder(paths[size_t(source)]);
    const wxString extension = FileExtension(PathLeaf(paths[size_t(source)]));
    std::vector<wxString> entries;
    entries.reserve(paths.size());
    for (const wxString& path : paths) {
        // The planner renames within one folder and one extension.
        if (ParentFolder(path) != folder || FileExtension(PathLeaf(path)) != extension) {
            ShowMessage("The pictures of this folder are not numbered alike - open the folder again");
            CancelMove();
            return;
        }
        entries.push_back(NameWithoutExtension(path));
    }
    const int direction = position < source ? MoveUp : MoveDown;
    const ListRenamePlan plan = PlanMove(entries, source, 1, direction, position);
    if (!plan.ok) {
        ShowMessage(plan.problem);
        CancelMove();
        return;
    }
    // A plan can be fine and still rename nothing; the database is not needed then.
    if (!plan.changes.empty()) {
        if (!Data.Database) {
            CancelMove();
            return;
        }
        FileRenameBatch batch;
        BatchOutcome outcome = BatchOutcome::DatabaseFailed;
        try {
            const int folderIndex = GetFolderIndexInside(*Data.Database, folder, Data.MasterFolder);
            AskInMessageBoxes questions;
            outcome = PlanWithFollowers(*Data.Database, plan, Data.MasterFolder, folder, "." + extension,
                                        folderIndex)
                          .Run(questions, batch);
        } catch (const wxSQLite3Exception&) {
            // A database exception becomes an ordinary outcome, so that the message and the end of
            // the move below are the same for both.
            outcome = BatchOutcome::DatabaseFailed;
        }
        for (const wxString& text : batch.Told().texts)
            ShowTranslatedMessage(text);
        if (outcome != BatchOutcome::Done) {
            // A journal that could not be written has been told already.
            if (outcome == BatchOutcome::RenameFailed)
                ShowTranslatedMessage(FileFailureText(
                    MessageTokens().Star(batch.FailedFrom()).Apply(Translate("Error in renaming file '*'")),
                    batch.FailedFrom(), batch.FailedError()));
            else if (outcome == BatchOutcome::DatabaseFailed)
                ShowMessage("Error in renaming in base - nothing changed");
            CancelMove();
            return;
        }
    }
    // finalNames covers the whole list in its new order. One folder and one extension can be put
    // around all names because the loop above has turned away mixed lists.
    wxArrayString moved;
    moved.reserve(plan.finalNames.size());
    for (const wxString& name : plan.finalNames)
        moved.Add(folder + name + "." + extension);
    Data.Pictures = moved;
    // The position counts with the source still in place, so a move down ends one index lower:
    // source 2 to position 6 gives index 5, while source 6 to position 2 gives index 2.
    pictures_.Move(size_t(source), size_t(direction == MoveUp ? position : position - 1));
    // Has to follow Move: the thumbnails are in the new order by now, and the new names are
    // assigned to them by position.
    pictures_.SetPaths(moved);
    ListChanged();
    Data.Moved = true;
    CancelMove();
    // Set after CancelMove, which has just put the state to NoMove. ShowPage then hides the bars,
    // as the move is no longer pending.
    moveState_ = MoveDone;
    ShowPage();
}

void PictureMatrix::DeleteCell(int k)
{
    const ViewerLifetime::Busy busy(lifetime_);
    if (closed_ || k < 0 || CellPicture(k) == 0 || first_ + k >= PictureCount() || !PageLoaded())
        return;
    const int index = first_ + k;
    // A copy, because the entry may shift or vanish while the question is open; the check below
    // compares the list with it.
    const wxString path = pictures_.At(size_t(index)).path;
    const wxString question = MessageTokens().Star(path).Apply(Translate("Delete picture '*'?")) +
                              "\n\n" + Translate("(This operation cannot be undone)");
    // The question's event loop may have closed the window, doomed it or changed its list.
    const auto unchanged = [&] {
        return !closed_ && !lifetime_.DestroyAsked() && index < PictureCount() &&
               pictures_.At(size_t(index)).path == path;
    };
    AskInMessageBoxes questions;
    const PictureDeletion::Outcome outcome =
        PictureDeletion(Data.Database, Data.MasterFolder, path).Run(questions, question, wxString(), unchanged);
    // The messages are shown for every outcome, before a deletion that did not take place returns.
    for (const wxString& text : outcome.told.texts)
        ShowTranslatedMessage(text);
    if (outcome.result != PictureDeletion::Result::Deleted)
        return;
    // Data.Pictures can differ from the window's own list, so the path is removed there only if it
    // stands at the same index.
    if (size_t(index) < Data.Pictures.size() && Data.Pictures[size_t(index)] == path)
        Data.Pictures.RemoveAt(size_t(index));
    Data.Deleted = true;
    RemovePicture(index);
    // With no picture left the window closes as if by its close button, and AllDeleted tells this
    // case apart.
    if (PictureCount() == 0) {
        Data.AllDeleted = true;
        Finish(-1, true);
    }
}

// The pictures after the gap move up by one and keep their thumbnails, so usually just one more
// has to be loaded.
void PictureMatrix::RemovePicture(int index)
{
    if (moveState_ == MovePending)
        CancelMove();
    pictures_.Erase(size_t(index));
    ListChanged();
    // From the first deletion on, the title spells out the mouse actions instead of the short help
    // word.
    removalHelp_ = true;
    // Deleting the only picture of the last page goes one page back: with 20 cells and 41
    // pictures, removing index 40 takes first_ from 40 to 20.
    if (first_ >= PictureCount())
        first_ = std::max(0, first_ - int(cells_.size()));
    ShowPage();
}
