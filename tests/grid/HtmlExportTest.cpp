/*
 * Checks the grid's HTML export against a small fixture sheet, reading each written file back as
 * UTF-8 text and searching it with plain substrings or regular expressions. `exportRangeToHtml`
 * writes a file and returns whether it succeeded, while `HtmlExport::page` returns the same page
 * as bytes, so some tests skip the disk. The checks cover page structure and CR LF line ends,
 * escaping of cell text and font names, spans, colours, hidden columns, replacing an old file and
 * the failure return.
 */
#include "platform/core/ProgramFolder.h"
#include "platform/grid/HtmlExport.h"
#include "platform/grid/fpSpread.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace grid;

namespace {

// Returns an empty string when the file cannot be opened, so a missing file simply fails the
// `contains` checks that follow.
QString readBack(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

class HtmlExportTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    fpSpread grid;

    // Three columns by six rows: HTML-special characters in (2, 2), a colour there, a bold row 3
    // merged into one cell across all three columns, and a text in row 6 that the four-row exports
    // below leave out.
    void SetUp() override
    {
        grid.setMaxCols(3);
        grid.setMaxRows(6);
        grid.setText(1, 1, QStringLiteral("Set List For:"));
        grid.setText(2, 1, QStringLiteral("03/01/26"));
        grid.setText(2, 2, QStringLiteral("Rock & <Roll> \"Hymn\""));
        grid.setBackColor(2, 2, 2, 2, qRgb(180, 255, 180));
        grid.setBold(1, 3, 3, 3, true);
        grid.setText(1, 3, QStringLiteral("Whole row"));
        grid.addCellSpan(1, 3, 3, 1);
        grid.setText(3, 6, QStringLiteral("outside"));
    }
};

TEST_F(HtmlExportTest, WritesACompletePageWithEscapedTextsSpansAndColours)
{
    const QString file = dir.filePath(QStringLiteral("email.html"));
    // Exports columns 1 to 3 and rows 1 to 4, so row 6 and its text stay outside the page.
    ASSERT_TRUE(grid.exportRangeToHtml(1, 1, 3, 4, file));
    const QString html = readBack(file);

    EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE HTML")));
    EXPECT_TRUE(html.contains(QStringLiteral("\r\n<HTML>\r\n")));
    EXPECT_TRUE(html.contains(QStringLiteral("\r\n</TABLE>\r\n")));
    EXPECT_TRUE(html.endsWith(QStringLiteral("</HTML>\r\n")));
    // Matches any LF that follows a character other than CR; the page starts with the doctype, so
    // no LF can stand first.
    EXPECT_FALSE(html.contains(QRegularExpression(QStringLiteral("[^\\r]\\n"))));  // every line ends in CR LF
    EXPECT_TRUE(html.contains(QStringLiteral("<TABLE CELLSPACING=0 CELLPADDING=0")));

    EXPECT_TRUE(html.contains(QStringLiteral("Set List For:")));
    EXPECT_TRUE(html.contains(QStringLiteral("Rock &amp; &lt;Roll&gt; &quot;Hymn&quot;")));
    EXPECT_FALSE(html.contains(QStringLiteral("<Roll>")));
    EXPECT_TRUE(html.contains(QStringLiteral("BGCOLOR=\"#B4FFB4\"")));
    // qRgb(180, 255, 180) is B4 FF B4 in hex; the span in row 3 gives one cell, COLSPAN=3,
    // carrying the bold style.
    EXPECT_TRUE(html.contains(QRegularExpression(QStringLiteral("<TD COLSPAN=3[^>]*font-weight:bold[^>]*>Whole row</TD>"))));
    EXPECT_FALSE(html.contains(QStringLiteral("outside")));
    EXPECT_EQ(html.count(QStringLiteral("<TR")), 4);
    // Rows 1, 2 and 4 have one cell per column, and row 3 has only the span cell: 3 + 3 + 1 + 3 =
    // 10.
    EXPECT_EQ(html.count(QStringLiteral("<TD")), 3 + 3 + 1 + 3);
}

TEST_F(HtmlExportTest, CellLineBreaksStayInsideTheirLine)
{
    grid.setText(1, 4, QStringLiteral("one\r\n</TABLE>\rtwo"));
    const QByteArray html = HtmlExport::page(grid.grid().addressed(), 1, 1, 3, 4);
    EXPECT_EQ(html.count("</TABLE>"), 1);
    // Both CR LF and a lone CR become one `<BR>`, and the `</TABLE>` typed into the cell is
    // escaped, so only the real closing tag is counted.
    EXPECT_TRUE(html.contains("one<BR>&lt;/TABLE&gt;<BR>two"));
}

TEST_F(HtmlExportTest, HiddenColumnsAreLeftOut)
{
    grid.setColHidden(1, true);
    const QString html = QString::fromUtf8(HtmlExport::page(grid.grid().addressed(), 1, 1, 3, 2));
    EXPECT_FALSE(html.contains(QStringLiteral("Set List For:")));
    // With column 1 hidden, rows 1 and 2 keep two cells each, and the text in (1, 1) vanishes with
    // its column.
    EXPECT_EQ(html.count(QStringLiteral("<TD")), 4);
}

TEST_F(HtmlExportTest, FontNamesWithQuotesStayInsideTheirStyle)
{
    grid.setFontName(1, 1, 1, 1, QStringLiteral(R"(Bob's "Best" %1 Font\)"));
    const QString html = QString::fromUtf8(HtmlExport::page(grid.grid().addressed(), 1, 1, 1, 1));
    // Inside the single-quoted CSS value, a quote becomes `\'`, a double quote becomes `\&quot;`
    // and the trailing backslash is doubled; `%1` stays literal.
    EXPECT_TRUE(html.contains(QStringLiteral(R"(STYLE="font-family:'Bob\'s \&quot;Best\&quot; %1 Font\\';font-size:)")))
        << html.toStdString();
}

TEST_F(HtmlExportTest, ReplacesAnExistingFileAndWritesNoLog)
{
    // No log file may appear in the current folder, wherever a program run
    // may stand, in the program folder, or beside the page.
    QTemporaryDir current;
    const QString previous = QDir::currentPath();
    // The current folder becomes an empty temporary one, so a log written relative to it would
    // show up in the listing below.
    ASSERT_TRUE(QDir::setCurrent(current.path()));
    const QString file = dir.filePath(QStringLiteral("chart.htm"));
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(100000, 'x'));
    old.close();
    const bool written = grid.exportRangeToHtml(1, 1, 2, 2, file);
    // The old folder is restored before any ASSERT can return early, so a failure does not leave
    // later tests in the temporary folder.
    QDir::setCurrent(previous);
    ASSERT_TRUE(written);
    // The old 100,000-byte file must be truncated, not overwritten only up to the new page's
    // length.
    EXPECT_FALSE(readBack(file).contains(QLatin1Char('x') + QStringLiteral("xxxx")));
    const QDir::Filters everything = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    // Only the page itself may be in its folder: no log and no leftover temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList(everything), QStringList{QStringLiteral("chart.htm")});
    EXPECT_EQ(QDir(current.path()).entryList(everything), QStringList());
    for (const char* log : {"lsl", "config/lsl"})
        EXPECT_FALSE(QFileInfo::exists(ProgramFolder::file(QString::fromLatin1(log)))) << log;
}

TEST_F(HtmlExportTest, UnwritableFileReportsFailure)
{
    // The `missing` subfolder is never created, so the file cannot be opened and the export
    // returns false.
    EXPECT_FALSE(grid.exportRangeToHtml(1, 1, 2, 2, dir.filePath(QStringLiteral("missing/email.html"))));
}

}  // namespace
