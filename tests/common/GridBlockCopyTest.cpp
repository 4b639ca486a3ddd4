/*
 * Tests GridBlockCopy::copy, which saves a block of cells from the source grid's current sheet. It
 * then calls the caller's callback, which selects the target sheet and returns the target block,
 * and loads the saved cells there. It returns an Outcome. A save that the grid refuses shows "save
 * to buffer failed" and returns before the callback runs. A refused load shows the caller's text,
 * or a default one, and leaves the target's cells as they were.
 */
#include "common/GridBlockCopy.h"
#include "platform/grid/GridModel.h"
#include "support/ScriptedMsgBox.h"

#include <gtest/gtest.h>

namespace {

using GridBlockCopy::Block;
using GridBlockCopy::Outcome;

// Fills a sheet with a title in the top-left cell and "<title> end" in the bottom-right cell, then
// bolds the top-left. A copy can then be checked at both corners and for formatting.
void page(grid::GridModel& grid, int sheet, int cols, int rows, const QString& title)
{
    grid.setSheet(sheet);
    grid.setMaxCols(cols);
    grid.setMaxRows(rows);
    grid.setText(1, 1, title);
    grid.setText(cols, rows, title + " end");
    grid.setBold(1, 1, 1, 1, true);
}

TEST(GridBlockCopy, CopiesABlockBetweenSheetsOfTwoGrids)
{
    ScriptedMsgBox boxes;
    grid::GridModel source;
    source.setSheetCount(2);
    page(source, 2, 37, 42, "Page Two");
    grid::GridModel target;
    target.setSheetCount(3);
    page(target, 3, 37, 42, "old");

    int prepared = 0;
    // The callback itself puts the target on sheet 3, and the counter shows it runs exactly once.
    const Outcome outcome = GridBlockCopy::copy(source, {1, 1, 37, 42}, target, [&] {
        ++prepared;
        target.setSheet(3);
        return Block{1, 1, 37, 42};
    });
    EXPECT_EQ(outcome, Outcome::Copied);
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(target.text(1, 1), "Page Two");
    EXPECT_EQ(target.text(37, 42), "Page Two end");
    // Bold carries over, so formatting is copied along with the text.
    EXPECT_TRUE(target.bold(1, 1));
    EXPECT_TRUE(boxes.shown().empty());
}

// The grid refuses a block outside its sheet: nothing is loaded, the target is
// never prepared, and the caller is told to stop.
TEST(GridBlockCopy, ASaveTheGridRefusesIsReportedAndStopsBeforeTheTarget)
{
    ScriptedMsgBox boxes;
    grid::GridModel source;
    page(source, 1, 37, 42, "Page One");
    grid::GridModel target;
    page(target, 1, 37, 84, "kept");

    // Blocks reaching one row past the sheet, one column past it, starting at column 0, or ending
    // at (0, 0).
    const Block outside[] = {{1, 1, 37, 43}, {1, 1, 38, 42}, {0, 1, 37, 42}, {1, 1, 0, 0}};
    for (const Block& from : outside) {
        boxes.expect("save to buffer failed", vbOK, "Quirevale");
        bool prepared = false;
        const Outcome outcome = GridBlockCopy::copy(source, from, target, [&] {
            prepared = true;
            return Block{1, 1, 37, 42};
        });
        EXPECT_EQ(outcome, Outcome::SaveFailed);
        EXPECT_FALSE(prepared);
        boxes.verify();
    }
    // Across all four refusals the target is never touched.
    EXPECT_EQ(target.text(1, 1), "kept");
}

TEST(GridBlockCopy, ALoadTheGridRefusesIsReportedWithTheCallersText)
{
    ScriptedMsgBox boxes;
    grid::GridModel source;
    page(source, 1, 37, 50, "Long page");
    grid::GridModel target;
    page(target, 1, 37, 84, "kept");

    // A target block of another size than the saved one.
    boxes.expect("load from buffer failed");
    // The target block is 42 rows (43 to 84), while the saved block is 50 rows, so the load is
    // refused with the default text.
    EXPECT_EQ(GridBlockCopy::copy(source, {1, 1, 37, 50}, target, [] { return Block{1, 43, 37, 84}; }),
              Outcome::LoadFailed);
    boxes.verify();
    // Nothing is partly loaded.
    EXPECT_EQ(target.text(1, 43), "");
    EXPECT_EQ(target.text(1, 1), "kept");

    // A target block past the end of the sheet.
    boxes.expect("Load from buffer failed");
    // The optional last argument sets the message text. Row 99 lies past the target's 84 rows.
    EXPECT_EQ(GridBlockCopy::copy(source, {1, 1, 37, 50}, target, [] { return Block{1, 50, 37, 99}; },
                                  QStringLiteral("Load from buffer failed")),
              Outcome::LoadFailed);
    boxes.verify();
    // Only the two load messages were shown, and the second one uses the caller's text.
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[1].prompt, "Load from buffer failed");
}

}  // namespace
