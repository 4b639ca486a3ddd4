#pragma once

#include <QDate>
#include <QString>
#include <QUtf8StringView>
#include <QVariantList>

// The plays of a range of days, both ends included. Stored play dates are
// "mm/dd/yy" text, whose text order is not time order; the delivered database
// indexes them by an expression that turns the text into a sortable day
// (yyyymmdd, 90-99 as 19xx, 00-89 as 20xx), and the condition here uses that
// same expression so that a range reads only its own plays. A database
// without the index gives the same rows, only slower.
class PlayDateRange {
public:
    PlayDateRange(const QDate& from, const QDate& to);
    static PlayDateRange year(int year);

    // The stored played_date as yyyymmdd text, null when the text is not of
    // the form "mm/dd/yy". Written exactly as in the index of db1.sql.
    static QString dayExpression();

    // A condition on played_on's played_date with two placeholders (bound by
    // params()) that every play of the range meets. It also lets through texts
    // of another form and impossible days (02/30/24): contains() decides.
    static QString condition();
    QVariantList params() const;

    // Whether a stored text is read by the service-date helper as a day of the range.
    bool contains(QUtf8StringView stored) const;

private:
    int from_;  // yyyymmdd
    int to_;
};
