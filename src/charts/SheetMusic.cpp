/*
 * The chart editor window: a grid with one sheet per chart page, a floating Note Maker palette
 * that builds chord texts, an import panel that tags a text file's lines, and an attach panel. A
 * chord built in the palette or lifted by Move waits in pendingChord until the next click on a
 * cell places it, and lifted_ remembers where a moved chord came from so it can be put back if it
 * is replaced first. The grid tells the sheet shown (active) from the sheet that reads and writes
 * go to (addressed), so handlers that act on the page in view call addressPageInView first.
 */
#include "charts/SheetMusic.h"

#include "charts/AttachPanel.h"
#include "charts/ChartFiles.h"
#include "charts/ChartOutputs.h"
#include "charts/ChartPage.h"
#include "charts/DragPanel.h"
#include "charts/RtfWriter.h"
#include "charts/TextImport.h"
#include "charts/frmTranspose.h"
#include "common/GridBlockCopy.h"
#include "platform/core/AtomicFile.h"
#include "platform/grid/GridTypes.h"
#include "platform/grid/fpSpread.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/CoveringPanel.h"
#include "platform/ui/Handler.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/StatusLine.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/Twips.h"
#include "shell/WindowRegistry.h"
#include "shell/frmMDI.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

// Each palette list ends with this item; choosing it clears that list's selection, so the chord
// leaves that part out.
const QString SheetMusic::noneItem = QString(QChar(0x00A9));  // ©, code 169 of the Windows code page

namespace {

constexpr int kWindowWidth = 12045;   // twips; the window keeps this width
// Twips; the height the window starts with and asks for.
constexpr int kWindowHeight = 7935;
// Form_Resize also leaves a window lower than this untouched.
constexpr int kGridHeightLess = 400;  // the grid stops this far above the window's bottom

// Does nothing when there is no main window.
void setStatus(const QString& text)
{
    if (frmMDI* mdi = frmMDI::instance())
        mdi->SB->setSimpleText(text);
}

QString chartFullMessage()
{
    // The same bound that addPage checks before adding a sheet.
    return QStringLiteral("The chart is full: it cannot have more than %1 pages.").arg(grid::kMaxSheets);
}

QToolButton* smallButton(const QString& text, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

// The lyric sheet's lines: column 1 of every even row from 6 on, the second
// footer row included.
QStringList lyricLines(const fpSpread& grid)
{
    QStringList lines;
    // Only column 1 is read, as lyric rows are spanned from it; a 42-row sheet gives rows 6, 8,
    // ..., 42, that is 19 lines.
    for (int row = ChartPage::kFirstLyricRow; row <= grid.maxRows(); row += 2)
        lines << grid.text(1, row);
    return lines;
}

}  // namespace

SheetMusic::SheetMusic()
{
    setWindowTitle(QStringLiteral("SheetMusic"));
    // Only the height can change; Form_Resize lays the children out by hand.
    setFixedWidth(Twips::toPixels(kWindowWidth));

    menuBar = new QMenuBar(this);
    mnuFile = menuBar->addMenu(QStringLiteral("File"));
    mnuNew = mnuFile->addAction(QStringLiteral("New"));
    mnuOpen = mnuFile->addAction(QStringLiteral("Open"));
    mnuSave = mnuFile->addAction(QStringLiteral("Save"));
    mnuFile->addSeparator();
    mnuAttachToDB = mnuFile->addAction(QStringLiteral("Attach To DB"));
    mnuFile->addSeparator();
    mnuImport = mnuFile->addAction(QStringLiteral("Import"));
    mnuFile->addSeparator();
    mnuClose = mnuFile->addAction(QStringLiteral("Close"));
    mnuPage = menuBar->addMenu(QStringLiteral("Page"));
    mnuAddPage = mnuPage->addAction(QStringLiteral("Add Page"));
    mnuDelPage = mnuPage->addAction(QStringLiteral("Delete Page"));
    mnuSend = menuBar->addMenu(QStringLiteral("Send"));
    mnuPrint = mnuSend->addAction(QStringLiteral("To Printer"));
    mnuToEmail = mnuSend->addAction(QStringLiteral("To e-Mail"));
    mnuToHTML = mnuSend->addAction(QStringLiteral("To Text File"));
    mnuLyrics = mnuSend->addAction(QStringLiteral("To Lyric Sheet"));
    mnuView = menuBar->addMenu(QStringLiteral("View"));
    mnuNoteMaker = mnuView->addAction(QStringLiteral("Note Maker"));
    mnuTranspose = mnuView->addAction(QStringLiteral("Transpose"));
    // A popup menu outside the menu bar, shown by a right click on the chart.
    mnuMove = new QMenu(this);
    mnuSubMove = mnuMove->addAction(QStringLiteral("Move"));

    fpSong = new fpSpread(this);
    fpSong->setObjectName(QStringLiteral("fpSong"));
    fpSong->setAllowCellOverflow(true);  // a chord runs on into the empty cells beside it

    frmAssign = new AttachPanel(this);
    // Width and height 0: only the top-left corner is taken.
    frmAssign->move(Twips::toRect(4050, 1020, 0, 0).topLeft());
    // Both builders must run before TabOrder::set, which lists the widgets they create.
    buildImportPanel();
    buildPalette();
    // The chart, then the panels over it from the top down.
    TabOrder::set({fpSong, picChord, notes[0], notes[1], notes[2], notes[3], Command17, cmdCh, cmdCLRnotes,
                   Command2, Command3, FlatBttn2, cmdDone, FlatBttn1, Command11, fpLoad, frmAssign->cmdCloseAssign,
                   frmAssign->fpAttach, frmAssign->cmdSaveAssigned});

    // F10 opens the menu bar, as in any desktop window; the menus' captions carry no access keys.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    // F10 works while focus is anywhere inside this window, including the panels, but not in other
    // windows.
    menuKey->setContext(Qt::WidgetWithChildrenShortcut);
    // Making File's menu action active opens the File menu.
    connectHandler(menuKey, &QShortcut::activated, this,
                   [this] { menuBar->setActiveAction(mnuFile->menuAction()); });

    connectHandler(mnuNew, &QAction::triggered, this, &SheetMusic::mnuNew_Click);
    connectHandler(mnuOpen, &QAction::triggered, this, &SheetMusic::mnuOpen_Click);
    connectHandler(mnuSave, &QAction::triggered, this, &SheetMusic::mnuSave_Click);
    connectHandler(mnuAttachToDB, &QAction::triggered, this, &SheetMusic::mnuAttachToDB_Click);
    connectHandler(mnuImport, &QAction::triggered, this, &SheetMusic::mnuImport_Click);
    connectHandler(mnuClose, &QAction::triggered, this, &SheetMusic::mnuClose_Click);
    connectHandler(mnuAddPage, &QAction::triggered, this, &SheetMusic::mnuAddPage_Click);
    connectHandler(mnuDelPage, &QAction::triggered, this, &SheetMusic::mnuDelPage_Click);
    connectHandler(mnuPrint, &QAction::triggered, this, &SheetMusic::mnuPrint_Click);
    connectHandler(mnuToEmail, &QAction::triggered, this, &SheetMusic::mnuToEmail_Click);
    connectHandler(mnuToHTML, &QAction::triggered, this, &SheetMusic::mnuToHTML_Click);
    connectHandler(mnuLyrics, &QAction::triggered, this, &SheetMusic::mnuLyrics_Click);
    connectHandler(mnuNoteMaker, &QAction::triggered, this, &SheetMusic::mnuNoteMaker_Click);
    connectHandler(mnuTranspose, &QAction::triggered, this, &SheetMusic::mnuTranspose_Click);
    connectHandler(mnuSubMove, &QAction::triggered, this, &SheetMusic::mnuSubMove_Click);
    connectHandler(fpSong, &fpSpread::Click, this, &SheetMusic::fpSong_Click);
    connectHandler(fpSong, &fpSpread::RightClick, this, &SheetMusic::fpSong_RightClick);
    connectHandler(fpSong, &fpSpread::DragDrop, this, &SheetMusic::fpSong_DragDrop);
    // The index is captured by value, so each list reports its own position.
    for (int index = 0; index < int(notes.size()); ++index)
        connectHandler(notes[size_t(index)], &QListWidget::itemSelectionChanged, this,
                       [this, index] { notes_Click(index); });
    connectHandler(cmdCh, &QToolButton::clicked, this, &SheetMusic::cmdCh_Click);
    connectHandler(cmdCLRnotes, &QToolButton::clicked, this, &SheetMusic::cmdCLRnotes_Click);
    connectHandler(Command17, &QToolButton::clicked, this, &SheetMusic::Command17_Click);
    connectHandler(Command2, &QPushButton::clicked, this, &SheetMusic::Command2_Click);
    connectHandler(Command3, &QPushButton::clicked, this, &SheetMusic::Command3_Click);
    connectHandler(FlatBttn2, &QPushButton::clicked, this, &SheetMusic::FlatBttn2_Click);
    connectHandler(fpLoad, &fpSpread::Click, this, &SheetMusic::fpLoad_Click);
    connectHandler(FlatBttn1, &QPushButton::clicked, this, &SheetMusic::FlatBttn1_Click);
    connectHandler(Command11, &QToolButton::clicked, this, &SheetMusic::Command11_Click);
    connectHandler(cmdDone, &QPushButton::clicked, this, &SheetMusic::cmdDone_Click);
    connectHandler(frmAssign->fpAttach, &fpSpread::Click, this, &SheetMusic::fpAttach_Click);
    connectHandler(frmAssign->cmdSaveAssigned, &QPushButton::clicked, this, &SheetMusic::cmdSaveAssigned_Click);
    connectHandler(frmAssign->cmdCloseAssign, &QToolButton::clicked, this, &SheetMusic::cmdCloseAssign_Click);
}

void SheetMusic::buildPalette()
{
    picChord = new DragPanel(this);
    picChord->setObjectName(QStringLiteral("picChord"));
    // Enter on the focused palette drops it on fpSong's active cell.
    picChord->setDropTarget(fpSong);
    picChord->setFrameShape(QFrame::Box);
    picChord->setAutoFillBackground(true);
    picChord->setCursor(Qt::OpenHandCursor);
    picChord->setToolTip(QStringLiteral("Drag the Note Maker onto the chart to move it"));
    picChord->setGeometry(Twips::toRect(9540, 90, 2070, 1680));

    // Places inside the palette: two narrow lists, then two wider ones.
    const std::array<QRect, 4> places = {Twips::toRect(0, 0, 225, 1620), Twips::toRect(225, 0, 225, 1620),
                                         Twips::toRect(450, 0, 495, 1620), Twips::toRect(945, 0, 495, 1620)};
    QFont small = font();
    small.setPointSizeF(7.5);
    for (size_t i = 0; i < notes.size(); ++i) {
        auto* list = new QListWidget(picChord);
        list->setObjectName(QStringLiteral("notes%1").arg(i));
        list->setFont(small);
        list->setFrameShape(QFrame::NoFrame);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        // Children show the arrow, so only the palette's background offers the open hand that
        // starts a drag.
        list->setCursor(Qt::ArrowCursor);
        list->setGeometry(places[i]);
        notes[i] = list;
    }
    cmdCh = smallButton(QStringLiteral("✓"), QStringLiteral("Make the chord"), picChord);
    cmdCh->setGeometry(Twips::toRect(1560, 525, 350, 350));
    cmdCLRnotes = smallButton(QStringLiteral("C"), QStringLiteral("Clear the lists"), picChord);
    cmdCLRnotes->setGeometry(Twips::toRect(1560, 885, 350, 350));
    Command17 = smallButton(QStringLiteral("×"), QStringLiteral("Hide the Note Maker"), picChord);
    Command17->setGeometry(Twips::toRect(1665, 0, 345, 345));
    for (QToolButton* button : {cmdCh, cmdCLRnotes, Command17})
        button->setCursor(Qt::ArrowCursor);
    // Hidden until View > Note Maker shows it.
    picChord->hide();
}

void SheetMusic::buildImportPanel()
{
    frmImport = new QFrame(this);
    CoveringPanel::watch(frmImport);
    frmImport->setObjectName(QStringLiteral("frmImport"));
    frmImport->setFrameShape(QFrame::Box);
    frmImport->setAutoFillBackground(true);
    frmImport->setGeometry(Twips::toRect(1980, 705, 7560, 5955));
    Command2 = new QPushButton(QStringLiteral("Title"), frmImport);
    Command2->setGeometry(Twips::toRect(0, 0, 840, 300));
    Command3 = new QPushButton(QStringLiteral("Chords"), frmImport);
    Command3->setGeometry(Twips::toRect(0, 300, 840, 300));
    FlatBttn2 = new QPushButton(QStringLiteral("Lyrics"), frmImport);
    FlatBttn2->setGeometry(Twips::toRect(0, 600, 840, 300));
    cmdDone = new QPushButton(QStringLiteral("Done"), frmImport);
    cmdDone->setGeometry(Twips::toRect(0, 915, 840, 300));
    FlatBttn1 = new QPushButton(QStringLiteral("Clear"), frmImport);
    FlatBttn1->setGeometry(Twips::toRect(0, 1485, 840, 300));
    Command11 = smallButton(QStringLiteral("?"), QStringLiteral("How to import a song"), frmImport);
    Command11->setGeometry(Twips::toRect(225, 1890, 330, 330));
    fpLoad = new fpSpread(frmImport);
    fpLoad->setObjectName(QStringLiteral("fpLoad"));
    fpLoad->setGeometry(Twips::toRect(840, 15, 6645, 5850));
    // One column of at most TextImport::kMaxLines rows; read-only so that a click marks a row
    // instead of editing it.
    fpLoad->setMaxCols(1);
    fpLoad->setMaxRows(TextImport::kMaxLines);
    fpLoad->setColWidth(1, 54);
    fpLoad->setEditable(false);
    frmImport->hide();
}

void SheetMusic::Form_Load()
{
    // The width is fixed in the constructor; only the height is set here.
    resize(width(), Twips::toPixels(kWindowHeight));
    ChartPage::formatFirstPage(fpSong->grid());

    const std::array<QStringList, 4> items = {
        QStringList{"C", "D", "E", "F", "G", "A", "B"}, QStringList{"#", "b"},
        QStringList{"Maj", "m", "sus", "dim", "aug"}, QStringList{"2", "4", "5", "7", "9", "11"}};
    for (size_t i = 0; i < notes.size(); ++i) {
        // Cleared first so that a second load does not add the items twice.
        notes[i]->clear();
        notes[i]->addItems(items[i]);
        notes[i]->addItem(noneItem);
    }
    // Both panels start hidden and stacked under the grid.
    hidePanel(frmAssign);
    hidePanel(frmImport);
    Form_Resize();
}

QSize SheetMusic::sizeHint() const
{
    return QSize(Twips::toPixels(kWindowWidth), Twips::toPixels(kWindowHeight));
}

void SheetMusic::resizeEvent(QResizeEvent* event)
{
    ChildWindow::resizeEvent(event);
    // Runs after the base class has applied the new size.
    runHandler([this] { Form_Resize(); });
}

void SheetMusic::Form_Resize()
{
    // A minimised or maximised window, or one too low for the grid, is left as it is.
    const QWidget* outer = frame() ? static_cast<QWidget*>(frame()) : this;
    if (outer->isMinimized() || outer->isMaximized() || height() < Twips::toPixels(kGridHeightLess))
        return;
    const int top = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, width(), top);
    // The grid takes all the space below the menu bar; max keeps the height from going negative.
    fpSong->setGeometry(0, top, width(), std::max(0, height() - top));
}

void SheetMusic::showPanel(QWidget* panel)
{
    panel->show();
    // Raised so the panel shows above the grid.
    panel->raise();
}

void SheetMusic::hidePanel(QWidget* panel)
{
    // Stacked under the grid so that, while hidden, it keeps below the chart in the sibling order.
    panel->stackUnder(fpSong);
    panel->hide();
}

// ---- Pages

// Add Page and the import address the new last page while the user still
// sees the page before; the commands on cells and the outputs of one page act
// on the page in view.
void SheetMusic::addressPageInView()
{
    // The sheet shown becomes the one addressed.
    fpSong->setSheet(fpSong->activeSheet());
}

bool SheetMusic::addPage()
{
    // The grid would keep its last sheet and format it over again.
    if (fpSong->sheetCount() >= grid::kMaxSheets)
        return false;
    // The busy pointer lasts until addPage returns.
    BusyPointer busy;
    setStatus(QStringLiteral("Loading New Page"));
    // With 3 pages the new page is 4; it is addressed, while the user still sees the page before.
    const int page = fpSong->sheetCount() + 1;
    fpSong->setSheetCount(page);
    fpSong->setSheet(page);
    // Each formatting step is named on the status line as it begins.
    ChartPage::formatAddedPage(fpSong->grid(), [](ChartPage::FormatStep step) {
        switch (step) {
        case ChartPage::FormatStep::Shape: setStatus(QStringLiteral("Resizing Columns And Rows")); break;
        case ChartPage::FormatStep::Font: setStatus(QStringLiteral("Setting Font Information")); break;
        case ChartPage::FormatStep::Formats: setStatus(QStringLiteral("Adding Cell Formats")); break;
        }
    });
    // The status line is cleared once the page is ready.
    setStatus(QString());
    return true;
}

void SheetMusic::mnuAddPage_Click()
{
    // addPage only reports a full chart; the message is the caller's.
    if (!addPage())
        MsgBox(chartFullMessage(), vbInformation);
}

void SheetMusic::mnuDelPage_Click()
{
    // A chart keeps at least one page.
    if (fpSong->sheetCount() <= 1) {
        MsgBox(QStringLiteral("A chart has at least one page: its only page cannot be deleted."), vbInformation);
        return;
    }
    // Only Yes deletes.
    if (MsgBox(QStringLiteral("Delete the selected page?"), vbYesNo) != vbYes)
        return;
    // The page deleted is the one in view, whatever sheet is addressed.
    fpSong->deleteSheets(fpSong->activeSheet(), 1);
    // The lifted chord's page number may now name a different page, so it is forgotten.
    lifted_.reset();
}

void SheetMusic::mnuNew_Click()
{
    addressPageInView();
    // Only the page in view is cleared; the other pages keep their text.
    ChartPage::clearPage(fpSong->grid());
    // A chord lifted before the clear cannot be put back into the new chart.
    lifted_.reset();
    // What is written next is another chart: it must be saved before it is attached.
    chartFile_.clear();
}

void SheetMusic::mnuClose_Click()
{
    closeChild();
}

// ---- Placing and moving chord texts

void SheetMusic::fpSong_Click(int col, int row)
{
    // Without a waiting chord, or outside the cells, a click does nothing here.
    if (pendingChord.isEmpty() || col < 1 || row < 1)
        return;
    addressPageInView();
    // The chord goes onto the page in view, replacing any text in the cell.
    fpSong->setText(col, row, pendingChord);
    pendingChord.clear();
    // Once placed, the chord is no longer lifted and its old cell stays empty.
    lifted_.reset();
}

void SheetMusic::fpSong_RightClick(int /*clickType*/, int col, int row, int x, int y)
{
    if (col < 1 || row < 1)
        return;
    addressPageInView();
    // The clicked cell becomes active, so Move acts on it.
    fpSong->setActiveCell(col, row);
    // popupPoint turns the grid's click coordinates into the menu's position.
    mnuMove->popup(fpSong->popupPoint(x, y));
}

void SheetMusic::mnuSubMove_Click()
{
    addressPageInView();
    const int col = fpSong->activeCol();
    const int row = fpSong->activeRow();
    if (col < 1 || row < 1)
        return;
    // A chord still waiting goes back first, so at most one chord is held at a time.
    putBackLiftedChord();
    pendingChord = fpSong->text(col, row);
    fpSong->setText(col, row, QString());
    // Move on an empty cell leaves nothing pending and nothing lifted.
    if (!pendingChord.isEmpty())
        lifted_ = LiftedChord{fpSong->sheet(), col, row};
}

// A chord lifted by Move and replaced before it was placed would be lost:
// it goes back into its cell, on whichever page, unless the cell was filled
// since.
void SheetMusic::putBackLiftedChord()
{
    if (!lifted_)
        return;
    // Copied and cleared first, so the chord is put back at most once.
    const LiftedChord lifted = *lifted_;
    lifted_.reset();
    // Dropped if its page is gone (lifted from page 3 of a chart now 2 pages long) or its cell has
    // been filled since.
    if (lifted.page > fpSong->sheetCount()
        || !fpSong->grid().sheetData(lifted.page).text(lifted.col, lifted.row).isEmpty())
        return;
    // The sheet addressed before is restored, so the caller's addressing is unchanged.
    const int addressed = fpSong->sheet();
    fpSong->setSheet(lifted.page);
    fpSong->setText(lifted.col, lifted.row, pendingChord);
    fpSong->setSheet(addressed);
}

void SheetMusic::fpSong_DragDrop(QObject* source, int x, int y)
{
    auto* control = qobject_cast<QWidget*>(source);
    // Only controls placed directly on this window move, such as the palette; any other drop is
    // ignored.
    if (!control || control->parentWidget() != this)
        return;
    const QPoint at = fpSong->mapTo(this, QPoint(x, y));
    // The control's centre lands on the drop point: a control 138 pixels wide dropped at x 400
    // gets its left edge at 331.
    control->move(at.x() - control->width() / 2, at.y() - control->height() / 2);
}

// ---- Note Maker

void SheetMusic::mnuNoteMaker_Click()
{
    // Raised so the palette shows above the chart.
    picChord->show();
    picChord->raise();
}

void SheetMusic::Command17_Click()
{
    picChord->hide();
}

void SheetMusic::notes_Click(int index)
{
    // The index comes from the connection in the constructor, one per list.
    QListWidget* list = notes.at(size_t(index));
    const QList<QListWidgetItem*> chosen = list->selectedItems();
    // The none item leaves the list without a selection.
    if (!chosen.isEmpty() && chosen.first()->text() == noneItem)
        list->clearSelection();
}

void SheetMusic::cmdCh_Click()
{
    // A lifted chord still waiting goes back, as the new chord replaces it.
    putBackLiftedChord();
    pendingChord.clear();
    // One selected item from each list, in list order: C, #, m and 7 give "C#m7"; a list with
    // nothing selected adds nothing.
    for (QListWidget* list : notes) {
        const QList<QListWidgetItem*> chosen = list->selectedItems();
        if (!chosen.isEmpty())
            pendingChord += chosen.first()->text();
    }
}

void SheetMusic::cmdCLRnotes_Click()
{
    // Only the selections go; the items stay.
    for (QListWidget* list : notes)
        list->clearSelection();
}

// ---- Text import

void SheetMusic::mnuImport_Click()
{
    if (!ChartFiles::choose(CommonDialog::Mode::Open, QStringLiteral("Text Files(*.txt, *.rtf)|*.txt;*.rtf")))
        return;
    // The arguments -1 clear the whole import grid before the new lines go in.
    fpLoad->clearRange(-1, -1, -1, -1);
    int row = 0;
    // Lines are written from row 1 down, one line a row.
    for (const QString& line : TextImport::readLines(ChartFiles::chosenPath()))
        fpLoad->setText(1, ++row, line);
    showPanel(frmImport);
}

void SheetMusic::Command2_Click()
{
    // importMode decides what a click on a row of fpLoad marks.
    importMode = QStringLiteral("title");
}

void SheetMusic::Command3_Click()
{
    importMode = QStringLiteral("chords");
}

void SheetMusic::FlatBttn2_Click()
{
    importMode = QStringLiteral("lyrics");
}

void SheetMusic::fpLoad_Click(int /*col*/, int row)
{
    if (row < 1 || row > fpLoad->maxRows())
        return;
    using TextImport::Role;
    // A row's role is kept only as its background colour, and is read back from it.
    const Role now = TextImport::roleOfColor(fpLoad->backColor(1, row));
    Role mark;
    // Title always marks, chords and lyrics toggle: a chord row clicked again in chord mode is
    // unmarked; with no mode chosen the click is ignored.
    if (importMode == QLatin1String("title"))
        mark = Role::Title;
    else if (importMode == QLatin1String("chords"))
        mark = now == Role::Chord ? Role::None : Role::Chord;
    else if (importMode == QLatin1String("lyrics"))
        mark = now == Role::Lyric ? Role::None : Role::Lyric;
    else
        return;
    fpLoad->setBackColor(1, row, 1, row, TextImport::colorOf(mark));
}

void SheetMusic::FlatBttn1_Click()
{
    const int last = fpLoad->lastDataRow();
    // An empty import grid has nothing to unmark.
    if (last >= 1)
        fpLoad->setBackColor(1, 1, 1, last, TextImport::colorOf(TextImport::Role::None));
    // With no mode, clicks on rows do nothing until a button is pressed.
    importMode.clear();
}

void SheetMusic::Command11_Click()
{
    const QStringList lines = {
        QStringLiteral("To import a song you must assign the rows  "),
        QStringLiteral("in the imported song to be a title, chord, or lyric row.  "),
        QStringLiteral("To do so, click on the Title button, then click on your "),
        QStringLiteral("imported songs' title.  Click on the Chords button then "),
        QStringLiteral("click on all of the chord rows in the song.  Do the same "),
        QStringLiteral("for Lyrics: Click on the Lyric button then click on all "),
        QStringLiteral("of the lyric lines in the song.  When finished, click done."),
    };
    MsgBox(lines.join(QLatin1Char('\r')), vbInformation);
}

void SheetMusic::cmdDone_Click()
{
    // The import begins from the page in view; further pages come from addPage.
    addressPageInView();
    std::vector<TextImport::Row> rows;
    // Rows beyond TextImport::kConvertedRows are not converted.
    const int last = std::min(fpLoad->lastDataRow(), TextImport::kConvertedRows);
    for (int row = 1; row <= last; ++row)
        rows.push_back({TextImport::roleOfColor(fpLoad->backColor(1, row)), fpLoad->text(1, row)});
    // convert asks for a page each time one fills; addPage returns false once the chart is full,
    // and convert then reports that not every line fitted.
    const bool allFitted = TextImport::convert(rows, fpSong->grid(), [this] { return addPage(); });
    // The import may have written over the lifted chord's cell.
    lifted_.reset();
    hidePanel(frmImport);
    if (!allFitted)
        MsgBox(chartFullMessage() + QStringLiteral(" The lines that did not fit were not imported."),
               vbInformation);
}

// ---- Chart files and the attach panel

void SheetMusic::mnuOpen_Click()
{
    if (!ChartFiles::openChart(*fpSong))
        return;
    lifted_.reset();
    // The file opened becomes the one Attach To DB uses.
    chartFile_ = ChartFiles::chosenPath();
}

void SheetMusic::mnuSave_Click()
{
    // After a cancel or a failed save the chart's file stays the one last
    // opened or saved.
    const QString written = ChartFiles::saveChart(*fpSong, *frmAssign);
    if (!written.isEmpty())
        chartFile_ = written;
}

void SheetMusic::mnuAttachToDB_Click()
{
    // After New, or before any save, the file is empty.
    frmAssign->open(chartFile_);
}

void SheetMusic::fpAttach_Click(int /*col*/, int row)
{
    frmAssign->chooseRow(row);
}

void SheetMusic::cmdSaveAssigned_Click()
{
    frmAssign->store();
}

void SheetMusic::cmdCloseAssign_Click()
{
    hidePanel(frmAssign);
}

// ---- Lyric sheet

void SheetMusic::mnuLyrics_Click()
{
    addressPageInView();
    ChartOutputs::GridLinesOff linesOff(*fpSong);
    // The title cell, column 1 of row 1, proposes the RTF file's name in the dialog.
    frmMDI::instance()->cd.FileName = ChartFiles::proposedFileName(fpSong->text(1, 1), QStringLiteral("rtf"));
    if (!ChartFiles::choose(CommonDialog::Mode::Save, QStringLiteral("RTF Files|*.rtf")))
        return;
    RtfWriter::Style style;
    style.fontName = QStringLiteral("Arial");
    // The lyric sheet's look: 24-point bold Arial, centred.
    style.pointSize = 24;
    style.bold = true;
    style.centred = true;
    const QByteArray document = RtfWriter::documentAfterEmptyLine(lyricLines(*fpSong), style);
    // On failure the user is told the file did not save.
    if (!AtomicFile::write(ChartFiles::chosenPath(), document))
        MsgBox(QStringLiteral("File did not save, try again or contact Quirevale."), vbInformation);
}

// ---- Outputs

void SheetMusic::mnuPrint_Click()
{
    ChartOutputs::print(*fpSong);
}

void SheetMusic::mnuToEmail_Click()
{
    ChartOutputs::email(*fpSong, ChartOutputs::Sender::Editor);
}

void SheetMusic::mnuToHTML_Click()
{
    // The text file holds the page in view.
    addressPageInView();
    ChartOutputs::exportHtml(*fpSong);
}

// ---- Transposition

void SheetMusic::mnuTranspose_Click()
{
    copyToTranspose();
}

void SheetMusic::copyToTranspose()
{
    auto* window = WindowRegistry::instance().open<frmTranspose>();
    fpSpread& preview = *window->fpPreview;
    const int pages = fpSong->sheetCount();
    // The preview gets as many pages as the chart and is formatted before the copy, so the texts
    // land on formatted pages.
    preview.setSheetCount(pages);
    formatPreviewSheets(preview);
    bool copied = true;
    // The loop stops after the first failed copy.
    for (int page = 1; page <= pages && copied; ++page) {
        // Both grids show and address the same page while it is copied.
        fpSong->setActiveSheet(page);
        fpSong->setSheet(page);
        preview.setActiveSheet(page);
        preview.setSheet(page);
        const GridBlockCopy::Block whole{1, 1, fpSong->maxCols(), fpSong->maxRows()};
        // The destination block is the whole source block; only a failed save counts as a failed
        // copy.
        copied = GridBlockCopy::copy(fpSong->grid(), whole, preview.grid(), [whole] { return whole; },
                                     QStringLiteral("Load from buffer failed"))
                 != GridBlockCopy::Outcome::SaveFailed;
        // Cell overflow is set again for each page copied.
        preview.setAllowCellOverflow(true);
    }
    // After the loop the preview addresses its first page again.
    preview.setSheet(1);
    // Whatever came in is what the shifts start from, also after a failed copy.
    window->keepUnshiftedCopy();
    if (copied) {
        // Placed like every window when it first shows; Reset leaves it where the user put it.
        if (!window->isShown())
            window->place();
        window->showChild();
    }
}

void SheetMusic::formatPreviewSheets(fpSpread& preview)
{
    BusyPointer busy;
    // The preview is hidden while every sheet is formatted.
    preview.hide();
    // Pending paint events run so the hiding and the busy pointer show, while clicks and keys
    // wait.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    for (int sheet = 1; sheet <= preview.sheetCount(); ++sheet) {
        preview.setActiveSheet(sheet);
        preview.setSheet(sheet);
        ChartPage::formatPreviewPage(preview.grid());
        preview.setAllowCellOverflow(true);
    }
    preview.show();
}
