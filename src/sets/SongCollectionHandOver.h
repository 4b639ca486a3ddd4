#pragma once

#include <QString>
#include <QStringList>

class fpSpread;
namespace db {
class Connection;
}

// What the set list hands to the song collection window: the chart paths of
// the set's highlighted titles, in set order; a song that stands twice gives
// its path twice. Kept as a list, never joined into one text: a path may hold
// any character, "|" included.
struct SongCollectionHandOver {
    QStringList chartPaths;

    // Column 2 of the set sheet, rows 1 to the row count: every cell whose
    // back colour is not white names a song by its title; the chart path of
    // the first song of that title is taken. A title that names no song, or
    // a song without a chart, gives nothing.
    static SongCollectionHandOver fromSetSheet(const db::Connection& connection, const fpSpread& sheet);

    // The receiving window and the property it takes the paths in:
    //   Q_PROPERTY(QStringList chartPaths READ ... WRITE ...)
    // kept until the next hand-over.
    static constexpr char receiverWindow[] = "frmSongCollection";
    static constexpr char receiverProperty[] = "chartPaths";

    static bool receiverAvailable();
    // Opens the receiver (loading it on first reference), passes the paths
    // and shows it. Throws Failure when the receiver cannot take them.
    void deliver() const;
};
