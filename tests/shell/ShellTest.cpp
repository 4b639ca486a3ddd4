/*
 * Tests the shell's window registry, the main window's buttons and menus, the splash window, and
 * start-up without a database, each case on a fresh program folder. Each ShellTest case begins
 * with a shown main window and two registered test windows, CountingWindow and WideWindow. Their
 * static counters outlive any one window, so SetUp resets them. Cases drive the shell through
 * click handlers, key sequences and the registry's open, find and closeChild. They then call
 * settle so deferred deletions and posted events have run before the checks. A message box a case
 * expects is announced with msgBox.expect before the action that shows it.
 */
#include "platform/core/Failure.h"
#include "platform/grid/fpSpread.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/StatusLine.h"
#include "platform/ui/Twips.h"
#include "shell/Module1.h"
#include "shell/WindowRegistry.h"
#include "shell/frmSplash.h"
#include "support/ProgramFolderFixture.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QTimer>

namespace {

// A window that counts its loads and can be told to fail while loading.
class CountingWindow : public ChildWindow {
public:
    // Counts Form_Load calls across all instances. It is static, so it shows whether open built a
    // new window or returned the loaded one; SetUp sets it back to zero.
    static inline int loads = 0;
    // When set, the next Form_Load throws a Failure after counting. Cases use it to check that a
    // failed load leaves no registry entry and no frame.
    static inline bool failLoad = false;
    CountingWindow()
    {
        setWindowTitle("Counting");
        // The size is given in twips and converted, so the placement checks that use
        // Twips::toPixels use the same unit.
        resize(Twips::toPixels(6000), Twips::toPixels(3000));
    }
    void Form_Load() override
    {
        // Counted before the possible throw, so a load that fails still counts as one.
        ++loads;
        if (failLoad)
            throw Failure(3021, "load failed");
    }
};

// Fixed at 2000 pixels wide, more than the 960-pixel main window the fixture sets. This shows that
// place() centres it without clamping and leaves its left edge negative.
class WideWindow : public ChildWindow {
public:
    WideWindow() { setFixedSize(2000, 100); }
};

// The registry key of CountingWindow, shared by the cases so open and find name the same entry.
const QString counting = QStringLiteral("CountingWindow");

class ShellTest : public ProgramFolderFixture {
protected:
    // Runs after the base fixture has made the program folder and opened the database. It
    // registers both test windows and resets the static counters, since an earlier case may have
    // left failLoad set. It then shows and settles the main window so its client geometry is real
    // before any placement check.
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        WindowRegistry::instance().add(counting, [] { return new CountingWindow; });
        WindowRegistry::instance().add("WideWindow", [] { return new WideWindow; });
        CountingWindow::loads = 0;
        CountingWindow::failLoad = false;
        mdi().show();
        settle();
    }

    // The notes window, opened by its button.
    ChildWindow* openNotes()
    {
        // If no frmNotes is registered, a CountingWindow is registered under that name so
        // Command1_Click has a window to open.
        if (!WindowRegistry::instance().isAvailable("frmNotes"))
            WindowRegistry::instance().add("frmNotes", [] { return new CountingWindow; });
        // Command1_Click opens the notes window; find then returns it without creating one.
        mdi().Command1_Click();
        return WindowRegistry::instance().find("frmNotes");
    }
};

TEST_F(ShellTest, WindowIsCreatedAndLoadedOnceUntilClosed)
{
    WindowRegistry& registry = WindowRegistry::instance();
    EXPECT_EQ(registry.find(counting), nullptr) << "find never creates";
    // A second open of a loaded window returns the same object and skips Form_Load, so loads stays
    // 1 and only one MDI frame exists.
    ChildWindow* first = registry.open(counting);
    ChildWindow* again = registry.open(counting);
    EXPECT_EQ(first, again);
    EXPECT_EQ(CountingWindow::loads, 1);
    EXPECT_EQ(mdi().mdiArea()->subWindowList().size(), 1);

    // The frame is deleted in the event loop, so find only returns null after settle.
    first->closeChild();
    settle();
    EXPECT_EQ(registry.find(counting), nullptr);
    registry.open(counting);
    EXPECT_EQ(CountingWindow::loads, 2) << "a closed window is created afresh";
}

TEST_F(ShellTest, WindowClosedAndOpenedInOneCommandIsAFreshOne)
{
    WindowRegistry& registry = WindowRegistry::instance();
    ChildWindow* first = registry.open(counting);
    first->showChild();
    // The QPointer goes null when the old window is really deleted, which lets the case see the
    // deferred deletion happen during settle.
    QPointer<ChildWindow> closing(first);
    first->closeChild();
    // Not yet deleted: the frame goes at the next turn of the event loop.
    ChildWindow* second = registry.open(counting);
    EXPECT_NE(second, first);
    EXPECT_EQ(CountingWindow::loads, 2);
    settle();
    EXPECT_TRUE(closing.isNull());
    // Deleting the first window must not remove the registry entry that now maps the name to the
    // second.
    EXPECT_EQ(registry.find(counting), second);
}

TEST_F(ShellTest, FailingLoadLeavesNoHalfMadeWindow)
{
    CountingWindow::failLoad = true;
    // The Failure from Form_Load passes out of open; settle then disposes of whatever the failed
    // load had made.
    EXPECT_THROW(WindowRegistry::instance().open(counting), Failure);
    settle();
    EXPECT_EQ(WindowRegistry::instance().find(counting), nullptr);
    EXPECT_TRUE(mdi().mdiArea()->subWindowList().isEmpty());
}

TEST_F(ShellTest, ChildWindowIsCentredAtTheGivenTop)
{
    ChildWindow* w = WindowRegistry::instance().open(counting);
    w->showChild();
    w->place();
    const QRect frame = w->frame()->geometry();
    // The default place() sets the top at 500 twips and centres horizontally. For example, a
    // client area 900 pixels wide and a frame 400 wide give left (900 - 400) / 2 = 250.
    EXPECT_EQ(frame.top(), Twips::toPixels(500));
    EXPECT_EQ(frame.left(), (mdi().clientWidth() - frame.width()) / 2);

    // An explicit top in twips replaces the default 500.
    w->place(100);
    EXPECT_EQ(w->frame()->geometry().top(), Twips::toPixels(100));

    ChildWindow* wide = WindowRegistry::instance().open("WideWindow");
    wide->showChild();
    wide->place();
    // With a client area narrower than 2000 pixels, (clientWidth - 2000) / 2 is negative and is
    // kept as it is.
    EXPECT_LT(wide->frame()->geometry().left(), 0) << "a wider window is not clamped";
}

TEST_F(ShellTest, OpeningTwiceLeavesOneWindowPlacedAgain)
{
    // The notes button's rule: placed at 100 twips, every time it is clicked.
    ChildWindow* notes = openNotes();
    ASSERT_NE(notes, nullptr);
    // Moved away first, so the check below proves the second click placed it again at 100 twips
    // rather than leaving it where it was.
    notes->moveChild(5, 300);
    mdi().Command1_Click();
    // The second click reuses the loaded window and creates no new one.
    EXPECT_EQ(WindowRegistry::instance().find("frmNotes"), notes);
    EXPECT_EQ(notes->frame()->geometry().top(), Twips::toPixels(100));
    EXPECT_TRUE(notes->isShown());
}

// The notes are placed before they are shown: a window the user minimised
// comes back at its normal size where its button places it; a maximised one
// stays maximised.
TEST_F(ShellTest, ButtonOfAMinimisedWindowShowsItAgainPlaced)
{
    ChildWindow* notes = openNotes();
    ASSERT_NE(notes, nullptr);
    QMdiSubWindow* frame = notes->frame();
    const QRect placed = frame->geometry();
    notes->moveChild(5, 300);
    // Minimised after the move. The next click must restore it to normal size at exactly the
    // geometry of the first placement, because placing comes before showing.
    frame->showMinimized();
    settle();
    ASSERT_TRUE(frame->isMinimized());

    mdi().Command1_Click();
    settle();
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_TRUE(notes->isShown());
    EXPECT_EQ(frame->geometry(), placed);

    // A maximised frame must stay maximised when its button is clicked.
    frame->showMaximized();
    settle();
    mdi().Command1_Click();
    settle();
    EXPECT_TRUE(frame->isMaximized());
}

TEST_F(ShellTest, ButtonsOfWindowsNotBuiltAreDisabled)
{
    WindowRegistry& registry = WindowRegistry::instance();
    // refreshButtons ties each window button's enabled state to whether that window is registered.
    // Command10 (the utilities menu) and Command11 (help) stay enabled either way.
    mdi().refreshButtons();
    EXPECT_EQ(mdi().cmdScheduling->isEnabled(), registry.isAvailable("frmSchedule"));
    EXPECT_EQ(mdi().mnuCCLI->isEnabled(), registry.isAvailable("frmCCLI"));
    EXPECT_TRUE(mdi().Command10->isEnabled());
    EXPECT_TRUE(mdi().Command11->isEnabled());
}

TEST_F(ShellTest, UtilitiesMenuPopsUpBelowItsButton)
{
    QStringList items;
    for (QAction* a : mdi().mnuUtilities->actions())
        items << a->text();
    // The utilities menu holds exactly these four items, in this order.
    EXPECT_EQ(items, (QStringList{"Special Music", "Import Set List", "Backup Files", "CCLI Report"}));
    // The menu bar is hidden or empty; these menus are reached through buttons.
    EXPECT_FALSE(mdi().menuBar()->isVisible() && !mdi().menuBar()->actions().isEmpty());

    mdi().Command10_Click();
    EXPECT_TRUE(mdi().mnuUtilities->isVisible());
    // The menu's global position is mapped into the button strip's coordinates. Its top must be
    // one row below the button, since QRect::bottom() is the last row inside it.
    const QPoint at = mdi().picButHold->mapFromGlobal(mdi().mnuUtilities->pos());
    EXPECT_EQ(at.y(), mdi().Command10->geometry().bottom() + 1);
    mdi().mnuUtilities->hide();
}

TEST_F(ShellTest, HelpShowsTheHelpFileAndKeepsItsSettings)
{
    mdi().Command11_Click();
    // After the help click, the dialog holds HelpCommand 9 and the help file under config in the
    // program folder, and the viewer shows that file's text.
    EXPECT_EQ(mdi().cd.HelpCommand, 9);
    EXPECT_EQ(QDir::fromNativeSeparators(mdi().cd.HelpFile), path("config/QUIREVALEHELP.hlp"));
    ASSERT_NE(HelpViewer::window(), nullptr);
    EXPECT_TRUE(HelpViewer::window()->toPlainText().contains("Song Admin"));
    HelpViewer::window()->close();

    // With the file removed, the same click must show one message naming the file; TearDown's
    // msgBox.verify checks that it appeared.
    QFile::remove(path("config/QUIREVALEHELP.hlp"));
    msgBox.expect("QUIREVALEHELP.hlp");
    mdi().Command11_Click();
}

TEST_F(ShellTest, UntrappedFailureIsShownAndTheProgramGoesOn)
{
    QPushButton button("Fail", &mdi());
    button.show();
    int runs = 0;
    // The slot throws out of Qt's signal delivery. The shell must catch it, show one critical box
    // with the error text, and keep running.
    QObject::connect(&button, &QPushButton::clicked, [&runs] {
        ++runs;
        throw Failure(3021, "No current record.");
    });
    msgBox.expect("3021");
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_EQ(msgBox.shown().size(), 1u);
    EXPECT_TRUE(msgBox.shown()[0].prompt.contains("No current record."));
    EXPECT_EQ(msgBox.shown()[0].icon(), vbCritical);

    // The program is still there and runs the next command.
    msgBox.expect("3021");
    // The second click runs the slot again, so runs reaches 2: the first failure left the event
    // loop working.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(mdi().isVisible());
}

TEST_F(ShellTest, ShutDownClosesEveryWindowWithoutAsking)
{
    WindowRegistry::instance().open(counting)->showChild();
    WindowRegistry::instance().open("WideWindow")->showChild();
    // MDIForm_Unload must close every open child, shown ones included, without asking, so that no
    // frame remains after settle.
    mdi().MDIForm_Unload();
    settle();
    EXPECT_EQ(WindowRegistry::instance().find(counting), nullptr);
    EXPECT_EQ(WindowRegistry::instance().find("WideWindow"), nullptr);
    EXPECT_TRUE(mdi().mdiArea()->subWindowList().isEmpty());
}

TEST_F(ShellTest, ClosingTheMainWindowDuringACommandWaitsUntilTheCommandReturns)
{
    QPushButton button("Load", &mdi());
    button.show();
    ChildWindow* opened = nullptr;
    bool keptDuringTheCommand = false;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        opened = WindowRegistry::instance().open(counting);
        // The close is posted and then processed while the slot still runs. The main window must
        // hold it back, so the window opened by this command is still registered when find runs.
        QCoreApplication::postEvent(&mdi(), new QCloseEvent);
        // As a long load does: the close arrives while the command still runs.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        keptDuringTheCommand = WindowRegistry::instance().find(counting) == opened;
        if (keptDuringTheCommand)
            opened->showChild();
    });
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(keptDuringTheCommand);

    // Waits 300 ms so the held-back close can run once the click has returned.
    settle(300);
    EXPECT_EQ(WindowRegistry::instance().find(counting), nullptr) << "the close comes once the command is done";
}

TEST_F(ShellTest, StatusLineKeepsItsTextUntilTheNext)
{
    // The text must survive settle: nothing in the event loop clears the status line on its own.
    mdi().SB->setSimpleText("Loading....50% Complete");
    settle();
    EXPECT_EQ(mdi().SB->simpleText(), "Loading....50% Complete");
    mdi().SB->setSimpleText("");
    EXPECT_EQ(mdi().SB->simpleText(), "");
}

// A window whose focus can sit in a text field, a text area or a grid.
class FieldsWindow : public ChildWindow {
public:
    // Three kinds of focus holder: a line edit, a text edit that accepts Tab as text, and the
    // grid. Ctrl+Tab and Ctrl+F4 are checked from each.
    QLineEdit* field = new QLineEdit(this);
    QTextEdit* area = new QTextEdit(this);
    fpSpread* grid = new fpSpread(this);
    FieldsWindow()
    {
        setWindowTitle("Fields");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(field);
        layout->addWidget(area);
        layout->addWidget(grid);
        grid->setMaxCols(3);
        grid->setMaxRows(3);
        resize(300, 300);
    }
};

// Ctrl+Tab moves between the open windows and Ctrl+F4 closes the active one,
// wherever in that window the focus stands.
TEST_F(ShellTest, CtrlTabMovesBetweenWindowsAndCtrlF4ClosesTheActiveOne)
{
    WindowRegistry& registry = WindowRegistry::instance();
    registry.add("FieldsWindow", [] { return new FieldsWindow; });
    // Gives the application an active window, so focus can land in the child windows' controls.
    mdi().activateWindow();
    ChildWindow* counting = registry.open(QStringLiteral("CountingWindow"));
    counting->showChild();
    auto* fields = static_cast<FieldsWindow*>(registry.open(QStringLiteral("FieldsWindow")));
    fields->showChild();
    settle();
    QMdiArea* area = mdi().mdiArea();

    // Sends the keys to whichever widget holds focus, as a real keyboard does, then settles so the
    // activation change is done before the next check.
    const auto press = [](QKeySequence keys) {
        QWidget* focus = QApplication::focusWidget();
        EXPECT_NE(focus, nullptr);
        if (focus)
            QTest::keySequence(focus, keys);
        settle();
    };
    // For each focus holder, the fields window is made active. Ctrl+Tab must then activate the
    // counting window, and Ctrl+Shift+Tab must bring the fields window back.
    for (QWidget* focusIn : std::initializer_list<QWidget*>{fields->field, fields->area, fields->grid}) {
        area->setActiveSubWindow(fields->frame());
        focusIn->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), focusIn);
        press(QKeySequence(Qt::CTRL | Qt::Key_Tab));
        EXPECT_EQ(area->activeSubWindow(), counting->frame()) << focusIn->metaObject()->className();
        press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab));
        EXPECT_EQ(area->activeSubWindow(), fields->frame()) << focusIn->metaObject()->className();
    }
    ASSERT_EQ(area->activeSubWindow(), fields->frame());
    fields->grid->setFocus();
    // With the focus in the grid, Ctrl+F4 must close only the active fields window.
    press(QKeySequence(Qt::CTRL | Qt::Key_F4));
    EXPECT_EQ(registry.find(QStringLiteral("FieldsWindow")), nullptr);
    EXPECT_NE(registry.find(QStringLiteral("CountingWindow")), nullptr) << "only the active window closes";
}

// The splash window: version, centred, closes on the timer, a key or its picture.
class SplashTest : public ShellTest {
protected:
    // Both go through the registry entry for frmSplash's type; isOpen only looks it up and never
    // creates one.
    frmSplash* open() { return WindowRegistry::instance().open<frmSplash>(); }
    bool isOpen() { return WindowRegistry::instance().find<frmSplash>() != nullptr; }
};

TEST_F(SplashTest, ShowsTheVersionCentred)
{
    frmSplash* splash = open();
    EXPECT_EQ(splash->lblVersion->text(), "Version " QUIREVALE_VERSION);
    // The label shows "Version " followed by the version macro, and that macro must have three
    // dot-separated parts.
    EXPECT_EQ(QStringLiteral(QUIREVALE_VERSION).split('.').size(), 3);
    EXPECT_TRUE(splash->isShown());
    const QRect g = splash->frame()->geometry();
    // Centred in both directions in the client area, unlike place(), which sets a fixed top.
    EXPECT_EQ(g.left(), (mdi().clientWidth() - g.width()) / 2);
    EXPECT_EQ(g.top(), (mdi().clientHeight() - g.height()) / 2);
    // The timer is already running when the splash opens, with a 3000 ms interval.
    EXPECT_TRUE(splash->t->isActive());
    EXPECT_EQ(splash->t->interval(), 3000);
    EXPECT_TRUE(splash->frame()->windowFlags() & Qt::FramelessWindowHint) << "no title bar, no window buttons";
}

TEST_F(SplashTest, ClosesWhenItsTimerFires)
{
    frmSplash* splash = open();
    // Emits timeout directly instead of waiting three seconds; the splash must close on it.
    QMetaObject::invokeMethod(splash->t, "timeout");
    settle();
    EXPECT_FALSE(isOpen());
}

TEST_F(SplashTest, ClosesOnAKeyOrAClickOnItsPictureButNotOnTheLabel)
{
    frmSplash* splash = open();
    QTest::mouseClick(splash->lblVersion, Qt::LeftButton);
    settle();
    EXPECT_TRUE(isOpen()) << "a click on the version label does not close it";

    // The label covers part of the picture; click the picture where it shows.
    QTest::mouseClick(splash->Image1, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    settle();
    EXPECT_FALSE(isOpen());

    // The click closed the first splash, so a new one is opened to try a key.
    splash = open();
    QTest::keyClick(splash, Qt::Key_Space);
    settle();
    EXPECT_FALSE(isOpen());
}

// Start-up without a usable database: one message naming the file, no start.
class StartWithoutDatabase : public ProgramFolderFixture {};

TEST_F(StartWithoutDatabase, MissingOrForeignDatabaseStopsTheStartWithOneMessage)
{
    // The fixture opened the database in SetUp. Closing it lets the file be removed or replaced
    // before the start-up tries its own open.
    dbConnection.close();
    const QString db = path("db1.mdb");
    // The first pass has no file at all, the second a file of plain text in its place. Both must
    // make MDIForm_Load return false after one message naming db1.mdb, keep the file as it was,
    // and show no splash.
    for (const bool foreign : {false, true}) {
        QFile::remove(db);
        if (foreign) {
            QFile f(db);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("not a database at all");
        }
        msgBox.expect("db1.mdb", vbOK);
        frmMDI window;
        EXPECT_FALSE(window.MDIForm_Load());
        EXPECT_EQ(QFile::exists(db), foreign) << "the file is left as it was";
        EXPECT_FALSE(WindowRegistry::instance().find<frmSplash>());
        // Verified inside the loop, so each pass checks its own single message.
        msgBox.verify();
    }
}

}  // namespace
