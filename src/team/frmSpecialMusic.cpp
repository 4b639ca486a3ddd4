/*
 * Edits the special music entries: a song title, a performance date, and an optional schedule
 * reminder some weeks before it. loadSpecialMusic fills fpSMusic from the special_music table,
 * with the ID in hidden column 1 and the interval in hidden column 5. Clicking a row copies it
 * into the editor and keeps its ID in the hidden lblHidID. Add/Update inserts when that ID is
 * empty and updates otherwise, and the list is reloaded after every change. Form_Load hides the
 * two columns and does the first load.
 */
#include "team/frmSpecialMusic.h"

#include "common/ServiceDate.h"
#include "platform/grid/fpSpread.h"
#include "platform/ui/Handler.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/Twips.h"
#include "shell/Module1.h"
#include "team/Reminders.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// The caption leaves ten spaces after kNoteLead for the weeks box. The constructor measures
// kNoteLead to find where that gap starts, so changing the lead text moves the box.
const QString kNoteLead = QStringLiteral("Set rehearsale note in schedule ");
const QString kNoteCaption = kNoteLead + QStringLiteral("          weeks before performance of song.");

// Sets the name and geometry and returns the same pointer, with its own type kept, so each widget
// is built and assigned in one statement.
template <class Widget>
Widget* placed(Widget* widget, const char* name, const QRect& at)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(at);
    return widget;
}

}  // namespace

frmSpecialMusic::frmSpecialMusic(QWidget* parent) : ChildWindow(parent)
{
    setWindowTitle(QStringLiteral("Special Music Schedule"));
    setFixedSize(Twips::toPixels(7320), Twips::toPixels(6240));

    Label1 = placed(new QLabel(QStringLiteral("Dates selected below for special music will appear in your set list "
                                              "and schedule."),
                               this),
                    "Label1", Twips::toRect(120, 120, 7080, 420));
    Label1->setWordWrap(true);
    Label2 = placed(new QLabel(QStringLiteral("Song Title"), this), "Label2", Twips::toRect(120, 600, 4200, 255));
    txtTitle = placed(new QLineEdit(this), "txtTitle", Twips::toRect(120, 855, 4560, 330));
    Label3 = placed(new QLabel(QStringLiteral("Performance Date"), this), "Label3", Twips::toRect(4860, 600, 2280, 255));

    fpDate = placed(new fpSpread(this), "fpDate", Twips::toRect(4860, 855, 1620, 330));
    fpDate->setMaxCols(1);
    fpDate->setMaxRows(1);
    fpDate->setDisplayColHeaders(false);
    fpDate->setDisplayRowHeaders(false);
    fpDate->setColWidth(1, 11);
    fpDate->setCellTypeDate(1, 1, 1, 1, grid::DateYear::TwoDigit, QDate(1990, 1, 1), QDate(2100, 12, 31));
    fpDate->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fpDate->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    chkNote = placed(new QCheckBox(kNoteCaption, this), "chkNote", Twips::toRect(120, 1380, 7080, 330));
    // The weeks box stands in the gap that the caption leaves for it.
    QStyleOptionButton option;
    option.initFrom(chkNote);
    option.text = kNoteCaption;
    const int textLeft = chkNote->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, chkNote).left();
    // For example, a check box at x = 8 whose text starts 20 pixels in, with a lead 200 pixels
    // wide, puts the box at x = 228. Its width is ten spaces' advance less 4, but at least 450
    // twips.
    const int gapLeft = chkNote->x() + textLeft + chkNote->fontMetrics().horizontalAdvance(kNoteLead);
    const int gapWidth = chkNote->fontMetrics().horizontalAdvance(QStringLiteral("          "));
    txtInterval = placed(new QLineEdit(this), "txtInterval",
                         QRect(gapLeft, chkNote->y(), std::max(gapWidth - 4, Twips::toPixels(450)), chkNote->height()));
    // Stays disabled until the note box is ticked; chkNote_Click follows the tick.
    txtInterval->setEnabled(false);
    // The box overlaps the check box's caption, so it is raised above it to receive clicks.
    txtInterval->raise();

    // Holds the ID of the entry being edited. Empty means the next Add/Update inserts.
    lblHidID = placed(new QLabel(this), "lblHidID", Twips::toRect(0, 0, 0, 0));
    lblHidID->setVisible(false);

    cmdAddCat = placed(new QPushButton(QStringLiteral("Add/Update"), this), "cmdAddCat", Twips::toRect(120, 1860, 1320, 360));
    cmdDelCat = placed(new QPushButton(QStringLiteral("Delete"), this), "cmdDelCat", Twips::toRect(1560, 1860, 1320, 360));
    Command1 = placed(new QPushButton(QStringLiteral("Clear"), this), "Command1", Twips::toRect(3000, 1860, 1320, 360));
    for (QPushButton* b : {cmdAddCat, cmdDelCat, Command1})
        b->setFlat(true);

    // The five columns follow the query in loadSpecialMusic: ID, title, play date, reminder Yes/No
    // and interval.
    fpSMusic = placed(new fpSpread(this), "fpSMusic", Twips::toRect(120, 2400, 7080, 3720));
    fpSMusic->setMaxCols(5);
    fpSMusic->setMaxRows(0);
    fpSMusic->setText(2, 0, QStringLiteral("Title"));
    fpSMusic->setText(3, 0, QStringLiteral("Play On"));
    fpSMusic->setText(4, 0, QStringLiteral("Reminder"));
    fpSMusic->setColWidth(2, 20.37);
    fpSMusic->setColWidth(3, 7.37);
    fpSMusic->setColWidth(4, 6.87);
    fpSMusic->setEditable(false);
    fpSMusic->setColWidth(0, 3);

    // The weeks box stands inside the check box's caption, so it follows the box.
    TabOrder::set({txtTitle, fpDate, chkNote, txtInterval, cmdAddCat, cmdDelCat, Command1, fpSMusic});

    connectHandler(fpSMusic, &fpSpread::Click, this, &frmSpecialMusic::fpSMusic_Click);
    // Ticked by the user or by the program alike.
    connectHandler(chkNote, &QCheckBox::toggled, this, [this](bool) { chkNote_Click(); });
    connectHandler(cmdAddCat, &QPushButton::clicked, this, &frmSpecialMusic::cmdAddCat_Click);
    connectHandler(cmdDelCat, &QPushButton::clicked, this, &frmSpecialMusic::cmdDelCat_Click);
    connectHandler(Command1, &QPushButton::clicked, this, &frmSpecialMusic::Command1_Click);
}

void frmSpecialMusic::Form_Load()
{
    fpSMusic->setColHidden(1, true);
    fpSMusic->setColHidden(5, true);
    loadSpecialMusic();
}

void frmSpecialMusic::loadSpecialMusic()
{
    // The list is emptied and then grown one row per record. Grid column c takes query field c -
    // 1, so the SELECT order must match the grid columns.
    fpSMusic->setMaxRows(0);
    db::Recordset rs = dbConnection.query(QStringLiteral(
        "SELECT ID, song_name, play_date, remind_schedule, remind_interval FROM special_music ORDER BY ID"));
    for (int row = 1; !rs.atEnd(); rs.next(), ++row) {
        fpSMusic->setMaxRows(row);
        for (int col = 1; col <= 5; ++col)
            fpSMusic->setText(col, row, rs.text(col - 1));
    }
}

void frmSpecialMusic::fpSMusic_Click(int col, int row)
{
    Q_UNUSED(col);
    // Clicks on the header row, or past the last row, are ignored. So are rows without an ID.
    if (row < 1 || row > fpSMusic->maxRows())
        return;
    const QString id = fpSMusic->text(1, row);
    if (id.isEmpty())
        return;
    lblHidID->setText(id);
    txtTitle->setText(fpSMusic->text(2, row));
    // An entry stored without a date (or with text that is none) leaves the cell empty.
    fpDate->setText(1, 1, QString());
    fpDate->setText(1, 1, fpSMusic->text(3, row));
    // When the reminder is "No", the weeks box keeps whatever it held, now disabled.
    if (fpSMusic->text(4, row) == QLatin1String("Yes")) {
        chkNote->setChecked(true);
        txtInterval->setText(fpSMusic->text(5, row));
    } else {
        chkNote->setChecked(false);
    }
}

void frmSpecialMusic::chkNote_Click()
{
    txtInterval->setEnabled(chkNote->isChecked());
}

// The checks run in order: title, then weeks present when ticked, then weeks a whole number. An
// empty date is not refused. If the note is unticked, an empty interval is stored as "0", so the
// row saved is "No" with "0".
void frmSpecialMusic::cmdAddCat_Click()
{
    const QString playDate = ServiceDate::normalise(fpDate->text(1, 1));
    if (txtTitle->text().isEmpty()) {
        MsgBox(QStringLiteral("Please provide a song title"), vbInformation);
        return;
    }
    if (chkNote->isChecked() && txtInterval->text().isEmpty()) {
        MsgBox(QStringLiteral("Provide the number of weeks to set a reminder in the schedule to continute"));
        return;
    }
    // The start-up reminders count weeks with this number; any other text would ask for a reminder that never comes.
    if (chkNote->isChecked() && !Reminders::isWholeNumberOfWeeks(txtInterval->text())) {
        MsgBox(QStringLiteral("The number of weeks must be a whole number, for example 2."), vbInformation);
        return;
    }
    if (txtInterval->text().isEmpty())
        txtInterval->setText(QStringLiteral("0"));

    const QVariantList values{txtTitle->text(), playDate,
                              chkNote->isChecked() ? QStringLiteral("Yes") : QStringLiteral("No"),
                              txtInterval->text()};
    if (lblHidID->text().isEmpty()) {
        dbConnection.execute(QStringLiteral("INSERT INTO special_music (song_name, play_date, remind_schedule, "
                                            "remind_interval) VALUES (?, ?, ?, ?)"),
                             values);
    } else {
        QVariantList params = values;
        params << lblHidID->text().toLongLong();
        // execute returns the number of rows changed. 0 means no entry has this ID any more.
        if (dbConnection.execute(QStringLiteral("UPDATE special_music SET song_name = ?, play_date = ?, "
                                                "remind_schedule = ?, remind_interval = ? WHERE ID = ?"),
                                 params) == 0) {
            // Deleted since it was loaded: storing nothing without a word would look like a save.
            MsgBox(QStringLiteral("This special music entry is no longer in the list, so nothing was saved. "
                                  "Click Clear to enter it again as a new entry."),
                   vbInformation);
            loadSpecialMusic();
            return;
        }
    }
    loadSpecialMusic();
}

// Only the list is reloaded. The editor keeps the deleted entry's values and ID, so a following
// Add/Update reaches the "no longer in the list" message.
void frmSpecialMusic::cmdDelCat_Click()
{
    if (lblHidID->text().isEmpty())
        return;
    dbConnection.execute(QStringLiteral("DELETE FROM special_music WHERE ID = ?"), {lblHidID->text().toLongLong()});
    loadSpecialMusic();
}

// Clearing the ID makes the next Add/Update an insert. Unticking the note disables the weeks box
// through the toggled handler.
void frmSpecialMusic::Command1_Click()
{
    txtTitle->clear();
    fpDate->setText(1, 1, QString());
    chkNote->setChecked(false);
    txtInterval->clear();
    lblHidID->clear();
}
