#include "team/SchedulePlayers.h"

#include "common/ServiceDate.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "team/ScheduleLayout.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <utility>
#include <vector>

namespace SchedulePlayers {

void finalize(db::Connection& db, const grid::GridModel& schedule)
{
    using namespace ScheduleLayout;
    const QString label = teamLabel();
    // The dated rows in order, and for each date the last of them: a later week
    // of the same date replaces an earlier one's picks.
    std::vector<std::pair<int, QString>> weeks;
    QHash<QString, int> lastWeekOf;
    const int last = schedule.lastDataRow();
    for (int r = kFirstHeaderRow; r <= last; ++r) {
        const QDate date = dateInRow(schedule, r);
        if (!date.isValid())
            continue;
        const QString pdate = ServiceDate::format(date);
        lastWeekOf.insert(pdate, int(weeks.size()));
        weeks.emplace_back(r, pdate);
    }
    if (weeks.empty())
        return;

    db::Connection::Transaction transaction(db);
    // One delete over all the dates: `pdate` has no index, and a delete per date
    // would read the whole table once for each of them.
    QJsonArray dates;
    for (auto d = lastWeekOf.keyBegin(); d != lastWeekOf.keyEnd(); ++d)
        dates.append(*d);
    db.execute(QStringLiteral("DELETE FROM schedule WHERE pdate IN (SELECT value FROM json_each(?))"),
               {QString::fromUtf8(QJsonDocument(dates).toJson(QJsonDocument::Compact))});
    for (int w = 0; w < int(weeks.size()); ++w) {
        const auto& [r, pdate] = weeks[size_t(w)];
        if (lastWeekOf.value(pdate) != w)
            continue;
        const int lastPickRow = std::min(r + kBlockRows - 1, schedule.maxRows());
        for (int j = r; j <= lastPickRow; ++j) {
            const QString pick = schedule.text(colTeam, j);
            const qsizetype colon = pick.indexOf(QLatin1Char(':'));
            if (pick.isEmpty() || pick == label || colon < 0)
                continue;
            db.execute(QStringLiteral("INSERT INTO schedule (player, instrument, pdate) VALUES (?, ?, ?)"),
                       {pick.mid(colon + 1), pick.left(colon), pdate});
        }
    }
    transaction.commit();
}

QString proposedFileName(const QString& title)
{
    const qsizetype slash = title.indexOf(QLatin1Char('/'));
    if (slash < 2)
        return QString();
    return title.mid(slash - 2).replace(QLatin1Char('/'), QLatin1Char('_'));
}

}  // namespace SchedulePlayers
