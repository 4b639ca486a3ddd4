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
    return format(parse(text));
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
