#pragma once

#include <QStyledItemDelegate>

#include <utility>

class QTableView;

namespace grid {

class GridModel;

// Draws and edits the cells of the shown sheet: back colour, borders, grid
// lines, text that runs on into empty neighbours, pictures; edits each cell
// type with its own editor (combo list, date, number, text).
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    GridDelegate(GridModel* model, QTableView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    // Draws the text of cell (col, row) clipped to `clip`; returns the first and
    // last columns its text touches.
    std::pair<int, int> drawText(QPainter* painter, int col, int row, const QRect& clip) const;
    GridModel* model_;
    QTableView* view_;
};

}  // namespace grid
