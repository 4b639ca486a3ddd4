// The chart editor's speed goals, each beside the bare work it rests on:
// - Add Page: under 20 ms (bare: formatting a page of a grid model alone);
// - opening and saving a 20-page chart in the editor: under 50 ms each
//   (bare: reading or writing the file's bytes alone);
// - converting a 500-line import over as many pages as it needs: under 50 ms
//   (bare: writing the same texts into a grid model alone).
#include "BenchApp.h"

#include "charts/ChartPage.h"
#include "charts/SheetMusic.h"
#include "charts/TextImport.h"
#include "platform/core/AtomicFile.h"
#include "platform/grid/SnapshotFile.h"
#include "platform/grid/fpSpread.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Set in main before any benchmark runs; every benchmark here works on this editor window and its
// grids.
SheetMusic* editor = nullptr;
// Points at main's temporary folder, which lasts until main returns and so outlives every
// benchmark.
QTemporaryDir* folder = nullptr;

// The twenty-page chart main writes before the benchmarks run; the open, save and bare read and
// write benchmarks all start from this one file.
QString chartPath()
{
    return folder->filePath(QStringLiteral("twenty.qvs"));
}

// A chart of 20 written pages.
void writeTwentyPages(grid::GridModel& chart)
{
    // Each of the 20 sheets gets the Add Page formatting, a title at (1, 1), a chord text in
    // columns 1, 6, …, 36 of odd rows 5 to 39 (8 × 18 = 144 a page) and a lyric line in column 1
    // of even rows 6 to 40.
    chart.setSheetCount(20);
    for (int page = 1; page <= 20; ++page) {
        chart.setSheet(page);
        ChartPage::formatAddedPage(chart);
        chart.setText(1, 1, QStringLiteral("It's \"Amazing Grace\" page %1").arg(page));
        for (int row = 5; row <= 39; row += 2)
            for (int col = 1; col <= 37; col += 5)
                chart.setText(col, row, QStringLiteral("D/F#"));
        for (int row = 6; row <= 40; row += 2)
            chart.setText(1, row, QStringLiteral("Amazing grace, how sweet the sound that saved a wretch like me"));
    }
}

// Moves the active and current sheet to 1 before the count drops to 1, so neither is left on a
// sheet the cut removes.
void resetToOnePage()
{
    editor->fpSong->setActiveSheet(1);
    editor->fpSong->setSheet(1);
    editor->fpSong->setSheetCount(1);
}

void AddPage(benchmark::State& state)
{
    // Starts from one page so the added pages are counted from a known size.
    resetToOnePage();
    for (auto _ : state) {
        editor->addPage();
        // Starting from one page, the 199th add brings the count to 200, and the chart is cut back
        // to one page untimed, so rounds time adds to charts of 1 to 199 pages.
        if (editor->fpSong->sheetCount() >= 200) {
            state.PauseTiming();
            resetToOnePage();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(AddPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void AddPage_BareFormatting(benchmark::State& state)
{
    for (auto _ : state) {
        // A fresh model each round, so formatting always starts from an empty grid; building the
        // model is inside the timing.
        grid::GridModel page;
        ChartPage::formatAddedPage(page);
        benchmark::DoNotOptimize(page.maxRows());
    }
}
BENCHMARK(AddPage_BareFormatting)->Unit(benchmark::kMillisecond)->UseRealTime();

// Loads into the editor's own grid; a failed load ends the benchmark with an error.
void OpenTwentyPageChart(benchmark::State& state)
{
    for (auto _ : state) {
        if (!grid::SnapshotFile::load(editor->fpSong->grid(), chartPath())) {
            state.SkipWithError("the chart did not load");
            break;
        }
    }
}
BENCHMARK(OpenTwentyPageChart)->Unit(benchmark::kMillisecond)->UseRealTime();

void OpenTwentyPageChart_BareRead(benchmark::State& state)
{
    // Only the file's bytes, with no parsing, as the load's bare counterpart.
    for (auto _ : state) {
        QFile file(chartPath());
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll());
    }
}
BENCHMARK(OpenTwentyPageChart_BareRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void SaveTwentyPageChart(benchmark::State& state)
{
    // Reloads the twenty pages first, since AddPage and the conversion leave the editor with other
    // page counts.
    grid::SnapshotFile::load(editor->fpSong->grid(), chartPath());
    const QString path = folder->filePath(QStringLiteral("saved.qvs"));
    for (auto _ : state)
        benchmark::DoNotOptimize(grid::SnapshotFile::save(editor->fpSong->grid(), path));
}
BENCHMARK(SaveTwentyPageChart)->Unit(benchmark::kMillisecond)->UseRealTime();

void SaveTwentyPageChart_BareWrite(benchmark::State& state)
{
    QFile file(chartPath());
    file.open(QIODevice::ReadOnly);
    // Read once before the loop so only the atomic write is timed.
    const QByteArray bytes = file.readAll();
    const QString path = folder->filePath(QStringLiteral("bare.qvs"));
    for (auto _ : state)
        benchmark::DoNotOptimize(AtomicFile::write(path, bytes));
}
BENCHMARK(SaveTwentyPageChart_BareWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// 500 lines in the import grid: a title, then chord and lyric lines in turn.
void fillImport()
{
    // Minus one in every place clears the whole import grid before it is filled.
    editor->fpLoad->clearRange(-1, -1, -1, -1);
    for (int row = 1; row <= TextImport::kMaxLines; ++row) {
        // Even rows are chords and odd rows lyrics, except row 1, which is the title; each row's
        // back colour is set from its role.
        const bool chord = row % 2 == 0;
        editor->fpLoad->setText(1, row, chord ? QStringLiteral("G   D/F#   Em   C   G/B   Am7")
                                              : QStringLiteral("  Amazing grace, how sweet the sound %1  ").arg(row));
        const TextImport::Role role = row == 1 ? TextImport::Role::Title
                                      : chord  ? TextImport::Role::Chord
                                               : TextImport::Role::Lyric;
        editor->fpLoad->setBackColor(1, row, 1, row, TextImport::colorOf(role));
    }
}

void ConvertFiveHundredLineImport(benchmark::State& state)
{
    fillImport();
    for (auto _ : state) {
        // The import is filled once; each round the chart goes back to one page untimed, so every
        // conversion starts alike.
        state.PauseTiming();
        resetToOnePage();
        state.ResumeTiming();
        editor->cmdDone_Click();
    }
    // How many pages the last conversion filled.
    state.counters["pages"] = editor->fpSong->sheetCount();
}
BENCHMARK(ConvertFiveHundredLineImport)->Unit(benchmark::kMillisecond)->UseRealTime();

void ConvertFiveHundredLineImport_BareWrites(benchmark::State& state)
{
    fillImport();
    for (auto _ : state) {
        // One page's size; every chord line rewrites row 5 and every lyric line row 6, so only the
        // text writes are measured, not the layout over pages.
        grid::GridModel chart;
        chart.setMaxCols(ChartPage::kColumns);
        chart.setMaxRows(ChartPage::kRows);
        for (int row = 1; row <= TextImport::kConvertedRows; ++row) {
            const QString line = editor->fpLoad->text(1, row);
            if (row % 2 == 0) {
                int col = 0;
                for (const QString& chord : TextImport::chordsOf(line))
                    chart.setText(++col, 5, chord);
            } else {
                chart.setText(1, 6, line.trimmed());
            }
        }
        benchmark::DoNotOptimize(chart.text(1, 6));
    }
}
BENCHMARK(ConvertFiveHundredLineImport_BareWrites)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// BenchApp comes first, because it sets the platform and makes the application object that any
// widget needs.
int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    {
        grid::GridModel chart;
        writeTwentyPages(chart);
        if (!grid::SnapshotFile::save(chart, chartPath()))
            return 1;
    }
    auto window = std::make_unique<SheetMusic>();
    window->Form_Load();
    window->show();
    // Lets the shown editor handle its pending events before timing starts.
    QApplication::processEvents();
    editor = window.get();
    return app.run();
}
