#include "ScheduleFixture.h"
#include "support/KeyboardUser.h"
#include "support/TabWalk.h"
#include "team/frmSpecialMusic.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using KeyboardUser::press;
using KeyboardUser::runMenuItem;

class TeamKeyboard : public ScheduleFixture {
public:
    void SetUp() override
    {
        ScheduleFixture::SetUp();
        mdi().show();
    }

    frmSchedule* schedule() { return open(); }

    // With a schedule of two weeks laid out, so that its grid is shown.
    frmSchedule* scheduleLaidOut()
    {
        frmSchedule* w = open();
        layOut(w, "03/01/26", "2");
        return w;
    }

    frmSpecialMusic* specialMusic()
    {
        mdi().mnuSpecialMusic->trigger();
        return WindowRegistry::instance().find<frmSpecialMusic>();
    }
};

using TabCase = TabOrderCase<TeamKeyboard>;

class TeamTabOrder : public TeamKeyboard, public ::testing::WithParamInterface<TabCase> {};

// Top left to bottom right, and round again to the first control.
TEST_P(TeamTabOrder, TabFollowsTheVisualOrder)
{
    expectTabOrder(GetParam().controls(*this));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, TeamTabOrder,
    ::testing::Values(
        TabCase{"Schedule",
                [](TeamKeyboard& t) -> std::vector<QWidget*> {
                    frmSchedule* w = t.scheduleLaidOut();
                    return {w->cmbPersonell,  w->fpPerson,         w->chkExclude,    w->fpVacation,
                            w->cmdAddPlayer,  w->cmdDeletePlayer,  w->cmdClrPlayer,  w->cmdPrintRoster,
                            w->fpPickDate,    w->cmdLoadDates,     w->cmdClearSched, w->cmdSaveSched,
                            w->cmdLoadSched,  w->cmdRefresh,       w->fpSchedule,    w->chkShow,
                            w->cmdEmailSchedule, w->cmdPrintSched, w->cmdExportText, w->cmbPersonell};
                }},
        TabCase{"ScheduleRangePanelOpen",
                [](TeamKeyboard& t) -> std::vector<QWidget*> {
                    frmSchedule* w = t.schedule();
                    w->cmdEmailSchedule_Click();
                    w->optEmail[0]->click();  // the range, with its two dates
                    return {w->cmdExportText, w->Command4, w->optEmail[0], w->txtFrom,
                            w->txtto,         w->cmdSend,  w->cmbPersonell};
                }},
        TabCase{"SpecialMusic",
                [](TeamKeyboard& t) -> std::vector<QWidget*> {
                    frmSpecialMusic* w = t.specialMusic();
                    return {w->txtTitle, w->fpDate, w->chkNote, w->cmdAddCat, w->cmdDelCat, w->Command1, w->fpSMusic};
                }},
        TabCase{"SpecialMusicNoteTicked",
                [](TeamKeyboard& t) -> std::vector<QWidget*> {
                    frmSpecialMusic* w = t.specialMusic();
                    w->chkNote->setChecked(true);
                    return {w->chkNote, w->txtInterval, w->cmdAddCat};
                }}),
    [](const auto& info) { return std::string(info.param.name); });

// A person is chosen from the roster's list with the arrow keys, as a click
// on the list chooses them.
TEST_F(TeamKeyboard, RosterPersonChosenWithTheArrowKeys)
{
    addPerson({"Ann", "Lee", "Piano"});
    addPerson({"Bob", "Moss", "Bass"});
    frmSchedule* w = schedule();
    tabWalk(w->cmbPersonell, 0);
    press(Qt::Key_Down);
    EXPECT_EQ(w->cmbPersonell->currentText(), "Ann Lee");
    EXPECT_EQ(w->fpPerson->text(1, 1), "Ann");
    press(Qt::Key_Down);
    EXPECT_EQ(w->fpPerson->text(1, 1), "Bob");
}

// The range panel is opened by Space on e-Mail, its choice made and its
// command reached from the keyboard.
TEST_F(TeamKeyboard, RangePanelOpenedAndChosenFromTheKeyboard)
{
    frmSchedule* w = schedule();
    tabWalk(w->cmdEmailSchedule, 0);
    press(Qt::Key_Space);
    ASSERT_TRUE(w->frmChooseEmail->isVisible());
    for (int i = 0; i < 4; ++i)  // Print, Export As Text, the panel's close button, the range
        press(Qt::Key_Tab);
    ASSERT_EQ(nameOf(QApplication::focusWidget()), nameOf(w->optEmail[0]));
    EXPECT_FALSE(w->txtFrom->isVisible());
    press(Qt::Key_Space);
    EXPECT_TRUE(w->optEmail[0]->isChecked());
    EXPECT_TRUE(w->txtFrom->isVisible()) << "the range's dates are offered";
    press(Qt::Key_Down);
    EXPECT_TRUE(w->optEmail[1]->isChecked()) << "the arrows move between the two choices";
    EXPECT_FALSE(w->txtFrom->isVisible());
    press(Qt::Key_Tab);
    EXPECT_EQ(nameOf(QApplication::focusWidget()), nameOf(w->cmdSend));
}

// The schedule's cell menu from the keyboard: Shift+F10 opens it at the
// current cell, Enter runs Delete there.
TEST_F(TeamKeyboard, ScheduleCellMenuOpenedAtTheCellAndRunFromTheKeyboard)
{
    frmSchedule* w = scheduleLaidOut();
    put(w, 2, 5, "Bring the capo");
    tabWalk(w->fpSchedule, 0);
    w->fpSchedule->setActiveCell(2, 5);
    press(Qt::Key_F10, Qt::ShiftModifier);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activePopupWidget(), static_cast<QWidget*>(w->mnuD), 1000);
    const QRect cell = w->fpSchedule->visualRect(w->fpSchedule->model()->index(5 - 1, 2 - 1));
    EXPECT_EQ(w->mnuD->pos(), w->fpSchedule->viewport()->mapToGlobal(cell.center())) << "the menu opens at the cell";
    runMenuItem(w->mnuD, "Delete");
    EXPECT_EQ(text(w, 2, 5), "");
}

// A special-music entry is picked from its list by Enter, as a click picks it.
TEST_F(TeamKeyboard, SpecialMusicEntryPickedByEnter)
{
    exec("INSERT INTO special_music (song_name, play_date, remind_schedule, remind_interval) VALUES "
         "('Holy', '03/15/26', 'Yes', '2'), ('Grace', '04/05/26', 'No', '')");
    frmSpecialMusic* w = specialMusic();
    tabWalk(w->fpSMusic, 0);
    press(Qt::Key_Down);  // the first entry: the list had no current row
    press(Qt::Key_Return);
    EXPECT_EQ(w->txtTitle->text(), "Holy");
    EXPECT_TRUE(w->chkNote->isChecked());
    EXPECT_EQ(w->txtInterval->text(), "2");
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_EQ(w->txtTitle->text(), "Grace");
    EXPECT_FALSE(w->chkNote->isChecked());
}

}  // namespace
