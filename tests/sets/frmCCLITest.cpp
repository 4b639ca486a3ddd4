/*
 * Drives the CCLI reporting window through its button handlers and its grids, against songs and
 * played_on rows written straight into the test database. The fixture adds songs and plays, opens
 * the window through the registry, types the From and To cells of fpDates, and reads fpCCLI and
 * fpSelectSong back as "a|b|c" strings so a whole report compares in one expectation. Tests move
 * from the date-range report to the per-song list and its click report, then to the title rows a
 * print adds, and end with what the email button hands to frmEmail, which they find in the
 * registry after FlatBttn1_Click.
 */
#include "email/EmailFixture.h"

#include "email/HandOverFile.h"
#include "email/frmEmail.h"
#include "platform/grid/fpSpread.h"
#include "sets/frmCCLI.h"
#include "shell/WindowRegistry.h"
#include "support/PdfText.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace {

class CCLITest : public EmailFixture {
protected:
    // Reads the new ID back as MAX(ID) right after the insert, so it relies on each insert taking
    // a higher ID than any before. An empty ccli string makes a song the tests treat as
    // unlicensed.
    qint64 addSong(const QString& title, const QString& ccli)
    {
        exec("INSERT INTO songs (title, CCLI) VALUES (?, ?)", {title, ccli});
        return scalar("SELECT MAX(ID) FROM songs").toLongLong();
    }
    // Plays stored under the song's own title unless one is given.
    void addPlays(qint64 id, const QStringList& dates, const QString& storedTitle = QString())
    {
        // Only a null title, the default, is looked up from songs; an empty but non-null string is
        // stored as given, because isNull and not isEmpty decides.
        const QString title =
            storedTitle.isNull() ? scalar("SELECT title FROM songs WHERE ID = ?", {id}) : storedTitle;
        // Each date becomes its own played_on row tied to the song by songID, so a date listed
        // twice gives two plays.
        for (const QString& d : dates)
            exec("INSERT INTO played_on (title, played_date, songID) VALUES (?, ?, ?)", {title, d, id});
    }

    frmCCLI* open()
    {
        // Opening through the registry and showing the child window gives the grids a laid-out
        // viewport, which clickSong needs to find a cell's rectangle.
        frmCCLI* w = WindowRegistry::instance().open<frmCCLI>();
        w->showChild();
        return w;
    }
    static void setDates(frmCCLI* w, const QString& from, const QString& to)
    {
        // Column 2 holds From and column 4 holds To, beside the labels in columns 1 and 3. A
        // failed ASSERT here returns only from this helper, so the calling test goes on.
        ASSERT_TRUE(w->fpDates->setText(2, 1, from));
        ASSERT_TRUE(w->fpDates->setText(4, 1, to));
    }
    static QStringList report(frmCCLI* w)
    {
        QStringList out;
        // Starts at row 1 because row 0 holds the headers; an empty report gives an empty list.
        for (int row = 1; row <= w->fpCCLI->maxRows(); ++row)
            out << w->fpCCLI->text(1, row) + "|" + w->fpCCLI->text(2, row) + "|" + w->fpCCLI->text(3, row);
        return out;
    }
    static QStringList songList(frmCCLI* w)
    {
        QStringList out;
        // Leaves out column 1, which is hidden and holds the song ID.
        for (int row = 1; row <= w->fpSelectSong->maxRows(); ++row)
            out << w->fpSelectSong->text(2, row) + "|" + w->fpSelectSong->text(3, row);
        return out;
    }
    // A click on a song-list row as the user makes it: the row becomes active.
    static void clickSong(frmCCLI* w, int row)
    {
        fpSpread* list = w->fpSelectSong;
        // The spread counts rows from 1 and the model from 0, so row 1 becomes model row 0. The
        // click goes through the viewport so the handler runs as it would for a user, not by
        // calling fpSelectSong_Click directly.
        const QRect cell = list->visualRect(list->grid().index(row - 1, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

TEST_F(CCLITest, Opening_ShowsEmptyDatesAndReportAndHidesTheSongList)
{
    ASSERT_TRUE(mdi().mnuCCLI->isEnabled());
    mdi().mnuCCLI_Click();
    frmCCLI* w = WindowRegistry::instance().find<frmCCLI>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "CCLI Reporting");
    EXPECT_EQ(w->fpDates->text(1, 1), "From:");
    EXPECT_EQ(w->fpDates->text(3, 1), "To:");
    EXPECT_EQ(w->fromText(), "");
    EXPECT_EQ(w->toText(), "");
    // No row of the date sheet is active when the window opens.
    EXPECT_EQ(w->fpDates->activeRow(), 0);
    EXPECT_EQ(w->fpCCLI->maxRows(), 0);
    EXPECT_TRUE(w->fpSelectSong->isHidden());
    EXPECT_TRUE(w->fpSelectSong->colHidden(1));
}

TEST_F(CCLITest, ShowReport_ListsEveryPlayOfLicensedSongsInTheRangeBothEndsIncluded)
{
    const qint64 grace = addSong("Amazing Grace", "22025");
    // With the range 01/01/26 to 01/31/26 the first and last dates fall outside, while both end
    // dates are kept: three of these five rows show.
    addPlays(grace, {"12/31/25", "01/01/26", "01/18/26", "01/31/26", "02/01/26"});
    addPlays(addSong("Unlicensed", ""), {"01/11/26"});
    // Stored under another title; the report shows the song's own.
    addPlays(addSong("Be Thou My Vision", "30639"), {"01/11/26", "01/25/26"}, "Be Thou (old title)");
    frmCCLI* w = open();
    setDates(w, "01/01/26", "01/31/26");
    // The unlicensed song's play is in range but shows no row, and Be Thou's plays show under the
    // title in songs, not the one stored with the play.
    w->cmdShowReport_Click();
    EXPECT_EQ(report(w), (QStringList{"Amazing Grace|01/01/26|22025", "Amazing Grace|01/18/26|22025",
                                      "Amazing Grace|01/31/26|22025", "Be Thou My Vision|01/11/26|30639",
                                      "Be Thou My Vision|01/25/26|30639"}));
    EXPECT_EQ(w->fpCCLI->text(1, 0), "Song Title");
    EXPECT_EQ(w->fpCCLI->text(2, 0), "Date Played");
    EXPECT_EQ(w->fpCCLI->text(3, 0), "CCLI #");
}

TEST_F(CCLITest, ShowReport_ReadsEveryDateAsACalendarDay)
{
    const qint64 id = addSong("Crown Him", "1");
    // Stored texts of another form are listed as stored; texts that are no
    // date belong to no range; plays of a deleted song are passed over.
    addPlays(id, {"12/14/05", "12/15/05", "12/31/05", "1/2/06", "01/15/06 ", "01/16/06", "02/30/06", "13/01/05",
                  "", "late 2005"});
    const qint64 gone = addSong("Gone", "2");
    addPlays(gone, {"12/20/05"});
    // The play stays in played_on after its song is deleted, and it must still not reach the
    // report.
    exec("DELETE FROM songs WHERE ID = ?", {gone});
    frmCCLI* w = open();
    setDates(w, "12/15/05", "01/15/06");
    w->cmdShowReport_Click();
    EXPECT_EQ(report(w), (QStringList{"Crown Him|12/15/05|1", "Crown Him|12/31/05|1", "Crown Him|1/2/06|1",
                                      "Crown Him|01/15/06 |1"}));

    // The same rows from a database that lacks the day index.
    exec("DROP INDEX played_on_service_day");
    // Taken from the grid before the rerun, so it still holds the rows found with the index.
    const QStringList withIndex = report(w);
    w->cmdShowReport_Click();
    EXPECT_EQ(report(w), withIndex);

    // A From date after the To date lists nothing, without a word.
    setDates(w, "01/15/06", "12/15/05");
    w->cmdShowReport_Click();
    EXPECT_EQ(w->fpCCLI->maxRows(), 0);
    // An inverted range is not reported as an error: no message box is shown at all.
    EXPECT_TRUE(msgBox.shown().empty());
}

TEST_F(CCLITest, ShowReport_WithoutBothDatesSaysSoAndKeepsTheReport)
{
    addPlays(addSong("Amazing Grace", "22025"), {"01/04/26"});
    frmCCLI* w = open();
    setDates(w, "01/01/26", "01/31/26");
    w->cmdShowReport_Click();
    // The report is kept so each missing-date case can check that it stays on screen unchanged.
    const QStringList shown = report(w);
    ASSERT_EQ(shown.size(), 1);

    for (const auto& [from, to] : std::vector<std::pair<QString, QString>>{
             {"", "01/31/26"}, {"01/01/26", ""}, {"", ""}}) {
        setDates(w, from, to);
        // The first expect names the buttons and caption; the icon is checked once at the end, on
        // the last box.
        msgBox.expect("Select a 'From' and 'To' Date.", vbOK, "Quirevale");
        w->cmdShowReport_Click();
        msgBox.verify();
        EXPECT_EQ(report(w), shown) << from.toStdString() << " - " << to.toStdString();
    }
    ASSERT_EQ(msgBox.shown().size(), 3u);
    EXPECT_EQ(msgBox.shown().back().icon(), vbInformation);
}

TEST_F(CCLITest, SelectSong_ListsEachLicensedSongWithAPlayOnceInStoredOrder)
{
    const qint64 b = addSong("Be Thou My Vision", "30639");
    addSong("Licensed Never Played", "777");
    const qint64 a = addSong("Amazing Grace", "22025");
    addPlays(addSong("Unlicensed", ""), {"01/11/26"});
    addPlays(a, {"01/04/26", "01/11/26"});
    addPlays(b, {"01/18/26"});
    frmCCLI* w = open();
    w->cmdSelectSong_Click();
    // A second click leaves the list showing rather than hiding it again.
    w->cmdSelectSong_Click();
    EXPECT_FALSE(w->fpSelectSong->isHidden());
    // Rows follow the order the songs were added, not title order; the licensed song that was
    // never played and the unlicensed one are left out.
    EXPECT_EQ(songList(w), (QStringList{"Be Thou My Vision|30639", "Amazing Grace|22025"}));
    // Row 2 is Amazing Grace, and its hidden column 1 holds the song ID that a row click reports
    // on.
    EXPECT_EQ(w->fpSelectSong->text(1, 2), QString::number(a));
}

// A play belongs to the song it was recorded for, whatever title either holds now.
TEST_F(CCLITest, SelectSong_FindsASongsPlaysByTheSongNotByItsTitle)
{
    addPlays(addSong("Holy", "111"), {"01/04/26"});
    // Shares a title with a played song but has no play of its own, so it must not appear.
    addSong("Holy", "222");  // never played
    const qint64 renamed = addSong("Holy Is The Lord", "333");
    addPlays(renamed, {"01/11/26"});
    // Renamed after its play; the list shows the new title, since plays are matched by songID.
    exec("UPDATE songs SET title = 'Holy Is The Lord (Live)' WHERE ID = ?", {renamed});
    frmCCLI* w = open();
    w->cmdSelectSong_Click();
    EXPECT_EQ(songList(w), (QStringList{"Holy|111", "Holy Is The Lord (Live)|333"}));
}

TEST_F(CCLITest, SongClick_ReportsEachPlayUnderItsStoredTitleWithoutADateRange)
{
    const qint64 id = addSong("Amazing Grace", "22025");
    addPlays(id, {"05/01/22"}, "Amazing Grace (My Chains)");
    addPlays(id, {"01/04/26", "not a date"});
    frmCCLI* w = open();
    setDates(w, "01/01/26", "01/31/26");
    w->cmdSelectSong_Click();
    // A song click ignores the From and To dates: the 2022 play and the text that is no date both
    // show, each under the title stored with its play.
    clickSong(w, 1);
    EXPECT_EQ(report(w), (QStringList{"Amazing Grace (My Chains)|05/01/22|22025", "Amazing Grace|01/04/26|22025",
                                      "Amazing Grace|not a date|22025"}));

    // A header click does nothing.
    w->fpSelectSong_Click(2, 0);
    EXPECT_EQ(report(w).size(), 3);
}

// Songs that share a title stay apart: each play is reported against the song
// it was recorded for, with that song's licence number.
TEST_F(CCLITest, SongsSharingATitleAreEachReportedWithTheirOwnPlaysAndLicence)
{
    const qint64 first = addSong("Holy", "111");
    // Shares the title but has no licence, so its 01/11/26 play is left out of both the report and
    // the list.
    const qint64 unlicensed = addSong("Holy", "");
    const qint64 second = addSong("Holy", "222");
    addPlays(first, {"01/04/26", "01/18/26"});
    addPlays(unlicensed, {"01/11/26"});
    addPlays(second, {"01/11/26"});
    frmCCLI* w = open();
    setDates(w, "01/01/26", "01/31/26");
    w->cmdShowReport_Click();
    // Rows run song by song in the expected order: both plays of the first song with 111, then the
    // second song's play with 222.
    EXPECT_EQ(report(w), (QStringList{"Holy|01/04/26|111", "Holy|01/18/26|111", "Holy|01/11/26|222"}));

    w->cmdSelectSong_Click();
    EXPECT_EQ(songList(w), (QStringList{"Holy|111", "Holy|222"}));
    struct Case {
        int row;
        qint64 id;
        QStringList report;
    };
    const std::vector<Case> cases = {{1, first, {"Holy|01/04/26|111", "Holy|01/18/26|111"}},
                                     {2, second, {"Holy|01/11/26|222"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Each list row carries its own song ID, so a click reports that song and not every song
        // of the same title.
        EXPECT_EQ(w->fpSelectSong->text(1, c.row), QString::number(c.id));
        clickSong(w, c.row);
        EXPECT_EQ(report(w), c.report);
    }
}

TEST_F(CCLITest, PrintReport_AddsTitleRowsThatStayAndPrintsThreeColumns)
{
    PrintCapture capture;
    addPlays(addSong("Ô Sacred Head, Now Wounded's", "1234567"), {"01/04/26"});
    frmCCLI* w = open();
    setDates(w, "01/01/26", "01/31/26");
    w->cmdShowReport_Click();
    w->cmdPrintReport_Click();
    // The print puts three rows above the report: the title with the range, a blank row and a copy
    // of the headers, so the one play moves to row 4.
    EXPECT_EQ(report(w), (QStringList{"CCLI Report For Time Period: 01/01/26 to 01/31/26||", "||",
                                      "Song Title|Date Played|CCLI #",
                                      "Ô Sacred Head, Now Wounded's|01/04/26|1234567"}));
    int cols = 0;
    // The title cell spans all three report columns.
    ASSERT_TRUE(w->fpCCLI->getCellSpan(1, 1, nullptr, nullptr, &cols));
    EXPECT_EQ(cols, 3);
    EXPECT_EQ(w->fpCCLI->alignment(2, 4), grid::HAlign::Center);
    EXPECT_EQ(w->fpCCLI->activeRow(), 0);

    w->cmdPrintReport_Click();
    // The first print left four rows; the second adds three more title rows above them, giving 7,
    // so title rows are not removed before a print.
    EXPECT_EQ(w->fpCCLI->maxRows(), 7);
    ASSERT_EQ(capture.pdfs().size(), 2);
    const QString second = pdfText(capture.pdfs()[1]);
    // Two title rows now stand in the grid, so the second PDF holds the title text twice.
    EXPECT_EQ(second.count("CCLI Report For Time Period: 01/01/26 to 01/31/26"), 2) << second.toStdString();
    EXPECT_TRUE(second.contains("Ô Sacred Head, Now Wounded's")) << second.toStdString();
    EXPECT_TRUE(second.contains("1234567"));

    // Showing the report again takes the title rows away.
    w->cmdShowReport_Click();
    // Showing the report rebuilds the grid, and the title rows are gone.
    EXPECT_EQ(report(w), QStringList{"Ô Sacred Head, Now Wounded's|01/04/26|1234567"});
}

TEST_F(CCLITest, PrintReport_OfOneSongIsTitledWithTheSongPicked)
{
    PrintCapture capture;
    addPlays(addSong("Amazing Grace", "22025"), {"01/04/26"});
    addPlays(addSong("Be Thou My Vision", "30639"), {"01/11/26"});
    frmCCLI* w = open();
    w->cmdSelectSong_Click();
    // Row 2 of the list is Be Thou My Vision, the second song added; no dates are set for this
    // print.
    clickSong(w, 2);
    w->cmdPrintReport_Click();
    EXPECT_EQ(w->fpCCLI->text(1, 1), "CCLI Report For: Be Thou My Vision");
    EXPECT_TRUE(capture.allText().contains("CCLI Report For: Be Thou My Vision"));
}

struct SubjectCase {
    QString from, to, subject;
};

TEST_F(CCLITest, EmailReport_SubjectFollowsTheDatesAndTheBodyHoldsTitleAndDateOnly)
{
    addPlays(addSong("Ô Sacred Head, Now Wounded's", "1234567"), {"01/04/26"});
    frmCCLI* w = open();
    setDates(w, "01/01/26", "01/31/26");
    w->cmdShowReport_Click();
    // Four cases cover which of the two dates are filled; each subject is compared exactly as the
    // window builds it.
    const std::vector<SubjectCase> cases = {{"", "", "CCLI Report"},
                                            {"", "01/31/26", "CCLI Report Up To 01/31/26"},
                                            {"01/01/26", "", "CCLI Report From 01/01/26"},
                                            {"01/01/26", "01/31/26", "CCLI Report01/01/26 To 01/31/26"}};
    for (const SubjectCase& c : cases) {
        // Changing the dates does not rebuild the report, so every mail body still holds the play
        // shown earlier.
        setDates(w, c.from, c.to);
        w->FlatBttn1_Click();
        frmEmail* email = WindowRegistry::instance().find<frmEmail>();
        ASSERT_NE(email, nullptr);
        EXPECT_EQ(email->txtSubject->text(), c.subject);
        EXPECT_FALSE(email->cmdAddNote->isHidden());
        const QString body = email->txtMsg->toPlainText();
        EXPECT_TRUE(body.contains("Ô Sacred Head, Now Wounded's")) << body.toStdString();
        EXPECT_TRUE(body.contains("01/04/26"));
        // The mail leaves out the licence number column.
        EXPECT_FALSE(body.contains("1234567")) << "the licence number stays out";
    }

    // The title rows of a print go with the mail.
    PrintCapture capture;
    w->cmdPrintReport_Click();
    w->FlatBttn1_Click();
    // After the print the grid starts with its title rows, and these are in the body; the copied
    // header row brings "Date Played" but not "CCLI #".
    const QString body = WindowRegistry::instance().find<frmEmail>()->txtMsg->toPlainText();
    EXPECT_TRUE(body.contains("CCLI Report For Time Period: 01/01/26 to 01/31/26")) << body.toStdString();
    EXPECT_TRUE(body.contains("Date Played"));
    EXPECT_FALSE(body.contains("CCLI #"));
}

TEST_F(CCLITest, EmailReport_OfAnEmptyReportHandsOverAnEmptyTable)
{
    addPlays(addSong("Amazing Grace", "22025"), {"01/04/26"});
    frmCCLI* w = open();
    // No report has been shown, so the grid has no rows to put into the table.
    w->FlatBttn1_Click();
    frmEmail* email = WindowRegistry::instance().find<frmEmail>();
    ASSERT_NE(email, nullptr);
    const QString body = email->txtMsg->toPlainText();
    EXPECT_TRUE(body.contains("<TABLE"));
    // A TABLE tag with no TD cells shows that an empty table is still handed over instead of
    // nothing.
    EXPECT_FALSE(body.contains("<TD"));
}

}  // namespace
