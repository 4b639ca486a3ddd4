#include "common/HeaderSort.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Order = HeaderSort::Order;

struct ClickCase {
    const char* name;
    std::vector<int> clicks;                     // header columns clicked in turn
    std::vector<std::pair<int, Order>> expected;  // key 1 after each click
};

class HeaderSortClicks : public ::testing::TestWithParam<ClickCase> {};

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

}  // namespace
