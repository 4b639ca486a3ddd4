/*
 * Tests the grid model and its widget through their public calls: typed cell text and its refusal,
 * row and sheet counts, formats kept per cell, row, column or sheet, spans, page breaks, sorting,
 * and the widget's signals, view sync and layout. Cells are addressed as (column, row) from 1,
 * with -1 standing for a whole column, a whole row or the sheet, and row 0 as the header row. The
 * view's model indexes are (row − 1, column − 1), so index(1, 0) is column 1, row 2. GridModel
 * keeps the shown sheet and the addressed sheet apart, and several tests check that one moves
 * without the other. Encoded snapshots serve as whole-state comparisons.
 */
#include "platform/grid/GridModel.h"
#include "platform/grid/SnapshotFile.h"
#include "platform/grid/fpSpread.h"

#include <QApplication>
#include <QComboBox>
#include <QMimeData>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "support/ScriptedMsgBox.h"

using namespace grid;

namespace {

// --- Date cells

struct DateCase {
    // Text handed to setText, as a user or a file would give it.
    const char* typed;
    // Whether the cell shows the year with two or four digits; this decides both the stored form
    // and which years fit.
    DateYear year;
    const char* stored;  // "" = refused, the cell keeps what it held
};

// Parameterised over the cases listed below; each case runs on a fresh 2 by 2 model.
class DateCellText : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateCellText, HoldsTheDateFormOrRefuses)
{
    const DateCase c = GetParam();
    GridModel m;
    m.setMaxCols(2);
    m.setMaxRows(2);
    // Every case uses the range 1990-01-01 to 2100-12-31. With two-digit years the cases show a
    // read-back window of 1990 to 2089, so "12/31/89" is taken as 2089. Dates after 2089 are
    // refused even though the range allows them.
    m.setCellTypeDate(1, 1, 1, 1, c.year, QDate(1990, 1, 1), QDate(2100, 12, 31));
    const bool accepted = m.setText(1, 1, QString::fromUtf8(c.typed));
    // setText's result must match whether a stored form is expected, so every refused case must
    // also return false.
    EXPECT_EQ(accepted, *c.stored != 0) << c.typed;
    // A refused text leaves the cell empty here, because each case starts from a blank cell.
    EXPECT_EQ(m.text(1, 1), QString::fromUtf8(c.stored)) << c.typed;
}

// Two-digit forms pad the month and day and cut the year: "6/12/2005" is stored as "06/12/05". A
// four-digit year such as 2090, which two digits could not carry, is kept in the four-digit form.
// Impossible days ("02/30"), plain words and ISO dashes are all refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateCellText,
    ::testing::Values(DateCase{"6/12/2005", DateYear::TwoDigit, "06/12/05"},
                      DateCase{"06/12/05", DateYear::TwoDigit, "06/12/05"},
                      DateCase{"1/5/04", DateYear::FourDigit, "01/05/2004"},
                      DateCase{"12/31/89", DateYear::TwoDigit, "12/31/89"},   // 2089, inside the range
                      DateCase{"12/31/1989", DateYear::TwoDigit, ""},         // before the range
                      DateCase{"01/01/2101", DateYear::TwoDigit, ""},         // after the range
                      DateCase{"01/01/2090", DateYear::TwoDigit, ""},         // would read back as 1990
                      DateCase{"01/01/2090", DateYear::FourDigit, "01/01/2090"},
                      DateCase{"02/30/05", DateYear::TwoDigit, ""},
                      DateCase{"Set List For:", DateYear::TwoDigit, ""},
                      DateCase{"2005-06-12", DateYear::TwoDigit, ""}));

// The date range here is the model's default, since only the cells are given; an empty text counts
// as accepted and clears the cell instead of being refused as a non-date.
TEST(GridModel, EmptyTextClearsADateCell)
{
    GridModel m;
    m.setCellTypeDate(2, 1, 2, 1);
    ASSERT_TRUE(m.setText(2, 1, QStringLiteral("03/01/26")));
    EXPECT_TRUE(m.setText(2, 1, QString()));
    EXPECT_EQ(m.text(2, 1), QString());
}

TEST(GridModel, NumberCellRefusesText)
{
    GridModel m;
    // A row of -1 makes the whole of column 1 a number cell, so rows 3 and 4 are both covered
    // without naming them.
    m.setCellTypeNumber(1, -1, 1, -1);
    EXPECT_TRUE(m.setText(1, 3, QStringLiteral("12")));
    EXPECT_FALSE(m.setText(1, 4, QStringLiteral("twelve")));
    EXPECT_EQ(m.text(1, 4), QString());
}

TEST(GridModel, ComboKeepsATextNotInItsList)
{
    GridModel m;
    // Items are tab-separated with a trailing tab; the range is column 1, rows 5 to 9.
    m.setCellTypeCombo(1, 5, 1, 9, QStringLiteral("Hymns\tPraise\t"));
    // A combo cell takes any text, so a value that has left its list survives a reload.
    EXPECT_TRUE(m.setText(1, 5, QStringLiteral("Gone Category")));
    EXPECT_EQ(m.text(1, 5), QStringLiteral("Gone Category"));
    // Row 7 is inside the range and row 4 is outside it, which checks both edges of the type's
    // reach.
    EXPECT_EQ(m.cellType(1, 7), CellType::Combo);
    EXPECT_EQ(m.comboItems(1, 9), QStringLiteral("Hymns\tPraise\t"));
    EXPECT_EQ(m.cellType(1, 4), CellType::Plain);
}

// --- Counts, defaults and overrides

TEST(GridModel, RowCountZeroDropsTextsOverridesAndSpansButKeepsDefaults)
{
    // Each setting below is placed in a different scope (sheet, column, cell, row, span, row
    // height, header text) so the later checks can tell which ones a row count of zero keeps.
    GridModel m;
    m.setMaxCols(3);
    m.setMaxRows(5);
    m.setText(2, 0, QStringLiteral("Title"));
    m.setBold(-1, -1, -1, -1, true);                 // sheet default
    m.setBackColor(1, -1, 1, -1, qRgb(1, 2, 3));     // column default
    m.setColWidth(2, 19.5);
    m.setText(2, 2, QStringLiteral("Amazing Grace"));
    m.setBackColor(2, 2, 2, 2, qRgb(204, 255, 204)); // cell override
    m.setRowHeight(3, 30);
    m.setBold(-1, 4, -1, 4, false);                  // row override
    m.addCellSpan(1, 1, 3, 1);

    // Going down to zero rows and back up to five must not bring back anything that belonged to
    // rows. Sheet and column defaults, column widths and header row 0 hold no row, so they stay.
    m.setMaxRows(0);
    m.setMaxRows(5);

    EXPECT_EQ(m.text(2, 2), QString());
    EXPECT_EQ(m.backColor(2, 2), qRgb(255, 255, 255));
    EXPECT_EQ(m.rowHeight(3), kDefaultRowHeight);
    // The row-4 override to not bold went with its row, so the sheet default of bold shows again.
    EXPECT_TRUE(m.bold(2, 4));
    EXPECT_FALSE(m.cellSpan(2, 1).has_value());
    EXPECT_TRUE(m.bold(3, 5));
    EXPECT_EQ(m.backColor(1, 5), qRgb(1, 2, 3));
    EXPECT_EQ(m.colWidth(2), 19.5);
    EXPECT_EQ(m.text(2, 0), QStringLiteral("Title"));
}

TEST(GridModel, AppendingARowKeepsTheOthers)
{
    GridModel m;
    // Starts from an empty sheet, so each pass grows the count by exactly one: 1, 2, 3.
    m.setMaxRows(0);
    for (int i = 1; i <= 3; ++i) {
        m.setMaxRows(m.maxRows() + 1);
        m.setText(1, i, QString::number(i));
    }
    EXPECT_EQ(m.maxRows(), 3);
    EXPECT_EQ(m.text(1, 1), QStringLiteral("1"));
    EXPECT_EQ(m.text(1, 3), QStringLiteral("3"));
}

TEST(GridModel, TextOutsideTheSheetIsRefused)
{
    GridModel m;
    m.setMaxCols(2);
    m.setMaxRows(2);
    // Column 3 and row 3 are one past a 2 by 2 sheet, and -1 is a whole-column marker that setText
    // does not take; all three are refused.
    EXPECT_FALSE(m.setText(3, 1, QStringLiteral("x")));
    EXPECT_FALSE(m.setText(1, 3, QStringLiteral("x")));
    EXPECT_FALSE(m.setText(-1, 1, QStringLiteral("x")));
    EXPECT_EQ(m.text(3, 1), QString());
}

TEST(GridModel, RowTextsAreWrittenAsSetTextWritesEachCell)
{
    GridModel m;
    m.setMaxCols(4);
    m.setMaxRows(3);
    // Column 3 becomes a date cell on every row, so setRowTexts has to apply the same typing rules
    // that setText applies to each cell.
    m.setCellTypeDate(3, -1, 3, -1);
    auto row = [&m](int r) {
        return QStringList{m.text(1, r), m.text(2, r), m.text(3, r), m.text(4, r)};
    };

    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
    const QString date = QString::fromLatin1("03/01/26");
    // Writes columns 1 to 4 of row 2 from column 1 onward; an empty string counts as an accepted
    // write.
    EXPECT_TRUE(m.setRowTexts(1, 2, {"7", "Amazing Grace", date, ""}));
    EXPECT_EQ(row(2), (QStringList{"7", "Amazing Grace", "03/01/26", ""}));
    // The whole row gives one dataChanged notice whose corners are the first and last cells
    // written, index(1, 0) to index(1, 3).
    ASSERT_EQ(changed.count(), 1) << "one notice for the row";
    EXPECT_EQ(changed[0][0].toModelIndex(), m.index(1, 0));
    EXPECT_EQ(changed[0][1].toModelIndex(), m.index(1, 3));
    // QString is implicitly shared, so sharing with the argument shows the model stored the given
    // object instead of rebuilding a text that was already in its form.
    EXPECT_TRUE(m.text(3, 2).isSharedWith(date)) << "a date already in its form is kept as given";

    // Starts at column 2, so column 1 of row 3 stays empty, and "6/12/2005" lands in the date
    // column as "06/12/05".
    EXPECT_TRUE(m.setRowTexts(2, 3, {"Be Thou", "6/12/2005"}));
    EXPECT_EQ(row(3), (QStringList{"", "Be Thou", "06/12/05", ""}));
    // The cells before the refused one are written anyway. Only the date cell keeps its earlier
    // text, and the call returns false.
    EXPECT_FALSE(m.setRowTexts(1, 3, {"8", "Be Still", "not a date"})) << "a refused text fails the write";
    EXPECT_EQ(row(3), (QStringList{"8", "Be Still", "06/12/05", ""})) << "the refused cell keeps its text";
    // Starting at column 3 of a 4-column sheet, the third text falls past the end. The first two
    // are still written and the call reports failure.
    EXPECT_FALSE(m.setRowTexts(3, 1, {"01/01/26", "x", "past the last column"}));
    EXPECT_EQ(row(1), (QStringList{"", "", "01/01/26", "x"}));
    // Row 4 is past a 3-row sheet; the write fails and the sheet does not grow to take it.
    EXPECT_FALSE(m.setRowTexts(1, 4, {"past the last row"}));
    EXPECT_EQ(m.maxRows(), 3);

    QSignalSpy headers(&m, &QAbstractItemModel::headerDataChanged);
    // Row 0 is the header row, so these writes are reported as headerDataChanged rather than
    // dataChanged. The test expects one notice for each of the two header cells.
    EXPECT_TRUE(m.setRowTexts(1, 0, {"ID", "Title"}));
    EXPECT_EQ(m.text(2, 0), QStringLiteral("Title"));
    EXPECT_EQ(headers.count(), 2);
}

TEST(GridModel, BackColourIsExactRgb)
{
    GridModel m;
    // The colour must come back exact per channel, not rounded; (3,3) is outside the range and
    // reads the white default.
    m.setBackColor(1, 1, 2, 2, qRgb(238, 232, 216));
    EXPECT_EQ(qRed(m.backColor(2, 2)), 238);
    EXPECT_EQ(qGreen(m.backColor(2, 2)), 232);
    EXPECT_EQ(qBlue(m.backColor(2, 2)), 216);
    EXPECT_EQ(m.backColor(3, 3), qRgb(255, 255, 255));
}

TEST(GridModel, ColumnFormatClearsTheSameFieldOnItsCells)
{
    GridModel m;
    // A cell override is set first, then the column default for the same field. The column call
    // clears the field on the column's cells, so (2,3) reads Center.
    m.setAlignment(2, 3, 2, 3, HAlign::Right);
    m.setAlignment(2, -1, 2, -1, HAlign::Center);
    EXPECT_EQ(m.alignment(2, 3), HAlign::Center);
    // A cell override set after the column default wins again, and only for that cell.
    m.setAlignment(2, 3, 2, 3, HAlign::Left);
    EXPECT_EQ(m.alignment(2, 3), HAlign::Left);
    EXPECT_EQ(m.alignment(2, 4), HAlign::Center);
}

TEST(GridModel, BordersAddPerEdge)
{
    GridModel m;
    // Edges are flags: each call ORs its edge onto the cells of its range. (2,3) lies in both
    // ranges and gets both edges, while clearing removes only the named edge.
    m.setBorder(1, 3, 4, 3, BorderTop);
    m.setBorder(1, 3, 3, 19, BorderRight);
    EXPECT_EQ(m.look(2, 3).borders, BorderTop | BorderRight);
    EXPECT_EQ(m.look(4, 3).borders, BorderTop);
    EXPECT_EQ(m.look(2, 10).borders, BorderRight);
    m.setBorder(2, 3, 2, 3, BorderTop, false);
    EXPECT_EQ(m.look(2, 3).borders, BorderRight);
}

// --- Sheets

TEST(GridModel, ShownAndAddressedSheetsAreIndependent)
{
    GridModel m;
    m.setSheetCount(3);
    // Shows sheet 1 but sends the following writes to sheet 3.
    m.setActiveSheet(1);
    m.setSheet(3);
    m.setText(1, 1, QStringLiteral("page three"));
    EXPECT_EQ(m.activeSheet(), 1);
    EXPECT_EQ(m.sheetData(3).text(1, 1), QStringLiteral("page three"));
    EXPECT_EQ(m.sheetData(1).text(1, 1), QString());
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), QString());  // the view shows sheet 1
}

// Sheets are numbered from 1. shown and addressed are set before deleteSheets(first, count), and
// the expect fields give the shown sheet, the addressed sheet and the count after it.
struct DeleteSheetsCase {
    int shown, addressed, first, count;
    int expectShown, expectAddressed, expectCount;
};

class DeleteSheets : public ::testing::TestWithParam<DeleteSheetsCase> {};

TEST_P(DeleteSheets, IndexesStayValid)
{
    const DeleteSheetsCase c = GetParam();
    GridModel m;
    m.setSheetCount(4);
    // Each sheet gets its own number in (1,1), so a later check could tell which sheets survived.
    for (int s = 1; s <= 4; ++s) {
        m.setSheet(s);
        m.setText(1, 1, QString::number(s));
    }
    m.setActiveSheet(c.shown);
    m.setSheet(c.addressed);
    m.deleteSheets(c.first, c.count);
    EXPECT_EQ(m.sheetCount(), c.expectCount);
    EXPECT_EQ(m.activeSheet(), c.expectShown);
    EXPECT_EQ(m.sheet(), c.expectAddressed);
    // Whatever the case, the addressed sheet must stay a real sheet, from 1 to the count.
    EXPECT_GE(m.sheet(), 1);
    EXPECT_LE(m.sheet(), m.sheetCount());
}

// Traced: deleting 2..4 leaves one sheet, so an addressed 4 falls to 1. Deleting sheet 1 moves
// shown 3 to 2 and addressed 2 to 1. Deleting all four still leaves one sheet. A first sheet of 9
// is past the end and changes nothing.
INSTANTIATE_TEST_SUITE_P(Cases, DeleteSheets,
                         ::testing::Values(DeleteSheetsCase{1, 4, 2, 3, 1, 1, 1},
                                           DeleteSheetsCase{4, 4, 4, 1, 3, 3, 3},
                                           DeleteSheetsCase{3, 2, 1, 1, 2, 1, 3},
                                           DeleteSheetsCase{1, 1, 1, 4, 1, 1, 1},   // never fewer than one
                                           DeleteSheetsCase{2, 3, 9, 1, 2, 3, 4})); // nothing there

TEST(GridModel, DeletingSheetsKeepsTheOthersInOrder)
{
    GridModel m;
    m.setSheetCount(4);
    for (int s = 1; s <= 4; ++s) {
        m.setSheet(s);
        m.setText(1, 1, QString::number(s));
    }
    // Deleting sheets 2 and 3 moves sheet 4 down to number 2 with its contents.
    m.deleteSheets(2, 2);
    EXPECT_EQ(m.sheetData(1).text(1, 1), QStringLiteral("1"));
    EXPECT_EQ(m.sheetData(2).text(1, 1), QStringLiteral("4"));
}

// --- Spans

TEST(GridModel, SpansAddTestRemoveAndReplace)
{
    GridModel m;
    m.setMaxCols(37);
    m.setMaxRows(42);
    // Span from column 1, row 2, 37 columns wide and 1 row tall; every cell inside it reports the
    // anchor as its span.
    m.addCellSpan(1, 2, 37, 1);
    ASSERT_TRUE(m.cellSpan(20, 2).has_value());
    EXPECT_EQ(m.cellSpan(20, 2)->col, 1);
    EXPECT_FALSE(m.cellSpan(20, 3).has_value());
    // A second span on the same anchor replaces the first rather than adding one, so (20,2) falls
    // outside the new 10 by 2 span.
    m.addCellSpan(1, 2, 10, 2);  // same anchor: replaces
    ASSERT_TRUE(m.cellSpan(5, 3).has_value());
    EXPECT_FALSE(m.cellSpan(20, 2).has_value());
    EXPECT_EQ(m.addressed().spans().size(), 1u);
    // Only an anchor cell removes a span; (2,2) is inside the span but returns false.
    EXPECT_FALSE(m.removeCellSpan(2, 2));  // not an anchor
    EXPECT_TRUE(m.removeCellSpan(1, 2));
    EXPECT_FALSE(m.cellSpan(5, 3).has_value());
}

// --- Rows

TEST(GridModel, InsertRowsMovesTextsSpansAndPageBreaks)
{
    GridModel m;
    m.setMaxCols(4);
    m.setMaxRows(40);
    m.setText(1, 3, QStringLiteral("Date"));
    // Bold is set on row 3 across columns 1 to 4, so the checks can show that the format moves
    // with its row.
    m.setBold(1, 3, 4, 3, true);
    m.addCellSpan(1, 5, 4, 1);
    m.setRowPageBreak(6, true);
    // Inserting 16 rows at row 3 shifts everything from row 3 down by 16: text 3 to 19, span 5 to
    // 21, page break 6 to 22. The count stays 40 because no data is pushed past row 40.
    m.insertRows(3, 16);
    EXPECT_EQ(m.maxRows(), 40);
    EXPECT_EQ(m.text(1, 19), QStringLiteral("Date"));
    EXPECT_TRUE(m.bold(2, 19));
    EXPECT_FALSE(m.bold(2, 3));
    EXPECT_TRUE(m.cellSpan(2, 21).has_value());
    EXPECT_FALSE(m.cellSpan(2, 5).has_value());
    EXPECT_TRUE(m.rowPageBreak(22));
    EXPECT_FALSE(m.rowPageBreak(6));
}

TEST(GridModel, APageBreakSetPastTheEndHoldsOnceTheSheetGrowsToIt)
{
    GridModel m;
    m.setMaxRows(42);
    // Rows 43 and 85 lie past the 42-row sheet, yet the break is kept and reads true right away.
    m.setRowPageBreak(43, true);
    m.setRowPageBreak(85, true);
    EXPECT_TRUE(m.rowPageBreak(43));
    m.setMaxRows(84);
    EXPECT_TRUE(m.rowPageBreak(43));
    EXPECT_TRUE(m.rowPageBreak(85));  // still waiting for its row
    m.setMaxRows(126);
    EXPECT_TRUE(m.rowPageBreak(85));
    EXPECT_FALSE(m.rowPageBreak(44));

    // Shrinking drops the breaks of the rows it drops, waiting ones too.
    m.setRowPageBreak(200, true);
    // Shrinking to 42 then growing to 300 must not bring back breaks at 43, 85 or 200.
    m.setMaxRows(42);
    m.setMaxRows(300);
    for (int row : {43, 85, 200})
        EXPECT_FALSE(m.rowPageBreak(row)) << row;

    // Cleared before its row exists: never set.
    m.setRowPageBreak(400, true);
    m.setRowPageBreak(400, false);
    m.setMaxRows(500);
    EXPECT_FALSE(m.rowPageBreak(400));
}

TEST(GridModel, InsertRowsGrowsRatherThanLoseText)
{
    GridModel m;
    m.setMaxRows(10);
    m.setText(1, 9, QStringLiteral("keep me"));
    // Row 9 pushed down by 3 would be row 12, past a 10-row sheet, so the count grows to 12
    // instead of the text being lost.
    m.insertRows(1, 3);
    EXPECT_EQ(m.maxRows(), 12);
    EXPECT_EQ(m.text(1, 12), QStringLiteral("keep me"));
}

TEST(GridModel, DeleteRowsKeepsTheCountAndMovesSpansUp)
{
    GridModel m;
    m.setMaxRows(10);
    m.setText(1, 5, QStringLiteral("five"));
    m.addCellSpan(1, 6, 3, 1);
    m.setRowPageBreak(7, true);
    // Deleting rows 2 and 3 keeps the count at 10 and pulls later rows up by 2: text 5 to 3, span
    // anchor 6 to 4, break 7 to 5.
    m.deleteRows(2, 2);
    EXPECT_EQ(m.maxRows(), 10);
    EXPECT_EQ(m.text(1, 3), QStringLiteral("five"));
    EXPECT_TRUE(m.cellSpan(2, 4).has_value());
    EXPECT_TRUE(m.rowPageBreak(5));
    // Deleting the row that holds the span's anchor removes the span.
    m.deleteRows(4, 1);
    EXPECT_FALSE(m.cellSpan(2, 4).has_value());
}

// A sheet makes its rows only as they are written. A sheet whose rows have
// all been made must come through every row operation the same, around the
// points where the made rows end (rows 1023-1025, 2047-2049); rows that were
// moved away or dropped read as blank.
TEST(GridModel, RowsNotYetMadeBehaveAsBlankRowsThroughEveryRowOperation)
{
    // lazy leaves rows unmade; made has every row from 0 to 3000 forced into being by a no-op
    // setRowHidden. Any step after which their snapshots differ means that unmade rows are treated
    // differently from blank ones.
    GridModel lazy, made;
    for (GridModel* m : {&lazy, &made}) {
        m->setMaxCols(3);
        m->setMaxRows(3000);
    }
    for (int r = 0; r <= 3000; ++r)
        made.setRowHidden(r, false);
    QByteArray shrunk;
    // Each step pairs an action, run on both models, with an optional check that runs on lazy
    // only.
    const std::vector<std::pair<std::function<void(GridModel&)>, std::function<void(GridModel&)>>> steps = {
        {[](GridModel& m) {
             // Column 1 + r % 3 spreads the texts over all three columns, with rows on both sides
             // of 1024 and 2048.
             for (int r : {1, 1023, 1024, 1025, 2047, 2048, 2049, 3000})
                 m.setText(1 + r % 3, r, QString::number(r));
             m.setRowHeight(2049, 30);
             m.setRowHidden(1500, true);
             m.setRowPageBreak(2500, true);
             m.setBold(-1, 1024, -1, 1024, true);
         },
         {}},
        {[](GridModel& m) { m.insertRows(1000, 30); },
         [](GridModel& m) {
             EXPECT_EQ(m.text(2, 1054), QStringLiteral("1024"));
             EXPECT_TRUE(m.bold(1, 1054));
             EXPECT_FALSE(m.bold(1, 1024));
             EXPECT_TRUE(m.text(2, 1024).isEmpty());
             EXPECT_EQ(m.rowHeight(2079), 30);
             EXPECT_EQ(m.maxRows(), 3030);  // the text on row 3000 does not fall off
             EXPECT_EQ(m.text(1, 3030), QStringLiteral("3000"));
         }},
        {[](GridModel& m) { m.insertRows(2040, 1000); },
         [](GridModel& m) {
             EXPECT_EQ(m.maxRows(), 4030);
             EXPECT_EQ(m.text(1, 4030), QStringLiteral("3000"));
         }},
        {[](GridModel& m) { m.deleteRows(1010, 1100); },
         [](GridModel& m) {
             EXPECT_EQ(m.maxRows(), 4030);
             EXPECT_EQ(m.text(1, 2930), QStringLiteral("3000"));
             EXPECT_TRUE(m.text(1, 4030).isEmpty());
             EXPECT_FALSE(m.bold(1, 1054));
         }},
        {[](GridModel& m) { m.sortRows(-1, -1, -1, -1, {SortKey{2, SortOrder::Descending}}); }, {}},
        {[](GridModel& m) { m.sortRows(1, 1, 1, -1, {SortKey{1, SortOrder::Ascending}}); }, {}},
        {[](GridModel& m) { m.setBold(-1, -1, -1, -1, false); }, {}},
        {[](GridModel& m) { m.setBorder(-1, -1, -1, -1, BorderTop); }, {}},
        {[](GridModel& m) { m.setMaxCols(2); }, {}},
        {[](GridModel& m) {
             // Row 1500 and the height at 2000 lie past 1024, so setMaxRows(1024) drops them right
             // after they are written.
             m.setText(1, 1500, QStringLiteral("dropped"));
             m.setRowHeight(2000, 40);
             m.setMaxRows(1024);
         },
         [&](GridModel& m) { shrunk = SnapshotFile::encode(m); }},
        {[](GridModel& m) { m.setMaxRows(2500); },
         [&](GridModel& m) {
             // Nothing of the dropped rows comes back.
             EXPECT_TRUE(m.text(1, 1500).isEmpty());
             EXPECT_EQ(m.rowHeight(2000), m.rowHeight(-1));
             QByteArray grown = SnapshotFile::encode(m);
             // After growing back to 2500, the snapshot must match the shrunken one except for the
             // row count, so the dropped rows leave nothing in it.
             EXPECT_EQ(grown.replace("\"rows\":2500,", "\"rows\":1024,"), shrunk);
         }},
        {[](GridModel& m) { m.setText(2, 2500, QStringLiteral("last")); },
         [](GridModel& m) { EXPECT_EQ(m.lastDataRow(), 2500); }},
        {[](GridModel& m) {
             m.setText(1, 300, QStringLiteral("deleted"));
             // Deleting rows 1 to 1500 takes the text at 300 away and moves "last" from 2500 to
             // 1000.
             m.deleteRows(1, 1500);
         },
         [](GridModel& m) {
             EXPECT_TRUE(m.text(1, 300).isEmpty());
             EXPECT_EQ(m.text(2, 1000), QStringLiteral("last"));
         }},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        steps[i].first(lazy);
        steps[i].first(made);
        if (steps[i].second)
            steps[i].second(lazy);
        // ASSERT stops the loop at the first step where the two models part, so later steps are
        // not reported against a state that has already diverged.
        ASSERT_EQ(SnapshotFile::encode(lazy), SnapshotFile::encode(made));
        EXPECT_EQ(lazy.lastDataRow(), made.lastDataRow());
        EXPECT_EQ(lazy.lastDataCol(), made.lastDataCol());
    }
}

TEST(GridModel, FindInColumnAndLastDataRow)
{
    GridModel m;
    m.setMaxRows(20);
    m.setText(1, 4, QStringLiteral("01/08/06"));
    m.setText(2, 9, QStringLiteral("x"));
    // The search compares whole texts exactly: "1/8/06" is not turned into a date first. A start
    // row of 5 is past row 4, so that search finds nothing either. Not found is a value of 0 or
    // less.
    EXPECT_EQ(m.findInColumn(1, QStringLiteral("01/08/06")), 4);
    EXPECT_LE(m.findInColumn(1, QStringLiteral("1/8/06")), 0);
    EXPECT_LE(m.findInColumn(1, QStringLiteral("01/08/06"), 5), 0);
    EXPECT_EQ(m.lastDataRow(), 9);
    EXPECT_EQ(m.lastDataRowInColumn(1), 4);
    // Clearing column 1 on every row, with end coordinates of -1, also takes the text at (2,9),
    // which shows that -1 ends reach past column 1 to the whole sheet.
    m.clearRange(1, 1, -1, -1);
    EXPECT_EQ(m.lastDataRow(), 0);
}

TEST(GridModel, ClearRangeKeepsFormats)
{
    GridModel m;
    m.setText(1, 2, QStringLiteral("Amazing Grace"));
    m.setBackColor(1, 2, 1, 2, qRgb(204, 255, 204));
    // clearRange removes only text; the back colour set on (1,2) stays.
    m.clearRange(-1, -1, -1, -1);
    EXPECT_EQ(m.text(1, 2), QString());
    EXPECT_EQ(m.backColor(1, 2), qRgb(204, 255, 204));
}

// --- Sorting

struct SortCase {
    CellType type;
    SortOrder order;
    std::vector<const char*> texts;
    std::vector<const char*> expected;
};

class SortRows : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortRows, ComparesByCellType)
{
    const SortCase c = GetParam();
    GridModel m;
    m.setMaxCols(2);
    // One row per text; column 2 gets the same text plus "!", so every row can be checked to have
    // moved whole.
    m.setMaxRows(int(c.texts.size()));
    // Column 1's type decides how the sort compares; Plain leaves the column untyped.
    if (c.type == CellType::Date)
        m.setCellTypeDate(1, -1, 1, -1);
    else if (c.type == CellType::Number)
        m.setCellTypeNumber(1, -1, 1, -1);
    for (int i = 0; i < int(c.texts.size()); ++i) {
        m.setText(1, i + 1, QString::fromUtf8(c.texts[size_t(i)]));
        m.setText(2, i + 1, QString::fromUtf8(c.texts[size_t(i)]) + QStringLiteral("!"));
    }
    m.sortRows(-1, -1, -1, -1, {SortKey{1, c.order}});
    for (int i = 0; i < int(c.expected.size()); ++i) {
        EXPECT_EQ(m.text(1, i + 1), QString::fromUtf8(c.expected[size_t(i)])) << i;
        // Rows that sort to an empty key are skipped, since their column-2 text is not checked.
        if (!m.text(1, i + 1).isEmpty()) {
            EXPECT_EQ(m.text(2, i + 1), m.text(1, i + 1) + QStringLiteral("!")) << "row moved whole";
        }
    }
}

// Dates compare as dates: 06/12/99 is 1999, before 2003 and 2004. An empty date sorts last in
// descending order. Plain text compares without case ("a", "b", "C") and numerically when both
// texts are numbers ("9" before "10"). "B10" comes before "b9" because, ignoring case, '1' sorts
// before '9'.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortRows,
    ::testing::Values(
        SortCase{CellType::Date, SortOrder::Ascending, {"01/05/04", "12/24/03", "06/12/99"}, {"06/12/99", "12/24/03", "01/05/04"}},
        SortCase{CellType::Date, SortOrder::Descending, {"12/24/03", "", "01/05/04"}, {"01/05/04", "12/24/03", ""}},
        SortCase{CellType::Number, SortOrder::Descending, {"9", "10", "2"}, {"10", "9", "2"}},
        SortCase{CellType::Plain, SortOrder::Ascending, {"b", "C", "a"}, {"a", "b", "C"}},
        SortCase{CellType::Plain, SortOrder::Ascending, {"10", "9"}, {"9", "10"}},        // counts as numbers
        SortCase{CellType::Plain, SortOrder::Ascending, {"b9", "B10"}, {"B10", "b9"}}));  // text as text

TEST(GridModel, SortIsStableOnSecondKey)
{
    GridModel m;
    m.setMaxCols(2);
    m.setMaxRows(4);
    // The keys in column 2 are 2, 2, 1, 1, so a stable ascending sort must give c, d, then b, a,
    // each pair in its input order.
    const char* rows[][2] = {{"b", "2"}, {"a", "2"}, {"c", "1"}, {"d", "1"}};
    for (int r = 0; r < 4; ++r) {
        m.setText(1, r + 1, QString::fromUtf8(rows[r][0]));
        m.setText(2, r + 1, QString::fromUtf8(rows[r][1]));
    }
    m.sortRows(-1, -1, -1, -1, {SortKey{2, SortOrder::Ascending}});
    EXPECT_EQ(m.text(1, 1), QStringLiteral("c"));
    EXPECT_EQ(m.text(1, 2), QStringLiteral("d"));
    EXPECT_EQ(m.text(1, 3), QStringLiteral("b"));
    EXPECT_EQ(m.text(1, 4), QStringLiteral("a"));
}

TEST(GridModel, SortOfABlockMovesOnlyItsColumns)
{
    GridModel m;
    m.setMaxCols(3);
    m.setMaxRows(3);
    for (int r = 1; r <= 3; ++r) {
        // Column 1 holds 3, 2, 1 and column 3 holds fixed1..fixed3.
        m.setText(1, r, QString::number(4 - r));
        m.setText(3, r, QStringLiteral("fixed%1").arg(r));
    }
    // Sorts only the block of columns 1 to 2 over rows 1 to 3. Column 3 is outside it and must
    // keep its rows, so "fixed1" stays on row 1.
    m.sortRows(1, 1, 2, 3, {SortKey{1, SortOrder::Ascending}});
    EXPECT_EQ(m.text(1, 1), QStringLiteral("1"));
    EXPECT_EQ(m.text(3, 1), QStringLiteral("fixed1"));
}

// --- Widget events

TEST(fpSpreadEvents, ChangeOnlyForTheUsersEdits)
{
    fpSpread grid;
    grid.setMaxCols(2);
    grid.setMaxRows(3);
    QSignalSpy changes(&grid, &fpSpread::Change);
    // Text set by the program raises no Change signal.
    grid.setText(1, 1, QStringLiteral("program"));
    EXPECT_EQ(changes.count(), 0);
    // Model index (1,1) is column 2, row 2, and Change reports them as (col, row) = (2, 2).
    grid.grid().setData(grid.grid().index(1, 1), QStringLiteral("typed"));  // what the editor does
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toInt(), 2);
    EXPECT_EQ(changes.at(0).at(1).toInt(), 2);
    EXPECT_EQ(grid.text(2, 2), QStringLiteral("typed"));
}

TEST(fpSpreadEvents, ClicksReportCellsAndHeaders)
{
    fpSpread grid;
    grid.setMaxCols(3);
    grid.setMaxRows(5);
    grid.resize(500, 300);
    grid.show();
    QSignalSpy clicks(&grid, &fpSpread::Click);
    QSignalSpy rights(&grid, &fpSpread::RightClick);
    // View index (2,1) is column 2, row 3.
    const QRect cell = grid.visualRect(grid.grid().index(2, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 2);
    EXPECT_EQ(clicks.at(0).at(1).toInt(), 3);
    EXPECT_EQ(grid.activeCol(), 2);
    EXPECT_EQ(grid.activeRow(), 3);

    auto* header = grid.horizontalHeader();
    // A click on header section 2, which is column 3, reports row 0, the header row.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(clicks.at(1).at(0).toInt(), 3);
    EXPECT_EQ(clicks.at(1).at(1).toInt(), 0);

    // A press alone raises RightClick; its second and third arguments carry the column and row.
    QTest::mousePress(grid.viewport(), Qt::RightButton, {}, cell.center());
    ASSERT_EQ(rights.count(), 1);
    EXPECT_EQ(rights.at(0).at(1).toInt(), 2);
    EXPECT_EQ(rights.at(0).at(2).toInt(), 3);
}

TEST(fpSpreadEvents, ProgramSetsAndClearsTheActiveCell)
{
    fpSpread grid;
    // Arguments are (col, row), so the current view index is (row − 1, col − 1) = (2, 1).
    grid.setActiveCell(2, 3);
    EXPECT_EQ(grid.currentIndex(), grid.grid().index(2, 1));
    // (0,0) is not a cell, so the current index is cleared and the active row reads 0.
    grid.setActiveCell(0, 0);
    EXPECT_FALSE(grid.currentIndex().isValid());
    EXPECT_EQ(grid.activeRow(), 0);
}

TEST(fpSpreadEvents, ViewFollowsHiddenColumnsWidthsAndSpans)
{
    fpSpread grid;
    grid.setMaxCols(5);
    // Sheet column 1 is view column 0; the width in characters goes through charsToPixels.
    grid.setColHidden(1, true);
    grid.setColWidth(2, 19.5);
    grid.addCellSpan(2, 1, 3, 1);
    EXPECT_TRUE(grid.isColumnHidden(0));
    EXPECT_EQ(grid.columnWidth(1), charsToPixels(19.5));
    EXPECT_EQ(grid.columnSpan(0, 1), 3);
    // Zero rows drops the span, as in the model test above; regrowing does not restore it.
    grid.setMaxRows(0);
    grid.setMaxRows(3);
    EXPECT_EQ(grid.columnSpan(0, 1), 1);
    grid.setRowHeight(2, 30);
    // Sheet row 3 is view row 2; showing it again must unhide the view row.
    grid.setRowHidden(3, true);
    EXPECT_EQ(grid.verticalHeader()->sectionSize(1), pointsToPixels(30));
    EXPECT_TRUE(grid.isRowHidden(2));
    grid.setRowHidden(3, false);
    EXPECT_FALSE(grid.isRowHidden(2));
    // Row -1 sets the default height. Row 2, view section 1, keeps its own 30 points.
    grid.setRowHeight(-1, 15);
    EXPECT_EQ(grid.verticalHeader()->sectionSize(0), pointsToPixels(15));
    EXPECT_EQ(grid.verticalHeader()->sectionSize(1), pointsToPixels(30));
}

}  // namespace

namespace {

TEST(fpSpreadSheets, TheUsersTabPickShowsAndAddressesTheSheet)
{
    fpSpread grid;
    grid.setSheetCount(3);
    // Writes go to sheet 3 while the view stays on sheet 1.
    grid.setSheet(3);
    grid.setText(1, 1, QStringLiteral("page three"));
    auto* tabs = grid.findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->count(), 3);
    EXPECT_EQ(grid.activeSheet(), 1);  // the program's addressing does not change the view
    // Tab index 2 is sheet 3; a user's pick moves both the shown and the addressed sheet.
    tabs->setCurrentIndex(2);          // what a click on the third tab does
    EXPECT_EQ(grid.activeSheet(), 3);
    EXPECT_EQ(grid.sheet(), 3);
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 0)).toString(), QStringLiteral("page three"));
    // The program's setActiveSheet moves the tab, so index 1 is sheet 2, but it leaves the
    // addressed sheet at 3.
    grid.setActiveSheet(2);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(grid.sheet(), 3);
    grid.deleteSheets(2, 2);
    EXPECT_EQ(tabs->count(), 1);
}

}  // namespace

namespace {

TEST(fpSpreadEvents, PickingFromAListIsAUserEdit)
{
    fpSpread grid;
    grid.setMaxCols(4);
    grid.setMaxRows(5);
    // A combo over column 4, rows 2 to 5. The last argument shows up as the editor's
    // maxVisibleItems.
    grid.setCellTypeCombo(4, 2, 4, 5, QStringLiteral("Ann Lee: Bass\tBo Kim: Keys\t"), 4);
    grid.setText(4, 2, QStringLiteral("Gone Player"));
    grid.resize(400, 300);
    grid.show();
    QSignalSpy changes(&grid, &fpSpread::Change);
    // View index (1,3) is column 4, row 2; the click opens the combo editor inside the viewport.
    const QRect cell = grid.visualRect(grid.grid().index(1, 3));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    auto* box = grid.viewport()->findChild<QComboBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentText(), QStringLiteral("Gone Player"));  // the kept text is offered, not replaced
    EXPECT_EQ(box->maxVisibleItems(), 4);
    box->setCurrentIndex(box->findText(QStringLiteral("Bo Kim: Keys")));
    // Emitting activated stands for the user's pick; only then is a Change expected.
    Q_EMIT box->activated(box->currentIndex());
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(grid.text(4, 2), QStringLiteral("Bo Kim: Keys"));
}

TEST(fpSpreadEvents, ATypedNonDateInADateCellIsRefusedWithTheFormNamed)
{
    ScriptedMsgBox msgBox;
    fpSpread grid;
    grid.setMaxCols(3);
    // Column 2 of row 1 takes dates in 1990..2100 with two-digit years; column 3 of row 1 takes
    // numbers.
    grid.setCellTypeDate(2, 1, 2, 1, DateYear::TwoDigit, QDate(1990, 1, 1), QDate(2100, 12, 31));
    grid.setCellTypeNumber(3, 1, 3, 1);
    grid.setText(2, 1, QStringLiteral("03/01/26"));
    QSignalSpy changes(&grid, &fpSpread::Change);
    // Model index (0,1) is column 2, row 1. The edit is refused, the old date stays, and no Change
    // is raised.
    EXPECT_FALSE(grid.grid().setData(grid.grid().index(0, 1), QStringLiteral("next Sunday")));
    EXPECT_EQ(grid.text(2, 1), QStringLiteral("03/01/26"));
    // Told once the editor has closed.
    EXPECT_TRUE(msgBox.shown().empty());
    // The message names the form and the two-digit read-back window, 1990 to 2089, not the whole
    // range. It appears only after events are processed, once the editor has closed.
    msgBox.expect(QStringLiteral("\"next Sunday\" is not a date this cell takes. Please enter the date as mm/dd/yy, "
                                 "from 01/01/1990 to 12/31/2089."));
    QApplication::processEvents();
    msgBox.verify();

    // An accepted typed date is stored in the cell's form: "3/8/2026" becomes "03/08/26".
    EXPECT_TRUE(grid.grid().setData(grid.grid().index(0, 1), QStringLiteral("3/8/2026")));
    EXPECT_EQ(grid.text(2, 1), QStringLiteral("03/08/26"));
    // Model index (0,2) is the number cell; its refusal opens no box, so the count of boxes shown
    // stays 1.
    EXPECT_FALSE(grid.grid().setData(grid.grid().index(0, 2), QStringLiteral("many")));  // not a date cell: no box
    QApplication::processEvents();
    EXPECT_EQ(msgBox.shown().size(), 1u);
    EXPECT_EQ(changes.count(), 1);
}

}  // namespace

namespace {

TEST(fpSpreadEvents, AControlDroppedOnTheGridReportsTheDropPoint)
{
    fpSpread grid;
    grid.resize(400, 300);
    grid.show();
    QSignalSpy drops(&grid, &fpSpread::DragDrop);
    QMimeData data;
    // Only data under kControlDragMime counts as a dragged control.
    data.setData(QString::fromLatin1(fpSpread::kControlDragMime), QByteArray("picChord"));
    const QPointF at(120, 80);
    QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &enter);
    QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &drop);
    ASSERT_EQ(drops.count(), 1);
    // The drop point is reported in the grid's coordinates, mapped from the viewport where the
    // event arrived.
    const QPoint expected = grid.viewport()->mapTo(&grid, at.toPoint());
    EXPECT_EQ(drops.at(0).at(1).toInt(), expected.x());
    EXPECT_EQ(drops.at(0).at(2).toInt(), expected.y());

    QMimeData text;
    text.setText(QStringLiteral("plain text"));
    // A drop carrying plain text raises no DragDrop.
    QDropEvent other(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &other);
    EXPECT_EQ(drops.count(), 1);
}

}  // namespace

namespace {

TEST(fpSpreadSheets, ChangesOnAnotherSheetLeaveTheViewAlone)
{
    fpSpread grid;
    grid.setSheetCount(2);
    grid.setMaxRows(5);
    grid.setText(1, 1, QStringLiteral("shown"));
    // Everything from here on addresses sheet 2 while sheet 1 is shown; none of it may reach the
    // view.
    grid.setSheet(2);
    grid.setMaxRows(40);
    grid.setText(1, 1, QStringLiteral("hidden page"));
    grid.insertRows(1, 3);
    grid.sortRows(-1, -1, -1, -1, {SortKey{1, SortOrder::Descending}});
    grid.setColHidden(1, true);
    // The view still has sheet 1's 5 rows and its text, and column 1 is not hidden there.
    EXPECT_EQ(grid.model()->rowCount(), 5);
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 0)).toString(), QStringLiteral("shown"));
    EXPECT_FALSE(grid.isColumnHidden(0));
    // Showing sheet 2 brings in its 40 rows and its hidden column.
    grid.setActiveSheet(2);
    EXPECT_EQ(grid.model()->rowCount(), 40);
    EXPECT_TRUE(grid.isColumnHidden(0));
}

}  // namespace

namespace {

TEST(fpSpreadEvents, ActiveCellFollowsItsRowThroughInsertsAndDeletes)
{
    fpSpread grid;
    grid.setMaxCols(2);
    grid.setMaxRows(50);
    // (col, row) = (2, 5).
    grid.setActiveCell(2, 5);
    // Inserting at the active row pushes it down: 5 becomes 6, view row index 5.
    grid.insertRows(5, 1);  // "Add Row" before the active row
    EXPECT_EQ(grid.activeRow(), 6);
    EXPECT_EQ(grid.currentIndex(), grid.grid().index(5, 1));
    // Deleting row 2, above it, pulls it back up to 5.
    grid.deleteRows(2, 1);
    EXPECT_EQ(grid.activeRow(), 5);
    grid.setMaxRows(grid.maxRows() + 1);
    EXPECT_EQ(grid.activeRow(), 5);
    // Growing the sheet or sorting keeps the active cell on row 5, not on its moved data.
    grid.sortRows(-1, -1, -1, -1, {SortKey{1, SortOrder::Ascending}});
    EXPECT_EQ(grid.activeRow(), 5);
    // Row 5 no longer exists in a 3-row sheet, so the active cell is cleared.
    grid.setMaxRows(3);
    EXPECT_EQ(grid.activeRow(), 0);
    EXPECT_FALSE(grid.currentIndex().isValid());
}

}  // namespace

namespace {

TEST(fpSpreadEvents, AColumnTheUserWidensKeepsItsWidth)
{
    fpSpread grid;
    grid.setMaxCols(3);
    // Sheet column 2 is header section 1.
    grid.setColWidth(2, 10);
    EXPECT_EQ(grid.colWidth(2), 10);  // the program's own width is not rounded through pixels
    grid.horizontalHeader()->resizeSection(1, charsToPixels(20));  // what a drag does
    // A width set by dragging comes back from pixels, so it is only near 20, within 0.2
    // characters.
    EXPECT_NEAR(grid.colWidth(2), 20, 0.2);
    EXPECT_EQ(grid.colWidth(3), kDefaultColWidth);
}

}  // namespace

namespace {

// Counts and coordinates from files and handlers can be anything; the grid
// clamps or ignores them and stays usable.
// --- Width units against the designed places

TEST(fpSpreadWidths, TextOfTheDefaultFontFitsItsCountOfWidthCharacters)
{
    // Uses the font of the default look, as a fresh model gives it.
    const QFont font = GridModel().cellFont(defaultLook());
    const QFontMetrics metrics(font);
    for (const QString text : {"Set List For:", "Prayer and Offering", "Call To Worship", "Scripture Reading", "03/08/26"}) {
        // The usable width of n characters is their pixels less padding on both sides, and each
        // sample text must fit within it.
        const int inner = charsToPixels(text.size()) - 2 * kScreenCellPadding;
        EXPECT_LE(metrics.horizontalAdvance(text), inner) << qPrintable(text) << " in " << qPrintable(font.family());
    }
}

// A grid laid out as a window places it: column widths in characters, a row count, and a place in
// twips.
struct DesignedGrid {
    const char* name;
    std::vector<double> widths;  // characters
    int rows;
    double rowHeight;            // points; 0 = the default
    int placeWidth, placeHeight; // twips
    bool rowHeaders = true;
};

class DesignedGridFits : public ::testing::TestWithParam<DesignedGrid> {};

// Every column whole, with the row numbers and a vertical scroll bar, inside
// the place the window gives the grid.
TEST_P(DesignedGridFits, ShowsEveryColumnWholeInItsPlace)
{
    const DesignedGrid& d = GetParam();
    fpSpread grid;
    grid.setMaxCols(int(d.widths.size()));
    grid.setMaxRows(d.rows);
    for (int c = 1; c <= int(d.widths.size()); ++c)
        grid.setColWidth(c, d.widths[size_t(c - 1)]);
    if (d.rowHeight > 0)
        grid.setRowHeight(-1, d.rowHeight);
    grid.setDisplayRowHeaders(d.rowHeaders);
    // At 15 twips per pixel (96 dpi), the twips of the place become the widget's size in pixels.
    grid.resize(d.placeWidth / 15, d.placeHeight / 15);
    grid.show();
    QApplication::processEvents();
    // A maximum of 0 means no horizontal scrolling, so every column fits.
    EXPECT_EQ(grid.horizontalScrollBar()->maximum(), 0) << d.name;
    // With the vertical bar showing, the fit must hold while the bar takes its share of the width.
    EXPECT_TRUE(grid.verticalScrollBar()->isVisible()) << d.name << ": the case needs its scroll bar";
    int columns = 0;
    for (int c = 0; c < int(d.widths.size()); ++c)
        columns += grid.columnWidth(c);
    EXPECT_LE(columns, grid.viewport()->width()) << d.name;
}

INSTANTIATE_TEST_SUITE_P(
    Parts, DesignedGridFits,
    ::testing::Values(
        DesignedGrid{"e-mail address book", {20}, 40, 0, 2670, 1725, false},
        DesignedGrid{"past set", {20.62, 35.75}, 25, 0, 7065, 5745},
        DesignedGrid{"chart page in the transposition window", std::vector<double>(37, 2.5), 42, 14.88, 11955, 5805},
        DesignedGrid{"chart page in the chart editor", std::vector<double>(37, 2.5), 42, 14.88, 12045 - 60, 10000}),
    [](const ::testing::TestParamInfo<DesignedGrid>& info) { return std::to_string(info.index); });

TEST(GridModel, OddArgumentsChangeNothingOrClamp)
{
    // Values on and around the sheet's edges (41, 42, 43 rows), the -1 and 0 markers, negatives
    // and one huge value.
    const int odd[] = {-7, -1, 0, 1, 41, 42, 43, 1 << 30};
    fpSpread grid;
    grid.setMaxCols(37);
    grid.setMaxRows(42);
    grid.setText(1, 1, QStringLiteral("kept"));
    grid.addCellSpan(1, 2, 3, 1);

    // Wholly outside the sheet (37 by 42): nothing changes at all.
    const int outside[] = {-7, 43, 1 << 30};
    // A snapshot and a saved one-cell block taken before the calls; the block gives loadBlock
    // something real to refuse.
    const QByteArray before = SnapshotFile::encode(grid.grid());
    const std::optional<GridBlock> block = grid.saveBlock(1, 1, 1, 1);
    ASSERT_TRUE(block.has_value());
    for (int a : outside)
        for (int b : outside) {
            grid.setText(a, b, QStringLiteral("x"));
            grid.setBold(a, b, a, b, true);
            grid.setBackColor(a, b, b, a, qRgb(1, 2, 3));
            grid.setBorder(a, b, a, b, BorderAll);
            grid.addCellSpan(a, b, 2, 2);
            grid.removeCellSpan(a, b);
            grid.clearRangeAll(a, b, a, b);
            grid.setColWidth(a, 5);
            grid.setRowHeight(b, 30);
            grid.setColHidden(a, true);
            grid.setRowHidden(b, true);
            grid.setRowPageBreak(b, true);
            grid.sortRows(a, b, a, b, {SortKey{1, SortOrder::Descending}});
            grid.deleteRows(a, 2);
            grid.deleteCols(a, 2);
            grid.deleteSheets(a, b);
            EXPECT_FALSE(grid.loadBlock(a, b, a, b, *block));
        }
    EXPECT_EQ(SnapshotFile::encode(grid.grid()), before);

    // Partly outside or odd: clamped or ignored, and the grid stays usable.
    for (int a : odd)
        for (int b : odd) {
            grid.setText(a, b, QString());
            grid.setBold(a, b, b, a, true);
            grid.addCellSpan(a, b, a, b);
            grid.removeCellSpan(a, b);
            grid.clearRange(a, 2, b, 2);
            grid.setActiveCell(a, b);
            // NaN width and a 1e300 height must be clamped or ignored; colWidth(1) is checked
            // finite at the end.
            grid.setColWidth(a, std::nan(""));
            grid.setRowHeight(b, 1e300);
            grid.findInColumn(a, QStringLiteral("kept"), b, a);
            grid.sortRows(a, b, a, b, {SortKey{a, SortOrder::Ascending}});
            (void)grid.saveBlock(a, b, a, b);
            (void)grid.getCellSpan(a, b);
            (void)grid.text(a, b);
        }
    for (int a : odd) {
        grid.insertRows(a, 2);
        grid.deleteRows(a, 2);
        grid.setSheet(a);
        grid.setActiveSheet(a);
        grid.deleteSheets(a, a);
    }
    // The row count clamps to kMaxRows above and to 0 below.
    grid.setMaxRows(1 << 30);
    EXPECT_EQ(grid.maxRows(), kMaxRows);
    grid.setMaxRows(-3);
    EXPECT_EQ(grid.maxRows(), 0);
    // The deleteSheets calls above leave at least one sheet.
    EXPECT_EQ(grid.sheetCount(), 1);
    EXPECT_TRUE(std::isfinite(grid.colWidth(1)));
}

}  // namespace

TEST(fpSpreadEvents, SheetTabsStandWholeBesideTheScrollBar)
{
    fpSpread grid;
    grid.setMaxCols(40);
    grid.setMaxRows(50);
    grid.resize(400, 300);
    grid.show();
    auto* tabs = grid.findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    // The tabs stay hidden with one sheet; the scroll bar height is saved to compare with later.
    EXPECT_FALSE(tabs->isVisible()) << "one sheet shows no tabs";
    const int oneSheetRow = grid.horizontalScrollBar()->height();

    grid.setSheetCount(3);
    QCoreApplication::processEvents();
    ASSERT_TRUE(tabs->isVisible());
    // With tabs showing, they get their full hinted height, and the scroll bar beside them is not
    // made smaller.
    EXPECT_GE(tabs->height(), tabs->sizeHint().height()) << "the tabs' captions are cut off";
    EXPECT_GE(grid.horizontalScrollBar()->height(), oneSheetRow);

    grid.setSheetCount(1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(tabs->isVisible());
}

// Span look-ups go through an index; after every kind of change they must
// answer as reading the spans in order does, also for tall and overlapping
// spans a file may hold.
TEST(GridSheet, SpanLookupsFollowEveryChangeOfTheSpans)
{
    // The reference reads the spans in list order and returns the first that contains the cell, so
    // for overlapping spans spanAt must give that same first one.
    auto plain = [](const Sheet& sheet, int col, int row) -> std::optional<Span> {
        for (const Span& s : sheet.spans())
            if (s.contains(col, row))
                return s;
        return std::nullopt;
    };
    // Fixed seeds make every run repeat the same 400 random steps.
    for (unsigned seed = 1; seed <= 10; ++seed) {
        std::mt19937 random(seed);
        auto pick = [&random](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
        Sheet sheet(12, 30);
        for (int step = 0; step < 400; ++step) {
            switch (pick(0, 8)) {
            case 0:
            case 1: sheet.addSpan(pick(1, 12), pick(1, 30), pick(1, 4), pick(1, 7)); break;
            case 2: sheet.removeSpan(pick(1, 12), pick(1, 30)); break;
            case 3: sheet.insertRows(pick(1, sheet.maxRows()), pick(1, 3)); break;
            case 4: sheet.deleteRows(pick(1, sheet.maxRows()), pick(1, 3)); break;
            case 5: sheet.insertCols(pick(1, sheet.maxCols()), 1); break;
            case 6: sheet.deleteCols(pick(1, sheet.maxCols()), 1); break;
            case 7: sheet.setMaxRows(pick(20, 40)); break;
            case 8:  // as a file may hold them: overlapping, and tall
                // Pushed straight into the list, bypassing addSpan, so spans may overlap or stand
                // taller than addSpan's cases make them.
                sheet.spansMut().push_back(Span{pick(1, 10), pick(1, 25), pick(1, 3), pick(1, 12)});
                break;
            }
            for (int probe = 0; probe < 40; ++probe) {
                // Probes include row and column 0 and one past the end, where both must answer no
                // span.
                const int col = pick(0, sheet.maxCols() + 1), row = pick(0, sheet.maxRows() + 1);
                ASSERT_EQ(sheet.spanAt(col, row), plain(sheet, col, row))
                    << "seed " << seed << ", step " << step << " at " << col << "," << row;
            }
        }
    }
}
