#include "team/WeekLists.h"

#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "team/ScheduleLayout.h"

#include <QHash>

#include <algorithm>

namespace WeekLists {

namespace {

struct RosterRow {
    QStringList entries;  // role, then role2 and role3 when given
    QString vDays;
    QString excludeScheduling;
};

std::vector<RosterRow> readRoster(const db::Connection& db)
{
    std::vector<RosterRow> roster;
    for (db::Recordset rs = db.query(QStringLiteral(
             "SELECT fName, lName, role, role2, role3, vDays, excludeScheduling FROM personell "
             "ORDER BY role COLLATE NOCASE, ID"));
         !rs.atEnd(); rs.next()) {
        RosterRow row;
        const QString first = rs.text(0), last = rs.text(1);
        row.entries << entry(rs.text(2), first, last);
        for (int c : {3, 4})
            if (!rs.text(c).isEmpty())
                row.entries << entry(rs.text(c), first, last);
        row.vDays = rs.text(5);
        row.excludeScheduling = rs.text(6);
        roster.push_back(std::move(row));
    }
    return roster;
}

struct WeekList {
    QString items;
    int maxDrop = 0;
};

WeekList listFor(const std::vector<RosterRow>& roster, const QString& dateText)
{
    QStringList entries;
    for (const RosterRow& person : roster)
        if (isAvailable(dateText, person.vDays, person.excludeScheduling))
            entries << person.entries;
    // The grid's own order for a sorted column: without regard to case, equal entries as they came.
    std::stable_sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) {
        return grid::compareCellTexts(grid::CellType::Plain, a, b) < 0;
    });
    return {itemList(entries), maxDrop(int(entries.size()))};
}

}  // namespace

QString entry(const QString& role, const QString& firstName, const QString& lastName)
{
    return role + QLatin1Char(':') + firstName + QLatin1Char(' ') + lastName;
}

bool isAvailable(const QString& dateText, const QString& vDays, const QString& excludeScheduling)
{
    const bool onVacation = !vDays.isEmpty() && vDays.contains(dateText);
    return !onVacation && excludeScheduling == QLatin1String("0");
}

QString itemList(const QStringList& sortedEntries)
{
    QString items;
    for (const QString& e : sortedEntries)
        items += e + QLatin1Char('\t');
    return items;
}

int maxDrop(int entries)
{
    return entries > 24 ? 25 : entries;
}

void build(const db::Connection& db, grid::GridModel& schedule)
{
    using namespace ScheduleLayout;
    const std::vector<RosterRow> roster = readRoster(db);
    const int positions = blockPositions(schedule);
    // Weeks with the same date text (every undated position) share one list.
    QHash<QString, WeekList> lists;
    std::vector<std::pair<int, QString>> dated;
    dated.reserve(size_t(positions));
    for (int k = 0; k < positions; ++k) {
        const int row = dateRow(k);
        const QString date = weekDateText(schedule, row);
        auto found = lists.find(date);
        if (found == lists.end())
            found = lists.insert(date, listFor(roster, date));
        schedule.setCellTypeCombo(colTeam, row, colTeam, lastWeekRow(k), found->items, found->maxDrop);
        dated.emplace_back(row, date);
    }
    writeTitles(db, schedule, dated);
}

void writeTitles(const db::Connection& db, grid::GridModel& schedule,
                 const std::vector<std::pair<int, QString>>& rowsAndDates)
{
    QStringList dates;
    for (const auto& [row, date] : rowsAndDates)
        if (!dates.contains(date))
            dates << date;
    if (dates.isEmpty())
        return;

    // One query for all the dates (in pieces only past SQLite's parameter limit).
    QHash<QString, QStringList> titles;
    constexpr int perQuery = 500;
    for (qsizetype first = 0; first < dates.size(); first += perQuery) {
        const QStringList part = dates.mid(first, perQuery);
        QString marks = QStringLiteral("?");
        for (qsizetype i = 1; i < part.size(); ++i)
            marks += QStringLiteral(", ?");
        QVariantList params;
        for (const QString& d : part)
            params << d;
        db.forEachRow(QStringLiteral("SELECT title, played_date FROM played_on WHERE played_date IN (") + marks +
                          QStringLiteral(") ORDER BY played_date, ID"),
                      params, [&](const db::RowView& row) { titles[row.text(1)] << row.text(0); });
    }

    for (const auto& [row, date] : rowsAndDates) {
        const QStringList played = titles.value(date);
        // A week has 15 rows; later titles of a crowded date are left out rather than written into the next week.
        const int count = std::min<int>(int(played.size()), ScheduleLayout::kWeekRows);
        for (int n = 0; n < count; ++n)
            schedule.setText(ScheduleLayout::colSetList, row + n, played[n]);
    }
}

}  // namespace WeekLists
