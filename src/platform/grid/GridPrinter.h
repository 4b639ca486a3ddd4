#pragma once

#include "platform/grid/GridModel.h"
#include "platform/grid/Paginator.h"

#include <QSizeF>
#include <QString>

class QPainter;

// Printing a sheet: the paginator cuts it into pages, the renderer draws a page
// on any QPainter, the printer sends the pages to the system's default printer
// or, when QUIREVALE_PRINT_TO names a folder, into a PDF there named
// "<4-digit sequence>-<job name>.pdf" so that name order is job order.
namespace grid {

// Header and footer codes: /l /c /r choose the part, /p the page number,
// /pc the page count, /n a line break. Returns left, centre and right texts.
struct HeaderText {
    QString left, center, right;
    friend bool operator==(const HeaderText&, const HeaderText&) = default;
};
HeaderText expandHeaderCodes(const QString& codes, int page, int pageCount);

// Draws page `pageIndex` (0-based) of the layout. The painter's unit must be one
// point with the origin at the paper's top-left corner.
void renderPage(QPainter& painter, const Sheet& sheet, const PrintSettings& settings, bool overflow,
                const PrintLayout& layout, int pageIndex, const QSizeF& paper);

// The paper in points for the settings' orientation (US Letter when printing to PDF).
QSizeF paperSize(const PrintSettings& settings);

// The next file name for a job in the PDF folder.
QString nextPdfPath(const QString& folder, const QString& jobName);

// Prints sheet `sheet` of the grid with its print settings. When the print does
// not happen (no printer, the printer or the PDF file refuses the job) it says
// so in one message box and returns false, with the reason in `error`. A sheet
// with nothing to print prints nothing and succeeds.
bool printSheet(const GridModel& grid, int sheet, QString* error = nullptr);

}  // namespace grid
