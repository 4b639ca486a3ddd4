/*
 * Starts the program: names the application, registers every window, builds the main MDI form and
 * runs its load through runHandler, exiting with code 1 when the load returns false. With
 * QUIREVALE_SMOKE set, a zero-delay timer fires once the event loop is running, prints the object
 * names of the visible main form and sub-windows on one line, and quits.
 */
#include "AllWindows.h"
#include "platform/ui/Handler.h"
#include "shell/FailureHandler.h"
#include "shell/WindowRegistry.h"
#include "shell/frmMDI.h"

#include <QMdiSubWindow>
#include <QTimer>
#include <cstdio>

namespace {

// QUIREVALE_SMOKE=1: report what start-up showed, then end. Used by the smoke
// test and the start-up benchmark.
void reportAndQuit(const frmMDI& mainWindow)
{
    QStringList shown;
    if (mainWindow.isVisible())
        shown << QStringLiteral("frmMDI");
    // Sub-windows that are hidden or hold no widget are left out of the report.
    for (QMdiSubWindow* frame : mainWindow.mdiArea()->subWindowList())
        if (frame->isVisible() && frame->widget())
            shown << frame->widget()->objectName();
    std::printf("shown: %s\n", qPrintable(shown.join(QLatin1Char(' '))));
    std::fflush(stdout);
    QCoreApplication::quit();
}

}  // namespace

int main(int argc, char** argv)
{
    QuirevaleApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quirevale"));
    QApplication::setOrganizationName(QStringLiteral("Quirevale"));
    QApplication::setApplicationVersion(QStringLiteral(QUIREVALE_VERSION));

    registerAllWindows();
    frmMDI mainWindow;
    bool loaded = true;
    runHandler([&] { loaded = mainWindow.MDIForm_Load(); });
    if (!loaded)
        return 1;
    if (qEnvironmentVariableIsSet("QUIREVALE_SMOKE"))
        QTimer::singleShot(0, &mainWindow, [&mainWindow] { reportAndQuit(mainWindow); });
    return app.exec();
}
