/*
 * Puts a grid's print settings into the shared plain setup and prints sheet 1 through printSheet;
 * the fpSpread overload goes through its grid().
 */
#include "platform/grid/PlainPrint.h"

#include "platform/grid/GridPrinter.h"
#include "platform/grid/fpSpread.h"

namespace grid {

void applyPlainPrintSettings(PrintSettings& s)
{
    s.border = false;
    s.marginTop = 720;
    s.marginBottom = 720;
    s.orientation = 1;
    s.smartPrint = true;
    s.colHeaders = false;
    s.rowHeaders = false;
    s.gridLines = false;
    s.useDataMax = true;
    s.color = true;
    // Zoom scaling with the zoom factor left as it is; smartPrint still shrinks the print to the
    // page width.
    s.scalingMethod = 1;
    s.rangeType = 0;
}

bool plainGridPrint(GridModel& grid)
{
    applyPlainPrintSettings(grid.printSettings());
    return printSheet(grid, 1);
}

bool plainGridPrint(fpSpread& grid)
{
    return plainGridPrint(grid.grid());
}

}  // namespace grid
