/*
 * Checks, on real Qt widgets, the desktop habits that the program's controls and dialogs must
 * keep. Flat buttons and picture boxes must look different when hovered, pressed or focused, and
 * must answer Space and Enter. Every window carries the program icon, message boxes stand centred
 * on the main window, the file dialog shows its columns whole, and Esc closes the help window.
 * Looks are compared as grabbed images, so a test only asks that two states render differently,
 * not how they render. Modal dialogs are examined through whileModalIsOpen, which queues its check
 * before opening the dialog because the opener does not return until the dialog closes.
 */
#include "platform/ui/CommonDialog.h"
#include "platform/ui/DesktopConventions.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/PictureBox.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs `check` on the modal dialog that `show` opens, then closes it.
void whileModalIsOpen(const std::function<void()>& show, const std::function<void(QWidget*)>& check)
{
    // Stays false if the timer finds no modal widget, so the expectation after show() reports that
    // no dialog appeared.
    bool checked = false;
    // A zero-delay timer runs once the event loop turns, which happens inside the modal loop that
    // show() starts; it must be queued before show() because show() blocks.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // An ASSERT here leaves only this lambda, not the test, and checked then stays false.
        ASSERT_NE(modal, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(modal));
        // A box lays itself out again after it is shown; what counts is how it stays.
        QTest::qWait(50);
        check(modal);
        checked = true;
        // Rejecting a QDialog ends its modal loop so show() returns; a modal widget that is not a
        // QDialog is left open.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    });
    show();
    EXPECT_TRUE(checked) << "no dialog was shown";
}

QImage look(QWidget* widget)
{
    // grab() renders the widget into a pixmap, so images compare what the widget paints in each
    // state, whatever covers it on screen.
    return widget->grab().toImage();
}

// A flat button draws nothing but its caption until it is pointed at, pressed
// or focused; each of these must change what the user sees.
TEST(DesktopConventions, FlatButtonShowsHoverPressAndFocus)
{
    QWidget window;
    auto* flat = new QPushButton(QStringLiteral("Set List"), &window);
    flat->setFlat(true);
    flat->setGeometry(0, 0, 112, 24);
    auto* other = new QPushButton(QStringLiteral("other"), &window);
    other->move(0, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Focus goes to the other button first, so the plain image is of an unfocused flat button.
    other->setFocus();
    flat->setAttribute(Qt::WA_UnderMouse, false);  // wherever the pointer starts

    const QImage plain = look(flat);
    // Hover is faked through the attribute instead of a real pointer move, and is reset before the
    // next state is drawn.
    flat->setAttribute(Qt::WA_UnderMouse, true);
    const QImage hovered = look(flat);
    flat->setAttribute(Qt::WA_UnderMouse, false);
    EXPECT_NE(hovered, plain) << "hover";

    // setDown changes only the drawn state and emits no click.
    flat->setDown(true);
    const QImage pressed = look(flat);
    flat->setDown(false);
    EXPECT_NE(pressed, plain) << "press";
    EXPECT_NE(pressed, hovered) << "press looks unlike hover";

    // The window is activated before focusing so that hasFocus can hold; the Tab reason is the way
    // keyboard users reach a button.
    window.activateWindow();
    flat->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(flat->hasFocus());
    EXPECT_NE(look(flat), plain) << "focus";
}

TEST(DesktopConventions, FocusedButtonIsPressedBySpaceAndEnter)
{
    QWidget window;
    auto* flat = new QPushButton(QStringLiteral("Save Set"), &window);
    flat->setFlat(true);
    auto* tool = new QToolButton(&window);
    tool->move(0, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // A flat push button and a tool button must both behave the same way.
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(flat), static_cast<QAbstractButton*>(tool)}) {
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        button->setFocus();
        // Each key must add exactly one click; a keyboard click may arrive after a delay, hence
        // the wait of up to a second per key.
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
            const int before = clicks.count();
            QTest::keyClick(button, key);
            QTRY_COMPARE_WITH_TIMEOUT(clicks.count(), before + 1, 1000);
        }
    }
}

TEST(DesktopConventions, PictureBoxTakesFocusAndIsPressedBySpaceOrEnter)
{
    QWidget window;
    auto* other = new QPushButton(QStringLiteral("before"), &window);
    auto* picture = new PictureBox(QStringLiteral("Clear"), &window);
    picture->setGeometry(0, 40, 80, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();

    other->setFocus();
    // Tab from the button before it must land on the picture, which proves the picture takes
    // keyboard focus.
    QTest::keyClick(other, Qt::Key_Tab);
    ASSERT_TRUE(picture->hasFocus()) << "Tab reaches the picture";

    QSignalSpy clicks(picture, &PictureBox::clicked);
    QTest::keyClick(picture, Qt::Key_Space);
    QTest::keyClick(picture, Qt::Key_Return);
    QTest::keyClick(picture, Qt::Key_Enter);
    // A letter key must not click, so the four keys give three clicks.
    QTest::keyClick(picture, Qt::Key_A);
    EXPECT_EQ(clicks.count(), 3);
}

TEST(DesktopConventions, PictureBoxShowsHoverPressAndFocus)
{
    QWidget window;
    new QPushButton(QStringLiteral("before"), &window);
    auto* picture = new PictureBox(QStringLiteral("Reformat Database"), &window);
    picture->setGeometry(0, 40, 140, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    picture->setAttribute(Qt::WA_UnderMouse, false);

    const QImage plain = look(picture);
    picture->setAttribute(Qt::WA_UnderMouse, true);
    const QImage hovered = look(picture);
    // A real left press at (5, 5) gives the pressed look; the release comes after the grab.
    QTest::mousePress(picture, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    const QImage pressed = look(picture);
    QTest::mouseRelease(picture, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    picture->setAttribute(Qt::WA_UnderMouse, false);
    // The press may have focused the picture, and setFocus on a focused widget does nothing, so
    // focus is cleared to let it return with the Tab reason.
    picture->clearFocus();
    EXPECT_NE(hovered, plain);
    EXPECT_NE(pressed, hovered);
    picture->setFocus(Qt::TabFocusReason);
    EXPECT_NE(look(picture), plain);
}

TEST(DesktopConventions, EveryWindowCarriesTheProgramIcon)
{
    const QIcon icon = DesktopConventions::programIcon();
    ASSERT_FALSE(icon.isNull()) << "made from the shipped picture";
    // Equal cache keys mean the application icon is the one programIcon gives, and a new window
    // without its own icon shows it too.
    EXPECT_EQ(QApplication::windowIcon().cacheKey(), icon.cacheKey());
    QWidget window;
    EXPECT_EQ(window.windowIcon().cacheKey(), icon.cacheKey());
}

// A box stands in the middle of the main window, and is wide enough for a long
// title beside the window buttons.
TEST(DesktopConventions, MessageBoxStandsCentredOnTheMainWindowWithItsWholeTitle)
{
    QMainWindow main;
    main.setGeometry(40, 30, 900, 700);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QWidget elsewhere;
    elsewhere.setGeometry(600, 500, 200, 100);
    elsewhere.show();
    // Another window is made active, so the box must centre on the main window rather than on
    // whichever window has focus.
    elsewhere.activateWindow();

    const QString title = QStringLiteral("A title far longer than the short text of the box it stands on");
    whileModalIsOpen([&] { MsgBox(QStringLiteral("Saved."), vbOKOnly, title); }, [&](QWidget* box) {
        // The centres may differ by up to 2 pixels for rounding.
        EXPECT_LE(std::abs(box->frameGeometry().center().x() - main.frameGeometry().center().x()), 2);
        EXPECT_LE(std::abs(box->frameGeometry().center().y() - main.frameGeometry().center().y()), 2);
        QFont bold = box->font();
        bold.setBold(true);
        // The title is measured in the box's font made bold, plus 100 pixels of room for the
        // window buttons beside it.
        EXPECT_GT(box->width(), QFontMetrics(bold).horizontalAdvance(title) + 100);
    });
}

// The file dialog shows its name, size, type and date columns whole, with the
// texts of the files it lists.
TEST(DesktopConventions, FileDialogOpensLargeEnoughForItsColumns)
{
    QTemporaryDir folder;
    // A long file name makes the name column need more width than a narrow default gives.
    QFile file(folder.filePath(QStringLiteral("Set For 12_24_26 Christmas Eve.set")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{}");
    file.close();
    CommonDialog cd;
    cd.InitDir = folder.path();
    whileModalIsOpen([&] { cd.ShowOpen(); }, [&](QWidget* dialog) {
        // The tree view named treeView is the detail list of Qt's own widget-based file dialog.
        auto* files = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(files, nullptr);
        ASSERT_TRUE(files->isVisible()) << "the detail view is shown";
        // The file system model fills in the background, so the test waits until the one file is
        // listed, then a moment more for the columns to size.
        ASSERT_TRUE(QTest::qWaitFor([&] { return files->model()->rowCount(files->rootIndex()) == 1; }));
        QTest::qWait(50);
        const QHeaderView* header = files->header();
        ASSERT_GE(header->count(), 4);
        const QModelIndex listed = files->model()->index(0, 0, files->rootIndex());
        // Each of the first four columns must be shown, must end inside the viewport, and must be
        // at least as wide as the listed file's text in it.
        for (int i = 0; i < 4; ++i) {
            EXPECT_FALSE(header->isSectionHidden(i));
            EXPECT_LE(header->sectionViewportPosition(i) + header->sectionSize(i), files->viewport()->width())
                << "column " << i << " is cut off";
            const QString text = listed.siblingAtColumn(i).data().toString();
            EXPECT_GE(header->sectionSize(i), files->fontMetrics().horizontalAdvance(text))
                << "column " << i << " cuts off " << text.toStdString();
        }
    });
}

TEST(DesktopConventions, EscClosesTheHelpWindow)
{
    QTemporaryDir folder;
    QFile help(folder.filePath("help.hlp"));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.write("<p>Help</p>");
    help.close();
    ASSERT_TRUE(HelpViewer::show(help.fileName()));
    QTextBrowser* viewer = HelpViewer::window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
    viewer->activateWindow();
    // Escape is sent only once the viewer is the active window.
    QTRY_VERIFY(viewer->isActiveWindow());
    QTest::keyClick(viewer, Qt::Key_Escape);
    // window() gives null once the viewer has closed, which is how the test sees that Esc closed
    // it.
    QTRY_VERIFY(HelpViewer::window() == nullptr);
}

}  // namespace
