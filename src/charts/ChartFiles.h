#pragma once

#include "platform/ui/CommonDialog.h"

#include <QString>

class AttachPanel;
class fpSpread;

// Chart files (".qvs", the chart grid's own file with every page and its
// formats) and the files written from a chart, all kept in "sheetmusic".
namespace ChartFiles {

// The file name proposed for a chart whose first title row holds `title`:
// the title with the extension, "Song" and the extension when it is empty.
// Characters a file name cannot hold ("/" among them) become "_".
QString proposedFileName(const QString& title, const QString& extension);

// The shared file dialog, opened in "sheetmusic" with the filter; it asks
// before replacing a file. False when cancelled; the path is then in
// chosenPath().
bool choose(CommonDialog::Mode mode, const QString& filter);
QString chosenPath();

// File > Open: the grid takes the file's pages only when the whole file reads
// as a chart; otherwise it stays as it was and the file is named in a message.
// True when the grid took the file.
bool openChart(fpSpread& grid);

// File > Save (and the transposition window's Save As): saves every page of
// the grid. When the file did not save, says so and ends there, so a song is
// never given a file that was not written; otherwise offers to attach the
// file to a song in `panel`. The file written; empty when the dialog was
// cancelled or the file did not save.
QString saveChart(fpSpread& grid, AttachPanel& panel);

}  // namespace ChartFiles
