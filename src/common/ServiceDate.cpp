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

int dayNumber(QUtf8StringView text)
{
    // The stored form "mm/dd/yy" is read here directly, being by far the most
    // common; any other text goes through the one reader.
    const char* c = text.data();
    const auto digit = [c](int i) { return c[i] >= '0' && c[i] <= '9' ? c[i] - '0' : -1; };
    int y = 0, m = 0, d = 0;
    if (text.size() == 8 && c[2] == '/' && c[5] == '/' && digit(0) >= 0 && digit(1) >= 0 && digit(3) >= 0 &&
        digit(4) >= 0 && digit(6) >= 0 && digit(7) >= 0) {
        m = digit(0) * 10 + digit(1);
        d = digit(3) * 10 + digit(4);
        y = widenYear(digit(6) * 10 + digit(7));
        if (!QDate::isValid(y, m, d))
            return 0;
    } else {
        const QDate date = parse(QString::fromUtf8(c, text.size()));
        if (!date.isValid())
            return 0;
        y = date.year();
        m = date.month();
        d = date.day();
    }
    return y * 10000 + m * 100 + d;
}

QDate fromDayNumber(int day)
{
    return QDate(day / 10000, day / 100 % 100, day % 100);
}

}  // namespace ServiceDate
