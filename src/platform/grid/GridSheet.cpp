/*
 * Holds one sheet's cells sparsely: rows live in a paged RowTable of RowData, each row keeping a
 * column-sorted vector of Cell, and columns live in a plain vector, both with a slot 0 beside rows
 * and columns 1..max. Formatting is stored as ids into a FormatTable on four layers (sheet,
 * column, row, cell), and look() resolves and caches their combination per id quadruple. Merged
 * spans sit in a list with a per-row index that is built on the first spanAt() and cleared by
 * every call that changes spans or sheet size. Inserting, deleting and sorting rows or columns
 * move cells, row data, spans and the active position together. Block save and load copy texts
 * with flattened looks, so a block can be pasted anywhere.
 */
#include "platform/grid/GridSheet.h"

#include "platform/grid/DateText.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace grid {

namespace {

// Comparator for lower_bound over a row's cells; every lookup here needs the cells sorted by
// ascending col with no col repeated, which cell() keeps by inserting in place.
bool colBefore(const Cell& c, int col)
{
    return c.col < col;
}

// Only cells from column 1 up with non-empty text count, so a row holding only a height, a format
// or a column-0 cell is treated as empty by lastDataRow and insertRows.
bool holdsText(const RowData& rd)
{
    return std::any_of(rd.cells.begin(), rd.cells.end(),
                       [](const Cell& c) { return c.col >= 1 && !c.text.isEmpty(); });
}

}  // namespace

// Binary search; nullptr when the row has no cell in that column.
const Cell* RowData::find(int col) const
{
    const auto it = std::lower_bound(cells.begin(), cells.end(), col, colBefore);
    return it != cells.end() && it->col == col ? &*it : nullptr;
}

// Returns the existing cell or inserts an empty one with format id 0 at its sorted place; an
// insert invalidates iterators and references to this row's other cells.
Cell& RowData::cell(int col)
{
    const auto it = from(col);
    if (it != cells.end() && it->col == col)
        return *it;
    return *cells.insert(it, Cell{col, 0, QString()});
}

// First cell whose col is at least `col`, or end; a pair from(c1), from(c2 + 1) bounds exactly the
// cells of columns c1..c2.
std::vector<Cell>::iterator RowData::from(int col)
{
    return std::lower_bound(cells.begin(), cells.end(), col, colBefore);
}

namespace {

// True for a row still in its default state (height -1 stands for the default height); put and
// moveRow use it to avoid creating a page just to store defaults.
bool isBlank(const RowData& rd)
{
    return rd.cells.empty() && rd.height == -1 && rd.fmt == 0 && !rd.hidden && !rd.pageBreak;
}

}  // namespace

// One shared default row with static lifetime, so a reference to it stays valid for the whole run.
const RowData& RowTable::blank()
{
    static const RowData none;
    return none;
}

// The row index splits into a page number (high bits) and a slot (low bits); row must be in
// 0..size_-1. On the first write a page is filled to its full length at once, so every slot of a
// made page is already constructed.
RowData& RowTable::mut(int row)
{
    std::vector<RowData>& page = pages_[size_t(row) >> kPageBits];
    const size_t at = size_t(row) & (kPageSize - 1);
    // On the last page the length stops at size_: with size_ ten rows past that page's start, the
    // page gets ten slots.
    if (at >= page.size()) {
        // The whole page at once, no more than the table holds.
        const size_t length = std::min(kPageSize, size_t(size_) - (size_t(row) & ~(kPageSize - 1)));
        page.reserve(length);
        page.resize(length);
    }
    return page[at];
}

// A blank row is never written into an unmade page, so shuffling default rows allocates nothing.
void RowTable::put(int row, RowData&& data)
{
    if (made(row) || !isBlank(data))
        mut(row) = std::move(data);
}

// Afterwards `to` holds what `from` held and `from` is left moved-from, not reset; an unmade
// source counts as blank, so a made target is reset and an unmade one is left alone.
void RowTable::moveRow(int to, int from)
{
    if (!made(from)) {
        if (made(to))
            mut(to) = RowData();
        return;
    }
    if (!made(to) && isBlank((*this)[from]))
        return;
    RowData& target = mut(to);  // may grow its page, so before the source is taken
    target = std::move(mut(from));
}

// Page count rounds up; dropped pages are freed whole. Growing allocates nothing: the new rows
// stay unmade until written.
void RowTable::resize(int size)
{
    const size_t pages = (size_t(size) + kPageSize - 1) >> kPageBits;
    pages_.resize(pages);
    // Slots past the new size are trimmed from the last page, so a later grow brings those rows
    // back as defaults rather than as old data.
    if (size < size_ && pages > 0) {
        std::vector<RowData>& last = pages_.back();
        const size_t keep = size_t(size) - ((pages - 1) << kPageBits);
        if (last.size() > keep)
            last.erase(last.begin() + qsizetype(keep), last.end());
    }
    size_ = size;
}

// Needs 0 <= row <= size_. Rows from `row` on move down by count, bottom first so none is
// overwritten before it moves; the opened rows are then reset where made.
void RowTable::insert(int row, int count)
{
    const int old = size_;
    resize(size_ + count);
    for (int r = old - 1; r >= row; --r)
        moveRow(r + count, r);
    for (int r = row; r < row + count; ++r)
        if (made(r))
            mut(r) = RowData();
}

// Needs row + count <= size_; rows after the gap move up top first, then the last count slots are
// cut.
void RowTable::erase(int row, int count)
{
    for (int r = row; r + count < size_; ++r)
        moveRow(r, r + count);
    resize(size_ - count);
}

Sheet::Sheet(int cols, int rows)
{
    cols_.resize(std::clamp(cols, 0, kMaxCols) + 1);
    rows_.resize(std::clamp(rows, 0, kMaxRows) + 1);
}

// The span index is cleared on every call, even when the size does not change.
void Sheet::setMaxCols(int cols)
{
    spanIndex_.clear();
    cols = std::clamp(cols, 0, kMaxCols);
    if (cols == maxCols())
        return;
    // Shrinking drops cells past the new last column, any span that reaches past it, and moves the
    // active column to 0 if it was cut off.
    if (cols < maxCols()) {
        rows_.forEachMade([cols](int, RowData& r) { r.cells.erase(r.from(cols + 1), r.cells.end()); });
        std::erase_if(spans_, [cols](const Span& s) { return s.col + s.cols - 1 > cols; });
        if (activeCol > cols)
            activeCol = 0;
    }
    cols_.resize(cols + 1);
}

void Sheet::setMaxRows(int rows)
{
    spanIndex_.clear();
    rows = std::clamp(rows, 0, kMaxRows);
    if (rows == maxRows())
        return;
    // Shrinking drops spans reaching past the new end and pending breaks past it; the rows
    // themselves, with any break on them, are cut by the resize below.
    if (rows < maxRows()) {
        std::erase_if(spans_, [rows](const Span& s) { return s.row + s.rows - 1 > rows; });
        if (activeRow > rows)
            activeRow = 0;
        laterBreaks_.erase(laterBreaks_.upper_bound(rows), laterBreaks_.end());
    }
    rows_.resize(rows + 1);
    // Breaks stored for rows not yet in the sheet become real once those rows exist: a break set
    // on row 120 of a 100-row sheet waits in laterBreaks_ until setMaxRows(150) puts it on row
    // 120.
    while (!laterBreaks_.empty() && *laterBreaks_.begin() <= rows) {
        rows_.mut(*laterBreaks_.begin()).pageBreak = true;
        laterBreaks_.erase(laterBreaks_.begin());
    }
}

// Never creates anything: nullptr when out of range or no cell exists.
const Cell* Sheet::cellPtr(int col, int row) const
{
    if (row < 0 || row > maxRows() || col < 0 || col > maxCols())
        return nullptr;
    return rows_[row].find(col);
}

Cell* Sheet::cellPtr(int col, int row)
{
    return const_cast<Cell*>(std::as_const(*this).cellPtr(col, row));
}

// Creates the row's page and the cell when needed and does no bounds check, so callers must pass
// indices inside the sheet.
Cell& Sheet::cellRef(int col, int row)
{
    return rows_.mut(row).cell(col);
}

QString Sheet::text(int col, int row) const
{
    const Cell* c = cellPtr(col, row);
    return c ? c->text : QString();
}

// A missing cell and a cell with empty text both count as empty.
bool Sheet::isEmpty(int col, int row) const
{
    const Cell* c = cellPtr(col, row);
    return !c || c->text.isEmpty();
}

// nullopt means the text is refused; otherwise it is the text to store. Empty text and anything in
// row 0 or column 0 pass unchanged, and the type and date limits come from look(), so all four
// format layers count.
std::optional<QString> Sheet::acceptedText(int col, int row, const QString& text) const
{
    if (text.isEmpty() || row < 1 || col < 1)
        return text;
    const CellFormat& f = look(col, row);
    switch (f.type) {
    case CellType::Date: {
        // Text that does not parse as a date is refused outright.
        const QDate d = DateText::parse(text);
        if (!d.isValid())
            return std::nullopt;
        if ((f.dateMin.isValid() && d < f.dateMin) || (f.dateMax.isValid() && d > f.dateMax))
            return std::nullopt;
        // A two-digit year reads back as 1990-2089 only; any other year would
        // come back as a different date.
        if (f.dateYear == DateYear::TwoDigit && (d.year() < 1990 || d.year() > 2089))
            return std::nullopt;
        QString formed = f.dateYear == DateYear::TwoDigit ? DateText::shortForm(d) : DateText::longForm(d);
        // A text already in the cell's form is kept as given, so that cells
        // written from one text share it.
        return formed == text ? text : formed;
    }
    case CellType::Number: {
        bool ok = false;
        const QString t = text.trimmed();
        t.toDouble(&ok);
        if (!ok)
            return std::nullopt;
        return t;
    }
    default:
        return text;
    }
}

// False when out of range or refused. Clearing a cell that does not exist creates nothing;
// clearing one that does keeps the cell, with its format, holding empty text.
bool Sheet::setText(int col, int row, const QString& text)
{
    if (row < 0 || row > maxRows() || col < 0 || col > maxCols())
        return false;
    const std::optional<QString> accepted = acceptedText(col, row, text);
    if (!accepted)
        return false;
    if (accepted->isEmpty() && !cellPtr(col, row))
        return true;
    cellRef(col, row).text = *accepted;
    return true;
}

// Writes the texts into consecutive columns from `col`; texts that run past the last column fail.
// The reserve makes the row even if no text ends up stored.
bool Sheet::setRowTexts(int col, int row, std::initializer_list<QString> texts)
{
    if (row < 0 || row > maxRows())
        return false;
    std::vector<Cell>& cells = rows_.mut(row).cells;
    cells.reserve(cells.size() + texts.size());
    bool all = true;
    for (const QString& text : texts)
        all = setText(col++, row, text) && all;
    return all;
}

QString Sheet::displayText(int col, int row) const
{
    return text(col, row);
}

// Layers are applied onto defaultLook in the order sheet, column, row, cell. A column or row index
// out of range uses id 0 for that layer. Results are cached per id quadruple, so every cell
// sharing the same four ids shares one entry.
const CellFormat& Sheet::look(int col, int row) const
{
    const FormatTable::Id colId = (col >= 0 && col <= maxCols()) ? cols_[col].fmt : 0;
    const FormatTable::Id rowId = (row >= 0 && row <= maxRows()) ? rows_[row].fmt : 0;
    const Cell* c = cellPtr(col, row);
    const LookKey key{sheetFmt_, colId, rowId, c ? c->fmt : 0};
    auto it = lookCache_.find(key);
    if (it != lookCache_.end())
        return it->second;
    CellFormat f = defaultLook();
    f.overlay(formats_.at(key.a));
    f.overlay(formats_.at(key.b));
    f.overlay(formats_.at(key.c));
    f.overlay(formats_.at(key.d));
    return lookCache_.emplace(key, std::move(f)).first->second;
}

// Fields named in removeFields are cleared before `fields` is overlaid, and the result is
// interned, so equal formats always end with the same id.
FormatTable::Id Sheet::mergeId(FormatTable::Id base, const CellFormat& fields, std::uint16_t removeFields)
{
    CellFormat f = formats_.at(base);
    f.remove(removeFields);
    f.overlay(fields);
    return formats_.intern(f);
}

// col == -1 means every column and row == -1 every row; both at -1 format the whole sheet. A mask
// of 0 changes nothing.
void Sheet::applyFormat(int col, int row, int col2, int row2, const CellFormat& fields)
{
    if (fields.mask == 0)
        return;
    // Applying to a range of ids over many cells: cache old id -> new id.
    QHash<FormatTable::Id, FormatTable::Id> memo;
    // The memo is keyed by id alone, which holds because `add` and `drop` are fixed within each
    // branch of one call.
    auto merged = [&](FormatTable::Id id, const CellFormat& add, std::uint16_t drop) {
        const auto it = memo.constFind(id);
        if (it != memo.cend())
            return it.value();
        const FormatTable::Id out = mergeId(id, add, drop);
        memo.insert(id, out);
        return out;
    };
    const bool allCols = col == -1;
    const bool allRows = row == -1;
    // The sheet layer takes the fields and every column, made row and cell loses them, so the new
    // sheet values show everywhere.
    if (allCols && allRows) {
        sheetFmt_ = mergeId(sheetFmt_, fields, 0);
        CellFormat none;
        for (ColumnData& c : cols_)
            c.fmt = merged(c.fmt, none, fields.mask);
        // A row not made has no format and no cells: it stays as it is.
        rows_.forEachMade([&](int, RowData& r) {
            r.fmt = merged(r.fmt, none, fields.mask);
            for (Cell& c : r.cells)
                c.fmt = merged(c.fmt, none, fields.mask);
        });
        return;
    }
    // A whole column or row is a layer of its own, set whether or not the
    // sheet has rows (or columns) yet: rows added later take it too.
    const CellRange rg = allRows ? normalise(col, 0, col2, 0, 0)
                         : allCols ? normalise(0, row, 0, row2, 0)
                                   : normalise(col, row, col2, row2, 0);
    if (rg.isEmpty())
        return;
    CellFormat none;
    // The column layer takes the fields and existing cells in those columns lose them; row layers
    // are left as they are.
    if (allRows) {
        // Column layer for the columns of the block.
        QHash<FormatTable::Id, FormatTable::Id> colMemo;
        for (int c = rg.col1; c <= rg.col2; ++c) {
            const auto it = colMemo.constFind(cols_[c].fmt);
            if (it != colMemo.cend()) {
                cols_[c].fmt = it.value();
            } else {
                const FormatTable::Id n = mergeId(cols_[c].fmt, fields, 0);
                colMemo.insert(cols_[c].fmt, n);
                cols_[c].fmt = n;
            }
        }
        rows_.forEachMade([&](int, RowData& r) {
            for (auto it = r.from(rg.col1); it != r.cells.end() && it->col <= rg.col2; ++it)
                it->fmt = merged(it->fmt, none, fields.mask);
        });
        return;
    }
    // Each row layer in the range takes the fields (making the row), and every cell of those rows
    // loses them, whatever its column.
    if (allCols) {
        QHash<FormatTable::Id, FormatTable::Id> rowMemo;
        for (int r = rg.row1; r <= rg.row2; ++r) {
            RowData& rd = rows_.mut(r);
            const auto it = rowMemo.constFind(rd.fmt);
            if (it != rowMemo.cend()) {
                rd.fmt = it.value();
            } else {
                const FormatTable::Id n = mergeId(rd.fmt, fields, 0);
                rowMemo.insert(rd.fmt, n);
                rd.fmt = n;
            }
            for (Cell& c : rd.cells)
                c.fmt = merged(c.fmt, none, fields.mask);
        }
        return;
    }
    // A plain block makes every cell in it, empty ones included, and merges the fields into each
    // cell's own layer.
    for (int r = rg.row1; r <= rg.row2; ++r)
        for (int c = rg.col1; c <= rg.col2; ++c) {
            Cell& cell = cellRef(c, r);
            cell.fmt = merged(cell.fmt, fields, 0);
        }
}

// With `on` the given edges are added and otherwise cleared; other edges are kept and bits outside
// BorderAll are ignored.
void Sheet::setBorders(int col, int row, int col2, int row2, int edges, bool on)
{
    edges &= BorderAll;
    auto combined = [&](std::uint8_t b) { return std::uint8_t(on ? (b | edges) : (b & ~edges)); };
    auto withBorders = [](std::uint8_t b) {
        CellFormat f;
        f.mask = CellFormat::Borders;
        f.borders = b;
        return f;
    };
    const CellRange cells = normalise(col, row, col2, row2);
    const bool allCols = col == -1;
    const bool allRows = row == -1;
    // For a plain block each cell's resolved edges are combined and written on the cell layer, so
    // the result does not depend on which layer supplied them.
    if (!allCols && !allRows) {
        for (int r = cells.row1; r <= cells.row2; ++r)
            for (int c = cells.col1; c <= cells.col2; ++c) {
                const std::uint8_t b = combined(look(c, r).borders);
                Cell& cell = cellRef(c, r);
                cell.fmt = mergeId(cell.fmt, withBorders(b), 0);
            }
        return;
    }

    // The existing cells' edges before the change: each keeps its own.
    std::vector<std::uint8_t> before;
    // Collected in row-major order over the normalised range, with -1 meaning the whole axis; the
    // final loop walks the same order with index i.
    if (!cells.isEmpty()) {
        before.reserve(size_t(cells.cols()) * size_t(cells.rows()));
        for (int r = cells.row1; r <= cells.row2; ++r)
            for (int c = cells.col1; c <= cells.col2; ++c)
                before.push_back(look(c, r).borders);
    }

    // The layer's own edges, over the layers beneath it.
    auto layerEdges = [&](FormatTable::Id id, std::uint8_t beneath) {
        const CellFormat& f = formats_.at(id);
        return f.has(CellFormat::Borders) ? f.borders : beneath;
    };
    // BorderNone when the sheet layer carries no edges of its own.
    const std::uint8_t sheetEdges = layerEdges(sheetFmt_, BorderNone);
    if (allCols && allRows) {
        sheetFmt_ = mergeId(sheetFmt_, withBorders(combined(sheetEdges)), 0);
        // Column and row formats with edges of their own take the change too.
        for (ColumnData& cd : cols_)
            if (formats_.at(cd.fmt).has(CellFormat::Borders))
                cd.fmt = mergeId(cd.fmt, withBorders(combined(formats_.at(cd.fmt).borders)), 0);
        rows_.forEachMade([&](int, RowData& rd) {
            if (formats_.at(rd.fmt).has(CellFormat::Borders))
                rd.fmt = mergeId(rd.fmt, withBorders(combined(formats_.at(rd.fmt).borders)), 0);
        });
    } else if (allRows) {
        // minIndex 0 lets column 0 take the layer too.
        const CellRange rg = normalise(col, 0, col2, 0, 0);
        for (int c = rg.col1; c <= rg.col2; ++c)
            cols_[c].fmt = mergeId(cols_[c].fmt, withBorders(combined(layerEdges(cols_[c].fmt, sheetEdges))), 0);
    } else {
        const CellRange rg = normalise(0, row, 0, row2, 0);
        for (int r = rg.row1; r <= rg.row2; ++r)
            rows_.mut(r).fmt = mergeId(rows_[r].fmt, withBorders(combined(layerEdges(rows_[r].fmt, sheetEdges))), 0);
    }

    // Cells whose own, row or column edges hide the layer's get theirs combined.
    if (cells.isEmpty())
        return;
    // Where the changed layer already yields the wanted edges no cell is made; otherwise the cell
    // gets an override. A cell with its own top edge, after a left edge is added to its column,
    // still resolves to top only, so it is rewritten as top and left.
    size_t i = 0;
    for (int r = cells.row1; r <= cells.row2; ++r)
        for (int c = cells.col1; c <= cells.col2; ++c, ++i) {
            const std::uint8_t want = combined(before[i]);
            if (look(c, r).borders == want)
                continue;
            Cell& cell = cellRef(c, r);
            cell.fmt = mergeId(cell.fmt, withBorders(want), 0);
        }
}

// A start of -1 means 1..max whatever the end; an end of -1 means up to max; starts rise to
// minIndex and ends are capped at max. A reversed range becomes empty: with maxCols 20, columns
// 5..3 give col1 5, col2 4.
CellRange Sheet::normalise(int col, int row, int col2, int row2, int minIndex) const
{
    CellRange r;
    r.col1 = col == -1 ? 1 : std::max(col, minIndex);
    r.col2 = (col == -1 || col2 == -1) ? maxCols() : std::min(col2, maxCols());
    r.row1 = row == -1 ? 1 : std::max(row, minIndex);
    r.row2 = (row == -1 || row2 == -1) ? maxRows() : std::min(row2, maxRows());
    if (col2 != -1 && col2 < col && col != -1)
        r.col2 = r.col1 - 1;
    if (row2 != -1 && row2 < row && row != -1)
        r.row2 = r.row1 - 1;
    return r;
}

// A negative stored width means the default; out-of-range columns also get the default.
double Sheet::colWidth(int col) const
{
    if (col < 0 || col > maxCols())
        return defaultColWidth_;
    return cols_[col].width < 0 ? defaultColWidth_ : cols_[col].width;
}

// Non-finite input is ignored and values are clamped to 0..1000, so a negative width sets 0 rather
// than the default. col -1 sets the default used by columns without a width of their own.
void Sheet::setColWidth(int col, double chars)
{
    if (!std::isfinite(chars))
        return;
    chars = std::clamp(chars, 0.0, 1000.0);
    if (col == -1)
        defaultColWidth_ = chars;
    else if (col >= 0 && col <= maxCols())
        cols_[col].width = chars;
}

double Sheet::rowHeight(int row) const
{
    if (row < 0 || row > maxRows())
        return defaultRowHeight_;
    return rows_[row].height < 0 ? defaultRowHeight_ : rows_[row].height;
}

// Same rules as setColWidth, clamped to 0..2000 points; setting a row's height makes that row.
void Sheet::setRowHeight(int row, double points)
{
    if (!std::isfinite(points))
        return;
    points = std::clamp(points, 0.0, 2000.0);
    if (row == -1)
        defaultRowHeight_ = points;
    else if (row >= 0 && row <= maxRows())
        rows_.mut(row).height = points;
}

bool Sheet::colHidden(int col) const
{
    return col >= 0 && col <= maxCols() && cols_[col].hidden;
}

void Sheet::setColHidden(int col, bool hidden)
{
    if (col >= 0 && col <= maxCols())
        cols_[col].hidden = hidden;
}

bool Sheet::rowHidden(int row) const
{
    return row >= 0 && row <= maxRows() && rows_[row].hidden;
}

void Sheet::setRowHidden(int row, bool hidden)
{
    if (row >= 0 && row <= maxRows())
        rows_.mut(row).hidden = hidden;
}

// Rows past the end are answered from the pending set; row 0 and negative rows never have a break.
bool Sheet::pageBreak(int row) const
{
    if (row > maxRows())
        return laterBreaks_.contains(row);
    return row >= 1 && rows_[row].pageBreak;
}

// Rows past the end up to kMaxRows are kept pending until setMaxRows grows the sheet; turning one
// off removes it from that set. Row 0 is ignored.
void Sheet::setPageBreak(int row, bool on)
{
    if (row >= 1 && row <= maxRows())
        rows_.mut(row).pageBreak = on;
    else if (row > maxRows() && row <= kMaxRows && on)
        laterBreaks_.insert(row);
    else if (row > maxRows())
        laterBreaks_.erase(row);
}

// The anchor must be inside the sheet and the size is clamped to fit: with maxCols 10, col 9 and
// cols 5 give 2 columns. Overlapping spans are removed first, so a 1x1 request only clears spans
// over that cell.
void Sheet::addSpan(int col, int row, int cols, int rows)
{
    spanIndex_.clear();
    if (col < 1 || row < 1 || col > maxCols() || row > maxRows())
        return;
    cols = std::clamp(cols, 1, maxCols() - col + 1);
    rows = std::clamp(rows, 1, maxRows() - row + 1);
    const Span s{col, row, cols, rows};
    // Two rectangles overlap when, on both axes, each starts before the other ends.
    std::erase_if(spans_, [&s](const Span& o) {
        return o.col < s.col + s.cols && s.col < o.col + o.cols && o.row < s.row + s.rows
            && s.row < o.row + o.rows;
    });
    if (cols > 1 || rows > 1)
        spans_.push_back(s);
}

std::optional<Span> Sheet::spanAt(int col, int row) const
{
    return spanIndex_.find(spans_, maxRows(), col, row);
}

namespace {
// Spans this tall or shorter go into per-row buckets; taller ones are searched in one list.
constexpr int kIndexedSpanRows = 4;
}

// Compressed buckets: offsets_ is a prefix sum of per-row counts and
// entries_[offsets_[r-1]..offsets_[r]) are the span indices covering row r. With span 0 on rows
// 2-3 and span 1 on row 3, offsets_[1..3] become 0, 1, 3, and row 3's bucket is {0, 1}.
void Sheet::SpanIndex::build(const std::vector<Span>& spans, int maxRows)
{
    clear();
    built_ = true;
    // A span anchored in the sheet may reach a few rows past its end.
    auto indexed = [maxRows](const Span& s) {
        return s.rows >= 1 && s.rows <= kIndexedSpanRows && s.row >= 1 && s.row <= maxRows;
    };
    // Counted first, then placed: two passes keep it to one allocation each.
    offsets_.assign(std::size_t(maxRows) + kIndexedSpanRows + 1, 0);
    for (const Span& s : spans)
        if (indexed(s))
            for (int r = s.row; r < s.row + s.rows; ++r)
                ++offsets_[std::size_t(r)];
    for (std::size_t r = 1; r < offsets_.size(); ++r)
        offsets_[r] += offsets_[r - 1];
    entries_.resize(offsets_.back());
    // next[r-1] is the write position in row r's bucket. Placing spans in index order keeps every
    // bucket and tall_ ascending, which find relies on.
    std::vector<std::uint32_t> next(offsets_.begin(), offsets_.end() - 1);
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const Span& s = spans[i];
        if (!indexed(s)) {
            tall_.push_back(std::uint32_t(i));
            continue;
        }
        for (int r = s.row; r < s.row + s.rows; ++r)
            entries_[next[std::size_t(r - 1)]++] = std::uint32_t(i);
    }
}

// Returns the lowest-index span covering the cell, the same answer as a linear scan: a bucket hit
// gives a candidate, and the ascending tall_ scan stops at the first index not below it.
std::optional<Span> Sheet::SpanIndex::find(const std::vector<Span>& spans, int maxRows, int col, int row)
{
    if (spans.empty())
        return std::nullopt;
    if (!built_)
        build(spans, maxRows);
    // The first span in the list that covers the cell, as a plain search would give.
    std::uint32_t first = std::numeric_limits<std::uint32_t>::max();
    // Row 0 and rows past the buckets are checked against tall_ only.
    if (row >= 1 && std::size_t(row) < offsets_.size()) {
        for (std::uint32_t k = offsets_[std::size_t(row - 1)]; k < offsets_[std::size_t(row)]; ++k)
            if (spans[entries_[k]].contains(col, row)) {
                first = entries_[k];
                break;
            }
    }
    for (std::uint32_t i : tall_) {
        if (i >= first)
            break;
        if (spans[i].contains(col, row)) {
            first = i;
            break;
        }
    }
    if (first == std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return spans[first];
}

// Only spans anchored exactly at the cell go; a cell inside a span but not at its anchor removes
// nothing. Returns whether any went.
bool Sheet::removeSpan(int col, int row)
{
    spanIndex_.clear();
    return std::erase_if(spans_, [col, row](const Span& s) { return s.col == col && s.row == row; }) > 0;
}

// `row` may be maxRows() + 1 to append. count is cut so the sheet never passes kMaxRows, and a
// full sheet takes nothing.
void Sheet::insertRows(int row, int count)
{
    spanIndex_.clear();
    if (row < 1 || count <= 0 || row > maxRows() + 1)
        return;
    count = std::min(count, kMaxRows - maxRows());
    if (count <= 0)
        return;
    const int oldMax = maxRows();
    rows_.insert(row, count);
    // Spans below move down, and spans that start above but reach into `row` grow: rows 3-6 with 2
    // rows inserted at 5 become rows 3-8.
    for (Span& s : spans_) {
        if (s.row >= row)
            s.row += count;
        else if (s.row + s.rows > row)
            s.rows += count;
    }
    // Keep the row count, but never push text off the end.
    int keep = oldMax;
    for (int r = maxRows(); r > oldMax; --r) {
        if (holdsText(rows_[r])) {
            keep = r;
            break;
        }
    }
    setMaxRows(keep);
    if (activeRow >= row)
        activeRow = std::min(activeRow + count, maxRows());
}

// The row count stays: rows below move up and the same number of unmade rows are added at the end.
void Sheet::deleteRows(int row, int count)
{
    spanIndex_.clear();
    if (row < 1 || row > maxRows() || count <= 0)
        return;
    count = std::min(count, maxRows() - row + 1);
    const int last = row + count - 1;
    rows_.erase(row, count);
    rows_.resize(rows_.size() + count);
    std::vector<Span> kept;
    // Spans wholly in the deleted rows go, spans below move up, and overlapping ones lose the
    // deleted rows. Deleting rows 7-10 cuts a span on rows 5-8 to 5-6, and a span on rows 8-12 to
    // 7-8, its anchor moved up to 7.
    for (Span s : spans_) {
        const int sLast = s.row + s.rows - 1;
        if (s.row >= row && sLast <= last)
            continue;
        if (s.row > last) {
            s.row -= count;
        } else {
            const int overlap = std::max(0, std::min(sLast, last) - std::max(s.row, row) + 1);
            if (s.row >= row)
                s.row = row;
            s.rows -= overlap;
        }
        if (s.rows >= 1 && (s.rows > 1 || s.cols > 1))
            kept.push_back(s);
    }
    spans_ = std::move(kept);
    // An active row among the deleted ones moves to 0.
    if (activeRow > last)
        activeRow -= count;
    else if (activeRow >= row)
        activeRow = 0;
}

// Unlike insertRows, the column count grows by count, up to kMaxCols; the active column is not
// moved.
void Sheet::insertCols(int col, int count)
{
    spanIndex_.clear();
    if (col < 1 || col > maxCols() + 1 || count <= 0)
        return;
    count = std::min(count, kMaxCols - maxCols());
    if (count <= 0)
        return;
    cols_.insert(cols_.begin() + col, size_t(count), ColumnData());
    rows_.forEachMade([&](int, RowData& r) {
        for (auto it = r.from(col); it != r.cells.end(); ++it)
            it->col += count;
    });
    for (Span& s : spans_) {
        if (s.col >= col)
            s.col += count;
        else if (s.col + s.cols > col)
            s.cols += count;
    }
}

// Unlike deleteRows, the column count shrinks by count.
void Sheet::deleteCols(int col, int count)
{
    spanIndex_.clear();
    if (col < 1 || col > maxCols() || count <= 0)
        return;
    count = std::min(count, maxCols() - col + 1);
    const int last = col + count - 1;
    cols_.erase(cols_.begin() + col, cols_.begin() + col + count);
    rows_.forEachMade([&](int, RowData& r) {
        // Both bounds are found before shifting, since from() needs the original column numbers
        // and erase uses these iterators afterwards.
        const auto gone = r.from(col);
        const auto kept = r.from(last + 1);
        for (auto it = kept; it != r.cells.end(); ++it)
            it->col -= count;
        r.cells.erase(gone, kept);
    });
    std::vector<Span> kept;
    for (Span s : spans_) {
        const int sLast = s.col + s.cols - 1;
        if (s.col >= col && sLast <= last)
            continue;
        if (s.col > last) {
            s.col -= count;
        } else {
            const int overlap = std::max(0, std::min(sLast, last) - std::max(s.col, col) + 1);
            if (s.col >= col)
                s.col = col;
            s.cols -= overlap;
        }
        if (s.cols > 1 || s.rows > 1)
            kept.push_back(s);
    }
    spans_ = std::move(kept);
}

// Cells stay in place: textsOnly keeps their formats, otherwise the cell layer goes back to id 0
// so the row, column and sheet layers show. Unmade rows are skipped, so nothing is allocated;
// spans and other layers are untouched.
void Sheet::clearRange(int col, int row, int col2, int row2, bool textsOnly)
{
    const CellRange rg = normalise(col, row, col2, row2);
    if (rg.isEmpty())
        return;
    for (int r = rg.row1; r <= rg.row2; ++r) {
        if (!rows_.made(r))
            continue;
        RowData& rd = rows_.mut(r);
        for (auto it = rd.from(rg.col1); it != rd.cells.end() && it->col <= rg.col2; ++it) {
            it->text.clear();
            if (!textsOnly)
                it->fmt = 0;
        }
    }
}

// Exact, case-sensitive match; empty text is never found. A negative rowTo means the last row and
// rowFrom is raised to 1; returns -1 when nothing matches.
int Sheet::findInColumn(int col, int rowFrom, int rowTo, const QString& text) const
{
    if (col < 0 || col > maxCols())
        return -1;
    rowFrom = std::max(rowFrom, 1);
    rowTo = rowTo < 0 ? maxRows() : std::min(rowTo, maxRows());
    for (int r = rowFrom; r <= rowTo; ++r) {
        const Cell* c = cellPtr(col, r);
        if (c && c->text == text && !text.isEmpty())
            return r;
    }
    return -1;
}

// 0 when no row holds text; rows with only formats or heights do not count.
int Sheet::lastDataRow() const
{
    return std::max(0, rows_.lastMade([](int r, const RowData& rd) { return r >= 1 && holdsText(rd); }));
}

// Scans upward from the last row, one lookup per row, so it is linear in the sheet height.
int Sheet::lastDataRowInColumn(int col) const
{
    for (int r = maxRows(); r >= 1; --r)
        if (!isEmpty(col, r))
            return r;
    return 0;
}

// Each row is scanned right to left and stops at its first texted cell or once columns are no
// longer past the best so far; column 0 therefore never counts.
int Sheet::lastDataCol() const
{
    int last = 0;
    rows_.forEachMade([&](int r, const RowData& rd) {
        if (r < 1)
            return;
        for (auto it = rd.cells.rbegin(); it != rd.cells.rend() && it->col > last; ++it)
            if (!it->text.isEmpty()) {
                last = it->col;
                break;
            }
    });
    return last;
}

// Only ranges inside columns and rows 1..max are saved. Entries are row-major and carry the
// resolved look, so layer structure is flattened. Only spans wholly inside are kept, re-anchored
// so the block's first cell is 1,1.
std::optional<GridBlock> Sheet::saveBlock(int col, int row, int col2, int row2) const
{
    if (col < 1 || row < 1 || col2 < col || row2 < row || col2 > maxCols() || row2 > maxRows())
        return std::nullopt;
    GridBlock b;
    b.cols = col2 - col + 1;
    b.rows = row2 - row + 1;
    b.cells.reserve(size_t(b.cols) * size_t(b.rows));
    for (int r = row; r <= row2; ++r)
        for (int c = col; c <= col2; ++c)
            b.cells.push_back(GridBlock::Entry{text(c, r), look(c, r)});
    for (const Span& s : spans_)
        if (s.col >= col && s.row >= row && s.col + s.cols - 1 <= col2 && s.row + s.rows - 1 <= row2)
            b.spans.push_back(Span{s.col - col + 1, s.row - row + 1, s.cols, s.rows});
    return b;
}

// The range must match the block's size and the cell count must match cols times rows. Each
// distinct look is interned once and set on the cell layer.
bool Sheet::loadBlock(int col, int row, int col2, int row2, const GridBlock& block)
{
    if (col < 1 || row < 1 || col2 > maxCols() || row2 > maxRows())
        return false;
    if (col2 - col + 1 != block.cols || row2 - row + 1 != block.rows || block.cols < 1 || block.rows < 1
        || block.cells.size() != size_t(block.cols) * size_t(block.rows))
        return false;
    QHash<CellFormat, FormatTable::Id> ids;
    size_t i = 0;
    for (int r = row; r <= row2; ++r)
        for (int c = col; c <= col2; ++c, ++i) {
            const GridBlock::Entry& e = block.cells[i];
            Cell& cell = cellRef(c, r);
            auto it = ids.constFind(e.look);
            if (it == ids.cend())
                it = ids.insert(e.look, formats_.intern(e.look));
            cell.fmt = it.value();
            cell.text = e.text;
        }
    // Goes through addSpan, which also removes spans already overlapping each pasted one.
    for (const Span& s : block.spans)
        addSpan(s.col + col - 1, s.row + row - 1, s.cols, s.rows);
    return true;
}

// Negative, zero or positive. Empty text sorts before any text; two valid dates compare as dates,
// two numbers as numbers ("9" before "10"), and anything else case-insensitively.
int compareCellTexts(CellType type, const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return int(!a.isEmpty()) - int(!b.isEmpty());
    if (type == CellType::Date) {
        const QDate da = DateText::parse(a), db = DateText::parse(b);
        if (da.isValid() && db.isValid())
            return da < db ? -1 : (db < da ? 1 : 0);
    }
    // Counts and IDs sort as numbers in any cell type: "9" before "10".
    bool okA = false, okB = false;
    const double x = a.trimmed().toDouble(&okA), y = b.trimmed().toDouble(&okB);
    if (okA && okB)
        return x < y ? -1 : (y < x ? 1 : 0);
    return QString::compare(a, b, Qt::CaseInsensitive);
}

// Keys with order None or a column outside 1..maxCols are ignored; fewer than two rows or no
// usable key changes nothing.
void Sheet::sortRows(int col, int row, int col2, int row2, const std::vector<SortKey>& keys)
{
    const CellRange rg = normalise(col, row, col2, row2);
    if (rg.isEmpty() || rg.rows() < 2)
        return;
    std::vector<SortKey> active;
    for (const SortKey& k : keys)
        if (k.order != SortOrder::None && k.col >= 1 && k.col <= maxCols())
            active.push_back(k);
    if (active.empty())
        return;

    // Sort keys computed once per row: dates as day numbers, numbers as doubles.
    struct Key {
        bool empty = true;
        bool numeric = false;
        double number = 0;
        QString text;
    };
    // table[k][i] is key k for row rg.row1 + i, computed once so the comparator does no parsing.
    const int n = rg.rows();
    std::vector<std::vector<Key>> table(active.size(), std::vector<Key>(size_t(n)));
    for (size_t k = 0; k < active.size(); ++k) {
        for (int i = 0; i < n; ++i) {
            const int r = rg.row1 + i;
            Key& key = table[k][size_t(i)];
            const QString t = text(active[k].col, r);
            if (t.isEmpty())
                continue;
            key.empty = false;
            const CellType type = look(active[k].col, r).type;
            if (type == CellType::Date) {
                const QDate d = DateText::parse(t);
                if (d.isValid()) {
                    key.numeric = true;
                    key.number = double(d.toJulianDay());
                    continue;
                }
            }
            // Counts and IDs sort as numbers in any cell type: "9" before "10".
            bool ok = false;
            key.number = t.trimmed().toDouble(&ok);
            if (ok) {
                key.numeric = true;
                continue;
            }
            key.text = t;
        }
    }
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // Stable, so rows with equal keys keep their order. Descending flips the whole comparison, so
    // empty cells go first when ascending and last when descending, and numbers and dates likewise
    // precede text only when ascending.
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        for (size_t k = 0; k < active.size(); ++k) {
            const Key& a = table[k][size_t(x)];
            const Key& b = table[k][size_t(y)];
            int c = 0;
            if (a.empty || b.empty)
                c = int(!a.empty) - int(!b.empty);
            else if (a.numeric && b.numeric)
                c = a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
            else if (a.numeric != b.numeric)
                c = a.numeric ? -1 : 1;  // a real date or number before text
            else
                c = QString::compare(a.text, b.text, Qt::CaseInsensitive);
            if (c != 0)
                return active[k].order == SortOrder::Ascending ? c < 0 : c > 0;
        }
        return false;
    });

    // Sorting whole rows moves the entire RowData, so height, hidden state, row format and page
    // break travel with the row; put leaves a blank destination unmade.
    const bool wholeRows = rg.col1 == 1 && rg.col2 == maxCols();
    if (wholeRows) {
        std::vector<RowData> moved;
        moved.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            const int from = rg.row1 + order[size_t(i)];
            // All sources are moved out before any is written back, because each row is both a
            // source and a destination.
            moved.push_back(rows_.made(from) ? std::move(rows_.mut(from)) : RowData());
        }
        for (int i = 0; i < n; ++i)
            rows_.put(rg.row1 + i, std::move(moved[size_t(i)]));
    } else {
        // Each row's cells of the block move with their columns kept.
        std::vector<std::vector<Cell>> block(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const int from = rg.row1 + order[size_t(i)];
            if (!rows_.made(from))
                continue;
            RowData& rd = rows_.mut(from);
            const auto first = rd.from(rg.col1);
            const auto last = rd.from(rg.col2 + 1);
            block[size_t(i)].assign(std::make_move_iterator(first), std::make_move_iterator(last));
        }
        for (int i = 0; i < n; ++i) {
            // A destination is skipped only when it brings nothing and its row was never made.
            if (block[size_t(i)].empty() && !rows_.made(rg.row1 + i))
                continue;
            RowData& rd = rows_.mut(rg.row1 + i);
            const auto first = rd.from(rg.col1);
            // Erasing and inserting at the same position keeps cells sorted; their col values stay
            // right because cells keep their own columns.
            const auto at = rd.cells.erase(first, rd.from(rg.col2 + 1));
            rd.cells.insert(at, std::make_move_iterator(block[size_t(i)].begin()),
                            std::make_move_iterator(block[size_t(i)].end()));
        }
    }
}

}  // namespace grid
