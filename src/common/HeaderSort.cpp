/*
 * Header-click sorting: click moves the single order slot on, and sort applies it to the grid and
 * shows the arrow.
 */
#include "common/HeaderSort.h"

#include "platform/grid/fpSpread.h"

HeaderSort::Order HeaderSort::click(int column)
{
    column_ = column;
    // Both None and Descending lead to Ascending, so the first click always sorts ascending.
    order_ = order_ == Order::Ascending ? Order::Descending : Order::Ascending;
    return order_;
}

void HeaderSort::sort(fpSpread& grid, int column)
{
    const Order order = click(column);
    const grid::SortKey key{column, order == Order::Descending ? grid::SortOrder::Descending : grid::SortOrder::Ascending};
    grid.sortRows(-1, -1, -1, -1, {key});
    grid.setSortArrow(column, key.order);
}
