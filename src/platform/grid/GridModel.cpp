/*
 * Keeps a list of sheets and two 1-based indices into it: the addressed sheet, which every setter
 * changes through mut(), and the shown sheet, which the Qt model functions present to the view
 * with a shift of one, so Qt row i is grid row i + 1. Each setter changes the addressed sheet
 * first and then notifies the view only when the addressed sheet is also the shown one. The notice
 * is the lightest that fits: dataChanged for a range, header changes for row 0 or column 0, insert
 * or remove for growing or shrinking, or a full reset through resetShown for inserts, deletes,
 * sorts and sheet switches. changingShape_ stays raised through every reset and shape change, so
 * the current-cell moves the view makes meanwhile are not stored as the user's.
 */
#include "platform/grid/GridModel.h"

#include <QColor>
#include <QHash>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <functional>

namespace grid {

namespace {

// Sets a bool for its own lifetime and then restores the value it found, so a guard inside another
// guarded call puts back true rather than false.
struct ShapeGuard {
    bool& flag;
    bool old;
    explicit ShapeGuard(bool& f) : flag(f), old(f) { flag = true; }
    ~ShapeGuard() { flag = old; }
};

}  // namespace

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent)
{
    // A model starts with one sheet; shown_ and addressed_ start at 1, which indexes it.
    sheets_.push_back(std::make_unique<Sheet>());
}

GridModel::~GridModel() = default;

const Sheet& GridModel::sheetData(int sheet) const
{
    // An out-of-range index clamps to the first or last sheet instead of failing: sheet 0 gives
    // sheet 1, and sheet 99 of 3 gives sheet 3.
    return *sheets_[size_t(std::clamp(sheet, 1, sheetCount()) - 1)];
}

void GridModel::resetShown(const std::function<void()>& change)
{
    // The guard lasts until the function returns, through endResetModel and the signals after it,
    // so any current-cell moves they cause are ignored by noteViewActiveCell.
    ShapeGuard guard(changingShape_);
    beginResetModel();
    // change runs between begin and end so the view never reads the sheets half changed; the three
    // signals after the reset let listeners re-read widths, heights and spans of the sheet that is
    // now shown.
    change();
    endResetModel();
    Q_EMIT columnsLayoutChanged();
    Q_EMIT rowsLayoutChanged();
    Q_EMIT spansChanged();
}

void GridModel::setSheetCount(int count)
{
    // Counts clamp to 1..kMaxSheets, so asking for 0 sheets keeps one.
    count = std::clamp(count, 1, kMaxSheets);
    if (count == sheetCount())
        return;
    // Decided before the change, because shown_ is lowered inside it: with 5 sheets, showing sheet
    // 4, and count 3, shownGoes is true and the view is reset onto sheet 3.
    const bool shownGoes = shown_ > count;
    auto change = [&] {
        // Growing appends blank sheets; resize then only matters when shrinking, where it drops
        // sheets from the end.
        while (sheetCount() < count)
            sheets_.push_back(std::make_unique<Sheet>());
        sheets_.resize(size_t(count));
        shown_ = std::min(shown_, count);
        addressed_ = std::min(addressed_, count);
    };
    // Only a cut that removes the shown sheet resets the view; adding sheets or dropping sheets
    // behind it changes nothing the view shows.
    if (shownGoes) {
        resetShown(change);
        Q_EMIT shownSheetChanged();
    } else {
        change();
    }
    Q_EMIT sheetCountChanged();
}

void GridModel::setActiveSheet(int sheet)
{
    sheet = std::clamp(sheet, 1, sheetCount());
    if (sheet == shown_)
        return;
    // A switch is a full reset because row and column counts and every cell may differ between
    // sheets.
    resetShown([&] { shown_ = sheet; });
    Q_EMIT lookChanged();
    Q_EMIT shownSheetChanged();
}

void GridModel::setSheet(int sheet)
{
    // Only the index changes and nothing is emitted, since the view follows shown_, not
    // addressed_.
    addressed_ = std::clamp(sheet, 1, sheetCount());
}

void GridModel::deleteSheets(int first, int count)
{
    // first must name an existing sheet and count must be positive; count is then cut to the
    // sheets from first to the end, so first 3, count 10 of 5 sheets deletes 3.
    if (first < 1 || first > sheetCount() || count <= 0)
        return;
    count = std::min(count, sheetCount() - first + 1);
    const int oldShown = shown_;
    // Maps an old index to its new one: indices after the deleted run move down by count, those
    // inside it land on first. With first 2 and count 2, index 5 becomes 3, index 3 becomes 2, and
    // index 1 stays.
    auto fix = [first, count](int index) {
        if (index >= first + count)
            return index - count;
        if (index >= first)
            return first;  // clamped below
        return index;
    };
    const bool shownGoes = oldShown >= first && oldShown < first + count;
    auto change = [&] {
        sheets_.erase(sheets_.begin() + (first - 1), sheets_.begin() + (first - 1 + count));
        // Deleting every sheet leaves one blank sheet, so shown_ and addressed_ always point at
        // something.
        if (sheets_.empty())
            sheets_.push_back(std::make_unique<Sheet>());
        // The clamp covers a run deleted from the end: with 4 sheets, deleting 3..4 maps shown 3
        // to 3, which then clamps to 2.
        shown_ = std::clamp(fix(shown_), 1, sheetCount());
        addressed_ = std::clamp(fix(addressed_), 1, sheetCount());
    };
    if (shownGoes) {
        resetShown(change);
        Q_EMIT shownSheetChanged();
    } else {
        change();
    }
    Q_EMIT sheetCountChanged();
}

void GridModel::notifyRange(int col, int row, int col2, int row2)
{
    // Changes to a sheet the view is not showing need no notice.
    if (!addressingShown())
        return;
    // The corners pass through the shown sheet's normalise, where -1 can stand for all; an empty
    // result means there is nothing to report.
    const CellRange rg = shown().normalise(col, row, col2, row2);
    if (rg.isEmpty())
        return;
    // Grid coordinates are 1-based and Qt's are 0-based, hence the - 1 on each corner.
    Q_EMIT dataChanged(index(rg.row1 - 1, rg.col1 - 1), index(rg.row2 - 1, rg.col2 - 1));
}

void GridModel::setMaxCols(int cols)
{
    // cols clamps to 0..kMaxCols; when the addressed sheet is not shown, only the sheet changes
    // and no rows or columns are announced.
    cols = std::clamp(cols, 0, kMaxCols);
    const int old = maxCols();
    if (cols == old)
        return;
    if (!addressingShown()) {
        mut().setMaxCols(cols);
        return;
    }
    ShapeGuard guard(changingShape_);
    // Growing from 5 to 8 columns announces Qt columns 5..7 (grid 6..8); shrinking from 8 to 5
    // removes the same Qt columns. After a shrink spans are re-read, since the removed columns may
    // have held part of one.
    if (cols > old) {
        beginInsertColumns(QModelIndex(), old, cols - 1);
        mut().setMaxCols(cols);
        endInsertColumns();
    } else {
        beginRemoveColumns(QModelIndex(), cols, old - 1);
        mut().setMaxCols(cols);
        endRemoveColumns();
        Q_EMIT spansChanged();
    }
}

void GridModel::setMaxRows(int rows)
{
    rows = std::clamp(rows, 0, kMaxRows);
    const int old = maxRows();
    if (rows == old)
        return;
    if (!addressingShown()) {
        mut().setMaxRows(rows);
        return;
    }
    // Same scheme as setMaxCols: growing from 10 to 12 rows announces Qt rows 10..11, shrinking
    // removes them and then re-reads spans.
    ShapeGuard guard(changingShape_);
    if (rows > old) {
        beginInsertRows(QModelIndex(), old, rows - 1);
        mut().setMaxRows(rows);
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), rows, old - 1);
        mut().setMaxRows(rows);
        endRemoveRows();
        Q_EMIT spansChanged();
    }
}

void GridModel::setColWidth(int col, double chars)
{
    mut().setColWidth(col, chars);
    if (addressingShown())
        Q_EMIT columnsLayoutChanged();
}

void GridModel::setRowHeight(int row, double points)
{
    mut().setRowHeight(row, points);
    if (!addressingShown())
        return;
    // A negative row sets the default height, which can move every row, so all rows are laid out
    // again; a row of 0 or more re-lays that one row only.
    if (row >= 0)
        Q_EMIT rowLayoutChanged(row);
    else
        Q_EMIT rowsLayoutChanged();
}

void GridModel::setColHidden(int col, bool hidden)
{
    mut().setColHidden(col, hidden);
    if (addressingShown())
        Q_EMIT columnsLayoutChanged();
}

void GridModel::setRowHidden(int row, bool hidden)
{
    mut().setRowHidden(row, hidden);
    // A negative row emits nothing here, unlike setRowHeight.
    if (addressingShown() && row >= 0)
        Q_EMIT rowLayoutChanged(row);
}

void GridModel::setAllowCellOverflow(bool on)
{
    // Each look setter emits lookChanged even when the value is unchanged, and whichever sheet is
    // addressed, since these settings belong to the whole grid.
    overflow_ = on;
    Q_EMIT lookChanged();
}

void GridModel::setGridShowHoriz(bool on)
{
    gridHoriz_ = on;
    Q_EMIT lookChanged();
}

void GridModel::setGridShowVert(bool on)
{
    gridVert_ = on;
    Q_EMIT lookChanged();
}

void GridModel::setDisplayColHeaders(bool on)
{
    showColHeaders_ = on;
    Q_EMIT lookChanged();
}

void GridModel::setDisplayRowHeaders(bool on)
{
    showRowHeaders_ = on;
    Q_EMIT lookChanged();
}

void GridModel::setEditable(bool on)
{
    // No signal: flags() reads editable_ each time the view asks, so the next edit attempt sees
    // the new value.
    editable_ = on;
}

void GridModel::setActiveCell(int col, int row)
{
    Sheet& s = mut();
    // Clamped to 0..max, so 0, 0 means no active cell and values past the end land on the last
    // column or row.
    s.activeCol = std::clamp(col, 0, s.maxCols());
    s.activeRow = std::clamp(row, 0, s.maxRows());
    if (addressingShown())
        Q_EMIT activeCellChanged(s.activeCol, s.activeRow);
}

void GridModel::noteViewActiveCell(int col, int row)
{
    // Moves the view makes while changingShape_ is up come from resets and inserts, not from the
    // user, and are dropped.
    if (changingShape_)
        return;
    // Writes the shown sheet, not the addressed one, because the view reports on what it shows.
    Sheet& s = *sheets_[size_t(shown_ - 1)];
    s.activeCol = std::clamp(col, 0, s.maxCols());
    s.activeRow = std::clamp(row, 0, s.maxRows());
}

void GridModel::noteViewColWidth(int col, double chars)
{
    // Also the shown sheet; nothing is emitted, since the view already has the width the user
    // dragged.
    sheets_[size_t(shown_ - 1)]->setColWidth(col, chars);
}

bool GridModel::setText(int col, int row, const QString& text)
{
    // A refused text, outside the sheet or not taken by the cell, returns false and emits nothing.
    if (!mut().setText(col, row, text))
        return false;
    if (addressingShown()) {
        // Row 0 holds the column header texts and column 0 the row header texts, so those go out
        // as header changes: cell (3, 0) updates horizontal section 2. Cell (0, 0) matches no
        // branch and emits nothing.
        if (row == 0 && col >= 1)
            Q_EMIT headerDataChanged(Qt::Horizontal, col - 1, col - 1);
        else if (col == 0 && row >= 1)
            Q_EMIT headerDataChanged(Qt::Vertical, row - 1, row - 1);
        else if (row >= 1 && col >= 1) {
            const QModelIndex i = index(row - 1, col - 1);
            Q_EMIT dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
        }
    }
    return true;
}

bool GridModel::setRowTexts(int col, int row, std::initializer_list<QString> texts)
{
    // Texts touching a header row or column go through setText one by one, so each header gets its
    // own notice; every text is tried even after a failure, because setText is called before the
    // &&.
    if (row < 1 || col < 1) {
        // Header cells are told to the view one by one.
        bool all = true;
        for (const QString& text : texts)
            all = setText(col++, row, text) && all;
        return all;
    }
    const bool all = mut().setRowTexts(col, row, texts);
    // One notice covers the whole run: 3 texts from column 2 report columns 2..4 of that row.
    if (texts.size() > 0)
        notifyRange(col, row, col + int(texts.size()) - 1, row);
    return all;
}

void GridModel::clearRange(int col, int row, int col2, int row2, bool textsOnly)
{
    mut().clearRange(col, row, col2, row2, textsOnly);
    notifyRange(col, row, col2, row2);
}

void GridModel::applyFormat(int col, int row, int col2, int row2, const CellFormat& fields)
{
    mut().applyFormat(col, row, col2, row2, fields);
    // A -1 in col or row means all, so the whole sheet is reported through notifyRange's all--1
    // corners instead of a range with some -1 corners.
    if (col == -1 || row == -1)
        notifyRange(-1, -1, -1, -1);
    else
        notifyRange(col, row, col2, row2);
}

void GridModel::setCellTypePlain(int col, int row, int col2, int row2)
{
    // mask tells applyFormat which fields of f to copy; here only the type, left at its default
    // value.
    CellFormat f;
    f.mask = CellFormat::Type;
    applyFormat(col, row, col2, row2, f);
}

void GridModel::setCellTypeDate(int col, int row, int col2, int row2, DateYear year, const QDate& min,
                                const QDate& max)
{
    CellFormat f;
    f.mask = CellFormat::Type;
    f.type = CellType::Date;
    f.dateYear = year;
    f.dateMin = min;
    f.dateMax = max;
    applyFormat(col, row, col2, row2, f);
}

void GridModel::setCellTypeNumber(int col, int row, int col2, int row2)
{
    CellFormat f;
    f.mask = CellFormat::Type;
    f.type = CellType::Number;
    applyFormat(col, row, col2, row2, f);
}

void GridModel::setCellTypeCombo(int col, int row, int col2, int row2, const QString& items, int maxDrop)
{
    CellFormat f;
    f.mask = CellFormat::Type;
    f.type = CellType::Combo;
    f.comboItems = items;
    // The drop-down length clamps to 1..100 entries.
    f.comboMaxDrop = std::clamp(maxDrop, 1, 100);
    applyFormat(col, row, col2, row2, f);
}

void GridModel::setCellTypePicture(int col, int row, int col2, int row2, const QString& file)
{
    CellFormat f;
    f.mask = CellFormat::Type;
    f.type = CellType::Picture;
    f.picture = file;
    applyFormat(col, row, col2, row2, f);
}

void GridModel::setAlignment(int col, int row, int col2, int row2, HAlign align)
{
    CellFormat f;
    f.mask = CellFormat::HAlignField;
    f.hAlign = align;
    applyFormat(col, row, col2, row2, f);
}

void GridModel::setVAlignment(int col, int row, int col2, int row2, VAlign align)
{
    CellFormat f;
    f.mask = CellFormat::VAlignField;
    f.vAlign = align;
    applyFormat(col, row, col2, row2, f);
}

void GridModel::setBold(int col, int row, int col2, int row2, bool bold)
{
    CellFormat f;
    f.mask = CellFormat::Bold;
    f.bold = bold;
    applyFormat(col, row, col2, row2, f);
}

void GridModel::setFont(int col, int row, int col2, int row2, const QString& name, double size)
{
    CellFormat f;
    f.mask = CellFormat::FontName | CellFormat::FontSize;
    f.fontName = name;
    // A non-finite size such as NaN or infinity becomes 10 points; any other size clamps to
    // 1..400.
    f.fontSize = std::isfinite(size) ? std::clamp(size, 1.0, 400.0) : 10.0;
    applyFormat(col, row, col2, row2, f);
}

void GridModel::setFontName(int col, int row, int col2, int row2, const QString& name)
{
    CellFormat f;
    f.mask = CellFormat::FontName;
    f.fontName = name;
    applyFormat(col, row, col2, row2, f);
}

void GridModel::setFontSize(int col, int row, int col2, int row2, double size)
{
    CellFormat f;
    f.mask = CellFormat::FontSize;
    f.fontSize = std::isfinite(size) ? std::clamp(size, 1.0, 400.0) : 10.0;
    applyFormat(col, row, col2, row2, f);
}

void GridModel::setBackColor(int col, int row, int col2, int row2, QRgb color)
{
    CellFormat f;
    f.mask = CellFormat::BackColor;
    // The alpha byte is forced to opaque, so a colour given as 0xRRGGBB is never transparent.
    f.backColor = color | 0xff000000u;
    applyFormat(col, row, col2, row2, f);
}

void GridModel::setForeColor(int col, int row, int col2, int row2, QRgb color)
{
    CellFormat f;
    f.mask = CellFormat::ForeColor;
    f.foreColor = color | 0xff000000u;
    applyFormat(col, row, col2, row2, f);
}

void GridModel::setBorder(int col, int row, int col2, int row2, int edges, bool on)
{
    // Borders go through the sheet's setBorders rather than a CellFormat; the notice works as in
    // applyFormat.
    mut().setBorders(col, row, col2, row2, edges, on);
    if (col == -1 || row == -1)
        notifyRange(-1, -1, -1, -1);
    else
        notifyRange(col, row, col2, row2);
}

void GridModel::setWordWrap(int col, int row, int col2, int row2, bool on)
{
    CellFormat f;
    f.mask = CellFormat::WordWrap;
    f.wordWrap = on;
    applyFormat(col, row, col2, row2, f);
}

void GridModel::addCellSpan(int col, int row, int cols, int rows)
{
    // spansChanged goes out only when the span lands on the shown sheet.
    mut().addSpan(col, row, cols, rows);
    if (addressingShown())
        Q_EMIT spansChanged();
}

bool GridModel::removeCellSpan(int col, int row)
{
    const bool removed = mut().removeSpan(col, row);
    if (removed && addressingShown())
        Q_EMIT spansChanged();
    return removed;
}

void GridModel::insertRows(int row, int count)
{
    // Inserts, deletes and sorts move many cells at once, so the shown sheet is reset instead of
    // described piece by piece.
    if (addressingShown())
        resetShown([&] { mut().insertRows(row, count); });
    else
        mut().insertRows(row, count);
}

void GridModel::deleteRows(int row, int count)
{
    if (addressingShown())
        resetShown([&] { mut().deleteRows(row, count); });
    else
        mut().deleteRows(row, count);
}

void GridModel::insertCols(int col, int count)
{
    if (addressingShown())
        resetShown([&] { mut().insertCols(col, count); });
    else
        mut().insertCols(col, count);
}

void GridModel::deleteCols(int col, int count)
{
    if (addressingShown())
        resetShown([&] { mut().deleteCols(col, count); });
    else
        mut().deleteCols(col, count);
}

int GridModel::findInColumn(int col, const QString& text, int rowFrom, int rowTo) const
{
    // Forwards to the addressed sheet with the text moved after the row bounds, in the order
    // Sheet::findInColumn takes them.
    return addressed().findInColumn(col, rowFrom, rowTo, text);
}

void GridModel::setRowPageBreak(int row, bool on)
{
    mut().setPageBreak(row, on);
}

void GridModel::sortRows(int col, int row, int col2, int row2, const std::vector<SortKey>& keys)
{
    if (addressingShown())
        resetShown([&] { mut().sortRows(col, row, col2, row2, keys); });
    else
        mut().sortRows(col, row, col2, row2, keys);
}

bool GridModel::loadBlock(int col, int row, int col2, int row2, const GridBlock& block)
{
    if (!mut().loadBlock(col, row, col2, row2, block))
        return false;
    notifyRange(col, row, col2, row2);
    // Texts and formats go out through notifyRange; a block that carries spans also makes the view
    // re-read spans.
    if (addressingShown() && !block.spans.empty())
        Q_EMIT spansChanged();
    return true;
}

void GridModel::swapState(State& state)
{
    // An empty state would leave the model with no sheets, so it is refused and nothing changes.
    if (state.sheets.empty())
        return;
    ShapeGuard guard(changingShape_);
    beginResetModel();
    // After the swaps, state holds the model's old content, so a caller can keep it and swap back.
    std::swap(sheets_, state.sheets);
    std::swap(shown_, state.shown);
    std::swap(addressed_, state.addressed);
    std::swap(overflow_, state.overflow);
    std::swap(gridHoriz_, state.gridHoriz);
    std::swap(gridVert_, state.gridVert);
    std::swap(showColHeaders_, state.showColHeaders);
    std::swap(showRowHeaders_, state.showRowHeaders);
    std::swap(print_, state.print);
    // The indices that came with the state clamp into its own sheet count.
    shown_ = std::clamp(shown_, 1, sheetCount());
    addressed_ = std::clamp(addressed_, 1, sheetCount());
    endResetModel();
    // A swap can change everything the view knows, so every layout, look and sheet signal goes out
    // after the reset.
    Q_EMIT columnsLayoutChanged();
    Q_EMIT rowsLayoutChanged();
    Q_EMIT spansChanged();
    Q_EMIT lookChanged();
    Q_EMIT shownSheetChanged();
    Q_EMIT sheetCountChanged();
}

GridModel::State GridModel::copyState() const
{
    State s;
    // Each sheet is copied through Sheet's copy constructor into a new unique_ptr, so the snapshot
    // shares no sheet objects with the model.
    for (const auto& sheet : sheets_)
        s.sheets.push_back(std::make_unique<Sheet>(*sheet));
    s.shown = shown_;
    s.addressed = addressed_;
    s.overflow = overflow_;
    s.gridHoriz = gridHoriz_;
    s.gridVert = gridVert_;
    s.showColHeaders = showColHeaders_;
    s.showRowHeaders = showRowHeaders_;
    s.print = print_;
    return s;
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : shown().maxRows();
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : shown().maxCols();
}

QFont GridModel::cellFont(const CellFormat& look) const
{
    QFont font(look.fontName);
    // A format without a positive size falls back to kDefaultFontPoints.
    font.setPointSizeF(look.fontSize > 0 ? look.fontSize : kDefaultFontPoints);
    font.setBold(look.bold);
    return font;
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const Sheet& s = shown();
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return s.text(col, row);
    case Qt::FontRole:
        return cellFont(s.look(col, row));
    case Qt::BackgroundRole:
        return QColor::fromRgb(s.look(col, row).backColor);
    case Qt::ForegroundRole:
        return QColor::fromRgb(s.look(col, row).foreColor);
    case Qt::TextAlignmentRole: {
        const CellFormat& f = s.look(col, row);
        // Any horizontal value other than Center or Right reads as left, and any vertical value
        // other than Top or Bottom as centred.
        Qt::Alignment a = f.hAlign == HAlign::Center ? Qt::AlignHCenter
                          : f.hAlign == HAlign::Right ? Qt::AlignRight
                                                      : Qt::AlignLeft;
        a |= f.vAlign == VAlign::Top ? Qt::AlignTop : f.vAlign == VAlign::Bottom ? Qt::AlignBottom : Qt::AlignVCenter;
        return int(a);
    }
    default:
        return QVariant();
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    // The view edits the shown sheet, so setData writes it directly even when another sheet is
    // addressed.
    Sheet& s = *sheets_[size_t(shown_ - 1)];
    // Kept to tell a real change from a retyped value: dataChanged goes out on every accepted
    // edit, userChanged only when the text differs.
    const QString before = s.text(col, row);
    if (!s.setText(col, row, value.toString())) {
        Q_EMIT editRefused(col, row, value.toString());
        return false;
    }
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    if (s.text(col, row) != before)
        Q_EMIT userChanged(col, row);
    return true;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the display text is special; every other role uses the base class.
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const Sheet& s = shown();
    if (orientation == Qt::Horizontal) {
        const QString t = s.text(section + 1, 0);
        if (!t.isEmpty())
            return t;
        QString letters;
        // Bijective base 26: section 0 gives A, 25 gives Z, and 26 gives AA (n = 27 yields (26 %
        // 26) = A, then n = 26 / 26 = 1 yields A again).
        for (int n = section + 1; n > 0; n = (n - 1) / 26)
            letters.prepend(QChar('A' + (n - 1) % 26));
        return letters;
    }
    const QString t = s.text(0, section + 1);
    // An empty row header falls back to the 1-based row number.
    return t.isEmpty() ? QString::number(section + 1) : t;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Picture cells are never editable, whatever editable_ says.
    if (editable_ && shown().look(index.column() + 1, index.row() + 1).type != CellType::Picture)
        f |= Qt::ItemIsEditable;
    return f;
}

}  // namespace grid
