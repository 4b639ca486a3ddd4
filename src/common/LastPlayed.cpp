#include "common/LastPlayed.h"

#include "common/ServiceDate.h"
#include "platform/db/Connection.h"

#include <QSet>
#include <algorithm>

namespace LastPlayed {

namespace {

// A play date as yyyymmdd, comparable as a number; 0 when it is not a date.
// The stored form "mm/dd/yy" is read here directly, being by far the most
// common; any other text goes through the service-date reader.
int dayNumber(QUtf8StringView text)
{
    const char* c = text.data();
    const auto digit = [c](int i) { return c[i] >= '0' && c[i] <= '9' ? c[i] - '0' : -1; };
    int y = 0, m = 0, d = 0;
    if (text.size() == 8 && c[2] == '/' && c[5] == '/' && digit(0) >= 0 && digit(1) >= 0 && digit(3) >= 0 &&
        digit(4) >= 0 && digit(6) >= 0 && digit(7) >= 0) {
        m = digit(0) * 10 + digit(1);
        d = digit(3) * 10 + digit(4);
        y = ServiceDate::widenYear(digit(6) * 10 + digit(7));
        if (!QDate::isValid(y, m, d))
            return 0;
    } else {
        const QDate date = ServiceDate::parse(QString::fromUtf8(c, text.size()));
        if (!date.isValid())
            return 0;
        y = date.year();
        m = date.month();
        d = date.day();
    }
    return y * 10000 + m * 100 + d;
}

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
        const QDate date(day / 10000, day / 100 % 100, day % 100);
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
        day = std::max(day, dayNumber(play.utf8(1)));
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

QHash<qint64, QDate> forAllSongs(const db::Connection& connection)
{
    // In song order over the songID index, which carries the dates.
    return latestBySong(connection, QStringLiteral("SELECT songID, played_date FROM played_on ORDER BY songID"), {});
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
