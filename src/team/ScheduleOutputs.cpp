/*
 * Holds the steps the schedule's e-mail, print and export share. compactRows deletes empty rows
 * from the grid. findRange turns two date texts into the block of rows a ranged print covers.
 * emailLine and exportFileName shape the exported file and its name. The two apply functions fill
 * a PrintSettings for the schedule and roster prints. findRange reads the grid as it stands, so
 * its rows only hold for that grid until rows are deleted.
 */
#include "team/ScheduleOutputs.h"

#include "platform/grid/GridModel.h"
#include "platform/grid/PrintSettings.h"
#include "team/ScheduleLayout.h"

#include <algorithm>
#include <vector>

using namespace ScheduleLayout;

namespace ScheduleOutputs {

namespace {

// The row under the title row stays, empty as it is.
constexpr int kFirstCompactedRow = 3;

}  // namespace

void compactRows(grid::GridModel& schedule)
{
    // A row counts as empty only when every column of the addressed sheet is empty in it.
    const grid::Sheet& sheet = schedule.addressed();
    const int cols = sheet.maxCols();
    const auto isEmptyRow = [&](int r) {
        for (int c = 1; c <= cols; ++c)
            if (!sheet.isEmpty(c, r))
                return false;
        return true;
    };
    // Runs of empty rows, deleted from the bottom up so that each run's rows stay where they were found.
    struct Run {
        int first, count;
    };
    std::vector<Run> runs;
    // Scans downward, merging neighbours into runs. Empty rows 5, 6 and 9, for example, give runs
    // {5, 2} and {9, 1}. Deleting 9 first leaves rows 5 and 6 where they were found.
    for (int r = kFirstCompactedRow; r <= sheet.maxRows(); ++r) {
        if (!isEmptyRow(r))
            continue;
        if (!runs.empty() && runs.back().first + runs.back().count == r)
            ++runs.back().count;
        else
            runs.push_back({r, 1});
    }
    for (auto run = runs.rbegin(); run != runs.rend(); ++run)
        schedule.deleteRows(run->first, run->count);
}

std::optional<WeekRange> findRange(const grid::GridModel& schedule, const QString& from, const QString& to)
{
    const int last = schedule.lastDataRow();
    // Both searches look for the exact texts in the date column, from row 1 to the last row
    // holding data.
    const int fromRow = schedule.findInColumn(colDate, from, 1, last);
    const int toRow = schedule.findInColumn(colDate, to, 1, last);
    // A result below 1 counts as not found.
    if (fromRow < 1 || toRow < 1 || toRow < fromRow)
        return std::nullopt;
    // The next week's header row is found by its "Date" label in column 1, searching on from the
    // To row.
    const int nextHeader = schedule.findInColumn(colDate, dateLabel(), toRow, schedule.maxRows());
    WeekRange range;
    // The header row sits directly above the From date row. Clamping to 1 keeps the range on the
    // grid.
    range.firstRow = std::max(1, fromRow - 1);
    // With the To date on row 20 and the next header on row 35, for example, the range ends on row
    // 34.
    range.lastRow = nextHeader > 0 ? nextHeader - 1 : last;
    return range;
}

QString emailLine(const QString& line)
{
    QString out = line;
    // Removed wherever it appears in the line.
    out.remove(QStringLiteral("WIDTH=692"));
    // Only the line that opens the table has its padding changed.
    if (out.contains(QStringLiteral("<TABLE CELLSPACING=0 CELLPADDING=0")))
        out.replace(QStringLiteral("CELLPADDING=0"), QStringLiteral("CELLPADDING=1"));
    return out;
}

QString exportFileName(const QString& title)
{
    if (title.isEmpty())
        return QStringLiteral("Schedule.html");
    QString name = title;
    // Slashes become underscores, and colons and spaces are dropped, so dates can go in a file
    // name.
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.remove(QLatin1Char(':'));
    name.remove(QLatin1Char(' '));
    return name + QStringLiteral(".html");
}

void applySchedulePrintSettings(grid::PrintSettings& s, const std::optional<WeekRange>& range)
{
    // A range prints only its block of columns 1 to 4; without one, the whole schedule prints.
    s.rangeType = range ? 1 : 0;
    if (range) {
        s.blockCol1 = 1;
        s.blockRow1 = range->firstRow;
        s.blockCol2 = kCols;
        s.blockRow2 = range->lastRow;
    }
    s.useDataMax = !range;
    s.color = bool(range);
    s.jobName = QStringLiteral("Worship Schedule");
    s.footer = QStringLiteral("/cPage /p Of /pc");
    s.border = false;
    s.colHeaders = false;
    s.rowHeaders = false;
    s.gridLines = false;
    s.shadows = false;
    s.marginTop = 1440;
    s.marginBottom = 1440;
    s.marginLeft = 720;
    s.marginRight = 720;
    s.smartPrint = true;
}

void applyRosterPrintSettings(grid::PrintSettings& s)
{
    s.jobName = QStringLiteral("Worship Schedule");
    s.footer = QStringLiteral("/cPage /p Of /pc");
    s.border = false;
    s.colHeaders = true;
    s.color = false;
    s.gridLines = true;
    s.orientation = 2;
    s.marginTop = 720;
    s.marginBottom = 720;
    s.marginLeft = 720;
    s.marginRight = 720;
    s.smartPrint = true;
    s.scalingMethod = 3;
    s.bestFitPagesWide = 1;
    s.rangeType = 0;
    s.rowHeaders = false;
    s.shadows = false;
    s.useDataMax = true;
}

}  // namespace ScheduleOutputs
