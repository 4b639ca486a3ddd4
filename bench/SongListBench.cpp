// The song library's list on a large library: loadSongList from the call to
// the filled grid, measured against the one-query-per-song way it replaces.
// Target: under 150 ms, and at least 20 times faster than one query per song.
// Beside it the first open of the window ("Song Admin" on a closed window,
// target under 100 ms), and SQLite's quick check of the whole database, which
// start-up runs.
#include "LargeLibrary.h"

#include "common/ServiceDate.h"
#include "library/SongListProgress.h"
#include "library/frmSongAdmin.h"
#include "platform/grid/fpSpread.h"
#include "platform/ui/StatusLine.h"
#include "shell/FailureHandler.h"
#include "shell/Module1.h"
#include "shell/WindowRegistry.h"
#include "shell/frmMDI.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

frmSongAdmin* songAdmin = nullptr;
double firstEverOpenMs = 0;  // the process's very first "Song Admin"

void LoadSongList(benchmark::State& state)
{
    for (auto _ : state)
        songAdmin->Command12_Click();
    state.counters["songs"] = songAdmin->fpSongList2->maxRows();
}

// The list filled the literal way: the songs counted first, then per song one
// query for its play dates and a status text after every song.
void literalLoad(frmSongAdmin* w)
{
    fpSpread* list = w->fpSongList2;
    list->clearRange(1, 1, -1, -1);
    list->setMaxRows(0);
    int n = 0;
    for (db::Recordset rs = dbConnection.query(QStringLiteral("SELECT * FROM songs ORDER BY title")); !rs.atEnd();
         rs.next())
        ++n;
    SongListProgress progress(n);
    int i = 0;
    for (db::Recordset rs = dbConnection.query(QStringLiteral("SELECT * FROM songs ORDER BY title")); !rs.atEnd();
         rs.next()) {
        ++i;
        list->setMaxRows(i);
        QString latest;
        for (db::Recordset plays = dbConnection.query(
                 QStringLiteral("SELECT played_date FROM played_on WHERE songID = ?"), {rs.number("ID")});
             !plays.atEnd(); plays.next()) {
            const QString date = plays.text(0);
            if (ServiceDate::isValid(date) && ServiceDate::compare(date, latest) > 0)
                latest = date;
        }
        list->setText(1, i, rs.text("ID"));
        list->setText(2, i, rs.text("title"));
        list->setText(3, i, rs.text("artist"));
        list->setText(4, i, rs.text("dakey"));
        list->setText(5, i, ServiceDate::normalise(latest));
        progress.step(i);
        frmMDI::instance()->SB->setSimpleText(progress.text());
    }
    w->lblStat->setText(QString::number(n) + QStringLiteral(" Songs In The Database"));
    list->setColHidden(1, true);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void LoadSongListOneQueryPerSong(benchmark::State& state)
{
    for (auto _ : state)
        literalLoad(songAdmin);
    state.counters["songs"] = songAdmin->fpSongList2->maxRows();
}

// "Song Admin" with the window closed: created, loaded and filled.
void FirstOpen(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        songAdmin->closeChild();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        frmMDI::instance()->cmdSongMgmt_Click();
        songAdmin = WindowRegistry::instance().find<frmSongAdmin>();
    }
    state.counters["songs"] = songAdmin->fpSongList2->maxRows();
}

void QuickCheck(benchmark::State& state)
{
    for (auto _ : state) {
        db::Recordset rs = dbConnection.query(QStringLiteral("PRAGMA quick_check"));
        benchmark::DoNotOptimize(rs.text(0));
    }
}

BENCHMARK(LoadSongList)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(FirstOpen)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(QuickCheck)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(LoadSongListOneQueryPerSong)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Prints the two times side by side once both have run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto one = times_.find("LoadSongList/iterations:10/real_time");
        const auto perSong = times_.find("LoadSongListOneQueryPerSong/iterations:3/real_time");
        const auto first = times_.find("FirstOpen/iterations:10/real_time");
        const auto check = times_.find("QuickCheck/iterations:10/real_time");
        if (first != times_.end() && one != times_.end())
            std::printf("\nfirst open: %.1f ms (target under 100 ms), the process's very first: %.1f ms, beside "
                        "the reload: %.1f ms\n",
                        first->second, firstEverOpenMs, one->second);
        if (check != times_.end())
            std::printf("quick check of the database: %.1f ms\n", check->second);
        if (one == times_.end() || perSong == times_.end())
            return;
        std::printf("\nloadSongList: %.1f ms (target under 150 ms)\n", one->second);
        std::printf("one query per song: %.1f ms\n", perSong->second);
        std::printf("ratio: %.1f times faster (target at least 20)\n", perSong->second / one->second);
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QuirevaleApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    LargeLibrary library;
    auto mdi = openMainWindow(library);
    if (!mdi)
        return 1;
    QElapsedTimer firstEver;
    firstEver.start();
    mdi->cmdSongMgmt_Click();
    firstEverOpenMs = firstEver.nsecsElapsed() / 1e6;
    songAdmin = WindowRegistry::instance().find<frmSongAdmin>();
    if (!songAdmin || songAdmin->fpSongList2->maxRows() == 0) {
        std::fprintf(stderr, "the song library did not open\n");
        return 1;
    }

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    mdi.reset();
    return 0;
}
