// Speed goals of the chart outputs and the transposition, each beside the
// bare work it rests on:
// - shifting a 10-page chart: under 5 ms for the shift itself (bare: the
//   chord texts shifted as strings alone), under 50 ms from a slider change
//   to the repainted preview;
// - copying a 10-page chart into the preview: under 50 ms (bare: the pages'
//   blocks saved and loaded between two grid models alone);
// - merging a 10-page chart for print: under 20 ms (bare: the same blocks
//   saved and loaded within one grid model alone);
// - the collection of 10 charts laid out for print: under 100 ms (bare: the
//   ten chart files read into a grid model alone).
#include "BesideBareWork.h"
#include "BenchApp.h"
#include "charts/ChartOutputs.h"
#include "charts/ChartPage.h"
#include "charts/SheetMusic.h"
#include "charts/Transposition.h"
#include "charts/frmTranspose.h"
#include "platform/grid/SnapshotFile.h"
#include "platform/grid/fpSpread.h"
#include "sets/frmSongCollection.h"
#include "shell/FailureHandler.h"
#include "shell/Module1.h"
#include "shell/WindowRegistry.h"
#include "shell/frmMDI.h"

#include <QApplication>
#include <QSlider>
#include <benchmark/benchmark.h>

namespace {

// The page count every benchmark and bare counterpart here uses.
constexpr int kPages = 10;
// These three are set in main before the benchmarks run.
SheetMusic* editor = nullptr;
frmTranspose* transposition = nullptr;
frmSongCollection* collection = nullptr;

// A written page: a title, a chord line of six chords over each of the 18
// lyric lines, and a footer.
void writePage(grid::GridModel& chart, int page)
{
    // Chords go in columns 1, 7, …, 31 of odd rows 5 to 39 (6 × 18 = 108 a page), lyrics in column
    // 1 of even rows 6 to 40, and the footer in row 42.
    chart.setText(1, 1, QStringLiteral("Amazing Grace page %1").arg(page));
    const char* chords[] = {"G", "D/F#", "Em7", "Cmaj7", "Bbm7b5", "A7#9"};
    for (int row = 5; row <= 39; row += 2)
        for (int i = 0; i < 6; ++i)
            chart.setText(1 + 6 * i, row, QString::fromLatin1(chords[i]));
    for (int row = 6; row <= 40; row += 2)
        chart.setText(1, row, QStringLiteral("Amazing grace, how sweet the sound that saved a wretch like me"));
    chart.setText(1, 42, QStringLiteral("John Newton"));
}

void writeEditorChart()
{
    // Only adds pages; a chart already over kPages keeps its extra pages.
    while (editor->fpSong->sheetCount() < kPages)
        editor->addPage();
    for (int page = 1; page <= kPages; ++page) {
        editor->fpSong->setSheet(page);
        writePage(editor->fpSong->grid(), page);
    }
}

// The noteValue of the transpose row whose colName is `key`; an empty string when no row matches.
QString noteRow(const QString& key)
{
    db::Recordset rs = dbConnection.query(QStringLiteral("SELECT noteValue FROM transpose WHERE colName = ?"), {key});
    return rs.atEnd() ? QString() : rs.text(0);
}

void ShiftTenPages(benchmark::State& state)
{
    // Refreshes the preview with the editor's chart; hiding the window leaves the shift alone,
    // nothing repainted.
    editor->copyToTranspose();
    transposition->hide();  // the shift alone, nothing drawn
    int step = 0;
    for (auto _ : state)
        transposition->Slider1->setValue(1 + step++ % 11);
    // Shown again for the repaint benchmark after this one.
    transposition->show();
}
BENCHMARK(ShiftTenPages)->Unit(benchmark::kMillisecond)->UseRealTime();

void ShiftTenPages_BareStrings(benchmark::State& state)
{
    // The non-empty texts of odd rows 5 to 41 on each page: the chord lines, 108 a page from
    // writePage's layout plus any others on those rows; reported as "chords".
    QStringList texts;
    for (int page = 1; page <= kPages; ++page)
        for (int row = 5; row <= 41; row += 2)
            for (int col = 1; col <= 37; ++col)
                if (const QString t = editor->fpSong->grid().sheetData(page).text(col, row); !t.isEmpty())
                    texts << t;
    // The root row is fetched once, but each round's target row query (p1 to p11, as the slider
    // steps) is inside the timing.
    const QString roots = noteRow(QStringLiteral("rootnote"));
    int step = 0;
    for (auto _ : state) {
        const ChordShift shift(roots, noteRow(QStringLiteral("p%1").arg(1 + step++ % 11)));
        for (const QString& t : texts)
            benchmark::DoNotOptimize(shift.apply(t));
    }
    state.counters["chords"] = texts.size();
}
BENCHMARK(ShiftTenPages_BareStrings)->Unit(benchmark::kMillisecond)->UseRealTime();

void SliderChangeToRepaintedPreview(benchmark::State& state)
{
    // Each round sets the slider and repaints the preview at once, so the figure covers the shift
    // and the drawing both.
    editor->copyToTranspose();
    int step = 0;
    for (auto _ : state) {
        transposition->Slider1->setValue(1 + step++ % 11);
        transposition->fpPreview->repaint();
    }
}
BENCHMARK(SliderChangeToRepaintedPreview)->Unit(benchmark::kMillisecond)->UseRealTime();

void CopyTenPagesIntoPreview(benchmark::State& state)
{
    // At 0 the fresh copy is shown as it is; off 0 it would be shifted too.
    transposition->Slider1->setValue(0);
    // With the slider at 0, each round is the copy alone.
    for (auto _ : state)
        editor->copyToTranspose();
}
BENCHMARK(CopyTenPagesIntoPreview)->Unit(benchmark::kMillisecond)->UseRealTime();

void CopyTenPagesIntoPreview_BareBlocks(benchmark::State& state)
{
    const grid::GridModel& chart = editor->fpSong->grid();
    grid::GridModel preview;
    // The preview's ten sheets are sized once, outside the loop, so only the block saves and loads
    // are timed.
    preview.setSheetCount(kPages);
    for (int page = 1; page <= kPages; ++page) {
        preview.setSheet(page);
        preview.setMaxCols(ChartPage::kColumns);
        preview.setMaxRows(ChartPage::kRows);
    }
    for (auto _ : state) {
        for (int page = 1; page <= kPages; ++page) {
            const grid::Sheet& source = chart.sheetData(page);
            preview.setSheet(page);
            // Columns 1 to 37 and rows 1 to 42 hold all of writePage's texts.
            preview.loadBlock(1, 1, 37, 42, *source.saveBlock(1, 1, 37, 42));
        }
    }
}
BENCHMARK(CopyTenPagesIntoPreview_BareBlocks)->Unit(benchmark::kMillisecond)->UseRealTime();

void MergeTenPagesForPrint(benchmark::State& state)
{
    grid::GridModel& chart = editor->fpSong->grid();
    for (auto _ : state) {
        // Merging lengthens sheet 1; setting its rows back to kRows, untimed, lets the next round
        // merge from the same size.
        ChartOutputs::mergePagesIntoFirstSheet(chart);
        state.PauseTiming();
        chart.setSheet(1);
        chart.setMaxRows(ChartPage::kRows);
        state.ResumeTiming();
    }
}
BENCHMARK(MergeTenPagesForPrint)->Unit(benchmark::kMillisecond)->UseRealTime();

void MergeTenPagesForPrint_BareBlocks(benchmark::State& state)
{
    const grid::GridModel& chart = editor->fpSong->grid();
    // A copy of page 1, so the editor's chart is left as it was.
    grid::Sheet first = chart.sheetData(1);
    for (auto _ : state) {
        first.setMaxRows(ChartPage::kRows * kPages);
        for (int page = 2; page <= kPages; ++page)
            first.loadBlock(1, 42 * (page - 1) + 1, 37, 42 * page, *chart.sheetData(page).saveBlock(1, 1, 37, 42));
        state.PauseTiming();
        first.setMaxRows(ChartPage::kRows);
        state.ResumeTiming();
    }
}
BENCHMARK(MergeTenPagesForPrint_BareBlocks)->Unit(benchmark::kMillisecond)->UseRealTime();

// Ten files of two formatted, written pages each, named chart1 to chart10 in `folder`, returned in
// that order.
QStringList tenChartFiles(const QString& folder)
{
    QStringList paths;
    for (int i = 1; i <= 10; ++i) {
        grid::GridModel chart;
        chart.setSheetCount(2);
        for (int page = 1; page <= 2; ++page) {
            chart.setSheet(page);
            ChartPage::formatAddedPage(chart);
            writePage(chart, page);
        }
        const QString path = folder + QStringLiteral("/chart%1.qvs").arg(i);
        grid::SnapshotFile::save(chart, path);
        paths << path;
    }
    return paths;
}

void CollectionOfTenChartsLaidOut(benchmark::State& state)
{
    for (auto _ : state) {
        QStringList leftOut;
        collection->buildCollection(leftOut);
    }
    // The collection grid's row count after the last layout.
    state.counters["rows"] = collection->fpSong->maxRows();
}
BENCHMARK(CollectionOfTenChartsLaidOut)->Unit(benchmark::kMillisecond)->UseRealTime();

void CollectionOfTenChartsLaidOut_BareReads(benchmark::State& state)
{
    for (auto _ : state) {
        // The same files the collection lays out, each read into a fresh model.
        for (const QString& path : collection->chartPaths()) {
            grid::GridModel chart;
            grid::SnapshotFile::load(chart, path);
            benchmark::DoNotOptimize(chart.maxRows());
        }
    }
}
BENCHMARK(CollectionOfTenChartsLaidOut_BareReads)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    BenchMainWindow session(argc, argv, LargeLibrarySize{100, 5, 100, 1});
    // False when the library could not be made or opened; why has already been printed on stderr.
    if (!session.ok())
        return 1;
    frmMDI* mdi = &session.mainWindow();
    // Opens the chart editor as the main window's button does; the registry then finds it.
    mdi->cmdSheetMusic_Click();
    editor = WindowRegistry::instance().find<SheetMusic>();
    if (!editor) {
        std::fprintf(stderr, "the chart editor did not open\n");
        return 1;
    }
    writeEditorChart();
    // The transposition window is looked up only after the first copy to the preview.
    editor->copyToTranspose();
    transposition = WindowRegistry::instance().find<frmTranspose>();
    collection = WindowRegistry::instance().open<frmSongCollection>();
    collection->setChartPaths(tenChartFiles(session.library().folder() + QStringLiteral("/sheetmusic")));
    if (!transposition || !collection) {
        std::fprintf(stderr, "the transposition or collection window did not open\n");
        return 1;
    }
    // Lets the opened windows handle their pending events before timing starts.
    QApplication::processEvents();

    // Two figures share the bare string shift; each target is in milliseconds.
    BesideBareWork reporter({
        {"ShiftTenPages", "ShiftTenPages", "ShiftTenPages_BareStrings", "chord texts shifted alone", 5},
        {"SliderChangeToRepaintedPreview", "SliderChangeToRepaintedPreview", "ShiftTenPages_BareStrings",
         "chord texts shifted alone", 50},
        {"CopyTenPagesIntoPreview", "CopyTenPagesIntoPreview", "CopyTenPagesIntoPreview_BareBlocks",
         "blocks saved and loaded alone", 50},
        {"MergeTenPagesForPrint", "MergeTenPagesForPrint", "MergeTenPagesForPrint_BareBlocks",
         "blocks saved and loaded alone", 20},
        {"CollectionOfTenChartsLaidOut", "CollectionOfTenChartsLaidOut", "CollectionOfTenChartsLaidOut_BareReads",
         "chart files read alone", 100},
    });
    // The benchmarks run before the session's destructor closes the windows.
    return session.run(&reporter);
}
