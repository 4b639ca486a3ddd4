/*
 * Tests that formats set on a whole column, row or sheet, written with -1 as the range bound,
 * belong to that column or row and reach cells created later. A cell's value resolves from the
 * sheet default, then the column, then the row, then its own override. Cutting the row count drops
 * cell overrides and row formats but keeps column formats. The checks go through the grid model,
 * the Qt view model, the HTML export, the block buffer and the snapshot file.
 */
#include "platform/grid/HtmlExport.h"
#include "platform/grid/SnapshotFile.h"
#include "platform/grid/fpSpread.h"

#include <QColor>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace grid;

namespace {

// --- A format on a whole column (or row) belongs to the column (row): rows
// (columns) that come later have it too.

struct ColumnFormatCase {
    // Used to build the generated test names.
    const char* name;
    std::function<void(GridModel&)> apply;          // on column 2, every row
    // Checks that the format holds on the given row of column 2.
    std::function<bool(const GridModel&, int row)> holds;
};

// Each entry sets one format on column 2 with -1 for the rows, meaning every row.
const ColumnFormatCase columnFormats[] = {
    {"DateType",
     [](GridModel& m) { m.setCellTypeDate(2, -1, 2, -1, DateYear::TwoDigit, QDate(1990, 1, 1), QDate(2100, 12, 31)); },
     [](const GridModel& m, int r) { return m.cellType(2, r) == CellType::Date && m.look(2, r).dateMin == QDate(1990, 1, 1); }},
    {"ComboType",
     [](GridModel& m) { m.setCellTypeCombo(2, -1, 2, -1, QStringLiteral("Current\tPast\t")); },
     [](const GridModel& m, int r) { return m.comboItems(2, r) == QStringLiteral("Current\tPast\t"); }},
    {"BackColour",
     [](GridModel& m) { m.setBackColor(2, -1, 2, -1, qRgb(255, 255, 180)); },
     [](const GridModel& m, int r) { return m.backColor(2, r) == qRgb(255, 255, 180); }},
    {"Bold",
     [](GridModel& m) { m.setBold(2, -1, 2, -1, true); },
     [](const GridModel& m, int r) { return m.bold(2, r); }},
    {"Border",
     [](GridModel& m) { m.setBorder(2, -1, 2, -1, BorderLeft | BorderRight); },
     [](const GridModel& m, int r) { return m.look(2, r).borders == (BorderLeft | BorderRight); }},
};

struct RowsComeCase {
    const char* name;
    std::function<void(GridModel&)> addRows;  // leaves the sheet with 4 rows
};

// Four ways of growing the sheet from zero rows to four, each of which must carry the column
// format onto the new rows.
const RowsComeCase waysRowsCome[] = {
    {"RowCountSet", [](GridModel& m) { m.setMaxRows(4); }},
    {"AppendedOneByOne",
     [](GridModel& m) {
         for (int i = 0; i < 4; ++i)
             m.setMaxRows(m.maxRows() + 1);
     }},
    {"EmptiedAndRefilled",
     [](GridModel& m) {
         m.setMaxRows(4);
         m.setMaxRows(0);
         m.setMaxRows(4);
     }},
    {"Inserted",
     [](GridModel& m) {
         m.setMaxRows(1);
         m.setText(1, 1, QStringLiteral("x"));
         m.insertRows(1, 3);  // grows: the text may not fall off
     }},
};

// Crosses every format with every way rows come, 5 by 4 giving 20 cases named format_way.
class ColumnFormatOnEmptySheet
    : public ::testing::TestWithParam<std::tuple<ColumnFormatCase, RowsComeCase>> {};

TEST_P(ColumnFormatOnEmptySheet, ReachesRowsAddedLater)
{
    const auto& [format, rows] = GetParam();
    GridModel m;
    m.setMaxCols(3);
    // The format is applied while the sheet has no rows at all.
    m.setMaxRows(0);
    format.apply(m);
    rows.addRows(m);
    ASSERT_EQ(m.maxRows(), 4);
    for (int r = 1; r <= 4; ++r)
        EXPECT_TRUE(format.holds(m, r)) << "row " << r;
    // Columns 1 and 3 look alike, and column 2 differs from them.
    EXPECT_EQ(m.look(1, 2), m.look(3, 2));  // only column 2 has it
    EXPECT_NE(m.look(1, 2), m.look(2, 2));
}

INSTANTIATE_TEST_SUITE_P(All, ColumnFormatOnEmptySheet,
                         ::testing::Combine(::testing::ValuesIn(columnFormats), ::testing::ValuesIn(waysRowsCome)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

TEST(ColumnFormat, DateColumnSetOnAnEmptySheetSortsItsRowsAsDates)
{
    fpSpread grid;
    grid.setMaxCols(2);
    grid.setMaxRows(0);
    grid.setCellTypeDate(2, -1, 2, -1, DateYear::TwoDigit, QDate(1990, 1, 1), QDate(2100, 12, 31));
    const QStringList typed{"1/2/2026", "12/25/05", "3/1/1999"};
    for (const QString& date : typed) {
        grid.setMaxRows(grid.maxRows() + 1);
        grid.setText(1, grid.maxRows(), date);
        // Column 1 keeps the typed text as plain text, so the sort order can be read from it.
        EXPECT_TRUE(grid.setText(2, grid.maxRows(), date)) << date.toStdString();
    }
    EXPECT_EQ(grid.text(2, 1), QStringLiteral("01/02/26"));  // the date cell's own form
    EXPECT_FALSE(grid.setText(2, 1, QStringLiteral("not a date")));

    // Sorting column 2 as dates gives 1999, then the "05" date, then 2026; compared as strings,
    // "1/2/2026" would come first.
    grid.sortRows(-1, -1, -1, -1, {SortKey{2, SortOrder::Ascending}});
    EXPECT_EQ(grid.text(1, 1), QStringLiteral("3/1/1999"));
    EXPECT_EQ(grid.text(1, 2), QStringLiteral("12/25/05"));
    EXPECT_EQ(grid.text(1, 3), QStringLiteral("1/2/2026"));
}

TEST(ColumnFormat, BackColourSetBeforeRowsAreAppendedShowsOnTheNewRows)
{
    fpSpread grid;
    grid.setMaxCols(3);
    grid.setMaxRows(0);
    grid.setBackColor(2, -1, 2, -1, qRgb(204, 255, 204));
    for (int r = 1; r <= 3; ++r) {
        grid.setMaxRows(r);
        grid.setText(2, r, QStringLiteral("Song %1").arg(r));
    }
    // The Qt model is zero-based, so index(2, 1) is grid row 3, column 2, and index(2, 0) is
    // column 1.
    const QAbstractItemModel* view = grid.model();
    EXPECT_EQ(view->data(view->index(2, 1), Qt::BackgroundRole).value<QColor>(), QColor(204, 255, 204));
    EXPECT_EQ(view->data(view->index(2, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));

    // The HTML export and the block buffer see it as well.
    const QString html = QString::fromUtf8(HtmlExport::page(grid.grid().addressed(), 1, 1, 3, 3));
    // One BGCOLOR for each of rows 1 to 3 in column 2.
    EXPECT_EQ(html.count(QStringLiteral("BGCOLOR=\"#CCFFCC\"")), 3);
    const std::optional<GridBlock> block = grid.saveBlock(2, 3, 2, 3);
    ASSERT_TRUE(block.has_value());
    // The block holds the single cell (2, 3).
    EXPECT_EQ(block->cells[0].look.backColor, qRgb(204, 255, 204));
}

TEST(ColumnFormat, RowCountZeroAndBackKeepsTheColumnsTypeAndFormatButDropsCellOverrides)
{
    GridModel m;
    m.setMaxCols(3);
    m.setMaxRows(5);
    m.setCellTypeDate(2, -1, 2, -1);
    m.setBackColor(2, -1, 2, -1, qRgb(1, 2, 3));
    // Cell (2, 3) gets its own plain type, colour and text on top of the column's Date type and
    // colour.
    m.setCellTypePlain(2, 3, 2, 3);
    m.setBackColor(2, 3, 2, 3, qRgb(9, 9, 9));
    m.setText(2, 3, QStringLiteral("Set List For:"));

    // Emptying and refilling drops the cell's overrides and text, so it falls back to the column's
    // Date type and colour and refuses the label.
    m.setMaxRows(0);
    m.setMaxRows(5);

    EXPECT_EQ(m.text(2, 3), QString());
    EXPECT_EQ(m.cellType(2, 3), CellType::Date);
    EXPECT_EQ(m.backColor(2, 3), qRgb(1, 2, 3));
    EXPECT_FALSE(m.setText(2, 3, QStringLiteral("Set List For:")));
    EXPECT_TRUE(m.setText(2, 3, QStringLiteral("3/1/2026")));
    EXPECT_EQ(m.text(2, 3), QStringLiteral("03/01/26"));
}

TEST(ColumnFormat, ACellsOwnFormatOverridesItsColumns)
{
    GridModel m;
    m.setMaxCols(3);
    m.setMaxRows(0);
    m.setCellTypeDate(2, -1, 2, -1);
    m.setBackColor(2, -1, 2, -1, qRgb(255, 0, 0));
    m.setMaxRows(4);
    // Row 1's own plain type lets it take a label, while row 2 keeps the column's Date type and
    // colour.
    m.setCellTypePlain(2, 1, 2, 1);
    m.setBackColor(2, 1, 2, 1, qRgb(0, 0, 255));

    EXPECT_TRUE(m.setText(2, 1, QStringLiteral("Set List For:")));
    EXPECT_EQ(m.backColor(2, 1), qRgb(0, 0, 255));
    EXPECT_EQ(m.cellType(2, 2), CellType::Date);
    EXPECT_EQ(m.backColor(2, 2), qRgb(255, 0, 0));
}

// Sheet default, then column, then row, then the cell's own.
TEST(ColumnFormat, LayersResolveSheetThenColumnThenRowThenCell)
{
    GridModel m;
    m.setMaxCols(3);
    m.setMaxRows(3);
    // -1 in every bound sets the sheet default; -1 in the columns alone sets a row.
    m.setBackColor(-1, -1, -1, -1, qRgb(1, 1, 1));
    m.setBackColor(2, -1, 2, -1, qRgb(2, 2, 2));
    m.setBackColor(-1, 3, -1, 3, qRgb(3, 3, 3));
    m.setBackColor(2, 3, 2, 3, qRgb(4, 4, 4));

    // (1, 1) has only the sheet default, (2, 1) the column's, (1, 3) the row's, and at (2, 3) the
    // cell's own wins over row 3 and column 2.
    EXPECT_EQ(m.backColor(1, 1), qRgb(1, 1, 1));
    EXPECT_EQ(m.backColor(2, 1), qRgb(2, 2, 2));
    EXPECT_EQ(m.backColor(1, 3), qRgb(3, 3, 3));
    EXPECT_EQ(m.backColor(2, 3), qRgb(4, 4, 4));
}

TEST(RowFormat, RowFormatSetBeforeItsColumnsExistReachesColumnsAddedLater)
{
    GridModel m;
    m.setMaxCols(0);
    m.setMaxRows(3);
    m.setBold(-1, 2, -1, 2, true);
    m.setBackColor(-1, 2, -1, 2, qRgb(238, 232, 216));
    m.setMaxCols(4);
    // Four columns plus one inserted at column 1 gives five, all carrying row 2's format.
    m.insertCols(1, 1);
    for (int c = 1; c <= 5; ++c) {
        EXPECT_TRUE(m.bold(c, 2)) << c;
        EXPECT_EQ(m.backColor(c, 2), qRgb(238, 232, 216)) << c;
        EXPECT_FALSE(m.bold(c, 1)) << c;
    }

    // A row's format goes with its row.
    m.setMaxRows(1);
    m.setMaxRows(3);
    EXPECT_FALSE(m.bold(1, 2));
}

TEST(ColumnFormat, InsertedDeletedAndSortedRowsKeepTheColumnsFormat)
{
    GridModel m;
    m.setMaxCols(2);
    m.setMaxRows(0);
    // Column 1 is numeric, so the sort compares numbers.
    m.setCellTypeNumber(1, -1, 1, -1);
    m.setBackColor(2, -1, 2, -1, qRgb(10, 20, 30));
    m.setMaxRows(4);
    // Rows 1 to 4 get 40, 30, 20 and 10.
    for (int r = 1; r <= 4; ++r)
        m.setText(1, r, QString::number(50 - r * 10));
    m.setBackColor(2, 4, 2, 4, qRgb(99, 99, 99));  // goes with its row's text "10"

    // The inserted row 2 takes the column's type and colour.
    m.insertRows(2, 1);
    EXPECT_EQ(m.cellType(1, 2), CellType::Number);
    EXPECT_EQ(m.backColor(2, 2), qRgb(10, 20, 30));
    // After the delete, row 5 still exists and is checked below, with column 1's number type.
    m.deleteRows(1, 1);
    EXPECT_EQ(m.cellType(1, 5), CellType::Number);

    // Empty rows sort first, then 10, 20 and 30; the override colour moves with "10" to row 3.
    m.sortRows(-1, -1, -1, -1, {SortKey{1, SortOrder::Ascending}});
    EXPECT_EQ(m.text(1, 3), QStringLiteral("10"));  // after the two empty rows
    EXPECT_EQ(m.backColor(2, 3), qRgb(99, 99, 99));
    for (int r : {1, 2, 4, 5})
        EXPECT_EQ(m.backColor(2, r), qRgb(10, 20, 30)) << r;
}

TEST(ColumnFormat, SpannedCellsShowTheirAnchorsColumnFormat)
{
    GridModel m;
    m.setMaxCols(3);
    m.setMaxRows(0);
    // Bold is set on column 1 before any rows exist.
    m.setBold(1, -1, 1, -1, true);
    m.setMaxRows(2);
    m.setText(1, 1, QStringLiteral("Whole row"));
    m.addCellSpan(1, 1, 3, 1);
    // The span anchored at (1, 1) over three columns is exported as one cell with COLSPAN=3 and
    // the anchor's bold style.
    const QString html = QString::fromUtf8(HtmlExport::page(m.addressed(), 1, 1, 3, 2));
    EXPECT_TRUE(html.contains(QRegularExpression(QStringLiteral("<TD COLSPAN=3[^>]*font-weight:bold[^>]*>Whole row</TD>"))));
}

// --- Borders on a whole column, row or sheet: every cell keeps its other edges.

TEST(ColumnFormat, WholeColumnAndRowBordersCombineWithEachCellsEdges)
{
    GridModel m;
    m.setMaxCols(3);
    m.setMaxRows(3);
    // The cell's own top edge and the column's right edge add up on (2, 2).
    m.setBorder(2, 2, 2, 2, BorderTop);
    m.setBorder(2, -1, 2, -1, BorderRight);
    EXPECT_EQ(m.look(2, 2).borders, BorderTop | BorderRight);
    EXPECT_EQ(m.look(2, 3).borders, BorderRight);

    m.setBorder(-1, 3, -1, 3, BorderBottom);
    EXPECT_EQ(m.look(2, 3).borders, BorderRight | BorderBottom);
    EXPECT_EQ(m.look(1, 3).borders, BorderBottom);

    // The sheet-wide left edge joins every cell's other edges.
    m.setBorder(-1, -1, -1, -1, BorderLeft);
    EXPECT_EQ(m.look(2, 2).borders, BorderLeft | BorderTop | BorderRight);
    EXPECT_EQ(m.look(1, 1).borders, BorderLeft);

    // Clearing right and top on the whole column also removes the top edge set on (2, 2) itself,
    // leaving the sheet's left edge; row 3's bottom edge stays on (2, 3).
    m.setBorder(2, -1, 2, -1, BorderRight | BorderTop, false);
    EXPECT_EQ(m.look(2, 2).borders, BorderLeft);
    EXPECT_EQ(m.look(2, 3).borders, BorderLeft | BorderBottom);

    // The new row 4 gets only the sheet's left edge, since column 2's right edge was cleared.
    m.setMaxRows(4);
    EXPECT_EQ(m.look(2, 4).borders, BorderLeft);
    EXPECT_EQ(m.look(3, 4).borders, BorderLeft);
}

// --- Files

TEST(ColumnFormat, SnapshotRoundTripKeepsColumnAndRowFormatsOfAnEmptySheet)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("list.qvs"));
    {
        GridModel m;
        m.setMaxCols(5);
        m.setMaxRows(0);
        // An empty sheet carrying only column formats is saved.
        m.setCellTypeDate(5, -1, 5, -1, DateYear::TwoDigit, QDate(1990, 1, 1), QDate(2100, 12, 31));
        m.setBackColor(2, -1, 2, -1, qRgb(204, 255, 204));
        m.setBorder(3, -1, 3, -1, BorderBottom);
        ASSERT_TRUE(SnapshotFile::save(m, file));
    }
    GridModel loaded;
    ASSERT_TRUE(SnapshotFile::load(loaded, file));
    // It loads with no rows; growing to two rows must show each saved column format, while column
    // 4 stays plain.
    EXPECT_EQ(loaded.maxRows(), 0);
    loaded.setMaxRows(2);
    EXPECT_EQ(loaded.cellType(5, 2), CellType::Date);
    EXPECT_EQ(loaded.look(5, 2).dateMax, QDate(2100, 12, 31));
    EXPECT_EQ(loaded.backColor(2, 2), qRgb(204, 255, 204));
    EXPECT_EQ(loaded.look(3, 1).borders, BorderBottom);
    EXPECT_EQ(loaded.cellType(4, 1), CellType::Plain);
}

}  // namespace
