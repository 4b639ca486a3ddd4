/*
 * Keeps one help window for the whole program and loads the help file's HTML into it on each call,
 * building the window on first use or after it was closed.
 */
#include "platform/ui/HelpViewer.h"

#include "platform/ui/Handler.h"

#include <QFile>
#include <QPointer>
#include <QShortcut>
#include <QTextBrowser>

namespace {
// QPointer turns null once the window deletes itself on close, so the next show builds a new one.
QPointer<QTextBrowser> viewer;
}

namespace HelpViewer {

bool show(const QString& helpFile)
{
    QFile file(helpFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (!viewer) {
        viewer = new QTextBrowser;
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->setWindowTitle(QStringLiteral("Quirevale Help"));
        // Clicked links are not opened by the browser, so the page stays as loaded.
        viewer->setOpenLinks(false);
        viewer->resize(640, 520);
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), viewer);
        QTextBrowser* shown = viewer;
        connectHandler(escape, &QShortcut::activated, shown, [shown] { shown->close(); });
    }
    viewer->setHtml(QString::fromUtf8(file.readAll()));
    viewer->show();
    viewer->raise();
    return true;
}

QTextBrowser* window()
{
    return viewer;
}

}  // namespace HelpViewer
