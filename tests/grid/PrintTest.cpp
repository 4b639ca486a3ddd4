/*
 * Tests printing: `paginate` cutting a sheet range into pages, `expandHeaderCodes` for header and
 * footer texts, and PDF output captured by `PrintCapture` from `printSheet` and `plainGridPrint`.
 * `renderPage` is drawn onto an image at one pixel per point, so cell positions can be checked as
 * pixel coordinates worked out from the margins and the default cell sizes. Huge cell texts are
 * shown to draw only what can show while looking the same as a shorter text. A spoiled print
 * folder must fail each print with exactly one message box and no PDF.
 */
#include "platform/grid/GridPrinter.h"
#include "platform/grid/Paginator.h"
#include "platform/grid/PlainPrint.h"
#include "platform/grid/fpSpread.h"
#include "support/PdfText.h"
#include "support/ScriptedMsgBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPicture>

#include <gtest/gtest.h>

using namespace grid;

namespace {

// Letter paper with half-inch margins: 540 x 720 points to print on. A default
// column is 45 points wide (12 to a page), a default row 12.75 high (56 to a page).
const QSizeF kPortrait(612, 792);
// Turned sideways, the printable area is 720 by 540 points: 720 / 45 gives 16 columns and 540 /
// 12.75 = 42.35 gives 42 rows a page.
const QSizeF kLandscape(792, 612);

// The sheet size (`cols` × `rows`), an optional `setup` that edits the sheet and settings before
// paginating, the paper size, and the pages expected in print order.
struct PageCase {
    const char* name;
    int cols, rows;
    std::function<void(Sheet&, PrintSettings&)> setup;
    QSizeF paper;
    std::vector<PrintPage> expected;
};

// Turns both headers off so the whole printable area goes to cells, which keeps the page counts in
// the cases below simple; cases that need headers turn them back on.
PrintSettings bare()
{
    PrintSettings s;
    s.colHeaders = false;
    s.rowHeaders = false;
    return s;
}

class Paginate : public ::testing::TestWithParam<PageCase> {};

TEST_P(Paginate, CutsTheRangeIntoPages)
{
    const PageCase& c = GetParam();
    Sheet sheet(c.cols, c.rows);
    PrintSettings settings = bare();
    if (c.setup)
        c.setup(sheet, settings);
    const PrintLayout layout = paginate(sheet, settings, c.paper);
    // The count is asserted first so the loop can index both lists without running past the actual
    // pages.
    ASSERT_EQ(layout.pages.size(), c.expected.size()) << c.name;
    for (size_t i = 0; i < c.expected.size(); ++i) {
        const PrintPage& p = layout.pages[i];
        const PrintPage& e = c.expected[i];
        EXPECT_EQ(p, e) << c.name << " page " << i + 1 << ": got cols " << p.col1 << "-" << p.col2 << " rows "
                        << p.row1 << "-" << p.row2;
    }
}

// Pages are listed as col1, col2, row1, row2. For example, 120 rows at 56 a page give 1-56, 57-112
// and 113-120. Smart print must shrink 30 columns (1,350 points) to 540, a factor of 0.4, at which
// a row is 5.1 points and 100 rows fit in 720. At 100-point rows, 720 / 100 leaves 7 rows a page.
INSTANTIATE_TEST_SUITE_P(
    Cases, Paginate,
    ::testing::Values(
        PageCase{"fits one page", 10, 20, nullptr, kPortrait, {{1, 10, 1, 20}}},
        PageCase{"rows run over", 10, 120, nullptr, kPortrait, {{1, 10, 1, 56}, {1, 10, 57, 112}, {1, 10, 113, 120}}},
        PageCase{"columns run over", 30, 20, nullptr, kPortrait, {{1, 12, 1, 20}, {13, 24, 1, 20}, {25, 30, 1, 20}}},
        PageCase{"down first, then across", 20, 100, nullptr, kPortrait,
                 {{1, 12, 1, 56}, {1, 12, 57, 100}, {13, 20, 1, 56}, {13, 20, 57, 100}}},
        PageCase{"forced page breaks", 5, 40,
                 [](Sheet& s, PrintSettings&) {
                     // A break on a row makes that row start a new page, so breaks at 10 and 30
                     // end the earlier pages at rows 9 and 29.
                     s.setPageBreak(10, true);
                     s.setPageBreak(30, true);
                 },
                 kPortrait, {{1, 5, 1, 9}, {1, 5, 10, 29}, {1, 5, 30, 40}}},
        PageCase{"break on the first row is no empty page", 5, 10,
                 [](Sheet& s, PrintSettings&) { s.setPageBreak(1, true); }, kPortrait, {{1, 5, 1, 10}}},
        PageCase{"used range only", 4, 50,
                 [](Sheet& s, PrintSettings& p) {
                     // With `useDataMax`, only the text reaches out to column 2 and row 9; the
                     // coloured cell at (3, 20) widens nothing.
                     s.setText(2, 9, QStringLiteral("Shout to the Lord"));
                     CellFormat green;
                     green.mask = CellFormat::BackColor;
                     green.backColor = qRgb(180, 255, 180);
                     s.applyFormat(3, 20, 3, 20, green);  // a colour alone is no data
                     p.useDataMax = true;
                 },
                 kPortrait, {{1, 2, 1, 9}}},
        PageCase{"used range only counts the printed headings of empty columns", 6, 50,
                 [](Sheet& s, PrintSettings& p) {
                     // Row 0 holds the column headings; with `colHeaders` on, the heading in
                     // column 4 pulls the range out to column 4, while the rows stop at 3, the
                     // last row with a text.
                     s.setText(1, 0, QStringLiteral("First Name"));
                     s.setText(4, 0, QStringLiteral("Vacation Days"));
                     s.setText(1, 3, QStringLiteral("Ann"));
                     p.useDataMax = true;
                     p.colHeaders = true;
                 },
                 kPortrait, {{1, 4, 1, 3}}},
        PageCase{"headings that do not print are no data", 6, 50,
                 [](Sheet& s, PrintSettings& p) {
                     // The same heading, with headers not printed, leaves the range at column 1.
                     s.setText(4, 0, QStringLiteral("Vacation Days"));
                     s.setText(1, 3, QStringLiteral("Ann"));
                     p.useDataMax = true;
                 },
                 kPortrait, {{1, 1, 1, 3}}},
        PageCase{"a spanned text uses its whole span", 37, 42,
                 [](Sheet& s, PrintSettings& p) {
                     // The title span reaches column 37 and the text at (16, 7) reaches row 7; the
                     // empty span in row 42 adds no rows, giving four pages of at most 12 columns.
                     s.addSpan(1, 1, 37, 1);
                     s.setText(1, 1, QStringLiteral("Amazing Grace"));
                     s.setText(16, 7, QStringLiteral("Dsus4"));
                     s.addSpan(1, 42, 37, 1);  // empty: no data
                     p.useDataMax = true;
                 },
                 kPortrait, {{1, 12, 1, 7}, {13, 24, 1, 7}, {25, 36, 1, 7}, {37, 37, 1, 7}}},
        PageCase{"nothing to print", 4, 50, [](Sheet&, PrintSettings& p) { p.useDataMax = true; }, kPortrait, {}},
        PageCase{"print block", 10, 50,
                 [](Sheet&, PrintSettings& p) {
                     // `rangeType` 1 prints only the block from (2, 5) to (4, 8), whatever the
                     // sheet holds.
                     p.rangeType = 1;
                     p.blockCol1 = 2;
                     p.blockRow1 = 5;
                     p.blockCol2 = 4;
                     p.blockRow2 = 8;
                 },
                 kPortrait, {{2, 4, 5, 8}}},
        PageCase{"smart print shrinks to the width", 30, 100,
                 [](Sheet&, PrintSettings& p) { p.smartPrint = true; }, kPortrait, {{1, 30, 1, 100}}},
        PageCase{"zoom factor", 5, 200,
                 [](Sheet&, PrintSettings& p) {
                     // At half size a row is 6.375 points, and 720 / 6.375 = 112.9 gives 112 rows
                     // a page.
                     p.scalingMethod = 1;
                     p.zoomFactor = 0.5;
                 },
                 kPortrait, {{1, 5, 1, 112}, {1, 5, 113, 200}}},
        PageCase{"fit to two pages wide", 30, 100,
                 [](Sheet&, PrintSettings& p) {
                     // Two pages wide means 15 columns a page, a scale of 540 / 675 = 0.8; a row
                     // is then 10.2 points, and 720 / 10.2 = 70.6 gives 70 rows.
                     p.scalingMethod = 3;
                     p.bestFitPagesWide = 2;
                 },
                 kPortrait, {{1, 15, 1, 70}, {1, 15, 71, 100}, {16, 30, 1, 70}, {16, 30, 71, 100}}},
        PageCase{"headers take room", 20, 60,
                 [](Sheet&, PrintSettings& p) {
                     // The heading row and heading column take the room of one data row and one
                     // data column: 55 rows and 11 columns a page instead of 56 and 12.
                     p.colHeaders = true;
                     p.rowHeaders = true;
                 },
                 kPortrait, {{1, 11, 1, 55}, {1, 11, 56, 60}, {12, 20, 1, 55}, {12, 20, 56, 60}}},
        PageCase{"hidden rows take no room", 3, 66,
                 [](Sheet& s, PrintSettings&) {
                     // With rows 1 to 10 hidden, 56 rows are left, which is exactly one page.
                     for (int r = 1; r <= 10; ++r)
                         s.setRowHidden(r, true);
                 },
                 kPortrait, {{1, 3, 1, 66}}},
        PageCase{"landscape", 20, 50, nullptr, kLandscape, {{1, 16, 1, 42}, {1, 16, 43, 50}, {17, 20, 1, 42}, {17, 20, 43, 50}}},
        PageCase{"taller rows", 2, 10, [](Sheet& s, PrintSettings&) { s.setRowHeight(-1, 100); }, kPortrait,
                 {{1, 2, 1, 7}, {1, 2, 8, 10}}}));

TEST(PrintHeaderCodes, ExpandPageNumberAndCount)
{
    // `/c` and `/r` start the centre and right parts, text before them is the left part, `/p` is
    // the page number and `/pc` the page count; `/pc` is read as the count, not as `/p` followed
    // by a "c".
    EXPECT_EQ(expandHeaderCodes(QStringLiteral("/cPage /p Of /pc"), 2, 5), (HeaderText{QString(), QStringLiteral("Page 2 Of 5"), QString()}));
    EXPECT_EQ(expandHeaderCodes(QStringLiteral("Left/rRight /p"), 1, 1), (HeaderText{QStringLiteral("Left"), QString(), QStringLiteral("Right 1")}));
}

TEST(PrintFiles, NamedInJobOrder)
{
    PrintCapture capture;
    // Working out the next name creates no file, so the first print below still takes number 0001;
    // the slash in the job name becomes an underscore.
    EXPECT_TRUE(nextPdfPath(capture.folder(), QStringLiteral("a/b")).endsWith(QStringLiteral("0001-a_b.pdf")));
    fpSpread grid;
    grid.setMaxCols(2);
    grid.setMaxRows(3);
    grid.setText(1, 1, QStringLiteral("first"));
    grid.printSettings().jobName = QStringLiteral("Worship Schedule");
    ASSERT_TRUE(grid.printSheet(1));
    grid.printSettings().jobName = QString();
    // With no job name the file gets some other name, so only the next number, 0002, is checked.
    ASSERT_TRUE(grid.printSheet(1));
    const QStringList pdfs = capture.pdfs();
    ASSERT_EQ(pdfs.size(), 2);
    EXPECT_EQ(QFileInfo(pdfs[0]).fileName(), QStringLiteral("0001-Worship Schedule.pdf"));
    EXPECT_TRUE(QFileInfo(pdfs[1]).fileName().startsWith(QStringLiteral("0002-")));
}

TEST(PrintPdf, ShowsTextsFooterAndPageCount)
{
    PrintCapture capture;
    fpSpread grid;
    grid.setMaxCols(4);
    grid.setMaxRows(80);
    grid.setText(1, 1, QStringLiteral("Worship Team"));
    grid.setText(2, 3, QStringLiteral("Rehearsal at seven"));
    grid.setText(4, 80, QStringLiteral("last row"));
    grid.setText(9, 9, QStringLiteral("nowhere"));  // outside the sheet: refused
    PrintSettings& s = grid.printSettings();
    // The footer is expanded per page, so each of the two pages shows its own number against the
    // count of 2.
    s.footer = QStringLiteral("/cPage /p Of /pc");
    s.jobName = QStringLiteral("Worship Schedule");
    s.colHeaders = false;
    s.rowHeaders = false;
    s.marginTop = 1440;
    s.marginBottom = 1440;
    ASSERT_TRUE(grid.printSheet(1));
    ASSERT_EQ(capture.pdfs().size(), 1);
    const QString pdf = capture.pdfs().first();
    EXPECT_EQ(pdfPageCount(pdf), 2);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Worship Team")));
    EXPECT_TRUE(text.contains(QStringLiteral("Rehearsal at seven")));
    EXPECT_TRUE(text.contains(QStringLiteral("last row")));
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 Of 2")));
    EXPECT_TRUE(text.contains(QStringLiteral("Page 2 Of 2")));
}

TEST(PlainPrint, PrintsTheUsedRowsWithoutHeadersAndTheSameTwice)
{
    PrintCapture capture;
    fpSpread set;
    set.setMaxCols(2);
    set.setMaxRows(50);
    set.setText(1, 1, QStringLiteral("Set List For:"));
    for (int r = 2; r <= 9; ++r)
        set.setText(2, r, QStringLiteral("Song %1").arg(r));
    set.setBackColor(2, 3, 2, 3, qRgb(180, 255, 180));
    set.setText(0, 20, QStringLiteral("row header"));
    set.setText(2, 0, QStringLiteral("column header"));
    // Printing twice shows that the settings `plainGridPrint` writes into the grid lead to the
    // same printout when it starts from them again.
    ASSERT_TRUE(plainGridPrint(set));
    ASSERT_TRUE(plainGridPrint(set));
    const PrintSettings& s = set.printSettings();
    EXPECT_FALSE(s.border);
    EXPECT_FALSE(s.colHeaders);
    EXPECT_FALSE(s.gridLines);
    EXPECT_TRUE(s.color);
    EXPECT_EQ(s.orientation, 1);
    // The used range ends at column 2 and row 9; the row heading in row 20 and the column heading
    // do not print, so they do not widen it.
    EXPECT_EQ(printRange(set.grid().sheetData(1), s), (CellRange{1, 1, 2, 9}));

    const QStringList pdfs = capture.pdfs();
    ASSERT_EQ(pdfs.size(), 2);
    const QString first = pdfText(pdfs[0]);
    EXPECT_TRUE(first.contains(QStringLiteral("Song 9")));
    EXPECT_FALSE(first.contains(QStringLiteral("column header")));
    EXPECT_FALSE(first.contains(QStringLiteral("row header")));
    // The second PDF's text must match the first one exactly.
    EXPECT_EQ(pdfText(pdfs[1]), first);
}

TEST(PlainPrint, PrintsSheetOneWhateverIsAddressed)
{
    PrintCapture capture;
    fpSpread chart;
    chart.setSheetCount(2);
    chart.setText(1, 1, QStringLiteral("page one"));
    // After `setSheet(2)` the texts go to sheet 2, yet the plain print still prints sheet 1.
    chart.setSheet(2);
    chart.setText(1, 1, QStringLiteral("page two"));
    ASSERT_TRUE(plainGridPrint(chart));
    const QString text = capture.allText();
    EXPECT_TRUE(text.contains(QStringLiteral("page one")));
    EXPECT_FALSE(text.contains(QStringLiteral("page two")));
}

// Renders page 1 on an image at one pixel per point.
QImage renderFirstPage(const Sheet& sheet, const PrintSettings& s, bool overflow)
{
    // 612 by 792 pixels is Letter paper at one pixel per point; the page is first painted white so
    // unpainted cells read as white.
    QImage image(612, 792, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const PrintLayout layout = paginate(sheet, s, QSizeF(612, 792));
    renderPage(painter, sheet, s, overflow, layout, 0, QSizeF(612, 792));
    return image;
}

TEST(PrintRenderer, BackColoursOnlyInColour)
{
    Sheet sheet(2, 3);
    sheet.setText(1, 1, QStringLiteral("x"));
    CellFormat green;
    green.mask = CellFormat::BackColor;
    green.backColor = qRgb(180, 255, 180);
    sheet.applyFormat(2, 2, 2, 2, green);
    PrintSettings s = bare();
    // Cell (2, 2): left margin 36 + 45, top margin 36 + 12.75.
    const QPoint inside(36 + 45 + 20, 36 + 13 + 6);
    // Row 2 runs from y 48.75 to 61.5 and column 2 from x 81 to 126, so the point (101, 55) lies
    // inside the cell.
    s.color = true;
    EXPECT_EQ(renderFirstPage(sheet, s, false).pixel(inside), qRgb(180, 255, 180));
    s.color = false;
    EXPECT_EQ(renderFirstPage(sheet, s, false).pixel(inside), qRgb(255, 255, 255));
}

TEST(PrintRenderer, TextRunsOnIntoEmptyNeighboursOnlyWhenAllowed)
{
    Sheet sheet(4, 2);
    sheet.setText(1, 1, QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWW"));
    PrintSettings s = bare();
    s.border = false;
    s.gridLines = false;
    // Looks for any dark pixel in columns x0 to x1-1 across the first 12 rows of row 1, which
    // starts at y 36.
    auto inkIn = [](const QImage& img, int x0, int x1) {
        for (int x = x0; x < x1; ++x)
            for (int y = 36; y < 36 + 12; ++y)
                if (qGray(img.pixel(x, y)) < 128)
                    return true;
        return false;
    };
    // Column 2 spans 81..126 on the image.
    EXPECT_TRUE(inkIn(renderFirstPage(sheet, s, true), 85, 120));
    EXPECT_FALSE(inkIn(renderFirstPage(sheet, s, false), 85, 120));
    sheet.setText(2, 1, QStringLiteral("."));
    // Once column 2 holds a text of its own, the long text stops at it; the check starts at 95 so
    // the dot's own ink near the column's left edge is not counted.
    EXPECT_FALSE(inkIn(renderFirstPage(sheet, s, true), 95, 120));
}

TEST(PrintRenderer, ASpanDrawsNoLinesOfTheCellsItCovers)
{
    // As the schedule: column separators on every row, a title spanning the top row.
    Sheet sheet(4, 3);
    // Row -1 stands for every row here: a line on the right of column 1 (x 81) and on the left of
    // columns 3 and 4 (x 126 and 171).
    sheet.setBorders(1, -1, 1, -1, BorderRight, true);
    sheet.setBorders(3, -1, 4, -1, BorderLeft, true);
    sheet.addSpan(1, 1, 4, 1);
    sheet.setText(1, 1, QStringLiteral("S"));
    PrintSettings s = bare();
    s.border = false;
    s.gridLines = false;
    const QImage page = renderFirstPage(sheet, s, false);
    // Columns meet at x = 81, 126 and 171; row 1 spans y 36 to 48.75, row 2 down to 61.5.
    auto lineAt = [&](int x, int y0, int y1) {
        // A line must cover every y in the range at x or at x - 1, since a one-point line on a
        // boundary can fall on either pixel.
        for (int y = y0; y <= y1; ++y)
            if (qGray(page.pixel(x, y)) >= 128 && qGray(page.pixel(x - 1, y)) >= 128)
                return false;
        return true;
    };
    // Any dark pixel at x or x - 1 in the range counts as ink.
    auto inkAt = [&](int x, int y0, int y1) {
        for (int y = y0; y <= y1; ++y)
            if (qGray(page.pixel(x, y)) < 128 || qGray(page.pixel(x - 1, y)) < 128)
                return true;
        return false;
    };
    // Rows 38 to 46 stay inside the spanned row 1 and rows 51 to 59 inside row 2, keeping clear of
    // the horizontal boundaries.
    for (int x : {81, 126, 171}) {
        EXPECT_FALSE(inkAt(x, 38, 46)) << "a line crosses the span at x " << x;
        EXPECT_TRUE(lineAt(x, 51, 59)) << "no line below the span at x " << x;
    }
}

// --- A huge text prints only what can show, and looks the same.

QString hugeText(qsizetype length, bool lines)
{
    // Repeats the words one time more than needed and cuts to `length`, so the result is exactly
    // that long.
    const QString words = lines ? QStringLiteral("Amazing grace\nhow sweet the sound\nthat saved a wretch like me\n")
                                : QStringLiteral("Amazing grace how sweet the sound that saved a wretch like me ");
    return words.repeated(length / words.size() + 1).left(length);
}

CellFormat formatOf(HAlign align, bool wrap)
{
    CellFormat f;
    // The mask marks both fields as set, so the false `wordWrap` of the unwrapped cases still
    // applies.
    f.mask = CellFormat::HAlignField | CellFormat::WordWrap;
    f.hAlign = align;
    f.wordWrap = wrap;
    return f;
}

struct HugePrintCase {
    const char* name;
    int col, row;  // the huge cell
    CellFormat format;
    bool lines;    // the text has line breaks
    bool fromEnd;  // the end of the text is what shows
    std::function<void(Sheet&, PrintSettings&)> setup;
};

class PrintHugeText : public ::testing::TestWithParam<HugePrintCase> {};

TEST_P(PrintHugeText, PrintsOnlyWhatShowsAndLooksTheSame)
{
    const HugePrintCase& c = GetParam();
    Sheet sheet(8, 6);
    // Row 4 is made 60 points tall so the wrapped cases there have several lines to fill; the text
    // in row 6 is a neighbour that must look the same in both renders.
    sheet.setRowHeight(4, 60);
    sheet.setText(1, 6, QStringLiteral("Shout to the Lord"));
    sheet.applyFormat(c.col, c.row, c.col, c.row, c.format);
    PrintSettings s = bare();
    if (c.setup)
        c.setup(sheet, s);
    const QString huge = hugeText(200000, c.lines);
    // The reference render uses 3,000 characters; for a right-aligned text running left, its end
    // is what shows, so the reference takes the last 3,000.
    sheet.setText(c.col, c.row, c.fromEnd ? huge.right(3000) : huge.left(3000));  // more than a page shows
    const QImage partPrinted = renderFirstPage(sheet, s, true);
    sheet.setText(c.col, c.row, huge);

    QPicture drawn;  // records every line of text the painter lays out
    {
        // The painter is scoped so it ends before `drawn.size()` is read, by which time the
        // picture holds every drawing command.
        QPainter painter(&drawn);
        renderPage(painter, sheet, s, true, paginate(sheet, s, QSizeF(612, 792)), 0, QSizeF(612, 792));
    }
    // A picture under 100,000 bytes shows that the renderer did not lay out all 200,000
    // characters.
    EXPECT_LT(drawn.size(), 100000) << c.name;
    // The full text must give the same pixels as the 3,000-character one.
    EXPECT_EQ(renderFirstPage(sheet, s, true), partPrinted) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintHugeText,
    ::testing::Values(
        HugePrintCase{"RunsOverToTheRight", 2, 2, formatOf(HAlign::Left, false), false, false, nullptr},
        HugePrintCase{"RunsOverToTheLeft", 7, 2, formatOf(HAlign::Right, false), false, true, nullptr},
        HugePrintCase{"LinesCentred", 4, 3, formatOf(HAlign::Center, false), true, false, nullptr},
        HugePrintCase{"Wrapped", 3, 4, formatOf(HAlign::Left, true), false, false, nullptr},
        HugePrintCase{"WrappedLinesRight", 3, 4, formatOf(HAlign::Right, true), true, false, nullptr},
        HugePrintCase{"InASpan", 2, 5, formatOf(HAlign::Left, false), false, false,
                      [](Sheet& sheet, PrintSettings&) { sheet.addSpan(2, 5, 3, 1); }},
        HugePrintCase{"ColumnHeader", 3, 0, formatOf(HAlign::Left, false), true, false,
                      [](Sheet&, PrintSettings& s) { s.colHeaders = true; }},
        HugePrintCase{"RowHeader", 0, 4, formatOf(HAlign::Left, false), true, false,
                      [](Sheet&, PrintSettings& s) { s.rowHeaders = true; }}),
    [](const auto& info) { return std::string(info.param.name); });

struct FailingPrintCase {
    const char* name;
    // `spoil` runs after the capture is set up and before the grid prints; `reason` must appear in
    // the message prompt.
    std::function<void(PrintCapture&)> spoil;  // makes the print layer fail
    const char* reason;
};
class FailingPrint : public ::testing::TestWithParam<FailingPrintCase> {};

TEST_P(FailingPrint, SaysOnceThatThePrintDidNotHappen)
{
    const FailingPrintCase& c = GetParam();
    PrintCapture capture;
    c.spoil(capture);
    ScriptedMsgBox msgBox;
    fpSpread grid;
    grid.setText(1, 1, QStringLiteral("Amazing Grace"));
    grid.printSettings().jobName = QStringLiteral("Worship Schedule");

    // Each print must show one box whose prompt starts with this text, with an OK button and the
    // program's title.
    msgBox.expect(QStringLiteral("The print did not happen: "), vbOK, QStringLiteral("Quirevale"));
    EXPECT_FALSE(grid.printSheet(1));
    msgBox.verify();
    msgBox.expect(QStringLiteral("The print did not happen: "), vbOK, QStringLiteral("Quirevale"));
    EXPECT_FALSE(plainGridPrint(grid));
    msgBox.verify();
    // Two prints give two boxes in all, so neither print reported its failure twice.
    ASSERT_EQ(msgBox.shown().size(), 2u) << "one box for each print";
    EXPECT_TRUE(msgBox.shown()[0].prompt.contains(QLatin1String(c.reason))) << msgBox.shown()[0].prompt.toStdString();
    EXPECT_EQ(msgBox.shown()[0].icon(), vbExclamation);
    EXPECT_TRUE(capture.pdfs().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailingPrint,
    ::testing::Values(
        FailingPrintCase{"the print folder cannot be made",
                         [](PrintCapture& capture) {
                             // A file named "taken" stands where the print folder's parent would
                             // have to be a folder, so "taken/prints" can never be created.
                             QFile file(QDir(capture.folder()).filePath(QStringLiteral("taken")));
                             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                             qputenv("QUIREVALE_PRINT_TO",
                                     QFile::encodeName(QDir(file.fileName()).filePath(QStringLiteral("prints"))));
                         },
                         "cannot be made"},
        FailingPrintCase{"the printout cannot be written",
                         [](PrintCapture& capture) {
                             // A folder takes the name the first PDF would get, so that file
                             // cannot be written.
                             ASSERT_TRUE(QDir(capture.folder()).mkdir(QStringLiteral("0001-Worship Schedule.pdf")));
                         },
                         "cannot be written"}),
    [](const auto& info) {
        // Test names may hold no spaces, so each space becomes an underscore.
        QString name = QString::fromLatin1(info.param.name);
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        return name.toStdString();
    });

}  // namespace
