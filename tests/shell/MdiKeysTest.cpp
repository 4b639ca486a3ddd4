// Ctrl+Tab, Ctrl+Shift+Tab and Ctrl+F4 belong to the window area: whatever
// control of whatever window holds the focus, they move between the open
// windows and close the active one.
#include "shell/WindowRegistry.h"
#include "shell/frmMDI.h"
#include "support/ProgramFolderFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace {

class MdiKeysTest : public ProgramFolderFixture {
protected:
    static void press(QKeySequence keys)
    {
        // Keys go to whichever widget has the focus, as a user's would, and with no focus the
        // press is dropped.
        if (QWidget* focus = QApplication::focusWidget())
            QTest::keySequence(focus, keys);
        settle();
    }
};

TEST_F(MdiKeysTest, WindowAreaKeysWorkFromEveryControlOfEveryWindow)
{
    mdi().show();
    settle();
    WindowRegistry& registry = WindowRegistry::instance();
    QMdiArea* area = mdi().mdiArea();
    const QStringList names = registry.names();
    // At least 15 registered windows, each opened and tried in turn.
    ASSERT_GE(names.size(), 15);
    int total = 0;  // controls tried, over every window
    for (const QString& name : names) {
        if (name == QLatin1String("frmSplash"))
            continue;  // any key closes the splash
        SCOPED_TRACE(name.toStdString());
        // Another window to move to; the song library unless that is the one tried.
        const QString other = name == QLatin1String("frmNotes") ? QStringLiteral("frmSongAdmin") : QStringLiteral("frmNotes");
        ChildWindow* beside = registry.open(other);
        ASSERT_NE(beside, nullptr);
        beside->showChild();
        ChildWindow* window = registry.open(name);
        ASSERT_NE(window, nullptr);
        window->showChild();
        settle();

        QStringList stuck;
        int tried = 0;
        for (QWidget* control : window->findChildren<QWidget*>()) {
            // Only controls a user could reach by Tab are tried.
            if (!control->isVisible() || !control->isEnabled() || !(control->focusPolicy() & Qt::TabFocus))
                continue;
            area->setActiveSubWindow(window->frame());
            control->setFocus(Qt::TabFocusReason);
            settle();
            // A control that does not take the focus is skipped and not counted.
            if (QApplication::focusWidget() != control)
                continue;
            ++tried;
            const QString what = QStringLiteral("%1 %2").arg(QString::fromLatin1(control->metaObject()->className()),
                                                              control->objectName());
            // A control that claims Ctrl+F4 for itself keeps the window open.
            QKeyEvent claim(QEvent::ShortcutOverride, Qt::Key_F4, Qt::ControlModifier);
            claim.setAccepted(false);
            // If the control accepts the ShortcutOverride, it keeps Ctrl+F4 for itself and the
            // window-closing shortcut never fires.
            QApplication::sendEvent(control, &claim);
            if (claim.isAccepted())
                stuck << what + QStringLiteral(": Ctrl+F4");
            press(QKeySequence(Qt::CTRL | Qt::Key_Tab));
            // With only two windows open, both Ctrl+Tab and Ctrl+Shift+Tab must reach beside.
            if (area->activeSubWindow() != beside->frame())
                stuck << what + QStringLiteral(": Ctrl+Tab");
            // The window and control are restored so that Ctrl+Shift+Tab starts from the same
            // place.
            area->setActiveSubWindow(window->frame());
            control->setFocus(Qt::TabFocusReason);
            settle();
            press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab));
            if (area->activeSubWindow() != beside->frame())
                stuck << what + QStringLiteral(": Ctrl+Shift+Tab");
        }
        total += tried;
        // All failures of one window are reported together.
        EXPECT_TRUE(stuck.isEmpty()) << stuck.join(QLatin1Char('\n')).toStdString();

        area->setActiveSubWindow(window->frame());
        settle();
        press(QKeySequence(Qt::CTRL | Qt::Key_F4));
        EXPECT_EQ(registry.find(name), nullptr) << "Ctrl+F4 closes the active window";
        EXPECT_NE(registry.find(other), nullptr) << "and only that one";
        // Every window is closed, so the next name starts with only its own pair open.
        registry.unloadAll();
        settle();
    }
    // A floor on the controls tried across all windows, so a run that skips everything cannot
    // pass.
    EXPECT_GT(total, 100);
}

}  // namespace
