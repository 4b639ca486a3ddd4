// The grid files' goals: any file within the loader's size limit loads, and
// saves again, in well under a second and under 200 MB. Each file is loaded
// beside the bare read of the same file, and its grid saved beside the bare
// write of that file's bytes; all print their time, the time of a run on
// fresh memory (fresh_ms) and that run's peak memory (MB above what the
// process held before).
// 0 = the loader's worst case: distinct formats up to its budget, padded to
//     the size limit;
// 1 = spans of two cells filling the size limit;
// 2 = one-letter cells filling the size limit;
// 3 = 1,000,000 empty rows, each listed as an empty cell;
// 4 = a one-letter cell on each row up to the last of 1,000,000, as many
//     rows as the size limit holds.
#include "BenchApp.h"
#include "PeakMemory.h"

#include "platform/core/AtomicFile.h"
#include "platform/grid/SnapshotFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

using namespace grid;

namespace {

// One sheet of `cols` x `rows` whose sheet object gets `entries` spliced into
// the member `member`, then blanks up to `size` bytes when given.
QByteArray fileWith(int cols, int rows, const char* member, const std::function<QByteArray()>& entries,
                    qint64 size = 0)
{
    GridModel m;
    m.setMaxCols(cols);
    m.setMaxRows(rows);
    QByteArray content = SnapshotFile::encode(m);
    const QByteArray empty = QByteArray("\"") + member + "\":[]";
    const qsizetype at = content.indexOf(empty);
    QByteArray filled = QByteArray("\"") + member + "\":[" + entries() + "]";
    if (size > 0)
        filled += QByteArray(std::max<qint64>(0, size - content.size() - filled.size() + empty.size()), ' ');
    content.replace(at, empty.size(), filled);
    return content;
}

QByteArray formatsUpToTheBudget()
{
    // Each format costs more than its bytes allow for, so blanks carry the
    // budget; fewer formats until the file loads.
    const qint64 limit = SnapshotFile::kMaxFileBytes - 64;
    for (int count = int(SnapshotFile::loadBudget(limit) / 300); count > 0; count = count * 99 / 100) {
        const QByteArray content = fileWith(1, 1, "formats", [&] {
            QByteArray list;
            for (int i = 0; i < count; ++i)
                list += (i ? "," : "") + QByteArray("{\"fontSize\":") + QByteArray::number(1 + i * 1e-6, 'f', 6) + "}";
            return list;
        }, limit);
        GridModel::State state;
        if (SnapshotFile::decode(content, state))
            return content;
    }
    return {};
}

QByteArray entriesToTheLimit(int cols, int rows, const char* member,
                             const std::function<QByteArray(int)>& entry)
{
    return fileWith(cols, rows, member, [&] {
        QByteArray list;
        const qint64 room = SnapshotFile::kMaxFileBytes - 4096;
        for (int i = 0;; ++i) {
            const QByteArray next = (i ? "," : "") + entry(i);
            if (list.size() + next.size() > room)
                break;
            list += next;
        }
        return list;
    });
}

QString worstFile(int kind)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("worst%1.qvs").arg(kind));
    if (QFile::exists(path))
        return path;
    QByteArray content;
    if (kind == 0) {
        content = formatsUpToTheBudget();
    } else if (kind == 1) {
        content = entriesToTheLimit(kMaxCols, kMaxRows, "spans", [](int i) {
            return "[" + QByteArray::number(1 + 2 * (i % 512)) + "," + QByteArray::number(1 + i / 512) + ",2,1]";
        });
    } else if (kind == 2) {
        content = entriesToTheLimit(kMaxCols, kMaxRows, "cells", [](int i) {
            return "[" + QByteArray::number(1 + i % 1024) + "," + QByteArray::number(1 + i / 1024) + ",\"G\",0]";
        });
    } else if (kind == 4) {
        content = fileWith(1, kMaxRows, "cells", [] {
            const int count = int((SnapshotFile::kMaxFileBytes - 4096) / 18);
            QByteArray list;
            for (int r = kMaxRows - count + 1; r <= kMaxRows; ++r)
                list += (list.isEmpty() ? "[1," : ",[1,") + QByteArray::number(r) + ",\"" + char('a' + r % 26) + "\",0]";
            return list;
        });
    } else {
        content = fileWith(1, kMaxRows, "cells", [] {
            QByteArray list;
            for (int r = 1; r <= kMaxRows; ++r)
                list += (r > 1 ? ",[1," : "[1,") + QByteArray::number(r) + ",\"\",0]";
            return list;
        });
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

// One run of `work` outside the timed runs, on memory given back to the
// system first: its peak memory, and its time as a first load or save in a
// fresh program has it (the timed runs after the first reuse the memory the
// one before freed, and fresh memory is slow to touch in some machines).
void freshRunOf(benchmark::State& state, const std::function<void()>& work)
{
    PeakMemory memory;
    QElapsedTimer timer;
    timer.start();
    work();
    state.counters["fresh_ms"] = double(timer.nsecsElapsed()) / 1e6;
    state.counters["peak_MB"] = memory.aboveBase();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

constexpr int kKinds = 5;

void ReadWorstFileAlone(benchmark::State& state)
{
    const QString path = worstFile(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(readAll(path));
    state.counters["file_MB"] = double(QFileInfo(path).size()) / (1024 * 1024);
    freshRunOf(state, [&] { readAll(path); });
}
BENCHMARK(ReadWorstFileAlone)->DenseRange(0, kKinds - 1)->Unit(benchmark::kMillisecond)->UseRealTime();

void LoadWorstFile(benchmark::State& state)
{
    const QString path = worstFile(int(state.range(0)));
    QString error;
    auto load = [&] {
        GridModel target;
        return SnapshotFile::load(target, path, &error);
    };
    for (auto _ : state)
        if (!load()) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    state.counters["file_MB"] = double(QFileInfo(path).size()) / (1024 * 1024);
    freshRunOf(state, [&] { load(); });
}
BENCHMARK(LoadWorstFile)->DenseRange(0, kKinds - 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The file's own bytes written as a save writes them.
void WriteWorstFileAlone(benchmark::State& state)
{
    const QString path = worstFile(int(state.range(0)));
    const QByteArray content = readAll(path);
    const QString copy = path + QStringLiteral(".copy");
    QString error;
    for (auto _ : state)
        if (!AtomicFile::write(copy, content, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    state.counters["file_MB"] = double(content.size()) / (1024 * 1024);
    freshRunOf(state, [&] { AtomicFile::write(copy, content); });
}
BENCHMARK(WriteWorstFileAlone)->DenseRange(0, kKinds - 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The loaded grid saved again. A grid whose file could not be opened again
// (1,000,000 empty rows, whose saved file drops the cells that carried them)
// is refused all the same: saved=0.
void SaveWorstFile(benchmark::State& state)
{
    const QString path = worstFile(int(state.range(0)));
    const QString copy = path + QStringLiteral(".saved");
    GridModel grid;
    QString error;
    if (!SnapshotFile::load(grid, path, &error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    bool saved = false;
    for (auto _ : state)
        saved = SnapshotFile::save(grid, copy);
    state.counters["saved"] = saved;
    state.counters["file_MB"] = saved ? double(QFileInfo(copy).size()) / (1024 * 1024) : 0;
    freshRunOf(state, [&] { SnapshotFile::save(grid, copy); });
}
BENCHMARK(SaveWorstFile)->DenseRange(0, kKinds - 1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    return app.run();
}
