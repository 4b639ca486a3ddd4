#pragma once

class fpSpread;

namespace grid {
class GridModel;
}

// The three ways a chart leaves the program (printer, e-mail, HTML file), the
// same for the chart editor's chart and the transposition window's preview.
// Printing and e-mail put every page on the first sheet for the time of the
// output, then address again the page addressed before; the HTML file holds
// the addressed page only.
namespace ChartOutputs {

// The windows differ only in the e-mail: the editor turns text overflow on
// and offers "+ Note" for a one-page chart; the transposition window neither.
enum class Sender { Editor, Transposition };

// Appends every further page below the first sheet, each laid out as a chart
// page with a forced page break before it, and copies the page's cells into
// it. A page the grid refuses to load is reported and left empty; a page it
// cannot save ends the merge: false, the output is abandoned. Leaves sheet 1
// addressed; the shown sheet does not change.
bool mergePagesIntoFirstSheet(grid::GridModel& chart);

void print(fpSpread& chart);
void email(fpSpread& chart, Sender sender);
// Exports the addressed page (all its rows) as an HTML table into a file the
// user chooses in "sheetmusic".
void exportHtml(fpSpread& chart);

// Grid lines off on screen for the time of an output; back on however it ends.
class GridLinesOff {
public:
    explicit GridLinesOff(fpSpread& grid);
    ~GridLinesOff();
    GridLinesOff(const GridLinesOff&) = delete;
    GridLinesOff& operator=(const GridLinesOff&) = delete;

private:
    fpSpread& grid_;
};

}  // namespace ChartOutputs
