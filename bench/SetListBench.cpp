// The set-list window on the large library (10,000 songs, 200,000 plays):
// filling the chooser for one category with last-played dates (target under
// 100 ms) and recording a set of 8 titles (target under 20 ms).
#include "BenchApp.h"

#include "common/ServiceDate.h"
#include "platform/grid/fpSpread.h"
#include "sets/SetPlays.h"
#include "sets/frmSetList.h"
#include "shell/Module1.h"
#include "shell/WindowRegistry.h"
#include "shell/frmMDI.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

frmSetList* setList = nullptr;

void FillChooserForOneCategory(benchmark::State& state)
{
    setList->cmbCat1->setCurrentIndex(1);  // the first category after "Hymns"
    for (auto _ : state)
        setList->cmbCat1_Click();
    state.counters["rows"] = setList->fpSongList1->maxRows();
}
BENCHMARK(FillChooserForOneCategory)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void RecordSetOfEightTitles(benchmark::State& state)
{
    QStringList titles;
    for (db::Recordset rs = dbConnection.query("SELECT title FROM songs WHERE ID % 1000 = 7 ORDER BY ID LIMIT 8");
         !rs.atEnd(); rs.next())
        titles << rs.text(0);
    int week = 0;
    for (auto _ : state) {
        const QString date = ServiceDate::format(QDate(2026, 3, 8).addDays(7 * (week++ % 8)));
        recordSetPlays(dbConnection, date, titles);
    }
    state.counters["titles"] = titles.size();
}
BENCHMARK(RecordSetOfEightTitles)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    BenchMainWindow session(argc, argv);
    if (!session.ok())
        return 1;
    frmMDI* mdi = &session.mainWindow();
    mdi->cmdSetList_Click();
    setList = WindowRegistry::instance().find<frmSetList>();
    if (!setList) {
        std::fprintf(stderr, "the set-list window did not open\n");
        return 1;
    }
    return session.run();
}
