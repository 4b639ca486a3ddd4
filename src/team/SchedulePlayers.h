#pragma once

#include <QString>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// The players list (table `schedule`): who plays on which date, as the
// finalized schedule says.
namespace SchedulePlayers {

// For every row from 3 down whose column 1 holds a date, replaces that date's
// players by the picks in column 4 of that row and the 15 below it. A pick is
// "role:name" split at the first ":"; the team label and texts without ":"
// are no picks. All dates change together or not at all.
void finalize(db::Connection& db, const grid::GridModel& schedule);

// The file name a schedule is saved under, from its title: the text from two
// characters before the first "/" on, every "/" made "_" ("01_01_06 to
// 03_26_06"); empty when the title holds no "/" or starts with one within its
// first two characters.
QString proposedFileName(const QString& title);

}  // namespace SchedulePlayers
