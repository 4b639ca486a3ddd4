#pragma once

class fpSpread;

namespace grid {

class GridModel;
struct PrintSettings;

// The clean print that sets, past sets, the licence report, collected charts and
// charts share: no frame, headers or grid lines, top and bottom margins of 720
// twips, portrait, colours on, cut to the cells that hold data, shrunk to the
// page width when wider. The settings stay on the grid afterwards.
void applyPlainPrintSettings(PrintSettings& settings);

// Applies the settings above and prints sheet 1. A print that does not happen
// is told to the user by the print itself. Returns whether the print went out.
bool plainGridPrint(GridModel& grid);
bool plainGridPrint(fpSpread& grid);

}  // namespace grid
