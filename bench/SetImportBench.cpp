// The set import and the past-sets viewer on the large library (10,000 songs,
// 200,000 plays). Targets: 50 set files of 20 titles imported in under 1 s,
// under 20 ms a file; a set shown in the viewer in under 20 ms. Beside each,
// the bare work measured in the same run: the recording SQL alone and the
// file read alone.
#include "BenchApp.h"

#include "common/ServiceDate.h"
#include "platform/grid/SnapshotFile.h"
#include "platform/grid/fpSpread.h"
#include "platform/ui/FileLists.h"
#include "platform/ui/MsgBox.h"
#include "sets/SetPlays.h"
#include "sets/SetSheet.h"
#include "sets/frmImportSet.h"
#include "sets/frmPastSets.h"
#include "shell/Module1.h"
#include "shell/WindowRegistry.h"
#include "shell/frmMDI.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kFiles = 50;
constexpr int kTitles = 20;

QTemporaryDir* sourceFolder = nullptr;
QStringList fileNames;
std::vector<std::pair<QString, QStringList>> sets;  // date and titles of each file
frmImportSet* importWindow = nullptr;
frmPastSets* pastSets = nullptr;

void writeSets()
{
    QStringList titles;
    for (db::Recordset rs = dbConnection.query("SELECT title FROM songs ORDER BY ID"); !rs.atEnd(); rs.next())
        titles << rs.text(0);
    for (int f = 0; f < kFiles; ++f) {
        fpSpread sheet;
        SetSheet::makeEmpty(sheet);
        const QString date = ServiceDate::format(QDate(2026, 3, 8).addDays(7 * f));
        sheet.setText(2, 1, date);
        QStringList chosen;
        for (int t = 0; t < kTitles; ++t) {
            chosen << titles[(f * 197 + t * 31) % titles.size()];
            sheet.setText(1, t + 2, QString("Part %1").arg(t + 1));
            sheet.setText(2, t + 2, chosen.back());
        }
        const QString name = QString("Set %1.set").arg(f, 2, 10, QLatin1Char('0'));
        grid::SnapshotFile::save(sheet.grid(), QDir(sourceFolder->path()).filePath(name));
        fileNames << name;
        sets.emplace_back(date, chosen);
    }
}

void ImportFiftySets(benchmark::State& state)
{
    for (auto _ : state) {
        importWindow->File1->selectAll();
        importWindow->cmdPrintPast_Click();
    }
    // Seconds per file, read as milliseconds with the unit above.
    state.counters["per_file"] = benchmark::Counter(double(kFiles), benchmark::Counter::kIsIterationInvariantRate |
                                                                        benchmark::Counter::kInvert);
}
BENCHMARK(ImportFiftySets)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The SQL alone: the known-title test and the recording of the 50 sets.
void ImportFiftySets_SqlAlone(benchmark::State& state)
{
    for (auto _ : state)
        for (const auto& [date, titles] : sets)
            if (hasKnownTitle(dbConnection, titles))
                recordSetPlays(dbConnection, date, titles);
}
BENCHMARK(ImportFiftySets_SqlAlone)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The file read alone: the 50 files read and decoded.
void ImportFiftySets_FileReadAlone(benchmark::State& state)
{
    for (auto _ : state)
        for (const QString& name : fileNames) {
            grid::GridModel model;
            grid::SnapshotFile::load(model, QDir(sourceFolder->path()).filePath(name));
        }
}
BENCHMARK(ImportFiftySets_FileReadAlone)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void ShowPastSet(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        pastSets->File1->setCurrentRow(i++ % kFiles);
        pastSets->File1_Click();
    }
}
BENCHMARK(ShowPastSet)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();

void ShowPastSet_FileReadAlone(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        grid::GridModel model;
        grid::SnapshotFile::load(model, QDir(sourceFolder->path()).filePath(fileNames[i++ % kFiles]));
    }
}
BENCHMARK(ShowPastSet_FileReadAlone)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir folder;
    BenchMainWindow session(argc, argv);
    if (!session.ok())
        return 1;
    frmMDI* mdi = &session.mainWindow();
    // Every box ("Done!") answered at once.
    MsgBoxSeam::setAnswerer([](const MsgBoxRequest&) { return int(vbOK); });
    sourceFolder = &folder;
    writeSets();

    mdi->mnuImportSet_Click();
    importWindow = WindowRegistry::instance().find<frmImportSet>();
    mdi->cmdPastSets_Click();
    pastSets = WindowRegistry::instance().find<frmPastSets>();
    if (!importWindow || !pastSets || !importWindow->Dir1->setPath(folder.path()) ||
        !pastSets->Dir1->setPath(folder.path()) || importWindow->File1->count() != kFiles) {
        std::fprintf(stderr, "the import and past-sets windows did not open on the set files\n");
        return 1;
    }
    return session.run();
}
