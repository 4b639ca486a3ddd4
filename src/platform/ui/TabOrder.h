#pragma once

#include <initializer_list>

class QWidget;

namespace TabOrder {

// Tab moves through the widgets in the order given, as the window shows them
// from top left to bottom right. Tab passes over hidden or disabled ones, so
// panels shown later keep their place in the order given here.
void set(std::initializer_list<QWidget*> order);

}  // namespace TabOrder
