/*
 * Drives the song play history window: the year box, the fpH grid of play counts per song, the
 * twelve-bar month chart, the progress text in the status bar and the year query. The fixture
 * writes songs and plays straight into the database and reads the grid as "title=count", so
 * ordering and counting compare as whole lists. A load counts the plays of the year in the box; a
 * song row click draws that song's plays per month for the year the box shows at that moment.
 * Plain tests check LoadProgress rounding, MonthChart geometry, and that the year condition is
 * read through the played_on_service_day index.
 */
#include "common/LoadProgress.h"
#include "common/PlayDateRange.h"
#include "platform/grid/fpSpread.h"
#include "platform/ui/StatusLine.h"
#include "sets/MonthChart.h"
#include "sets/frmHistory.h"
#include "shell/Module1.h"
#include "shell/WindowRegistry.h"
#include "support/ProgramFolderFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

class HistoryTest : public ProgramFolderFixture {
protected:
    qint64 addSong(const QString& title)
    {
        exec("INSERT INTO songs (title) VALUES (?)", {title});
        // Reads the new ID as MAX(ID) after the insert, so each insert must take a higher ID than
        // any before.
        return scalar("SELECT MAX(ID) FROM songs").toLongLong();
    }
    void addPlays(qint64 id, const QStringList& dates)
    {
        for (const QString& d : dates)
            exec("INSERT INTO played_on (title, played_date, songID) VALUES ('x', ?, ?)", {d, id});
    }

    frmHistory* open()
    {
        frmHistory* w = WindowRegistry::instance().open<frmHistory>();
        w->showChild();
        return w;
    }
    static void chooseYear(frmHistory* w, const QString& year)
    {
        // findText gives -1 for a year the box does not offer, which clears the selection, and the
        // ASSERT then stops the helper.
        w->cmbYear->setCurrentIndex(w->cmbYear->findText(year));
        ASSERT_EQ(w->cmbYear->currentText(), year);
    }
    static void load(frmHistory* w, const QString& year)
    {
        // Choosing a year alone changes nothing on screen; the grid follows only a load.
        chooseYear(w, year);
        w->cmdLoadYear_Click();
    }

    // (title, count) of every grid row, in grid order.
    static QStringList rows(frmHistory* w)
    {
        QStringList out;
        // Column 2 holds the title and column 3 the count; hidden column 1 holds the song ID and
        // is left out.
        for (int row = 1; row <= w->fpH->maxRows(); ++row)
            out << w->fpH->text(2, row) + "=" + w->fpH->text(3, row);
        return out;
    }
    // Gives the current row of a title, so a click lands on the right song after a sort has moved
    // the rows.
    static int rowOf(frmHistory* w, const QString& title) { return w->fpH->findInColumn(2, title); }

    // Every bar other than `except` is empty and stands at `top`.
    static void expectEmptyBars(frmHistory* w, int top, int except = -1)
    {
        // Bars are indexed 0 to 11 for the months; the default except of -1 matches no bar, so all
        // twelve are checked.
        for (int i = 0; i < 12; ++i) {
            if (i == except)
                continue;
            EXPECT_EQ(w->chart->bar(i).height(), 0) << "bar " << i;
            EXPECT_EQ(w->chart->bar(i).top(), top) << "bar " << i;
        }
    }
    QString status() { return mdi().SB->simpleText(); }
};

TEST_F(HistoryTest, Opening_OffersTheTenYearsUpToTodayAndLoadsThisYear)
{
    addPlays(addSong("Amazing Grace"), {"02/01/26", "02/08/26", "12/28/25"});
    frmHistory* w = open();
    EXPECT_EQ(w->windowTitle(), "Song Play History");
    QStringList years;
    for (int i = 0; i < w->cmbYear->count(); ++i)
        years << w->cmbYear->itemText(i);
    EXPECT_EQ(years, (QStringList{"2017", "2018", "2019", "2020", "2021", "2022", "2023", "2024", "2025", "2026"}));
    EXPECT_EQ(w->cmbYear->currentText(), "2026");
    // The 12/28/25 play belongs to the previous year, so the song counts 2 for the year loaded on
    // opening.
    EXPECT_EQ(rows(w), QStringList{"Amazing Grace=2"});
    EXPECT_TRUE(w->fpH->colHidden(1));
    EXPECT_EQ(w->fpH->text(2, 0), "Song Name");
    EXPECT_EQ(w->fpH->text(3, 0), "# Times Played");
    // Empty bars left by a load stand at 2930; empty bars around a drawn song stand at 3065, as
    // the song click test shows.
    expectEmptyBars(w, 2930);
}

TEST_F(HistoryTest, SongHistoryButton_IsEnabledAndOpensTheWindowOnce)
{
    mdi().show();
    ASSERT_TRUE(mdi().cmdHistory->isEnabled());
    mdi().cmdHistory_Click();
    frmHistory* first = WindowRegistry::instance().find<frmHistory>();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isShown());
    mdi().cmdHistory_Click();
    // The second click returns the window already open instead of making another.
    EXPECT_EQ(WindowRegistry::instance().find<frmHistory>(), first);
}

TEST_F(HistoryTest, Load_CountsEachSongsPlaysOfTheYearReadAsDatesInTitleOrder)
{
    // Added out of title order.
    addPlays(addSong("bright Morning"), {"01/04/26"});
    addPlays(addSong("Échos d'Été"), {"06/01/24"});
    // Stored texts of other forms are read by the date helper; a text that is
    // not a date belongs to no year (its characters 7 and 8 say nothing).
    addPlays(addSong("Crown Him"), {"3/9/24", "03/02/2024", "02/30/24", "13/01/24", "", "xx/xx/24", "04/01/24 "});
    addPlays(addSong("Amazing Grace"), {"03/02/24", "03/16/24", "05/01/23", "12/31/24"});
    // None of these count for 2024: 01/01/1924 is read as the year 1924, not cut down to its last
    // two digits.
    addPlays(addSong("Dawn"), {"12/31/23", "01/01/25", "01/01/1924"});
    addSong("Never Played");
    frmHistory* w = open();
    load(w, "2024");
    EXPECT_EQ(rows(w), (QStringList{"Amazing Grace=3", "Crown Him=3", "Échos d'Été=1"}));
    for (int row = 1; row <= w->fpH->maxRows(); ++row)
        EXPECT_EQ(w->fpH->text(1, row), scalar("SELECT ID FROM songs WHERE title = ?", {w->fpH->text(2, row)}));
}

TEST_F(HistoryTest, Load_PassesOverPlaysOfDeletedSongsAndAYearWithoutPlaysKeepsTheHeaders)
{
    const qint64 gone = addSong("Gone");
    addPlays(gone, {"03/01/26"});
    exec("DELETE FROM songs WHERE ID = ?", {gone});
    addPlays(addSong("Stays"), {"03/01/25"});
    frmHistory* w = open();
    // The only play for this year belongs to a deleted song, so the grid is empty but keeps its
    // two headers.
    EXPECT_EQ(w->fpH->maxRows(), 0);
    EXPECT_EQ(w->fpH->text(2, 0), "Song Name");
    EXPECT_EQ(w->fpH->text(3, 0), "# Times Played");
    load(w, "2025");
    EXPECT_EQ(rows(w), QStringList{"Stays=1"});
}

TEST_F(HistoryTest, SongClick_DrawsThatSongsPlaysPerMonthOfTheYearInTheBox)
{
    addPlays(addSong("Amazing Grace"), {"03/02/24", "03/16/24", "05/01/23", "not a date"});
    frmHistory* w = open();
    load(w, "2024");
    ASSERT_EQ(rows(w), QStringList{"Amazing Grace=2"});

    w->fpH_Click(2, 1);
    EXPECT_EQ(w->lblSongTit->text(), "Amazing Grace For 2024");
    // Two plays in March, bar index 2: 2 × 225 = 450 high, with its top at 3065 − 450 = 2615.
    EXPECT_EQ(w->chart->bar(2), QRect(1875, 2615, 660, 450));
    expectEmptyBars(w, 3065, 2);

    // The chart follows the box as it reads at the click, not the year loaded.
    chooseYear(w, "2023");
    w->fpH_Click(2, 1);
    EXPECT_EQ(w->lblSongTit->text(), "Amazing Grace For 2023");
    // With 2023 in the box, the single May play gives bar 4 a height of 225 and a top of 3065 −
    // 225 = 2840.
    EXPECT_EQ(w->chart->bar(4), QRect(3330, 2840, 660, 225));
    expectEmptyBars(w, 3065, 4);

    w->cmdLoadYear_Click();
    // A load clears the chart back to empty bars standing at 2930.
    expectEmptyBars(w, 2930);
}

TEST_F(HistoryTest, HeaderClicks_SortTheCountAsANumberAndAlternateAcrossReloads)
{
    const qint64 a = addSong("A");
    const qint64 b = addSong("B");
    const qint64 c = addSong("C");
    QStringList ten, nine;
    for (int d = 1; d <= 10; ++d)
        ten << QString("01/%1/26").arg(d, 2, 10, QChar('0'));
    // A takes ten January dates, C the first nine, so the counts 10, 9 and 2 sort differently as
    // numbers and as text.
    nine = ten.mid(0, 9);
    addPlays(a, ten);
    addPlays(b, {"02/01/26", "02/08/26"});
    addPlays(c, nine);
    frmHistory* w = open();
    ASSERT_EQ(rows(w), (QStringList{"A=10", "B=2", "C=9"}));

    w->fpH_Click(3, 0);
    // Sorted as a number, 10 comes after 9; sorted as text, "10" would come before "2".
    EXPECT_EQ(rows(w), (QStringList{"B=2", "C=9", "A=10"}));
    w->fpH_Click(3, 0);
    EXPECT_EQ(rows(w), (QStringList{"A=10", "C=9", "B=2"}));
    // The song under a click is the song of the row as sorted.
    w->fpH_Click(2, rowOf(w, "B"));
    EXPECT_EQ(w->lblSongTit->text(), "B For 2026");
    // B's two plays fall in February, so bar 1 is 2 × 225 = 450 high.
    EXPECT_EQ(w->chart->bar(1).height(), 450);

    w->cmdLoadYear_Click();
    EXPECT_EQ(rows(w), (QStringList{"A=10", "B=2", "C=9"})) << "a load lists in title order";
    w->fpH_Click(3, 0);
    EXPECT_EQ(rows(w), (QStringList{"B=2", "C=9", "A=10"})) << "descending before the load, so ascending now";
}

TEST_F(HistoryTest, Load_EndsOnTheLastProgressTextBelowHundredAndAnEmptyLibraryWritesNone)
{
    mdi().SB->setSimpleText("before");
    frmHistory* w = open();
    // With no songs, opening loads nothing and the status text is left as it was.
    EXPECT_EQ(status(), "before");
    for (const char* title : {"One", "Two", "Three"})
        addSong(title);
    w->cmdLoadYear_Click();
    // Three songs give the texts 25, 50 and 75 percent, and the load leaves the last one standing.
    EXPECT_EQ(status(), "Loading.... 75% Complete");
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
}

TEST(HistoryProgress, DividesByOneMoreThanTheSongsAndRoundsHalvesToEven)
{
    const auto texts = [](int songs) {
        // The total is songs + 1, so the last step is songs / (songs + 1) and never reaches 100%;
        // with 3 songs: 1/4, 2/4, 3/4.
        LoadProgress progress(QStringLiteral("Loading.... "), songs + 1);
        QStringList out;
        for (int k = 1; k <= songs; ++k)
            if (progress.step(k))
                out << progress.text();
        return out;
    };
    EXPECT_EQ(texts(3), (QStringList{"Loading.... 25% Complete", "Loading.... 50% Complete",
                                     "Loading.... 75% Complete"}));
    // 12.5 -> 12, 37.5 -> 38, 62.5 -> 62, 87.5 -> 88
    EXPECT_EQ(texts(7), (QStringList{"Loading.... 12% Complete", "Loading.... 25% Complete",
                                     "Loading.... 38% Complete", "Loading.... 50% Complete",
                                     "Loading.... 62% Complete", "Loading.... 75% Complete",
                                     "Loading.... 88% Complete"}));
}

struct BarCase {
    int index, plays;
    QRect twips;
};
class MonthChartBars : public ::testing::TestWithParam<BarCase> {};
TEST_P(MonthChartBars, StandOnTheBaseLine225TwipsAPlay)
{
    const BarCase c = GetParam();
    // barFor alone and a chart drawn through showPlays must give the same top and height.
    EXPECT_EQ(MonthChart::barFor(c.index, c.plays), c.twips);
    MonthChart chart;
    std::array<int, 12> plays{};
    plays[size_t(c.index)] = c.plays;
    chart.clearBars(MonthChart::kBaseLine);
    chart.showPlays(plays);
    EXPECT_EQ(chart.bar(c.index).top(), c.twips.top());
    EXPECT_EQ(chart.bar(c.index).height(), c.twips.height());
}
INSTANTIATE_TEST_SUITE_P(Cases, MonthChartBars,
                         ::testing::Values(BarCase{0, 1, QRect(390, 2840, 660, 225)},
                                           BarCase{2, 2, QRect(1875, 2615, 660, 450)},
                                           BarCase{6, 12, QRect(4785, 365, 660, 2700)},
                                           // no upper bound: above the top guide line
                                           BarCase{11, 14, QRect(8430, -85, 660, 3150)},
                                           BarCase{9, 0, QRect(6975, 3065, 660, 0)}));

TEST(MonthChartLayout, BarsLieInsideThePictureInOrderWithoutOverlap)
{
    for (size_t i = 0; i < 12; ++i) {
        const QRect bar = MonthChart::barFor(int(i), 1);
        EXPECT_GE(bar.left(), MonthChart::kPictureLeft);
        EXPECT_LE(bar.left() + bar.width(), MonthChart::kPictureLeft + MonthChart::kPictureWidth);
        if (i > 0) {
            // Each left edge lies past the previous bar's right edge, so no two bars overlap.
            EXPECT_GT(bar.left(), MonthChart::barFor(int(i - 1), 1).left() + MonthChart::kBarWidth - 1);
        }
    }
}

TEST(MonthChartLayout, EachMonthsBarStandsOverItsOwnLabel)
{
    const QRect picture(MonthChart::kPictureLeft, MonthChart::kPictureTop, MonthChart::kPictureWidth,
                        MonthChart::kPictureHeight);
    for (int m = 0; m < 12; ++m) {
        const QRect column = MonthChart::labelColumn(m);
        const QRect bar = MonthChart::barFor(m, 1);
        // The centre is taken as a double so half-twips are not cut off before the comparison.
        const double centre = bar.left() + bar.width() / 2.0;
        EXPECT_GE(centre, column.left()) << "month " << m + 1;
        EXPECT_LT(centre, column.left() + column.width()) << "month " << m + 1;
        EXPECT_TRUE(picture.contains(column)) << "month " << m + 1;
        EXPECT_EQ(column.top(), MonthChart::kBaseLine);
        if (m > 0) {
            const QRect before = MonthChart::labelColumn(m - 1);
            // Each label column starts where the one before ends, and all have the same width,
            // each within one twip.
            EXPECT_NEAR(column.left(), before.left() + before.width(), 1) << "month " << m + 1;
            EXPECT_NEAR(column.width(), before.width(), 1) << "month " << m + 1;
        }
    }
}

TEST_F(HistoryTest, YearQuery_ReadsThroughTheServiceDayIndexAndGivesTheSameRowsWithoutIt)
{
    QString plan;
    const PlayDateRange range = PlayDateRange::year(2024);
    // Asks SQLite for the plan of the same condition and parameters the year load uses, and
    // collects the detail text of each step.
    for (db::Recordset rs = dbConnection.query(
             "EXPLAIN QUERY PLAN SELECT songID, played_date FROM played_on WHERE " + PlayDateRange::condition(),
             range.params());
         !rs.atEnd(); rs.next())
        plan += rs.text("detail") + "\n";
    EXPECT_TRUE(plan.contains("played_on_service_day")) << plan.toStdString();

    // 3/16/24 counts for 2024 unpadded as it is; 05/01/23 does not.
    addPlays(addSong("Amazing Grace"), {"03/02/24", "3/16/24", "05/01/23"});
    addPlays(addSong("Be Thou"), {"12/31/24"});
    frmHistory* w = open();
    load(w, "2024");
    const QStringList withIndex = rows(w);
    // Dropping the index must change only the plan, not the rows found.
    exec("DROP INDEX played_on_service_day");
    w->cmdLoadYear_Click();
    EXPECT_EQ(rows(w), withIndex);
    EXPECT_EQ(withIndex, (QStringList{"Amazing Grace=2", "Be Thou=1"}));
}

}  // namespace
