#include "platform/ui/HelpViewer.h"

#include <QFile>
#include <QPointer>
#include <QTextBrowser>

namespace {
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
        viewer->setOpenLinks(false);
        viewer->resize(640, 520);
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
