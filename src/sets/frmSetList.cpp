/*
 * Runs the Pick Set window: a song list filled from the songs table and a set sheet filled by
 * clicks. Choosing a category or playlist refills fpSongList1 with a filtered query; a title
 * search lists matches from all songs. A click on a song row stores pickedSongRow and
 * pickedSongId, and the next click on a sheet title row writes that song's current title there,
 * coloured by whether it has a chart. The sheet is saved and loaded as a design or a set through
 * frmMDI's shared dialog, and saving a set first records its plays. The default design path lives
 * in the prefs row DefaultSetList.
 */
#include "sets/frmSetList.h"

#include "common/Prefs.h"
#include "common/Records.h"
#include "common/ServiceDate.h"
#include "common/SharedRows.h"
#include "platform/ui/Handler.h"
#include "platform/grid/SnapshotFile.h"
#include "platform/grid/fpSpread.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/Twips.h"
#include "common/LastPlayed.h"
#include "sets/SetPlays.h"
#include "sets/SetSheet.h"
#include "sets/SoundPlayerPanel.h"
#include "shell/Module1.h"
#include "shell/frmMDI.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Grid columns count from 1, with row 0 as the header; the order must match the six headers the
// constructor writes.
enum SongListCol { colId = 1, colTitle, colArtist, colKey, colLastPlayed, colSound };

// A song in this category is listed only when one of the two category boxes names it, and never
// gets a sound icon.
const QString hymns = QStringLiteral("Hymns");

QString soundIconFile()
{
    return ProgramFolder::path() + QStringLiteral("/config/sound.jpg");
}

// A song-list row as the fill and the search write it.
struct ListedSong {
    qint64 id = 0;
    QString title, artist, dakey, lastPlayed;
    // When true, the row's sound cell becomes a picture cell, which openSound later checks for.
    bool soundIcon = false;
};

// Shrinking to zero rows before growing to the new count drops every row of the previous list;
// after a fill of 40 songs, a search with 3 hits leaves rows 1 to 3 only.
void writeSongList(fpSpread& list, const std::vector<ListedSong>& songs)
{
    list.setMaxRows(0);
    list.setMaxRows(int(songs.size()));
    int row = 0;
    for (const ListedSong& song : songs) {
        ++row;
        list.setText(colId, row, QString::number(song.id));
        list.setText(colTitle, row, song.title);
        list.setText(colArtist, row, song.artist);
        list.setText(colKey, row, song.dakey);
        list.setText(colLastPlayed, row, song.lastPlayed);
        // Rows without a sound keep their plain cell, so the cell type alone tells openSound
        // whether there is anything to play.
        if (song.soundIcon)
            list.setCellTypePicture(colSound, row, colSound, row, soundIconFile());
    }
}

// The ID of a song-list row, or 0 when the row holds none.
qint64 songIdAt(const fpSpread& list, int row)
{
    // Rows outside 1 to maxRows and text that is not a number both give 0, which every caller
    // treats as no song.
    if (row < 1 || row > list.maxRows())
        return 0;
    bool ok = false;
    const qint64 id = list.text(colId, row).toLongLong(&ok);
    return ok ? id : 0;
}

}  // namespace

frmSetList::frmSetList()
{
    setWindowTitle(QStringLiteral("Pick Set"));

    // Song chooser
    Label1 = new QLabel(QStringLiteral("Category 1"), this);
    cmbCat1 = new QComboBox(this);
    cmbCat1->setEditable(true);
    // The boxes accept typing, but typed text is never added as a new item.
    cmbCat1->setInsertPolicy(QComboBox::NoInsert);
    Label2 = new QLabel(QStringLiteral("Category 2"), this);
    cmbCat2 = new QComboBox(this);
    cmbCat2->setEditable(true);
    cmbCat2->setInsertPolicy(QComboBox::NoInsert);
    Command8 = new PictureBox(QStringLiteral("Clear"), this);
    Command8->setCursor(Qt::PointingHandCursor);
    optPlayList[0] = new QRadioButton(QStringLiteral("Current Playlist"), this);
    optPlayList[1] = new QRadioButton(QStringLiteral("Past Playlist"), this);
    optPlayList[0]->setChecked(true);
    txtSearch = new QLineEdit(this);
    cmdSearchTitle = new QPushButton(QStringLiteral("Search"), this);

    fpSongList1 = new fpSpread(this);
    fpSongList1->setMaxCols(6);
    fpSongList1->setMaxRows(0);  // filled by a fill or a search only
    fpSongList1->setEditable(false);
    // The first column holds the song ID; loadCategories hides it, yet songIdAt still reads it.
    const std::array<std::pair<const char*, double>, 6> columns = {
        {{"", 2.37}, {"Title", 21.75}, {"Artist", 10}, {"Key", 3.5}, {"Last Played", 8.83}, {" ", 2.75}}};
    for (int c = 1; c <= 6; ++c) {
        fpSongList1->setText(c, 0, QString::fromLatin1(columns[c - 1].first));
        fpSongList1->setColWidth(c, columns[c - 1].second);
    }
    // Last Played sorts as dates; the column keeps its type through every fill and search.
    fpSongList1->setCellTypeDate(colLastPlayed, -1, colLastPlayed, -1, grid::DateYear::TwoDigit,
                                 QDate(1990, 1, 1), QDate(2100, 12, 31));

    mnuPlaylistPast = new QMenu(this);
    mnuPastPlaylist = mnuPlaylistPast->addAction(QStringLiteral("Move To Past Playlist"));
    mnuPlaylistCurrent = new QMenu(this);
    mnuCurrentPlaylist = mnuPlaylistCurrent->addAction(QStringLiteral("Move To Current Playlist"));
    picPlayer = new SoundPlayerPanel(this);

    // Set sheet
    lblSpecialMusic = new QLabel(this);
    lblSpecialMusic->setTextFormat(Qt::PlainText);
    fpSet = new fpSpread(this);
    designSheet();
    mnuDel = new QMenu(this);
    mnuDeleteFPSet = mnuDel->addAction(QStringLiteral("Delete Text"));
    mnuAddRow = mnuDel->addAction(QStringLiteral("Add Row"));
    mnuDeleteRow = mnuDel->addAction(QStringLiteral("Delete Row"));
    Command6 = new QPushButton(QStringLiteral("Set Design"), this);
    mnuSetD = new QMenu(this);
    mnuSaveDesign = mnuSetD->addAction(QStringLiteral("Save Design"));
    mnuLoadDesign = mnuSetD->addAction(QStringLiteral("Load Design"));
    mnuClearDesign = mnuSetD->addAction(QStringLiteral("Clear Design"));
    mnuSetDefault = mnuSetD->addAction(QStringLiteral("Set Default"));
    Command13 = new QPushButton(QStringLiteral("Load Set"), this);
    Command9 = new QPushButton(QStringLiteral("Clear Set"), this);
    cmdSaveSetList = new QPushButton(QStringLiteral("Save Set"), this);

    // Layout: chooser left, sheet right.
    auto* categories = new QGridLayout;
    categories->addWidget(Label1, 0, 0);
    categories->addWidget(cmbCat1, 0, 1);
    categories->addWidget(Label2, 1, 0);
    categories->addWidget(cmbCat2, 1, 1);
    categories->addWidget(Command8, 1, 2);
    auto* options = new QHBoxLayout;
    options->addWidget(optPlayList[0]);
    options->addWidget(optPlayList[1]);
    options->addStretch();
    auto* search = new QHBoxLayout;
    search->addWidget(txtSearch);
    search->addWidget(cmdSearchTitle);
    auto* left = new QVBoxLayout;
    left->addLayout(categories);
    left->addLayout(options);
    left->addLayout(search);
    left->addWidget(fpSongList1, 1);
    left->addWidget(picPlayer);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command6);
    buttons->addWidget(Command13);
    buttons->addWidget(Command9);
    buttons->addWidget(cmdSaveSetList);
    auto* right = new QVBoxLayout;
    right->addWidget(lblSpecialMusic);
    right->addWidget(fpSet, 1);
    right->addLayout(buttons);
    right->addLayout(makeOutputButtons());

    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(right, 1);
    // The frame takes the layout's size: room for every column of both grids,
    // the set sheet's at the wider widths that a loaded set gets.
    fpSongList1->setMinimumSize(fpSongList1->widthToShow({21.75, 10, 3.5, 8.83, 2.75}, 99999), Twips::toPixels(6600));
    fpSet->setMinimumSize(fpSet->widthToShow({22.63, 32.88}), Twips::toPixels(6600));

    // Named as other windows' controls are, so a control can be found (and told apart) by its name.
    const std::pair<QWidget*, const char*> names[] = {
        {cmbCat1, "cmbCat1"}, {cmbCat2, "cmbCat2"}, {Command8, "Command8"}, {optPlayList[0], "optPlayList0"},
        {optPlayList[1], "optPlayList1"}, {txtSearch, "txtSearch"}, {cmdSearchTitle, "cmdSearchTitle"},
        {fpSongList1, "fpSongList1"}, {picPlayer, "picPlayer"}, {lblSpecialMusic, "lblSpecialMusic"}, {fpSet, "fpSet"},
        {Command6, "Command6"}, {Command13, "Command13"}, {Command9, "Command9"}, {cmdSaveSetList, "cmdSaveSetList"},
        {cmdExportText, "cmdExportText"}, {cmdEmailSet, "cmdEmailSet"}, {Command3, "Command3"},
        {cmdPersonellAvail, "cmdPersonellAvail"}, {cmdCollectSongs, "cmdCollectSongs"}};
    for (const auto& [control, name] : names)
        control->setObjectName(QLatin1String(name));
    // The chooser's column, then the sheet's: categories, playlist, search, songs, player; sheet, its buttons,
    // its outputs.
    TabOrder::set({cmbCat1, cmbCat2, Command8, optPlayList[0], optPlayList[1], txtSearch, cmdSearchTitle, fpSongList1,
                   picPlayer->imgPlay, picPlayer->imgPause, picPlayer->imgS, picPlayer->imgClose, fpSet, Command6,
                   Command13, Command9, cmdSaveSetList, cmdExportText, cmdEmailSet, Command3, cmdPersonellAvail,
                   cmdCollectSongs});

    connectHandler(cmbCat1, &QComboBox::activated, this, &frmSetList::cmbCat1_Click);
    connectHandler(cmbCat2, &QComboBox::activated, this, &frmSetList::cmbCat2_Click);
    // Checking one button toggles both, one off and one on; the on test makes each change refill
    // the list once, not twice.
    for (int i = 0; i < 2; ++i)
        connectHandler(optPlayList[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optPlayList_Click(i);
        });
    connectHandler(Command8, &PictureBox::clicked, this, &frmSetList::Command8_Click);
    connectHandler(cmdSearchTitle, &QPushButton::clicked, this, &frmSetList::cmdSearchTitle_Click);
    // Enter in the search box goes through the same key handler with key code 13.
    connectHandler(txtSearch, &QLineEdit::returnPressed, this, [this] { txtSearch_KeyDown(13, 0); });
    connectHandler(fpSongList1, &fpSpread::Click, this, &frmSetList::fpSongList1_Click);
    connectHandler(fpSongList1, &fpSpread::RightClick, this, &frmSetList::fpSongList1_RightClick);
    connectHandler(mnuPastPlaylist, &QAction::triggered, this, &frmSetList::mnuPastPlaylist_Click);
    connectHandler(mnuCurrentPlaylist, &QAction::triggered, this, &frmSetList::mnuCurrentPlaylist_Click);

    connectHandler(fpSet, &fpSpread::Click, this, &frmSetList::fpSet_Click);
    connectHandler(fpSet, &fpSpread::Change, this, &frmSetList::fpSet_Change);
    connectHandler(fpSet, &fpSpread::RightClick, this, &frmSetList::fpSet_RightClick);
    connectHandler(mnuDeleteFPSet, &QAction::triggered, this, &frmSetList::mnuDeleteFPSet_Click);
    connectHandler(mnuAddRow, &QAction::triggered, this, &frmSetList::mnuAddRow_Click);
    connectHandler(mnuDeleteRow, &QAction::triggered, this, &frmSetList::mnuDeleteRow_Click);
    connectHandler(Command6, &QPushButton::clicked, this, &frmSetList::Command6_Click);
    connectHandler(mnuSaveDesign, &QAction::triggered, this, &frmSetList::mnuSaveDesign_Click);
    connectHandler(mnuLoadDesign, &QAction::triggered, this, &frmSetList::mnuLoadDesign_Click);
    connectHandler(mnuClearDesign, &QAction::triggered, this, &frmSetList::mnuClearDesign_Click);
    connectHandler(mnuSetDefault, &QAction::triggered, this, &frmSetList::mnuSetDefault_Click);
    connectHandler(Command13, &QPushButton::clicked, this, &frmSetList::Command13_Click);
    connectHandler(Command9, &QPushButton::clicked, this, &frmSetList::Command9_Click);
    connectHandler(cmdSaveSetList, &QPushButton::clicked, this, &frmSetList::cmdSaveSetList_Click);
}

// The new sheet has 25 rows and two columns, with the label in column 1 of the date row and
// SetSheet's date cell beside it.
void frmSetList::designSheet()
{
    fpSet->setMaxCols(2);
    fpSet->setMaxRows(25);
    fpSet->setColWidth(1, 19.25);
    fpSet->setColWidth(2, 32.88);
    fpSet->setText(1, SetSheet::kDateRow, QStringLiteral("Set List For:"));
    SetSheet::makeDateCell(*fpSet);
}

void frmSetList::Form_Load()
{
    clearGridFocus();
    targetSetRow = 0;
    pickedSongRow = 0;
    loadCategories(QStringLiteral("list"));
    clearGridFocus();

    fpSet->setColWidth(2, 32.88);
    loadDefaultDesign();
    fpSet->setActiveCell(0, 0);
    // Set again after the default design loads, so column 2 keeps this width whatever the design
    // left.
    fpSet->setColWidth(2, 32.88);
}

// ---- Song chooser

void frmSetList::clearGridFocus()
{
    // Cell 0,0 is the header corner, so neither grid keeps a data cell active.
    fpSongList1->setActiveCell(0, 0);
    fpSet->setActiveCell(0, 0);
}

void frmSetList::loadCategories(const QString& mode)
{
    cmbCat1->clear();
    cmbCat2->clear();
    for (db::Recordset rs = dbConnection.query(QStringLiteral("SELECT name FROM categories ORDER BY ID"));
         !rs.atEnd(); rs.next()) {
        // Only the mode "list" fills the boxes; any other mode leaves both empty.
        if (mode == QLatin1String("list")) {
            cmbCat1->addItem(rs.text(0));
            cmbCat2->addItem(rs.text(0));
        }
    }
    // Nothing is chosen until the user chooses.
    cmbCat1->setCurrentIndex(-1);
    cmbCat2->setCurrentIndex(-1);
    cmbCat1->clearEditText();
    cmbCat2->clearEditText();
    fpSongList1->setColHidden(colId, true);
}

// Category 1 is required and category 2 narrows it when filled. With category 1 "Praise" and
// category 2 empty, the query's second test is true for every row, so every song naming Praise in
// any of its five category fields is read; the playlist and hymn rules below then drop rows in
// code.
void frmSetList::fillSongList()
{
    const QString c1 = cmbCat1->currentText();
    if (c1.isEmpty()) {
        MsgBox(QStringLiteral("The first category box must be selected."));
        return;
    }
    const QString c2 = cmbCat2->currentText();
    // Compared as text with each song's playlist field, so only the exact words Current or Past
    // match.
    const QString playlist = optPlayList[0]->isChecked() ? QStringLiteral("Current") : QStringLiteral("Past");
    const bool hymnsChosen = c1 == hymns || c2 == hymns;

    // One query for the songs and one for all their plays, never one per song.
    const QHash<qint64, QDate> lastPlayed = LastPlayed::forCategories(dbConnection, c1, c2);
    std::vector<ListedSong> listed;
    for (db::Recordset rs = dbConnection.query(
             QStringLiteral("SELECT * FROM songs WHERE ? IN (cat1, cat2, cat3, cat4, cat5) "
                            "AND (? = '' OR ? IN (cat1, cat2, cat3, cat4, cat5)) "
                            "ORDER BY title COLLATE NOCASE, ID"),
             {c1, c2, c2});
         !rs.atEnd(); rs.next()) {
        const SongRecord song = SongRecord::read(rs);
        if (song.playlist != playlist)
            continue;
        // A song counts as a hymn when any of its categories is Hymns, even when the boxes chose
        // another of its categories.
        const bool hymn = std::find(song.cat.cbegin(), song.cat.cend(), hymns) != song.cat.cend();
        if (hymn && !hymnsChosen)
            continue;
        // Hymns never get a sound icon, even with a sound file.
        listed.push_back({song.id, song.title, song.artist, song.dakey,
                          ServiceDate::format(lastPlayed.value(song.id)), !hymn && !song.soundFile.isEmpty()});
    }
    writeSongList(*fpSongList1, listed);
}

// Matches upper-cased titles against the upper-cased text, so "grace" finds "Amazing Grace"; the
// search ignores categories, playlists and the hymn rule, and its rows never get a sound icon.
void frmSetList::searchTitle()
{
    const QString wanted = txtSearch->text().toUpper();
    if (wanted.isEmpty())
        return;
    std::vector<ListedSong> hits;
    for (db::Recordset rs = dbConnection.query(
             QStringLiteral("SELECT ID, title, artist, dakey FROM songs ORDER BY ID"));
         !rs.atEnd(); rs.next()) {
        const QString title = rs.text(1);
        if (title.toUpper().contains(wanted))
            hits.push_back({rs.number(0), title, rs.text(2), rs.text(3), QString(), false});
    }
    if (hits.empty())
        return;  // the list and any waiting pick stay
    // Play dates are read only when there is at least one hit.
    const QHash<qint64, QDate> lastPlayed = LastPlayed::forAllSongs(dbConnection);
    for (ListedSong& hit : hits)
        hit.lastPlayed = ServiceDate::format(lastPlayed.value(hit.id));
    writeSongList(*fpSongList1, hits);
}

void frmSetList::cmbCat1_Click()
{
    fillSongList();
}

void frmSetList::cmbCat2_Click()
{
    fillSongList();
}

void frmSetList::optPlayList_Click(int index)
{
    clearGridFocus();
    fillSongList();
}

// setCurrentIndex does not emit activated, which fires only on a user choice, so the list stays as
// it was until the next fill.
void frmSetList::Command8_Click()
{
    cmbCat2->setCurrentIndex(-1);
    cmbCat2->clearEditText();
}

void frmSetList::cmdSearchTitle_Click()
{
    searchTitle();
}

void frmSetList::txtSearch_KeyDown(int keyCode, int shift)
{
    if (keyCode == 13)
        searchTitle();
}

// A header click sorts by that column; a click on a listed row makes it the pick, also when the
// click opens the player or the play history.
void frmSetList::fpSongList1_Click(int col, int row)
{
    fpSet->setActiveCell(0, 0);
    if (row == 0) {
        if (col >= 1 && col <= fpSongList1->maxCols())
            songListSort.sort(*fpSongList1, col);
        return;
    }
    if (row < 1 || row > fpSongList1->maxRows())
        return;  // nothing listed there
    const qint64 id = songIdAt(*fpSongList1, row);
    if (id != 0 && col == colSound)
        openSound(row);
    if (id != 0 && col == colLastPlayed)
        showPlayDates(id);
    // A row whose ID reads as 0 is still stored as the pick; fpSet_Click then leaves it waiting
    // without placing anything.
    pickedSongRow = row;
    pickedSongId = id;
}

void frmSetList::openSound(int row)
{
    // The picture cell is set only by writeSongList for non-hymns with a sound file.
    if (fpSongList1->cellType(colSound, row) != grid::CellType::Picture)
        return;  // no sound icon: no sound file, or a hymn
    // The file is read again by ID; a song gone since the fill gives an empty file name.
    db::Recordset rs = dbConnection.query(QStringLiteral("SELECT soundFile FROM songs WHERE ID = ?"),
                                          {songIdAt(*fpSongList1, row)});
    picPlayer->openSound(fpSongList1->text(colTitle, row), rs.atEnd() ? QString() : rs.text(0));
}

void frmSetList::showPlayDates(qint64 songId)
{
    QString text;
    for (const QDate& date : LastPlayed::playDates(dbConnection, songId, 30))
        text += ServiceDate::formatLong(date) + QLatin1Char('\r');
    // With no play dates the text stays empty, so no box appears; any text of 10 characters or
    // fewer is also not shown.
    if (text.size() > 10)
        MsgBox(text, vbOKOnly, QStringLiteral("Played Date History"));
}

void frmSetList::fpSongList1_RightClick(int clickType, int col, int row, int mouseX, int mouseY)
{
    if (row < 1 || row > fpSongList1->maxRows() || col < 1)
        return;
    fpSongList1->setActiveCell(col, row);
    // The menu offers the other playlist: with Current shown, only Move To Past Playlist appears.
    QMenu* menu = optPlayList[0]->isChecked() ? mnuPlaylistPast : mnuPlaylistCurrent;
    menu->popup(fpSongList1->popupPoint(mouseX, mouseY));
}

void frmSetList::moveToPlaylist(const QString& playlist)
{
    // The row made active by the right click, which fpSongList1_RightClick sets before showing the
    // menu.
    const qint64 id = songIdAt(*fpSongList1, fpSongList1->activeRow());
    if (id == 0)
        return;
    dbConnection.execute(QStringLiteral("UPDATE songs SET playlist = ? WHERE ID = ?"), {playlist, id});
    // Refilling makes the moved song leave the list, since the list shows one playlist only.
    fillSongList();
}

void frmSetList::mnuPastPlaylist_Click()
{
    moveToPlaylist(QStringLiteral("Past"));
}

void frmSetList::mnuCurrentPlaylist_Click()
{
    moveToPlaylist(QStringLiteral("Current"));
}

// ---- Set sheet

void frmSetList::fpSet_Click(int col, int row)
{
    // Stored on every click, with or without a pick.
    targetSetRow = row;
    if (pickedSongRow < 1)
        return;  // no pick waiting
    // Titles go below the date row only.
    if (row < SetSheet::kFirstTitleRow || row > fpSet->maxRows())
        return;
    if (pickedSongId == 0)
        return;  // a row that lists no song: the pick waits
    // The song picked, whatever the list shows by now, with its title and chart
    // as they are now: it may have been renamed, or be gone, since the pick.
    db::Recordset rs =
        dbConnection.query(QStringLiteral("SELECT title, fileLoco FROM songs WHERE ID = ?"), {pickedSongId});
    // The pick is used up before the lookup's result is checked, so a song deleted since the pick
    // writes nothing and is no longer waiting.
    pickedSongRow = 0;
    if (rs.atEnd())
        return;
    fpSet->setText(SetSheet::kTitleCol, targetSetRow, rs.text(0));
    // A song with a chart path in fileLoco gets the flag colour, one without it white.
    fpSet->setBackColor(SetSheet::kTitleCol, targetSetRow, SetSheet::kTitleCol, targetSetRow,
                        rs.text(1).isEmpty() ? SetSheet::white : SetSheet::sheetMusicFlagColor);
}

void frmSetList::fpSet_Change(int col, int row)
{
    // Only an edit of the date cell looks up special music.
    if (col != SetSheet::kDateCol || row != SetSheet::kDateRow)
        return;
    // The typed text is compared as it stands with play_date, without ServiceDate::normalise.
    const QString date = fpSet->text(col, row);
    QString names;
    for (db::Recordset rs = dbConnection.query(
             QStringLiteral("SELECT song_name FROM special_music WHERE play_date = ? ORDER BY ID"), {date});
         !rs.atEnd(); rs.next())
        names += QLatin1Char(' ') + rs.text(0);
    if (names.isEmpty()) {
        lblSpecialMusic->setText(QString());
        return;
    }
    MsgBox(QStringLiteral("Special Music Scheduled For This Date") + QLatin1Char('\r') + names, vbInformation);
    // Only the text before the first colon of the joined names is cut. Names " Choir: Anthem" give
    // the label "Special Music:  Anthem"; any later names keep their colons.
    const qsizetype colon = names.indexOf(QLatin1Char(':'));
    if (colon >= 0)
        names = names.mid(colon + 1);
    lblSpecialMusic->setText(QStringLiteral("Special Music: ") + names);
}

void frmSetList::fpSet_RightClick(int clickType, int col, int row, int mouseX, int mouseY)
{
    if (row < 1 || row > fpSet->maxRows() || col < 1 || col > fpSet->maxCols())
        return;
    // The active cell is what the delete and row menu items act on.
    fpSet->setActiveCell(col, row);
    mnuDel->popup(fpSet->popupPoint(mouseX, mouseY));
}

void frmSetList::mnuDeleteFPSet_Click()
{
    const int col = fpSet->activeCol();
    const int row = fpSet->activeRow();
    if (col < 1 || row < 1)
        return;
    // The colour is reset too, so a title cell loses its chart flag along with its text.
    if (fpSet->backColor(col, row) != SetSheet::white)
        fpSet->setBackColor(col, row, col, row, SetSheet::white);
    fpSet->setText(col, row, QString());
}

void frmSetList::mnuAddRow_Click()
{
    const int row = fpSet->activeRow();
    if (row < 1)
        return;
    if (row == SetSheet::kDateRow) {
        MsgBox(QStringLiteral("A row cannot be added above the date row."));
        return;
    }
    // The sheet grows only when its last row holds text; an empty last row goes.
    fpSet->insertRows(row, 1);
}

void frmSetList::mnuDeleteRow_Click()
{
    const int row = fpSet->activeRow();
    if (row < 1)
        return;
    if (row == SetSheet::kDateRow) {
        MsgBox(QStringLiteral("The date row cannot be deleted."));
        return;
    }
    fpSet->deleteRows(row, 1);
}

void frmSetList::Command6_Click()
{
    // Pops the design menu just below the button's lower left corner.
    mnuSetD->popup(Command6->mapToGlobal(QPoint(0, Command6->height())));
}

bool frmSetList::chooseFile(const QString& filter, const QString& folder, bool save, const QString& fileName)
{
    // One dialog is shared with other windows; callers read the chosen path from cd.FileName after
    // a true result.
    CommonDialog& cd = frmMDI::instance()->cd;
    cd.FileName = fileName;
    return cd.ShowIn(save ? CommonDialog::Mode::Save : CommonDialog::Mode::Open, folder, filter);
}

void frmSetList::mnuSaveDesign_Click()
{
    clearGridFocus();
    if (!chooseFile(QStringLiteral("SDL Files|*.sdl"), QStringLiteral("set designs"), true))
        return;
    saveSheet(frmMDI::instance()->cd.FileName);
}

void frmSetList::mnuLoadDesign_Click()
{
    clearGridFocus();
    if (!chooseFile(QStringLiteral("SDL Files|*.sdl"), QStringLiteral("set designs"), false))
        return;
    loadSheet(frmMDI::instance()->cd.FileName);
}

void frmSetList::mnuClearDesign_Click()
{
    clearGridFocus();
    // The range starts at row 2, leaving row 1 untouched.
    fpSet->clearRange(1, 2, 2, -1);
}

void frmSetList::mnuSetDefault_Click()
{
    clearGridFocus();
    if (!chooseFile(QStringLiteral("SDL Files|*.sdl"), QStringLiteral("set designs"), false))
        return;
    const QString path = frmMDI::instance()->cd.FileName;
    // A design that does not load is not made the default.
    if (!loadSheet(path))
        return;
    // Stores the path as chosen, so loadDefaultDesign reopens that path at each opening and each
    // Clear Set.
    Prefs::set(dbConnection, QStringLiteral("DefaultSetList"), path);
    clearGridFocus();
}

void frmSetList::Command13_Click()
{
    clearGridFocus();
    if (!chooseFile(QStringLiteral("SET Files|*.set"), QStringLiteral("saved sets"), false))
        return;
    // The date cell and widths are restored only after a set that loaded.
    if (loadSheet(frmMDI::instance()->cd.FileName))
        afterSetLoad();
}

void frmSetList::afterSetLoad()
{
    // Columns 1 and 2 get the wider widths that the constructor's minimum sheet size already
    // allows for.
    SetSheet::makeDateCell(*fpSet);
    fpSet->setColWidth(2, 32.88);
    fpSet->setColWidth(1, 22.63);
}

void frmSetList::Command9_Click()
{
    clearGridFocus();
    // Clears column 2 from row 1 before the sheet is cut to zero rows and regrown to 50, twice the
    // 25 rows of designSheet.
    fpSet->clearRange(2, 1, 2, -1);
    fpSet->setMaxRows(0);
    fpSet->setMaxRows(50);
    afterSetLoad();
    // The default design goes on after the date cell is restored.
    loadDefaultDesign();
    // Comes after the design load, so column 1 ends white from row 1 to row 50 whatever colours
    // the design held.
    fpSet->setBackColor(1, 1, 1, fpSet->maxRows(), SetSheet::white);
}

void frmSetList::loadDefaultDesign()
{
    // A default design that no longer loads is passed over: the sheet stays as
    // it is, and the user is not told at every opening.
    const QString design = Prefs::find(dbConnection, QStringLiteral("DefaultSetList")).value_or(QString());
    // With no prefs row the path is empty and the sheet is left as it is.
    if (!design.isEmpty())
        grid::SnapshotFile::load(fpSet->grid(), design);
}

bool frmSetList::loadSheet(const QString& path)
{
    QString error;
    if (grid::SnapshotFile::load(fpSet->grid(), path, &error))
        return true;
    // The path is shown with the platform's separators, followed by the loader's error on a new
    // line.
    MsgBox(QStringLiteral("The file %1 could not be loaded; the set was left as it was.\r%2")
               .arg(QDir::toNativeSeparators(path), error),
           vbExclamation);
    return false;
}

bool frmSetList::saveSheet(const QString& path)
{
    QString error;
    if (grid::SnapshotFile::save(fpSet->grid(), path, &error))
        return true;
    MsgBox(QStringLiteral("The file %1 could not be saved.\r%2").arg(QDir::toNativeSeparators(path), error),
           vbExclamation);
    return false;
}

// ---- Saving a set

void frmSetList::cmdSaveSetList_Click()
{
    clearGridFocus();
    // An empty date, or one that ServiceDate cannot make into a date, gives an empty result and
    // stops the save before anything is recorded.
    const QString date = ServiceDate::normalise(fpSet->text(SetSheet::kDateCol, SetSheet::kDateRow));
    if (date.isEmpty()) {
        MsgBox(QStringLiteral("Please select a date for this set."));
        return;
    }
    // The date cell is rewritten in normalised form, so the saved file holds the date that the
    // plays are recorded under.
    fpSet->setText(SetSheet::kDateCol, SetSheet::kDateRow, date);

    const QStringList titles = SetSheet::titles(*fpSet);
    // Needs at least one sheet title that hasKnownTitle finds among the songs; a sheet of free
    // text alone is refused.
    if (!hasKnownTitle(dbConnection, titles)) {
        MsgBox(QStringLiteral("Please select at least one song before saving the set list."));
        return;
    }

    // recordSetPlays is given a question the user answers with Yes or No; plays are recorded
    // before the file is chosen, so cancelling the save dialog leaves them recorded.
    recordSetPlays(dbConnection, date, titles, [] {
        return MsgBox(QStringLiteral("Do you wish to set the Last Played field ") + QLatin1Char('\r') +
                          QStringLiteral("for the selected songs to the date you've selected?"),
                      vbYesNo | vbQuestion) == vbYes;
    });

    CommonDialog& cd = frmMDI::instance()->cd;
    // Set on the shared dialog so that choosing an existing set file asks before overwriting it.
    cd.Flags = CommonDialog::cdlOFNOverwritePrompt;
    if (!chooseFile(QStringLiteral("SET Files|*.set"), QStringLiteral("saved sets"), true,
                    SetSheet::proposedFileName(date)))
        return;
    saveSheet(cd.FileName);
}
