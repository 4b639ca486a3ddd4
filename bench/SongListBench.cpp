// The song library's list on a large library (10,000 songs, 200,000 plays).
// - The reload: loadSongList from the call to the filled grid, under 150 ms,
//   and at least 20 times faster than the one-query-per-song way it replaces.
// - The first open ("Song Admin" with the window closed), under 100 ms, timed
//   two ways: in this process on a fresh connection (SQLite's page cache
//   cold) with a fresh window, and, as the user meets it after start-up, in a
//   new process started for each iteration.
// Beside each, the SQL it needs alone, measured the same way and in the same
// run; beside all, SQLite's quick check of the whole database, which a backup
// runs first.
#include "BenchApp.h"
#include "BesideBareWork.h"

#include "AllWindows.h"
#include "common/ServiceDate.h"
#include "library/SongListProgress.h"
#include "library/frmSongAdmin.h"
#include "platform/grid/fpSpread.h"
#include "platform/ui/StatusLine.h"
#include "shell/Module1.h"
#include "shell/WindowRegistry.h"
#include "shell/frmMDI.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

// The first argument that makes this program a child timing one first open,
// or the SQL alone, and printing the milliseconds.
constexpr const char* kFirstOpenChild = "--first-open-child";
constexpr const char* kFirstOpenSqlChild = "--first-open-sql-child";

frmSongAdmin* songAdmin = nullptr;

// The SQL the list needs, every row read: the songs counted, every song's
// latest play, the songs in title order.
void readSongListSql()
{
    qint64 read = dbConnection.query(QStringLiteral("SELECT count(*) FROM songs")).number(0);
    dbConnection.forEachRow(QStringLiteral("SELECT songID, day, odd FROM last_played"), {},
                            [&read](const db::RowView& song) {
                                read += song.number(0) + song.number(1) + song.number(2);
                            });
    dbConnection.forEachRow(
        QStringLiteral("SELECT ID, title, artist, dakey FROM songs ORDER BY title COLLATE NOCASE, ID"), {},
        [&read](const db::RowView& song) {
            read += song.number(0) + song.utf8(1).size() + song.utf8(2).size() + song.utf8(3).size();
        });
    benchmark::DoNotOptimize(read);
}

// A new connection to the database: SQLite's page cache starts empty.
void reopenDatabase(benchmark::State& state)
{
    dbConnection.close();
    QString error;
    if (!Module1::openDatabase(&error))
        state.SkipWithError(qPrintable(error));
}

void closeSongAdmin()
{
    if (songAdmin)
        songAdmin->closeChild();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    songAdmin = nullptr;
}

void LoadSongList(benchmark::State& state)
{
    for (auto _ : state)
        songAdmin->Command12_Click();
    state.counters["songs"] = songAdmin->fpSongList2->maxRows();
}

void LoadSongListBareSql(benchmark::State& state)
{
    for (auto _ : state)
        readSongListSql();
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

// "Song Admin" with the window closed, on a fresh connection: created,
// loaded and filled.
void FirstOpen(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        closeSongAdmin();
        reopenDatabase(state);
        state.ResumeTiming();
        frmMDI::instance()->cmdSongMgmt_Click();
    }
    songAdmin = WindowRegistry::instance().find<frmSongAdmin>();
    state.counters["songs"] = songAdmin ? songAdmin->fpSongList2->maxRows() : 0;
}

void FirstOpenBareSql(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        reopenDatabase(state);
        state.ResumeTiming();
        readSongListSql();
    }
}

// Starts this program as a child with `mode` and returns the milliseconds it
// printed; negative when it printed none.
double timeInChild(const char* mode)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode)});
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        return -1;
    bool ok = false;
    const double ms = QString::fromLatin1(child.readAllStandardOutput()).trimmed().toDouble(&ok);
    return ok ? ms : -1;
}

void timeChildren(benchmark::State& state, const char* mode)
{
    for (auto _ : state) {
        const double ms = timeInChild(mode);
        if (ms < 0) {
            state.SkipWithError("the child process did not time the first open");
            break;
        }
        state.SetIterationTime(ms / 1000);
    }
}

void FirstOpenInNewProcess(benchmark::State& state)
{
    timeChildren(state, kFirstOpenChild);
}

void FirstOpenInNewProcessBareSql(benchmark::State& state)
{
    timeChildren(state, kFirstOpenSqlChild);
}

void QuickCheck(benchmark::State& state)
{
    for (auto _ : state) {
        db::Recordset rs = dbConnection.query(QStringLiteral("PRAGMA quick_check"));
        benchmark::DoNotOptimize(rs.text(0));
    }
}

BENCHMARK(LoadSongList)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(LoadSongListBareSql)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(FirstOpen)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(FirstOpenBareSql)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(FirstOpenInNewProcess)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();
BENCHMARK(FirstOpenInNewProcessBareSql)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();
BENCHMARK(QuickCheck)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(LoadSongListOneQueryPerSong)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Each figure beside its bare SQL, the first opens beside the reload too, and
// the reload against one query per song.
class SongListReporter : public BesideBareWork {
public:
    SongListReporter()
        : BesideBareWork({
              {"first open in a new process", "FirstOpenInNewProcess", "FirstOpenInNewProcessBareSql",
               "its SQL alone in a new process", 100},
              {"first open in a new process", "FirstOpenInNewProcess", "LoadSongList", "the reload", 100},
              {"first open on a fresh connection", "FirstOpen", "FirstOpenBareSql",
               "its SQL alone on a fresh connection", 100},
              {"first open on a fresh connection", "FirstOpen", "LoadSongList", "the reload", 100},
              {"reload (loadSongList)", "LoadSongList", "LoadSongListBareSql", "its SQL alone", 150},
          })
    {
    }

    void Finalize() override
    {
        BesideBareWork::Finalize();
        const double check = time("QuickCheck");
        const double one = time("LoadSongList");
        const double perSong = time("LoadSongListOneQueryPerSong");
        if (check >= 0)
            std::printf("quick check of the database: %.1f ms\n", check);
        if (one <= 0 || perSong < 0)
            return;
        std::printf("\nloadSongList: %.1f ms (target under 150 ms)\n", one);
        std::printf("one query per song: %.1f ms\n", perSong);
        std::printf("ratio: %.1f times faster (target at least 20)\n", perSong / one);
    }
};

// A child's whole life: the program started as the user starts it, on the
// library the parent made, and one first open (or its SQL alone) timed.
int timeFirstOpenHere(int argc, char** argv, bool sqlAlone)
{
    BenchApp app(argc, argv);
    registerAllWindows();
    frmMDI mdi;
    if (!mdi.MDIForm_Load())
        return 1;
    QCoreApplication::processEvents();  // the main window drawn, as before any click
    QElapsedTimer timer;
    timer.start();
    if (sqlAlone)
        readSongListSql();
    else
        mdi.cmdSongMgmt_Click();
    const double ms = timer.nsecsElapsed() / 1e6;
    if (!sqlAlone && !WindowRegistry::instance().find<frmSongAdmin>())
        return 1;
    std::printf("%.3f\n", ms);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && (std::strcmp(argv[1], kFirstOpenChild) == 0 || std::strcmp(argv[1], kFirstOpenSqlChild) == 0))
        return timeFirstOpenHere(argc, argv, std::strcmp(argv[1], kFirstOpenSqlChild) == 0);

    BenchMainWindow session(argc, argv);
    if (!session.ok())
        return 1;
    session.mainWindow().cmdSongMgmt_Click();
    songAdmin = WindowRegistry::instance().find<frmSongAdmin>();
    if (!songAdmin || songAdmin->fpSongList2->maxRows() == 0) {
        std::fprintf(stderr, "the song library did not open\n");
        return 1;
    }
    SongListReporter reporter;
    return session.run(&reporter);
}
