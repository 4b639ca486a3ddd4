/*
 * Copies one cell block between grids in two steps: a save into a buffer, then a load once the
 * caller's prepareTarget has addressed the target and made room.
 */
#include "common/GridBlockCopy.h"

#include "platform/grid/GridModel.h"
#include "platform/ui/MsgBox.h"

#include <optional>

namespace GridBlockCopy {

Outcome copy(const grid::GridModel& source, const Block& from, grid::GridModel& target,
             const std::function<Block()>& prepareTarget, const QString& loadFailedText)
{
    const std::optional<grid::GridBlock> buffer = source.saveBlock(from.col, from.row, from.col2, from.row2);
    if (!buffer) {
        MsgBox(QStringLiteral("save to buffer failed"));
        return Outcome::SaveFailed;
    }
    // prepareTarget runs only after a successful save, so a failed save leaves the target
    // untouched.
    const Block to = prepareTarget();
    if (!target.loadBlock(to.col, to.row, to.col2, to.row2, *buffer)) {
        MsgBox(loadFailedText);
        return Outcome::LoadFailed;
    }
    return Outcome::Copied;
}

}  // namespace GridBlockCopy
