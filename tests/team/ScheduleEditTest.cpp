/*
 * Drives frmSchedule's date checks on typed text and its right-click commands, then checks the
 * grid's texts and formats. Each test opens the window, lays out weeks with layOut and fills
 * column 4 with picks. It then calls menu, which right-clicks a cell and triggers one action, so
 * the action works on the cell that was right-clicked. Weeks are 16-row blocks: a header row, then
 * 15 rows for picks, the first of which holds the date. Header rows sit on rows 3, 19 and 35, so
 * week rows run 4 to 18 and 20 to 34. msgBox.expect names the message that a refused edit must
 * bring up.
 */
#include "ScheduleFixture.h"

#include <QAction>
#include <QLocale>
#include <QMenu>

using namespace ScheduleLayout;

namespace {

// Adds helpers that use the grid as a user would: a menu command on one cell, and column 4 picks
// written row by row.
class ScheduleEditTest : public ScheduleFixture {
protected:
    // Right-clicks the cell, then chooses the menu item.
    static void menu(frmSchedule* w, int col, int row, QAction* item)
    {
        // The right-click comes first so that (col, row) is the cell the later action works on;
        // mnuD is hidden again so the action can be triggered at once.
        w->fpSchedule_RightClick(1, col, row, 0, 0);
        w->mnuD->hide();
        item->trigger();
    }
    // Pads firstRows with empty texts up to count. For example, three texts and a count of 16 give
    // the three texts followed by 13 empty ones, matching what team() returns over a week plus its
    // next header row.
    static QStringList picks(const QStringList& firstRows, int count = kWeekRows)
    {
        QStringList all = firstRows;
        while (all.size() < count)
            all << "";
        return all;
    }
    // Fills column 4 of the given rows.
    static void pick(frmSchedule* w, int firstRow, const QStringList& texts)
    {
        for (int i = 0; i < texts.size(); ++i)
            put(w, colTeam, firstRow + i, texts[i]);
    }
};

// One case of DateCheckTest: the text typed into a date row's column 1, and what the cell holds
// afterwards.
struct TypedDate {
    const char* typed;
    const char* stored;  // empty: refused with the message
};

void PrintTo(const TypedDate& c, std::ostream* os)
{
    *os << '"' << c.typed << '"';
    if (*c.stored)
        *os << " kept as \"" << c.stored << '"';
    else
        *os << " refused";
}

class DateCheckTest : public ScheduleEditTest, public ::testing::WithParamInterface<TypedDate> {};

TEST_P(DateCheckTest, ColumnOneKeepsOnlyMonthFirstDates)
{
    frmSchedule* w = open();
    layOut(w, "01/01/06", "2");
    const QString stored = GetParam().stored;
    // Each case runs under a US and a German default locale, so the month-first form that is kept
    // must not depend on the locale.
    for (const char* locale : {"en_US", "de_DE"}) {
        QLocale::setDefault(QLocale(locale));
        if (stored.isEmpty())
            msgBox.expect("Format date as mm/dd/yy (06/12/05)", vbOK, "Quirevale");
        type(w->fpSchedule, 1, 20, GetParam().typed);
        msgBox.verify();
        EXPECT_EQ(text(w, 1, 20), stored) << locale;
        // A valid date goes back into the cell before the next locale, so each run starts from the
        // same cell.
        put(w, 1, 20, "01/08/06");
    }
    // Restores the C locale so later tests start from the default again.
    QLocale::setDefault(QLocale::c());
}

// One-digit months and days are padded, and four-digit years are cut to two. A month above 12,
// dots, a word, an impossible day and an empty text are all refused.
INSTANTIATE_TEST_SUITE_P(Typed, DateCheckTest,
                         ::testing::Values(TypedDate{"6/12/2005", "06/12/05"}, TypedDate{"06/12/05", "06/12/05"},
                                           TypedDate{"12/6/05", "12/06/05"}, TypedDate{"13/06/05", ""},
                                           TypedDate{"12.06.2005", ""}, TypedDate{"Easter", ""},
                                           TypedDate{"02/30/06", ""}, TypedDate{"", ""}));

TEST_F(ScheduleEditTest, TheTitleCellTakesAnyTextWhileTheHeaderCellsTakeOnlyDates)
{
    frmSchedule* w = open();
    layOut(w, "01/01/06", "2");
    struct Typed {
        int row;
        const char* text;
        bool kept;
    };
    // Row 1 is the title and keeps any text, even an empty one. Rows 3 and 19 are header rows:
    // there a text that is not a date is refused and the cell is emptied.
    for (const Typed& t : {Typed{1, "Easter Schedule", true}, Typed{1, "", true}, Typed{3, "Week", false},
                           Typed{19, "Date 2", false}}) {
        SCOPED_TRACE(t.row);
        if (!t.kept)
            msgBox.expect("Format date as mm/dd/yy (06/12/05)");
        type(w->fpSchedule, 1, t.row, t.text);
        msgBox.verify();
        EXPECT_EQ(text(w, 1, t.row), t.kept ? t.text : "");
    }
    // Other columns pass unchanged.
    type(w->fpSchedule, 2, 5, "13/13/13");
    EXPECT_EQ(text(w, 2, 5), "13/13/13");
}

TEST_F(ScheduleEditTest, DeleteClosesTheGapOfTheWeekAndNeverFillsAHeaderRow)
{
    frmSchedule* w = open();
    layOut(w, "01/01/06", "3");
    const QStringList week2 = {"A:1", "B:2", "C:3", "D:4"};
    pick(w, 20, week2);
    put(w, colTeam, 34, "Z:last");
    put(w, colTeam, 36, "Next:week");
    // Week 2 spans rows 20 to 34, with the next header on row 35. Deleting row 20 moves rows 21 to
    // 34 up by one and empties row 34, so Z:last lands on 33 while rows 35 and 36 stay put.
    menu(w, colTeam, 20, w->mnuDelete);
    EXPECT_EQ(team(w, 20, 35), picks({"B:2", "C:3", "D:4", "", "", "", "", "", "", "", "", "", "", "Z:last", "", "Personell"}, 16));
    EXPECT_EQ(text(w, colTeam, 36), "Next:week");
    // The last row of the week is emptied, the next week's header stays.
    menu(w, colTeam, 34, w->mnuDelete);
    EXPECT_EQ(text(w, colTeam, 35), "Personell");
    // Outside column 4 it only empties the cell.
    put(w, colNotes, 21, "note");
    put(w, colNotes, 22, "below");
    menu(w, colNotes, 21, w->mnuDelete);
    EXPECT_TRUE(text(w, colNotes, 21).isEmpty());
    EXPECT_EQ(text(w, colNotes, 22), "below");
}

TEST_F(ScheduleEditTest, ALabelDeletedLeavesThatWeekWithoutMovesOnly)
{
    frmSchedule* w = open();
    layOut(w, "01/01/06", "3");
    pick(w, 20, {"A:1", "B:2"});
    pick(w, 36, {"C:3", "D:4"});
    // Once header row 19 loses its column 4 text, the second week no longer shifts on Insert
    // Player or Delete. The third week, still headed on row 35, shifts as usual.
    menu(w, colTeam, 19, w->mnuDelete);
    EXPECT_TRUE(text(w, colTeam, 19).isEmpty());
    menu(w, colTeam, 20, w->mnuInsertPlayer);
    EXPECT_EQ(team(w, 20, 21), (QStringList{"A:1", "B:2"})) << "no header of this week: nothing moves";
    // Delete in that week only empties the cell.
    menu(w, colTeam, 20, w->mnuDelete);
    EXPECT_EQ(team(w, 20, 21), (QStringList{"", "B:2"}));
    menu(w, colTeam, 36, w->mnuInsertPlayer);
    EXPECT_EQ(team(w, 36, 38), (QStringList{"", "C:3", "D:4"}));
}

TEST_F(ScheduleEditTest, InsertPlayerOpensAGapAndMovesTheWeeksLaterPicksDown)
{
    frmSchedule* w = open();
    layOut(w, "01/01/06", "2");
    pick(w, 4, {"A:1", "B:2", "C:3"});
    // Inserting at row 5 moves the picks below it down by one inside week 1 (rows 4 to 18),
    // leaving row 5 empty and header row 19 untouched.
    menu(w, colTeam, 5, w->mnuInsertPlayer);
    EXPECT_EQ(team(w, 4, 19), picks({"A:1", "", "B:2", "C:3", "", "", "", "", "", "", "", "", "", "", "", "Personell"}, 16));
    // On a header row's column 4 nothing moves.
    menu(w, colTeam, 19, w->mnuInsertPlayer);
    EXPECT_EQ(team(w, 4, 7), (QStringList{"A:1", "", "B:2", "C:3"}));
    // Outside column 4 nothing happens.
    menu(w, colNotes, 4, w->mnuInsertPlayer);
    EXPECT_EQ(team(w, 4, 5), (QStringList{"A:1", ""}));
}

TEST_F(ScheduleEditTest, InsertPlayerRefusesToLoseAPick)
{
    frmSchedule* w = open();
    layOut(w, "01/01/06", "2");
    QStringList full;
    for (int i = 1; i <= 15; ++i)
        full << QString("R:%1").arg(i);
    // Fifteen picks fill rows 4 to 18, the whole first week, so any insert would push R:15 out of
    // the week.
    pick(w, 4, full);
    const QStringList before = allTexts(*w->fpSchedule);
    msgBox.expect("last player row of this week is taken");
    menu(w, colTeam, 4, w->mnuInsertPlayer);
    EXPECT_EQ(allTexts(*w->fpSchedule), before);

    // First and last rows only: still the last pick would go.
    w->fpSchedule->clearRange(4, 5, 4, 17);
    msgBox.expect("last player row of this week is taken");
    menu(w, colTeam, 4, w->mnuInsertPlayer);
    EXPECT_EQ(text(w, colTeam, 4), "R:1");
    EXPECT_EQ(text(w, colTeam, 18), "R:15");
}

TEST_F(ScheduleEditTest, AfterTheLastWeekTheLastPickMovesBelowWhereFinalizingReadsIt)
{
    frmSchedule* w = open();
    layOut(w, "01/01/06", "2");
    pick(w, 20, {"A:1"});
    put(w, colTeam, 34, "Z:last");
    // With two weeks there is no header on row 35, so the insert at row 20 pushes Z:last from 34
    // down to 35, below the week.
    menu(w, colTeam, 20, w->mnuInsertPlayer);
    EXPECT_EQ(text(w, colTeam, 21), "A:1");
    EXPECT_EQ(text(w, colTeam, 35), "Z:last");
    // Once the row below holds that pick, a further insert would overwrite it,
    // with the week's empty last row as with a pick; the refusal names that pick.
    const QString belowTheWeek = "A player moved below this week by an earlier insert would be overwritten, so no "
                                 "player can be inserted. Delete a player of this week first.";
    // The refusal is the same whether the week's last row is empty or holds a pick, because row 35
    // is already taken.
    for (const char* lastRow : {"", "Y:next"}) {
        SCOPED_TRACE(lastRow);
        put(w, colTeam, 34, lastRow);
        const QStringList moved = allTexts(*w->fpSchedule);
        msgBox.expect(belowTheWeek, vbOK, "Quirevale");
        menu(w, colTeam, 20, w->mnuInsertPlayer);
        EXPECT_EQ(msgBox.shown().back().prompt, belowTheWeek);
        EXPECT_EQ(msgBox.shown().back().icon(), vbInformation);
        EXPECT_EQ(allTexts(*w->fpSchedule), moved);
    }
    // Delete pulls the pick below the week back into it.
    menu(w, colTeam, 21, w->mnuDelete);
    EXPECT_EQ(team(w, 33, 35), (QStringList{"Y:next", "Z:last", ""}));
}

TEST_F(ScheduleEditTest, InsertWeekAddsAnEmptyBlockAboveAHeaderRow)
{
    frmSchedule* w = open();
    layOut(w, "01/01/06", "5");
    put(w, colTeam, 36, "C:3");
    const QString title = text(w, 1, 1);
    // Any column of header row 35 will do. The new block takes rows 35 to 50, and the old third
    // week moves down to start on row 51.
    menu(w, 3, 35, w->mnuInsertWeek);
    const fpSpread& g = *w->fpSchedule;
    // The title is left as it was, even though the schedule now has six weeks.
    EXPECT_EQ(text(w, 1, 1), title);
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(g.text(c, 35), g.text(c, 3));
        EXPECT_TRUE(g.bold(c, 35));
        EXPECT_EQ(g.backColor(c, 35), qRgb(238, 232, 216));
        EXPECT_TRUE(g.look(c, 35).borders & grid::BorderTop);
    }
    // The column separators are drawn on the new rows 35 to 51 as well.
    for (int r = 35; r <= 51; ++r)
        for (int c = 1; c <= 3; ++c)
            EXPECT_TRUE(g.look(c, r).borders & grid::BorderRight) << c << "," << r;
    for (int r = 36; r <= 50; ++r)
        for (int c = 1; c <= 4; ++c)
            EXPECT_TRUE(g.text(c, r).isEmpty()) << c << "," << r;
    // Every later week keeps its block position: six weeks, the new one third.
    const QStringList dates = {"01/01/06", "01/08/06", "", "01/15/06", "01/22/06", "01/29/06"};
    // The inserted week has an empty date; each week after it keeps its date, one block lower.
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(g.text(1, WeekHeaderRow(k)), "Date") << k;
        EXPECT_EQ(g.text(1, dateRow(k)), dates[k]) << k;
    }
    // C:3 moves one block of 16 rows, from 36 to 52.
    EXPECT_EQ(text(w, colTeam, 52), "C:3");
    EXPECT_EQ(g.maxRows(), 500);
}

TEST_F(ScheduleEditTest, InsertWeekOnAFullGridGrowsItSoNothingIsLost)
{
    frmSchedule* w = open();
    layOut(w, "01/01/06", "31");
    put(w, colNotes, 498, "last note");
    // 31 weeks end on row 498 of 500, so inserting a block at row 3 grows the grid by 16 rows to
    // 516. The note moves from 498 to 514, and the last date moves from 484 to 500.
    menu(w, 1, 3, w->mnuInsertWeek);
    EXPECT_EQ(w->fpSchedule->maxRows(), 516);
    EXPECT_EQ(text(w, colNotes, 514), "last note");
    EXPECT_EQ(text(w, 1, 500), "07/30/06");
}

TEST_F(ScheduleEditTest, InsertWeekWantsAHeaderRow)
{
    frmSchedule* w = open();
    layOut(w, "01/01/06", "2");
    const QStringList before = allTexts(*w->fpSchedule);
    msgBox.expect("Please select a row where the first column name is 'Date'");
    // Row 4 is a date row, not a header row, so the insert is refused and no text changes.
    menu(w, 1, 4, w->mnuInsertWeek);
    EXPECT_EQ(allTexts(*w->fpSchedule), before);
}

}  // namespace
