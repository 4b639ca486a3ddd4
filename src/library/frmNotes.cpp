/*
 * Shows every note in a read-only grid and edits one at a time in the controls below it. A click
 * on a row copies its ID into the hidden label, and its text and notify date into the editor.
 * Add/Update inserts when that label is empty and updates that ID otherwise, then loadNotes
 * refills the grid and clears the editor. The reminder box stores its inverse as a preference in
 * the database.
 */
#include "library/frmNotes.h"

#include "common/Prefs.h"
#include "common/ServiceDate.h"
#include "platform/ui/Handler.h"
#include "platform/core/Clock.h"
#include "platform/grid/fpSpread.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/Twips.h"
#include "shell/Module1.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Preference holding "false" when start-up reminders are off.
const QString remindersKey = QStringLiteral("NotesOnStartUp");
}

frmNotes::frmNotes(QWidget* parent) : ChildWindow(parent)
{
    setWindowTitle(QStringLiteral("Notes"));
    resize(Twips::toPixels(9600), Twips::toPixels(6600));

    fpNotes = new fpSpread(this);
    fpNotes->setObjectName(QStringLiteral("fpNotes"));
    // Column 1 holds the note ID, hidden once loaded; row 0 holds headers and notes start at row
    // 1.
    fpNotes->setMaxCols(4);
    fpNotes->setMaxRows(0);
    fpNotes->setText(2, 0, QStringLiteral("Date"));
    fpNotes->setText(3, 0, QStringLiteral("Note"));
    fpNotes->setText(4, 0, QStringLiteral("Notify Until"));
    fpNotes->setColWidth(3, 20.25);
    fpNotes->setColWidth(4, 8.33);
    // Read-only: changes go through the editor and Add/Update, never through the cells.
    fpNotes->setEditable(false);

    txtNote = new QPlainTextEdit(this);
    txtNote->setObjectName(QStringLiteral("txtNote"));
    // Tab goes on to the next control, as in any form; a note is one paragraph of text.
    txtNote->setTabChangesFocus(true);
    // The ID of the note loaded in the editor; empty means Add/Update inserts a new note.
    hidID = new QLabel(this);
    hidID->setObjectName(QStringLiteral("hidID"));
    hidID->setVisible(false);

    chkNotify = new QCheckBox(QStringLiteral("Notify Untill..."), this);
    chkNotify->setObjectName(QStringLiteral("chkNotify"));
    fpNotifyUntil = new fpSpread(this);
    fpNotifyUntil->setObjectName(QStringLiteral("fpNotifyUntil"));
    fpNotifyUntil->setMaxCols(1);
    fpNotifyUntil->setMaxRows(1);
    fpNotifyUntil->setDisplayColHeaders(false);
    fpNotifyUntil->setDisplayRowHeaders(false);
    fpNotifyUntil->setColWidth(1, 12);
    // Stored as two digits for a new note: only years that read back the same.
    fpNotifyUntil->setCellTypeDate(1, 1, 1, 1, grid::DateYear::FourDigit, QDate(1990, 1, 1), QDate(2089, 12, 31));
    fpNotifyUntil->setFixedHeight(Twips::toPixels(420));
    fpNotifyUntil->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fpNotifyUntil->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    cmdAdd = new QPushButton(QStringLiteral("Add/Update"), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdClr = new QPushButton(QStringLiteral("Clear"), this);
    cmdClr->setObjectName(QStringLiteral("cmdClr"));
    cmdDelete = new QPushButton(QStringLiteral("Delete"), this);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    chkReminder = new QCheckBox(QStringLiteral("Turn Reminders Off (No popups at program start.)"), this);
    chkReminder->setObjectName(QStringLiteral("chkReminder"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fpNotes, 3);
    layout->addWidget(txtNote, 1);
    auto* notify = new QHBoxLayout;
    notify->addWidget(chkNotify);
    notify->addWidget(fpNotifyUntil);
    notify->addStretch();
    layout->addLayout(notify);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdClr);
    buttons->addWidget(cmdDelete);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addWidget(chkReminder);
    TabOrder::set({fpNotes, txtNote, chkNotify, fpNotifyUntil, cmdAdd, cmdClr, cmdDelete, chkReminder});

    connectHandler(fpNotes, &fpSpread::Click, this, &frmNotes::fpNotes_Click);
    connectHandler(cmdAdd, &QPushButton::clicked, this, &frmNotes::cmdAdd_Click);
    connectHandler(cmdClr, &QPushButton::clicked, this, &frmNotes::cmdClr_Click);
    connectHandler(cmdDelete, &QPushButton::clicked, this, &frmNotes::cmdDelete_Click);
    connectHandler(chkReminder, &QCheckBox::clicked, this, &frmNotes::chkReminder_Click);
}

void frmNotes::Form_Load()
{
    // The ID column stays in the grid, hidden, because clicks and Delete read it.
    fpNotes->setColHidden(1, true);
    loadNotes();
    // Ticked only when the stored value is exactly "false"; any other text leaves reminders on.
    chkReminder->setChecked(Prefs::value(dbConnection, remindersKey) == QLatin1String("false"));
}

void frmNotes::loadNotes()
{
    // Dropping every row first keeps a deleted note from lingering at the end.
    fpNotes->setMaxRows(0);
    db::Recordset rs =
        dbConnection.query(QStringLiteral("SELECT ID, post_date, notes, notify_date FROM notes ORDER BY ID"));
    for (; !rs.atEnd(); rs.next()) {
        // Rows grow one per record, so the first note lands on row 1 below the headers, in ID
        // order.
        const int row = fpNotes->maxRows() + 1;
        fpNotes->setMaxRows(row);
        fpNotes->setText(1, row, rs.text(QStringLiteral("ID")));
        fpNotes->setText(2, row, rs.text(QStringLiteral("post_date")));
        fpNotes->setText(3, row, rs.text(QStringLiteral("notes")));
        fpNotes->setText(4, row, rs.text(QStringLiteral("notify_date")));
    }
    // Clearing also empties hidID, so the next Add after an insert, update or delete creates a new
    // note.
    clearEditor();
}

void frmNotes::clearEditor()
{
    txtNote->setPlainText(QString());
    chkNotify->setChecked(false);
    fpNotifyUntil->setText(1, 1, QString());
    hidID->setText(QString());
}

void frmNotes::fpNotes_Click(int col, int row)
{
    Q_UNUSED(col);
    // Header and out-of-range clicks are ignored; any column of a row selects its note.
    if (row < 1 || row > fpNotes->maxRows())
        return;
    hidID->setText(fpNotes->text(1, row));
    txtNote->setPlainText(fpNotes->text(3, row));
    const QString until = fpNotes->text(4, row);
    // Emptied first so an undated note leaves no earlier date behind.
    fpNotifyUntil->setText(1, 1, QString());
    if (!until.isEmpty()) {
        chkNotify->setChecked(true);
        fpNotifyUntil->setText(1, 1, until);
    } else {
        chkNotify->setChecked(false);
    }
}

void frmNotes::cmdAdd_Click()
{
    const QString cell = fpNotifyUntil->text(1, 1);
    // A ticked box with no date is refused before anything is written.
    if (chkNotify->isChecked() && cell.isEmpty()) {
        MsgBox(QStringLiteral("Please enter the date (mm/dd/yy) to be notified until."), vbInformation);
        return;
    }
    // post_date is reset to today on an update as well as an insert.
    const QString today = ServiceDate::format(Clock::today());
    const QString note = txtNote->toPlainText();
    if (hidID->text().isEmpty()) {
        // A new note's date goes through ServiceDate parse and format; an unticked box stores an
        // empty date.
        const QString until = chkNotify->isChecked() ? ServiceDate::format(ServiceDate::parse(cell)) : QString();
        dbConnection.execute(QStringLiteral("INSERT INTO notes (post_date, notes, notify_date) VALUES (?, ?, ?)"),
                             {today, note, until});
    } else {
        // An edited note keeps the date as the cell shows it (four-digit year).
        const QString until = chkNotify->isChecked() ? cell : QString();
        dbConnection.execute(QStringLiteral("UPDATE notes SET post_date = ?, notes = ?, notify_date = ? WHERE ID = ?"),
                             {today, note, until, hidID->text().toLongLong()});
    }
    loadNotes();
}

void frmNotes::cmdDelete_Click()
{
    // Deletes by the grid's active row, not hidID; an empty ID there or an empty editor stops it
    // with a message.
    const QString id = fpNotes->text(1, fpNotes->activeRow());
    if (id.isEmpty() || txtNote->toPlainText().isEmpty()) {
        MsgBox(QStringLiteral("Select a note to delete first."), vbInformation);
        return;
    }
    dbConnection.execute(QStringLiteral("DELETE FROM notes WHERE ID = ?"), {id.toLongLong()});
    loadNotes();
}

void frmNotes::cmdClr_Click()
{
    clearEditor();
}

void frmNotes::chkReminder_Click()
{
    // Stores the opposite of the box: ticked, meaning reminders off, stores "false".
    Prefs::set(dbConnection, remindersKey,
               chkReminder->isChecked() ? QStringLiteral("false") : QStringLiteral("true"));
}
