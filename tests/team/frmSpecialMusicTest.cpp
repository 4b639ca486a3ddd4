/*
 * Drives the special-music schedule window end to end through its real widgets and the
 * special_music table. The fixture shows the main window and seeds rows with direct inserts. It
 * then opens the form through its menu action and works it by clicking grid rows, filling the
 * editor and pressing its buttons. Results are read back from the table as one string in ID order.
 * Any message box a click should raise is scripted with msgBox.expect before that click.
 */
#include "team/frmSpecialMusic.h"

#include "platform/grid/fpSpread.h"
#include "shell/WindowRegistry.h"
#include "support/ProgramFolderFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Each test starts from the program folder fixture with the main window shown, so its menu action
// can open frmSpecialMusic.
class SpecialMusicTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        // Shown first so the windows opened through it are laid out and can receive the mouse
        // clicks that clickRow sends.
        mdi().show();
    }

    // Opens the form through mnuSpecialMusic only when WindowRegistry holds none, so repeated
    // calls in one test reach the same instance and its editor state. It can still return null,
    // which the first test asserts against.
    frmSpecialMusic* window()
    {
        frmSpecialMusic* w = WindowRegistry::instance().find<frmSpecialMusic>();
        if (!w) {
            mdi().mnuSpecialMusic->trigger();
            w = WindowRegistry::instance().find<frmSpecialMusic>();
        }
        return w;
    }

    // Inserts straight into the table with bound parameters, bypassing the window. Every value is
    // text, the weeks count included, and each test seeds its rows before its first window() call.
    void addRow(const QString& title, const QString& date, const QString& remind, const QString& weeks)
    {
        exec("INSERT INTO special_music (song_name, play_date, remind_schedule, remind_interval) VALUES (?, ?, ?, ?)",
             {title, date, remind, weeks});
    }

    // A mouse click on the entry's title in the list.
    void clickRow(int row)
    {
        fpSpread* grid = window()->fpSMusic;
        // The grid's text(col, row) is 1-based with row 0 as the header, while the model is
        // 0-based. Entry 1 is therefore model row 0, and model column 1 is grid column 2, the
        // Title column.
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, 1));
        // An invalid rect means there is no such row on screen; the assertion returns from this
        // helper before any click is sent.
        ASSERT_TRUE(cell.isValid());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Fills the editor as the user would; an empty `weeks` leaves the box empty.
    void fill(const QString& title, const QString& date, bool remind, const QString& weeks)
    {
        window()->txtTitle->setText(title);
        // Cleared first so an empty date in one case never shows the previous entry's date.
        window()->fpDate->setText(1, 1, QString());
        // Typed into the date cell.
        window()->fpDate->model()->setData(window()->fpDate->model()->index(0, 0), date);
        window()->chkNote->setChecked(remind);
        // setText works on a disabled box too, so weeks can be typed with no reminder ticked, as
        // one AddUpdate case needs.
        window()->txtInterval->setText(weeks);
    }

    // Each row becomes title|date|remind|weeks, and rows are joined with ';'. With ||, a NULL
    // column would null the whole row string and group_concat would skip it, so the no-date case
    // shows the date is stored as an empty string. An empty table is checked with count() instead.
    QString rows()
    {
        return scalar("SELECT group_concat(song_name || '|' || play_date || '|' || remind_schedule || '|' || "
                      "remind_interval, ';') FROM (SELECT * FROM special_music ORDER BY ID)");
    }
};

TEST_F(SpecialMusicTest, UtilitiesItem_OpensTheListInTheTablesOrderWithTheEditorEmpty)
{
    // Inserted out of both date and title order, so the list order checked below can only come
    // from the table.
    addRow("Zion Solo", "05/03/26", "Yes", "2");
    addRow("Advent Duet", "12/06/26", "No", "0");
    addRow("Easter Choir", "04/05/26", "No", "0");
    mdi().refreshButtons();
    // window() opens the form through this action, so the action must be enabled first.
    ASSERT_TRUE(mdi().mnuSpecialMusic->isEnabled());
    frmSpecialMusic* w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Special Music Schedule");
    EXPECT_TRUE(w->isShown());
    EXPECT_EQ(w->Label1->text(), "Dates selected below for special music will appear in your set list and schedule.");
    EXPECT_EQ(w->chkNote->text(),
              "Set rehearsale note in schedule           weeks before performance of song.");
    fpSpread* list = w->fpSMusic;
    // Columns 1 and 5 hold the ID and the reminder weeks; they stay readable through text() while
    // hidden.
    EXPECT_TRUE(list->colHidden(1));
    EXPECT_TRUE(list->colHidden(5));
    EXPECT_EQ(list->text(2, 0), "Title");
    EXPECT_EQ(list->text(3, 0), "Play On");
    EXPECT_EQ(list->text(4, 0), "Reminder");
    ASSERT_EQ(list->maxRows(), 3);
    EXPECT_EQ(list->text(2, 1), "Zion Solo") << "the database's order, not by date or title";
    EXPECT_EQ(list->text(2, 2), "Advent Duet");
    EXPECT_EQ(list->text(2, 3), "Easter Choir");
    EXPECT_EQ(list->text(1, 1), "1");
    EXPECT_EQ(list->text(3, 1), "05/03/26");
    EXPECT_EQ(list->text(4, 1), "Yes");
    EXPECT_EQ(list->text(5, 1), "2");
    // An empty lblHidID marks the editor as a new entry, and with no reminder ticked the weeks box
    // starts disabled.
    EXPECT_EQ(w->lblHidID->text(), "");
    EXPECT_FALSE(w->txtInterval->isEnabled());
}

TEST_F(SpecialMusicTest, AddUpdate_StoresWhatTheEditorHolds)
{
    struct Case {
        const char* name;
        QString date;
        bool remind;
        QString weeks;
        bool untickAfterTyping;
        QString stored;
    };
    // Dates are stored zero-padded with a two-digit year whatever was typed, so "03/15/2026" and
    // "3/15/26" both store "03/15/26". Weeks are stored as typed, blanks included and even without
    // a reminder, and an empty box stores 0.
    const std::vector<Case> cases{
        {"no reminder, empty weeks", "03/15/26", false, "", false, "03/15/26|No|0"},
        {"reminder with weeks", "03/15/2026", true, "3", false, "03/15/26|Yes|3"},
        {"weeks typed, then unticked", "3/15/26", true, "3", true, "03/15/26|No|3"},
        {"no date", "", false, "", false, "|No|0"},
        {"weeks with blanks around them", "03/15/26", true, " 2 ", false, "03/15/26|Yes| 2 "},
        {"weeks text as typed without a reminder", "03/15/26", false, "2.5", false, "03/15/26|No|2.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty table plus Command1 makes each case add a fresh row instead of updating the
        // previous case's row.
        exec("DELETE FROM special_music");
        window()->Command1->click();
        fill("Solo", c.date, c.remind, c.weeks);
        // Unticking after typing keeps the weeks text, which is still stored beside "No".
        if (c.untickAfterTyping)
            window()->chkNote->click();
        window()->cmdAddCat->click();
        EXPECT_EQ(rows(), "Solo|" + c.stored);
        // A save writes 0 into an empty weeks box, matching what was stored.
        EXPECT_EQ(window()->txtInterval->text(), c.weeks.isEmpty() ? "0" : c.weeks);
        EXPECT_EQ(window()->fpSMusic->maxRows(), 1);
    }
}

TEST_F(SpecialMusicTest, NewEntry_StaysNewSoASecondPressInsertsAgain)
{
    fill("Offertory", "03/22/26", false, "");
    window()->cmdAddCat->click();
    // lblHidID stays empty after an add, so the second press inserts a duplicate instead of
    // updating.
    window()->cmdAddCat->click();
    EXPECT_EQ(rows(), "Offertory|03/22/26|No|0;Offertory|03/22/26|No|0");
    EXPECT_EQ(window()->lblHidID->text(), "");
    EXPECT_EQ(window()->txtTitle->text(), "Offertory");
    EXPECT_EQ(window()->fpSMusic->maxRows(), 2);
}

TEST_F(SpecialMusicTest, MissingTitleOrWeeks_IsRefusedWithItsMessage)
{
    addRow("Keep", "03/01/26", "No", "0");
    window();
    // The first pass works on the loaded entry, so it checks an update; the second pass, after
    // Command1, checks a new entry.
    clickRow(1);
    for (bool editing : {true, false}) {
        SCOPED_TRACE(editing ? "editing" : "new");
        if (!editing)
            window()->Command1->click();
        fill("", "03/08/26", false, "");
        // With no reminder ticked, empty weeks are allowed, so only the missing title is reported,
        // with an information icon.
        msgBox.expect("Please provide a song title", vbOK, "Quirevale");
        window()->cmdAddCat->click();
        EXPECT_EQ(msgBox.shown().back().prompt, "Please provide a song title");
        EXPECT_EQ(msgBox.shown().back().icon(), vbInformation);

        // The title is now present, but the reminder is ticked with no weeks, which gives the
        // second message shown without an icon.
        fill("Changed", "03/08/26", true, "");
        msgBox.expect("Provide the number of weeks to set a reminder in the schedule to continute", vbOK,
                      "Quirevale");
        window()->cmdAddCat->click();
        EXPECT_EQ(msgBox.shown().back().icon(), 0) << "no icon";
        // Unlike a save, a refusal does not write 0 into the empty box.
        EXPECT_EQ(window()->txtInterval->text(), "") << "the box is not filled when refused";
        EXPECT_EQ(rows(), "Keep|03/01/26|No|0");
    }
}

TEST_F(SpecialMusicTest, ReminderWeeksThatAreNotAWholeNumber_AreRefused)
{
    addRow("Keep", "03/01/26", "Yes", "2");
    window();
    const QString message = "The number of weeks must be a whole number, for example 2.";
    for (bool editing : {true, false}) {
        // Each value fails the whole-number check: trailing words, a fraction, a word, either
        // sign, inner blanks or blanks only. By contrast, " 2 " passes in the AddUpdate test.
        for (const char* weeks : {"2 weeks", "2.5", "two", "-1", "+2", "1 2", " "}) {
            SCOPED_TRACE(std::string(editing ? "editing " : "new ") + "'" + weeks + "'");
            // Each pass re-enters its mode: a row click for an update, Command1 for a new entry.
            if (editing)
                clickRow(1);
            else
                window()->Command1->click();
            fill("Changed", "03/08/26", true, weeks);
            msgBox.expect(message, vbOK, "Quirevale");
            window()->cmdAddCat->click();
            // Stops the case when no box was shown, before back() is read from an empty list.
            ASSERT_FALSE(msgBox.shown().empty());
            EXPECT_EQ(msgBox.shown().back().prompt, message);
            EXPECT_EQ(msgBox.shown().back().icon(), vbInformation);
            EXPECT_EQ(window()->txtInterval->text(), weeks);
            EXPECT_EQ(rows(), "Keep|03/01/26|Yes|2");
        }
    }
}

TEST_F(SpecialMusicTest, Click_LoadsTheEntryAndTheBoxFollowsItsReminder)
{
    addRow("Quiet Song", "03/08/26", "No", "0");
    addRow("Loud Song", "04/12/26", "Yes", "4");
    window();
    clickRow(1);
    // The ID comes from the hidden first column; a non-empty lblHidID makes the next save an
    // update.
    EXPECT_EQ(window()->lblHidID->text(), "1");
    EXPECT_EQ(window()->txtTitle->text(), "Quiet Song");
    EXPECT_EQ(window()->fpDate->text(1, 1), "03/08/26");
    EXPECT_FALSE(window()->chkNote->isChecked());
    EXPECT_FALSE(window()->txtInterval->isEnabled());

    clickRow(2);
    EXPECT_EQ(window()->lblHidID->text(), "2");
    EXPECT_EQ(window()->fpDate->text(1, 1), "04/12/26");
    EXPECT_TRUE(window()->chkNote->isChecked());
    EXPECT_TRUE(window()->txtInterval->isEnabled());
    EXPECT_EQ(window()->txtInterval->text(), "4");

    // Loading an entry without a reminder unticks and disables the box but keeps its text, so the
    // "4" from entry 2 remains.
    clickRow(1);
    EXPECT_FALSE(window()->chkNote->isChecked());
    EXPECT_FALSE(window()->txtInterval->isEnabled());
    EXPECT_EQ(window()->txtInterval->text(), "4") << "the weeks box keeps its text";

    // A header click loads nothing.
    window()->fpSMusic_Click(2, 0);
    EXPECT_EQ(window()->lblHidID->text(), "1");
}

TEST_F(SpecialMusicTest, EntryWithoutADate_LoadsWithAnEmptyDateCell)
{
    addRow("Dated", "03/08/26", "No", "0");
    addRow("Undated", "", "No", "0");
    window();
    clickRow(1);
    clickRow(2);
    // An entry stored with an empty date must blank the cell rather than keep the date loaded
    // before it.
    EXPECT_EQ(window()->fpDate->text(1, 1), "") << "not the earlier entry's date";
    EXPECT_EQ(window()->txtTitle->text(), "Undated");
}

TEST_F(SpecialMusicTest, Update_ChangesThatEntryOnly)
{
    addRow("First", "03/01/26", "No", "0");
    addRow("Second", "03/08/26", "Yes", "2");
    addRow("Third", "03/15/26", "No", "0");
    window();
    clickRow(2);
    fill("Second, changed", "03/22/26", false, "");
    window()->cmdAddCat->click();
    // Only the row with ID 2 changes; the other rows and the order stay as they were.
    EXPECT_EQ(rows(), "First|03/01/26|No|0;Second, changed|03/22/26|No|0;Third|03/15/26|No|0");
    // The editor stays on entry 2, so another save would update it again.
    EXPECT_EQ(window()->lblHidID->text(), "2");
    EXPECT_EQ(window()->fpSMusic->text(2, 2), "Second, changed");
}

TEST_F(SpecialMusicTest, Delete_RemovesTheEntryAndLeavesItInTheEditor)
{
    addRow("Keep", "03/01/26", "No", "0");
    addRow("Remove", "03/08/26", "Yes", "1");
    window();
    window()->cmdDelCat->click();  // a new entry: nothing happens
    EXPECT_EQ(count("SELECT COUNT(*) FROM special_music"), 2);

    clickRow(2);
    window()->cmdDelCat->click();
    EXPECT_EQ(rows(), "Keep|03/01/26|No|0");
    EXPECT_EQ(window()->fpSMusic->maxRows(), 1);
    // The removed entry stays in the editor with its ID, which now names no row; the next test
    // shows what a save does then.
    EXPECT_EQ(window()->lblHidID->text(), "2");
    EXPECT_EQ(window()->txtTitle->text(), "Remove");
    EXPECT_TRUE(window()->chkNote->isChecked());
}

TEST_F(SpecialMusicTest, AddUpdateOfAnEntryDeletedMeanwhile_SaysSoAndStoresNothing)
{
    addRow("Keep", "03/01/26", "No", "0");
    addRow("Remove", "03/08/26", "No", "0");
    window();
    clickRow(2);
    // After the delete, lblHidID still holds the removed ID, so the save below is refused rather
    // than adding a new row.
    window()->cmdDelCat->click();
    msgBox.expect("no longer in the list", vbOK, "Quirevale");
    window()->cmdAddCat->click();
    EXPECT_EQ(rows(), "Keep|03/01/26|No|0");

    // Deleted elsewhere while loaded here.
    clickRow(1);
    // The table is emptied from outside while entry 1 is still loaded in the window.
    exec("DELETE FROM special_music");
    msgBox.expect("no longer in the list");
    window()->cmdAddCat->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM special_music"), 0);
    // After the refused save, the list matches the now empty table.
    EXPECT_EQ(window()->fpSMusic->maxRows(), 0);

    // Clear makes it a new entry again.
    window()->Command1->click();
    fill("Remove", "03/08/26", false, "");
    window()->cmdAddCat->click();
    EXPECT_EQ(rows(), "Remove|03/08/26|No|0");
}

TEST_F(SpecialMusicTest, Clear_EmptiesTheEditorAndMakesANewEntry)
{
    addRow("Loud Song", "04/12/26", "Yes", "4");
    window();
    clickRow(1);
    window()->Command1->click();
    EXPECT_EQ(window()->txtTitle->text(), "");
    EXPECT_EQ(window()->fpDate->text(1, 1), "");
    EXPECT_FALSE(window()->chkNote->isChecked());
    EXPECT_FALSE(window()->txtInterval->isEnabled());
    EXPECT_EQ(window()->txtInterval->text(), "");
    EXPECT_EQ(window()->lblHidID->text(), "");
    // Clearing touches only the editor; the stored row remains.
    EXPECT_EQ(count("SELECT COUNT(*) FROM special_music"), 1);
}

TEST_F(SpecialMusicTest, TitlesWithApostrophesAndAccents_AreStoredListedAndLoadedAsTyped)
{
    // Holds apostrophes, double quotes, accented letters, a dash and a SQL-like tail. Table, list
    // cell and reloaded editor must all return it character for character.
    const QString title = QString::fromUtf8("O'Brien's \"Ave María\" – Noël'); DROP TABLE special_music;--");
    fill(title, "12/20/26", false, "");
    window()->cmdAddCat->click();
    EXPECT_EQ(scalar("SELECT song_name FROM special_music"), title);
    EXPECT_EQ(window()->fpSMusic->text(2, 1), title);
    // The editor is emptied first, so the title read afterwards can only come from loading row 1.
    window()->Command1->click();
    clickRow(1);
    EXPECT_EQ(window()->txtTitle->text(), title);
}

}  // namespace
