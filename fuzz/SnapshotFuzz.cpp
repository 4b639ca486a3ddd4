// Feeds arbitrary bytes to the grid's snapshot loader. Whatever it accepts must
// be a usable grid that saves and loads again to the same content.
#include "platform/grid/SnapshotFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    grid::GridModel::State state;
    if (!grid::SnapshotFile::decode(bytes, state))
        return 0;
    grid::GridModel grid;
    grid.swapState(state);
    grid.setSheet(grid.sheetCount());
    grid.setMaxRows(grid.maxRows() + 1);
    grid.sortRows(-1, -1, -1, -1, {grid::SortKey{1, grid::SortOrder::Descending}});
    const QByteArray again = grid::SnapshotFile::encode(grid);
    grid::GridModel::State second;
    if (!grid::SnapshotFile::decode(again, second))
        std::abort();
    grid::GridModel copy;
    copy.swapState(second);
    if (grid::SnapshotFile::encode(copy) != again)
        std::abort();
    return 0;
}
