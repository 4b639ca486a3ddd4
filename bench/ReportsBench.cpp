// The play history and the licence report on the large library (10,000 songs,
// 200,000 plays over 20 years), each beside the bare SQL it needs, measured in
// the same run. Targets: a year of play history under 100 ms, the licence
// report over a one-year range under 100 ms, "Select Song" under 50 ms, one
// song's month chart drawn under 5 ms.
#include "BenchApp.h"
#include "BesideBareWork.h"

#include "common/PlayDateRange.h"
#include "platform/core/Clock.h"
#include "platform/grid/fpSpread.h"
#include "sets/MonthChart.h"
#include "sets/frmCCLI.h"
#include "sets/frmHistory.h"
#include "shell/FailureHandler.h"
#include "shell/Module1.h"
#include "shell/WindowRegistry.h"
#include "shell/frmMDI.h"

#include <QComboBox>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// The year the history loads and whose one-year range both bare queries use.
constexpr int kYear = 2025;
// Both forms are found in main() once they are open and stay open for every benchmark.
frmHistory* history = nullptr;
frmCCLI* report = nullptr;
// Set in main() from the top row of the history after it is sorted by plays.
QString chartSong;  // ID of the song played most in the year

// Reads every row's columns and does nothing else.
long long drain(const QString& sql, const QVariantList& params, int columns)
{
    // Summing the byte sizes of the columns makes each value really get read, and the sum is
    // handed to DoNotOptimize so the work is kept.
    long long bytes = 0;
    dbConnection.forEachRow(sql, params, [&](const db::RowView& row) {
        for (int c = 0; c < columns; ++c)
            bytes += row.utf8(c).size();
    });
    return bytes;
}

void LoadYear(benchmark::State& state)
{
    // The year loaded is the one main() selected in cmbYear.
    for (auto _ : state)
        history->cmdLoadYear_Click();
    // The number of rows in the history grid after the last load, which is one row per song.
    state.counters["songs"] = history->fpH->maxRows();
}

void LoadYearBareSql(benchmark::State& state)
{
    const PlayDateRange range = PlayDateRange::year(kYear);
    for (auto _ : state) {
        // The song list in the history's order, followed by the counts per song and date within
        // the year: the two reads the loaded history is compared against.
        benchmark::DoNotOptimize(drain("SELECT ID, title FROM songs ORDER BY title COLLATE NOCASE, ID", {}, 2));
        benchmark::DoNotOptimize(drain("SELECT songID, played_date, COUNT(*) FROM played_on WHERE " +
                                           PlayDateRange::condition() + " GROUP BY songID, played_date",
                                       range.params(), 3));
    }
}

void ReportOneYear(benchmark::State& state)
{
    // Runs over the date range that main() typed into fpDates.
    for (auto _ : state)
        report->cmdShowReport_Click();
    state.counters["rows"] = report->fpCCLI->maxRows();
}

void ReportOneYearBareSql(benchmark::State& state)
{
    const PlayDateRange range = PlayDateRange::year(kYear);
    // Only plays of songs that have a licence number, in the order they were played.
    for (auto _ : state)
        benchmark::DoNotOptimize(drain("SELECT songs.title, played_on.played_date, songs.CCLI FROM played_on "
                                       "INNER JOIN songs ON songs.ID = played_on.songID WHERE songs.CCLI <> '' AND " +
                                           PlayDateRange::condition() + " ORDER BY played_on.ID",
                                       range.params(), 3));
}

void SelectSong(benchmark::State& state)
{
    for (auto _ : state)
        report->cmdSelectSong_Click();
    state.counters["songs"] = report->fpSelectSong->maxRows();
}

void SelectSongBareSql(benchmark::State& state)
{
    // Songs with a licence number that have been played at least once.
    for (auto _ : state)
        benchmark::DoNotOptimize(drain("SELECT ID, title, CCLI FROM songs WHERE CCLI > '' AND EXISTS "
                                       "(SELECT 1 FROM played_on WHERE played_on.songID = songs.ID) ORDER BY ID",
                                       {}, 3));
}

void DrawMonthChart(benchmark::State& state)
{
    // The row is looked up once, before timing, by the song ID in column 1.
    const int chartRow = history->fpH->findInColumn(1, chartSong);
    for (auto _ : state) {
        history->fpH_Click(2, chartRow);
        // repaint() draws at once, so the drawing falls inside the timed run.
        history->chart->repaint();
    }
    // Column 3 of the song's row holds its play count.
    state.counters["plays"] = history->fpH->text(3, chartRow).toInt();
}

void DrawMonthChartBareSql(benchmark::State& state)
{
    const QVariantList id{chartSong.toLongLong()};
    for (auto _ : state)
        benchmark::DoNotOptimize(drain("SELECT played_date FROM played_on WHERE songID = ?", id, 1));
}

BENCHMARK(LoadYear)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(LoadYearBareSql)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(ReportOneYear)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(ReportOneYearBareSql)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(SelectSong)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(SelectSongBareSql)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
// More iterations because each draw takes only a few milliseconds.
BENCHMARK(DrawMonthChart)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();
BENCHMARK(DrawMonthChartBareSql)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    // Pins today to the day the large library's plays end, so what the forms treat as today does
    // not depend on when the benchmark runs.
    Clock::setToday(QDate(2026, 3, 1));
    BenchMainWindow session(argc, argv);
    if (!session.ok())
        return 1;
    frmMDI* mdi = &session.mainWindow();
    // The forms are opened through the main window's own commands and then looked up in the
    // registry.
    mdi->cmdHistory_Click();
    mdi->mnuCCLI_Click();
    history = WindowRegistry::instance().find<frmHistory>();
    report = WindowRegistry::instance().find<frmCCLI>();
    if (!history || !report) {
        std::fprintf(stderr, "the play history or the licence report did not open\n");
        return 1;
    }
    history->cmbYear->setCurrentIndex(history->cmbYear->findText(QString::number(kYear)));
    history->cmdLoadYear_Click();
    // The first click on column 3's header row sorts by it, and the second reverses the order so
    // the most played song is in row 1.
    history->fpH_Click(3, 0);
    history->fpH_Click(3, 0);  // most played first
    chartSong = history->fpH->text(1, 1);
    // Both report dates are entered in the form's month/day/year text, covering the whole of
    // kYear.
    report->fpDates->setText(2, 1, QStringLiteral("01/01/25"));
    report->fpDates->setText(4, 1, QStringLiteral("12/31/25"));
    // Without plays in the year, every comparison below would measure empty work.
    if (history->fpH->maxRows() == 0) {
        std::fprintf(stderr, "no plays in %d\n", kYear);
        return 1;
    }

    // Each entry pairs a benchmark with its bare-SQL counterpart, gives the label to print beside
    // it, and sets a target in milliseconds matching the targets listed at the top of this file.
    BesideBareWork reporter({
        {"LoadYear", "LoadYear", "LoadYearBareSql", "bare SQL", 100},
        {"ReportOneYear", "ReportOneYear", "ReportOneYearBareSql", "bare SQL", 100},
        {"SelectSong", "SelectSong", "SelectSongBareSql", "bare SQL", 50},
        {"DrawMonthChart", "DrawMonthChart", "DrawMonthChartBareSql", "bare SQL", 5},
    });
    return session.run(&reporter);
}
