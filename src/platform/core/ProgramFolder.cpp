#include "platform/core/ProgramFolder.h"

#include "platform/core/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>

namespace ProgramFolder {

QString path()
{
    const QByteArray home = qgetenv("QUIREVALE_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(QString::fromLocal8Bit(home));
    return QCoreApplication::applicationDirPath();
}

QString file(const QString& relative)
{
    return QDir::cleanPath(path() + QLatin1Char('/') + relative);
}

void removeStaleTemporaries()
{
    const QString top = path();
    AtomicFile::removeStale(top);
    const QStringList folders = QDir(top).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& folder : folders)
        AtomicFile::removeStale(QDir(top).filePath(folder));
}

}  // namespace ProgramFolder
