#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <QStyledItemDelegate>

#include <utility>

class QTableView;

namespace grid {

class GridModel;

// Draws and edits the cells of the shown sheet: back colour, borders, grid
// lines, text that runs on into empty neighbours, pictures; edits each cell
// type with its own editor (combo list, date, number, text). An edit keeps
// every character it did not change; a text too long to type into quickly
// (over 100,000 characters) shows its start in a read-only editor.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    GridDelegate(GridModel* model, QTableView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // A cell whose text is cut off shows the whole text as its tool tip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The text of cell (col, row) when the shown cell cannot show all of it; empty otherwise.
    QString cutOffText(int col, int row) const;

private:
    // Where and how the text of cell (col, row) is drawn, and the first and
    // last columns it touches.
    struct TextPlace {
        QRect area;
        int flags = 0;
        QFont font;
        int firstCol = 0;
        int lastCol = 0;
    };
    TextPlace placeText(int col, int row) const;
    // Draws the text of cell (col, row) clipped to `clip`; returns the first and
    // last columns its text touches.
    std::pair<int, int> drawText(QPainter* painter, int col, int row, const QRect& clip) const;
    // What of the text can show in a room of its place (see visibleText).
    QString shownPart(const QString& text, const TextPlace& place, const QSize& room) const;
    // The part of the text's place that the viewport can show.
    QSize roomOnScreen(const TextPlace& place) const;

    struct ShownPart {
        QString text;  // held, so that its characters cannot change or move meanwhile
        QSize room;
        int flags = 0;
        QFont font;
        QString shown;
    };
    GridModel* model_;
    QTableView* view_;
    mutable ShownPart lastShownPart_;  // the last text that had to be cut
};

// Whether text drawn with these flags stands whole in a room of that size.
bool textFits(const QFontMetrics& metrics, const QSize& room, int flags, const QString& text);

// The tool tip of a text drawn with these flags in a room of that size, on a
// painter of that direction: its start when it does not show whole there;
// empty when it does.
QString cutOffTip(const QString& text, const QFontMetrics& metrics, const QSize& room, int flags,
                  Qt::LayoutDirection direction);

}  // namespace grid
