#pragma once

#include "platform/grid/GridModel.h"

#include <QTableView>

#include <initializer_list>

class QHeaderView;
class QHelpEvent;
class QTabBar;

// The spreadsheet grid of every list, editor, sheet and chart.
// Columns and rows count from 1; row 0 is the column-header row and column 0
// the row-header column (setText(2, 0, "Title") names column 2). In block
// operations (col, row, col2, row2) -1 means every column or every row; a
// format on every row of a column is the column's own and holds for rows added
// later (even to an empty grid), and likewise for every column of a row.
// Every operation works on the addressed sheet (setSheet), whichever sheet is
// shown (setActiveSheet). With several sheets the user picks the shown sheet
// on tabs beside the scroll bar, and the addressed sheet follows that pick.
// The data lives in grid() (a GridModel), which tests
// and printing use without drawing. rowHeight/setRowHeight here are the grid's
// (1-based rows, points) and hide QTableView's pixel versions; size columns
// with setColWidth, never QTableView::setColumnWidth.
class fpSpread : public QTableView {
    Q_OBJECT
public:
    explicit fpSpread(QWidget* parent = nullptr);
    ~fpSpread() override;

    // Loads the grids' default font and draws its characters once, so that
    // the first grid a window shows does not wait for the font.
    static void prepareDefaultFont();

    grid::GridModel& grid() { return *grid_; }                             // the data model (files, printing, tests)
    const grid::GridModel& grid() const { return *grid_; }

    // The width that shows columns of these widths (characters) whole, beside
    // the row headers (numbered up to `rows`, -1 = the row count) and a
    // vertical scroll bar.
    int widthToShow(std::initializer_list<double> columnChars, int rows = -1) const;

    // --- Sheets (1-based)
    int sheetCount() const { return grid_->sheetCount(); }                 // number of sheets
    void setSheetCount(int n) { grid_->setSheetCount(n); }                 // adds blank sheets or drops the last ones
    int activeSheet() const { return grid_->activeSheet(); }               // the sheet shown
    void setActiveSheet(int s) { grid_->setActiveSheet(s); }               // shows sheet s
    int sheet() const { return grid_->sheet(); }                           // the sheet operations address
    void setSheet(int s) { grid_->setSheet(s); }                           // addresses sheet s
    void deleteSheets(int first, int n) { grid_->deleteSheets(first, n); } // removes n sheets from first on

    // --- Shape
    int maxCols() const { return grid_->maxCols(); }                       // column count
    void setMaxCols(int n) { grid_->setMaxCols(n); }                       // sets the column count
    int maxRows() const { return grid_->maxRows(); }                       // row count
    void setMaxRows(int n) { grid_->setMaxRows(n); }                       // 0 drops texts, overrides, spans; count + 1 appends
    double colWidth(int col) const { return grid_->colWidth(col); }       // width in characters
    void setColWidth(int col, double chars) { grid_->setColWidth(col, chars); }   // col 0 = row headers, -1 = default
    double rowHeight(int row) const { return grid_->rowHeight(row); }     // height in points
    void setRowHeight(int row, double pt) { grid_->setRowHeight(row, pt); }      // row 0 = column headers, -1 = default
    bool colHidden(int col) const { return grid_->colHidden(col); }       // whether a column is hidden
    void setColHidden(int col, bool h) { grid_->setColHidden(col, h); }   // hides or shows a column
    bool rowHidden(int row) const { return grid_->rowHidden(row); }       // whether a row is hidden
    void setRowHidden(int row, bool h) { grid_->setRowHidden(row, h); }   // hides or shows a row
    void setAllowCellOverflow(bool on) { grid_->setAllowCellOverflow(on); } // text runs on into empty neighbours
    bool allowCellOverflow() const { return grid_->allowCellOverflow(); } // whether text runs on
    void setGridShowHoriz(bool on) { grid_->setGridShowHoriz(on); }       // horizontal grid lines on screen
    void setGridShowVert(bool on) { grid_->setGridShowVert(on); }         // vertical grid lines on screen
    void setDisplayColHeaders(bool on) { grid_->setDisplayColHeaders(on); } // the column-header row on screen
    void setDisplayRowHeaders(bool on) { grid_->setDisplayRowHeaders(on); } // the row-header column on screen
    void setEditable(bool on) { grid_->setEditable(on); }                 // whether the user may type into cells
    int activeCol() const { return grid_->activeCol(); }                   // active cell's column, 0 = none
    int activeRow() const { return grid_->activeRow(); }                   // active cell's row, 0 = none
    void setActiveCell(int col, int row) { grid_->setActiveCell(col, row); } // 0, 0 = no active cell
    int lastDataRow() const { return grid_->lastDataRow(); }               // last row holding text, 0 = none
    int lastDataRowInColumn(int col) const { return grid_->lastDataRowInColumn(col); } // same, one column
    int lastDataCol() const { return grid_->lastDataCol(); }               // last column holding text

    // --- Cells
    QString text(int col, int row) const { return grid_->text(col, row); } // the cell's text ("" when empty)
    bool setText(int col, int row, const QString& t) { return grid_->setText(col, row, t); } // false: outside or refused by the cell type
    bool setRowTexts(int col, int row, std::initializer_list<QString> t) { return grid_->setRowTexts(col, row, t); } // cells col, col + 1, ... of one row at once; false as setText
    void clearRange(int col, int row, int col2, int row2) { grid_->clearRange(col, row, col2, row2, true); } // texts only, formats stay
    void clearRangeAll(int col, int row, int col2, int row2) { grid_->clearRange(col, row, col2, row2, false); } // texts and cell formats

    // --- Cell types on a cell or block
    void setCellTypePlain(int c, int r, int c2, int r2) { grid_->setCellTypePlain(c, r, c2, r2); } // plain text cells
    void setCellTypeDate(int c, int r, int c2, int r2, grid::DateYear y = grid::DateYear::TwoDigit,
                         const QDate& min = QDate(), const QDate& max = QDate())
    { grid_->setCellTypeDate(c, r, c2, r2, y, min, max); }                 // date cells: "mm/dd/yy" (or yyyy), dates outside min..max refused
    void setCellTypeNumber(int c, int r, int c2, int r2) { grid_->setCellTypeNumber(c, r, c2, r2); } // numbers only, sort as numbers
    void setCellTypeCombo(int c, int r, int c2, int r2, const QString& items, int maxDrop = 8)
    { grid_->setCellTypeCombo(c, r, c2, r2, items, maxDrop); }             // drop-down list of tab-separated items; other texts kept
    void setCellTypePicture(int c, int r, int c2, int r2, const QString& file)
    { grid_->setCellTypePicture(c, r, c2, r2, file); }                     // shows the picture file, not editable
    grid::CellType cellType(int col, int row) const { return grid_->cellType(col, row); } // the cell's type
    QString comboItems(int col, int row) const { return grid_->comboItems(col, row); }   // a list cell's tab-separated items

    // --- Formats on a cell or block
    void setAlignment(int c, int r, int c2, int r2, grid::HAlign a) { grid_->setAlignment(c, r, c2, r2, a); } // left, right, centred
    void setVAlignment(int c, int r, int c2, int r2, grid::VAlign a) { grid_->setVAlignment(c, r, c2, r2, a); } // top, bottom, centred
    void setBold(int c, int r, int c2, int r2, bool b) { grid_->setBold(c, r, c2, r2, b); } // bold on or off
    void setFont(int c, int r, int c2, int r2, const QString& name, double size) { grid_->setFont(c, r, c2, r2, name, size); } // font name and size in points
    void setFontName(int c, int r, int c2, int r2, const QString& name) { grid_->setFontName(c, r, c2, r2, name); } // font name only
    void setFontSize(int c, int r, int c2, int r2, double size) { grid_->setFontSize(c, r, c2, r2, size); } // font size only, points
    void setBackColor(int c, int r, int c2, int r2, QRgb rgb) { grid_->setBackColor(c, r, c2, r2, rgb); } // exact RGB (qRgb(r, g, b))
    void setForeColor(int c, int r, int c2, int r2, QRgb rgb) { grid_->setForeColor(c, r, c2, r2, rgb); } // text colour
    void setBorder(int c, int r, int c2, int r2, int edges, bool on = true) { grid_->setBorder(c, r, c2, r2, edges, on); } // grid::BorderTop | ...
    void setWordWrap(int c, int r, int c2, int r2, bool on) { grid_->setWordWrap(c, r, c2, r2, on); } // wrap long text inside the cell
    bool bold(int col, int row) const { return grid_->bold(col, row); }           // whether the cell is bold
    QRgb backColor(int col, int row) const { return grid_->backColor(col, row); } // the cell's back colour
    grid::HAlign alignment(int col, int row) const { return grid_->alignment(col, row); } // the cell's alignment
    const grid::CellFormat& look(int col, int row) const { return grid_->look(col, row); } // every resolved format field

    // --- Spans
    void addCellSpan(int col, int row, int cols, int rows) { grid_->addCellSpan(col, row, cols, rows); } // replaces overlapped spans
    bool getCellSpan(int col, int row, int* anchorCol = nullptr, int* anchorRow = nullptr, int* cols = nullptr,
                     int* rows = nullptr) const;                           // whether the cell lies in a span
    bool removeCellSpan(int col, int row) { return grid_->removeCellSpan(col, row); } // the span anchored there

    // --- Rows
    void insertRows(int row, int n) { grid_->insertRows(row, n); }         // before row; the count stays unless text would be lost
    void deleteRows(int row, int n) { grid_->deleteRows(row, n); }         // the count stays; empty rows come in at the end
    void insertCols(int col, int n) { grid_->insertCols(col, n); }         // before col; the count grows
    void deleteCols(int col, int n) { grid_->deleteCols(col, n); }         // the count shrinks
    int findInColumn(int col, const QString& t, int rowFrom = 1, int rowTo = -1) const
    { return grid_->findInColumn(col, t, rowFrom, rowTo); }               // first row with exactly that text, -1 none
    void setRowPageBreak(int row, bool on) { grid_->setRowPageBreak(row, on); } // forced page break before the row
    bool rowPageBreak(int row) const { return grid_->rowPageBreak(row); } // whether a page break stands before the row
    void sortRows(int c, int r, int c2, int r2, const std::vector<grid::SortKey>& keys)
    { grid_->sortRows(c, r, c2, r2, keys); }                               // stable; dates as dates, numbers as numbers

    // --- Files
    bool saveToFile(const QString& path);                                  // every sheet with its formats; false when not written
    bool loadFromFile(const QString& path);                                // false for a missing, damaged or foreign file; the grid then stays as it was
    bool exportRangeToHtml(int col, int row, int col2, int row2, const QString& path); // the addressed sheet's range as an HTML page; false when not written

    // --- Printing
    grid::PrintSettings& printSettings() { return grid_->printSettings(); } // border, headers, margins (twips), footer, job name...
    bool printSheet(int sheet);                                            // false when there is no printer or the output failed

    // --- Block buffer (addressed sheet)
    std::optional<grid::GridBlock> saveBlock(int col, int row, int col2, int row2) const
    { return grid_->saveBlock(col, row, col2, row2); }                     // nullopt when the block is not inside the sheet
    bool loadBlock(int col, int row, int col2, int row2, const grid::GridBlock& block)
    { return grid_->loadBlock(col, row, col2, row2, block); }             // false unless the target has the block's size

    // --- Sort arrow: the header of col shows the order of the last sort (None: no arrow).
    void setSortArrow(int col, grid::SortOrder order);

    // Where a menu for a RightClick or MouseUp at x, y opens (screen pixels): at the pointer for the
    // mouse, at the cell's centre for the keyboard.
    QPoint popupPoint(int x, int y) const;

Q_SIGNALS:
    // Each comes from the keyboard too (on the current cell): Enter, or Space on a cell that takes no
    // typing = Click; Ctrl+Enter = DblClick; Shift+F10 or Menu = RightClick then MouseUp of the right
    // button at the cell's centre; Ctrl+Space / Shift+Space = Click on its column's / row's header.
    // x, y are in the pixels of the cells' area (viewport()); header clicks lie above or left of it.
    void Click(int col, int row);                                   // header clicks come with row 0 or column 0
    void DblClick(int col, int row);
    void Change(int col, int row);                                  // after the user's edit, never the program's writes
    void RightClick(int clickType, int col, int row, int x, int y); // clickType 1 = right button pressed
    void MouseUp(int button, int shift, int x, int y);              // button 1 left, 2 right, 4 middle; shift 1/2/4
    void DragDrop(QObject* source, int x, int y);                   // a control dragged (QDrag with kControlDragMime) and dropped here; x, y in the grid's pixels

public:
    static constexpr const char* kControlDragMime = "application/x-quirevale-control";

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Also Ctrl+PageDown / Ctrl+PageUp: the next / previous sheet, as a click on its tab.
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void syncColumns();
    void syncRowHeaderWidth();
    void tellRefusedDate(int col, int row, const QString& text);
    int rowHeaderPixels(int rows) const;
    void syncRows();
    void syncRow(int row);
    void syncSpans();
    void syncLook();
    void syncTabs();
    void restoreCurrent();
    void syncSortArrow();
    bool showHeaderToolTip(QHelpEvent* event, QHeaderView* header);

    grid::GridModel* grid_;
    QTabBar* tabs_;
    bool tabsForceScrollBar_ = false;
    Qt::ScrollBarPolicy policyBeforeTabs_ = Qt::ScrollBarAsNeeded;
    int sortArrowCol_ = 0;
    grid::SortOrder sortArrowOrder_ = grid::SortOrder::None;
    bool settingCurrent_ = false;
    bool modelChanging_ = false;
    bool syncingColumns_ = false;  // sizes the program sets, as opposed to the user's drags  // the view's own current-cell moves during a model change are not the user's
};
