#include "charts/ChartOutputs.h"

#include "charts/ChartFiles.h"
#include "charts/ChartPage.h"
#include "common/GridBlockCopy.h"
#include "email/EmailHandOver.h"
#include "platform/grid/PlainPrint.h"
#include "platform/grid/fpSpread.h"
#include "platform/ui/MsgBox.h"
#include "shell/frmMDI.h"

namespace ChartOutputs {

namespace {

// A print or e-mail of several pages works on the chart merged onto its first
// sheet; however the output ends (a failed buffer save included), the first
// sheet goes back to its own rows, which drops the appended pages and their
// page breaks, and the page the user was working on is addressed again, so
// that the next click or New does not land on page 1 out of sight.
class MergedForOutput {
public:
    explicit MergedForOutput(grid::GridModel& chart) : chart_(chart)
    {
        if (chart_.sheetCount() <= 1)
            return;
        addressedBefore_ = chart_.sheet();
        chart_.setSheet(1);
        ownRows_ = chart_.maxRows();
        merged_ = true;
        complete_ = mergePagesIntoFirstSheet(chart_);
    }
    ~MergedForOutput()
    {
        if (!merged_)
            return;
        chart_.setSheet(1);
        chart_.setMaxRows(ownRows_);
        chart_.setSheet(addressedBefore_);
    }
    MergedForOutput(const MergedForOutput&) = delete;
    MergedForOutput& operator=(const MergedForOutput&) = delete;

    bool merged() const { return merged_; }
    // False when a page could not be saved: the output is abandoned.
    bool complete() const { return complete_; }

private:
    grid::GridModel& chart_;
    int addressedBefore_ = 1;
    int ownRows_ = 0;
    bool merged_ = false;
    bool complete_ = true;
};

}  // namespace

bool mergePagesIntoFirstSheet(grid::GridModel& chart)
{
    const int pages = chart.sheetCount();
    for (int page = 2; page <= pages; ++page) {
        chart.setSheet(1);
        const int above = chart.maxRows();
        // The break goes in before the rows it stands before exist.
        chart.setRowPageBreak(above + 1, true);
        chart.setMaxRows(above + ChartPage::kRows);
        ChartPage::formatStackedPage(chart, above + 1);

        chart.setSheet(page);
        const GridBlockCopy::Block whole{1, 1, chart.maxCols(), chart.maxRows()};
        const auto outcome = GridBlockCopy::copy(chart, whole, chart, [&chart, above] {
            chart.setSheet(1);
            return GridBlockCopy::Block{1, above + 1, chart.maxCols(), above + ChartPage::kRows};
        });
        if (outcome == GridBlockCopy::Outcome::SaveFailed)
            return false;
    }
    chart.setSheet(1);
    return true;
}

void print(fpSpread& chart)
{
    chart.setActiveCell(0, 0);
    MergedForOutput merged(chart.grid());
    if (!merged.complete())
        return;
    grid::plainGridPrint(chart);
}

void email(fpSpread& chart, Sender sender)
{
    chart.setActiveCell(0, 0);
    if (sender == Sender::Editor)
        chart.setAllowCellOverflow(true);
    MergedForOutput merged(chart.grid());
    if (!merged.complete())
        return;
    EmailHandOverOptions options;
    options.showAddNote = sender == Sender::Editor && !merged.merged();
    handOverToEmail(chart, 1, 1, chart.maxCols(), chart.lastDataRow(), options);
}

void exportHtml(fpSpread& chart)
{
    GridLinesOff linesOff(chart);
    frmMDI::instance()->cd.FileName = ChartFiles::proposedFileName(chart.text(1, 1), QStringLiteral("htm"));
    if (!ChartFiles::choose(CommonDialog::Mode::Save, QStringLiteral("HTML Files|*.htm")))
        return;
    if (!chart.exportRangeToHtml(1, 1, chart.maxCols(), chart.maxRows(), ChartFiles::chosenPath()))
        MsgBox(QStringLiteral("File did not save, try again or contact Quirevale."), vbInformation);
}

GridLinesOff::GridLinesOff(fpSpread& grid) : grid_(grid)
{
    grid_.setGridShowHoriz(false);
    grid_.setGridShowVert(false);
}

GridLinesOff::~GridLinesOff()
{
    grid_.setGridShowHoriz(true);
    grid_.setGridShowVert(true);
}

}  // namespace ChartOutputs
