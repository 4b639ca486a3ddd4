/*
 * Tests the grid's snapshot file: `encode` and `decode` turn a `GridModel` state into JSON bytes
 * and back, `save` and `load` wrap them with a file path and an optional error text, and
 * `swapState` installs a decoded state. A grid using every property on three sheets must survive a
 * round trip byte for byte. Edited copies of a small valid file probe each bound, on both sides of
 * each limit. A refused load must leave the grid untouched, and a save must refuse any grid whose
 * file the loader would refuse, keeping the old file. Truncated, oversized and thousands of
 * randomly mutated inputs must be rejected or yield a usable grid.
 */
#include "platform/grid/SnapshotFile.h"
#include "platform/grid/fpSpread.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace grid;

namespace {

// A grid that uses every property the file must carry, on three sheets.
void fillEverything(GridModel& m)
{
    // The same content goes on each sheet, but the page-break row and active row depend on `s`, so
    // a sheet saved or loaded in the wrong place shows up. Grid-wide settings and print settings
    // are set once.
    m.setSheetCount(3);
    m.setAllowCellOverflow(true);
    m.setGridShowHoriz(false);
    m.setDisplayRowHeaders(false);
    m.printSettings().jobName = QStringLiteral("Worship Schedule");
    m.printSettings().footer = QStringLiteral("/cPage /p Of /pc");
    m.printSettings().marginLeft = 1440;
    m.printSettings().orientation = 2;
    for (int s = 1; s <= 3; ++s) {
        m.setSheet(s);
        m.setMaxCols(37);
        m.setMaxRows(42);
        m.setColWidth(-1, 2.5);
        m.setRowHeight(-1, 14.88);
        m.setFont(-1, -1, -1, -1, QStringLiteral("Arial"), 10);
        m.setBold(-1, -1, -1, -1, true);
        m.setAlignment(-1, -1, -1, -1, HAlign::Center);
        m.addCellSpan(1, 1, 37, 1);
        m.addCellSpan(1, 6, 37, 2);
        m.setText(1, 1, QStringLiteral("Title \"%1\" & <more>\ttab\nline").arg(s));
        m.setText(5, 5, QStringLiteral("G/B"));
        m.setText(2, 0, QStringLiteral("Title"));
        m.setText(0, 3, QStringLiteral("Row three"));
        // The two-digit date cell keeps its text as typed; the four-digit one is expected back as
        // "03/01/2026", with month and day padded to two digits.
        m.setCellTypeDate(2, 2, 2, 2, DateYear::TwoDigit, QDate(1990, 1, 1), QDate(2100, 12, 31));
        m.setText(2, 2, QStringLiteral("03/01/26"));
        m.setCellTypeDate(3, 2, 3, 2, DateYear::FourDigit);
        m.setText(3, 2, QStringLiteral("3/1/2026"));
        // The combo list is tab-separated with 12 as its drop count; the text set after it is not
        // in the list and must still be kept.
        m.setCellTypeCombo(4, 10, 4, 20, QStringLiteral("Ann Lee: Bass\tBo Kim: Keys\t"), 12);
        m.setText(4, 10, QStringLiteral("Not In List"));
        // -1 as the row makes the whole of column 6 a number column, so (6, 30) is checked as well
        // as (6, 3).
        m.setCellTypeNumber(6, -1, 6, -1);
        m.setText(6, 3, QStringLiteral("42"));
        m.setCellTypePicture(7, 3, 7, 3, QStringLiteral("/tmp/sound.jpg"));
        m.setBackColor(1, 3, 4, 3, qRgb(238, 232, 216));
        m.setForeColor(2, 4, 2, 4, qRgb(10, 20, 30));
        // Both border ranges cover (2, 3), so that cell must come back with top and right borders
        // combined.
        m.setBorder(1, 3, 4, 3, BorderTop);
        m.setBorder(1, 3, 3, 19, BorderRight);
        m.setWordWrap(8, 8, 9, 9, true);
        m.setVAlignment(8, 8, 8, 8, VAlign::Top);
        m.setFontName(10, 10, 10, 10, QStringLiteral("Courier New"));
        m.setFontSize(11, 11, 11, 11, 14);
        // Row 12 loses the sheet-wide bold in every column, which (20, 12) checks against the
        // still-bold (20, 20).
        m.setBold(-1, 12, -1, 12, false);
        m.setColWidth(0, 9.75);
        m.setColWidth(3, 19.5);
        m.setColHidden(5, true);
        m.setRowHeight(7, 30);
        m.setRowHidden(9, true);
        m.setRowPageBreak(20 + s, true);
        m.setActiveCell(3, 4 + s);
    }
    // The active sheet (2) and the addressed sheet (3) differ, so each is shown to be saved on its
    // own.
    m.setActiveSheet(2);
    m.setSheet(3);
}

class SnapshotFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    // Asserts inside a void helper stop only the helper, not the test that calls it.
    void writeFile(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(SnapshotFileTest, RoundTripKeepsEveryPropertyOfEverySheet)
{
    GridModel original;
    fillEverything(original);
    ASSERT_TRUE(SnapshotFile::save(original, path("chart.qvs")));

    GridModel loaded;
    ASSERT_TRUE(SnapshotFile::load(loaded, path("chart.qvs")));
    // Comparing the two encodings checks every stored property at once; the spot checks below say
    // which property broke.
    EXPECT_EQ(SnapshotFile::encode(loaded), SnapshotFile::encode(original));

    EXPECT_EQ(loaded.sheetCount(), 3);
    EXPECT_EQ(loaded.activeSheet(), 2);
    EXPECT_EQ(loaded.sheet(), 3);
    EXPECT_TRUE(loaded.allowCellOverflow());
    EXPECT_FALSE(loaded.gridShowHoriz());
    EXPECT_FALSE(loaded.displayRowHeaders());
    EXPECT_EQ(loaded.printSettings(), original.printSettings());
    for (int s = 1; s <= 3; ++s) {
        loaded.setSheet(s);
        SCOPED_TRACE(s);
        EXPECT_EQ(loaded.maxCols(), 37);
        EXPECT_EQ(loaded.maxRows(), 42);
        EXPECT_EQ(loaded.text(1, 1), QStringLiteral("Title \"%1\" & <more>\ttab\nline").arg(s));
        EXPECT_EQ(loaded.text(2, 0), QStringLiteral("Title"));
        EXPECT_EQ(loaded.text(0, 3), QStringLiteral("Row three"));
        EXPECT_EQ(loaded.text(2, 2), QStringLiteral("03/01/26"));
        EXPECT_EQ(loaded.text(3, 2), QStringLiteral("03/01/2026"));
        EXPECT_EQ(loaded.look(2, 2).dateMax, QDate(2100, 12, 31));
        EXPECT_EQ(loaded.cellType(4, 15), CellType::Combo);
        EXPECT_EQ(loaded.look(4, 15).comboMaxDrop, 12);
        EXPECT_EQ(loaded.text(4, 10), QStringLiteral("Not In List"));
        EXPECT_EQ(loaded.cellType(6, 30), CellType::Number);
        EXPECT_EQ(loaded.look(7, 3).picture, QStringLiteral("/tmp/sound.jpg"));
        EXPECT_EQ(loaded.backColor(4, 3), qRgb(238, 232, 216));
        EXPECT_EQ(loaded.look(2, 4).foreColor, qRgb(10, 20, 30));
        EXPECT_EQ(loaded.look(2, 3).borders, BorderTop | BorderRight);
        EXPECT_TRUE(loaded.look(9, 9).wordWrap);
        EXPECT_EQ(loaded.look(8, 8).vAlign, VAlign::Top);
        EXPECT_EQ(loaded.look(10, 10).fontName, QStringLiteral("Courier New"));
        EXPECT_EQ(loaded.look(11, 11).fontSize, 14);
        EXPECT_TRUE(loaded.bold(20, 20));
        EXPECT_FALSE(loaded.bold(20, 12));
        EXPECT_EQ(loaded.alignment(30, 30), HAlign::Center);
        EXPECT_EQ(loaded.colWidth(0), 9.75);
        EXPECT_EQ(loaded.colWidth(3), 19.5);
        EXPECT_EQ(loaded.colWidth(4), 2.5);
        EXPECT_TRUE(loaded.colHidden(5));
        EXPECT_EQ(loaded.rowHeight(7), 30);
        EXPECT_EQ(loaded.rowHeight(8), 14.88);
        EXPECT_TRUE(loaded.rowHidden(9));
        EXPECT_TRUE(loaded.rowPageBreak(20 + s));
        EXPECT_EQ(loaded.activeRow(), 4 + s);
        ASSERT_TRUE(loaded.cellSpan(30, 7).has_value());
        // (30, 7) lies in the second span, which starts at row 6 and runs two rows across all 37
        // columns.
        EXPECT_EQ(loaded.cellSpan(30, 7)->row, 6);
        EXPECT_EQ(loaded.addressed().spans().size(), 2u);
    }
}

TEST_F(SnapshotFileTest, FileOpensWithFormatNameAndVersion)
{
    GridModel m;
    ASSERT_TRUE(SnapshotFile::save(m, path("a.set")));
    QFile f(path("a.set"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The format name and version come first, in that order, with no white space in between.
    EXPECT_TRUE(f.readAll().startsWith("{\"format\":\"quirevale-grid\",\"version\":1,"));
}

// Texts are written as JSON strings: quotes, backslashes and control
// characters escaped, everything else as its UTF-8 bytes; numbers whole
// where they are whole.
TEST_F(SnapshotFileTest, TextsAndNumbersAreWrittenAsJson)
{
    GridModel m;
    m.setText(1, 1, QString::fromUtf8("a\"b\\c\n\r\t\x01\x1f\x7f \xc3\xa9 \xf0\x9f\x98\x80"));
    m.setText(2, 1, QString(5000, QLatin1Char('"')));
    m.setRowHeight(2, 14.88);
    m.setRowHeight(3, 30);
    const QByteArray content = SnapshotFile::encode(m);
    EXPECT_TRUE(content.contains("[1,1,\"a\\\"b\\\\c\\n\\r\\t\\u0001\\u001f\x7f \xc3\xa9 \xf0\x9f\x98\x80\",0]"));
    // Each of the 5,000 quotes becomes backslash plus quote: 5,000 backslashes are built, then
    // each one is replaced by a backslash and a quote.
    EXPECT_TRUE(content.contains("[2,1,\"" + QByteArray(5000, '\\').replace("\\", "\\\"") + "\",0]"));
    // Whole heights are written without a decimal point (30), and 14.88 keeps its two decimals.
    EXPECT_TRUE(content.contains("[2,0,14.88,false,false],[3,0,30,false,false]"));
    GridModel::State state;
    ASSERT_TRUE(SnapshotFile::decode(content, state));
    GridModel loaded;
    // `decode` fills a separate state that only `swapState` puts into the grid.
    loaded.swapState(state);
    EXPECT_EQ(loaded.text(1, 1), m.text(1, 1));
    EXPECT_EQ(loaded.text(2, 1), m.text(2, 1));
}

TEST_F(SnapshotFileTest, WidgetLoadShowsTheLoadedSheet)
{
    fpSpread source;
    source.setMaxCols(2);
    source.setMaxRows(25);
    source.setColWidth(2, 32.88);
    source.setText(1, 1, QStringLiteral("Set List For:"));
    ASSERT_TRUE(source.saveToFile(path("x.set")));
    fpSpread target;
    ASSERT_TRUE(target.loadFromFile(path("x.set")));
    // The widget's item model counts from 0, so sheet cell (1, 1) is index (0, 0) and sheet column
    // 2 is view column 1.
    EXPECT_EQ(target.model()->rowCount(), 25);
    EXPECT_EQ(target.model()->columnCount(), 2);
    EXPECT_EQ(target.model()->data(target.model()->index(0, 0)).toString(), QStringLiteral("Set List For:"));
    EXPECT_EQ(target.columnWidth(1), charsToPixels(32.88));
}

TEST_F(SnapshotFileTest, SaveToAMissingFolderFailsAndLeavesNoFile)
{
    GridModel m;
    // The folder does not exist, so no file can be written, and none may be left behind under that
    // name.
    EXPECT_FALSE(SnapshotFile::save(m, path("no such folder/a.set")));
    EXPECT_FALSE(QFile::exists(path("no such folder/a.set")));
}

// Replaces the first occurrence of `from` in a valid file.
QByteArray edited(const QByteArray& good, const char* from, const char* to)
{
    // An edit that finds nothing returns a marked text instead of the untouched file, so a case
    // whose search string no longer matches fails loudly rather than testing a valid file.
    QByteArray out = good;
    const qsizetype at = out.indexOf(from);
    if (at < 0)
        return QByteArray("not found: ") + from;
    out.replace(at, qsizetype(qstrlen(from)), to);
    return out;
}

struct DamageCase {
    const char* name;
    const char* from;  // nullptr = whole content below
    const char* to;
    const char* from2 = nullptr;  // a second edit
    const char* to2 = nullptr;
    int padding = 0;  // characters added to the text "kept", so that a large shape fits the file's budget
};

// Two sheets: the first 3 columns by 4 rows with "kept" in (1, 1), bold, and
// a span over (1, 2) and (2, 2); the second 10 by 20 and empty.
QByteArray smallGrid(int padding)
{
    GridModel source;
    source.setSheetCount(2);
    source.setMaxCols(3);
    source.setMaxRows(4);
    source.setText(1, 1, QStringLiteral("kept") + QString(padding, QLatin1Char('x')));
    source.setBold(1, 1, 1, 1, true);
    source.addCellSpan(1, 2, 2, 1);
    return SnapshotFile::encode(source);
}

QByteArray applied(const DamageCase& c)
{
    const QByteArray good = smallGrid(c.padding);
    // With no `from`, `to` is the whole file; the optional second edit applies to the already
    // edited bytes.
    QByteArray out = c.from ? edited(good, c.from, c.to) : QByteArray(c.to);
    if (c.from2)
        out = edited(out, c.from2, c.to2);
    return out;
}

class DamagedFile : public SnapshotFileTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFile, IsRefusedAndTheGridStaysAsItWas)
{
    const DamageCase c = GetParam();
    const QByteArray bad = applied(c);
    // The damaged bytes must differ from the valid file and carry no "not found" marker, or the
    // case would prove nothing.
    ASSERT_NE(bad, smallGrid(c.padding));
    ASSERT_FALSE(bad.startsWith("not found")) << bad.constData();
    writeFile(path("bad.set"), bad);

    GridModel grid;
    grid.setMaxRows(7);
    grid.setText(2, 2, QStringLiteral("before"));
    // The grid's encoding before the load is the yardstick: a refused load must not change even
    // part of the state.
    const QByteArray before = SnapshotFile::encode(grid);
    EXPECT_FALSE(SnapshotFile::load(grid, path("bad.set"))) << c.name;
    EXPECT_EQ(SnapshotFile::encode(grid), before) << c.name;
}

// Spans are written as column, row, column count, row count: [2,2,3,1] reaches column 4 of a
// 3-column sheet, and [2,1,1,2] covers (2, 2), which [1,2,2,1] already covers. In the summed case
// the first sheet has 4 rows and the second 20, and the padding makes the file large enough that
// only the row total can refuse it. "no sheets" moves the original list under an unknown key and
// leaves `sheets` empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFile,
    ::testing::Values(
        DamageCase{"empty", nullptr, ""},
        DamageCase{"not json", nullptr, "Set List For:\r\n03/01/26\r\n"},
        DamageCase{"foreign format", "quirevale-grid", "other-grid"},
        DamageCase{"newer version", "\"version\":1", "\"version\":2"},
        DamageCase{"version as text", "\"version\":1", "\"version\":\"1\""},
        DamageCase{"huge row count", "\"rows\":4", "\"rows\":2000000000"},
        DamageCase{"huge column count", "\"cols\":3", "\"cols\":99999"},
        DamageCase{"negative row count", "\"rows\":4", "\"rows\":-1"},
        DamageCase{"fractional count", "\"rows\":4", "\"rows\":4.5"},
        DamageCase{"count as text", "\"cols\":3", "\"cols\":\"3\""},
        DamageCase{"cell outside", "[1,1,\"kept\"", "[1,9,\"kept\""},
        DamageCase{"cell text a number", "\"kept\"", "17"},
        DamageCase{"format index outside", "\"kept\",1]", "\"kept\",99]"},
        DamageCase{"bold as text", "\"bold\":true", "\"bold\":\"yes\""},
        DamageCase{"bad colour", "{\"bold\":true}", "{\"bold\":true,\"backColor\":\"red\"}"},
        DamageCase{"span beyond", "[1,2,2,1]", "[1,2,9,1]"},
        DamageCase{"sheets not a list", "\"sheets\":[", "\"sheets\":{\"a\":["},
        DamageCase{"no sheets", "\"sheets\":[", "\"sheets\":[],\"old\":["},
        DamageCase{"shown sheet outside", "\"shown\":1", "\"shown\":5"},
        DamageCase{"cell entry too short", "[1,1,\"kept\",1]", "[1,1,\"kept\"]"},
        // Each one past a bound that the next table shows is met exactly.
        DamageCase{"cell column beyond the width", "[1,1,\"kept", "[4,1,\"kept"},
        DamageCase{"cell row beyond the count", "[1,1,\"kept", "[1,5,\"kept"},
        DamageCase{"span one column past the edge", "[1,2,2,1]", "[2,2,3,1]"},
        DamageCase{"span one row past the edge", "[1,2,2,1]", "[1,2,2,4]"},
        DamageCase{"rows summed over the sheets beyond the limit", "\"rows\":4,", "\"rows\":500001,",
                   "\"rows\":20,", "\"rows\":500000,", 5000000},
        DamageCase{"spans that overlap", "[1,2,2,1]", "[1,2,2,1],[2,1,1,2]"},
        DamageCase{"a cell twice", "[1,1,\"kept\",1]", "[1,1,\"kept\",1],[1,1,\"again\",0]"},
        DamageCase{"a million empty rows in a few bytes", "\"rows\":4,", "\"rows\":1000000,"}));

// The bounds of the table above, met exactly: these load.
class EdgeFile : public SnapshotFileTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(EdgeFile, Loads)
{
    // The error text is printed so a refused edge case shows why it failed.
    const DamageCase c = GetParam();
    writeFile(path("edge.set"), applied(c));
    GridModel grid;
    QString error;
    EXPECT_TRUE(SnapshotFile::load(grid, path("edge.set"), &error)) << c.name << ": " << error.toStdString();
}

// Each bound is met exactly: [2,2,2,1] covers columns 2 and 3 of 3, and [1,2,2,3] covers rows 2 to
// 4 of 4. 500,000 plus 500,000 rows is one row fewer than the refused case. The three spans side
// by side cover columns 1-2 of row 2, column 3 of rows 1-2 and all of row 3, touching but never
// sharing a cell.
INSTANTIATE_TEST_SUITE_P(
    Cases, EdgeFile,
    ::testing::Values(
        DamageCase{"cell in the last column", "[1,1,\"kept", "[3,1,\"kept"},
        DamageCase{"cell in the last row", "[1,1,\"kept", "[1,4,\"kept"},
        DamageCase{"span to the right edge", "[1,2,2,1]", "[2,2,2,1]"},
        DamageCase{"span to the last row", "[1,2,2,1]", "[1,2,2,3]"},
        DamageCase{"rows summed over the sheets at the limit", "\"rows\":4,", "\"rows\":500000,",
                   "\"rows\":20,", "\"rows\":500000,", 5000000},
        DamageCase{"spans side by side", "[1,2,2,1]", "[1,2,2,1],[3,1,1,2],[1,3,3,1]"}));

// A sheet's width costs nothing where no cell is: an empty formatted cell in
// the last of 1,024 columns on every row loads, and only those cells come back.
TEST_F(SnapshotFileTest, WideSheetWithOneCellOnEveryRowLoadsAgain)
{
    // 30,000 bold cells only in the last column: the file lists just those cells, so it stays
    // small enough for its described size and loads.
    GridModel source;
    source.setMaxCols(kMaxCols);
    source.setMaxRows(30000);
    source.setBold(kMaxCols, 1, kMaxCols, 30000, true);
    ASSERT_TRUE(SnapshotFile::save(source, path("wide.set")));

    GridModel loaded;
    QString error;
    ASSERT_TRUE(SnapshotFile::load(loaded, path("wide.set"), &error)) << error.toStdString();
    EXPECT_EQ(loaded.maxCols(), kMaxCols);
    EXPECT_TRUE(loaded.bold(kMaxCols, 30000));
    EXPECT_FALSE(loaded.bold(kMaxCols - 1, 30000));
    EXPECT_EQ(SnapshotFile::encode(loaded), SnapshotFile::encode(source));
}

// What the program saves, it opens again: a grid whose file the loader would
// refuse is not saved, and the file already there stays as it was.
struct SaveCase {
    const char* name;
    std::function<void(GridModel&)> make;
    bool saves;
};
class SavedFile : public SnapshotFileTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SavedFile, OpensAgainOrIsNotSaved)
{
    const SaveCase& c = GetParam();
    GridModel grid;
    c.make(grid);
    // The file is written first so a refused save can be shown to leave its old contents alone.
    writeFile(path("old.set"), "old");
    QString error;
    const bool saved = SnapshotFile::save(grid, path("old.set"), &error);
    ASSERT_EQ(saved, c.saves) << c.name << ": " << error.toStdString();
    QFile file(path("old.set"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    if (!saved) {
        EXPECT_EQ(file.readAll(), QByteArray("old")) << c.name;
        EXPECT_EQ(error, QStringLiteral("The grid is too large to save: its file could not be opened again."));
        return;
    }
    file.close();
    GridModel loaded;
    ASSERT_TRUE(SnapshotFile::load(loaded, path("old.set"), &error)) << c.name << ": " << error.toStdString();
    EXPECT_EQ(SnapshotFile::encode(loaded), SnapshotFile::encode(grid)) << c.name;
}

// A file of 1,000,000 empty rows that carries its size in blanks, so it
// loads; a saved copy would be a million rows in a few bytes.
QByteArray millionEmptyRows()
{
    // The 6,000,000 blanks after the cell list make the file large enough for the million rows it
    // describes, so `decode` accepts it; encoding that grid again drops the blanks, and the saved
    // file would be refused.
    GridModel one;
    one.setMaxCols(1);
    const QByteArray blanks(6'000'000, ' ');
    return edited(edited(SnapshotFile::encode(one), "\"rows\":20,", "\"rows\":1000000,"), "\"cells\":[]",
                  "\"cells\":[]" + blanks);
}

// A million rows each holding a text fill their own file and are saved; the row total, the size
// rule and the file size limit each refuse one of the other grids.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedFile,
    ::testing::Values(
        SaveCase{"a million empty rows, loaded from a file",
                 [](GridModel& g) {
                     GridModel::State state;
                     QString error;
                     ASSERT_TRUE(SnapshotFile::decode(millionEmptyRows(), state, &error)) << error.toStdString();
                     g.swapState(state);
                 },
                 false},
        SaveCase{"many rows that each hold a text",
                 [](GridModel& g) {
                     g.setMaxCols(1);
                     g.setMaxRows(100'000);
                     for (int r = 1; r <= 100'000; ++r)
                         g.setText(1, r, QStringLiteral("x"));
                 },
                 true},
        SaveCase{"rows summed over the sheets beyond the limit",
                 [](GridModel& g) {
                     g.setSheetCount(2);
                     for (int s = 1; s <= 2; ++s) {
                         g.setSheet(s);
                         g.setMaxCols(1);
                         // The sheets get kMaxRows / 2 and kMaxRows / 2 + 1 rows, one row more
                         // than kMaxRows summed; the 3,000,000-character texts keep the file large
                         // enough that only the row total can refuse it.
                         g.setMaxRows(kMaxRows / 2 + s - 1);
                         g.setText(1, 1, QString(3'000'000, QLatin1Char('x')));
                     }
                 },
                 false},
        SaveCase{"texts beyond the file size limit",
                 [](GridModel& g) {
                     // Seventeen texts of 1 << 20 (1,048,576) characters each are over 17 MiB in
                     // all.
                     for (int r = 1; r <= 17; ++r)
                         g.setText(1, r, QString(1 << 20, QLatin1Char('x')));
                 },
                 false}),
    [](const auto& info) {
        // Every run of characters other than letters and digits becomes one underscore, since test
        // names allow nothing else.
        QString name = QString::fromLatin1(info.param.name);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
        return name.toStdString();
    });

TEST_F(SnapshotFileTest, FileDescribingFarMoreThanItHoldsIsRefusedByName)
{
    GridModel source;
    source.setMaxCols(kMaxCols);
    // One empty sheet of kMaxCols columns and a million rows takes only a few bytes, so it is
    // refused by the size rule with its own message.
    const QByteArray huge = edited(SnapshotFile::encode(source), "\"rows\":20,", "\"rows\":1000000,");
    GridModel::State state;
    QString error;
    EXPECT_FALSE(SnapshotFile::decode(huge, state, &error));
    EXPECT_EQ(error, QStringLiteral("The file describes a grid far larger than the file itself, so it is not loaded."));
    // A refused decode leaves the state it was given with no sheets at all.
    EXPECT_TRUE(state.sheets.empty());
}

TEST_F(SnapshotFileTest, TruncatedFilesAreRefused)
{
    GridModel source;
    fillEverything(source);
    const QByteArray good = SnapshotFile::encode(source);
    GridModel grid;
    grid.setText(1, 1, QStringLiteral("before"));
    // Cuts at 5 % steps, from 5 % to 95 % of the file; every cut must be refused.
    for (int part = 1; part < 20; ++part) {
        writeFile(path("cut.qvs"), good.left(good.size() * part / 20));
        EXPECT_FALSE(SnapshotFile::load(grid, path("cut.qvs"))) << part;
    }
    // After nineteen refused loads the grid still has its own text and its single sheet.
    EXPECT_EQ(grid.text(1, 1), QStringLiteral("before"));
    EXPECT_EQ(grid.sheetCount(), 1);
}

TEST_F(SnapshotFileTest, TooManySheetsAreRefused)
{
    GridModel one;
    QByteArray content = SnapshotFile::encode(one);
    // 10 is the length of `"sheets":[`, so `start` points at the first sheet's text, which runs up
    // to the closing `]}`.
    const qsizetype start = content.indexOf("\"sheets\":[") + 10;
    const QByteArray sheet = content.mid(start, content.lastIndexOf("]}") - start);
    QByteArray many = sheet;
    // The one sheet plus kMaxSheets copies gives one sheet more than the limit.
    for (int i = 1; i <= kMaxSheets; ++i)
        many += "," + sheet;
    content.replace(start, sheet.size(), many);
    writeFile(path("many.sdl"), content);
    GridModel grid;
    EXPECT_FALSE(SnapshotFile::load(grid, path("many.sdl")));
    EXPECT_EQ(grid.sheetCount(), 1);
}

TEST_F(SnapshotFileTest, MissingFileIsRefused)
{
    GridModel grid;
    grid.setText(1, 1, QStringLiteral("x"));
    EXPECT_FALSE(SnapshotFile::load(grid, path("absent.scd")));
    EXPECT_EQ(grid.text(1, 1), QStringLiteral("x"));
}

TEST_F(SnapshotFileTest, ThousandsOfMutatedFilesNeverCrashTheLoader)
{
    GridModel source;
    fillEverything(source);
    const QByteArray good = SnapshotFile::encode(source);
    // A fixed seed makes the 3,000 mutated files the same on every run, so a failure can be
    // repeated.
    std::mt19937 random(20260301);
    const char* tokens[] = {"-1", "1e9", "\"", "[", "]", "{", "}", ",", "null", "true", "99999999", "0.5", "\"x\""};
    int loaded = 0;
    for (int i = 0; i < 3000; ++i) {
        QByteArray bytes = good;
        // One to four edits per file, each at a random position in the current bytes.
        const int edits = 1 + int(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const qsizetype at = qsizetype(random() % quint32(bytes.size()));
            switch (random() % 5) {
            case 0: bytes[at] = char(random() % 256); break;
            case 1: bytes.truncate(at); break;
            case 2: bytes.remove(at, qsizetype(random() % 64)); break;
            case 3: bytes.insert(at, tokens[random() % std::size(tokens)]); break;
            case 4: {
                // Numbers are where bounds matter: turn one into a large one.
                const qsizetype digit = bytes.indexOf(QByteArray::number(int(random() % 10)), at);
                // The digit is searched from `at` onward; when none follows, the file is left as
                // it is.
                if (digit >= 0)
                    bytes.insert(digit, "9999");
                break;
            }
            }
            // An empty file would make the next `random() % size` a division by zero, so its edits
            // stop here.
            if (bytes.isEmpty())
                break;
        }
        GridModel::State state;
        if (SnapshotFile::decode(bytes, state)) {
            ++loaded;
            GridModel grid;
            grid.swapState(state);
            EXPECT_GE(grid.sheetCount(), 1);
            // Whatever was accepted must be usable.
            grid.setSheet(grid.sheetCount());
            // Growing the last sheet by a row, sorting it and encoding it again must work on any
            // state the decoder accepted.
            grid.setMaxRows(grid.maxRows() + 1);
            grid.sortRows(-1, -1, -1, -1, {SortKey{1, SortOrder::Ascending}});
            (void)SnapshotFile::encode(grid);
        }
    }
    // At least one of the 3,000 mutated files must be refused.
    EXPECT_LT(loaded, 3000);
}

}  // namespace
