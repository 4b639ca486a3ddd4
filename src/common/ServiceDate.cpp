#include "common/ServiceDate.h"

#include "platform/grid/DateText.h"

// The grid's date cells read and write the same texts; one reader serves both.
namespace ServiceDate {

int widenYear(int twoDigitYear)
{
    return grid::DateText::widenYear(twoDigitYear);
}

QString format(const QDate& date)
{
    return grid::DateText::shortForm(date);
}

QString formatLong(const QDate& date)
{
    return grid::DateText::longForm(date);
}

QDate parse(QStringView text)
{
    return grid::DateText::parse(text);
}

QString normalise(QStringView text)
{
    // 1985 or 2095 written with two digits would read back as 2085 or 1995.
    const QDate date = parse(text);
    const QString written = format(date);
    return parse(written) == date ? written : QString();
}

bool isValid(QStringView text)
{
    return parse(text).isValid();
}

int compare(QStringView a, QStringView b)
{
    const QDate da = parse(a);
    const QDate db = parse(b);
    if (!da.isValid() || !db.isValid())
        return int(da.isValid()) - int(db.isValid());
    return da < db ? -1 : (db < da ? 1 : 0);
}

}  // namespace ServiceDate
