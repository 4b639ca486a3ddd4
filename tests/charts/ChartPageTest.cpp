/*
 * Tests the ChartPage layouts on a GridModel. Each page is 37 columns by 42 rows, and roleOf gives
 * each row a role that decides its page-wide span and alignment. The first, added, preview and
 * cleared layouts share spans and fonts but differ in row height and some alignments. A stacked
 * page lays out rows below an existing page for the merge. Layouts act on the addressed sheet and
 * never change which sheet is active or shown.
 */
#include "charts/ChartPage.h"
#include "platform/grid/GridModel.h"

#include <gtest/gtest.h>

using grid::GridModel;
using grid::HAlign;

namespace {

// True only for a span that starts at column 1 of this row and covers exactly kColumns columns and
// one row.
bool spannedAcrossPage(const GridModel& g, int row)
{
    const auto span = g.cellSpan(1, row);
    return span && span->col == 1 && span->row == row && span->cols == ChartPage::kColumns && span->rows == 1;
}

// How one row of a page looks under each layout.
struct RowCase {
    int row;
    bool spanned;
    HAlign first;    // first page of a fresh editor
    HAlign added;    // a page made by Add Page
    HAlign preview;  // a page of the transposition preview
    HAlign cleared;  // an added page after New
};

// Short names keep each table row below on one line.
constexpr HAlign L = HAlign::Left;
constexpr HAlign C = HAlign::Center;

class ChartPageRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(ChartPageRows, SpanAndAlignmentFollowTheRowsRole)
{
    const RowCase c = GetParam();
    GridModel first;
    ChartPage::formatFirstPage(first);
    GridModel added;
    ChartPage::formatAddedPage(added);
    GridModel preview;
    ChartPage::formatPreviewPage(preview);
    GridModel cleared;
    ChartPage::formatAddedPage(cleared);
    // A cleared page is an added page after clearPage, as New leaves it.
    ChartPage::clearPage(cleared);

    // Spans are the same under every layout; only the alignments differ.
    for (const GridModel* g : {&first, &added, &preview, &cleared})
        EXPECT_EQ(spannedAcrossPage(*g, c.row), c.spanned) << "row " << c.row;
    EXPECT_EQ(first.alignment(1, c.row), c.first) << "first page, row " << c.row;
    EXPECT_EQ(added.alignment(1, c.row), c.added) << "added page, row " << c.row;
    EXPECT_EQ(preview.alignment(1, c.row), c.preview) << "preview page, row " << c.row;
    EXPECT_EQ(cleared.alignment(1, c.row), c.cleared) << "cleared page, row " << c.row;
    // A chord row's later cells read like its first.
    if (!c.spanned) {
        EXPECT_EQ(added.alignment(20, c.row), c.added) << "row " << c.row;
        EXPECT_EQ(cleared.alignment(37, c.row), c.cleared) << "row " << c.row;
    }
}

// Rows 23 and 39 are chord rows and 24 and 40 lyric rows. For example, spacer row 4 is left on a
// first page but centred elsewhere, and after New every row is centred.
INSTANTIATE_TEST_SUITE_P(
    EveryRole, ChartPageRows,
    ::testing::Values(RowCase{1, true, C, C, C, C}, RowCase{2, true, C, C, C, C}, RowCase{3, true, C, C, C, C},
                      RowCase{4, false, L, C, C, C},    // spacer: the page-wide alignment
                      RowCase{5, false, L, L, L, C},    // chord rows take the page-wide alignment after New
                      RowCase{6, true, C, C, C, C}, RowCase{23, false, L, L, L, C},
                      RowCase{24, true, C, C, C, C}, RowCase{39, false, L, L, L, C},
                      RowCase{40, true, C, C, C, C},
                      RowCase{41, true, C, L, C, C},    // first footer: left only on added pages
                      RowCase{42, true, C, C, C, C}));

TEST(ChartPage, EveryLayoutGivesThirtySevenColumnsByFortyTwoRowsOfArialTenBold)
{
    // Pairs a layout with the row height it must give: 15.0 for a first page, 14.88 for the
    // others.
    struct Layout {
        void (*format)(GridModel&);
        double rowHeight;
    };
    // formatAddedPage also takes a step callback (see the steps test), so it goes through a lambda
    // to fit void(*)(GridModel&).
    for (const Layout& l : {Layout{ChartPage::formatFirstPage, 15.0}, Layout{[](GridModel& g) { ChartPage::formatAddedPage(g); }, 14.88},
                            Layout{ChartPage::formatPreviewPage, 14.88}}) {
        GridModel g;
        l.format(g);
        EXPECT_EQ(g.maxCols(), 37);
        EXPECT_EQ(g.maxRows(), 42);
        for (int col : {1, 19, 37})
            EXPECT_DOUBLE_EQ(g.colWidth(col), 2.5);
        for (int row : {1, 5, 6, 41, 42})
            EXPECT_DOUBLE_EQ(g.rowHeight(row), l.rowHeight);
        for (int row : {1, 4, 5, 6, 41, 42}) {
            EXPECT_EQ(g.look(7, row).fontName, QStringLiteral("Arial"));
            EXPECT_DOUBLE_EQ(g.look(7, row).fontSize, 10.0);
            EXPECT_TRUE(g.bold(7, row));
        }
        // Title rows, 19 even rows from 6 to 42, and row 41.
        EXPECT_EQ(g.addressed().spans().size(), size_t(3 + 19 + 1));
    }
}

// Shape, column width, font and alignment set before are all reset. 50x60 becomes 37x42, width 9
// becomes 2.5, Courier 14 becomes Arial, and right at (3,5) becomes left.
TEST(ChartPage, AnAddedPageOverAnUsedSheetLosesItsOldLook)
{
    GridModel g;
    g.setMaxCols(50);
    g.setMaxRows(60);
    g.setFont(-1, -1, -1, -1, QStringLiteral("Courier"), 14);
    g.setAlignment(3, 5, 3, 5, HAlign::Right);
    g.setColWidth(-1, 9);
    ChartPage::formatAddedPage(g);
    EXPECT_EQ(g.maxCols(), 37);
    EXPECT_EQ(g.maxRows(), 42);
    EXPECT_DOUBLE_EQ(g.colWidth(30), 2.5);
    EXPECT_EQ(g.look(3, 5).fontName, QStringLiteral("Arial"));
    EXPECT_EQ(g.alignment(3, 5), HAlign::Left);
}

// clearPage acts on sheet 2, the addressed one, not on active sheet 1. It empties sheet 2, keeps
// its shape and restores the page-wide spans, while sheets 1 and 3 keep their text and
// left-aligned chords.
TEST(ChartPage, ClearPageEmptiesOnlyTheAddressedPageAndKeepsItsShape)
{
    GridModel g;
    g.setSheetCount(3);
    for (int sheet = 1; sheet <= 3; ++sheet) {
        g.setSheet(sheet);
        ChartPage::formatAddedPage(g);
        g.setText(1, 1, QStringLiteral("Title %1").arg(sheet));
        g.setText(4, 5, QStringLiteral("G"));
        g.setText(1, 6, QStringLiteral("Amazing grace"));
        // Row 5 is a chord row with no span in the layout, so this span must not survive
        // clearPage.
        g.addCellSpan(1, 5, 10, 1);  // a stray span the user never meant
    }
    g.setActiveSheet(1);
    g.setSheet(2);
    ChartPage::clearPage(g);

    EXPECT_EQ(g.sheetCount(), 3);
    EXPECT_EQ(g.activeSheet(), 1);
    EXPECT_EQ(g.lastDataRow(), 0);
    EXPECT_EQ(g.maxCols(), 37);
    EXPECT_EQ(g.maxRows(), 42);
    EXPECT_DOUBLE_EQ(g.rowHeight(10), 14.88);
    EXPECT_DOUBLE_EQ(g.colWidth(10), 2.5);
    EXPECT_FALSE(g.cellSpan(1, 5).has_value());
    for (int row : {1, 2, 3, 6, 40, 41, 42})
        EXPECT_TRUE(spannedAcrossPage(g, row)) << row;
    for (int sheet : {1, 3}) {
        g.setSheet(sheet);
        EXPECT_EQ(g.text(1, 1), QStringLiteral("Title %1").arg(sheet));
        EXPECT_EQ(g.text(4, 5), QStringLiteral("G"));
        EXPECT_EQ(g.alignment(4, 5), HAlign::Left);
    }
}

// Each row from 43 takes the role of row-42 within its page, so 43–45 are titles, 46 a spacer and
// 47 a chord row. Spans follow those roles, but every row is centred, chord rows included. The
// page above keeps its left chord rows.
TEST(ChartPage, AStackedPageIsLaidOutBelowTheOnesAboveWithItsChordRowsCentred)
{
    GridModel g;
    ChartPage::formatAddedPage(g);
    // Rows must already reach 84, since formatStackedPage lays out the page beginning at the given
    // row.
    g.setMaxRows(84);
    ChartPage::formatStackedPage(g, 43);

    EXPECT_EQ(g.maxCols(), 37);
    for (int row = 43; row <= 84; ++row) {
        const ChartPage::RowRole role = ChartPage::roleOf(row - 42);
        const bool spanned = role != ChartPage::RowRole::Spacer && role != ChartPage::RowRole::Chord;
        EXPECT_EQ(spannedAcrossPage(g, row), spanned) << row;
        EXPECT_EQ(g.alignment(1, row), HAlign::Center) << row;
        EXPECT_EQ(g.alignment(30, row), HAlign::Center) << row;
        EXPECT_DOUBLE_EQ(g.rowHeight(row), 14.88) << row;
        EXPECT_TRUE(g.bold(2, row)) << row;
    }
    // The page above keeps its own look.
    EXPECT_EQ(g.alignment(1, 41), HAlign::Left);
    EXPECT_EQ(g.alignment(3, 5), HAlign::Left);
}

// The callback fires as each step begins. Shape still sees the default 10 columns, while Font and
// Formats see 37, so the shape is set first.
TEST(ChartPage, AnAddedPageReportsItsStepsInOrderAsEachBegins)
{
    GridModel g;
    std::vector<std::pair<ChartPage::FormatStep, int>> steps;  // with the column count at that moment
    ChartPage::formatAddedPage(g, [&](ChartPage::FormatStep step) { steps.emplace_back(step, g.maxCols()); });
    using S = ChartPage::FormatStep;
    const std::vector<std::pair<S, int>> expected = {{S::Shape, 10}, {S::Font, 37}, {S::Formats, 37}};
    EXPECT_EQ(steps, expected);
}

TEST(ChartPage, RolesOfTheRows)
{
    using R = ChartPage::RowRole;
    const std::pair<int, R> cases[] = {{0, R::Outside}, {1, R::Title}, {3, R::Title},   {4, R::Spacer},
                                       {5, R::Chord},   {6, R::Lyric}, {39, R::Chord},  {40, R::Lyric},
                                       {41, R::FirstFooter}, {42, R::SecondFooter}, {43, R::Outside}};
    for (const auto& [row, role] : cases)
        EXPECT_EQ(ChartPage::roleOf(row), role) << row;
}

// With sheet 2 addressed and sheet 1 active, only sheet 2 is laid out; sheet 1 keeps a fresh
// GridModel's 20 rows.
TEST(ChartPage, LayoutsNeverChangeTheShownSheet)
{
    GridModel g;
    g.setSheetCount(2);
    g.setActiveSheet(1);
    g.setSheet(2);
    ChartPage::formatAddedPage(g);
    ChartPage::clearPage(g);
    EXPECT_EQ(g.activeSheet(), 1);
    EXPECT_EQ(g.sheet(), 2);
    EXPECT_EQ(g.sheetData(1).maxRows(), 20);  // the blank first sheet is untouched
}

}  // namespace
