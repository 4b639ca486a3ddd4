#include "platform/grid/GridDelegate.h"

#include "platform/grid/CellLayout.h"
#include "platform/grid/GridModel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QHelpEvent>
#include <QHash>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QTableView>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <limits>

namespace grid {

namespace {

constexpr int kPadding = kScreenCellPadding;
constexpr int kOverflowReach = 64;  // columns looked at for text running on into a cell
// A key typed into a line editor takes about 8 ms when it holds 100,000
// characters, 180 ms at a million: a longer text is shown there, not changed.
constexpr qsizetype kEditableChars = 100000;

QStringList comboList(const QString& items)
{
    QStringList list = items.split(QLatin1Char('\t'));
    while (!list.isEmpty() && list.last().isEmpty())
        list.removeLast();
    return list;
}

// A list item shows its text, or the start of a huge one, and holds the whole text.
void insertListItem(QComboBox* box, int at, const QString& text)
{
    box->insertItem(at, textStart(text, kShownStartChars), text);
}

const QPixmap& pictureFor(const QString& file)
{
    static QHash<QString, QPixmap> cache;
    auto it = cache.find(file);
    if (it == cache.end())
        it = cache.insert(file, QPixmap(file));
    return it.value();
}

}  // namespace

GridDelegate::GridDelegate(GridModel* model, QTableView* view)
    : QStyledItemDelegate(view), model_(model), view_(view)
{
    // A text that is gone is not held.
    auto forget = [this] {
        if (!lastShownPart_.text.isNull())
            lastShownPart_ = ShownPart();
    };
    connect(model_, &QAbstractItemModel::dataChanged, this, forget);
    connect(model_, &QAbstractItemModel::modelReset, this, forget);
}

GridDelegate::TextPlace GridDelegate::placeText(int col, int row) const
{
    const Sheet& s = model_->shown();
    const QString text = s.text(col, row);
    const CellFormat& f = s.look(col, row);
    TextPlace place;
    place.firstCol = col;
    place.lastCol = col;
    place.font = model_->cellFont(f);
    const QRect own = view_->visualRect(model_->index(row - 1, col - 1));
    Qt::Alignment v = f.vAlign == VAlign::Top ? Qt::AlignTop : f.vAlign == VAlign::Bottom ? Qt::AlignBottom : Qt::AlignVCenter;
    Qt::Alignment h = f.hAlign == HAlign::Center ? Qt::AlignHCenter : f.hAlign == HAlign::Right ? Qt::AlignRight : Qt::AlignLeft;
    place.flags = int(h | v);
    place.area = own.adjusted(kPadding, 0, -kPadding, 0);
    if (f.wordWrap) {
        place.flags |= Qt::TextWordWrap;
    } else if (model_->allowCellOverflow() && !s.spanAt(col, row)) {
        // Wider than twice the whole row, a text takes every free neighbour on either side whatever its width.
        const double reach = 2.0 * (view_->horizontalHeader()->length() + own.width()) + 4 * kPadding;
        const double width = advanceWithin(text, QFontMetricsF(place.font), reach);
        const OverflowExtent e = overflowExtent(
            col, s.maxCols(), own.left(), own.right() + 1, width, kPadding, f.hAlign,
            [&](int c) { return s.isEmpty(c, row) && !s.spanAt(c, row); },
            [&](int c) { return double(view_->isColumnHidden(c - 1) ? 0 : view_->columnWidth(c - 1)); });
        QRect area(QPoint(int(e.left) + kPadding, own.top()), QPoint(int(e.right) - 1 - kPadding, own.bottom()));
        if (f.hAlign == HAlign::Center) {
            // Centred on its own cell, as far as the free neighbours allow.
            const int w = int(width) + 2;
            area = QRect(own.center().x() - w / 2, own.top(), w, own.height()).intersected(area.adjusted(-kPadding, 0, kPadding, 0));
        }
        place.area = area;
        // The text covers the grid lines between the columns it runs into.
        const double textLeft = f.hAlign == HAlign::Center ? own.center().x() - width / 2
                                : f.hAlign == HAlign::Right ? own.right() - kPadding - width
                                                            : own.left() + kPadding;
        const double textRight = textLeft + width;
        int firstCol = e.firstCol;
        while (firstCol < col && view_->columnViewportPosition(firstCol - 1) + view_->columnWidth(firstCol - 1) < textLeft)
            ++firstCol;
        int lastCol = e.lastCol;
        while (lastCol > col && view_->columnViewportPosition(lastCol - 1) > textRight)
            --lastCol;
        place.firstCol = firstCol;
        place.lastCol = lastCol;
    }
    return place;
}

std::pair<int, int> GridDelegate::drawText(QPainter* painter, int col, int row, const QRect& clip) const
{
    const Sheet& s = model_->shown();
    const QString text = s.text(col, row);
    if (text.isEmpty())
        return {col, col};
    const CellFormat& f = s.look(col, row);
    if (f.type == CellType::Picture)
        return {col, col};
    const TextPlace place = placeText(col, row);
    painter->save();
    painter->setClipRect(clip);
    painter->setFont(place.font);
    painter->setPen(QColor::fromRgb(f.foreColor));
    painter->drawText(place.area, place.flags, shownPart(text, place, roomOnScreen(place)));
    painter->restore();
    return {place.firstCol, place.lastCol};
}

QString GridDelegate::cutOffText(int col, int row) const
{
    const Sheet& s = model_->shown();
    const QString text = s.text(col, row);
    if (text.isEmpty() || s.look(col, row).type == CellType::Picture)
        return {};
    const TextPlace place = placeText(col, row);
    return cutOffTip(text, QFontMetrics(place.font), place.area.size(), place.flags,
                     view_->viewport()->layoutDirection());
}

QSize GridDelegate::roomOnScreen(const TextPlace& place) const
{
    const QRect& area = place.area;
    if (place.flags & Qt::TextWordWrap)
        return area.size();
    // Unwrapped text beyond the viewport never shows: the room reaches from
    // the edge the text is aligned to as far as the viewport.
    const QRect screen = view_->viewport()->rect();
    int width = screen.right() + 1 - area.left();
    if (place.flags & Qt::AlignRight)
        width = area.right() + 1 - screen.left();
    else if (place.flags & Qt::AlignHCenter)
        width = 2 * std::max(area.center().x() - screen.left(), screen.right() + 1 - area.center().x());
    return QSize(std::clamp(width, 0, area.width()), area.height());
}

QString GridDelegate::shownPart(const QString& text, const TextPlace& place, const QSize& room) const
{
    ShownPart& last = lastShownPart_;
    // The same text is drawn once for each cell it runs into; a long one is cut once.
    if (last.text.constData() == text.constData() && last.text.size() == text.size() && last.room == room
        && last.flags == place.flags && last.font == place.font)
        return last.shown;
    // The viewport's painters take its direction.
    QString shown =
        visibleText(text, QFontMetricsF(place.font), room, place.flags, view_->viewport()->layoutDirection());
    if (shown.size() != text.size())
        last = ShownPart{text, room, place.flags, place.font, shown};
    return shown;
}

bool GridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                             const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString whole = cutOffText(index.column() + 1, index.row() + 1);
    if (whole.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QToolTip::showText(event->globalPos(), whole, view->viewport(), option.rect);
    return true;
}

bool textFits(const QFontMetrics& metrics, const QSize& room, int flags, const QString& text)
{
    const QRect needed = metrics.boundingRect(QRect(0, 0, std::max(1, room.width()), 1 << 20),
                                              flags & ~int(Qt::AlignVertical_Mask), text);
    return needed.width() <= room.width() && needed.height() <= room.height();
}

QString cutOffTip(const QString& text, const QFontMetrics& metrics, const QSize& room, int flags,
                  Qt::LayoutDirection direction)
{
    // A huge text is cut to what can show before anything measures it: measured whole, it takes seconds.
    const QString shown = visibleText(text, QFontMetricsF(metrics), room, flags, direction);
    if (shown.size() == text.size() && textFits(metrics, room, flags, text))
        return {};
    return textStart(text, kShownStartChars);
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Sheet& s = model_->shown();
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    const CellFormat& f = s.look(col, row);
    const QRect r = option.rect;

    painter->fillRect(r, QColor::fromRgb(f.backColor));
    if (option.state & QStyle::State_Selected)
        painter->fillRect(r, QColor(0, 0, 0, 40));

    if (f.type == CellType::Picture) {
        const QPixmap& pm = pictureFor(f.picture);
        if (!pm.isNull()) {
            const QPixmap scaled = pm.scaled(r.size() - QSize(2, 2), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            painter->drawPixmap(r.center() - QPoint(scaled.width() / 2, scaled.height() / 2), scaled);
        }
    }

    bool textCrossesRightEdge = false;
    if (!s.isEmpty(col, row)) {
        textCrossesRightEdge = drawText(painter, col, row, r).second > col;
    } else if (model_->allowCellOverflow()) {
        // Text of a neighbour that runs on into this empty cell.
        for (int c = col - 1; c >= 1 && c >= col - kOverflowReach; --c)
            if (!s.isEmpty(c, row)) {
                textCrossesRightEdge = drawText(painter, c, row, r).second > col;
                break;
            }
        for (int c = col + 1; c <= s.maxCols() && c <= col + kOverflowReach; ++c)
            if (!s.isEmpty(c, row)) {
                // Text reaching back into this cell covers its right edge.
                if (drawText(painter, c, row, r).first <= col)
                    textCrossesRightEdge = true;
                break;
            }
    }

    painter->save();
    if (model_->gridShowHoriz() || model_->gridShowVert()) {
        painter->setPen(QColor(192, 192, 192));
        if (model_->gridShowVert() && !textCrossesRightEdge)
            painter->drawLine(r.topRight(), r.bottomRight());
        if (model_->gridShowHoriz())
            painter->drawLine(r.bottomLeft(), r.bottomRight());
    }
    if (f.type == CellType::Combo && r.width() > 24) {
        // The drop-down mark of a list cell.
        const QPoint c(r.right() - 7, r.center().y());
        const QPolygon arrow({QPoint(c.x() - 3, c.y() - 2), QPoint(c.x() + 3, c.y() - 2), QPoint(c.x(), c.y() + 2)});
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(96, 96, 96));
        painter->drawPolygon(arrow);
        painter->setBrush(Qt::NoBrush);
    }
    if (f.borders) {
        painter->setPen(QPen(Qt::black, 1));
        if (f.borders & BorderLeft)
            painter->drawLine(r.topLeft(), r.bottomLeft());
        if (f.borders & BorderTop)
            painter->drawLine(r.topLeft(), r.topRight());
        if (f.borders & BorderRight)
            painter->drawLine(r.topRight(), r.bottomRight());
        if (f.borders & BorderBottom)
            painter->drawLine(r.bottomLeft(), r.bottomRight());
    }
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(Qt::black, 2));
        painter->drawRect(r.adjusted(1, 1, -1, -1));
    }
    painter->restore();
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const CellFormat& f = model_->shown().look(index.column() + 1, index.row() + 1);
    if (f.type == CellType::Combo) {
        auto* box = new QComboBox(parent);
        for (const QString& item : comboList(f.comboItems))
            insertListItem(box, box->count(), item);
        box->setMaxVisibleItems(f.comboMaxDrop);
        // A pick from the list is the edit: commit it at once, as a typed text is on Enter.
        connect(box, &QComboBox::activated, this, [this, box] {
            auto* self = const_cast<GridDelegate*>(this);
            Q_EMIT self->commitData(box);
            Q_EMIT self->closeEditor(box);
        });
        QTimer::singleShot(0, box, [box] { box->showPopup(); });
        return box;
    }
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    edit->setFont(model_->cellFont(f));
    // Its own limit (32,767 characters) would cut a longer text, changed or not.
    edit->setMaxLength(std::numeric_limits<int>::max());
    return edit;
}

void GridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                        const QModelIndex&) const
{
    // The editor covers the cell. (The base class lays out the cell's whole
    // text to find this same rectangle: seconds for a huge text.)
    editor->setGeometry(option.rect);
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        int i = box->findData(text);
        if (i < 0 && !text.isEmpty()) {
            // A kept text that is not in the list stays until the user picks another.
            insertListItem(box, 0, text);
            i = 0;
        }
        box->setCurrentIndex(i);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        const bool tooLong = text.size() > kEditableChars;
        edit->setReadOnly(tooLong);
        edit->setText(tooLong ? textStart(text, kShownStartChars) : text);
    }
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, box->currentData().toString(), Qt::EditRole);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && !edit->isReadOnly())
        model->setData(index, edit->text(), Qt::EditRole);
}

}  // namespace grid
