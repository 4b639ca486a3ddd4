/*
 * Tests the set-list window: a song chooser (fpSongList1), filled from two category boxes, a
 * playlist option and a title search, and a set sheet (fpSet) that picked songs are clicked into,
 * followed by design files, set files and Save Set. Songs and plays are written straight into the
 * database through exec, and open() creates, places and shows the window. Placing a song takes two
 * clicks that share pickedSongRow and targetSetRow. A click on a list row records the pick, and
 * the next click on a sheet row places that song, found by its ID rather than its list row, then
 * drops the pick. SetFilesTest and SaveSetTest add folder helpers and a fixed three-song library.
 */
#include "common/SharedRows.h"
#include "library/frmBackup.h"
#include "library/frmSongAdmin.h"
#include "platform/grid/SnapshotFile.h"
#include "platform/grid/fpSpread.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Twips.h"
#include "sets/SetSheet.h"
#include "sets/frmSetList.h"
#include "shell/Module1.h"
#include "shell/WindowRegistry.h"
#include "support/ProgramFolderFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

#include <functional>

namespace {

const QRgb green = SetSheet::sheetMusicFlagColor;
const QRgb white = SetSheet::white;

// The field order matters because tests build songs by aggregate initialisation: title,
// categories, playlist, chart, sound, artist. A non-empty chart is what turns a placed title
// green, and a non-empty sound is what puts the picture icon in column 6 of the list.
struct Song {
    QString title;
    QString cats = "Worship";  // "|"-separated, up to five
    QString playlist = "Current";
    QString chart;
    QString sound;
    QString artist;
};

class SetListTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        // The doubled quote is SQL escaping for the apostrophe. The test at the start of the
        // song-chooser tests expects four entries with Hymns first, so one category beyond these
        // three exists before SetUp adds them.
        exec("INSERT INTO categories (name) VALUES ('Worship'), ('Praise'), ('It''s Christmas')");
    }

    qint64 addSong(const Song& s)
    {
        // Padding to five keeps all five bound values defined. With more than five categories,
        // only the first five are stored.
        QStringList cats = s.cats.split('|');
        while (cats.size() < 5)
            cats << "";
        exec("INSERT INTO songs (title, artist, cat1, cat2, cat3, cat4, cat5, playlist, fileLoco, soundFile) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {s.title, s.artist, cats[0], cats[1], cats[2], cats[3], cats[4], s.playlist, s.chart, s.sound});
        // Taking MAX(ID) as the new row's ID assumes IDs grow with each insert, which holds here
        // because rows are only added one at a time.
        return scalar("SELECT MAX(ID) FROM songs").toLongLong();
    }
    void addPlays(qint64 id, const QStringList& dates)
    {
        // Each date becomes one played_on row tied to the song by songID; the title column only
        // gets a placeholder.
        for (const QString& d : dates)
            exec("INSERT INTO played_on (title, played_date, songID) VALUES ('x', ?, ?)", {d, id});
    }

    frmSetList* open()
    {
        frmSetList* w = WindowRegistry::instance().open<frmSetList>();
        w->place();
        w->showChild();
        return w;
    }

    static void choose(QComboBox* box, const QString& text)
    {
        // When the text is not an item, findText gives -1, which clears the selection; the text is
        // then typed into the edit field instead, which is how an empty or unknown category is
        // entered.
        box->setCurrentIndex(box->findText(text));
        if (box->currentIndex() < 0)
            box->setEditText(text);
    }
    void fill(frmSetList* w, const QString& c1, const QString& c2 = "")
    {
        // Box 2 is set before box 1 so that the single click handler of box 1 refills the list
        // with both values already in place.
        choose(w->cmbCat2, c2);
        choose(w->cmbCat1, c1);
        w->cmbCat1_Click();
    }

    // Column `col` of every song-list row.
    static QStringList listColumn(frmSetList* w, int col)
    {
        QStringList texts;
        // List rows are 1-based; row 0 is the header, which the sort tests click on.
        for (int r = 1; r <= w->fpSongList1->maxRows(); ++r)
            texts << w->fpSongList1->text(col, r);
        return texts;
    }
    static int listRowOf(frmSetList* w, const QString& title)
    {
        return w->fpSongList1->findInColumn(2, title);
    }

    // Picks the listed song and clicks it into a sheet row.
    void place(frmSetList* w, const QString& title, int sheetRow)
    {
        // findInColumn returns 0 when the title is absent, which the assertion catches before any
        // click.
        const int row = listRowOf(w, title);
        ASSERT_GT(row, 0) << title.toStdString();
        w->fpSongList1_Click(2, row);
        w->fpSet_Click(2, sheetRow);
    }
};

// ---- Song chooser

TEST_F(SetListTest, OpensWithEmptyListAndCategoriesInTableOrder)
{
    mdi().show();
    mdi().cmdSetList_Click();
    frmSetList* w = WindowRegistry::instance().find<frmSetList>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isShown());
    EXPECT_EQ(w->windowTitle(), "Pick Set");
    // Nothing is listed until a category is chosen, and column 1, which holds the song ID, is
    // hidden.
    EXPECT_EQ(w->fpSongList1->maxRows(), 0);
    ASSERT_EQ(w->cmbCat1->count(), 4);
    EXPECT_EQ(w->cmbCat1->itemText(0), "Hymns");
    EXPECT_EQ(w->cmbCat2->itemText(3), "It's Christmas");
    EXPECT_TRUE(w->cmbCat1->currentText().isEmpty());
    EXPECT_TRUE(w->fpSongList1->colHidden(1));
    EXPECT_TRUE(w->optPlayList[0]->isChecked());
}

TEST_F(SetListTest, FillAppliesCategoriesPlaylistAndHymnsRule)
{
    addSong({"Zeal", "Worship", "Current", "", "/music/zeal.mp3"});
    addSong({"Abide With Me", "Worship|Hymns", "Current", "", "/music/abide.mp3"});
    addSong({"Old One", "Praise|Worship"});
    addSong({"Gone By", "Worship", "Past"});
    addSong({"Silent Night", "It's Christmas|Hymns"});
    frmSetList* w = open();

    fill(w, "Worship");
    // Listing is by title, so Old One comes before Zeal even though Zeal was added first. Gone By
    // is on the Past list and Abide With Me is a hymn, so both are left out. Only Zeal has both a
    // sound file and no Hymns category, so only Zeal gets the icon.
    EXPECT_EQ(listColumn(w, 2), QStringList({"Old One", "Zeal"}));
    EXPECT_EQ(w->fpSongList1->cellType(6, listRowOf(w, "Zeal")), grid::CellType::Picture);
    EXPECT_NE(w->fpSongList1->cellType(6, listRowOf(w, "Old One")), grid::CellType::Picture);

    fill(w, "Worship", "Worship");
    EXPECT_EQ(listColumn(w, 2), QStringList({"Old One", "Zeal"})) << "box 2 equal to box 1";

    fill(w, "Worship", "Praise");
    EXPECT_EQ(listColumn(w, 2), QStringList({"Old One"}));

    fill(w, "Hymns");
    // Choosing Hymns brings in songs that carry it anywhere among their categories.
    EXPECT_EQ(listColumn(w, 2), QStringList({"Abide With Me", "Silent Night"}));
    EXPECT_NE(w->fpSongList1->cellType(6, 1), grid::CellType::Picture) << "hymns never carry the icon";

    fill(w, "Worship", "Hymns");
    EXPECT_EQ(listColumn(w, 2), QStringList({"Abide With Me"}));

    fill(w, "It's Christmas", "Hymns");
    EXPECT_EQ(listColumn(w, 2), QStringList({"Silent Night"})) << "apostrophe in a category";

    // Checking the option fires its click, which refills with the boxes as they stand. Nothing in
    // the Past list is both It's Christmas and Hymns, so the list is empty.
    w->optPlayList[1]->setChecked(true);  // the option's click refills
    EXPECT_EQ(listColumn(w, 2), QStringList());
    fill(w, "Worship");
    EXPECT_EQ(listColumn(w, 2), QStringList({"Gone By"}));
}

TEST_F(SetListTest, EmptyFirstCategoryAsksForOneAndKeepsTheList)
{
    addSong({"Zeal"});
    frmSetList* w = open();
    fill(w, "Worship");

    // The message is scripted before each trigger. Both the box-2 click and the playlist change
    // check box 1 before refilling, so the old list stays.
    msgBox.expect("The first category box must be selected.");
    w->cmbCat1->setEditText("");
    w->cmbCat2_Click();
    EXPECT_EQ(listColumn(w, 2), QStringList({"Zeal"}));

    msgBox.expect("The first category box must be selected.");
    w->optPlayList[1]->setChecked(true);
    EXPECT_EQ(listColumn(w, 2), QStringList({"Zeal"}));
}

TEST_F(SetListTest, LastPlayedIsTheLatestDateInFillAndSearchAlike)
{
    const qint64 a = addSong({"Alpha Grace"});
    const qint64 b = addSong({"Beta Grace"});
    addSong({"Gamma Grace"});
    addPlays(a, {"12/28/05", "01/04/06"});
    addPlays(b, {"03/01/05", "11/01/05"});
    frmSetList* w = open();

    fill(w, "Worship");
    // Column 5 holds the latest date compared as a date: for Alpha, 01/04/06 beats 12/28/05 even
    // though "12" sorts higher as text. A song with no plays shows an empty cell.
    EXPECT_EQ(listColumn(w, 5), QStringList({"01/04/06", "11/01/05", ""}));

    w->txtSearch->setText("grace");
    w->cmdSearchTitle_Click();
    EXPECT_EQ(listColumn(w, 5), QStringList({"01/04/06", "11/01/05", ""}));
}

TEST_F(SetListTest, SearchFindsTitlesInAnyCaseFromEveryPlaylist)
{
    addSong({"Amazing Grace", "Hymns", "Past", "", "/x.mp3"});
    addSong({"Zeal"});
    addSong({"GRACE ALONE"});
    addSong({"Élévation"});
    frmSetList* w = open();

    w->txtSearch->setText("grace");
    // Key code 13 is Enter, which runs the same search as the button.
    w->txtSearch_KeyDown(13, 0);
    // The search ignores case and the playlist option, so the Past hymn Amazing Grace is found.
    // Hits come in table order, not by title.
    EXPECT_EQ(listColumn(w, 2), QStringList({"Amazing Grace", "GRACE ALONE"})) << "table order";
    EXPECT_NE(w->fpSongList1->cellType(6, 1), grid::CellType::Picture);

    // Case-insensitive matching has to cover accented letters too: the lower-case search finds the
    // capitalised É.
    w->txtSearch->setText("élé");
    w->cmdSearchTitle_Click();
    EXPECT_EQ(listColumn(w, 2), QStringList({"Élévation"}));

    w->fpSongList1_Click(2, 1);
    w->txtSearch->setText("nothing like it");
    // A search with no hit and an empty search both leave the list and the pending pick as they
    // were.
    w->cmdSearchTitle_Click();
    EXPECT_EQ(listColumn(w, 2), QStringList({"Élévation"}));
    EXPECT_EQ(pickedSongRow, 1) << "a search without a hit leaves the pick";

    w->txtSearch->setText("");
    w->txtSearch_KeyDown(13, 0);
    EXPECT_EQ(listColumn(w, 2), QStringList({"Élévation"}));
}

TEST_F(SetListTest, HeaderClicksSortAndAlternateAcrossColumns)
{
    const qint64 a = addSong({"Alpha", "Worship", "Current", "", "", "Zed"});
    const qint64 b = addSong({"Beta", "Worship", "Current", "", "", "Amy"});
    addSong({"Gamma", "Worship", "Current", "", "", "Moe"});
    addPlays(a, {"01/04/06"});
    addPlays(b, {"12/28/05"});
    frmSetList* w = open();
    fill(w, "Worship");
    pickedSongRow = 2;

    // Clicking row 0 sorts. For column 5, dates count as dates and an empty cell counts as lowest,
    // so the order is Gamma (no plays), then Beta (12/28/05), then Alpha (01/04/06).
    w->fpSongList1_Click(5, 0);
    EXPECT_EQ(listColumn(w, 2), QStringList({"Gamma", "Beta", "Alpha"})) << "dates as dates, empty lowest";
    // The sort direction flips on each header click whatever the column, so this first click on
    // column 3 sorts descending.
    w->fpSongList1_Click(3, 0);
    EXPECT_EQ(listColumn(w, 3), QStringList({"Zed", "Moe", "Amy"})) << "the next click sorts descending";
    EXPECT_EQ(listColumn(w, 1).size(), 3);
    EXPECT_EQ(w->fpSongList1->text(2, 1), "Alpha") << "whole rows move, hidden ID included";
    EXPECT_EQ(w->fpSongList1->text(1, 1).toLongLong(), a);
    EXPECT_EQ(pickedSongRow, 2) << "a header click picks nothing";
}

TEST_F(SetListTest, LastPlayedSortsAsDatesAfterEveryFillAndSearch)
{
    addPlays(addSong({"Old Hymn"}), {"12/24/03"});
    addPlays(addSong({"New Song"}), {"01/05/04"});
    addPlays(addSong({"Ninety Nine"}), {"06/01/95"});
    frmSetList* w = open();
    // Each header click turns the order round; as texts neither order would come out.
    const QStringList byDate{"Ninety Nine", "Old Hymn", "New Song"};
    const QStringList byDateDescending{"New Song", "Old Hymn", "Ninety Nine"};
    auto sortedByDate = [&] {
        w->fpSongList1_Click(5, 0);
        const QStringList titles = listColumn(w, 2);
        return titles == byDate || titles == byDateDescending;
    };
    for (int round = 1; round <= 2; ++round) {
        fill(w, "Worship");
        EXPECT_TRUE(sortedByDate()) << "fill " << round;
        // Every title contains an n, so the search lists all three songs again before the next
        // sort check.
        w->txtSearch->setText("n");
        w->cmdSearchTitle_Click();
        EXPECT_EQ(listColumn(w, 2).size(), 3);
        EXPECT_TRUE(sortedByDate()) << "search " << round;
    }
}

TEST_F(SetListTest, LastPlayedClickShowsPlayDatesNewestFirstAndPicks)
{
    const qint64 a = addSong({"Alpha"});
    addSong({"Beta"});
    addPlays(a, {"03/01/05", "01/04/06", "11/01/05", "11/01/05"});
    frmSetList* w = open();
    fill(w, "Worship");

    // The history box lists each distinct date once, newest first, with a four-digit year and a \r
    // after each. The doubled 11/01/05 appears a single time.
    msgBox.expect("01/04/2006\r11/01/2005\r03/01/2005\r", vbOK, "Played Date History");
    w->fpSongList1_Click(5, 1);
    // The click on column 5 also picks the row, and so does the click on the never-played row,
    // which shows no box.
    EXPECT_EQ(pickedSongRow, 1);

    w->fpSongList1_Click(5, 2);  // never played: no box
    EXPECT_EQ(pickedSongRow, 2);
}

TEST_F(SetListTest, PlaylistMoveTakesTheSongToTheOtherList)
{
    addSong({"Alpha"});
    addSong({"Beta"});
    frmSetList* w = open();
    fill(w, "Worship");

    // The right click makes row 1 the active row, and the playlist menu acts on that row.
    w->fpSongList1_RightClick(1, 2, 1, 0, 0);
    EXPECT_EQ(w->fpSongList1->activeRow(), 1);
    w->mnuPastPlaylist->trigger();
    EXPECT_EQ(listColumn(w, 2), QStringList({"Beta"}));
    // The move is written to the database and the list refills at once without the moved song.
    EXPECT_EQ(scalar("SELECT playlist FROM songs WHERE title = 'Alpha'"), "Past");

    w->optPlayList[1]->setChecked(true);
    EXPECT_EQ(listColumn(w, 2), QStringList({"Alpha"}));
    w->fpSongList1_RightClick(1, 3, 1, 0, 0);
    w->mnuCurrentPlaylist_Click();
    EXPECT_EQ(scalar("SELECT playlist FROM songs WHERE title = 'Alpha'"), "Current");
}

TEST_F(SetListTest, ClicksOnAnEmptyListDoNothing)
{
    frmSetList* w = open();
    // On an empty list, clicks on cells and headers and the playlist menu pick nothing. A sheet
    // click still records its target row but places nothing.
    w->fpSongList1_Click(2, 1);
    w->fpSongList1_Click(5, 3);
    w->fpSongList1_Click(2, 0);
    w->fpSongList1_RightClick(1, 2, 1, 0, 0);
    w->mnuPastPlaylist_Click();
    EXPECT_EQ(pickedSongRow, 0);
    w->fpSet_Click(2, 4);
    EXPECT_EQ(targetSetRow, 4);
    EXPECT_TRUE(w->fpSet->text(2, 4).isEmpty());
}

TEST_F(SetListTest, ClearLabelEmptiesBoxTwoOnly)
{
    addSong({"Alpha", "Worship|Praise"});
    frmSetList* w = open();
    fill(w, "Worship", "Praise");
    // Command8 empties box 2 without refilling, so the list still shows the Worship-and-Praise
    // result.
    w->Command8_Click();
    EXPECT_TRUE(w->cmbCat2->currentText().isEmpty());
    EXPECT_EQ(listColumn(w, 2), QStringList({"Alpha"}));
}

// ---- Set sheet

TEST_F(SetListTest, SheetOpensWithItsDesignedLayout)
{
    frmSetList* w = open();
    EXPECT_EQ(w->fpSet->maxCols(), 2);
    EXPECT_EQ(w->fpSet->maxRows(), 25);
    EXPECT_EQ(w->fpSet->text(1, 1), "Set List For:");
    // Cell (2,1) is the set's date cell, typed as a date; it is the date row that the placing and
    // row commands protect.
    EXPECT_EQ(w->fpSet->cellType(2, 1), grid::CellType::Date);
    EXPECT_EQ(w->fpSet->activeRow(), 0);
    EXPECT_EQ(pickedSongRow, 0);
    EXPECT_EQ(targetSetRow, 0);
}

TEST_F(SetListTest, SheetShowsBothColumnsWholeAndTheWindowFitsTheMainWindow)
{
    mdi().show();
    frmSetList* w = open();
    w->fpSet->setText(1, 2, "Prayer and Offering");
    // Column 1 is tried at two widths, the one the sheet opens with and 22.63, the width a loaded
    // set has in the Save Set reload test.
    for (const double firstWidth : {19.25, 22.63}) {  // as designed, and after Load Set or Clear Set
        w->fpSet->setColWidth(1, firstWidth);
        settle();
        EXPECT_EQ(w->fpSet->horizontalScrollBar()->maximum(), 0) << firstWidth;
        EXPECT_LE(w->fpSet->columnWidth(0) + w->fpSet->columnWidth(1), w->fpSet->viewport()->width()) << firstWidth;
    }
    const QFontMetrics label(w->fpSet->grid().cellFont(w->fpSet->grid().shown().look(1, 2)));
    EXPECT_LE(label.horizontalAdvance("Prayer and Offering"), w->fpSet->columnWidth(0));
    EXPECT_EQ(w->fpSongList1->horizontalScrollBar()->maximum(), 0);
    // The whole window must fit inside 14130 twips converted to pixels.
    EXPECT_LE(w->outerSize().width(), Twips::toPixels(14130)) << "the main window's designed client width";
}

TEST_F(SetListTest, ClickToPlaceFlagsChartsAndPlacesOnce)
{
    addSong({"With Chart", "Worship", "Current", "/charts/a.qvs"});
    addSong({"No Chart"});
    frmSetList* w = open();
    fill(w, "Worship");

    place(w, "With Chart", 5);
    EXPECT_EQ(w->fpSet->text(2, 5), "With Chart");
    // Green comes from the chart of the song being placed, white from its absence.
    EXPECT_EQ(w->fpSet->backColor(2, 5), green);
    EXPECT_EQ(pickedSongRow, 0);

    // The pick was used up by the first placing, so this click only sets the target row.
    w->fpSet_Click(2, 6);
    EXPECT_EQ(targetSetRow, 6);
    EXPECT_TRUE(w->fpSet->text(2, 6).isEmpty()) << "each pick places once";

    w->fpSongList1_Click(2, listRowOf(w, "No Chart"));
    // A click in the label column places the title into column 2 of the same row.
    w->fpSet_Click(1, 5);  // a click in column 1 places into column 2
    EXPECT_EQ(w->fpSet->text(2, 5), "No Chart");
    EXPECT_EQ(w->fpSet->backColor(2, 5), white);
}

TEST_F(SetListTest, PickWaitsOnTheDateRowAndOutlivesItsListRow)
{
    addSong({"Alpha"});
    addSong({"Beta"});
    addSong({"Gamma", "Praise"});
    frmSetList* w = open();
    fill(w, "Worship");

    w->fpSongList1_Click(2, 2);
    // Clicks on the date row and the header row place nothing and keep the pick.
    w->fpSet_Click(2, 1);
    w->fpSet_Click(2, 0);
    EXPECT_TRUE(w->fpSet->text(2, 1).isEmpty()) << "no title in the date cell";
    EXPECT_EQ(pickedSongRow, 2) << "the pick still waits";

    // After the refill the list has one row and row 2 no longer exists, yet the placing still
    // finds Beta, because the pick refers to the song, not the row.
    fill(w, "Praise");  // one row now: the picked row is gone
    w->fpSet_Click(2, 3);
    EXPECT_EQ(w->fpSet->text(2, 3), "Beta") << "the song picked, not a row of the list";
    EXPECT_EQ(pickedSongRow, 0);
}

// Whatever happens to the list between the pick and the click on the sheet,
// the song placed is the song picked, flagged by its own chart.
TEST_F(SetListTest, PlacesThePickedSongWhateverTheListHoldsByThen)
{
    addSong({"All Creatures"});
    addSong({"Amazing Grace", "Worship", "Current", "/charts/ag.qvs"});
    addSong({"Be Thou My Vision"});
    addSong({"Come Thou Fount"});
    addSong({"Forever", "Praise"});
    addSong({"Shout to the Lord", "Praise"});
    addSong({"Lord I Lift Your Name", "Praise"});
    addSong({"Gone By", "Worship", "Past"});
    addSong({"Great Is Thy Faithfulness", "Worship", "Past"});
    addSong({"Silent Night", "It's Christmas"});

    struct Case {
        const char* name;
        std::function<void(frmSetList*)> between;
    };
    const std::vector<Case> cases = {
        {"refill by category", [this](frmSetList* w) { fill(w, "Praise"); }},
        {"refill by playlist", [](frmSetList* w) { w->optPlayList[1]->setChecked(true); }},
        {"search",
         [](frmSetList* w) {
             w->txtSearch->setText("lord");
             w->cmdSearchTitle_Click();
         }},
        {"header sort",
         [](frmSetList* w) {
             w->fpSongList1_Click(2, 0);
             w->fpSongList1_Click(2, 0);  // descending
         }},
        {"shorter refill", [this](frmSetList* w) { fill(w, "It's Christmas"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmSetList* w = open();
        fill(w, "Worship");
        ASSERT_EQ(listRowOf(w, "Amazing Grace"), 2);
        w->fpSongList1_Click(2, 2);
        c.between(w);
        // This assertion makes sure each case really moved or removed the picked row, so a pass
        // cannot come from reading row 2 again.
        ASSERT_NE(w->fpSongList1->text(2, 2), "Amazing Grace") << "the picked row holds another song or none";

        w->fpSet_Click(2, 5);
        EXPECT_EQ(w->fpSet->text(2, 5), "Amazing Grace");
        EXPECT_EQ(w->fpSet->backColor(2, 5), green);
        EXPECT_EQ(pickedSongRow, 0);
        w->fpSet_Click(2, 6);
        EXPECT_TRUE(w->fpSet->text(2, 6).isEmpty()) << "each pick places once";
        // A fresh window for each case keeps a placed title or a leftover pick from leaking into
        // the next case.
        w->closeChild();
        settle();
    }
}

// The chart flag is that of the song picked as the database holds it at the placing.
TEST_F(SetListTest, ChartFlagIsReadForThePickedSongWhenPlaced)
{
    const qint64 grace = addSong({"Amazing Grace", "Worship", "Current", "/charts/ag.qvs"});
    const qint64 vision = addSong({"Be Thou My Vision"});
    const qint64 fount = addSong({"Come Thou Fount"});
    addSong({"Holy", "Worship", "Current", "/charts/holy.qvs"});
    const qint64 otherHoly = addSong({"Holy"});
    struct Case {
        qint64 picked;
        QString change;  // on the picked song, between the pick and the placing
        QString placed;
        QRgb colour;
    };
    // Each case changes the picked song in the database between the pick and the placing. The
    // later placing must read the chart, or the song's absence, as it is at that moment.
    const std::vector<Case> cases = {
        {grace, "UPDATE songs SET fileLoco = '' WHERE ID = ?", "Amazing Grace", white},
        {vision, "UPDATE songs SET fileLoco = '/charts/btmv.qvs' WHERE ID = ?", "Be Thou My Vision", green},
        {fount, "DELETE FROM songs WHERE ID = ?", "", white},  // gone: nothing placed
        {otherHoly, "", "Holy", white},  // its own chart, not that of the first song of its title
    };
    frmSetList* w = open();
    // Each case places into its own row, 2 to 5, so earlier results stay on the sheet without
    // interfering.
    int sheetRow = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placed.toStdString());
        fill(w, "Worship");
        // The pick is found by the song ID in hidden column 1, because two songs are titled Holy
        // and a title search could hit the wrong one.
        w->fpSongList1_Click(2, w->fpSongList1->findInColumn(1, QString::number(c.picked)));
        if (!c.change.isEmpty())
            exec(c.change, {c.picked});
        w->fpSet_Click(2, sheetRow);
        EXPECT_EQ(w->fpSet->text(2, sheetRow), c.placed);
        EXPECT_EQ(w->fpSet->backColor(2, sheetRow), c.colour);
        EXPECT_EQ(pickedSongRow, 0) << "placed or gone, the pick is dropped";
        ++sheetRow;
    }
}

// Loading the song library or the past-sets viewer drops a waiting pick.
TEST_F(SetListTest, PickIsDroppedByTheLibraryAndThePastSets)
{
    addSong({"Amazing Grace"});
    mdi().show();
    struct Case {
        const char* name;
        std::function<void()> load;
    };
    const std::vector<Case> cases = {
        {"song library", [] { WindowRegistry::instance().open<frmSongAdmin>()->loadSongMgmt(); }},
        {"past sets", [this] { mdi().cmdPastSets_Click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmSetList* w = open();
        fill(w, "Worship");
        w->fpSongList1_Click(2, 1);
        // Loading either window while a pick waits must drop it, so the later sheet click places
        // nothing.
        c.load();
        w->fpSet_Click(2, 4);
        EXPECT_TRUE(w->fpSet->text(2, 4).isEmpty());
        w->closeChild();
        settle();
    }
}

TEST_F(SetListTest, DateChangeShowsSpecialMusic)
{
    exec("INSERT INTO special_music (song_name, play_date) VALUES ('Alpha', '03/08/26'), ('Solo: Beta', '03/08/26')");
    frmSetList* w = open();

    w->fpSet->setText(2, 1, "03/08/26");
    // The box lists every entry for the date after a \r; the label shows only what the test
    // expects from the Solo: entry. A date with no entries clears the label.
    msgBox.expect("Special Music Scheduled For This Date\r Alpha Solo: Beta", vbOK);
    w->fpSet_Change(2, 1);
    EXPECT_EQ(w->lblSpecialMusic->text(), "Special Music:  Beta");

    w->fpSet->setText(2, 1, "03/15/26");
    w->fpSet_Change(2, 1);
    EXPECT_EQ(w->lblSpecialMusic->text(), "");

    // No box is scripted here, so a change outside the date cell must show nothing.
    w->fpSet_Change(2, 5);  // other cells do nothing
}

TEST_F(SetListTest, DeleteTextWhitensAndEmpties)
{
    addSong({"With Chart", "Worship", "Current", "/charts/a.qvs"});
    frmSetList* w = open();
    fill(w, "Worship");
    place(w, "With Chart", 3);

    w->fpSet_RightClick(1, 2, 3, 0, 0);
    // Deleting the text also resets the chart colour, so no green cell is left without a title.
    w->mnuDeleteFPSet->trigger();
    EXPECT_TRUE(w->fpSet->text(2, 3).isEmpty());
    EXPECT_EQ(w->fpSet->backColor(2, 3), white);
}

TEST_F(SetListTest, AddAndDeleteRowKeepTheDateRowFirst)
{
    frmSetList* w = open();
    w->fpSet->setText(2, 1, "03/08/26");
    for (int r = 2; r <= 25; ++r)
        w->fpSet->setText(2, r, QString("Song %1").arg(r));

    // On the date row both commands refuse with a message, and the date and its label stay in row
    // 1.
    w->fpSet_RightClick(1, 1, 1, 0, 0);
    msgBox.expect("above the date row");
    w->mnuAddRow_Click();
    msgBox.expect("date row cannot be deleted");
    w->mnuDeleteRow_Click();
    EXPECT_EQ(w->fpSet->text(2, 1), "03/08/26");
    EXPECT_EQ(w->fpSet->text(1, 1), "Set List For:");

    w->fpSet_RightClick(1, 2, 5, 0, 0);
    // Adding a row at 5 inserts an empty row and grows the sheet to 26 rows when the last row
    // holds text, so Song 25 moves to row 26.
    w->mnuAddRow_Click();
    EXPECT_EQ(w->fpSet->maxRows(), 26);
    EXPECT_TRUE(w->fpSet->text(2, 5).isEmpty());
    EXPECT_EQ(w->fpSet->text(2, 6), "Song 5");
    EXPECT_EQ(w->fpSet->text(2, 26), "Song 25") << "no row falls off the end";

    w->fpSet_RightClick(1, 2, 5, 0, 0);
    // Deleting row 5 shifts everything below up by one, leaving row 26 empty.
    w->mnuDeleteRow_Click();
    EXPECT_EQ(w->fpSet->text(2, 5), "Song 5");
    EXPECT_EQ(w->fpSet->text(2, 25), "Song 25");

    // With the last row empty the sheet keeps its size and that row goes.
    EXPECT_TRUE(w->fpSet->text(1, 26).isEmpty() && w->fpSet->text(2, 26).isEmpty());
    w->fpSet_RightClick(1, 2, 5, 0, 0);
    // With the last row empty, adding keeps 26 rows and drops that empty row instead of growing
    // again.
    w->mnuAddRow_Click();
    EXPECT_EQ(w->fpSet->maxRows(), 26);
    EXPECT_EQ(w->fpSet->text(2, 26), "Song 25");
}

// ---- Set designs, loading and clearing

class SetFilesTest : public SetListTest {
protected:
    QString designs(const QString& name) { return path("set designs/" + name); }
    QString sets(const QString& name) { return path("saved sets/" + name); }

    void writeDesign(frmSetList* w, const QString& file)
    {
        w->fpSet->setText(1, 2, "Opening");
        w->fpSet->setText(1, 3, "Offertory");
        dialog.choose(file);
        w->mnuSaveDesign_Click();
        // The save adds .sdl when the chosen name has none, so the existence check adds it too.
        ASSERT_TRUE(QFile::exists(file.endsWith(".sdl") ? file : file + ".sdl"));
    }
};

TEST_F(SetFilesTest, DesignSavesLoadsAndClears)
{
    frmSetList* w = open();
    w->fpSet->setText(2, 1, "03/08/26");
    writeDesign(w, designs("Sunday"));  // no extension typed: .sdl is added
    EXPECT_EQ(dialog.shown().back().filter, "SDL Files|*.sdl");
    EXPECT_EQ(QDir::cleanPath(dialog.shown().back().initDir), QDir::cleanPath(path("set designs")));
    ASSERT_TRUE(QFile::exists(designs("Sunday.sdl")));

    // Clear Design empties the labels but keeps the row-1 label and the date.
    w->mnuClearDesign_Click();
    EXPECT_TRUE(w->fpSet->text(1, 2).isEmpty());
    EXPECT_EQ(w->fpSet->text(1, 1), "Set List For:");
    EXPECT_EQ(w->fpSet->text(2, 1), "03/08/26");

    dialog.choose(designs("Sunday.sdl"));
    w->mnuLoadDesign_Click();
    EXPECT_EQ(w->fpSet->text(1, 3), "Offertory");
}

TEST_F(SetFilesTest, DefaultDesignIsStoredAndUsedByOpeningAndClearSet)
{
    const QString file = designs("It's Ours.sdl");
    {
        frmSetList* w = open();
        // Column 1 of row 2 is painted red before the design is saved, so the later Clear Set
        // check can show it comes back white.
        w->fpSet->setBackColor(1, 2, 1, 2, qRgb(200, 0, 0));
        writeDesign(w, file);
        dialog.choose(file);
        w->mnuSetDefault_Click();
        // The default is stored as the full path in the prefs table, and a newly opened window
        // loads it.
        EXPECT_EQ(scalar("SELECT var_value FROM prefs WHERE var_name = 'DefaultSetList'"), file);
        w->closeChild();
        settle();
    }
    frmSetList* w = open();
    EXPECT_EQ(w->fpSet->text(1, 2), "Opening");

    w->fpSet->setText(2, 1, "03/08/26");
    w->fpSet->setText(2, 2, "Title");
    // Command9 (Clear Set) reloads the default design, so the labels return while the date and
    // titles are emptied.
    w->Command9_Click();
    EXPECT_EQ(w->fpSet->text(1, 3), "Offertory");
    EXPECT_TRUE(w->fpSet->text(2, 1).isEmpty());
    EXPECT_TRUE(w->fpSet->text(2, 2).isEmpty());
    EXPECT_EQ(w->fpSet->backColor(1, 2), white) << "column 1 white after Clear Set";
}

TEST_F(SetFilesTest, ClearSetWithoutDefaultLeavesFiftyEmptyRows)
{
    frmSetList* w = open();
    w->fpSet->setText(2, 1, "03/08/26");
    w->fpSet->setText(2, 4, "Title");
    w->Command9_Click();
    // Without a default, Clear Set leaves 50 rows with no labels, but the date cell keeps its date
    // type.
    EXPECT_EQ(w->fpSet->maxRows(), 50);
    EXPECT_TRUE(w->fpSet->text(1, 1).isEmpty());
    EXPECT_TRUE(w->fpSet->text(2, 1).isEmpty());
    EXPECT_TRUE(w->fpSet->text(2, 4).isEmpty());
    EXPECT_EQ(w->fpSet->cellType(2, 1), grid::CellType::Date);
}

TEST_F(SetFilesTest, DamagedOrMissingFilesLeaveTheSheetAndSaySo)
{
    QFile bad(designs("bad.sdl"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // A design file that stops part-way through its content, which the loader must reject.
    bad.write("{\"format\":\"quirevale-grid\",\"version\":1,\"sheets\":[{\"rows\":");
    bad.close();
    QFile foreign(sets("foreign.set"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("FPSpread binary junk \x01\x02\x03");
    foreign.close();

    frmSetList* w = open();
    w->fpSet->setText(2, 1, "03/08/26");
    w->fpSet->setText(2, 2, "Kept");

    for (const QString& file : {designs("bad.sdl"), sets("foreign.set"), sets("missing.set")}) {
        dialog.choose(file);
        msgBox.expect("could not be loaded");
        if (file.endsWith(".sdl"))
            w->mnuLoadDesign_Click();
        else
            w->Command13_Click();
    }
    dialog.choose(designs("bad.sdl"));
    msgBox.expect("could not be loaded");
    w->mnuSetDefault_Click();

    // None of the failed loads or the failed Set Default changed the sheet, and no default was
    // stored.
    EXPECT_EQ(w->fpSet->text(2, 2), "Kept");
    EXPECT_EQ(w->fpSet->text(2, 1), "03/08/26");
    EXPECT_EQ(scalar("SELECT var_value FROM prefs WHERE var_name = 'DefaultSetList'"), "")
        << "a design that does not load is not made the default";
}

TEST_F(SetFilesTest, SetFileOfAnotherShapeCannotBreakTheSheet)
{
    // A valid grid file, but of one column and no rows: it loads, and then
    // every command copes with the missing date cell.
    grid::GridModel narrow;
    // This model has one column and no rows, so neither column 2 nor the date cell exists.
    narrow.setMaxCols(1);
    narrow.setMaxRows(0);
    ASSERT_TRUE(grid::SnapshotFile::save(narrow, sets("narrow.set")));
    addSong({"Alpha"});
    frmSetList* w = open();
    fill(w, "Worship");

    dialog.choose(sets("narrow.set"));
    w->Command13_Click();
    w->fpSongList1_Click(2, 1);
    w->fpSet_Click(2, 2);
    w->fpSet_RightClick(1, 2, 2, 0, 0);
    w->mnuAddRow_Click();
    w->mnuDeleteRow_Click();
    w->mnuDeleteFPSet_Click();
    msgBox.expect("Please select a date for this set.");
    w->cmdSaveSetList_Click();
    // Save refuses for lack of a date, so no plays are written.
    EXPECT_EQ(count("SELECT COUNT(*) FROM played_on"), 0);
}

TEST_F(SetFilesTest, DefaultDesignThatNoLongerLoadsIsPassedOverWithoutAWord)
{
    QFile bad(designs("bad.sdl"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a design");
    bad.close();
    for (const QString& design : {designs("gone.sdl"), designs("bad.sdl")}) {
        exec("UPDATE prefs SET var_value = ? WHERE var_name = 'DefaultSetList'", {design});
        // Opening with a missing or unreadable default falls back to the 25-row layout.
        frmSetList* w = open();  // no box is scripted: any box fails the test
        EXPECT_EQ(w->fpSet->text(1, 1), "Set List For:");
        EXPECT_EQ(w->fpSet->maxRows(), 25);

        w->fpSet->setText(2, 4, "Title");
        w->Command9_Click();
        // Clear Set with a default that does not load falls back to the 50 empty rows, again
        // without a box.
        EXPECT_EQ(w->fpSet->maxRows(), 50);
        EXPECT_TRUE(w->fpSet->text(2, 4).isEmpty());

        // The same file chosen with "Load Design" is still reported.
        dialog.choose(design);
        msgBox.expect("could not be loaded");
        w->mnuLoadDesign_Click();
        w->closeChild();
        settle();
    }
}

TEST_F(SetFilesTest, FailedSaveIsReported)
{
    frmSetList* w = open();
    dialog.choose(path("no such folder/x.sdl"));
    msgBox.expect("could not be saved");
    w->mnuSaveDesign_Click();
    // The save goes into a folder that does not exist, so it is reported and no file is created.
    EXPECT_FALSE(QFile::exists(path("no such folder/x.sdl")));
}

// ---- Save Set

class SaveSetTest : public SetFilesTest {
protected:
    void SetUp() override
    {
        SetFilesTest::SetUp();
        amazing = addSong({"Amazing Grace", "Worship", "Current", "/charts/ag.qvs"});
        wells = addSong({"It's Well"});
        accents = addSong({"Ô Père, élève-nous"});
    }
    frmSetList* buildSet(const QString& date)
    {
        frmSetList* w = open();
        fill(w, "Worship");
        w->fpSet->setText(2, 1, date);
        place(w, "Amazing Grace", 2);
        place(w, "It's Well", 3);
        // Amazing Grace is placed twice, in rows 2 and 9, and a song sits in row 25 so the last
        // row is covered.
        place(w, "Ô Père, élève-nous", 25);  // the last recorded row
        place(w, "Amazing Grace", 9);
        return w;
    }
    const QString ask = "Do you wish to set the Last Played field \rfor the selected songs";
    qint64 amazing = 0, wells = 0, accents = 0;
};

TEST_F(SaveSetTest, SaveSet_RecordsPlaysWritesFileAndReloads)
{
    exec("INSERT INTO played_on (title, played_date, songID) VALUES ('Other', '12/25/05', 99)");
    frmSetList* w = buildSet("12/25/05");

    msgBox.expect(ask, vbYes);
    dialog.choose(sets("Set For 12_25_05.set"));
    w->cmdSaveSetList_Click();

    const auto& shown = dialog.shown().back();
    EXPECT_EQ(shown.fileName, "Set For 12_25_05");
    EXPECT_EQ(shown.filter, "SET Files|*.set");
    EXPECT_EQ(QDir::cleanPath(shown.initDir), QDir::cleanPath(path("saved sets")));
    // Bit 2 of the dialog flags must be set, and cancelError must be on so that a cancel reaches
    // the code as an error.
    EXPECT_TRUE(shown.flags & 2);
    EXPECT_TRUE(shown.cancelError);
    // Amazing Grace sits in two rows but is recorded once, so three songs give three plays. The
    // play from another date is not counted.
    EXPECT_EQ(count("SELECT COUNT(*) FROM played_on WHERE played_date = '12/25/05'"), 3);
    // The title is recorded with its accents exactly as the song holds it.
    EXPECT_EQ(scalar("SELECT title FROM played_on WHERE songID = ?", {accents}), "Ô Père, élève-nous");
    ASSERT_TRUE(QFile::exists(sets("Set For 12_25_05.set")));

    // The chooser shows the new date after the next fill, the song library when it loads.
    fill(w, "Worship");
    EXPECT_EQ(w->fpSongList1->text(5, listRowOf(w, "It's Well")), "12/25/05");
    frmSongAdmin* library = WindowRegistry::instance().open<frmSongAdmin>();
    library->loadSongMgmt();
    const int row = library->fpSongList2->findInColumn(2, "It's Well");
    ASSERT_GT(row, 0);
    EXPECT_EQ(library->fpSongList2->text(5, row), "12/25/05");
    library->closeChild();
    settle();

    w->Command9_Click();
    dialog.choose(sets("Set For 12_25_05.set"));
    w->Command13_Click();
    EXPECT_EQ(w->fpSet->text(2, 1), "12/25/05");
    EXPECT_EQ(w->fpSet->text(2, 3), "It's Well");
    EXPECT_EQ(w->fpSet->text(2, 25), "Ô Père, élève-nous");
    EXPECT_EQ(w->fpSet->backColor(2, 2), green);
    EXPECT_EQ(w->fpSet->cellType(2, 1), grid::CellType::Date);
    // A reloaded set brings back its titles, colours, date cell type and a first-column width of
    // 22.63.
    EXPECT_DOUBLE_EQ(w->fpSet->colWidth(1), 22.63);
}

// The pick is the song, not its name at the click: renamed in the song
// library meanwhile, it is placed and recorded under its new title.
TEST_F(SaveSetTest, ASongRenamedAfterThePickIsPlacedAndRecordedUnderItsNewTitle)
{
    mdi().show();
    frmSongAdmin* library = WindowRegistry::instance().open<frmSongAdmin>();
    library->loadSongMgmt();
    frmSetList* w = open();
    fill(w, "Worship");
    w->fpSet->setText(2, 1, "12/25/05");
    w->fpSongList1_Click(2, listRowOf(w, "It's Well"));

    library->fpSongList2_Click(2, library->fpSongList2->findInColumn(2, "It's Well"));
    library->fpSMsong->setText(1, 2, "It Is Well");
    // The rename is saved through the library's own add command before the sheet click.
    library->cmdAdd_Click();
    ASSERT_EQ(scalar("SELECT title FROM songs WHERE ID = ?", {wells}), "It Is Well");

    w->fpSet_Click(2, 3);
    EXPECT_EQ(w->fpSet->text(2, 3), "It Is Well");
    msgBox.expect(ask, vbYes);
    dialog.cancel();
    w->cmdSaveSetList_Click();
    EXPECT_EQ(scalar("SELECT group_concat(title || '|' || songID) FROM played_on WHERE played_date = '12/25/05'"),
              QString("It Is Well|%1").arg(wells));
}

// Emptying the database leaves a pick of a song that is no more.
TEST_F(SaveSetTest, APickOfASongEmptiedAwayPlacesNothing)
{
    mdi().show();
    frmSetList* w = open();
    fill(w, "Worship");
    w->fpSongList1_Click(2, listRowOf(w, "Amazing Grace"));

    msgBox.expect("PROCEED WITH CAUTION", vbYes, "WARNING!");
    msgBox.expect("Your database is empty.");
    // Reformatting empties the songs table, so the waiting pick refers to a song that no longer
    // exists.
    WindowRegistry::instance().open<frmBackup>()->lblReformatDB_Click();
    ASSERT_EQ(count("SELECT COUNT(*) FROM songs"), 0);

    w->fpSet_Click(2, 2);
    EXPECT_TRUE(w->fpSet->text(2, 2).isEmpty());
    EXPECT_EQ(w->fpSet->backColor(2, 2), white);
    EXPECT_EQ(pickedSongRow, 0);
}

TEST_F(SaveSetTest, AnsweringNoOrCancellingKeepsWhatItShould)
{
    frmSetList* w = buildSet("12/25/05");
    msgBox.expect(ask, vbNo);
    dialog.choose(sets("a.set"));
    w->cmdSaveSetList_Click();
    // Answering No still writes the file, but records no plays.
    EXPECT_EQ(count("SELECT COUNT(*) FROM played_on"), 0);
    EXPECT_TRUE(QFile::exists(sets("a.set")));

    msgBox.expect(ask, vbYes);
    dialog.cancel();
    w->cmdSaveSetList_Click();
    // The plays are recorded when Yes is answered, before the file dialog, so cancelling the
    // dialog keeps them.
    EXPECT_EQ(count("SELECT COUNT(*) FROM played_on"), 3) << "the plays stay after a cancel";
}

// The dialog returns the proposal without ".set"; the question is about the
// set file that would be replaced. Save Design asks the same of its ".sdl".
TEST_F(SaveSetTest, SaveSetAndSaveDesignAskBeforeReplacingTheFileWritten)
{
    frmSetList* w = buildSet("12/25/05");
    msgBox.expect(ask, vbNo);
    dialog.choose(sets("Set For 12_25_05"));
    w->cmdSaveSetList_Click();
    auto savedRow5 = [&] {
        // Reads back the saved file's first sheet and returns the title in row 5.
        grid::GridModel saved;
        EXPECT_TRUE(grid::SnapshotFile::load(saved, sets("Set For 12_25_05.set")));
        return saved.sheetData(1).text(2, 5);
    };
    EXPECT_EQ(savedRow5(), "");

    place(w, "It's Well", 5);
    msgBox.expect(ask, vbNo);
    dialog.choose(sets("Set For 12_25_05"));
    // The dialog returns the name without .set, and the overwrite question names the .set file.
    // Answering No is followed by a cancel in the dialog.
    msgBox.expect("Set For 12_25_05.set already exists.", vbNo);
    dialog.cancel();
    w->cmdSaveSetList_Click();
    EXPECT_EQ(savedRow5(), "") << "answering No left the file as it was";

    msgBox.expect(ask, vbNo);
    dialog.choose(sets("Set For 12_25_05"));
    msgBox.expect("Set For 12_25_05.set already exists.", vbYes);
    w->cmdSaveSetList_Click();
    EXPECT_EQ(savedRow5(), "It's Well");
    // Only one file exists afterwards, so the replace used the same name and did not make a second
    // file.
    EXPECT_EQ(QDir(path("saved sets")).entryList(QDir::Files), QStringList{"Set For 12_25_05.set"});

    // Clears the shared common-dialog flags between saves, so the design saves run with no flags
    // set.
    frmMDI::instance()->cd.Flags = 0;
    writeDesign(w, designs("Sunday"));
    frmMDI::instance()->cd.Flags = 0;
    dialog.choose(designs("Sunday"));
    msgBox.expect("Sunday.sdl already exists.", vbNo);
    dialog.cancel();
    w->mnuSaveDesign_Click();
}

TEST_F(SaveSetTest, RefusesWithoutDateOrKnownSong)
{
    frmSetList* w = open();
    w->fpSet->setText(2, 2, "Amazing Grace");
    msgBox.expect("Please select a date for this set.");
    w->cmdSaveSetList_Click();

    // A set file from elsewhere may bring any text in its date cell.
    w->fpSet->setCellTypePlain(2, 1, 2, 1);
    w->fpSet->setText(2, 1, "next sunday");
    msgBox.expect("Please select a date for this set.");
    w->cmdSaveSetList_Click();

    w->fpSet->setText(2, 1, "12/25/05");
    // Titles are matched to songs case-sensitively, so the lower-case title counts as no known
    // song. No file dialog is opened in any of the three refusals.
    w->fpSet->setText(2, 2, "amazing grace");
    msgBox.expect("Please select at least one song before saving the set list.");
    w->cmdSaveSetList_Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM played_on"), 0);
    EXPECT_TRUE(dialog.shown().empty());
}

// The titles of every row of the sheet take part, also below row 25 of a
// sheet that "Clear Set" or "Add Row" made longer.
TEST_F(SaveSetTest, TitlesBelowRow25AreTestedAndRecorded)
{
    struct Case {
        const char* name;
        std::function<void(frmSetList*)> build;
        QStringList recorded;
    };
    const std::vector<Case> cases = {
        {"Clear Set",
         [](frmSetList* w) {
             w->Command9_Click();
             ASSERT_EQ(w->fpSet->maxRows(), 50);
             // Rows below 25 count too. It's Well in rows 26 and 30 is recorded once, and Amazing
             // Grace in row 50 is also recorded.
             w->fpSet->setText(2, 26, "It's Well");
             w->fpSet->setText(2, 50, "Amazing Grace");
             w->fpSet->setText(2, 30, "It's Well");
         },
         {"It's Well", "Amazing Grace"}},
        {"Add Row",
         [](frmSetList* w) {
             w->fpSet->setText(2, 25, "Ô Père, élève-nous");
             w->fpSet_RightClick(1, 2, 3, 0, 0);
             w->mnuAddRow_Click();
             // Adding a row above row 25 pushes its title to row 26, and that title must still be
             // recorded.
             ASSERT_EQ(w->fpSet->text(2, 26), "Ô Père, élève-nous");
         },
         {"Ô Père, élève-nous"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM played_on");
        frmSetList* w = open();
        c.build(w);
        w->fpSet->setText(2, 1, "12/25/05");
        msgBox.expect(ask, vbYes);
        dialog.choose(sets(QString(c.name) + ".set"));
        w->cmdSaveSetList_Click();
        // verify() confirms the question was actually asked in each case.
        msgBox.verify();
        EXPECT_EQ(playsOf("12/25/05"), c.recorded);
        EXPECT_EQ(count("SELECT COUNT(*) FROM played_on"), c.recorded.size());
        w->closeChild();
        settle();
    }
}

TEST_F(SaveSetTest, TypedLongDateIsNormalisedBeforeRecording)
{
    frmSetList* w = open();
    w->fpSet->setCellTypePlain(2, 1, 2, 1);
    w->fpSet->setText(2, 1, "6/12/2005");
    w->fpSet->setText(2, 2, "It's Well");
    msgBox.expect(ask, vbYes);
    dialog.choose(sets("Set For 06_12_05.set"));
    w->cmdSaveSetList_Click();
    EXPECT_EQ(dialog.shown().back().fileName, "Set For 06_12_05");
    EXPECT_EQ(scalar("SELECT played_date FROM played_on WHERE songID = ?", {wells}), "06/12/05");
    // The typed 6/12/2005 becomes 06/12/05 in the proposed file name, the recorded play and the
    // date cell itself.
    EXPECT_EQ(w->fpSet->text(2, 1), "06/12/05");
}

TEST_F(SaveSetTest, AlreadyRecordedSetSavesWithoutAsking)
{
    QStringList titles;
    // All 23 titles, placed in rows 2 to 24, are already recorded for this date.
    for (int i = 0; i < 23; ++i) {
        titles << QString("Song %1").arg(i);
        exec("INSERT INTO played_on (title, played_date, songID) VALUES (?, '12/25/05', ?)",
             {titles.last(), addSong({titles.last()})});
    }
    frmSetList* w = open();
    w->fpSet->setText(2, 1, "12/25/05");
    for (int i = 0; i < 23; ++i)
        w->fpSet->setText(2, i + 2, titles[i]);
    // The plays are rewritten only if songIDs change from 0. No question is scripted, so the set
    // is saved without asking and all 23 rows still hold 0.
    exec("UPDATE played_on SET songID = 0");  // shows whether the plays were rewritten
    dialog.choose(sets("b.set"));
    w->cmdSaveSetList_Click();
    EXPECT_TRUE(QFile::exists(sets("b.set")));
    EXPECT_EQ(count("SELECT COUNT(*) FROM played_on WHERE songID = 0"), 23);
}

TEST(SetSheetNames, ProposedFileName)
{
    // Slashes become underscores, so 12/25/05 gives Set For 12_25_05. A one-digit month is
    // accepted, but a one-digit day (1/5/06) or an empty date gives no name.
    EXPECT_EQ(SetSheet::proposedFileName("12/25/05"), "Set For 12_25_05");
    EXPECT_EQ(SetSheet::proposedFileName("1/05/06"), "Set For 1_05_06");
    EXPECT_EQ(SetSheet::proposedFileName("1/5/06"), "");
    EXPECT_EQ(SetSheet::proposedFileName(""), "");
}

}  // namespace
