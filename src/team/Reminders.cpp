/*
 * Turns the special_music table into notes on the schedule. readPerformances keeps the rows marked
 * "Yes" whose date and interval can be read. reminderFor decides, week by week, whether a
 * performance gives a rehearse or a perform text. place writes that text into the week's first
 * empty notes cell unless the week already shows it. write runs these steps over each block's date
 * row.
 */
#include "team/Reminders.h"

#include "common/ServiceDate.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "team/ScheduleLayout.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

namespace Reminders {

bool isWholeNumberOfWeeks(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text.trimmed()).hasMatch();
}

namespace {

QDate sundayOnOrBefore(const QDate& date)
{
    // Qt's dayOfWeek % 7 gives Sunday 0 through Saturday 6. A Wednesday (3), for example, steps
    // back three days to its Sunday.
    return date.addDays(-(date.dayOfWeek() % 7));  // Qt: Monday 1 ... Sunday 7
}

struct Performance {
    QString songName;
    QDate playDate;
    int interval = 0;
};

std::vector<Performance> readPerformances(const db::Connection& db)
{
    std::vector<Performance> performances;
    for (db::Recordset rs = db.query(QStringLiteral(
             "SELECT song_name, play_date, remind_schedule, remind_interval FROM special_music ORDER BY ID"));
         !rs.atEnd(); rs.next()) {
        // Only the exact text "Yes" asks for reminders; any other value skips the row.
        if (rs.text(2) != QLatin1String("Yes"))
            continue;
        const QString weeks = rs.text(3);
        bool whole = false;
        // toInt fails when the digits overflow an int. "99999999999" fails here but still matches
        // the digit pattern below, so it becomes the largest int.
        int interval = weeks.trimmed().toInt(&whole);
        // A run of digits too long for an int covers every week before the performance.
        if (!whole && isWholeNumberOfWeeks(weeks)) {
            interval = std::numeric_limits<int>::max();
            whole = true;
        }
        const QDate playDate = ServiceDate::parse(rs.text(1));
        if (!whole || !playDate.isValid())
            continue;  // nothing to compare with
        performances.push_back({rs.text(0), playDate, interval});
    }
    return performances;
}

void place(grid::GridModel& schedule, int dateRow, const QString& reminder)
{
    using namespace ScheduleLayout;
    // The week's rows are clipped to the grid. For the first block, dateRow 4 gives rows 4 to 18.
    const int last = std::min(dateRow + kWeekRows - 1, schedule.maxRows());
    int free = 0;
    for (int r = dateRow; r <= last; ++r) {
        const QString notes = schedule.text(colNotes, r);
        // The whole week is checked for the same text before anything is written, so running write
        // again adds no duplicates.
        if (notes == reminder)
            return;
        if (free == 0 && notes.isEmpty())
            free = r;
    }
    if (free != 0)
        schedule.setText(colNotes, free, reminder);
}

}  // namespace

int weeksBetween(const QDate& a, const QDate& b)
{
    // Compares the Sundays that start the two weeks. Two dates in the same week give 0, and a
    // Saturday and the Sunday right after it give 1.
    return int(std::abs(sundayOnOrBefore(a).daysTo(sundayOnOrBefore(b)))) / 7;
}

QString reminderFor(const QDate& weekDate, const QDate& playDate, int interval, const QString& songName)
{
    if (playDate < weekDate)
        return QString();
    const int weeks = weeksBetween(weekDate, playDate);
    // With interval 2, the two weeks before the performance week get "Rehearse". An interval of 0
    // never gives one.
    if (weeks > 0 && weeks <= interval)
        return QStringLiteral("Rehearse ") + songName;
    // Applies only when the week's date is the play date itself. A performance later in the same
    // week gives nothing here.
    if (weekDate == playDate)
        return QStringLiteral("Perform ") + songName;
    return QString();
}

void write(const db::Connection& db, grid::GridModel& schedule)
{
    using namespace ScheduleLayout;
    const std::vector<Performance> performances = readPerformances(db);
    if (performances.empty())
        return;
    // Visits the date rows 4, 20, 36 and so on, up to the grid's last row.
    for (int row = dateRow(0); row <= schedule.maxRows(); row += kBlockRows) {
        const QDate weekDate = dateInRow(schedule, row);
        if (!weekDate.isValid())
            continue;
        for (const Performance& p : performances) {
            const QString reminder = reminderFor(weekDate, p.playDate, p.interval, p.songName);
            if (!reminder.isEmpty())
                place(schedule, row, reminder);
        }
    }
}

}  // namespace Reminders
