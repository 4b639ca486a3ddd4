// The set-list window on a large library (10,000 songs, 200,000 plays):
// filling the chooser for one category (target under 100 ms) and recording a
// set of 8 titles (target under 20 ms).
#include "AllWindows.h"
#include "platform/grid/fpSpread.h"
#include "sets/SetPlays.h"
#include "sets/frmSetList.h"
#include "shell/Module1.h"
#include "shell/WindowRegistry.h"
#include "shell/frmMDI.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kSongs = 10000;
constexpr int kPlays = 200000;
const QStringList categories = {"Worship", "Praise", "Christmas", "Easter", "Communion",
                                "Offertory", "Youth", "Gospel", "Prayer", "Closing"};

// A program folder holding the large library, opened on dbConnection.
class LargeLibraryFolder {
public:
    LargeLibraryFolder()
    {
        QDir dir(home_.path());
        QFile::copy(QStringLiteral(QUIREVALE_DELIVERED_DIR "/db1.mdb"), dir.filePath("db1.mdb"));
        QFile::setPermissions(dir.filePath("db1.mdb"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        for (const char* sub : {"config", "saved sets", "set designs", "schedules", "sheetmusic"})
            dir.mkpath(sub);
        qputenv("QUIREVALE_HOME", home_.path().toLocal8Bit());
        QString error;
        if (!Module1::openDatabase(&error))
            qFatal("%s", qPrintable(error));

        QRandomGenerator random(42);
        db::Connection::Transaction t(dbConnection);
        for (const QString& c : categories)
            dbConnection.execute("INSERT INTO categories (name) VALUES (?)", {c});
        for (int i = 1; i <= kSongs; ++i) {
            const QString c1 = categories[random.bounded(int(categories.size()))];
            const QString c2 = random.bounded(3) == 0 ? categories[random.bounded(int(categories.size()))] : "";
            dbConnection.execute(
                "INSERT INTO songs (title, artist, dakey, cat1, cat2, playlist, fileLoco, soundFile) "
                "VALUES (?, ?, 'G', ?, ?, ?, ?, ?)",
                {QString("Song %1").arg(i, 5, 10, QChar('0')), "Artist", c1, c2,
                 random.bounded(5) == 0 ? "Past" : "Current", random.bounded(4) == 0 ? "/c.qvs" : "",
                 random.bounded(10) == 0 ? "/s.mp3" : ""});
        }
        const QDate first(1995, 1, 1);
        for (int i = 0; i < kPlays; ++i) {
            const int song = 1 + random.bounded(kSongs);
            const QDate d = first.addDays(7 * random.bounded(1600));
            dbConnection.execute("INSERT INTO played_on (title, played_date, songID) VALUES (?, ?, ?)",
                                 {QString("Song %1").arg(song, 5, 10, QChar('0')), d.toString("MM/dd/yy"), song});
        }
        t.commit();
    }

private:
    QTemporaryDir home_;
};

LargeLibraryFolder& library()
{
    static LargeLibraryFolder folder;
    return folder;
}

void FillChooserForOneCategory(benchmark::State& state)
{
    library();
    frmMDI mdi;
    frmSetList* w = WindowRegistry::instance().open<frmSetList>();
    w->cmbCat1->setCurrentIndex(w->cmbCat1->findText("Worship"));
    for (auto _ : state)
        w->cmbCat1_Click();
    state.counters["rows"] = w->fpSongList1->maxRows();
    WindowRegistry::instance().unloadAll();
}
BENCHMARK(FillChooserForOneCategory)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void RecordSetOfEightTitles(benchmark::State& state)
{
    library();
    QStringList titles;
    for (int i = 0; i < 8; ++i)
        titles << QString("Song %1").arg(100 + i * 977, 5, 10, QChar('0'));
    int week = 0;
    for (auto _ : state) {
        const QString date = QDate(2026, 1, 4).addDays(7 * (week++ % 8)).toString("MM/dd/yy");
        recordSetPlays(dbConnection, date, titles);
    }
}
BENCHMARK(RecordSetOfEightTitles)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerAllWindows();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
