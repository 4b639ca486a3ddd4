/*
 * Drives the SheetMusic chart window through its handlers, menus and dialogs, and checks the page
 * grid fpSong, the import grid fpLoad, the attach form, the database and the files written. Before
 * a command runs, dialog.choose or dialog.cancel sets the file dialog's answer, and msgBox.expect
 * sets up a message box text and reply that msgBox.verify then checks. The fixture's helpers add
 * songs, write import files, lift chords with Move, save charts and mark imported rows.
 * Parameterised suites cover the commands after Add Page, a lifted chord being replaced, and which
 * file Attach To DB offers.
 */
#include "ChartFixture.h"
#include "RtfReader.h"
#include "charts/AttachPanel.h"
#include "charts/ChartFiles.h"
#include "charts/ChartPage.h"
#include "charts/DragPanel.h"
#include "charts/SheetMusic.h"
#include "platform/grid/SnapshotFile.h"
#include "platform/grid/fpSpread.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/StatusLine.h"
#include "platform/ui/Twips.h"
#include "shell/WindowRegistry.h"
#include "support/ProgramFolderFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QApplication>
#include <QDrag>
#include <QMouseEvent>
#include <QToolButton>

#include <tuple>
#include <vector>

namespace {

using grid::HAlign;

class SheetMusicTest : public ChartFixture {
protected:
    SheetMusic* open() { return openEditor(); }

    // Inserts a song with its title and chart path and returns its ID, read back as MAX(ID); this
    // assumes no other insert comes between the two statements.
    qint64 addSong(const QString& title, const QString& chart = QString())
    {
        exec("INSERT INTO songs (title, fileLoco) VALUES (?, ?)", {title, chart});
        return scalar("SELECT MAX(ID) FROM songs").toLongLong();
    }

    QString writeText(const QString& name, const QByteArray& bytes)
    {
        // The file goes in the sheetmusic folder under the program folder. A failed open is
        // recorded as a test failure, but the path is still returned and the test carries on.
        const QString file = path("sheetmusic/" + name);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return file;
    }

    // Lifts the chord in (col, row) with Move from the cell's menu.
    static void liftChord(SheetMusic* w, int col, int row)
    {
        // mnuMove is hidden before its Move item is triggered, as in the other Move tests.
        w->fpSong_RightClick(1, col, row, 10, 10);
        w->mnuMove->hide();
        w->mnuSubMove->trigger();
    }

    // File > Save into `file`, answering No to the question that follows.
    void saveChartAs(SheetMusic* w, const QString& file)
    {
        dialog.choose(file);
        msgBox.expect("Would you like to associate this music to a song in the database?", vbNo);
        w->mnuSave_Click();
        msgBox.verify();
    }

    static QString textOn(SheetMusic* w, int sheet, int col, int row)
    {
        // Reads the stored data of the given page rather than the page shown or addressed, so
        // tests can check pages that are out of view.
        return w->fpSong->grid().sheetData(sheet).text(col, row);
    }

    static void choose(QListWidget* list, const QString& text)
    {
        // Only an exact match counts. ASSERT in a void helper only returns from the helper, so a
        // missing or repeated item fails the test but does not stop it.
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        list->setCurrentItem(found.first());  // selects it, as a click does
    }

    // Imports the lines and marks each with its role.
    void importMarked(SheetMusic* w, const std::vector<std::pair<char, QString>>& lines)
    {
        // Each line is written with a trailing newline. Row counting below assumes no line is
        // empty, because import drops empty rows and would shift the later ones up.
        QByteArray bytes;
        for (const auto& [role, line] : lines)
            bytes += line.toUtf8() + "\n";
        dialog.choose(writeText("song.txt", bytes));
        w->mnuImport_Click();
        int row = 0;
        for (const auto& [role, line] : lines) {
            ++row;
            // Each mark picks its mode button first (t title, c chords, l lyrics) and then clicks
            // the row, so one import can mix roles; any other role leaves its row unmarked.
            if (role == 't')
                w->Command2_Click();
            else if (role == 'c')
                w->Command3_Click();
            else if (role == 'l')
                w->FlatBttn2_Click();
            else
                continue;
            w->fpLoad_Click(1, row);
        }
    }
};

// ---- The window and its pages

TEST_F(SheetMusicTest, OpensFromTheMainWindowWithOneEmptyFormattedPage)
{
    EXPECT_TRUE(mdi().cmdSheetMusic->isEnabled());
    SheetMusic* w = open();
    EXPECT_TRUE(w->isShown());
    EXPECT_EQ(w->windowTitle(), "SheetMusic");
    EXPECT_EQ(w->fpSong->sheetCount(), 1);
    // A new chart's page is 37 columns by 42 rows with 15-point rows; pages added later use
    // 14.88-point rows, as the next test checks.
    EXPECT_EQ(w->fpSong->maxCols(), 37);
    EXPECT_EQ(w->fpSong->maxRows(), 42);
    EXPECT_DOUBLE_EQ(w->fpSong->rowHeight(20), 15.0);
    EXPECT_EQ(w->fpSong->lastDataRow(), 0);
    EXPECT_TRUE(w->pendingChord.isEmpty());
    EXPECT_FALSE(w->picChord->isVisible());
    EXPECT_FALSE(w->frmImport->isVisible());
    EXPECT_FALSE(w->frmAssign->isVisible());
    EXPECT_EQ(w->mnuSend->actions().size(), 4);
    for (QAction* now : {w->mnuPrint, w->mnuToEmail, w->mnuToHTML, w->mnuTranspose, w->mnuLyrics,
                         w->mnuNoteMaker, w->mnuNew, w->mnuOpen, w->mnuSave, w->mnuAttachToDB, w->mnuImport,
                         w->mnuClose, w->mnuAddPage, w->mnuDelPage})
        EXPECT_TRUE(now->isEnabled()) << now->text().toStdString();
    EXPECT_EQ(w->mnuFile->actions().size(), 6 + 3);  // with three separators
}

TEST_F(SheetMusicTest, AddPageMakesTheNewLastPageCurrentAndKeepsTheShownOne)
{
    SheetMusic* w = open();
    // After two additions the chart has three pages. The new last page is the addressed one
    // (sheet()), while the active sheet, the one shown, stays 1.
    w->mnuAddPage->trigger();
    w->mnuAddPage->trigger();
    EXPECT_EQ(w->fpSong->sheetCount(), 3);
    EXPECT_EQ(w->fpSong->activeSheet(), 1);
    EXPECT_EQ(w->fpSong->sheet(), 3);
    // These formats are read from the addressed page 3: an added page has row 41 left-aligned and
    // 14.88-point rows.
    EXPECT_EQ(w->fpSong->alignment(1, 41), HAlign::Left);
    EXPECT_DOUBLE_EQ(w->fpSong->rowHeight(20), 14.88);
    // Adding pages leaves no status text and no busy pointer behind.
    EXPECT_TRUE(mdi().SB->simpleText().isEmpty());
    EXPECT_FALSE(BusyPointer::active());

    // A chord placed now lands on the page in view.
    w->pendingChord = "D";
    w->fpSong_Click(4, 5);
    // Reading the stored pages shows that page 1 took the chord while page 3 was the addressed
    // one.
    EXPECT_EQ(textOn(w, 1, 4, 5), "D");
    EXPECT_EQ(textOn(w, 3, 4, 5), "");
}

// After Add Page the new last page is addressed out of sight; the chart's
// commands still act on the page the user sees.
enum class ChartCommand { NoteMakerClick, Move, New, ImportDone };

// One row of the AfterAddPage table: a name used for the test's name, the command to run, and the
// cells of page 3 with their expected text.
struct PageInViewCase {
    const char* name;
    ChartCommand command;
    std::vector<std::tuple<int, int, QString>> pageInView;  // column, row, text after the command
};

// gtest prints parameters with this function, so a failure shows the case name rather than the
// struct's raw bytes.
void PrintTo(const PageInViewCase& c, std::ostream* os)
{
    *os << c.name;
}

class AfterAddPage : public SheetMusicTest, public ::testing::WithParamInterface<PageInViewCase> {};

TEST_P(AfterAddPage, TheCommandActsOnThePageInViewAndTheNewPageStaysEmpty)
{
    SheetMusic* w = open();
    // The cases expect Title 3 in row 1, G at column 3 row 5 and Lyric 3 in row 6 of page 3 after
    // writePages.
    writePages(w, 3);
    turnTo(w, 3);
    // Add Page now addresses page 4 while page 3 stays shown; the asserts pin down that split
    // before the command runs.
    w->mnuAddPage->trigger();
    ASSERT_EQ(w->fpSong->sheetCount(), 4);
    ASSERT_EQ(w->fpSong->activeSheet(), 3);

    switch (GetParam().command) {
    case ChartCommand::NoteMakerClick:
        // A and m build Am, which is then placed at column 4 row 7.
        choose(w->notes[0], "A");
        choose(w->notes[2], "m");
        w->cmdCh->click();
        w->fpSong_Click(4, 7);
        break;
    case ChartCommand::Move:
        // G is lifted from column 3 row 5 and placed at column 6 row 5 of the same page.
        liftChord(w, 3, 5);
        w->fpSong_Click(6, 5);
        break;
    case ChartCommand::New:
        w->mnuNew->trigger();
        break;
    case ChartCommand::ImportDone:
        // A single title row; Done writes it into row 1 of the page in view and leaves that page's
        // lyric row alone.
        importMarked(w, {{'t', "Refrain"}});
        w->cmdDone->click();
        break;
    }

    EXPECT_EQ(w->fpSong->activeSheet(), 3);
    for (const auto& [col, row, text] : GetParam().pageInView)
        EXPECT_EQ(textOn(w, 3, col, row), text) << col << ", " << row;
    // Page 4, the page Add Page addressed, must still hold no data after any of the commands.
    EXPECT_EQ(w->fpSong->grid().sheetData(4).lastDataRow(), 0);
    EXPECT_EQ(textOn(w, 1, 1, 1), "Title 1");
    EXPECT_EQ(textOn(w, 2, 1, 1), "Title 2");
}

// The last argument names each instance after its case, so a failing run reads as
// Commands/AfterAddPage.<test>/Move.
INSTANTIATE_TEST_SUITE_P(
    Commands, AfterAddPage,
    ::testing::Values(PageInViewCase{"NoteMakerClick", ChartCommand::NoteMakerClick, {{4, 7, "Am"}, {1, 1, "Title 3"}}},
                      PageInViewCase{"Move", ChartCommand::Move, {{3, 5, ""}, {6, 5, "G"}}},
                      PageInViewCase{"New", ChartCommand::New, {{1, 1, ""}, {3, 5, ""}, {1, 6, ""}}},
                      PageInViewCase{"ImportDone", ChartCommand::ImportDone, {{1, 1, "Refrain"}, {1, 6, "Lyric 3"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The lyric sheet and the HTML file hold the page in view, not the empty page
// Add Page made out of sight.
TEST_F(SheetMusicTest, OutputsOfOnePageAfterAddPageHoldThePageInView)
{
    SheetMusic* w = open();
    writePages(w, 3);
    turnTo(w, 3);
    w->mnuAddPage->trigger();
    ASSERT_EQ(w->fpSong->activeSheet(), 3);

    dialog.choose(path("sheetmusic/lyrics.rtf"));
    w->mnuLyrics->trigger();
    // The proposed file name comes from the title in row 1 of the page in view, here Title 3.
    EXPECT_EQ(dialog.shown().back().fileName, "Title 3.rtf");
    QFile rtf(path("sheetmusic/lyrics.rtf"));
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    // Paragraph 0 is the empty paragraph the writer puts first, so the first lyric row is at index
    // 1.
    const QStringList lines = readRtf(rtf.readAll()).paragraphs;
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[1], "Lyric 3");

    w->mnuAddPage->trigger();  // addresses a new empty page again
    dialog.choose(path("sheetmusic/page.htm"));
    w->mnuToHTML->trigger();
    EXPECT_EQ(dialog.shown().back().fileName, "Title 3.htm");
    QFile html(path("sheetmusic/page.htm"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(html.readAll()).contains("Lyric 3"));
    EXPECT_EQ(w->fpSong->activeSheet(), 3);
}

TEST_F(SheetMusicTest, AFullChartSaysSoAndKeepsItsLastPage)
{
    SheetMusic* w = open();
    // Page 256 gets first-page formats so that the checks can tell it apart from a freshly added
    // page, which would have 14.88-point rows and left alignment.
    w->fpSong->setSheetCount(256);
    w->fpSong->setSheet(256);
    ChartPage::formatFirstPage(w->fpSong->grid());  // 15-point rows, unlike an added page
    w->fpSong->setText(1, 1, "Last");
    auto expectLastPageKept = [&] {
        EXPECT_EQ(w->fpSong->sheetCount(), 256);
        EXPECT_EQ(w->fpSong->sheet(), 256);
        EXPECT_DOUBLE_EQ(w->fpSong->rowHeight(20), 15.0);
        EXPECT_EQ(w->fpSong->alignment(1, 41), HAlign::Center);
        EXPECT_EQ(textOn(w, 256, 1, 1), "Last");
    };

    // On a full chart Add Page only shows this message. expectLastPageKept then checks that no
    // page was added and that page 256 kept its formats and its text.
    msgBox.expect("The chart is full: it cannot have more than 256 pages.", vbOK, "Quirevale");
    w->mnuAddPage->trigger();
    msgBox.verify();
    expectLastPageKept();

    // An import whose nineteenth lyric line needs another page: the first
    // eighteen fill the last page, the nineteenth is not written over them.
    std::vector<std::pair<char, QString>> lines;
    for (int i = 1; i <= 19; ++i)
        lines.push_back({'l', QStringLiteral("line %1").arg(i)});
    // Page 256 is made the page in view so that Done writes the lyrics into it.
    w->fpSong->setActiveSheet(256);
    importMarked(w, lines);
    msgBox.expect("The chart is full: it cannot have more than 256 pages.");
    w->cmdDone_Click();
    msgBox.verify();
    expectLastPageKept();
    EXPECT_EQ(textOn(w, 256, 1, 6), "line 1");
    EXPECT_EQ(textOn(w, 256, 1, 40), "line 18");
}

TEST_F(SheetMusicTest, APendingChordIsPlacedOnceByAClick)
{
    SheetMusic* w = open();
    w->fpSong->setText(3, 7, "old");
    w->fpSong_Click(3, 7);
    EXPECT_EQ(w->fpSong->text(3, 7), "old");  // nothing pending

    w->pendingChord = "Em7";
    w->fpSong_Click(3, 7);
    EXPECT_EQ(w->fpSong->text(3, 7), "Em7");
    // Placing empties pendingChord, so the next click, at column 5, writes nothing.
    EXPECT_TRUE(w->pendingChord.isEmpty());
    w->fpSong_Click(5, 7);
    EXPECT_EQ(w->fpSong->text(5, 7), "");

    w->pendingChord = "G";
    w->fpSong_Click(1, 6);  // a spanned lyric row takes it too
    EXPECT_EQ(w->fpSong->text(1, 6), "G");
}

TEST_F(SheetMusicTest, MoveLiftsTheRightClickedCellsText)
{
    SheetMusic* w = open();
    w->fpSong->setText(2, 5, "A");
    w->fpSong->setText(9, 5, "Bm");
    w->fpSong_RightClick(1, 2, 5, 10, 10);
    w->mnuMove->hide();
    // The right-click makes the clicked cell the active one, which is the cell Move lifts from.
    EXPECT_EQ(w->fpSong->activeCol(), 2);
    EXPECT_EQ(w->fpSong->activeRow(), 5);
    w->mnuSubMove->trigger();
    EXPECT_EQ(w->pendingChord, "A");
    EXPECT_EQ(w->fpSong->text(2, 5), "");

    // A second Move before placing puts the first chord back where it was.
    w->fpSong_RightClick(1, 9, 5, 10, 10);
    w->mnuMove->hide();
    w->mnuSubMove_Click();
    EXPECT_EQ(w->pendingChord, "Bm");
    w->fpSong_Click(4, 7);
    EXPECT_EQ(w->fpSong->text(4, 7), "Bm");
    // The first lifted chord, A, is back in column 2 row 5 after the second Move replaced it.
    EXPECT_EQ(w->fpSong->text(2, 5), "A");

    // Move on an empty cell leaves nothing pending.
    w->fpSong_RightClick(1, 20, 9, 10, 10);
    w->mnuMove->hide();
    w->mnuSubMove_Click();
    EXPECT_TRUE(w->pendingChord.isEmpty());
    w->fpSong_Click(21, 9);
    EXPECT_EQ(w->fpSong->text(21, 9), "");
}

// A chord lifted by Move and not yet placed goes back into its cell when
// another Move or a Note Maker build takes its place, unless something since
// has ended the lift or filled the cell.
enum class WhileLifted { Nothing, OtherPageInView, CellTyped, Placed, New, DeletePage, Open, ImportDone };
enum class NextPending { Move, Build };

// One row of the LiftedChord table: what happens while A is lifted, which command makes the next
// chord pending, and the text expected in A's old cell afterwards.
struct LiftCase {
    const char* name;
    WhileLifted between;
    NextPending next;
    const char* liftedCellAfter;  // page 1, column 2, row 5
};

void PrintTo(const LiftCase& c, std::ostream* os)
{
    *os << c.name;
}

class LiftedChord : public SheetMusicTest, public ::testing::WithParamInterface<LiftCase> {};

TEST_P(LiftedChord, GoesBackToItsCellWhenReplacedBeforeItIsPlaced)
{
    SheetMusic* w = open();
    w->fpSong->setText(2, 5, "A");
    w->fpSong->setText(9, 5, "Bm");
    // Page 2 also gets Bm at column 9 row 5, so a second Move works whichever page is in view;
    // setSheet(1) then addresses page 1 again before A is lifted.
    w->addPage();
    w->fpSong->setText(9, 5, "Bm");
    w->fpSong->setSheet(1);
    liftChord(w, 2, 5);
    ASSERT_EQ(w->pendingChord, "A");
    ASSERT_EQ(textOn(w, 1, 2, 5), "");

    const QString chart = path("sheetmusic/lifted.qvs");
    switch (GetParam().between) {
    case WhileLifted::Nothing: break;
    case WhileLifted::OtherPageInView: turnTo(w, 2); break;
    // The lifted cell is filled meanwhile, so a returning A must not overwrite the x.
    case WhileLifted::CellTyped: w->fpSong->setText(2, 5, "x"); break;
    // Placing A at column 6 row 7 ends the lift, so nothing goes back to column 2 row 5.
    case WhileLifted::Placed: w->fpSong_Click(6, 7); break;
    case WhileLifted::New:
        turnTo(w, 2);
        // New, with page 2 in view, ends the lift, so A does not return to page 1.
        w->mnuNew->trigger();
        break;
    case WhileLifted::DeletePage:
        turnTo(w, 2);
        msgBox.expect("Delete the selected page?", vbYes);
        w->mnuDelPage->trigger();
        break;
    case WhileLifted::Open:
        // The chart is saved as it stands, with column 2 row 5 empty, and opened again; Open ends
        // the lift.
        ASSERT_TRUE(grid::SnapshotFile::save(w->fpSong->grid(), chart));
        dialog.choose(chart);
        w->mnuOpen->trigger();
        break;
    case WhileLifted::ImportDone:
        // An import with nothing marked still ends the lift once Done is pressed.
        importMarked(w, {{'-', "nothing marked"}});
        w->cmdDone->click();
        break;
    }

    // Either branch replaces A as the pending chord. The lifted cell is then read from page 1's
    // stored data, whichever page is in view.
    if (GetParam().next == NextPending::Move) {
        liftChord(w, 9, 5);
        EXPECT_EQ(w->pendingChord, "Bm");
    } else {
        choose(w->notes[0], "C");
        w->cmdCh->click();
        EXPECT_EQ(w->pendingChord, "C");
    }
    EXPECT_EQ(textOn(w, 1, 2, 5), GetParam().liftedCellAfter);
    if (GetParam().between == WhileLifted::Placed) {
        // A placed chord stays where it was put, even after it has been replaced as pending.
        EXPECT_EQ(textOn(w, 1, 6, 7), "A");
    }
}

// Only Nothing, OtherPageInView and CellTyped leave the lift running. Of those, CellTyped keeps
// the typed x, and every other case expects the cell to stay empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, LiftedChord,
    ::testing::Values(LiftCase{"SecondMove", WhileLifted::Nothing, NextPending::Move, "A"},
                      LiftCase{"Build", WhileLifted::Nothing, NextPending::Build, "A"},
                      LiftCase{"SecondMoveOnAnotherPage", WhileLifted::OtherPageInView, NextPending::Move, "A"},
                      LiftCase{"BuildWithAnotherPageInView", WhileLifted::OtherPageInView, NextPending::Build, "A"},
                      LiftCase{"CellFilledMeanwhile", WhileLifted::CellTyped, NextPending::Move, "x"},
                      LiftCase{"PlacedFirst", WhileLifted::Placed, NextPending::Move, ""},
                      LiftCase{"AfterNew", WhileLifted::New, NextPending::Build, ""},
                      LiftCase{"AfterDeletePage", WhileLifted::DeletePage, NextPending::Build, ""},
                      LiftCase{"AfterOpen", WhileLifted::Open, NextPending::Move, ""},
                      LiftCase{"AfterImportDone", WhileLifted::ImportDone, NextPending::Move, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SheetMusicTest, DeletePageAsksAndDeletesTheShownPage)
{
    SheetMusic* w = open();
    w->fpSong->setText(1, 1, "page 1");
    w->addPage();
    w->fpSong->setText(1, 1, "page 2");
    w->addPage();
    w->fpSong->setText(1, 1, "page 3");
    // Page 2 is shown while page 3 is addressed; the delete must remove the shown page, page 2.
    w->fpSong->setActiveSheet(2);
    w->fpSong->setSheet(3);

    // A No answer leaves all three pages. The box must offer Yes and No.
    msgBox.expect("Delete the selected page?", vbNo, "Quirevale");
    w->mnuDelPage->trigger();
    EXPECT_EQ(w->fpSong->sheetCount(), 3);
    EXPECT_EQ(msgBox.shown().back().buttons(), vbYesNo);

    msgBox.expect("Delete the selected page?", vbYes);
    w->mnuDelPage_Click();
    ASSERT_EQ(w->fpSong->sheetCount(), 2);
    EXPECT_EQ(textOn(w, 1, 1, 1), "page 1");
    EXPECT_EQ(textOn(w, 2, 1, 1), "page 3");
    // Shown and current pages are still pages of the chart.
    EXPECT_GE(w->fpSong->activeSheet(), 1);
    EXPECT_LE(w->fpSong->activeSheet(), 2);
    // After the deletion the addressed sheet is 2, which now holds the old page 3.
    EXPECT_EQ(w->fpSong->sheet(), 2);
    EXPECT_EQ(w->fpSong->text(1, 1), "page 3");
}

TEST_F(SheetMusicTest, TheOnlyPageIsNotDeleted)
{
    SheetMusic* w = open();
    w->fpSong->setText(1, 1, "Only");
    msgBox.expect("only page cannot be deleted", vbOK, "Quirevale");
    w->mnuDelPage_Click();
    EXPECT_EQ(w->fpSong->sheetCount(), 1);
    EXPECT_EQ(w->fpSong->text(1, 1), "Only");
    // The page's layout is kept as well: it still has 42 rows.
    EXPECT_EQ(w->fpSong->maxRows(), 42);
}

TEST_F(SheetMusicTest, NewEmptiesOnlyThePageInView)
{
    SheetMusic* w = open();
    w->fpSong->setText(1, 1, "one");
    w->addPage();
    w->fpSong->setText(1, 1, "two");
    w->fpSong->setText(3, 5, "C");
    w->addPage();
    w->fpSong->setText(1, 1, "three");
    // Page 2 is shown while page 3 stays addressed from the second addPage; New must clear page 2
    // only.
    w->fpSong->setActiveSheet(2);
    w->mnuNew->trigger();
    EXPECT_EQ(w->fpSong->sheetCount(), 3);
    EXPECT_EQ(textOn(w, 1, 1, 1), "one");
    EXPECT_EQ(textOn(w, 2, 1, 1), "");
    EXPECT_EQ(textOn(w, 2, 3, 5), "");
    EXPECT_EQ(textOn(w, 3, 1, 1), "three");
    // The page formats are still in place after New: the span at column 1 row 41 and centred chord
    // cells.
    EXPECT_TRUE(w->fpSong->grid().cellSpan(1, 41).has_value());
    EXPECT_EQ(w->fpSong->alignment(3, 5), HAlign::Center);
}

TEST_F(SheetMusicTest, TheWindowKeepsItsWidthAndTheGridFollowsItsHeight)
{
    SheetMusic* w = open();
    const int width = Twips::toPixels(12045);
    // The window keeps a fixed width, given in twips and converted to pixels, whatever size its
    // frame is given.
    EXPECT_EQ(w->width(), width);
    w->frame()->resize(500, 450);
    settle();
    EXPECT_EQ(w->width(), width);
    // The grid reaches the window's bottom edge, so its height follows the frame.
    EXPECT_EQ(w->fpSong->geometry().bottom(), w->height() - 1);
    EXPECT_EQ(w->fpSong->width(), width);
    const int gridHeight = w->fpSong->height();
    w->frame()->resize(w->frame()->width(), 600);
    settle();
    // Growing the frame from 450 to 600 pixels adds exactly 150 to the grid.
    EXPECT_EQ(w->fpSong->height(), gridHeight + 150);
    // Minimised, maximised or too low: nothing fails and the grid is left alone.
    w->frame()->showMinimized();
    settle();
    w->frame()->showMaximized();
    settle();
    w->frame()->showNormal();
    w->frame()->resize(w->frame()->width(), 30);
    settle();
    EXPECT_EQ(w->width(), width);
}

TEST_F(SheetMusicTest, CloseClosesTheWindow)
{
    SheetMusic* w = open();
    w->mnuClose->trigger();
    settle();
    // Once settle has processed the close, the registry no longer finds a SheetMusic window.
    EXPECT_EQ(WindowRegistry::instance().find<SheetMusic>(), nullptr);
}

// ---- Note Maker

struct ChordCase {
    // The four list choices, where empty means no choice in that list, and the chord text they
    // should build.
    const char* root;
    const char* accidental;
    const char* quality;
    const char* extension;
    const char* built;
};

// Prints the case as its joined parts and result, e.g. "F" + "#" + "m" + "7" builds "F#m7".
void PrintTo(const ChordCase& c, std::ostream* os)
{
    *os << '"' << c.root << "\" + \"" << c.accidental << "\" + \"" << c.quality << "\" + \"" << c.extension
        << "\" builds \"" << c.built << '"';
}

class NoteMakerBuild : public SheetMusicTest, public ::testing::WithParamInterface<ChordCase> {};

TEST_P(NoteMakerBuild, JoinsTheChosenListsInOrder)
{
    SheetMusic* w = open();
    const ChordCase c = GetParam();
    // notes[0] to notes[3] are joined in this order: root, accidental, quality, extension.
    const char* parts[] = {c.root, c.accidental, c.quality, c.extension};
    for (size_t i = 0; i < 4; ++i)
        if (*parts[i])
            choose(w->notes[i], QString::fromUtf8(parts[i]));
    w->cmdCh->click();
    EXPECT_EQ(w->pendingChord, QString::fromUtf8(c.built));
}

// Two cases have no root: one with other parts still builds "#sus", and one with nothing chosen
// builds an empty chord.
INSTANTIATE_TEST_SUITE_P(Chords, NoteMakerBuild,
                         ::testing::Values(ChordCase{"F", "#", "m", "7", "F#m7"}, ChordCase{"B", "b", "", "7", "Bb7"},
                                           ChordCase{"G", "", "Maj", "7", "GMaj7"},
                                           ChordCase{"", "#", "sus", "", "#sus"}, ChordCase{"", "", "", "", ""}));

TEST_F(SheetMusicTest, TheNoneItemLeavesItsListWithoutASelection)
{
    SheetMusic* w = open();
    w->mnuNoteMaker_Click();
    for (QListWidget* list : w->notes) {
        ASSERT_GE(list->count(), 3);
        // Every list ends with the same extra item, the none item.
        EXPECT_EQ(list->item(list->count() - 1)->text(), QString(QChar(169)));
    }
    EXPECT_EQ(w->notes[0]->count(), 8);
    EXPECT_EQ(w->notes[1]->count(), 3);
    EXPECT_EQ(w->notes[2]->count(), 6);
    EXPECT_EQ(w->notes[3]->count(), 7);

    choose(w->notes[0], "D");
    choose(w->notes[1], "#");
    // By mouse
    QListWidget* accidental = w->notes[1];
    // The accidental list has three items, so index 2 is its none item.
    const QRect none = accidental->visualItemRect(accidental->item(2));
    QTest::mouseClick(accidental->viewport(), Qt::LeftButton, Qt::NoModifier, none.center());
    // Clicking the none item clears the list's selection rather than selecting it.
    EXPECT_TRUE(accidental->selectedItems().isEmpty());
    w->cmdCh_Click();
    // With the accidental list cleared, D alone is built.
    EXPECT_EQ(w->pendingChord, "D");

    // By keyboard: down from "B" to the none item.
    QListWidget* root = w->notes[0];
    root->setFocus();
    choose(root, "B");
    QTest::keyClick(root, Qt::Key_Down);
    EXPECT_TRUE(root->selectedItems().isEmpty());
    w->cmdCh_Click();
    // With no list selected, the build gives an empty chord.
    EXPECT_EQ(w->pendingChord, "");
}

TEST_F(SheetMusicTest, ClearDeselectsEveryListButKeepsThePendingChord)
{
    SheetMusic* w = open();
    choose(w->notes[0], "A");
    choose(w->notes[2], "m");
    w->cmdCh_Click();
    w->cmdCLRnotes->click();
    // Clear only deselects the lists; the chord already built stays pending.
    EXPECT_EQ(w->pendingChord, "Am");
    w->cmdCh_Click();
    // Building with every list deselected replaces the pending chord with an empty one.
    EXPECT_EQ(w->pendingChord, "");

    // Building twice before placing places only the second chord.
    choose(w->notes[0], "C");
    w->cmdCh_Click();
    choose(w->notes[0], "E");
    w->cmdCh_Click();
    w->fpSong_Click(6, 9);
    EXPECT_EQ(w->fpSong->text(6, 9), "E");
}

TEST_F(SheetMusicTest, NoteMakerIsShownFromTheViewMenuAndHiddenByItsButton)
{
    SheetMusic* w = open();
    w->mnuNoteMaker->trigger();
    EXPECT_TRUE(w->picChord->isVisible());
    w->Command17->click();
    EXPECT_FALSE(w->picChord->isVisible());
}

TEST_F(SheetMusicTest, ADropOnTheChartCentresThePaletteOnTheDropPoint)
{
    SheetMusic* w = open();
    w->mnuNoteMaker_Click();
    settle();
    const QPoint before = w->picChord->pos();
    w->fpSong_DragDrop(w->picChord, 300, 200);
    const QPoint drop = w->fpSong->mapTo(w, QPoint(300, 200));
    // The drop point is given in fpSong's coordinates. It is mapped into the window, and the
    // palette is centred on it by subtracting half its width and half its height.
    EXPECT_EQ(w->picChord->x(), drop.x() - w->picChord->width() / 2);
    EXPECT_EQ(w->picChord->y(), drop.y() - w->picChord->height() / 2);
    EXPECT_NE(w->picChord->pos(), before);

    // Anything else dropped is not moved.
    const QPoint now = w->picChord->pos();
    // Neither a null source nor another control moves the palette.
    w->fpSong_DragDrop(nullptr, 10, 10);
    w->fpSong_DragDrop(w->fpLoad, 10, 10);
    EXPECT_EQ(w->picChord->pos(), now);
}

TEST_F(SheetMusicTest, PressingAndMovingOnThePaletteDragsItAsAControlForTheChart)
{
    SheetMusic* w = open();
    w->mnuNoteMaker_Click();
    settle();
    // On the palette's background, clear of its lists and buttons.
    const QPoint grip(w->picChord->width() - 8, w->picChord->height() - 8);
    // The grip must hit no child widget, or the press would go to a list or a button instead of
    // the palette.
    ASSERT_EQ(w->picChord->childAt(grip), nullptr);
    QTest::mousePress(w->picChord, Qt::LeftButton, Qt::NoModifier, grip);
    // A move of 20, 20 pixels with the left button still held is sent straight to the palette,
    // which starts the drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(20, 20)), w->picChord->mapToGlobal(QPointF(grip)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->picChord, &move);
    // The drag has run (the test platform ends it at once); its object is not yet deleted.
    auto* drag = w->picChord->findChild<QDrag*>();
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->source(), w->picChord);
    // The drag carries fpSpread's control-drag format; the chart's accept and drop checks below
    // use the same format.
    EXPECT_TRUE(drag->mimeData()->hasFormat(QString::fromLatin1(fpSpread::kControlDragMime)));
    QTest::mouseRelease(w->picChord, Qt::LeftButton, Qt::NoModifier, grip);

    // The chart accepts that drag; a drop on it reaches the window's handler.
    QSignalSpy drops(w->fpSong, &fpSpread::DragDrop);
    QMimeData data;
    data.setData(QString::fromLatin1(fpSpread::kControlDragMime), QByteArray("picChord"));
    QDragEnterEvent enter(QPoint(100, 100), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->fpSong->viewport(), &enter);
    // The chart accepts entering data in the control-drag format.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->fpSong->viewport(), &drop);
    EXPECT_EQ(drops.count(), 1);
}

// ---- Text import

TEST_F(SheetMusicTest, ImportReadsTheFileIntoTheImportGridWithoutEmptyRows)
{
    SheetMusic* w = open();
    // Blank lines, including those between \r\n pairs, are dropped: six lines, three of them
    // blank, give three rows.
    dialog.choose(writeText("song.txt", "Amazing Grace\r\n\r\nG    C\r\n\r\n\r\nAmazing grace\r\n"));
    w->mnuImport->trigger();
    const auto& shown = dialog.shown().back();
    // The filter string holds a display part and a pattern part, separated by |.
    EXPECT_EQ(shown.filter, "Text Files(*.txt, *.rtf)|*.txt;*.rtf");
    EXPECT_EQ(QDir::cleanPath(shown.initDir), QDir::cleanPath(path("sheetmusic")));
    EXPECT_EQ(shown.mode, CommonDialog::Mode::Open);
    EXPECT_TRUE(w->frmImport->isVisible());
    EXPECT_EQ(w->fpLoad->lastDataRow(), 3);
    EXPECT_EQ(w->fpLoad->text(1, 2), "G    C");
    // The import grid has 500 rows.
    EXPECT_EQ(w->fpLoad->maxRows(), 500);

    // A cancelled import changes nothing.
    w->FlatBttn1_Click();
    dialog.cancel();
    w->mnuImport_Click();
    // The earlier file's rows remain after the cancelled import, so FlatBttn1 cleared only the
    // marks, not the text.
    EXPECT_EQ(w->fpLoad->text(1, 1), "Amazing Grace");
}

TEST_F(SheetMusicTest, AnEmptyOrHugeFileImportsWithoutHarm)
{
    SheetMusic* w = open();
    dialog.choose(writeText("empty.txt", ""));
    w->mnuImport_Click();
    EXPECT_EQ(w->fpLoad->lastDataRow(), 0);
    QByteArray big;
    // 100000 lines, far more than the import grid's 500 rows; only the first 500 are kept.
    for (int i = 0; i < 100000; ++i)
        big += "la la la\n";
    dialog.choose(writeText("big.txt", big));
    w->mnuImport_Click();
    EXPECT_EQ(w->fpLoad->lastDataRow(), 500);
    w->cmdDone_Click();  // nothing marked: the chart keeps its one empty page
    EXPECT_EQ(w->fpSong->sheetCount(), 1);
    EXPECT_EQ(w->fpSong->lastDataRow(), 0);
}

TEST_F(SheetMusicTest, MarkingFollowsTheMode)
{
    SheetMusic* w = open();
    dialog.choose(writeText("song.txt", "a\nb\nc\nd\n"));
    w->mnuImport_Click();
    // The colour of each mark. backColor is masked to its low 24 bits so that the alpha byte does
    // not count.
    const QRgb title = qRgb(200, 255, 200), chord = qRgb(200, 200, 255), lyric = qRgb(255, 200, 200),
               white = qRgb(255, 255, 255);
    auto colour = [&](int row) { return w->fpLoad->backColor(1, row) & 0xffffff; };

    w->fpLoad_Click(1, 1);  // no mode yet
    EXPECT_EQ(colour(1), white & 0xffffff);
    w->Command2->click();
    EXPECT_EQ(w->importMode, "title");
    w->fpLoad_Click(1, 1);
    w->fpLoad_Click(1, 1);
    EXPECT_EQ(colour(1), title & 0xffffff);  // stays marked
    w->Command3->click();
    EXPECT_EQ(w->importMode, "chords");
    w->fpLoad_Click(1, 1);
    EXPECT_EQ(colour(1), chord & 0xffffff);  // a title row becomes a chord row
    // In chords mode a second click on a chord row unmarks it, unlike a title row in title mode.
    w->fpLoad_Click(1, 2);
    w->fpLoad_Click(1, 2);
    EXPECT_EQ(colour(2), white & 0xffffff);  // unmarked
    w->FlatBttn2->click();
    EXPECT_EQ(w->importMode, "lyrics");
    w->fpLoad_Click(1, 3);
    EXPECT_EQ(colour(3), lyric & 0xffffff);
    // Lyrics behave like chords: a second click clears the mark.
    w->fpLoad_Click(1, 3);
    EXPECT_EQ(colour(3), white & 0xffffff);
    // Row 4 is left marked as a lyric row for the check after the second import.
    w->fpLoad_Click(1, 4);

    // A second file without Clear keeps the marks on their row numbers.
    dialog.choose(writeText("second.txt", "w\nx\ny\nz\n"));
    w->mnuImport_Click();
    EXPECT_EQ(w->fpLoad->text(1, 1), "w");
    EXPECT_EQ(colour(1), chord & 0xffffff);
    EXPECT_EQ(colour(4), lyric & 0xffffff);

    // FlatBttn1 clears every mark and the mode but keeps the imported text.
    w->FlatBttn1->click();
    EXPECT_TRUE(w->importMode.isEmpty());
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(colour(row), white & 0xffffff) << row;
    EXPECT_EQ(w->fpLoad->text(1, 4), "z");
}

TEST_F(SheetMusicTest, HelpShowsItsSevenLines)
{
    SheetMusic* w = open();
    msgBox.expect("To import a song", vbOK, "Quirevale");
    w->Command11->click();
    const MsgBoxRequest& box = msgBox.shown().back();
    EXPECT_EQ(box.icon(), vbInformation);
    // Each of the first six lines ends in \r with no \n; the last line has no ending.
    EXPECT_EQ(box.prompt,
              "To import a song you must assign the rows  \r"
              "in the imported song to be a title, chord, or lyric row.  \r"
              "To do so, click on the Title button, then click on your \r"
              "imported songs' title.  Click on the Chords button then \r"
              "click on all of the chord rows in the song.  Do the same \r"
              "for Lyrics: Click on the Lyric button then click on all \r"
              "of the lyric lines in the song.  When finished, click done.");
}

TEST_F(SheetMusicTest, DoneConvertsTheMarkedRowsIntoChartRows)
{
    SheetMusic* w = open();
    // The title has outer spaces, quotes, braces and a non-ASCII letter; Done trims the spaces and
    // keeps the rest as typed.
    std::vector<std::pair<char, QString>> lines = {{'t', "  It's \"Holy\" {Ça}  "}, {'-', "Verse 1"}};
    // Nineteen chord and lyric pairs. Pair k puts its chords in row 5 + 2(k - 1) and its lyric in
    // the row below, so pair 18 fills rows 39 and 40, and pair 19 starts page 2 at rows 5 and 6.
    for (int i = 1; i <= 19; ++i) {
        // A chord line is split on runs of spaces and tabs into one chord per column: G, D/F# and
        // Em1 go to columns 1 to 3.
        lines.push_back({'c', QStringLiteral("G   D/F#\tEm%1").arg(i)});
        lines.push_back({'l', QStringLiteral("line %1 \\ ok").arg(i)});
    }
    importMarked(w, lines);
    w->cmdDone->click();
    EXPECT_FALSE(w->frmImport->isVisible());
    // The nineteenth pair adds page 2, while page 1 stays the page in view.
    ASSERT_EQ(w->fpSong->sheetCount(), 2);
    EXPECT_EQ(w->fpSong->activeSheet(), 1);
    EXPECT_EQ(textOn(w, 1, 1, 1), QString::fromUtf8("It's \"Holy\" {Ça}"));
    EXPECT_EQ(textOn(w, 1, 1, 5), "G");
    EXPECT_EQ(textOn(w, 1, 2, 5), "D/F#");
    EXPECT_EQ(textOn(w, 1, 3, 5), "Em1");
    EXPECT_EQ(textOn(w, 1, 3, 39), "Em18");
    EXPECT_EQ(textOn(w, 1, 1, 40), "line 18 \\ ok");
    EXPECT_EQ(textOn(w, 2, 3, 5), "Em19");
    EXPECT_EQ(textOn(w, 2, 1, 6), "line 19 \\ ok");
    // The marks and the mode stay for another Done.
    EXPECT_EQ(w->importMode, "lyrics");
    EXPECT_EQ(w->fpLoad->backColor(1, 1) & 0xffffff, qRgb(200, 255, 200) & 0xffffff);
}

TEST_F(SheetMusicTest, NewAfterAnImportThatAppendedAPageClearsThePageInView)
{
    SheetMusic* w = open();
    std::vector<std::pair<char, QString>> lines;
    for (int i = 1; i <= 19; ++i)
        lines.push_back({'l', QStringLiteral("line %1").arg(i)});
    importMarked(w, lines);
    w->cmdDone->click();
    ASSERT_EQ(w->fpSong->sheetCount(), 2);
    ASSERT_EQ(w->fpSong->activeSheet(), 1);

    w->mnuNew->trigger();
    EXPECT_EQ(w->fpSong->grid().sheetData(1).lastDataRow(), 0);
    EXPECT_EQ(textOn(w, 2, 1, 6), "line 19");
}

// ---- Chart files

TEST_F(SheetMusicTest, SaveThenOpenGivesBackEveryPageWithItsFormats)
{
    SheetMusic* w = open();
    // A title with an apostrophe, quotes, braces, a backslash and a non-ASCII letter, to check
    // that the saved file keeps text exactly as typed.
    const QString title = QString::fromUtf8("It's \"Grace\" {1} \\ Ça");
    w->fpSong->setText(1, 1, title);
    w->fpSong->setText(3, 5, "D/F#");
    w->addPage();
    w->fpSong->setText(1, 6, QString::fromUtf8("über alles {x}"));
    const QString file = path("sheetmusic/grace.qvs");
    dialog.choose(file);
    msgBox.expect("Would you like to associate this music to a song in the database?", vbNo, "Quirevale");
    w->mnuSave->trigger();
    EXPECT_EQ(dialog.shown().back().filter, "QVS Files|*.qvs");
    // Only the overwrite-prompt bit of the flags is checked.
    EXPECT_EQ(dialog.shown().back().flags & CommonDialog::cdlOFNOverwritePrompt, CommonDialog::cdlOFNOverwritePrompt);
    EXPECT_EQ(QDir::cleanPath(dialog.shown().back().initDir), QDir::cleanPath(path("sheetmusic")));
    EXPECT_FALSE(w->frmAssign->isVisible());
    ASSERT_TRUE(QFile::exists(file));

    // New clears one page; Open must then bring back both pages and their formats from the file.
    w->fpSong->setSheet(1);
    w->mnuNew_Click();
    dialog.choose(file);
    w->mnuOpen->trigger();
    ASSERT_EQ(w->fpSong->sheetCount(), 2);
    EXPECT_EQ(textOn(w, 1, 1, 1), title);
    EXPECT_EQ(textOn(w, 1, 3, 5), "D/F#");
    EXPECT_EQ(textOn(w, 2, 1, 6), QString::fromUtf8("über alles {x}"));
    w->fpSong->setSheet(2);
    // Page 2 keeps an added page's formats: row 41 left-aligned and a span at column 1 row 6.
    EXPECT_EQ(w->fpSong->alignment(1, 41), HAlign::Left);
    EXPECT_TRUE(w->fpSong->grid().cellSpan(1, 6).has_value());
}

// A name typed without ".qvs" is saved with it, so that Open lists the chart,
// and the song is given the file really written.
TEST_F(SheetMusicTest, SaveAddsTheChartExtensionAndAttachesThatFile)
{
    SheetMusic* w = open();
    w->fpSong->setText(1, 1, "Amazing Grace");
    dialog.choose(path("sheetmusic/Amazing Grace"));
    msgBox.expect("associate this music", vbYes);
    w->mnuSave->trigger();
    // Only one file matches the name, with .qvs added exactly once.
    EXPECT_EQ(QDir(path("sheetmusic")).entryList({"Amazing Grace*"}, QDir::Files),
              QStringList{"Amazing Grace.qvs"});
    // The attach form shows the path really written, extension included.
    EXPECT_EQ(w->frmAssign->lblAssign->text(), "Song Location: " + path("sheetmusic/Amazing Grace.qvs"));
}

// Through Qt's own dialogs: the chart saved under a typed name gets its
// extension, Open lists it again and loads it, a second save under the name
// asks before replacing it, and Attach To DB offers that file.
TEST_F(SheetMusicTest, ARealDialogSavesTheChartThatOpenListsAgainAndAttachOffers)
{
    SheetMusic* w = open();
    w->fpSong->setText(1, 1, "Amazing Grace");
    const QString written = path("sheetmusic/Amazing Grace.qvs");
    msgBox.expect("Would you like to associate this music to a song in the database?", vbNo);
    // The callback receives the Qt file dialog the command shows and types the name without an
    // extension.
    dialog.withRealDialogs([&] { w->mnuSave->trigger(); },
                           {[](QFileDialog* shown) { enterFileName(shown, "Amazing Grace"); }});
    ASSERT_TRUE(QFile::exists(written));

    w->mnuNew->trigger();
    QStringList listed;
    dialog.withRealDialogs([&] { w->mnuOpen->trigger(); }, {[&](QFileDialog* shown) {
                               // The saved file must appear in the Open dialog's listing before it
                               // is chosen.
                               listed = listedFiles(shown, {"Amazing Grace.qvs"});
                               enterFileName(shown, "Amazing Grace.qvs");
                           }});
    EXPECT_EQ(listed, QStringList{"Amazing Grace.qvs"});
    EXPECT_EQ(w->fpSong->text(1, 1), "Amazing Grace");

    // A second save under the same name brings up the replace question naming the file in native
    // separators; it is answered Yes.
    msgBox.expect(QDir::toNativeSeparators(written) + " already exists.", vbYes);
    msgBox.expect("Would you like to associate this music to a song in the database?", vbNo);
    dialog.withRealDialogs([&] { w->mnuSave->trigger(); },
                           {[](QFileDialog* shown) { enterFileName(shown, "Amazing Grace"); }});
    msgBox.verify();

    // Attach To DB offers the file saved last.
    w->mnuAttachToDB->trigger();
    EXPECT_EQ(w->frmAssign->lblAssign->text(), "Song Location: " + written);
}

TEST_F(SheetMusicTest, AFileThatIsNotAChartLeavesTheChartAsItWas)
{
    SheetMusic* w = open();
    w->fpSong->setText(1, 1, "Mine");
    // Three files that are not charts: plain text, a chart header cut short, and an empty file.
    // Each is reported by name and leaves the chart as it was.
    for (const QByteArray& content : {QByteArray("not a chart"), QByteArray("{\"format\":\"quirevale-grid\",\"version\":1,"),
                                      QByteArray()}) {
        const QString file = writeText("broken.qvs", content);
        dialog.choose(file);
        msgBox.expect("broken.qvs", vbOK, "Quirevale");
        w->mnuOpen_Click();
        EXPECT_EQ(w->fpSong->text(1, 1), "Mine");
        EXPECT_EQ(w->fpSong->sheetCount(), 1);
    }
    // A cancelled Open changes nothing either.
    dialog.cancel();
    w->mnuOpen_Click();
    EXPECT_EQ(w->fpSong->text(1, 1), "Mine");
}

// A chart that did not save is never offered for a song: the failure is
// reported and the command ends there.
TEST_F(SheetMusicTest, AFailedSaveIsReportedAndAsksNothingMore)
{
    const QString before = path("sheetmusic/old chart.qvs");
    const qint64 id = addSong("Amazing Grace", before);
    SheetMusic* w = open();
    w->fpSong->setText(1, 1, "Amazing Grace");
    const QString plainFile = writeText("plain.txt", "a plain file");
    // One path lies in a missing folder, and the other treats a plain file as a folder; both saves
    // must fail.
    for (const QString& file : {path("no such folder/chart.qvs"), plainFile + "/chart.qvs"}) {
        SCOPED_TRACE(file.toStdString());
        dialog.choose(file);
        msgBox.expect("File did not save, try again or contact Quirevale.", vbOK, "Quirevale");
        w->mnuSave_Click();
        msgBox.verify();
        EXPECT_EQ(msgBox.shown().back().icon(), vbInformation);
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_FALSE(w->frmAssign->isVisible());
        // The song's stored chart path keeps its old value after each failure.
        EXPECT_EQ(scalar("SELECT fileLoco FROM songs WHERE ID = ?", {id}), before);
    }
}

TEST_F(SheetMusicTest, AttachListsEverySongOnceInTitleOrderAndStoresThePath)
{
    const qint64 b = addSong("be thou my vision");
    const qint64 a = addSong("Amazing Grace");
    addSong("Zion");
    SheetMusic* w = open();
    // mdi().cd.FileName is emptied here and later set to another path, to show that it is never
    // the file offered.
    mdi().cd.FileName = QString();
    w->mnuAttachToDB->trigger();
    // The form is opened twice, by the action and by the handler, yet each song must appear once.
    w->mnuAttachToDB_Click();
    EXPECT_TRUE(w->frmAssign->isVisible());
    EXPECT_EQ(w->frmAssign->lblAssign->text(), "Song Location: ");
    fpSpread* list = w->frmAssign->fpAttach;
    // Three songs in three rows, sorted by title without regard to case: Amazing, be, Zion. A
    // case-sensitive order would put Zion before be.
    ASSERT_EQ(list->maxRows(), 3);
    EXPECT_EQ(list->text(2, 1), "Amazing Grace");
    EXPECT_EQ(list->text(2, 2), "be thou my vision");
    EXPECT_EQ(list->text(2, 3), "Zion");
    EXPECT_TRUE(list->colHidden(1));

    // The chart's file, an apostrophe included, whatever another window's dialog chose since.
    const QString chart = path("sheetmusic/Be Thou it's.qvs");
    saveChartAs(w, chart);
    mdi().cd.FileName = path("saved sets/Set For 06_12_05.set");
    w->mnuAttachToDB_Click();
    EXPECT_EQ(w->frmAssign->lblAssign->text(), "Song Location: " + chart);
    // Clicking column 2 of row 2 picks the second listed song.
    w->fpAttach_Click(2, 2);
    EXPECT_EQ(w->frmAssign->lblAssignSong->text(), "Assign To: be thou my vision");
    msgBox.expect("Done!", vbOK, "Quirevale");
    w->frmAssign->cmdSaveAssigned->click();
    EXPECT_EQ(msgBox.shown().back().icon(), vbInformation);
    EXPECT_EQ(scalar("SELECT fileLoco FROM songs WHERE ID = ?", {b}), chart);
    EXPECT_TRUE(w->frmAssign->isVisible());  // stays up for further songs

    w->frmAssign->cmdCloseAssign->click();
    EXPECT_FALSE(w->frmAssign->isVisible());
    // The song that was not clicked keeps its empty path.
    EXPECT_EQ(scalar("SELECT fileLoco FROM songs WHERE ID = ?", {a}), "");
}

TEST_F(SheetMusicTest, StoreWithoutASongClickedInThisOpeningWritesNothing)
{
    const qint64 a = addSong("Amazing Grace");
    SheetMusic* w = open();
    saveChartAs(w, path("sheetmusic/one.qvs"));
    w->mnuAttachToDB_Click();
    msgBox.expect("Please select a song title to assign this file to.", vbOK, "Quirevale");
    // No song has been clicked since the form opened, so Store only warns.
    w->cmdSaveAssigned_Click();
    EXPECT_EQ(msgBox.shown().back().icon(), vbInformation);

    // A song clicked in an earlier opening does not count in the next.
    w->fpAttach_Click(2, 1);
    // Closing the form forgets the song that was clicked.
    w->cmdCloseAssign_Click();
    saveChartAs(w, path("sheetmusic/two.qvs"));
    w->mnuAttachToDB_Click();
    msgBox.expect("Please select a song title to assign this file to.");
    w->cmdSaveAssigned_Click();
    EXPECT_EQ(scalar("SELECT fileLoco FROM songs WHERE ID = ?", {a}), "");
}

// Attach To DB offers the chart file this window last opened or chose in
// Save; the files of the window's other dialogs, or of another window's, are
// never attached as the song's chart.
enum class LastFileDialog {
    None, AnotherWindow, LyricSheet, HtmlExport, TextImport, OpenNotAChart, Save, FailedSave, CancelledSave, Open, New
};

struct AttachCase {
    const char* name;
    std::vector<LastFileDialog> dialogs;  // in this order before Attach To DB
    const char* offered;                  // file under the program folder; empty: none
};

void PrintTo(const AttachCase& c, std::ostream* os)
{
    *os << c.name;
}

class AttachToDB : public SheetMusicTest, public ::testing::WithParamInterface<AttachCase> {};

TEST_P(AttachToDB, OffersOnlyThisChartsFile)
{
    const QString before = path("sheetmusic/old chart.qvs");
    const qint64 song = addSong("Amazing Grace", before);
    SheetMusic* w = open();
    w->fpSong->setText(1, 1, "Amazing Grace");
    // Emptied first, so that only the AnotherWindow step gives it a value.
    mdi().cd.FileName = QString();
    for (LastFileDialog used : GetParam().dialogs) {
        switch (used) {
        case LastFileDialog::None: break;
        // Another window's dialog choosing a set file.
        case LastFileDialog::AnotherWindow: mdi().cd.FileName = path("saved sets/Set For 11_22_26.set"); break;
        case LastFileDialog::LyricSheet:
            dialog.choose(path("sheetmusic/words.rtf"));
            w->mnuLyrics_Click();
            break;
        case LastFileDialog::HtmlExport:
            dialog.choose(path("sheetmusic/page.htm"));
            w->mnuToHTML_Click();
            break;
        case LastFileDialog::TextImport:
            dialog.choose(writeText("song.txt", "Amazing Grace\n"));
            w->mnuImport_Click();
            break;
        case LastFileDialog::OpenNotAChart:
            dialog.choose(writeText("broken.qvs", "not a chart"));
            msgBox.expect("broken.qvs");
            w->mnuOpen_Click();
            break;
        case LastFileDialog::Save: saveChartAs(w, path("sheetmusic/saved.qvs")); break;
        case LastFileDialog::FailedSave:
            dialog.choose(path("no such folder/failed.qvs"));
            msgBox.expect("File did not save, try again or contact Quirevale.");
            w->mnuSave_Click();
            break;
        case LastFileDialog::CancelledSave:
            dialog.cancel();
            w->mnuSave_Click();
            break;
        case LastFileDialog::New:
            w->mnuNew_Click();
            // After New the title is typed again, so a later Save has the same chart text.
            w->fpSong->setText(1, 1, "Amazing Grace");
            break;
        case LastFileDialog::Open:
            // A chart file is written straight from the grid, so Open has a valid chart to load.
            ASSERT_TRUE(grid::SnapshotFile::save(w->fpSong->grid(), path("sheetmusic/opened.qvs")));
            dialog.choose(path("sheetmusic/opened.qvs"));
            w->mnuOpen_Click();
            break;
        }
    }
    // Every message box the steps expected must have appeared before the attach.
    msgBox.verify();

    w->mnuAttachToDB->trigger();
    // An empty offered path means the form shows no file, Store asks for a save first, and the
    // song keeps its old path.
    const QString offered = *GetParam().offered ? path(GetParam().offered) : QString();
    EXPECT_EQ(w->frmAssign->lblAssign->text(), "Song Location: " + offered);
    w->fpAttach_Click(2, 1);
    if (offered.isEmpty())
        msgBox.expect("Please save the chart before you attach it to a song.", vbOK, "Quirevale");
    else
        msgBox.expect("Done!", vbOK, "Quirevale");
    w->cmdSaveAssigned_Click();
    msgBox.verify();
    EXPECT_EQ(msgBox.shown().back().icon(), vbInformation);
    EXPECT_EQ(scalar("SELECT fileLoco FROM songs WHERE ID = ?", {song}), offered.isEmpty() ? before : offered);
}

using D = LastFileDialog;
// Only a successful Save or Open sets the offered file, and New forgets it. Failed or cancelled
// saves and the other dialogs leave the offered file as it was.
INSTANTIATE_TEST_SUITE_P(
    Files, AttachToDB,
    ::testing::Values(AttachCase{"NoDialogUsedYet", {D::None}, ""},
                      AttachCase{"AnotherWindowsSetFile", {D::AnotherWindow}, ""},
                      AttachCase{"LyricSheet", {D::LyricSheet}, ""},
                      AttachCase{"HtmlExport", {D::HtmlExport}, ""},
                      AttachCase{"TextImport", {D::TextImport}, ""},
                      AttachCase{"OpenOfAFileThatIsNotAChart", {D::OpenNotAChart}, ""},
                      AttachCase{"Saved", {D::Save, D::LyricSheet, D::AnotherWindow}, "sheetmusic/saved.qvs"},
                      AttachCase{"SaveFailed", {D::FailedSave, D::HtmlExport}, ""},
                      AttachCase{"SavedThenASaveFailed", {D::Save, D::FailedSave}, "sheetmusic/saved.qvs"},
                      AttachCase{"OpenedThenASaveFailed", {D::Open, D::FailedSave}, "sheetmusic/opened.qvs"},
                      AttachCase{"Opened", {D::Open, D::TextImport, D::OpenNotAChart}, "sheetmusic/opened.qvs"},
                      AttachCase{"OpenedAfterSave", {D::Save, D::Open}, "sheetmusic/opened.qvs"},
                      AttachCase{"OpenedThenNew", {D::Open, D::New}, ""},
                      AttachCase{"SavedThenNew", {D::Save, D::New}, ""},
                      AttachCase{"NewThenSaved", {D::New, D::Save}, "sheetmusic/saved.qvs"},
                      AttachCase{"SavedThenASaveCancelled", {D::Save, D::CancelledSave}, "sheetmusic/saved.qvs"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Lyric sheet

TEST_F(SheetMusicTest, LyricSheetHoldsTheCurrentPagesLyricRows)
{
    SheetMusic* w = open();
    w->fpSong->setText(1, 1, "Amazing Grace");
    w->fpSong->setText(3, 5, "G");
    w->fpSong->setText(1, 6, QString::fromUtf8("Amazing grace, how sweet the sound {é}"));
    w->fpSong->setText(1, 8, "That saved a wretch like me \\ o'er");
    const QString file = path("sheetmusic/Amazing Grace.rtf");
    dialog.choose(file);
    w->mnuLyrics->trigger();
    const auto& shown = dialog.shown().back();
    // The proposed name is the title in row 1 with .rtf added.
    EXPECT_EQ(shown.fileName, "Amazing Grace.rtf");
    EXPECT_EQ(shown.filter, "RTF Files|*.rtf");
    EXPECT_EQ(shown.mode, CommonDialog::Mode::Save);
    EXPECT_EQ(QDir::cleanPath(shown.initDir), QDir::cleanPath(path("sheetmusic")));

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray rtf = f.readAll();
    const RtfText text = readRtf(rtf);
    // The é, the braces and the backslash must be escaped so that the file stays ASCII and
    // balanced.
    EXPECT_TRUE(text.asciiOnly);
    EXPECT_TRUE(text.balanced);
    // The writer's empty first paragraph, then one per lyric row of the page, empty ones included.
    // Lyric rows run 6, 8, ..., 42, nineteen rows, so 1 + 2 + 17 = 20 paragraphs.
    QStringList expected = {"", QString::fromUtf8("Amazing grace, how sweet the sound {é}"),
                            "That saved a wretch like me \\ o'er"};
    for (int i = 0; i < 17; ++i)
        expected << "";
    EXPECT_EQ(text.paragraphs, expected);
    EXPECT_TRUE(text.controlWords.contains("fs48"));
    EXPECT_TRUE(text.controlWords.contains("qc"));
    EXPECT_TRUE(rtf.contains("Arial"));
    // The chart is unchanged and its grid lines are back.
    EXPECT_EQ(w->fpSong->text(3, 5), "G");
    EXPECT_TRUE(w->fpSong->grid().gridShowHoriz());
    EXPECT_TRUE(w->fpSong->grid().gridShowVert());

    // The next page's sheet holds only its own lines; an empty title proposes "Song.rtf".
    w->addPage();
    w->fpSong->setActiveSheet(2);  // turned to, as on its tab
    w->fpSong->setText(1, 42, "footer line");
    const QString second = path("sheetmusic/second.rtf");
    dialog.choose(second);
    w->mnuLyrics_Click();
    EXPECT_EQ(dialog.shown().back().fileName, "Song.rtf");
    QFile g(second);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    const QStringList lines = readRtf(g.readAll()).paragraphs;
    // Twenty paragraphs again; the only text is row 42's line, the page's last lyric row.
    ASSERT_EQ(lines.size(), 20);
    EXPECT_EQ(lines.last(), "footer line");
    EXPECT_EQ(lines.join(""), "footer line");
}

TEST_F(SheetMusicTest, LyricSheetNamesAndFailures)
{
    SheetMusic* w = open();
    w->fpSong->setText(1, 1, "AC/DC: Who? <live>");
    dialog.cancel();
    w->mnuLyrics_Click();
    // Characters not allowed in file names become underscores: the /, :, ? and the angle brackets
    // each turn into _.
    EXPECT_EQ(dialog.shown().back().fileName, "AC_DC_ Who_ _live_.rtf");
    // A cancelled dialog still restores the grid lines.
    EXPECT_TRUE(w->fpSong->grid().gridShowHoriz());

    dialog.choose(path("no such folder/x.rtf"));
    msgBox.expect("File did not save, try again or contact Quirevale.", vbOK, "Quirevale");
    w->mnuLyrics_Click();
    // A failed write restores them as well.
    EXPECT_TRUE(w->fpSong->grid().gridShowVert());
}

TEST(ChartFiles, ProposedNames)
{
    EXPECT_EQ(ChartFiles::proposedFileName("", "htm"), "Song.htm");
    // Leading, inner and trailing spaces are kept as they are.
    EXPECT_EQ(ChartFiles::proposedFileName(" Holy  Holy ", "htm"), " Holy  Holy .htm");
    // Backslash, bar and double quote are replaced too, each by one underscore.
    EXPECT_EQ(ChartFiles::proposedFileName("a/b\\c|d\"e", "rtf"), "a_b_c_d_e.rtf");
    EXPECT_EQ(ChartFiles::proposedFileName(QString::fromUtf8("Ça ira"), "rtf"), QString::fromUtf8("Ça ira.rtf"));
}

}  // namespace
