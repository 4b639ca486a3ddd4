/*
 * Tests the notes window by driving its widgets the way a user would and checking both the screen
 * and the notes and prefs tables. A fixture supplies the database, the main window and a recorder
 * for expected message boxes. notes() reuses the registered window, or opens one through the main
 * window's button. The helpers insert rows directly, click a grid row to load it into the editor,
 * or fill the editor and press cmdAdd. Each test then reads back stored columns, grid cells and
 * the editor's cleared state.
 */
#include "library/frmNotes.h"

#include "platform/grid/fpSpread.h"
#include "platform/ui/Twips.h"
#include "shell/WindowRegistry.h"
#include "support/ProgramFolderFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Today is 1 March 2026 in every test.
class NotesTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        // The base setup runs first, so the database and main window exist before anything is
        // shown.
        ProgramFolderFixture::SetUp();
        // Showing the main window early lets clickRow find on-screen rectangles for grid cells.
        mdi().show();
    }

    // Repeated calls in one test return the same window. After unloadAll, the next call opens a
    // fresh one that reads the current prefs again.
    frmNotes* notes()
    {
        frmNotes* window = WindowRegistry::instance().find<frmNotes>();
        if (!window) {
            mdi().Command1_Click();
            window = WindowRegistry::instance().find<frmNotes>();
        }
        return window;
    }

    void addNote(const QString& text, const QString& notifyDate, const QString& posted = "02/01/26")
    {
        // This bypasses the form. Rows added before the first notes() call appear when the window
        // loads; later changes need loadNotes().
        exec("INSERT INTO notes (post_date, notes, notify_date) VALUES (?, ?, ?)", {posted, text, notifyDate});
    }

    // A mouse click on the note's cell in the list, as the user makes it.
    void clickRow(int row)
    {
        // Grid rows count from one, and row 0 is the header, while model indexes count from zero,
        // so row 1 is model row 0.
        fpSpread* grid = notes()->fpNotes;
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, 2));
        // Failing here returns from this helper only, so no click is sent to an invalid rectangle.
        ASSERT_TRUE(cell.isValid());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Writes the editor as the user would, then saves it.
    void save(const QString& text, const QString& until)
    {
        // The notify box is ticked only when a date is given. The date goes into the single cell
        // of fpNotifyUntil before cmdAdd saves.
        notes()->txtNote->setPlainText(text);
        notes()->chkNotify->setChecked(!until.isEmpty());
        notes()->fpNotifyUntil->setText(1, 1, until);
        notes()->cmdAdd->click();
    }

    // The column name is pasted into the SQL, so callers pass fixed names; only the ID is bound.
    QString stored(const QString& column, int id) { return scalar("SELECT " + column + " FROM notes WHERE ID = ?", {id}); }

    // This is the state after load, save, clear and delete. An empty hidID makes the next cmdAdd
    // insert rather than update.
    void expectEditorEmpty()
    {
        EXPECT_EQ(notes()->txtNote->toPlainText(), "");
        EXPECT_FALSE(notes()->chkNotify->isChecked());
        EXPECT_EQ(notes()->fpNotifyUntil->text(1, 1), "");
        EXPECT_EQ(notes()->hidID->text(), "");
    }
};

TEST_F(NotesTest, Load_ListsNotesInTableOrderWithTheIdColumnHidden)
{
    // Both rows exist before notes() first opens the window, so the initial load lists them.
    addNote("First", "03/09/26");
    addNote("Second", "");
    frmNotes* window = notes();
    EXPECT_EQ(window->windowTitle(), "Notes");
    EXPECT_EQ(window->frame()->geometry().top(), Twips::toPixels(100));
    fpSpread* grid = window->fpNotes;
    EXPECT_TRUE(grid->colHidden(1));
    EXPECT_EQ(grid->text(2, 0), "Date");
    EXPECT_EQ(grid->text(3, 0), "Note");
    EXPECT_EQ(grid->text(4, 0), "Notify Until");
    // The row count equals the number of notes, with no spare blank row.
    ASSERT_EQ(grid->maxRows(), 2);
    // The hidden first column still carries the ID that a row click copies into hidID.
    EXPECT_EQ(grid->text(1, 1), "1");
    EXPECT_EQ(grid->text(2, 1), "02/01/26");
    EXPECT_EQ(grid->text(3, 1), "First");
    EXPECT_EQ(grid->text(4, 1), "03/09/26");
    EXPECT_EQ(grid->text(3, 2), "Second");
    EXPECT_EQ(grid->text(4, 2), "") << "a note without a date shows none";
    expectEditorEmpty();
}

TEST_F(NotesTest, ReminderBox_IsTickedOnlyWhenTheSettingIsExactlyFalse)
{
    // Only the exact lowercase "false" ticks the box; other spellings and cases leave it clear.
    for (const auto& [value, ticked] : std::vector<std::pair<QString, bool>>{
             {"false", true}, {"true", false}, {"True", false}, {"FALSE", false}}) {
        exec("UPDATE prefs SET var_value = ? WHERE var_name = 'NotesOnStartUp'", {value});
        // Each value needs a freshly opened window, because the box is set when the window loads.
        WindowRegistry::instance().unloadAll();
        settle();
        EXPECT_EQ(notes()->chkReminder->isChecked(), ticked) << value.toStdString();
    }
}

TEST_F(NotesTest, ClickingTheReminderBox_SwitchesTheStartUpReminder)
{
    exec("UPDATE prefs SET var_value = 'true' WHERE var_name = 'NotesOnStartUp'");
    // Each click writes the opposite value, so two clicks return the pref to its start.
    notes()->chkReminder->click();
    EXPECT_EQ(scalar("SELECT var_value FROM prefs WHERE var_name = 'NotesOnStartUp'"), "false");
    notes()->chkReminder->click();
    EXPECT_EQ(scalar("SELECT var_value FROM prefs WHERE var_name = 'NotesOnStartUp'"), "true");
}

TEST_F(NotesTest, AddThenEdit_StoresTwoThenFourDigitYearsThatReadAsTheSameDate)
{
    // A four-digit year typed in the cell is stored with a two-digit year, and post_date becomes
    // today in two-digit form.
    save("Order palms", "03/07/2026");
    EXPECT_EQ(stored("post_date", 1), "03/01/26");
    EXPECT_EQ(stored("notify_date", 1), "03/07/26");
    EXPECT_EQ(notes()->fpNotes->text(4, 1), "03/07/26");
    expectEditorEmpty();
    msgBox.expect("Order palms\n", vbOK, "Reminder Notes");
    mdi().showStartupReminders();

    // The post date is moved back to show that the later edit stamps today again.
    exec("UPDATE notes SET post_date = '01/05/26'");
    notes()->loadNotes();
    clickRow(1);
    EXPECT_EQ(notes()->hidID->text(), "1");
    EXPECT_EQ(notes()->txtNote->toPlainText(), "Order palms");
    EXPECT_TRUE(notes()->chkNotify->isChecked());
    // The editor shows the stored text, whose two-digit year reads as the same date.
    EXPECT_EQ(notes()->fpNotifyUntil->text(1, 1), "03/07/2026");
    notes()->cmdAdd->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM notes"), 1) << "an edit updates the row";
    // Editing stores the editor's four-digit form as typed, yet the reminder still lists the note.
    EXPECT_EQ(stored("notify_date", 1), "03/07/2026");
    EXPECT_EQ(stored("post_date", 1), "03/01/26");
    EXPECT_EQ(notes()->fpNotes->text(4, 1), "03/07/2026");
    msgBox.expect("Order palms\n", vbOK, "Reminder Notes");
    mdi().showStartupReminders();
}

TEST_F(NotesTest, StartUpReminder_ListsTomorrowsNoteButNotTodays)
{
    // Only the note dated tomorrow is listed; today's note and the undated one are left out.
    save("Tomorrow", "03/02/2026");
    save("Today", "03/01/2026");
    save("No date", "");
    msgBox.expect("Tomorrow\n", vbOK, "Reminder Notes");
    mdi().showStartupReminders();
    EXPECT_EQ(msgBox.shown().back().prompt, "Tomorrow\n");

    exec("UPDATE prefs SET var_value = 'True' WHERE var_name = 'NotesOnStartUp'");
    mdi().showStartupReminders();
    // The count stays at one, so no message box opened for the "True" spelling.
    EXPECT_EQ(msgBox.shown().size(), 1u) << "\"True\" is not \"true\"";
}

TEST_F(NotesTest, EditingWithoutTheNotifyBox_RemovesTheDateAndPostsToday)
{
    addNote("Tune piano", "04/01/26", "01/10/26");
    notes();
    clickRow(1);
    // Unticking the box clears the stored date, while the text stays.
    notes()->chkNotify->setChecked(false);
    notes()->cmdAdd->click();
    EXPECT_EQ(stored("notify_date", 1), "");
    EXPECT_EQ(stored("post_date", 1), "03/01/26");
    EXPECT_EQ(stored("notes", 1), "Tune piano");
}

TEST_F(NotesTest, NotesOfSeveralLinesAndApostrophes_RoundTripUnchanged)
{
    // Quotes, semicolons, blank lines and SQL-like text must survive storage, the grid and the
    // editor unchanged.
    const QString text = "Ask O'Brien about Sunday's \"special\" music;\n  -- bring stands\n\nDROP TABLE notes; '";
    save(text, "");
    EXPECT_EQ(stored("notes", 1), text);
    EXPECT_EQ(notes()->fpNotes->text(3, 1), text);
    clickRow(1);
    EXPECT_EQ(notes()->txtNote->toPlainText(), text);
    // Saving a loaded note unchanged updates its row instead of adding one.
    notes()->cmdAdd->click();
    EXPECT_EQ(stored("notes", 1), text);
    EXPECT_EQ(count("SELECT COUNT(*) FROM notes"), 1);
}

TEST_F(NotesTest, NotifyTickedWithoutAValidDate_IsRefusedAndStoresNothing)
{
    addNote("Existing", "", "01/10/26");
    notes();
    // Texts the date cell refuses leave it empty, as does no date at all. A
    // year after 2089 would be stored as two digits and read back as 19xx.
    for (const QString& typed : {QString(), QString("someday"), QString("13/45/26"), QString("12/31/1989"),
                                 QString("01/01/2095"), QString("01/01/2101")}) {
        SCOPED_TRACE(typed.toStdString());
        // Each bad date is tried on a new note, after clear, and on an edit, after a row click.
        // Neither case may touch the table.
        for (bool editing : {false, true}) {
            if (editing)
                clickRow(1);
            else
                notes()->cmdClr->click();
            notes()->txtNote->setPlainText("Changed");
            notes()->chkNotify->setChecked(true);
            notes()->fpNotifyUntil->setText(1, 1, QString());
            // Typed into the cell as the user does.
            notes()->fpNotifyUntil->model()->setData(notes()->fpNotifyUntil->model()->index(0, 0), typed);
            if (!typed.isEmpty())
                msgBox.expect("Please enter the date as mm/dd/yy, from 01/01/1990 to 12/31/2089.");
            settle();
            EXPECT_EQ(notes()->fpNotifyUntil->text(1, 1), "");
            // Saving with the box ticked but no date asks for one with an information icon and
            // stores nothing.
            msgBox.expect("Please enter the date (mm/dd/yy) to be notified until.", vbOK, "Quirevale");
            notes()->cmdAdd->click();
            EXPECT_EQ(msgBox.shown().back().icon(), vbInformation);
            EXPECT_EQ(count("SELECT COUNT(*) FROM notes"), 1);
            EXPECT_EQ(stored("notes", 1), "Existing");
            EXPECT_EQ(stored("post_date", 1), "01/10/26");
        }
    }
}

TEST_F(NotesTest, Delete_RemovesTheClickedNoteWithoutAsking)
{
    addNote("Keep", "");
    addNote("Remove", "");
    notes();
    // Row 2 selects the second note. No message box is expected, so the delete asks no
    // confirmation.
    clickRow(2);
    notes()->cmdDelete->click();
    EXPECT_EQ(scalar("SELECT group_concat(notes) FROM notes"), "Keep");
    ASSERT_EQ(notes()->fpNotes->maxRows(), 1);
    expectEditorEmpty();
}

TEST_F(NotesTest, DeleteWithNothingSelectedOrAnEmptyNoteBox_DeletesNothing)
{
    addNote("Keep", "");
    msgBox.expect("Select a note to delete first.", vbOK, "Quirevale");
    notes()->cmdDelete->click();  // nothing selected
    msgBox.verify();
    EXPECT_EQ(msgBox.shown().back().icon(), vbInformation);

    // Even with a row loaded, an empty note box blocks the delete.
    clickRow(1);
    notes()->txtNote->setPlainText("");
    msgBox.expect("Select a note to delete first.");
    notes()->cmdDelete->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM notes"), 1);
}

TEST_F(NotesTest, ClearAndHeaderClicks_StoreNothing)
{
    addNote("Note", "03/09/26");
    notes();
    clickRow(1);
    notes()->cmdClr->click();
    expectEditorEmpty();

    // A header click, at row 0, loads nothing into the editor.
    notes()->fpNotes_Click(3, 0);  // the header row
    expectEditorEmpty();
    notes()->cmdAdd->click();      // a new, empty note
    // The existing note keeps its notify date after the empty save.
    EXPECT_EQ(scalar("SELECT notify_date FROM notes WHERE ID = 1"), "03/09/26");
}

}  // namespace

// A failed statement ends only its own command: the button that started it
// is not left half-clicked, and the next click works.
TEST_F(NotesTest, AFailingSave_IsReportedAndTheSameButtonWorksAgain)
{
    notes();
    // Renaming the table makes the save's statement fail with the database's own message.
    exec("ALTER TABLE notes RENAME TO notes_away");
    notes()->txtNote->setPlainText("Bring the capo");
    notes()->chkNotify->setChecked(false);
    msgBox.expect("no such table: notes");
    // A real mouse press and release is used, so the test can check that the button is not left
    // held down.
    QTest::mouseClick(notes()->cmdAdd, Qt::LeftButton);
    msgBox.verify();
    EXPECT_FALSE(notes()->cmdAdd->isDown());

    exec("ALTER TABLE notes_away RENAME TO notes");
    // With the table restored, the same button saves the note and the grid lists it.
    QTest::mouseClick(notes()->cmdAdd, Qt::LeftButton);
    EXPECT_EQ(scalar("SELECT notes FROM notes"), "Bring the capo");
    EXPECT_EQ(notes()->fpNotes->maxRows(), 1);
}
