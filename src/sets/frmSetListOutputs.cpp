// The set list's outputs of the set sheet: text file, e-mail, print, the
// players of the set's date and the hand-over to the song collection.
#include "sets/frmSetList.h"

#include "email/EmailHandOver.h"
#include "platform/core/AtomicFile.h"
#include "platform/grid/PlainPrint.h"
#include "platform/grid/fpSpread.h"
#include "platform/ui/Handler.h"
#include "platform/ui/MsgBox.h"
#include "sets/SetSheet.h"
#include "sets/SongCollectionHandOver.h"
#include "shell/Module1.h"
#include "shell/frmMDI.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>

namespace {

// Rows 1 to the last row holding data: label, three blanks, title, CR LF.
QByteArray setText(const fpSpread& sheet)
{
    QString text;
    // With lastDataRow() at 0 the loop does not run and the file is empty. With 3, it writes three
    // lines, each ending in CR LF.
    for (int row = 1; row <= sheet.lastDataRow(); ++row)
        text += sheet.text(1, row) + QStringLiteral("   ") + sheet.text(2, row) + QStringLiteral("\r\n");
    // Built as a QString and encoded once, so titles outside ASCII reach the file as UTF-8 bytes.
    return text.toUtf8();
}

}  // namespace

// Creates five buttons owned by the form and wires each to its handler. It returns a layout with
// no parent, which the caller must place.
QHBoxLayout* frmSetList::makeOutputButtons()
{
    cmdExportText = new QPushButton(QStringLiteral("Export As Text"), this);
    cmdEmailSet = new QPushButton(QStringLiteral("e-Mail Set"), this);
    Command3 = new QPushButton(QStringLiteral("Print Set"), this);
    // The personnel and collect buttons show only an icon; the tooltip gives each its name.
    cmdPersonellAvail = new QPushButton(this);
    cmdPersonellAvail->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    cmdPersonellAvail->setToolTip(QStringLiteral("Personell"));
    cmdCollectSongs = new QPushButton(this);
    cmdCollectSongs->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdCollectSongs->setToolTip(QStringLiteral("Email or print songs that are highlighted in the list."));
    // Like the main window's buttons: usable once the receiving window is built.
    cmdCollectSongs->setEnabled(SongCollectionHandOver::receiverAvailable());

    // connectHandler, not a plain connect, so each handler catches its own failures; the
    // application's catch is only the last net.
    connectHandler(cmdExportText, &QPushButton::clicked, this, &frmSetList::cmdExportText_Click);
    connectHandler(cmdEmailSet, &QPushButton::clicked, this, &frmSetList::cmdEmailSet_Click);
    connectHandler(Command3, &QPushButton::clicked, this, &frmSetList::Command3_Click);
    connectHandler(cmdPersonellAvail, &QPushButton::clicked, this, &frmSetList::cmdPersonellAvail_Click);
    connectHandler(cmdCollectSongs, &QPushButton::clicked, this, &frmSetList::cmdCollectSongs_Click);

    // No parent here; the caller adds the row to its own layout.
    auto* row = new QHBoxLayout;
    row->addWidget(cmdExportText);
    row->addWidget(cmdEmailSet);
    row->addWidget(Command3);
    row->addWidget(cmdPersonellAvail);
    row->addWidget(cmdCollectSongs);
    return row;
}

void frmSetList::cmdExportText_Click()
{
    clearGridFocus();
    // The set's date is read from its fixed cell; without one there is no file name to propose, so
    // nothing is exported.
    const QString date = fpSet->text(SetSheet::kDateCol, SetSheet::kDateRow);
    if (date.isEmpty()) {
        MsgBox(QStringLiteral("Please select a date for this set."));
        return;
    }
    // No starting folder: the dialog opens where it was last used.
    CommonDialog& cd = frmMDI::instance()->cd;
    // With CancelError set, a cancel makes ShowSave return false, and the handler then returns
    // without a message.
    cd.CancelError = true;
    cd.Flags = CommonDialog::cdlOFNOverwritePrompt;
    cd.Filter = QStringLiteral("TXT Files|*.txt");
    // The proposed name is built from the set's date.
    cd.FileName = SetSheet::proposedFileName(date);
    if (!cd.ShowSave())
        return;
    // Only a failed write is reported; the handler does not try again.
    if (!AtomicFile::write(cd.FileName, setText(*fpSet)))
        MsgBox(QStringLiteral("File did not save, try again or contact Quirevale."), vbExclamation);
}

void frmSetList::cmdEmailSet_Click()
{
    // Columns 1 to 2, rows 1 to the last data row, clamped to at least 1. For example, an empty
    // sheet with lastDataRow() at 0 still hands over row 1 instead of an inverted range.
    handOverToEmail(*fpSet, 1, 1, 2, std::max(1, fpSet->lastDataRow()));
}

void frmSetList::Command3_Click()
{
    // The grid's focus is cleared first, as for export, before the sheet is printed.
    clearGridFocus();
    grid::plainGridPrint(*fpSet);
}

void frmSetList::cmdPersonellAvail_Click()
{
    // Uses the same date cell as the export; without a date there is no schedule to look up.
    const QString date = fpSet->text(SetSheet::kDateCol, SetSheet::kDateRow);
    if (date.isEmpty()) {
        MsgBox(QStringLiteral("Please select a date in order to view personell for that date."), vbInformation);
        return;
    }
    QString players;
    // The date is bound as a query parameter, not pasted into the SQL.
    for (db::Recordset rs = dbConnection.query(
             QStringLiteral("SELECT player, instrument FROM schedule WHERE pdate = ? ORDER BY ID"), {date});
         !rs.atEnd(); rs.next())
        players += rs.text(1) + QStringLiteral(" : ") + rs.text(0) + QLatin1Char('\r');
    MsgBox(QStringLiteral("Personell For ") + date + QStringLiteral("\r\r") + players + QLatin1Char('\r'),
           vbInformation, QStringLiteral("Personell"));
}

void frmSetList::cmdCollectSongs_Click()
{
    // The hand-over is built from the database and the sheet; only highlighted songs with charts
    // on file give paths.
    const SongCollectionHandOver handOver = SongCollectionHandOver::fromSetSheet(dbConnection, *fpSet);
    // No paths means nothing to deliver, so the user is told why instead.
    if (handOver.chartPaths.isEmpty()) {
        MsgBox(QStringLiteral("No songs to collect, only songs with a highlighted background color have sheet "
                              "music on file."),
               vbInformation);
        return;
    }
    // Reached only with at least one chart path.
    handOver.deliver();
}
