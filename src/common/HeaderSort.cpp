#include "common/HeaderSort.h"

HeaderSort::Order HeaderSort::next(Order order)
{
    return order == Order::Ascending ? Order::Descending : Order::Ascending;
}

HeaderSort::Order HeaderSort::click(int column)
{
    column_ = column;
    order_ = next(order_);
    return order_;
}
