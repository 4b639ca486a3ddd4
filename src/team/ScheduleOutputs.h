#pragma once

#include <QString>

#include <optional>

namespace grid {
class GridModel;
struct PrintSettings;
}  // namespace grid

// What the schedule's e-mail, print and text export share: the schedule
// without its empty rows, a range of weeks, and the settings of its prints.
namespace ScheduleOutputs {

// Deletes every row below the title's two rows whose cells are all empty, so
// that each week is its header row, its date row and the rows holding text.
void compactRows(grid::GridModel& schedule);

// Rows of a range of weeks: from the header row above the From week's date
// row to the row before the header row that follows the To week's date row,
// or to the last row holding data after the schedule's last week.
struct WeekRange {
    int firstRow = 0;
    int lastRow = 0;
};
// From and To are the exact texts of date rows; nothing when either is not
// found or the To week lies before the From week.
std::optional<WeekRange> findRange(const grid::GridModel& schedule, const QString& from, const QString& to);

// One line of the e-mailed export: no fixed table width, and a cell padding
// of one on the line that opens the table.
QString emailLine(const QString& line);

// "Schedule For: 01/01/06 to 03/26/06" -> "ScheduleFor01_01_06to03_26_06.html";
// an empty title gives "Schedule.html".
QString exportFileName(const QString& title);

// The settings of the schedule's print, of the whole schedule (cut to the
// cells that hold data, black and white) or of a range (that block, in colour).
void applySchedulePrintSettings(grid::PrintSettings& settings, const std::optional<WeekRange>& range);

// The settings of the roster print: landscape, headings and grid lines,
// fitted to the page width.
void applyRosterPrintSettings(grid::PrintSettings& settings);

}  // namespace ScheduleOutputs
