#include "team/SchedulePlayers.h"

#include "common/ServiceDate.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "team/ScheduleLayout.h"

#include <algorithm>

namespace SchedulePlayers {

void finalize(db::Connection& db, const grid::GridModel& schedule)
{
    using namespace ScheduleLayout;
    const QString label = teamLabel();
    db::Connection::Transaction transaction(db);
    const int last = schedule.lastDataRow();
    for (int r = kFirstHeaderRow; r <= last; ++r) {
        const QDate date = dateInRow(schedule, r);
        if (!date.isValid())
            continue;
        const QString pdate = ServiceDate::format(date);
        db.execute(QStringLiteral("DELETE FROM schedule WHERE pdate = ?"), {pdate});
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
