/*
 * Moves keyboard focus with real Tab presses and names each widget reached, so a test can compare
 * the walk with the controls it expects as two strings. expectTabOrder starts at the first control
 * and presses Tab one time fewer than there are controls, then compares both name lists joined
 * with " > ".
 */
#include "support/TabWalk.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

QString nameOf(const QWidget* widget)
{
    if (!widget)
        return QStringLiteral("(no focus)");
    if (!widget->objectName().isEmpty())
        return widget->objectName();
    // Without an object name, the class name stands in, with a button's caption added, e.g.
    // QPushButton "OK".
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        name += QStringLiteral(" \"%1\"").arg(button->text());
    return name;
}

QStringList namesOf(const std::vector<QWidget*>& widgets)
{
    QStringList names;
    for (const QWidget* widget : widgets)
        names << nameOf(widget);
    return names;
}

QStringList tabWalk(QWidget* start, int presses)
{
    QWidget* window = start->window();
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window);
    // TabFocusReason gives the start focus the way Tab would, so widgets that react to that reason
    // do so here as well.
    start->setFocus(Qt::TabFocusReason);
    QStringList reached{nameOf(QApplication::focusWidget())};
    for (int i = 0; i < presses; ++i) {
        QWidget* focused = QApplication::focusWidget();
        // The walk stops early when nothing has focus, so the list can be shorter than presses +
        // 1.
        if (!focused)
            break;
        QTest::keyClick(focused, Qt::Key_Tab);
        reached << nameOf(QApplication::focusWidget());
    }
    return reached;
}

void expectTabOrder(const std::vector<QWidget*>& controls)
{
    ASSERT_FALSE(controls.empty());
    const QString separator = QStringLiteral(" > ");
    // Example: three controls give two presses and three names each side. Strings are compared, so
    // a failure prints both orders in full.
    EXPECT_EQ(tabWalk(controls.front(), int(controls.size()) - 1).join(separator).toStdString(),
              namesOf(controls).join(separator).toStdString());
}
