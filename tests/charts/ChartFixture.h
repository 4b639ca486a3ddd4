#pragma once

#include "charts/SheetMusic.h"
#include "platform/grid/fpSpread.h"
#include "shell/WindowRegistry.h"
#include "support/ProgramFolderFixture.h"

#include <QString>

// The chart editor opened from the main window, with helpers that write
// charts of several pages into it.
class ChartFixture : public ProgramFolderFixture {
protected:
    SheetMusic* openEditor()
    {
        mdi().resize(1100, 750);
        mdi().show();
        mdi().cmdSheetMusic_Click();
        SheetMusic* w = WindowRegistry::instance().find<SheetMusic>();
        EXPECT_NE(w, nullptr);
        return w;
    }

    // Page k holds "Title k" in row 1, "Lyric k" in row 6, the chords G in
    // (3, 5) and D/F# in (12, 39), an E in the first footer row and "Note k"
    // in the second footer row.
    static void writePages(SheetMusic* w, int pages)
    {
        while (w->fpSong->sheetCount() < pages)
            w->addPage();
        for (int page = 1; page <= pages; ++page) {
            w->fpSong->setSheet(page);
            w->fpSong->setText(1, 1, QStringLiteral("Title %1").arg(page));
            w->fpSong->setText(1, 6, QStringLiteral("Lyric %1").arg(page));
            w->fpSong->setText(3, 5, QStringLiteral("G"));
            w->fpSong->setText(12, 39, QStringLiteral("D/F#"));
            w->fpSong->setText(1, 41, QStringLiteral("E"));
            w->fpSong->setText(1, 42, QStringLiteral("Note %1").arg(page));
        }
        w->fpSong->setSheet(1);
    }

    // Turns the editor to `page`, as a click on the page's tab.
    static void turnTo(SheetMusic* w, int page)
    {
        w->fpSong->setActiveSheet(page);
        w->fpSong->setSheet(page);
    }

    static QString textOn(const fpSpread& grid, int sheet, int col, int row)
    {
        return grid.grid().sheetData(sheet).text(col, row);
    }

    qint64 addSong(const QString& title)
    {
        exec("INSERT INTO songs (title) VALUES (?)", {title});
        return scalar("SELECT MAX(ID) FROM songs").toLongLong();
    }
};
