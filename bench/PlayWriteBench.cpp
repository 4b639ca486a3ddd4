// Writing plays on the large library (10,000 songs, 200,000 plays): 8,000
// plays inserted in one transaction through the program's own connection,
// as Save Set, the set import and the song editor write them. Beside it, the
// floor: the same inserts on a copy of the database without the triggers that
// keep each song's latest play. Target: at most 3 times the floor. Each run
// is rolled back, so every iteration writes into the same library.
#include "BenchApp.h"
#include "BesideBareWork.h"

#include "common/Records.h"
#include "common/ServiceDate.h"
#include "shell/Module1.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int kPlays = 8000;

struct Play {
    QString title;
    QString date;
    qint64 songId;
};

std::vector<Play> plays;
db::Connection withoutTriggers;

void makePlays()
{
    std::vector<std::pair<qint64, QString>> songs;
    for (db::Recordset rs = dbConnection.query(QStringLiteral("SELECT ID, title FROM songs ORDER BY ID"));
         !rs.atEnd(); rs.next())
        songs.emplace_back(rs.number(0), rs.text(1));
    std::mt19937 random(20261215);
    std::uniform_int_distribution<size_t> song(0, songs.size() - 1);
    std::uniform_int_distribution<int> week(0, 20 * 52);
    for (int i = 0; i < kPlays; ++i) {
        const auto& [id, title] = songs[song(random)];
        plays.push_back({title, ServiceDate::format(QDate(2026, 3, 8).addDays(-7LL * week(random))), id});
    }
}

void writePlays(db::Connection& connection)
{
    db::Connection::Transaction transaction(connection);
    for (const Play& p : plays)
        connection.execute(QStringLiteral("INSERT INTO played_on (title, played_date, songID) VALUES (?, ?, ?)"),
                           {p.title, p.date, p.songId});
    // Not committed: rolled back, so the next iteration starts from the same library.
}

void WritePlays(benchmark::State& state)
{
    for (auto _ : state)
        writePlays(dbConnection);
}
BENCHMARK(WritePlays)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void WritePlays_WithoutTriggers(benchmark::State& state)
{
    for (auto _ : state)
        writePlays(withoutTriggers);
}
BENCHMARK(WritePlays_WithoutTriggers)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

class PlayWriteReporter : public BesideBareWork {
public:
    PlayWriteReporter() : BesideBareWork({}) {}

    void Finalize() override
    {
        BesideBareWork::Finalize();
        const double work = time("WritePlays");
        const double floor = time("WritePlays_WithoutTriggers");
        if (work < 0 || floor <= 0)
            return;
        std::printf("%d plays written: %.1f ms; the same inserts without the triggers: %.1f ms; "
                    "ratio %.2f (target at most 3)\n",
                    kPlays, work, floor, work / floor);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    LargeLibrary library;
    if (!library.error().isEmpty() || !library.use()) {
        std::fprintf(stderr, "large library: %s\n", qPrintable(library.error()));
        return 1;
    }
    makePlays();

    const QString copy = QDir(library.folder()).filePath(QStringLiteral("without triggers.mdb"));
    QString error;
    if (!QFile::copy(library.databasePath(), copy) || !withoutTriggers.open(copy, databaseSchema(), &error)) {
        std::fprintf(stderr, "copy without triggers: %s\n", qPrintable(error));
        return 1;
    }
    for (const char* trigger : {"last_played_insert", "last_played_delete", "last_played_update"})
        withoutTriggers.execute(QStringLiteral("DROP TRIGGER %1").arg(QLatin1String(trigger)));

    PlayWriteReporter reporter;
    const int result = app.run(&reporter);
    withoutTriggers.close();
    return result;
}
