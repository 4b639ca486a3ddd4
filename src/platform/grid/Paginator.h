#pragma once

#include "platform/grid/GridSheet.h"
#include "platform/grid/PrintSettings.h"

#include <QSizeF>

#include <vector>

namespace grid {

// One printed page: the cells it holds (hidden rows and columns inside are skipped).
struct PrintPage {
    int col1 = 1;
    int col2 = 0;
    int row1 = 1;
    int row2 = 0;
    friend bool operator==(const PrintPage&, const PrintPage&) = default;
};

struct PrintLayout {
    CellRange range;              // what is printed; empty = nothing
    double scale = 1.0;           // applied to every size on the page
    std::vector<PrintPage> pages; // down first, then across
};

// Sizes on paper, in points, for a column or row of the sheet (0 when hidden).
double printColWidth(const Sheet& sheet, int col);
double printRowHeight(const Sheet& sheet, int row);

// The cells to print under the settings (range type, block, used range only).
CellRange printRange(const Sheet& sheet, const PrintSettings& settings);

// Splits the print range into pages for paper of `paper` points (orientation
// already applied); margins come from the settings.
PrintLayout paginate(const Sheet& sheet, const PrintSettings& settings, const QSizeF& paper);

// The printable area of the paper in points.
QSizeF printableSize(const PrintSettings& settings, const QSizeF& paper);

}  // namespace grid
