/*
 * Tests the chart editor's multi-page outputs: merging every page onto sheet 1, print, e-mail and
 * the HTML file. Print and e-mail go through the merge, then must put sheet 1 and the user's page
 * back, even when a page cannot be saved. The HTML file takes only the page in view. Grid buffer
 * failures surface as message boxes, which each test declares beforehand with msgBox.expect.
 */
#include "ChartFixture.h"
#include "charts/ChartOutputs.h"
#include "email/frmEmail.h"
#include "support/PdfText.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTextEdit>

namespace {

class ChartOutputsTest : public ChartFixture {
protected:
    // Sheet 1 is where the merge writes, so most checks read it directly.
    static const grid::Sheet& firstSheet(SheetMusic* w) { return w->fpSong->grid().sheetData(1); }

    // Collects rows 1..upTo that carry a page break, in ascending order; an empty vector means no
    // breaks.
    static std::vector<int> breaksOf(const grid::Sheet& sheet, int upTo)
    {
        std::vector<int> rows;
        for (int row = 1; row <= upTo; ++row)
            if (sheet.pageBreak(row))
                rows.push_back(row);
        return rows;
    }

    // Sheet 1 is one page again, with no break left behind, and the page the
    // user picked is shown and addressed as before.
    static void expectChartAsItWas(SheetMusic* w, int pickedPage)
    {
        // 42 rows is one page; a merge left in place would show here as 84 or 126.
        EXPECT_EQ(firstSheet(w).maxRows(), 42);
        EXPECT_TRUE(breaksOf(firstSheet(w), 200).empty());
        EXPECT_EQ(w->fpSong->activeSheet(), pickedPage);
        EXPECT_EQ(w->fpSong->sheet(), pickedPage);
        EXPECT_EQ(textOn(*w->fpSong, 1, 1, 1), "Title 1");
        for (int page = 2; page <= w->fpSong->sheetCount(); ++page)
            EXPECT_EQ(w->fpSong->grid().sheetData(page).maxRows(), 42) << page;
    }

    // Null when no e-mail window is registered, which the failure tests rely on.
    frmEmail* email() { return WindowRegistry::instance().find<frmEmail>(); }
};

// ---- The merge

TEST_F(ChartOutputsTest, MergeStacksEveryPageBelowTheFirstWithABreakBeforeEach)
{
    SheetMusic* w = openEditor();
    writePages(w, 3);
    w->fpSong->setActiveSheet(2);

    // The merge works on sheet 1 even though page 2 is active, and it must not change the active
    // sheet.
    ASSERT_TRUE(ChartOutputs::mergePagesIntoFirstSheet(w->fpSong->grid()));
    const grid::Sheet& merged = firstSheet(w);
    // Three pages of 42 rows give 126. Page k starts at row 42*(k-1)+1, so breaks stand before
    // rows 43 and 85, and none before page 1.
    EXPECT_EQ(merged.maxRows(), 126);
    EXPECT_EQ(breaksOf(merged, 126), (std::vector<int>{43, 85}));
    EXPECT_EQ(w->fpSong->sheet(), 1);
    EXPECT_EQ(w->fpSong->activeSheet(), 2);
    for (int page = 1; page <= 3; ++page) {
        // Offset of page k inside the merged sheet: 0, 42 and 84 for pages 1 to 3.
        const int top = 42 * (page - 1);
        EXPECT_EQ(merged.text(1, top + 1), QStringLiteral("Title %1").arg(page));
        EXPECT_EQ(merged.text(1, top + 6), QStringLiteral("Lyric %1").arg(page));
        EXPECT_EQ(merged.text(3, top + 5), "G");
        EXPECT_EQ(merged.text(12, top + 39), "D/F#");
        EXPECT_EQ(merged.text(1, top + 42), QStringLiteral("Note %1").arg(page));
    }
    // The appended pages are laid out as chart pages.
    for (int row : {43, 44, 45, 48, 82, 83, 84, 85, 124, 125, 126}) {
        // Rows 43–45 are page 2's titles, 48 its first lyric, and 82–84 its lyric and footers.
        // Rows 85 and 124–126 are the same roles on page 3; all span 37 columns.
        const std::optional<grid::Span> span = merged.spanAt(1, row);
        ASSERT_TRUE(span.has_value()) << row;
        EXPECT_EQ(span->cols, 37) << row;
    }
    // Row 46 is a spacer and rows 47 and 81 are chord rows: they keep one cell per column.
    for (int row : {46, 47, 81})
        EXPECT_FALSE(merged.spanAt(1, row).has_value()) << row;
    // Row 100 is row 16 of page 3, with the 14.88 height of an added page.
    EXPECT_DOUBLE_EQ(merged.rowHeight(100), 14.88);
    EXPECT_EQ(merged.look(1, 43).fontName, "Arial");
    // The other pages are untouched.
    EXPECT_EQ(textOn(*w->fpSong, 3, 1, 1), "Title 3");
    EXPECT_EQ(w->fpSong->grid().sheetData(3).maxRows(), 42);
}

TEST_F(ChartOutputsTest, MergeLeavesAPageTheGridCannotLoadEmptyAndGoesOn)
{
    SheetMusic* w = openEditor();
    writePages(w, 3);
    // A page of 50 rows does not fit the 42 rows laid out for it.
    w->fpSong->setSheet(2);
    w->fpSong->setMaxRows(50);

    msgBox.expect("load from buffer failed");
    ASSERT_TRUE(ChartOutputs::mergePagesIntoFirstSheet(w->fpSong->grid()));
    msgBox.verify();
    EXPECT_EQ(msgBox.shown().size(), 1u);
    const grid::Sheet& merged = firstSheet(w);
    EXPECT_EQ(merged.maxRows(), 126);
    for (int row = 43; row <= 84; ++row)
        EXPECT_EQ(merged.text(1, row), "") << row;
    EXPECT_TRUE(merged.spanAt(1, 43).has_value());
    EXPECT_EQ(merged.text(1, 85), "Title 3");
    EXPECT_EQ(merged.text(1, 126), "Note 3");
}

// With no columns, page 2 cannot be saved: one message, a false result, and the merge stops. Sheet
// 1 stands at 84 rows with nothing from row 85 on.
TEST_F(ChartOutputsTest, MergeEndsAtAPageTheGridCannotSave)
{
    SheetMusic* w = openEditor();
    writePages(w, 3);
    w->fpSong->setSheet(2);
    w->fpSong->setMaxCols(0);  // no block lies inside a page without columns

    msgBox.expect("save to buffer failed");
    EXPECT_FALSE(ChartOutputs::mergePagesIntoFirstSheet(w->fpSong->grid()));
    EXPECT_EQ(msgBox.shown().size(), 1u);
    EXPECT_EQ(firstSheet(w).maxRows(), 84);  // page 3 was never appended
    EXPECT_EQ(firstSheet(w).text(1, 85), "");
}

// ---- Print

TEST_F(ChartOutputsTest, PrintPutsEveryPageOnASheetOfPaperAndLeavesTheChartAsItWas)
{
    // Collects each printed document as a PDF, which the test reads back for its page count and
    // text.
    PrintCapture capture;
    SheetMusic* w = openEditor();
    writePages(w, 3);
    // Page 2 picked as by a tab click, so printing must restore both the active and the shown
    // sheet to 2.
    turnTo(w, 2);
    w->fpSong->setActiveCell(5, 5);
    ASSERT_TRUE(w->mnuPrint->isEnabled());
    w->mnuPrint->trigger();

    ASSERT_EQ(capture.pdfs().size(), 1);
    EXPECT_EQ(pdfPageCount(capture.pdfs()[0]), 3);
    const QString text = capture.allText();
    for (const char* part : {"Title 1", "Title 2", "Title 3", "Lyric 3", "Note 3", "D/F#"})
        EXPECT_TRUE(text.contains(part)) << part << "\n" << text.toStdString();
    expectChartAsItWas(w, 2);
    EXPECT_EQ(w->fpSong->grid().sheetData(2).activeCol, 0);
    // New then clears the page in view, not page 1 out of sight.
    w->mnuNew->trigger();
    EXPECT_EQ(textOn(*w->fpSong, 1, 1, 1), "Title 1");
    EXPECT_EQ(textOn(*w->fpSong, 2, 1, 1), "");

    // A one-page chart prints without a merge.
    SheetMusic* single = w;
    // Leaves only page 1, so printing skips the merge and sheet 1 keeps its 42 rows.
    single->fpSong->deleteSheets(2, 2);
    single->mnuPrint_Click();
    ASSERT_EQ(capture.pdfs().size(), 2);
    EXPECT_EQ(pdfPageCount(capture.pdfs()[1]), 1);
    EXPECT_EQ(firstSheet(single).maxRows(), 42);
}

// The failed save abandons printing before any PDF is made. Sheet 1 is restored, and the active
// sheet 3 and shown sheet 2 come back even though they differ.
TEST_F(ChartOutputsTest, PrintThatCannotSaveAPageIsAbandonedAndLeavesTheChartAsItWas)
{
    PrintCapture capture;
    SheetMusic* w = openEditor();
    writePages(w, 3);
    w->fpSong->setActiveSheet(3);
    w->fpSong->setSheet(2);
    w->fpSong->setMaxCols(0);
    msgBox.expect("save to buffer failed");
    w->mnuPrint_Click();
    EXPECT_TRUE(capture.pdfs().isEmpty());
    EXPECT_EQ(firstSheet(w).maxRows(), 42);
    EXPECT_TRUE(breaksOf(firstSheet(w), 200).empty());
    EXPECT_EQ(w->fpSong->activeSheet(), 3);
    EXPECT_EQ(w->fpSong->sheet(), 2);
}

// ---- E-mail

TEST_F(ChartOutputsTest, EmailOfOnePageOffersANoteAndOfSeveralPagesSendsThemAll)
{
    // A one-page chart goes into the e-mail as a read-only body with "+ Note" offered. Cell
    // overflow, switched off before, is on again afterwards.
    SheetMusic* w = openEditor();
    writePages(w, 1);
    w->fpSong->setAllowCellOverflow(false);
    w->mnuToEmail->trigger();
    ASSERT_NE(email(), nullptr);
    EXPECT_TRUE(email()->txtMsg->toPlainText().contains("Title 1"));
    EXPECT_TRUE(email()->txtMsg->isReadOnly());
    EXPECT_FALSE(email()->cmdAddNote->isHidden());
    EXPECT_TRUE(w->fpSong->allowCellOverflow());

    // A fresh e-mail window for the merged chart: "+ Note" stays hidden.
    email()->closeChild();
    // Lets the closing window finish before the registry is asked again.
    settle();
    ASSERT_EQ(email(), nullptr);
    writePages(w, 3);
    // Page 3's last text stands in row 6: the rows after it are not sent.
    w->fpSong->setSheet(3);
    w->fpSong->clearRange(1, 7, 37, 42);
    turnTo(w, 2);
    w->mnuToEmail_Click();
    ASSERT_NE(email(), nullptr);
    const QString body = email()->txtMsg->toPlainText();
    for (const char* part : {"Title 1", "Note 2", "Title 3", "Lyric 3"})
        EXPECT_TRUE(body.contains(part)) << part;
    EXPECT_FALSE(body.contains("Note 3"));
    // Pages 1 and 2 send all 42 rows each; page 3 stops at row 6, its last row with text.
    EXPECT_EQ(body.count("<TR"), 84 + 6);
    EXPECT_TRUE(email()->cmdAddNote->isHidden());
    expectChartAsItWas(w, 2);
}

// A page that cannot be saved opens no e-mail window and leaves sheet 1 unmerged.
TEST_F(ChartOutputsTest, EmailThatCannotSaveAPageHandsNothingOver)
{
    SheetMusic* w = openEditor();
    writePages(w, 2);
    w->fpSong->setSheet(2);
    w->fpSong->setMaxCols(0);
    msgBox.expect("save to buffer failed");
    w->mnuToEmail_Click();
    EXPECT_EQ(email(), nullptr);
    EXPECT_EQ(firstSheet(w).maxRows(), 42);
    EXPECT_TRUE(breaksOf(firstSheet(w), 200).empty());
}

// ---- HTML file

TEST_F(ChartOutputsTest, HtmlFileProposesTheTitleAndHoldsThePageInView)
{
    SheetMusic* w = openEditor();
    writePages(w, 2);
    turnTo(w, 2);
    w->fpSong->setText(1, 1, " Amazing Grace: My/Chains ");
    const QString file = path("sheetmusic/grace.htm");
    dialog.choose(file);
    w->mnuToHTML->trigger();
    ASSERT_EQ(dialog.shown().size(), 1u);
    const CommonDialogSeam::Request& asked = dialog.shown()[0];
    EXPECT_EQ(asked.fileName, " Amazing Grace_ My_Chains .htm");
    EXPECT_EQ(asked.filter, "HTML Files|*.htm");
    EXPECT_EQ(asked.mode, CommonDialog::Mode::Save);
    EXPECT_EQ(QDir(asked.initDir).canonicalPath(), QDir(path("sheetmusic")).canonicalPath());
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(written.readAll());
    EXPECT_TRUE(html.contains("Lyric 2"));
    EXPECT_FALSE(html.contains("Lyric 1"));
    EXPECT_EQ(html.count("<TR"), 42);  // every row of the page, empty ones too
    EXPECT_TRUE(w->fpSong->grid().gridShowHoriz());
    EXPECT_TRUE(w->fpSong->grid().gridShowVert());
}

// An empty title proposes "Song.htm", and cancelling writes no file. A path in a missing folder
// gives an information message. Grid lines are restored in both cases.
TEST_F(ChartOutputsTest, HtmlFileOfAnEmptyTitleCancelledOrNotWrittenChangesNothing)
{
    SheetMusic* w = openEditor();
    dialog.cancel();
    w->mnuToHTML_Click();
    ASSERT_EQ(dialog.shown().size(), 1u);
    EXPECT_EQ(dialog.shown()[0].fileName, "Song.htm");
    EXPECT_TRUE(QDir(path("sheetmusic")).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(w->fpSong->grid().gridShowHoriz());

    dialog.choose(path("no such folder/Song.htm"));
    msgBox.expect("File did not save, try again or contact Quirevale.", vbOK, "Quirevale");
    w->mnuToHTML_Click();
    EXPECT_EQ(msgBox.shown().back().icon(), vbInformation);
    EXPECT_TRUE(w->fpSong->grid().gridShowVert());
}

}  // namespace
