#pragma once

#include "platform/grid/GridModel.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The grid's own file (saved sets, set designs, schedules, charts): JSON that
// opens with {"format":"quirevale-grid","version":1, and holds every sheet's
// counts, texts, cell types, formats, spans, widths, heights and page breaks,
// plus the grid-wide settings. Loading checks everything before the grid is
// touched: a damaged, foreign, newer or oversized file changes nothing.
namespace grid::SnapshotFile {

inline constexpr char kFormatName[] = "quirevale-grid";
inline constexpr int kVersion = 1;
inline constexpr qint64 kMaxFileBytes = 16LL * 1024 * 1024;

// The most a file of `fileBytes` may make the loader build, in bytes: a file
// that describes more (a huge empty sheet in a few bytes) is refused. With
// the file's own bytes, the largest load stays under 200 MB (bench_gridfiles
// measures it).
inline constexpr qint64 loadBudget(qint64 fileBytes)
{
    return 2LL * 1024 * 1024 + 10 * fileBytes;
}
static_assert(loadBudget(kMaxFileBytes) + kMaxFileBytes < 185LL * 1024 * 1024);

QByteArray encode(const GridModel& grid);
// The file content for the grid, or nothing when the loader would refuse that
// file (a grid too large for its file: a million empty rows in a few bytes,
// more rows than a grid may hold, a file over the size limit).
std::optional<QByteArray> encodeToOpenAgain(const GridModel& grid, QString* error = nullptr);
// Fills `state` only when the whole content is sound.
bool decode(const QByteArray& content, GridModel::State& state, QString* error = nullptr);

// Written atomically: a failed save leaves the old file. A grid whose file
// could not be opened again is not saved.
bool save(const GridModel& grid, const QString& path, QString* error = nullptr);
// The grid takes the file's content only when all of it could be read.
bool load(GridModel& grid, const QString& path, QString* error = nullptr);

}  // namespace grid::SnapshotFile
