// The grid's speed goals:
// - filling and showing a 10,000-row, 6-column grid: under 100 ms;
// - saving and loading a 20-sheet chart (37 x 42, formatted): under 50 ms each;
// - sorting 10,000 rows by a date column: under 30 ms;
// - loading any grid file within the size limit: well under a second;
// - opening, showing, painting and saving such a file in the widget: well
//   under a second and under 200 MB (peakMB; processPeakMB is the whole
//   process's), beside the bare read of the file;
// - printing such a file's sheet to PDF: well under a second and under
//   200 MB, beside the bare read of the file.
#include "BenchApp.h"
#include "BesideBareWork.h"
#include "PeakMemory.h"

#include "platform/grid/GridPrinter.h"
#include "platform/grid/HtmlExport.h"
#include "platform/grid/SnapshotFile.h"
#include "platform/grid/fpSpread.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

// One sheet of `rows` rows and every column, its first `count` pairs of cells
// spanned, row by row; put in directly, as a file may hold them.
void setTwoCellSpans(GridModel& m, int rows, int count)
{
    GridModel::State s;
    s.sheets.push_back(std::make_unique<Sheet>(kMaxCols, rows));
    for (int i = 0; i < count; ++i)
        s.sheets.back()->spansMut().push_back(Span{1 + 2 * (i % (kMaxCols / 2)), 1 + i / (kMaxCols / 2), 2, 1});
    m.swapState(s);
}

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
        setTwoCellSpans(m, 200, 100000);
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

double fileMB(const QString& path)
{
    return double(QFileInfo(path).size()) / (1024 * 1024);
}

// The bare work a file's load is set beside.
QByteArray readWhole(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void ReadLargeSnapshotFileAlone(benchmark::State& state)
{
    const QString path = largeSnapshot(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(readWhole(path));
    state.counters["MB"] = fileMB(path);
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
    state.counters["MB"] = fileMB(path);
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

// --- Grid files in the widget as a window shows it
// Files within the loader's size limit that once froze the widget: 100,000
// and 600,000 rows each with its own height (3-4 s and about 150 s), or
// mostly hidden, applied to the view row by row; one cell of 4 MB (running
// over its neighbours, or in lines) or 15 MB (wrapped) of text, handed whole
// to the painter (3-16 s and 160-580 MB), on screen and on paper alike
// (printed to PDF, 3-7 s and 160-550 MB); header labels of 4 MB, measured and
// painted whole by the headers (4 s and 180 MB).

QString repeatedWords(qint64 bytes, int lineLength)
{
    const QString words = QStringLiteral("Amazing grace how sweet the sound that saved a wretch like me ");
    QString text;
    text.reserve(bytes);
    int column = 0;
    while (text.size() < bytes) {
        for (const QChar ch : words) {
            if (lineLength > 0 && ++column >= lineLength && ch == QLatin1Char(' ')) {
                text += QLatin1Char('\n');
                column = 0;
            } else {
                text += ch;
            }
        }
    }
    text.truncate(bytes);
    return text;
}

void setRowsWithTexts(GridModel& m, int rows)
{
    m.setMaxCols(6);
    m.setMaxRows(rows);
    for (int r = 1; r <= 40; ++r)
        m.setRowTexts(1, r, {QStringLiteral("%1").arg(r), QStringLiteral("Song title %1").arg(r),
                             QStringLiteral("Artist"), QStringLiteral("G"), QStringLiteral("01/02/26"),
                             QStringLiteral("Current")});
}

struct GridFile {
    const char* name;
    std::function<void(GridModel&)> make;
    int hugeCol = 0, hugeRow = 0;  // a huge cell, also printed to PDF and edited
};

// `rows` rows, each with a height of its own.
std::function<void(GridModel&)> rowsWithOwnHeights(int rows)
{
    return [rows](GridModel& m) {
        setRowsWithTexts(m, rows);
        for (int r = 1; r <= rows; ++r)
            m.setRowHeight(r, 12 + r % 9);
    };
}

// `rows` rows, all but every twentieth hidden.
std::function<void(GridModel&)> rowsMostlyHidden(int rows)
{
    return [rows](GridModel& m) {
        setRowsWithTexts(m, rows);
        for (int r = 1; r <= rows; ++r)
            m.setRowHidden(r, r % 20 != 1);
    };
}

const std::vector<GridFile>& gridFiles()
{
    static const std::vector<GridFile> files{
        {"rows100k_own_heights", rowsWithOwnHeights(100000)},
        {"rows600k_own_heights", rowsWithOwnHeights(600000)},
        {"rows100k_mostly_hidden", rowsMostlyHidden(100000)},
        {"rows600k_mostly_hidden", rowsMostlyHidden(600000)},
        {"cell4MB_runs_over",
         [](GridModel& m) {
             setRowsWithTexts(m, 40);
             m.setAllowCellOverflow(true);
             m.clearRange(1, 3, 6, 3);
             m.setText(2, 3, repeatedWords(4LL * 1024 * 1024, 0));
         },
         2, 3},
        {"cell4MB_lines_centred",
         [](GridModel& m) {
             setRowsWithTexts(m, 40);
             m.setAllowCellOverflow(true);
             m.setAlignment(3, 5, 3, 5, HAlign::Center);
             m.setText(3, 5, repeatedWords(4LL * 1024 * 1024, 70));
         },
         3, 5},
        {"header4MB",
         [](GridModel& m) {
             setRowsWithTexts(m, 40);
             m.setText(2, 0, repeatedWords(4LL * 1024 * 1024, 0));
             m.setText(0, 3, repeatedWords(4LL * 1024 * 1024, 70));
         }},
        {"spans1M",
         [](GridModel& m) { setTwoCellSpans(m, 2000, 2000 * kMaxCols / 2); }},  // every cell spanned
        {"cell15MB_wrapped",
         [](GridModel& m) {
             setRowsWithTexts(m, 40);
             m.setRowHeight(4, 60);
             m.setWordWrap(2, 4, 2, 4, true);
             m.setText(2, 4, repeatedWords(15LL * 1024 * 1024, 70));
         },
         2, 4},
    };
    return files;
}

QString gridFilePath(const GridFile& file)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(file.name) + QStringLiteral(".set"));
    if (!QFile::exists(path)) {
        GridModel m;
        file.make(m);
        QString error;
        if (!SnapshotFile::save(m, path, &error))
            std::fprintf(stderr, "%s not written: %s\n", file.name, qPrintable(error));
    }
    return path;
}

// The file's size, and the peak memory of the runs: above what was resident
// before them, and the whole process's.
void countSizeAndPeak(benchmark::State& state, const QString& path, const PeakMemory& peak)
{
    state.counters["MB"] = fileMB(path);
    state.counters["peakMB"] = peak.aboveBase();
    state.counters["processPeakMB"] = PeakMemory::ofProcess();
}

// The grid of the file, for work that starts from a loaded grid.
bool loadGridFile(benchmark::State& state, const GridFile& file, GridModel& m)
{
    if (SnapshotFile::load(m, gridFilePath(file)))
        return true;
    state.SkipWithError("load failed");
    return false;
}

void ReadGridFileAlone(benchmark::State& state, const GridFile& file)
{
    const QString path = gridFilePath(file);
    const PeakMemory peak;
    for (auto _ : state)
        benchmark::DoNotOptimize(readWhole(path));
    countSizeAndPeak(state, path, peak);
}

// A shown grid takes the file, paints it and saves it again.
void GridFileInWindow(benchmark::State& state, const GridFile& file)
{
    const QString path = gridFilePath(file);
    QTemporaryDir out;
    const QString copy = out.filePath(QStringLiteral("copy.set"));
    const PeakMemory peak;
    for (auto _ : state) {
        fpSpread grid;
        grid.resize(1000, 700);
        grid.show();
        QApplication::processEvents();
        if (!grid.loadFromFile(path)) {
            state.SkipWithError("load failed");
            break;
        }
        QApplication::processEvents();
        grid.repaint();
        QApplication::processEvents();
        if (!grid.saveToFile(copy)) {
            state.SkipWithError("save failed");
            break;
        }
    }
    countSizeAndPeak(state, path, peak);
}

// The same without a widget: the file's share of the work above.
void GridFileInModelAlone(benchmark::State& state, const GridFile& file)
{
    const QString path = gridFilePath(file);
    QTemporaryDir out;
    const QString copy = out.filePath(QStringLiteral("copy.set"));
    const PeakMemory peak;
    for (auto _ : state) {
        GridModel m;
        if (!SnapshotFile::load(m, path) || !SnapshotFile::save(m, copy)) {
            state.SkipWithError("load or save failed");
            break;
        }
    }
    countSizeAndPeak(state, path, peak);
}

// The file's first sheet printed to PDF, as a window prints it.
void GridFilePrinted(benchmark::State& state, const GridFile& file)
{
    GridModel m;
    if (!loadGridFile(state, file, m))
        return;
    QTemporaryDir prints;
    qputenv("QUIREVALE_PRINT_TO", prints.path().toUtf8());
    const PeakMemory peak;
    qint64 pdfBytes = 0;
    for (auto _ : state) {
        QString error;
        if (!printSheet(m, 1, &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        state.PauseTiming();
        for (const QFileInfo& pdf : QDir(prints.path()).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files)) {
            pdfBytes = pdf.size();
            QFile::remove(pdf.filePath());
        }
        state.ResumeTiming();
    }
    qunsetenv("QUIREVALE_PRINT_TO");
    state.counters["pdfKB"] = double(pdfBytes) / 1024;
    countSizeAndPeak(state, gridFilePath(file), peak);
}

// A page's worth of a grid of spans as HTML: each cell asks which span covers it.
void GridFileExportedAsHtml(benchmark::State& state, const GridFile& file)
{
    GridModel m;
    if (!loadGridFile(state, file, m))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(HtmlExport::page(m.addressed(), 1, 1, 64, 200));
}

void pressKey(QWidget* widget, Qt::Key key, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// The editor of the cell, opened as F2 opens it; null, the benchmark skipped, when none opens.
QWidget* openEditor(benchmark::State& state, fpSpread& grid, int col, int row)
{
    grid.setActiveCell(col, row);
    const QModelIndex cell = grid.model()->index(row - 1, col - 1);
    grid.edit(cell);
    QWidget* editor = grid.indexWidget(cell);
    if (!editor)
        state.SkipWithError("no editor");
    return editor;
}

// The editor of a cell opened, shown, then closed by Enter.
void editCell(benchmark::State& state, fpSpread& grid, int col, int row)
{
    QWidget* editor = openEditor(state, grid, col, row);
    if (!editor)
        return;
    editor->repaint();
    pressKey(editor, Qt::Key_Return);
    QApplication::processEvents();
}

// The huge cell of a file in a shown grid, edited without change.
void GridFileHugeCellEdited(benchmark::State& state, const GridFile& file)
{
    const QString path = gridFilePath(file);
    fpSpread grid;
    grid.resize(1000, 700);
    grid.show();
    if (!grid.loadFromFile(path)) {
        state.SkipWithError("load failed");
        return;
    }
    grid.setEditable(true);
    QApplication::processEvents();
    const PeakMemory peak;
    for (auto _ : state)
        editCell(state, grid, file.hugeCol, file.hugeRow);
    countSizeAndPeak(state, path, peak);
}

// A key typed into the editor of a cell of that many characters: a longer
// text is shown in its editor but not changed there.
void TypeIntoLongCellText(benchmark::State& state)
{
    fpSpread grid;
    grid.resize(1000, 700);
    grid.show();
    grid.setMaxCols(3);
    grid.setMaxRows(3);
    grid.setEditable(true);
    grid.setText(2, 2, repeatedWords(state.range(0), 0));
    QWidget* editor = openEditor(state, grid, 2, 2);
    if (!editor)
        return;
    pressKey(editor, Qt::Key_End);
    for (auto _ : state) {
        pressKey(editor, Qt::Key_X, QStringLiteral("x"));
        editor->repaint();
    }
}
BENCHMARK(TypeIntoLongCellText)->Arg(40000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    std::vector<BesideBareWork::Pair> pairs;
    for (const GridFile& file : gridFiles()) {
        const std::string bare = std::string("ReadGridFileAlone/") + file.name;
        benchmark::RegisterBenchmark(bare.c_str(), ReadGridFileAlone, file)
            ->Unit(benchmark::kMillisecond)->UseRealTime();
        // A benchmark of the file, its figure printed beside the bare read.
        const auto beside = [&](const char* function, void (*work)(benchmark::State&, const GridFile&),
                                const char* what, double targetMs, double minSeconds = 0) {
            const std::string name = std::string(function) + "/" + file.name;
            auto* registered = benchmark::RegisterBenchmark(name.c_str(), work, file)
                                   ->Unit(benchmark::kMillisecond)->UseRealTime();
            if (minSeconds > 0)
                registered->MinTime(minSeconds);
            pairs.push_back({name + " (" + what + ")", name, bare, "the file read alone", targetMs});
        };
        // More than one round: the first pays for the memory the process has not yet had.
        constexpr double kRounds = 2;
        beside("GridFileInModelAlone", GridFileInModelAlone, "load, save", 500, kRounds);
        beside("GridFileInWindow", GridFileInWindow, "load, show, paint, save", 500, kRounds);
        if (std::string_view(file.name).starts_with("spans"))
            beside("GridFileExportedAsHtml", GridFileExportedAsHtml, "64 columns by 200 rows as HTML", 100);
        if (file.hugeCol > 0) {
            beside("GridFilePrinted", GridFilePrinted, "print to PDF", 500, kRounds);
            beside("GridFileHugeCellEdited", GridFileHugeCellEdited, "editor opened, shown, Enter", 100);
        }
    }
    BesideBareWork reporter(pairs);
    return app.run(&reporter);
}
