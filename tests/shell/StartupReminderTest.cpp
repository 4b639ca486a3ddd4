/*
 * Tests the start-up reminder box built from the notes table. It covers which notify dates count
 * as due against the fixture's fixed today, how due notes are joined into one box, and how the
 * NotesOnStartUp preference gates it. Each case inserts rows with addNote, calls
 * showStartupReminders on the main window, and reads what msgBox recorded.
 */
#include "support/ProgramFolderFixture.h"

namespace {

// Today is 1 March 2026 in every test.
class StartupReminder : public ProgramFolderFixture {
protected:
    void addNote(const QString& text, const QString& notifyDate)
    {
        // Every row gets the same post_date; only the text and notify_date vary, and they are
        // passed as bound parameters.
        exec("INSERT INTO notes (post_date, notes, notify_date) VALUES ('02/01/26', ?, ?)", {text, notifyDate});
    }
};

TEST_F(StartupReminder, ListsOnlyNotesDueAfterTodayInTableOrder)
{
    addNote("Tomorrow's rehearsal", "03/02/26");      // listed
    addNote("Today is the last day", "03/01/26");     // not: on the date itself
    addNote("Past", "02/28/26");                      // not
    addNote("No date", "");                           // not
    addNote("Nonsense date", "someday");              // not
    addNote("Four-digit year", "12/25/2026");         // listed: edited notes keep this form
    addNote("Next century?", "01/01/89");             // 2089: listed

    // Due notes are joined in insert order, with a newline after each one, the last included.
    msgBox.expect("Tomorrow's rehearsal\nFour-digit year\nNext century?\n", vbOK, "Reminder Notes");
    mdi().showStartupReminders();
    ASSERT_EQ(msgBox.shown().size(), 1u) << "all due notes go in one box";
    EXPECT_EQ(msgBox.shown()[0].prompt, "Tomorrow's rehearsal\nFour-digit year\nNext century?\n");
    EXPECT_EQ(msgBox.shown()[0].icon(), vbInformation);
    EXPECT_EQ(msgBox.shown()[0].buttons(), vbOKOnly);
}

TEST_F(StartupReminder, ShowsNothingUnlessTheSettingIsExactlyTrue)
{
    addNote("Due", "03/05/26");
    // Only the exact lowercase text "true" turns the box on; capitals, a leading space and the
    // empty string all leave it off.
    for (const char* value : {"false", "True", "TRUE", " true", ""}) {
        exec("UPDATE prefs SET var_value = ? WHERE var_name = 'NotesOnStartUp'", {QString::fromLatin1(value)});
        mdi().showStartupReminders();
        EXPECT_TRUE(msgBox.shown().empty()) << value;
    }
    exec("DELETE FROM prefs WHERE var_name = 'NotesOnStartUp'");
    mdi().showStartupReminders();  // a missing row does nothing either
    EXPECT_TRUE(msgBox.shown().empty());
}

TEST_F(StartupReminder, ShowsNoBoxWithoutDueNotes)
{
    addNote("Yesterday", "02/28/26");
    mdi().showStartupReminders();
    EXPECT_TRUE(msgBox.shown().empty());
}

}  // namespace
