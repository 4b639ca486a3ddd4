// The scheduling window with 200 people on the large library: the person list
// (target under 20 ms), Add/Update of a person with the rebuilt lists of a
// 31-week schedule (under 150 ms), compaction and the whole-schedule e-mail
// hand-over of 31 weeks (under 100 ms) and the roster print of 200 people to
// PDF (under 1 s). Each is printed beside its bare work: the SQL alone, the
// file written alone.
#include "BesideBareWork.h"
#include "BenchApp.h"

#include "email/HandOverFile.h"
#include "platform/grid/HtmlExport.h"
#include "platform/grid/fpSpread.h"
#include "shell/FailureHandler.h"
#include "shell/Module1.h"
#include "shell/WindowRegistry.h"
#include "shell/frmMDI.h"
#include "team/ScheduleLayout.h"
#include "team/ScheduleOutputs.h"
#include "team/frmSchedule.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QRadioButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

using namespace ScheduleLayout;

namespace {

// 200 rows go into personell, one schedule row each, and the grid is laid out for 31 weeks.
constexpr int kPeople = 200;
constexpr int kWeeks = 31;
// Roles cycle by index modulo 7. Person 9 gets kRoles[2], "Drums", and as one of every third
// person a second role kRoles[(9 + 2) % 7] = kRoles[4], "Vocals".
const char* const kRoles[] = {"Piano", "Bass", "Drums", "Guitar", "Vocals", "Keys", "Sound"};

// Set once in main after the scheduling window is found, before any benchmark runs; every
// benchmark dereferences it.
frmSchedule* schedule = nullptr;

// All 400 inserts run inside one transaction and take effect together at the commit.
void addPeople()
{
    db::Connection::Transaction transaction(dbConnection);
    for (int i = 0; i < kPeople; ++i) {
        // Every fifth person away on two Sundays of the schedule.
        const QString vDays = i % 5 == 0 ? QStringLiteral("03/08/26:%1/05/26").arg(4 + i % 6, 2, 10, QLatin1Char('0'))
                                         : QString();
        // Last names repeat every 50 (Last000 to Last049), so four people share each one.
        // excludeScheduling is "1" for people 0, 17, 34 and so on. For person 5 the away days read
        // "03/08/26:09/05/26", since 4 + 5 % 6 = 9.
        dbConnection.execute(
            QStringLiteral("INSERT INTO personell (fName, lName, role, role2, address, city, state, zip, phone, "
                           "email, vDays, excludeScheduling) VALUES (?, ?, ?, ?, '12 Main St', 'Springfield', "
                           "'IL', '62701', '555-0100', ?, ?, ?)"),
            {QStringLiteral("First%1").arg(i), QStringLiteral("Last%1").arg(i % 50, 3, 10, QLatin1Char('0')),
             QString::fromLatin1(kRoles[i % 7]), i % 3 == 0 ? QString::fromLatin1(kRoles[(i + 2) % 7]) : QString(),
             QStringLiteral("person%1@example.org").arg(i), vDays, i % 17 == 0 ? "1" : "0"});
        // The schedule row carries the same full name as the personell row, so the bare rename
        // statement below finds rows by that name.
        dbConnection.execute(QStringLiteral("INSERT INTO schedule (player, instrument, pdate) VALUES (?, ?, ?)"),
                             {QStringLiteral("First%1 Last%2").arg(i).arg(i % 50, 3, 10, QLatin1Char('0')),
                              QString::fromLatin1(kRoles[i % 7]), QStringLiteral("02/22/26")});
    }
    transaction.commit();
}

// A 31-week schedule with five picks and a note in every week.
void layOutSchedule()
{
    // Start date in column 1 and week count in column 2 of row 1; cmdLoadDates_Click builds the
    // week rows from them.
    schedule->fpPickDate->setText(1, 1, QStringLiteral("03/01/26"));
    schedule->fpPickDate->setText(2, 1, QString::number(kWeeks));
    schedule->cmdLoadDates_Click();
    for (int k = 0; k < kWeeks; ++k) {
        for (int p = 0; p < 5; ++p)
            schedule->fpSchedule->setText(colTeam, dateRow(k) + p, QStringLiteral("Piano:First%1 Last000").arg(p));
        schedule->fpSchedule->setText(colNotes, dateRow(k) + 1, QStringLiteral("Rehearsal Thursday 7 pm"));
    }
}

void PersonList(benchmark::State& state)
{
    for (auto _ : state)
        schedule->loadPersonList();
    // Records how many entries the combo holds after the last load, so a result can be checked
    // against the 200 people.
    state.counters["people"] = schedule->cmbPersonell->count();
}

void PersonListSqlAlone(benchmark::State& state)
{
    for (auto _ : state) {
        int rows = 0;
        // Same columns and order as the list's own read. Counting non-empty column-1 values keeps
        // the reads from being optimised away.
        for (db::Recordset rs = dbConnection.query(
                 QStringLiteral("SELECT ID, fName, lName FROM personell ORDER BY lName COLLATE NOCASE, ID"));
             !rs.atEnd(); rs.next())
            rows += rs.text(1).size() > 0;
        benchmark::DoNotOptimize(rows);
    }
}

void AddUpdatePerson(benchmark::State& state)
{
    // Person 100 is loaded once, and every iteration saves that same unchanged person, so the data
    // stay alike from one iteration to the next.
    schedule->loadPerson(100);
    for (auto _ : state)
        schedule->cmdAddPlayer_Click();
}

void AddUpdatePersonSqlAlone(benchmark::State& state)
{
    for (auto _ : state) {
        db::Connection::Transaction transaction(dbConnection);
        // The bare work writes each column and the schedule name back to its own value, so the
        // statements run without changing any data.
        db::Recordset old =
            dbConnection.query(QStringLiteral("SELECT fName, lName FROM personell WHERE ID = ?"), {100});
        dbConnection.execute(QStringLiteral("UPDATE personell SET fName = fName, lName = lName, role = role, "
                                            "vDays = vDays WHERE ID = ?"),
                             {100});
        dbConnection.execute(QStringLiteral("UPDATE schedule SET player = ? WHERE player = ?"),
                             {old.text(0) + QLatin1Char(' ') + old.text(1), old.text(0) + QLatin1Char(' ') + old.text(1)});
        transaction.commit();
    }
}

void CompactionAlone(benchmark::State& state)
{
    // Compaction changes the live grid, so its state is copied first and swapped back afterwards;
    // each iteration then compacts the same uncompacted 31 weeks. GridCopyAlone times that copy
    // and swap alone.
    grid::GridModel& grid = schedule->fpSchedule->grid();
    for (auto _ : state) {
        grid::GridModel::State kept = grid.copyState();
        ScheduleOutputs::compactRows(grid);
        grid.swapState(kept);
    }
}

// The kept copy taken and put back, without compacting.
void GridCopyAlone(benchmark::State& state)
{
    grid::GridModel& grid = schedule->fpSchedule->grid();
    for (auto _ : state) {
        grid::GridModel::State kept = grid.copyState();
        grid.swapState(kept);
    }
}

void EmailWholeSchedule(benchmark::State& state)
{
    // Selects the second e-mail option once, before timing; the reporter labels this case the
    // whole-schedule e-mail.
    schedule->optEmail[1]->setChecked(true);
    for (auto _ : state)
        schedule->emailSchedule();
}

void EmailFileWriteAlone(benchmark::State& state)
{
    grid::GridModel& grid = schedule->fpSchedule->grid();
    const QString file = HandOverFile::path();
    for (auto _ : state)
        grid::HtmlExport::write(grid.addressed(), 1, 1, 4, grid.lastDataRow(), file);
}

void RosterPrint(benchmark::State& state)
{
    for (auto _ : state)
        schedule->cmdPrintRoster_Click();
}

void RosterPrintSqlAlone(benchmark::State& state)
{
    for (auto _ : state) {
        int filled = 0;
        // One query per combo entry, by the ID stored with it: 200 people give 200 queries per
        // iteration.
        for (int i = 0; i < schedule->cmbPersonell->count(); ++i)
            for (db::Recordset rs = dbConnection.query(QStringLiteral("SELECT * FROM personell WHERE ID = ?"),
                                                       {schedule->cmbPersonell->itemData(i).toLongLong()});
                 !rs.atEnd(); rs.next())
                filled += rs.text(QStringLiteral("fName")).size() > 0;
        benchmark::DoNotOptimize(filled);
    }
}

BENCHMARK(PersonList)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();
BENCHMARK(PersonListSqlAlone)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();
BENCHMARK(AddUpdatePerson)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(AddUpdatePersonSqlAlone)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(CompactionAlone)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(GridCopyAlone)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(EmailWholeSchedule)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(EmailFileWriteAlone)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
// Printing is slow, so only three iterations.
BENCHMARK(RosterPrint)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(RosterPrintSqlAlone)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    // Prints go to PDF files in a folder of their own.
    QTemporaryDir prints;
    // Set before the session starts so that the program sees it from the outset; the folder is
    // removed when main returns.
    qputenv("QUIREVALE_PRINT_TO", prints.path().toUtf8());
    BenchMainWindow session(argc, argv);
    if (!session.ok())
        return 1;
    frmMDI* mdi = &session.mainWindow();
    // People are inserted before the scheduling window opens, and the list is loaded again once
    // the window is found.
    addPeople();
    mdi->cmdScheduling_Click();
    // Null when the click did not open the window; the benchmarks cannot run then.
    schedule = WindowRegistry::instance().find<frmSchedule>();
    if (!schedule) {
        std::fprintf(stderr, "the scheduling window did not open\n");
        return 1;
    }
    schedule->loadPersonList();
    layOutSchedule();

    // Each entry pairs a benchmark with its bare-work benchmark by name, with the target in
    // milliseconds.
    BesideBareWork reporter({
        {"person list", "PersonList", "PersonListSqlAlone", "the query alone", 20},
        {"Add/Update with 31 weeks of lists", "AddUpdatePerson", "AddUpdatePersonSqlAlone", "the statements alone",
         150},
        {"whole-schedule e-mail with compaction", "EmailWholeSchedule", "EmailFileWriteAlone",
         "the hand-over file written alone", 100},
        {"compaction on the kept copy", "CompactionAlone", "GridCopyAlone", "the copy alone", 100},
        {"roster print to PDF", "RosterPrint", "RosterPrintSqlAlone", "the reads alone", 1000},
    });
    return session.run(&reporter);
}
