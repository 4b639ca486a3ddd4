/*
 * Builds the import window: drive, folder and file lists driven by a set file browser, and a
 * hidden set sheet used as working space. Each selected file is read whole and decoded into the
 * sheet. If the sheet has a service date and at least one title that names a song, its plays are
 * recorded. Once decoded, the file's bytes are copied into the saved sets folder unless they are
 * already that file.
 */
#include "sets/frmImportSet.h"

#include "common/ServiceDate.h"
#include "platform/core/AtomicFile.h"
#include "platform/grid/SnapshotFile.h"
#include "platform/grid/fpSpread.h"
#include "platform/ui/FileLists.h"
#include "platform/ui/Handler.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/Twips.h"
#include "sets/SetPlays.h"
#include "sets/SetSheet.h"
#include "shell/Module1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace {

// The whole file, or nothing (with why) when it cannot be read or is larger
// than any set file can be.
std::optional<QByteArray> readSetFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    if (file.size() > grid::SnapshotFile::kMaxFileBytes) {
        *error = QStringLiteral("The file is too large.");
        return std::nullopt;
    }
    // Reads at most one byte past the limit; the size check above has already turned away larger
    // files.
    return file.read(grid::SnapshotFile::kMaxFileBytes + 1);
}

bool sameFile(const QString& a, const QString& b)
{
    // canonicalFilePath is empty for a path that does not exist, so a target not yet in the folder
    // never counts as the same file and is copied.
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

}  // namespace

// browser_ is given the three lists here, so they must be declared before browser_ in the class,
// since members are built in declaration order.
frmImportSet::frmImportSet()
    : Drive1(new DriveListBox(this)), Dir1(new DirListBox(this)), File1(new FileListBox(this)),
      browser_(Drive1, Dir1, File1)
{
    setWindowTitle(QStringLiteral("Import Sets"));
    setFixedSize(Twips::toPixels(5400), Twips::toPixels(4980));

    // Several files can be picked at once.
    File1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Label1 = new QLabel(QStringLiteral("Use this utility to import set lists from other sources and update your "
                                       "database, marking the songs played. Select the songs below then click, "
                                       "Import."),
                        this);
    Label2 = new QLabel(QStringLiteral("<= Ctrl Click to select multiple."), this);
    QFont small = font();
    small.setPointSizeF(8.25);  // the size the labels' places were made for
    for (QLabel* label : {Label1, Label2}) {
        label->setFont(small);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    cmdPrintPast = new QPushButton(QStringLiteral("Import"), this);
    cmdPrintPast->setFlat(true);
    fpSet = new fpSpread(this);
    // The sheet starts empty, and importFile empties it again before each file.
    SetSheet::makeEmpty(*fpSet);
    fpSet->hide();  // a working sheet only; the user never sees it

    Drive1->setGeometry(Twips::toRect(225, 210, 2760, 315));
    Dir1->setGeometry(Twips::toRect(210, 510, 2760, 1215));
    File1->setGeometry(Twips::toRect(210, 1710, 2760, 2955));
    Label1->setGeometry(Twips::toRect(3255, 255, 1890, 1845));
    Label2->setGeometry(Twips::toRect(3135, 3270, 1845, 435));
    cmdPrintPast->setGeometry(Twips::toRect(3375, 2160, 1680, 360));
    fpSet->setGeometry(Twips::toRect(555, 3480, 1845, 465));
    TabOrder::set({Drive1, Dir1, File1, cmdPrintPast});

    connectHandler(Drive1, &DriveListBox::Change, this, &frmImportSet::Drive1_Change);
    connectHandler(Dir1, &DirListBox::Change, this, &frmImportSet::Dir1_Change);
    connectHandler(cmdPrintPast, &QPushButton::clicked, this, &frmImportSet::cmdPrintPast_Click);
}

void frmImportSet::Form_Load()
{
    // The browser fills the drive, folder and file lists; the two change slots below only pass
    // each list's change on to it.
    browser_.start();
}

void frmImportSet::Drive1_Change()
{
    browser_.driveChange();
}

void frmImportSet::Dir1_Change()
{
    browser_.dirChange();
}

void frmImportSet::cmdPrintPast_Click()
{
    // Files are imported one at a time in the order selectedNames gives; each failure is reported
    // for its own file and the loop goes on, so "Done!" shows in every case.
    for (const QString& name : File1->selectedNames())
        importFile(name);
    MsgBox(QStringLiteral("Done!"), vbInformation);
}

void frmImportSet::importFile(const QString& name)
{
    const QString source = File1->filePath(name);
    // A file that does not load must never be judged by the one before it.
    SetSheet::makeEmpty(*fpSet);
    QString error;
    const std::optional<QByteArray> content = readSetFile(source, &error);
    grid::GridModel::State state;
    // A file that cannot be opened, is too large or does not decode is reported, and is neither
    // recorded nor copied.
    if (!content || !grid::SnapshotFile::decode(*content, state, &error)) {
        MsgBox(QStringLiteral("The file %1 could not be read as a set file; it was not imported.\r%2").arg(name, error),
               vbExclamation);
        return;
    }
    // The decoded state replaces the sheet's own, then the date cell is set up again, so (2, 1)
    // reads as a month/day/year date whatever the file held.
    fpSet->grid().swapState(state);
    SetSheet::makeDateCell(*fpSet);
    // The result is not checked here; the copy below happens whether or not plays were recorded.
    importSetFile(name);

    // The target keeps the source's file name inside the saved sets folder.
    const QString target = QDir(SetFileBrowser::savedSetsFolder()).filePath(name);
    if (sameFile(source, target))
        return;
    // The bytes read from the source are written unchanged, not the sheet encoded again.
    if (!AtomicFile::write(target, *content, &error))
        MsgBox(QStringLiteral("The file %1 could not be copied into the saved sets folder.\r%2").arg(name, error),
               vbExclamation);
}

bool frmImportSet::importSetFile(const QString& fileName)
{
    const QString date = fpSet->text(SetSheet::kDateCol, SetSheet::kDateRow);
    // normalise gives empty text when the date cell holds nothing it can read as a date.
    if (ServiceDate::normalise(date).isEmpty()) {  // recorded plays need a real service date
        MsgBox(QStringLiteral("The file") + fileName + QStringLiteral(" does not have a date associated with it.") +
               QLatin1Char('\r') +
               QStringLiteral("Please open the file with the Set List module, assign a date and save it there."));
        return false;
    }
    // The titles come from column 2, row 2 down; at least one must name a song in the database
    // before any play is recorded.
    const QStringList titles = SetSheet::titles(*fpSet);
    if (!hasKnownTitle(dbConnection, titles)) {
        MsgBox(QStringLiteral("The file") + fileName + QStringLiteral(" does not have any songs assigned to it.") +
               QLatin1Char('\r') +
               QStringLiteral("Please open the file with the Set List module, assign at least one song and save it "
                              "there."));
        return false;
    }
    // The plays are recorded under the sheet's date text as it stands.
    recordSetPlays(dbConnection, date, titles);
    return true;
}
