// The scheduling window on the large library (200,000 plays) with a roster of
// 200 people, each with three roles: "New" for 31 weeks with the week lists
// and set titles (target under 150 ms), "Load Past" of a 31-week schedule
// (under 100 ms) and finalizing 31 weeks (under 50 ms), each printed beside
// the bare work it cannot do without (the queries alone, the file read alone,
// the statements alone). Then a large but valid file: 8,000 rows, each with a
// date of its own and a pick, "Load Past" and finalizing it again over the
// players it wrote before; both must grow with the rows, not their square.
#include "BesideBareWork.h"
#include "BenchApp.h"

#include "common/ServiceDate.h"
#include "platform/grid/SnapshotFile.h"
#include "platform/grid/fpSpread.h"
#include "platform/ui/CommonDialog.h"
#include "shell/FailureHandler.h"
#include "shell/Module1.h"
#include "shell/WindowRegistry.h"
#include "shell/frmMDI.h"
#include "team/ScheduleLayout.h"
#include "team/SchedulePlayers.h"
#include "team/frmSchedule.h"

#include <QApplication>
#include <QDir>
#include <QSet>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

frmSchedule* schedule = nullptr;
QString scheduleFile;
QString datedRowsFile;
constexpr int kDatedRows = 8000;
const QDate firstSunday(2025, 3, 2);
constexpr int kWeeks = 31;

void addRoster()
{
    const QString roles[] = {"Piano", "Guitar", "Vocals", "Bass", "Drums", "Keys"};
    db::Connection::Transaction transaction(dbConnection);
    for (int i = 0; i < 200; ++i) {
        // Every fifth person is away on two of the weeks.
        const QString vDays = i % 5 == 0 ? ServiceDate::format(firstSunday.addDays(7 * (i % kWeeks))) + ":" +
                                               ServiceDate::format(firstSunday.addDays(7 * ((i + 3) % kWeeks)))
                                         : QString();
        dbConnection.execute("INSERT INTO personell (fName, lName, role, role2, role3, vDays, excludeScheduling) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)",
                             {QString("First%1").arg(i), QString("O'Last%1").arg(i), roles[i % 6],
                              roles[(i + 1) % 6], roles[(i + 2) % 6], vDays, i % 50 == 49 ? "1" : "0"});
    }
    transaction.commit();
}

void layOutNew()
{
    schedule->fpPickDate->setText(1, 1, ServiceDate::format(firstSunday));
    schedule->fpPickDate->setText(2, 1, QString::number(kWeeks));
    schedule->cmdLoadDates_Click();
}

// Eight picks in every week, from its own drop-down list.
void pickEightPerWeek()
{
    for (int k = 0; k < kWeeks; ++k) {
        const int row = ScheduleLayout::dateRow(k);
        const QStringList items = schedule->fpSchedule->comboItems(ScheduleLayout::colTeam, row).split('\t');
        for (int i = 0; i < 8; ++i)
            schedule->fpSchedule->setText(ScheduleLayout::colTeam, row + i, items.value(i * 7));
    }
}

void NewThirtyOneWeeks(benchmark::State& state)
{
    for (auto _ : state)
        layOutNew();
    state.counters["weeks"] = kWeeks;
}
BENCHMARK(NewThirtyOneWeeks)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// The titles played on these dates, read to the end with the week lists' query.
int titlesPlayedOn(const QVariantList& dates)
{
    QString marks = "?";
    for (qsizetype i = 1; i < dates.size(); ++i)
        marks += ", ?";
    int titles = 0;
    dbConnection.forEachRow("SELECT title, played_date FROM played_on WHERE played_date IN (" + marks +
                                ") ORDER BY played_date, ID",
                            dates, [&](const db::RowView&) { ++titles; });
    return titles;
}

// The two queries the week lists cannot do without, read to the end.
void NewQueriesAlone(benchmark::State& state)
{
    QVariantList dates;
    for (int k = 0; k < kWeeks; ++k)
        dates << ServiceDate::format(firstSunday.addDays(7 * k));
    for (auto _ : state) {
        int rows = 0;
        for (db::Recordset rs = dbConnection.query(
                 "SELECT fName, lName, role, role2, role3, vDays, excludeScheduling FROM personell "
                 "ORDER BY role COLLATE NOCASE, ID");
             !rs.atEnd(); rs.next())
            ++rows;
        rows += titlesPlayedOn(dates);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(NewQueriesAlone)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void LoadPastThirtyOneWeeks(benchmark::State& state)
{
    CommonDialogSeam::setChooser([](const CommonDialogSeam::Request&) { return QStringList{scheduleFile}; });
    for (auto _ : state)
        schedule->cmdLoadSched_Click();
    CommonDialogSeam::setChooser({});
}
BENCHMARK(LoadPastThirtyOneWeeks)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void LoadPastFileReadAlone(benchmark::State& state)
{
    for (auto _ : state) {
        grid::GridModel grid;
        benchmark::DoNotOptimize(grid::SnapshotFile::load(grid, scheduleFile));
    }
}
BENCHMARK(LoadPastFileReadAlone)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void FinalizeThirtyOneWeeks(benchmark::State& state)
{
    for (auto _ : state)
        SchedulePlayers::finalize(dbConnection, schedule->fpSchedule->grid());
    state.counters["players"] = dbConnection.query("SELECT COUNT(*) FROM schedule").number(0);
}
BENCHMARK(FinalizeThirtyOneWeeks)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();

// Players in hand written again, each run in one transaction: `deleteSql`
// once for each of `deleteArgs`, then one insert a player.
void rewritePlayers(benchmark::State& state, const char* deleteSql, const QVariantList& deleteArgs,
                    const std::vector<QVariantList>& players)
{
    for (auto _ : state) {
        db::Connection::Transaction transaction(dbConnection);
        for (const QVariant& arg : deleteArgs)
            dbConnection.execute(deleteSql, {arg});
        for (const QVariantList& p : players)
            dbConnection.execute("INSERT INTO schedule (player, instrument, pdate) VALUES (?, ?, ?)", p);
        transaction.commit();
    }
}

// The same statements with the picks already in hand.
void FinalizeStatementsAlone(benchmark::State& state)
{
    std::vector<QVariantList> rows;
    QVariantList dates;
    for (db::Recordset rs = dbConnection.query("SELECT player, instrument, pdate FROM schedule ORDER BY ID");
         !rs.atEnd(); rs.next()) {
        rows.push_back({rs.text(0), rs.text(1), rs.text(2)});
        if (!dates.contains(rs.text(2)))
            dates << rs.text(2);
    }
    rewritePlayers(state, "DELETE FROM schedule WHERE pdate = ?", dates, rows);
}
BENCHMARK(FinalizeStatementsAlone)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();

// The dated rows hold consecutive days from 1 January 2000, one a row.
QString datedRowDate(int i)
{
    return ServiceDate::format(QDate(2000, 1, 1).addDays(i));
}

// 8,000 dated rows, each with a pick.
bool writeDatedRowsFile()
{
    grid::GridModel grid;
    grid.setMaxCols(ScheduleLayout::kCols);
    grid.setMaxRows(ScheduleLayout::dateRow(0) + kDatedRows + ScheduleLayout::kBlockRows);
    for (int i = 0; i < kDatedRows; ++i) {
        const int row = ScheduleLayout::dateRow(0) + i;
        grid.setText(ScheduleLayout::colDate, row, datedRowDate(i));
        grid.setText(ScheduleLayout::colTeam, row, QString("Piano:First%1 O'Last%1").arg(i % 200));
    }
    return grid::SnapshotFile::save(grid, datedRowsFile);
}

void LoadPastDatedRows(benchmark::State& state)
{
    CommonDialogSeam::setChooser([](const CommonDialogSeam::Request&) { return QStringList{datedRowsFile}; });
    for (auto _ : state)
        schedule->cmdLoadSched_Click();
    CommonDialogSeam::setChooser({});
    state.counters["rows"] = kDatedRows;
}
BENCHMARK(LoadPastDatedRows)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The file read and the titles of the 8,000 dates read to the end, as the
// week lists read them: in pieces of 500 dates.
void LoadPastDatedRowsReadsAlone(benchmark::State& state)
{
    std::vector<QVariantList> pieces;
    for (int first = 0; first < kDatedRows; first += 500) {
        QVariantList piece;
        for (int i = first; i < std::min(first + 500, kDatedRows); ++i)
            piece << datedRowDate(i);
        pieces.push_back(piece);
    }
    for (auto _ : state) {
        grid::GridModel grid;
        benchmark::DoNotOptimize(grid::SnapshotFile::load(grid, datedRowsFile));
        int titles = 0;
        for (const QVariantList& piece : pieces)
            titles += titlesPlayedOn(piece);
        benchmark::DoNotOptimize(titles);
    }
}
BENCHMARK(LoadPastDatedRowsReadsAlone)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Each run finalizes over the players the one before wrote; the first, untimed,
// writes them.
void FinalizeDatedRows(benchmark::State& state)
{
    grid::GridModel grid;
    grid::SnapshotFile::load(grid, datedRowsFile);
    SchedulePlayers::finalize(dbConnection, grid);
    for (auto _ : state)
        SchedulePlayers::finalize(dbConnection, grid);
    state.counters["players"] = dbConnection.query("SELECT COUNT(*) FROM schedule").number(0);
}
BENCHMARK(FinalizeDatedRows)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The rows it cannot do without: the dates' players deleted and written again,
// with the picks already in hand. They are the newest rows of the table.
void FinalizeDatedRowsStatementsAlone(benchmark::State& state)
{
    QSet<QString> dates;
    for (int i = 0; i < kDatedRows; ++i)
        dates.insert(datedRowDate(i));
    std::vector<QVariantList> rows;
    qint64 lastOther = 0;
    for (db::Recordset rs = dbConnection.query("SELECT player, instrument, pdate, ID FROM schedule ORDER BY ID");
         !rs.atEnd(); rs.next()) {
        if (dates.contains(rs.text(2)))
            rows.push_back({rs.text(0), rs.text(1), rs.text(2)});
        else
            lastOther = rs.number(3);
    }
    rewritePlayers(state, "DELETE FROM schedule WHERE ID > ?", {lastOther}, rows);
    state.counters["players"] = double(rows.size());
}
BENCHMARK(FinalizeDatedRowsStatementsAlone)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    BenchMainWindow session(argc, argv);
    if (!session.ok())
        return 1;
    frmMDI* mdi = &session.mainWindow();
    addRoster();
    mdi->cmdScheduling_Click();
    schedule = WindowRegistry::instance().find<frmSchedule>();
    if (!schedule) {
        std::fprintf(stderr, "the scheduling window did not open\n");
        return 1;
    }
    layOutNew();
    pickEightPerWeek();
    scheduleFile = QDir(session.library().folder()).filePath("schedules/31 weeks.scd");
    if (!grid::SnapshotFile::save(schedule->fpSchedule->grid(), scheduleFile)) {
        std::fprintf(stderr, "the schedule file could not be written\n");
        return 1;
    }
    SchedulePlayers::finalize(dbConnection, schedule->fpSchedule->grid());
    datedRowsFile = QDir(session.library().folder()).filePath("schedules/8000 dated rows.scd");
    if (!writeDatedRowsFile()) {
        std::fprintf(stderr, "the file of dated rows could not be written\n");
        return 1;
    }

    BesideBareWork reporter({
        {"New, 31 weeks", "NewThirtyOneWeeks", "NewQueriesAlone", "the two queries alone", 150},
        {"Load Past, 31 weeks", "LoadPastThirtyOneWeeks", "LoadPastFileReadAlone", "the file read alone", 100},
        {"Finalize, 31 weeks", "FinalizeThirtyOneWeeks", "FinalizeStatementsAlone", "the statements alone", 50},
        {"Load Past, 8,000 dated rows", "LoadPastDatedRows", "LoadPastDatedRowsReadsAlone",
         "the file read and the titles query alone", 1000},
        {"Finalize again, 8,000 dated rows", "FinalizeDatedRows", "FinalizeDatedRowsStatementsAlone",
         "the statements alone", 5000},
    });
    return session.run(&reporter);
}
