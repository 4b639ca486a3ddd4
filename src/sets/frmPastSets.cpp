/*
 * Shows saved set files in a sheet beside a drive, folder and file browser, and sends the shown
 * sheet to the printer or to e-mail. The constructor places the controls at fixed twip positions
 * and hands the three list boxes to the SetFileBrowser, which Form_Load starts and to which the
 * drive and folder handlers forward their changes. A file click loads that file into fpSetPast, or
 * empties the sheet when the load fails. Print and e-mail both act on whatever fpSetPast holds
 * when they are clicked.
 */
#include "sets/frmPastSets.h"

#include "common/SharedRows.h"
#include "email/EmailHandOver.h"
#include "platform/grid/PlainPrint.h"
#include "platform/grid/SnapshotFile.h"
#include "platform/grid/fpSpread.h"
#include "platform/ui/FileLists.h"
#include "platform/ui/Handler.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/Twips.h"
#include "sets/SetSheet.h"

#include <QCoreApplication>
#include <QDir>
#include <QPushButton>

// The list boxes are declared before browser_, so they are created before browser_ is built from
// them; declaring browser_ earlier would hand it pointers that are not yet set.
frmPastSets::frmPastSets()
    : Drive1(new DriveListBox(this)), Dir1(new DirListBox(this)), File1(new FileListBox(this)),
      browser_(Drive1, Dir1, File1)
{
    setWindowTitle(QStringLiteral("Past Sets"));
    setFixedSize(Twips::toPixels(10920), Twips::toPixels(6300));

    // With one selection at most, File1_Click only ever reads the first selected item.
    File1->setSelectionMode(QAbstractItemView::SingleSelection);
    cmdPrintPast = new QPushButton(QStringLiteral("Print"), this);
    cmdPrintPast->setFlat(true);
    cmdEpastSet = new QPushButton(QStringLiteral("e-Mail"), this);
    cmdEpastSet->setFlat(true);
    fpSetPast = new fpSpread(this);
    // Until a file is chosen the sheet shows the empty set layout, at the widths setWidths gives
    // columns 1 and 2.
    SetSheet::makeEmpty(*fpSetPast);
    setWidths();

    Drive1->setGeometry(Twips::toRect(285, 255, 2760, 315));
    Dir1->setGeometry(Twips::toRect(285, 630, 2760, 1215));
    File1->setGeometry(Twips::toRect(270, 1860, 2760, 2565));
    cmdPrintPast->setGeometry(Twips::toRect(750, 5130, 1680, 360));
    cmdEpastSet->setGeometry(Twips::toRect(765, 5460, 1680, 360));
    fpSetPast->setGeometry(Twips::toRect(3615, 255, 7065, 5745));
    // The browser's column, then the set beside it.
    TabOrder::set({Drive1, Dir1, File1, cmdPrintPast, cmdEpastSet, fpSetPast});

    connectHandler(Drive1, &DriveListBox::Change, this, &frmPastSets::Drive1_Change);
    connectHandler(Dir1, &DirListBox::Change, this, &frmPastSets::Dir1_Change);
    connectHandler(File1, &FileListBox::Click, this, &frmPastSets::File1_Click);
    connectHandler(cmdPrintPast, &QPushButton::clicked, this, &frmPastSets::cmdPrintPast_Click);
    connectHandler(cmdEpastSet, &QPushButton::clicked, this, &frmPastSets::cmdEpastSet_Click);
}

void frmPastSets::Form_Load()
{
    fpSetPast->setActiveCell(0, 0);
    targetSetRow = 0;
    pickedSongRow = 0;
    browser_.start();
}

void frmPastSets::Drive1_Change()
{
    browser_.driveChange();
}

void frmPastSets::Dir1_Change()
{
    browser_.dirChange();
}

void frmPastSets::setWidths()
{
    fpSetPast->setColWidth(1, 20.62);
    fpSetPast->setColWidth(2, 35.75);
}

void frmPastSets::File1_Click()
{
    const QList<QListWidgetItem*> chosen = File1->selectedItems();
    if (chosen.isEmpty())
        return;
    const QString name = chosen.front()->text();
    QString error;
    // The failure text from the snapshot loader is shown after the file name on a new line.
    if (!grid::SnapshotFile::load(fpSetPast->grid(), File1->filePath(name), &error)) {
        // Never the previous set under this file's name.
        SetSheet::makeEmpty(*fpSetPast);
        MsgBox(QStringLiteral("The file %1 could not be shown as a set.\r%2").arg(name, error), vbExclamation);
    }
    // Pending events other than user input are handled before the active cell and widths are
    // reset, so no further click is handled in between.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    fpSetPast->setActiveCell(0, 0);
    // Reapplied after every click, whether the file loaded or the sheet was emptied, so columns 1
    // and 2 show at these widths whatever the load left.
    setWidths();
}

void frmPastSets::cmdPrintPast_Click()
{
    grid::plainGridPrint(*fpSetPast);
}

void frmPastSets::cmdEpastSet_Click()
{
    // A sheet with no text in its date cell, such as the empty layout after a failed load, sends
    // nothing and shows no message.
    if (fpSetPast->text(SetSheet::kDateCol, SetSheet::kDateRow).isEmpty())
        return;
    handOverToEmail(*fpSetPast, 1, 1, 2, fpSetPast->lastDataRow());
}
