/*
 * Records a set's titles as the plays of one service date. recordSetPlays normalises the date,
 * drops empty and repeated titles, and counts how many stored plays of the date already carry one
 * of them. At the threshold it stops. Otherwise, after an optional confirm, it replaces the date's
 * plays inside one transaction. Titles that match no song are left out without error.
 */
#include "sets/SetPlays.h"

#include "common/ServiceDate.h"
#include "platform/core/Failure.h"
#include "platform/db/Connection.h"

#include <QSet>

namespace {

// The titles in order with every exact repeat and every empty text left out.
QStringList distinctTitles(const QStringList& titles)
{
    QStringList kept;
    QSet<QString> seen;
    for (const QString& title : titles) {
        if (title.isEmpty() || seen.contains(title))
            continue;
        seen.insert(title);
        kept << title;
    }
    return kept;
}

// The first song of that title in stored order, or 0.
qint64 songIdOf(const db::Connection& connection, const QString& title)
{
    db::Recordset rs =
        connection.query(QStringLiteral("SELECT ID FROM songs WHERE title = ? ORDER BY ID LIMIT 1"), {title});
    // Callers treat 0 as no song of that title.
    return rs.atEnd() ? 0 : rs.number(0);
}

}  // namespace

bool hasKnownTitle(const db::Connection& connection, const QStringList& titles)
{
    // Stops at the first title found; each title costs at most one query.
    for (const QString& title : titles)
        if (!title.isEmpty() && songIdOf(connection, title) != 0)
            return true;
    return false;
}

SetPlaysResult recordSetPlays(db::Connection& connection, const QString& serviceDate,
                              const QStringList& titles, const std::function<bool()>& confirm)
{
    const QString date = ServiceDate::normalise(serviceDate);
    if (date.isEmpty())
        throw Failure(Failure::DatabaseError,
                      QStringLiteral("\"%1\" is not a date; no plays were recorded.").arg(serviceDate));

    const QStringList distinct = distinctTitles(titles);
    const QSet<QString> wanted(distinct.cbegin(), distinct.cend());

    // Each stored row counts, so two plays of one title on the date count twice.
    int existing = 0;
    for (db::Recordset rs =
             connection.query(QStringLiteral("SELECT title FROM played_on WHERE played_date = ?"), {date});
         !rs.atEnd(); rs.next())
        if (wanted.contains(rs.text(0)))
            ++existing;
    // With 23 or more matching plays already stored, it returns before confirm is asked or
    // anything is written.
    if (existing >= kRecordedPlaysThreshold)
        return SetPlaysResult::AlreadyRecorded;

    if (confirm && !confirm())
        return SetPlaysResult::Declined;

    db::Connection::Transaction transaction(connection);
    // Every play of the date is removed, including those whose titles are not in the set.
    connection.execute(QStringLiteral("DELETE FROM played_on WHERE played_date = ?"), {date});
    for (const QString& title : distinct) {
        // A title with no song writes nothing.
        const qint64 id = songIdOf(connection, title);
        if (id != 0)
            connection.execute(
                QStringLiteral("INSERT INTO played_on (title, played_date, songID) VALUES (?, ?, ?)"),
                {title, date, id});
    }
    transaction.commit();
    return SetPlaysResult::Recorded;
}
