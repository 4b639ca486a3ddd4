#include "team/WeekLists.h"

#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "team/ScheduleLayout.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>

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

// Runs head + "?, ?, ..." + tail with the values bound, in pieces only past SQLite's parameter limit.
void forEachRowIn(const db::Connection& db, const QString& head, const QStringList& values, const QString& tail,
                  const std::function<void(const db::RowView&)>& onRow)
{
    constexpr int perQuery = 500;
    for (qsizetype first = 0; first < values.size(); first += perQuery) {
        const QStringList part = values.mid(first, perQuery);
        QString marks = QStringLiteral("?");
        for (qsizetype i = 1; i < part.size(); ++i)
            marks += QStringLiteral(", ?");
        QVariantList params;
        for (const QString& v : part)
            params << v;
        db.forEachRow(head + marks + tail, params, onRow);
    }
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

    // One query for all the dates.
    QHash<QString, QStringList> titles;
    forEachRowIn(db, QStringLiteral("SELECT title, played_date FROM played_on WHERE played_date IN ("), dates,
                 QStringLiteral(") ORDER BY played_date, ID"),
                 [&](const db::RowView& row) { titles[row.text(1)] << row.text(0); });

    using namespace ScheduleLayout;
    // A row's titles go from it down to the end of its week, 15 rows at most: later titles of a crowded date
    // are left out rather than written onto the next week's header row.
    const auto lastTitleRow = [](int row) { return std::min(row + kWeekRows - 1, weekEndRow(row)); };
    // The rooms about to be written. The title row and the row under it are not a week's.
    std::vector<std::pair<int, int>> rooms;
    for (const auto& [row, date] : rowsAndDates)
        if (titles.contains(date))
            rooms.emplace_back(std::max(row, kFirstHeaderRow), lastTitleRow(row));

    // A set saved again with fewer songs leaves titles that no play backs, so the titles in those rooms are
    // emptied; what the user typed there stays. A title is one played on these dates or one of the library's.
    QSet<QString> knownTitles;
    for (const QStringList& played : std::as_const(titles))
        for (const QString& t : played)
            knownTitles.insert(t);
    QSet<QString> others;
    for (const auto& [first, last] : rooms)
        for (int r = first; r <= last; ++r) {
            const QString t = schedule.text(colSetList, r);
            if (!t.isEmpty() && !knownTitles.contains(t))
                others.insert(t);
        }
    // Exact, as the titles index compares.
    forEachRowIn(db, QStringLiteral("SELECT title FROM songs WHERE title IN ("), others.values(), QStringLiteral(")"),
                 [&](const db::RowView& row) { knownTitles.insert(row.text(0)); });

    // All of it before any title goes in: a dated row inside another's room would otherwise erase titles
    // just written there.
    for (const auto& [first, last] : rooms)
        for (int r = first; r <= last; ++r)
            if (knownTitles.contains(schedule.text(colSetList, r)))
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
