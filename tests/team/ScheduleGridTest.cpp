/*
 * Checks how New lays out the schedule grid, how Clear takes the layout away, and how week lists
 * and titles are filled from the database. The fixture's layOut types a start date and a week
 * count into fpPickDate and presses New. The tests then read fpSchedule's texts, formats and combo
 * lists by column and row, finding block positions through WeekHeaderRow, dateRow and lastWeekRow.
 * StaleTitlesTest builds and saves a laid-out GridModel directly. It then shows that grid by
 * Refresh, Load Past or start-up, checking that each route rewrites column 3 the same way.
 */
#include "platform/grid/SnapshotFile.h"
#include "team/WeekLists.h"
#include "ScheduleFixture.h"

#include <QPushButton>

using namespace ScheduleLayout;

namespace {

// Texts of the column heads and of every week's header row, for columns 1 to 4 in order.
const QStringList headerTexts = {"Date", "Rehearsal Notes", "Set List", "Personell"};

class ScheduleGridTest : public ScheduleFixture {};

// True when the cell's format includes the given border edge.
bool hasEdge(const fpSpread& grid, int col, int row, int edge)
{
    return (grid.look(col, row).borders & edge) != 0;
}

TEST_F(ScheduleGridTest, MainWindowButtonOpensTheWindowWithTheDesignedGridHidden)
{
    mdi().show();
    EXPECT_TRUE(mdi().cmdScheduling->isEnabled());
    mdi().cmdScheduling_Click();
    frmSchedule* w = WindowRegistry::instance().find<frmSchedule>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isShown());
    EXPECT_EQ(w->windowTitle(), "Scheduling");
    // The grid starts hidden, with its 4 columns and 500 rows already designed.
    EXPECT_FALSE(!w->fpSchedule->isHidden());
    EXPECT_EQ(w->fpSchedule->maxCols(), 4);
    EXPECT_EQ(w->fpSchedule->maxRows(), 500);
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(w->fpSchedule->text(c, 0), headerTexts[c - 1]);
    EXPECT_EQ(w->fpPickDate->text(1, 0), "Start Date");
    EXPECT_EQ(w->fpPickDate->text(2, 0), "# Weeks");
    EXPECT_EQ(w->fpPickDate->cellType(1, 1), grid::CellType::Date);
    EXPECT_EQ(w->fpPickDate->cellType(2, 1), grid::CellType::Number);
}

TEST_F(ScheduleGridTest, NewLaysOutTitleHeadersDatesAndLines)
{
    frmSchedule* w = open();
    layOut(w, "01/01/06", "3");
    const fpSpread& g = *w->fpSchedule;
    EXPECT_TRUE(!g.isHidden());
    EXPECT_EQ(g.text(1, 1), "Schedule For: 01/01/06 to 01/15/06");
    int cols = 0, rows = 0;
    ASSERT_TRUE(g.getCellSpan(1, 1, nullptr, nullptr, &cols, &rows));
    EXPECT_EQ(cols, 4);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(g.alignment(1, 1), grid::HAlign::Center);
    EXPECT_EQ(g.look(1, 1).fontSize, 14);
    EXPECT_TRUE(g.bold(1, 1));
    // allTexts runs row by row, 4 texts per row, so mid(4, 4) is row 2.
    EXPECT_TRUE(allTexts(g).mid(4, 4).join("").isEmpty()) << "row 2 stays empty";

    const QStringList dates = {"01/01/06", "01/08/06", "01/15/06"};
    for (int k = 0; k < 3; ++k) {
        const int header = WeekHeaderRow(k);
        for (int c = 1; c <= 4; ++c) {
            EXPECT_EQ(g.text(c, header), headerTexts[c - 1]) << header;
            EXPECT_TRUE(g.bold(c, header));
            EXPECT_EQ(g.backColor(c, header), qRgb(238, 232, 216));
        }
        EXPECT_EQ(g.text(1, dateRow(k)), dates[k]);
        for (int r = dateRow(k) + 1; r <= lastWeekRow(k); ++r)
            EXPECT_TRUE(g.text(1, r).isEmpty()) << r;
    }
    EXPECT_TRUE(g.text(1, WeekHeaderRow(3)).isEmpty()) << "no header row after the last week";
    EXPECT_TRUE(g.text(4, WeekHeaderRow(3)).isEmpty());
    // The last text in the grid is the third week's date on row 36.
    EXPECT_EQ(g.lastDataRow(), 36);

    // Every header row is underlined: the first by the top edge of row 4, the others by their own bottom edge.
    for (int c = 1; c <= 4; ++c) {
        EXPECT_TRUE(hasEdge(g, c, 4, grid::BorderTop));
        EXPECT_TRUE(hasEdge(g, c, 19, grid::BorderBottom));
        EXPECT_TRUE(hasEdge(g, c, 35, grid::BorderBottom));
        EXPECT_FALSE(hasEdge(g, c, 51, grid::BorderBottom));
    }
    // The column separators stand on every row.
    for (int r : {1, 2, 40, 500}) {
        EXPECT_TRUE(hasEdge(g, 1, r, grid::BorderRight)) << r;
        EXPECT_TRUE(hasEdge(g, 3, r, grid::BorderLeft)) << r;
        EXPECT_TRUE(hasEdge(g, 4, r, grid::BorderLeft)) << r;
    }
    // Widths of columns 1 to 4 after New.
    const double widths[] = {8, 31, 26.87, 18.37};
    for (int c = 1; c <= 4; ++c)
        EXPECT_DOUBLE_EQ(g.colWidth(c), widths[c - 1]);
}

TEST_F(ScheduleGridTest, OneWeekAndThirtyOneWeeks)
{
    frmSchedule* w = open();
    layOut(w, "01/01/06", "1");
    // With one week the end date equals the start date, and row 19 gets no header.
    EXPECT_EQ(text(w, 1, 1), "Schedule For: 01/01/06 to 01/01/06");
    EXPECT_EQ(text(w, 4, 3), "Personell");
    EXPECT_TRUE(text(w, 4, 19).isEmpty());
    EXPECT_EQ(w->fpSchedule->lastDataRow(), 4);

    // With 31 weeks the last header is at 3 + 30 * 16 = 483, its date 30 weeks after 01/01/06 is
    // on 484, and its rows end at 498, inside the 500 rows.
    layOut(w, "01/01/06", "31");
    EXPECT_EQ(text(w, 1, 1), "Schedule For: 01/01/06 to 07/30/06");
    EXPECT_EQ(text(w, 4, 483), "Personell");
    EXPECT_EQ(text(w, 1, 484), "07/30/06");
    EXPECT_TRUE(text(w, 4, 499).isEmpty());
    EXPECT_EQ(w->fpSchedule->maxRows(), 500);
    // Row 498 belongs to the last week, so it offers the same list as that week's date row.
    EXPECT_EQ(w->fpSchedule->comboItems(4, 498), w->fpSchedule->comboItems(4, 484));
}

TEST_F(ScheduleGridTest, NewOnALaidOutScheduleReplacesItAndLeavesOldFormatsBelow)
{
    frmSchedule* w = open();
    layOut(w, "01/01/06", "5");
    put(w, 2, 70, "old note");
    layOut(w, "03/05/06", "2");
    EXPECT_EQ(text(w, 1, 1), "Schedule For: 03/05/06 to 03/12/06");
    EXPECT_EQ(text(w, 1, 4), "03/05/06");
    EXPECT_EQ(text(w, 1, 20), "03/12/06");
    // lastDataRow of 20 shows that the old note on row 70 went with the first layout, and only the
    // title span is left.
    EXPECT_EQ(w->fpSchedule->lastDataRow(), 20);
    EXPECT_EQ(w->fpSchedule->grid().addressed().spans().size(), 1u);
    // The old fourth week's header keeps its colour, without text.
    EXPECT_TRUE(text(w, 1, 51).isEmpty());
    EXPECT_EQ(w->fpSchedule->backColor(1, 51), qRgb(238, 232, 216));
}

TEST_F(ScheduleGridTest, NewWithAnyWeekdayLaysOutWeeksOnThatWeekday)
{
    frmSchedule* w = open();
    layOut(w, "03/04/26", "2");  // a Wednesday
    EXPECT_EQ(text(w, 1, 4), "03/04/26");
    // Weeks are seven days apart from whatever weekday the start date falls on.
    EXPECT_EQ(text(w, 1, 20), "03/11/26");
}

TEST_F(ScheduleGridTest, ClearThenNewLooksAsTheFirstNew)
{
    frmSchedule* w = open();
    layOut(w, "01/01/06", "4");
    const QStringList first = allTexts(*w->fpSchedule);
    // Texts and formats of the first 80 rows, kept to compare after Clear and a second New.
    std::vector<grid::CellFormat> looks;
    for (int r = 1; r <= 80; ++r)
        for (int c = 1; c <= 4; ++c)
            looks.push_back(w->fpSchedule->look(c, r));

    w->cmdClearSched_Click();
    // Clear hides the grid and leaves no layout behind.
    EXPECT_FALSE(!w->fpSchedule->isHidden());
    EXPECT_EQ(w->fpSchedule->lastDataRow(), 0);
    EXPECT_FALSE(isLaidOut(w->fpSchedule->grid()));
    // The three top rows went: the second week's header row moved up from 19 to 16.
    EXPECT_EQ(w->fpSchedule->backColor(1, 16), qRgb(238, 232, 216));

    layOut(w, "01/01/06", "4");
    // The second layout reproduces every text of the first.
    EXPECT_EQ(allTexts(*w->fpSchedule), first);
    size_t i = 0;
    for (int r = 1; r <= 80; ++r)
        for (int c = 1; c <= 4; ++c)
            EXPECT_TRUE(w->fpSchedule->look(c, r) == looks[i++]) << c << "," << r;
}

TEST_F(ScheduleGridTest, ClearOnAGridNeverLaidOutOnlyEmptiesAndHides)
{
    frmSchedule* w = open();
    w->fpSchedule->setVisible(true);
    put(w, 2, 2, "typed");
    put(w, 1, 3, "kept row");
    // Nothing was laid out, so Clear removes no rows and the grid keeps its 500.
    w->cmdClearSched_Click();
    EXPECT_EQ(w->fpSchedule->lastDataRow(), 0);
    EXPECT_FALSE(!w->fpSchedule->isHidden());
    EXPECT_EQ(w->fpSchedule->maxRows(), 500);
}

struct BadStart {
    const char* start;
    const char* weeks;
    const char* message;
};

void PrintTo(const BadStart& c, std::ostream* os)
{
    *os << "start \"" << c.start << "\", weeks \"" << c.weeks << "\": \"" << c.message << '"';
}

class NewRefusesTest : public ScheduleGridTest, public ::testing::WithParamInterface<BadStart> {};

TEST_P(NewRefusesTest, WithAMessageAndTheScheduleUnchanged)
{
    frmSchedule* w = open();
    layOut(w, "01/01/06", "2");
    put(w, 4, 5, "Piano:Ann Lee");
    const QStringList before = allTexts(*w->fpSchedule);
    w->fpSchedule->setVisible(false);  // "New" shows it before it checks

    msgBox.expect(GetParam().message, vbOK);
    layOut(w, GetParam().start, GetParam().weeks);
    msgBox.verify();
    // A refused New leaves every text as it was, and the grid is shown again.
    EXPECT_EQ(allTexts(*w->fpSchedule), before);
    EXPECT_TRUE(!w->fpSchedule->isHidden());
}

// An empty start or an empty count asks for both. A count outside 1 to 31 is refused, including
// zero and negative counts.
INSTANTIATE_TEST_SUITE_P(
    StartGrid, NewRefusesTest,
    ::testing::Values(BadStart{"", "3", "Please select the starting date and the number of weeks to the left."},
                      BadStart{"01/01/06", "", "Please select the starting date and the number of weeks to the left."},
                      BadStart{"01/01/06", "0", "from 1 to 31 weeks"},
                      BadStart{"01/01/06", "32", "from 1 to 31 weeks"},
                      BadStart{"01/01/06", "-2", "from 1 to 31 weeks"}));

// ---- Week lists

TEST_F(ScheduleGridTest, WeekListsOfferAvailablePeopleSortedWithTabsAndTitles)
{
    // Ann has two roles; Bob's second role repeats his first; Cid is excluded; Dee's vDays holds
    // 01/08/06 and 02/05/06.
    addPerson({"Ann", "Lee", "Vocals", "piano", "", "", "0"});
    addPerson({"Bob", "O'Neil", "Guitar", "Guitar", "", "", "0"});
    addPerson({"Cid", "Moe", "Bass", "", "", "", "1"});
    addPerson({"Dee", "Ray", "Drums", "", "", "01/08/06:02/05/06", "0"});
    frmSchedule* w = open();
    layOut(w, "01/01/06", "3");
    const fpSpread& g = *w->fpSchedule;

    // Each entry is role:first last, one for every non-empty role, sorted without regard to case
    // and followed by a tab. A repeated role appears twice, and Dee is left out of week 2 only.
    const QString week1 = "Drums:Dee Ray\tGuitar:Bob O'Neil\tGuitar:Bob O'Neil\tpiano:Ann Lee\tVocals:Ann Lee\t";
    const QString week2 = "Guitar:Bob O'Neil\tGuitar:Bob O'Neil\tpiano:Ann Lee\tVocals:Ann Lee\t";
    for (int r = 4; r <= 18; ++r) {
        EXPECT_EQ(g.cellType(4, r), grid::CellType::Combo) << r;
        EXPECT_EQ(g.comboItems(4, r), week1) << r;
        // The drop-down holds as many rows as there are entries, here 5.
        EXPECT_EQ(g.look(4, r).comboMaxDrop, 5);
    }
    // The lists built when the window opened moved down with the rows "New" inserts; no header row keeps one.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(g.cellType(4, WeekHeaderRow(k)), grid::CellType::Plain) << WeekHeaderRow(k);
    EXPECT_EQ(g.comboItems(4, 20), week2);
    EXPECT_EQ(g.comboItems(4, 36), week1);
    // Positions without a week offer only the people without vacation dates.
    EXPECT_EQ(g.comboItems(4, 52), week2);
    EXPECT_EQ(g.comboItems(4, 484), week2);
}

TEST_F(ScheduleGridTest, AvailabilityKeepsItsMeaning)
{
    struct Case {
        const char* date;
        const char* vDays;
        const char* exclude;
        bool offered;
    };
    // A person is offered when the date does not occur in vDays and excludeScheduling is exactly
    // "0". Both " 0" and an empty value count as excluded.
    const Case cases[] = {
        {"01/08/06", "01/08/06:02/05/06", "0", false},
        {"02/05/06", "01/08/06:02/05/06", "0", false},
        {"01/15/06", "01/08/06:02/05/06", "0", true},
        {"", "01/08/06", "0", false},  // an empty date occurs within every non-empty vDays
        {"", "", "0", true},
        {"01/15/06", "", "1", false},
        {"01/15/06", "", " 0", false},
        {"01/15/06", "", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WeekLists::isAvailable(c.date, c.vDays, c.exclude), c.offered)
            << c.date << " in '" << c.vDays << "' exclude '" << c.exclude << "'";
}

TEST_F(ScheduleGridTest, MaximumDropIsTheEntryCountUpTo25)
{
    frmSchedule* w = open();
    // Pairs of entry count and expected drop: the drop follows the count but stops at 25.
    const std::pair<int, int> steps[] = {{0, 0}, {24, 24}, {30, 25}};
    int people = 0;
    for (auto [entries, drop] : steps) {
        for (; people < entries; ++people)
            addPerson({QString("P%1").arg(people), "X", "Keys"});
        // Each New rebuilds the lists from all people added so far, since people keeps counting
        // across steps.
        layOut(w, "01/01/06", "1");
        if (entries > 0) {  // an empty list shows no items however many rows the drop-down could hold
            EXPECT_EQ(w->fpSchedule->look(4, 4).comboMaxDrop, drop) << entries;
        }
        EXPECT_EQ(w->fpSchedule->comboItems(4, 4).count('\t'), entries);
    }
}

TEST_F(ScheduleGridTest, TitlesFillTheWeekInRecordedOrderAndNoFurther)
{
    for (const char* t : {"Zion", "Amazing Grace", "It's Well"})
        addPlay(t, "01/08/06");
    for (int i = 1; i <= 17; ++i)
        addPlay(QString("Song %1").arg(i), "01/15/06");
    // Titles go to a week only on an exact date match, so 01/09/06 lands in no week.
    addPlay("Other day", "01/09/06");
    frmSchedule* w = open();
    layOut(w, "01/01/06", "3");
    EXPECT_EQ(text(w, 3, 20), "Zion");
    EXPECT_EQ(text(w, 3, 21), "Amazing Grace");
    EXPECT_EQ(text(w, 3, 22), "It's Well");
    EXPECT_TRUE(text(w, 3, 23).isEmpty());
    EXPECT_TRUE(text(w, 3, 4).isEmpty());
    EXPECT_EQ(text(w, 3, 36), "Song 1");
    // Of the seventeen 01/15/06 titles, rows 36 to 50 take the first 15.
    EXPECT_EQ(text(w, 3, 50), "Song 15");
    EXPECT_TRUE(text(w, 3, 51).isEmpty()) << "the 16th title never reaches the row below the week";
}

TEST_F(ScheduleGridTest, RefreshKeepsPicksAndColumnThreeAndOffersNewPeople)
{
    addPerson({"Ann", "Lee", "Piano"});
    frmSchedule* w = open();
    layOut(w, "01/01/06", "2");
    put(w, 4, 4, "Piano:Ann Lee");
    put(w, 3, 10, "a title since removed");
    addPerson({"Bob", "Ray", "Bass"});
    // Refresh rebuilds the column 4 lists from the current people and leaves the texts in columns
    // 3 and 4 alone.
    w->cmdRefresh->click();
    EXPECT_EQ(text(w, 4, 4), "Piano:Ann Lee");
    EXPECT_EQ(text(w, 3, 10), "a title since removed");
    EXPECT_EQ(w->fpSchedule->comboItems(4, 4), "Bass:Bob Ray\tPiano:Ann Lee\t");
}

// The ways a schedule's titles are written anew: Refresh, Load Past and the start-up schedule.
enum class TitlesBy { Refresh, LoadPast, StartUp };

// Names are looked up by the enum's value, so their order must match TitlesBy.
std::string titlesByName(const ::testing::TestParamInfo<TitlesBy>& info)
{
    const char* names[] = {"Refresh", "LoadPast", "StartUp"};
    return names[int(info.param)];
}

void PrintTo(TitlesBy by, std::ostream* os)
{
    *os << titlesByName(::testing::TestParamInfo<TitlesBy>(by, 0));
}

class StaleTitlesTest : public ScheduleGridTest, public ::testing::WithParamInterface<TitlesBy> {
protected:
    // The window with the schedule file shown by the route of the case.
    frmSchedule* showTitlesOf(const QString& file)
    {
        frmSchedule* w = nullptr;
        switch (GetParam()) {
        case TitlesBy::Refresh:
            w = open();
            // The file is loaded straight into the grid, and Refresh then rewrites its titles.
            EXPECT_TRUE(grid::SnapshotFile::load(w->fpSchedule->grid(), file));
            w->cmdRefresh->click();
            break;
        case TitlesBy::LoadPast:
            w = open();
            dialog.choose(file);
            w->cmdLoadSched->click();
            break;
        case TitlesBy::StartUp:
            // These prefs make opening the window load the file.
            exec("UPDATE prefs SET var_value = 'true' WHERE var_name = 'SchedOnStartUp'");
            exec("UPDATE prefs SET var_value = ? WHERE var_name = 'ScedToUse'", {file});
            w = open();
            break;
        }
        return w;
    }
};

TEST_P(StaleTitlesTest, OnlyWeeksWithPlaysLoseTheirOldTitles)
{
    // Saved when 01/01/06 had four songs; its set has since been saved again with two.
    const QStringList oldTitles = {"Amazing Grace", "Be Thou My Vision", "Come Thou Fount", "Doxology"};
    addSongs(oldTitles);
    addSongs({"Zion"});
    grid::GridModel saved;
    designGrid(saved);
    ScheduleLayout::layOut(saved, QDate(2006, 1, 1), 3);
    for (int r = 4; r <= 7; ++r)
        saved.setText(colSetList, r, oldTitles[r - 4]);
    saved.setText(colSetList, 18, "Zion");
    saved.setText(colNotes, 5, "Bring capos");
    saved.setText(colTeam, 4, "Piano:Ann Lee");
    saved.setText(colSetList, 20, "Removed since");  // 01/08/06 has no plays left
    saved.setText(colSetList, 40, "typed by the user");
    const QString file = path("schedules/saved.scd");
    ASSERT_TRUE(grid::SnapshotFile::save(saved, file));
    // 01/01/06 now has plays, 01/08/06 has none, and row 40 in the 01/15/06 week holds a typed
    // text.
    addPlay("New 1", "01/01/06");
    addPlay("New 2", "01/01/06");

    frmSchedule* w = showTitlesOf(file);
    fpSpread expected;
    ASSERT_TRUE(grid::SnapshotFile::load(expected.grid(), file));
    // Only the 01/01/06 week, rows 4 to 18, is emptied and refilled in recorded order. Row 20 and
    // row 40 keep their texts.
    expected.clearRange(colSetList, 4, colSetList, 18);
    expected.setText(colSetList, 4, "New 1");
    expected.setText(colSetList, 5, "New 2");
    EXPECT_EQ(allTexts(*w->fpSchedule), allTexts(expected));
}

TEST_P(StaleTitlesTest, ATypedNoteInAWeekWithPlaysStaysWhileTitlesNoLongerPlayedThereGo)
{
    addSongs({"Amazing Grace", "Be Thou My Vision", "Come Thou Fount", "Doxology"});
    grid::GridModel saved;
    designGrid(saved);
    ScheduleLayout::layOut(saved, QDate(2006, 1, 1), 3);
    saved.setText(colSetList, 4, "Amazing Grace");
    saved.setText(colSetList, 5, "Be Thou My Vision");  // a song of the library
    // Row 6 is no library song and was not played on a shown date, so it stays. Gone Song was
    // played on 01/08/06, so it goes to that week. The lower-case title on row 8 matches no
    // library song and stays.
    saved.setText(colSetList, 6, "Offertory: choir");
    saved.setText(colSetList, 7, "Gone Song");  // no song of the library, played on another date shown
    saved.setText(colSetList, 8, "amazing grace");  // titles compare exactly
    saved.setText(colSetList, 18, "Doxology");
    const QString file = path("schedules/saved.scd");
    ASSERT_TRUE(grid::SnapshotFile::save(saved, file));
    addPlay("Come Thou Fount", "01/01/06");
    addPlay("Gone Song", "01/08/06");

    frmSchedule* w = showTitlesOf(file);
    fpSpread expected;
    ASSERT_TRUE(grid::SnapshotFile::load(expected.grid(), file));
    // Come Thou Fount replaces row 4; the library songs on rows 5 and 18 and Gone Song on row 7
    // are emptied, and Gone Song is written on row 20 for 01/08/06.
    expected.setText(colSetList, 4, "Come Thou Fount");
    for (int r : {5, 7, 18})
        expected.setText(colSetList, r, QString());
    expected.setText(colSetList, 20, "Gone Song");
    EXPECT_EQ(allTexts(*w->fpSchedule), allTexts(expected));
    EXPECT_EQ(text(w, colSetList, 6), "Offertory: choir");
}

// Each stale-titles test runs once per route, named after the route.
INSTANTIATE_TEST_SUITE_P(Titles, StaleTitlesTest,
                         ::testing::Values(TitlesBy::Refresh, TitlesBy::LoadPast, TitlesBy::StartUp), titlesByName);

}  // namespace
