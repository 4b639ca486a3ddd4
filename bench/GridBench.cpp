// The grid's speed goals:
// - filling and showing a 10,000-row, 6-column grid: under 100 ms;
// - saving and loading a 20-sheet chart (37 x 42, formatted): under 50 ms each;
// - sorting 10,000 rows by a date column: under 30 ms;
// - loading any grid file within the size limit: well under a second.
#include "BenchApp.h"

#include "platform/grid/SnapshotFile.h"
#include "platform/grid/fpSpread.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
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

// Large grid files, each loaded beside the bare read of the same file:
// 0 = 100,000 spans (over 2 s before spans were added in one sweep);
// 1 = a 1,024-column sheet with one empty formatted cell on each of 30,000 rows;
// 2 = about 15 MB of texts, near the loader's size limit.
QString largeSnapshot(int kind)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large%1.qvs").arg(kind));
    if (QFile::exists(path))
        return path;
    GridModel m;
    if (kind == 0) {
        GridModel::State s;
        s.sheets.push_back(std::make_unique<Sheet>(kMaxCols, 200));
        for (int i = 0; i < 100000; ++i)
            s.sheets.back()->spansMut().push_back(Span{1 + 2 * (i % 512), 1 + i / 512, 2, 1});
        m.swapState(s);
    } else if (kind == 1) {
        m.setMaxCols(kMaxCols);
        m.setMaxRows(30000);
        m.setBold(kMaxCols, 1, kMaxCols, 30000, true);
    } else {
        m.setMaxCols(30);
        m.setMaxRows(14000);
        for (int r = 1; r <= 14000; ++r)
            for (int c = 1; c <= 30; ++c)
                m.setText(c, r, QStringLiteral("Amazing grace %1").arg(r));
    }
    SnapshotFile::save(m, path);
    return path;
}

void ReadLargeSnapshotFileAlone(benchmark::State& state)
{
    const QString path = largeSnapshot(int(state.range(0)));
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll());
    }
    state.counters["MB"] = double(QFileInfo(path).size()) / (1024 * 1024);
}
BENCHMARK(ReadLargeSnapshotFileAlone)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

void LoadLargeSnapshot(benchmark::State& state)
{
    const QString path = largeSnapshot(int(state.range(0)));
    for (auto _ : state) {
        GridModel target;
        QString error;
        if (!SnapshotFile::load(target, path, &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
    }
    state.counters["MB"] = double(QFileInfo(path).size()) / (1024 * 1024);
}
BENCHMARK(LoadLargeSnapshot)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    BenchApp app(argc, argv);
    return app.run();
}
