/*
 * Tests HeaderSort, which keeps one sort key (a column and an order) and reverses the order on
 * every click, whichever column is clicked. The first click is ascending. Sorting an fpSpread
 * moves whole rows, including hidden columns. Date cells are compared as dates and text cells
 * without regard to case. The key is shown as the header's sort arrow, which survives reloading
 * the rows and moves only when HeaderSort sorts. A parameterised suite checks click sequences, and
 * a four-row grid checks the sorting and the arrow.
 */
#include "common/HeaderSort.h"
#include "platform/grid/fpSpread.h"

#include <QHeaderView>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Order = HeaderSort::Order;

struct ClickCase {
    const char* name;
    std::vector<int> clicks;                     // header columns clicked in turn
    // After each click: the kept column and the order that click returns.
    std::vector<std::pair<int, Order>> expected;  // key 1 after each click
};

class HeaderSortClicks : public ::testing::TestWithParam<ClickCase> {};

// Every click reverses the order, even when it moves to another column.
TEST_P(HeaderSortClicks, OrderAlternatesWhicheverColumnIsClicked)
{
    const ClickCase& c = GetParam();
    HeaderSort sort;
    EXPECT_EQ(sort.order(), Order::None);
    for (size_t i = 0; i < c.clicks.size(); ++i) {
        const Order returned = sort.click(c.clicks[i]);
        EXPECT_EQ(returned, c.expected[i].second) << c.name << " click " << i;
        EXPECT_EQ(sort.column(), c.expected[i].first) << c.name << " click " << i;
        EXPECT_EQ(sort.order(), returned);
    }
}

// Each case is named after its name field in the test output.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderSortClicks,
    ::testing::Values(
        ClickCase{"SameColumnThreeTimes", {2, 2, 2},
                  {{2, Order::Ascending}, {2, Order::Descending}, {2, Order::Ascending}}},
        ClickCase{"OtherColumnContinuesTheOrder", {2, 4},
                  {{2, Order::Ascending}, {4, Order::Descending}}},
        ClickCase{"FourColumnsInTurn", {5, 3, 2, 5},
                  {{5, Order::Ascending}, {3, Order::Descending}, {2, Order::Ascending}, {5, Order::Descending}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A list like the song lists: hidden ID, title, date cells.
struct SortedGrid {
    fpSpread grid;
    SortedGrid()
    {
        grid.setMaxCols(3);
        grid.setMaxRows(4);
        // Column 3 is typed as dates, so 12/24/03 sorts before 01/05/04 although it is larger as
        // text.
        grid.setCellTypeDate(3, -1, 3, -1);
        const char* rows[][3] = {{"1", "amazing grace", "01/05/04"},
                                 {"2", "Be Thou My Vision", "12/24/03"},
                                 {"3", "Abide With Me", ""},
                                 {"4", "Come Thou Fount", "03/01/26"}};
        for (int r = 1; r <= 4; ++r)
            for (int c = 1; c <= 3; ++c)
                grid.setText(c, r, QString::fromUtf8(rows[r - 1][c - 1]));
        // The ID column is hidden, yet it must still move with its row.
        grid.setColHidden(1, true);
    }
    // The texts of one column, read from top to bottom.
    QStringList column(int c)
    {
        QStringList out;
        for (int r = 1; r <= grid.maxRows(); ++r)
            out << grid.text(c, r);
        return out;
    }
};

TEST(HeaderSortGrid, DatesSortInTimeOrderAndWholeRowsMove)
{
    SortedGrid g;
    HeaderSort sort;
    sort.sort(g.grid, 3);
    // The empty date comes first in ascending order, and 03/01/26 comes after 01/05/04.
    EXPECT_EQ(g.column(3), (QStringList{"", "12/24/03", "01/05/04", "03/01/26"}));
    EXPECT_EQ(g.column(1), (QStringList{"3", "2", "1", "4"})) << "the hidden ID moves with its row";
    // Sorting the same column again reverses it, and the empty date goes last.
    sort.sort(g.grid, 3);
    EXPECT_EQ(g.column(3), (QStringList{"03/01/26", "01/05/04", "12/24/03", ""}));
}

TEST(HeaderSortGrid, TextsSortWithoutRegardToCaseAndTheNextColumnGoesOnDescending)
{
    SortedGrid g;
    HeaderSort sort;
    // Case is ignored: "amazing grace" falls between "Abide With Me" and "Be Thou My Vision". A
    // case-sensitive order would put it last.
    sort.sort(g.grid, 2);
    EXPECT_EQ(g.column(2),
              (QStringList{"Abide With Me", "amazing grace", "Be Thou My Vision", "Come Thou Fount"}));
    // The next sort on another column continues descending, and column 2 follows the moved rows.
    sort.sort(g.grid, 3);
    EXPECT_EQ(g.column(2), (QStringList{"Come Thou Fount", "amazing grace", "Be Thou My Vision", "Abide With Me"}));
}

// The header shows the kept key as an arrow on its column; loading the rows
// again keeps key and arrow.
TEST(HeaderSortGrid, HeaderArrowFollowsTheKeptKeyAcrossReloads)
{
    SortedGrid g;
    HeaderSort sort;
    QHeaderView* header = g.grid.horizontalHeader();
    EXPECT_FALSE(header->isSortIndicatorShown()) << "no arrow before the first sort";

    sort.sort(g.grid, 2);
    EXPECT_TRUE(header->isSortIndicatorShown());
    // The header counts sections from zero, so grid column 2 is section 1.
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);

    sort.sort(g.grid, 3);
    EXPECT_EQ(header->sortIndicatorSection(), 2);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);

    // A reload as the lists do it: rows emptied, then filled anew.
    g.grid.clearRange(1, 1, -1, -1);
    g.grid.setMaxRows(0);
    g.grid.setMaxRows(2);
    g.grid.setText(2, 1, "Zion");
    g.grid.setMaxCols(3);
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), 2);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);

    // A click on the header by the user goes through the same key.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    EXPECT_EQ(header->sortIndicatorSection(), 2) << "the view alone does not move the arrow";
    // Sorting column 2 after a descending key gives ascending and moves the arrow.
    sort.sort(g.grid, 2);
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
}

}  // namespace
