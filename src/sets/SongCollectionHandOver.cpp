/*
 * Builds the list of chart paths from a set sheet's highlighted titles and passes it to the song
 * collection window through a Qt property. fromSetSheet fills the list, receiverAvailable lets a
 * caller check for the window first, and deliver opens the window, feeds it the list and shows it.
 */
#include "sets/SongCollectionHandOver.h"

#include "platform/core/Failure.h"
#include "platform/db/Connection.h"
#include "platform/grid/fpSpread.h"
#include "sets/SetSheet.h"
#include "shell/WindowRegistry.h"

SongCollectionHandOver SongCollectionHandOver::fromSetSheet(const db::Connection& connection, const fpSpread& sheet)
{
    SongCollectionHandOver handOver;
    for (int row = 1; row <= sheet.maxRows(); ++row) {
        if (sheet.backColor(SetSheet::kTitleCol, row) == SetSheet::white)
            continue;
        db::Recordset rs = connection.query(
            QStringLiteral("SELECT fileLoco FROM songs WHERE title = ? ORDER BY ID LIMIT 1"),
            {sheet.text(SetSheet::kTitleCol, row)});
        // A title that matches no song, or a song with an empty fileLoco, adds nothing, so the
        // list can be shorter than the count of highlighted rows.
        if (!rs.atEnd() && !rs.text(0).isEmpty())
            handOver.chartPaths << rs.text(0);
    }
    return handOver;
}

bool SongCollectionHandOver::receiverAvailable()
{
    return WindowRegistry::instance().isAvailable(QString::fromLatin1(receiverWindow));
}

void SongCollectionHandOver::deliver() const
{
    ChildWindow* window = WindowRegistry::instance().open(QString::fromLatin1(receiverWindow));
    // QObject::setProperty returns false when the window declares no such property or will not
    // take the list; the window is then left unshown.
    if (!window->setProperty(receiverProperty, chartPaths))
        throw Failure(Failure::FileNotFound,
                      QStringLiteral("The song collection window cannot take the songs of the set."));
    window->showChild();
}
