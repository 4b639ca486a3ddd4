#include "platform/grid/CellLayout.h"

namespace grid {

OverflowExtent overflowExtent(int col, int maxCols, double cellLeft, double cellRight, double textWidth,
                              double padding, HAlign align, const std::function<bool(int)>& isFree,
                              const std::function<double(int)>& width)
{
    OverflowExtent e{col, col, cellLeft, cellRight};
    double need = textWidth + 2 * padding - (cellRight - cellLeft);
    if (need <= 0)
        return e;
    auto growRight = [&](double amount) {
        while (amount > 0 && e.lastCol < maxCols && isFree(e.lastCol + 1)) {
            ++e.lastCol;
            const double w = width(e.lastCol);
            e.right += w;
            amount -= w;
        }
    };
    auto growLeft = [&](double amount) {
        while (amount > 0 && e.firstCol > 1 && isFree(e.firstCol - 1)) {
            --e.firstCol;
            const double w = width(e.firstCol);
            e.left -= w;
            amount -= w;
        }
    };
    switch (align) {
    case HAlign::Left:
        growRight(need);
        break;
    case HAlign::Right:
        growLeft(need);
        break;
    case HAlign::Center:
        growRight(need / 2);
        growLeft(need / 2);
        break;
    }
    return e;
}

}  // namespace grid
