#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

namespace db {
class Connection;
}

// When songs were last played: the latest of all their play dates, read as
// dates (stored texts are month first, so their text order is not time order).
// A play date that is not a date is passed over. No call runs a query per song.
namespace LastPlayed {

// Whether the database keeps each song's latest play in last_played; one made
// before it did holds only the plays.
bool kept(const db::Connection& connection);

// Songs carrying category c1 and, when c2 is not empty, c2 as well.
QHash<qint64, QDate> forCategories(const db::Connection& connection, const QString& c1, const QString& c2);

// Every song that has plays: from the latest plays the database keeps, where it
// keeps them, else from every play.
QHash<qint64, QDate> forAllSongs(const db::Connection& connection);

// The song's distinct play dates, newest first; at most `limit` of them.
QList<QDate> playDates(const db::Connection& connection, qint64 songId, int limit);

}  // namespace LastPlayed
