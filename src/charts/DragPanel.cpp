/*
 * Lets the panel be picked up with the left button and dragged as a move, carrying its object name
 * under the grid's control-drag MIME type with a snapshot of itself as the drag image. A press
 * only arms the drag; the first move past the platform's drag distance consumes it. Enter on the
 * focused panel instead makes the target grid emit its DragDrop signal, so the window's one drop
 * handler serves both mouse and keyboard.
 */
#include "charts/DragPanel.h"

#include "platform/grid/fpSpread.h"
#include "platform/ui/DesktopConventions.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

DragPanel::DragPanel(QWidget* parent) : QFrame(parent)
{
    // Strong focus lets Tab and a click focus the panel, which Enter needs.
    setFocusPolicy(Qt::StrongFocus);
}

void DragPanel::mousePressEvent(QMouseEvent* event)
{
    // Only a left press arms a drag; any other button disarms it.
    pressed_ = event->button() == Qt::LeftButton;
    pressedAt_ = event->position().toPoint();
    QFrame::mousePressEvent(event);
}

void DragPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed_ || !(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - pressedAt_).manhattanLength() < QApplication::startDragDistance()) {
        QFrame::mouseMoveEvent(event);
        return;
    }
    // Disarmed first, so one press starts at most one drag.
    pressed_ = false;
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    // The object name tells the drop handler which panel arrived.
    data->setData(QString::fromLatin1(fpSpread::kControlDragMime), objectName().toUtf8());
    drag->setMimeData(data);
    drag->setPixmap(grab());
    // The panel's image stays under the pointer at the spot where it was grabbed.
    drag->setHotSpot(pressedAt_);
    drag->exec(Qt::MoveAction);
}

void DragPanel::keyPressEvent(QKeyEvent* event)
{
    // Only the panel's own focus: Enter in one of its lists comes here too.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Plain Enter only; the keypad modifier is let through so the keypad's Enter also drops.
    if (enter && hasFocus() && !(event->modifiers() & ~Qt::KeypadModifier)) {
        // Held Enter drops once, not on each repeat.
        if (!event->isAutoRepeat())
            dropOnActiveCell();
        return;
    }
    QFrame::keyPressEvent(event);
}

// The grid hears the drop as it hears one from the mouse, at the cell's centre.
void DragPanel::dropOnActiveCell()
{
    if (!target_)
        return;
    const int col = target_->activeCol();
    const int row = target_->activeRow();
    if (col < 1 || row < 1)
        return;
    // Grid cells count from 1 and model indexes from 0: cell column 3, row 5 is index row 4,
    // column 2.
    const QModelIndex cell = target_->model()->index(row - 1, col - 1);
    target_->scrollTo(cell);
    // The rectangle is in viewport coordinates, so it is mapped into the grid widget's own.
    const QPoint centre = target_->viewport()->mapTo(target_, target_->visualRect(cell).center());
    Q_EMIT target_->DragDrop(this, centre.x(), centre.y());
}

void DragPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        DesktopConventions::drawFocusFrame(painter, rect().adjusted(1, 1, -2, -2), palette());
    }
}
