/*
 * Drives the export-music window the way the set list does: chart files are written in the grid's
 * snapshot format, their paths are handed over through the chartPaths property, and the buttons
 * are clicked. Print and e-mail both first build one collection grid on sheet 1 of fpSong. Only
 * page 1 of each chart goes in, as a 42-row block, so three charts give 126 rows with page breaks
 * at 43 and 85. Charts that are missing or unreadable are left out and named in one message
 * afterwards, while a chart the grid cannot save ends the whole job. PrintCapture and msgBox
 * record the printed PDFs and the message boxes.
 */
#include "charts/ChartPage.h"
#include "email/frmEmail.h"
#include "platform/grid/SnapshotFile.h"
#include "platform/grid/fpSpread.h"
#include "sets/frmSongCollection.h"
#include "shell/WindowRegistry.h"
#include "support/PdfText.h"
#include "support/ProgramFolderFixture.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace {

class SongCollectionWindowTest : public ProgramFolderFixture {
protected:
    // A chart file of `pages` pages saved as the editor saves it; page k's
    // title is "<title> page k", its first chord row holds G.
    QString writeChart(const QString& name, const QString& title, int pages = 1)
    {
        grid::GridModel chart;
        chart.setSheetCount(pages);
        for (int page = 1; page <= pages; ++page) {
            // Each page is made current before it is formatted and filled. setText takes column
            // then row, so the title lands in column 1 row 1, the chord G in column 3 row 5 and
            // the lyric in column 1 row 6.
            chart.setSheet(page);
            ChartPage::formatAddedPage(chart);
            chart.setText(1, 1, QStringLiteral("%1 page %2").arg(title).arg(page));
            chart.setText(3, 5, QStringLiteral("G"));
            chart.setText(1, 6, title + QStringLiteral(" lyric"));
        }
        chart.setSheet(pages);  // saved while the last page was current
        const QString file = path("sheetmusic/" + name);
        EXPECT_TRUE(grid::SnapshotFile::save(chart, file));
        return file;
    }

    // Opened as the set list opens it: by name, with the paths as a property.
    frmSongCollection* handOver(const QStringList& paths)
    {
        ChildWindow* window = WindowRegistry::instance().open(QStringLiteral("frmSongCollection"));
        // setProperty returns true only for a declared Qt property, so this also checks that
        // chartPaths is one and not a dynamic property.
        EXPECT_TRUE(window->setProperty("chartPaths", paths));
        window->showChild();
        // Null if the registered window is of another class.
        return qobject_cast<frmSongCollection*>(window);
    }

    // Sheet 1 of fpSong is where the collection is assembled, so every check on the built rows
    // reads it.
    static const grid::Sheet& collection(frmSongCollection* w) { return w->fpSong->grid().sheetData(1); }
};

TEST_F(SongCollectionWindowTest, ListsTheFileNamesInSetOrderFollowedByAnEmptyLine)
{
    const QString odd = path("sheetmusic/Be | Thou.qvs");  // "|" is a file name's own character here
    // The third path uses backslashes, and only the part after the last one is listed.
    frmSongCollection* w = handOver({path("sheetmusic/Grace.qvs"), odd, "C:\\charts\\Old One.qvs"});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Export Music");
    // Each name ends in a line break and one more follows the last, hence the doubled break at the
    // end.
    EXPECT_EQ(w->lblSngList->text(), "Grace.qvs\nBe | Thou.qvs\nOld One.qvs\n\n");
    EXPECT_EQ(w->Label1->text(), "What would you like to do with the sheetmusic from the set?");
    EXPECT_EQ(w->chartPaths().size(), 3);

    // The next hand-over replaces the list.
    handOver({odd});
    // The registry returns the window already open, so w itself now lists only the one file.
    EXPECT_EQ(w->lblSngList->text(), "Be | Thou.qvs\n\n");
}

TEST_F(SongCollectionWindowTest, PrintPutsTheFirstPageOfEveryChartOnAPageOfItsOwn)
{
    PrintCapture capture;
    const QString grace = writeChart("grace.qvs", "Amazing Grace");
    const QString vision = writeChart("vision.qvs", "Be Thou My Vision", 2);
    // Grace is passed twice, so the same file is collected twice; vision has two pages, but only
    // its first is taken.
    frmSongCollection* w = handOver({grace, vision, grace});
    w->cmdPrint->click();

    const grid::Sheet& sheet = collection(w);
    // Three 42-row blocks give 3 × 42 = 126 rows.
    EXPECT_EQ(sheet.maxRows(), 126);
    EXPECT_EQ(sheet.maxCols(), 37);
    for (int row = 1; row <= 126; ++row)
        EXPECT_EQ(sheet.pageBreak(row), row == 43 || row == 85) << row;
    EXPECT_EQ(sheet.text(1, 1), "Amazing Grace page 1");
    EXPECT_EQ(sheet.text(1, 43), "Be Thou My Vision page 1");  // the first page, not the one saved current
    EXPECT_EQ(sheet.text(1, 85), "Amazing Grace page 1");
    for (int top : {1, 43, 85}) {
        // Offsets 0, 1, 2, 5, 40 and 41 of each block must span all 37 columns, the lyric row at
        // offset 5 among them; offset 4 is the chord row, which must stay unspanned.
        for (int row : {top, top + 1, top + 2, top + 5, top + 40, top + 41}) {
            const std::optional<grid::Span> span = sheet.spanAt(1, row);
            ASSERT_TRUE(span.has_value()) << row;
            EXPECT_EQ(span->cols, 37);
        }
        EXPECT_EQ(sheet.look(1, top).hAlign, grid::HAlign::Center);
        EXPECT_EQ(sheet.look(3, top + 4).hAlign, grid::HAlign::Center);  // chord rows too
        EXPECT_FALSE(sheet.spanAt(1, top + 4).has_value());
    }
    // From the second page on, its spacer row is an even row and spanned too.
    EXPECT_TRUE(sheet.spanAt(1, 46).has_value());
    EXPECT_DOUBLE_EQ(sheet.rowHeight(100), 14.88);
    EXPECT_TRUE(w->fpSong->allowCellOverflow());

    // One PDF with one page per collected chart, and no text from vision's second page.
    ASSERT_EQ(capture.pdfs().size(), 1);
    EXPECT_EQ(pdfPageCount(capture.pdfs()[0]), 3);
    const QString text = capture.allText();
    EXPECT_EQ(text.count("Amazing Grace page 1"), 2) << text.toStdString();
    EXPECT_TRUE(text.contains("Be Thou My Vision page 1"));
    EXPECT_FALSE(text.contains("page 2"));

    // Print again: the collection is built afresh.
    w->cmdPrint_Click();
    // Still 126 and not 252: a second print clears the collection before appending.
    EXPECT_EQ(collection(w).maxRows(), 126);
}

TEST_F(SongCollectionWindowTest, AChartThatIsMissingOrUnreadableIsLeftOutAndNamedAfterThePrint)
{
    PrintCapture capture;
    const QString grace = writeChart("grace.qvs", "Amazing Grace");
    const QString missing = path("sheetmusic/gone.qvs");
    const QString damaged = path("sheetmusic/damaged.qvs");
    QFile bad(damaged);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The JSON is left unterminated, so the file exists but cannot be read as a chart.
    bad.write("{\"format\": \"not a chart\"");
    bad.close();
    const QString vision = writeChart("vision.qvs", "Be Thou My Vision");
    frmSongCollection* w = handOver({grace, missing, damaged, vision});

    // The notice comes only after printing, and a single message names both left-out charts but
    // none of the collected ones.
    msgBox.expect("gone.qvs");
    w->cmdPrint_Click();
    msgBox.verify();
    ASSERT_EQ(msgBox.shown().size(), 1u);
    EXPECT_TRUE(msgBox.shown()[0].prompt.contains("damaged.qvs"));
    EXPECT_FALSE(msgBox.shown()[0].prompt.contains("grace.qvs"));
    // Only grace and vision remain, so 2 × 42 = 84 rows, with vision starting at row 43.
    EXPECT_EQ(collection(w).maxRows(), 84);
    EXPECT_EQ(collection(w).text(1, 43), "Be Thou My Vision page 1");
    ASSERT_EQ(capture.pdfs().size(), 1);
    EXPECT_EQ(pdfPageCount(capture.pdfs()[0]), 2);
    EXPECT_EQ(capture.allText().count("Amazing Grace page 1"), 1);
}

TEST_F(SongCollectionWindowTest, AChartTheGridCannotSaveEndsThePrintAndTheEmail)
{
    PrintCapture capture;
    const QString grace = writeChart("grace.qvs", "Amazing Grace");
    // A chart whose first page has no columns: no block of it can be saved.
    grid::GridModel empty;
    // A first page with zero columns makes saving its block fail.
    empty.setMaxCols(0);
    const QString hollow = path("sheetmusic/hollow.qvs");
    ASSERT_TRUE(grid::SnapshotFile::save(empty, hollow));
    frmSongCollection* w = handOver({grace, path("sheetmusic/gone.qvs"), hollow, grace});

    // The failure message comes first, and the notice for the chart left out earlier follows it.
    msgBox.expect("save to buffer failed");
    msgBox.expect("gone.qvs");  // a chart left out before is still named
    w->cmdPrint_Click();
    msgBox.verify();
    EXPECT_TRUE(capture.pdfs().isEmpty());
    // Only the first grace was appended. The failing chart ends the loop, so the last grace never
    // arrives and nothing is printed.
    EXPECT_EQ(collection(w).maxRows(), 42);  // what was appended so far

    msgBox.expect("save to buffer failed");
    msgBox.expect("gone.qvs");
    // E-mail builds the same collection, so it fails the same way and opens no e-mail window.
    w->Command1->click();
    msgBox.verify();
    EXPECT_EQ(WindowRegistry::instance().find<frmEmail>(), nullptr);
}

TEST_F(SongCollectionWindowTest, EmailHandsTheCollectionOverWithoutANoteButton)
{
    const QString grace = writeChart("grace.qvs", "Amazing Grace");
    const QString vision = writeChart("vision.qvs", "Be Thou My Vision");
    frmSongCollection* w = handOver({grace, vision});
    w->Command1->click();
    frmEmail* email = WindowRegistry::instance().find<frmEmail>();
    ASSERT_NE(email, nullptr);
    const QString body = email->txtMsg->toPlainText();
    EXPECT_TRUE(body.contains("Amazing Grace page 1"));
    EXPECT_TRUE(body.contains("Be Thou My Vision lyric"));
    // The first chart's 42 rows plus vision's rows down to its lyric at row 6, because the table
    // stops at the last row that holds text.
    EXPECT_EQ(body.count("<TR"), 42 + 6);  // to the last row that holds text
    EXPECT_TRUE(email->txtMsg->isReadOnly());
    // The body cannot be edited and the note button is hidden.
    EXPECT_TRUE(email->cmdAddNote->isHidden());
}

}  // namespace
