// Feeds arbitrary bytes to the grid's snapshot loader. Whatever it accepts must
// be a usable grid whose saved file loads again to the same content (or that
// the saver refuses, as a grid whose file could not be opened again), and no
// input may make the loader hold more than the budget for its size.
//
// Run: build-fuzz/fuzz/fuzz_snapshot CORPUS_DIR fuzz/corpus
// The target sets its own defaults (inputs up to the loader's size limit, a
// memory limit, a time limit per input); flags given later override them.
#include "platform/grid/SnapshotFile.h"

#include <sanitizer/allocator_interface.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(std::uint8_t* data, size_t size, size_t maxSize);

namespace {

std::vector<std::string> defaults = {
    "-max_len=" + std::to_string(grid::SnapshotFile::kMaxFileBytes),
    "-rss_limit_mb=2048",
    "-malloc_limit_mb=1024",
    "-timeout=10",
    "-dict=" QV_FUZZ_DIR "/snapshot.dict",
};
std::vector<char*> arguments;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    arguments.push_back((*argv)[0]);
    for (std::string& flag : defaults)
        arguments.push_back(flag.data());
    for (int i = 1; i < *argc; ++i)
        arguments.push_back((*argv)[i]);
    arguments.push_back(nullptr);
    *argc = int(arguments.size()) - 1;
    *argv = arguments.data();
    return 0;
}

// Besides libFuzzer's own mutations: repeat one short bracketed entry many
// times, so that inputs soon reach the sizes where bounds matter (many rows,
// cells, spans or formats).
extern "C" size_t LLVMFuzzerCustomMutator(std::uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    std::minstd_rand random(seed);
    if (size == 0 || random() % 4 != 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    const size_t start = random() % size;
    const auto* open = static_cast<const std::uint8_t*>(std::memchr(data + start, '[', size - start));
    if (!open)
        return LLVMFuzzerMutate(data, size, maxSize);
    const size_t from = size_t(open - data);
    const auto* close = static_cast<const std::uint8_t*>(std::memchr(open, ']', std::min<size_t>(size - from, 200)));
    if (!close)
        return LLVMFuzzerMutate(data, size, maxSize);
    const std::string entry = "," + std::string(reinterpret_cast<const char*>(open), size_t(close - open) + 1);
    const size_t room = (maxSize - size) / entry.size();
    if (room == 0)
        return size;
    const size_t copies = 1 + random() % std::min<size_t>(room, 1 << (random() % 18));
    const size_t at = size_t(close - data) + 1;
    std::string grown(reinterpret_cast<const char*>(data), size);
    std::string repeated;
    repeated.reserve(copies * entry.size());
    for (size_t i = 0; i < copies; ++i)
        repeated += entry;
    grown.insert(at, repeated);
    std::memcpy(data, grown.data(), grown.size());
    return grown.size();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const size_t before = __sanitizer_get_current_allocated_bytes();
    grid::GridModel::State state;
    if (!grid::SnapshotFile::decode(bytes, state))
        return 0;
    // What the accepted file built stays within the budget for its size.
    if (__sanitizer_get_current_allocated_bytes() - before > size_t(grid::SnapshotFile::loadBudget(qint64(size))))
        std::abort();
    grid::GridModel grid;
    grid.swapState(state);
    grid.setSheet(grid.sheetCount());
    grid.setMaxRows(grid.maxRows() + 1);
    grid.sortRows(-1, -1, -1, -1, {grid::SortKey{1, grid::SortOrder::Descending}});
    // A grid whose file the loader would refuse (a million empty rows carried
    // by blanks that a save drops) is not saved at all.
    const std::optional<QByteArray> saved = grid::SnapshotFile::encodeToOpenAgain(grid);
    if (!saved)
        return 0;
    const QByteArray& again = *saved;
    grid::GridModel::State second;
    if (!grid::SnapshotFile::decode(again, second))
        std::abort();
    grid::GridModel copy;
    copy.swapState(second);
    if (grid::SnapshotFile::encode(copy) != again)
        std::abort();
    return 0;
}
