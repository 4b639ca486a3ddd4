#pragma once

class fpSpread;

// The sort behind a click on a grid's header row, shared by every grid whose
// header sorts it. Each such grid keeps one HeaderSort: a single key slot
// (column and order) that starts with no order and survives reloading the
// grid's rows. Every header click moves the order on, whichever column is
// clicked: none -> ascending -> descending -> ascending -> ...
// So Title ascending followed by a click on Artist sorts by artist descending.
class HeaderSort {
public:
    enum class Order { None, Ascending, Descending };

    // A click on the header at `column`: key 1 takes that column and the next
    // order, which is returned.
    Order click(int column);

    // The whole command: click(column), then sort every row of the grid by key 1,
    // whole rows moving together (hidden columns too). Date cells compare as
    // dates, number cells as numbers, other texts without regard to case. The
    // grid's header shows the order as an arrow on that column; it stays, as
    // the key does, when the grid's rows are loaded again.
    void sort(fpSpread& grid, int column);

    int column() const { return column_; }
    Order order() const { return order_; }

private:
    int column_ = 0;
    Order order_ = Order::None;
};
