// The page of the thumbnail matrix as one window that draws every cell itself: frame, thumbnail
// and label. A window per thumbnail and per label would cost the toolkit its own copy of each
// bitmap and a widget per part of every cell; here the only pixels kept are the matrix's images,
// a bitmap being made for a thumbnail just while it is painted.
#pragma once

#include "viewing/MatrixLayout.h"

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>
#include <wx/window.h>

#include <vector>

class MatrixCanvas : public wxWindow {
public:
    // What one cell shows.
    struct Content {
        bool Filled = false; // false for a cell after the end of the list
        wxImage Thumbnail;   // not Ok while the thumbnail is on its way
        wxString Label;
        wxString LabelTip; // the tooltip over the label
        // The tooltip over a thumbnail that tells why the picture is not shown; the
        // canvas's own one when empty.
        wxString ThumbnailTip;
    };

    // The page box lies `Margin` inside the window, so that the insertion bars, children of the
    // window, reach into the gaps around the first and last columns. The page box is 8 pixels
    // narrower than the window: the margins take them, no more.
    static constexpr int Margin = 4;

    MatrixCanvas(wxWindow* parent, const wxSize& pageBox);

    // A page of empty cells laid out as `layout` says.
    void SetLayout(const MatrixLayout& layout);
    const MatrixLayout& Layout() const { return layout_; }
    int Cells() const { return int(cells_.size()); }
    void SetCell(int cell, Content content);
    const Content& CellContent(int cell) const { return cells_[size_t(cell)]; }
    // The tooltip over every thumbnail.
    void SetThumbnailTip(const wxString& tip) { thumbnailTip_ = tip; }

    // The square frame of a cell, in the window's coordinates.
    wxRect CellRect(int cell) const;
    // Where the cell's thumbnail is drawn; empty while it has none.
    wxRect ThumbnailRect(int cell) const;
    wxRect LabelRect(int cell) const;
    // The cell whose thumbnail lies under `point`; -1 for none.
    int ThumbnailAt(const wxPoint& point) const;
    // The tooltip for the pointer at `point`: the thumbnails' help, a label's own, or none.
    wxString TipAt(const wxPoint& point) const;

    // Draws the part of the page within `area`.
    void Draw(wxDC& dc, const wxRect& area) const;

private:
    void OnPaint(wxPaintEvent& event);
    void OnMotion(wxMouseEvent& event);
    void RefreshCell(int cell);

    MatrixLayout layout_;
    wxSize pageBox_;
    std::vector<Content> cells_;
    wxFont labelFont_;
    wxString thumbnailTip_;
    wxString tipShown_;
};
