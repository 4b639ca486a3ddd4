/*
 * Shows a GridModel's shown sheet as a QTableView and turns user input into 1-based grid signals.
 * The model keeps the data, the sizes and the addressed and shown sheets. The view converts to
 * 0-based indexes and copies column widths, row heights, hidden flags, spans, headers, the sort
 * arrow, the active cell and the sheet tabs through sync methods connected to the model's signals.
 * The mouse, keys, header clicks and drops become Click, DblClick, RightClick, MouseUp and
 * DragDrop. The flags settingCurrent_, modelChanging_ and syncingColumns_ keep the program's own
 * changes from being written back to the model as the user's.
 */
#include "platform/grid/fpSpread.h"

#include "platform/grid/CellLayout.h"
#include "platform/grid/DateText.h"
#include "platform/grid/GridDelegate.h"
#include "platform/grid/GridPrinter.h"
#include "platform/grid/HtmlExport.h"
#include "platform/grid/SnapshotFile.h"
#include "platform/ui/Handler.h"
#include "platform/ui/MsgBox.h"

#include <QDragEnterEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QDropEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTimer>
#include <QToolTip>

#include <QTabBar>

#include <algorithm>
#include <cmath>

using namespace grid;

namespace {

// Widths are kept in characters; every column and row-header width in this file reaches pixels
// through charsToPixels here.
int columnPixels(double chars)
{
    return charsToPixels(chars);
}

// Maps a Qt button to the MouseUp code: 1 left, 2 right, 4 middle; any other button, NoButton
// included, gives 0.
int buttonCode(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// The horizontal scroll bar's row also holds the sheet tabs: while they show,
// the row is as tall as they need, so their captions stand whole.
class SheetTabRow : public QScrollBar {
public:
    // The tab bar is held by QPointer, so once the tabs are destroyed sizeHint falls back to the
    // plain scroll-bar height.
    SheetTabRow(const QTabBar* tabs, QWidget* parent) : QScrollBar(Qt::Horizontal, parent), tabs_(tabs) {}

    // Only the height can grow. Hidden tabs (one sheet) leave the scroll bar's own height;
    // syncTabs calls updateGeometry after showing or hiding them, so the layout asks again.
    QSize sizeHint() const override
    {
        QSize hint = QScrollBar::sizeHint();
        if (tabs_ && !tabs_->isHidden())
            hint.setHeight(std::max(hint.height(), tabs_->sizeHint().height()));
        return hint;
    }

private:
    QPointer<const QTabBar> tabs_;
};

// A header that draws works out every section's place after each size it is
// told, so a sheet's rows told one by one cost the square of their count.
// While it does not draw it only keeps the sizes; it is drawn once afterwards
// (the table lays itself out again on the sizes' signals).
class HeaderBatch {
public:
    // Takes the header only when its updates are on. A nested batch, or a header the caller
    // already froze, is left alone, and its destructor cannot turn updates on too early.
    explicit HeaderBatch(QHeaderView* header) : header_(header->updatesEnabled() ? header : nullptr)
    {
        if (header_)
            header_->setUpdatesEnabled(false);
    }
    // Turning updates back on is what lets the header draw once with every size it was given.
    ~HeaderBatch()
    {
        if (header_)
            header_->setUpdatesEnabled(true);
    }
    HeaderBatch(const HeaderBatch&) = delete;
    HeaderBatch& operator=(const HeaderBatch&) = delete;

private:
    // Null when this batch does nothing.
    QHeaderView* header_;
};

// A header whose huge label goes to the painter only as far as it can show.
class GridHeader : public QHeaderView {
public:
    // Clickable sections are needed for the sectionClicked and sectionDoubleClicked signals that
    // the grid turns into Click and DblClick.
    GridHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent)
    {
        setSectionsClickable(true);
    }

protected:
    // The room is the section's size along the header and the header's thickness across it;
    // visibleText cuts the label to that room with the option's alignment and the layout
    // direction.
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        const QSize room = orientation() == Qt::Horizontal ? QSize(sectionSize(logicalIndex), height())
                                                           : QSize(width(), sectionSize(logicalIndex));
        option->text = visibleText(option->text, QFontMetricsF(option->fontMetrics), room, int(option->textAlignment),
                                   layoutDirection());
    }

    // The base measures the whole label (seconds for a huge one); a huge one
    // is measured as far as it shows. The grid fixes its headers' sizes.
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        // Without a model there is no full label to compare with, so the base measures.
        if (!model())
            return QHeaderView::sectionSizeFromContents(logicalIndex);
        QStyleOptionHeaderV2 option;
        initStyleOption(&option);
        initStyleOptionForIndex(&option, logicalIndex);
        // Same length means visibleText kept the whole label, so the base's measure is exact and
        // not slow; only a shortened label takes the path below.
        if (option.text.size() == model()->headerData(logicalIndex, orientation()).toString().size())
            return QHeaderView::sectionSizeFromContents(logicalIndex);
        // Room for a sort arrow is counted in any section whenever arrows are shown, not only in
        // the sorted one.
        if (isSortIndicatorShown())
            option.sortIndicator = QStyleOptionHeader::SortDown;
        return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
    }
};

// ORs bit 1 for Shift, 2 for Control and 4 for Alt, so Shift+Ctrl gives 3; other modifiers such as
// Meta are dropped.
int shiftCode(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

}  // namespace

// Painting into an offscreen image makes Qt load the font and its glyphs without any window. The
// image is two lines tall and the text word-wrapped, so every sample character is drawn even if it
// needs a second line; the image is discarded on return.
void fpSpread::prepareDefaultFont()
{
    const CellFormat look = defaultLook();
    QFont font(look.fontName);
    font.setPointSizeF(look.fontSize);
    QImage sample(QSize(480, 2 * QFontMetrics(font).height()), QImage::Format_ARGB32_Premultiplied);
    sample.fill(Qt::white);
    QPainter painter(&sample);
    painter.setFont(font);
    painter.drawText(sample.rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                     QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789 #/.,'-()&"));
}

// The headers are replaced before setModel. The connections only carry later changes, so the sync
// calls at the end copy the shown sheet's present state into the view.
fpSpread::fpSpread(QWidget* parent) : QTableView(parent), grid_(new GridModel(this)), tabs_(new QTabBar(this))
{
    tabs_->setShape(QTabBar::RoundedSouth);
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    setHorizontalScrollBar(new SheetTabRow(tabs_, this));
    addScrollBarWidget(tabs_, Qt::AlignLeft);
    // settingCurrent_ is set while syncTabs changes the current tab, so only the user's pick
    // reaches the model. Tab index i is sheet i + 1, and a negative index comes when the bar loses
    // its last tab.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int i) {
        if (i < 0 || settingCurrent_)
            return;
        // The user's pick: show that sheet and address it.
        grid_->setActiveSheet(i + 1);
        grid_->setSheet(i + 1);
    });
    // The tabs depend on both the sheet count and the shown sheet, so either signal rebuilds them.
    connect(grid_, &GridModel::sheetCountChanged, this, &fpSpread::syncTabs);
    connect(grid_, &GridModel::shownSheetChanged, this, &fpSpread::syncTabs);
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
    setVerticalHeader(new GridHeader(Qt::Vertical, this));
    setModel(grid_);
    setItemDelegate(new GridDelegate(grid_, this));
    setShowGrid(false);  // the delegate draws horizontal and vertical lines separately
    // Qualified, because the class's own setWordWrap takes a block and hides the view's; wrapping
    // is a per-cell format instead.
    QTableView::setWordWrap(false);
    // Single selection keeps one current cell, matching the sheet's one active cell.
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the grid for the window's next control; the arrow keys move between cells.
    setTabKeyNavigation(false);
    // Any key typed on an editable cell starts editing. keyPressEvent catches the keys it gives
    // other meanings before the base sees them.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Drop events arrive at the viewport, so both it and the widget must accept them; DropOnly
    // means the view never starts drags of its own.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    // Headers in the grid's default font, whose characters the widths count.
    horizontalHeader()->setFont(grid_->cellFont(defaultLook()));
    verticalHeader()->setFont(grid_->cellFont(defaultLook()));
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // A minimum of zero lets a zero height or width show as zero pixels instead of being raised to
    // the style's minimum.
    verticalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setMinimumSectionSize(0);
    // A header click is a Click with row 0 or column 0, not a selection.
    disconnect(horizontalHeader(), &QHeaderView::sectionPressed, this, &QTableView::selectColumn);
    disconnect(verticalHeader(), &QHeaderView::sectionPressed, this, &QTableView::selectRow);
    // sectionEntered would extend a selection while the pointer drags across headers; all its
    // connections are dropped.
    disconnect(horizontalHeader(), &QHeaderView::sectionEntered, nullptr, nullptr);
    disconnect(verticalHeader(), &QHeaderView::sectionEntered, nullptr, nullptr);
    // The filter catches tooltips and right presses on both headers; see eventFilter.
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);

    // The arrow shows the sort the program keeps; the view's own flip on a click is put back.
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this] { syncSortArrow(); });
    // Header sections are 0-based; adding 1 gives the grid's column, with row 0 standing for the
    // header row.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int s) { Q_EMIT Click(s + 1, 0); });
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, [this](int s) { Q_EMIT Click(0, s + 1); });
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int s) { Q_EMIT DblClick(s + 1, 0); });
    connect(verticalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int s) { Q_EMIT DblClick(0, s + 1); });
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& i) {
        // Kept as a persistent index because a Click handler may insert or remove rows or columns:
        // a plain index could then name another cell, while the persistent one moves with its cell
        // or becomes invalid.
        const QPersistentModelIndex clicked(i);
        Q_EMIT Click(i.column() + 1, i.row() + 1);
        // A list cell opens its list on a single click (unless the handler changed the grid).
        if (clicked.isValid() && state() != QAbstractItemView::EditingState
            && (grid_->flags(clicked) & Qt::ItemIsEditable)
            && grid_->shown().look(clicked.column() + 1, clicked.row() + 1).type == CellType::Combo)
            edit(clicked);
    });
    connect(this, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { Q_EMIT DblClick(i.column() + 1, i.row() + 1); });
    connect(grid_, &GridModel::userChanged, this, &fpSpread::Change);
    // A text a cell refused reaches tellRefusedDate, which speaks only for date cells.
    connect(grid_, &GridModel::editRefused, this, &fpSpread::tellRefusedDate);
    // A column border the user drags becomes the column's width, so files keep it.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int newSize) {
        // Skipped while syncColumns sets sizes and while the model changes shape, so neither is
        // stored as a user width; a size of zero comes from hiding a column and must not become
        // its width.
        if (syncingColumns_ || modelChanging_ || newSize <= 0)
            return;
        // Stored to two decimals: 12.3456 characters becomes round(1234.56) / 100 = 12.35; a
        // negative result is raised to zero.
        const double chars = pixelsToChars(newSize);
        grid_->noteViewColWidth(section + 1, std::max(0.0, std::round(chars * 100) / 100));
    });
    // Rows and columns coming and going move the view's current cell; the
    // sheet's active cell is what counts, so it is put back afterwards.
    auto hold = [this] { modelChanging_ = true; };
    auto release = [this] {
        modelChanging_ = false;
        restoreCurrent();
        syncSortArrow();
    };
    connect(grid_, &QAbstractItemModel::modelAboutToBeReset, this, hold);
    connect(grid_, &QAbstractItemModel::modelReset, this, release);
    connect(grid_, &QAbstractItemModel::rowsAboutToBeInserted, this, hold);
    connect(grid_, &QAbstractItemModel::rowsInserted, this, release);
    connect(grid_, &QAbstractItemModel::rowsAboutToBeRemoved, this, hold);
    connect(grid_, &QAbstractItemModel::rowsRemoved, this, release);
    connect(grid_, &QAbstractItemModel::columnsAboutToBeInserted, this, hold);
    connect(grid_, &QAbstractItemModel::columnsInserted, this, release);
    connect(grid_, &QAbstractItemModel::columnsAboutToBeRemoved, this, hold);
    connect(grid_, &QAbstractItemModel::columnsRemoved, this, release);
    // Inserted columns take their widths and hidden flags from the sheet through the same sync.
    connect(grid_, &GridModel::columnsLayoutChanged, this, &fpSpread::syncColumns);
    connect(grid_, &GridModel::rowsLayoutChanged, this, &fpSpread::syncRows);
    connect(grid_, &GridModel::rowLayoutChanged, this, &fpSpread::syncRow);
    connect(grid_, &GridModel::spansChanged, this, &fpSpread::syncSpans);
    connect(grid_, &GridModel::lookChanged, this, &fpSpread::syncLook);
    connect(grid_, &GridModel::columnsInserted, this, &fpSpread::syncColumns);
    // The row-header width follows the digits of the row count, so every change to the count
    // resizes it.
    connect(grid_, &QAbstractItemModel::rowsInserted, this, &fpSpread::syncRowHeaderWidth);
    connect(grid_, &QAbstractItemModel::rowsRemoved, this, &fpSpread::syncRowHeaderWidth);
    connect(grid_, &QAbstractItemModel::modelReset, this, &fpSpread::syncRowHeaderWidth);
    // The model's active cell moves the view's current cell; settingCurrent_ keeps currentChanged
    // from sending it back. A column or row below 1 clears the current cell.
    connect(grid_, &GridModel::activeCellChanged, this, [this](int col, int row) {
        settingCurrent_ = true;
        if (col < 1 || row < 1)
            setCurrentIndex(QModelIndex());
        else
            setCurrentIndex(grid_->index(row - 1, col - 1));
        settingCurrent_ = false;
    });
    // Initial copy of the shown sheet's state.
    syncColumns();
    syncRows();
    syncLook();
    syncTabs();
}

// Tabs are only added or removed at the end and are named by position, Sheet1, Sheet2 and so on.
// Three tabs and two sheets drop the third tab; one tab and three sheets add Sheet2 and Sheet3.
// settingCurrent_ keeps these changes from counting as the user's pick.
void fpSpread::syncTabs()
{
    const int n = grid_->sheetCount();
    settingCurrent_ = true;
    while (tabs_->count() > n)
        tabs_->removeTab(tabs_->count() - 1);
    while (tabs_->count() < n)
        tabs_->addTab(QStringLiteral("Sheet%1").arg(tabs_->count() + 1));
    tabs_->setCurrentIndex(grid_->activeSheet() - 1);
    settingCurrent_ = false;
    // Tabs show only with two or more sheets; updateGeometry makes the scroll-bar row take or give
    // up the tabs' height.
    if (tabs_->isHidden() != (n <= 1)) {
        tabs_->setVisible(n > 1);
        horizontalScrollBar()->updateGeometry();
    }
    // The tabs sit beside the horizontal scroll bar, which must then stay; a
    // window's own choice comes back when one sheet is left.
    if (n > 1 && !tabsForceScrollBar_) {
        // The window's policy is saved only on the step from one sheet to several, so later calls
        // cannot overwrite it with AlwaysOn.
        policyBeforeTabs_ = horizontalScrollBarPolicy();
        tabsForceScrollBar_ = true;
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    } else if (n <= 1 && tabsForceScrollBar_) {
        tabsForceScrollBar_ = false;
        setHorizontalScrollBarPolicy(policyBeforeTabs_);
    }
}

fpSpread::~fpSpread() = default;

// Each out-pointer may be null and is then skipped; all of them stay untouched when the cell lies
// in no span.
bool fpSpread::getCellSpan(int col, int row, int* anchorCol, int* anchorRow, int* cols, int* rows) const
{
    const std::optional<Span> s = grid_->cellSpan(col, row);
    if (!s)
        return false;
    if (anchorCol)
        *anchorCol = s->col;
    if (anchorRow)
        *anchorRow = s->row;
    if (cols)
        *cols = s->cols;
    if (rows)
        *rows = s->rows;
    return true;
}

bool fpSpread::saveToFile(const QString& path)
{
    return SnapshotFile::save(*grid_, path);
}

bool fpSpread::loadFromFile(const QString& path)
{
    return SnapshotFile::load(*grid_, path);
}

bool fpSpread::exportRangeToHtml(int col, int row, int col2, int row2, const QString& path)
{
    return HtmlExport::write(grid_->addressed(), col, row, col2, row2, path);
}

bool fpSpread::printSheet(int sheet)
{
    return grid::printSheet(*grid_, sheet);
}

// The rollback sets syncingColumns_ for the whole call and restores its old value on return, so
// sectionResized does not store these sizes as the user's widths. A hidden column is not resized;
// its section keeps its last width for when it shows again.
void fpSpread::syncColumns()
{
    const QScopedValueRollback<bool> syncing(syncingColumns_, true);
    const Sheet& s = grid_->shown();
    QHeaderView* h = horizontalHeader();
    // Sections without a size of their own use this default.
    h->setDefaultSectionSize(columnPixels(s.defaultColWidth()));
    for (int c = 1; c <= s.maxCols(); ++c) {
        const int px = columnPixels(s.colWidth(c));
        if (h->sectionSize(c - 1) != px && !s.colHidden(c))
            h->resizeSection(c - 1, px);
        if (h->isSectionHidden(c - 1) != s.colHidden(c))
            h->setSectionHidden(c - 1, s.colHidden(c));
    }
    // Column 0's width and hidden flag decide the row-header width, so it is refreshed here too.
    syncRowHeaderWidth();
    syncSortArrow();
}

// Only date cells get a message; other refusals pass silently. The range named starts as the
// type's fixed span, is narrowed by the cell's own minimum and maximum, and a two-digit year
// narrows its end further.
void fpSpread::tellRefusedDate(int col, int row, const QString& text)
{
    const CellFormat& f = grid_->shown().look(col, row);
    if (f.type != CellType::Date)
        return;
    QDate first(1990, 1, 1), last(2100, 12, 31);
    if (f.dateMin.isValid())
        first = std::max(first, f.dateMin);
    if (f.dateMax.isValid())
        last = std::min(last, f.dateMax);
    if (f.dateYear == DateYear::TwoDigit)
        last = std::min(last, QDate(2089, 12, 31));  // what two digits read back as
    // The entered text is cut to 40 characters so a long paste cannot fill the box.
    const QString message = QStringLiteral("\"%1\" is not a date this cell takes. Please enter the date as mm/dd/yy, "
                                           "from %2 to %3.")
                                .arg(text.left(40), DateText::longForm(first), DateText::longForm(last));
    // After the editor has closed: a box while it commits would take its
    // focus and commit it again.
    QTimer::singleShot(0, this, [message] { runHandler([&] { MsgBox(message, vbExclamation); }); });
}

// Zero when the sheet or the view hides the row headers. A width the sheet sets for column 0 wins.
// Otherwise the width is the row count's digits, counting at least two, plus one character: 150
// rows give 3 + 1 = 4 characters, and 5 rows give max(5, 10) = 10, so 2 + 1 = 3.
int fpSpread::rowHeaderPixels(int rows) const
{
    const Sheet& s = grid_->shown();
    if (s.colHidden(0) || verticalHeader()->isHidden())
        return 0;
    if (s.hasOwnColWidth(0))
        return columnPixels(s.colWidth(0));
    // Room for the row numbers and no more.
    return columnPixels(QString::number(std::max(rows, 10)).size() + 1);
}

// Adds both frame sides, the row headers for the given count and one scroll bar's extent to the
// columns' pixel widths; rows of -1 uses the current row count. Each column is converted on its
// own, so rounding happens per column as in the view.
int fpSpread::widthToShow(std::initializer_list<double> columnChars, int rows) const
{
    int px = 2 * frameWidth() + rowHeaderPixels(rows < 0 ? maxRows() : rows)
             + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    for (const double chars : columnChars)
        px += columnPixels(chars);
    return px;
}

// A fixed width stops the header from sizing itself to its labels; it is set only when it differs,
// to spare a relayout.
void fpSpread::syncRowHeaderWidth()
{
    const int px = grid_->shown().colHidden(0) ? 0 : rowHeaderPixels(maxRows());
    if (verticalHeader()->minimumWidth() != px || verticalHeader()->maximumWidth() != px)
        verticalHeader()->setFixedWidth(px);
}

// Keeps the column and order so syncSortArrow can put them back whenever the view changes its
// indicator.
void fpSpread::setSortArrow(int col, SortOrder order)
{
    sortArrowCol_ = col;
    sortArrowOrder_ = order;
    syncSortArrow();
}

// Also runs on every sortIndicatorChanged, so a header click that flips the arrow is followed by
// the kept one being set again. Column 1 is section 0, and any order but Descending shows as
// ascending.
void fpSpread::syncSortArrow()
{
    QHeaderView* h = horizontalHeader();
    const bool shown = sortArrowCol_ >= 1 && sortArrowOrder_ != SortOrder::None;
    h->setSortIndicatorShown(shown);
    if (shown)
        h->setSortIndicator(sortArrowCol_ - 1,
                            sortArrowOrder_ == SortOrder::Descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Heights are in points, and a negative row height means the sheet's default. Every per-row resize
// runs inside one HeaderBatch, so the header lays out once instead of once per row; row 0's height
// then sets the column-header row.
void fpSpread::syncRows()
{
    const Sheet& s = grid_->shown();
    QHeaderView* v = verticalHeader();
    const int defaultPx = pointsToPixels(s.defaultRowHeight());
    if (v->defaultSectionSize() != defaultPx)
        v->setDefaultSectionSize(defaultPx);
    {
        const HeaderBatch batch(v);
        for (int r = 1; r <= s.maxRows(); ++r) {
            const RowData& rd = s.rowData(r);
            const int px = rd.height < 0 ? defaultPx : pointsToPixels(rd.height);
            // Hidden rows are not resized, so their sections keep their last shown height.
            if (!rd.hidden && v->sectionSize(r - 1) != px)
                v->resizeSection(r - 1, px);
            if (v->isSectionHidden(r - 1) != rd.hidden)
                v->setSectionHidden(r - 1, rd.hidden);
        }
    }
    horizontalHeader()->setFixedHeight(pointsToPixels(s.rowHeight(0)));
}

// The one-row form of syncRows: row 0 means the column headers, and rows outside 1..maxRows are
// ignored. The height comes from rowHeight(row) rather than the row's data, and the hidden flag is
// set each time.
void fpSpread::syncRow(int row)
{
    const Sheet& s = grid_->shown();
    if (row == 0) {
        horizontalHeader()->setFixedHeight(pointsToPixels(s.rowHeight(0)));
        return;
    }
    if (row < 1 || row > s.maxRows())
        return;
    QHeaderView* v = verticalHeader();
    const RowData& rd = s.rowData(row);
    const HeaderBatch batch(v);
    if (!rd.hidden)
        v->resizeSection(row - 1, pointsToPixels(s.rowHeight(row)));
    v->setSectionHidden(row - 1, rd.hidden);
}

// Clears every span and sets them again from the shown sheet, with 1-based anchors turned 0-based;
// setSpan takes the row first.
void fpSpread::syncSpans()
{
    clearSpans();
    for (const Span& sp : grid_->shown().spans())
        setSpan(sp.row - 1, sp.col - 1, sp.rows, sp.cols);
}

// A look change can switch header visibility and the active cell, and any cell may look different,
// so the whole viewport is repainted.
void fpSpread::syncLook()
{
    horizontalHeader()->setVisible(grid_->displayColHeaders());
    verticalHeader()->setVisible(grid_->displayRowHeaders());
    restoreCurrent();
    viewport()->update();
}

// A zero or out-of-range active cell clears the view's current cell instead of pointing past the
// model; settingCurrent_ stops currentChanged from sending the cell back.
void fpSpread::restoreCurrent()
{
    const Sheet& s = grid_->shown();
    settingCurrent_ = true;
    if (s.activeCol >= 1 && s.activeRow >= 1 && s.activeCol <= s.maxCols() && s.activeRow <= s.maxRows())
        setCurrentIndex(grid_->index(s.activeRow - 1, s.activeCol - 1));
    else
        setCurrentIndex(QModelIndex());
    settingCurrent_ = false;
}

// Only the user's moves reach the model: the flags filter the program's own moves and those the
// view makes during a model change. An invalid index is reported as column 0, row 0, meaning no
// active cell.
void fpSpread::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (!settingCurrent_ && !modelChanging_)
        grid_->noteViewActiveCell(current.isValid() ? current.column() + 1 : 0,
                                  current.isValid() ? current.row() + 1 : 0);
}

void fpSpread::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    QTableView::dataChanged(topLeft, bottomRight, roles);
    // With overflow off, only the changed cells need painting, and the base has done that.
    if (!grid_->allowCellOverflow() || !topLeft.isValid() || !bottomRight.isValid())
        return;
    // Text that runs on covers cells beside its own, and a cell that fills or
    // empties moves where its neighbours' texts stop: the cells the old and
    // the new texts cover are those of the changed rows.
    const int top = rowViewportPosition(topLeft.row());
    const int bottom = rowViewportPosition(bottomRight.row()) + QTableView::rowHeight(bottomRight.row());
    viewport()->update(QRect(0, top, viewport()->width(), bottom - top));
}

// A right press never reaches the base, so it neither moves the current cell nor starts editing;
// outside any cell col and row are 0, and x, y are viewport pixels.
void fpSpread::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        const QModelIndex i = indexAt(event->position().toPoint());
        const QPoint p = event->position().toPoint();
        Q_EMIT RightClick(1, i.isValid() ? i.column() + 1 : 0, i.isValid() ? i.row() + 1 : 0, p.x(), p.y());
        return;
    }
    QTableView::mousePressEvent(event);
}

void fpSpread::mouseReleaseEvent(QMouseEvent* event)
{
    // MouseUp follows the base's handling for every button, the right one too, whose press was
    // swallowed; it reports the released button and the modifiers held at release.
    QTableView::mouseReleaseEvent(event);
    const QPoint p = event->position().toPoint();
    Q_EMIT MouseUp(buttonCode(event->button()), shiftCode(event->modifiers()), p.x(), p.y());
}

void fpSpread::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+PageDown and Ctrl+PageUp pick the next and the previous sheet, as a click on its tab does.
    const bool sheetKey = event->key() == Qt::Key_PageDown || event->key() == Qt::Key_PageUp;
    // The keypad modifier is masked out so only Ctrl counts. The new index goes through the tab
    // bar's currentChanged, which shows and addresses the sheet; past the first or last tab the
    // tab bar ignores it.
    if (sheetKey && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier && tabs_->count() > 1) {
        tabs_->setCurrentIndex(tabs_->currentIndex() + (event->key() == Qt::Key_PageDown ? 1 : -1));
        event->accept();
        return;
    }
    const QModelIndex current = currentIndex();
    // With no current cell, or while an editor is open, every key goes to the base and the editor
    // untouched.
    if (!current.isValid() || state() == QAbstractItemView::EditingState) {
        QTableView::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool plain = modifiers == Qt::NoModifier;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Whether the cell takes typing decides whether Space is a Click or starts an edit.
    const bool typable = grid_->flags(current) & Qt::ItemIsEditable;
    const int col = current.column() + 1;
    const int row = current.row() + 1;
    // Alt+Down or F4 opens a list cell's list, as they open a combo box.
    if (((key == Qt::Key_Down && modifiers == Qt::AltModifier) || (key == Qt::Key_F4 && plain)) && typable
        && grid_->shown().look(col, row).type == CellType::Combo) {
        edit(current);
        return;
    }
    // The mouse's commands on the current cell (see the signals): keys as lists and spreadsheets have them,
    // none of which a cell being typed into would take.
    if ((enter && plain) || (key == Qt::Key_Space && plain && !typable)) {
        Q_EMIT Click(col, row);
    } else if (enter && modifiers == Qt::ControlModifier) {
        Q_EMIT DblClick(col, row);
    } else if ((key == Qt::Key_F10 && modifiers == Qt::ShiftModifier) || (key == Qt::Key_Menu && plain)) {
        // The cell is scrolled into view first, so its centre lies inside the viewport.
        scrollTo(current);
        const QPoint centre = visualRect(current).center();
        // A RightClick handler may destroy the grid; the QPointer is checked before MouseUp is
        // emitted.
        const QPointer<fpSpread> alive(this);
        // A right-button click: pressed, then released.
        Q_EMIT RightClick(1, col, row, centre.x(), centre.y());
        if (alive)
            Q_EMIT MouseUp(buttonCode(Qt::RightButton), 0, centre.x(), centre.y());
    } else if (key == Qt::Key_Space && modifiers == Qt::ControlModifier) {
        Q_EMIT Click(col, 0);
    } else if (key == Qt::Key_Space && modifiers == Qt::ShiftModifier) {
        Q_EMIT Click(0, row);
    } else {
        // Every other key, the arrows and typing that starts an edit among them, goes to the base.
        QTableView::keyPressEvent(event);
        return;
    }
    event->accept();
}

// x, y are viewport pixels as the signals give them; header right-clicks are mapped into the same
// pixels, so one mapping serves every signal.
QPoint fpSpread::popupPoint(int x, int y) const
{
    return viewport()->mapToGlobal(QPoint(x, y));
}

// The room starts as a vertical header's: its width less both margins by the section's height. A
// horizontal section also loses the arrow's room when it shows the sort arrow. An empty result
// from cutOffTip hides any tip and ignores the event; true is returned either way, so the header
// never shows its own tip.
bool fpSpread::showHeaderToolTip(QHelpEvent* event, QHeaderView* header)
{
    const int section = header->logicalIndexAt(event->pos());
    QString whole;
    if (section >= 0) {
        const QString text = grid_->headerData(section, header->orientation(), Qt::DisplayRole).toString();
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        QSize room(header->width() - 2 * margin, header->sectionSize(section));
        if (header->orientation() == Qt::Horizontal) {
            const bool arrow = header->isSortIndicatorShown() && header->sortIndicatorSection() == section;
            const int arrowRoom = arrow ? header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + margin : 0;
            room = QSize(header->sectionSize(section) - 2 * margin - arrowRoom, header->height());
        }
        whole = cutOffTip(text, header->fontMetrics(), room, Qt::AlignCenter, header->layoutDirection());
    }
    if (whole.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        // The tip's area is the section's rectangle in the header viewport, so the tip goes when
        // the pointer leaves that section.
        const int start = header->sectionViewportPosition(section);
        const QRect area = header->orientation() == Qt::Horizontal
                               ? QRect(start, 0, header->sectionSize(section), header->height())
                               : QRect(0, start, header->width(), header->sectionSize(section));
        QToolTip::showText(event->globalPos(), whole, header->viewport(), area);
    }
    return true;
}

// Installed on both header viewports. Right presses there are swallowed, so the header does not
// press the section, and are reported with 0 for the header's row or column. Past the last section
// logicalIndexAt gives -1, so that col or row is 0 as well; x, y are mapped into the cells'
// viewport and come out negative on the header's axis.
bool fpSpread::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        if (watched == horizontalHeader()->viewport())
            return showHeaderToolTip(static_cast<QHelpEvent*>(event), horizontalHeader());
        if (watched == verticalHeader()->viewport())
            return showHeaderToolTip(static_cast<QHelpEvent*>(event), verticalHeader());
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::RightButton) {
            const QPoint p = me->position().toPoint();
            const QPoint v = viewport()->mapFromGlobal(me->globalPosition().toPoint());
            if (watched == horizontalHeader()->viewport()) {
                const int s = horizontalHeader()->logicalIndexAt(p);
                Q_EMIT RightClick(1, s + 1, 0, v.x(), v.y());
                return true;
            }
            if (watched == verticalHeader()->viewport()) {
                const int s = verticalHeader()->logicalIndexAt(p);
                Q_EMIT RightClick(1, 0, s + 1, v.x(), v.y());
                return true;
            }
        }
    }
    return QTableView::eventFilter(watched, event);
}

void fpSpread::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags carrying the control MIME type are accepted; any other drag is ignored and shows
    // as a refused drop.
    if (event->mimeData()->hasFormat(QLatin1String(kControlDragMime)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void fpSpread::dragMoveEvent(QDragMoveEvent* event)
{
    // The same test as dragEnterEvent, made on each move.
    if (event->mimeData()->hasFormat(QLatin1String(kControlDragMime)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void fpSpread::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasFormat(QLatin1String(kControlDragMime))) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Mapped from the viewport to the grid widget itself, so DragDrop's x, y count the headers and
    // frame, unlike the viewport pixels of the other signals.
    const QPoint p = viewport()->mapTo(this, event->position().toPoint());
    Q_EMIT DragDrop(event->source(), p.x(), p.y());
}
