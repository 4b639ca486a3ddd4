/*
 * Builds chart file names from the chart's title, opens the main window's shared file dialog in
 * "sheetmusic", and opens and saves the chart grid as a snapshot file. openChart and saveChart
 * both call choose and then read the path back from that same dialog's FileName.
 */
#include "charts/ChartFiles.h"

#include "charts/AttachPanel.h"
#include "platform/grid/SnapshotFile.h"
#include "platform/grid/fpSpread.h"
#include "platform/ui/MsgBox.h"
#include "shell/frmMDI.h"

#include <QDir>

namespace ChartFiles {

namespace {

const QString kChartFilter = QStringLiteral("QVS Files|*.qvs");

}  // namespace

QString proposedFileName(const QString& title, const QString& extension)
{
    if (title.isEmpty())
        return QStringLiteral("Song.") + extension;
    QString name = title;
    for (QChar& ch : name) {
        if (ch.unicode() < 0x20 || QStringView(u"/\\:*?\"<>|").contains(ch))
            ch = QLatin1Char('_');
    }
    return name + QLatin1Char('.') + extension;
}

bool choose(CommonDialog::Mode mode, const QString& filter)
{
    return frmMDI::instance()->cd.ShowIn(mode, QStringLiteral("sheetmusic"), filter);
}

QString chosenPath()
{
    return frmMDI::instance()->cd.FileName;
}

bool openChart(fpSpread& grid)
{
    if (!choose(CommonDialog::Mode::Open, kChartFilter))
        return false;
    const QString path = chosenPath();
    QString error;
    // On failure load fills in the error text, which the message shows after the path.
    if (grid::SnapshotFile::load(grid.grid(), path, &error))
        return true;
    MsgBox(QStringLiteral("The file %1 could not be opened as a chart; the chart was left as it was.\r%2")
               .arg(QDir::toNativeSeparators(path), error),
           vbExclamation);
    return false;
}

QString saveChart(fpSpread& grid, AttachPanel& panel)
{
    if (!choose(CommonDialog::Mode::Save, kChartFilter))
        return QString();
    const QString path = chosenPath();
    if (!grid::SnapshotFile::save(grid.grid(), path)) {
        MsgBox(QStringLiteral("File did not save, try again or contact Quirevale."), vbInformation);
        return QString();
    }
    if (MsgBox(QStringLiteral("Would you like to associate this music to a song in the database?"), vbYesNo)
        == vbYes)
        panel.open(path);
    // The path is returned whether or not the user attached it to a song.
    return path;
}

}  // namespace ChartFiles
