#pragma once

#include "platform/grid/GridTypes.h"

#include <functional>

namespace grid {

// Where a cell's text is drawn when it may run on into empty neighbours.
// Units are the caller's (pixels on screen, points on paper).
struct OverflowExtent {
    int firstCol = 0;
    int lastCol = 0;
    double left = 0;   // the area the text may use
    double right = 0;
};

// cellLeft/cellRight: the cell's own edges. isFree(c): column c of the row is an
// empty cell that text may enter. width(c): column c's width.
OverflowExtent overflowExtent(int col, int maxCols, double cellLeft, double cellRight, double textWidth,
                              double padding, HAlign align, const std::function<bool(int)>& isFree,
                              const std::function<double(int)>& width);

}  // namespace grid
