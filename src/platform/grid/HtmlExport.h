#pragma once

#include "platform/grid/GridSheet.h"

#include <QByteArray>
#include <QString>

// A range of a sheet as a complete HTML page: one table with the cells' texts
// (escaped), spans as COLSPAN/ROWSPAN, back colours, fonts and bold. Lines end
// in CR LF; "<HTML>" and "</TABLE>" stand at the start of lines of their own,
// and the table opens with "<TABLE CELLSPACING=0 CELLPADDING=0", which the
// e-mail hand-over and the schedule e-mail rely on. Hidden rows and columns
// are left out.
namespace grid::HtmlExport {

QByteArray page(const Sheet& sheet, int col, int row, int col2, int row2);

// Replaces the file (atomically). No log file. False when it cannot be written.
bool write(const Sheet& sheet, int col, int row, int col2, int row2, const QString& path,
           QString* error = nullptr);

}  // namespace grid::HtmlExport
