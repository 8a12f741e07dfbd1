// Where the cells of a matrix page go: plain figures, no window.
#pragma once

#include <wx/gdicmn.h>

// Where the cells of a page go, for a page box of a given size and a row count.
struct MatrixLayout {
    int Rows = 0;
    int Columns = 0;
    int Cell = 0; // side of a cell's square frame
    int HorizontalGap = 0;
    int VerticalGap = 0;

    int CellsPerPage() const { return Rows * Columns; }
    // The side of the square a thumbnail is fitted into.
    int ThumbnailSide() const { return Cell - 14; }
};

constexpr int MatrixLabelAllowance = 18;
constexpr int MatrixMaxCells = 256;
constexpr int MatrixMinCell = 32;
constexpr int MatrixRowCounts = 6;

// The page box of a matrix window derived from `windowSize`.
wxSize MatrixPageBox(const wxSize& windowSize);
// The page of `rows` rows (held to 1..6) for a window `width` wide and a page box `height` high: at
// least two columns, cells of at least MatrixMinCell, the rows within the height (fewer rows
// when the box cannot hold them), at most MatrixMaxCells cells.
MatrixLayout LayOutMatrix(int width, int height, int rows);
