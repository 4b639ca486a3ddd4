#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// What each week of the schedule offers: the people available on its date as
// the drop-down list of its 15 team cells, and the titles played on that date
// in column 3.
namespace WeekLists {

// "Piano:Ann Lee": what a team cell holds and what finalizing splits again.
QString entry(const QString& role, const QString& firstName, const QString& lastName);

// A person is offered on a date unless the date text occurs within their
// vacation dates or they are excluded ("0" is the only value that offers).
// An empty date text occurs within every non-empty vDays and within no empty one.
bool isAvailable(const QString& dateText, const QString& vDays, const QString& excludeScheduling);

// How many items a drop-down shows at once: 25 at most.
int maxDrop(int entries);

// Rebuilds the drop-down lists of the team cells of every block position and
// writes each block's titles into column 3 (writeTitles). The picks stay.
// Reads the roster and the play history once each.
void build(const db::Connection& db, grid::GridModel& schedule);

// Writes the titles played on each given row's date into column 3 of that
// row and the rows below it, no further than the end of that row's week. The
// date texts are "mm/dd/yy"; titles of a date come in the order they were
// recorded. For every row whose date has plays, those of its cells that hold
// a title (of a play on the given dates, or of a song of the library) are
// emptied first; any other text there stays, and column 3 of a row whose date
// has no plays keeps what it holds.
void writeTitles(const db::Connection& db, grid::GridModel& schedule,
                 const std::vector<std::pair<int, QString>>& rowsAndDates);

}  // namespace WeekLists
