/*
 * Builds and reads the schedule grid's block layout. designGrid sets up the empty grid;
 * clearSchedule followed by layOut rebuilds it for a run of weeks. layOut writes the dates at rows
 * 1 + 16k first, then inserts three rows at the top so they land at 4 + 16k. isLaidOut tells a
 * laid-out grid from a designed one by the title span that layOut adds. The remaining functions
 * find blocks, header rows and dates in a laid-out grid.
 */
#include "team/ScheduleLayout.h"

#include "common/ServiceDate.h"
#include "platform/grid/GridModel.h"

#include <algorithm>

namespace ScheduleLayout {

namespace {

// The width array is indexed from 0, while the grid's columns count from 1.
void setWidths(grid::GridModel& schedule, const double (&widths)[kCols])
{
    for (int c = 1; c <= kCols; ++c)
        schedule.setColWidth(c, widths[c - 1]);
}

}  // namespace

QString teamLabel()
{
    return QStringLiteral("Personell");
}

QString dateLabel()
{
    return QStringLiteral("Date");
}

void designGrid(grid::GridModel& schedule)
{
    schedule.setMaxCols(kCols);
    schedule.setMaxRows(kDesignRows);
    // Row 0 holds the column headings of the designed grid.
    const QString headers[kCols] = {dateLabel(), QStringLiteral("Rehearsal Notes"), QStringLiteral("Set List"),
                                    teamLabel()};
    for (int c = 1; c <= kCols; ++c)
        schedule.setText(c, 0, headers[c - 1]);
    schedule.setColWidth(colNotes, 31);
    schedule.setColWidth(colSetList, 26.87);
    schedule.setColWidth(colTeam, 18.37);
    // Column separators on every row, those added later included.
    schedule.setBorder(colDate, -1, colDate, -1, grid::BorderRight);
    schedule.setBorder(colSetList, -1, colTeam, -1, grid::BorderLeft);
    schedule.setFontName(-1, -1, -1, -1, QStringLiteral("MS Sans Serif"));
}

bool isLaidOut(const grid::GridModel& schedule)
{
    return schedule.cellSpan(1, ScheduleTitleRow).has_value();
}

void clearSchedule(grid::GridModel& schedule)
{
    schedule.clearRange(1, 1, schedule.maxCols(), schedule.maxRows());
    if (isLaidOut(schedule))
        schedule.deleteRows(1, kFirstHeaderRow);
}

QString titleText(const QDate& start, int weeks)
{
    // The end date is the start of the last week, start + 7 × (weeks − 1). Two weeks from a start,
    // for example, end seven days after it.
    return QStringLiteral("Schedule For: ") + ServiceDate::format(start) + QStringLiteral(" to ") +
           ServiceDate::format(start.addDays(7 * (weeks - 1)));
}

void layOut(grid::GridModel& schedule, const QDate& start, int weeks)
{
    setLayoutWidths(schedule);
    // The dates first, each week's date at 1 + 16k; the three top rows go in above them afterwards.
    for (int k = 0; k < weeks; ++k) {
        // Week 1 is written at row 17; after the three-row insert below, it sits at row 20, which
        // is dateRow(1).
        const int row = 1 + kBlockRows * k;
        schedule.setText(colDate, row, ServiceDate::format(start.addDays(7 * k)));
        // The first week gets a line above its date. Each later week gets a line under the
        // previous week's last row; for example, row 16 here becomes row 19, lastWeekRow(0), once
        // the rows are inserted.
        if (k == 0)
            schedule.setBorder(1, row, kCols, row, grid::BorderTop);
        else
            schedule.setBorder(1, row - 1, kCols, row - 1, grid::BorderBottom);
    }
    // Shifts every row written so far down by three, making room for the title row, the empty row
    // under it and week 0's header row.
    schedule.insertRows(1, kFirstHeaderRow);

    schedule.setText(1, ScheduleTitleRow, titleText(start, weeks));
    schedule.addCellSpan(1, ScheduleTitleRow, kCols, 1);
    schedule.setAlignment(1, ScheduleTitleRow, 1, ScheduleTitleRow, grid::HAlign::Center);
    schedule.setFontSize(1, ScheduleTitleRow, 1, ScheduleTitleRow, 14);
    schedule.setBold(1, ScheduleTitleRow, 1, ScheduleTitleRow, true);

    // Written after the insert, so each header lands at 3 + 16k, directly above its date row.
    for (int k = 0; k < weeks; ++k)
        writeWeekHeader(schedule, WeekHeaderRow(k));
}

void writeWeekHeader(grid::GridModel& schedule, int row)
{
    const QString texts[kCols] = {dateLabel(), QStringLiteral("Rehearsal Notes"), QStringLiteral("Set List"),
                                  teamLabel()};
    // Drop-down cells of lists built before the rows moved may stand here; a header row takes no pick.
    schedule.setCellTypePlain(1, row, kCols, row);
    for (int c = 1; c <= kCols; ++c)
        schedule.setText(c, row, texts[c - 1]);
    schedule.setBold(1, row, kCols, row, true);
    schedule.setBackColor(1, row, kCols, row, headerBackColor);
}

void setLayoutWidths(grid::GridModel& schedule)
{
    setWidths(schedule, {8, 31, 26.87, 18.37});
}

void setLoadedWidths(grid::GridModel& schedule)
{
    setWidths(schedule, {8, 26.88, 27, 18.38});
}

int blockPositions(const grid::GridModel& schedule)
{
    // The designed 500 rows give (500 − 4) / 16 = 31. Grids shorter than four rows give 0 instead
    // of a negative count.
    return std::max(0, (schedule.maxRows() - dateRow(0)) / kBlockRows);
}

int weekHeaderAbove(const grid::GridModel& schedule, int row)
{
    // Rows under 19 search down to row 3. Any other row searches at most 17 rows up; row 40, for
    // example, searches rows 39 to 23 and finds the header at 35.
    const int first = row < 19 ? kFirstHeaderRow : row - 17;
    const QString label = teamLabel();
    for (int r = std::min(row - 1, schedule.maxRows()); r >= first; --r)
        if (schedule.text(colTeam, r) == label)
            return r;
    return 0;
}

QString weekDateText(const grid::GridModel& schedule, int row)
{
    const QString text = schedule.text(colDate, row);
    const QString date = ServiceDate::normalise(text);
    // Keeps the raw text when it does not normalise to a date.
    return date.isEmpty() ? text : date;
}

QDate dateInRow(const grid::GridModel& schedule, int row)
{
    const QString date = ServiceDate::normalise(schedule.text(colDate, row));
    // A cell that does not normalise to a date gives an invalid QDate, which callers skip.
    return date.isEmpty() ? QDate() : ServiceDate::parse(date);
}

}  // namespace ScheduleLayout
