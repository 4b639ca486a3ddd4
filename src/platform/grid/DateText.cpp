/*
 * Reads and writes the month-first, slash-separated dates of date cells. parse trims the text and
 * splits it at its first two slashes. It reads month and day as one or two digits and the year as
 * exactly two or four, widening a two-digit year through widenYear; QDate itself rejects an
 * impossible month or day. shortForm and longForm both write through form, which falls back to
 * QString::arg only for years outside 0-9999.
 */
#include "platform/grid/DateText.h"

namespace grid::DateText {

namespace {

// Returns -1 for an empty part, one longer than maxDigits, or any character that is not an ASCII
// digit, so callers test one sign.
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
    // Any other year length, such as three digits, leaves year at -1 and the date invalid.
    if (yearText.size() == 2) {
        const int yy = readNumber(yearText, 2);
        if (yy >= 0)
            year = widenYear(yy);
    } else if (yearText.size() == 4) {
        year = readNumber(yearText, 4);
    }
    if (month < 0 || day < 0 || year < 0)
        return QDate();
    return QDate(year, month, day);
}

int widenYear(int twoDigitYear)
{
    return twoDigitYear >= 90 ? 1900 + twoDigitYear : 2000 + twoDigitYear;
}

namespace {

// "mm/dd/yy" or "mm/dd/yyyy" without the cost of QString::arg: every date a
// date cell takes is written through here.
QString form(const QDate& d, bool fullYear)
{
    if (!d.isValid())
        return QString();
    const int year = d.year();
    if (year < 0 || year > 9999)
        return QStringLiteral("%1/%2/%3")
            .arg(d.month(), 2, 10, QLatin1Char('0'))
            .arg(d.day(), 2, 10, QLatin1Char('0'))
            .arg(fullYear ? year : year % 100, fullYear ? 4 : 2, 10, QLatin1Char('0'));
    // Ten characters hold the longest form, mm/dd/yyyy; two() writes a pair of digits, so the year
    // 2005 goes out as "20" and then "05".
    QChar out[10];
    int n = 0;
    auto two = [&](int v) {
        out[n++] = QChar(u'0' + v / 10);
        out[n++] = QChar(u'0' + v % 10);
    };
    two(d.month());
    out[n++] = QChar(u'/');
    two(d.day());
    out[n++] = QChar(u'/');
    if (fullYear)
        two(year / 100);
    two(year % 100);
    return QString(out, n);
}

}  // namespace

QString shortForm(const QDate& d)
{
    return form(d, false);
}

QString longForm(const QDate& d)
{
    return form(d, true);
}

}  // namespace grid::DateText
