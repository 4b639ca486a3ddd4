/*
 * Turns a QLabel into a focusable click target. The left mouse button and Space press it and emit
 * clicked on release, while Enter clicks at once. The painter washes it under the pointer or while
 * pressed and frames it when focused. pressed_ only drives the drawing; spaceDown_ records that a
 * Space press began here.
 */
#include "platform/ui/PictureBox.h"

#include "platform/ui/DesktopConventions.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : PictureBox(QString(), parent) {}

PictureBox::PictureBox(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Hover events let enter and leave repaint the wash.
    setAttribute(Qt::WA_Hover, true);
}

void PictureBox::setPressed(bool pressed)
{
    if (pressed_ != pressed) {
        pressed_ = pressed;
        update();
    }
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        setPressed(true);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    setPressed(false);
    // A release outside the box clears the press without a click, as on a button.
    if (rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void PictureBox::keyPressEvent(QKeyEvent* event)
{
    // Only the keypad modifier may be held, so the keypad's Enter counts. Any other modifier
    // passes the key on to QLabel.
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    if (plain && event->key() == Qt::Key_Space) {
        // Pressed on Space, clicked on its release, as a button is.
        if (!event->isAutoRepeat()) {
            spaceDown_ = true;
            setPressed(true);
        }
        return;
    }
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (!event->isAutoRepeat())
            Q_EMIT clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

void PictureBox::keyReleaseEvent(QKeyEvent* event)
{
    // Only a Space release whose press was taken here clicks; a press that began elsewhere or was
    // cancelled by losing focus falls through to QLabel.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && spaceDown_) {
        spaceDown_ = false;
        setPressed(false);
        Q_EMIT clicked();
        return;
    }
    QLabel::keyReleaseEvent(event);
}

void PictureBox::focusOutEvent(QFocusEvent* event)
{
    // Losing focus mid-press cancels it, so a later Space release clicks nothing.
    spaceDown_ = false;
    setPressed(false);
    QLabel::focusOutEvent(event);
}

void PictureBox::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    update();
}

void PictureBox::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    update();
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (isEnabled() && (pressed_ || underMouse())) {
        // A light wash under the pointer, a darker one while pressed.
        QColor wash = palette().color(QPalette::Highlight);
        wash.setAlpha(pressed_ ? 90 : 40);
        painter.fillRect(rect(), wash);
    }
    // The wash is painted and this painter ended before QLabel paints, so the picture or text lies
    // over the wash; a second painter then adds the focus frame on top.
    painter.end();
    QLabel::paintEvent(event);
    if (hasFocus()) {
        QPainter focus(this);
        DesktopConventions::drawFocusFrame(focus, rect().adjusted(0, 0, -1, -1), palette());
    }
}
