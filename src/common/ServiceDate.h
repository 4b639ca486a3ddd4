#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <QUtf8StringView>

// Service-date text: "mm/dd/yy", month first whatever the locale. Every date
// that joins tables is stored this way; dates are compared as dates, never as
// text. A two-digit year 90-99 is 1990-1999, 00-89 is 2000-2089.
namespace ServiceDate {

// 7 March 2026 -> "03/07/26".
QString format(const QDate& date);

// 7 March 2026 -> "03/07/2026", the form a four-digit date cell shows.
QString formatLong(const QDate& date);

// Reads "m/d/yy" or "m/d/yyyy" (one or two digits for month and day, blanks
// around it ignored). Anything else, or a day that does not exist, gives an
// invalid date.
QDate parse(QStringView text);

// "6/12/2005" -> "06/12/05"; the empty text when it is not a date, or a
// date outside 1990-2089, which the service-date text cannot hold.
QString normalise(QStringView text);

bool isValid(QStringView text);

// The later of two texts by date; an invalid text counts as earlier than any date.
// Returns <0, 0, >0 like a comparison.
int compare(QStringView a, QStringView b);

int widenYear(int twoDigitYear);

// A stored date text as the number yyyymmdd, which compares as the dates do;
// 0 when it is not a date. Reads the stored bytes straight, for loads that
// go through many thousands of rows.
int dayNumber(QUtf8StringView text);
// The date a day number yyyymmdd stands for; invalid for 0 or a day that is
// not in the calendar.
QDate fromDayNumber(int day);

}  // namespace ServiceDate
