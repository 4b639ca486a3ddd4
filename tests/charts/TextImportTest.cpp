/*
 * Tests for reading a text file into lines, splitting a line into chords, mapping row roles to
 * colours and back, and converting role-tagged rows into chart pages. Each reading test writes
 * bytes to a temporary file and compares what readLines gives back. The conversion tests use the
 * Chart helper, which owns a formatted grid and supplies the callback convert uses to append a
 * page. They then read single cells by sheet, column and row to check where each title, chord and
 * lyric landed.
 */
#include "charts/ChartPage.h"
#include "charts/TextImport.h"
#include "platform/core/ImportedText.h"
#include "platform/grid/GridModel.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using TextImport::Role;

namespace {

// Returns the path even if opening fails; the failed EXPECT marks the test, and the read then sees
// a missing or empty file. The QFile closes when it goes out of scope, so the bytes are on disk
// before the caller reads them.
QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(QStringLiteral("song.txt"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// name labels a failure and becomes the test's name; lines lists only the lines expected back,
// with blank ones left out.
struct ReadCase {
    const char* name;
    QByteArray bytes;
    QStringList lines;
};

class ReadingATextFile : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadingATextFile, GivesItsNonEmptyLines)
{
    QTemporaryDir dir;
    EXPECT_EQ(TextImport::readLines(writeFile(dir, GetParam().bytes)), GetParam().lines) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    LineEndsAndCharacterSets, ReadingATextFile,
    ::testing::Values(
        ReadCase{"lf", "Amazing Grace\n\nG  C\nhow sweet\n", {"Amazing Grace", "G  C", "how sweet"}},
        ReadCase{"crlf", "Amazing Grace\r\n\r\nG  C\r\nhow sweet", {"Amazing Grace", "G  C", "how sweet"}},
        ReadCase{"cr", "Amazing Grace\r\rG  C\rhow sweet\r", {"Amazing Grace", "G  C", "how sweet"}},
        ReadCase{"utf8", "Ça ira \xe2\x80\x94 l\xc3\xa0\n", {QString::fromUtf8("Ça ira — là")}},
        ReadCase{"utf8 bom", "\xef\xbb\xbfTitle\n", {"Title"}},
        // Windows-1252: é, an en dash, curly quotes, the euro sign
        ReadCase{"cp1252", "caf\xe9 \x96 \x93hi\x94 \x80\n", {QString::fromUtf8("café – “hi” €")}},
        ReadCase{"blank lines only", "\n\r\n\r\n", {}},
        ReadCase{"empty", "", {}},
        ReadCase{"blanks are text", "  \n", {"  "}}),
    [](const auto& info) {
        // Parameterised test names may hold only letters, digits and underscores, so "utf8 bom"
        // becomes "utf8_bom". The cast keeps isalnum away from negative char values.
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(TextImport, AHugeFileGivesItsFirstFiveHundredLines)
{
    QTemporaryDir dir;
    QByteArray bytes;
    // 100000 CRLF lines go in, but only the first 500 come back, so readLines stops at that cap.
    for (int i = 1; i <= 100000; ++i)
        bytes += "line " + QByteArray::number(i) + "\r\n";
    const QStringList lines = TextImport::readLines(writeFile(dir, bytes));
    ASSERT_EQ(lines.size(), 500);
    EXPECT_EQ(lines.first(), QStringLiteral("line 1"));
    EXPECT_EQ(lines.last(), QStringLiteral("line 500"));
}

TEST(TextImport, ABinaryOrMissingFileReadsWithoutHarm)
{
    QTemporaryDir dir;
    QByteArray binary(3 * 1024 * 1024, '\0');
    // Because the multiplier is odd, the pattern runs through every byte value, NUL and line ends
    // included, so decoding and splitting face arbitrary input.
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 7919) % 256);
    const QStringList lines = TextImport::readLines(writeFile(dir, binary));
    // Only the line cap can be checked for binary input; a file that does not exist gives an empty
    // list.
    EXPECT_LE(lines.size(), 500);
    EXPECT_TRUE(TextImport::readLines(dir.filePath(QStringLiteral("none.txt"))).isEmpty());
}

TEST(TextImport, ChordsAreTheWordsOfTheLineAtMostThirty)
{
    EXPECT_EQ(TextImport::chordsOf(QStringLiteral("  G     D/F#\t  Em  ")), (QStringList{"G", "D/F#", "Em"}));
    // Besides blanks and tabs, a colon also separates chords.
    EXPECT_EQ(TextImport::chordsOf(QStringLiteral("Am:C")), (QStringList{"Am", "C"}));
    EXPECT_TRUE(TextImport::chordsOf(QStringLiteral(" \t ")).isEmpty());
    QStringList many;
    for (int i = 1; i <= 35; ++i)
        many << QStringLiteral("C%1").arg(i);
    // 35 words go in and 30 come out, the first thirty in order.
    const QStringList chords = TextImport::chordsOf(many.join(' '));
    ASSERT_EQ(chords.size(), 30);
    EXPECT_EQ(chords.last(), QStringLiteral("C30"));
}

TEST(TextImport, RolesAreTheRowColours)
{
    EXPECT_EQ(TextImport::colorOf(Role::Title), qRgb(200, 255, 200));
    EXPECT_EQ(TextImport::colorOf(Role::Chord), qRgb(200, 200, 255));
    EXPECT_EQ(TextImport::colorOf(Role::Lyric), qRgb(255, 200, 200));
    // Every role, None included, comes back from its own colour; an unknown colour falls back to
    // None.
    for (Role role : {Role::None, Role::Title, Role::Chord, Role::Lyric})
        EXPECT_EQ(TextImport::roleOfColor(TextImport::colorOf(role)), role);
    EXPECT_EQ(TextImport::roleOfColor(qRgb(1, 2, 3)), Role::None);
}

// A chart whose addPage appends a formatted page and addresses it, as the editor's does.
struct Chart {
    grid::GridModel grid;
    int pagesAdded = 0;
    bool full = false;  // no page can be added
    Chart() { ChartPage::formatFirstPage(grid); }
    bool convert(const std::vector<TextImport::Row>& rows)
    {
        // The callback appends a sheet, makes it current and formats it before convert writes
        // more; returning false when full lets convert report that rows were lost.
        return TextImport::convert(rows, grid, [this] {
            if (full)
                return false;
            grid.setSheetCount(grid.sheetCount() + 1);
            // Sheets are numbered from 1, so after the count grows the new sheet's number is the
            // count itself.
            grid.setSheet(grid.sheetCount());
            ChartPage::formatAddedPage(grid);
            ++pagesAdded;
            return true;
        });
    }
    QString at(int sheet, int col, int row)
    {
        // The previous sheet is restored, so reading a cell does not move the sheet that later
        // writes go to.
        const int was = grid.sheet();
        grid.setSheet(sheet);
        const QString t = grid.text(col, row);
        grid.setSheet(was);
        return t;
    }
};

TEST(TextImportConvert, NineteenPairsFillPageOneAndStartPageTwo)
{
    // Only blanks are trimmed from a title: its tabs stay.
    std::vector<TextImport::Row> rows = {{Role::Title, QStringLiteral("  \tAmazing Grace\t  ")}};
    // Pair i lands at chord row 3+2i and lyric row 4+2i, so pairs 1 to 18 fill rows 5 to 40 and
    // pair 19 needs a second page.
    for (int i = 1; i <= 19; ++i) {
        rows.push_back({Role::Chord, QStringLiteral("G%1 C").arg(i)});
        rows.push_back({Role::Lyric, QStringLiteral(" line %1 ").arg(i)});
    }
    rows.push_back({Role::Title, QStringLiteral("Refrain")});
    Chart chart;
    chart.convert(rows);
    EXPECT_EQ(chart.grid.sheetCount(), 2);
    // Blanks are trimmed from the ends but the tabs stay.
    EXPECT_EQ(chart.at(1, 1, 1), QStringLiteral("\tAmazing Grace\t"));
    for (int i = 1; i <= 18; ++i) {
        EXPECT_EQ(chart.at(1, 1, 3 + 2 * i), QStringLiteral("G%1").arg(i));
        // The words of a chord line go to consecutive columns of the chord row.
        EXPECT_EQ(chart.at(1, 2, 3 + 2 * i), QStringLiteral("C"));
        EXPECT_EQ(chart.at(1, 1, 4 + 2 * i), QStringLiteral("line %1").arg(i));
    }
    // On the new page the pair positions start again, at rows 5 and 6.
    EXPECT_EQ(chart.at(2, 1, 5), QStringLiteral("G19"));
    EXPECT_EQ(chart.at(2, 1, 6), QStringLiteral("line 19"));
    // The title position does not go back on a new page.
    EXPECT_EQ(chart.at(2, 1, 1), QString());
    EXPECT_EQ(chart.at(2, 1, 2), QStringLiteral("Refrain"));
}

// Eighteen lyrics fill rows 6 to 40, so the next row forces a page. A None row writes nothing, so
// the new sheet stays empty.
TEST(TextImportConvert, EighteenLyricLinesStillAppendAnEmptyPage)
{
    std::vector<TextImport::Row> rows;
    for (int i = 1; i <= 18; ++i)
        rows.push_back({Role::Lyric, QStringLiteral("line %1").arg(i)});
    rows.push_back({Role::None, QStringLiteral("unmarked")});
    Chart chart;
    EXPECT_TRUE(chart.convert(rows));
    EXPECT_EQ(chart.pagesAdded, 1);
    EXPECT_EQ(chart.grid.sheetData(2).lastDataRow(), 0);

    // A full chart loses nothing here; a nineteenth line it would lose.
    Chart full;
    full.full = true;
    EXPECT_TRUE(full.convert(rows));
    rows.push_back({Role::Lyric, QStringLiteral("line 19")});
    // With no page to add, only a row that would be written makes convert return false.
    EXPECT_FALSE(full.convert(rows));
    EXPECT_EQ(full.at(1, 1, 6), QStringLiteral("line 1"));
}

TEST(TextImportConvert, OnlyTheFirstHundredRowsTakePart)
{
    std::vector<TextImport::Row> rows(120, {Role::None, QStringLiteral("x")});
    // Index 99 is the hundredth row and is written; index 100 is ignored, so row 2 stays empty.
    rows[99] = {Role::Title, QStringLiteral("row 100")};
    rows[100] = {Role::Title, QStringLiteral("row 101")};
    Chart chart;
    chart.convert(rows);
    EXPECT_EQ(chart.at(1, 1, 1), QStringLiteral("row 100"));
    EXPECT_EQ(chart.at(1, 1, 2), QString());
}

TEST(TextImportConvert, PositionsPastTheLastRowWriteNothing)
{
    // 45 titles and 20 chord lines with no lyric: both positions run past row 42.
    std::vector<TextImport::Row> rows;
    // Titles advance one row each from row 1, so T43 to T45 fall past the page's 42 rows and are
    // dropped without adding a page.
    for (int i = 1; i <= 45; ++i)
        rows.push_back({Role::Title, QStringLiteral("T%1").arg(i)});
    for (int i = 1; i <= 20; ++i)
        rows.push_back({Role::Chord, QStringLiteral("A%1").arg(i)});
    rows.push_back({Role::Lyric, QStringLiteral("it's {\"é\"} \\ fine")});
    Chart chart;
    chart.convert(rows);
    EXPECT_EQ(chart.grid.maxRows(), 42);
    EXPECT_EQ(chart.at(1, 1, 42), QStringLiteral("T42"));
    // Chords take rows 5, 7 and so on, so A19 lands at 41 and A20, at 43, is dropped. The lyric
    // keeps its own position, row 6, and its quotes and backslash are written unchanged.
    EXPECT_EQ(chart.at(1, 1, 41), QStringLiteral("A19"));  // chord row 41 after 18 lines at 5..39
    EXPECT_EQ(chart.at(1, 1, 6), QStringLiteral("it's {\"é\"} \\ fine"));
    EXPECT_EQ(chart.grid.sheetCount(), 1);
}

TEST(TextImportConvert, WritesOverThePageWithoutClearingIt)
{
    Chart chart;
    // These cells lie outside the rows and columns that convert writes here, so they must survive.
    chart.grid.setText(1, 2, QStringLiteral("kept"));
    chart.grid.setText(9, 5, QStringLiteral("kept too"));
    // A chord line that gives no chord still takes its chord row.
    chart.convert({{Role::Title, QStringLiteral("New")}, {Role::Chord, QStringLiteral("D")},
                   {Role::Chord, QStringLiteral(" \t ")}, {Role::Chord, QStringLiteral("E")}});
    EXPECT_EQ(chart.at(1, 1, 1), QStringLiteral("New"));
    EXPECT_EQ(chart.at(1, 1, 2), QStringLiteral("kept"));
    EXPECT_EQ(chart.at(1, 1, 5), QStringLiteral("D"));
    EXPECT_EQ(chart.at(1, 9, 5), QStringLiteral("kept too"));
    // The blank chord line still uses row 7, which pushes E down to row 9.
    EXPECT_EQ(chart.at(1, 1, 7), QString());
    EXPECT_EQ(chart.at(1, 1, 9), QStringLiteral("E"));
}

TEST(ImportedText, LinesSplitAtEveryKindOfLineEnd)
{
    EXPECT_EQ(ImportedText::lines(QStringLiteral("a\r\nb\rc\nd")), (QStringList{"a", "b", "c", "d"}));
    // Empty lines inside the text are kept, but a final line end adds no empty line.
    EXPECT_EQ(ImportedText::lines(QStringLiteral("a\n\nb\n")), (QStringList{"a", "", "b"}));
}

}  // namespace
