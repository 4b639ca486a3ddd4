/*
 * Builds the CCLI report window and fills its report grid in one of two ways: from a range of
 * service dates read from the date sheet, or from the plays of one song picked in a list of songs
 * that have a CCLI number and at least one play. The report can then be printed, with three title
 * rows inserted above it, or handed to the e-mail window. Each fill empties the report, writes the
 * rows and then sets the column headers again.
 */
#include "sets/frmCCLI.h"

#include "common/PlayDateRange.h"
#include "common/ServiceDate.h"
#include "email/EmailHandOver.h"
#include "platform/grid/PlainPrint.h"
#include "platform/grid/fpSpread.h"
#include "platform/ui/Handler.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/Twips.h"
#include "shell/Module1.h"

#include <QPushButton>

#include <vector>

namespace {

// Grid columns are counted from 1; row 0 holds the column headers.
enum DateColumn { colFromLabel = 1, colFrom, colToLabel, colTo };
enum SongColumn { colSongId = 1, colSongTitle, colSongCcli };
enum ReportColumn { colTitle = 1, colDate, colCcli };
constexpr int kDateRow = 1;

// The buttons stand in one column, 1680 by 360 twips.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, int top)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(Twips::toRect(1080, top, 1680, 360));
    return b;
}

// Gives a grid with the given column count and no rows; each caller sets its rows and widths
// afterwards.
fpSpread* spread(QWidget* parent, const char* name, const QRect& at, int cols)
{
    auto* g = new fpSpread(parent);
    g->setObjectName(QLatin1String(name));
    g->setGeometry(at);
    g->setMaxCols(cols);
    g->setMaxRows(0);
    return g;
}

struct ReportRow {
    QString title, date, ccli;
};

// Resizes the report to exactly the number of rows, then fills rows 1 to n in the order given;
// with no rows the report is left empty.
void writeRows(fpSpread& report, const std::vector<ReportRow>& rows)
{
    report.setMaxRows(int(rows.size()));
    int row = 0;
    for (const ReportRow& r : rows) {
        ++row;
        report.setText(colCcli, row, r.ccli);
        report.setText(colDate, row, r.date);
        report.setText(colTitle, row, r.title);
    }
}

}  // namespace

frmCCLI::frmCCLI()
{
    setObjectName(QStringLiteral("frmCCLI"));
    setWindowTitle(QStringLiteral("CCLI Reporting"));
    setFixedSize(Twips::toPixels(8940), Twips::toPixels(7380));

    fpDates = spread(this, "fpDates", Twips::toRect(555, 345, 2790, 270), 4);
    // A single row: the From label, the From date, the To label and the To date.
    fpDates->setMaxRows(1);
    fpDates->setDisplayColHeaders(false);
    fpDates->setDisplayRowHeaders(false);
    fpDates->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fpDates->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fpDates->setColWidth(colFromLabel, 4.5);
    fpDates->setColWidth(colFrom, 8);
    fpDates->setColWidth(colToLabel, 3);
    fpDates->setColWidth(colTo, 8);
    fpDates->setText(colFromLabel, kDateRow, QStringLiteral("From:"));
    fpDates->setText(colToLabel, kDateRow, QStringLiteral("To:"));
    // Date cells like the set sheet's.
    for (int col : {int(colFrom), int(colTo)})
        fpDates->setCellTypeDate(col, kDateRow, col, kDateRow, grid::DateYear::TwoDigit, QDate(1990, 1, 1),
                                 QDate(2100, 12, 31));

    cmdShowReport = button(this, "cmdShowReport", QStringLiteral("Show Report"), 675);
    cmdPrintReport = button(this, "cmdPrintReport", QStringLiteral("Print Report"), 1425);
    FlatBttn1 = button(this, "FlatBttn1", QStringLiteral("E-Mail Report"), 1740);
    cmdSelectSong = button(this, "cmdSelectSong", QStringLiteral("Select Song"), 2565);

    fpSelectSong = spread(this, "fpSelectSong", Twips::toRect(255, 2955, 3225, 4095), 3);
    fpSelectSong->setEditable(false);
    fpSelectSong->setColWidth(0, 3);
    fpSelectSong->setColWidth(colSongId, 2);
    fpSelectSong->setColWidth(colSongTitle, 14);
    fpSelectSong->setColWidth(colSongCcli, 8);
    fpSelectSong->setText(colSongTitle, 0, QStringLiteral("Song Title"));
    fpSelectSong->setText(colSongCcli, 0, QStringLiteral("CCLI #"));
    // The song list stays hidden until Select Song fills it.
    fpSelectSong->hide();

    fpCCLI = spread(this, "fpCCLI", Twips::toRect(3870, 255, 4830, 6885), 3);
    fpCCLI->setEditable(false);
    fpCCLI->setColWidth(0, 3);
    fpCCLI->setColWidth(colTitle, 19.5);
    fpCCLI->setColWidth(colDate, 10);
    fpCCLI->setColWidth(colCcli, 8);
    setReportHeaders();
    // The dates and buttons' column, then the report beside it.
    TabOrder::set({fpDates, cmdShowReport, cmdPrintReport, FlatBttn1, cmdSelectSong, fpSelectSong, fpCCLI});

    connectHandler(cmdShowReport, &QPushButton::clicked, this, &frmCCLI::cmdShowReport_Click);
    connectHandler(cmdPrintReport, &QPushButton::clicked, this, &frmCCLI::cmdPrintReport_Click);
    connectHandler(FlatBttn1, &QPushButton::clicked, this, &frmCCLI::FlatBttn1_Click);
    connectHandler(cmdSelectSong, &QPushButton::clicked, this, &frmCCLI::cmdSelectSong_Click);
    connectHandler(fpSelectSong, &fpSpread::Click, this, &frmCCLI::fpSelectSong_Click);
}

void frmCCLI::Form_Load()
{
    // The song ID stays in the grid for fpSelectSong_Click to read back, but is never shown.
    fpSelectSong->setColHidden(colSongId, true);
    fpDates->setActiveCell(0, 0);
}

QString frmCCLI::fromText() const
{
    return fpDates->text(colFrom, kDateRow);
}

QString frmCCLI::toText() const
{
    return fpDates->text(colTo, kDateRow);
}

// Clears every data cell from row 1 and leaves the report with no rows; the header row 0 lies
// outside the cleared range.
void frmCCLI::emptyReport()
{
    fpCCLI->clearRange(1, 1, -1, -1);
    fpCCLI->setMaxRows(0);
}

void frmCCLI::setReportHeaders()
{
    fpCCLI->setText(colTitle, 0, QStringLiteral("Song Title"));
    fpCCLI->setText(colDate, 0, QStringLiteral("Date Played"));
    fpCCLI->setText(colCcli, 0, QStringLiteral("CCLI #"));
}

void frmCCLI::cmdShowReport_Click()
{
    // Read as calendar days by the service-date helper, so that a range
    // crosses the turn of a year.
    const QDate from = ServiceDate::parse(fromText());
    const QDate to = ServiceDate::parse(toText());
    // Both dates are needed; an empty or unreadable cell gives an invalid date, and the report is
    // left as it was.
    if (!from.isValid() || !to.isValid()) {
        MsgBox(QStringLiteral("Select a 'From' and 'To' Date."), vbInformation, QStringLiteral("Quirevale"));
        return;
    }

    // A play whose stored date is not a date belongs to no range and is left out.
    const PlayDateRange range(from, to);
    std::vector<ReportRow> rows;
    // The SQL condition narrows the plays by the range's parameters and contains checks each
    // stored date text again; only songs with a non-empty CCLI number are reported, in the order
    // the plays were recorded.
    dbConnection.forEachRow(QStringLiteral("SELECT songs.title, played_on.played_date, songs.CCLI "
                                           "FROM played_on INNER JOIN songs ON songs.ID = played_on.songID "
                                           "WHERE songs.CCLI <> '' AND ") +
                                PlayDateRange::condition() + QStringLiteral(" ORDER BY played_on.ID"),
                            range.params(), [&](const db::RowView& play) {
                                if (range.contains(play.utf8(1)))
                                    rows.push_back({play.text(0), play.text(1), play.text(2)});
                            });
    // The report is emptied only after the query has run, then refilled with the matching plays.
    emptyReport();
    writeRows(*fpCCLI, rows);
    setReportHeaders();
}

void frmCCLI::cmdSelectSong_Click()
{
    // The list is rebuilt from nothing on each click.
    fpSelectSong->clearRange(1, 1, -1, -1);
    fpSelectSong->setMaxRows(0);
    struct Song {
        QString id, title, ccli;
    };
    std::vector<Song> songs;
    dbConnection.forEachRow(QStringLiteral("SELECT ID, title, CCLI FROM songs WHERE CCLI > '' AND EXISTS "
                                           "(SELECT 1 FROM played_on WHERE played_on.songID = songs.ID) ORDER BY ID"),
                            {}, [&songs](const db::RowView& song) {
                                // Each ID is kept as text in the hidden column, and
                                // fpSelectSong_Click turns it back into a number.
                                songs.push_back({QString::number(song.number(0)), song.text(1), song.text(2)});
                            });
    fpSelectSong->setMaxRows(int(songs.size()));
    int row = 0;
    for (const Song& song : songs) {
        ++row;
        fpSelectSong->setText(colSongCcli, row, song.ccli);
        fpSelectSong->setText(colSongTitle, row, song.title);
        fpSelectSong->setText(colSongId, row, song.id);
    }
    fpSelectSong->show();
}

void frmCCLI::fpSelectSong_Click(int, int row)
{
    // Row 0 is the header row, and rows past the list are ignored, so such a click keeps the
    // current report.
    if (row < 1 || row > fpSelectSong->maxRows())
        return;
    // From here on the report is emptied, even when the row's ID does not read as a number.
    emptyReport();
    bool ok = false;
    const qint64 id = fpSelectSong->text(colSongId, row).toLongLong(&ok);
    if (!ok)
        return;
    // Each play under the title stored with it; no date range applies.
    const QString ccli = fpSelectSong->text(colSongCcli, row);
    std::vector<ReportRow> rows;
    // The CCLI number comes from the list, so every play of the song shows the same value.
    dbConnection.forEachRow(QStringLiteral("SELECT title, played_date FROM played_on WHERE songID = ? ORDER BY ID"),
                            {id}, [&](const db::RowView& play) {
                                rows.push_back({play.text(0), play.text(1), ccli});
                            });
    writeRows(*fpCCLI, rows);
    setReportHeaders();
}

void frmCCLI::cmdPrintReport_Click()
{
    // The title rows stay in the report: a second print adds three more.
    fpCCLI->setAlignment(-1, -1, -1, -1, grid::HAlign::Center);
    // The report grows by three rows and insertRows moves every existing row down, so the data
    // starts at row 4; row 1 spans all columns for the title, row 2 stays blank and row 3 gets the
    // headers.
    fpCCLI->setMaxRows(fpCCLI->maxRows() + 3);
    fpCCLI->insertRows(1, 3);
    fpCCLI->addCellSpan(1, 1, fpCCLI->maxCols(), 1);
    const QString from = fromText();
    const QString to = toText();
    QString title;
    // With both dates empty the report is taken to be one song's: the title takes the song list's
    // active row, or only the prefix when no song row is active.
    if (from.isEmpty() && to.isEmpty()) {
        const int songRow = fpSelectSong->activeRow();
        title = QStringLiteral("CCLI Report For: ") + (songRow >= 1 ? fpSelectSong->text(colSongTitle, songRow)
                                                                     : QString());
    } else {
        title = QStringLiteral("CCLI Report For Time Period: ") + from + QStringLiteral(" to ") + to;
    }
    fpCCLI->setText(1, 1, title);
    fpCCLI->setText(colTitle, 3, QStringLiteral("Song Title"));
    fpCCLI->setText(colDate, 3, QStringLiteral("Date Played"));
    fpCCLI->setText(colCcli, 3, QStringLiteral("CCLI #"));
    fpCCLI->setActiveCell(0, 0);
    // Prints the report grid as it now stands, the title rows included.
    grid::plainGridPrint(*fpCCLI);
}

void frmCCLI::FlatBttn1_Click()
{
    const QString from = fromText();
    const QString to = toText();
    QString subject = QStringLiteral("CCLI Report");
    // The subject follows which dates are filled: only To gives "Up To", only From gives "From",
    // both give the range, and neither leaves "CCLI Report".
    if (from.isEmpty() && !to.isEmpty())
        subject = QStringLiteral("CCLI Report Up To ") + to;
    else if (!from.isEmpty() && to.isEmpty())
        subject = QStringLiteral("CCLI Report From ") + from;
    else if (!from.isEmpty() && !to.isEmpty())
        subject = QStringLiteral("CCLI Report") + from + QStringLiteral(" To ") + to;

    // Title and date only: the licence numbers stay out of the mail.
    EmailHandOverOptions options;
    options.subject = subject;
    // The hand-over covers columns 1 and 2, from row 1 to the last row that holds data.
    handOverToEmail(*fpCCLI, colTitle, 1, colDate, fpCCLI->lastDataRow(), options);
}
