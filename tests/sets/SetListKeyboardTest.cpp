/*
 * Drives the set list window from the keyboard only, through a fixture that opens the main window
 * with one category and two songs on the current playlist. The parameterised suite opens the
 * window and checks that Tab visits each listed control in turn. The cases list the chooser's
 * controls, or the song list, the sound player panel's buttons and the sheet. The other tests
 * check where focus lands on opening, and that the song list's, the sheet's and the design
 * button's menus open and run from keys.
 */
#include "sets/frmSetList.h"

#include "platform/grid/fpSpread.h"
#include "platform/ui/PictureBox.h"
#include "sets/SoundPlayerPanel.h"
#include "shell/WindowRegistry.h"
#include "support/ProgramFolderFixture.h"
#include "support/KeyboardUser.h"
#include "support/TabWalk.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using namespace KeyboardUser;

class SetListKeyboard : public ProgramFolderFixture {
public:
    void SetUp() override
    {
        // The base set-up must run first, since the activation and inserts below use its window
        // and database.
        ProgramFolderFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(activate(&mdi()));
        exec("INSERT INTO categories (name) VALUES ('Worship')");
        // Both songs share the category and the current playlist, so choosing "Worship" fills the
        // song list with exactly two rows.
        exec("INSERT INTO songs (title, cat1, playlist) VALUES ('Abide', 'Worship', 'Current'), "
             "('Zeal', 'Worship', 'Current')");
    }

    frmSetList* open()
    {
        // The window is opened the way the main window's button opens it, then found in the
        // registry rather than built here.
        mdi().cmdSetList_Click();
        return WindowRegistry::instance().find<frmSetList>();
    }

};

using TabCase = TabOrderCase<SetListKeyboard>;

class SetListTabOrder : public SetListKeyboard, public ::testing::WithParamInterface<TabCase> {};

// The chooser's column top to bottom, then the sheet's; the playlist pair is one stop (arrows choose).
TEST_P(SetListTabOrder, TabFollowsTheVisualOrder)
{
    expectTabOrder(GetParam().controls(*this));
}

INSTANTIATE_TEST_SUITE_P(
    Panels, SetListTabOrder,
    ::testing::Values(
        TabCase{"Chooser",
                [](SetListKeyboard& t) -> std::vector<QWidget*> {
                    frmSetList* w = t.open();
                    // The list ends on cmbCat1 again, so the walk must wrap from the last button
                    // back to the first category.
                    return {w->cmbCat1,     w->cmbCat2,         w->Command8,      w->optPlayList[0],
                            w->txtSearch,   w->cmdSearchTitle,  w->fpSongList1,   w->fpSet,
                            w->Command6,    w->Command13,       w->Command9,      w->cmdSaveSetList,
                            w->cmdExportText, w->cmdEmailSet,   w->Command3,      w->cmdPersonellAvail,
                            w->cmdCollectSongs, w->cmbCat1};
                }},
        TabCase{"Player",
                [](SetListKeyboard& t) -> std::vector<QWidget*> {
                    frmSetList* w = t.open();
                    // The panel is hidden until shown, and its buttons join the tab chain only
                    // while it is visible, between the song list and the sheet.
                    w->picPlayer->show();
                    SoundPlayerPanel* p = w->picPlayer;
                    return {w->fpSongList1, p->imgPlay, p->imgPause, p->imgS, p->imgClose, w->fpSet};
                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetListKeyboard, OpeningPutsTheKeyboardOnTheFirstCategory)
{
    open();
    EXPECT_EQ(nameOf(QApplication::focusWidget()), "cmbCat1");
}

// The menus of the song list, the sheet and "Set Design" open at their cell or button and run from the keys.
TEST_F(SetListKeyboard, MenusRunFromTheKeyboard)
{
    frmSetList* w = open();
    // Down is pressed until the combo shows "Worship", and the count bound stops the loop if that
    // text never appears; each step refills the list.
    for (int i = 0; i < w->cmbCat1->count() && w->cmbCat1->currentText() != "Worship"; ++i)
        press(Qt::Key_Down);  // each choice fills the list
    ASSERT_EQ(w->fpSongList1->maxRows(), 2);
    // The cell is column 2, row 2, which holds "Zeal", as the database check after the menu item
    // shows.
    focusCell(w->fpSongList1, 2, 2);
    // Shift+F10 opens the context menu from the keyboard; Key_Menu below is the other key that
    // does so.
    press(Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_NO_FATAL_FAILURE(runMenuItem(w->mnuPlaylistPast, "Move To Past Playlist"));
    EXPECT_EQ(scalar("SELECT playlist FROM songs WHERE title = 'Zeal'"), "Past");

    // The sheet's setText takes the column first, so this puts "Abide" in column 2, row 3.
    w->fpSet->setText(2, 3, "Abide");
    focusCell(w->fpSet, 2, 3);
    press(Qt::Key_Menu);
    // The model index takes the row first and counts from zero, so (2, 1) is the sheet cell at
    // column 2, row 3 that holds the focus.
    const QRect cell = w->fpSet->visualRect(w->fpSet->model()->index(2, 1));
    EXPECT_TRUE(w->mnuDel->geometry().contains(w->fpSet->viewport()->mapToGlobal(cell.center())))
        << "the menu opens at the cell";
    ASSERT_NO_FATAL_FAILURE(runMenuItem(w->mnuDel, "Delete Text"));
    EXPECT_EQ(w->fpSet->text(2, 3), "");

    tabWalk(w->Command6, 0);
    press(Qt::Key_Space);
    ASSERT_EQ(QApplication::activePopupWidget(), w->mnuSetD);
    // The design menu must drop from the button's bottom-left corner, in global coordinates.
    EXPECT_EQ(w->mnuSetD->pos(), w->Command6->mapToGlobal(QPoint(0, w->Command6->height())));
    // Escape goes to the popup itself, which must then close with no popup left active.
    QTest::keyClick(w->mnuSetD, Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

}  // namespace
