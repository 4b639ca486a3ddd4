#pragma once

#include <QString>
#include <Qt>

class QMenu;
class QWidget;
class fpSpread;

// A user at the keyboard. Every key goes where a real keyboard's goes (the
// control with the focus, else the active window), and the program's queued
// work runs between keys, as it does between a user's presses. A step that
// cannot be done from the keyboard fails the test; wrap a call in
// ASSERT_NO_FATAL_FAILURE where later steps depend on it.
namespace KeyboardUser {

QWidget* focus();
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void type(const QString& text);
// Tab (or Shift+Tab) until the control has the keyboard.
void tabTo(QWidget* control, bool backwards = false);
// The arrow keys to a cell of the grid that has the keyboard.
void moveTo(fpSpread* grid, int col, int row);
// Types into the current cell and ends the edit with Enter.
void typeIntoCell(const QString& text);
// F4 opens the current list cell's list; the arrows and Enter pick the item.
void pickFromCellList(const QString& item);
// The arrows and Enter run the item of the menu that has just popped up.
void runMenuItem(QMenu* expected, const QString& text);

// Arranging, not typing: the window shown and active, the keyboard on a cell.
void activate(QWidget* window);
void focusCell(fpSpread* grid, int col, int row);

}  // namespace KeyboardUser
