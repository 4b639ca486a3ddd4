/*
 * Main window: a strip of flat buttons at fixed twip positions above an MDI area that hosts every
 * child window through the window registry. Each button or Utilities menu item opens one
 * registered window by name, shows it and places it; a button whose window is not registered stays
 * disabled. MDIForm_Load is a separate step after construction: it opens the database, shows the
 * window fitted to the screen, opens the splash and shows reminder notes. Closing waits while a
 * user command is still on the stack, then unloads every child and quits. F6 moves the keyboard
 * between the strip and the current child.
 */
#include "shell/frmMDI.h"

#include "common/Prefs.h"
#include "common/ServiceDate.h"
#include "platform/ui/Handler.h"
#include "platform/grid/fpSpread.h"
#include "platform/core/Clock.h"
#include "platform/core/Failure.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/StatusLine.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/Twips.h"
#include "shell/FailureHandler.h"
#include "shell/Module1.h"
#include "shell/WindowRegistry.h"
#include "shell/frmSplash.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QTimer>

#include "platform/ui/HelpViewer.h"

namespace {

// Set by the constructor and cleared by the destructor; instance() returns null before the first
// main window is built and after it is gone.
frmMDI* theMainWindow = nullptr;

// Windows each button and menu item opens; a window this build lacks leaves
// its button disabled.
struct Opener {
    QString window;
    QObject* control;
};

// False for null, and for widgets that Tab cannot reach or that are hidden or disabled.
bool takesTab(const QWidget* widget)
{
    return widget && (widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled();
}

// Where the keyboard was last in `pane`, else its first control in Tab order; null when it has none.
QWidget* keyboardPlace(QWidget* pane, QWidget* last)
{
    // The last focused control is reused only while it is still inside the pane and can take the
    // keyboard.
    if (takesTab(last) && pane->isAncestorOf(last))
        return last;
    // Follows the focus chain once round, from the pane back to itself, skipping widgets outside
    // the pane.
    for (QWidget* w = pane->nextInFocusChain(); w != pane; w = w->nextInFocusChain())
        if (pane->isAncestorOf(w) && takesTab(w))
            return w;
    return nullptr;
}

void letPendingEventsRun()
{
    // User input is excluded, so no click or key is handled in the middle of the running command;
    // paints, timers and posted events still run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

frmMDI* frmMDI::instance()
{
    return theMainWindow;
}

frmMDI::frmMDI(QWidget* parent) : QMainWindow(parent)
{
    // instance() works from here on, before the rest of the window is built.
    theMainWindow = this;
    setWindowTitle(QStringLiteral(" "));

    auto* central = new QWidget(this);
    picButHold = new QWidget(central);
    picButHold->setObjectName(QStringLiteral("picButHold"));
    // The strip is the button height of 360 twips plus 4 pixels.
    picButHold->setFixedHeight(Twips::toPixels(360) + 4);
    mdiArea_ = new QMdiArea(central);
    mdiArea_->setBackground(QColor(128, 128, 128));
    // A window that reaches beyond the area, on a small or highly scaled
    // screen, can be scrolled into view.
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The strip and the area are stacked by hand so the buttons keep their twip
    // positions; the window is never narrower than the strip.
    central->setMinimumSize(Twips::toPixels(13320) + 2, picButHold->height() + Twips::toPixels(3000));

    // Every strip button sits at the strip's top edge, 360 twips high; the first one starts at -15
    // twips, just past the strip's left edge.
    auto makeButton = [this](const QString& name, const QString& caption, int leftTwips, int widthTwips) {
        auto* button = new QPushButton(caption, picButHold);
        button->setObjectName(name);
        button->setFlat(true);
        button->setGeometry(Twips::toPixels(leftTwips), 0, Twips::toPixels(widthTwips), Twips::toPixels(360));
        return button;
    };
    cmdSetList = makeButton(QStringLiteral("cmdSetList"), QStringLiteral("Set List"), -15, 1680);
    cmdSongMgmt = makeButton(QStringLiteral("cmdSongMgmt"), QStringLiteral("Song Admin"), 1635, 1680);
    cmdScheduling = makeButton(QStringLiteral("cmdScheduling"), QStringLiteral("Scheduling"), 3255, 1680);
    cmdHistory = makeButton(QStringLiteral("cmdHistory"), QStringLiteral("Song History"), 4890, 1680);
    cmdPastSets = makeButton(QStringLiteral("cmdPastSets"), QStringLiteral("Past Sets"), 6525, 1680);
    cmdSheetMusic = makeButton(QStringLiteral("cmdSheetMusic"), QStringLiteral("Sheet Music"), 8160, 1680);
    cmdEmail = makeButton(QStringLiteral("cmdEmail"), QStringLiteral("e-Mail"), 9795, 900);
    Command1 = makeButton(QStringLiteral("Command1"), QStringLiteral("Notes"), 10650, 900);
    Command10 = makeButton(QStringLiteral("Command10"), QStringLiteral("Utilities"), 11505, 900);
    // Help, and Utilities below, are not in refreshButtons' table, so the registry never disables
    // them.
    Command11 = new QPushButton(QStringLiteral("Help"), picButHold);
    Command11->setObjectName(QStringLiteral("Command11"));
    Command11->setGeometry(Twips::toPixels(12420), 0, Twips::toPixels(900), Twips::toPixels(360));

    // Parented to the main window and popped up under the Utilities button by Command10_Click.
    mnuUtilities = new QMenu(QStringLiteral("Utilities"), this);
    mnuSpecialMusic = mnuUtilities->addAction(QStringLiteral("Special Music"));
    mnuImportSet = mnuUtilities->addAction(QStringLiteral("Import Set List"));
    mnuBackupFiles = mnuUtilities->addAction(QStringLiteral("Backup Files"));
    mnuCCLI = mnuUtilities->addAction(QStringLiteral("CCLI Report"));

    SB = new StatusLine(this);
    setStatusBar(SB);
    setCentralWidget(central);
    // Its own size: the client area of the twips it was laid out in.
    resize(Twips::toPixels(14130), Twips::toPixels(10815) + picButHold->height() + SB->sizeHint().height());

    connectHandler(cmdSetList, &QPushButton::clicked, this, &frmMDI::cmdSetList_Click);
    connectHandler(cmdSongMgmt, &QPushButton::clicked, this, &frmMDI::cmdSongMgmt_Click);
    connectHandler(cmdScheduling, &QPushButton::clicked, this, &frmMDI::cmdScheduling_Click);
    connectHandler(cmdHistory, &QPushButton::clicked, this, &frmMDI::cmdHistory_Click);
    connectHandler(cmdPastSets, &QPushButton::clicked, this, &frmMDI::cmdPastSets_Click);
    connectHandler(cmdSheetMusic, &QPushButton::clicked, this, &frmMDI::cmdSheetMusic_Click);
    connectHandler(cmdEmail, &QPushButton::clicked, this, &frmMDI::cmdEmail_Click);
    connectHandler(Command1, &QPushButton::clicked, this, &frmMDI::Command1_Click);
    connectHandler(Command10, &QPushButton::clicked, this, &frmMDI::Command10_Click);
    connectHandler(Command11, &QPushButton::clicked, this, &frmMDI::Command11_Click);
    connectHandler(mnuSpecialMusic, &QAction::triggered, this, &frmMDI::mnuSpecialMusic_Click);
    connectHandler(mnuImportSet, &QAction::triggered, this, &frmMDI::mnuImportSet_Click);
    connectHandler(mnuBackupFiles, &QAction::triggered, this, &frmMDI::mnuBackupFiles_Click);
    connectHandler(mnuCCLI, &QAction::triggered, this, &frmMDI::mnuCCLI_Click);

    TabOrder::set({cmdSetList, cmdSongMgmt, cmdScheduling, cmdHistory, cmdPastSets, cmdSheetMusic, cmdEmail,
                   Command1, Command10, Command11});
    // Tab stays inside a window; F6 takes the keyboard to the buttons and back, as it moves between panes.
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_F6), QKeySequence(Qt::SHIFT | Qt::Key_F6)})
        connectHandler(new QShortcut(keys, this), &QShortcut::activated, this, &frmMDI::switchPane);
    // The last window closed leaves the keyboard nowhere: it goes to the buttons.
    connectHandler(mdiArea_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        if (!window)
            QTimer::singleShot(0, this, [this] {
                runHandler([this] {
                    if (isActiveWindow() && !QApplication::focusWidget() && mdiArea_->subWindowList().isEmpty())
                        switchPane();
                });
            });
    });

    // From here on, new windows get a frame in this area.
    WindowRegistry::instance().setHost(mdiArea_);
    // Reads the registry as it is now; a window registered later leaves its button disabled until
    // refreshButtons runs again.
    refreshButtons();
}

void frmMDI::switchPane()
{
    QWidget* focus = QApplication::focusWidget();
    QMdiSubWindow* window = mdiArea_->currentSubWindow();
    // Toward the window when one is current and the keyboard is nowhere or on the strip;
    // otherwise, including when no window exists, toward the strip. For example, with focus on Set
    // List and a window current, the window is activated and its last-focused control gets the
    // keyboard.
    const bool toWindow = window && (!focus || picButHold->isAncestorOf(focus));
    if (toWindow)
        mdiArea_->setActiveSubWindow(window);
    QWidget* pane = toWindow ? window->widget() : picButHold;
    if (QWidget* target = keyboardPlace(pane, pane->focusWidget()))
        target->setFocus(Qt::ShortcutFocusReason);
}

frmMDI::~frmMDI()
{
    // Child windows are deleted while the area still exists; clearing the host afterwards makes
    // any later open create a standalone window.
    WindowRegistry::instance().unloadAll();
    WindowRegistry::instance().setHost(nullptr);
    // Cleared only if this is still the window instance() returns.
    if (theMainWindow == this)
        theMainWindow = nullptr;
}

void frmMDI::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The strip and the area are in no layout, so every resize lays them out again by hand.
    layoutClientArea();
}

void frmMDI::layoutClientArea()
{
    QWidget* central = centralWidget();
    picButHold->setGeometry(0, 0, central->width(), picButHold->height());
    // The strip spans the full width at the top; the area takes everything below it.
    mdiArea_->setGeometry(0, picButHold->height(), central->width(), central->height() - picButHold->height());
}

void frmMDI::refreshButtons()
{
    // Names must match the registry's keys, which add<Window>() takes from the class name.
    const Opener openers[] = {
        {QStringLiteral("frmSetList"), cmdSetList},     {QStringLiteral("frmSongAdmin"), cmdSongMgmt},
        {QStringLiteral("frmSchedule"), cmdScheduling}, {QStringLiteral("frmHistory"), cmdHistory},
        {QStringLiteral("frmPastSets"), cmdPastSets},   {QStringLiteral("SheetMusic"), cmdSheetMusic},
        {QStringLiteral("frmEmail"), cmdEmail},         {QStringLiteral("frmNotes"), Command1},
        {QStringLiteral("frmSpecialMusic"), mnuSpecialMusic}, {QStringLiteral("frmImportSet"), mnuImportSet},
        {QStringLiteral("frmBackup"), mnuBackupFiles},  {QStringLiteral("frmCCLI"), mnuCCLI},
    };
    const WindowRegistry& registry = WindowRegistry::instance();
    for (const Opener& opener : openers) {
        const bool available = registry.isAvailable(opener.window);
        // Each control is either a button or an action; qobject_cast picks which one to enable.
        if (auto* button = qobject_cast<QPushButton*>(opener.control))
            button->setEnabled(available);
        else if (auto* action = qobject_cast<QAction*>(opener.control))
            action->setEnabled(available);
    }
}

int frmMDI::clientWidth() const
{
    // The viewport excludes the button strip and any scroll bars.
    return mdiArea_->viewport()->width();
}

int frmMDI::clientHeight() const
{
    return mdiArea_->viewport()->height();
}

bool frmMDI::MDIForm_Load()
{
    QString error;
    // On failure the user is told why and false is returned, before anything else is loaded.
    if (!Module1::openDatabase(&error)) {
        MsgBox(error + QStringLiteral("\n\nQuirevale cannot start without its database."), vbCritical);
        return false;
    }
    // Runs only once the database is open.
    ProgramFolder::removeStaleTemporaries();
    // The main window is shown before the splash and reminders, so they appear over it.
    showWhole();
    // Done while the user looks at the window, not on the first grid's opening.
    QTimer::singleShot(0, this, [] { runHandler(&fpSpread::prepareDefaultFont); });
    // Opened through the registry, so it is created, loaded and hosted in the MDI area like every
    // other child.
    WindowRegistry::instance().open<frmSplash>();
    showStartupReminders();
    return true;
}

// Example: with font height 16, frame is 32 by 48. A wanted size of 942 by 800 on an available
// area of 1366 by 728 gives room of 1334 by 680. The height does not fit, so the window is resized
// to 942 by 680 and maximised.
void frmMDI::showWhole()
{
    // The window opens at its own size where the screen has room for it,
    // and fills the screen where it has not.
    const QSize wanted = size();
    const QScreen* shown = screen();
    // Without a screen, the window is shown at its own size with no check.
    if (!shown) {
        show();
        return;
    }
    // Room for the window manager's title bar and borders.
    const QSize frame(2 * fontMetrics().height(), 3 * fontMetrics().height());
    const QSize room = shown->availableGeometry().size() - frame;
    if (wanted.width() <= room.width() && wanted.height() <= room.height()) {
        resize(wanted);
        show();
    } else {
        resize(wanted.boundedTo(room));
        showMaximized();
    }
}

void frmMDI::showStartupReminders()
{
    const std::optional<QString> on = Prefs::find(dbConnection, QStringLiteral("NotesOnStartUp"));
    // Only the exact text "true" turns reminders on; a missing preference or any other value skips
    // them.
    if (!on || *on != QLatin1String("true"))
        return;
    const QDate today = Clock::today();
    QString message;
    db::Recordset rs = dbConnection.query(QStringLiteral("SELECT notes, notify_date FROM notes ORDER BY ID"));
    for (; !rs.atEnd(); rs.next()) {
        const QDate until = ServiceDate::parse(rs.text(QStringLiteral("notify_date")));
        // A note is shown while today is strictly before its notify date; from that date on, or
        // with a date that does not parse, it is not.
        if (until.isValid() && today < until)
            message += rs.text(QStringLiteral("notes")) + QLatin1Char('\n');
    }
    // No box at all when no note qualifies.
    if (!message.isEmpty())
        MsgBox(message, vbOKOnly | vbInformation, QStringLiteral("Reminder Notes"));
}

void frmMDI::MDIForm_Unload()
{
    WindowRegistry::instance().unloadAll();
    // The help viewer is a QTextBrowser, not a ChildWindow, so unloadAll cannot reach it and it is
    // closed here.
    if (QTextBrowser* help = HelpViewer::window())
        help->close();
}

void frmMDI::closeEvent(QCloseEvent* event)
{
    // A command that lets pending events run still works on its window;
    // unloading the windows under it would pull them away, so the close waits
    // until the command has returned.
    if (QuirevaleApplication::commandRunning()) {
        event->ignore();
        // close is retried every 100 ms until no command is running.
        QTimer::singleShot(100, this, &QWidget::close);
        return;
    }
    MDIForm_Unload();
    event->accept();
    // Children are already unloaded, so quitting cannot leave one half torn down.
    QCoreApplication::quit();
}

ChildWindow* frmMDI::showThenPlace(const QString& name)
{
    // Open, then show, then place: place uses the outer size of the frame showChild has just
    // sized.
    ChildWindow* window = WindowRegistry::instance().open(name);
    window->showChild();
    window->place();
    return window;
}

void frmMDI::cmdSetList_Click()
{
    ChildWindow* window = WindowRegistry::instance().open(QStringLiteral("frmSetList"));
    // Placed before being shown; place sizes the frame itself, so the window appears already in
    // position.
    window->place();
    window->showChild();
}

void frmMDI::cmdSongMgmt_Click()
{
    // Kept until the handler returns, across the load below.
    BusyPointer busy;
    ChildWindow* window = WindowRegistry::instance().open(QStringLiteral("frmSongAdmin"));
    // The brief hide below moves the keyboard on; it is put back where it was.
    const QPointer<QWidget> keyboard = window->focusWidget();
    window->showChild();
    window->hideChild();
    // Lets the hide and other pending events finish before the lists are loaded.
    letPendingEventsRun();
    // The song library fills its lists and shows itself when they are filled.
    if (!QMetaObject::invokeMethod(window, "loadSongMgmt", Qt::DirectConnection))
        throw Failure(Failure::FileNotFound, QStringLiteral("The song library cannot load its lists."));
    // Placed after loading, when the window has its final size.
    window->place();
    if (QWidget* back = keyboardPlace(window, keyboard))
        back->setFocus(Qt::OtherFocusReason);
    // Lets focus and placement be processed before the command returns.
    letPendingEventsRun();
}

void frmMDI::cmdScheduling_Click()
{
    showThenPlace(QStringLiteral("frmSchedule"));
}

void frmMDI::cmdHistory_Click()
{
    BusyPointer busy;
    showThenPlace(QStringLiteral("frmHistory"));
}

void frmMDI::cmdPastSets_Click()
{
    showThenPlace(QStringLiteral("frmPastSets"));
}

void frmMDI::cmdSheetMusic_Click()
{
    showThenPlace(QStringLiteral("SheetMusic"));
}

void frmMDI::cmdEmail_Click()
{
    showThenPlace(QStringLiteral("frmEmail"));
}

void frmMDI::Command1_Click()
{
    ChildWindow* window = WindowRegistry::instance().open(QStringLiteral("frmNotes"));
    // The notes window is placed higher than the others, at 100 twips from the top.
    window->place(100);
    window->showChild();
}

void frmMDI::Command10_Click()
{
    // The menu opens at Command10's left edge of 11505 twips, just below the button, mapped from
    // strip coordinates to screen coordinates.
    const QPoint below(Twips::toPixels(11505), Command10->geometry().bottom() + 1);
    mnuUtilities->popup(picButHold->mapToGlobal(below));
}

void frmMDI::Command11_Click()
{
    cd.HelpCommand = 9;
    cd.HelpFile = QDir::toNativeSeparators(ProgramFolder::file(QStringLiteral("config/QUIREVALEHELP.hlp")));
    // When the help cannot be shown, the message names the file that was tried.
    if (!cd.ShowHelp())
        MsgBox(QStringLiteral("The help file %1 could not be opened.").arg(cd.HelpFile), vbExclamation);
}

void frmMDI::mnuSpecialMusic_Click()
{
    // Menu items open their windows the same way as most buttons: open, show, place.
    showThenPlace(QStringLiteral("frmSpecialMusic"));
}

void frmMDI::mnuImportSet_Click()
{
    showThenPlace(QStringLiteral("frmImportSet"));
}

void frmMDI::mnuBackupFiles_Click()
{
    showThenPlace(QStringLiteral("frmBackup"));
}

void frmMDI::mnuCCLI_Click()
{
    showThenPlace(QStringLiteral("frmCCLI"));
}
