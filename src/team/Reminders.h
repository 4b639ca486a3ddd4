#pragma once

#include <QDate>
#include <QString>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// Rehearsal and performance reminders of the special-music performances,
// written into the notes column of the schedule's weeks when it opens.
namespace Reminders {

// A reminder interval as the special-music window takes it: one or more
// digits, blanks around them allowed.
bool isWholeNumberOfWeeks(const QString& text);

// Whole weeks between the Sunday-to-Saturday weeks that hold the two dates,
// without sign.
int weeksBetween(const QDate& a, const QDate& b);

// The reminder a performance gives the week of `weekDate`: "Rehearse " and the
// song within `interval` weeks before it, "Perform " and the song on its
// date, otherwise nothing (an empty text).
QString reminderFor(const QDate& weekDate, const QDate& playDate, int interval, const QString& songName);

// For every block date row (4, 20, 36, ...) holding a date, writes the
// reminders of the `special_music` rows that ask for one into the first empty
// notes cell of the week's 15 rows; a reminder the week already shows is not
// written again, and a full week takes no more. Rows whose date or interval
// cannot be read give no reminder.
void write(const db::Connection& db, grid::GridModel& schedule);

}  // namespace Reminders
