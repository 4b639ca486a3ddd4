// The grid's speed goals:
// - filling and showing a 10,000-row, 6-column grid: under 100 ms;
// - saving and loading a 20-sheet chart (37 x 42, formatted): under 50 ms each;
// - sorting 10,000 rows by a date column: under 30 ms.
#include "platform/grid/SnapshotFile.h"
#include "platform/grid/fpSpread.h"

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace grid;

namespace {

void FillAndShow10000Rows(benchmark::State& state)
{
    for (auto _ : state) {
        fpSpread grid;
        grid.resize(900, 700);
        grid.setMaxCols(6);
        grid.setMaxRows(0);
        grid.setColWidth(5, 12);
        grid.setCellTypeDate(5, -1, 5, -1, DateYear::TwoDigit, QDate(1990, 1, 1), QDate(2100, 12, 31));
        grid.setColHidden(1, true);
        const QDate first(2000, 1, 1);
        for (int r = 1; r <= 10000; ++r) {
            grid.setMaxRows(r);
            grid.setText(1, r, QString::number(r));
            grid.setText(2, r, QStringLiteral("Song title number %1").arg(r));
            grid.setText(3, r, QStringLiteral("Artist %1").arg(r % 97));
            grid.setText(4, r, QStringLiteral("G"));
            grid.setText(5, r, first.addDays(r * 7 % 9000).toString(QStringLiteral("MM/dd/yyyy")));
            grid.setText(6, r, QStringLiteral("Current"));
        }
        grid.show();
        QApplication::processEvents();
        grid.repaint();
        benchmark::DoNotOptimize(grid.text(2, 10000));
    }
}
BENCHMARK(FillAndShow10000Rows)->Unit(benchmark::kMillisecond)->UseRealTime();

void chart(GridModel& m)
{
    m.setSheetCount(20);
    for (int s = 1; s <= 20; ++s) {
        m.setSheet(s);
        m.setMaxCols(37);
        m.setMaxRows(42);
        m.setColWidth(-1, 2.5);
        m.setRowHeight(-1, 14.88);
        m.setFont(-1, -1, -1, -1, QStringLiteral("Arial"), 10);
        m.setBold(-1, -1, -1, -1, true);
        m.setAlignment(-1, -1, -1, -1, HAlign::Center);
        for (int r = 1; r <= 3; ++r)
            m.addCellSpan(1, r, 37, 1);
        for (int r = 6; r <= 42; r += 2) {
            m.addCellSpan(1, r, 37, 1);
            m.setText(1, r, QStringLiteral("Amazing grace how sweet the sound that saved a wretch like me %1").arg(r));
        }
        for (int r = 5; r <= 41; r += 2) {
            m.setAlignment(1, r, 37, r, HAlign::Left);
            for (int c = 1; c <= 37; c += 4)
                m.setText(c, r, QStringLiteral("G/B"));
        }
        m.setText(1, 1, QStringLiteral("Page %1").arg(s));
        m.setBackColor(1, 5, 37, 5, qRgb(255, 255, 180));
    }
}

void SaveChartOf20Sheets(benchmark::State& state)
{
    QTemporaryDir dir;
    GridModel m;
    chart(m);
    const QString path = dir.filePath(QStringLiteral("chart.qvs"));
    for (auto _ : state)
        benchmark::DoNotOptimize(SnapshotFile::save(m, path));
}
BENCHMARK(SaveChartOf20Sheets)->Unit(benchmark::kMillisecond)->UseRealTime();

void LoadChartOf20Sheets(benchmark::State& state)
{
    QTemporaryDir dir;
    GridModel m;
    chart(m);
    const QString path = dir.filePath(QStringLiteral("chart.qvs"));
    SnapshotFile::save(m, path);
    for (auto _ : state) {
        GridModel target;
        if (!SnapshotFile::load(target, path)) {
            state.SkipWithError("load failed");
            break;
        }
    }
}
BENCHMARK(LoadChartOf20Sheets)->Unit(benchmark::kMillisecond)->UseRealTime();

void Sort10000RowsByDate(benchmark::State& state)
{
    GridModel m;
    m.setMaxCols(6);
    m.setMaxRows(10000);
    m.setCellTypeDate(5, -1, 5, -1);
    const QDate first(1995, 1, 1);
    for (int r = 1; r <= 10000; ++r) {
        m.setText(2, r, QStringLiteral("Song %1").arg(r));
        m.setText(5, r, first.addDays((r * 7919) % 11000).toString(QStringLiteral("MM/dd/yyyy")));
    }
    bool ascending = true;
    for (auto _ : state) {
        m.sortRows(-1, -1, -1, -1, {SortKey{5, ascending ? SortOrder::Ascending : SortOrder::Descending}});
        ascending = !ascending;
    }
}
BENCHMARK(Sort10000RowsByDate)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
