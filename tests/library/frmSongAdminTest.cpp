/*
 * Drives the song administration window through the same handlers its buttons and grids call, then
 * checks grid cells, labels, message boxes and the database. SongAdminTest builds on a
 * program-folder fixture that supplies the database, the main window and scripted message boxes
 * and file dialogs. Its helpers seed songs, plays and categories with SQL and read grid cells back
 * by 1-based column and row. Each test seeds rows before opening the window, because the list is
 * read from the database only when the window opens or reloads. Parameterized suites repeat the
 * checks over percentages, stored texts, category slots, renames and refusals.
 */
#include "library/frmSongAdmin.h"

#include "common/SharedRows.h"
#include "library/SongListProgress.h"
#include "platform/core/Failure.h"
#include "platform/grid/fpSpread.h"
#include "platform/ui/StatusLine.h"
#include "shell/Module1.h"
#include "shell/WindowRegistry.h"
#include "support/ProgramFolderFixture.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

class SongAdminTest : public ProgramFolderFixture {
protected:
    // Shows the main window and lets pending events run, so every test starts from a visible main
    // window to open the song window from.
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        mdi().show();
        settle();
    }

    // Opens the window the way the main window's "Song Admin" button does.
    frmSongAdmin* open()
    {
        mdi().cmdSongMgmt_Click();
        // The window is looked up in the registry, not taken from the click, so tests that call
        // open() a second time go on using the pointer they already hold.
        return window();
    }
    frmSongAdmin* window() { return WindowRegistry::instance().find<frmSongAdmin>(); }

    // Pads the categories with empty strings to the five cat columns, so {"Hymns"} stores Hymns in
    // cat1 and '' in cat2 to cat5; the new ID is read as max(ID) right after the insert.
    qint64 addSong(const QString& title, const QString& artist = {}, const QString& key = {},
                   const QStringList& cats = {"Hymns"})
    {
        QStringList c = cats;
        while (c.size() < 5)
            c << QString();
        exec("INSERT INTO songs (title, artist, dakey, cat1, cat2, cat3, cat4, cat5) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
             {title, artist, key, c[0], c[1], c[2], c[3], c[4]});
        return scalar("SELECT max(ID) FROM songs").toLongLong();
    }
    // Copies the song's title as it is now into played_on, so a later rename leaves these rows
    // under the old title until the window rewrites them; an ID with no song inserts no row.
    void addPlay(qint64 songId, const QString& date)
    {
        exec("INSERT INTO played_on (title, played_date, songID) SELECT title, ?, ID FROM songs WHERE ID = ?",
             {date, songId});
    }
    void addCategory(const QString& name, const QString& description = {})
    {
        exec("INSERT INTO categories (name, description) VALUES (?, ?)", {name, description});
    }

    // Row 0 is the header, so data rows run from 1 to maxRows; column 1 holds the hidden song ID
    // and columns 2 to 5 hold title, artist, key and last played date.
    QStringList listColumn(int col)
    {
        QStringList out;
        for (int r = 1; r <= window()->fpSongList2->maxRows(); ++r)
            out << window()->fpSongList2->text(col, r);
        return out;
    }
    // findInColumn gives -1 when no row matches, as the category delete test checks, and show()
    // asserts against that.
    int listRowOf(const QString& title) { return window()->fpSongList2->findInColumn(2, title); }
    void show(const QString& title)
    {
        const int row = listRowOf(title);
        // A failed ASSERT returns from this helper only, so the calling test keeps running with no
        // song shown.
        ASSERT_GE(row, 1) << title.toStdString();
        window()->fpSongList2_Click(2, row);
    }
    // Editor rows hold one song's fields: 1 ID, 2 title, 3 artist, 4 key, 5 to 9 the five
    // categories, 10 sheet music path, 11 playlist, 12 CCLI, 13 sound file.
    QString editor(int row) { return window()->fpSMsong->text(1, row); }
    void type(int row, const QString& text) { window()->fpSMsong->setText(1, row, text); }
    // Row 1 of the play grid is the entry cell for a new date, so stored plays are read from row 2
    // on, taking the date in column 2.
    QStringList playDates()
    {
        QStringList out;
        for (int r = 2; r <= window()->fpdp->maxRows(); ++r)
            out << window()->fpdp->text(2, r);
        return out;
    }
    // ORDER BY ID gives the order in which the rows were written; each entry reads "title|date".
    QStringList storedPlays(qint64 songId)
    {
        QStringList out;
        for (auto rs = dbConnection.query("SELECT title, played_date FROM played_on WHERE songID = ? ORDER BY ID",
                                          {songId});
             !rs.atEnd(); rs.next())
            out << rs.text(0) + "|" + rs.text(1);
        return out;
    }
    // After a reload, clear or delete, the play grid is expected to fall back to a single blank
    // row, so empty means exactly one row with columns 1 to 3 blank.
    bool playGridIsEmpty()
    {
        fpSpread* g = window()->fpdp;
        return g->maxRows() == 1 && g->text(1, 1).isEmpty() && g->text(2, 1).isEmpty() && g->text(3, 1).isEmpty();
    }
    QString status() { return mdi().SB->simpleText(); }
};

// ------------------------------------------------------------------ the list

TEST_F(SongAdminTest, SongAdmin_ListsEverySongInTitleOrderWithItsLatestPlayByDate)
{
    // Vision gets two real dates and one text that is no date; abide gets an empty text and
    // 02/30/26, which no calendar holds, so abide ends with no last played date. Sorting ignores
    // case, so "abide" comes before "Be".
    const qint64 vision = addSong("Be Thou My Vision", "Trad.", "D");
    const qint64 abide = addSong("abide With Me", "Lyte", "Eb");
    addSong("Come Thou Fount", "Robinson", "G");
    addPlay(vision, "12/24/03");
    addPlay(vision, "01/05/04");  // later, though its text sorts lower
    addPlay(vision, "not a date");
    addPlay(abide, "");
    addPlay(abide, "02/30/26");
    // Both globals are set to nonzero values before opening, so the zero checks at the end prove
    // that opening the window resets them.
    targetSetRow = 4;
    pickedSongRow = 7;

    frmSongAdmin* w = open();
    EXPECT_TRUE(w->isShown());
    EXPECT_EQ(listColumn(2), (QStringList{"abide With Me", "Be Thou My Vision", "Come Thou Fount"}));
    EXPECT_EQ(listColumn(3), (QStringList{"Lyte", "Trad.", "Robinson"}));
    EXPECT_EQ(listColumn(4), (QStringList{"Eb", "D", "G"}));
    // For Vision, 01/05/04 wins as the later date although "12/24/03" is the larger text; the
    // other two songs have nothing that parses as a date.
    EXPECT_EQ(listColumn(5), (QStringList{"", "01/05/04", ""})) << "texts that are no dates do not count";
    // Index 1 is the second listed row, Vision, whose hidden first cell holds its ID.
    EXPECT_EQ(listColumn(1)[1], QString::number(vision));
    EXPECT_TRUE(w->fpSongList2->colHidden(1));
    EXPECT_EQ(w->lblStat->text(), "3 Songs In The Database");
    // Three songs give the progress steps 33%, 67% and 100%, so the text left on the status line
    // is the 100% one.
    EXPECT_EQ(status(), "Loading....100% Complete");
    EXPECT_EQ(targetSetRow, 0);
    EXPECT_EQ(pickedSongRow, 0);
}

// The delivered database has an index in the list's order; a user's older
// database without it lists the same rows.
TEST_F(SongAdminTest, TheListIsTheSameWithoutTheSongListIndex)
{
    // Three titles differ only in case. Among themselves they keep ID order a, c, d, they all sort
    // before "Be Still", and each row carries its own latest play.
    const qint64 a = addSong("amazing Grace", "Newton", "G");
    const qint64 b = addSong("Be Still", "Fielding", "C");
    const qint64 c = addSong("Amazing grace", "Tomlin", "F");
    const qint64 d = addSong("AMAZING GRACE", "", "");
    addPlay(c, "03/01/26");
    addPlay(d, "12/31/99");
    auto rows = [this] {
        QStringList out;
        for (int r = 1; r <= window()->fpSongList2->maxRows(); ++r) {
            QStringList cells;
            for (int col = 1; col <= 5; ++col)
                cells << window()->fpSongList2->text(col, r);
            out << cells.join('|');
        }
        return out;
    };
    const QStringList expected{QString::number(a) + "|amazing Grace|Newton|G|",
                               QString::number(c) + "|Amazing grace|Tomlin|F|03/01/26",
                               QString::number(d) + "|AMAZING GRACE|||12/31/99",
                               QString::number(b) + "|Be Still|Fielding|C|"};

    open();
    EXPECT_EQ(rows(), expected);
    // Dropping the index and reloading checks that the same rows come back in the same order when
    // the database has no such index.
    exec("DROP INDEX songs_list");
    window()->Command12_Click();
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(window()->lblStat->text(), "4 Songs In The Database");
}

TEST_F(SongAdminTest, EmptyLibrary_ListsNothingAndKeepsTheStatusLine)
{
    // With no songs no progress step is shown, so a status text set beforehand stays.
    mdi().SB->setSimpleText("before");
    frmSongAdmin* w = open();
    EXPECT_EQ(w->fpSongList2->maxRows(), 0);
    EXPECT_EQ(w->lblStat->text(), "0 Songs In The Database");
    EXPECT_EQ(status(), "before");
}

// One expected value: song i of n should give the rounded percent.
struct PercentCase {
    int i, n, percent;
};
// Runs each PercentCase against SongListProgress::percent with no window or database.
class SongListPercent : public ::testing::TestWithParam<PercentCase> {};
TEST_P(SongListPercent, RoundsHalvesToEven)
{
    const PercentCase c = GetParam();
    EXPECT_EQ(SongListProgress::percent(c.i, c.n), c.percent) << c.i << "/" << c.n;
}
INSTANTIATE_TEST_SUITE_P(Cases, SongListPercent,
                         ::testing::Values(PercentCase{1, 3, 33}, PercentCase{2, 3, 67}, PercentCase{3, 3, 100},
                                           PercentCase{1, 8, 12}, PercentCase{3, 8, 38}, PercentCase{1, 200, 0},
                                           PercentCase{3, 200, 2}, PercentCase{7, 7, 100}));

// step(i) is expected to return true only when the rounded percent differs from the last one
// shown, and the counts below rest on that.
TEST(SongListProgressSteps, ThreeSongsShowEachPercentageOnceALargeListAtMostOncePerPercent)
{
    // With three songs every step moves the percent, so each of the three texts appears once.
    SongListProgress three(3);
    QStringList texts;
    for (int i = 1; i <= 3; ++i)
        if (three.step(i))
            texts << three.text();
    EXPECT_EQ(texts, (QStringList{"Loading....33% Complete", "Loading....67% Complete", "Loading....100% Complete"}));

    // With 10000 songs, steps 1 to 50 round to 0% (50 is 0.5%, which goes to the even 0) and step
    // 51 is the first 1%; one update for each value from 0 to 100 makes 101.
    SongListProgress large(10000);
    int updates = 0;
    for (int i = 1; i <= 10000; ++i)
        updates += large.step(i) ? 1 : 0;
    EXPECT_EQ(updates, 101);  // 0 to 100
    EXPECT_EQ(large.text(), "Loading....100% Complete");
}

// The titles mix case, so alpha, Bravo, Charlie is ascending only when case is ignored; a click on
// row 0 is a header click.
TEST_F(SongAdminTest, HeaderClicks_AlternateTheOrderAndReloadRestoresTitleOrder)
{
    addSong("Bravo", "", "G");
    addSong("alpha", "", "A");
    addSong("Charlie", "", "C");
    frmSongAdmin* w = open();
    const QStringList ascending{"alpha", "Bravo", "Charlie"};
    const QStringList descending{"Charlie", "Bravo", "alpha"};

    // A single direction flag serves all columns and flips on each header click: ascending,
    // descending, ascending here, so the click on column 4 that follows sorts descending.
    w->fpSongList2_Click(2, 0);
    EXPECT_EQ(listColumn(2), ascending);
    w->fpSongList2_Click(2, 0);
    EXPECT_EQ(listColumn(2), descending);
    w->fpSongList2_Click(2, 0);
    EXPECT_EQ(listColumn(2), ascending);
    w->fpSongList2_Click(4, 0);
    EXPECT_EQ(listColumn(4), (QStringList{"G", "C", "A"})) << "the next column goes on descending";

    // A reload lists by title again but keeps the flag at descending from the column 4 click, so
    // the next header click sorts ascending.
    w->Command12_Click();
    EXPECT_EQ(listColumn(2), ascending) << "a reload lists in title order";
    w->fpSongList2_Click(2, 0);
    EXPECT_EQ(listColumn(2), ascending) << "the slot kept descending, so ascending comes next";
}

TEST_F(SongAdminTest, LastPlayedSortsByDateNotByText)
{
    // As text these dates would sort New, Ninety, Old; as dates the 95 year comes before 03 and
    // 04, and the song with no play sorts first when ascending.
    addPlay(addSong("Old"), "12/24/03");
    addPlay(addSong("New"), "01/05/04");
    addPlay(addSong("Ninety"), "06/01/95");
    addSong("Never");
    frmSongAdmin* w = open();
    w->fpSongList2_Click(5, 0);
    EXPECT_EQ(listColumn(2), (QStringList{"Never", "Ninety", "Old", "New"}));

    // The flag is left at ascending by the first click, so after the reload this click sorts
    // descending, still by date.
    w->Command12_Click();
    w->fpSongList2_Click(5, 0);
    EXPECT_EQ(listColumn(2), (QStringList{"New", "Old", "Ninety", "Never"})) << "still dates after a reload";
}

// Closing the panel with Command4 and opening the window again must not add any name a second
// time, neither to the list box nor to the category combos of editor rows 5 to 9; Hymns comes from
// the fixture's database.
TEST_F(SongAdminTest, ClosingTheCategoryPanelAndReopeningListsEachCategoryOnce)
{
    addCategory("Rock");
    frmSongAdmin* w = open();
    w->cmdDefineCat_Click();
    w->Command4_Click();
    open();
    QStringList items;
    for (int i = 0; i < w->txtCats->count(); ++i)
        items << w->txtCats->item(i)->text();
    EXPECT_EQ(items, (QStringList{"Hymns", "Rock"}));
    for (int row = 5; row <= 9; ++row)
        EXPECT_EQ(w->fpSMsong->comboItems(1, row), "Hymns\tRock\t");
    EXPECT_FALSE(w->frmCat->isVisible());
}

// A reload is expected to drop the shown song: the title and ID cells and the play grid all return
// to blank.
TEST_F(SongAdminTest, ReloadEmptiesTheEditorAndThePlayDates)
{
    addPlay(addSong("Vision"), "03/01/26");
    frmSongAdmin* w = open();
    show("Vision");
    ASSERT_EQ(editor(2), "Vision");
    w->Command12_Click();
    EXPECT_EQ(editor(2), "");
    EXPECT_EQ(editor(1), "");
    EXPECT_TRUE(playGridIsEmpty());
}

// ------------------------------------------------------------ the editor

TEST_F(SongAdminTest, ShowingASong_FillsEveryFieldAndItsPlays)
{
    // With cat3 and cat4 empty, the editor must keep Slow in row 9 and not move it up into an
    // empty slot.
    const qint64 id = addSong("Vision", "Trad.", "D", {"Hymns", "Rock", "", "", "Slow"});
    // This UPDATE has no WHERE, so it sets these columns on every song, here only Vision.
    exec("UPDATE songs SET playlist = 'Past', fileLoco = '/charts/v.qvs', CCLI = '123', soundFile = '/s/v.mp3'");
    addPlay(id, "02/22/26");
    addPlay(id, "03/01/26");
    targetSetRow = 3;
    frmSongAdmin* w = open();
    // The category list box is shown first so the later check proves that showing a song hides it.
    w->txtCats->show();
    show("Vision");

    QStringList fields;
    for (int r = 1; r <= 13; ++r)
        fields << editor(r);
    EXPECT_EQ(fields, (QStringList{QString::number(id), "Vision", "Trad.", "D", "Hymns", "Rock", "", "", "Slow",
                                   "/charts/v.qvs", "Past", "123", "/s/v.mp3"}));
    EXPECT_EQ(playDates(), (QStringList{"02/22/26", "03/01/26"}));
    // The entry row of the play grid carries the song ID in column 3, and row 0 of column 2 is the
    // header.
    EXPECT_EQ(w->fpdp->text(3, 1), QString::number(id));
    EXPECT_EQ(w->fpdp->text(2, 0), "Last Played");
    EXPECT_FALSE(w->txtCats->isVisible());

    // A click in the row-header column (0) on row 4 records 4 in targetSetRow and moves the active
    // cell to column 1 of that row, which is the only cell the delete menu item then empties.
    w->fpSMsong_Click(0, 4);
    EXPECT_EQ(targetSetRow, 4);
    EXPECT_EQ(w->fpSMsong->activeCol(), 1);
    EXPECT_EQ(w->fpSMsong->activeRow(), 4);
    w->mnuDeleteDoIt_Click();
    EXPECT_EQ(editor(4), "");
    EXPECT_EQ(editor(3), "Trad.");
}

// An empty title and an empty first category must each bring the same message, leave the typed
// text in place and store no song.
TEST_F(SongAdminTest, AddUpdate_WithoutTitleOrFirstCategoryIsRefused)
{
    frmSongAdmin* w = open();
    for (const auto& [title, cat1] : {std::pair{"", "Hymns"}, std::pair{"Vision", ""}}) {
        w->cmdClear_Click();
        type(2, title);
        type(5, cat1);
        msgBox.expect("Title and Category 1 must be filled in.");
        w->cmdAdd_Click();
        msgBox.verify();
        EXPECT_EQ(editor(2), title) << "the editor keeps what was typed";
    }
    EXPECT_EQ(count("SELECT count(*) FROM songs"), 0);
}

// A new song has no ID until the insert, so the date typed in the entry row must be stored under
// the ID that insert creates; the save does not refresh the list, which only a reload shows.
TEST_F(SongAdminTest, AddUpdate_NewSongStoresItsTypedPlayDateUnderItsNewId)
{
    frmSongAdmin* w = open();
    type(2, "Vision");
    type(3, "Trad.");
    type(5, "Hymns");
    type(11, "Current");
    // setText reports whether the cell took the text; the entry row takes dates only.
    ASSERT_TRUE(w->fpdp->setText(2, 1, "03/01/26"));
    w->cmdAdd_Click();

    const qint64 id = scalar("SELECT ID FROM songs WHERE title = 'Vision'").toLongLong();
    ASSERT_GT(id, 0);
    EXPECT_EQ(scalar("SELECT artist FROM songs WHERE ID = ?", {id}), "Trad.");
    EXPECT_EQ(storedPlays(id), (QStringList{"Vision|03/01/26"}));
    EXPECT_EQ(count("SELECT count(*) FROM played_on"), 1);
    EXPECT_EQ(editor(2), "");
    EXPECT_TRUE(playGridIsEmpty());
    EXPECT_EQ(w->fpSongList2->maxRows(), 0) << "listed only after a reload";
    w->Command12_Click();
    EXPECT_EQ(listColumn(5), (QStringList{"03/01/26"}));
}

// Vison has three plays, one written as "3/1/26", and another song has a play on a date they
// share, which must survive the rewrite.
TEST_F(SongAdminTest, AddUpdate_RewritesThePlaysUnderTheNewTitle)
{
    const qint64 id = addSong("Vison", "Trad.");
    addPlay(id, "02/22/26");
    addPlay(id, "02/15/26");
    addPlay(id, "3/1/26");
    const qint64 other = addSong("Other");
    addPlay(other, "02/22/26");
    // Play IDs start at firstPlayId: three rows for Vison, then firstPlayId+3 for Other.
    const int firstPlayId = scalar("SELECT min(ID) FROM played_on").toInt();
    frmSongAdmin* w = open();
    show("Vison");
    type(2, "Vision");
    type(3, "Traditional");
    // Play grid rows from 2 on follow ID order: row 2 is 02/22/26, row 3 is 02/15/26 and row 4 is
    // 3/1/26.
    w->fpdp->setText(2, 3, "");  // drops 02/15/26
    w->fpdp->setText(2, 1, "03/08/26");
    w->cmdAdd_Click();

    EXPECT_EQ(scalar("SELECT title FROM songs WHERE ID = ?", {id}), "Vision");
    EXPECT_EQ(scalar("SELECT artist FROM songs WHERE ID = ?", {id}), "Traditional");
    // The rewritten plays follow grid order, entry row first, all under the new title, and 3/1/26
    // comes back as 03/01/26.
    EXPECT_EQ(storedPlays(id), (QStringList{"Vision|03/08/26", "Vision|02/22/26", "Vision|03/01/26"}))
        << "written anew as service dates, the emptied one dropped";
    // None of the song's rows with IDs up to firstPlayId+3 remain, so the saved plays are new rows
    // and not edits of the old ones.
    EXPECT_EQ(count("SELECT count(*) FROM played_on WHERE songID = ? AND ID <= ?", {id, firstPlayId + 3}), 0)
        << "the old rows are replaced";
    EXPECT_EQ(storedPlays(other), (QStringList{"Other|02/22/26"}));
    EXPECT_TRUE(playGridIsEmpty());
}

// The save does not refresh the list, so the list row still reads Vison; showing it must still
// load the saved Vision, and a second save must keep that title instead of writing the old one
// back.
TEST_F(SongAdminTest, SavingTwiceFromAStaleListRowKeepsTheEdit)
{
    addSong("Vison", "Trad.", "D");
    frmSongAdmin* w = open();
    show("Vison");
    type(2, "Vision");
    w->cmdAdd_Click();
    show("Vison");  // the list still shows the old title
    EXPECT_EQ(editor(2), "Vision");
    w->cmdAdd_Click();
    EXPECT_EQ(scalar("SELECT title FROM songs"), "Vision");
}

// A shown song is left three ways (clear, save, delete), each followed by a new song; in the end
// played_on must hold only Vision's one row, so no new song took over its play date.
TEST_F(SongAdminTest, PlayDatesNeverPassToAnotherSong)
{
    const qint64 vision = addSong("Vision");
    addPlay(vision, "02/22/26");
    frmSongAdmin* w = open();

    // Shown, then cleared, then a new song typed and stored.
    show("Vision");
    w->cmdClear_Click();
    EXPECT_TRUE(playGridIsEmpty());
    type(2, "New Song");
    type(5, "Hymns");
    w->cmdAdd_Click();

    // Shown and stored, then another new song.
    show("Vision");
    // Saving the shown Vision is expected to empty the editor, so the typing that follows starts a
    // new song.
    w->cmdAdd_Click();
    type(2, "Newer Song");
    type(5, "Hymns");
    w->cmdAdd_Click();

    // Shown, then deleted.
    show("Vision");
    w->cmdDel_Click();
    EXPECT_TRUE(playGridIsEmpty());
    type(2, "Newest Song");
    type(5, "Hymns");
    w->cmdAdd_Click();

    EXPECT_EQ(count("SELECT count(*) FROM played_on"), 1);
    EXPECT_EQ(storedPlays(vision), (QStringList{"Vision|02/22/26"})) << "a deleted song's plays stay";
    EXPECT_EQ(count("SELECT count(*) FROM songs"), 3);
}

// The save changes only the artist, so it must not write back 12/18/05, which the grid still shows
// but the database no longer holds.
TEST_F(SongAdminTest, PlaysReplacedWhileShownAreNotWrittenBack)
{
    const qint64 id = addSong("Vision");
    addPlay(id, "12/25/05");
    addPlay(id, "12/18/05");
    frmSongAdmin* w = open();
    show("Vision");
    // Meanwhile sets are saved again: 12/25/05 recorded anew, 12/18/05 without this song.
    exec("DELETE FROM played_on");
    addPlay(id, "12/25/05");
    type(3, "Trad.");
    w->cmdAdd_Click();

    EXPECT_EQ(storedPlays(id), (QStringList{"Vision|12/25/05"}));
    EXPECT_EQ(scalar("SELECT artist FROM songs WHERE ID = ?", {id}), "Trad.");
}

TEST_F(SongAdminTest, PlayDateThatIsNoDateIsRefusedAndNothingStored)
{
    const qint64 id = addSong("Vision");
    addPlay(id, "02/22/26");
    frmSongAdmin* w = open();
    show("Vision");
    type(2, "Changed");
    // The entry row refuses the text outright while row 2, a stored-play row, takes it, so the
    // check falls to the save.
    EXPECT_FALSE(w->fpdp->setText(2, 1, "next sunday")) << "the entry cell takes dates only";
    w->fpdp->setText(2, 2, "next sunday");
    msgBox.expect("next sunday");
    w->cmdAdd_Click();
    msgBox.verify();
    // The refused save leaves both the song row and its plays as stored.
    EXPECT_EQ(scalar("SELECT title FROM songs"), "Vision");
    EXPECT_EQ(storedPlays(id), (QStringList{"Vision|02/22/26"}));
    EXPECT_EQ(editor(2), "Changed") << "the edit stays to be put right";
}

// A stored play whose text is no date is loaded and saved back unchanged with no message; only a
// cell the user changed is checked.
TEST_F(SongAdminTest, AStoredPlayTextThatIsNoDateIsKeptAndOnlyChangedDatesAreChecked)
{
    const qint64 id = addSong("Vision");
    addPlay(id, "Easter");
    addPlay(id, "02/22/26");
    frmSongAdmin* w = open();
    show("Vision");
    type(3, "Trad.");
    w->cmdAdd_Click();  // no box: the old text was not touched
    EXPECT_EQ(scalar("SELECT artist FROM songs"), "Trad.");
    EXPECT_EQ(storedPlays(id), (QStringList{"Vision|Easter", "Vision|02/22/26"}));

    w->Command12_Click();
    show("Vision");
    // Changing that same cell to another text that is no date brings the message, and the save
    // stores nothing.
    w->fpdp->setText(2, 2, "Easter Sunday");
    msgBox.expect("\"Easter Sunday\" is not a date. Please enter play dates as mm/dd/yy.");
    w->cmdAdd_Click();
    msgBox.verify();
    EXPECT_EQ(storedPlays(id), (QStringList{"Vision|Easter", "Vision|02/22/26"}));
}

TEST_F(SongAdminTest, ADateTheEntryCellRefusesIsToldWithItsForm)
{
    frmSongAdmin* w = open();
    QAbstractItemModel* model = w->fpdp->model();
    // The edit goes through the grid's model, as the cell editor does; the model refuses it, and
    // the message appears only after pending events have run.
    EXPECT_FALSE(model->setData(model->index(0, 1), "13/45/20"));  // as the cell's editor writes it
    msgBox.expect("\"13/45/20\" is not a date this cell takes. Please enter the date as mm/dd/yy");
    settle();
    msgBox.verify();
    EXPECT_EQ(w->fpdp->text(2, 1), "");
}

// A new song's playlist cell starts as Current; left blank it is stored as Current, and after a
// save the cell returns to Current while the title empties. An explicit Past is stored as typed.
TEST_F(SongAdminTest, ANewSongIsOnTheCurrentPlaylist)
{
    frmSongAdmin* w = open();
    EXPECT_EQ(editor(11), "Current") << "a new song's Playlist cell";
    type(2, "Vision");
    type(5, "Hymns");
    type(11, "");
    w->cmdAdd_Click();
    EXPECT_EQ(scalar("SELECT playlist FROM songs WHERE title = 'Vision'"), "Current");
    EXPECT_EQ(editor(11), "Current");
    EXPECT_EQ(editor(2), "");

    type(2, "Old One");
    type(5, "Hymns");
    type(11, "Past");
    w->cmdAdd_Click();
    EXPECT_EQ(scalar("SELECT playlist FROM songs WHERE title = 'Old One'"), "Past");
}

TEST_F(SongAdminTest, SavingASongIsOneChange)
{
    const qint64 id = addSong("Vision");
    addPlay(id, "02/22/26");
    // The trigger fails only the insert of the new 03/08/26 play; the title must also stay
    // unchanged, so the song update and the play rewrite have to be kept or rolled back together.
    exec("CREATE TRIGGER refuse AFTER INSERT ON played_on WHEN NEW.played_date = '03/08/26' "
         "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    frmSongAdmin* w = open();
    show("Vision");
    type(2, "Changed");
    w->fpdp->setText(2, 1, "03/08/26");
    // The database error reaches the caller as a Failure thrown out of the save.
    EXPECT_THROW(w->cmdAdd_Click(), Failure);
    EXPECT_EQ(scalar("SELECT title FROM songs"), "Vision");
    EXPECT_EQ(storedPlays(id), (QStringList{"Vision|02/22/26"}));
}

// One case: a name for the generated test and a text to put into each field.
struct TextCase {
    const char* name;
    QString text;
};

// Combines the window fixture with a TextCase parameter.
class SongTexts : public SongAdminTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(SongTexts, EveryFieldIsStoredAndShownUnchanged)
{
    const QString t = GetParam().text;
    frmSongAdmin* w = open();
    // Each row gets the text plus its row number, so a value landing in the wrong column shows at
    // once; row 11, the playlist, gets Current instead and is not checked.
    for (int row = 2; row <= 13; ++row)
        type(row, row == 11 ? QStringLiteral("Current") : t + QString::number(row));
    w->cmdAdd_Click();
    EXPECT_EQ(scalar("SELECT title FROM songs"), t + "2");
    EXPECT_EQ(scalar("SELECT artist FROM songs"), t + "3");
    EXPECT_EQ(scalar("SELECT dakey FROM songs"), t + "4");
    EXPECT_EQ(scalar("SELECT cat5 FROM songs"), t + "9");
    EXPECT_EQ(scalar("SELECT fileLoco FROM songs"), t + "10");
    EXPECT_EQ(scalar("SELECT CCLI FROM songs"), t + "12");
    EXPECT_EQ(scalar("SELECT soundFile FROM songs"), t + "13");

    w->Command12_Click();
    EXPECT_EQ(listColumn(2), QStringList{t + "2"});
    EXPECT_EQ(listColumn(3), QStringList{t + "3"});
    w->fpSongList2_Click(2, 1);
    for (int row = 2; row <= 13; ++row) {
        if (row != 11) {
            EXPECT_EQ(editor(row), t + QString::number(row)) << row;
        }
    }
}

// The texts carry SQL quote characters, a backslash, a semicolon with dashes, non-ASCII characters
// and 500 characters, each of which must round-trip unchanged; the lambda turns each case's name
// into its test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, SongTexts,
    ::testing::Values(TextCase{"Apostrophes", "O'Brien's ''Song'' '"}, TextCase{"Quotes", "\"Amazing\" \\ Grace; --"},
                      TextCase{"NonAscii", QString::fromUtf8("Größer ist dein Name – Ω 主")},
                      TextCase{"Long", QString(500, QLatin1Char('x'))}),
    [](const auto& info) { return std::string(info.param.name); });

// Delete needs a shown song and with none only brings a message. After a delete the song's play
// rows stay, the list reloads without it and the editor's ID cell empties.
TEST_F(SongAdminTest, Delete_RemovesTheSongAndKeepsItsPlays)
{
    const qint64 id = addSong("Vision");
    addPlay(id, "02/22/26");
    addSong("Other");
    frmSongAdmin* w = open();
    msgBox.expect("Select a song to delete first.");
    w->cmdDel_Click();
    msgBox.verify();
    EXPECT_EQ(count("SELECT count(*) FROM songs"), 2);

    show("Vision");
    w->cmdDel_Click();
    EXPECT_EQ(count("SELECT count(*) FROM songs WHERE ID = ?", {id}), 0);
    EXPECT_EQ(storedPlays(id), (QStringList{"Vision|02/22/26"}));
    EXPECT_EQ(listColumn(2), QStringList{"Other"});
    EXPECT_EQ(editor(1), "");
}

TEST_F(SongAdminTest, ASongNoLongerThereIsSaidAndTheListReloaded)
{
    const qint64 gone = addSong("Gone");
    addSong("Stays");
    frmSongAdmin* w = open();

    // The song is removed outside the window, so the list still shows it; showing it must bring
    // the message and reload the list.
    exec("DELETE FROM songs WHERE ID = ?", {gone});
    msgBox.expect("no longer in the database");
    show("Gone");
    msgBox.verify();
    EXPECT_EQ(listColumn(2), QStringList{"Stays"});

    // Shown, then the database emptied meanwhile: saving writes nothing.
    show("Stays");
    // With the database emptied while Stays is shown, the save must write neither the song nor the
    // typed play, and must reload the now empty list.
    exec("DELETE FROM songs");
    w->fpdp->setText(2, 1, "03/01/26");
    msgBox.expect("no longer in the database");
    w->cmdAdd_Click();
    msgBox.verify();
    EXPECT_EQ(count("SELECT count(*) FROM songs"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM played_on"), 0);
    EXPECT_EQ(w->fpSongList2->maxRows(), 0);
}

TEST_F(SongAdminTest, DoubleClickOnSheetMusicOrSoundFilePicksAPath)
{
    addSong("Vision");
    frmSongAdmin* w = open();
    show("Vision");

    // A cancelled dialog leaves the sheet music cell empty but still counts as one dialog shown,
    // opened in the program folder's sheetmusic folder.
    dialog.cancel();
    w->fpSMsong_DblClick(1, 10);
    EXPECT_EQ(editor(10), "");
    ASSERT_EQ(dialog.shown().size(), 1u);
    EXPECT_EQ(QDir(dialog.shown()[0].initDir), QDir(path("sheetmusic")));

    const QString chart = path("sheetmusic/Vision.qvs");
    dialog.choose(chart);
    w->fpSMsong_DblClick(1, 10);
    EXPECT_EQ(editor(10), chart);

    // Row 13 opens its dialog without setting a starting folder, so the folder set just before is
    // the one recorded.
    mdi().cd.InitDir = "/elsewhere";
    dialog.choose("/music/vision.mp3");
    w->fpSMsong_DblClick(1, 13);
    EXPECT_EQ(dialog.shown().back().initDir, "/elsewhere") << "the sound pick sets no folder";
    EXPECT_EQ(editor(13), "/music/vision.mp3");

    // Only rows 10 and 13 open a dialog, so the count stays at three.
    w->fpSMsong_DblClick(1, 4);  // other rows pick nothing
    EXPECT_EQ(dialog.shown().size(), 3u);
    w->cmdAdd_Click();
    EXPECT_EQ(scalar("SELECT fileLoco FROM songs"), chart);
    EXPECT_EQ(scalar("SELECT soundFile FROM songs"), "/music/vision.mp3");
}

// ------------------------------------------------- category from the list box

struct PickCase {
    const char* name;
    QStringList cats;
    int filledSlot;  // 0 = none free
};

class CategoryPick : public SongAdminTest, public ::testing::WithParamInterface<PickCase> {};

// A right-click on list row 1 opens the category list box for that song, and Rock is at index 1
// because Hymns is listed first. The pick goes into the first empty slot: {Hymns, Slow} fills
// cat3, four filled slots fill cat5, and five filled bring the message and change nothing.
TEST_P(CategoryPick, GoesIntoTheFirstEmptyCategory)
{
    const PickCase c = GetParam();
    addCategory("Rock");
    addSong("Vision", "", "", c.cats);
    frmSongAdmin* w = open();
    w->fpSongList2_RightClick(1, 2, 1, 10, 20);
    EXPECT_TRUE(w->txtCats->isVisible());
    w->txtCats->setCurrentRow(1);  // Rock
    if (c.filledSlot == 0)
        msgBox.expect("Selected song has 5 categories assigned.  Edit on the left to change.");
    w->txtCats_Click();
    msgBox.verify();
    EXPECT_FALSE(w->txtCats->isVisible());
    for (int slot = 1; slot <= 5; ++slot) {
        const QString stored = scalar(QStringLiteral("SELECT cat%1 FROM songs").arg(slot));
        const QString expected = slot == c.filledSlot ? QStringLiteral("Rock") : c.cats.value(slot - 1);
        EXPECT_EQ(stored, expected) << "cat" << slot;
    }
    if (c.filledSlot != 0) {
        // Editor rows 5 to 9 hold cat1 to cat5, so slot n shows at row 4 + n.
        EXPECT_EQ(editor(4 + c.filledSlot), "Rock") << "the song is shown again";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CategoryPick,
                         ::testing::Values(PickCase{"Third", {"Hymns", "Slow"}, 3},
                                           PickCase{"Fifth", {"Hymns", "A", "B", "C"}, 5},
                                           PickCase{"NoneFree", {"Hymns", "A", "B", "C", "D"}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Picking a category for a song deleted meanwhile must bring the message, hide the list box and
// reload the now empty list.
TEST_F(SongAdminTest, CategoryPickOfASongNoLongerThereIsSaid)
{
    addSong("Gone");
    frmSongAdmin* w = open();
    exec("DELETE FROM songs");
    w->fpSongList2_RightClick(1, 2, 1, 0, 0);
    w->txtCats->setCurrentRow(0);
    msgBox.expect("no longer in the database");
    w->txtCats_Click();
    msgBox.verify();
    EXPECT_FALSE(w->txtCats->isVisible());
    EXPECT_EQ(w->fpSongList2->maxRows(), 0);
}

// ------------------------------------------------------------ category panel

class CategoryPanelTest : public SongAdminTest {
protected:
    // Opens the song window, then shows the category panel with the same button a user clicks.
    frmSongAdmin* openPanel()
    {
        frmSongAdmin* w = open();
        w->cmdDefineCat_Click();
        return w;
    }
    // Column 2 of fpCat holds the name and column 1 is hidden; -1 means no row matches.
    int gridRowOf(const QString& name) { return window()->fpCat->findInColumn(2, name); }
    void pick(const QString& name)
    {
        const int row = gridRowOf(name);
        ASSERT_GE(row, 1) << name.toStdString();
        window()->fpCat_Click(2, row);
    }
    // ORDER BY ID gives the order the categories were added, with Hymns first as ID 1.
    QStringList names()
    {
        QStringList out;
        for (auto rs = dbConnection.query("SELECT name FROM categories ORDER BY ID"); !rs.atEnd(); rs.next())
            out << rs.text(0);
        return out;
    }
};

TEST_F(CategoryPanelTest, DefineCategoriesTogglesThePanelAndListsEveryCategory)
{
    // Sixty categories plus Hymns make 61 rows, so the last one must appear at row 61, past the
    // grid's first fifty rows.
    for (int i = 1; i <= 60; ++i)
        addCategory(QStringLiteral("Category %1").arg(i), "d");
    frmSongAdmin* w = openPanel();
    EXPECT_TRUE(w->frmCat->isVisible());
    EXPECT_TRUE(w->fpCat->colHidden(1));
    EXPECT_EQ(w->fpCat->text(2, 1), "Hymns");
    EXPECT_EQ(w->fpCat->text(2, 61), "Category 60") << "every category, past the fifty rows";
    w->cmdDefineCat_Click();
    EXPECT_FALSE(w->frmCat->isVisible());
}

// Names and descriptions with quotes are stored as typed; the new category becomes ID 2 after
// Hymns, and the name field and lblID are cleared after the add.
TEST_F(CategoryPanelTest, NewCategoryIsStoredAndListed)
{
    frmSongAdmin* w = openPanel();
    w->txtName->setText("Rock 'n' Roll");
    w->txtDesc->setText("Loud \"and\" proud");
    w->cmdAddCat_Click();
    EXPECT_EQ(names(), (QStringList{"Hymns", "Rock 'n' Roll"}));
    EXPECT_EQ(scalar("SELECT description FROM categories WHERE ID = 2"), "Loud \"and\" proud");
    EXPECT_GE(gridRowOf("Rock 'n' Roll"), 1);
    EXPECT_EQ(w->txtName->text(), "");
    EXPECT_EQ(w->lblID->text(), "");
}

struct RenameCase {
    const char* name;
    QString from, to;
};

class CategoryRename : public CategoryPanelTest, public ::testing::WithParamInterface<RenameCase> {};

// One song uses the old name in cat1, another in cat5, and a third holds the old name plus "s",
// which only a whole-value match leaves alone.
TEST_P(CategoryRename, NewNameIsCarriedIntoEverySongThatUsesTheOld)
{
    const RenameCase c = GetParam();
    addCategory(c.from);
    const qint64 first = addSong("One", "", "", {c.from, "Slow"});
    const qint64 second = addSong("Two", "", "", {"Hymns", "Slow", "", "", c.from});
    const qint64 other = addSong("Three", "", "", {"Hymns", c.from + "s"});
    frmSongAdmin* w = openPanel();
    pick(c.from);
    // Picking a row puts its name in lblOldName, and the save that follows with a different name
    // in txtName renames that category instead of adding one.
    EXPECT_EQ(w->lblOldName->text(), c.from);
    w->txtName->setText(c.to);
    w->cmdAddCat_Click();

    EXPECT_EQ(names(), (QStringList{"Hymns", c.to}));
    EXPECT_EQ(scalar("SELECT cat1 FROM songs WHERE ID = ?", {first}), c.to);
    EXPECT_EQ(scalar("SELECT cat2 FROM songs WHERE ID = ?", {first}), "Slow");
    EXPECT_EQ(scalar("SELECT cat5 FROM songs WHERE ID = ?", {second}), c.to);
    EXPECT_EQ(scalar("SELECT cat2 FROM songs WHERE ID = ?", {other}), c.from + "s") << "other names untouched";
    EXPECT_EQ(w->lblID->text(), "");
}

// The Apostrophes case puts quote characters into both the old and the new name.
INSTANTIATE_TEST_SUITE_P(Cases, CategoryRename,
                         ::testing::Values(RenameCase{"Plain", "Rock", "Praise"},
                                           RenameCase{"Apostrophes", "Rock 'n' Roll", "Children's"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The picked row has an empty name; a rename matching on that empty name would fill the empty cat2
// to cat5 that addSong gave the song, so no song may hold Praise afterward.
TEST_F(CategoryPanelTest, NamingACategoryThatHadNoNameLeavesTheSongs)
{
    exec("INSERT INTO categories (name, description) VALUES ('', 'made elsewhere')");
    addSong("One", "", "", {"Hymns"});
    frmSongAdmin* w = openPanel();
    w->fpCat_Click(2, 2);
    ASSERT_EQ(w->txtDesc->text(), "made elsewhere");
    w->txtName->setText("Praise");
    w->cmdAddCat_Click();
    EXPECT_EQ(names(), (QStringList{"Hymns", "Praise"}));
    EXPECT_EQ(count("SELECT count(*) FROM songs WHERE 'Praise' IN (cat1, cat2, cat3, cat4, cat5)"), 0);
}

TEST_F(CategoryPanelTest, RenameIsOneChange)
{
    addCategory("Rock");
    addSong("One", "", "", {"Rock", "", "Rock"});
    // The trigger fails only once cat3 changes, after cat1 could already have been renamed; cat1
    // still reading Rock and the category name unchanged show that the whole rename rolls back.
    exec("CREATE TRIGGER refuse BEFORE UPDATE OF cat3 ON songs BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    frmSongAdmin* w = openPanel();
    pick("Rock");
    w->txtName->setText("Praise");
    EXPECT_THROW(w->cmdAddCat_Click(), Failure);
    EXPECT_EQ(names(), (QStringList{"Hymns", "Rock"}));
    EXPECT_EQ(scalar("SELECT cat1 FROM songs"), "Rock");
}

// One refusal: the typed name, whether Hymns is picked first, whether to delete instead of add,
// and the message expected.
struct RefusalCase {
    const char* name;
    QString typed;
    bool pickHymnsFirst;
    bool del;
    const char* message;
};

class CategoryRefusal : public CategoryPanelTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(CategoryRefusal, ChangesNothing)
{
    // Each refused action must leave only Hymns among the categories and keep the song's cat1.
    const RefusalCase c = GetParam();
    addSong("One", "", "", {"Hymns"});
    frmSongAdmin* w = openPanel();
    if (c.pickHymnsFirst)
        pick("Hymns");
    w->txtName->setText(c.typed);
    msgBox.expect(QString::fromUtf8(c.message));
    if (c.del)
        w->cmdDelCat_Click();
    else
        w->cmdAddCat_Click();
    msgBox.verify();
    EXPECT_EQ(names(), QStringList{"Hymns"});
    EXPECT_EQ(scalar("SELECT cat1 FROM songs"), "Hymns");
}

// Hymns is refused in its own and all-lowercase spelling, typed or picked; a name that is empty or
// only blanks counts as no name; a delete with no picked row asks for one.
INSTANTIATE_TEST_SUITE_P(
    Cases, CategoryRefusal,
    ::testing::Values(
        RefusalCase{"AddHymns", "Hymns", false, false, "Hymns is a reserved category, you can not add it."},
        RefusalCase{"AddLowerHymns", "hymns", false, false, "Hymns is a reserved category, you can not add it."},
        RefusalCase{"DeleteHymns", "Hymns", true, true, "Hymns is a reserved category, you can not delete it."},
        RefusalCase{"DeleteLowerHymns", "hymns", false, true, "Hymns is a reserved category, you can not delete it."},
        RefusalCase{"RenamePickedHymns", "Praise", true, false, "Hymns is a reserved category, you can not rename it."},
        RefusalCase{"RenamePickedHymnsToLower", "hymns", true, false,
                    "Hymns is a reserved category, you can not rename it."},
        RefusalCase{"DeletePickedHymnsUnderOtherName", "Praise", true, true,
                    "Hymns is a reserved category, you can not delete it."},
        RefusalCase{"AddEmpty", "", false, false, "Provide a name for the category."},
        RefusalCase{"AddBlanks", "   ", false, false, "Provide a name for the category."},
        RefusalCase{"DeleteBlanks", "  ", true, true, "Provide a name for the category."},
        RefusalCase{"DeleteUnpicked", "Praise", false, true, "Select a category to delete first."}),
    [](const auto& info) { return std::string(info.param.name); });

// With Hymns picked and its name unchanged, the save updates only the description; the
// reserved-name rule stops a rename, not this.
TEST_F(CategoryPanelTest, HymnsGetsANewDescriptionAndKeepsItsName)
{
    addSong("One", "", "", {"Hymns"});
    frmSongAdmin* w = openPanel();
    pick("Hymns");
    w->txtDesc->setText("Old favourites");
    w->cmdAddCat_Click();
    EXPECT_EQ(names(), QStringList{"Hymns"});
    EXPECT_EQ(scalar("SELECT description FROM categories WHERE name = 'Hymns'"), "Old favourites");
    EXPECT_EQ(scalar("SELECT cat1 FROM songs"), "Hymns");
}

// Only Hymns and hymns are refused, so HYMNS is added as a new category.
TEST_F(CategoryPanelTest, CapitalHymnsIsAnOrdinaryName)
{
    frmSongAdmin* w = openPanel();
    w->txtName->setText("HYMNS");
    w->cmdAddCat_Click();
    EXPECT_EQ(names(), (QStringList{"Hymns", "HYMNS"}));
}

// Deleting a category leaves the songs that use it as they are; the editor's category combos keep
// offering it until Command4 closes the panel.
TEST_F(CategoryPanelTest, DeleteRemovesTheRowAndLeavesTheSongs)
{
    addCategory("Rock");
    addSong("One", "", "", {"Rock"});
    frmSongAdmin* w = openPanel();
    pick("Rock");
    w->cmdDelCat_Click();
    EXPECT_EQ(names(), QStringList{"Hymns"});
    EXPECT_EQ(gridRowOf("Rock"), -1);
    EXPECT_EQ(scalar("SELECT cat1 FROM songs"), "Rock");
    EXPECT_EQ(w->lblOldName->text(), "");
    EXPECT_TRUE(w->fpSMsong->comboItems(1, 5).contains("Rock")) << "offered until the panel is closed";
    w->Command4_Click();
    EXPECT_FALSE(w->fpSMsong->comboItems(1, 5).contains("Rock"));
}

}  // namespace
