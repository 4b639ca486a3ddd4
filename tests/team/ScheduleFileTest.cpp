/*
 * Covers Save Schedule, Load Past and the finalize step that writes column 4 picks into the
 * schedule table. Tests seed the personell, played_on, songs and schedule tables, lay out weeks,
 * then press the buttons. dialog.choose and dialog.cancel answer the file dialog each button
 * opens, and msgBox.expect answers the finalize question with vbYes or vbNo. players() reads the
 * schedule table back in ID order, so each expected list shows both which rows survived and the
 * order in which finalize wrote them.
 */
#include "platform/grid/SnapshotFile.h"
#include "shell/Module1.h"
#include "team/SchedulePlayers.h"
#include "ScheduleFixture.h"

#include <QFile>
#include <QPushButton>

using namespace ScheduleLayout;

namespace {

class ScheduleFileTest : public ScheduleFixture {
protected:
    // The players list as "date|instrument|player" rows, in the order written.
    QStringList players()
    {
        QStringList rows;
        // Ordering by ID gives insertion order: rows kept from before come first, followed by
        // finalize's rows in grid order.
        for (db::Recordset rs = dbConnection.query("SELECT pdate, instrument, player FROM schedule ORDER BY ID");
             !rs.atEnd(); rs.next())
            rows << rs.text(0) + "|" + rs.text(1) + "|" + rs.text(2);
        return rows;
    }
    void addPlayer(const QString& date, const QString& instrument, const QString& player)
    {
        exec("INSERT INTO schedule (player, instrument, pdate) VALUES (?, ?, ?)", {player, instrument, date});
    }
    QString schedulePath(const QString& name) const { return path("schedules/" + name); }
};

TEST_F(ScheduleFileTest, FinalizeWritesEachDatedWeeksPicksAndSaveProposesTheTitlesDates)
{
    // 01/08/06 is a week of the layout, so its old pick goes; 02/05/06 lies outside the layout and
    // stays.
    addPlayer("01/08/06", "Bass", "Old Pick");
    addPlayer("02/05/06", "Keys", "Other Date");
    frmSchedule* w = open();
    layOut(w, "01/01/06", "3");
    // Each pick is split into instrument and player at its first colon; a text with no colon
    // writes no row.
    put(w, 4, 4, "Piano:Ann Lee");
    put(w, 4, 6, "Guitar:Bob O'Neil");
    put(w, 4, 7, "Vocals:Mary: the elder");  // split at the first ":"
    put(w, 4, 8, "no colon here");           // no pick
    put(w, 4, 36, "Drums:Dee Ray");
    put(w, 4, 51, "Bass:Moved Below");  // below the last week, where Insert Player can move a pick
    // The second week has no picks: its old players go.

    msgBox.expect("Would you like to finalize this schedule and save the players list?", vbYes,
                  "Save Players List");
    // The chosen name already ends in .scd, so the file is written under that name.
    dialog.choose(schedulePath("01_01_06 to 01_15_06.scd"));
    w->cmdSaveSched->click();

    EXPECT_EQ(players(), (QStringList{"02/05/06|Keys|Other Date", "01/01/06|Piano|Ann Lee",
                                      "01/01/06|Guitar|Bob O'Neil", "01/01/06|Vocals|Mary: the elder",
                                      "01/15/06|Drums|Dee Ray", "01/15/06|Bass|Moved Below"}));
    ASSERT_EQ(dialog.shown().size(), 1u);
    const auto& d = dialog.shown()[0];
    EXPECT_EQ(d.mode, CommonDialog::Mode::Save);
    // The proposal is built from the title's two dates, with slashes turned into underscores.
    EXPECT_EQ(d.fileName, "01_01_06 to 01_15_06");
    EXPECT_EQ(d.filter, "SCD Files|*.scd");
    EXPECT_EQ(QDir(d.initDir), QDir(path("schedules")));
    EXPECT_TRUE(d.flags & CommonDialog::cdlOFNOverwritePrompt);
    EXPECT_TRUE(QFile::exists(schedulePath("01_01_06 to 01_15_06.scd")));
}

TEST_F(ScheduleFileTest, TheSameDateTwiceKeepsTheLaterWeeksPicks)
{
    frmSchedule* w = open();
    layOut(w, "01/01/06", "2");
    // Row 20 now holds the first week's date as well. Both weeks are written under 01/01/06, and
    // the later week's picks replace the earlier week's, so Ann Lee does not remain.
    put(w, 1, 20, "01/01/06");
    put(w, 4, 4, "Piano:Ann Lee");
    put(w, 4, 20, "Bass:Bob Ray");
    SchedulePlayers::finalize(dbConnection, w->fpSchedule->grid());
    EXPECT_EQ(players(), QStringList{"01/01/06|Bass|Bob Ray"});
}

TEST_F(ScheduleFileTest, ADateTypedOffTheBlockPositionIsAWeekOfItsOwn)
{
    frmSchedule* w = open();
    layOut(w, "01/01/06", "1");
    put(w, 1, 10, "02/05/06");
    // Row 10 lies in both weeks, so its pick is written under each date.
    put(w, 4, 10, "Keys:Cy Lo");
    SchedulePlayers::finalize(dbConnection, w->fpSchedule->grid());
    // Rows 4 to 19 belong to 01/01/06, rows 10 to 25 to 02/05/06.
    EXPECT_EQ(players(), (QStringList{"01/01/06|Keys|Cy Lo", "02/05/06|Keys|Cy Lo"}));
}

TEST_F(ScheduleFileTest, FinalizingIsOneChange)
{
    addPlayer("01/01/06", "Bass", "Kept");
    // The trigger aborts only the insert of the second week's pick, which comes after Ann Lee's.
    exec("CREATE TRIGGER refuse BEFORE INSERT ON schedule WHEN NEW.player = 'Refused' "
         "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
    frmSchedule* w = open();
    layOut(w, "01/01/06", "2");
    put(w, 4, 4, "Piano:Ann Lee");
    put(w, 4, 20, "Piano:Refused");
    msgBox.expect("finalize", vbYes);
    msgBox.expect("the schedule was not saved either");
    w->cmdSaveSched->click();
    EXPECT_TRUE(msgBox.shown().back().prompt.contains("refused by the test"));
    // Kept is still there and Ann Lee is not: the whole finalize is undone, not just the failing
    // insert.
    EXPECT_EQ(players(), QStringList{"01/01/06|Bass|Kept"});
    EXPECT_TRUE(dialog.shown().empty()) << "no file is written after a failed finalize";
}

TEST_F(ScheduleFileTest, SaveWithNoOnlySavesAndACancelKeepsWhatWasFinalized)
{
    addPlayer("01/01/06", "Bass", "Kept");
    frmSchedule* w = open();
    layOut(w, "01/01/06", "1");
    put(w, 4, 4, "Piano:Ann Lee");
    msgBox.expect("finalize", vbNo);
    dialog.choose(schedulePath("one.scd"));
    // Answering No saves the file without touching the players list.
    w->cmdSaveSched_Click();
    EXPECT_EQ(players(), QStringList{"01/01/06|Bass|Kept"});
    EXPECT_TRUE(QFile::exists(schedulePath("one.scd")));

    msgBox.expect("finalize", vbYes);
    // Yes followed by a cancelled dialog still replaces the players list, but no second file
    // appears.
    dialog.cancel();
    w->cmdSaveSched_Click();
    EXPECT_EQ(players(), QStringList{"01/01/06|Piano|Ann Lee"});
    EXPECT_EQ(QDir(path("schedules")).entryList(QDir::Files), QStringList{"one.scd"});
}

// The proposal has no extension; the file gets ".scd" so that Load Past lists
// it, and the question before replacing is about that file.
TEST_F(ScheduleFileTest, SaveAddsTheScheduleExtensionAndAsksBeforeReplacingThatFile)
{
    frmSchedule* w = open();
    layOut(w, "01/01/06", "1");
    msgBox.expect("finalize", vbNo);
    dialog.choose(schedulePath("01_01_06 to 01_01_06"));
    w->cmdSaveSched_Click();
    EXPECT_EQ(QDir(path("schedules")).entryList(QDir::Files), QStringList{"01_01_06 to 01_01_06.scd"});

    put(w, 4, 4, "Piano:Ann Lee");
    msgBox.expect("finalize", vbNo);
    dialog.choose(schedulePath("01_01_06 to 01_01_06"));
    // Once .scd is added, the name typed without an extension is the existing file, so the replace
    // question names it. After No, the cancelled second choice ends the save, and the file keeps
    // the grid saved first.
    msgBox.expect("01_01_06 to 01_01_06.scd already exists.", vbNo);
    dialog.cancel();
    w->cmdSaveSched_Click();
    grid::GridModel saved;
    ASSERT_TRUE(grid::SnapshotFile::load(saved, schedulePath("01_01_06 to 01_01_06.scd")));
    EXPECT_EQ(saved.sheetData(1).text(4, 4), "") << "answering No left the file as it was";
}

TEST_F(ScheduleFileTest, AFailedSaveSaysSo)
{
    frmSchedule* w = open();
    layOut(w, "01/01/06", "1");
    msgBox.expect("finalize", vbNo);
    // The folder does not exist, so the write fails and the failure message must be shown.
    dialog.choose(path("no such folder/x.scd"));
    msgBox.expect("File did not save, try again or contact Quirevale.");
    w->cmdSaveSched_Click();
}

TEST_F(ScheduleFileTest, ProposedFileNameFromTheTitle)
{
    // A proposal needs dates with two-digit month, day and year. A single such date gives that
    // date alone, while an empty title, a title with no date or a one-digit month gives an empty
    // proposal.
    const std::pair<const char*, const char*> cases[] = {
        {"Schedule For: 01/01/06 to 03/26/06", "01_01_06 to 03_26_06"},
        {"", ""},
        {"no dates", ""},
        {"/01/06", ""},
        {"1/01/06", ""},
        {"11/01/06", "11_01_06"},
    };
    for (auto [title, name] : cases)
        EXPECT_EQ(SchedulePlayers::proposedFileName(title), name) << title;
}

TEST_F(ScheduleFileTest, LoadPastBringsBackTheScheduleWithWidthsListsAndTitles)
{
    addPerson({"Ann", "Lee", "Piano"});
    frmSchedule* w = open();
    layOut(w, "01/01/06", "3");
    put(w, 4, 4, "Piano:Ann Lee");
    put(w, 2, 5, "Bring capos");
    put(w, 1, 10, "02/05/06");  // a date typed off the block positions
    msgBox.expect("finalize", vbNo);
    dialog.choose(schedulePath("jan.scd"));
    w->cmdSaveSched_Click();
    // The grid's texts as they were written to jan.scd.
    const QStringList saved = allTexts(*w->fpSchedule);

    // Clear empties the grid, so whatever is checked afterwards came from the file.
    w->cmdClearSched_Click();
    addPerson({"Bob", "Ray", "Bass"});
    addPlay("First Week Song", "01/01/06");
    addPlay("Typed Date Song", "02/05/06");
    // More titles than rows are left in the typed date's week: the next header row keeps its own.
    for (int i = 2; i <= 10; ++i)
        addPlay(QString("Typed Date Song %1").arg(i), "02/05/06");
    dialog.choose(schedulePath("jan.scd"));
    w->cmdLoadSched->click();

    EXPECT_FALSE(w->fpSchedule->isHidden());
    EXPECT_EQ(text(w, 4, 4), "Piano:Ann Lee");
    EXPECT_EQ(text(w, 2, 5), "Bring capos");
    EXPECT_EQ(text(w, 3, 4), "First Week Song");
    EXPECT_EQ(text(w, 3, 10), "Typed Date Song");
    // Column 4 lists are rebuilt from the current personell table, including Bob, who was added
    // after the save.
    EXPECT_EQ(w->fpSchedule->comboItems(4, 20), "Bass:Bob Ray\tPiano:Ann Lee\t");
    // Loading sets these widths itself: they differ from the 31 and 26.87 the grid had when
    // jan.scd was saved, and a damaged file gets them too.
    const double widths[] = {8, 26.88, 27, 18.38};
    for (int c = 1; c <= 4; ++c)
        EXPECT_DOUBLE_EQ(w->fpSchedule->colWidth(c), widths[c - 1]);
    // With 4 texts per row, (r - 1) * 4 + 2 is column 3 of row r. The typed date's titles fill
    // rows 10 to 18 and stop before header row 19, so the tenth title is not shown.
    QStringList expected = saved;
    expected[(4 - 1) * 4 + 2] = "First Week Song";
    expected[(10 - 1) * 4 + 2] = "Typed Date Song";
    for (int r = 11; r <= 18; ++r)
        expected[(r - 1) * 4 + 2] = QString("Typed Date Song %1").arg(r - 9);
    EXPECT_EQ(allTexts(*w->fpSchedule), expected);
}

TEST_F(ScheduleFileTest, LoadPastEmptiesOldTitlesBeforeWritingAnySoADateTypedInAWeekKeepsBoth)
{
    addSongs({"Amazing Grace"});
    frmSchedule* w = open();
    layOut(w, "01/01/06", "1");
    put(w, 1, 8, "02/05/06");
    for (int r = 4; r <= 18; ++r)
        put(w, colSetList, r, "Amazing Grace");
    put(w, 1, 1, "02/05/06");  // a title that reads as a date: the row under it is no week's
    put(w, colSetList, 2, "kept");
    msgBox.expect("finalize", vbNo);
    dialog.choose(schedulePath("typed.scd"));
    w->cmdSaveSched_Click();

    // The eight 01/01/06 titles run from row 4 to row 11, and the typed date's title then takes
    // row 8 in place of Week 5. Rows 12 to 18, which held Amazing Grace, were emptied before any
    // title was written.
    for (int i = 1; i <= 8; ++i)
        addPlay(QString("Week %1").arg(i), "01/01/06");
    addPlay("Typed", "02/05/06");
    dialog.choose(schedulePath("typed.scd"));
    w->cmdLoadSched_Click();
    QStringList titles;
    for (int r = 4; r <= 19; ++r)
        titles << text(w, colSetList, r);
    EXPECT_EQ(titles, (QStringList{"Week 1", "Week 2", "Week 3", "Week 4", "Typed", "Week 6", "Week 7", "Week 8", "",
                                   "", "", "", "", "", "", ""}));
    // Row 2 keeps its text because the date in the title row starts no week.
    EXPECT_EQ(text(w, colSetList, 2), "kept");
}

TEST_F(ScheduleFileTest, LoadPastCancelledChangesNothing)
{
    frmSchedule* w = open();
    layOut(w, "01/01/06", "1");
    const QStringList before = allTexts(*w->fpSchedule);
    dialog.cancel();
    w->cmdLoadSched_Click();
    EXPECT_EQ(allTexts(*w->fpSchedule), before);
    // 31 is the width of the fresh layout, so a cancelled load sets no widths.
    EXPECT_DOUBLE_EQ(w->fpSchedule->colWidth(2), 31);
}

TEST_F(ScheduleFileTest, ADamagedFileIsReportedByNameAndTheShownScheduleGetsTheRemainingSteps)
{
    QFile damaged(schedulePath("damaged.scd"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // A snapshot cut off in the middle, so loading it fails.
    damaged.write(R"({"format":"quirevale-grid","version":1,"sheets":[{"maxRows":)");
    damaged.close();

    frmSchedule* w = open();
    layOut(w, "01/01/06", "1");
    put(w, 4, 4, "Piano:Ann Lee");
    const QStringList before = allTexts(*w->fpSchedule);
    addPerson({"Bob", "Ray", "Bass"});
    addPlay("Sung", "01/01/06");

    dialog.choose(damaged.fileName());
    msgBox.expect("damaged.scd");
    w->cmdLoadSched_Click();
    // The shown grid keeps its texts but still gets the steps that follow a load. Sung fills row
    // 4, the list holds Bob alone because Ann Lee was never in personell, and column 2 gets width
    // 26.88.
    QStringList expected = before;
    expected[(4 - 1) * 4 + 2] = "Sung";
    EXPECT_EQ(allTexts(*w->fpSchedule), expected);
    EXPECT_EQ(w->fpSchedule->comboItems(4, 4), "Bass:Bob Ray\t");
    EXPECT_DOUBLE_EQ(w->fpSchedule->colWidth(2), 26.88);
}

}  // namespace
