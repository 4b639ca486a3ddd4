#pragma once

#include <QStringList>
#include <ostream>
#include <vector>

class QWidget;

// Keyboard focus as a user moves it: makes the window holding `start` active,
// puts the focus on `start`, then presses Tab `presses` times on whatever has
// the focus. The result names `start` and every widget Tab reached, in order.
QStringList tabWalk(QWidget* start, int presses);

// The same names for widgets the test expects, so both sides read alike.
QStringList namesOf(const std::vector<QWidget*>& widgets);

// A widget's object name, or its class and caption when it has none.
QString nameOf(const QWidget* widget);

// Tab, pressed from the first control on, reaches each of `controls` in turn.
void expectTabOrder(const std::vector<QWidget*>& controls);

// One row of a table of windows: its name and its controls in the order that
// Tab is to visit them.
template <class Fixture>
struct TabOrderCase {
    const char* name;
    std::vector<QWidget*> (*controls)(Fixture&);
};

template <class Fixture>
void PrintTo(const TabOrderCase<Fixture>& c, std::ostream* out)
{
    *out << c.name;
}
