#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

// The date texts a date cell reads and writes: month first, "/" between,
// two- or four-digit year. A two-digit year 90-99 is 1990-1999, 00-89 is
// 2000-2089 (the service-date rule).
namespace grid::DateText {

QDate parse(QStringView text);       // invalid when it is not such a date
QString shortForm(const QDate& d);   // "06/12/05"
QString longForm(const QDate& d);    // "06/12/2005"
int widenYear(int twoDigitYear);     // 05 -> 2005, 95 -> 1995

}  // namespace grid::DateText
