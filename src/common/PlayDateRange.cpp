/*
 * Builds the SQL range condition on stored play dates with its bound day numbers, and checks
 * single texts against the same range in C++.
 */
#include "common/PlayDateRange.h"

#include "common/ServiceDate.h"

namespace {

int dayNumber(const QDate& date)
{
    // 7 March 2026 gives 20260307; an invalid date gives 0.
    return date.isValid() ? date.year() * 10000 + date.month() * 100 + date.day() : 0;
}

}  // namespace

PlayDateRange::PlayDateRange(const QDate& from, const QDate& to) : from_(dayNumber(from)), to_(dayNumber(to))
{
}

PlayDateRange PlayDateRange::year(int year)
{
    return PlayDateRange(QDate(year, 1, 1), QDate(year, 12, 31));
}

QString PlayDateRange::dayExpression()
{
    return QStringLiteral(
        "(CASE WHEN played_date GLOB '[0-9][0-9]/[0-9][0-9]/[0-9][0-9]' "
        "THEN CASE WHEN substr(played_date, 7, 2) >= '90' THEN '19' ELSE '20' END "
        "|| substr(played_date, 7, 2) || substr(played_date, 1, 2) || substr(played_date, 4, 2) END)");
}

QString PlayDateRange::condition()
{
    const QString day = dayExpression();
    // The IS NULL branch keeps rows whose text is not "mm/dd/yy", so that contains() can judge
    // them.
    return QStringLiteral("(%1 BETWEEN ? AND ? OR %1 IS NULL)").arg(day);
}

QVariantList PlayDateRange::params() const
{
    return {QString::number(from_), QString::number(to_)};
}

bool PlayDateRange::contains(QUtf8StringView stored) const
{
    const int day = ServiceDate::dayNumber(stored);
    return day != 0 && from_ <= day && day <= to_;
}
