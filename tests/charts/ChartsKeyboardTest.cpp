#include "ChartFixture.h"
#include "charts/AttachPanel.h"
#include "charts/DragPanel.h"
#include "charts/frmTranspose.h"
#include "platform/ui/MsgBox.h"
#include "support/KeyboardUser.h"
#include "support/TabWalk.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace {

using KeyboardUser::press;
using KeyboardUser::runMenuItem;

class ChartsKeyboard : public ChartFixture {
public:
    SheetMusic* editor() { return openEditor(); }

    frmTranspose* transpose()
    {
        openEditor()->mnuTranspose->trigger();
        return WindowRegistry::instance().find<frmTranspose>();
    }
};

using TabCase = TabOrderCase<ChartsKeyboard>;

class ChartsTabOrder : public ChartsKeyboard, public ::testing::WithParamInterface<TabCase> {};

// The chart first, then whatever stands over it from the top down; panels
// that are not shown are passed over.
TEST_P(ChartsTabOrder, TabFollowsTheVisualOrder)
{
    expectTabOrder(GetParam().controls(*this));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ChartsTabOrder,
    ::testing::Values(
        TabCase{"SheetMusicWithEveryPanelShown",
                [](ChartsKeyboard& t) -> std::vector<QWidget*> {
                    SheetMusic* w = t.editor();
                    w->mnuNoteMaker_Click();
                    w->frmImport->show();
                    w->frmAssign->show();
                    w->frmAssign->raise();  // as opening it does
                    return {w->fpSong,    w->picChord,  w->notes[0],  w->notes[1],       w->notes[2],
                            w->notes[3],  w->Command17, w->cmdCh,     w->cmdCLRnotes,    w->Command2,
                            w->Command3,  w->FlatBttn2, w->cmdDone,   w->FlatBttn1,      w->Command11,
                            w->fpLoad,    w->frmAssign->cmdCloseAssign, w->frmAssign->fpAttach,
                            w->frmAssign->cmdSaveAssigned};
                }},
        TabCase{"SheetMusicPaletteOnly",
                [](ChartsKeyboard& t) -> std::vector<QWidget*> {
                    SheetMusic* w = t.editor();
                    w->mnuNoteMaker_Click();
                    return {w->fpSong, w->picChord, w->notes[0], w->notes[1], w->notes[2],
                            w->notes[3], w->Command17, w->cmdCh, w->cmdCLRnotes, w->fpSong};
                }},
        TabCase{"Transpose",
                [](ChartsKeyboard& t) -> std::vector<QWidget*> {
                    frmTranspose* w = t.transpose();
                    return {w->fpPreview,     w->Slider1,     w->cmdReset, w->cmdSaveSetList,
                            w->cmdExportText, w->cmdEmailSet, w->Command3};
                }}),
    [](const auto& info) { return std::string(info.param.name); });

// The menus have no access keys; F10 opens the first, and the arrows and
// Enter run any item.
TEST_F(ChartsKeyboard, F10OpensTheMenusAndEnterRunsAnItem)
{
    SheetMusic* w = editor();
    tabWalk(w->fpSong, 0);
    press(Qt::Key_F10);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activePopupWidget(), static_cast<QWidget*>(w->mnuFile), 1000);
    for (int i = 0; i < 3; ++i)  // Page, Send, View
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activePopupWidget(), static_cast<QWidget*>(w->mnuView), 1000);
    runMenuItem(w->mnuView, "Note Maker");
    EXPECT_TRUE(w->picChord->isVisible());
}

// A chord built and the palette moved without the mouse: Enter on the focused
// palette drops it on the chart's active cell, as the mouse drops it there.
TEST_F(ChartsKeyboard, PaletteBuildsAChordAndIsDroppedOnTheActiveCellByEnter)
{
    SheetMusic* w = editor();
    w->mnuNoteMaker_Click();
    w->fpSong->setActiveCell(9, 21);
    tabWalk(w->notes[0], 0);
    press(Qt::Key_Down);  // D
    press(Qt::Key_Tab);
    press(Qt::Key_Space);  // #
    for (int i = 0; i < 4; ++i)  // quality, extension, hide, build
        press(Qt::Key_Tab);
    ASSERT_EQ(nameOf(QApplication::focusWidget()), nameOf(w->cmdCh));
    press(Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(w->pendingChord, QString("D#"), 1000);

    const QPoint before = w->picChord->pos();
    w->picChord->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    const QRect cell = w->fpSong->visualRect(w->fpSong->model()->index(21 - 1, 9 - 1));
    const QPoint centre = w->fpSong->viewport()->mapTo(w, cell.center());
    EXPECT_NE(w->picChord->pos(), before);
    EXPECT_EQ(w->picChord->x(), centre.x() - w->picChord->width() / 2);
    EXPECT_EQ(w->picChord->y(), centre.y() - w->picChord->height() / 2);
    EXPECT_EQ(w->fpSong->text(9, 21), "") << "the drop places no chord";

    // Enter in one of the palette's lists is not a drop.
    const QPoint dropped = w->picChord->pos();
    w->fpSong->setActiveCell(2, 5);
    w->notes[2]->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    EXPECT_EQ(w->picChord->pos(), dropped);
}

// The shown page is picked from the keyboard, as a click on its tab picks it,
// and Delete Page deletes that one.
TEST_F(ChartsKeyboard, PagePickedFromTheKeyboardAndDeleted)
{
    SheetMusic* w = editor();
    writePages(w, 3);
    tabWalk(w->fpSong, 0);
    press(Qt::Key_PageDown, Qt::ControlModifier);
    press(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(w->fpSong->sheet(), 3);
    press(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(w->fpSong->sheet(), 3) << "the last page stays";
    press(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(w->fpSong->sheet(), 2);
    EXPECT_EQ(w->fpSong->activeSheet(), 2) << "the picked page is addressed too";
    msgBox.expect("Delete the selected page?", vbYes);
    w->mnuDelPage->trigger();
    ASSERT_EQ(w->fpSong->sheetCount(), 2);
    EXPECT_EQ(textOn(*w->fpSong, 1, 1, 1), "Title 1");
    EXPECT_EQ(textOn(*w->fpSong, 2, 1, 1), "Title 3");
}

// Move and placing from the keyboard: Shift+F10 opens the Move menu at the
// chart's current cell, Enter on another cell places the lifted chord there.
TEST_F(ChartsKeyboard, ChordMovedWithTheMenuKeyAndPlacedByEnter)
{
    SheetMusic* w = editor();
    w->fpSong->setText(2, 5, "A");
    tabWalk(w->fpSong, 0);
    w->fpSong->setActiveCell(2, 5);
    press(Qt::Key_F10, Qt::ShiftModifier);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activePopupWidget(), static_cast<QWidget*>(w->mnuMove), 1000);
    const QRect cell = w->fpSong->visualRect(w->fpSong->model()->index(5 - 1, 2 - 1));
    EXPECT_EQ(w->mnuMove->pos(), w->fpSong->viewport()->mapToGlobal(cell.center())) << "the menu opens at the cell";
    runMenuItem(w->mnuMove, "Move");
    EXPECT_EQ(w->pendingChord, "A");
    EXPECT_EQ(w->fpSong->text(2, 5), "");

    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Right);
    press(Qt::Key_Return);
    EXPECT_EQ(w->fpSong->text(5, 5), "A");
    EXPECT_EQ(w->pendingChord, "");
}

// The import's rows are marked from the keyboard: a mode button by Space,
// then Enter on a row of the imported text.
TEST_F(ChartsKeyboard, ImportRowsMarkedFromTheKeyboard)
{
    SheetMusic* w = editor();
    const QString file = path("sheetmusic/song.txt");
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Amazing Grace\nG C G\nAmazing grace how sweet\n");
    text.close();
    dialog.choose(file);
    w->mnuImport_Click();
    tabWalk(w->Command3, 0);  // Chords
    press(Qt::Key_Space);
    EXPECT_EQ(w->importMode, "chords");
    for (int i = 0; i < 5; ++i)  // Lyrics, Done, Clear, the help button, the text
        press(Qt::Key_Tab);
    ASSERT_EQ(nameOf(QApplication::focusWidget()), nameOf(w->fpLoad));
    press(Qt::Key_Down);  // row 1: the list had no current row
    press(Qt::Key_Down);
    const QRgb before = w->fpLoad->backColor(1, 2);
    press(Qt::Key_Return);
    EXPECT_NE(w->fpLoad->backColor(1, 2), before) << "row 2 marked as chords";
    EXPECT_EQ(w->fpLoad->backColor(1, 1), w->fpLoad->backColor(1, 3)) << "the others as they were";
}

}  // namespace
