/*
 * Tests copying a rectangle of cells, with their texts, formats and spans, between sheets and
 * grids through saveBlock and loadBlock. saveBlock returns an empty optional for a range outside
 * the sheet, and loadBlock returns false without writing when the target range does not match the
 * block's size or runs past the sheet. Both act on the current sheet only, so setSheet comes
 * before each call.
 */
#include "platform/grid/fpSpread.h"

#include <gtest/gtest.h>

using namespace grid;

namespace {

// Fills the current sheet as a 37-column, 42-row page: a title spanning all of row 1, a bold
// centred "G" at (5, 5) and yellow text at (7, 6).
void chartPage(GridModel& m, const QString& title)
{
    m.setMaxCols(37);
    m.setMaxRows(42);
    m.setText(1, 1, title);
    m.addCellSpan(1, 1, 37, 1);
    m.setText(5, 5, QStringLiteral("G"));
    m.setText(7, 6, QStringLiteral("Amazing grace"));
    m.setBold(5, 5, 5, 5, true);
    m.setBackColor(7, 6, 7, 6, qRgb(255, 255, 0));
    m.setAlignment(5, 5, 5, 5, HAlign::Center);
}

TEST(BlockBuffer, CopiesTextsAndFormatsToAnotherSheetOfAnotherGrid)
{
    fpSpread editor;
    editor.setSheetCount(2);
    editor.setSheet(2);
    chartPage(editor.grid(), QStringLiteral("Page Two"));

    fpSpread preview;
    preview.setSheetCount(2);
    preview.setSheet(2);
    preview.setMaxCols(37);
    preview.setMaxRows(42);

    // The whole of sheet 2 in the editor, loaded into sheet 2 of the preview.
    const std::optional<GridBlock> block = editor.saveBlock(1, 1, 37, 42);
    ASSERT_TRUE(block.has_value());
    ASSERT_TRUE(preview.loadBlock(1, 1, 37, 42, *block));
    EXPECT_EQ(preview.text(1, 1), QStringLiteral("Page Two"));
    EXPECT_EQ(preview.text(7, 6), QStringLiteral("Amazing grace"));
    EXPECT_TRUE(preview.bold(5, 5));
    EXPECT_EQ(preview.alignment(5, 5), HAlign::Center);
    EXPECT_EQ(preview.backColor(7, 6), qRgb(255, 255, 0));
    // Column 20 lies inside the title's span over columns 1 to 37.
    EXPECT_TRUE(preview.getCellSpan(20, 1));
    preview.setSheet(1);
    // Sheet 1 of the preview stays empty, since the load went only to the current sheet.
    EXPECT_EQ(preview.text(1, 1), QString());
}

TEST(BlockBuffer, MergesAPageBelowTheFirstSheet)
{
    GridModel chart;
    chart.setSheetCount(2);
    chart.setSheet(2);
    chartPage(chart, QStringLiteral("Page Two"));
    chart.setSheet(1);
    chartPage(chart, QStringLiteral("Page One"));

    chart.setSheet(2);
    const std::optional<GridBlock> block = chart.saveBlock(1, 1, chart.maxCols(), chart.maxRows());
    ASSERT_TRUE(block);
    chart.setSheet(1);
    // Growing to 84 rows leaves room for a second 42-row page; rows 43 to 84 match the block's
    // height, so (7, 6) lands at (7, 48).
    chart.setMaxRows(84);
    ASSERT_TRUE(chart.loadBlock(1, 43, 37, 84, *block));
    EXPECT_EQ(chart.text(1, 1), QStringLiteral("Page One"));
    EXPECT_EQ(chart.text(1, 43), QStringLiteral("Page Two"));
    EXPECT_EQ(chart.text(7, 48), QStringLiteral("Amazing grace"));
    EXPECT_TRUE(chart.cellSpan(30, 43).has_value());
}

TEST(BlockBuffer, LoadingOverwritesEmptyCellsToo)
{
    GridModel source;
    source.setMaxCols(2);
    source.setMaxRows(2);
    source.setText(1, 1, QStringLiteral("a"));
    GridModel target;
    target.setMaxCols(2);
    target.setMaxRows(2);
    target.setText(2, 2, QStringLiteral("old"));
    target.setBackColor(2, 2, 2, 2, qRgb(1, 2, 3));
    ASSERT_TRUE(target.loadBlock(1, 1, 2, 2, *source.saveBlock(1, 1, 2, 2)));
    // Empty source cells are copied too: the old text is cleared and the colour goes back to
    // white.
    EXPECT_EQ(target.text(2, 2), QString());
    EXPECT_EQ(target.backColor(2, 2), qRgb(255, 255, 255));
    EXPECT_EQ(target.text(1, 1), QStringLiteral("a"));
}

// A range as (col, row, col2, row2), named for the failure message.
struct BlockCase {
    const char* name;
    int col, row, col2, row2;
};

class SaveOutside : public ::testing::TestWithParam<BlockCase> {};

TEST_P(SaveOutside, Fails)
{
    const BlockCase c = GetParam();
    GridModel m;
    m.setMaxCols(37);
    m.setMaxRows(42);
    EXPECT_FALSE(m.saveBlock(c.col, c.row, c.col2, c.row2).has_value()) << c.name;
}

// On a 37 by 42 sheet, column 38, row 43, row 0, col2 before col and -1 bounds all fail.
INSTANTIATE_TEST_SUITE_P(Cases, SaveOutside,
                         ::testing::Values(BlockCase{"beyond the columns", 1, 1, 38, 42},
                                           BlockCase{"beyond the rows", 1, 1, 37, 43},
                                           BlockCase{"header row", 1, 0, 37, 42},
                                           BlockCase{"reversed", 5, 5, 4, 5},
                                           BlockCase{"all columns marker", -1, 1, -1, 42}));

class LoadMismatch : public ::testing::TestWithParam<BlockCase> {};

TEST_P(LoadMismatch, FailsAndLeavesTheTargetAsItWas)
{
    const BlockCase c = GetParam();
    GridModel source;
    source.setMaxCols(37);
    source.setMaxRows(42);
    source.setText(1, 1, QStringLiteral("new"));
    const GridBlock block = *source.saveBlock(1, 1, 37, 42);
    GridModel target;
    target.setMaxCols(37);
    target.setMaxRows(84);
    target.setText(1, 1, QStringLiteral("old"));
    EXPECT_FALSE(target.loadBlock(c.col, c.row, c.col2, c.row2, block)) << c.name;
    // The failed load wrote nothing.
    EXPECT_EQ(target.text(1, 1), QStringLiteral("old"));
}

// The block is 37 by 42 and the target 37 by 84: 41 rows, 38 columns, rows 50 to 91 past row 84,
// and the 36 columns from 2 to 37 all fail.
INSTANTIATE_TEST_SUITE_P(Cases, LoadMismatch,
                         ::testing::Values(BlockCase{"one row short", 1, 1, 37, 41},
                                           BlockCase{"one column more", 1, 1, 38, 42},
                                           BlockCase{"past the end", 1, 50, 37, 91},
                                           BlockCase{"shifted width", 2, 1, 37, 42}));

}  // namespace
