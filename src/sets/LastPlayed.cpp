#include "sets/LastPlayed.h"

#include "common/ServiceDate.h"
#include "platform/db/Connection.h"

#include <QSet>
#include <algorithm>

namespace LastPlayed {

namespace {

// Reads rows of (songID, played_date). Dates repeat a lot across songs, so
// each distinct text is parsed once.
QHash<qint64, QDate> latestBySong(db::Recordset rs)
{
    QHash<qint64, QDate> latest;
    QHash<QString, QDate> parsed;
    for (; !rs.atEnd(); rs.next()) {
        const QString text = rs.text(1);
        auto found = parsed.constFind(text);
        if (found == parsed.cend())
            found = parsed.insert(text, ServiceDate::parse(text));
        const QDate date = *found;
        if (!date.isValid())
            continue;
        QDate& slot = latest[rs.number(0)];
        if (!slot.isValid() || slot < date)
            slot = date;
    }
    return latest;
}

}  // namespace

QHash<qint64, QDate> forCategories(const db::Connection& connection, const QString& c1, const QString& c2)
{
    // CROSS JOIN keeps songs as the outer loop: the category's songs first, then
    // their plays through the songID index, rather than a scan of every play.
    return latestBySong(connection.query(
        QStringLiteral("SELECT p.songID, p.played_date FROM songs s CROSS JOIN played_on p ON p.songID = s.ID "
                       "WHERE ? IN (s.cat1, s.cat2, s.cat3, s.cat4, s.cat5) "
                       "AND (? = '' OR ? IN (s.cat1, s.cat2, s.cat3, s.cat4, s.cat5))"),
        {c1, c2, c2}));
}

QHash<qint64, QDate> forAllSongs(const db::Connection& connection)
{
    return latestBySong(connection.query(QStringLiteral("SELECT songID, played_date FROM played_on")));
}

QList<QDate> playDates(const db::Connection& connection, qint64 songId, int limit)
{
    QSet<QDate> seen;
    for (db::Recordset rs = connection.query(
             QStringLiteral("SELECT played_date FROM played_on WHERE songID = ?"), {songId});
         !rs.atEnd(); rs.next()) {
        const QDate date = ServiceDate::parse(rs.text(0));
        if (date.isValid())
            seen.insert(date);
    }
    QList<QDate> dates(seen.cbegin(), seen.cend());
    std::sort(dates.begin(), dates.end(), std::greater<>());
    if (dates.size() > limit)
        dates.resize(limit);
    return dates;
}

}  // namespace LastPlayed
