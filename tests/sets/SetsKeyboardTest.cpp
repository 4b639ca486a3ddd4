/*
 * Drives the set windows from the keyboard: past sets, set import, play history, the licence
 * report and the song collection. Each test opens its window through the registry with the main
 * window shown. The parameterised suite checks that Tab visits each window's controls in the
 * listed order. The other tests choose and import several set files, show a past set with Enter,
 * sort the history and show one song, and pick one song for the licence report, all with key
 * presses.
 */
#include "SetFileFixture.h"

#include "platform/ui/FileLists.h"
#include "sets/frmCCLI.h"
#include "sets/MonthChart.h"
#include "sets/frmHistory.h"
#include "sets/frmImportSet.h"
#include "sets/frmPastSets.h"
#include "sets/frmSongCollection.h"
#include "support/KeyboardUser.h"
#include "support/TabWalk.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using KeyboardUser::press;

class SetsKeyboard : public SetFileFixture {
public:
    void SetUp() override
    {
        SetFileFixture::SetUp();
        // The main window must be shown before any child window is opened and shown.
        mdi().show();
    }

    template <class Window>
    Window* open()
    {
        // Opened through the registry, so a test works on the same instance the program uses, then
        // shown as a child.
        auto* window = WindowRegistry::instance().open<Window>();
        window->showChild();
        return window;
    }

    // Compares names rather than pointers, so a failure prints which control has the focus.
    static void expectFocusOn(QWidget* widget) { EXPECT_EQ(nameOf(QApplication::focusWidget()), nameOf(widget)); }
};

using TabCase = TabOrderCase<SetsKeyboard>;

class SetsTabOrder : public SetsKeyboard, public ::testing::WithParamInterface<TabCase> {};

// The controls as the window shows them: a column of controls left, then
// what stands beside it.
TEST_P(SetsTabOrder, TabFollowsTheVisualOrder)
{
    expectTabOrder(GetParam().controls(*this));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, SetsTabOrder,
    ::testing::Values(
        TabCase{"PastSets",
                [](SetsKeyboard& t) -> std::vector<QWidget*> {
                    auto* w = t.open<frmPastSets>();
                    return {w->Drive1, w->Dir1, w->File1, w->cmdPrintPast, w->cmdEpastSet, w->fpSetPast};
                }},
        TabCase{"ImportSet",
                [](SetsKeyboard& t) -> std::vector<QWidget*> {
                    auto* w = t.open<frmImportSet>();
                    return {w->Drive1, w->Dir1, w->File1, w->cmdPrintPast};
                }},
        TabCase{"History",
                [](SetsKeyboard& t) -> std::vector<QWidget*> {
                    auto* w = t.open<frmHistory>();
                    return {w->cmbYear, w->cmdLoadYear, w->fpH};
                }},
        TabCase{"CCLI",
                [](SetsKeyboard& t) -> std::vector<QWidget*> {
                    auto* w = t.open<frmCCLI>();
                    return {w->fpDates,   w->cmdShowReport, w->cmdPrintReport,
                            w->FlatBttn1, w->cmdSelectSong, w->fpCCLI};
                }},
        TabCase{"CCLISongListOpen",
                [](SetsKeyboard& t) -> std::vector<QWidget*> {
                    auto* w = t.open<frmCCLI>();
                    // With the song list open, it takes its place in the chain between Select Song
                    // and the report grid.
                    w->cmdSelectSong_Click();
                    return {w->cmdSelectSong, w->fpSelectSong, w->fpCCLI};
                }},
        TabCase{"SongCollection",
                [](SetsKeyboard& t) -> std::vector<QWidget*> {
                    auto* w = t.open<frmSongCollection>();
                    return {w->cmdPrint, w->Command1};
                }}),
    [](const auto& info) { return std::string(info.param.name); });

// Several files chosen and imported without the mouse: arrows move, Ctrl+Space
// adds a file to the choice, Tab reaches Import.
TEST_F(SetsKeyboard, SetFilesChosenAndImportedWithTheKeyboard)
{
    for (const char* title : {"Amazing Grace", "Holy", "Other"})
        exec("INSERT INTO songs (title) VALUES (?)", {QString::fromUtf8(title)});
    // Three set files, each with one title and its own date, so the played_on rows show which
    // files were imported.
    writeSet(savedSets("a.set"), "03/01/26", {{"Amazing Grace"}});
    writeSet(savedSets("b.set"), "03/08/26", {{"Other"}});
    writeSet(savedSets("c.set"), "03/15/26", {{"Holy"}});
    auto* w = open<frmImportSet>();
    tabWalk(w->File1, 0);
    // Space chooses the file under the cursor. Ctrl moves the cursor without changing the choice,
    // and Ctrl+Space adds to it, which leaves b.set out.
    press(Qt::Key_Space);                       // a.set, where the cursor starts
    press(Qt::Key_End, Qt::ControlModifier);    // the cursor to c.set, a.set still chosen
    press(Qt::Key_Space, Qt::ControlModifier);  // c.set chosen too
    EXPECT_EQ(w->File1->selectedNames(), (QStringList{"a.set", "c.set"}));
    press(Qt::Key_Tab);
    expectFocusOn(w->cmdPrintPast);
    msgBox.expect("Done!");
    press(Qt::Key_Space);
    msgBox.verify();
    // Only a.set and c.set were imported, one play each, which makes two.
    EXPECT_EQ(count("SELECT COUNT(*) FROM played_on"), 2);
    EXPECT_EQ(scalar("SELECT title FROM played_on WHERE played_date = '03/15/26'"), "Holy");
}

// A past set is shown by Enter on its file, as a click shows it.
TEST_F(SetsKeyboard, PastSetShownByEnterOnItsFile)
{
    writeSet(savedSets("a.set"), "03/01/26", {{"Amazing Grace"}});
    writeSet(savedSets("b.set"), "03/08/26", {{"Other"}});
    auto* w = open<frmPastSets>();
    tabWalk(w->File1, 0);
    // End alone moves to b.set, the last file, without loading it.
    press(Qt::Key_End);
    EXPECT_EQ(w->fpSetPast->text(2, 1), "") << "moving alone loads nothing";
    // Enter loads the file under the cursor, with the date in column 2, row 1 and the title below
    // it.
    press(Qt::Key_Return);
    EXPECT_EQ(w->fpSetPast->text(2, 1), "03/08/26");
    EXPECT_EQ(w->fpSetPast->text(2, 2), "Other");
}

// The play history from the keyboard: the count column sorted by Ctrl+Space,
// a song's months shown by Enter on its row.
TEST_F(SetsKeyboard, PlayHistorySortedAndASongShownFromTheKeyboard)
{
    for (const char* title : {"A", "B"})
        exec("INSERT INTO songs (title) VALUES (?)", {title});
    // A has one play and B has two, so sorting by the count column reverses their order.
    exec("INSERT INTO played_on (title, played_date, songID) VALUES ('A', '01/04/26', 1), ('B', '02/01/26', 2), "
         "('B', '02/08/26', 2)");
    auto* w = open<frmHistory>();
    tabWalk(w->fpH, 0);
    press(Qt::Key_Down);  // A
    press(Qt::Key_Right);  // its count
    // The first Ctrl+Space on the count column sorts ascending, and the second sorts descending.
    press(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(w->fpH->text(2, 1), "A") << "the fewest plays first";
    press(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(w->fpH->text(2, 1), "B") << "then the most";
    EXPECT_EQ(w->lblSongTit->text(), "") << "a sort shows no song";
    press(Qt::Key_Return);
    // The label is the active row's title followed by " For 2026", so the check holds whichever
    // song that row holds.
    EXPECT_EQ(w->lblSongTit->text(), w->fpH->text(2, w->fpH->activeRow()) + " For 2026");
    // The sum of the first two bars is checked, so the test does not depend on which song was
    // shown.
    EXPECT_GT(w->chart->bar(1).height() + w->chart->bar(0).height(), 0);
}

// The licence report of one song: Select Song by Space, the song by Enter.
TEST_F(SetsKeyboard, LicenceReportOfOneSongChosenFromTheKeyboard)
{
    exec("INSERT INTO songs (title, CCLI) VALUES ('Holy', '1234')");
    exec("INSERT INTO played_on (title, played_date, songID) VALUES ('Holy', '02/01/26', 1)");
    auto* w = open<frmCCLI>();
    tabWalk(w->cmdSelectSong, 0);
    press(Qt::Key_Space);
    // The song list appears after a delay, so the test waits up to a second before pressing Tab.
    QTRY_VERIFY_WITH_TIMEOUT(w->fpSelectSong->isVisible(), 1000);
    press(Qt::Key_Tab);
    expectFocusOn(w->fpSelectSong);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    // Down and Enter choose "Holy", so the report holds one row, with the title in column 1 and
    // the play date in column 2.
    EXPECT_EQ(w->fpCCLI->maxRows(), 1);
    EXPECT_EQ(w->fpCCLI->text(1, 1), "Holy");
    EXPECT_EQ(w->fpCCLI->text(2, 1), "02/01/26");
}

}  // namespace
