/*
 * Keyboard tests for the song administration window. The fixture activates the main window, then
 * seeds one category and two songs, and `open` reaches the window through the main window's
 * song-management command and then the window registry. A parameterized case checks the tab order
 * of the song panel and, once the category-definition command has run, of the category panel. The
 * other tests drive the window with simulated key presses only: Shift+F10 or the Menu key for the
 * category picker, Enter, Ctrl+Space, Ctrl+Enter and the delete menu. They then check focus, grid
 * text and database rows.
 */
#include "library/frmSongAdmin.h"

#include "platform/grid/fpSpread.h"
#include "shell/WindowRegistry.h"
#include "support/ProgramFolderFixture.h"
#include "support/KeyboardUser.h"
#include "support/TabWalk.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

using namespace KeyboardUser;

// Every test here starts from the same two songs, which the list and category tests find by title.
class SongAdminKeyboard : public ProgramFolderFixture {
public:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        // The check runs inside `ASSERT_NO_FATAL_FAILURE` so that a failed activation stops
        // `SetUp`, and the test body never runs against an inactive main window.
        ASSERT_NO_FATAL_FAILURE(activate(&mdi()));
        // 'Rock' is the category the picker test selects, so it must exist before the window loads
        // its names.
        exec("INSERT INTO categories (name) VALUES ('Rock')");
        exec("INSERT INTO songs (title, dakey, cat1, playlist) VALUES ('Amazing Grace', 'G', 'Hymns', 'Current'), "
             "('Be Thou My Vision', 'D', 'Hymns', 'Current')");
    }

    // The song-management command must create and register the window, because `find` only returns
    // what is already registered.
    frmSongAdmin* open()
    {
        mdi().cmdSongMgmt_Click();
        return WindowRegistry::instance().find<frmSongAdmin>();
    }
};

using TabCase = TabOrderCase<SongAdminKeyboard>;

class SongAdminTabOrder : public SongAdminKeyboard, public ::testing::WithParamInterface<TabCase> {};

// The left column (the song, its play dates, their commands), then the right: the list and its reload, with
// the category panel, when shown, where it stands over the list.
TEST_P(SongAdminTabOrder, TabFollowsTheVisualOrder)
{
    expectTabOrder(GetParam().controls(*this));
}

INSTANTIATE_TEST_SUITE_P(
    Panels, SongAdminTabOrder,
    ::testing::Values(TabCase{"Songs",
                              [](SongAdminKeyboard& t) -> std::vector<QWidget*> {
                                  frmSongAdmin* w = t.open();
                                  // `fpSMsong` is listed again at the end to show that Tab from
                                  // the reload button wraps back to the song editor.
                                  return {w->fpSMsong, w->fpdp,         w->cmdAdd,      w->cmdDel, w->cmdClear,
                                          w->cmdDefineCat, w->fpSongList2, w->Command12, w->fpSMsong};
                              }},
                      TabCase{"Categories",
                              [](SongAdminKeyboard& t) -> std::vector<QWidget*> {
                                  frmSongAdmin* w = t.open();
                                  // The category panel is shown first, so the walk covers its
                                  // controls and leaves out the list it stands over.
                                  w->cmdDefineCat_Click();
                                  return {w->cmdDefineCat, w->fpCat,     w->txtName,  w->txtDesc,
                                          w->cmdAddCat,    w->cmdDelCat, w->Command1, w->Command4};
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SongAdminKeyboard, OpeningPutsTheKeyboardOnTheSongEditor)
{
    open();
    EXPECT_EQ(nameOf(QApplication::focusWidget()), "fpSMsong");
}

// Shift+F10 on a song offers the category names; Enter gives the song the one chosen, Esc none.
TEST_F(SongAdminKeyboard, CategoryIsGivenToASongFromTheKeyboard)
{
    frmSongAdmin* w = open();
    // The row is looked up by title in column 2 rather than assumed, so the test holds whatever
    // order the list loads in.
    const int row = w->fpSongList2->findInColumn(2, "Be Thou My Vision");
    focusCell(w->fpSongList2, 2, row);
    // With the list focused, Shift+F10 opens the picker. Esc then has to hide it, return focus to
    // the list and leave `cat2` empty.
    press(Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(w->txtCats->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), w->txtCats) << "the names take the keyboard";
    press(Qt::Key_Escape);
    EXPECT_FALSE(w->txtCats->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w->fpSongList2);
    EXPECT_EQ(scalar("SELECT cat2 FROM songs WHERE title = 'Be Thou My Vision'"), "");

    // The Menu key is the second way to open the picker and must give it the keyboard just as
    // Shift+F10 does.
    press(Qt::Key_Menu);
    ASSERT_EQ(QApplication::focusWidget(), w->txtCats);
    // The list starts from row 0 and the loop walks down until it reaches Rock, so Rock must be
    // among the names or the loop cannot stop.
    w->txtCats->setCurrentRow(0);
    while (w->txtCats->currentItem()->text() != "Rock")
        press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_EQ(scalar("SELECT cat2 FROM songs WHERE title = 'Be Thou My Vision'"), "Rock");
    EXPECT_FALSE(w->txtCats->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w->fpSongList2) << "back on the songs";
    // Choosing a category also refreshes the editor, whose row 6 in column 1 then shows it.
    EXPECT_EQ(w->fpSMsong->text(1, 6), "Rock") << "the song shown again";
}

// Enter on a song shows it, Ctrl+Space on a column sorts by it, Ctrl+Enter on the chart row picks the file,
// and Shift+F10 on the editor offers to delete the value.
TEST_F(SongAdminKeyboard, ListAndEditorCommandsFromTheKeyboard)
{
    frmSongAdmin* w = open();
    // `focusCell` takes (column, row), so this is the title cell of the second song. Enter on it
    // must load that song into the editor.
    focusCell(w->fpSongList2, 2, 2);
    press(Qt::Key_Return);
    EXPECT_EQ(w->fpSMsong->text(1, 2), "Be Thou My Vision");

    focusCell(w->fpSongList2, 4, 1);
    // Key column 4 holds G and D. The first Ctrl+Space sorts ascending (D first) and the second
    // descending, which puts G in row 1.
    press(Qt::Key_Space, Qt::ControlModifier);
    press(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(w->fpSongList2->text(4, 1), "G") << "Key sorted descending on the second press";

    // The dialog is given the chart path before Ctrl+Enter on editor row 10, and `verify` then
    // checks the dialog was actually asked.
    const QString chart = path("sheetmusic/vision.qvs");
    dialog.choose(chart);
    focusCell(w->fpSMsong, 1, 10);
    press(Qt::Key_Return, Qt::ControlModifier);
    dialog.verify();
    EXPECT_EQ(w->fpSMsong->text(1, 10), chart);

    focusCell(w->fpSMsong, 1, 4);
    press(Qt::Key_F10, Qt::ShiftModifier);
    // Grid row 4 is model index 3, because the grid's rows count from 1. The menu's geometry must
    // contain that cell's centre in global coordinates.
    const QRect cell = w->fpSMsong->visualRect(w->fpSMsong->model()->index(3, 0));
    EXPECT_TRUE(w->mnuDel->geometry().contains(w->fpSMsong->viewport()->mapToGlobal(cell.center())))
        << "the menu opens at the cell";
    // The item is run inside `ASSERT_NO_FATAL_FAILURE` so that a missing "Delete" entry stops the
    // test before the value is checked.
    ASSERT_NO_FATAL_FAILURE(runMenuItem(w->mnuDel, "Delete"));
    EXPECT_EQ(w->fpSMsong->text(1, 4), "") << "Delete emptied the value";
}

}  // namespace
