#include "common/ServiceDate.h"

namespace ServiceDate {

namespace {

// Digits only, at most maxDigits of them; -1 otherwise.
int readNumber(QStringView part, int maxDigits)
{
    if (part.isEmpty() || part.size() > maxDigits)
        return -1;
    int value = 0;
    for (QChar c : part) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

}  // namespace

int widenYear(int twoDigitYear)
{
    return twoDigitYear >= 90 ? 1900 + twoDigitYear : 2000 + twoDigitYear;
}

QString format(const QDate& date)
{
    if (!date.isValid())
        return QString();
    return QStringLiteral("%1/%2/%3")
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.year() % 100, 2, 10, QLatin1Char('0'));
}

QString formatLong(const QDate& date)
{
    if (!date.isValid())
        return QString();
    return QStringLiteral("%1/%2/%3")
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QDate parse(QStringView text)
{
    text = text.trimmed();
    const qsizetype first = text.indexOf(QLatin1Char('/'));
    if (first < 0)
        return QDate();
    const qsizetype second = text.indexOf(QLatin1Char('/'), first + 1);
    if (second < 0)
        return QDate();
    const int month = readNumber(text.first(first), 2);
    const int day = readNumber(text.sliced(first + 1, second - first - 1), 2);
    const QStringView yearText = text.sliced(second + 1);
    int year = -1;
    if (yearText.size() == 2)
        year = widenYear(readNumber(yearText, 2));
    else if (yearText.size() == 4)
        year = readNumber(yearText, 4);
    if (month < 0 || day < 0 || year < 0 || (yearText.size() == 2 && readNumber(yearText, 2) < 0))
        return QDate();
    return QDate(year, month, day);  // invalid for 02/30 and the like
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
