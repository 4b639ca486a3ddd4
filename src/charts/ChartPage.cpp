#include "charts/ChartPage.h"

#include "platform/grid/GridModel.h"

using grid::HAlign;

namespace ChartPage {

namespace {

// -1 addresses the whole sheet (or a whole row) in the grid's block operations.
constexpr int kAll = -1;

void spanRow(grid::GridModel& grid, int row)
{
    grid.addCellSpan(1, row, grid.maxCols(), 1);
}

void centreFirstCell(grid::GridModel& grid, int row)
{
    grid.setAlignment(1, row, 1, row, HAlign::Center);
}

// Page-wide text: Arial 10 bold.
void setPageFont(grid::GridModel& grid)
{
    grid.setFont(kAll, kAll, kAll, kAll, QString::fromLatin1(kFontName), kFontSize);
    grid.setBold(kAll, kAll, kAll, kAll, true);
}

void shapePage(grid::GridModel& grid, double rowHeight)
{
    grid.setMaxCols(kColumns);
    grid.setColWidth(kAll, kColumnWidth);
    grid.setMaxRows(kRows);
    grid.setRowHeight(kAll, rowHeight);
}

// An added or preview page: shaped, centred throughout, chord rows and the
// first footer row left, then the spans.
void formatWholePage(grid::GridModel& grid, HAlign firstFooter, const std::function<void(FormatStep)>& beginStep)
{
    auto begin = [&](FormatStep step) {
        if (beginStep)
            beginStep(step);
    };
    begin(FormatStep::Shape);
    shapePage(grid, kRowHeight);
    begin(FormatStep::Font);
    setPageFont(grid);
    grid.setAlignment(kAll, kAll, kAll, kAll, HAlign::Center);
    begin(FormatStep::Formats);
    for (int row = kFirstChordRow; row <= kFirstFooterRow; row += 2)
        grid.setAlignment(kAll, row, kAll, row, HAlign::Left);
    spanPageRows(grid);
    grid.setAlignment(1, kFirstFooterRow, 1, kFirstFooterRow, firstFooter);
}

}  // namespace

RowRole roleOf(int pageRow)
{
    if (pageRow < 1 || pageRow > kRows)
        return RowRole::Outside;
    if (pageRow <= kTitleRows)
        return RowRole::Title;
    if (pageRow == kSpacerRow)
        return RowRole::Spacer;
    if (pageRow == kFirstFooterRow)
        return RowRole::FirstFooter;
    if (pageRow == kSecondFooterRow)
        return RowRole::SecondFooter;
    return pageRow % 2 == 0 ? RowRole::Lyric : RowRole::Chord;
}

void spanPageRows(grid::GridModel& grid, int top, int lastRow)
{
    const int last = lastRow == -1 ? top + kRows - 1 : lastRow;
    for (int row = top; row < top + kTitleRows; ++row) {
        spanRow(grid, row);
        centreFirstCell(grid, row);
    }
    for (int row = top + kFirstLyricRow - 1; row <= last; row += 2) {
        spanRow(grid, row);
        centreFirstCell(grid, row);
    }
    spanRow(grid, top + kFirstFooterRow - 1);
    centreFirstCell(grid, top + kSecondFooterRow - 1);
    centreFirstCell(grid, top + kFirstFooterRow - 1);
}

void formatFirstPage(grid::GridModel& grid)
{
    shapePage(grid, kFreshRowHeight);
    setPageFont(grid);
    spanPageRows(grid);
}

void formatAddedPage(grid::GridModel& grid, const std::function<void(FormatStep)>& beginStep)
{
    formatWholePage(grid, HAlign::Left, beginStep);
}

void formatPreviewPage(grid::GridModel& grid)
{
    formatWholePage(grid, HAlign::Center, {});
}

void clearPage(grid::GridModel& grid)
{
    grid.clearRange(kAll, kAll, kAll, kAll);
    const int rows = grid.maxRows();
    grid.setMaxRows(0);
    grid.setMaxRows(rows);
    spanPageRows(grid, 1, rows);
}

void formatStackedPage(grid::GridModel& grid, int top)
{
    const int last = top + kRows - 1;
    grid.setMaxCols(kColumns);
    for (int row = top; row <= last; ++row)
        grid.setRowHeight(row, kRowHeight);
    grid.setFont(1, top, grid.maxCols(), last, QString::fromLatin1(kFontName), kFontSize);
    grid.setBold(1, top, grid.maxCols(), last, true);
    grid.setAlignment(1, top, grid.maxCols(), last, HAlign::Center);
    spanPageRows(grid, top);
}

void formatCollection(grid::GridModel& grid)
{
    grid.setColWidth(kAll, kColumnWidth);
    grid.setRowHeight(kAll, kRowHeight);
    setPageFont(grid);
    grid.setMaxCols(kColumns);
    grid.setAlignment(kAll, kAll, kAll, kAll, HAlign::Center);
    grid.setAllowCellOverflow(true);
    const int last = grid.maxRows();
    const int pages = last / kRows;
    // The first page's even rows run on to the end of the sheet: every even
    // row from 6 on, so on later pages also their second title row and their
    // spacer row. The later pages add their title and footer rows.
    for (int page = 1; page <= pages; ++page) {
        const int top = kRows * (page - 1) + 1;
        spanPageRows(grid, top, page == 1 ? last : top);
    }
}

}  // namespace ChartPage
