#include "sets/frmSongCollection.h"

#include "charts/ChartPage.h"
#include "common/GridBlockCopy.h"
#include "email/EmailHandOver.h"
#include "platform/grid/PlainPrint.h"
#include "platform/grid/fpSpread.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Handler.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/Twips.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

// The file name without its folder; paths from an older database may use "\".
QString fileNameOf(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

}  // namespace

frmSongCollection::frmSongCollection()
{
    setWindowTitle(QStringLiteral("Export Music"));

    Label1 = wrappedLabel(QStringLiteral("What would you like to do with the sheetmusic from the set?"), this);
    Label1->setGeometry(Twips::toRect(255, 225, 2550, 540));
    // The question may need a line more than its place gives in the user's
    // font; everything below it moves down by as much.
    const int below = std::max(0, Label1->heightForWidth(Label1->width()) - Label1->height());
    Label1->resize(Label1->width(), Label1->height() + below);
    cmdPrint = new QPushButton(QStringLiteral("Print"), this);
    cmdPrint->setGeometry(Twips::toRect(1050, 735, 840, 300).translated(0, below));
    Command1 = new QPushButton(QStringLiteral("e-Mail"), this);
    Command1->setGeometry(Twips::toRect(1050, 1035, 840, 300).translated(0, below));
    lblSngList = wrappedLabel(QString(), this);
    lblSngList->setObjectName(QStringLiteral("lblSngList"));
    lblSngList->setGeometry(Twips::toRect(255, 1815, 2490, 2295).translated(0, below));
    setFixedSize(Twips::toPixels(2940), Twips::toPixels(4425) + below);
    TabOrder::set({cmdPrint, Command1});

    // Work grids the user never sees.
    fpT = new fpSpread(this);
    fpT->setObjectName(QStringLiteral("fpT"));
    fpT->hide();
    fpSong = new fpSpread(this);
    fpSong->setObjectName(QStringLiteral("fpSong"));
    fpSong->hide();

    connectHandler(cmdPrint, &QPushButton::clicked, this, &frmSongCollection::cmdPrint_Click);
    connectHandler(Command1, &QPushButton::clicked, this, &frmSongCollection::Command1_Click);
}

void frmSongCollection::Form_Load()
{
    place(500);
}

void frmSongCollection::setChartPaths(const QStringList& paths)
{
    chartPaths_ = paths;
    Form_Activate();
}

void frmSongCollection::showEvent(QShowEvent* event)
{
    ChildWindow::showEvent(event);
    runHandler([this] { Form_Activate(); });
}

void frmSongCollection::Form_Activate()
{
    // One file name a line in set order, then one empty line.
    QString names;
    for (const QString& path : chartPaths_)
        names += fileNameOf(path) + QLatin1Char('\n');
    names += QLatin1Char('\n');
    lblSngList->setText(names);
}

bool frmSongCollection::buildCollection(QStringList& leftOut)
{
    fpSong->setMaxRows(0);
    fpSong->setMaxCols(0);
    for (const QString& path : chartPaths_) {
        // An emptied work grid, so a chart that does not load cannot leave
        // the previous one to be printed in its place.
        fpT->setSheetCount(1);
        fpT->setSheet(1);
        fpT->setMaxRows(0);
        fpT->setMaxCols(0);
        if (!fpT->loadFromFile(path)) {
            leftOut << path;
            continue;
        }
        fpT->setSheet(1);
        const int rows = fpT->maxRows();
        const GridBlockCopy::Block firstPage{1, 1, fpT->maxCols(), rows};
        const auto outcome = GridBlockCopy::copy(fpT->grid(), firstPage, fpSong->grid(), [this, rows] {
            fpSong->setMaxCols(fpT->maxCols());
            fpSong->setMaxRows(fpSong->maxRows() + rows);
            const int last = fpSong->maxRows();
            return GridBlockCopy::Block{1, last - rows + 1, fpSong->maxCols(), last};
        });
        if (outcome == GridBlockCopy::Outcome::SaveFailed)
            return false;
        // The next chart starts a sheet of paper of its own.
        fpSong->setRowPageBreak(fpSong->maxRows() + 1, true);
    }
    formatCollectionForPrint();
    return true;
}

void frmSongCollection::formatCollectionForPrint()
{
    ChartPage::formatCollection(fpSong->grid());
}

void frmSongCollection::reportLeftOut(const QStringList& leftOut)
{
    if (leftOut.isEmpty())
        return;
    QStringList shown;
    for (const QString& path : leftOut)
        shown << QDir::toNativeSeparators(path);
    MsgBox(QStringLiteral("These charts are missing or could not be read, and were left out:\n") + shown.join('\n'),
           vbExclamation);
}

void frmSongCollection::cmdPrint_Click()
{
    QStringList leftOut;
    if (buildCollection(leftOut))
        grid::plainGridPrint(*fpSong);
    // Charts left out before a failed save are named all the same.
    reportLeftOut(leftOut);
}

void frmSongCollection::Command1_Click()
{
    QStringList leftOut;
    if (buildCollection(leftOut)) {
        EmailHandOverOptions options;
        options.showAddNote = false;
        handOverToEmail(*fpSong, 1, 1, fpSong->maxCols(), fpSong->lastDataRow(), options);
    }
    reportLeftOut(leftOut);
}
