#pragma once

#include "platform/grid/fpSpread.h"
#include "shell/WindowRegistry.h"
#include "support/ProgramFolderFixture.h"
#include "team/ScheduleLayout.h"
#include "team/frmSchedule.h"

#include <QDate>
#include <QStringList>

// A fresh program folder with the scheduling window at hand.
class ScheduleFixture : public ProgramFolderFixture {
protected:
    struct Person {
        QString first, last, role, role2, role3;
        QString vDays;
        QString exclude = "0";
    };

    void addPerson(const Person& p)
    {
        exec("INSERT INTO personell (fName, lName, role, role2, role3, vDays, excludeScheduling) "
             "VALUES (?, ?, ?, ?, ?, ?, ?)",
             {p.first, p.last, p.role, p.role2, p.role3, p.vDays, p.exclude});
    }
    void addPlay(const QString& title, const QString& date)
    {
        exec("INSERT INTO played_on (title, played_date, songID) VALUES (?, ?, 0)", {title, date});
    }

    // Songs of the library, by title alone.
    void addSongs(const QStringList& titles)
    {
        for (const QString& t : titles)
            exec("INSERT INTO songs (title) VALUES (?)", {t});
    }

    frmSchedule* open()
    {
        frmSchedule* w = WindowRegistry::instance().open<frmSchedule>();
        w->place();
        w->showChild();
        return w;
    }

    // "New" with a start date ("mm/dd/yy") and a number of weeks.
    static void layOut(frmSchedule* w, const QString& start, const QString& weeks)
    {
        w->fpPickDate->setText(1, 1, start);
        w->fpPickDate->setText(2, 1, weeks);
        w->cmdLoadDates_Click();
    }

    static QString text(frmSchedule* w, int col, int row) { return w->fpSchedule->text(col, row); }
    static void put(frmSchedule* w, int col, int row, const QString& t) { w->fpSchedule->setText(col, row, t); }
    // Column 4 of rows first..last.
    static QStringList team(frmSchedule* w, int first, int last)
    {
        QStringList texts;
        for (int r = first; r <= last; ++r)
            texts << w->fpSchedule->text(ScheduleLayout::colTeam, r);
        return texts;
    }
    // Every text of the grid, row by row, for comparing whole grids.
    static QStringList allTexts(const fpSpread& grid)
    {
        QStringList texts;
        for (int r = 1; r <= grid.maxRows(); ++r)
            for (int c = 1; c <= grid.maxCols(); ++c)
                texts << grid.text(c, r);
        return texts;
    }
    // What the user's typing does: the text goes in through the view's model.
    static void type(fpSpread* grid, int col, int row, const QString& t)
    {
        grid->model()->setData(grid->model()->index(row - 1, col - 1), t, Qt::EditRole);
    }
};
