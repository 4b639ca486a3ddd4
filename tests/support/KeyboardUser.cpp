/*
 * Implements the keyboard helpers the header declares. Each key goes through QTest to the focus
 * widget, and runQueuedWork then runs deferred deletions and posted events, so the next step sees
 * the program's reaction. The moving helpers press one key at a time up to a cap and then assert
 * where they ended. A control or cell that cannot be reached therefore fails the test rather than
 * hanging it.
 */
#include "support/KeyboardUser.h"

#include "platform/grid/fpSpread.h"
#include "support/TabWalk.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace KeyboardUser {

namespace {

void runQueuedWork()
{
    // Deferred deletions go first, because plain processEvents does not run deleteLater events;
    // everything else pending runs after them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

}  // namespace

QWidget* focus()
{
    return QApplication::focusWidget();
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // With nothing focused, the key goes to the active window.
    QWidget* target = focus() ? focus() : QApplication::activeWindow();
    ASSERT_NE(target, nullptr) << "nothing takes the keyboard";
    QTest::keyClick(target, key, modifiers);
    runQueuedWork();
}

void type(const QString& text)
{
    for (const QChar c : text) {
        ASSERT_NE(focus(), nullptr) << "nothing takes the keyboard";
        QTest::keyClick(focus(), c.toLatin1());
        runQueuedWork();
    }
}

void tabTo(QWidget* control, bool backwards)
{
    // Capped at 40 presses, so a control outside the tab chain fails rather than looping forever.
    // Names are compared so the failure message shows which control had focus.
    for (int i = 0; i < 40 && focus() != control; ++i)
        press(Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    ASSERT_EQ(nameOf(focus()), nameOf(control)) << "Tab does not reach it";
}

void moveTo(fpSpread* grid, int col, int row)
{
    ASSERT_EQ(focus(), grid);
    for (int i = 0; i < 100 && (grid->activeCol() != col || grid->activeRow() != row); ++i) {
        // Row 0 counts as outside the grid body, so Down comes first, and rows are reached before
        // columns. For example, from col 1 row 0 to col 3 row 2 the presses are Down, Down, Right,
        // Right, if each key moves one cell.
        if (grid->activeRow() == 0 || grid->activeRow() < row)
            press(Qt::Key_Down);
        else if (grid->activeRow() > row)
            press(Qt::Key_Up);
        else
            press(grid->activeCol() < col ? Qt::Key_Right : Qt::Key_Left);
    }
    ASSERT_EQ(grid->activeCol(), col);
    ASSERT_EQ(grid->activeRow(), row);
}

void typeIntoCell(const QString& text)
{
    ASSERT_NO_FATAL_FAILURE(type(text));
    press(Qt::Key_Return);
}

void pickFromCellList(const QString& item)
{
    press(Qt::Key_F4);
    QComboBox* box = nullptr;
    // The combo box is found by walking up from the focus widget, since the focus may sit in a
    // child of the box.
    for (QWidget* w = focus(); w && !box; w = w->parentWidget())
        box = qobject_cast<QComboBox*>(w);
    ASSERT_NE(box, nullptr) << "F4 opens no list";
    QTRY_VERIFY_WITH_TIMEOUT(box->view()->isVisible(), 1000);
    // Presses Down until the current item's text matches, at most once per item in the list.
    for (int i = 0; i < box->count() && box->view()->currentIndex().data().toString() != item; ++i)
        QTest::keyClick(box->view(), Qt::Key_Down);
    ASSERT_EQ(box->view()->currentIndex().data().toString(), item);
    QTest::keyClick(box->view(), Qt::Key_Return);
    runQueuedWork();
}

void runMenuItem(QMenu* expected, const QString& text)
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_EQ(menu, expected) << "the menu is not open";
    // The loop stops once the active action has the wanted text, or after one press per action;
    // the assertions then report a miss.
    for (int i = 0; i < menu->actions().size() && (!menu->activeAction() || menu->activeAction()->text() != text); ++i)
        QTest::keyClick(menu, Qt::Key_Down);
    ASSERT_NE(menu->activeAction(), nullptr);
    ASSERT_EQ(menu->activeAction()->text(), text);
    QTest::keyClick(menu, Qt::Key_Return);
    runQueuedWork();
}

void activate(QWidget* window)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

void focusCell(fpSpread* grid, int col, int row)
{
    // Focus is set with the Tab reason before the cell is chosen, and no key is pressed.
    grid->setFocus(Qt::TabFocusReason);
    grid->setActiveCell(col, row);
}

}  // namespace KeyboardUser
