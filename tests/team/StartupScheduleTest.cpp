/*
 * Checks what the schedule window does as it opens, according to the SchedOnStartUp and ScedToUse
 * prefs. It also checks the rehearsal and performance notes added from special_music rows, and how
 * the show check box asks, picks a file and stores the choice. makeSchedule writes a laid-out
 * snapshot into the schedules folder, and startWith sets the two prefs. Both must run before
 * open(), which builds the window that reads them. A parameterised suite runs each answer that
 * ends with nothing loaded, under both stored flags.
 */
#include "platform/grid/SnapshotFile.h"
#include "team/Reminders.h"
#include "ScheduleFixture.h"

#include <QCheckBox>
#include <QFile>
#include <QTest>
#include <functional>

using namespace ScheduleLayout;

namespace {

class StartupScheduleTest : public ScheduleFixture {
protected:
    // A schedule file laid out as "New" lays it out, changed by `edit`.
    QString makeSchedule(const QString& name, const QDate& start, int weeks,
                         const std::function<void(grid::GridModel&)>& edit = {})
    {
        grid::GridModel schedule;
        designGrid(schedule);
        ScheduleLayout::layOut(schedule, start, weeks);
        if (edit)
            edit(schedule);
        const QString file = path("schedules/" + name);
        // EXPECT rather than ASSERT, so a failed save is reported and the path is still returned.
        EXPECT_TRUE(grid::SnapshotFile::save(schedule, file));
        return file;
    }
    void startWith(const QString& flag, const QString& file)
    {
        // UPDATE changes only rows that already exist, so the prefs table must hold both names
        // before this runs.
        exec("UPDATE prefs SET var_value = ? WHERE var_name = 'SchedOnStartUp'", {flag});
        exec("UPDATE prefs SET var_value = ? WHERE var_name = 'ScedToUse'", {file});
    }
    QString pref(const QString& key) { return scalar("SELECT var_value FROM prefs WHERE var_name = ?", {key}); }
    void addSpecial(const QString& song, const QString& date, const QString& remind, const QString& interval)
    {
        exec("INSERT INTO special_music (song_name, play_date, remind_schedule, remind_interval) VALUES (?, ?, ?, ?)",
             {song, date, remind, interval});
    }
    // Column 2 of a week's 15 rows, empty cells left out.
    static QStringList notes(frmSchedule* w, int week)
    {
        QStringList texts;
        // A week runs from its date row through lastWeekRow; for the first week that is rows 4 to
        // 18.
        for (int r = dateRow(week); r <= lastWeekRow(week); ++r)
            if (!text(w, colNotes, r).isEmpty())
                texts << text(w, colNotes, r);
        return texts;
    }
};

// Each special_music row tests one rule. A reminded song two weeks out gets Rehearse notes in the
// two weeks before it and a Perform note in its own week. A row not reminded, or one whose date
// has passed, gives nothing. An interval of 0 performs only on its own Sunday. A midweek date
// gives nothing at all, since reminderFor gives nothing for another day in the same week.
TEST_F(StartupScheduleTest, TheChosenScheduleOpensWithRehearsalAndPerformanceReminders)
{
    addPerson({"Ann", "Lee", "Piano"});
    addSpecial("O Holy Night", "01/15/06", "Yes", "2");
    addSpecial("Not Reminded", "01/15/06", "No", "2");
    addSpecial("Long Past", "12/25/05", "Yes", "5");
    addSpecial("Perform Only", "01/08/06", "Yes", "0");
    addSpecial("Midweek", "01/11/06", "Yes", "0");
    const QString file = makeSchedule("jan.scd", QDate(2006, 1, 1), 3, [](grid::GridModel& g) {
        g.setText(colNotes, 4, "Bring capos");
        g.setColWidth(2, 40);
    });
    startWith("true", file);
    frmSchedule* w = open();

    EXPECT_TRUE(w->chkShow->isChecked());
    EXPECT_FALSE(w->fpSchedule->isHidden());
    // The window opens with no row active.
    EXPECT_EQ(w->fpSchedule->activeRow(), 0);
    EXPECT_EQ(notes(w, 0), (QStringList{"Bring capos", "Rehearse O Holy Night"}));
    EXPECT_EQ(notes(w, 1), (QStringList{"Rehearse O Holy Night", "Perform Perform Only"}));
    EXPECT_EQ(notes(w, 2), QStringList{"Perform O Holy Night"});
    // The width of 40 saved in the file is not kept; the column comes back at 31.
    EXPECT_DOUBLE_EQ(w->fpSchedule->colWidth(2), 31);
    // Column 4's choices list each person as instrument, colon and name, each followed by a tab.
    EXPECT_EQ(w->fpSchedule->comboItems(4, 4), "Piano:Ann Lee\t");
    // Nothing was stored by the program's own tick.
    EXPECT_EQ(pref("SchedOnStartUp"), "true");
    EXPECT_EQ(pref("ScedToUse"), file);
}

TEST_F(StartupScheduleTest, ReminderWeeksCountSundayToSaturdayWeeks)
{
    const QDate sunday(2006, 1, 1);
    // weeksBetween is symmetric and counts Sunday-to-Saturday week boundaries, not spans of seven
    // days. Sunday to Wednesday is 0 weeks, but Saturday to the next day is 1 week.
    EXPECT_EQ(Reminders::weeksBetween(sunday, sunday.addDays(14)), 2);
    EXPECT_EQ(Reminders::weeksBetween(sunday.addDays(14), sunday), 2);
    EXPECT_EQ(Reminders::weeksBetween(sunday, sunday.addDays(3)), 0);
    EXPECT_EQ(Reminders::weeksBetween(sunday.addDays(6), sunday.addDays(7)), 1);  // Saturday, then Sunday
    // The arguments are the schedule's Sunday, the play date, the interval in weeks and the song.
    // Fourteen days ahead with an interval of 2 is 2 weeks, within the interval, so the result is
    // Rehearse. Twenty-one days is 3 weeks, past it, so nothing is given. The same day gives
    // Perform.
    EXPECT_EQ(Reminders::reminderFor(sunday, sunday.addDays(3), 0, "X"), "");
    EXPECT_EQ(Reminders::reminderFor(sunday, sunday.addDays(3), 4, "X"), "") << "same week, another day";
    EXPECT_EQ(Reminders::reminderFor(sunday, sunday.addDays(-7), 4, "X"), "") << "performed before";
    EXPECT_EQ(Reminders::reminderFor(sunday, sunday.addDays(21), 2, "X"), "") << "too far ahead";
    EXPECT_EQ(Reminders::reminderFor(sunday, sunday.addDays(14), 2, "X"), "Rehearse X");
    EXPECT_EQ(Reminders::reminderFor(sunday, sunday, 2, "X"), "Perform X");
}

TEST_F(StartupScheduleTest, RemindersGoIntoFreeCellsOnceAndAFullWeekTakesNone)
{
    addSpecial("Anthem", "01/08/06", "Yes", "1");
    addSpecial("Canon", "01/08/06", "Yes", "1");
    const QString file = makeSchedule("full.scd", QDate(2006, 1, 1), 2, [](grid::GridModel& g) {
        // Rows 4 to 18 are all of week 1's note cells, so its rehearsal notes have nowhere to go.
        for (int r = 4; r <= 18; ++r)
            g.setText(colNotes, r, QString("note %1").arg(r));  // week 1 is full
        // Row 20 is week 2's date row, and a matching note already there is not added again.
        g.setText(colNotes, 20, "Perform Anthem");                // already there
        g.setText(colNotes, 21, "kept");
    });
    startWith("true", file);
    frmSchedule* w = open();
    EXPECT_EQ(notes(w, 0).size(), 15);
    EXPECT_EQ(text(w, colNotes, 18), "note 18");
    // Row 19 is week 2's header, which a reminder must never overwrite.
    EXPECT_EQ(text(w, colNotes, 19), "Rehearsal Notes") << "never past the week";
    // The new note goes into the first free cell after those already used.
    EXPECT_EQ(notes(w, 1), (QStringList{"Perform Anthem", "kept", "Perform Canon"}));
}

TEST_F(StartupScheduleTest, OnlyRowsWithADateAndAWholeNumberOfWeeksGiveReminders)
{
    addSpecial("No Date", "sometime", "Yes", "2");
    addSpecial("No Interval", "01/08/06", "Yes", "two");
    addSpecial("Empty Interval", "01/08/06", "Yes", "");
    addSpecial("Good", "01/08/06", "Yes", "1");
    // Spaces around the interval are ignored, and a number this large still counts as a whole
    // number of weeks.
    addSpecial("Many Weeks", "01/08/06", "Yes", " 99999999999 ");  // a whole number, if past any count of weeks
    startWith("true", makeSchedule("s.scd", QDate(2006, 1, 1), 2));
    frmSchedule* w = open();
    EXPECT_EQ(notes(w, 0), (QStringList{"Rehearse Good", "Rehearse Many Weeks"}));
    EXPECT_EQ(notes(w, 1), (QStringList{"Perform Good", "Perform Many Weeks"}));
}

TEST_F(StartupScheduleTest, OnlyTheExactFlagWithAPathShowsASchedule)
{
    const QString file = makeSchedule("s.scd", QDate(2006, 1, 1), 1);
    // A flag written with a capital letter does not count; only a lowercase "true" with a
    // non-empty path shows the file.
    const std::pair<QString, QString> cases[] = {{"True", file}, {"false", file}, {"true", ""}};
    for (const auto& [flag, chosen] : cases) {
        startWith(flag, chosen);
        frmSchedule* w = open();
        EXPECT_FALSE(w->chkShow->isChecked()) << flag.toStdString();
        EXPECT_TRUE(w->fpSchedule->isHidden());
        EXPECT_TRUE(text(w, 1, 1).isEmpty());
        EXPECT_EQ(pref("SchedOnStartUp"), flag);
        // The window is closed and events settled, so that the next open() builds a fresh window
        // that reads the new prefs.
        w->closeChild();
        settle();
    }
}

TEST_F(StartupScheduleTest, AStartUpFileThatDoesNotLoadIsPassedOverQuietly)
{
    addPerson({"Ann", "Lee", "Piano"});
    startWith("true", path("schedules/gone.scd"));
    frmSchedule* w = open();  // no message expected
    EXPECT_TRUE(w->chkShow->isChecked());
    EXPECT_FALSE(w->fpSchedule->isHidden());
    // A missing file leaves an empty grid but still a shown one, and the person choices are filled
    // as usual.
    EXPECT_EQ(w->fpSchedule->lastDataRow(), 0);
    EXPECT_EQ(w->fpSchedule->comboItems(4, 4), "Piano:Ann Lee\t");
}

// ---- The check box

TEST_F(StartupScheduleTest, TickingByMouseOrKeyPicksAFileAndStoresTheChoice)
{
    // Mouse and Space key are both user actions and must take the same path: ask, pick and store.
    const QString file = makeSchedule("pick.scd", QDate(2006, 1, 1), 1);
    for (bool byKey : {false, true}) {
        startWith("false", "");
        frmSchedule* w = open();
        // The answer and the chosen file are queued before the click, because the box and the
        // dialog open during it.
        msgBox.expect("Would you like to pick a schedule to display?", vbYes);
        dialog.choose(file);
        if (byKey)
            QTest::keyClick(w->chkShow, Qt::Key_Space);
        else
            QTest::mouseClick(w->chkShow, Qt::LeftButton);
        msgBox.verify();
        EXPECT_TRUE(w->chkShow->isChecked());
        EXPECT_FALSE(w->fpSchedule->isHidden());
        EXPECT_EQ(text(w, 1, 4), "01/01/06");
        EXPECT_EQ(pref("SchedOnStartUp"), "true") << byKey;
        EXPECT_EQ(pref("ScedToUse"), file);
        ASSERT_FALSE(dialog.shown().empty());
        // The file dialog filters on .scd files and starts in the schedules folder.
        EXPECT_EQ(dialog.shown().back().filter, "SCD Files|*.scd");
        EXPECT_EQ(QDir(dialog.shown().back().initDir), QDir(path("schedules")));

        // Unticking hides the schedule at once and stores "false".
        QTest::mouseClick(w->chkShow, Qt::LeftButton);
        EXPECT_TRUE(w->fpSchedule->isHidden());
        EXPECT_EQ(pref("SchedOnStartUp"), "false");
        w->closeChild();
        settle();
    }
}

TEST_F(StartupScheduleTest, AnsweringNoShowsTheStoredFile)
{
    const QString file = makeSchedule("stored.scd", QDate(2006, 2, 5), 1);
    startWith("false", file);
    frmSchedule* w = open();
    // After No, the file already stored in ScedToUse is shown and the flag becomes "true".
    msgBox.expect("pick a schedule", vbNo);
    QTest::mouseClick(w->chkShow, Qt::LeftButton);
    EXPECT_EQ(text(w, 1, 4), "02/05/06");
    EXPECT_FALSE(w->fpSchedule->isHidden());
    EXPECT_EQ(pref("SchedOnStartUp"), "true");
}

// An answer that ends with no schedule loaded from a file.
struct NothingShown {
    const char* name;
    int answer;
    const char* picked;      // the file chosen after Yes; empty: the dialog is cancelled
    const char* storedFile;  // ScedToUse
    const char* message;     // the load's report; empty: nothing is said
};

// gtest uses this to print a parameter by its name in failure output.
void PrintTo(const NothingShown& c, std::ostream* os)
{
    *os << c.name;
}

class NothingShownTest : public StartupScheduleTest, public ::testing::WithParamInterface<NothingShown> {};

// A file of plain text in the schedules folder stands for a pick that does not load as a snapshot.
TEST_P(NothingShownTest, StoresNothingLeavesTheGridAndUnticksTheBox)
{
    QFile foreign(path("schedules/foreign.scd"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("not a schedule at all");
    foreign.close();
    const NothingShown& c = GetParam();
    const QString stored = *c.storedFile ? path(QString("schedules/") + c.storedFile) : QString();

    startWith("false", "");
    frmSchedule* w = open();
    layOut(w, "01/01/06", "1");
    w->fpSchedule->setVisible(false);  // as unticking the box leaves it
    const QStringList before = allTexts(*w->fpSchedule);
    // Both stored flags must come through unchanged, showing that a failed answer writes neither
    // pref.
    for (const char* flag : {"false", "true"}) {
        SCOPED_TRACE(flag);
        startWith(flag, stored);
        msgBox.expect("Would you like to pick a schedule to display?", c.answer);
        if (c.answer == vbYes) {
            if (*c.picked)
                dialog.choose(path(QString("schedules/") + c.picked));
            else
                dialog.cancel();
        }
        if (*c.message)
            msgBox.expect(c.message);
        QTest::mouseClick(w->chkShow, Qt::LeftButton);
        msgBox.verify();
        EXPECT_FALSE(w->chkShow->isChecked());
        EXPECT_TRUE(w->fpSchedule->isHidden());
        EXPECT_EQ(allTexts(*w->fpSchedule), before);
        EXPECT_EQ(pref("SchedOnStartUp"), flag);
        EXPECT_EQ(pref("ScedToUse"), stored);
    }
}

INSTANTIATE_TEST_SUITE_P(
    CheckBox, NothingShownTest,
    ::testing::Values(NothingShown{"YesThenCancel", vbYes, "", "", ""},
                      NothingShown{"YesWithAFileThatDoesNotLoad", vbYes, "foreign.scd", "", "foreign.scd"},
                      NothingShown{"NoWithNoStoredFile", vbNo, "", "", ""},
                      NothingShown{"NoWithAStoredFileThatDoesNotLoad", vbNo, "", "gone.scd", "gone.scd"}),
    [](const ::testing::TestParamInfo<NothingShown>& info) { return std::string(info.param.name); });

// Ticking and unticking through setChecked leaves both prefs as they were; only the mouse and key
// clicks in the tests above store a choice.
TEST_F(StartupScheduleTest, TheProgramsOwnTickStoresNothing)
{
    startWith("false", "");
    frmSchedule* w = open();
    w->chkShow->setChecked(true);
    w->chkShow->setChecked(false);
    EXPECT_EQ(pref("SchedOnStartUp"), "false");
    EXPECT_EQ(pref("ScedToUse"), "");
}

}  // namespace
