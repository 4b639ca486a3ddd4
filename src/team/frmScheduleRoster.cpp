// The roster editor on the left of the scheduling window, and the roster print.
#include "team/frmSchedule.h"

#include "common/ServiceDate.h"
#include "platform/grid/GridPrinter.h"
#include "platform/grid/fpSpread.h"
#include "platform/ui/Handler.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "shell/Module1.h"
#include "team/ScheduleOutputs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The person grid's rows and the personell columns they edit; rows 6 and 11 are spacers.
struct PersonRow {
    // row indexes fpPerson's rows. header is written into column 0. column names the personell
    // field that is read and saved for that row.
    int row;
    const char* header;
    const char* column;
};
// The order of these entries is also the order of the values bound in cmdAddPlayer_Click. It must
// match the column lists of the INSERT and UPDATE there: fName through email, followed by vDays
// and excludeScheduling.
constexpr std::array<PersonRow, 12> kPersonRows{{
    {1, "First Name", "fName"},
    {2, "Last Name", "lName"},
    {3, "Role 1", "role"},
    {4, "Role 2", "role2"},
    {5, "Role 3", "role3"},
    {7, "Address", "address"},
    {8, "City", "city"},
    {9, "State", "state"},
    {10, "Zip", "zip"},
    {12, "Phone", "phone"},
    {13, "Cell", "cell"},
    {14, "e-Mail", "email"},
}};
// This is the highest row used in kPersonRows, which is the e-mail row at 14.
constexpr int kPersonGridRows = 14;
// The spacer rows are not in kPersonRows, so loading and saving a person skip them.
constexpr std::array<int, 2> kSpacerRows{6, 11};
constexpr QRgb kSpacerColor = 0xffece8df;  // RGB(236, 232, 223)

// Together the vacation grid holds 3 × 12 = 36 date cells. vDays stores them joined with ':',
// filled column by column.
constexpr int kVacationCols = 3;
constexpr int kVacationRows = 12;

// The roster print's columns: heading, width, and the personell column (none for the last).
struct RosterColumn {
    const char* heading;
    // width is in characters; gridWidth turns column widths into points with charsToPoints.
    double width;
    const char* column;
};
// The last column has no personell field, so the roster print leaves it empty.
constexpr std::array<RosterColumn, 13> kRosterColumns{{
    {"First Name", 8, "fName"},
    {"Last Name", 8, "lName"},
    {"Address", 12, "address"},
    {"City", 10, "city"},
    {"State", 4, "state"},
    {"Zip", 8, "zip"},
    {"Phone", 10, "phone"},
    {"Cell", 10, "cell"},
    {"e-Mail", 19, "email"},
    {"Role 1", 10, "role"},
    {"Role 2", 10, "role2"},
    {"Role 3", 10, "role3"},
    {"Vacation Days", 20, nullptr},
}};

const QString kPersonGone = QStringLiteral(
    "This person is no longer in the roster, so nothing was saved. Click Clear to enter them again as a new "
    "person.");

// Adds up the column widths from characters to points, then converts to pixels and adds the frame
// on both sides. Column 0, the row headers, counts only when rowHeaders is true. For fpPerson this
// is 8.33 + 14.75 characters.
int gridWidth(const fpSpread* grid, bool rowHeaders)
{
    double points = rowHeaders ? grid::charsToPoints(grid->colWidth(0)) : 0;
    for (int c = 1; c <= grid->maxCols(); ++c)
        points += grid::charsToPoints(grid->colWidth(c));
    return grid::pointsToPixels(points) + 2 * grid->frameWidth();
}

// Only rows 1 to maxRows are summed. fixedGrid hides the column headers, so there is no header row
// to add.
int gridHeight(const fpSpread* grid)
{
    double points = 0;
    for (int r = 1; r <= grid->maxRows(); ++r)
        points += grid->rowHeight(r);
    return grid::pointsToPixels(points) + 2 * grid->frameWidth();
}

// The grid has no column headers and no scroll bars. Its fixed size from gridWidth and gridHeight
// must therefore cover every cell.
fpSpread* fixedGrid(QWidget* parent, const char* name)
{
    auto* g = new fpSpread(parent);
    g->setObjectName(QLatin1String(name));
    g->setDisplayColHeaders(false);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return g;
}

}  // namespace

// Builds the roster editor: the person picker, the person and vacation grids, the exclude box and
// the buttons. lblHidPersonID carries the loaded person's ID between loading and saving.
void frmSchedule::buildRosterEditor()
{
    Label1 = new QLabel(QStringLiteral("Select Personnel"), rosterArea);
    cmbPersonell = new QComboBox(rosterArea);
    cmbPersonell->setObjectName(QStringLiteral("cmbPersonell"));

    fpPerson = fixedGrid(rosterArea, "fpPerson");
    fpPerson->setMaxCols(1);
    fpPerson->setMaxRows(kPersonGridRows);
    fpPerson->setColWidth(0, 8.33);
    fpPerson->setColWidth(1, 14.75);
    for (const PersonRow& p : kPersonRows)
        fpPerson->setText(0, p.row, QString::fromLatin1(p.header));
    // Each spacer gets a blank header, a low row height, and the spacer colour across columns 0
    // and 1.
    for (int spacer : kSpacerRows) {
        fpPerson->setText(0, spacer, QStringLiteral(" "));
        fpPerson->setRowHeight(spacer, 4.9);
        fpPerson->setBackColor(0, spacer, 1, spacer, kSpacerColor);
    }
    // The size is set only after the spacer heights, because gridHeight reads every row's height.
    fpPerson->setFixedSize(gridWidth(fpPerson, true), gridHeight(fpPerson));

    chkExclude = new QCheckBox(QStringLiteral("Exclude From Scheduling"), rosterArea);
    chkExclude->setObjectName(QStringLiteral("chkExclude"));

    Label13 = new QLabel(QStringLiteral("Vacation Days (Performance Dates Only)"), rosterArea);
    fpVacation = fixedGrid(rosterArea, "fpVacation");
    // This grid has no row headers, so its width is measured without column 0.
    fpVacation->setDisplayRowHeaders(false);
    fpVacation->setMaxCols(kVacationCols);
    fpVacation->setMaxRows(kVacationRows);
    for (int c = 1; c <= kVacationCols; ++c)
        fpVacation->setColWidth(c, 7);
    fpVacation->setCellTypeDate(1, 1, kVacationCols, kVacationRows, grid::DateYear::TwoDigit, QDate(1990, 1, 1),
                                QDate(2100, 12, 31));
    fpVacation->setFixedSize(gridWidth(fpVacation, false), gridHeight(fpVacation));

    // Holds the ID of the person being edited. Empty means the next Add/Update inserts a new
    // person.
    lblHidPersonID = new QLabel(rosterArea);
    lblHidPersonID->setObjectName(QStringLiteral("lblHidPersonID"));
    lblHidPersonID->setVisible(false);

    auto flat = [this](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, rosterArea);
        b->setObjectName(QLatin1String(name));
        b->setFlat(true);
        return b;
    };
    cmdAddPlayer = flat(QStringLiteral("Add/Update"), "cmdAddPlayer");
    cmdDeletePlayer = flat(QStringLiteral("Delete"), "cmdDeletePlayer");
    cmdClrPlayer = flat(QStringLiteral("Clear"), "cmdClrPlayer");
    cmdPrintRoster = flat(QStringLiteral("Print Roster"), "cmdPrintRoster");

    Label14 = new QLabel(
        QStringLiteral("Note: If Personnel are not visible in the drop down boxes (right), check their vacation "
                       "schedule."),
        rosterArea);
    Label14->setWordWrap(true);
    Label13->setWordWrap(true);

    for (QLabel* label : {Label1, Label13, Label14})
        label->setTextFormat(Qt::PlainText);

    auto* layout = new QVBoxLayout(rosterArea);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Label1);
    layout->addWidget(cmbPersonell);
    layout->addWidget(fpPerson);
    layout->addWidget(chkExclude);
    layout->addWidget(Label13);
    layout->addWidget(fpVacation);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdAddPlayer);
    buttons->addWidget(cmdDeletePlayer);
    buttons->addWidget(cmdClrPlayer);
    layout->addLayout(buttons);
    layout->addWidget(Label14);
    layout->addWidget(cmdPrintRoster, 0, Qt::AlignLeft);
    layout->addStretch();
    // Wide enough for the person grid and for the three buttons' whole captions.
    rosterArea->setFixedWidth(std::max({fpPerson->width(), Twips::toPixels(3300), buttons->minimumSize().width()}) + 8);

    // In Qt, activated is emitted only when the user chooses an item, so the combo being filled in
    // loadPersonList loads no one.
    connectHandler(cmbPersonell, &QComboBox::activated, this, [this](int) { cmbPersonell_Click(); });
    connectHandler(cmdAddPlayer, &QPushButton::clicked, this, &frmSchedule::cmdAddPlayer_Click);
    connectHandler(cmdDeletePlayer, &QPushButton::clicked, this, &frmSchedule::cmdDeletePlayer_Click);
    connectHandler(cmdClrPlayer, &QPushButton::clicked, this, &frmSchedule::cmdClrPlayer_Click);
    connectHandler(cmdPrintRoster, &QPushButton::clicked, this, &frmSchedule::cmdPrintRoster_Click);
}

// Entries are ordered by last name, ignoring case, with ID settling ties. Each entry's text is
// "first last", and its data is the person's ID. The index ends at -1, so no one is selected; the
// editor and the hidden ID are left untouched.
void frmSchedule::loadPersonList()
{
    cmbPersonell->clear();
    db::Recordset rs = dbConnection.query(
        QStringLiteral("SELECT ID, fName, lName FROM personell ORDER BY lName COLLATE NOCASE, ID"));
    for (; !rs.atEnd(); rs.next())
        cmbPersonell->addItem(rs.text(1) + QLatin1Char(' ') + rs.text(2), rs.number(0));
    cmbPersonell->setCurrentIndex(-1);
}

void frmSchedule::clearPersonEditor()
{
    fpPerson->clearRange(1, 1, 1, kPersonGridRows);
    fpVacation->clearRange(1, 1, kVacationCols, kVacationRows);
}

// Clears the editor first. If no row has this ID, the editor stays empty and the hidden ID keeps
// its previous value.
void frmSchedule::loadPerson(qint64 id)
{
    clearPersonEditor();
    db::Recordset rs = dbConnection.query(QStringLiteral("SELECT * FROM personell WHERE ID = ?"), {id});
    if (rs.atEnd())
        return;
    for (const PersonRow& p : kPersonRows)
        fpPerson->setText(1, p.row, rs.text(QLatin1String(p.column)));
    // excludeScheduling is stored as the text "1" or "0", as cmdAddPlayer_Click writes it.
    chkExclude->setChecked(rs.text(QStringLiteral("excludeScheduling")) == QLatin1String("1"));
    const QString vDays = rs.text(QStringLiteral("vDays"));
    if (!vDays.isEmpty()) {
        const QStringList pieces = vDays.split(QLatin1Char(':'));
        // Pieces beyond 36 are ignored, and the rest fill the grid column by column. For example,
        // piece i = 13 lands in column 1 + 13/12 = 2, row 1 + 13%12 = 2.
        for (int i = 0; i < pieces.size() && i < kVacationCols * kVacationRows; ++i)
            fpVacation->setText(1 + i / kVacationRows, 1 + i % kVacationRows, pieces[i]);
    }
    lblHidPersonID->setText(QString::number(id));
}

void frmSchedule::cmbPersonell_Click()
{
    const int index = cmbPersonell->currentIndex();
    if (index >= 0)
        loadPerson(cmbPersonell->itemData(index).toLongLong());
}

// Collects the fields in kPersonRows order, then the vacation dates and the exclude flag. A new
// person is inserted; an existing one is updated, and their old name is rewritten in the schedule
// within the same transaction. The list and the schedule lists are rebuilt afterwards.
void frmSchedule::cmdAddPlayer_Click()
{
    const QString id = lblHidPersonID->text();
    QVariantList values;
    for (const PersonRow& p : kPersonRows)
        values << fpPerson->text(1, p.row);
    // The vacation dates column by column, without the empty cells.
    QStringList dates;
    // Empty cells are skipped, so gaps close up on the next load. A lone date in column 2, row 5
    // comes back in column 1, row 1.
    for (int c = 1; c <= kVacationCols; ++c)
        for (int r = 1; r <= kVacationRows; ++r)
            if (const QString date = fpVacation->text(c, r); !date.isEmpty())
                dates << date;
    values << dates.join(QLatin1Char(':')) << (chkExclude->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));

    const QString firstName = values[0].toString();
    const QString lastName = values[1].toString();
    // values[2] is Role 1. The last name may be empty.
    if (firstName.isEmpty() || values[2].toString().isEmpty()) {
        MsgBox(QStringLiteral("First Name and  1 Role field is required."), vbInformation,
               QStringLiteral("Missing Information"));
        return;
    }

    // The person and the name in the players list change together or not at all.
    bool stored = true;
    {
        // commit is called only when the person was stored. The transaction object ends with this
        // block, before any message box.
        db::Connection::Transaction transaction(dbConnection);
        if (id.isEmpty()) {
            dbConnection.execute(
                QStringLiteral("INSERT INTO personell (fName, lName, role, role2, role3, address, city, state, zip, "
                               "phone, cell, email, vDays, excludeScheduling) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                values);
        } else {
            db::Recordset old = dbConnection.query(
                QStringLiteral("SELECT fName, lName FROM personell WHERE ID = ?"), {id.toLongLong()});
            // The person may have been deleted since they were loaded. The old name has to be read
            // before the UPDATE overwrites it.
            stored = !old.atEnd();
            if (stored) {
                // The old name is built the same way as the combo's text. The schedule's player
                // cells are matched against it exactly.
                const QString oldName = old.text(0) + QLatin1Char(' ') + old.text(1);
                QVariantList params = values;
                params << id.toLongLong();
                dbConnection.execute(
                    QStringLiteral("UPDATE personell SET fName = ?, lName = ?, role = ?, role2 = ?, role3 = ?, "
                                   "address = ?, city = ?, state = ?, zip = ?, phone = ?, cell = ?, email = ?, "
                                   "vDays = ?, excludeScheduling = ? WHERE ID = ?"),
                    params);
                dbConnection.execute(QStringLiteral("UPDATE schedule SET player = ? WHERE player = ?"),
                                     {firstName + QLatin1Char(' ') + lastName, oldName});
            }
        }
        if (stored)
            transaction.commit();
    }
    if (!stored) {
        MsgBox(kPersonGone, vbInformation);
        loadPersonList();
        return;
    }

    // Only an update reloads the person into the editor. After an insert the typed values stay and
    // the hidden ID stays empty.
    loadPersonList();
    if (!id.isEmpty())
        loadPerson(id.toLongLong());
    buildScheduleLists();
}

// Does nothing when no person is loaded. Otherwise it deletes the row, then clears the editor and
// the hidden ID and reloads the list.
void frmSchedule::cmdDeletePlayer_Click()
{
    const QString id = lblHidPersonID->text();
    if (id.isEmpty())
        return;
    dbConnection.execute(QStringLiteral("DELETE FROM personell WHERE ID = ?"), {id.toLongLong()});
    clearPersonEditor();
    lblHidPersonID->clear();
    loadPersonList();
}

void frmSchedule::cmdClrPlayer_Click()
{
    clearPersonEditor();
    lblHidPersonID->clear();
}

// fpTemp serves as a scratch sheet. Row 0 holds the headings, then one row per combo entry, in the
// combo's last-name order. setMaxRows runs before the query, so a person missing from the table
// leaves a blank row.
void frmSchedule::cmdPrintRoster_Click()
{
    fpTemp->clearRange(1, 1, fpTemp->maxCols(), fpTemp->maxRows());
    fpTemp->setMaxRows(0);
    fpTemp->setMaxCols(int(kRosterColumns.size()));
    for (int c = 1; c <= int(kRosterColumns.size()); ++c) {
        fpTemp->setColWidth(c, kRosterColumns[size_t(c - 1)].width);
        fpTemp->setText(c, 0, QString::fromLatin1(kRosterColumns[size_t(c - 1)].heading));
    }
    fpTemp->setAllowCellOverflow(true);
    for (int i = 0; i < cmbPersonell->count(); ++i) {
        const int row = i + 1;
        fpTemp->setMaxRows(row);
        db::Recordset rs = dbConnection.query(QStringLiteral("SELECT * FROM personell WHERE ID = ?"),
                                              {cmbPersonell->itemData(i).toLongLong()});
        if (rs.atEnd())
            continue;
        for (int c = 1; c <= int(kRosterColumns.size()); ++c)
            if (const char* column = kRosterColumns[size_t(c - 1)].column)
                fpTemp->setText(c, row, rs.text(QLatin1String(column)));
    }
    ScheduleOutputs::applyRosterPrintSettings(fpTemp->printSettings());
    fpTemp->printSheet(1);
}
