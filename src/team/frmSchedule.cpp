/*
 * Builds the Scheduling window and runs its schedule side: the start grid and the buttons that lay
 * out, clear, save and load the schedule grid, the start-up choice, and edits made in the grid or
 * through its right-click menu. Grid geometry comes from ScheduleLayout, each week's drop-down
 * lists and titles from WeekLists, and the players list from SchedulePlayers, which Save may run
 * before writing the file. New (once its checks pass), Load Past, Refresh and the start-up path
 * each rebuild the week lists through buildScheduleLists. Files go through frmMDI's shared dialog,
 * whose FileName the callers read right after it returns true.
 */
#include "team/frmSchedule.h"

#include "common/Prefs.h"
#include "common/ServiceDate.h"
#include "platform/core/Failure.h"
#include "platform/grid/SnapshotFile.h"
#include "platform/grid/fpSpread.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/Twips.h"
#include "shell/Module1.h"
#include "shell/frmMDI.h"
#include "team/Reminders.h"
#include "team/ScheduleLayout.h"
#include "team/SchedulePlayers.h"
#include "team/WeekLists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QDir>
#include <QFrame>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

using namespace ScheduleLayout;

namespace {

constexpr QRgb barColor = 0xffebe7dc;  // RGB(235, 231, 220)

// Preference keys that showStartupSchedule reads and chkShow_MouseUp writes: whether a schedule
// opens with the window, and which file it is. The texts are the stored key names.
const QString schedOnStartUp = QStringLiteral("SchedOnStartUp");
const QString scedToUse = QStringLiteral("ScedToUse");

// A frame painted in barColor. The colour goes into the palette's Window role because that is what
// autoFillBackground fills, so both settings are needed.
QFrame* bar(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(barColor));
    frame->setPalette(palette);
    return frame;
}

}  // namespace

// Creates every control before the layouts and TabOrder::set below, which need them all. The tab
// order names controls of the roster editor and of the outputs, so buildRosterEditor and
// buildOutputs run first.
frmSchedule::frmSchedule()
{
    setWindowTitle(QStringLiteral("Scheduling"));

    rosterArea = new QFrame(this);
    rosterArea->setObjectName(QStringLiteral("rosterArea"));
    buildRosterEditor();

    // Start grid: the first date and the number of weeks.
    fpPickDate = new fpSpread(this);
    // Row 0 and column 0 are headers, so the two inputs sit in row 1: the start date in column 1
    // and the week count in column 2, which is where cmdLoadDates_Click reads them.
    fpPickDate->setMaxCols(2);
    fpPickDate->setMaxRows(1);
    fpPickDate->setText(1, 0, QStringLiteral("Start Date"));
    fpPickDate->setText(2, 0, QStringLiteral("# Weeks"));
    fpPickDate->setText(0, 1, QStringLiteral(" "));
    // Two-digit years are shown, and the dates allowed run from 1990 to 2100.
    fpPickDate->setCellTypeDate(1, 1, 1, 1, grid::DateYear::TwoDigit, QDate(1990, 1, 1), QDate(2100, 12, 31));
    fpPickDate->setCellTypeNumber(2, 1, 2, 1);
    fpPickDate->setColWidth(0, 2);
    fpPickDate->setColWidth(2, 6.75);
    fpPickDate->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fpPickDate->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    cmdLoadDates = flatButton(QStringLiteral("New"), this);
    cmdClearSched = flatButton(QStringLiteral("Clear"), this);
    cmdSaveSched = flatButton(QStringLiteral("Save"), this);
    cmdLoadSched = flatButton(QStringLiteral("Load Past"), this);
    // An icon-only button, so the tooltip carries its name.
    cmdRefresh = flatButton(QString(), this);
    cmdRefresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    cmdRefresh->setToolTip(QStringLiteral("Refresh"));

    fpSchedule = new fpSpread(this);
    designGrid(fpSchedule->grid());
    // Keeps the grid's space in the layout while it is hidden, so showSchedule(false) and Clear
    // leave the bars in place instead of letting them close up.
    QSizePolicy keepPlace = fpSchedule->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    fpSchedule->setSizePolicy(keepPlace);

    chkShow = new QCheckBox(QStringLiteral("Show a schedule on start-up."), this);
    outputArea = new QFrame(this);
    outputArea->setObjectName(QStringLiteral("outputArea"));
    buildOutputs();

    // Kept hidden; buildScheduleLists empties it before each rebuild.
    fpTemp = new fpSpread(this);
    fpTemp->hide();

    // fpSchedule_RightClick pops this up over the clicked cell and makes that cell active first,
    // so each action works on the active cell.
    mnuD = new QMenu(QStringLiteral("delete"), this);
    mnuDelete = mnuD->addAction(QStringLiteral("Delete"));
    mnuInsertPlayer = mnuD->addAction(QStringLiteral("Insert Player"));
    mnuInsertWeek = mnuD->addAction(QStringLiteral("Insert Week"));

    // Layout: the roster editor left, the schedule right.
    bar1 = bar(this);
    auto* start = new QHBoxLayout(bar1);
    start->setContentsMargins(4, 4, 4, 4);
    start->addWidget(fpPickDate);
    start->addWidget(cmdLoadDates);
    start->addWidget(cmdClearSched);
    start->addWidget(cmdSaveSched);
    start->addWidget(cmdLoadSched);
    start->addWidget(cmdRefresh);
    start->addStretch();

    bar2 = bar(this);
    auto* bottom = new QHBoxLayout(bar2);
    bottom->setContentsMargins(4, 4, 4, 4);
    bottom->addWidget(chkShow);
    bottom->addStretch();
    bottom->addWidget(outputArea);

    auto* right = new QVBoxLayout;
    right->addWidget(bar1);
    right->addWidget(fpSchedule, 1);
    right->addWidget(bar2);

    auto* top = new QHBoxLayout(this);
    top->addWidget(rosterArea);
    top->addLayout(right, 1);

    // Room for the start grid's two columns and one row, and every column of the schedule.
    const int frame = 2 * fpPickDate->frameWidth();
    // Fits exactly both header strips, all columns and the one row, plus the frame on each side.
    // It depends on the column widths set above, so it must come after them.
    fpPickDate->setFixedSize(fpPickDate->verticalHeader()->width() + fpPickDate->horizontalHeader()->length() + frame,
                             fpPickDate->horizontalHeader()->sizeHint().height() +
                                 fpPickDate->verticalHeader()->length() + frame);
    // Wide enough for every column, the row header and a vertical scroll bar. The height is 7200
    // twips, which is five inches at 1440 twips per inch.
    fpSchedule->setMinimumSize(fpSchedule->verticalHeader()->width() + fpSchedule->horizontalHeader()->length() +
                                   fpSchedule->verticalScrollBar()->sizeHint().width() + frame,
                               Twips::toPixels(7200));

    // The roster editor down the left, then the schedule: its start bar, the
    // grid, the bar below it, and the range panel that the bar's e-Mail and
    // Print open.
    TabOrder::set({cmbPersonell, fpPerson, chkExclude, fpVacation, cmdAddPlayer, cmdDeletePlayer, cmdClrPlayer,
                   cmdPrintRoster, fpPickDate, cmdLoadDates, cmdClearSched, cmdSaveSched, cmdLoadSched, cmdRefresh,
                   fpSchedule, chkShow, cmdEmailSchedule, cmdPrintSched, cmdExportText, Command4, optEmail[0],
                   optEmail[1], txtFrom, txtto, cmdSend});

    connectHandler(cmdLoadDates, &QPushButton::clicked, this, &frmSchedule::cmdLoadDates_Click);
    connectHandler(cmdClearSched, &QPushButton::clicked, this, &frmSchedule::cmdClearSched_Click);
    connectHandler(cmdSaveSched, &QPushButton::clicked, this, &frmSchedule::cmdSaveSched_Click);
    connectHandler(cmdLoadSched, &QPushButton::clicked, this, &frmSchedule::cmdLoadSched_Click);
    connectHandler(cmdRefresh, &QPushButton::clicked, this, &frmSchedule::cmdRefresh_Click);
    // clicked() comes only from the user's completed click or key press, never from setChecked().
    connectHandler(chkShow, &QCheckBox::clicked, this, &frmSchedule::chkShow_MouseUp);
    connectHandler(fpSchedule, &fpSpread::Change, this, &frmSchedule::fpSchedule_Change);
    connectHandler(fpSchedule, &fpSpread::RightClick, this, &frmSchedule::fpSchedule_RightClick);
    connectHandler(mnuDelete, &QAction::triggered, this, &frmSchedule::mnuDelete_Click);
    connectHandler(mnuInsertPlayer, &QAction::triggered, this, &frmSchedule::mnuInsertPlayer_Click);
    connectHandler(mnuInsertWeek, &QAction::triggered, this, &frmSchedule::mnuInsertWeek_Click);
}

// Cell 0,0 is the header corner, so no data cell starts out active. The person list is filled
// before the start-up schedule, which ends by building the week lists from the database.
void frmSchedule::Form_Load()
{
    fpSchedule->setActiveCell(0, 0);
    fpPickDate->setActiveCell(0, 0);
    fpPerson->setActiveCell(0, 0);
    fpVacation->setActiveCell(0, 0);
    loadPersonList();
    showStartupSchedule();
}

void frmSchedule::showSchedule(bool shown)
{
    fpSchedule->setVisible(shown);
}

void frmSchedule::noActiveCell()
{
    // Parks the active cell on the header corner so that no schedule cell shows as selected.
    fpSchedule->setActiveCell(0, 0);
}

// ---- New and Clear

void frmSchedule::cmdLoadDates_Click()
{
    // Both texts are read before anything changes, so a bad entry leaves the current schedule as
    // it is. The grid is shown even when a message follows.
    const QString startText = fpPickDate->text(1, 1);
    const QString weeksText = fpPickDate->text(2, 1);
    showSchedule(true);
    const QDate start = ServiceDate::parse(startText);
    if (weeksText.isEmpty() || startText.isEmpty() || !start.isValid()) {
        MsgBox(QStringLiteral("Please select the starting date and the number of weeks to the left."), vbInformation);
        return;
    }
    bool whole = false;
    // The text is trimmed and then read with toInt's ok flag: " 4 " gives 4, while "2.5" or "4w"
    // fail the flag and get the range message.
    const int weeks = weeksText.trimmed().toInt(&whole);
    if (!whole || weeks < 1 || weeks > kMaxWeeks) {
        MsgBox(QStringLiteral("A schedule holds from 1 to %1 weeks; please enter a number of weeks in that range.")
                   .arg(kMaxWeeks),
               vbInformation);
        return;
    }
    grid::GridModel& schedule = fpSchedule->grid();
    // The old schedule is cleared before the new block layout is drawn from the start date. The
    // lists come last because build reads each week's date from the grid, which must already hold
    // the new layout.
    clearSchedule(schedule);
    layOut(schedule, start, weeks);
    showSchedule(true);
    buildScheduleLists();
}

void frmSchedule::cmdClearSched_Click()
{
    // The cleared grid keeps its place in the window while hidden, through the size policy set in
    // the constructor.
    clearSchedule(fpSchedule->grid());
    showSchedule(false);
}

// ---- Week lists

void frmSchedule::buildScheduleLists()
{
    fpTemp->setMaxRows(0);
    // Reads the roster and the play history, then rewrites every block position's drop-down lists
    // and titles; the picks already made stay.
    WeekLists::build(dbConnection, fpSchedule->grid());
}

void frmSchedule::cmdRefresh_Click()
{
    buildScheduleLists();
}

// ---- Saving, finalizing and loading

bool frmSchedule::chooseScheduleFile(bool save, const QString& fileName)
{
    // The dialog object is shared, so FileName is both the suggested name going in and the chosen
    // path coming out. Callers read it only after a true return.
    CommonDialog& cd = frmMDI::instance()->cd;
    cd.FileName = fileName;
    return cd.ShowIn(save ? CommonDialog::Mode::Save : CommonDialog::Mode::Open, QStringLiteral("schedules"),
                     QStringLiteral("SCD Files|*.scd"));
}

bool frmSchedule::loadSchedule(const QString& path)
{
    QString error;
    if (grid::SnapshotFile::load(fpSchedule->grid(), path, &error))
        return true;
    MsgBox(QStringLiteral("The schedule file %1 could not be loaded; the schedule was left as it was.\r%2")
               .arg(QDir::toNativeSeparators(path), error),
           vbExclamation);
    return false;
}

void frmSchedule::cmdSaveSched_Click()
{
    // Yes runs finalize, whose transaction writes all the dates or none of them. No skips the
    // players list and goes straight to the file.
    if (MsgBox(QStringLiteral("Would you like to finalize this schedule and save the players list?"), vbYesNo,
               QStringLiteral("Save Players List")) == vbYes) {
        try {
            SchedulePlayers::finalize(dbConnection, fpSchedule->grid());
        } catch (const Failure& failure) {
            // The user must know that the file was not written either, or the schedule is lost on closing.
            MsgBox(QStringLiteral("The players list could not be saved, so the schedule was not saved either. "
                                  "Please save the schedule again; answering No to the players list question "
                                  "saves the schedule file alone.\n\nError %1\n\n%2")
                       .arg(failure.number())
                       .arg(failure.text()),
                   vbCritical);
            return;
        }
    }

    // The proposal comes from the title cell. For example, "Schedule 01/01/06 to 03/26/06" has its
    // first slash at index 11, so the text from index 9 on becomes "01_01_06 to 03_26_06". A title
    // without a usable slash proposes nothing. Cancelling the dialog still leaves the players list
    // that finalize already wrote.
    const QString proposed = SchedulePlayers::proposedFileName(fpSchedule->text(1, ScheduleTitleRow));
    if (!chooseScheduleFile(true, proposed))
        return;
    // save gives back only true or false, so the message names no cause.
    if (!grid::SnapshotFile::save(fpSchedule->grid(), frmMDI::instance()->cd.FileName))
        MsgBox(QStringLiteral("File did not save, try again or contact Quirevale."), vbInformation);
}

void frmSchedule::cmdLoadSched_Click()
{
    // Nothing changes unless a file is chosen; cancelling leaves everything as it was.
    if (!chooseScheduleFile(false))
        return;
    // The remaining steps run on whatever the grid holds, loaded or not.
    loadSchedule(frmMDI::instance()->cd.FileName);
    grid::GridModel& schedule = fpSchedule->grid();
    // Column widths are set for a loaded file first; then build rewrites the block positions'
    // lists and titles.
    setLoadedWidths(schedule);
    buildScheduleLists();
    // Titles are written again for every row from 1 down whose date cell reads as a date, wherever
    // that row sits, and not only at the block positions build walks.
    std::vector<std::pair<int, QString>> dated;
    const int last = schedule.lastDataRow();
    for (int r = 1; r <= last; ++r) {
        const QDate date = dateInRow(schedule, r);
        if (date.isValid())
            dated.emplace_back(r, ServiceDate::format(date));
    }
    WeekLists::writeTitles(dbConnection, schedule, dated);
    showSchedule(true);
}

// ---- Start-up schedule

void frmSchedule::showStartupSchedule()
{
    QString path;
    // Only the exact text "true" turns the start-up schedule on, and the file path is read only in
    // that case.
    const bool wanted = Prefs::value(dbConnection, schedOnStartUp) == QLatin1String("true");
    if (wanted)
        path = Prefs::value(dbConnection, scedToUse);
    if (wanted && !path.isEmpty()) {
        // A start-up file that does not load is passed over without a word.
        grid::SnapshotFile::load(fpSchedule->grid(), path);
        // Whatever the load's outcome, the box is ticked and the grid shown; Reminders::write and
        // the layout widths then run on whatever the grid holds.
        chkShow->setChecked(true);
        showSchedule(true);
        noActiveCell();
        Reminders::write(dbConnection, fpSchedule->grid());
        setLayoutWidths(fpSchedule->grid());
    } else {
        chkShow->setChecked(false);
        showSchedule(false);
    }
    // Runs in both branches, so the week lists are built whether or not a schedule opened.
    buildScheduleLists();
}

void frmSchedule::chkShow_MouseUp()
{
    // Unticking hides the grid and turns start-up off, but keeps the stored file path for a later
    // tick.
    if (!chkShow->isChecked()) {
        showSchedule(false);
        Prefs::set(dbConnection, schedOnStartUp, QStringLiteral("false"));
        return;
    }
    // Ticked only once a schedule file is shown; otherwise nothing is stored and the grid stays as it was.
    const bool pick = MsgBox(QStringLiteral("Would you like to pick a schedule to display?"), vbYesNo) == vbYes;
    // No reuses the stored path. Yes asks for a file, and a cancelled dialog leaves the path
    // empty.
    QString path;
    if (!pick)
        path = Prefs::value(dbConnection, scedToUse);
    else if (chooseScheduleFile(false))
        path = frmMDI::instance()->cd.FileName;
    // An empty path or a failed load unticks the box and leaves both preferences as they were.
    if (path.isEmpty() || !loadSchedule(path)) {
        chkShow->setChecked(false);
        return;
    }
    showSchedule(true);
    noActiveCell();
    // The path is stored only when it was newly picked, because in the other case it was just read
    // from the preferences.
    if (pick)
        Prefs::set(dbConnection, scedToUse, path);
    Prefs::set(dbConnection, schedOnStartUp, QStringLiteral("true"));
}

// ---- Editing

void frmSchedule::fpSchedule_Change(int col, int row)
{
    // The title cell holds the schedule's title, which e-Mail needs and Save names the file after.
    if (col != colDate || row == ScheduleTitleRow)
        return;
    // Month first, as the message asks, whatever the user's regional order.
    const QString date = ServiceDate::normalise(fpSchedule->text(col, row));
    // An empty result from normalise means the text was not read as a date: the message follows
    // and the cell is cleared. A readable date is written back in place of what was typed.
    if (!date.isEmpty()) {
        fpSchedule->setText(col, row, date);
        return;
    }
    MsgBox(QStringLiteral("Format date as mm/dd/yy (06/12/05)"), vbInformation);
    fpSchedule->setText(col, row, QString());
}

void frmSchedule::fpSchedule_RightClick(int clickType, int col, int row, int mouseX, int mouseY)
{
    // Header cells (column or row 0) and clicks past the grid's last column or row get no menu.
    if (col < 1 || row < 1 || col > fpSchedule->maxCols() || row > fpSchedule->maxRows())
        return;
    // The clicked cell becomes active because the menu's actions read activeCol and activeRow.
    fpSchedule->setActiveCell(col, row);
    mnuD->popup(fpSchedule->popupPoint(mouseX, mouseY));
}

void frmSchedule::mnuDelete_Click()
{
    // Any cell can be emptied. Only a team cell inside a week then closes the gap; weekHeaderAbove
    // gives 0 when no week header lies above the row.
    const int col = fpSchedule->activeCol();
    const int row = fpSchedule->activeRow();
    if (col < 1 || row < 1)
        return;
    fpSchedule->setText(col, row, QString());
    const int header = col == colTeam ? weekHeaderAbove(fpSchedule->grid(), row) : 0;
    if (header == 0)
        return;
    // Close the gap: each later pick of the week moves up one row; a header row below never moves.
    const QString label = teamLabel();
    // Capped one row short of the grid's end because each step reads the row below it.
    const int last = std::min(header + kWeekRows, fpSchedule->maxRows() - 1);
    // One downward pass closes a single gap. With A, B, C, D in a week's first four pick rows,
    // deleting B moves C up, then D, leaving A, C, D and an empty fourth row.
    for (int j = row; j <= last; ++j) {
        const QString below = fpSchedule->text(colTeam, j + 1);
        if (fpSchedule->text(colTeam, j).isEmpty() && !below.isEmpty() && below != label) {
            fpSchedule->setText(colTeam, j, below);
            fpSchedule->setText(colTeam, j + 1, QString());
        }
    }
}

void frmSchedule::mnuInsertPlayer_Click()
{
    const int col = fpSchedule->activeCol();
    const int row = fpSchedule->activeRow();
    if (col != colTeam || row < 1)
        return;
    // The header above the row bounds the week; a row with no header above it is left alone.
    const int header = weekHeaderAbove(fpSchedule->grid(), row);
    if (header == 0)
        return;
    // The week's last row is header + kWeekRows. The row below it is read too, so that a pick
    // pushed there is not lost unnoticed.
    const int weekEnd = header + kWeekRows;
    if (row > weekEnd)
        return;  // below the week: nothing to move
    // Column 4 from the row to the week's end and the row below it, moved down
    // one row; a text moved onto the team label stays where it is.
    const int below = weekEnd + 1;
    QStringList texts;
    for (int j = row; j <= below; ++j)
        texts << fpSchedule->text(colTeam, j);
    const QString label = teamLabel();
    QStringList moved = texts;
    // Working from the bottom up, each step copies a text one row down and clears its source, so
    // no step adds a text. Example: [A, B, empty, label] becomes [empty, A, B, label]. But [A, B,
    // C, label] becomes [empty, A, B, label], one text fewer, so the insert is refused.
    for (int i = int(texts.size()) - 2; i >= 0; --i) {
        if (moved[i + 1] == label)
            continue;
        moved[i + 1] = moved[i];
        moved[i].clear();
    }
    // The row below the week may lie past the grid's end, where nothing can be kept.
    if (below > fpSchedule->maxRows())
        moved.removeLast();
    // Refused whenever a pick would be written over, whether by a pick or by an empty cell.
    const auto filled = [](const QStringList& list) {
        return std::count_if(list.begin(), list.end(), [](const QString& t) { return !t.isEmpty(); });
    };
    // Because the shift never adds a text, fewer filled cells after it means some pick was written
    // over.
    if (filled(moved) < filled(texts)) {
        // Below the week nothing stops the shift, so the pick lost is the one in the row below the week.
        const bool belowIsLost = moved.size() == texts.size() && texts.last() != label;
        MsgBox(belowIsLost ? QStringLiteral("A player moved below this week by an earlier insert would be "
                                            "overwritten, so no player can be inserted. Delete a player of this "
                                            "week first.")
                           : QStringLiteral("The last player row of this week is taken, so no player can be "
                                            "inserted. Delete a player of this week first."),
               vbInformation);
        return;
    }
    // Writes from the active row down, one cell per moved text. The list is one shorter when the
    // row below the week lies past the grid's end.
    for (int i = 0; i < moved.size(); ++i)
        fpSchedule->setText(colTeam, row + i, moved[i]);
}

void frmSchedule::mnuInsertWeek_Click()
{
    const int row = fpSchedule->activeRow();
    // Only a row whose column 1 shows the date label, which is a week's header row, can take a new
    // week.
    if (row < 1 || fpSchedule->text(colDate, row) != dateLabel()) {
        MsgBox(QStringLiteral("Please select a row where the first column name is 'Date'"), vbInformation);
        return;
    }
    grid::GridModel& schedule = fpSchedule->grid();
    // The grid grows rather than push the last weeks' text past its end.
    if (schedule.lastDataRow() > schedule.maxRows() - kBlockRows)
        schedule.setMaxRows(schedule.maxRows() + kBlockRows);
    // The new block starts at the chosen row and pushes that week and every row below it down. Its
    // header is then written and its borders drawn: a top line across all columns, and right lines
    // on columns 1 to kCols - 1 down to row + kBlockRows.
    schedule.insertRows(row, kBlockRows);
    writeWeekHeader(schedule, row);
    schedule.setBorder(1, row, kCols, row, grid::BorderTop);
    schedule.setBorder(1, row, kCols - 1, row + kBlockRows, grid::BorderRight);
}
