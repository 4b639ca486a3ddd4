#pragma once

#include <QDate>

// Today's date, settable by tests so that "tomorrow" and "today" are fixed.
namespace Clock {

QDate today();
void setToday(const QDate& date);  // an invalid date returns to the system clock

}  // namespace Clock
