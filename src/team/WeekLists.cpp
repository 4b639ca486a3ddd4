#include "team/WeekLists.h"

#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "team/ScheduleLayout.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace WeekLists {

namespace {

// The roster's entries, sorted once as a sorted grid column orders them:
// without regard to case, equal entries in query order. A week's list is the
// entries of the people available that week, in this order.
struct Roster {
    struct Person {
        QString vDays;
        QString excludeScheduling;
    };
    struct Entry {
        QString text;
        int person;
    };
    std::vector<Person> people;
    std::vector<Entry> entries;
};

Roster readRoster(const db::Connection& db)
{
    Roster roster;
    for (db::Recordset rs = db.query(QStringLiteral(
             "SELECT fName, lName, role, role2, role3, vDays, excludeScheduling FROM personell "
             "ORDER BY role COLLATE NOCASE, ID"));
         !rs.atEnd(); rs.next()) {
        const int person = int(roster.people.size());
        const QString first = rs.text(0), last = rs.text(1);
        roster.entries.push_back({entry(rs.text(2), first, last), person});
        for (int c : {3, 4})
            if (!rs.text(c).isEmpty())
                roster.entries.push_back({entry(rs.text(c), first, last), person});
        roster.people.push_back({rs.text(5), rs.text(6)});
    }
    // Every entry holds a ":", so none reads as a number and the grid's order is the case-blind one.
    std::stable_sort(roster.entries.begin(), roster.entries.end(), [](const Roster::Entry& a, const Roster::Entry& b) {
        return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
    });
    return roster;
}

struct WeekList {
    QString items;
    int maxDrop = 0;
};

WeekList listFor(const Roster& roster, const QString& dateText)
{
    std::vector<char> available(roster.people.size());
    for (size_t p = 0; p < roster.people.size(); ++p)
        available[p] = isAvailable(dateText, roster.people[p].vDays, roster.people[p].excludeScheduling);
    QString items;
    int count = 0;
    for (const Roster::Entry& e : roster.entries) {
        if (!available[size_t(e.person)])
            continue;
        items += e.text;
        items += QLatin1Char('\t');
        ++count;
    }
    return {items, maxDrop(count)};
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

int maxDrop(int entries)
{
    return entries > 24 ? 25 : entries;
}

void build(const db::Connection& db, grid::GridModel& schedule)
{
    using namespace ScheduleLayout;
    const Roster roster = readRoster(db);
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
    // Each date once, in the order first met; a set keeps this linear on files of thousands of dated rows.
    QStringList dates;
    QSet<QString> seen;
    for (const auto& [row, date] : rowsAndDates)
        if (!seen.contains(date)) {
            seen.insert(date);
            dates << date;
        }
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

    using namespace ScheduleLayout;
    // A row's titles go from it down to the end of its week, 15 rows at most: later titles of a crowded date
    // are left out rather than written onto the next week's header row.
    const auto lastTitleRow = [](int row) { return std::min(row + kWeekRows - 1, weekEndRow(row)); };
    // A set saved again with fewer songs leaves titles that no play backs, so every room about to be written
    // is emptied first. All of it before any title goes in: a dated row inside another's room would otherwise
    // erase titles just written there. The title row and the row under it are not a week's.
    for (const auto& [row, date] : rowsAndDates)
        if (titles.contains(date))
            for (int r = std::max(row, kFirstHeaderRow); r <= lastTitleRow(row); ++r)
                schedule.setText(colSetList, r, QString());
    for (const auto& [row, date] : rowsAndDates) {
        const auto played = titles.constFind(date);
        if (played == titles.constEnd())
            continue;
        const int count = std::min<int>(int(played->size()), lastTitleRow(row) - row + 1);
        for (int n = 0; n < count; ++n)
            schedule.setText(colSetList, row + n, played->at(n));
    }
}

}  // namespace WeekLists
