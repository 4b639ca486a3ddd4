#include "library/frmBackup.h"
#include "library/frmNotes.h"

#include "platform/grid/fpSpread.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/PictureBox.h"
#include "shell/WindowRegistry.h"
#include "support/ProgramFolderFixture.h"
#include "support/KeyboardUser.h"
#include "support/TabWalk.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

using KeyboardUser::press;

class LibraryKeyboard : public ProgramFolderFixture {
public:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        mdi().show();
    }

    frmNotes* notes()
    {
        mdi().Command1_Click();
        return WindowRegistry::instance().find<frmNotes>();
    }

    frmBackup* backup()
    {
        auto* window = WindowRegistry::instance().open<frmBackup>();
        window->showChild();
        return window;
    }
};

using TabCase = TabOrderCase<LibraryKeyboard>;

class LibraryTabOrder : public LibraryKeyboard, public ::testing::WithParamInterface<TabCase> {};

// The controls as the window shows them, top left to bottom right.
TEST_P(LibraryTabOrder, TabFollowsTheVisualOrder)
{
    expectTabOrder(GetParam().controls(*this));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LibraryTabOrder,
    ::testing::Values(TabCase{"Notes",
                              [](LibraryKeyboard& t) -> std::vector<QWidget*> {
                                  frmNotes* w = t.notes();
                                  return {w->fpNotes, w->txtNote,   w->chkNotify, w->fpNotifyUntil,
                                          w->cmdAdd,  w->cmdClr,    w->cmdDelete, w->chkReminder};
                              }},
                      TabCase{"Backup",
                              [](LibraryKeyboard& t) -> std::vector<QWidget*> {
                                  frmBackup* w = t.backup();
                                  return {w->ckBU[0], w->ckBU[1],   w->ckBU[2],       w->ckBU[3],
                                          w->cmdBack, w->cmdRestore, w->lblReformatDB};
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

// Tab leaves the note's text for the controls after it instead of writing a
// tab into the note, so a note is written and added without the mouse.
TEST_F(LibraryKeyboard, NoteTypedAndAddedWithTheKeyboardOnly)
{
    frmNotes* w = notes();
    tabWalk(w->txtNote, 0);
    QTest::keyClicks(w->txtNote, "Call Ann");
    for (int i = 0; i < 3; ++i)  // the notify box, the date cell, Add/Update
        press(Qt::Key_Tab);
    ASSERT_EQ(nameOf(QApplication::focusWidget()), nameOf(w->cmdAdd));
    press(Qt::Key_Space);
    EXPECT_EQ(scalar("SELECT notes FROM notes"), "Call Ann");
    EXPECT_EQ(w->txtNote->toPlainText(), "") << "the list reloaded and the editor emptied";
}

// A note is picked from the list with the arrows and Enter, as a click picks
// it, and deleted with the keyboard.
TEST_F(LibraryKeyboard, NotePickedByEnterInTheListAndDeleted)
{
    exec("INSERT INTO notes (post_date, notes, notify_date) VALUES ('02/01/26', 'First', ''), "
         "('02/02/26', 'Second', '03/09/26')");
    frmNotes* w = notes();
    tabWalk(w->fpNotes, 0);
    press(Qt::Key_Down);  // the first note: the list had no current cell
    press(Qt::Key_Down);
    EXPECT_EQ(w->txtNote->toPlainText(), "") << "moving alone picks nothing";
    press(Qt::Key_Return);
    EXPECT_EQ(w->txtNote->toPlainText(), "Second");
    EXPECT_TRUE(w->chkNotify->isChecked());
    EXPECT_EQ(w->hidID->text(), "2");
    for (int i = 0; i < 6; ++i)  // text, notify box, date, Add/Update, Clear, Delete
        press(Qt::Key_Tab);
    ASSERT_EQ(nameOf(QApplication::focusWidget()), nameOf(w->cmdDelete));
    press(Qt::Key_Space);
    EXPECT_EQ(scalar("SELECT group_concat(notes) FROM notes"), "First");
}

TEST_F(LibraryKeyboard, ReformatDatabaseIsAskedForByEnterOnItsLink)
{
    frmBackup* w = backup();
    exec("INSERT INTO songs (title) VALUES (?)", {"Be Thou My Vision"});
    tabWalk(w->cmdRestore, 1);
    ASSERT_EQ(nameOf(QApplication::focusWidget()), nameOf(w->lblReformatDB));
    msgBox.expect("will erase all", vbNo, "WARNING!");
    press(Qt::Key_Return);
    msgBox.verify();
    EXPECT_EQ(count("SELECT COUNT(*) FROM songs"), 1) << "No keeps the songs";
}

}  // namespace
