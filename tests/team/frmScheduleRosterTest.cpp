/*
 * Tests the roster side of the schedule window: the person list, the person editor grid, the
 * vacation grid, the exclusion box, and the Add/Update, Delete, Clear and Print Roster buttons.
 * Each test seeds the personell and schedule tables through the fixture, opens the window and
 * drives it through its buttons or by typing into cells. It then checks both the stored rows, with
 * SQL, and what the widgets show. RosterTest maps the twelve personell columns to editor rows and
 * reads the list and stored values back. An empty lblHidPersonID marks a new entry; one holding an
 * ID makes the next Add/Update change that row.
 */
#include "ScheduleFixture.h"
#include "common/ServiceDate.h"
#include "platform/grid/GridPrinter.h"
#include "support/PdfText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace ScheduleLayout;

namespace {

// The person grid's rows for the twelve fields, in the table's column order.
const std::vector<int> kFieldRows{1, 2, 3, 4, 5, 7, 8, 9, 10, 12, 13, 14};

class RosterTest : public ScheduleFixture {
protected:
    // Twelve fields in the personell table's column order, matching kFieldRows index by index.
    // Brace-initializing fewer values leaves the rest empty: {"Ann", "Lee", "Piano"} has no second
    // role, address or e-mail.
    struct Fields {
        QString first, last, role, role2, role3, address, city, state, zip, phone, cell, email;
        QStringList asList() const
        {
            return {first, last, role, role2, role3, address, city, state, zip, phone, cell, email};
        }
    };

    // Types the fields into the person grid as the user does.
    static void typePerson(frmSchedule* w, const Fields& f)
    {
        // Every field is typed, empty ones too. Typing "" empties a cell, so values left from a
        // loaded person are overwritten.
        const QStringList values = f.asList();
        for (size_t i = 0; i < kFieldRows.size(); ++i)
            type(w->fpPerson, 1, kFieldRows[i], values[int(i)]);
    }
    // Reads the editor back in the same order as asList, so the two can be compared whole.
    static QStringList editorFields(frmSchedule* w)
    {
        QStringList values;
        for (int row : kFieldRows)
            values << w->fpPerson->text(1, row);
        return values;
    }
    static QStringList listItems(frmSchedule* w)
    {
        QStringList items;
        for (int i = 0; i < w->cmbPersonell->count(); ++i)
            items << w->cmbPersonell->itemText(i);
        return items;
    }
    // Picks the person from the list as the user does.
    static void choose(frmSchedule* w, const QString& name)
    {
        // Qt emits activated only for a user's pick, not for setCurrentIndex, so the signal is
        // emitted by hand to load the person. A failed ASSERT here ends only this helper.
        const int index = w->cmbPersonell->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        w->cmbPersonell->setCurrentIndex(index);
        Q_EMIT w->cmbPersonell->activated(index);
    }
    // The column name is pasted into the SQL and the first name is bound, so callers pass only
    // fixed column names.
    QString stored(const QString& column, const QString& first)
    {
        return scalar("SELECT " + column + " FROM personell WHERE fName = ?", {first});
    }
    // The schedule's player names in insertion order, joined by commas, so renames and deletes can
    // be checked in place.
    QString players() { return scalar("SELECT group_concat(player, ',') FROM (SELECT player FROM schedule ORDER BY ID)"); }
};

// "Cy " has an empty last name and sorts first, with the space between names left in. Zed adams
// (ID 1) stays ahead of Bob Adams (ID 3), so itemData(1) is 1. Amy Brown is ID 2 and comes last,
// at index 3. A current index of -1 means nobody is loaded yet.
TEST_F(RosterTest, PersonList_InLastNameOrderWithTheRowIdsAndNothingChosen)
{
    addPerson({"Zed", "adams", "Bass"});
    addPerson({"Amy", "Brown", "Piano"});
    addPerson({"Bob", "Adams", "Drums"});
    addPerson({"Cy", "", "Vocals"});
    frmSchedule* w = open();
    EXPECT_EQ(w->Label1->text(), "Select Personnel");
    EXPECT_EQ(listItems(w), (QStringList{"Cy ", "Zed adams", "Bob Adams", "Amy Brown"}))
        << "the same last name keeps the table's order, whatever its case";
    EXPECT_EQ(w->cmbPersonell->itemData(1).toLongLong(), 1);
    EXPECT_EQ(w->cmbPersonell->itemData(3).toLongLong(), 2);
    EXPECT_EQ(w->cmbPersonell->currentIndex(), -1);
    EXPECT_EQ(w->lblHidPersonID->text(), "");
    EXPECT_EQ(w->Label14->text(),
              "Note: If Personnel are not visible in the drop down boxes (right), check their vacation schedule.");
    const QStringList headers{"First Name", "Last Name", "Role 1", "Role 2", "Role 3", "Address", "City", "State",
                              "Zip", "Phone", "Cell", "e-Mail"};
    for (size_t i = 0; i < kFieldRows.size(); ++i)
        EXPECT_EQ(w->fpPerson->text(0, kFieldRows[i]), headers[int(i)]);
    // Rows 6 and 11 hold no field (kFieldRows skips them) and carry a back colour of their own.
    EXPECT_EQ(w->fpPerson->backColor(1, 6), qRgb(236, 232, 223));
    EXPECT_EQ(w->fpPerson->backColor(1, 11), qRgb(236, 232, 223));
}

TEST_F(RosterTest, ChoosingAPerson_LoadsTheFieldsExclusionAndVacationColumnByColumn)
{
    // Fourteen Sundays a week apart from 2026-01-04, stored joined by ':' as vDays.
    QStringList vacation;
    for (int i = 0; i < 14; ++i)
        vacation << ServiceDate::format(QDate(2026, 1, 4).addDays(7 * i));
    exec("INSERT INTO personell (fName, lName, role, role2, role3, address, city, state, zip, phone, cell, email, "
         "vDays, excludeScheduling) VALUES ('Ann', 'O''Neil', 'Piano', 'Vocals', '', '1 Elm', 'Springfield', 'IL', "
         "'62701', '555-0100', '555-0199', 'ann@example.org', ?, '1')",
         {vacation.join(':')});
    frmSchedule* w = open();
    choose(w, "Ann O'Neil");
    EXPECT_EQ(editorFields(w), (QStringList{"Ann", "O'Neil", "Piano", "Vocals", "", "1 Elm", "Springfield", "IL",
                                            "62701", "555-0100", "555-0199", "ann@example.org"}));
    EXPECT_TRUE(w->chkExclude->isChecked());
    EXPECT_EQ(w->lblHidPersonID->text(), "1");
    // The vacation grid fills column 1 rows 1 to 12 first, then column 2: dates 13 and 14 land at
    // (2,1) and (2,2).
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(w->fpVacation->text(1, 1 + i), vacation[i]);
    EXPECT_EQ(w->fpVacation->text(2, 1), vacation[12]);
    EXPECT_EQ(w->fpVacation->text(2, 2), vacation[13]);
    EXPECT_EQ(w->fpVacation->text(2, 3), "");
    EXPECT_EQ(w->fpVacation->text(3, 1), "");

    // Saved unchanged, the row stays as it was.
    w->cmdAddPlayer->click();
    EXPECT_EQ(stored("vDays", "Ann"), vacation.join(':'));
    EXPECT_EQ(stored("excludeScheduling", "Ann"), "1");

    // Every field changed goes into its own column.
    const Fields changed{"Anne", "Lee", "Keys", "Bass", "Drums", "2 Oak", "Shelbyville", "IN",
                         "46176", "555-0200", "555-0299", "anne@example.org"};
    typePerson(w, changed);
    w->cmdAddPlayer->click();
    EXPECT_EQ(scalar("SELECT fName || '|' || lName || '|' || role || '|' || role2 || '|' || role3 || '|' || "
                     "address || '|' || city || '|' || state || '|' || zip || '|' || phone || '|' || cell || '|' || "
                     "email FROM personell WHERE ID = 1"),
              changed.asList().join('|'));
}

TEST_F(RosterTest, VacationDates_AreStoredPackedColumnByColumnWithoutEmptyCells)
{
    addPerson({"Ann", "Lee", "Piano"});
    frmSchedule* w = open();
    choose(w, "Ann Lee");
    type(w->fpVacation, 2, 5, "3/15/2026");
    // The three dates are typed out of order across columns. The save reads column by column and
    // skips empty cells, giving column 1 row 9, then column 2 row 5, then column 3 row 12.
    // "3/15/2026" is stored as "03/15/26".
    type(w->fpVacation, 1, 9, "03/08/26");
    type(w->fpVacation, 3, 12, "04/05/26");
    type(w->fpVacation, 1, 2, "not a date");  // the date cell refuses it
    w->cmdAddPlayer->click();
    EXPECT_EQ(stored("vDays", "Ann"), "03/08/26:03/15/26:04/05/26");
    EXPECT_EQ(w->fpVacation->text(1, 1), "03/08/26") << "reloaded packed from the top of column 1";
    EXPECT_EQ(w->fpVacation->text(1, 2), "03/15/26");
    EXPECT_EQ(w->fpVacation->text(1, 3), "04/05/26");
    EXPECT_EQ(w->fpVacation->text(1, 9), "");

    // Thirty-six dates fill the grid; none left gives the empty text.
    QStringList all;
    // Thirty-six dates fill the grid's three columns of twelve: column 1 + i/12, row 1 + i%12, so
    // i = 35 lands at (3, 12).
    for (int i = 0; i < 36; ++i)
        all << ServiceDate::format(QDate(2026, 1, 4).addDays(7 * i));
    for (int i = 0; i < 36; ++i)
        type(w->fpVacation, 1 + i / 12, 1 + i % 12, all[i]);
    w->cmdAddPlayer->click();
    EXPECT_EQ(stored("vDays", "Ann"), all.join(':'));
    EXPECT_EQ(w->fpVacation->text(3, 12), all[35]);
    // Emptying every cell stores an empty vDays.
    for (int i = 0; i < 36; ++i)
        type(w->fpVacation, 1 + i / 12, 1 + i % 12, "");
    w->cmdAddPlayer->click();
    EXPECT_EQ(stored("vDays", "Ann"), "");
}

TEST_F(RosterTest, NewPerson_IsStoredListedAndOfferedAtOnceWhileTheEditorStaysANewEntry)
{
    addPerson({"Bob", "Young", "Drums"});
    frmSchedule* w = open();
    layOut(w, "03/01/26", "2");
    EXPECT_FALSE(w->fpSchedule->comboItems(colTeam, dateRow(0)).contains("Keys:Zoë Ångström"));
    exec("INSERT INTO schedule (player, instrument, pdate) VALUES ('Bob Young', 'Drums', '03/01/26')");

    const Fields zoe{"Zoë", "Ångström", "Keys", "", "Vocals", "1 Rue d'Été", "Montréal", "QC", "H2X", "", "", "zoe@example.org"};
    typePerson(w, zoe);
    type(w->fpVacation, 1, 1, "03/08/26");
    // The box keeps its state from one entry to the next, so it is set explicitly for this person.
    w->chkExclude->setChecked(false);
    w->cmdAddPlayer->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM personell"), 2);
    EXPECT_EQ(scalar("SELECT fName || '|' || lName || '|' || role || '|' || role3 || '|' || address || '|' || "
                     "city || '|' || vDays || '|' || excludeScheduling FROM personell WHERE ID = 2"),
              QString::fromUtf8("Zoë|Ångström|Keys|Vocals|1 Rue d'Été|Montréal|03/08/26|0"));
    EXPECT_EQ(listItems(w), (QStringList{"Bob Young", QString::fromUtf8("Zoë Ångström")}))
        << "Å sorts after Y here as SQLite compares it";
    // After inserting, the editor still has no ID, so the second Add below inserts the same person
    // again: two rows.
    EXPECT_EQ(w->lblHidPersonID->text(), "") << "still a new entry";
    EXPECT_EQ(editorFields(w), zoe.asList());
    // Adding a person leaves the schedule table as it was.
    EXPECT_EQ(players(), "Bob Young");
    // Offered in the first week, not in the second (on vacation).
    EXPECT_TRUE(w->fpSchedule->comboItems(colTeam, dateRow(0)).contains(QString::fromUtf8("Keys:Zoë Ångström\t")));
    EXPECT_TRUE(w->fpSchedule->comboItems(colTeam, dateRow(0)).contains(QString::fromUtf8("Vocals:Zoë Ångström\t")));
    EXPECT_FALSE(w->fpSchedule->comboItems(colTeam, dateRow(1)).contains(QString::fromUtf8("Zoë")));

    // A second press inserts the same person again.
    w->cmdAddPlayer->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM personell WHERE lName = ?", {QString::fromUtf8("Ångström")}), 2);
}

TEST_F(RosterTest, MissingFirstNameOrFirstRole_IsRefusedAndNothingChanges)
{
    addPerson({"Ann", "Lee", "Piano"});
    frmSchedule* w = open();
    // The expected text holds two spaces, as the window words it.
    const QString required = "First Name and  1 Role field is required.";
    const std::vector<Fields> cases{{"", "Lee", "Piano"}, {"Ann", "Lee", ""}, {"", "", ""}};
    // Each case runs both as a new entry, after Clear, and as an edit of Ann, reloaded each time
    // because typePerson overwrote the editor. Every refusal must show the information icon and
    // leave the single stored row unchanged.
    for (bool editing : {false, true}) {
        for (const Fields& f : cases) {
            SCOPED_TRACE((editing ? "editing " : "new ") + f.first.toStdString() + "/" + f.last.toStdString() + "/" +
                         f.role.toStdString());
            if (editing)
                choose(w, "Ann Lee");
            else
                w->cmdClrPlayer->click();
            typePerson(w, f);
            msgBox.expect(required, vbOK, "Missing Information");
            w->cmdAddPlayer->click();
            EXPECT_EQ(msgBox.shown().back().prompt, required);
            EXPECT_EQ(msgBox.shown().back().icon(), vbInformation);
            EXPECT_EQ(scalar("SELECT group_concat(fName || lName || role) FROM personell"), "AnnLeePiano");
        }
    }
}

TEST_F(RosterTest, ASemicolonInAName_IsStoredAsTypedAndSuchAPersonCanBeUpdated)
{
    addPerson({"Ann", "Lee;Ray", "Piano"});  // a person whose last name holds a ";"
    frmSchedule* w = open();
    // A ";" in a name is chosen, updated and stored exactly as typed.
    choose(w, "Ann Lee;Ray");
    type(w->fpPerson, 1, 3, "Keys");
    w->cmdAddPlayer->click();
    EXPECT_EQ(scalar("SELECT fName || '|' || lName || '|' || role FROM personell WHERE ID = 1"), "Ann|Lee;Ray|Keys");

    w->cmdClrPlayer->click();
    typePerson(w, {"Smith; Jr", "Ann", "Bass"});
    w->cmdAddPlayer->click();
    EXPECT_EQ(scalar("SELECT fName || '|' || lName || '|' || role FROM personell WHERE ID = 2"), "Smith; Jr|Ann|Bass");
    // The list sorts by last name: "Ann" before "Lee;Ray".
    EXPECT_EQ(listItems(w), (QStringList{"Smith; Jr Ann", "Ann Lee;Ray"}));
}

TEST_F(RosterTest, Rename_CarriesTheNewNameIntoThePlayersListByNameText)
{
    addPerson({"Ann", "Lee", "Piano"});
    addPerson({"Ann", "Lee", "Vocals"});  // a namesake: matched by the same text
    addPerson({"Bob", "Ray", "Bass"});
    for (const char* player : {"Ann Lee", "Bob Ray", "Ann Lee", "Ann Leeward"})
        exec("INSERT INTO schedule (player, instrument, pdate) VALUES (?, 'Piano', '03/01/26')", {QString(player)});
    frmSchedule* w = open();
    // Loads ID 1 directly, so the namesake with ID 2 is not the one edited.
    w->loadPerson(1);
    type(w->fpPerson, 1, 1, "Anne");
    type(w->fpPerson, 1, 2, "O'Lee");
    w->cmdAddPlayer->click();
    // Only players whose text equals the old full name "Ann Lee" are renamed; "Ann Leeward" is
    // left alone, and the namesake's personell row keeps "Ann Lee".
    EXPECT_EQ(players(), "Anne O'Lee,Bob Ray,Anne O'Lee,Ann Leeward");
    EXPECT_EQ(scalar("SELECT fName || ' ' || lName FROM personell WHERE ID = 1"), "Anne O'Lee");
    EXPECT_EQ(scalar("SELECT fName || ' ' || lName FROM personell WHERE ID = 2"), "Ann Lee");
    EXPECT_EQ(w->lblHidPersonID->text(), "1") << "the editor shows the stored person";
    EXPECT_EQ(w->fpPerson->text(1, 2), "O'Lee");
    EXPECT_EQ(listItems(w), (QStringList{"Ann Lee", "Anne O'Lee", "Bob Ray"}));
}

TEST_F(RosterTest, PersonDeletedMeanwhile_IsReportedAndNothingIsStored)
{
    addPerson({"Ann", "Lee", "Piano"});
    exec("INSERT INTO schedule (player, instrument, pdate) VALUES ('Ann Lee', 'Piano', '03/01/26')");
    frmSchedule* w = open();
    choose(w, "Ann Lee");
    // The row is deleted after it is loaded, so the Add finds no row for the ID in the editor.
    exec("DELETE FROM personell");
    type(w->fpPerson, 1, 1, "Anne");
    msgBox.expect("no longer in the roster", vbOK, "Quirevale");
    w->cmdAddPlayer->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM personell"), 0);
    EXPECT_EQ(players(), "Ann Lee");
    // The list is rebuilt from the now empty table, and the players list keeps the old name.
    EXPECT_EQ(w->cmbPersonell->count(), 0);
}

TEST_F(RosterTest, FailedPlayersListUpdate_LeavesThePersonAsTheyWere)
{
    addPerson({"Ann", "Lee", "Piano"});
    exec("INSERT INTO schedule (player, instrument, pdate) VALUES ('Ann Lee', 'Piano', '03/01/26')");
    // The trigger makes any update of the schedule table fail with 'disk full'. That error must be
    // shown, and the personell update made with it must be undone too.
    exec("CREATE TRIGGER refuse_rename BEFORE UPDATE ON schedule BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    frmSchedule* w = open();
    choose(w, "Ann Lee");
    type(w->fpPerson, 1, 1, "Anne");
    msgBox.expect("disk full");
    w->cmdAddPlayer->click();
    EXPECT_EQ(stored("lName", "Ann"), "Lee") << "the person's row is rolled back with the players list";
    EXPECT_EQ(count("SELECT COUNT(*) FROM personell WHERE fName = 'Anne'"), 0);
    EXPECT_EQ(players(), "Ann Lee");
}

// The box stores "1" or "0". Clear and Delete leave it as it is, so the next new person takes its
// state. Choosing a person loads their own value, as Bob's "0" shows.
TEST_F(RosterTest, ExclusionBox_StoresOneOrZeroAndKeepsItsStateAfterClearAndDelete)
{
    addPerson({"Ann", "Lee", "Piano"});
    addPerson({"Bob", "Ray", "Bass"});
    frmSchedule* w = open();
    layOut(w, "03/01/26", "1");
    choose(w, "Ann Lee");
    w->chkExclude->setChecked(true);
    w->cmdAddPlayer->click();
    EXPECT_EQ(stored("excludeScheduling", "Ann"), "1");
    EXPECT_TRUE(w->chkExclude->isChecked());
    EXPECT_FALSE(w->fpSchedule->comboItems(colTeam, dateRow(0)).contains("Ann Lee")) << "the lists follow at once";

    w->cmdClrPlayer->click();
    EXPECT_TRUE(w->chkExclude->isChecked()) << "Clear keeps the box";
    typePerson(w, {"Cy", "Day", "Drums"});
    w->cmdAddPlayer->click();
    EXPECT_EQ(stored("excludeScheduling", "Cy"), "1") << "the next new person takes it";

    choose(w, "Bob Ray");
    EXPECT_FALSE(w->chkExclude->isChecked());
    w->cmdAddPlayer->click();
    EXPECT_EQ(stored("excludeScheduling", "Bob"), "0");
    choose(w, "Ann Lee");
    w->cmdDeletePlayer->click();
    EXPECT_TRUE(w->chkExclude->isChecked()) << "Delete keeps the box";
}

TEST_F(RosterTest, Delete_RemovesThePersonButNotTheirPicksOrDropDownEntries)
{
    addPerson({"Ann", "Lee", "Piano"});
    addPerson({"Bob", "Ray", "Bass"});
    exec("INSERT INTO schedule (player, instrument, pdate) VALUES ('Ann Lee', 'Piano', '03/01/26')");
    frmSchedule* w = open();
    layOut(w, "03/01/26", "1");
    // With no person loaded, Delete does nothing and both rows remain.
    w->cmdDeletePlayer->click();  // nobody loaded: nothing happens
    EXPECT_EQ(count("SELECT COUNT(*) FROM personell"), 2);

    choose(w, "Ann Lee");
    // Deleting removes the personell row, the list item and the editor's contents, but not the
    // person's picks in the schedule table. The drop-downs keep offering the person until
    // cmdRefresh_Click rebuilds them.
    w->cmdDeletePlayer->click();
    EXPECT_EQ(scalar("SELECT group_concat(fName) FROM personell"), "Bob");
    EXPECT_EQ(listItems(w), QStringList{"Bob Ray"});
    EXPECT_EQ(w->lblHidPersonID->text(), "");
    EXPECT_EQ(editorFields(w).join(""), "");
    EXPECT_EQ(players(), "Ann Lee");
    EXPECT_TRUE(w->fpSchedule->comboItems(colTeam, dateRow(0)).contains("Piano:Ann Lee"))
        << "offered until the lists are rebuilt";
    w->cmdRefresh_Click();
    EXPECT_FALSE(w->fpSchedule->comboItems(colTeam, dateRow(0)).contains("Ann Lee"));
}

TEST_F(RosterTest, Clear_EmptiesTheEditorSoTheNextAddUpdateInserts)
{
    addPerson({"Ann", "Lee", "Piano", "", "", "03/08/26"});
    frmSchedule* w = open();
    choose(w, "Ann Lee");
    // Clear empties the editor, the vacation grid and the ID, but not the list's current text. The
    // Add that follows therefore inserts a second Ann Lee.
    w->cmdClrPlayer->click();
    EXPECT_EQ(editorFields(w).join(""), "");
    EXPECT_EQ(w->fpVacation->text(1, 1), "");
    EXPECT_EQ(w->lblHidPersonID->text(), "");
    EXPECT_EQ(w->cmbPersonell->currentText(), "Ann Lee") << "the list's choice stays";
    typePerson(w, {"Ann", "Lee", "Piano"});
    w->cmdAddPlayer->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM personell"), 2);
}

TEST_F(RosterTest, PrintRoster_PrintsEveryPersonInListOrderOnLandscapePages)
{
    // Prints are captured as PDF files, so the roster's output can be read back as text.
    PrintCapture capture;
    exec("INSERT INTO personell (fName, lName, role, address, city, state, zip, phone, cell, email, role2, vDays) "
         "VALUES ('Zoë', 'Ångström', 'Keys', '1 Rue d''Été', 'Montréal', 'QC', 'H2X', '555-0101', '555-0102', "
         "'zoe@example.org', 'Vocals', '03/08/26')");
    addPerson({"Bob", "Adams", "Drums"});  // no address, one role
    frmSchedule* w = open();
    w->cmdPrintRoster->click();
    ASSERT_EQ(capture.pdfs().size(), 1u);
    const QString pdf = capture.pdfs().first();
    EXPECT_TRUE(pdf.endsWith("Worship Schedule.pdf"));
    const QString text = pdfText(pdf);
    for (const char* heading : {"First Name", "Last Name", "Address", "City", "State", "Zip", "Phone", "Cell",
                                "e-Mail", "Role 1", "Role 2", "Role 3", "Vacation Days"})
        EXPECT_TRUE(text.contains(heading)) << heading;
    EXPECT_TRUE(text.contains(QString::fromUtf8("1 Rue d'Été")));
    EXPECT_TRUE(text.contains(QString::fromUtf8("Montréal")));
    EXPECT_TRUE(text.contains("Page 1 Of 1"));
    EXPECT_FALSE(text.contains("03/08/26")) << "vacation dates are not printed";
    // Adams comes before Ångström in the printed roster, as in the list.
    EXPECT_LT(text.indexOf("Adams"), text.indexOf(QString::fromUtf8("Ångström"))) << "the list's order";

    // The hidden grid fpTemp holds the printed sheet. Paginating its sheet 1 with its own print
    // settings and paper size must give one page with all 13 columns and both rows.
    const grid::PrintLayout layout =
        grid::paginate(w->fpTemp->grid().sheetData(1), w->fpTemp->printSettings(), grid::paperSize(w->fpTemp->printSettings()));
    ASSERT_EQ(layout.pages.size(), 1u);
    EXPECT_EQ(layout.pages[0], (grid::PrintPage{1, 13, 1, 2})) << "all 13 columns, the empty last one too";
    EXPECT_GT(grid::paperSize(w->fpTemp->printSettings()).width(), grid::paperSize(w->fpTemp->printSettings()).height());
    EXPECT_EQ(w->fpTemp->maxCols(), 13);
    EXPECT_EQ(w->fpTemp->maxRows(), 2);
    // Bob, with no address, is row 1, so column 3 (address) is empty there. Column 13, vacation
    // days, is empty on every row.
    EXPECT_EQ(w->fpTemp->text(1, 1), "Bob");
    EXPECT_EQ(w->fpTemp->text(3, 1), "");
    EXPECT_EQ(w->fpTemp->text(11, 2), "Vocals");
    EXPECT_EQ(w->fpTemp->text(13, 2), "");
    QStringList underHeadings;
    // Row 0 holds the headings. The printed order differs from the editor: address fields come
    // before the roles, and vacation days come last.
    for (int c = 1; c <= 13; ++c)
        underHeadings << w->fpTemp->text(c, 0) + "=" + w->fpTemp->text(c, 2);
    EXPECT_EQ(underHeadings,
              (QStringList{QString::fromUtf8("First Name=Zoë"), QString::fromUtf8("Last Name=Ångström"),
                           QString::fromUtf8("Address=1 Rue d'Été"), QString::fromUtf8("City=Montréal"), "State=QC",
                           "Zip=H2X", "Phone=555-0101", "Cell=555-0102", "e-Mail=zoe@example.org", "Role 1=Keys",
                           "Role 2=Vocals", "Role 3=", "Vacation Days="}));
}

}  // namespace
