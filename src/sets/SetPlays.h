#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Connection;
}

// Recording a set's songs as played on its date. Shared by "Save Set" and the
// set import; needs nothing but the database, the date and the titles.

// True when at least one of the titles names a song of the library (exact text).
bool hasKnownTitle(const db::Connection& connection, const QStringList& titles);

// At this many plays of the date already carrying the set's titles, the set
// counts as recorded and nothing is written.
constexpr int kRecordedPlaysThreshold = 23;

enum class SetPlaysResult {
    Recorded,         // the date's plays are now exactly the set's known titles
    AlreadyRecorded,  // the threshold was reached; nothing written, nothing asked
    Declined,         // confirm() said no; nothing written
};

// Replaces every play of the date by one play per distinct title that names a
// song (the first song of that title). The delete and the inserts are one
// transaction. serviceDate may be any date text ServiceDate reads ("6/12/2005");
// the plays are stored under its service-date form. A text that is not a date
// throws Failure before anything is read or written. When confirm is given it
// is asked once, after the threshold test and before anything is written.
SetPlaysResult recordSetPlays(db::Connection& connection, const QString& serviceDate,
                              const QStringList& titles,
                              const std::function<bool()>& confirm = {});
