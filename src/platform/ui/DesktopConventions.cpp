/*
 * Sets up the look and keys of the whole application. install puts DesktopStyle on the
 * application, adds a filter that turns Enter on a focused button into a click, and sets the
 * window icon. The style draws a bevel on a flat push button only while the pointer is over it or
 * it is pressed, and a dotted focus frame while it has the focus. Hover only reaches the style
 * because polish turns hover events on for push buttons.
 */
#include "platform/ui/DesktopConventions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QToolButton>

namespace {

// Enter on a focused push or tool button presses it, as Space does. A push
// button that is a dialog's default answers Enter itself.
class ButtonKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // Any modifier but the keypad one, as with Ctrl+Enter, leaves the key to the normal
        // handling.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !button->hasFocus() || !button->isEnabled())
            return false;
        if (!qobject_cast<QPushButton*>(button) && !qobject_cast<QToolButton*>(button))
            return false;
        // Default and auto-default push buttons are left alone, since the dialog already answers
        // Enter with them.
        if (auto* push = qobject_cast<QPushButton*>(button); push && (push->autoDefault() || push->isDefault()))
            return false;
        // A held key is still consumed, but only its first press clicks, so holding Enter does not
        // repeat the action.
        if (!key->isAutoRepeat())
            button->animateClick();
        return true;
    }
};

}  // namespace

namespace DesktopConventions {

QIcon programIcon()
{
    // Built once, on the first call; it stays empty when the resource picture cannot be loaded.
    static const QIcon icon = [] {
        QIcon made;
        const QPixmap picture(QStringLiteral(":/quirevale/sound.jpg"));
        if (picture.isNull())
            return made;
        // Each size is scaled from the one picture to fit a square of that side, keeping its
        // proportions.
        for (int side : {16, 24, 32, 48, 64, 128})
            made.addPixmap(picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        return made;
    }();
    return icon;
}

void drawFocusFrame(QPainter& painter, const QRect& rect, const QPalette& palette)
{
    painter.save();
    painter.setPen(QPen(palette.color(QPalette::Highlight), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
    painter.restore();
}

void install(QApplication& app)
{
    // The application owns the style, and the filter is parented to the application so that it
    // lives as long.
    app.setStyle(new DesktopStyle);
    app.installEventFilter(new ButtonKeys(&app));
    app.setWindowIcon(programIcon());
}

}  // namespace DesktopConventions

void DesktopStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // Without WA_Hover a button gets no State_MouseOver and no repaint when the pointer enters or
    // leaves, so the hover bevel would never show.
    if (qobject_cast<QPushButton*>(widget))
        widget->setAttribute(Qt::WA_Hover, true);
}

void DesktopStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    // Only the bevel of a flat push button is drawn here; any other element or option goes to the
    // base style unchanged.
    if (element != CE_PushButtonBevel || !button || !(button->features & QStyleOptionButton::Flat)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const bool enabled = button->state & State_Enabled;
    const bool pressed = button->state & (State_Sunken | State_On);
    const bool hovered = enabled && (button->state & State_MouseOver);
    if (pressed || hovered) {
        // Under the pointer a flat button looks like an ordinary one; pressed, it sinks.
        QStyleOptionButton panel(*button);
        panel.features &= ~QStyleOptionButton::Flat;
        // With Flat cleared and Sunken or Raised added, the base style draws an ordinary button's
        // panel.
        panel.state |= pressed ? State_Sunken : State_Raised;
        QProxyStyle::drawControl(CE_PushButtonBevel, &panel, painter, widget);
    } else {
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    // The frame is inset 2 pixels at the top left and 3 at the bottom right, inside the bevel's
    // edge.
    if (button->state & State_HasFocus)
        DesktopConventions::drawFocusFrame(*painter, option->rect.adjusted(2, 2, -3, -3), option->palette);
}
