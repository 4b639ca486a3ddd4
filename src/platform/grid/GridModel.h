#pragma once

#include "platform/grid/GridSheet.h"
#include "platform/grid/PrintSettings.h"

#include <QAbstractTableModel>
#include <QFont>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace grid {

// The grid's data: sheets of cells with texts, types, formats, spans and sizes.
// Every operation works on the addressed sheet (setSheet); the widget shows the
// shown sheet (setActiveSheet); the two are independent. Sheets count from 1.
// As a Qt model it presents the shown sheet to a view: Qt row/column i is grid
// row/column i + 1.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);
    ~GridModel() override;

    // --- Sheets
    int sheetCount() const { return int(sheets_.size()); }
    void setSheetCount(int count);               // new sheets are blank; at least 1
    int activeSheet() const { return shown_; }  // the sheet the widget shows
    void setActiveSheet(int sheet);
    int sheet() const { return addressed_; }     // the sheet operations address
    void setSheet(int sheet);
    void deleteSheets(int first, int count);     // shown/addressed sheets stay valid
    const Sheet& sheetData(int sheet) const;     // 1-based; any valid index
    const Sheet& addressed() const { return *sheets_[size_t(addressed_ - 1)]; }

    // --- Shape
    int maxCols() const { return addressed().maxCols(); }
    void setMaxCols(int cols);
    int maxRows() const { return addressed().maxRows(); }
    void setMaxRows(int rows);                   // 0 drops texts, overrides and spans
    double colWidth(int col) const { return addressed().colWidth(col); }
    void setColWidth(int col, double chars);     // col -1 = default width
    double rowHeight(int row) const { return addressed().rowHeight(row); }
    void setRowHeight(int row, double points);   // row -1 = default height
    bool colHidden(int col) const { return addressed().colHidden(col); }
    void setColHidden(int col, bool hidden);
    bool rowHidden(int row) const { return addressed().rowHidden(row); }
    void setRowHidden(int row, bool hidden);
    bool allowCellOverflow() const { return overflow_; }
    void setAllowCellOverflow(bool on);
    bool gridShowHoriz() const { return gridHoriz_; }
    void setGridShowHoriz(bool on);
    bool gridShowVert() const { return gridVert_; }
    void setGridShowVert(bool on);
    bool displayColHeaders() const { return showColHeaders_; }
    void setDisplayColHeaders(bool on);
    bool displayRowHeaders() const { return showRowHeaders_; }
    void setDisplayRowHeaders(bool on);
    bool editable() const { return editable_; }
    void setEditable(bool on);                   // whether the user may type into cells
    int activeCol() const { return addressed().activeCol; }
    int activeRow() const { return addressed().activeRow; }
    void setActiveCell(int col, int row);        // 0, 0 = none
    void noteViewActiveCell(int col, int row);   // the widget reports the user's move on the shown sheet
    void noteViewColWidth(int col, double chars); // the user dragged a column border on the shown sheet
    int lastDataRow() const { return addressed().lastDataRow(); }
    int lastDataRowInColumn(int col) const { return addressed().lastDataRowInColumn(col); }
    int lastDataCol() const { return addressed().lastDataCol(); }

    // --- Cells
    QString text(int col, int row) const { return addressed().text(col, row); }
    bool setText(int col, int row, const QString& text);  // false when outside or refused
    bool setRowTexts(int col, int row, std::initializer_list<QString> texts);  // cells col, col + 1, ... of one row
    void clearRange(int col, int row, int col2, int row2, bool textsOnly = true);

    // --- Formats on a cell or block (col, row, col2, row2; -1 = all)
    void setCellTypePlain(int col, int row, int col2, int row2);
    void setCellTypeDate(int col, int row, int col2, int row2, DateYear year = DateYear::TwoDigit,
                         const QDate& min = QDate(), const QDate& max = QDate());
    void setCellTypeNumber(int col, int row, int col2, int row2);
    void setCellTypeCombo(int col, int row, int col2, int row2, const QString& tabSeparatedItems,
                          int maxDrop = 8);
    void setCellTypePicture(int col, int row, int col2, int row2, const QString& pictureFile);
    void setAlignment(int col, int row, int col2, int row2, HAlign align);
    void setVAlignment(int col, int row, int col2, int row2, VAlign align);
    void setBold(int col, int row, int col2, int row2, bool bold);
    void setFont(int col, int row, int col2, int row2, const QString& name, double size);
    void setFontName(int col, int row, int col2, int row2, const QString& name);
    void setFontSize(int col, int row, int col2, int row2, double size);
    void setBackColor(int col, int row, int col2, int row2, QRgb color);
    void setForeColor(int col, int row, int col2, int row2, QRgb color);
    void setBorder(int col, int row, int col2, int row2, int edges, bool on = true);
    void setWordWrap(int col, int row, int col2, int row2, bool on);
    void applyFormat(int col, int row, int col2, int row2, const CellFormat& fields);
    const CellFormat& look(int col, int row) const { return addressed().look(col, row); }
    CellType cellType(int col, int row) const { return look(col, row).type; }
    QString comboItems(int col, int row) const { return look(col, row).comboItems; }
    bool bold(int col, int row) const { return look(col, row).bold; }
    QRgb backColor(int col, int row) const { return look(col, row).backColor; }
    HAlign alignment(int col, int row) const { return look(col, row).hAlign; }

    // --- Spans
    void addCellSpan(int col, int row, int cols, int rows);  // replaces spans it overlaps
    std::optional<Span> cellSpan(int col, int row) const { return addressed().spanAt(col, row); }
    bool removeCellSpan(int col, int row);                   // the span anchored at the cell

    // --- Rows and columns
    void insertRows(int row, int count);
    void deleteRows(int row, int count);
    void insertCols(int col, int count);
    void deleteCols(int col, int count);
    int findInColumn(int col, const QString& text, int rowFrom = 1, int rowTo = -1) const;
    bool rowPageBreak(int row) const { return addressed().pageBreak(row); }
    void setRowPageBreak(int row, bool on);
    void sortRows(int col, int row, int col2, int row2, const std::vector<SortKey>& keys);

    // --- Block buffer (on the addressed sheet)
    std::optional<GridBlock> saveBlock(int col, int row, int col2, int row2) const
    { return addressed().saveBlock(col, row, col2, row2); }
    bool loadBlock(int col, int row, int col2, int row2, const GridBlock& block);

    // --- Print settings (grid-wide)
    PrintSettings& printSettings() { return print_; }
    const PrintSettings& printSettings() const { return print_; }

    // --- Whole-grid replacement (snapshot loading)
    struct State {
        std::vector<std::unique_ptr<Sheet>> sheets;
        int shown = 1;
        int addressed = 1;
        bool overflow = false;
        bool gridHoriz = true;
        bool gridVert = true;
        bool showColHeaders = true;
        bool showRowHeaders = true;
        PrintSettings print;
    };
    void swapState(State& state);               // the model takes state's content
    State copyState() const;

    // Qt model of the shown sheet
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    const Sheet& shown() const { return *sheets_[size_t(shown_ - 1)]; }
    QFont cellFont(const CellFormat& look) const;

Q_SIGNALS:
    void userChanged(int col, int row);         // only the user's own edits
    void editRefused(int col, int row, const QString& text); // the user's edit the cell does not take
    void columnsLayoutChanged();                // widths or hidden columns of the shown sheet
    void rowsLayoutChanged();                   // heights, hidden rows of the shown sheet
    void rowLayoutChanged(int row);             // one row's height or hidden state (0 = header row)
    void spansChanged();
    void lookChanged();                         // grid lines, headers, overflow
    void activeCellChanged(int col, int row);   // set by the program on the shown sheet
    void shownSheetChanged();
    void sheetCountChanged();

private:
    Sheet& mut() { return *sheets_[size_t(addressed_ - 1)]; }
    bool addressingShown() const { return addressed_ == shown_; }
    void notifyRange(int col, int row, int col2, int row2);
    void resetShown(const std::function<void()>& change);

    std::vector<std::unique_ptr<Sheet>> sheets_;
    int shown_ = 1;
    int addressed_ = 1;
    bool overflow_ = false;
    bool gridHoriz_ = true;
    bool gridVert_ = true;
    bool showColHeaders_ = true;
    bool showRowHeaders_ = true;
    bool editable_ = true;
    bool changingShape_ = false;  // the view's current-cell moves meanwhile are not the user's
    PrintSettings print_;
};

}  // namespace grid
