#include "ChartFixture.h"
#include "charts/AttachPanel.h"
#include "charts/DragPanel.h"
#include "charts/frmTranspose.h"
#include "support/TabWalk.h"

#include <QApplication>
#include <QFrame>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace {

class ChartsKeyboard : public ChartFixture {
public:
    SheetMusic* editor() { return openEditor(); }

    frmTranspose* transpose()
    {
        openEditor()->mnuTranspose->trigger();
        return WindowRegistry::instance().find<frmTranspose>();
    }

    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::activePopupWidget();
        QTest::keyClick(target ? target : QApplication::focusWidget(), key, modifiers);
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
    press(Qt::Key_Right);  // Page
    press(Qt::Key_Right);  // Send
    press(Qt::Key_Right);  // View
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activePopupWidget(), static_cast<QWidget*>(w->mnuView), 1000);
    ASSERT_EQ(w->mnuView->activeAction(), w->mnuNoteMaker);
    press(Qt::Key_Return);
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

}  // namespace
