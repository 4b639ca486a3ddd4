#pragma once

#include "platform/grid/CellFormat.h"
#include "platform/grid/GridTypes.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace grid {

struct Cell {
    int col = 0;            // column 0 is the row header
    FormatTable::Id fmt = 0;
    QString text;
};

// One row: the cells that were ever written, in column order (so a lone cell
// far to the right costs no more than one on the left), its own format and
// layout.
struct RowData {
    std::vector<Cell> cells;  // ascending, one per column at most
    double height = -1;     // points; -1 = the sheet's default
    FormatTable::Id fmt = 0;
    bool hidden = false;
    bool pageBreak = false; // a forced page break before this row

    const Cell* find(int col) const;
    Cell& cell(int col);    // made empty when missing
    // The cells from `col` on (to the end of the row).
    std::vector<Cell>::iterator from(int col);
};

// A sheet's rows, index 0 the column-header row. Rows are made a page at a
// time when one of them is first written; the others read as blank, so a
// sheet of a million rows costs only what its written rows need.
class RowTable {
public:
    explicit RowTable(int size = 0) { resize(size); }

    int size() const { return size_; }
    const RowData& operator[](int row) const
    {
        const std::vector<RowData>& page = pages_[size_t(row) >> kPageBits];
        const size_t at = size_t(row) & (kPageSize - 1);
        return at < page.size() ? page[at] : blank();
    }
    // Whether the row has been made (a row not made is blank).
    bool made(int row) const { return (size_t(row) & (kPageSize - 1)) < pages_[size_t(row) >> kPageBits].size(); }
    RowData& mut(int row);
    // Stores `data` in the row, making it only when it is not blank.
    void put(int row, RowData&& data);

    // Rows from `size` on are dropped; new rows are blank.
    void resize(int size);
    // Blank rows before `row`, the rows from there moving down.
    void insert(int row, int count);
    // The rows from `row` on move up over `count` rows; the table shrinks.
    void erase(int row, int count);

    // Calls f(row, data) for each made row, in order.
    template <class F>
    void forEachMade(F f)
    {
        eachMade(*this, f);
    }
    template <class F>
    void forEachMade(F f) const
    {
        eachMade(*this, f);
    }
    // The last made row for which test(row, data) holds, or -1.
    template <class Test>
    int lastMade(Test test) const
    {
        for (size_t p = pages_.size(); p-- > 0;)
            for (size_t i = pages_[p].size(); i-- > 0;)
                if (test(int((p << kPageBits) + i), pages_[p][i]))
                    return int((p << kPageBits) + i);
        return -1;
    }

private:
    template <class Table, class F>
    static void eachMade(Table& table, F& f)
    {
        for (size_t p = 0; p < table.pages_.size(); ++p)
            for (size_t i = 0; i < table.pages_[p].size(); ++i)
                f(int((p << kPageBits) + i), table.pages_[p][i]);
    }
    static constexpr size_t kPageBits = 10;
    static constexpr size_t kPageSize = size_t(1) << kPageBits;
    static const RowData& blank();
    void moveRow(int to, int from);

    // Each page holds the made rows at its start: a page's rows beyond its
    // size are blank.
    std::vector<std::vector<RowData>> pages_;
    int size_ = 0;
};

struct ColumnData {
    double width = -1;      // characters; -1 = the sheet's default
    FormatTable::Id fmt = 0;
    bool hidden = false;
};

// A block of cells copied out of a sheet with their formats (the block buffer):
// a plain value, row by row.
struct GridBlock {
    struct Entry {
        QString text;
        CellFormat look;  // the cell's resolved format
    };
    int cols = 0;
    int rows = 0;
    std::vector<Entry> cells;  // rows * cols
    std::vector<Span> spans;   // spans lying inside the block, relative to (1, 1)
};

// One sheet of a grid: pure data, no Qt object. Every operation clamps to the
// sheet's counts; -1 in a range means the whole span of columns or rows.
class Sheet {
public:
    Sheet(int cols = 10, int rows = 20);

    int maxCols() const { return int(cols_.size()) - 1; }
    int maxRows() const { return rows_.size() - 1; }
    // A smaller count drops the cells, formats and spans beyond it; column
    // and sheet defaults stay.
    void setMaxCols(int cols);
    void setMaxRows(int rows);

    QString text(int col, int row) const;
    // Writes the text as the cell's type keeps it (a date cell holds service-date
    // text or nothing). Returns false when the cell is outside the sheet or the
    // text is refused by the cell type.
    bool setText(int col, int row, const QString& text);
    // Writes consecutive cells of one row from `col` on, each as setText does;
    // the row's new cells are made at once. False when any cell is outside or
    // refuses its text (the others are written).
    bool setRowTexts(int col, int row, std::initializer_list<QString> texts);
    // The text a cell type accepts for `text`, or nullopt when it refuses it.
    std::optional<QString> acceptedText(int col, int row, const QString& text) const;
    // The text as shown (a four-digit date cell shows its year in full).
    QString displayText(int col, int row) const;
    bool isEmpty(int col, int row) const;

    // Resolved format of a cell: the sheet default, then the column's format,
    // then the row's, then the cell's own; a later layer's fields win. Column
    // and row formats hold for rows and columns added later.
    const CellFormat& look(int col, int row) const;
    // Formats one layer's fields over a block; -1 columns/rows address the
    // column, row or sheet layer, and clear the same fields from the more
    // specific layers below them.
    void applyFormat(int col, int row, int col2, int row2, const CellFormat& fields);
    // Adds (on) or removes edges; every cell keeps its other edges. On a whole
    // column, row or the sheet the edges go to that layer as well, so rows and
    // columns added later have them.
    void setBorders(int col, int row, int col2, int row2, int edges, bool on);
    FormatTable::Id sheetFormat() const { return sheetFmt_; }
    void setSheetFormat(FormatTable::Id id) { sheetFmt_ = id; }

    // Column widths (characters) and row heights (points); index -1 = default.
    double colWidth(int col) const;
    bool hasOwnColWidth(int col) const { return col >= 0 && col <= maxCols() && cols_[col].width >= 0; }
    void setColWidth(int col, double chars);
    double rowHeight(int row) const;
    void setRowHeight(int row, double points);
    bool colHidden(int col) const;
    void setColHidden(int col, bool hidden);
    bool rowHidden(int row) const;
    void setRowHidden(int row, bool hidden);
    // A break set on a row past the end is kept and takes effect when the
    // sheet grows to that row; shrinking drops the breaks of the rows it drops.
    bool pageBreak(int row) const;
    void setPageBreak(int row, bool on);
    double defaultColWidth() const { return defaultColWidth_; }
    double defaultRowHeight() const { return defaultRowHeight_; }

    // Spans: adding one replaces any span it overlaps.
    void addSpan(int col, int row, int cols, int rows);
    std::optional<Span> spanAt(int col, int row) const;  // the span covering the cell
    bool removeSpan(int col, int row);                   // the span anchored there
    const std::vector<Span>& spans() const { return spans_; }

    // Inserting keeps the row count unless rows holding text would fall off the end;
    // then the sheet grows. Deleting keeps the row count, adding empty rows at the end.
    void insertRows(int row, int count);
    void deleteRows(int row, int count);
    void insertCols(int col, int count);
    void deleteCols(int col, int count);

    void clearRange(int col, int row, int col2, int row2, bool textsOnly = true);
    int findInColumn(int col, int rowFrom, int rowTo, const QString& text) const;  // exact; -1 none
    int lastDataRow() const;            // 0 when no cell holds text
    int lastDataRowInColumn(int col) const;
    int lastDataCol() const;

    // Stable sort of rows row1..row2 by the keys; the block's cells move
    // together (whole rows when the block spans every column).
    void sortRows(int col, int row, int col2, int row2, const std::vector<SortKey>& keys);

    // The block buffer: save fails (nullopt) unless the block lies inside the
    // sheet; load fails unless the target block lies inside the sheet and has
    // the saved block's size. Loading writes every cell, empty ones too.
    std::optional<GridBlock> saveBlock(int col, int row, int col2, int row2) const;
    bool loadBlock(int col, int row, int col2, int row2, const GridBlock& block);

    // Direct access for files, export and printing.
    const RowData& rowData(int row) const { return rows_[row]; }
    const ColumnData& colData(int col) const { return cols_[col]; }
    const FormatTable& formats() const { return formats_; }
    FormatTable& formats() { return formats_; }
    RowData& rowDataMut(int row) { return rows_.mut(row); }
    // The rows, for going over the ones made.
    const RowTable& rows() const { return rows_; }
    ColumnData& colDataMut(int col) { return cols_[col]; }
    std::vector<Span>& spansMut()
    {
        spanIndex_.clear();
        return spans_;
    }
    void setDefaultColWidth(double chars) { defaultColWidth_ = chars; }
    void setDefaultRowHeight(double points) { defaultRowHeight_ = points; }

    // Resolves -1 and clamps; returns an empty range when nothing is left.
    CellRange normalise(int col, int row, int col2, int row2, int minIndex = 1) const;

    int activeCol = 0;
    int activeRow = 0;

private:
    Cell* cellPtr(int col, int row);
    const Cell* cellPtr(int col, int row) const;
    Cell& cellRef(int col, int row);
    FormatTable::Id mergeId(FormatTable::Id base, const CellFormat& fields, std::uint16_t removeFields);

    std::vector<ColumnData> cols_;  // index 0 = row-header column
    RowTable rows_;
    std::vector<Span> spans_;
    // Which spans cover each row, made on the first look-up after a change,
    // so that drawing a grid of a million spans does not read them all per cell.
    // Spans taller than a few rows are read one by one, as before.
    class SpanIndex {
    public:
        SpanIndex() = default;
        SpanIndex(const SpanIndex&) {}
        SpanIndex& operator=(const SpanIndex&)
        {
            clear();
            return *this;
        }
        void clear()
        {
            built_ = false;
            offsets_.clear();
            entries_.clear();
            tall_.clear();
        }
        std::optional<Span> find(const std::vector<Span>& spans, int maxRows, int col, int row);

    private:
        void build(const std::vector<Span>& spans, int maxRows);
        bool built_ = false;
        std::vector<std::uint32_t> offsets_;  // row r's spans: entries_[offsets_[r - 1] .. offsets_[r])
        std::vector<std::uint32_t> entries_;  // indexes into the spans, rising
        std::vector<std::uint32_t> tall_;
    };
    mutable SpanIndex spanIndex_;
    std::set<int> laterBreaks_;     // page breaks before rows the sheet does not have yet
    FormatTable formats_;
    FormatTable::Id sheetFmt_ = 0;
    double defaultColWidth_ = kDefaultColWidth;
    double defaultRowHeight_ = kDefaultRowHeight;

    struct LookKey {
        FormatTable::Id a, b, c, d;
        friend bool operator==(const LookKey&, const LookKey&) = default;
    };
    struct LookKeyHash {
        size_t operator()(const LookKey& k) const noexcept { return qHashMulti(0, k.a, k.b, k.c, k.d); }
    };
    // Node-based, never cleared: a resolved format stays where it is for the
    // sheet's lifetime, so references handed out by look() stay valid.
    mutable std::unordered_map<LookKey, CellFormat, LookKeyHash> lookCache_;
};

// Sort comparison of two cell texts under a cell type: dates as dates,
// numbers as numbers, others without regard to case. Empty is lowest.
int compareCellTexts(CellType type, const QString& a, const QString& b);

}  // namespace grid
