#include "common/LastPlayed.h"

#include "common/ServiceDate.h"
#include "platform/db/Connection.h"

#include <QSet>
#include <algorithm>

namespace LastPlayed {

namespace {

// Runs a query of (songID, played_date) rows. A song's plays mostly come one
// after another, so its latest is kept aside until the song changes.
QHash<qint64, QDate> latestBySong(const db::Connection& connection, const QString& sql, const QVariantList& params)
{
    QHash<qint64, QDate> latest;
    qint64 songId = 0;
    int day = 0;  // yyyymmdd
    const auto keep = [&] {
        if (day == 0)
            return;
        const QDate date = ServiceDate::fromDayNumber(day);
        QDate& slot = latest[songId];
        if (!slot.isValid() || slot < date)
            slot = date;
    };
    connection.forEachRow(sql, params, [&](const db::RowView& play) {
        const qint64 id = play.number(0);
        if (id != songId) {
            keep();
            songId = id;
            day = 0;
        }
        day = std::max(day, ServiceDate::dayNumber(play.utf8(1)));
    });
    keep();
    return latest;
}

}  // namespace

QHash<qint64, QDate> forCategories(const db::Connection& connection, const QString& c1, const QString& c2)
{
    // CROSS JOIN keeps songs as the outer loop: the category's songs first, then
    // their plays through the songID index, rather than a scan of every play.
    return latestBySong(connection,
                        QStringLiteral("SELECT p.songID, p.played_date FROM songs s CROSS JOIN played_on p "
                                       "ON p.songID = s.ID WHERE ? IN (s.cat1, s.cat2, s.cat3, s.cat4, s.cat5) "
                                       "AND (? = '' OR ? IN (s.cat1, s.cat2, s.cat3, s.cat4, s.cat5))"),
                        {c1, c2, c2});
}

bool kept(const db::Connection& connection)
{
    return connection
               .query(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN ('last_played', 'play_days', "
                                     "'last_played_insert', 'last_played_delete', 'last_played_update')"))
               .number(0) == 5;
}

QHash<qint64, QDate> forAllSongs(const db::Connection& connection)
{
    // A database made before last_played was kept reads every play instead,
    // in song order over the songID index, which carries the dates.
    if (!kept(connection))
        return latestBySong(connection, QStringLiteral("SELECT songID, played_date FROM played_on ORDER BY songID"),
                            {});

    QHash<qint64, QDate> latest;
    QList<qint64> odd;
    connection.forEachRow(QStringLiteral("SELECT songID, day, odd FROM last_played"), {},
                          [&](const db::RowView& song) {
                              const qint64 id = song.number(0);
                              const int day = int(song.number(1));
                              const QDate date = ServiceDate::fromDayNumber(day);
                              // A day the kept row cannot vouch for is read from the plays too.
                              if (song.number(2) != 0 || (day != 0 && !date.isValid()))
                                  odd << id;
                              else if (day != 0)
                                  latest.insert(id, date);
                          });
    if (odd.isEmpty())
        return latest;
    // Plays written some other way than "mm/dd/yy" are read by the one date
    // reader: for those songs every play is read here and decides alone.
    QStringList ids;
    for (qint64 id : std::as_const(odd))
        ids << QString::number(id);
    latest.insert(latestBySong(connection,
                               QStringLiteral("SELECT songID, played_date FROM played_on WHERE songID IN "
                                              "(SELECT value FROM json_each(?)) ORDER BY songID"),
                               {QLatin1Char('[') + ids.join(QLatin1Char(',')) + QLatin1Char(']')}));
    return latest;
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
