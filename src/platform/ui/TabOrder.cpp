/*
 * Chains QWidget::setTabOrder over each neighbouring pair, so one list sets the whole Tab
 * sequence.
 */
#include "platform/ui/TabOrder.h"

#include <QWidget>

namespace TabOrder {

void set(std::initializer_list<QWidget*> order)
{
    QWidget* previous = nullptr;
    for (QWidget* widget : order) {
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

}  // namespace TabOrder
