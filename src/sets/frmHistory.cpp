/*
 * Builds the play history window: a year box, a grid of songs with their play counts for that
 * year, and a month chart for one chosen song. Form_Load fills the year box and loads the current
 * year, and Load reloads the grid for whatever year the box holds. A header click sorts the grid;
 * a click on a song row counts that song's plays in each month of the selected year and shows the
 * counts in the chart.
 */
#include "sets/frmHistory.h"

#include "common/LoadProgress.h"
#include "common/PlayDateRange.h"
#include "common/ServiceDate.h"
#include "platform/core/Clock.h"
#include "platform/grid/fpSpread.h"
#include "platform/ui/Handler.h"
#include "platform/ui/StatusLine.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/Twips.h"
#include "sets/MonthChart.h"
#include "shell/Module1.h"
#include "shell/frmMDI.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>

#include <vector>

namespace {

enum Column { colId = 1, colTitle, colCount };

// Plays per song in the year, each stored date read by the service-date
// helper; one query for the whole year.
QHash<qint64, int> playsPerSong(int year)
{
    // The SQL condition narrows the plays by the range's parameters and contains checks each
    // stored date again, so only dates inside the year add to a song's count.
    const PlayDateRange range = PlayDateRange::year(year);
    QHash<qint64, int> plays;
    dbConnection.forEachRow(QStringLiteral("SELECT songID, played_date, COUNT(*) FROM played_on WHERE ") +
                                PlayDateRange::condition() + QStringLiteral(" GROUP BY songID, played_date"),
                            range.params(), [&](const db::RowView& row) {
                                if (range.contains(row.utf8(1)))
                                    plays[row.number(0)] += int(row.number(2));
                            });
    return plays;
}

}  // namespace

frmHistory::frmHistory()
{
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(QStringLiteral("Song Play History"));
    setFixedSize(Twips::toPixels(9900), Twips::toPixels(8760));

    chart = new MonthChart(this);
    lblSongTit = new QLabel(this);
    lblSongTit->setObjectName(QStringLiteral("lblSongTit"));
    lblSongTit->setTextFormat(Qt::PlainText);
    lblSongTit->setAlignment(Qt::AlignCenter);
    QFont titleFont = lblSongTit->font();
    titleFont.setBold(true);
    lblSongTit->setFont(titleFont);
    lblSongTit->setGeometry(Twips::toRect(MonthChart::kPictureLeft, 60, MonthChart::kPictureWidth, 330));

    Label5 = new QLabel(QStringLiteral("Select Year"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setGeometry(Twips::toRect(330, 3645, 1200, 285));
    cmbYear = new QComboBox(this);
    cmbYear->setObjectName(QStringLiteral("cmbYear"));
    cmbYear->setPlaceholderText(QStringLiteral("Select Year To View"));
    cmbYear->setGeometry(Twips::toRect(1560, 3585, 2100, 375));
    cmdLoadYear = new QPushButton(QStringLiteral("Load"), this);
    cmdLoadYear->setObjectName(QStringLiteral("cmdLoadYear"));
    cmdLoadYear->setGeometry(Twips::toRect(3780, 3585, 1200, 375));

    Label8 = new QLabel(QStringLiteral("Select Song"), this);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setGeometry(Twips::toRect(330, 4110, 3000, 285));
    fpH = new fpSpread(this);
    fpH->setObjectName(QStringLiteral("fpH"));
    fpH->setGeometry(Twips::toRect(330, 4410, 4200, 4200));
    fpH->setMaxCols(3);
    fpH->setMaxRows(0);
    fpH->setEditable(false);
    fpH->setColWidth(0, 3);
    fpH->setColWidth(colId, 2.12);
    fpH->setColWidth(colTitle, 18.12);
    fpH->setColWidth(colCount, 13);  // its header whole
    // The count sorts as a number: 10 after 9.
    fpH->setCellTypeNumber(colCount, -1, colCount, -1);
    TabOrder::set({cmbYear, cmdLoadYear, fpH});

    connectHandler(cmdLoadYear, &QPushButton::clicked, this, &frmHistory::cmdLoadYear_Click);
    connectHandler(fpH, &fpSpread::Click, this, &frmHistory::fpH_Click);
}

void frmHistory::Form_Load()
{
    fpH->setActiveCell(0, 0);
    fpH->setColHidden(colId, true);
    const int current = Clock::today().year();
    // Ten years, from nine years back to the current one; the current year is selected last.
    for (int year = current - 9; year <= current; ++year)
        cmbYear->addItem(QString::number(year));
    cmbYear->setCurrentIndex(cmbYear->count() - 1);
    chart->clearBars(MonthChart::kLoadedTop);
    loadPlayHistory();
}

void frmHistory::cmdLoadYear_Click()
{
    loadPlayHistory();
}

int frmHistory::selectedYear() const
{
    bool ok = false;
    const int year = cmbYear->currentText().toInt(&ok);
    return ok ? year : 0;
}

void frmHistory::loadPlayHistory()
{
    fpH->clearRange(1, 1, -1, -1);
    fpH->setMaxRows(0);

    struct Song {
        qint64 id;
        QString title;
    };
    std::vector<Song> songs;
    // Songs come in title order with case ignored, and the ID orders songs of equal title.
    dbConnection.forEachRow(QStringLiteral("SELECT ID, title FROM songs ORDER BY title COLLATE NOCASE, ID"), {},
                            [&songs](const db::RowView& song) { songs.push_back({song.number(0), song.text(1)}); });
    const QHash<qint64, int> plays = playsPerSong(selectedYear());

    // The songs are walked in title order, with the progress after each;
    // the divisor n + 1 keeps the last text below 100 percent.
    const int n = int(songs.size());
    LoadProgress progress(QStringLiteral("Loading.... "), n + 1);
    // The status line is written only while the main window exists; the walk runs either way.
    StatusLine* status = frmMDI::instance() ? frmMDI::instance()->SB : nullptr;
    std::vector<std::pair<const Song*, int>> listed;
    for (int k = 1; k <= n; ++k) {
        const Song& song = songs[size_t(k - 1)];
        const int count = plays.value(song.id);
        // Songs not played in the year are left out of the grid.
        if (count >= 1)
            listed.emplace_back(&song, count);
        // With 3 songs the divisor is 4, so the steps reach 1, 2 and 3 quarters and never the
        // whole.
        if (progress.step(k) && status)
            status->setSimpleText(progress.text());
    }

    // Rows are written in title order; a later header click sorts them again.
    fpH->setMaxRows(int(listed.size()));
    int row = 0;
    for (const auto& [song, count] : listed) {
        ++row;
        fpH->setText(colCount, row, QString::number(count));
        fpH->setText(colTitle, row, song->title);
        fpH->setText(colId, row, QString::number(song->id));
    }
    fpH->setText(colTitle, 0, QStringLiteral("Song Name"));
    fpH->setText(colCount, 0, QStringLiteral("# Times Played"));
    chart->clearBars(MonthChart::kLoadedTop);
    setCursor(Qt::ArrowCursor);
}

void frmHistory::fpH_Click(int col, int row)
{
    if (row == 0) {
        // historySort sorts by the clicked column; a click on the corner header, column 0, does
        // nothing.
        if (col >= 1)
            historySort.sort(*fpH, col);
        return;
    }
    if (row < 1 || row > fpH->maxRows())
        return;

    // The chart is cleared even when the song's ID or the year box cannot be read, and then shows
    // empty bars.
    chart->clearBars(MonthChart::kBaseLine);
    // The chart follows the year box as it reads now, loaded or not.
    lblSongTit->setText(fpH->text(colTitle, row) + QStringLiteral(" For ") + cmbYear->currentText());
    const int year = selectedYear();
    std::array<int, 12> months{};
    bool ok = false;
    const qint64 id = fpH->text(colId, row).toLongLong(&ok);
    if (ok && year != 0)
        dbConnection.forEachRow(QStringLiteral("SELECT played_date FROM played_on WHERE songID = ?"), {id},
                                [&](const db::RowView& play) {
                                    // The day number is split as year times 10000 plus month times
                                    // 100 plus day: dividing by 10000 gives the year and dividing
                                    // by 100 modulo 100 gives the month from 1 to 12, so month 12
                                    // lands in bar 11, and a play in any other year is skipped.
                                    const int day = ServiceDate::dayNumber(play.utf8(0));
                                    if (day / 10000 == year)
                                        ++months[size_t(day / 100 % 100 - 1)];
                                });
    // All twelve counts go to the chart, zeros included.
    chart->showPlays(months);
}
