/*
 * Turns a box size and a wanted row count into cell size, column count and gaps, using integer
 * arithmetic alone.
 */
#include "viewing/MatrixLayout.h"

#include <algorithm>

wxSize MatrixPageBox(const wxSize& windowSize)
{
    return wxSize(windowSize.x - 8, windowSize.y - 222);
}

MatrixLayout LayOutMatrix(int width, int height, int rows)
{
    const int L = MatrixLabelAllowance;
    rows = std::clamp(rows, 1, MatrixRowCounts);
    // A box too low for that many rows of the smallest cells shows fewer rows.
    rows = std::max(1, std::min(rows, height / (MatrixMinCell + L)));
    MatrixLayout layout;
    layout.Rows = rows;
    // For 800 x 600 and 3 rows, the cell is (600 - 5 * 18) / 3 = 170, the columns 788 / 182 = 4,
    // and the gaps 120 / 5 = 24 and 90 / 4 = 22.
    int cell = (height - (rows + 2) * L) / rows;
    int columns = cell + 12 > 0 ? (width - 12) / (cell + 12) : 0;
    if (columns < 2) {
        columns = 2;
        cell = std::min(cell, (width - 12) / 2 - 12);
    }
    cell = std::max(cell, MatrixMinCell);
    columns = std::min(columns, MatrixMaxCells / rows);
    layout.Cell = cell;
    layout.Columns = columns;
    layout.HorizontalGap = std::max(0, (width - columns * cell) / (columns + 1));
    layout.VerticalGap = std::max(0, (height - rows * cell) / (rows + 1));
    return layout;
}
