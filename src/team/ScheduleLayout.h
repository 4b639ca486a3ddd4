#pragma once

#include <QDate>
#include <QRgb>
#include <QString>

namespace grid {
class GridModel;
}

// The schedule grid's layout, which every schedule command reads and writes
// through: the title row, then one 16-row block per week. Block k (from 0)
// is its week header row 3 + 16k and the week's 15 rows 4 + 16k to 18 + 16k,
// the first of which holds the week's date in column 1.
namespace ScheduleLayout {

enum Column { colDate = 1, colNotes = 2, colSetList = 3, colTeam = 4 };
constexpr int kCols = 4;
constexpr int kDesignRows = 500;

constexpr int ScheduleTitleRow = 1;
constexpr int kFirstHeaderRow = 3;
constexpr int kBlockRows = 16;
constexpr int kWeekRows = 15;  // the date row and the 14 below it
constexpr int kMaxWeeks = 31;  // the 31st week ends on row 498 of 500

// Block k counts from 0.
constexpr int WeekHeaderRow(int k) { return kFirstHeaderRow + kBlockRows * k; }
constexpr int dateRow(int k) { return WeekHeaderRow(k) + 1; }
constexpr int lastWeekRow(int k) { return dateRow(k) + kWeekRows - 1; }
// The last row of the block that holds the row, the row before the next
// week's header row; the title row and the row under it end before the first.
constexpr int weekEndRow(int row)
{
    return row < kFirstHeaderRow ? kFirstHeaderRow - 1 : lastWeekRow((row - kFirstHeaderRow) / kBlockRows);
}

// The label of column 4 on every week header row, "Personell" as saved schedule
// files hold it: Delete and Insert Player find a week's header row by this
// exact text, and finalizing passes over it.
QString teamLabel();
// Column 1 of a week header row.
QString dateLabel();
constexpr QRgb headerBackColor = 0xffeee8d8;  // RGB(238, 232, 216)

// The grid as designed: 4 columns, 500 rows, column headers and widths, the
// column separators on every row, the font.
void designGrid(grid::GridModel& schedule);

// Whether a schedule is laid out: cell (1, 1) lies in a span.
bool isLaidOut(const grid::GridModel& schedule);

// Empties every text; when a schedule is laid out, removes its three top
// rows so that the old week rows start again at row 1.
void clearSchedule(grid::GridModel& schedule);

// "Schedule For: 01/01/06 to 03/26/06".
QString titleText(const QDate& start, int weeks);

// Lays out `weeks` weeks from `start` on a grid emptied by clearSchedule:
// dates, lines, the three top rows, the title and a header row per week.
void layOut(grid::GridModel& schedule, const QDate& start, int weeks);

// Writes the header texts into columns 1 to 4 of the row, bold on the header colour.
void writeWeekHeader(grid::GridModel& schedule, int row);

// Column widths after laying out or opening at start-up, and after "Load Past".
void setLayoutWidths(grid::GridModel& schedule);
void setLoadedWidths(grid::GridModel& schedule);

// Block positions the week lists walk: the largest whole number not above
// (row count - 4) / 16, 31 for the designed 500 rows.
int blockPositions(const grid::GridModel& schedule);

// The week header above a row: the nearest row above it, no more than 17
// rows up and not above row 3, whose column 4 holds the team label; 0 when
// there is none.
int weekHeaderAbove(const grid::GridModel& schedule, int row);

// A week's date text as service-date text "mm/dd/yy"; the text as it stands
// when it is not a date, empty for an empty cell.
QString weekDateText(const grid::GridModel& schedule, int row);

// The service date in column 1 of the row, or an invalid date.
QDate dateInRow(const grid::GridModel& schedule, int row);

}  // namespace ScheduleLayout
