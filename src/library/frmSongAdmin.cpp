/*
 * Runs the song library window: the constructor builds the grids, buttons and category panel, and
 * loadSongMgmt fills the category choices and the song list from dbConnection. Clicking a list row
 * reads that song again from the songs table into the editor grid, and its plays into the
 * play-date grid. Add/Update writes the song and its plays back in one transaction, and Delete
 * removes the song. The editor's hidden ID row and the play grid's hidden songid cell tie both
 * grids to one stored song, and the writes check that link. The category panel edits the
 * categories table, carries renames into the songs' five category fields, and keeps "Hymns" from
 * being renamed, added or deleted.
 */
#include "library/frmSongAdmin.h"

#include "common/LastPlayed.h"
#include "common/Records.h"
#include "common/ServiceDate.h"
#include "common/SharedRows.h"
#include "library/SongListProgress.h"
#include "platform/ui/CoveringPanel.h"
#include "platform/ui/Handler.h"
#include "platform/core/ProgramFolder.h"
#include "platform/grid/fpSpread.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/StatusLine.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/Twips.h"
#include "shell/Module1.h"
#include "shell/frmMDI.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QElapsedTimer>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// One row per song field. The 13 field names, the 13 values in showSongDetail and v[1..13] in
// cmdAdd_Click all use this row order.
constexpr int kEditorRows = 13;
// The Playlist row. clearEditor fills it with "Current", and cmdAdd_Click uses "Current" when the
// row is left empty.
constexpr int kPlaylistRow = 11;
const QString kCurrentPlaylist = QStringLiteral("Current");
// The category grid never has fewer rows than this, even with fewer categories (see
// fillCategoryGrid).
constexpr int kCategoryGridRows = 50;
const QString kNoLongerThere = QStringLiteral(
    "This song is no longer in the database. The song list will be reloaded.");

// The button is a child of parent, so Qt deletes it with parent. The object name lets it be found
// by name.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QRect& at)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(at);
    return b;
}

// One grid column: its header text and a width that is passed unchanged to setColWidth.
struct Column {
    const char* header;
    double width;
};

// A grid of `rows` rows with one header text and width per column.
fpSpread* spread(QWidget* parent, const char* name, const QRect& at, int rows, double rowHeaderWidth,
                 std::initializer_list<Column> columns)
{
    // Data columns are numbered from 1, with column 0 as the row header and row 0 as the header
    // row. Three Column entries give setMaxCols(3) and headers in cells (1,0), (2,0) and (3,0).
    auto* g = new fpSpread(parent);
    g->setObjectName(QLatin1String(name));
    g->setGeometry(at);
    g->setMaxCols(int(columns.size()));
    g->setMaxRows(rows);
    g->setColWidth(0, rowHeaderWidth);
    int col = 0;
    for (const Column& c : columns) {
        ++col;
        g->setText(col, 0, QString::fromLatin1(c.header));
        g->setColWidth(col, c.width);
    }
    return g;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption, const QRect& at)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    // Plain text, so a caption such as "<=Add" is shown as typed and never read as markup.
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(at);
    return l;
}

// Texts that repeat from song to song (keys, artists): each is made once and
// the cells showing it share it.
class SharedTexts {
public:
    // The lookup takes the raw bytes without building a std::string, through the transparent hash
    // and equal_to<>. UTF-8 is decoded to a QString only on a miss. With 200 songs by one artist,
    // that name is decoded once and every later hit returns a copy of the same shared QString.
    QString operator()(QUtf8StringView utf8)
    {
        const std::string_view bytes(utf8.data(), size_t(utf8.size()));
        auto it = texts_.find(bytes);
        if (it == texts_.end())
            it = texts_.emplace(std::string(bytes), QString::fromUtf8(utf8.data(), utf8.size())).first;
        return it->second;
    }

private:
    // is_transparent lets find() take a string_view, so the byte view from the row is hashed as it
    // is.
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Each key holds its own copy of the bytes, so the map does not depend on the buffer the view
    // pointed into.
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> texts_;
};

// The bounds given to every date cell (play-date entry and Last Played column).
const QDate kFirstDate(1990, 1, 1);
const QDate kLastDate(2100, 12, 31);

}  // namespace

frmSongAdmin::frmSongAdmin()
{
    setObjectName(QStringLiteral("frmSongAdmin"));
    setWindowTitle(QStringLiteral("Song Administration"));
    // The form has a fixed size, given in twips and converted to pixels.
    setFixedSize(Twips::toPixels(13200), Twips::toPixels(7650));

    // Song editor: one value column beside the field names.
    fpSMsong = spread(this, "fpSMsong", Twips::toRect(120, 120, 4200, 3700), kEditorRows, 9.75, {{"", 23}});
    // No column headers; column 0 carries the field names, filled just below.
    fpSMsong->setDisplayColHeaders(false);
    const QStringList fields{"ID", "Title", "Artist", "Key", "Category 1", "Category 2", "Category 3",
                             "Category 4", "Category 5", "SheetMusic", "Playlist", "CCLI #", "Sound File"};
    for (int row = 1; row <= kEditorRows; ++row)
        fpSMsong->setText(0, row, fields[row - 1]);
    // Rows 5 to 9 (Category 1 to 5) become combos with an empty list. loadSongMgmt later fills the
    // list with the category names.
    fpSMsong->setCellTypeCombo(1, 5, 1, 9, QString());
    // The Playlist row offers the two tab-separated choices; the trailing tab follows the same
    // form used for the category list.
    fpSMsong->setCellTypeCombo(1, 11, 1, 11, QStringLiteral("Current\tPast\t"));

    // Play dates: row 1 takes a new date, rows 2 on are the song's plays.
    fpdp = spread(this, "fpdp", Twips::toRect(120, 3900, 3300, 2700), 1, 3,
                  {{"id", 2.12}, {"Date Played", 10}, {"songid", 2.62}});
    // Only cell (2,1) takes a typed new date. Columns 1 (play id) and 3 (song id) are hidden in
    // Form_Load but still read by cmdAdd_Click.
    fpdp->setCellTypeDate(2, 1, 2, 1, grid::DateYear::TwoDigit, kFirstDate, kLastDate);
    Label10 = label(this, "Label10", QStringLiteral("<=Add"), Twips::toRect(3500, 4230, 800, 270));

    cmdAdd = button(this, "cmdAdd", QStringLiteral("Add/Update"), Twips::toRect(120, 6720, 1300, 375));
    cmdDel = button(this, "cmdDel", QStringLiteral("Delete"), Twips::toRect(1500, 6720, 1000, 375));
    cmdClear = button(this, "cmdClear", QStringLiteral("Clear"), Twips::toRect(2580, 6720, 1000, 375));
    cmdDefineCat = button(this, "cmdDefineCat", QStringLiteral("Define Categories"), Twips::toRect(120, 7170, 2000, 375));

    // Song list
    fpSongList2 = spread(this, "fpSongList2", Twips::toRect(4500, 120, 8580, 6480), 0, 4.5,
                         {{"", 2.37}, {"Title", 19.5}, {"Artist", 12.5}, {"Key", 3.5}, {"Last Played", 12}});
    // Last Played sorts as dates; the column keeps its type through every fill.
    fpSongList2->setCellTypeDate(5, -1, 5, -1, grid::DateYear::TwoDigit, kFirstDate, kLastDate);
    // The list is read-only: a click shows a song or sorts by a header, and a right-click opens
    // the category pick.
    fpSongList2->setEditable(false);
    lblStat = label(this, "lblStat", QString(), Twips::toRect(4500, 6720, 5000, 300));
    Command12 = button(this, "Command12", QString(), Twips::toRect(12600, 6690, 480, 420));
    Command12->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    Command12->setToolTip(QStringLiteral("Reload"));

    // The category pick list pops up at a right-clicked song row. It starts hidden and is filled
    // by loadSongMgmt.
    txtCats = new QListWidget(this);
    txtCats->setObjectName(QStringLiteral("txtCats"));
    txtCats->setGeometry(Twips::toRect(0, 0, 2400, 2400));
    txtCats->hide();

    // The right-click menu of the editor; its one action clears the active field.
    mnuDel = new QMenu(this);
    mnuDeleteDoIt = mnuDel->addAction(QStringLiteral("Delete"));

    // Category panel, raised over the song list when shown.
    frmCat = new QFrame(this);
    CoveringPanel::watch(frmCat);
    frmCat->setObjectName(QStringLiteral("frmCat"));
    frmCat->setFrameShape(QFrame::Box);
    // The panel has the same rectangle as the song list. Filling its background keeps the list
    // from showing through when it is raised.
    frmCat->setAutoFillBackground(true);
    frmCat->setGeometry(Twips::toRect(4500, 120, 8580, 6480));
    fpCat = spread(frmCat, "fpCat", Twips::toRect(120, 120, 8340, 4200), kCategoryGridRows, 3,
                   {{"", 1.87}, {"Name", 13.08}, {"Description", 18.62}});
    fpCat->setEditable(false);
    label(frmCat, "lblName", QStringLiteral("Name"), Twips::toRect(120, 4440, 2500, 270));
    txtName = new QLineEdit(frmCat);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setGeometry(Twips::toRect(120, 4710, 2800, 330));
    label(frmCat, "lblDesc", QStringLiteral("Description"), Twips::toRect(3060, 4440, 2500, 270));
    txtDesc = new QLineEdit(frmCat);
    txtDesc->setObjectName(QStringLiteral("txtDesc"));
    txtDesc->setGeometry(Twips::toRect(3060, 4710, 5400, 330));
    cmdAddCat = button(frmCat, "cmdAddCat", QStringLiteral("Add/Update"), Twips::toRect(120, 5250, 1300, 375));
    cmdDelCat = button(frmCat, "cmdDelCat", QStringLiteral("Delete"), Twips::toRect(1500, 5250, 1000, 375));
    Command1 = button(frmCat, "Command1", QStringLiteral("Clear"), Twips::toRect(2580, 5250, 1000, 375));
    Command4 = button(frmCat, "Command4", QString(), Twips::toRect(7980, 5790, 480, 420));
    Command4->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    Command4->setToolTip(QStringLiteral("Close"));
    // Hidden. Holds the ID of the category picked in the grid; empty means Add/Update inserts a
    // new category.
    lblID = label(frmCat, "lblID", QString(), QRect());
    lblID->hide();
    // Hidden. Holds the picked category's name as shown when picked; cmdAddCat_Click uses it to
    // carry a rename into the songs.
    lblOldName = label(frmCat, "lblOldName", QString(), QRect());
    lblOldName->hide();
    frmCat->hide();

    // The left column (the song and its commands), then the right (the category panel over the list, the
    // list with its category pick, the reload).
    TabOrder::set({fpSMsong, fpdp, cmdAdd, cmdDel, cmdClear, cmdDefineCat, fpCat, txtName, txtDesc, cmdAddCat,
                   cmdDelCat, Command1, Command4, fpSongList2, txtCats, Command12});

    connectHandler(Command12, &QPushButton::clicked, this, &frmSongAdmin::Command12_Click);
    connectHandler(fpSongList2, &fpSpread::Click, this, &frmSongAdmin::fpSongList2_Click);
    connectHandler(fpSongList2, &fpSpread::RightClick, this, &frmSongAdmin::fpSongList2_RightClick);
    connectHandler(txtCats, &QListWidget::itemClicked, this, &frmSongAdmin::txtCats_Click);
    // From the keyboard: Enter picks the current name, Esc puts the list away; either goes back to the songs.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        // WidgetShortcut: the keys act only while the pick list has focus, so Enter and Esc
        // elsewhere on the form are not taken.
        auto* pick = new QShortcut(QKeySequence(key), txtCats, nullptr, nullptr, Qt::WidgetShortcut);
        connectHandler(pick, &QShortcut::activated, this, [this, key] {
            // Esc only hides the list and assigns nothing. Enter assigns the current name through
            // txtCats_Click, which hides the list itself.
            if (key == Qt::Key_Escape)
                txtCats->hide();
            else
                txtCats_Click();
            fpSongList2->setFocus(Qt::OtherFocusReason);
        });
    }
    connectHandler(fpSMsong, &fpSpread::Click, this, &frmSongAdmin::fpSMsong_Click);
    connectHandler(fpSMsong, &fpSpread::DblClick, this, &frmSongAdmin::fpSMsong_DblClick);
    connectHandler(fpSMsong, &fpSpread::MouseUp, this, &frmSongAdmin::fpSMsong_MouseUp);
    connectHandler(fpdp, &fpSpread::Click, this, &frmSongAdmin::fpdp_Click);
    connectHandler(mnuDeleteDoIt, &QAction::triggered, this, &frmSongAdmin::mnuDeleteDoIt_Click);
    connectHandler(cmdAdd, &QPushButton::clicked, this, &frmSongAdmin::cmdAdd_Click);
    connectHandler(cmdDel, &QPushButton::clicked, this, &frmSongAdmin::cmdDel_Click);
    connectHandler(cmdClear, &QPushButton::clicked, this, &frmSongAdmin::cmdClear_Click);
    connectHandler(cmdDefineCat, &QPushButton::clicked, this, &frmSongAdmin::cmdDefineCat_Click);
    connectHandler(fpCat, &fpSpread::Click, this, &frmSongAdmin::fpCat_Click);
    connectHandler(cmdAddCat, &QPushButton::clicked, this, &frmSongAdmin::cmdAddCat_Click);
    connectHandler(cmdDelCat, &QPushButton::clicked, this, &frmSongAdmin::cmdDelCat_Click);
    connectHandler(Command1, &QPushButton::clicked, this, &frmSongAdmin::Command1_Click);
    connectHandler(Command4, &QPushButton::clicked, this, &frmSongAdmin::Command4_Click);
}

void frmSongAdmin::Form_Load()
{
    // Hides the editor's ID row and the play grid's id and songid columns. Their values stay in
    // place and are read by cmdAdd_Click, cmdDel_Click and showSongDetail.
    fpSMsong->setRowHidden(1, true);
    fpdp->setColHidden(1, true);
    fpdp->setColHidden(3, true);
    fpSMsong->setActiveCell(0, 0);
    fpdp->setActiveCell(0, 0);
    fpCat->setActiveCell(0, 0);
    fpSongList2->setActiveCell(0, 0);
}

// ---------------------------------------------------------------- song list

void frmSongAdmin::loadSongMgmt()
{
    fpSMsong->setActiveCell(0, 0);
    fpSongList2->setActiveCell(0, 0);
    fpdp->setActiveCell(0, 0);
    // The pick list and the combo list come from the same query ordered by ID, so both show the
    // names in the same order.
    txtCats->clear();
    QString comboList;
    for (db::Recordset rs = dbConnection.query(QStringLiteral("SELECT name FROM categories ORDER BY ID"));
         !rs.atEnd(); rs.next()) {
        const QString name = rs.text(0);
        // Each name is followed by a tab: "Hymns" and "Praise" give "Hymns\tPraise\t".
        comboList += name + QLatin1Char('\t');
        txtCats->addItem(name);
    }
    // The category combos are refreshed here, so names added or renamed on the panel appear after
    // it is closed.
    fpSMsong->setCellTypeCombo(1, 5, 1, 9, comboList);
    loadSongList();
}

void frmSongAdmin::loadSongList()
{
    // Row numbers change with a reload, so the remembered rows are reset.
    targetSetRow = 0;
    pickedSongRow = 0;
    // The editor and play dates are emptied, so no song from the old list stays shown.
    clearEditor();
    // The play dates belong to the song shown; with the editor emptied they go too.
    clearPlayDates();
    // Old rows are emptied and the grid shrunk to none before it is sized again.
    fpSongList2->clearRange(1, 1, -1, -1);
    fpSongList2->setMaxRows(0);

    // All last-played dates are fetched in one query, keyed by song id, instead of one query per
    // row.
    const QHash<qint64, QDate> lastPlayed = LastPlayed::forAllSongs(dbConnection);

    // Counted first: the list is sized once and filled straight from the query.
    const int n = int(dbConnection.query(QStringLiteral("SELECT count(*) FROM songs")).number(0));
    // The grid is sized to the counted songs before the fill; the progress text counts toward the
    // same total.
    fpSongList2->setMaxRows(n);
    SongListProgress progress(n);
    StatusLine* status = frmMDI::instance() ? frmMDI::instance()->SB : nullptr;
    // The status line is drawn now and then while the list fills; drawing it
    // at every step would cost more than the fill.
    QElapsedTimer sinceDrawn;
    sinceDrawn.start();
    int i = 0;
    SharedTexts artists, keys;
    QHash<QDate, QString> dates;  // many songs were last played on the same Sunday
    dbConnection.forEachRow(
        QStringLiteral("SELECT ID, title, artist, dakey FROM songs ORDER BY title COLLATE NOCASE, ID"), {},
        [&](const db::RowView& song) {
            if (++i > fpSongList2->maxRows())
                fpSongList2->setMaxRows(i);
            const qint64 id = song.number(0);
            QString date;
            // A song with no entry in the map keeps an empty Last Played cell.
            if (const auto played = lastPlayed.constFind(id); played != lastPlayed.cend()) {
                // Each distinct date is formatted once. If 300 songs were last played on the same
                // day, ServiceDate::format runs once and every row gets the same string.
                auto shared = dates.constFind(*played);
                if (shared == dates.cend())
                    shared = dates.insert(*played, ServiceDate::format(*played));
                date = *shared;
            }
            // Fills columns 1 to 5 of row i: id, title, artist, key and last played. Artist and
            // key go through the shared-text caches.
            fpSongList2->setRowTexts(
                1, i, {QString::number(id), song.text(1), artists(song.utf8(2)), keys(song.utf8(3)), date});
            // The text is set only on steps where progress.step returns true. The repaint is
            // further limited to once per 100 ms.
            if (progress.step(i) && status) {
                status->setSimpleText(progress.text());
                if (sinceDrawn.elapsed() >= 100) {
                    status->repaint();
                    sinceDrawn.restart();
                }
            }
        });
    fpSongList2->setMaxRows(i);

    lblStat->setText(QString::number(i) + QStringLiteral(" Songs In The Database"));
    // The ID column is hidden but still read by showSongDetail and txtCats_Click.
    fpSongList2->setColHidden(1, true);
    // Lets pending events run, without user input, so the filled list is laid out and painted
    // before the window is shown.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The child window is shown only on the first load; later reloads refresh it in place.
    if (!isShown())
        showChild();
    setCursor(Qt::ArrowCursor);
}

void frmSongAdmin::Command12_Click()
{
    loadSongList();
}

void frmSongAdmin::fpSongList2_Click(int col, int row)
{
    showSongDetail(col, row);
}

void frmSongAdmin::showSongDetail(int col, int row)
{
    // Hides the pick list and moves the editor grids' active cells back to the corner.
    txtCats->hide();
    fpSMsong->setActiveCell(0, 0);
    fpdp->setActiveCell(0, 0);
    // Row 0 is the header row. A click there sorts by that column, except at the corner (col 0).
    if (row == 0) {
        if (col < 1)
            return;
        songListSort.sort(*fpSongList2, col);
        return;
    }
    // Clicks outside the filled rows, and rows without an ID, are ignored.
    if (row < 1 || row > fpSongList2->maxRows())
        return;
    const QString id = fpSongList2->text(1, row);
    if (id.isEmpty())
        return;

    clearEditor();
    clearPlayDates();
    // Every field from the songs row itself: the list row may be older than
    // an edit stored since.
    db::Recordset rs = dbConnection.query(QStringLiteral("SELECT * FROM songs WHERE ID = ?"), {id.toLongLong()});
    // The song was deleted after the list was filled; the user is told and the list is reloaded.
    if (rs.atEnd()) {
        songNoLongerThere();
        return;
    }
    const SongRecord song = SongRecord::read(rs);
    // Values in editor row order. fileLoco goes to row 10 (SheetMusic) and playlist to row 11.
    const std::array<QString, kEditorRows> values{QString::number(song.id), song.title, song.artist, song.dakey,
                                                  song.cat[0], song.cat[1], song.cat[2], song.cat[3], song.cat[4],
                                                  song.fileLoco, song.playlist, song.ccli, song.soundFile};
    for (int r = 1; r <= kEditorRows; ++r)
        fpSMsong->setText(1, r, values[size_t(r - 1)]);

    // The songid cell of the entry row records which song the play dates belong to. cmdAdd_Click
    // compares it with the editor's ID.
    fpdp->setText(3, 1, QString::number(song.id));
    for (db::Recordset plays = dbConnection.query(
             QStringLiteral("SELECT ID, played_date, songID FROM played_on WHERE songID = ? ORDER BY ID"), {song.id});
         !plays.atEnd(); plays.next()) {
        // Each play is appended after the entry row, since clearPlayDates left a single row. Three
        // plays land in rows 2, 3 and 4, leaving maxRows at 4.
        const int r = fpdp->maxRows() + 1;
        fpdp->setMaxRows(r);
        fpdp->setText(1, r, plays.text(0));
        fpdp->setText(2, r, plays.text(1));
        fpdp->setText(3, r, plays.text(2));
    }
    fpdp->setText(2, 0, QStringLiteral("Last Played"));
}

void frmSongAdmin::songNoLongerThere()
{
    // Tells the user and then reloads the list, so a stale row cannot be picked again.
    MsgBox(kNoLongerThere, vbOKOnly | vbInformation);
    loadSongList();
}

void frmSongAdmin::clearEditor()
{
    // Clears the value column only; the field names in column 0 stay.
    fpSMsong->clearRange(1, 1, -1, -1);
    // A new song is on the current playlist unless the user says otherwise.
    fpSMsong->setText(1, kPlaylistRow, kCurrentPlaylist);
}

void frmSongAdmin::clearPlayDates()
{
    fpdp->clearRange(1, 1, -1, -1);
    // A single row is kept for typing a new date. The songid cell is now empty, which matches the
    // empty ID of a new song in cmdAdd_Click.
    fpdp->setMaxRows(1);
}

// -------------------------------------------------------------- song editor

void frmSongAdmin::fpSMsong_Click(int col, int row)
{
    targetSetRow = row;
    // The value column of the clicked row becomes active, even if the name was clicked, so the
    // menu's Delete clears that field.
    fpSMsong->setActiveCell(1, row);
}

void frmSongAdmin::fpdp_Click(int col, int row)
{
    targetSetRow = row;
}

void frmSongAdmin::fpSMsong_MouseUp(int button, int shift, int x, int y)
{
    // Only button 2 opens the menu, at the point where the button was released.
    if (button == 2)
        mnuDel->popup(fpSMsong->popupPoint(x, y));
}

void frmSongAdmin::mnuDeleteDoIt_Click()
{
    // Clears just the value of the active row; the header row (0) is left alone.
    const int row = fpSMsong->activeRow();
    if (row >= 1)
        fpSMsong->clearRange(1, row, 1, row);
}

void frmSongAdmin::fpSMsong_DblClick(int col, int row)
{
    // Only row 10 (SheetMusic) and row 13 (Sound File) take a file name from the open dialog.
    if (row != 10 && row != 13)
        return;
    CommonDialog& cd = frmMDI::instance()->cd;
    // With CancelError set, ShowOpen returns false on cancel, and the field keeps its value.
    cd.CancelError = true;
    // Only the sheet music pick starts in the program's sheetmusic folder; a sound file pick keeps
    // the dialog's previous folder.
    if (row == 10)
        cd.InitDir = QDir::toNativeSeparators(ProgramFolder::path() + QStringLiteral("/sheetmusic/"));
    // Empties the file name, so the last pick is not offered again.
    cd.FileName = QString();
    if (!cd.ShowOpen())
        return;
    fpSMsong->setText(1, row, cd.FileName);
}

void frmSongAdmin::cmdAdd_Click()
{
    // Indexed by editor row, so v[1] is the ID, v[2] the title and v[5] Category 1. v[0] is
    // unused.
    std::array<QString, kEditorRows + 1> v;  // v[row]
    for (int r = 1; r <= kEditorRows; ++r)
        v[size_t(r)] = fpSMsong->text(1, r);
    // Title and Category 1 must be filled; nothing is written otherwise.
    if (v[2].isEmpty() || v[5].isEmpty()) {
        MsgBox(QStringLiteral("Title and Category 1 must be filled in."));
        return;
    }

    if (v[kPlaylistRow].isEmpty())
        v[kPlaylistRow] = kCurrentPlaylist;  // else the song would be on no playlist, in no chooser

    // The play dates are written only for the song they were shown with (or,
    // for a new song, typed for it), and only when every date the user typed
    // or changed is a date; a stored text that is no date, left as it was,
    // is kept as it is.
    const bool playDatesBelong = fpdp->text(3, 1) == v[1];
    struct Play {
        QString oldId, date;
    };
    std::vector<Play> plays;
    if (playDatesBelong) {
        // Row 1 is the entry row, with no old id. Rows 2 on carry the id of a stored play.
        for (int r = 1; r <= fpdp->maxRows(); ++r) {
            Play play{fpdp->text(1, r), QString()};
            const QString typed = fpdp->text(2, r);
            if (!typed.isEmpty()) {
                // normalise gives an empty text when the typed text is no date, as the checks
                // below rely on.
                play.date = ServiceDate::normalise(typed);
                if (play.date.isEmpty() && typed == storedPlayDate(play.oldId))
                    play.date = typed;  // an old text that is no date, left alone by the user
                if (play.date.isEmpty()) {
                    MsgBox(QStringLiteral("\"%1\" is not a date. Please enter play dates as mm/dd/yy.").arg(typed));
                    return;
                }
            }
            // Rows with an empty date are kept too. A stored play whose date was erased is then
            // deleted and not inserted again.
            plays.push_back(play);
        }
    }

    // The song and its plays as one change. False when the song was deleted
    // meanwhile: its plays are then not written, they would belong to no song.
    const auto store = [&]() -> bool {
        // Values in the order of the column lists below. Playlist (v[11]) comes before fileLoco
        // (v[10]) in both statements.
        const QVariantList fields{v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[11], v[10], v[12], v[13]};
        // commit() is reached only after the song and every play have been written.
        db::Connection::Transaction transaction(dbConnection);
        qint64 songId = 0;
        // An empty ID means a new song; its plays take the ID the insert just made.
        if (v[1].isEmpty()) {
            dbConnection.execute(
                QStringLiteral("INSERT INTO songs (title, artist, dakey, cat1, cat2, cat3, cat4, cat5, playlist, "
                               "fileLoco, CCLI, soundFile) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                fields);
            songId = dbConnection.lastInsertId();
        } else {
            songId = v[1].toLongLong();
            QVariantList params = fields;
            params << songId;
            // Zero rows changed means the song is gone; the plays are then not written.
            if (dbConnection.execute(QStringLiteral("UPDATE songs SET title = ?, artist = ?, dakey = ?, cat1 = ?, "
                                                    "cat2 = ?, cat3 = ?, cat4 = ?, cat5 = ?, playlist = ?, "
                                                    "fileLoco = ?, CCLI = ?, soundFile = ? WHERE ID = ?"),
                                     params) == 0)
                return false;
        }
        // A stored play is deleted and inserted again with its current date, so its played_on ID
        // changes on each save.
        for (const Play& play : plays) {
            // A play gone since the song was shown (a set saved again for that
            // date) stays gone: writing it back would double or revive it.
            if (!play.oldId.isEmpty() &&
                dbConnection.execute(QStringLiteral("DELETE FROM played_on WHERE ID = ? AND songID = ?"),
                                     {play.oldId.toLongLong(), songId}) == 0)
                continue;
            // Each play is stored with the song's current title.
            if (!play.date.isEmpty())
                dbConnection.execute(
                    QStringLiteral("INSERT INTO played_on (title, played_date, songID) VALUES (?, ?, ?)"),
                    {v[2], play.date, songId});
        }
        transaction.commit();
        return true;
    };
    if (!store()) {
        songNoLongerThere();
        return;
    }

    // After a save, the editor and plays are emptied for the next song.
    clearEditor();
    clearPlayDates();
}

QString frmSongAdmin::storedPlayDate(const QString& playId) const
{
    // An empty play id (the entry row) gives an empty text without a query; an ID with no row also
    // gives empty.
    if (playId.isEmpty())
        return QString();
    db::Recordset rs =
        dbConnection.query(QStringLiteral("SELECT played_date FROM played_on WHERE ID = ?"), {playId.toLongLong()});
    return rs.atEnd() ? QString() : rs.text(0);
}

void frmSongAdmin::cmdDel_Click()
{
    // The ID comes from the hidden editor row, filled only when a song is shown.
    const QString id = fpSMsong->text(1, 1);
    if (id.isEmpty()) {
        MsgBox(QStringLiteral("Select a song to delete first."));
        return;
    }
    dbConnection.execute(QStringLiteral("DELETE FROM songs WHERE ID = ?"), {id.toLongLong()});
    loadSongList();
}

void frmSongAdmin::cmdClear_Click()
{
    clearEditor();
    clearPlayDates();
}

void frmSongAdmin::fpSongList2_RightClick(int clickType, int col, int row, int mouseX, int mouseY)
{
    // The right-clicked row becomes active, so txtCats_Click knows which song to change.
    fpSongList2->setActiveCell(col, row);
    // The popup point is mapped from screen coordinates into the form, where the pick list lives.
    txtCats->move(txtCats->parentWidget()->mapFromGlobal(fpSongList2->popupPoint(mouseX, mouseY)));
    txtCats->show();
    txtCats->raise();
    txtCats->setFocus(Qt::PopupFocusReason);
}

void frmSongAdmin::txtCats_Click()
{
    const QListWidgetItem* item = txtCats->currentItem();
    const QString name = item ? item->text() : QString();
    const int row = fpSongList2->activeRow();
    const QString id = row >= 1 ? fpSongList2->text(1, row) : QString();
    // With no name picked or no song row active, the list is just put away.
    if (name.isEmpty() || id.isEmpty()) {
        txtCats->hide();
        return;
    }
    // The song's current categories are read from the table, not from the editor, which may show
    // another song.
    db::Recordset rs = dbConnection.query(QStringLiteral("SELECT * FROM songs WHERE ID = ?"), {id.toLongLong()});
    if (rs.atEnd()) {
        txtCats->hide();
        songNoLongerThere();
        return;
    }
    const SongRecord song = SongRecord::read(rs);
    static const std::array<QString, 5> assign{
        QStringLiteral("UPDATE songs SET cat1 = ? WHERE ID = ?"), QStringLiteral("UPDATE songs SET cat2 = ? WHERE ID = ?"),
        QStringLiteral("UPDATE songs SET cat3 = ? WHERE ID = ?"), QStringLiteral("UPDATE songs SET cat4 = ? WHERE ID = ?"),
        QStringLiteral("UPDATE songs SET cat5 = ? WHERE ID = ?")};
    // Finds the first empty category slot: with cat1 and cat2 filled, slot is 2 and cat3 is set.
    size_t slot = 0;
    while (slot < 5 && !song.cat[slot].isEmpty())
        ++slot;
    if (slot == 5) {
        MsgBox(QStringLiteral("Selected song has 5 categories assigned.  Edit on the left to change."),
               vbOKOnly | vbInformation);
        txtCats->hide();
        return;
    }
    dbConnection.execute(assign[slot], {name, song.id});
    txtCats->hide();
    // Shows the song again, so the editor displays the new category.
    showSongDetail(1, row);
}

// ----------------------------------------------------------- category panel

void frmSongAdmin::cmdDefineCat_Click()
{
    // The ID is cleared, so Add/Update inserts unless a grid row is clicked.
    lblID->clear();
    fpCat->setColHidden(1, true);
    fillCategoryGrid();
    // The same button shows and hides the panel.
    if (frmCat->isHidden()) {
        frmCat->show();
        frmCat->raise();
    } else {
        frmCat->hide();
    }
}

void frmSongAdmin::fillCategoryGrid()
{
    fpCat->clearRange(1, 1, -1, -1);
    std::vector<CategoryRecord> categories;
    for (db::Recordset rs = dbConnection.query(QStringLiteral("SELECT * FROM categories ORDER BY ID")); !rs.atEnd();
         rs.next())
        categories.push_back(CategoryRecord::read(rs));
    // Fifty rows as designed, more when there are more categories.
    fpCat->setMaxRows(std::max(kCategoryGridRows, int(categories.size())));
    int row = 0;
    for (const CategoryRecord& c : categories) {
        ++row;
        fpCat->setText(1, row, QString::number(c.id));
        fpCat->setText(2, row, c.name);
        fpCat->setText(3, row, c.description);
    }
}

void frmSongAdmin::fpCat_Click(int col, int row)
{
    // Header clicks are ignored. An empty row past the last category leaves lblID empty, so the
    // next Add/Update inserts.
    if (row < 1)
        return;
    txtName->setText(fpCat->text(2, row));
    txtDesc->setText(fpCat->text(3, row));
    lblID->setText(fpCat->text(1, row));
    lblOldName->setText(fpCat->text(2, row));
}

bool frmSongAdmin::isReservedCategory(const QString& name) const
{
    // Only these two spellings are reserved; "HYMNS", for example, is not.
    return name == QLatin1String("Hymns") || name == QLatin1String("hymns");
}

// The category picked for editing is "Hymns", whatever the name box says now.
bool frmSongAdmin::pickedCategoryIsReserved() const
{
    // Nothing is picked, so nothing reserved is being edited.
    if (lblID->text().isEmpty())
        return false;
    db::Recordset rs =
        dbConnection.query(QStringLiteral("SELECT name FROM categories WHERE ID = ?"), {lblID->text().toLongLong()});
    return !rs.atEnd() && isReservedCategory(rs.text(0));
}

void frmSongAdmin::cmdAddCat_Click()
{
    const QString name = txtName->text();
    if (name.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Provide a name for the category."));
        return;
    }
    // "Hymns" keeps its name but may get a new description.
    const bool pickedHymns = pickedCategoryIsReserved();
    // A picked Hymns must keep exactly the name it had when picked.
    if (pickedHymns && name != lblOldName->text()) {
        MsgBox(QStringLiteral("Hymns is a reserved category, you can not rename it."));
        return;
    }
    // Refuses to insert a reserved name, or to rename another category to one.
    if (isReservedCategory(name) && !pickedHymns) {
        MsgBox(QStringLiteral("Hymns is a reserved category, you can not add it."));
        return;
    }
    const QString description = txtDesc->text();
    // The category change and the carry-over into the songs are committed together.
    db::Connection::Transaction transaction(dbConnection);
    if (!lblID->text().isEmpty()) {
        dbConnection.execute(QStringLiteral("UPDATE categories SET name = ?, description = ? WHERE ID = ?"),
                             {name, description, lblID->text().toLongLong()});
        // Songs refer to their categories by name. A category without a name
        // is in no song: carrying it over would fill every empty slot.
        const QString oldName = lblOldName->text();
        // Renaming "Praise" to "Worship" rewrites "Praise" to "Worship" in whichever of a song's
        // five slots holds it.
        if (!oldName.isEmpty()) {
            dbConnection.execute(QStringLiteral("UPDATE songs SET cat1 = ? WHERE cat1 = ?"), {name, oldName});
            dbConnection.execute(QStringLiteral("UPDATE songs SET cat2 = ? WHERE cat2 = ?"), {name, oldName});
            dbConnection.execute(QStringLiteral("UPDATE songs SET cat3 = ? WHERE cat3 = ?"), {name, oldName});
            dbConnection.execute(QStringLiteral("UPDATE songs SET cat4 = ? WHERE cat4 = ?"), {name, oldName});
            dbConnection.execute(QStringLiteral("UPDATE songs SET cat5 = ? WHERE cat5 = ?"), {name, oldName});
        }
    } else {
        dbConnection.execute(QStringLiteral("INSERT INTO categories (name, description) VALUES (?, ?)"),
                             {name, description});
    }
    transaction.commit();

    // The boxes and pick are emptied, and the grid is refilled from the table.
    txtName->clear();
    txtDesc->clear();
    lblID->clear();
    fillCategoryGrid();
}

void frmSongAdmin::cmdDelCat_Click()
{
    const QString name = txtName->text();
    if (name.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Provide a name for the category."));
        return;
    }
    // The typed name is checked first; the pick is checked after, in case the name box was
    // changed.
    if (isReservedCategory(name)) {
        MsgBox(QStringLiteral("Hymns is a reserved category, you can not delete it."));
        return;
    }
    if (lblID->text().isEmpty()) {
        MsgBox(QStringLiteral("Select a category to delete first."));
        return;
    }
    if (pickedCategoryIsReserved()) {
        MsgBox(QStringLiteral("Hymns is a reserved category, you can not delete it."));
        return;
    }
    dbConnection.execute(QStringLiteral("DELETE FROM categories WHERE ID = ?"), {lblID->text().toLongLong()});
    txtName->clear();
    txtDesc->clear();
    lblID->clear();
    lblOldName->clear();
    fillCategoryGrid();
}

void frmSongAdmin::Command1_Click()
{
    // Clears the pick, so the next Add/Update inserts a new category.
    lblID->clear();
    lblOldName->clear();
    txtName->clear();
    txtDesc->clear();
}

void frmSongAdmin::Command4_Click()
{
    frmCat->hide();
    // Closing reloads the categories and the song list, so combos, pick list and rows reflect the
    // panel's changes.
    loadSongMgmt();
}
