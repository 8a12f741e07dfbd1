/*
 * Draws a page of cells from one vector of contents and one layout. SetLayout empties the page and
 * SetCell then fills it cell by cell, each repainting what it changed. Frame, thumbnail and label
 * rectangles are computed afresh from the layout through CellRect, and drawing, hit testing,
 * tooltips and repaints share them, so a change to that geometry moves them all together.
 */
#include "viewing/MatrixCanvas.h"

#include "platform/FontMap.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/pen.h>
#include <wx/brush.h>

#include <algorithm>

namespace {

const wxColour Face(192, 192, 192);
const wxColour Shadow(128, 128, 128);
// The pixels a thumbnail is handed to the toolkit in at a time. Each piece drawn goes to the
// display through a shared-memory buffer the toolkit keeps for good, as large as the largest
// piece: a whole large thumbnail at once would leave megabytes behind.
constexpr int StripPixels = 16 * 1024;

// Draws `image` with its top left corner at `at`, the rows of `area` only, in strips.
void DrawInStrips(wxDC& dc, const wxImage& image, const wxPoint& at, const wxRect& area)
{
    const int width = image.GetWidth();
    // An image 400 wide goes out 40 rows at a time (16384 / 400). One wider than 16384 still gets
    // one row per strip, so the loop moves on, and a width of 0 does not divide by zero.
    const int rows = std::max(1, StripPixels / std::max(width, 1));
    // Rows are counted from the top of the image. For an image 80 high at y 100 and an area from
    // 120 to 149, rows 20 to 49 are drawn; GetBottom is the last row inside, hence the + 1.
    const int top = std::max(0, area.y - at.y);
    const int bottom = std::min(image.GetHeight(), area.GetBottom() + 1 - at.y);
    for (int y = top; y < bottom; y += rows) {
        const wxImage strip = image.GetSubImage(wxRect(0, y, width, std::min(rows, bottom - y)));
        dc.DrawBitmap(wxBitmap(strip), at.x, at.y + y);
    }
}

// A frame sunk into the face, as the toolkit draws a box without a title.
void DrawEtched(wxDC& dc, const wxRect& rect)
{
    // The transparent brush keeps what is already inside the box. White goes second, one pixel
    // down and right, and wins where the outlines cross. Pen and brush stay changed afterwards, so
    // callers set their own before drawing on.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(Shadow));
    dc.DrawRectangle(rect.x, rect.y, rect.width - 1, rect.height - 1);
    dc.SetPen(*wxWHITE_PEN);
    dc.DrawRectangle(rect.x + 1, rect.y + 1, rect.width - 1, rect.height - 1);
}

} // namespace

MatrixCanvas::MatrixCanvas(wxWindow* parent, const wxSize& pageBox)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition,
               wxSize(pageBox.x + 2 * Margin, pageBox.y + 2 * Margin), wxBORDER_NONE),
      pageBox_(pageBox),
      labelFont_(MakeMappedFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL,
                                false, "Arial"))
{
    // With this style the toolkit does not erase the background before a paint event, so Draw has
    // to fill the whole area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(Face);
    Bind(wxEVT_PAINT, &MatrixCanvas::OnPaint, this);
    Bind(wxEVT_MOTION, &MatrixCanvas::OnMotion, this);
}

void MatrixCanvas::SetLayout(const MatrixLayout& layout)
{
    layout_ = layout;
    // Old contents are dropped even when the new layout has as many cells, so the owner has to set
    // each cell again.
    cells_.assign(size_t(std::max(0, layout.CellsPerPage())), Content());
    Refresh();
}

void MatrixCanvas::SetCell(int cell, Content content)
{
    // An index outside the current page is ignored, so a content made for a larger page does no
    // harm after the layout shrinks.
    if (cell < 0 || cell >= Cells())
        return;
    cells_[size_t(cell)] = std::move(content);
    RefreshCell(cell);
}

wxRect MatrixCanvas::CellRect(int cell) const
{
    if (cell < 0 || cell >= Cells() || layout_.Columns <= 0)
        return wxRect();
    const int c = layout_.Cell;
    const int row = cell / layout_.Columns;
    const int column = cell % layout_.Columns;
    // One gap precedes the first column and one follows each cell. With 3 columns, cells of 100
    // and gaps of 10 and 20, cell 4 is row 1, column 1, and starts at x = 4 + 10 + 110 = 124, y =
    // 4 + 20 + 120 = 144.
    return wxRect(Margin + layout_.HorizontalGap + column * (c + layout_.HorizontalGap),
                  Margin + layout_.VerticalGap + row * (c + layout_.VerticalGap), c, c);
}

wxRect MatrixCanvas::ThumbnailRect(int cell) const
{
    if (cell < 0 || cell >= Cells())
        return wxRect();
    const wxImage& thumbnail = cells_[size_t(cell)].Thumbnail;
    if (!cells_[size_t(cell)].Filled || !thumbnail.IsOk())
        return wxRect();
    const wxRect frame = CellRect(cell);
    // Centred in the frame: an 86 x 60 thumbnail in a frame of 100 starts 7 pixels in and 20 down.
    return wxRect(frame.x + (frame.width - thumbnail.GetWidth()) / 2,
                  frame.y + (frame.height - thumbnail.GetHeight()) / 2, thumbnail.GetWidth(),
                  thumbnail.GetHeight());
}

wxRect MatrixCanvas::LabelRect(int cell) const
{
    const wxRect frame = CellRect(cell);
    if (frame.IsEmpty())
        return frame;
    // The label is 50 wide under the middle of the frame, with one blank row between them. It
    // takes the vertical gap less 3 pixels but never under 16, so a gap of 18 gives 16 and not 15.
    return wxRect(frame.x + frame.width / 2 - 25, frame.GetBottom() + 2, 50,
                  std::max(layout_.VerticalGap - 3, 16));
}

int MatrixCanvas::ThumbnailAt(const wxPoint& point) const
{
    for (int cell = 0; cell < Cells(); ++cell) {
        // A cell without a thumbnail has an empty rectangle, which contains no point, so it needs
        // no test of its own.
        if (ThumbnailRect(cell).Contains(point))
            return cell;
    }
    return -1;
}

wxString MatrixCanvas::TipAt(const wxPoint& point) const
{
    // Thumbnails are tried before labels. A cell's own tip, when set, replaces the shared one.
    if (const int cell = ThumbnailAt(point); cell >= 0)
        return cells_[size_t(cell)].ThumbnailTip.empty() ? thumbnailTip_
                                                          : cells_[size_t(cell)].ThumbnailTip;
    for (int cell = 0; cell < Cells(); ++cell) {
        if (cells_[size_t(cell)].Filled && LabelRect(cell).Contains(point))
            return cells_[size_t(cell)].LabelTip;
    }
    return wxString();
}

void MatrixCanvas::Draw(wxDC& dc, const wxRect& area) const
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(Face));
    dc.DrawRectangle(area);
    DrawEtched(dc, wxRect(wxPoint(Margin, Margin), pageBox_));
    dc.SetFont(labelFont_);
    dc.SetTextForeground(*wxBLACK);
    for (int cell = 0; cell < Cells(); ++cell) {
        const wxRect frame = CellRect(cell);
        const wxRect label = LabelRect(cell);
        // The label hangs below the frame, so both are tested; an area touching just the label
        // still redraws the cell.
        if (!area.Intersects(frame) && !area.Intersects(label))
            continue;
        DrawEtched(dc, frame);
        const Content& content = cells_[size_t(cell)];
        // Cells past the end of the list keep their empty frame but get no label box.
        if (!content.Filled)
            continue;
        const wxRect thumbnail = ThumbnailRect(cell);
        // Bitmaps live only while they are drawn: the image is the one copy kept.
        if (!thumbnail.IsEmpty() && area.Intersects(thumbnail))
            DrawInStrips(dc, content.Thumbnail, thumbnail.GetPosition(), area);
        dc.SetPen(wxPen(Shadow));
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(label);
        dc.DrawLabel(content.Label, label, wxALIGN_CENTRE);
    }
}

void MatrixCanvas::OnPaint(wxPaintEvent&)
{
    // A paint handler must create a wxPaintDC even if it draws nothing. The box bounds the whole
    // update region, so two distant damaged cells also redraw those between them.
    wxPaintDC dc(this);
    Draw(dc, GetUpdateRegion().GetBox());
}

void MatrixCanvas::OnMotion(wxMouseEvent& event)
{
    event.Skip();
    const wxString tip = TipAt(event.GetPosition());
    // Motion events come in streams; the tooltip is set again only when its text changes, not at
    // each pixel moved.
    if (tip == tipShown_)
        return;
    tipShown_ = tip;
    if (tip.empty())
        UnsetToolTip();
    else
        SetToolTip(tip);
}

void MatrixCanvas::RefreshCell(int cell)
{
    // False skips erasing, since Draw fills the background anyway.
    RefreshRect(CellRect(cell).Union(LabelRect(cell)), false);
}
