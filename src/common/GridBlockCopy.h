#pragma once

#include <QString>
#include <functional>

namespace grid {
class GridModel;
}

// Moves a block of cells with their formats from the addressed sheet of one
// grid to the addressed sheet of another (or the same) grid, through the
// grid's block buffer. Three commands copy chart pages this way: the copy into
// the transposition preview, the merge of a chart's pages for print and
// e-mail, and the song collection.
namespace GridBlockCopy {

struct Block {
    int col = 1;
    int row = 1;
    int col2 = 0;
    int row2 = 0;
};

enum class Outcome {
    Copied,
    LoadFailed,  // said so; the caller goes on with its next page
    SaveFailed,  // said so; the caller ends its whole command
};

// Saves `from` of the source's addressed sheet; when the save fails, says
// "save to buffer failed" and stops. Otherwise runs prepareTarget (which
// addresses the target sheet, makes room and returns the target block), loads
// the block there and says loadFailedText when the grid refuses it. The
// buffer is gone when this returns, whatever happened.
Outcome copy(const grid::GridModel& source, const Block& from, grid::GridModel& target,
             const std::function<Block()>& prepareTarget,
             const QString& loadFailedText = QStringLiteral("load from buffer failed"));

}  // namespace GridBlockCopy
